// The SIM's codes and locks, its identity and files: "+CPIN", "%PINNUM",
// "+CLCK", "+CPWD", "%ILOCKNUM", "%ILOCKERASE", "+CIMI", "+CNUM", "+CRSM",
// "%ISIMINIT", "*TUNSOL".
#include "Modem.h"

namespace modemsim {

namespace {

using K = AtCommand::Kind;
using Lock = SimCard::Lock;

std::string Q(const std::string& s) { return "\"" + s + "\""; }

const char* PersoFacility(Lock l) {
  switch (l) {
    case Lock::PhSim: return "PS";
    case Lock::PhNet: return "PN";
    case Lock::PhNetSub: return "PU";
    case Lock::PhSp: return "PP";
    case Lock::PhCorp: return "PC";
    default: return nullptr;
  }
}

// The SIM's state changed: registration may follow.
void Settled(Modem& m, int err, Reply& r) {
  if (err) r.Cme(err);
  m.UpdateRegistration();
}

void Cpin(Modem& m, const AtCommand& c, Reply& r) {
  Lock s = m.sim.State();
  if (c.kind == K::Test) return;
  if (m.SimInitialising() && s != Lock::Absent) return r.Cme(cme::SimBusy);
  if (c.kind == K::Query) {
    if (s == Lock::Absent) return r.Cme(cme::SimNotInserted);
    if (s == Lock::Blocked) return r.Cme(cme::SimFailure);
    return r.Line(std::string("+CPIN: ") + SimCard::CpinText(s));
  }
  if (c.kind != K::Set || c.args.empty()) return r.Cme(cme::IncorrectParameters);
  if (s == Lock::SimPuk || s == Lock::Blocked) {
    if (c.args.size() < 2) return r.Cme(s == Lock::Blocked ? cme::SimFailure : cme::SimPuk);
    return Settled(m, m.sim.EnterPuk(c.Arg(0), c.Arg(1)), r);
  }
  if (const char* fac = PersoFacility(s)) return Settled(m, m.sim.UnlockPerso(fac, c.Arg(0)), r);
  if (s == Lock::Ready) return r.Cme(cme::NotAllowed);
  Settled(m, m.sim.EnterPin(c.Arg(0)), r);
}

void Clck(Modem& m, const AtCommand& c, Reply& r) {
  if (c.kind == K::Test) return r.Line("+CLCK: (\"SC\",\"PS\",\"PN\",\"PU\",\"PP\",\"PC\")");
  int mode;
  if (c.kind != K::Set || c.args.size() < 2 || !c.ArgInt(1, mode) || mode < 0 || mode > 2)
    return r.Cme(cme::IncorrectParameters);
  std::string fac = Upper(c.Arg(0));
  if (fac == "SC") {
    if (int e = m.sim.BlockingError()) return r.Cme(e);
    if (mode == 2) return r.Line("+CLCK: " + std::to_string(m.sim.pinEnabled ? 1 : 0));
    if (c.args.size() < 3) return r.Cme(cme::IncorrectParameters);
    return Settled(m, m.sim.SetPinLock(mode == 1, c.Arg(2)), r);
  }
  auto it = m.sim.perso.find(fac);
  if (it == m.sim.perso.end()) return r.Cme(cme::NotSupported);
  if (mode == 2) return r.Line("+CLCK: " + std::to_string(it->second.active ? 1 : 0));
  if (c.args.size() < 3) return r.Cme(cme::IncorrectParameters);
  if (mode == 0) return Settled(m, m.sim.UnlockPerso(fac, c.Arg(2)), r);
  if (c.Arg(2) != it->second.code) return r.Cme(cme::IncorrectPassword);
  it->second.active = true;
  m.UpdateRegistration();
}

void Crsm(Modem& m, const AtCommand& c, Reply& r) {
  int cmd, file, p1 = 0, p2 = 0, p3 = 0;
  if (c.kind != K::Set || !c.ArgInt(0, cmd) || !c.ArgInt(1, file)) return r.Cme(cme::IncorrectParameters);
  if (c.args.size() >= 5 && !(c.ArgInt(2, p1) && c.ArgInt(3, p2) && c.ArgInt(4, p3)))
    return r.Cme(cme::IncorrectParameters);
  if (file != 0x6F40) return r.Line("+CRSM: 106,130");  // file not found
  int recLen = m.sim.msisdnAlphaLength + 14;
  if (cmd == 242) return r.Line("+CRSM: 144,0," + Q(m.sim.MsisdnFileInfo()));
  if (cmd == 178) {
    if (p2 != 4 || p1 < 1 || p1 > 2) return r.Line("+CRSM: 106,134");  // incorrect P1/P2
    if (p3 != recLen) return r.Line("+CRSM: 103,0");                  // wrong length
    std::string rec = p1 == 1 ? m.sim.MsisdnRecord() : std::string(2 * recLen, 'F');
    return r.Line("+CRSM: 144,0," + Q(rec));
  }
  if (cmd == 220) {
    if (p2 != 4 || p1 < 1 || p1 > 2) return r.Line("+CRSM: 106,134");
    if (p3 != recLen || static_cast<int>(c.Arg(5).size()) != 2 * recLen) return r.Line("+CRSM: 103,0");
    if (p1 == 2) return r.Line("+CRSM: 144,0");
    if (!m.sim.SetMsisdnRecord(c.Arg(5))) return r.Line("+CRSM: 106,128");
    return r.Line("+CRSM: 144,0");
  }
  r.Line("+CRSM: 109,0");  // instruction not supported
}

}  // namespace

void AddSimCommands(CommandTable& t) {
  t.Add("+CPIN", Cpin);
  t.Add("+CLCK", Clck);
  t.Add("+CRSM", Crsm, Needs::Sim);
  t.Add("%PINNUM", [](Modem& m, const AtCommand& c, Reply& r) {
    if (c.kind != K::Query && c.kind != K::Execute) return r.Error();
    if (!m.sim.present) return r.Cme(cme::SimNotInserted);
    r.Line("%PINNUM: " + std::to_string(m.sim.pinRetries) + "," + std::to_string(m.sim.pukRetries) + ",3,10");
  });
  t.Add("+CPWD", [](Modem& m, const AtCommand& c, Reply& r) {
    if (c.kind == K::Test) return r.Line("+CPWD: (\"SC\",8)");
    if (c.kind != K::Set || c.args.size() < 3) return r.Cme(cme::IncorrectParameters);
    if (Upper(c.Arg(0)) != "SC") return r.Cme(cme::NotSupported);
    if (int e = m.sim.ChangePin(c.Arg(1), c.Arg(2))) r.Cme(e);
    m.UpdateRegistration();
  });
  t.Add("%ILOCKNUM", [](Modem& m, const AtCommand& c, Reply& r) {
    if (c.kind != K::Set || c.args.empty()) return r.Cme(cme::IncorrectParameters);
    auto it = m.sim.perso.find(Upper(c.Arg(0)));
    if (it == m.sim.perso.end()) return r.Cme(cme::IncorrectParameters);
    r.Line("%ILOCKNUM: " + std::to_string(it->second.retries));
  });
  t.Add("%ILOCKERASE", [](Modem& m, const AtCommand& c, Reply& r) {
    if (c.kind != K::Set || c.args.empty()) return r.Cme(cme::IncorrectParameters);
    Settled(m, m.sim.ClearAllPerso(c.Arg(0)), r);
  });
  t.Add("+CIMI", [](Modem& m, const AtCommand& c, Reply& r) {
    if (c.kind == K::Test) return;
    if (c.kind != K::Execute) return r.Error();
    r.Line(m.sim.imsi);
  }, Needs::Sim);
  t.Add("+CCID", [](Modem& m, const AtCommand&, Reply& r) { r.Line("+CCID: " + m.sim.iccid); }, Needs::Sim);
  t.Add("+CNUM", [](Modem& m, const AtCommand& c, Reply& r) {
    if (c.kind == K::Test) return;
    if (c.kind != K::Execute) return r.Error();
    if (m.sim.ownNumber.empty()) return;
    int type = !m.sim.ownNumber.empty() && m.sim.ownNumber[0] == '+' ? 145 : 129;
    r.Line("+CNUM: " + Q(m.Text(m.sim.ownName)) + "," + Q(m.sim.ownNumber) + "," + std::to_string(type));
  }, Needs::Sim);
  t.Add("%ISIMINIT", [](Modem& m, const AtCommand& c, Reply& r) {
    if (c.kind != K::Execute && c.kind != K::Query) return r.Error();
    Lock s = m.sim.State();
    const char* v = s == Lock::Absent ? "0,0,0" : s == Lock::Ready && !m.SimInitialising() ? "1,1,1" : "1,0,0";
    r.Line(std::string("%ISIMINIT: ") + v);
  });
  t.Add("*TUNSOL", [](Modem&, const AtCommand& c, Reply& r) {
    if (c.kind != K::Set || c.args.size() < 2) return r.Cme(cme::IncorrectParameters);
  });
}

}  // namespace modemsim
