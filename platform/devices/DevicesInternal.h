// What the parts of platform/devices share inside the library.
#pragma once

#include <tav/devices.h>

#include <string>
#include <vector>

namespace tav::devices {

enum class Change { Arrival, Removal };

// Announces a change to the registered windows (DeviceNotify.cpp) and keeps
// the device among those the process has seen.
void Announce(Change change, const VirtualDevice& device);
// The devices the process has seen, present or not (SetupApi.cpp).
void Remember(const VirtualDevice& device);
std::vector<VirtualDevice> RememberedDevices();

// The mapped devices of fed udev events that are present now (UdevDevices.cpp).
std::vector<VirtualDevice> FedUdevDevices(const std::vector<DeviceRule>& rules);

// Turns udev events into announcements: an added device that the map names
// arrives, and leaves at its removal. One tracker per event source.
class UdevTracker {
 public:
  void OnEvent(const UdevEvent& event, const std::vector<DeviceRule>& rules);

 private:
  std::vector<std::pair<std::string, VirtualDevice>> announced_;  // by DEVPATH
};


}  // namespace tav::devices
