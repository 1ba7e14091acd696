// Device discovery: the device map, recorded udev events, SetupAPI's
// enumeration over virtual and mapped devices, device-interface notices as
// WM_DEVICECHANGE, opening a port by its interface path, and busy ports.
#include <gtest/gtest.h>

#include <tav/devices.h>
#include <tav/path.h>
#include <tav/roots.h>
#include <windows.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

const std::string kModem = tav::kModemFriendlyName;
const std::string kAdapter = tav::kAdapterFriendlyName;

std::string Narrow(const std::u16string& s) { return tav::Utf16ToUtf8(s.data(), s.size()); }

void ClearVirtual() {
  // Entries are files that outlast a test, so tests that count devices clear them first. Entries
  // whose owner has died are not listed and so stay on disk, where they do not affect the counts.
  for (auto& d : tav::ListVirtualDevices()) tav::RemoveVirtualDevice(d.id);
}

void WriteMap(const std::string& text) {
  tav::EnsureDir(tav::DeviceMapPath().parent_path());
  // The stream is a temporary, so the file is flushed and closed by the end of this statement and
  // can be loaded right after the call.
  std::ofstream(tav::DeviceMapPath()) << text;
}

// A pseudo-terminal whose terminal side stands in for a USB tty.
struct PseudoTty {
  int master = -1;
  std::string path;
  // The terminal side can be opened only after grantpt and unlockpt. ptsname returns a static
  // buffer, hence the copy into a string.
  PseudoTty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    grantpt(master);
    unlockpt(master);
    path = ptsname(master);
  }
  ~PseudoTty() { close(master); }
};

// A Huawei stick on the option driver as "udevadm monitor --udev --property"
// records it; the AT port is its third interface.
std::string HuaweiRecording(const std::string& action, const std::string& node, const std::string& iface) {
  // The digit in iface appears as the interface in DEVPATH, as the ttyUSB number and, with a
  // leading 0, as ID_USB_INTERFACE_NUM. DEVPATH does not depend on node, so a tty can be replaced
  // by a pseudo-terminal; a "remove" finds its "add" when both are given the same iface.
  return "monitor will print the received events for:\n"
         "UDEV - the event which udev sends out after rule processing\n\n"
         "UDEV  [6301.553941] " + action + "      /devices/pci0000:00/0000:00:14.0/usb3/3-1/3-1:1." + iface +
         "/ttyUSB" + iface + "/tty/ttyUSB" + iface + " (tty)\n"
         "ACTION=" + action + "\n"
         "DEVPATH=/devices/pci0000:00/0000:00:14.0/usb3/3-1/3-1:1." + iface + "/ttyUSB" + iface + "/tty/ttyUSB" + iface + "\n"
         "SUBSYSTEM=tty\n"
         "DEVNAME=" + node + "\n"
         "SEQNUM=4711\n"
         "ID_BUS=usb\n"
         "ID_VENDOR_ID=12d1\n"
         "ID_MODEL_ID=1506\n"
         "ID_MODEL=E3131\n"
         "ID_USB_INTERFACE_NUM=0" + iface + "\n"
         "ID_USB_DRIVER=option\n\n";
}

// Dispatches this thread's messages until done() holds, and returns false once ms have passed.
// Window procedures run inside this call, so the tests receive nothing while they are not pumping.
// With a condition that is never true it serves as a fixed wait in which unwanted notices can show
// up.
bool PumpUntil(const std::function<bool()>& done, DWORD ms = 5000) {
  ULONGLONG end = GetTickCount64() + ms;
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    if (done()) return true;
    ULONGLONG now = GetTickCount64();
    if (now >= end) return false;
    // Each wait is capped at 50 ms so that a condition which changes without a message is noticed
    // too. end - now cannot wrap, as now >= end has already returned.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, (DWORD)std::min<ULONGLONG>(end - now, 50), QS_ALLINPUT);
  }
}

// One WM_DEVICECHANGE as it was received, with the thread that ran the window procedure so that a
// test can compare it with its own.
struct Notice {
  WPARAM event;
  GUID cls;
  std::string name;
  DWORD threadId;
};
// Filled by NoticeProc while a test pumps messages and read by the same test, hence no lock. Each
// notice test clears it first, because it is shared by the whole process.
std::vector<Notice> g_notices;

