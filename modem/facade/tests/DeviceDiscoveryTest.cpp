// Finding the modem by its friendly names among the simulator's devices,
// device changes as WM_DEVICECHANGE, and a port that another program holds.
#include <setupapi.h>
#include <tav/devices.h>
#include <tav/roots.h>
#include <tav/user.h>

#include <BaseDialog.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>

#include "ShippedResources.h"
#include "support/FacadeFixture.h"

using namespace facadetest;

namespace {

// One device change as ChangeProc saw it, with the name copied out of the broadcast while the
// handler runs.
struct Change {
  WPARAM event;
  CString name;
  int found;  // FindTargetDevice of the broadcast, asked in the handler
};
// A window procedure is a plain function without captures, so it reaches the test's list and
// facade through globals. A test that uses it sets g_facade and clears the list before it
// registers for notifications.
std::vector<Change> g_changes;
RoutelayAdapter* g_facade = nullptr;

LRESULT CALLBACK ChangeProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_DEVICECHANGE) {
    auto* b = reinterpret_cast<PDEV_BROADCAST_DEVICEINTERFACE>(l);
    // The facade is asked inside the handler, because a later plug or unplug could change which
    // devices are present and so the answer.
    g_changes.push_back({w, CString(b->dbcc_name), g_facade->FindTargetDevice(b, (UINT)w)});
    return TRUE;
  }
  return DefWindowProcW(h, m, w, l);
}

// A broadcast as WM_DEVICECHANGE carries it, with the name given.
struct Broadcast {
  std::vector<BYTE> bytes;
  explicit Broadcast(const CString& name) {
    // The structure ends in a short name array, so the buffer adds room for the whole name and its
    // null.
    bytes.resize(sizeof(DEV_BROADCAST_DEVICEINTERFACE) + (name.GetLength() + 1) * sizeof(WCHAR));
    auto* b = get();
    b->dbcc_size = (DWORD)bytes.size();
    b->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    b->dbcc_classguid = GUID_DEVINTERFACE_COMPORT;
    memcpy(b->dbcc_name, name.GetString(), (name.GetLength() + 1) * sizeof(WCHAR));
  }
  PDEV_BROADCAST_DEVICEINTERFACE get() { return reinterpret_cast<PDEV_BROADCAST_DEVICEINTERFACE>(bytes.data()); }
};

class FacadeDevices : public FacadeFixture {};

TEST_F(FacadeDevices, TheSimulatorsPortAndAdapterAreFoundByTheirExactNames) {
  ASSERT_NO_FATAL_FAILURE(StartSimulator());
  // Letter case counts, and so does the interface class.
  EXPECT_EQ(m_facade->CheckTargetDeviceAttachedAtWindow(GUID_DEVINTERFACE_COMPORT, _T("tavrino pelta5 wireless modem")), 0);
  // The modem's name exists, but not on an interface of the network class.
  EXPECT_EQ(m_facade->CheckTargetDeviceAttachedAtWindow(GUID_NDIS_LAN_CLASS, TAVRINO_MODEM_DEVICE_NAME), 0);
  // Lookups that fail must leave the port's path unset.
  EXPECT_EQ(m_facade->GetTargetPortSymbolicLinkName(), CString());

  ASSERT_EQ(m_facade->CheckTargetDeviceAttachedAtWindow(GUID_DEVINTERFACE_COMPORT, TAVRINO_MODEM_DEVICE_NAME), 1);
  CString path = m_facade->GetTargetPortSymbolicLinkName();
  // "\\?\" takes 4 characters, "USB#" 4, "VID_1E0E" 8 and "&PID" 4, which makes 20.
  EXPECT_EQ(path.Left(20), CString(_T("\\\\?\\USB#VID_1E0E&PID")));
  // The '#' and the 38 characters of a GUID in braces make 39.
  EXPECT_EQ(path.Right(39), CString(_T("#{86e0d1e0-8089-11d0-9ce4-08003e301f73}")));
  EXPECT_TRUE(LogHas(_T("[DEVICE][INFO] Target Port Symbolic Link : ") + path));

  // The stored path is the one the AT layer opens.
  ASSERT_EQ(m_facade->ConnectATPort(), 1);
  CString response;
  EXPECT_EQ(m_facade->SendATCommand(_T("E0"), response, AT_PREFIX_AT), error_S_OK);

  ASSERT_EQ(m_facade->CheckTargetDeviceAttachedAtWindow(GUID_NDIS_LAN_CLASS, TAVRINO_ADAPTER_DEVICE_NAME), 1);
  // This is the setup class of network adapters, taken from the device itself; it differs from the
  // interface class the search was given.
  EXPECT_EQ(m_facade->GetNetworDeviceClassGUID(), CString(_T("{4D36E972-E325-11CE-BFC1-08002BE10318}")));
  EXPECT_EQ(m_facade->GetTargetPortSymbolicLinkName(), path);  // the adapter leaves the port's path alone
}

