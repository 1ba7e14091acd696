// The packet-data connection: "+CGDCONT", "%IPDPCFG", "+CGQREQ", "+CGQMIN",
// "%IPDPACT", "%IPDPADDR", "*TGCOUNT".
#include "Modem.h"

namespace modemsim {

namespace {

using K = AtCommand::Kind;

std::string Q(const std::string& s) { return "\"" + s + "\""; }

bool ContextOne(const AtCommand& c) {
  int cid;
  return c.ArgInt(0, cid) && cid == 1;
}

void Ipdpact(Modem& m, const AtCommand& c, Reply& r) {
  PacketData& p = m.pdp;
  if (c.kind == K::Query) return r.Line("%IPDPACT: 1," + std::to_string(p.state) + ",0");
  if (c.kind == K::Test) return r.Line("%IPDPACT: (1),(0,1)");
  int on;
  if (c.kind != K::Set || !ContextOne(c) || !c.ArgInt(1, on) || on < 0 || on > 1)
    return r.Cme(cme::IncorrectParameters);
  if (on == 0) {
    // An attempt under way is abandoned; the report follows the answer once
    // an active context is down.
    p.pendingActivation = 0;
    if (p.state == 1) m.Later(Millis(100), [&m] { m.PacketStateChanged(0, 0); });
    return;
  }
  if (p.state == 1 || p.pendingActivation) return;
  // The outcome comes as a report after the activation time.
  const int attempt = p.pendingActivation = ++p.activations;
  m.Later(Millis(p.activationMillis), [&m, attempt] {
    if (m.pdp.pendingActivation != attempt) return;  // abandoned
    m.pdp.pendingActivation = 0;
    bool fail = m.pdp.failNextActivation || !m.net.Registered() || m.cfun != 1 || m.pdp.apn.empty();
    m.pdp.failNextActivation = false;
    if (fail) m.PacketStateChanged(0, m.pdp.apn.empty() ? 27 : 30);
    else m.PacketStateChanged(1, 0);
  });
}

}  // namespace

void AddPacketCommands(CommandTable& t) {
  t.Add("+CGDCONT", [](Modem& m, const AtCommand& c, Reply& r) {
    if (c.kind == K::Test) return r.Line("+CGDCONT: (1),\"IP\",,,(0),(0)");
    if (c.kind == K::Query) {
      if (m.pdp.apn.empty()) return;
      return r.Line("+CGDCONT: 1," + Q(m.pdp.pdpType) + "," + Q(m.pdp.apn) + ",\"0.0.0.0\",0,0");
    }
    if (c.kind != K::Set || !ContextOne(c)) return r.Cme(cme::IncorrectParameters);
    if (c.args.size() == 1) {
      m.pdp.apn.clear();
      return;
    }
    if (Upper(c.Arg(1)) != "IP") return r.Cme(cme::IncorrectParameters);
    m.pdp.pdpType = "IP";
    m.pdp.apn = c.Arg(2);
  });
  t.Add("%IPDPCFG", [](Modem& m, const AtCommand& c, Reply& r) {
    if (c.kind == K::Query)
      return r.Line("%IPDPCFG: 1,0," + std::to_string(m.pdp.authType) + "," + Q(m.pdp.user) + ",\"\"");
    int auth;
    if (c.kind != K::Set || !ContextOne(c) || !c.ArgInt(2, auth) || auth < 0 || auth > 2)
      return r.Cme(cme::IncorrectParameters);
    m.pdp.authType = auth;
    m.pdp.user = c.Arg(3);
    m.pdp.password = c.Arg(4);
  });
  auto qos = [](Modem&, const AtCommand& c, Reply& r) {
    if (c.kind == K::Set && !ContextOne(c)) return r.Cme(cme::IncorrectParameters);
  };
  t.Add("+CGQREQ", qos);
  t.Add("+CGQMIN", qos);
  t.Add("%IPDPACT", Ipdpact, Needs::Sim);
  t.Add("%IPDPADDR", [](Modem& m, const AtCommand& c, Reply& r) {
    if (c.kind != K::Set || !ContextOne(c)) return r.Cme(cme::IncorrectParameters);
    const PacketData& p = m.pdp;
    if (p.state != 1) return r.Cme(cme::GprsUnspecified);
    r.Line("%IPDPADDR: 1," + p.address + "," + p.gateway + "," + p.dns1 + "," + p.dns2 + ",0.0.0.0,0.0.0.0," +
           p.netmask);
  });
  t.Add("*TGCOUNT", [](Modem& m, const AtCommand& c, Reply& r) {
    if (c.kind == K::Query)
      return r.Line("*TGCOUNT: 1," + std::to_string(m.pdp.uplink) + "," + std::to_string(m.pdp.downlink));
    int mode, cid, period;
    if (c.kind != K::Set || !c.ArgInt(0, mode) || !c.ArgInt(1, cid) || cid != 1) return r.Cme(cme::IncorrectParameters);
    if (c.args.size() > 2) {
      if (!c.ArgInt(2, period) || period < 1 || period > 3600) return r.Cme(cme::IncorrectParameters);
      m.term.tgcountPeriod = period;
    }
    m.term.tgcountMode = mode;
    m.RestartPeriodicReports();
  });
}

}  // namespace modemsim
