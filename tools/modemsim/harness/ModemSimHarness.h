// Starts the modem simulator (build/out/modemsim) for one test on a fresh
// pseudo-terminal, in the test's own root, and talks to its control
// interface. The simulator ends with the harness (its control input closes).
//
//   tavtest::ModemSimHarness sim;
//   ASSERT_TRUE(sim.Started()) << sim.error();
//   open sim.DevicePath() ...; sim.Control("sms +4917012345 Hello");
#pragma once

#include <string>
#include <vector>

namespace tavtest {

class ModemSimHarness {
 public:
  struct Options {
    bool sample = false;          // a SIM with contacts, groups and messages
    int paceBaud = 0;             // answers at this line rate; 0 at once
    int latencyMs = 0;            // before each answer
    std::string scenario;         // a scenario file to load
    bool registerDevices = true;  // entries in the virtual-device folder
    std::vector<std::string> extraArgs;
  };

  ModemSimHarness();
  explicit ModemSimHarness(const Options& options);
  ~ModemSimHarness();
  ModemSimHarness(const ModemSimHarness&) = delete;
  ModemSimHarness& operator=(const ModemSimHarness&) = delete;

  bool Started() const { return pid_ > 0 && !path_.empty(); }
  const std::string& error() const { return error_; }
  // The terminal side of the pseudo-terminal (changes with Replug).
  const std::string& DevicePath() const { return path_; }
  int pid() const { return pid_; }

  // One control command; the reply with its escapes undone: "OK ..." or
  // "ERROR ...". An empty reply means the simulator did not answer.
  std::string Control(const std::string& command, int timeoutMs = 30000);
  // True when the reply begins with "OK".
  bool Ok(const std::string& command);
  // The payload of an "OK" reply split into lines (history, sent PDUs).
  std::vector<std::string> Lines(const std::string& command);
  // The command lines the simulator received, "AT..." as written.
  std::vector<std::string> History() { return Lines("history"); }
  // Waits until a command line beginning with prefix arrives (counting from
  // the last one a wait found); false on time-out.
  bool WaitForCommand(const std::string& prefix, int timeoutMs = 10000);
  void Unplug();
  // Plugs the modem in again; the new device path (empty on failure).
  std::string Replug();

 private:
  bool ReadLine(std::string& line, int timeoutMs);
  void Stop();
  int pid_ = -1;
  int toSim_ = -1;
  int fromSim_ = -1;
  std::string buf_;
  std::string path_;
  std::string error_;
};

}  // namespace tavtest
