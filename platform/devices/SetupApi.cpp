// SetupAPI's enumeration over the present devices (virtual and mapped udev
// ones) and those the process has seen go; the interface paths and the
// CreateFile of a serial port's interface path.
#include <tav/devices.h>
#include <tav/fileio.h>
#include <tav/path.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "DevicesInternal.h"

// Presents devices through the SetupAPI calls and opens serial ports by interface path.
// SetupDiGetClassDevsW copies the matching devices into a heap Snapshot whose pointer serves as
// the HDEVINFO; the enumeration and property calls read that copy until
// SetupDiDestroyDeviceInfoList deletes it. DevInst and the interface data's Reserved hold a
// snapshot index plus one, so they have meaning only with the list they came from.
// ListPresentDevices also records what it finds under SeenLock, which lets a later listing report
// devices that have gone. Path lookups list the devices afresh instead of using a snapshot.
const GUID GUID_DEVINTERFACE_COMPORT = {0x86E0D1E0, 0x8089, 0x11D0, {0x9C, 0xE4, 0x08, 0x00, 0x3E, 0x30, 0x1F, 0x73}};
const GUID GUID_NDIS_LAN_CLASS = {0xAD498944, 0x762F, 0x11D0, {0x8D, 0xCB, 0x00, 0xC0, 0x4F, 0xC3, 0x35, 0x8C}};
const GUID GUID_DEVCLASS_MODEM = {0x4D36E96D, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};
const GUID GUID_DEVCLASS_NET = {0x4D36E972, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};