LRESULT CALLBACK NoticeProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_DEVICECHANGE) {
    auto* b = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(l);
    EXPECT_EQ(b->dbcc_devicetype, (DWORD)DBT_DEVTYP_DEVICEINTERFACE);
    // The name is copied out of the broadcast structure, because the tests look at it after the
    // message has been handled.
    g_notices.push_back({w, b->dbcc_classguid, Narrow(b->dbcc_name), GetCurrentThreadId()});
    return TRUE;
  }
  return DefWindowProcW(h, m, w, l);
}

HWND NoticeWindow() {
  // The static initializer runs once per process; registering the same class name a second time
  // would fail.
  static bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = NoticeProc;
    wc.lpszClassName = u"DeviceNoticeTarget";
    return RegisterClassW(&wc) != 0;
  }();
  (void)registered;
  return CreateWindowExW(0, u"DeviceNoticeTarget", u"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                         nullptr);
}

HDEVNOTIFY Register(HWND w, const GUID& cls) {
  DEV_BROADCAST_DEVICEINTERFACE_W filter{};
  filter.dbcc_size = sizeof filter;
  filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  // The class in the filter decides which devices are reported to the window.
  filter.dbcc_classguid = cls;
  return RegisterDeviceNotificationW(w, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
}

// The interfaces of a class SetupAPI lists: (description, path).
std::vector<std::pair<std::string, std::string>> Interfaces(const GUID& cls, DWORD flags) {
  std::vector<std::pair<std::string, std::string>> out;
  HDEVINFO h = SetupDiGetClassDevsW(&cls, nullptr, nullptr, flags | DIGCF_DEVICEINTERFACE);
  EXPECT_NE(h, INVALID_HANDLE_VALUE);
  // Sets cbSize, the first member, which SetupAPI requires before the structure is passed in.
  SP_DEVICE_INTERFACE_DATA ifd{sizeof ifd};
  for (DWORD i = 0; SetupDiEnumDeviceInterfaces(h, nullptr, &cls, i, &ifd); ++i) {
    DWORD need = 0;
    // The first call has no buffer: it must fail, and its purpose is to deliver the needed size in
    // need.
    EXPECT_FALSE(SetupDiGetDeviceInterfaceDetailW(h, &ifd, nullptr, 0, &need, nullptr));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
    std::vector<BYTE> buf(need);
    auto* detail = reinterpret_cast<PSP_DEVICE_INTERFACE_DETAIL_DATA_W>(buf.data());
    // cbSize is the size of the fixed structure, not of the buffer that also holds the path behind
    // it.
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
    SP_DEVINFO_DATA dev{sizeof dev};
    EXPECT_TRUE(SetupDiGetDeviceInterfaceDetailW(h, &ifd, detail, need, nullptr, &dev));
    WCHAR desc[1024] = {};
    EXPECT_TRUE(SetupDiGetDeviceRegistryPropertyW(h, &dev, SPDRP_DEVICEDESC, nullptr, (PBYTE)desc, sizeof desc, nullptr));
    out.emplace_back(Narrow(desc), Narrow(detail->DevicePath));
  }
  // The loop ends at the first failure of any kind; this check shows that the list was exhausted
  // and no other error cut it short.
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_NO_MORE_ITEMS);
  SetupDiDestroyDeviceInfoList(h);
  return out;
}

// With owner 0 the entry belongs to no process and stays until it is removed; with a process id it
// is listed only while that process lives.
tav::VirtualDevice SimModem(int owner = 0) {
  return {"sim-modem", tav::kComPortInterfaceClass, kModem, "/dev/pts/77", "USB\\VID_1E0E&PID_9001&MI_00\\sim",
          tav::kModemSetupClass, owner};
}

