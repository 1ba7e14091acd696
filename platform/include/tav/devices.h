// The folder of virtual devices: programs that stand in for hardware (the
// modem simulator) register their devices here, and device discovery lists
// them beside the system's own devices. A device is one entry file in
// RuntimeDir()/devices, written atomically; its owner's process id makes an
// entry of a process that has died count as removed.
#pragma once

#include "../win/types.h"

#include <filesystem>
#include <functional>
#include <map>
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

// The friendly names a real modem's ports are given by the device map.
inline constexpr const char* kModemFriendlyName = "Tavrino Pelta5 Wireless Modem";
inline constexpr const char* kAdapterFriendlyName = "Tavrino Pelta5 Wireless Ethernet Adapter";

// One device as discovery reports it: an entry of the virtual-device folder,
// or a tty or network interface of the system named through the device map.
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

// ---- the device map: which system device is the modem -------------------------
//
// A text file, DeviceMapPath(), one rule a line:
//   modem   ID_VENDOR_ID=12d1 ID_MODEL_ID=1506 ID_USB_INTERFACE_NUM=02
//   adapter ID_VENDOR_ID=12d1 ID_MODEL_ID=1506 SUBSYSTEM=net
// "modem" names the AT port "Tavrino Pelta5 Wireless Modem", "adapter" the
// network interface "Tavrino Pelta5 Wireless Ethernet Adapter". Every
// PROPERTY=value of a line must hold for the device's udev properties;
// a value may list choices ("option|qcserial") and end in '*' to match a
// prefix; letters compare without regard to case. '#' begins a comment. The
// file's rules are tried in order before the built-in defaults (the AT ports
// of the option, qcserial and cdc_acm drivers and the usual mobile-broadband
// network drivers); a line "nodefaults" leaves the defaults out.
using DeviceProperties = std::map<std::string, std::string>;

struct DeviceRule {
  std::string friendlyName;
  std::vector<std::pair<std::string, std::string>> match;
};

TAVAPI std::filesystem::path DeviceMapPath();
TAVAPI std::vector<DeviceRule> DefaultDeviceRules();
// The rules of a map's text; lines that cannot be read are skipped and
// described in errors ("line 3: ...").
TAVAPI std::vector<DeviceRule> ParseDeviceMap(const std::string& text, bool* useDefaults = nullptr,
                                              std::vector<std::string>* errors = nullptr);
// The file's rules (problems in the debugger output), then the defaults.
TAVAPI std::vector<DeviceRule> LoadDeviceRules();
// The friendly name of the first rule the device meets, empty for none.
TAVAPI std::string MapDevice(const DeviceProperties& device, const std::vector<DeviceRule>& rules);

// ---- the system's devices through udev ----------------------------------------------
//
// The USB ttys and network interfaces, with the udev properties the map uses
// (SUBSYSTEM, DEVPATH, DEVNAME, INTERFACE, ID_VENDOR_ID, ID_MODEL_ID,
// ID_USB_INTERFACE_NUM, ID_USB_DRIVER, ID_SERIAL_SHORT, ID_MODEL); where
// no udev daemon keeps its database, they are read from sysfs.
TAVAPI std::vector<DeviceProperties> EnumerateUdevDevices();

// One uevent: "add", "remove", "change", "bind"... and the device's properties.
struct UdevEvent {
  std::string action;
  DeviceProperties properties;
};
// The events of a recording by "udevadm monitor --udev --property" (a header
// line "UDEV [time] action devpath (subsystem)" then KEY=VALUE lines, a blank
// line after each event; "E: KEY=VALUE" lines are read as well).
TAVAPI std::vector<UdevEvent> ParseUdevEvents(const std::string& recording);
// Hands events to discovery as the udev monitor would: added devices are
// listed and announced until their removal.
TAVAPI void FeedUdevEvents(const std::vector<UdevEvent>& events);
// The device entry of a mapped udev device; false for a device that the
// rules leave unnamed or that is neither a tty with a node nor a network
// interface.
TAVAPI bool DeviceFromUdev(const DeviceProperties& device, const std::vector<DeviceRule>& rules,
                           VirtualDevice& out);

// ---- all devices ---------------------------------------------------------------------

// The virtual devices and the mapped system devices present now.
TAVAPI std::vector<VirtualDevice> ListPresentDevices();
// "\\?\USB#VID_12D1&PID_1506&MI_02#3-1#{86e0d1e0-8089-11d0-9ce4-08003e301f73}".
TAVAPI std::u16string InterfacePath(const VirtualDevice& device);

// The /dev path (or network interface name) behind an interface path of a
// present device; empty for none.
TAVAPI std::string DevicePathOfInterface(const std::u16string& interfacePath);

// Why a serial port cannot be had, with the fix in words: another program
// holds it, or this user may not open it. Empty when it is free (this
// process holding it counts as free).
TAVAPI std::string DescribeBusyPort(const std::string& devicePath);

}  // namespace tav