namespace tav {
namespace {

// Changes ASCII letters only, so path comparison does not depend on the locale.
char16_t UpperChar(char16_t c) { return c >= u'a' && c <= u'z' ? (char16_t)(c - u'a' + u'A') : c; }

std::u16string Upper16(std::u16string s) {
  for (auto& c : s) c = UpperChar(c);
  return s;
}

std::string Upper(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::u16string Wide(const std::string& s) { return Utf8ToUtf16(s.data(), s.size()); }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", either case.
bool ParseGuid(const std::string& text, GUID& g) {
  // The 38 characters are 32 digits, four hyphens and two braces. Fields are written as they are
  // read, so a failure further on can leave g partly filled.
  if (text.size() != 38 || text[0] != '{' || text[37] != '}') return false;
  const char* p = text.c_str() + 1;
  auto hex = [&](int digits, unsigned long long& v) {
    v = 0;
    for (int i = 0; i < digits; ++i) {
      int d = HexDigit(*p++);
      if (d < 0) return false;
      // Each digit moves the value up four bits: "4D" gives 4, then 4 * 16 + 13 = 77.
      v = (v << 4) | (unsigned)d;
    }
    return true;
  };
  unsigned long long v;
  if (!hex(8, v)) return false;
  g.Data1 = (DWORD)v;
  if (*p++ != '-' || !hex(4, v)) return false;
  g.Data2 = (WORD)v;
  if (*p++ != '-' || !hex(4, v)) return false;
  g.Data3 = (WORD)v;
  if (*p++ != '-') return false;
  for (int i = 0; i < 8; ++i) {
    // The first two bytes of Data4 form the fourth group of the text, so the last hyphen stands
    // before byte 2.
    if (i == 2 && *p++ != '-') return false;
    if (!hex(2, v)) return false;
    g.Data4[i] = (BYTE)v;
  }
  return true;
}

std::string GuidText(const GUID& g) {
  char16_t buf[40];
  StringFromGUID2(g, buf, 40);
  // StringFromGUID2 writes 39 characters with the terminator; 38 leaves it out of the string.
  return Utf16ToUtf8(buf, 38);
}

std::string Lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Four parallel lists: entry i of each describes the same device, so they must grow together and
// keep their order. An entry of present is false for a device that is only remembered.
struct Snapshot {
  std::vector<VirtualDevice> devices;
  std::vector<bool> present;
  std::vector<GUID> interfaceClass;
  std::vector<GUID> setupClass;
};

std::mutex& SeenLock() {
  static std::mutex m;
  return m;
}
std::map<std::string, VirtualDevice>& Seen() {
  static auto* seen = new std::map<std::string, VirtualDevice>;  // lives to the end of the process
  return *seen;
}

// Catches only null and INVALID_HANDLE_VALUE. Any other handle is cast straight to a Snapshot, so
// it must come from SetupDiGetClassDevsW and not have been destroyed yet.
Snapshot* SnapshotOf(HDEVINFO h) {
  if (!h || h == INVALID_HANDLE_VALUE) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return static_cast<Snapshot*>(h);
}

// Turns the one-based DevInst into an index: with three devices 1 to 3 become 0 to 2, while 0 and
// 4 are refused.
bool DeviceIndex(Snapshot* s, PSP_DEVINFO_DATA device, size_t& index) {
  if (!device || device->cbSize != sizeof(SP_DEVINFO_DATA) || device->DevInst == 0 ||
      device->DevInst > s->devices.size()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  index = device->DevInst - 1;
  return true;
}

// Copies text and terminator(s) into a byte buffer as Windows does: the size
// needed always, the data only when it fits.
BOOL CopyOut(const std::u16string& text, PBYTE buffer, DWORD size, PDWORD required) {
  // Counts bytes, not characters: a text of four characters needs (4 + 1) * 2 = 10.
  const DWORD bytes = (DWORD)((text.size() + 1) * sizeof(char16_t));
  if (required) *required = bytes;
  if (!buffer || size < bytes) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(buffer, text.c_str(), bytes);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

bool FindInterface(const std::u16string& path, VirtualDevice& found) {
  std::u16string wanted = Upper16(path);
  for (char16_t& c : wanted)
    if (c == u'/') c = u'\\';
  // Looks among present devices only, so the path of a device that has gone is not found even
  // though it is remembered.
  for (const VirtualDevice& d : ListPresentDevices())
    if (Upper16(InterfacePath(d)) == wanted) {
      found = d;
      return true;
    }
  return false;
}

HANDLE OpenInterfacePath(LPCWSTR path, DWORD access, DWORD share, DWORD creation, DWORD flags) {
  VirtualDevice d;
  // Only serial port interfaces can be opened; the path of a network interface ends in
  // ERROR_FILE_NOT_FOUND like an unknown one.
  if (FindInterface(path, d) && Upper(d.interfaceClass) == kComPortInterfaceClass) {
    std::u16string node = Wide(d.path);
    HANDLE h = CreateFileW(node.c_str(), access, share, nullptr, creation, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      // DescribeBusyPort and the debug output may change the last error, so the one from
      // CreateFileW is kept and put back for the caller.
      DWORD error = GetLastError();
      std::string why = DescribeBusyPort(d.path);
      if (!why.empty()) OutputDebugStringA(("[DEVICE][ERROR] " + why + "\n").c_str());
      SetLastError(error);
    }
    return h;
  }
  SetLastError(ERROR_FILE_NOT_FOUND);
  return INVALID_HANDLE_VALUE;
}

// The initializer registers the opener during static initialization, so no set-up call is needed;
// the variable exists for that effect alone.
const bool kRegistered = [] {
  RegisterDeviceOpener(u"\\\\?\\", OpenInterfacePath);
  return true;
}();

}  // namespace

namespace devices {

void Remember(const VirtualDevice& device) {
  std::lock_guard<std::mutex> lock(SeenLock());
  // The key joins instance id and interface class in upper case. A device seen again replaces its
  // entry, while one id with two interface classes keeps two. Entries are not erased, so a device
  // stays known after its removal.
  Seen()[Upper(device.instanceId) + "|" + Upper(device.interfaceClass)] = device;
}

std::vector<VirtualDevice> RememberedDevices() {
  std::lock_guard<std::mutex> lock(SeenLock());
  std::vector<VirtualDevice> out;
  for (auto& [key, d] : Seen()) out.push_back(d);
  return out;
}

}  // namespace devices

std::vector<VirtualDevice> ListPresentDevices() {
  std::vector<VirtualDevice> list = ListVirtualDevices();
  const std::vector<DeviceRule> rules = LoadDeviceRules();
  for (const DeviceProperties& p : EnumerateUdevDevices()) {
    VirtualDevice d;
    if (DeviceFromUdev(p, rules, d)) list.push_back(std::move(d));
  }
  for (VirtualDevice& d : devices::FedUdevDevices(rules)) {
    // The entry already listed wins over a fed one with the same id. As list grows in this loop,
    // two fed devices sharing an id are reduced to one as well.
    bool twice = std::any_of(list.begin(), list.end(), [&](const VirtualDevice& o) { return o.id == d.id; });
    if (!twice) list.push_back(std::move(d));
  }
  // Every listing, even one made for a path lookup, records its devices; SetupDiGetClassDevsW
  // relies on this to report them once they are gone.
  for (const VirtualDevice& d : list) devices::Remember(d);
  return list;
}

std::string DevicePathOfInterface(const std::u16string& interfacePath) {
  VirtualDevice d;
  return FindInterface(interfacePath, d) ? d.path : std::string();
}

// Joins prefix, instance id and interface class: "USB\VID_1234\5" becomes
// "\\?\USB#VID_1234#5#{...}" with the class in lower case. The id keeps its case, so compare paths
// without regard to case, as FindInterface does.
std::u16string InterfacePath(const VirtualDevice& device) {
  std::string id = device.instanceId;
  std::replace(id.begin(), id.end(), '\\', '#');
  return u"\\\\?\\" + Wide(id) + u"#" + Wide(Lower(device.interfaceClass));
}

}  // namespace tav

using namespace tav;

int StringFromGUID2(const GUID& g, LPOLESTR text, int count) {
  // Room for 38 characters and the terminator is required; a smaller buffer is left untouched and
  // gives 0.
  if (!text || count < 39) return 0;
  char buf[40];
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", (unsigned)g.Data1,
                (unsigned)g.Data2, (unsigned)g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4],
                g.Data4[5], g.Data4[6], g.Data4[7]);
  for (int i = 0; i < 39; ++i) text[i] = (char16_t)buf[i];
  return 39;
}

HDEVINFO SetupDiGetClassDevsW(const GUID* classGuid, LPCWSTR enumerator, HWND, DWORD flags) {
  const bool all = (flags & DIGCF_ALLCLASSES) != 0;
  const bool byInterface = (flags & DIGCF_DEVICEINTERFACE) != 0;
  // A null classGuid is allowed only with DIGCF_ALLCLASSES, because the class filter below
  // dereferences it otherwise.
  if (!all && !classGuid) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string wantedEnumerator;
  // The enumerator filters by the start of the instance id, and only in listings by setup class;
  // with DIGCF_DEVICEINTERFACE it is ignored.
  if (enumerator && *enumerator && !byInterface) wantedEnumerator = Upper(Utf16ToUtf8(enumerator, std::char_traits<char16_t>::length(enumerator)));

  std::vector<VirtualDevice> present = ListPresentDevices();
  std::vector<std::pair<VirtualDevice, bool>> candidates;
  for (auto& d : present) candidates.emplace_back(d, true);
  if (!(flags & DIGCF_PRESENT)) {
    for (auto& d : devices::RememberedDevices()) {
      // ListPresentDevices has just remembered the present devices too, so without this check they
      // would be listed a second time as removed.
      bool here = std::any_of(present.begin(), present.end(), [&](const VirtualDevice& p) {
        return Upper(p.instanceId) == Upper(d.instanceId) && Upper(p.interfaceClass) == Upper(d.interfaceClass);
      });
      if (!here) candidates.emplace_back(d, false);
    }
  }
  auto snapshot = std::make_unique<Snapshot>();
  for (auto& [d, isPresent] : candidates) {
    GUID ic{}, sc{};
    // A device without a readable interface class is left out altogether. The setup class may fail
    // to parse: an empty one leaves sc all zero, and the device can still be found by its
    // interface.
    if (!ParseGuid(d.interfaceClass, ic)) continue;
    ParseGuid(d.setupClass, sc);
    if (!all && (byInterface ? !(ic == *classGuid) : !(sc == *classGuid))) continue;
    if (!wantedEnumerator.empty()) {
      std::string id = Upper(d.instanceId);
      // The match must end at a backslash or at the end of the id: "USB" takes "USB\VID_1234\5"
      // but not "USBSTOR\DISK\5".
      if (id.compare(0, wantedEnumerator.size(), wantedEnumerator) != 0 ||
          (id.size() > wantedEnumerator.size() && id[wantedEnumerator.size()] != '\\'))
        continue;
    }
    snapshot->devices.push_back(d);
    snapshot->present.push_back(isPresent);
    snapshot->interfaceClass.push_back(ic);
    snapshot->setupClass.push_back(sc);
  }
  SetLastError(ERROR_SUCCESS);
  // The caller now owns the snapshot and must free it with SetupDiDestroyDeviceInfoList. When
  // nothing matched it is an empty list, not INVALID_HANDLE_VALUE.
  return snapshot.release();
}

BOOL SetupDiDestroyDeviceInfoList(HDEVINFO devInfo) {
  Snapshot* s = SnapshotOf(devInfo);
  if (!s) return FALSE;
  delete s;
  return TRUE;
}

BOOL SetupDiEnumDeviceInfo(HDEVINFO devInfo, DWORD index, PSP_DEVINFO_DATA data) {
  Snapshot* s = SnapshotOf(devInfo);
  if (!s) return FALSE;
  if (!data || data->cbSize != sizeof(SP_DEVINFO_DATA)) {
    SetLastError(ERROR_INVALID_USER_BUFFER);
    return FALSE;
  }
  // Callers count index up from 0 until this error ends the loop.
  if (index >= s->devices.size()) {
    SetLastError(ERROR_NO_MORE_ITEMS);
    return FALSE;
  }
  data->ClassGuid = s->setupClass[index];
  data->DevInst = index + 1;
  data->Reserved = 0;
  return TRUE;
}

BOOL SetupDiEnumDeviceInterfaces(HDEVINFO devInfo, PSP_DEVINFO_DATA device, const GUID* interfaceClass, DWORD index,
                                 PSP_DEVICE_INTERFACE_DATA data) {
  Snapshot* s = SnapshotOf(devInfo);
  if (!s) return FALSE;
  if (!interfaceClass || !data || data->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA)) {
    SetLastError(!interfaceClass ? ERROR_INVALID_PARAMETER : ERROR_INVALID_USER_BUFFER);
    return FALSE;
  }
  size_t only = 0;
  if (device && !DeviceIndex(s, device, only)) return FALSE;
  DWORD seen = 0;
  for (size_t i = 0; i < s->devices.size(); ++i) {
    if (device && i != only) continue;
    if (!(s->interfaceClass[i] == *interfaceClass)) continue;
    // The index counts matching interfaces, not devices. With classes A, B, A, index 1 of class A
    // skips the first two entries and returns the third, with Reserved set to 3.
    if (seen++ != index) continue;
    data->InterfaceClassGuid = s->interfaceClass[i];
    data->Flags = s->present[i] ? SPINT_ACTIVE : SPINT_REMOVED;
    data->Reserved = i + 1;
    return TRUE;
  }
  SetLastError(ERROR_NO_MORE_ITEMS);
  return FALSE;
}

