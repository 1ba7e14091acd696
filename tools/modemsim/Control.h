// The control interface for tests and users: one command per line, one
// reply line each, "OK[ payload]" or "ERROR reason" (the payload in the
// escapes of AtText, several lines joined by "\n"). Scenario files are lists
// of the same commands with timed and triggered ones among them.
//
//   sms NUMBER TEXT...          deliver a text (class 2: sms2); sms-pdu HEX [class2]
//                               (NUMBER may be a name of up to 11 letters)
//   report [MR] [STATUS]        status report for the last (or that) sent message
//   signal N | reg N | tech T [EXTRA] | radio on|off | serve MCCMNC
//   operator add MCCMNC ACT LONG [SHORT] [forbidden] | operator clear
//   sim state ready|pin|puk|blocked|absent | sim pin|puk|master CODE
//   sim retries PIN PUK | sim perso FAC on|off [CODE] | sim imsi|own|smsc VALUE
//   sim init MS (busy that long after each power-on)
//   pb add INDEX NUMBER NAME [GROUP] [EMAIL] | pb fill N | pb clear
//   pb capacity N | pb first N | pb groups on|off | pb extended on|off | group K NAME | group del K
//   store SM|ME add STAT PDU | store SM|ME text STAT NUMBER TEXT | store SM|ME fill N
//   store SM|ME clear | store SM|ME capacity N
//   urc TEXT | raw TEXT | tengmode | tgcount | traffic UP DOWN
//   pace BAUD (0 off) | latency MS [on=PREFIX] | scan-time MS | activation MS [fail]
//   fault KIND [size= gap= lines= count= on= text=] | fault clear | faults
//   answer [once] LINE => TEXT  (the answer's lines separated by " | ")
//   at MS COMMAND | after PREFIX => COMMAND
//   unplug | replug | path | history [clear] | wait PREFIX [MS] | sent [clear]
//   port-cycle MS               how long the port is away after a "%MODE" change
//   get ITEM | quit             (ITEM also selection: manual or automatic, bands, pdp-pending)
//   mbn ...                     the Mobile Broadband side (MbnService.h)
#pragma once

#include "Modem.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace modemsim {

class MbnService;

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
  // One control command as its handler sees it.
  struct Cmd {
    const std::string& line;
    std::vector<std::string> w;  // the words, w[0] the command
    bool& deferred;              // set when the reply comes later through fn
    ReplyFn fn;
    bool Int(size_t i, int& v) const { return i < w.size() && ParseInt(w[i], v); }
  };
  using CmdFn = std::string (Control::*)(Cmd&);

  std::string Do(const std::string& line, bool& deferred, ReplyFn fn);
  // The command table, one part per file.
  void AddPortCommands();
  void AddMessageCommands();
  void AddSimCommands();
  void AddNetworkCommands();
  void AddLineCommands();
  std::string CmdHelp(Cmd& c);
  std::string CmdQuit(Cmd& c);
  std::string CmdPath(Cmd& c);
  std::string CmdUnplug(Cmd& c);
  std::string CmdReplug(Cmd& c);
  std::string CmdAnswer(Cmd& c);
  std::string CmdAt(Cmd& c);
  std::string CmdAfter(Cmd& c);
  std::string CmdHistory(Cmd& c);
  std::string CmdWait(Cmd& c);
  std::string CmdPortCycle(Cmd& c);
  std::string CmdSms(Cmd& c);
  std::string CmdSmsPdu(Cmd& c);
  std::string CmdReport(Cmd& c);
  std::string CmdStore(Cmd& c);
  std::string CmdSent(Cmd& c);
  std::string CmdSim(Cmd& c);
  std::string CmdPb(Cmd& c);
  std::string CmdGroup(Cmd& c);
  std::string CmdSignal(Cmd& c);
  std::string CmdReg(Cmd& c);
  std::string CmdTech(Cmd& c);
  std::string CmdRadio(Cmd& c);
  std::string CmdServe(Cmd& c);
  std::string CmdOperator(Cmd& c);
  std::string CmdUrc(Cmd& c);
  std::string CmdRaw(Cmd& c);
  std::string CmdTengmode(Cmd& c);
  std::string CmdTgcount(Cmd& c);
  std::string CmdTraffic(Cmd& c);
  std::string CmdActivation(Cmd& c);
  std::string CmdScanTime(Cmd& c);
  std::string CmdPace(Cmd& c);
  std::string CmdLatency(Cmd& c);
  std::string CmdFault(Cmd& c);
  std::string CmdFaults(Cmd& c);
  std::string CmdGet(Cmd& c);
  std::string CmdMbn(Cmd& c);  // ControlMbn.cpp: the Mobile Broadband side
  std::map<std::string, CmdFn> table_;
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
  int smsReference_ = 0;
  std::unique_ptr<MbnService> mbn_;
};

// Sample content for a SIM that looks used: contacts, groups and messages.
void FillSample(Modem& modem);
std::string GeneratedPdu(int i);

}  // namespace modemsim
