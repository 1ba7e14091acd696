// The AT server: takes the terminal's bytes, runs each command line through
// the command table against the modem's state objects, and says the answer
// and the unsolicited results through the line, with the latency, pacing and
// faults asked for.
#pragma once

#include "AtLineParser.h"
#include "AtText.h"
#include "CommandTable.h"
#include "Faults.h"
#include "LineOut.h"
#include "MessageStore.h"
#include "Network.h"
#include "PacketData.h"
#include "Reply.h"
#include "Scheduler.h"
#include "SimCard.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace modemsim {

// What the terminal has set: echo, result form, error wording, character set,
// message format and indications, and which reports are switched on.
struct TerminalSettings {
  bool echo = true;
  bool verbose = true;
  bool quiet = false;
  int cmee = 0;
  Charset charset = Charset::Ira;
  int cmgf = 0;
  int cnmi[5] = {0, 0, 0, 0, 0};  // mode, mt, bm, ds, bfr
  int creg = 0;
  bool nwstate = false;
  int tgcountMode = 6;  // 4: periodic traffic reports; anything else: none
  int tgcountPeriod = 5;
  bool tengmode = false;
  int s0 = 0;
};

struct DeviceInfo {
  std::string imei = "356938035643809";
  std::string firmware = "P5_FW_1.0.3";
  std::string hardware = "Pelta5 HW 2.0";
  std::string platform = "PELTA5 REV B";
  std::string calibration = "2026-01-15";
  std::string manufacturer = "Tavrino";
  std::string model = "Pelta5";
  int usbMode = 0;
  int portMode = 0;  // "%MODE"
};

// An answer given in place of the command table (scenario files).
struct AnswerOverride {
  std::string match;   // the command line, "AT..." exactly, or a prefix ending in '*'
  std::string answer;  // bytes as sent
  int count = -1;      // -1 for ever
};

class Modem {
 public:
  using Sink = std::function<void(const std::string&)>;
  Modem(Scheduler& scheduler, Sink out);
  ~Modem();

  // Bytes from the terminal.
  void Receive(const char* data, size_t n);
  void Receive(const std::string& s) { Receive(s.data(), s.size()); }

  // ---- state -------------------------------------------------------------
  TerminalSettings term;
  SimCard sim;
  MessageStore sm{"SM", 30};
  MessageStore me{"ME", 100};
  Network net;
  PacketData pdp;
  DeviceInfo device;
  std::string prefStores[3] = {"SM", "SM", "ME"};  // "+CPMS": read/delete, write/send, receive
  int cfun = 1;
  bool rfKill = false;  // the radio switch: "+CFUN=1" cannot turn the radio on
  int nextMessageRef = 1;
  // After power-on the SIM is busy this long: "SIM busy" for its commands.
  int simInitMillis = 0;
  bool SimInitialising() const { return sched_.Now() < simReadyAt_; }

  Scheduler& scheduler() { return sched_; }
  LineOut& line() { return out_; }
  FaultPlan& faults() { return faults_; }
  std::vector<AnswerOverride>& overrides() { return overrides_; }

  // ---- helpers for the handlers ------------------------------------------
  MessageStore* Store(const std::string& name);
  // Text parameters and results in the terminal's character set.
  std::string Text(const std::string& utf8) const { return EncodeText(term.charset, utf8); }
  bool FromText(const std::string& wire, std::string& utf8) const { return DecodeText(term.charset, wire, utf8); }
  // Said after the current answer (or now when no command runs).
  void Unsolicited(const std::string& line);
  // Bytes as they stand, after the current answer.
  void Raw(const std::string& bytes);

  // ---- events the control interface and the handlers cause -----------------
  // A message arrives from the network: stored in the receive store (class 2
  // on the SIM) and announced by "+CMTI" as "+CNMI" says.
  bool DeliverSms(const std::string& pdu, bool classTwo, std::string* error = nullptr);
  // A status report PDU (service-centre address first), as "+CDS".
  void DeliverStatusReport(const std::string& pdu);
  void SetRegistration(int status);
  void SetSignal(int level);
  void SetTechnology(const std::string& tech, const std::string& extra);
  void SetRadio(int mode);
  // Registration as radio, SIM and coverage give it.
  void UpdateRegistration();
  void PacketStateChanged(int state, int cause);
  void FlushBufferedIndications();
  void DropBufferedIndications() { bufferedIndications_.clear(); }
  void ReportNetworkState();     // "%NWSTATE" when switched on
  void ReportTraffic();          // "*TGCOUNT"
  void ReportEngineering();      // one "*TENGMODE" block
  std::string NetworkStateLine() const;
  std::string RegistrationLine(bool query) const;
  void RestartPeriodicReports();

  // The commands received, as written ("AT..."), oldest first.
  const std::vector<std::string>& history() const { return history_; }
  void ClearHistory() { history_.clear(); }
  // PDUs of messages the terminal sent ("+CMGS").
  std::vector<std::string> sentPdus;

  std::function<void(const std::string& line)> onCommand;  // after a command line is received
  std::function<void()> onVanish;                          // the port must disappear now
  // The modem re-enumerates (a port-mode switch): gone now, back after the time.
  std::function<void(Millis downFor)> onPortCycle;
  int portCycleMillis = 3000;

  // Work for later that is dropped when the port goes away meanwhile.
  void Later(Millis delay, std::function<void()> fn);

  void SetLatency(Millis ms) { latency_ = ms; }
  // Extra time for command lines beginning with prefix ("AT+COPS=?").
  void SetCommandLatency(const std::string& prefix, Millis ms);
  Millis latency() const { return latency_; }
  // Drops queued output and pending work (the port went away) and powers
  // the modem up afresh on the next plug.
  void PortLost();
  void PowerCycle();

 private:
  void OnLine(const std::string& afterAt);
  void OnText(const std::string& text);
  void ProcessQueue();
  void Execute(const std::string& afterAt);
  void RunCommands(const std::string& afterAt, Reply& reply);
  std::string Format(const Reply& reply) const;
  std::string Frame(const std::string& result) const;
  void Emit(const std::string& answer, const std::vector<Fault>& faults, Millis delay, bool prompt);
  void TrafficTick(unsigned token);
  void EngineeringTick(unsigned token);

  Scheduler& sched_;
  LineOut out_;
  AtLineParser parser_;
  CommandTable table_;
  FaultPlan faults_;
  std::vector<AnswerOverride> overrides_;
  std::vector<std::string> history_;
  std::deque<std::string> pendingLines_;
  std::string lastLine_;
  bool busy_ = false;
  bool executing_ = false;
  std::vector<std::string> afterAnswer_;
  Reply::TextHandler textHandler_;
  std::vector<std::string> bufferedIndications_;
  Millis latency_{0};
  Millis simReadyAt_{0};
  std::vector<std::pair<std::string, Millis>> commandLatency_;
  unsigned tgTimer_ = 0, engTimer_ = 0;
  unsigned generation_ = 0;
};

}  // namespace modemsim