TEST_F(FacadeDevices, PlugAndUnplugReachTheTargetAsDeviceChangeAndNameTheModem) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = ChangeProc;
  wc.lpszClassName = u"FacadeChangeTarget";
  RegisterClassW(&wc);
  HWND target = CreateWindowExW(0, u"FacadeChangeTarget", u"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
  g_facade = m_facade.get();
  g_changes.clear();
  DEV_BROADCAST_DEVICEINTERFACE filter{};
  filter.dbcc_size = sizeof filter;
  filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  filter.dbcc_classguid = GUID_DEVINTERFACE_COMPORT;
  // Registered before the simulator starts, so that its first arrival is already recorded.
  HDEVNOTIFY notify = RegisterDeviceNotification(target, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
  ASSERT_NE(notify, nullptr);

  ASSERT_NO_FATAL_FAILURE(StartSimulator());
  // Each change is awaited before the next is caused, so that the handler's lookup meets the
  // device state that belongs to its event.
  ASSERT_TRUE(PumpUntil([] { return g_changes.size() >= 1; }));
  m_sim->Unplug();
  ASSERT_TRUE(PumpUntil([] { return g_changes.size() >= 2; }));
  ASSERT_FALSE(m_sim->Replug().empty());
  ASSERT_TRUE(PumpUntil([] { return g_changes.size() >= 3; }));

  // An exact count, so a change announced twice would fail here.
  ASSERT_EQ(g_changes.size(), 3u);
  const WPARAM events[] = {DBT_DEVICEARRIVAL, DBT_DEVICEREMOVECOMPLETE, DBT_DEVICEARRIVAL};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(g_changes[i].event, events[i]);
    EXPECT_EQ(g_changes[i].name.Left(4), CString(_T("\\\\?\\")));
    // The removed modem is found among all devices, the plugged one among the present.
    EXPECT_EQ(g_changes[i].found, 1);
  }
  // After the removal, an arrival broadcast of the gone modem names nothing.
  m_sim->Unplug();
  // The second removal must have arrived before the lookups below rely on the modem being gone.
  ASSERT_TRUE(PumpUntil([] { return g_changes.size() >= 4; }));
  // The name of the first arrival is used again, in a broadcast that no system event stands
  // behind.
  Broadcast late(g_changes[0].name);
  EXPECT_EQ(m_facade->FindTargetDevice(late.get(), DBT_DEVICEARRIVAL), 0);
  // The same name is still found for a removal, which also searches devices that are not present.
  EXPECT_EQ(m_facade->FindTargetDevice(late.get(), DBT_DEVICEREMOVECOMPLETE), 1);
  // The registration names the window, so it ends before the window does.
  UnregisterDeviceNotification(notify);
  DestroyWindow(target);
}

TEST_F(FacadeDevices, BroadcastsThatCannotNameTheModem) {
  ASSERT_NO_FATAL_FAILURE(StartSimulator());
  // The names fail at different steps. The bare prefix and "COM1" have only 4 characters,
  // "\\?\USB" has no '#', and the last one gives a well-formed instance ID that no device has.
  struct Case {
    const TCHAR* name;
    int found;
  } cases[] = {
      {_T("\\\\?\\"), 0},
      {_T("\\\\?\\USB"), 0},
      {_T("COM1"), 0},
      {_T("\\\\?\\USB#VID_1E0E&PID_9001&MI_02#other#{86e0d1e0-8089-11d0-9ce4-08003e301f73}"), 0},
  };
  ASSERT_EQ(m_facade->CheckTargetDeviceAttachedAtWindow(GUID_DEVINTERFACE_COMPORT, TAVRINO_MODEM_DEVICE_NAME), 1);
  CString modem = m_facade->GetTargetPortSymbolicLinkName();
  for (auto& c : cases) {
    Broadcast b(c.name);
    if (c.found >= 0) {
      EXPECT_EQ(m_facade->FindTargetDevice(b.get(), DBT_DEVICEARRIVAL), c.found) << CStringA(c.name).GetString();
    }
  }
  // Mid(4) drops the "\\?\" prefix, which FindTargetDevice accepts but does not require.
  Broadcast bare(modem.Mid(4));
  EXPECT_EQ(m_facade->FindTargetDevice(bare.get(), DBT_DEVICEARRIVAL), 1);
  Broadcast full(modem);
  EXPECT_EQ(m_facade->FindTargetDevice(full.get(), DBT_DEVICEARRIVAL), 1);
  // A null broadcast, and another kind of broadcast.
  EXPECT_EQ(m_facade->FindTargetDevice(nullptr, DBT_DEVICEARRIVAL), 0);
  Broadcast port(modem);
  // The name still fits the modem, so the 0 can only come from the device type.
  port.get()->dbcc_devicetype = DBT_DEVTYP_PORT;
  EXPECT_EQ(m_facade->FindTargetDevice(port.get(), DBT_DEVICEARRIVAL), 0);

  // ROOT devices are never looked up.
  Broadcast root(_T("\\\\?\\ROOT#PORTS#0000#{86e0d1e0-8089-11d0-9ce4-08003e301f73}"));
  EXPECT_EQ(m_facade->FindTargetDevice(root.get(), DBT_DEVICEARRIVAL), 0);
  // A plain miss would return 0 as well; the log line shows that the enumerator check ended the
  // lookup.
  EXPECT_TRUE(LogHas(_T("[DEVICE][ERROR]  Device Enumerator ROOT is ignored!")));
}

