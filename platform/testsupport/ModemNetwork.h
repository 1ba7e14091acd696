// A stand-in for the modem's network side, for tests of the adapter's
// address and counters. Start it in a forked child (tavtest::InChild): the
// child gets private network, mount and host-name namespaces, so nothing of
// the machine changes. A veth pair links an interface of the given name
// (the modem's adapter) to a far end in a namespace of its own, where
// dnsmasq serves DHCP on 10.77.0.0/24 from 10.77.0.1. The system bus and
// /etc/resolv.conf are hidden behind private stand-ins, so the DHCP client
// is what gives the address and its DNS lines go nowhere.
#pragma once

#include <sys/types.h>

#include <string>

namespace tavtest {

class ModemNetwork {
 public:
  static constexpr const char* kServer = "10.77.0.1";

  ModemNetwork() = default;
  ~ModemNetwork();
  ModemNetwork(const ModemNetwork&) = delete;
  ModemNetwork& operator=(const ModemNetwork&) = delete;

  // False with the reason when the machine cannot make the namespaces or
  // lacks ip, dnsmasq or dhclient: the caller skips.
  bool Start(const std::string& ifname, std::string* why);

 private:
  pid_t farEnd_ = -1;
};

}  // namespace tavtest
