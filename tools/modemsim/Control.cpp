#include "Control.h"

#include "SmsPdu.h"

#include <fstream>
#include <sstream>

namespace modemsim {

namespace {

bool OnOff(const std::string& w, bool& v) {
  if (w == "on" || w == "1") return v = true, true;
  if (w == "off" || w == "0") return v = false, true;
  return false;
}

std::string Rest(const std::vector<std::string>& w, size_t from) {
  std::string s;
  for (size_t i = from; i < w.size(); ++i) s += (i > from ? " " : "") + w[i];
  return s;
}

// The text after the n-th word of the raw line, blanks kept.
std::string RawRest(const std::string& line, size_t words) {
  size_t i = 0;
  for (size_t k = 0; k < words; ++k) {
    i = line.find_first_not_of(' ', i);
    if (i == std::string::npos) return {};
    if (line[i] == '"') {
      size_t q = line.find('"', i + 1);
      i = q == std::string::npos ? line.size() : q + 1;
    } else {
      i = line.find(' ', i);
      if (i == std::string::npos) return {};
    }
  }
  i = line.find_first_not_of(' ', i);
  return i == std::string::npos ? std::string() : line.substr(i);
}

// "line1 | line2 | OK" framed as a modem answer.
std::string FrameAnswer(const std::string& spec) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    size_t bar = spec.find(" | ", start);
    lines.push_back(Unescape(Trim(spec.substr(start, bar == std::string::npos ? std::string::npos : bar - start))));
    if (bar == std::string::npos) break;
    start = bar + 3;
  }
  // Information lines as one block, then the final result, as the modem frames them.
  std::string out;
  if (lines.size() > 1) {
    out += "\r\n";
    for (size_t i = 0; i + 1 < lines.size(); ++i) out += (i ? "\r\n" : "") + lines[i];
    out += "\r\n";
  }
  out += "\r\n" + lines.back() + "\r\n";
  return out;
}

}  // namespace

std::string GeneratedPdu(int i, bool unread) {
  (void)unread;
  DeliverOptions o;
  o.when = 1767225600 + i * 60;  // fixed times keep the PDUs stable
  auto pdus = BuildDeliverPdus("+4917100000" + std::to_string(10 + i % 90), "Message number " + std::to_string(i), o);
  return pdus.empty() ? std::string() : pdus[0];
}

void FillSample(Modem& m) {
  m.sim.groups = {{1, "Family"}, {2, "Work"}};
  const char* names[][3] = {{"+491701111111", "Anna", "Family"},  {"+491702222222", "Bernd", "Work"},
                            {"01703333333", "Carla", ""},         {"+491704444444", "Dieter", "Work"},
                            {"+306912345678", "Ελένη", "Family"}};
  int idx = 1;
  for (auto& n : names) {
    PhoneBookEntry e;
    e.index = idx++;
    e.number = n[0];
    e.type = n[0][0] == '+' ? 145 : 129;
    e.name = n[1];
    e.group = n[2];
    m.sim.phoneBook[e.index] = e;
  }
  DeliverOptions o;
  o.when = 1767225600;
  auto add = [&](MessageStore& s, int stat, const std::string& from, const std::string& text) {
    for (auto& p : BuildDeliverPdus(from, text, o)) s.Add({stat, p});
  };
  add(m.sm, 1, "+491701111111", "See you at eight");
  add(m.sm, 1, "+491702222222", "Meeting moved to Tuesday");
  add(m.me, 0, "+491704444444", "Welcome to Tavrino Mobile");
}

Control::Control(Modem& modem, PortControl port) : m_(modem), port_(std::move(port)) {
  previousOnCommand_ = m_.onCommand;
  m_.onCommand = [this](const std::string& line) {
    if (previousOnCommand_) previousOnCommand_(line);
    for (auto& t : triggers_)
      if (StartsWithNoCase(line, t.prefix)) {
        std::string cmd = t.command;
        // After the answer to that command has gone out.
        m_.Later(m_.latency() + Millis(1), [this, cmd] { Run(cmd, [](const std::string&) {}); });
      }
    CheckWaits();
  };
}