BOOL SetupDiGetDeviceInterfaceDetailW(HDEVINFO devInfo, PSP_DEVICE_INTERFACE_DATA interfaceData,
                                      PSP_DEVICE_INTERFACE_DETAIL_DATA_W detail, DWORD detailSize, PDWORD requiredSize,
                                      PSP_DEVINFO_DATA device) {
  Snapshot* s = SnapshotOf(devInfo);
  if (!s) return FALSE;
  if (!interfaceData || interfaceData->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA) || interfaceData->Reserved == 0 ||
      interfaceData->Reserved > s->devices.size()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const size_t i = interfaceData->Reserved - 1;
  const std::u16string path = InterfacePath(s->devices[i]);
  const DWORD needed = (DWORD)(offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_W, DevicePath) + (path.size() + 1) * sizeof(WCHAR));
  // Set before the buffer is checked, so a first call without a buffer learns the size to
  // allocate. Here the size is in bytes and includes the fixed part before DevicePath.
  if (requiredSize) *requiredSize = needed;
  // The cbSize is that of the declared structure, not of the larger buffer, whose length comes in
  // detailSize.
  if (detail && detail->cbSize != sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) {
    SetLastError(ERROR_INVALID_USER_BUFFER);
    return FALSE;
  }
  if (!detail || detailSize < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(detail->DevicePath, path.c_str(), (path.size() + 1) * sizeof(WCHAR));
  if (device) {
    if (device->cbSize != sizeof(SP_DEVINFO_DATA)) {
      SetLastError(ERROR_INVALID_USER_BUFFER);
      return FALSE;
    }
    device->ClassGuid = s->setupClass[i];
    // The same number SetupDiEnumDeviceInfo gives for this entry, so the caller can go straight on
    // to the property calls.
    device->DevInst = (DWORD)(i + 1);
    device->Reserved = 0;
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL SetupDiGetDeviceInstanceIdW(HDEVINFO devInfo, PSP_DEVINFO_DATA device, LPWSTR id, DWORD idSize,
                                 PDWORD requiredSize) {
  Snapshot* s = SnapshotOf(devInfo);
  size_t i = 0;
  if (!s || !DeviceIndex(s, device, i)) return FALSE;
  const std::u16string text = Wide(Upper(s->devices[i].instanceId));
  // Counted in characters with the terminator, unlike the byte counts of the interface detail and
  // registry property calls.
  if (requiredSize) *requiredSize = (DWORD)(text.size() + 1);
  if (!id || idSize < text.size() + 1) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(id, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL SetupDiGetDeviceRegistryPropertyW(HDEVINFO devInfo, PSP_DEVINFO_DATA device, DWORD property, PDWORD regType,
                                       PBYTE buffer, DWORD bufferSize, PDWORD requiredSize) {
  Snapshot* s = SnapshotOf(devInfo);
  size_t i = 0;
  if (!s || !DeviceIndex(s, device, i)) return FALSE;
  const VirtualDevice& d = s->devices[i];
  std::u16string text;
  DWORD type = REG_SZ;
  switch (property) {
    case SPDRP_DEVICEDESC:
    case SPDRP_FRIENDLYNAME:
      text = Wide(d.friendlyName);
      break;
    case SPDRP_CLASSGUID:
      text = Wide(GuidText(s->setupClass[i]));
      break;
    case SPDRP_ENUMERATOR_NAME:
      // The part before the first backslash, "USB" for "USB\VID_1234\5"; an id without a backslash
      // is taken whole.
      text = Wide(Upper(d.instanceId.substr(0, d.instanceId.find('\\'))));
      break;
    case SPDRP_HARDWAREID: {
      std::string id = Upper(d.instanceId);
      auto last = id.find_last_of('\\');
      // Drops the last part of the id, so "USB\VID_1234\5" gives "USB\VID_1234". CopyOut adds one
      // terminator, and the one appended here makes the two that end a REG_MULTI_SZ.
      text = Wide(last == std::string::npos ? id : id.substr(0, last));
      text.push_back(u'\0');  // the list ends with an empty string
      type = REG_MULTI_SZ;
      break;
    }
    default:
      SetLastError(ERROR_INVALID_DATA);
      return FALSE;
  }
  // Set before the copy, so a call that only asks for the size still learns the type.
  if (regType) *regType = type;
  return CopyOut(text, buffer, bufferSize, requiredSize);
}