TEST(DeviceMap, RulesOfTheFileAndTheirErrors) {
  bool defaults = true;
  std::vector<std::string> errors;
  auto rules = tav::ParseDeviceMap(
      "# my stick\n"
      "modem ID_VENDOR_ID=12d1 ID_MODEL_ID=1506 ID_USB_INTERFACE_NUM=02   # the PC UI port\n"
      "\n"
      "adapter SUBSYSTEM=net ID_VENDOR_ID=12d1\n"
      "printer ID_VENDOR_ID=1\n"
      "modem ID_VENDOR_ID\n"
      "modem\n"
      "modem id_vendor_id=12d1\n"
      "nodefaults\n",
      &defaults, &errors);
  ASSERT_EQ(rules.size(), 2u);
  EXPECT_EQ(rules[0].friendlyName, kModem);
  EXPECT_EQ(rules[0].match.size(), 3u);
  EXPECT_EQ(rules[1].friendlyName, kAdapter);
  EXPECT_FALSE(defaults);
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_EQ(errors[0].rfind("line 5:", 0), 0u) << errors[0];
  EXPECT_EQ(errors[3].rfind("line 8:", 0), 0u) << errors[3];
}

TEST(DeviceMap, FirstMatchingRuleNamesTheDevice) {
  // The three rules cover the forms a value can take: 12D1 has to match 12d1 in either case,
  // 19d2|12d1 lists alternatives, and E3* matches a beginning, so E3372 fits and XE3 does not.
  auto rules = tav::ParseDeviceMap("modem ID_VENDOR_ID=12D1 ID_USB_INTERFACE_NUM=02\n"
                                   "adapter SUBSYSTEM=net ID_VENDOR_ID=19d2|12d1\n"
                                   "modem ID_MODEL=E3*\n");
  // The defaults go behind the file's rules. The first match decides, so a line in the file can
  // override a default.
  for (auto& r : tav::DefaultDeviceRules()) rules.push_back(r);
  // An empty name stands for a device that no rule matches.
  struct Case {
    tav::DeviceProperties device;
    std::string name;
  } cases[] = {
      {{{"SUBSYSTEM", "tty"}, {"ID_VENDOR_ID", "12d1"}, {"ID_USB_INTERFACE_NUM", "02"}}, kModem},
      // Every property of a rule must hold.
      {{{"SUBSYSTEM", "tty"}, {"ID_VENDOR_ID", "12d1"}, {"ID_USB_INTERFACE_NUM", "01"}}, ""},
      {{{"SUBSYSTEM", "net"}, {"ID_VENDOR_ID", "19d2"}}, kAdapter},
      {{{"SUBSYSTEM", "tty"}, {"ID_MODEL", "E3372"}}, kModem},
      {{{"SUBSYSTEM", "tty"}, {"ID_MODEL", "XE3"}}, ""},
      // The defaults: the AT ports of the common drivers, and the mobile-broadband network drivers.
      {{{"SUBSYSTEM", "tty"}, {"ID_USB_DRIVER", "cdc_acm"}, {"ID_USB_INTERFACE_NUM", "00"}}, kModem},
      {{{"SUBSYSTEM", "tty"}, {"ID_USB_DRIVER", "cdc_acm"}, {"ID_USB_INTERFACE_NUM", "02"}}, ""},
      {{{"SUBSYSTEM", "tty"}, {"ID_USB_DRIVER", "qcserial"}, {"ID_USB_INTERFACE_NUM", "02"}}, kModem},
      {{{"SUBSYSTEM", "tty"}, {"ID_USB_DRIVER", "option"}, {"ID_USB_INTERFACE_NUM", "00"}}, kModem},
      {{{"SUBSYSTEM", "tty"}, {"ID_USB_DRIVER", "ftdi_sio"}, {"ID_USB_INTERFACE_NUM", "00"}}, ""},
      {{{"SUBSYSTEM", "net"}, {"ID_USB_DRIVER", "qmi_wwan"}}, kAdapter},
      {{{"SUBSYSTEM", "net"}, {"ID_USB_DRIVER", "r8152"}}, ""},
  };
  for (auto& c : cases) {
    // The properties are printed with a failure, since the cases have no names of their own.
    std::string shown;
    for (auto& [k, v] : c.device) shown += k + "=" + v + " ";
    EXPECT_EQ(tav::MapDevice(c.device, rules), c.name) << shown;
  }
}

