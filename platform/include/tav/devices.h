// The folder of virtual devices: programs that stand in for hardware (the
// modem simulator) register their devices here, and device discovery lists
// them beside the system's own devices. A device is one entry file in
// RuntimeDir()/devices, written atomically; its owner's process id makes an
// entry of a process that has died count as removed.
#pragma once

#include "../win/types.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tav {

// Device-interface classes, in the braced upper-case GUID form.
inline constexpr const char* kComPortInterfaceClass = "{86E0D1E0-8089-11D0-9CE4-08003E301F73}";
inline constexpr const char* kNdisLanInterfaceClass = "{AD498944-762F-11D0-8DCB-00C04FC3358C}";
// Setup classes of a modem and of a network adapter.
inline constexpr const char* kModemSetupClass = "{4D36E96D-E325-11CE-BFC1-08002BE10318}";
inline constexpr const char* kNetSetupClass = "{4D36E972-E325-11CE-BFC1-08002BE10318}";

struct VirtualDevice {
  std::string id;              // entry name, unique in the folder: letters, digits, '-', '_', '.'
  std::string interfaceClass;  // device-interface class GUID text
  std::string friendlyName;    // the device description, compared exactly
  std::string path;            // what opens it: a /dev path, or a network interface name
  std::string instanceId;      // "ENUMERATOR\ids\serial"
  std::string setupClass;      // setup class GUID text
  int owner = 0;               // process id of the registering process; 0 for none

  bool operator==(const VirtualDevice&) const = default;
};

TAVAPI std::filesystem::path VirtualDeviceDir();

// Writes (or replaces) the entry. False with a reason for an invalid id, an
// empty name or class, or a folder that cannot be written.
TAVAPI bool RegisterVirtualDevice(const VirtualDevice& device, std::string* error = nullptr);
// Removes the entry; false when there was none.
TAVAPI bool RemoveVirtualDevice(const std::string& id);

// Entries whose owner lives (or that have none), sorted by id. Entries that
// cannot be read are skipped and reported in the debugger output.
TAVAPI std::vector<VirtualDevice> ListVirtualDevices();
// The live entries with exactly this friendly name and, when given, this
// interface class (GUID letters in either case).
TAVAPI std::vector<VirtualDevice> FindVirtualDevices(const std::string& friendlyName,
                                                     const std::string& interfaceClass = {});

// The entry text and its parse, exposed for tests and tools.
TAVAPI std::string FormatVirtualDevice(const VirtualDevice& device);
TAVAPI bool ParseVirtualDevice(const std::string& text, VirtualDevice& device);

// Arrival and removal notices for the folder. The callback runs on the
// watcher's own thread, once per change, in the order the changes are seen;
// an owner that dies counts as a removal within about a second.
class TAVAPI VirtualDeviceWatcher {
 public:
  enum class Change { Arrival, Removal };
  using Callback = std::function<void(Change, const VirtualDevice&)>;

  // The devices present at start are not reported; List() gives them.
  explicit VirtualDeviceWatcher(Callback callback);
  ~VirtualDeviceWatcher();
  VirtualDeviceWatcher(const VirtualDeviceWatcher&) = delete;
  VirtualDeviceWatcher& operator=(const VirtualDeviceWatcher&) = delete;

  // The devices as the watcher last saw them.
  std::vector<VirtualDevice> List() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tav
