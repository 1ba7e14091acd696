// Short messages in PDU mode: "+CMGF", "+CPMS", "+CMGR", "+CMGL", "+CMGD",
// "+CMGS", "+CMGW", "+CSCA", "+CNMI".
#include "Modem.h"
#include "SmsPdu.h"

namespace modemsim {

namespace {

using K = AtCommand::Kind;

std::string Q(const std::string& s) { return "\"" + s + "\""; }

std::string Counts(const MessageStore& s) { return std::to_string(s.used()) + "," + std::to_string(s.capacity()); }

void Cpms(Modem& m, const AtCommand& c, Reply& r) {
  if (c.kind == K::Test) return r.Line("+CPMS: (\"SM\",\"ME\"),(\"SM\",\"ME\"),(\"SM\",\"ME\")");
  if (c.kind == K::Query) {
    std::string line = "+CPMS: ";
    for (int i = 0; i < 3; ++i) {
      MessageStore* s = m.Store(m.prefStores[i]);
      line += (i ? "," : "") + Q(s->name()) + "," + Counts(*s);
    }
    return r.Line(line);
  }
  if (c.kind != K::Set || c.args.empty() || c.args.size() > 3) return r.Cms(cms::InvalidTextParameter);
  std::string chosen[3] = {m.prefStores[0], m.prefStores[1], m.prefStores[2]};
  for (size_t i = 0; i < c.args.size(); ++i) {
    if (!m.Store(c.Arg(i))) return r.Cms(cms::NotSupported);
    chosen[i] = m.Store(c.Arg(i))->name();
  }
  std::string line = "+CPMS: ";
  for (int i = 0; i < 3; ++i) {
    m.prefStores[i] = chosen[i];
    line += (i ? "," : "") + Counts(*m.Store(chosen[i]));
  }
  r.Line(line);
}

void Cmgr(Modem& m, const AtCommand& c, Reply& r) {
  int index;
  if (c.kind == K::Test) return;
  if (c.kind != K::Set || !c.ArgInt(0, index)) return r.Cms(cms::InvalidTextParameter);
  MessageStore* s = m.Store(m.prefStores[0]);
  StoredMessage* msg = s->Find(index);
  if (!msg) return r.Cms(cms::InvalidIndex);
  r.Line("+CMGR: " + std::to_string(msg->status) + ",," + std::to_string(msg->TpduLength()));
  r.Line(msg->pdu);
  if (msg->status == 0) msg->status = 1;
}

void Cmgl(Modem& m, const AtCommand& c, Reply& r) {
  int stat = 0;
  if (c.kind == K::Test) return r.Line("+CMGL: (0-4)");
  if (c.kind == K::Set && (!c.ArgInt(0, stat) || stat < 0 || stat > 4)) return r.Cms(cms::InvalidTextParameter);
  if (c.kind != K::Set && c.kind != K::Execute) return r.Error();
  MessageStore* s = m.Store(m.prefStores[0]);
  for (auto& [i, msgConst] : s->slots()) {
    if (stat != 4 && msgConst.status != stat) continue;
    StoredMessage* msg = s->Find(i);
    r.Line("+CMGL: " + std::to_string(i) + "," + std::to_string(msg->status) + ",," +
           std::to_string(msg->TpduLength()));
    r.Line(msg->pdu);
    if (msg->status == 0) msg->status = 1;
  }
}

void Cmgd(Modem& m, const AtCommand& c, Reply& r) {
  if (c.kind == K::Test) return r.Line("+CMGD: (1-" + std::to_string(m.Store(m.prefStores[0])->capacity()) + "),(0-4)");
  int index = 0, flag = 0;
  if (c.kind != K::Set || !c.ArgInt(0, index)) return r.Cms(cms::InvalidTextParameter);
  if (c.args.size() > 1 && (!c.ArgInt(1, flag) || flag < 0 || flag > 4)) return r.Cms(cms::InvalidTextParameter);
  MessageStore* s = m.Store(m.prefStores[0]);
  if (flag == 0) {
    if (index < 1 || index > s->capacity()) return r.Cms(cms::InvalidIndex);
    s->Remove(index);
    return;
  }
  std::vector<int> gone;
  for (auto& [i, msg] : s->slots())
    if (flag == 4 || msg.status == 1 || (flag >= 2 && msg.status == 3) || (flag >= 3 && msg.status == 2))
      gone.push_back(i);
  for (int i : gone) s->Remove(i);
}

// The PDU after the prompt: its TPDU must be as long as announced.
bool CheckPdu(const std::string& pdu, int length) {
  if (!IsHex(pdu) || pdu.size() < 4) return false;
  int sca = std::stoi(pdu.substr(0, 2), nullptr, 16);
  return static_cast<int>(pdu.size() / 2) - 1 - sca == length;
}

void Cmgs(Modem& m, const AtCommand& c, Reply& r) {
  if (c.kind == K::Test) return;
  int length;
  if (c.kind != K::Set || !c.ArgInt(0, length) || length < 7 || length > 175) return r.Cms(cms::InvalidPduParameter);
  r.Prompt([length](Modem& m, const std::string& pdu, Reply& r) {
    SubmitInfo info;
    if (!CheckPdu(pdu, length) || !ParseSubmit(pdu, info)) return r.Cms(cms::InvalidPduParameter);
    if (!m.net.Registered() || m.cfun != 1) return r.Cms(cms::NoNetwork);
    if (pdu.compare(0, 2, "00") == 0 && m.sim.serviceCentre.empty()) return r.Cms(cms::ScUnknown);
    int mr = m.nextMessageRef;
    m.nextMessageRef = (m.nextMessageRef + 1) % 256;
    m.sentPdus.push_back(pdu);
    r.Line("+CMGS: " + std::to_string(mr));
    if (info.statusReportRequested) {
      std::string to = info.destination;
      m.Later(Millis(500), [&m, mr, to] { m.DeliverStatusReport(BuildStatusReport(mr, to, 0)); });
    }
  });
}

void Cmgw(Modem& m, const AtCommand& c, Reply& r) {
  if (c.kind == K::Test) return;
  int length, stat = 2;
  if (c.kind != K::Set || !c.ArgInt(0, length) || length < 7 || length > 175) return r.Cms(cms::InvalidPduParameter);
  if (c.args.size() > 1 && (!c.ArgInt(1, stat) || stat < 0 || stat > 3)) return r.Cms(cms::InvalidPduParameter);
  r.Prompt([length, stat](Modem& m, const std::string& pdu, Reply& r) {
    if (!CheckPdu(pdu, length)) return r.Cms(cms::InvalidPduParameter);
    MessageStore* s = m.Store(m.prefStores[1]);
    int index = s->Add({stat, Upper(pdu)});
    if (!index) return r.Cms(cms::MemoryFull);
    r.Line("+CMGW: " + std::to_string(index));
  });
}

void Csca(Modem& m, const AtCommand& c, Reply& r) {
  if (c.kind == K::Test) return;
  if (c.kind == K::Query)
    return r.Line("+CSCA: " + Q(m.Text(m.sim.serviceCentre)) + "," + std::to_string(m.sim.serviceCentreType));
  std::string sc;
  if (c.kind != K::Set || c.args.empty() || !m.FromText(c.Arg(0), sc)) return r.Cms(cms::InvalidTextParameter);
  for (char ch : sc)
    if (!std::isdigit(static_cast<unsigned char>(ch)) && ch != '+') return r.Cms(cms::InvalidTextParameter);
  int type = !sc.empty() && sc[0] == '+' ? 145 : 129;
  if (c.args.size() > 1 && !c.ArgInt(1, type)) return r.Cms(cms::InvalidTextParameter);
  m.sim.serviceCentre = sc;
  m.sim.serviceCentreType = type;
}

void Cnmi(Modem& m, const AtCommand& c, Reply& r) {
  if (c.kind == K::Test) return r.Line("+CNMI: (0-2),(0-1),(0),(0-1),(0-1)");
  if (c.kind == K::Query) {
    std::string s = "+CNMI: ";
    for (int i = 0; i < 5; ++i) s += (i ? "," : "") + std::to_string(m.term.cnmi[i]);
    return r.Line(s);
  }
  static const int maxima[5] = {2, 1, 0, 1, 1};
  int v[5] = {m.term.cnmi[0], m.term.cnmi[1], m.term.cnmi[2], m.term.cnmi[3], m.term.cnmi[4]};
  if (c.kind != K::Set || c.args.empty() || c.args.size() > 5) return r.Cms(cms::InvalidTextParameter);
  for (size_t i = 0; i < c.args.size(); ++i) {
    if (c.args[i].Omitted()) continue;
    if (!c.ArgInt(i, v[i]) || v[i] < 0 || v[i] > maxima[i]) return r.Cms(cms::NotSupported);
  }
  for (int i = 0; i < 5; ++i) m.term.cnmi[i] = v[i];
  // Indications held back while the mode was 0 are flushed (bfr 0) or
  // dropped (bfr 1) when they are switched on.
  if (m.term.cnmi[0] > 0) {
    if (m.term.cnmi[4] == 0) m.FlushBufferedIndications();
    else m.DropBufferedIndications();
  }
}

}  // namespace

void AddSmsCommands(CommandTable& t) {
  t.Add("+CMGF", [](Modem& m, const AtCommand& c, Reply& r) {
    if (c.kind == K::Test) return r.Line("+CMGF: (0)");
    if (c.kind == K::Query) return r.Line("+CMGF: " + std::to_string(m.term.cmgf));
    int v;
    if (c.kind != K::Set || !c.ArgInt(0, v)) return r.Cms(cms::InvalidTextParameter);
    // Only PDU mode is spoken.
    if (v != 0) return r.Cms(cms::NotSupported);
    m.term.cmgf = 0;
  });
  t.Add("+CPMS", Cpms, Needs::SimForSms);
  t.Add("+CMGR", Cmgr, Needs::SimForSms);
  t.Add("+CMGL", Cmgl, Needs::SimForSms);
  t.Add("+CMGD", Cmgd, Needs::SimForSms);
  t.Add("+CMGS", Cmgs, Needs::SimForSms);
  t.Add("+CMGW", Cmgw, Needs::SimForSms);
  t.Add("+CSCA", Csca, Needs::SimForSms);
  t.Add("+CNMI", Cnmi);
}

}  // namespace modemsim