TEST(UdevEvents, RecordingsOfTheMonitorAreRead) {
  auto events = tav::ParseUdevEvents(HuaweiRecording("add", "/dev/ttyUSB2", "2") +
                                     "E: ACTION=remove\nE: DEVPATH=/devices/x/ttyACM0\nE: SUBSYSTEM=tty\n\n");
  // The recording's banner must not count as an event. The second event has no header line, so its
  // action can only come from its ACTION property, read behind the "E: " prefix.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].action, "add");
  EXPECT_EQ(events[0].properties.at("DEVNAME"), "/dev/ttyUSB2");
  EXPECT_EQ(events[0].properties.at("ID_USB_DRIVER"), "option");
  EXPECT_EQ(events[1].action, "remove");
  EXPECT_EQ(events[1].properties.at("DEVPATH"), "/devices/x/ttyACM0");
}

TEST(UdevEvents, EnumerationOfThisMachineGivesOnlyUsbDevicesWithTheirIds) {
  // Whatever the machine has, every listed device sits on USB and carries
  // what the map matches on.
  for (auto& p : tav::EnumerateUdevDevices()) {
    EXPECT_TRUE(p.count("SUBSYSTEM"));
    EXPECT_TRUE(p.count("DEVPATH"));
    // Holds without a udev daemon as well, because the id is then filled in from the USB parent's
    // idVendor attribute. On a machine without USB ttys or network interfaces the loop has nothing
    // to check and the test passes.
    EXPECT_TRUE(p.count("ID_VENDOR_ID")) << p.at("DEVPATH");
  }
}

TEST(SetupApi, VirtualDevicesByInterfaceClassEnumeratorAndPresence) {
  ClearVirtual();
  // Registered without an owner, so only the removal further down ends its presence.
  ASSERT_TRUE(tav::RegisterVirtualDevice(SimModem()));
  auto ports = Interfaces(GUID_DEVINTERFACE_COMPORT, DIGCF_PRESENT);
  ASSERT_EQ(ports.size(), 1u);
  EXPECT_EQ(ports[0].first, kModem);
  // The interface path is the instance id with '#' for its backslashes, followed by the interface
  // class in braces. "sim" keeps its lower case here, while the instance id read below comes back
  // as "SIM".
  EXPECT_EQ(ports[0].second, "\\\\?\\USB#VID_1E0E&PID_9001&MI_00#sim#{86e0d1e0-8089-11d0-9ce4-08003e301f73}");
  // The modem is registered under the port class only, so the network class has to stay empty.
  EXPECT_TRUE(Interfaces(GUID_NDIS_LAN_CLASS, DIGCF_PRESENT).empty());

  // By enumerator, all classes: the instance id in upper case and the setup class.
  auto instanceIds = [](DWORD flags, const char16_t* enumerator) {
    std::vector<std::string> ids;
    HDEVINFO h = SetupDiGetClassDevsW(nullptr, enumerator, nullptr, flags | DIGCF_ALLCLASSES);
    SP_DEVINFO_DATA dev{sizeof dev};
    // SetupDiEnumDeviceInfo returns false past the last device, which ends the loop.
    for (DWORD i = 0; SetupDiEnumDeviceInfo(h, i, &dev); ++i) {
      WCHAR id[512];
      EXPECT_TRUE(SetupDiGetDeviceInstanceIdW(h, &dev, id, 512, nullptr));
      EXPECT_EQ(dev.ClassGuid, GUID_DEVCLASS_MODEM);
      ids.push_back(Narrow(id));
    }
    SetupDiDestroyDeviceInfoList(h);
    return ids;
  };
  EXPECT_EQ(instanceIds(DIGCF_PRESENT, u"USB"), std::vector<std::string>{"USB\\VID_1E0E&PID_9001&MI_00\\SIM"});
  // "US" is only the beginning of "USB": the enumerator has to match as a whole.
  EXPECT_TRUE(instanceIds(DIGCF_PRESENT, u"US").empty());
  EXPECT_TRUE(instanceIds(DIGCF_PRESENT, u"ROOT").empty());

  // Gone: no longer present, still among all the devices the process saw.
  ASSERT_TRUE(tav::RemoveVirtualDevice("sim-modem"));
  EXPECT_TRUE(instanceIds(DIGCF_PRESENT, u"USB").empty());
  // Flags of 0 leave out DIGCF_PRESENT, which is the only difference from the call above.
  EXPECT_EQ(instanceIds(0, u"USB"), std::vector<std::string>{"USB\\VID_1E0E&PID_9001&MI_00\\SIM"});

  // A class text of 38 characters; too small a buffer gives 0.
  WCHAR text[39];
  // The count includes the terminating null: 38 characters need room for 39.
  EXPECT_EQ(StringFromGUID2(GUID_NDIS_LAN_CLASS, text, 39), 39);
  EXPECT_EQ(Narrow(text), "{AD498944-762F-11D0-8DCB-00C04FC3358C}");
  EXPECT_EQ(StringFromGUID2(GUID_NDIS_LAN_CLASS, text, 38), 0);
}