// A ZTE stick as "udevadm monitor --udev --property" records it, its AT port
// standing at the given node.
std::string ZteRecording(const std::string& action, const std::string& node) {
  // The node is a parameter, so DEVNAME can point to the simulator's terminal while the other
  // fields describe the stick. The empty line at the end closes the event.
  return "UDEV  [812.004211] " + action + "      /devices/pci0000:00/0000:00:14.0/usb1/1-4/1-4:1.2/ttyUSB2/tty/ttyUSB2 (tty)\n"
         "ACTION=" + action + "\n"
         "DEVPATH=/devices/pci0000:00/0000:00:14.0/usb1/1-4/1-4:1.2/ttyUSB2/tty/ttyUSB2\n"
         "SUBSYSTEM=tty\n"
         "DEVNAME=" + node + "\n"
         "ID_VENDOR_ID=19d2\n"
         "ID_MODEL_ID=0031\n"
         "ID_SERIAL_SHORT=P671A2TMED010000\n"
         "ID_USB_INTERFACE_NUM=02\n"
         "ID_USB_DRIVER=option\n\n";
}

TEST_F(FacadeDevices, ARealModemNamedByTheDeviceMapIsFoundOpenedAndFollowed) {
  // The simulator stands in for the stick's tty but registers no virtual
  // device: only the udev event and the map's line make it the modem.
  tavtest::ModemSimHarness::Options options;
  options.registerDevices = false;
  ASSERT_NO_FATAL_FAILURE(StartSimulator(options));
  // The starting point: with no device registered, the simulator alone is not found.
  EXPECT_EQ(m_facade->CheckTargetDeviceAttachedAtWindow(GUID_DEVINTERFACE_COMPORT, TAVRINO_MODEM_DEVICE_NAME), 0);

  tav::EnsureDir(tav::DeviceMapPath().parent_path());
  // The three values equal those in ZteRecording. The stream is a temporary, so the file is
  // written and closed before the event is fed below.
  std::ofstream(tav::DeviceMapPath()) << "# ZTE MF627: AT commands on interface 2\n"
                                         "modem ID_VENDOR_ID=19d2 ID_MODEL_ID=0031 ID_USB_INTERFACE_NUM=02\n";
  WNDCLASSW wc{};
  wc.lpfnWndProc = ChangeProc;
  wc.lpszClassName = u"FacadeUdevTarget";
  RegisterClassW(&wc);
  HWND target = CreateWindowExW(0, u"FacadeUdevTarget", u"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                nullptr);
  g_facade = m_facade.get();
  g_changes.clear();
  DEV_BROADCAST_DEVICEINTERFACE filter{};
  filter.dbcc_size = sizeof filter;
  filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  filter.dbcc_classguid = GUID_DEVINTERFACE_COMPORT;
  HDEVNOTIFY notify = RegisterDeviceNotification(target, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);

  tav::FeedUdevEvents(tav::ParseUdevEvents(ZteRecording("add", m_sim->DevicePath())));
  ASSERT_TRUE(PumpUntil([] { return g_changes.size() >= 1; }));
  EXPECT_EQ(g_changes[0].event, (WPARAM)DBT_DEVICEARRIVAL);
  EXPECT_EQ(g_changes[0].found, 1);

  ASSERT_EQ(m_facade->CheckTargetDeviceAttachedAtWindow(GUID_DEVINTERFACE_COMPORT, TAVRINO_MODEM_DEVICE_NAME), 1);
  CString path = m_facade->GetTargetPortSymbolicLinkName();
  // The arrival's broadcast and the lookup must give the same interface path.
  EXPECT_EQ(path, g_changes[0].name);
  // The 37 characters show how the recording's fields build the name: vendor 19d2 in upper case,
  // model 0031, interface 02 as MI_02, then the start of the serial number.
  EXPECT_EQ(path.Left(37), CString(_T("\\\\?\\USB#VID_19D2&PID_0031&MI_02#P671A")));
  ASSERT_EQ(m_facade->ConnectATPort(), 1);
  CString response;
  EXPECT_EQ(m_facade->SendATCommand(_T("E0"), response, AT_PREFIX_AT), error_S_OK);
  // The port is closed before the removal is played, as the simulator behind it keeps running.
  m_facade->DisconnectATPort(1);

  tav::FeedUdevEvents(tav::ParseUdevEvents(ZteRecording("remove", m_sim->DevicePath())));
  ASSERT_TRUE(PumpUntil([] { return g_changes.size() >= 2; }));
  EXPECT_EQ(g_changes[1].event, (WPARAM)DBT_DEVICEREMOVECOMPLETE);
  EXPECT_EQ(g_changes[1].found, 1);
  // After the removal the device no longer counts as present, although the simulator's terminal
  // still exists.
  EXPECT_EQ(m_facade->CheckTargetDeviceAttachedAtWindow(GUID_DEVINTERFACE_COMPORT, TAVRINO_MODEM_DEVICE_NAME), 0);
  UnregisterDeviceNotification(notify);
  DestroyWindow(target);
  // The map is a file and would outlive this test, so it is taken away again.
  std::filesystem::remove(tav::DeviceMapPath());
}

TEST_F(FacadeDevices, APortAnotherProgramHoldsIsReportedWithTheFix) {
  ASSERT_NO_FATAL_FAILURE(StartSimulator());
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const std::string tty = m_sim->DevicePath();
  // The holder has to be a process of its own, because the report is about another program.
  pid_t holder = fork();
  if (holder == 0) {
    // The process name is what the report must show; Linux keeps up to 15 characters of it, and
    // this one has 12.
    prctl(PR_SET_NAME, "ModemManager");
    int fd = open(tty.c_str(), O_RDWR | O_NOCTTY);
    (void)fd;
    // Written only after the open, so the parent's read returns once the child has tried the port.
    if (write(ready[1], "x", 1) < 0) _exit(1);
    // The child must not return into the test code; it keeps the descriptor until it is killed.
    for (;;) pause();
  }
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);

  tavtest::ShippedResources skin;
  ASSERT_TRUE(skin.Load());
  CBaseDialog::SetFadeSleep([](DWORD) {});
  std::vector<CString> boxes;
  // The hook gets the window of each modal dialog. It adds an entry first and fills in the text
  // afterwards, so a box without the expected words is counted too.
  tav::SetModalDialogHook([&](HWND d) {
    boxes.push_back(CString());
    // Goes through the dialog's child windows for the one that shows the message.
    for (HWND child = GetWindow(d, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      WCHAR text[1024] = {};
      GetWindowTextW(child, text, 1023);
      if (CString(text).Find(_T("ModemManager")) >= 0) boxes.back() = text;
    }
    // Posted rather than sent, so the box handles it after the hook has returned.
    PostMessageW(d, WM_COMMAND, IDOK, 0);
  });
  // A port in use still counts as found, so both looks give 1.
  EXPECT_EQ(m_facade->CheckTargetDeviceAttachedAtWindow(GUID_DEVINTERFACE_COMPORT, TAVRINO_MODEM_DEVICE_NAME), 1);
  // Said once, not at every look of the detection timer.
  EXPECT_EQ(m_facade->CheckTargetDeviceAttachedAtWindow(GUID_DEVINTERFACE_COMPORT, TAVRINO_MODEM_DEVICE_NAME), 1);
  // The hook refers to the local list of boxes and must be gone before the test returns.
  tav::SetModalDialogHook(nullptr);
  CBaseDialog::SetFadeSleep(nullptr);
  kill(holder, SIGKILL);
  // Collects the killed child, so that its hold on the port has ended before the fixture is torn
  // down.
  waitpid(holder, nullptr, 0);

  // Two looks, one box: the second look found its message already told.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_GE(boxes[0].Find(_T("systemctl stop ModemManager")), 0) << CStringA(boxes[0]).GetString();
  EXPECT_TRUE(LogHas(_T("[DEVICE][ERROR] The modem's port ") + CString(tty.c_str()) + _T(" is in use by ModemManager")));
}

}  // namespace
