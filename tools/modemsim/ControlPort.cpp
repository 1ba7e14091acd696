// The port, scripting and the history: plug, unplug, answers given in
// place of the modem, timed and triggered commands, waiting for a command.
#include "Control.h"
#include "ControlText.h"

namespace modemsim {

namespace {

// "line1 | line2 | OK" framed as a modem answer.
std::string FrameAnswer(const std::string& spec) {
  // For example, "+CSQ: 5 | OK" becomes "\r\n+CSQ: 5\r\n\r\nOK\r\n". A single part is taken as the
  // final result alone.
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    size_t bar = spec.find(" | ", start);
    // Trimmed before the escapes are resolved, so that an escaped line break at either end
    // survives. A bar without blanks around it is part of the text.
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

std::string Control::CmdHelp(Cmd& c) {
  return "OK see Control.h";
}

std::string Control::CmdQuit(Cmd& c) {
  quit_ = true;
  // The hook runs before the reply is returned, and the flag is already set for code that checks
  // it instead.
  if (onQuit) onQuit();
  return "OK";
}

std::string Control::CmdPortCycle(Cmd& c) {
  int a = 0;
  if (!c.Int(1, a) || a < 0) return "ERROR usage: port-cycle MS";
  // Takes effect at the next "%MODE" change, or at one still in its 200 ms delay.
  m_.portCycleMillis = a;
  return "OK";
}

std::string Control::CmdPath(Cmd& c) {
  return "OK " + (port_.path ? port_.path() : std::string());
}

std::string Control::CmdUnplug(Cmd& c) {
  // Without a plugged callback the state is unknown and the command goes ahead.
  if (port_.plugged && !port_.plugged()) return "ERROR not plugged";
  if (port_.unplug) port_.unplug();
  return "OK";
}

std::string Control::CmdReplug(Cmd& c) {
  // Serves both "plug" and "replug": with the port already plugged, "plug" is an error, while
  // "replug" takes it out first. The reply carries the path after plugging, which need not be the
  // earlier one.
  if (port_.plugged && port_.plugged()) {
    if (c.w[0] == "plug") return "ERROR already plugged";
    port_.unplug();
  }
  std::string err;
  if (!port_.plug || !port_.plug(&err)) return "ERROR " + err;
  return "OK " + port_.path();
}

std::string Control::CmdAnswer(Cmd& c) {
  std::string body = RawRest(c.line, 1);
  // Stays -1 unless "once" is given, which makes it 1.
  int count = -1;
  if (StartsWith(body, "once ")) {
    count = 1;
    body = body.substr(5);
  }
  // Split at the first arrow, so the answer text may contain further ones; 4 is the length of " =>
  // ".
  size_t arrow = body.find(" => ");
  if (arrow == std::string::npos) return "ERROR usage: answer [once] LINE => TEXT";
  m_.overrides().push_back({Trim(body.substr(0, arrow)), FrameAnswer(body.substr(arrow + 4)), count});
  return "OK";
}

std::string Control::CmdAt(Cmd& c) {
  int a = 0;
  if (!c.Int(1, a) || a < 0 || c.w.size() < 3) return "ERROR usage: at MS COMMAND";
  std::string later = RawRest(c.line, 2);
  // An arrow before the command is accepted too, as in "at 500 => signal 3".
  if (StartsWith(later, "=> ")) later = later.substr(3);
  // The command is captured as a copy, since c.line is gone by then. Its reply is dropped, errors
  // included.
  m_.Later(Millis(a), [this, later] { Run(later, [](const std::string&) {}); });
  return "OK";
}

std::string Control::CmdAfter(Cmd& c) {
  std::string body = RawRest(c.line, 1);
  // Splitting at the first arrow lets the command have its own: "after ATD => answer ATH => OK"
  // keeps "answer ATH => OK" whole.
  size_t arrow = body.find(" => ");
  if (arrow == std::string::npos) return "ERROR usage: after PREFIX => COMMAND";
  triggers_.push_back({Trim(body.substr(0, arrow)), Trim(body.substr(arrow + 4))});
  return "OK";
}

std::string Control::CmdHistory(Cmd& c) {
  if (c.w.size() > 1 && c.w[1] == "clear") {
    m_.ClearHistory();
    // The cursor is an index into the history. Left at its old value, it would hide new entries
    // until the list had grown past it.
    waitCursor_ = 0;
    return "OK";
  }
  std::string s;
  for (auto& h : m_.history()) s += (s.empty() ? "" : "\n") + h;
  return "OK " + Escape(s);
}

std::string Control::CmdWait(Cmd& c) {
  if (c.w.size() < 2) return "ERROR usage: wait PREFIX [MS]";
  int timeout = 10000;
  if (c.w.size() > 2 && (!c.Int(2, timeout) || timeout < 0)) return "ERROR bad time-out";
  // Names this waiter for the timer below, because positions in the vector shift when others are
  // erased.
  unsigned token = ++nextToken_;
  waiters_.push_back({c.w[1], c.fn, token});
  c.deferred = true;
  // A matching command may already be in the history behind the cursor; in that case the reply
  // goes out at once. The waiter must be registered before this call.
  CheckWaits();
  // The timer is not cancelled by a match. It then finds no waiter with its token and does
  // nothing, so only one reply is sent.
  m_.scheduler().After(Millis(timeout), [this, token] {
    for (auto it = waiters_.begin(); it != waiters_.end(); ++it)
      if (it->token == token) {
        auto f = std::move(it->fn);
        waiters_.erase(it);
        f("ERROR time-out");
        return;
      }
  });
  // Ignored by Run, as deferred is set.
  return {};
}

void Control::AddPortCommands() {
  table_["help"] = &Control::CmdHelp;
  table_["quit"] = &Control::CmdQuit;
  table_["path"] = &Control::CmdPath;
  table_["port-cycle"] = &Control::CmdPortCycle;
  table_["unplug"] = &Control::CmdUnplug;
  table_["replug"] = &Control::CmdReplug;
  // The same handler as "replug"; it tells the two apart by the word used.
  table_["plug"] = &Control::CmdReplug;
  table_["answer"] = &Control::CmdAnswer;
  table_["at"] = &Control::CmdAt;
  table_["after"] = &Control::CmdAfter;
  table_["history"] = &Control::CmdHistory;
  table_["wait"] = &Control::CmdWait;
}

}  // namespace modemsim