Control::~Control() { m_.onCommand = previousOnCommand_; }

std::vector<std::string> Control::Tokenize(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
      continue;
    }
    std::string w;
    if (line[i] == '"') {
      size_t q = line.find('"', i + 1);
      w = line.substr(i + 1, q == std::string::npos ? std::string::npos : q - i - 1);
      i = q == std::string::npos ? line.size() : q + 1;
    } else {
      size_t e = line.find_first_of(" \t", i);
      w = line.substr(i, e == std::string::npos ? std::string::npos : e - i);
      i = e == std::string::npos ? line.size() : e;
    }
    out.push_back(w);
  }
  return out;
}

void Control::CheckWaits() {
  const auto& h = m_.history();
  for (auto it = waiters_.begin(); it != waiters_.end();) {
    bool found = false;
    for (size_t i = waitCursor_; i < h.size(); ++i)
      if (StartsWithNoCase(h[i], it->prefix)) {
        waitCursor_ = i + 1;
        found = true;
        break;
      }
    if (found) {
      auto fn = std::move(it->fn);
      it = waiters_.erase(it);
      fn("OK " + Escape(h[waitCursor_ - 1]));
    } else {
      ++it;
    }
  }
}

void Control::Run(const std::string& line, ReplyFn fn) {
  bool deferred = false;
  std::string reply = Do(Trim(line), deferred, fn);
  if (!deferred) fn(reply);
}

bool Control::RunScript(const std::string& text, std::string* error) {
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    std::string t = Trim(line);
    if (t.empty() || t[0] == '#') continue;
    std::string reply;
    bool deferred = false;
    reply = Do(t, deferred, [](const std::string&) {});
    if (deferred) continue;
    if (!StartsWith(reply, "OK")) {
      if (error) *error = "line " + std::to_string(n) + ": " + reply;
      return false;
    }
  }
  return true;
}

bool Control::LoadScenario(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  std::ostringstream s;
  s << in.rdbuf();
  return RunScript(s.str(), error);
}

