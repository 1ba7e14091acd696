// The packet-data context and its connection: APN and credentials, the
// activation state, the addresses it got and the traffic it carries.
#pragma once

#include <cstdint>
#include <string>

namespace modemsim {

class PacketData {
 public:
  std::string apn;
  std::string pdpType = "IP";
  std::string user, password;
  int authType = 0;
  // "%IPDPACT" state: 0 deactivated, 1 activated, 2 activating.
  int state = 0;
  int activationMillis = 300;   // time from "IPDPACT=1,1" to the report
  bool failNextActivation = false;
  // The activation under way (its number), 0 for none: "IPDPACT=1,0"
  // during it abandons the attempt, whose report then never comes.
  int pendingActivation = 0;
  int activations = 0;
  std::string address = "10.64.12.7";
  std::string gateway = "10.64.12.1";
  std::string dns1 = "192.0.2.53";
  std::string dns2 = "192.0.2.54";
  std::string netmask = "255.255.255.0";
  std::uint64_t uplink = 0;     // bytes sent since activation
  std::uint64_t downlink = 0;   // bytes received since activation
  std::uint64_t uplinkRate = 2000;    // bytes per report period while connected
  std::uint64_t downlinkRate = 15000;
};

}  // namespace modemsim
