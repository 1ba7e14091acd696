// The modem's Mobile Broadband function: the same device as the AT port
// (SIM, registration, signal, packet data, message store) seen the way a
// Mobile Broadband service sees it, reached through the "mbn" control
// commands. A client polls "mbn events SEQ MS" for what changed; requests
// answer "OK REQ" at once and complete later as an event with that number.
//
//   mbn state                      the device as key=value lines
//   mbn events SEQ [MS]            events after SEQ, waiting up to MS for one
//   mbn pin-state | mbn pin enter|enable|disable HEXCODE
//   mbn pin change|unblock HEXCODE HEXNEW
//   mbn connect HEXAPN HEXUSER HEXPASSWORD | mbn disconnect
//   mbn sms-read FLAG INDEX | mbn sms-delete FLAG INDEX | mbn sms-send HEXPDU
//   mbn register-mode MODE [PROVIDER]
// Scripting for tests:
//   mbn fail OP STATUS            the next completion of OP carries STATUS (hex)
//   mbn refuse OP STATUS          the next request of OP is refused with STATUS
//   mbn ready N|auto              a fixed ready state, or the SIM's again
//   mbn device manufacturer|model|firmware VALUE
//   mbn auth USER PASSWORD | mbn auth off   credentials the network asks
//   mbn last-connect              APN, user and password of the last connect
//   mbn stored                    the indexes in the store the service reads
//   mbn class0 PDU                a class 0 message arrives (not stored)
// OP: pin, connect, disconnect, sms-read, sms-send, sms-delete, register-mode.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace modemsim {

class Modem;
struct PortControl;

class MbnService {
 public:
  using ReplyFn = std::function<void(const std::string&)>;
  MbnService(Modem& modem, const PortControl& port);
  ~MbnService();
  // w[0] is "mbn"; deferred is set when the reply comes later through fn.
  std::string Command(const std::vector<std::string>& w, bool& deferred, ReplyFn fn);

 private:
  struct Snapshot {
    bool present = false;
    std::string path;
    int ready = 0;
    int reg = 0;
    std::string providerId, providerName;
    int dataClass = 0;
    int rssi = 99;
    int activation = 3;
    int smsCount = 0;
    bool valid = false;
  };
  Snapshot Take() const;
  void Diff();
  void Emit(const std::string& event);
  int ReadyState() const;
  std::string State() const;
  std::string EventsAfter(std::uint64_t seq) const;
  void Poll(unsigned token);
  // Takes the scripted failure of op: true with its status text.
  bool TakeFailure(const std::string& op, std::string& status);
  std::string Request(const std::string& op, std::string& refusal);
  std::string PinInfo() const;
  std::string Pin(const std::vector<std::string>& w);
  std::string Connect(const std::vector<std::string>& w);
  std::string Sms(const std::vector<std::string>& w);
  std::string Script(const std::vector<std::string>& w);

  Modem& m_;
  const PortControl& port_;
  std::deque<std::pair<std::uint64_t, std::string>> events_;
  std::uint64_t seq_ = 0;
  Snapshot last_;
  std::map<std::string, std::string> fail_, refuse_;
  int fixedReady_ = -1;
  bool authRequired_ = false;
  std::string authUser_, authPassword_;
  std::string lastApn_, lastUser_, lastPassword_;
  unsigned nextRequest_ = 1;
  unsigned pendingConnect_ = 0;
  unsigned generation_ = 0;  // of the pending connect, so a stale activation is ignored
  struct Waiter {
    std::uint64_t after;
    long long deadline;
    ReplyFn fn;
    unsigned token;
  };
  std::vector<Waiter> waiters_;
  unsigned nextToken_ = 0;
  std::shared_ptr<bool> life_;
};

}  // namespace modemsim
