// The network and the radio: signal, registration, technology, operators,
// unsolicited results, traffic and the packet-data activation.
#include "Control.h"
#include "ControlText.h"

namespace modemsim {

std::string Control::CmdSignal(Cmd& c) {
  int a = 0;
  // Unlike the other numbers here, this one may be negative, but only -1.
  if (!c.Int(1, a) || a < -1 || a > 5) return "ERROR signal is -1..5";
  m_.SetSignal(a);
  return "OK";
}

std::string Control::CmdReg(Cmd& c) {
  int a = 0;
  if (!c.Int(1, a) || a < 0 || a > 5) return "ERROR registration is 0..5";
  // The value is stored as coverage, which is separate from the registration that "get
  // registration" shows. UpdateRegistration has to follow so that the new coverage is taken into
  // account.
  m_.net.coverage = a;
  m_.UpdateRegistration();
  return "OK";
}

std::string Control::CmdTech(Cmd& c) {
  if (c.w.size() < 2) return "ERROR usage: tech 2G|EDGE|3G [EXTRA]";
  // The technology name is passed on unchecked; without an extra word "NONE" is used.
  m_.SetTechnology(c.w[1], c.w.size() > 2 ? c.w[2] : "NONE");
  return "OK";
}

std::string Control::CmdRadio(Cmd& c) {
  bool flag = false;
  if (c.w.size() < 2 || !OnOff(c.w[1], flag)) return "ERROR usage: radio on|off";
  // The kill flag is the opposite of the word given and is set before SetRadio, so it is already
  // current when the radio changes. "off" asks for 4, not 0.
  m_.rfKill = !flag;
  m_.SetRadio(flag ? 1 : 4);
  return "OK";
}

std::string Control::CmdServe(Cmd& c) {
  for (size_t i = 0; i < m_.net.operators.size(); ++i)
    if (c.w.size() > 1 && m_.net.operators[i].numeric == c.w[1]) {
      // The serving operator is kept as a position in the list, not as a code. With equal codes
      // the first entry wins; a missing code matches nothing and gives the error.
      m_.net.serving = static_cast<int>(i);
      m_.ReportNetworkState();
      return "OK";
    }
  return "ERROR no such operator";
}

std::string Control::CmdOperator(Cmd& c) {
  int a = 0;
  if (c.w.size() >= 2 && c.w[1] == "clear") {
    m_.net.operators.clear();
    return "OK";
  }
  if (c.w.size() < 5 || c.w[1] != "add" || !c.Int(3, a)) return "ERROR usage: operator add MCCMNC ACT LONG [SHORT] [forbidden]";
  // The fields are in a different order from the words. The command operator add 00101 2 "Test
  // Net" Test forbidden gives long name Test Net, short name Test, code 00101 and technology 2.
  // Without a short name the long one is used for both.
  Operator op{c.w[4], c.w.size() > 5 ? c.w[5] : c.w[4], c.w[2], a, c.w.size() > 6 && c.w[6] == "forbidden"};
  m_.net.operators.push_back(op);
  return "OK";
}

std::string Control::CmdUrc(Cmd& c) {
  // Escapes let a single control line carry line breaks and control characters.
  m_.Unsolicited(Unescape(RawRest(c.line, 1)));
  return "OK";
}

std::string Control::CmdRaw(Cmd& c) {
  m_.Raw(Unescape(RawRest(c.line, 1)));
  return "OK";
}

std::string Control::CmdTengmode(Cmd& c) {
  return m_.ReportEngineering(), "OK";
}

std::string Control::CmdTgcount(Cmd& c) {
  return m_.ReportTraffic(), "OK";
}

std::string Control::CmdTraffic(Cmd& c) {
  int a = 0;
  int b = 0;
  // Both numbers are checked before either is stored, so a bad second one leaves the counters
  // alone. Negative values are refused because the casts would turn them into huge counts.
  if (!c.Int(1, a) || !c.Int(2, b) || a < 0 || b < 0) return "ERROR usage: traffic UP DOWN";
  m_.pdp.uplink = static_cast<unsigned>(a);
  m_.pdp.downlink = static_cast<unsigned>(b);
  return "OK";
}

std::string Control::CmdActivation(Cmd& c) {
  int a = 0;
  if (!c.Int(1, a) || a < 0) return "ERROR usage: activation MS [fail]";
  m_.pdp.activationMillis = a;
  // Written each time, so "activation 500" also cancels an earlier "fail" that has not yet been
  // used.
  m_.pdp.failNextActivation = c.w.size() > 2 && c.w[2] == "fail";
  return "OK";
}

std::string Control::CmdScanTime(Cmd& c) {
  int a = 0;
  if (!c.Int(1, a) || a < 0) return "ERROR usage: scan-time MS";
  // Only stores the duration; no scan is started here.
  m_.net.scanMillis = a;
  return "OK";
}

void Control::AddNetworkCommands() {
  table_["signal"] = &Control::CmdSignal;
  table_["reg"] = &Control::CmdReg;
  table_["tech"] = &Control::CmdTech;
  table_["radio"] = &Control::CmdRadio;
  table_["serve"] = &Control::CmdServe;
  table_["operator"] = &Control::CmdOperator;
  table_["urc"] = &Control::CmdUrc;
  table_["raw"] = &Control::CmdRaw;
  table_["tengmode"] = &Control::CmdTengmode;
  table_["tgcount"] = &Control::CmdTgcount;
  table_["traffic"] = &Control::CmdTraffic;
  table_["activation"] = &Control::CmdActivation;
  table_["scan-time"] = &Control::CmdScanTime;
}

}  // namespace modemsim
