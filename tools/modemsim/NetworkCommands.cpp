// Registration and the radio: "+CREG", "+COPS", "+CSQ", "%NWSTATE", "*TSPN",
// "%IPSYS", "%IPBM", "*TENGMODE".
#include "Modem.h"

#include <algorithm>

namespace modemsim {

namespace {

using K = AtCommand::Kind;

std::string Q(const std::string& s) { return "\"" + s + "\""; }

const char* const kBands[] = {"ANY", "G850", "EGSM", "DCS", "PCS", "FDD_BAND_I", "FDD_BAND_II", "FDD_BAND_V",
                              "FDD_BAND_VIII"};

std::string OperatorName(const Modem& m, const Operator& op) {
  if (m.net.copsFormat == 2) return op.numeric;
  return m.net.copsFormat == 1 ? op.shortName : op.longName;
}

void Serve(Modem& m, int index) {
  m.net.serving = index;
  const Operator& op = m.net.operators[index];
  if (op.act == 0 && m.net.technology == "3G") m.SetTechnology("2G", "NONE");
  else if (op.act == 2 && m.net.technology != "3G" && m.net.systemMode != 0) m.SetTechnology("3G", "HSDPA");
  else m.ReportNetworkState();
}

int AutoChoice(const Modem& m) {
  for (size_t i = 0; i < m.net.operators.size(); ++i)
    if (!m.net.operators[i].forbidden) return static_cast<int>(i);
  return -1;
}

void Cops(Modem& m, const AtCommand& c, Reply& r) {
  Network& n = m.net;
  if (c.kind == K::Query) {
    const Operator* op = n.Serving();
    std::string mode = std::to_string(n.manualSelection ? 1 : 0);
    if (!op || m.cfun != 1) return r.Line("+COPS: " + mode);
    return r.Line("+COPS: " + mode + "," + std::to_string(n.copsFormat) + "," + Q(OperatorName(m, *op)) + "," +
                  std::to_string(op->act));
  }
  if (c.kind == K::Test) {
    if (m.cfun != 1) return r.Cme(cme::NoNetwork);
    std::string list = "+COPS: ";
    for (size_t i = 0; i < n.operators.size(); ++i) {
      const Operator& op = n.operators[i];
      int stat = op.forbidden ? 3 : (n.Registered() && static_cast<int>(i) == n.serving) ? 2 : 1;
      list += "(" + std::to_string(stat) + "," + Q(op.longName) + "," + Q(op.shortName) + "," + Q(op.numeric) + "," +
              std::to_string(op.act) + "),";
    }
    list += ",(0,1,3,4),(0,1,2)";
    r.Delay(Millis(n.scanMillis));
    return r.Line(list);
  }
  int mode;
  if (c.kind != K::Set || !c.ArgInt(0, mode)) return r.Cme(cme::IncorrectParameters);
  if (mode == 3) {
    int f;
    if (!c.ArgInt(1, f) || f < 0 || f > 2) return r.Cme(cme::IncorrectParameters);
    n.copsFormat = f;
    return;
  }
  if (mode == 2) {
    n.manualSelection = false;
    n.coverage = 0;
    m.UpdateRegistration();
    return;
  }
  if (mode == 0) {
    int i = AutoChoice(m);
    n.manualSelection = false;
    if (i < 0) {
      n.coverage = 3;
      m.UpdateRegistration();
      return;
    }
    n.coverage = n.coverage == 0 || n.coverage == 3 ? 1 : n.coverage;
    Serve(m, i);
    m.UpdateRegistration();
    return;
  }
  if (mode != 1 && mode != 4) return r.Cme(cme::IncorrectParameters);
  std::string wanted = c.Arg(2);
  int act = -1;
  if (c.args.size() > 3 && !c.ArgInt(3, act)) return r.Cme(cme::IncorrectParameters);
  int found = -1;
  for (size_t i = 0; i < n.operators.size(); ++i) {
    const Operator& op = n.operators[i];
    bool name = op.numeric == wanted || op.longName == wanted || op.shortName == wanted;
    if (name && (act < 0 || op.act == act)) {
      found = static_cast<int>(i);
      break;
    }
  }
  int err = found < 0 ? cme::NoNetwork : n.operators[found].forbidden ? cme::EmergencyOnly : 0;
  if (err && mode == 4) {
    // Manual with automatic fallback.
    found = AutoChoice(m);
    err = found < 0 ? cme::NoNetwork : 0;
  }
  if (err) return r.Cme(err);
  if (m.cfun != 1) return r.Cme(cme::NoNetwork);
  n.manualSelection = mode == 1;
  if (n.coverage == 0 || n.coverage == 3) n.coverage = 1;
  Serve(m, found);
  m.UpdateRegistration();
}

}  // namespace

void AddNetworkCommands(CommandTable& t) {
  t.Add("+CREG", [](Modem& m, const AtCommand& c, Reply& r) {
    if (c.kind == K::Test) return r.Line("+CREG: (0-2)");
    if (c.kind == K::Query) return r.Line(m.RegistrationLine(true));
    int v;
    if (c.kind != K::Set || !c.ArgInt(0, v) || v < 0 || v > 2) return r.Cme(cme::IncorrectParameters);
    m.term.creg = v;
  });
  t.Add("+COPS", Cops, Needs::Sim);
  t.Add("+CSQ", [](Modem& m, const AtCommand& c, Reply& r) {
    if (c.kind == K::Test) return r.Line("+CSQ: (0-31,99),(99)");
    if (c.kind != K::Execute) return r.Error();
    r.Line("+CSQ: " + std::to_string(m.cfun == 1 ? m.net.Rssi() : 99) + ",99");
  });
  t.Add("%NWSTATE", [](Modem& m, const AtCommand& c, Reply& r) {
    if (c.kind == K::Execute || c.kind == K::Query) return r.Line(m.NetworkStateLine());
    int v;
    if (c.kind != K::Set || !c.ArgInt(0, v) || v < 0 || v > 1) return r.Cme(cme::IncorrectParameters);
    m.term.nwstate = v == 1;
    // Switching the reports on answers with the current state.
    if (v == 1) r.Line(m.NetworkStateLine());
  });
  t.Add("*TSPN", [](Modem& m, const AtCommand& c, Reply& r) {
    if (c.kind != K::Query) return r.Error();
    r.Line("*TSPN: " + Q(m.Text(m.net.spn)) + "," + std::to_string(m.net.spn.empty() ? 0 : 1));
  }, Needs::Sim);
  t.Add("%IPSYS", [](Modem& m, const AtCommand& c, Reply& r) {
    if (c.kind == K::Query) return r.Line("%IPSYS: " + std::to_string(m.net.systemMode) + ",2");
    if (c.kind == K::Test) return r.Line("%IPSYS: (0-5),(0-2)");
    int v;
    if (c.kind != K::Set || !c.ArgInt(0, v) || v < 0 || v > 5) return r.Cme(cme::IncorrectParameters);
    m.net.systemMode = v;
    if (v == 0) m.SetTechnology("2G", "NONE");
    else if (v == 1 || v == 5) m.SetTechnology("3G", "HSDPA");
  });
  t.Add("%IPBM", [](Modem& m, const AtCommand& c, Reply& r) {
    if (c.kind == K::Query) {
      for (const char* b : kBands) {
        bool on = std::find(m.net.bands.begin(), m.net.bands.end(), b) != m.net.bands.end();
        r.Line(std::string("%IPBM: \"") + b + "\"," + (on ? "1" : "0"));
      }
      return;
    }
    int on;
    if (c.kind != K::Set || c.args.size() < 2 || !c.ArgInt(1, on) || on < 0 || on > 1)
      return r.Cme(cme::IncorrectParameters);
    std::string band = Upper(c.Arg(0));
    if (std::find(std::begin(kBands), std::end(kBands), band) == std::end(kBands))
      return r.Cme(cme::IncorrectParameters);
    auto& bands = m.net.bands;
    auto it = std::find(bands.begin(), bands.end(), band);
    if (on && it == bands.end()) bands.push_back(band);
    if (!on && it != bands.end()) bands.erase(it);
  });
  t.Add("*TENGMODE", [](Modem& m, const AtCommand& c, Reply& r) {
    int a, b;
    if (c.kind == K::Query) return r.Line(std::string("*TENGMODE: ") + (m.term.tengmode ? "1,1" : "0,0"));
    if (c.kind != K::Set || !c.ArgInt(0, a) || !c.ArgInt(1, b)) return r.Cme(cme::IncorrectParameters);
    m.term.tengmode = a == 1;
    m.RestartPeriodicReports();
    if (m.term.tengmode) m.ReportEngineering();
  });
}

}  // namespace modemsim
