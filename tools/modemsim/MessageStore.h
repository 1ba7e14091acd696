// A message storage ("SM" on the SIM, "ME" in the modem): numbered slots
// holding PDUs with their "+CMGL" status.
#pragma once

#include <map>
#include <string>

namespace modemsim {

struct StoredMessage {
  int status = 0;   // 0 received unread, 1 received read, 2 stored unsent, 3 stored sent
  std::string pdu;  // hex text, service-centre address first
  // Octets after the service-centre address: the length "+CMGR" reports.
  int TpduLength() const;
};

class MessageStore {
 public:
  MessageStore(std::string name, int capacity) : name_(std::move(name)), capacity_(capacity) {}

  const std::string& name() const { return name_; }
  int capacity() const { return capacity_; }
  void SetCapacity(int c) { capacity_ = c; }
  int used() const { return static_cast<int>(slots_.size()); }
  bool Full() const { return used() >= capacity_; }

  // The lowest free index (1-based), 0 when full.
  int Add(StoredMessage m);
  bool Put(int index, StoredMessage m);  // false outside 1..capacity
  StoredMessage* Find(int index);
  bool Remove(int index);
  void Clear() { slots_.clear(); }
  const std::map<int, StoredMessage>& slots() const { return slots_; }

 private:
  std::string name_;
  int capacity_;
  std::map<int, StoredMessage> slots_;
};

}  // namespace modemsim
