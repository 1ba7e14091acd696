// The line: pacing, latency, faults, and the state read back for tests.
#include "Control.h"
#include "ControlText.h"

namespace modemsim {

// The rate is handed on as bytes: 115200 becomes 11520. A missing word, a non-number or a negative
// value gives the usage error, and 0 is passed on as 0.
std::string Control::CmdPace(Cmd& c) {
  int a = 0;
  if (!c.Int(1, a) || a < 0) return "ERROR usage: pace BAUD";
  // Ten bits on the c.line for each byte (start, eight data bits, stop).
  m_.line().SetRate(a / 10);
  return "OK";
}

std::string Control::CmdLatency(Cmd& c) {
  int a = 0;
  if (!c.Int(1, a) || a < 0) return "ERROR usage: latency MS [on=PREFIX]";
  // With "on=" the delay is set for that prefix alone, otherwise for the modem as a whole. The
  // size test refuses an empty prefix, and substr(3) drops "on=". For example, "latency 500
  // on=AT+COPS" passes "AT+COPS" and 500 ms. Any other third word is an error, so a typing mistake
  // cannot change the general latency.
  if (c.w.size() > 2 && StartsWith(c.w[2], "on=") && c.w[2].size() > 3) m_.SetCommandLatency(c.w[2].substr(3), Millis(a));
  else if (c.w.size() > 2) return "ERROR usage: latency MS [on=PREFIX]";
  else m_.SetLatency(Millis(a));
  return "OK";
}

std::string Control::CmdFault(Cmd& c) {
  // Clearing is handled before any parsing, so "clear" never reaches Fault::Parse as a kind.
  if (c.w.size() >= 2 && c.w[1] == "clear") return m_.faults().Clear(), "OK";
  Fault f;
  std::string err;
  // The text runs to the end of the c.line, quotes and blanks included.
  size_t text = c.line.find(" text=");
  // Only the part before " text=" is split, since Tokenize would remove quotes and break the text
  // at blanks. The text is then added as one word; 6 is the length of " text=". So on=AT text="a
  // b" gives the words on=AT and text="a b", quotes included. This makes text the last option:
  // whatever follows it belongs to it.
  std::vector<std::string> words = Tokenize(text == std::string::npos ? c.line : c.line.substr(0, text));
  if (text != std::string::npos) words.push_back("text=" + c.line.substr(text + 6));
  // The first word is the command name itself and is left out. A fault is added only when parsing
  // succeeds.
  if (!Fault::Parse(std::vector<std::string>(words.begin() + 1, words.end()), f, &err)) return "ERROR " + err;
  m_.faults().Add(f);
  return "OK";
}

// Lists the pending faults one per line. Escape turns the line breaks into "\n", which keeps the
// reply on one line.
std::string Control::CmdFaults(Cmd& c) {
  std::string s;
  for (auto& f : m_.faults().pending()) s += (s.empty() ? "" : "\n") + f.Describe();
  return "OK " + Escape(s);
}

// Reads the modem's fields directly instead of sending an AT command, so a test can look at the
// state without adding to the history. The item names are matched exactly, case included.
std::string Control::CmdGet(Cmd& c) {
  if (c.w.size() < 2) return "ERROR usage: get ITEM";
  const std::string& what = c.w[1];
  const auto& t = m_.term;
  if (what == "echo") return "OK " + std::to_string(t.echo);
  if (what == "cmee") return "OK " + std::to_string(t.cmee);
  if (what == "charset") return std::string("OK ") + (t.charset == Charset::Ucs2 ? "UCS2" : t.charset == Charset::Gsm ? "GSM" : "IRA");
  if (what == "cnmi") {
    std::string s;
    // Five numbers with a comma before all but the first, as in "2,1,0,0,0".
    for (int i = 0; i < 5; ++i) s += (i ? "," : "") + std::to_string(t.cnmi[i]);
    return "OK " + s;
  }
  if (what == "creg") return "OK " + std::to_string(t.creg);
  if (what == "nwstate") return "OK " + std::to_string(t.nwstate);
  if (what == "cfun") return "OK " + std::to_string(m_.cfun);
  if (what == "registration") return "OK " + std::to_string(m_.net.registration);
  if (what == "selection") return std::string("OK ") + (m_.net.manualSelection ? "manual" : "automatic");
  if (what == "bands") {
    std::string s;
    // An empty list gives "OK " with nothing after it.
    for (const auto& b : m_.net.bands) s += (s.empty() ? "" : ",") + b;
    return "OK " + s;
  }
  if (what == "signal") return "OK " + std::to_string(m_.net.signalLevel);
  if (what == "pdp") return "OK " + std::to_string(m_.pdp.state);
  if (what == "pdp-pending") return std::string("OK ") + (m_.pdp.pendingActivation ? "1" : "0");
  if (what == "apn") return "OK " + m_.pdp.apn;
  if (what == "sim") return std::string("OK ") + SimCard::CpinText(m_.sim.State());
  if (what == "pin-retries") return "OK " + std::to_string(m_.sim.pinRetries);
  if (what == "puk-retries") return "OK " + std::to_string(m_.sim.pukRetries);
  if (what == "pin") return "OK " + m_.sim.pin;
  if (what == "pin-lock") return "OK " + std::to_string(m_.sim.pinEnabled);
  if (what == "own") return "OK " + m_.sim.ownNumber;
  if (what == "smsc") return "OK " + m_.sim.serviceCentre;
  if (what == "stores") return "OK " + m_.prefStores[0] + "," + m_.prefStores[1] + "," + m_.prefStores[2];
  // For the phone book and the groups the answer is the number of entries, not their content.
  if (what == "pb") return "OK " + std::to_string(m_.sim.phoneBook.size());
  if (what == "groups") return "OK " + std::to_string(m_.sim.groups.size());
  if (what == "operator") return "OK " + m_.net.MccMnc();
  if (what == "sysmode") return "OK " + std::to_string(m_.net.systemMode);
  if (what == "bytes") return "OK " + std::to_string(m_.line().bytesWritten());
  return "ERROR unknown item " + what;
}

// Called from the constructor. A handler can be reached only through its name here; a new "get"
// item needs just another test in CmdGet.
void Control::AddLineCommands() {
  table_["pace"] = &Control::CmdPace;
  table_["latency"] = &Control::CmdLatency;
  table_["fault"] = &Control::CmdFault;
  table_["faults"] = &Control::CmdFaults;
  table_["get"] = &Control::CmdGet;
}

}  // namespace modemsim