TEST(DeviceNotices, ArrivalAndRemovalOfAVirtualDeviceReachTheWindowOnItsThread) {
  ClearVirtual();
  g_notices.clear();
  HWND w = NoticeWindow();
  HDEVNOTIFY ports = Register(w, GUID_DEVINTERFACE_COMPORT);
  ASSERT_NE(ports, nullptr);
  // Owned by this process, so the entry drops out of the listing if the test dies before removing
  // it.
  ASSERT_TRUE(tav::RegisterVirtualDevice(SimModem(getpid())));
  // The arrival is awaited before the removal. VirtualDeviceWatcher compares two states of the
  // folder, so an entry added and removed between two scans would leave no trace.
  ASSERT_TRUE(PumpUntil([] { return g_notices.size() >= 1; }));
  ASSERT_TRUE(tav::RemoveVirtualDevice("sim-modem"));
  ASSERT_TRUE(PumpUntil([] { return g_notices.size() >= 2; }));
  EXPECT_EQ(g_notices[0].event, (WPARAM)DBT_DEVICEARRIVAL);
  EXPECT_EQ(g_notices[1].event, (WPARAM)DBT_DEVICEREMOVECOMPLETE);
  for (auto& n : g_notices) {
    EXPECT_EQ(n.cls, GUID_DEVINTERFACE_COMPORT);
    // Compared with a device built without an owner: the owner must not show in the interface
    // path.
    EXPECT_EQ(n.name, Narrow(tav::InterfacePath(SimModem())));
    EXPECT_EQ(n.threadId, GetCurrentThreadId());
  }
  // A network adapter is not of the class asked for.
  g_notices.clear();
  ASSERT_TRUE(tav::RegisterVirtualDevice({"sim-net", tav::kNdisLanInterfaceClass, kAdapter, "pelta0",
                                          "USB\\VID_1E0E&PID_9001&MI_04\\sim", tav::kNetSetupClass, 0}));
  // Waits out the full 1.5 seconds, longer than the watcher's one-second rescan, so that a notice
  // for the wrong class would have time to arrive.
  PumpUntil([] { return false; }, 1500);
  EXPECT_TRUE(g_notices.empty());
  EXPECT_TRUE(UnregisterDeviceNotification(ports));
  // The handle was given up by the call before, so a second attempt has to fail.
  EXPECT_FALSE(UnregisterDeviceNotification(ports));
  ClearVirtual();
  DestroyWindow(w);
}

