// Device-interface notices: RegisterDeviceNotification and WM_DEVICECHANGE.
//
// Changes are seen on watcher threads (the virtual-device folder, the udev
// monitor, fed events on the feeding thread). Each registration has a relay
// window on the registering thread: a change is posted to it with a heap
// copy of the broadcast, and the relay sends WM_DEVICECHANGE to the target
// there and frees the copy, so the target sees the message on its own thread
// and no watcher ever waits for a window.
#include <libudev.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <tav/devices.h>
#include <tav/path.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "DevicesInternal.h"
#include "UdevProperties.h"

namespace tav::devices {
namespace {

constexpr UINT kRelayMessage = WM_USER + 1;
constexpr const char16_t* kRelayClass = u"TavDeviceNoticeRelay";

struct Registration {
  HWND target;
  HWND relay;
  bool allClasses;
  GUID interfaceClass;
};

LRESULT CALLBACK RelayProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kRelayMessage) {
    auto* broadcast = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(lParam);
    HWND target = reinterpret_cast<HWND>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (target && IsWindow(target)) SendMessageW(target, WM_DEVICECHANGE, wParam, lParam);
    std::free(broadcast);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The udev daemon's events of ttys and network interfaces; without a daemon
// none come, and only fed events and the virtual folder report changes.
class UdevMonitor {
 public:
  UdevMonitor() {
    udev_ = udev_new();
    if (!udev_) return;
    monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    if (!monitor_) return;
    udev_monitor_filter_add_match_subsystem_devtype(monitor_, "tty", nullptr);
    udev_monitor_filter_add_match_subsystem_devtype(monitor_, "net", nullptr);
    if (udev_monitor_enable_receiving(monitor_) < 0) return;
    stop_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stop_ < 0) return;
    thread_ = std::thread([this] { Run(); });
  }
  ~UdevMonitor() {
    if (thread_.joinable()) {
      uint64_t one = 1;
      if (write(stop_, &one, sizeof one) < 0) {
      }
      thread_.join();
    }
    if (stop_ >= 0) close(stop_);
    if (monitor_) udev_monitor_unref(monitor_);
    if (udev_) udev_unref(udev_);
  }

 private:
  void Run() {
    for (;;) {
      pollfd fds[2] = {{stop_, POLLIN, 0}, {udev_monitor_get_fd(monitor_), POLLIN, 0}};
      if (poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (fds[0].revents) return;
      if (!(fds[1].revents & POLLIN)) continue;
      udev_device* dev = udev_monitor_receive_device(monitor_);
      if (!dev) continue;
      UdevEvent ev;
      const char* action = udev_device_get_action(dev);
      ev.action = action ? action : "";
      ev.properties = UdevDeviceProperties(dev);
      udev_device_unref(dev);
      tracker_.OnEvent(ev, LoadDeviceRules());
    }
  }

  udev* udev_ = nullptr;
  udev_monitor* monitor_ = nullptr;
  int stop_ = -1;
  std::thread thread_;
  UdevTracker tracker_;
};

struct Watchers {
  VirtualDeviceWatcher folder{[](VirtualDeviceWatcher::Change c, const VirtualDevice& d) {
    Announce(c == VirtualDeviceWatcher::Change::Arrival ? Change::Arrival : Change::Removal, d);
  }};
  UdevMonitor udev;
};

std::mutex& Lock() {
  static std::mutex m;
  return m;
}
std::vector<std::unique_ptr<Registration>>& Registrations() {
  static auto* r = new std::vector<std::unique_ptr<Registration>>;  // lives to the end of the process
  return *r;
}
// Started with the first registration, stopped with the last.
std::unique_ptr<Watchers>& Running() {
  static auto* w = new std::unique_ptr<Watchers>;
  return *w;
}
std::mutex& StartLock() {
  static std::mutex m;
  return m;
}

bool ParseClass(const std::string& text, GUID& g) {
  // The class text is braced hex; compare through StringFromGUID2's form.
  static const GUID* known[] = {&GUID_DEVINTERFACE_COMPORT, &GUID_NDIS_LAN_CLASS};
  std::string upper = text;
  for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const GUID* k : known) {
    char16_t buf[40];
    StringFromGUID2(*k, buf, 40);
    if (Utf16ToUtf8(buf, 38) == upper) {
      g = *k;
      return true;
    }
  }
  return false;
}

}  // namespace