std::string Control::Do(const std::string& line, bool& deferred, ReplyFn fn) {
  auto w = Tokenize(line);
  if (w.empty()) return "ERROR empty command";
  const std::string& cmd = w[0];
  auto n = [&](size_t i, int& v) { return i < w.size() && ParseInt(w[i], v); };
  int a = 0, b = 0;
  bool flag = false;

  if (cmd == "help") return "OK see Control.h";
  if (cmd == "quit") {
    quit_ = true;
    if (onQuit) onQuit();
    return "OK";
  }
  if (cmd == "path") return "OK " + (port_.path ? port_.path() : std::string());
  if (cmd == "unplug") {
    if (port_.plugged && !port_.plugged()) return "ERROR not plugged";
    if (port_.unplug) port_.unplug();
    return "OK";
  }
  if (cmd == "replug" || cmd == "plug") {
    if (port_.plugged && port_.plugged()) {
      if (cmd == "plug") return "ERROR already plugged";
      port_.unplug();
    }
    std::string err;
    if (!port_.plug || !port_.plug(&err)) return "ERROR " + err;
    return "OK " + port_.path();
  }
  if (cmd == "sms" || cmd == "sms2") {
    if (w.size() < 3) return "ERROR usage: sms NUMBER TEXT";
    DeliverOptions o;
    o.classTwo = cmd == "sms2";
    o.serviceCentre = m_.sim.serviceCentre;
    static int reference = 0;
    o.reference = reference = (reference + 1) % 256;
    auto pdus = BuildDeliverPdus(w[1], Unescape(RawRest(line, 2)), o);
    if (pdus.empty()) return "ERROR bad sender number";
    std::string err;
    for (auto& p : pdus)
      if (!m_.DeliverSms(p, o.classTwo, &err)) return "ERROR " + err;
    return "OK " + std::to_string(pdus.size());
  }
  if (cmd == "sms-pdu") {
    if (w.size() < 2 || !IsHex(w[1])) return "ERROR usage: sms-pdu HEX [class2]";
    std::string err;
    if (!m_.DeliverSms(Upper(w[1]), w.size() > 2 && w[2] == "class2", &err)) return "ERROR " + err;
    return "OK";
  }
  if (cmd == "report") {
    int mr = m_.nextMessageRef == 0 ? 255 : m_.nextMessageRef - 1, status = 0;
    if (w.size() > 1 && !n(1, mr)) return "ERROR bad reference";
    if (w.size() > 2 && !n(2, status)) return "ERROR bad status";
    SubmitInfo info;
    std::string to = !m_.sentPdus.empty() && ParseSubmit(m_.sentPdus.back(), info) ? info.destination : "+4900";
    m_.DeliverStatusReport(BuildStatusReport(mr, to, status));
    return "OK";
  }
  if (cmd == "signal") {
    if (!n(1, a) || a < -1 || a > 5) return "ERROR signal is -1..5";
    m_.SetSignal(a);
    return "OK";
  }
  if (cmd == "reg") {
    if (!n(1, a) || a < 0 || a > 5) return "ERROR registration is 0..5";
    m_.net.coverage = a;
    m_.UpdateRegistration();
    return "OK";
  }
  if (cmd == "tech") {
    if (w.size() < 2) return "ERROR usage: tech 2G|EDGE|3G [EXTRA]";
    m_.SetTechnology(w[1], w.size() > 2 ? w[2] : "NONE");
    return "OK";
  }
  if (cmd == "radio") {
    if (w.size() < 2 || !OnOff(w[1], flag)) return "ERROR usage: radio on|off";
    m_.rfKill = !flag;
    m_.SetRadio(flag ? 1 : 4);
    return "OK";
  }
  if (cmd == "serve") {
    for (size_t i = 0; i < m_.net.operators.size(); ++i)
      if (w.size() > 1 && m_.net.operators[i].numeric == w[1]) {
        m_.net.serving = static_cast<int>(i);
        m_.ReportNetworkState();
        return "OK";
      }
    return "ERROR no such operator";
  }
  if (cmd == "operator") {
    if (w.size() >= 2 && w[1] == "clear") {
      m_.net.operators.clear();
      return "OK";
    }
    if (w.size() < 5 || w[1] != "add" || !n(3, a)) return "ERROR usage: operator add MCCMNC ACT LONG [SHORT] [forbidden]";
    Operator op{w[4], w.size() > 5 ? w[5] : w[4], w[2], a, w.size() > 6 && w[6] == "forbidden"};
    m_.net.operators.push_back(op);
    return "OK";
  }
  if (cmd == "sim") {
    if (w.size() < 3) return "ERROR usage: sim WHAT VALUE";
    SimCard& s = m_.sim;
    const std::string& what = w[1];
    if (what == "state") {
      const std::string& st = w[2];
      s.present = st != "absent";
      if (st == "ready") s.pinEnabled = true, s.pinVerified = true, s.pinRetries = s.pinMaxRetries, s.pukRetries = s.pukMaxRetries;
      else if (st == "unlocked") s.pinEnabled = false, s.pinRetries = s.pinMaxRetries, s.pukRetries = s.pukMaxRetries;
      else if (st == "pin") s.pinEnabled = true, s.pinVerified = false, s.pinRetries = s.pinMaxRetries;
      else if (st == "puk") s.pinEnabled = true, s.pinVerified = false, s.pinRetries = 0, s.pukRetries = s.pukMaxRetries;
      else if (st == "blocked") s.pinRetries = 0, s.pukRetries = 0;
      else if (st != "absent") return "ERROR state is ready|unlocked|pin|puk|blocked|absent";
      m_.UpdateRegistration();
      return "OK";
    }
    if (what == "pin") return s.pin = w[2], "OK";
    if (what == "puk") return s.puk = w[2], "OK";
    if (what == "master") return s.masterCode = w[2], "OK";
    if (what == "imsi") return s.imsi = w[2], "OK";
    if (what == "init") {
      if (!n(2, a) || a < 0) return "ERROR usage: sim init MS";
      m_.simInitMillis = a;
      return "OK";
    }
    if (what == "smsc") return s.serviceCentre = w[2], "OK";
    if (what == "own") {
      s.ownNumber = w[2] == "none" ? "" : w[2];
      s.ownName = w.size() > 3 ? w[3] : "";
      return "OK";
    }
    if (what == "retries") {
      if (!n(2, a) || !n(3, b)) return "ERROR usage: sim retries PIN PUK";
      s.pinRetries = a;
      s.pukRetries = b;
      m_.UpdateRegistration();
      return "OK";
    }
    if (what == "perso") {
      auto it = s.perso.find(Upper(w[2]));
      if (it == s.perso.end() || w.size() < 4 || !OnOff(w[3], flag)) return "ERROR usage: sim perso PS|PN|PU|PP|PC on|off [CODE]";
      it->second.active = flag;
      if (w.size() > 4) it->second.code = w[4];
      m_.UpdateRegistration();
      return "OK";
    }
    return "ERROR unknown sim setting " + what;
  }
  if (cmd == "pb") {
    SimCard& s = m_.sim;
    if (w.size() >= 2 && w[1] == "clear") return s.phoneBook.clear(), "OK";
    if (w.size() >= 3 && w[1] == "fill" && n(2, a)) {
      for (int i = 0; i < a && i < s.pbCapacity; ++i) {
        PhoneBookEntry e;
        e.index = s.pbFirst + i;
        e.number = "+4917" + std::to_string(10000000 + i);
        e.type = 145;
        e.name = "Contact " + std::to_string(i + 1);
        if (!s.groups.empty() && i % 3 == 0) e.group = s.groups.begin()->second;
        s.phoneBook[e.index] = e;
      }
      return "OK";
    }
    if (w.size() >= 3 && w[1] == "capacity" && n(2, a)) return s.pbCapacity = a, "OK";
    if (w.size() >= 3 && w[1] == "groups" && OnOff(w[2], flag)) return s.groupsSupported = flag, "OK";
    if (w.size() >= 3 && w[1] == "extended" && OnOff(w[2], flag)) return s.extendedPhoneBook = flag, "OK";
    if (w.size() >= 5 && w[1] == "add" && n(2, a)) {
      PhoneBookEntry e;
      e.index = a;
      e.number = w[3];
      e.type = w[3][0] == '+' ? 145 : 129;
      e.name = w[4];
      e.group = w.size() > 5 ? w[5] : "";
      e.email = w.size() > 6 ? w[6] : "";
      s.phoneBook[a] = e;
      return "OK";
    }
    return "ERROR usage: pb add|fill|clear|capacity|groups|extended";
  }
  if (cmd == "group") {
    if (w.size() >= 3 && w[1] == "del" && n(2, a)) return m_.sim.groups.erase(a), "OK";
    if (w.size() >= 3 && n(1, a)) return m_.sim.groups[a] = Rest(w, 2), "OK";
    return "ERROR usage: group K NAME | group del K";
  }
  if (cmd == "store") {
    MessageStore* s = w.size() > 1 ? m_.Store(w[1]) : nullptr;
    if (!s || w.size() < 3) return "ERROR usage: store SM|ME add|text|fill|clear|capacity ...";
    const std::string& op = w[2];
    if (op == "clear") return s->Clear(), "OK";
    if (op == "count") return "OK " + std::to_string(s->used());
    if (op == "capacity" && n(3, a)) return s->SetCapacity(a), "OK";
    if (op == "fill" && n(3, a)) {
      for (int i = 0; i < a; ++i)
        if (!s->Add({1, GeneratedPdu(i, false)})) return "ERROR store full";
      return "OK";
    }
    if (op == "add" && n(3, a) && w.size() > 4 && IsHex(w[4])) {
      int index = s->Add({a, Upper(w[4])});
      return index ? "OK " + std::to_string(index) : "ERROR store full";
    }
    if (op == "text" && n(3, a) && w.size() > 5) {
      DeliverOptions o;
      o.serviceCentre = m_.sim.serviceCentre;
      auto pdus = BuildDeliverPdus(w[4], Unescape(RawRest(line, 5)), o);
      if (pdus.empty()) return "ERROR bad number";
      std::string indexes;
      for (auto& p : pdus) {
        int index = s->Add({a, p});
        if (!index) return "ERROR store full";
        indexes += (indexes.empty() ? "" : ",") + std::to_string(index);
      }
      return "OK " + indexes;
    }
    return "ERROR usage: store SM|ME add|text|fill|clear|capacity ...";
  }
  if (cmd == "urc") {
    m_.Unsolicited(Unescape(RawRest(line, 1)));
    return "OK";
  }
  if (cmd == "raw") {
    m_.Raw(Unescape(RawRest(line, 1)));
    return "OK";
  }
  if (cmd == "tengmode") return m_.ReportEngineering(), "OK";
  if (cmd == "tgcount") return m_.ReportTraffic(), "OK";
  if (cmd == "traffic") {
    if (!n(1, a) || !n(2, b) || a < 0 || b < 0) return "ERROR usage: traffic UP DOWN";
    m_.pdp.uplink = static_cast<unsigned>(a);
    m_.pdp.downlink = static_cast<unsigned>(b);
    return "OK";
  }
  if (cmd == "pace") {
    if (!n(1, a) || a < 0) return "ERROR usage: pace BAUD";
    // Ten bits on the line for each byte (start, eight data bits, stop).
    m_.line().SetRate(a / 10);
    return "OK";
  }
  if (cmd == "latency") {
    if (!n(1, a) || a < 0) return "ERROR usage: latency MS [on=PREFIX]";
    if (w.size() > 2 && StartsWith(w[2], "on=") && w[2].size() > 3) m_.SetCommandLatency(w[2].substr(3), Millis(a));
    else if (w.size() > 2) return "ERROR usage: latency MS [on=PREFIX]";
    else m_.SetLatency(Millis(a));
    return "OK";
  }
  if (cmd == "scan-time") {
    if (!n(1, a) || a < 0) return "ERROR usage: scan-time MS";
    m_.net.scanMillis = a;
    return "OK";
  }
  if (cmd == "activation") {
    if (!n(1, a) || a < 0) return "ERROR usage: activation MS [fail]";
    m_.pdp.activationMillis = a;
    m_.pdp.failNextActivation = w.size() > 2 && w[2] == "fail";
    return "OK";
  }
  if (cmd == "fault") {
    if (w.size() >= 2 && w[1] == "clear") return m_.faults().Clear(), "OK";
    Fault f;
    std::string err;
    // The text runs to the end of the line, quotes and blanks included.
    size_t text = line.find(" text=");
    std::vector<std::string> words = Tokenize(text == std::string::npos ? line : line.substr(0, text));
    if (text != std::string::npos) words.push_back("text=" + line.substr(text + 6));
    if (!Fault::Parse(std::vector<std::string>(words.begin() + 1, words.end()), f, &err)) return "ERROR " + err;
    m_.faults().Add(f);
    return "OK";
  }
  if (cmd == "faults") {
    std::string s;
    for (auto& f : m_.faults().pending()) s += (s.empty() ? "" : "\n") + f.Describe();
    return "OK " + Escape(s);
  }
  if (cmd == "answer") {
    std::string body = RawRest(line, 1);
    int count = -1;
    if (StartsWith(body, "once ")) {
      count = 1;
      body = body.substr(5);
    }
    size_t arrow = body.find(" => ");
    if (arrow == std::string::npos) return "ERROR usage: answer [once] LINE => TEXT";
    m_.overrides().push_back({Trim(body.substr(0, arrow)), FrameAnswer(body.substr(arrow + 4)), count});
    return "OK";
  }
  if (cmd == "at") {
    if (!n(1, a) || a < 0 || w.size() < 3) return "ERROR usage: at MS COMMAND";
    std::string c = RawRest(line, 2);
    if (StartsWith(c, "=> ")) c = c.substr(3);
    m_.Later(Millis(a), [this, c] { Run(c, [](const std::string&) {}); });
    return "OK";
  }
  if (cmd == "after") {
    std::string body = RawRest(line, 1);
    size_t arrow = body.find(" => ");
    if (arrow == std::string::npos) return "ERROR usage: after PREFIX => COMMAND";
    triggers_.push_back({Trim(body.substr(0, arrow)), Trim(body.substr(arrow + 4))});
    return "OK";
  }
  if (cmd == "history") {
    if (w.size() > 1 && w[1] == "clear") {
      m_.ClearHistory();
      waitCursor_ = 0;
      return "OK";
    }
    std::string s;
    for (auto& h : m_.history()) s += (s.empty() ? "" : "\n") + h;
    return "OK " + Escape(s);
  }
  if (cmd == "wait") {
    if (w.size() < 2) return "ERROR usage: wait PREFIX [MS]";
    int timeout = 10000;
    if (w.size() > 2 && (!n(2, timeout) || timeout < 0)) return "ERROR bad time-out";
    unsigned token = ++nextToken_;
    waiters_.push_back({w[1], fn, token});
    deferred = true;
    CheckWaits();
    m_.scheduler().After(Millis(timeout), [this, token] {
      for (auto it = waiters_.begin(); it != waiters_.end(); ++it)
        if (it->token == token) {
          auto f = std::move(it->fn);
          waiters_.erase(it);
          f("ERROR time-out");
          return;
        }
    });
    return {};
  }
  if (cmd == "sent") {
    if (w.size() > 1 && w[1] == "clear") return m_.sentPdus.clear(), "OK";
    std::string s;
    for (auto& p : m_.sentPdus) s += (s.empty() ? "" : "\n") + p;
    return "OK " + Escape(s);
  }
  if (cmd == "get") {
    if (w.size() < 2) return "ERROR usage: get ITEM";
    const std::string& what = w[1];
    const auto& t = m_.term;
    if (what == "echo") return "OK " + std::to_string(t.echo);
    if (what == "cmee") return "OK " + std::to_string(t.cmee);
    if (what == "charset") return std::string("OK ") + (t.charset == Charset::Ucs2 ? "UCS2" : t.charset == Charset::Gsm ? "GSM" : "IRA");
    if (what == "cnmi") {
      std::string s;
      for (int i = 0; i < 5; ++i) s += (i ? "," : "") + std::to_string(t.cnmi[i]);
      return "OK " + s;
    }
    if (what == "creg") return "OK " + std::to_string(t.creg);
    if (what == "nwstate") return "OK " + std::to_string(t.nwstate);
    if (what == "cfun") return "OK " + std::to_string(m_.cfun);
    if (what == "registration") return "OK " + std::to_string(m_.net.registration);
    if (what == "signal") return "OK " + std::to_string(m_.net.signalLevel);
    if (what == "pdp") return "OK " + std::to_string(m_.pdp.state);
    if (what == "apn") return "OK " + m_.pdp.apn;
    if (what == "sim") return std::string("OK ") + SimCard::CpinText(m_.sim.State());
    if (what == "pin-retries") return "OK " + std::to_string(m_.sim.pinRetries);
    if (what == "puk-retries") return "OK " + std::to_string(m_.sim.pukRetries);
    if (what == "pin") return "OK " + m_.sim.pin;
    if (what == "pin-lock") return "OK " + std::to_string(m_.sim.pinEnabled);
    if (what == "own") return "OK " + m_.sim.ownNumber;
    if (what == "smsc") return "OK " + m_.sim.serviceCentre;
    if (what == "stores") return "OK " + m_.prefStores[0] + "," + m_.prefStores[1] + "," + m_.prefStores[2];
    if (what == "pb") return "OK " + std::to_string(m_.sim.phoneBook.size());
    if (what == "groups") return "OK " + std::to_string(m_.sim.groups.size());
    if (what == "operator") return "OK " + m_.net.MccMnc();
    if (what == "sysmode") return "OK " + std::to_string(m_.net.systemMode);
    if (what == "bytes") return "OK " + std::to_string(m_.line().bytesWritten());
    return "ERROR unknown item " + what;
  }
  return "ERROR unknown command " + cmd;
}

}  // namespace modemsim
