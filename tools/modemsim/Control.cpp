/*
 * Runs control commands by looking up the first word in a table of member functions and passing
 * the handler's reply to a callback. Direct lines, scripts, timed commands and triggers all end in
 * Do. A handler that answers later sets the deferred flag and keeps the callback itself. The
 * modem's command hook drives the rest: for each command it calls the previous hook, schedules
 * matching triggers and then checks the pending waits against the history.
 */
#include "Control.h"
#include "MbnService.h"


#include <fstream>
#include <sstream>

namespace modemsim {

Control::Control(Modem& modem, PortControl port) : m_(modem), port_(std::move(port)) {
  AddPortCommands();
  AddMessageCommands();
  AddSimCommands();
  AddNetworkCommands();
  AddLineCommands();
  // Uses the member port_, since the parameter has already been moved from.
  mbn_ = std::make_unique<MbnService>(m_, port_);
  table_["mbn"] = &Control::CmdMbn;
  // The earlier hook is kept so that it still runs first, and so that the destructor can put it
  // back.
  previousOnCommand_ = m_.onCommand;
  m_.onCommand = [this](const std::string& line) {
    if (previousOnCommand_) previousOnCommand_(line);
    for (auto& t : triggers_)
      if (StartsWithNoCase(line, t.prefix)) {
        // Copied because the command runs later, when the trigger list may have grown and moved.
        // The trigger itself stays and fires again on the next match.
        std::string cmd = t.command;
        // After the answer to that command has gone out.
        m_.Later(m_.latency() + Millis(1), [this, cmd] { Run(cmd, [](const std::string&) {}); });
      }
    CheckWaits();
  };
}

// The installed hook holds this object's pointer, so it must not stay behind in the modem.
Control::~Control() { m_.onCommand = previousOnCommand_; }

// For example, sim pin "1 2" gives three words, the last being 1 2. An unclosed quote takes the
// rest of the line, and "" gives an empty word. A quote inside a word is an ordinary character.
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
    // The search starts at a cursor shared by all waiters and moves it past the match, so one
    // history entry answers one wait. With the cursor at 0 and a match at index 1, the next search
    // starts at 2.
    for (size_t i = waitCursor_; i < h.size(); ++i)
      if (StartsWithNoCase(h[i], it->prefix)) {
        waitCursor_ = i + 1;
        found = true;
        break;
      }
    if (found) {
      // Moved out first, because erase destroys the waiter that holds it.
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
  // A deferred command has taken its own copy of fn; calling it here as well would answer twice.
  if (!deferred) fn(reply);
}

bool Control::RunScript(const std::string& text, std::string* error) {
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    // Blank lines and comments count too, so the number in an error matches the file.
    ++n;
    std::string t = Trim(line);
    if (t.empty() || t[0] == '#') continue;
    std::string reply;
    bool deferred = false;
    reply = Do(t, deferred, [](const std::string&) {});
    // A script does not pause for a deferred command such as "wait"; the next line runs at once.
    if (deferred) continue;
    if (!StartsWith(reply, "OK")) {
      if (error) *error = "line " + std::to_string(n) + ": " + reply;
      // The commands before the failing one stay in effect.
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
  // Cmd refers to line and deferred, so it is valid only during this call. What a handler needs
  // later it must copy.
  Cmd c{line, Tokenize(line), deferred, fn};
  if (c.w.empty()) return "ERROR empty command";
  auto it = table_.find(c.w[0]);
  if (it == table_.end()) return "ERROR unknown command " + c.w[0];
  return (this->*(it->second))(c);
}

}  // namespace modemsim