void Announce(Change change, const VirtualDevice& device) {
  Remember(device);
  GUID cls{};
  const bool knownClass = ParseClass(device.interfaceClass, cls);
  const std::u16string name = InterfacePath(device);
  const size_t size = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name) + (name.size() + 1) * sizeof(WCHAR);
  const WPARAM event = change == Change::Arrival ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE;
  std::lock_guard<std::mutex> lock(Lock());
  for (auto& r : Registrations()) {
    if (!r->allClasses && !(knownClass && cls == r->interfaceClass)) continue;
    auto* b = static_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(std::calloc(1, size < sizeof(DEV_BROADCAST_DEVICEINTERFACE_W) ? sizeof(DEV_BROADCAST_DEVICEINTERFACE_W) : size));
    if (!b) continue;
    b->dbcc_size = (DWORD)size;
    b->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    b->dbcc_classguid = cls;
    std::memcpy(b->dbcc_name, name.c_str(), (name.size() + 1) * sizeof(WCHAR));
    if (!PostMessageW(r->relay, kRelayMessage, event, reinterpret_cast<LPARAM>(b))) std::free(b);
  }
}

}  // namespace tav::devices

using namespace tav::devices;

HDEVNOTIFY RegisterDeviceNotificationW(HANDLE recipient, LPVOID filter, DWORD flags) {
  auto* header = static_cast<DEV_BROADCAST_HDR*>(filter);
  HWND target = static_cast<HWND>(recipient);
  if ((flags & DEVICE_NOTIFY_SERVICE_HANDLE) || !header || !IsWindow(target) ||
      header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE ||
      header->dbch_size < offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  static const bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = RelayProc;
    wc.lpszClassName = kRelayClass;
    RegisterClassW(&wc);
    return true;
  }();
  (void)registered;
  HWND relay = CreateWindowExW(0, kRelayClass, u"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  if (!relay) return nullptr;
  SetWindowLongPtrW(relay, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(target));
  auto r = std::make_unique<Registration>();
  r->target = target;
  r->relay = relay;
  r->allClasses = (flags & DEVICE_NOTIFY_ALL_INTERFACE_CLASSES) != 0;
  r->interfaceClass = static_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(filter)->dbcc_classguid;
  Registration* handle = r.get();
  bool first;
  {
    std::lock_guard<std::mutex> lock(Lock());
    first = Registrations().empty();
    Registrations().push_back(std::move(r));
  }
  if (first) {
    std::lock_guard<std::mutex> start(StartLock());
    if (!Running()) Running() = std::make_unique<Watchers>();
  }
  SetLastError(ERROR_SUCCESS);
  return handle;
}

BOOL UnregisterDeviceNotification(HDEVNOTIFY handle) {
  HWND relay = nullptr;
  bool last = false;
  {
    std::lock_guard<std::mutex> lock(Lock());
    auto& all = Registrations();
    auto it = std::find_if(all.begin(), all.end(), [&](auto& r) { return r.get() == handle; });
    if (it == all.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    relay = (*it)->relay;
    all.erase(it);
    last = all.empty();
  }
  if (last) {
    std::unique_ptr<Watchers> stopping;
    {
      std::lock_guard<std::mutex> start(StartLock());
      stopping = std::move(Running());
    }
    stopping.reset();  // joins the watcher threads outside the registration lock
  }
  // Notices still queued for the relay go with it.
  MSG msg;
  while (PeekMessageW(&msg, relay, kRelayMessage, kRelayMessage, PM_REMOVE)) std::free(reinterpret_cast<void*>(msg.lParam));
  DestroyWindow(relay);
  return TRUE;
}