TEST(DeviceNotices, ARecordedUdevDeviceIsMappedListedOpenedAndAnnounced) {
  ClearVirtual();
  g_notices.clear();
  // Stands in for /dev/ttyUSB2 and stays open to the end of the test, so the port can really be
  // opened and what is written to it read back from the master.
  PseudoTty tty;
  WriteMap("# Huawei E3131: the AT port is the PC UI interface\n"
           "modem ID_VENDOR_ID=12d1 ID_MODEL_ID=1506 ID_USB_INTERFACE_NUM=02\n");
  HWND w = NoticeWindow();
  HDEVNOTIFY all = Register(w, GUID_DEVINTERFACE_COMPORT);
  // Interface 0 is the option driver's default AT port, but the map's line
  // comes first and names interface 2; interface 1 stays unnamed.
  tav::FeedUdevEvents(tav::ParseUdevEvents(HuaweiRecording("add", tty.path, "2") +
                                           HuaweiRecording("add", "/dev/ttyUSB1", "1")));
  ASSERT_TRUE(PumpUntil([] { return g_notices.size() >= 1; }));
  // Gives a wrong notice for interface 1 time to arrive; without this wait the count below could
  // pass too early.
  PumpUntil([] { return false; }, 300);
  ASSERT_EQ(g_notices.size(), 1u);
  EXPECT_EQ(g_notices[0].event, (WPARAM)DBT_DEVICEARRIVAL);
  const std::string path = g_notices[0].name;
  // Only the beginning is compared, because the rest contains the number of the pseudo-terminal,
  // which differs from run to run.
  EXPECT_EQ(path.rfind("\\\\?\\USB#VID_12D1&PID_1506&MI_02#", 0), 0u) << path;

  auto ports = Interfaces(GUID_DEVINTERFACE_COMPORT, DIGCF_PRESENT);
  ASSERT_EQ(ports.size(), 1u);
  EXPECT_EQ(ports[0], std::make_pair(kModem, path));

  // The interface path opens the tty behind it.
  std::u16string wide = tav::Utf8ToUtf16(path.data(), path.size());
  HANDLE h = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << GetLastError();
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(h, "AT\r", 3, &written, nullptr));
  // Zeroed and longer than the three bytes read, so the text is terminated when it is turned into
  // a string.
  char got[8] = {};
  // Reading from the master shows that the write went to the tty named in the recording, with its
  // bytes unchanged.
  ASSERT_EQ(read(tty.master, got, 3), 3);
  EXPECT_EQ(std::string(got), "AT\r");
  CloseHandle(h);

  tav::FeedUdevEvents(tav::ParseUdevEvents(HuaweiRecording("remove", tty.path, "2")));
  ASSERT_TRUE(PumpUntil([] { return g_notices.size() >= 2; }));
  EXPECT_EQ(g_notices[1].event, (WPARAM)DBT_DEVICEREMOVECOMPLETE);
  // The removal has to carry the same path as the arrival, since a listener has nothing else to
  // match the two by.
  EXPECT_EQ(g_notices[1].name, path);
  EXPECT_TRUE(Interfaces(GUID_DEVINTERFACE_COMPORT, DIGCF_PRESENT).empty());
  std::u16string again = wide;
  // The pseudo-terminal still exists here. Opening fails because the device is no longer known,
  // not because its node has gone.
  EXPECT_EQ(CreateFileW(again.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  // The fed devices live as long as the process, so the unnamed one is taken out as well and later
  // tests start without it.
  tav::FeedUdevEvents(tav::ParseUdevEvents(HuaweiRecording("remove", "/dev/ttyUSB1", "1")));
  UnregisterDeviceNotification(all);
  DestroyWindow(w);
  // Later loads of the rules would otherwise still find this test's line.
  std::filesystem::remove(tav::DeviceMapPath());
}

// A child that keeps the tty open under the given process name, with or
// without an exclusive lock, until it is killed.
pid_t Hold(const std::string& path, const char* name, bool lock) {
  // The child reports through this pipe once the port is open and, if asked for, locked. The
  // parent returns only after that byte, so the caller can examine the port at once.
  int ready[2];
  if (pipe(ready) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    // Sets the name the kernel shows for the process, which is how the report can speak of
    // "ModemManager". It holds at most 15 characters, and the names used here fit.
    prctl(PR_SET_NAME, name);
    int fd = open(path.c_str(), O_RDWR | O_NOCTTY);
    if (lock) flock(fd, LOCK_EX);
    if (write(ready[1], "x", 1) < 0) _exit(1);
    // The child must not return, or it would go on to run the parent's tests.
    for (;;) pause();
  }
  char c;
  if (read(ready[0], &c, 1) != 1) return -1;
  close(ready[0]);
  close(ready[1]);
  return pid;
}

void Stop(pid_t pid) {
  kill(pid, SIGKILL);
  // Reaps the child. Its descriptors and its lock are gone by the time this returns, so the port
  // can be checked again right away.
  waitpid(pid, nullptr, 0);
}

TEST(BusyPort, AnotherProgramsHoldIsReportedWithTheFix) {
  PseudoTty tty;
  // An empty text means that nothing stands in the way; the other cases are measured against this
  // one.
  EXPECT_EQ(tav::DescribeBusyPort(tty.path), "");

  pid_t mm = Hold(tty.path, "ModemManager", false);
  std::string why = tav::DescribeBusyPort(tty.path);
  EXPECT_NE(why.find(tty.path), std::string::npos) << why;
  // ModemManager takes no lock here and must be reported all the same, with its process id and two
  // remedies.
  EXPECT_NE(why.find("ModemManager (process " + std::to_string(mm) + ")"), std::string::npos) << why;
  EXPECT_NE(why.find("systemctl stop ModemManager"), std::string::npos) << why;
  EXPECT_NE(why.find("ID_MM_DEVICE_IGNORE=1"), std::string::npos) << why;
  Stop(mm);
  EXPECT_EQ(tav::DescribeBusyPort(tty.path), "");

  // A program with another name is reported when it holds an exclusive lock; the holder further
  // down has none and is not.
  pid_t term = Hold(tty.path, "someterm", true);
  why = tav::DescribeBusyPort(tty.path);
  EXPECT_NE(why.find("someterm"), std::string::npos) << why;
  EXPECT_NE(why.find("Close that program"), std::string::npos) << why;
  Stop(term);

  // A holder without a claim (as the simulator keeps its own end) leaves the port usable.
  pid_t quiet = Hold(tty.path, "modemsim", false);
  EXPECT_EQ(tav::DescribeBusyPort(tty.path), "");
  Stop(quiet);

  // A port this user may not open says which group to join.
  int answer[2];
  // The check runs in a child, because giving up rights cannot be undone in the test process. The
  // pipe brings the text back for the parent to check, since a failed expectation in the child
  // would not reach its result.
  ASSERT_EQ(pipe(answer), 0);
  pid_t child = fork();
  if (child == 0) {
    // As root, become another user; otherwise take the rights away.
    if (geteuid() == 0) {
      chown(tty.path.c_str(), 0, 0);
      chmod(tty.path.c_str(), 0600);
      // The group is changed before the user: once setuid has given up root, setgid would be
      // refused.
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    } else if (chmod(tty.path.c_str(), 0) != 0) {
      _exit(2);
    }
    std::string text = tav::DescribeBusyPort(tty.path);
    if (write(answer[1], text.data(), text.size()) < 0) _exit(3);
    // _exit leaves without running the destructors and exit handlers that the child inherited from
    // the test program.
    _exit(0);
  }
  // The parent's copy of the write end has to be closed, or the read below would never see the end
  // of the data.
  close(answer[1]);
  std::string denied;
  char buf[512];
  for (ssize_t n; (n = read(answer[0], buf, sizeof buf)) > 0;) denied.append(buf, (size_t)n);
  close(answer[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // Codes 2 and 3 mean that the child could not set up the case or send its text, which keeps such
  // a failure apart from a wrong answer.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_NE(denied.find("may not be opened by this user"), std::string::npos) << denied;
  EXPECT_NE(denied.find("sudo usermod -aG "), std::string::npos) << denied;
  // The child changed the mode of the node itself, which both processes share, so it is opened up
  // again before the port is used below.
  chmod(tty.path.c_str(), 0620);

  // This process's own hold is no obstacle.
  HANDLE h = CreateFileW(tav::Utf8ToUtf16(tty.path.data(), tty.path.size()).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                         nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(tav::DescribeBusyPort(tty.path), "");
  // Also while the simulator keeps its end open beside it.
  pid_t beside = Hold(tty.path, "modemsim", false);
  // Two holders at once, this process and one without a lock: neither may be reported.
  EXPECT_EQ(tav::DescribeBusyPort(tty.path), "");
  Stop(beside);
  CloseHandle(h);
}

}  // namespace
