// The modem's network adapter on the host: its byte counters, its IPv4
// addresses, and its address once the modem's packet-data session is up.
//
// The address comes as a user's own system would give it: NetworkManager
// (over the system D-Bus) activates the interface when it runs and manages
// it; otherwise the system's DHCP client (dhclient) is run on the interface,
// with its lease and pid files in the run-time folder. Releasing undoes what
// the acquire did, by the same way.
#pragma once

#include "../win/types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tav::net {

struct Counters {
  uint64_t rxBytes = 0;
  uint64_t txBytes = 0;
};

// The interface's byte counters (the kernel's link statistics, the 32-bit
// ones where only those are there); false for an unknown interface.
TAVAPI bool ReadCounters(const std::string& ifname, Counters& out);
// The interface's IPv4 addresses in dotted form; empty for none.
TAVAPI std::vector<std::string> Ipv4Addresses(const std::string& ifname);
// Whether the interface exists and is up with its link running.
TAVAPI bool InterfaceRunning(const std::string& ifname);
// A name the kernel could give an interface: 1 to 15 of letters, digits,
// '-', '_' and '.', not starting with '-'. Anything else is never handed on.
TAVAPI bool ValidInterfaceName(const std::string& ifname);

// The network interface behind a present adapter device of that friendly
// name; empty when none is present.
TAVAPI std::string InterfaceOfAdapter(const std::string& friendlyName);

enum class AddressWay { None, NetworkManager, DhcpClient };

struct AddressResult {
  bool ok = false;
  AddressWay way = AddressWay::None;
  // What happened, in words for the log; with ok false, why and what to do.
  std::string message;
};

// Both block until the way used has finished (a DHCP client until its lease
// is bound or it gives up, at most about 30 seconds).
TAVAPI AddressResult AcquireAddress(const std::string& ifname);
TAVAPI AddressResult ReleaseAddress(const std::string& ifname);

// Runs acquires and releases one after another on a thread of its own, in
// the order they were asked for, so a disconnect never overtakes the connect
// before it; each result goes to the callback on that thread. The destructor
// finishes the requests already asked for.
class TAVAPI AddressKeeper {
 public:
  using Callback = std::function<void(bool acquire, const std::string& ifname, const AddressResult&)>;
  explicit AddressKeeper(Callback callback);
  ~AddressKeeper();
  AddressKeeper(const AddressKeeper&) = delete;
  AddressKeeper& operator=(const AddressKeeper&) = delete;

  void Acquire(const std::string& ifname);
  void Release(const std::string& ifname);
  // Waits until every request asked for so far has finished.
  void Drain();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tav::net
