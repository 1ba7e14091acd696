// The udev monitor: a modem plugged into and pulled from a mocked sysfs
// (umockdev's test bed, which also plays the udev daemon's events) reaches
// a registered window as WM_DEVICECHANGE, named by the device map's defaults.
#include <gtest/gtest.h>

#include <tav/devices.h>
#include <tav/path.h>
#include <tav/roots.h>
#include <windows.h>

#include <umockdev.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// A u-blox modem on cdc_acm: its first interface is the AT port.
// Parents first: the test bed announces each device as it is added.
const char kModem[] = R"(P: /devices/pci0000:00/0000:00:14.0/usb3/3-2
N: bus/usb/003/003
E: DEVTYPE=usb_device
E: DRIVER=usb
E: SUBSYSTEM=usb
A: idVendor=1546
A: idProduct=1102
A: serial=UBX42

P: /devices/pci0000:00/0000:00:14.0/usb3/3-2/3-2:1.0
E: DEVTYPE=usb_interface
E: DRIVER=cdc_acm
E: SUBSYSTEM=usb
L: driver=../../../../../bus/usb/drivers/cdc_acm
A: bInterfaceNumber=00

P: /devices/pci0000:00/0000:00:14.0/usb3/3-2/3-2:1.0/tty/ttyACM0
N: ttyACM0
E: DEVNAME=/dev/ttyACM0
E: SUBSYSTEM=tty
A: dev=166:0
)";
const char kTty[] = "/sys/devices/pci0000:00/0000:00:14.0/usb3/3-2/3-2:1.0/tty/ttyACM0";

struct Notice {
  WPARAM event;
  std::string name;
};
std::vector<Notice> g_notices;

LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_DEVICECHANGE) {
    auto* b = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(l);
    g_notices.push_back({w, tav::Utf16ToUtf8(b->dbcc_name, std::char_traits<char16_t>::length(b->dbcc_name))});
    return TRUE;
  }
  return DefWindowProcW(h, m, w, l);
}

bool PumpUntil(const std::function<bool()>& done, DWORD ms = 5000) {
  ULONGLONG end = GetTickCount64() + ms;
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    if (done()) return true;
    if (GetTickCount64() >= end) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  }
}

TEST(UdevMonitor, APluggedModemArrivesAndLeavesAsDeviceChange) {
  if (!std::getenv("TAV_UNDER_UMOCKDEV")) {
    // The test bed needs umockdev's preloaded library: run again under it.
    if (std::system("command -v umockdev-wrapper > /dev/null 2>&1") != 0)
      GTEST_SKIP() << "umockdev-wrapper is not installed (Debian package umockdev)";
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string command = "TAV_UNDER_UMOCKDEV=1 ASAN_OPTIONS='" + std::string(asan ? asan : "") +
                          ":verify_asan_link_order=0' umockdev-wrapper '" + tav::ExecutablePath().string() +
                          "' --gtest_filter=UdevMonitor.*";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << command;
    return;
  }
  UMockdevTestbed* bed = umockdev_testbed_new();
  ASSERT_NE(bed, nullptr);
  WNDCLASSW wc{};
  wc.lpfnWndProc = Proc;
  wc.lpszClassName = u"UdevMonitorTarget";
  RegisterClassW(&wc);
  HWND w = CreateWindowExW(0, u"UdevMonitorTarget", u"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                           nullptr);
  DEV_BROADCAST_DEVICEINTERFACE_W filter{};
  filter.dbcc_size = sizeof filter;
  filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  filter.dbcc_classguid = GUID_DEVINTERFACE_COMPORT;
  HDEVNOTIFY notify = RegisterDeviceNotificationW(w, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
  ASSERT_NE(notify, nullptr);

  GError* error = nullptr;
  ASSERT_TRUE(umockdev_testbed_add_from_string(bed, kModem, &error));
  // Announced again: a repeated add of the same device is no new arrival.
  umockdev_testbed_uevent(bed, kTty, "add");
  ASSERT_TRUE(PumpUntil([] { return g_notices.size() >= 1; }));
  PumpUntil([] { return false; }, 300);
  ASSERT_EQ(g_notices.size(), 1u);
  EXPECT_EQ(g_notices[0].event, (WPARAM)DBT_DEVICEARRIVAL);
  EXPECT_EQ(g_notices[0].name,
            "\\\\?\\USB#VID_1546&PID_1102&MI_00#UBX42&TTYACM0#{86e0d1e0-8089-11d0-9ce4-08003e301f73}");
  bool listed = false;
  for (auto& d : tav::ListPresentDevices()) listed = listed || (d.friendlyName == tav::kModemFriendlyName && d.path == "/dev/ttyACM0");
  EXPECT_TRUE(listed);

  umockdev_testbed_uevent(bed, kTty, "remove");
  umockdev_testbed_remove_device(bed, kTty);
  ASSERT_TRUE(PumpUntil([] { return g_notices.size() >= 2; }));
  EXPECT_EQ(g_notices[1].event, (WPARAM)DBT_DEVICEREMOVECOMPLETE);
  EXPECT_EQ(g_notices[1].name, g_notices[0].name);

  UnregisterDeviceNotification(notify);
  DestroyWindow(w);
  g_object_unref(bed);
}

}  // namespace
