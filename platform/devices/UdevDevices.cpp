// The system's USB ttys and network interfaces through libudev, recorded
// udev events, and their entries as the device map names them.
#include <libudev.h>
#include <tav/devices.h>
#include <win/kernel.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <sstream>

#include "DevicesInternal.h"
#include "UdevProperties.h"

namespace tav {
namespace {

// A missing key reads as an empty string, so callers treat absent and empty properties alike, and
// find adds no entry to the map.
std::string Get(const DeviceProperties& p, const char* key) {
  auto it = p.find(key);
  return it == p.end() ? std::string() : it->second;
}

std::string Upper(std::string s) {
  // toupper is defined only for EOF and the values of unsigned char, so a negative char has to be
  // converted first.
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Letters, digits and a few marks: what an instance id and an entry id hold.
std::string Clean(const std::string& s, char replacement) {
  std::string r;
  for (char c : s)
    r.push_back(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' ? c : replacement);
  return r;
}

// The USB device's own part of a device path: "/devices/.../3-1/3-1:1.2/ttyUSB2/tty/ttyUSB2" gives "3-1"
// (an interface is "<bus>-<ports>:<configuration>.<interface>").
std::string UsbPort(const std::string& devpath) {
  std::istringstream parts(devpath);
  std::string part;
  // Of "/devices/pci0000:00/0000:00:14.0/usb3/3-1/3-1:1.2/ttyUSB2", "pci0000:00" has no dash and
  // "3-1" no colon; "3-1:1.2" has the dash at 1 before the colon at 3 and starts with a digit,
  // which gives "3-1". The empty part before the first slash fails the colon test, so part[0] is
  // not reached for it.
  while (std::getline(parts, part, '/')) {
    auto colon = part.find(':');
    auto dash = part.find('-');
    if (colon != std::string::npos && dash != std::string::npos && dash < colon &&
        std::isdigit(static_cast<unsigned char>(part[0])))
      return part.substr(0, colon);
  }
  return {};
}

// What recorded events have built up in this process: byPath holds the raw properties by DEVPATH,
// and the tracker remembers which devices were announced. The mutex guards byPath.
struct Fed {
  std::mutex mutex;
  std::map<std::string, DeviceProperties> byPath;
  devices::UdevTracker tracker;
};

Fed& FedState() {
  static Fed* fed = new Fed;  // lives to the end of the process
  return *fed;
}

}  // namespace

namespace devices {

DeviceProperties UdevDeviceProperties(udev_device* dev) {
  DeviceProperties p;
  for (udev_list_entry* e = udev_device_get_properties_list_entry(dev); e; e = udev_list_entry_get_next(e)) {
    // A property without a value is stored as an empty string, since a std::string cannot be built
    // from a null pointer.
    const char* value = udev_list_entry_get_value(e);
    p[udev_list_entry_get_name(e)] = value ? value : "";
  }
  // Adds a key only where the property list had none, even if the listed value is empty, and skips
  // null or empty attributes. Values from the udev database therefore win over those read from
  // sysfs.
  auto fill = [&](const char* key, const char* value) {
    if (value && *value && !p.count(key)) p[key] = value;
  };
  fill("SUBSYSTEM", udev_device_get_subsystem(dev));
  fill("DEVPATH", udev_device_get_devpath(dev));
  fill("DEVNAME", udev_device_get_devnode(dev));
  // Depends on SUBSYSTEM having been filled in above. For a network interface the sysname is the
  // interface name, such as "wwan0".
  if (Get(p, "SUBSYSTEM") == "net") fill("INTERFACE", udev_device_get_sysname(dev));
  // Without a udev daemon there is no database of ID_ properties: the USB
  // parents' sysfs attributes give the same values.
  if (udev_device* intf = udev_device_get_parent_with_subsystem_devtype(dev, "usb", "usb_interface")) {
    fill("ID_USB_INTERFACE_NUM", udev_device_get_sysattr_value(intf, "bInterfaceNumber"));
    fill("ID_USB_DRIVER", udev_device_get_driver(intf));
  }
  // libudev ties a parent to its child device, so neither usb nor intf gets an unref of its own.
  if (udev_device* usb = udev_device_get_parent_with_subsystem_devtype(dev, "usb", "usb_device")) {
    fill("ID_VENDOR_ID", udev_device_get_sysattr_value(usb, "idVendor"));
    fill("ID_MODEL_ID", udev_device_get_sysattr_value(usb, "idProduct"));
    fill("ID_SERIAL_SHORT", udev_device_get_sysattr_value(usb, "serial"));
    fill("ID_MODEL", udev_device_get_sysattr_value(usb, "product"));
    fill("ID_BUS", "usb");
  }
  return p;
}

std::vector<VirtualDevice> FedUdevDevices(const std::vector<DeviceRule>& rules) {
  std::vector<VirtualDevice> out;
  std::lock_guard<std::mutex> lock(FedState().mutex);
  // The rules are applied at listing time to the stored raw properties, so a device that no rule
  // names now is left out but stays in the table. The result is ordered by DEVPATH.
  for (auto& [path, props] : FedState().byPath) {
    VirtualDevice d;
    if (DeviceFromUdev(props, rules, d)) out.push_back(std::move(d));
  }
  return out;
}

// Turns one event into at most one removal followed by one arrival. Devices are told apart by
// DEVPATH, and announced_ holds what listeners were last told about each path.
void UdevTracker::OnEvent(const UdevEvent& event, const std::vector<DeviceRule>& rules) {
  const std::string path = Get(event.properties, "DEVPATH");
  if (path.empty()) return;
  auto known = std::find_if(announced_.begin(), announced_.end(), [&](auto& a) { return a.first == path; });
  if (event.action == "remove") {
    if (known == announced_.end()) return;
    // Copied before the erase, which destroys the stored entry. The removal carries the device as
    // it was announced, so the event itself needs no property but DEVPATH.
    VirtualDevice gone = known->second;
    announced_.erase(known);
    Announce(Change::Removal, gone);
    return;
  }
  if (event.action != "add" && event.action != "change" && event.action != "bind" && event.action != "move") return;
  VirtualDevice d;
  bool mapped = DeviceFromUdev(event.properties, rules, d);
  if (known != announced_.end()) {
    // A repeated "add", or a "change" that leaves the mapped device equal, causes no notice. If
    // the device differs or no rule names it any longer, the old one is removed first.
    if (mapped && known->second == d) return;
    VirtualDevice gone = known->second;
    announced_.erase(known);
    Announce(Change::Removal, gone);
  }
  if (!mapped) return;
  announced_.emplace_back(path, d);
  Announce(Change::Arrival, d);
}

}  // namespace devices

std::vector<DeviceProperties> EnumerateUdevDevices() {
  std::vector<DeviceProperties> out;
  udev* u = udev_new();
  if (!u) return out;
  if (udev_enumerate* e = udev_enumerate_new(u)) {
    // Subsystem matches are alternatives: the scan returns devices that are in "tty" or in "net".
    udev_enumerate_add_match_subsystem(e, "tty");
    udev_enumerate_add_match_subsystem(e, "net");
    if (udev_enumerate_scan_devices(e) >= 0) {
      for (udev_list_entry* l = udev_enumerate_get_list_entry(e); l; l = udev_list_entry_get_next(l)) {
        udev_device* dev = udev_device_new_from_syspath(u, udev_list_entry_get_name(l));
        if (!dev) continue;  // gone between the scan and the look
        // Only devices below a USB interface are kept, which drops consoles, pseudo-terminals and
        // the loopback interface.
        if (udev_device_get_parent_with_subsystem_devtype(dev, "usb", "usb_interface"))
          out.push_back(devices::UdevDeviceProperties(dev));
        udev_device_unref(dev);
      }
    }
    udev_enumerate_unref(e);
  }
  udev_unref(u);
  return out;
}

std::vector<UdevEvent> ParseUdevEvents(const std::string& recording) {
  std::vector<UdevEvent> events;
  UdevEvent current;
  bool open = false;
  // Closes the event being read, at a blank line, at a new header and at the end of the text. An
  // event without properties is dropped: the banner line "UDEV - the event which ..." opens one
  // with the action "the", and the blank line after it discards it.
  auto finish = [&] {
    if (open && !current.properties.empty()) {
      // Without a header line the action comes from the ACTION property; a header's action takes
      // precedence.
      if (current.action.empty()) current.action = Get(current.properties, "ACTION");
      events.push_back(std::move(current));
    }
    current = UdevEvent{};
    open = false;
  };
  std::istringstream in(recording);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
      finish();
      continue;
    }
    if (line.rfind("UDEV", 0) == 0 || line.rfind("KERNEL", 0) == 0) {
      finish();
      // "UDEV  [1234.56] add      /devices/... (tty)"
      std::istringstream words(line);
      std::string source, when;
      words >> source >> when >> current.action;
      open = true;
      continue;
    }
    // With the "E: " prefix removed, "E: SUBSYSTEM=tty" and "SUBSYSTEM=tty" are read alike. The
    // split is at the first '=', so a value may contain more of them.
    if (line.rfind("E: ", 0) == 0) line.erase(0, 3);
    auto eq = line.find('=');
    if (eq == std::string::npos || eq == 0) continue;  // a monitor's banner or other chatter
    current.properties[line.substr(0, eq)] = line.substr(eq + 1);
    open = true;
  }
  finish();
  return events;
}

void FeedUdevEvents(const std::vector<UdevEvent>& events) {
  // Loaded once per call, so the whole batch is judged by the same rules.
  const std::vector<DeviceRule> rules = LoadDeviceRules();
  Fed& fed = FedState();
  for (const UdevEvent& ev : events) {
    const std::string path = Get(ev.properties, "DEVPATH");
    if (path.empty()) continue;
    {
      std::lock_guard<std::mutex> lock(fed.mutex);
      if (ev.action == "remove") fed.byPath.erase(path);
      else if (ev.action == "add" || ev.action == "change" || ev.action == "bind" || ev.action == "move") {
        DeviceProperties& p = fed.byPath[path];
        // Merged key by key: a later event overwrites what it names and leaves the other stored
        // properties in place.
        for (auto& [k, v] : ev.properties) p[k] = v;
      }
    }
    // Called after the table is updated and with its mutex released, because FedUdevDevices takes
    // the same mutex.
    fed.tracker.OnEvent(ev, rules);
  }
}

// Builds the device in d and assigns out only on success. False means another subsystem, no usable
// node or interface name, or no rule that names the device.
bool DeviceFromUdev(const DeviceProperties& device, const std::vector<DeviceRule>& rules, VirtualDevice& out) {
  const std::string subsystem = Get(device, "SUBSYSTEM");
  const std::string devpath = Get(device, "DEVPATH");
  VirtualDevice d;
  if (subsystem == "tty") {
    d.path = Get(device, "DEVNAME");
    if (d.path.empty()) return false;
    // A DEVNAME may come without its directory: "ttyUSB2" becomes "/dev/ttyUSB2".
    if (d.path[0] != '/') d.path = "/dev/" + d.path;
    d.interfaceClass = kComPortInterfaceClass;
    d.setupClass = kModemSetupClass;
  } else if (subsystem == "net") {
    d.path = Get(device, "INTERFACE");
    if (d.path.empty()) d.path = devpath.substr(devpath.find_last_of('/') + 1);
    if (d.path.empty()) return false;
    d.interfaceClass = kNdisLanInterfaceClass;
    d.setupClass = kNetSetupClass;
  } else {
    return false;
  }
  d.friendlyName = MapDevice(device, rules);
  if (d.friendlyName.empty()) return false;
  std::string serial = Get(device, "ID_SERIAL_SHORT");
  // Without a serial number the USB port stands in, so two equal sticks in different ports get
  // different instance ids.
  if (serial.empty()) serial = UsbPort(devpath);
  if (serial.empty()) serial = "0";
  std::string mi = Get(device, "ID_USB_INTERFACE_NUM");
  // For vendor 12d1, product 1506, interface 02, port 3-1 and node /dev/ttyUSB2 this gives
  // "USB\VID_12D1&PID_1506&MI_02\3-1&TTYUSB2". The node name at the end separates several ttys of
  // one stick that share a serial.
  d.instanceId = "USB\\VID_" + Upper(Clean(Get(device, "ID_VENDOR_ID"), '_')) + "&PID_" +
                 Upper(Clean(Get(device, "ID_MODEL_ID"), '_')) + (mi.empty() ? "" : "&MI_" + Upper(Clean(mi, '_'))) +
                 "\\" + Upper(Clean(serial, '_')) + "&" + Upper(Clean(d.path.substr(d.path.find_last_of('/') + 1), '_'));
  d.id = "udev" + Clean(devpath, '_');
  // Cut from the front, because the end of a device path is what tells devices apart.
  if (d.id.size() > 128) d.id = d.id.substr(d.id.size() - 128);
  out = std::move(d);
  return true;
}

}  // namespace tav
