// The control interface for tests and users: one command per line, one
// reply line each, "OK[ payload]" or "ERROR reason" (the payload in the
// escapes of AtText, several lines joined by "\n"). Scenario files are lists
// of the same commands with timed and triggered ones among them.
//
//   sms NUMBER TEXT...          deliver a text (class 2: sms2); sms-pdu HEX [class2]
//   report [MR] [STATUS]        status report for the last (or that) sent message
//   signal N | reg N | tech T [EXTRA] | radio on|off | serve MCCMNC
//   operator add MCCMNC ACT LONG [SHORT] [forbidden] | operator clear
//   sim state ready|pin|puk|blocked|absent | sim pin|puk|master CODE
//   sim retries PIN PUK | sim perso FAC on|off [CODE] | sim imsi|own|smsc VALUE
//   sim init MS (busy that long after each power-on)
//   pb add INDEX NUMBER NAME [GROUP] [EMAIL] | pb fill N | pb clear
//   pb capacity N | pb groups on|off | pb extended on|off | group K NAME | group del K
//   store SM|ME add STAT PDU | store SM|ME text STAT NUMBER TEXT | store SM|ME fill N
//   store SM|ME clear | store SM|ME capacity N
//   urc TEXT | raw TEXT | tengmode | tgcount | traffic UP DOWN
//   pace BAUD (0 off) | latency MS [on=PREFIX] | scan-time MS | activation MS [fail]
//   fault KIND [size= gap= count= on= text=] | fault clear | faults
//   answer [once] LINE => TEXT  (the answer's lines separated by " | ")
//   at MS COMMAND | after PREFIX => COMMAND
//   unplug | replug | path | history [clear] | wait PREFIX [MS] | sent [clear]
//   get ITEM | quit
#pragma once

#include "Modem.h"

#include <functional>
#include <string>
#include <vector>

namespace modemsim {

// What the control interface needs from the port the modem sits on.
struct PortControl {
  std::function<void()> unplug;
  std::function<bool(std::string* error)> plug;
  std::function<std::string()> path;
  std::function<bool()> plugged;
};

class Control {
 public:
  using ReplyFn = std::function<void(const std::string&)>;
  Control(Modem& modem, PortControl port);
  ~Control();

  // Runs one line; the reply comes through fn, at once or (wait) later.
  void Run(const std::string& line, ReplyFn fn);
  // A scenario: every line run in order; false at the first failing line.
  bool RunScript(const std::string& text, std::string* error);
  bool LoadScenario(const std::string& path, std::string* error);

  bool quitRequested() const { return quit_; }
  std::function<void()> onQuit;

  // Splits at blanks, keeping double-quoted words whole (quotes removed).
  static std::vector<std::string> Tokenize(const std::string& line);

 private:
  std::string Do(const std::string& line, bool& deferred, ReplyFn fn);
  void CheckWaits();

  Modem& m_;
  PortControl port_;
  bool quit_ = false;
  struct Waiter {
    std::string prefix;
    ReplyFn fn;
    unsigned token;
  };
  std::vector<Waiter> waiters_;
  size_t waitCursor_ = 0;
  unsigned nextToken_ = 0;
  struct Trigger {
    std::string prefix;
    std::string command;
  };
  std::vector<Trigger> triggers_;
  std::function<void(const std::string&)> previousOnCommand_;
  int lastMr_ = -1;
  std::string lastTo_;
};

// Sample content for a SIM that looks used: contacts, groups and messages.
void FillSample(Modem& modem);
std::string GeneratedPdu(int i, bool unread);

}  // namespace modemsim
