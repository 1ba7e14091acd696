// V.250 basics and the device's identity: echo, result form, error wording,
// character set, radio power, versions and the modem's own modes.
#include "Modem.h"

namespace modemsim {

namespace {

using K = AtCommand::Kind;

// Wraps the text in quotes without escaping quotes inside it.
std::string Q(const std::string& s) { return "\"" + s + "\""; }

// A basic command's value: "E", "E0", "E1".
bool Flag(const AtCommand& c, int& v) {
  // A bare command counts as 0, so "E" means the same as "E0". Otherwise the first argument must
  // parse and be 0 or 1. The callers store v only after a true result, so a bad value such as 2
  // leaves the setting as it was.
  if (c.kind == K::Execute) return v = 0, true;
  return c.ArgInt(0, v) && (v == 0 || v == 1);
}

}  // namespace

// Fills the table with handlers that work on m.term, m.device and the radio state. None of the
// entries passes a Needs value, so they keep Needs::Nothing and ask for no ready SIM. Adding a
// name a second time replaces the earlier handler.
void AddBasicCommands(CommandTable& t) {
  t.Add("E", [](Modem& m, const AtCommand& c, Reply& r) {
    int v;
    if (!Flag(c, v)) return r.Error();
    m.term.echo = v == 1;
  });
  t.Add("V", [](Modem& m, const AtCommand& c, Reply& r) {
    int v;
    if (!Flag(c, v)) return r.Error();
    m.term.verbose = v == 1;
  });
  t.Add("Q", [](Modem& m, const AtCommand& c, Reply& r) {
    int v;
    if (!Flag(c, v)) return r.Error();
    m.term.quiet = v == 1;
  });
  // Shared by "Z" and "&F", and blind to arguments. It restores only these five terminal settings;
  // others, such as s0, keep their value.
  auto reset = [](Modem& m, const AtCommand&, Reply&) {
    m.term.echo = true;
    m.term.verbose = true;
    m.term.quiet = false;
    m.term.cmee = 0;
    m.term.charset = Charset::Ira;
  };
  t.Add("Z", reset);
  t.Add("&F", reset);
  // Accepted without effect: reset goes back to fixed values, so there is no stored profile to
  // write.
  t.Add("&W", [](Modem&, const AtCommand&, Reply&) {});
  t.Add("X", [](Modem&, const AtCommand&, Reply&) {});
  t.Add("S0", [](Modem& m, const AtCommand& c, Reply& r) {
    if (c.kind == K::Query) {
      // Three digits with leading zeros, so 5 is shown as "005". The limit of 255 below keeps the
      // number within the buffer.
      char b[8];
      std::snprintf(b, sizeof b, "%03d", m.term.s0);
      return r.Line(b);
    }
    int v;
    // The order matters: v has no value until ArgInt has succeeded, so the range test must come
    // last.
    if (c.kind != K::Set || !c.ArgInt(0, v) || v < 0 || v > 255) return r.Error();
    m.term.s0 = v;
  });
  t.Add("I", [](Modem& m, const AtCommand&, Reply& r) {
    r.Line(m.device.manufacturer);
    r.Line(m.device.model);
    r.Line(m.device.firmware);
  });

  // Builds a handler for one identity string. The member pointer is captured by value because the
  // handler outlives this function, and the string is read at each call, so a later change of the
  // device data shows in the answer.
  auto value = [](std::string DeviceInfo::*field) {
    return [field](Modem& m, const AtCommand& c, Reply& r) {
      // The test form succeeds without an information line; a query or a set is refused.
      if (c.kind == K::Test) return;
      if (c.kind != K::Execute) return r.Error();
      r.Line(m.device.*field);
    };
  };
  // The names come in pairs, with and without the C, that answer from the same field.
  t.Add("+CGSN", value(&DeviceInfo::imei));
  t.Add("+GSN", value(&DeviceInfo::imei));
  t.Add("+GMR", value(&DeviceInfo::firmware));
  t.Add("+CGMR", value(&DeviceInfo::firmware));
  t.Add("+GMI", value(&DeviceInfo::manufacturer));
  t.Add("+CGMI", value(&DeviceInfo::manufacturer));
  t.Add("+GMM", value(&DeviceInfo::model));
  t.Add("+CGMM", value(&DeviceInfo::model));
  // This modem names the command in its answer.
  t.Add("+HW", [](Modem& m, const AtCommand& c, Reply& r) {
    if (c.kind != K::Query) return r.Error();
    r.Line("AT+HW:" + m.device.hardware);
  });
  t.Add("%IPLATCFG", [](Modem& m, const AtCommand& c, Reply& r) {
    // The bare form and the query give the same answer.
    if (c.kind != K::Execute && c.kind != K::Query) return r.Error();
    r.Line("%IPLATCFG: " + m.device.platform);
  });
  t.Add("+CALIDATE", [](Modem& m, const AtCommand& c, Reply& r) {
    if (c.kind != K::Query) return r.Error();
    r.Line("+CALIDATE: " + m.device.calibration);
  });
  t.Add("%USBMODEM", [](Modem& m, const AtCommand& c, Reply& r) {
    int v;
    if (c.kind == K::Query) return r.Line("%USBMODEM: " + std::to_string(m.device.usbMode));
    // Only 0 and 1 are accepted. Unlike most set commands here, a successful one also answers with
    // the new value.
    if (c.kind != K::Set || !c.ArgInt(0, v) || v < 0 || v > 1) return r.Error();
    m.device.usbMode = v;
    r.Line("%USBMODEM: " + std::to_string(v));
  });
  t.Add("%MODE", [](Modem& m, const AtCommand& c, Reply& r) {
    int v;
    if (c.kind == K::Query) return r.Line("%MODE: " + std::to_string(m.device.portMode));
    if (c.kind != K::Set || !c.ArgInt(0, v) || v < 0 || v > 2) return r.Error();
    // Must be worked out before the new mode is stored. Setting the mode that is already active
    // changes nothing and causes no port cycle.
    bool cycle = v != m.device.portMode;
    m.device.portMode = v;
    // Another port mode makes the modem enumerate again: the port goes away
    // just after the answer and comes back.
    if (cycle && m.onPortCycle)
      m.Later(Millis(200), [&m] {
        // Tested again because the hook may have been removed during the 200 ms. The time away is
        // also read only now, so a "port-cycle" given in between still counts.
        if (m.onPortCycle) m.onPortCycle(Millis(m.portCycleMillis));
      });
  });

  t.Add("+CMEE", [](Modem& m, const AtCommand& c, Reply& r) {
    int v;
    if (c.kind == K::Query) return r.Line("+CMEE: " + std::to_string(m.term.cmee));
    if (c.kind == K::Test) return r.Line("+CMEE: (0-2)");
    // The bare form selects 0. The cast drops the assigned value, as the handler returns nothing.
    if (c.kind == K::Execute) return void(m.term.cmee = 0);
    // A bad value is reported as a CME error here, where the basic commands use the plain one.
    if (!c.ArgInt(0, v) || v < 0 || v > 2) return r.Cme(cme::IncorrectParameters);
    m.term.cmee = v;
  });
  t.Add("+CSCS", [](Modem& m, const AtCommand& c, Reply& r) {
    if (c.kind == K::Test) return r.Line("+CSCS: (\"IRA\",\"GSM\",\"UCS2\")");
    if (c.kind == K::Query) {
      const char* n = m.term.charset == Charset::Ucs2 ? "UCS2" : m.term.charset == Charset::Gsm ? "GSM" : "IRA";
      return r.Line(std::string("+CSCS: ") + Q(n));
    }
    if (c.kind != K::Set) return r.Error();
    // Case is ignored, so "ucs2" works too. An unknown name leaves the current set in place.
    std::string n = Upper(c.Arg(0));
    if (n == "UCS2") m.term.charset = Charset::Ucs2;
    else if (n == "IRA") m.term.charset = Charset::Ira;
    else if (n == "GSM") m.term.charset = Charset::Gsm;
    else r.Cme(cme::IncorrectParameters);
  });
  t.Add("+CFUN", [](Modem& m, const AtCommand& c, Reply& r) {
    if (c.kind == K::Query) return r.Line("+CFUN: " + std::to_string(m.cfun));
    if (c.kind == K::Test) return r.Line("+CFUN: (0,1,4),(0-2)");
    int v;
    // 0, 1 and 4 are the accepted values; 2 or 3 gives the CME error and does not touch the radio.
    if (c.kind != K::Set || !c.ArgInt(0, v) || (v != 0 && v != 1 && v != 4)) return r.Cme(cme::IncorrectParameters);
    m.SetRadio(v);
  });
}

}  // namespace modemsim
