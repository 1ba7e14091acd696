// Enumeration of the system's USB ttys and network interfaces through
// libudev, on a mocked sysfs (umockdev) holding a Huawei stick on the option
// driver, a cdc_acm modem and a qmi_wwan network interface, without a udev
// database: the map's properties come from the USB parents' attributes.
#include <gtest/gtest.h>

#include <tav/devices.h>
#include <tav/path.h>
#include <tav/roots.h>
#include <windows.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const char kDevices[] = R"(P: /devices/pci0000:00/0000:00:14.0/usb3/3-1/3-1:1.2/ttyUSB2/tty/ttyUSB2
N: ttyUSB2
E: DEVNAME=/dev/ttyUSB2
E: SUBSYSTEM=tty
A: dev=188:2

P: /devices/pci0000:00/0000:00:14.0/usb3/3-1/3-1:1.2/ttyUSB2
E: DRIVER=option1
E: SUBSYSTEM=usb-serial

P: /devices/pci0000:00/0000:00:14.0/usb3/3-1/3-1:1.2
E: DEVTYPE=usb_interface
E: DRIVER=option
E: SUBSYSTEM=usb
L: driver=../../../../../../bus/usb/drivers/option
A: bInterfaceNumber=02

P: /devices/pci0000:00/0000:00:14.0/usb3/3-1/3-1:1.4/net/wwan0
E: INTERFACE=wwan0
E: SUBSYSTEM=net

P: /devices/pci0000:00/0000:00:14.0/usb3/3-1/3-1:1.4
E: DEVTYPE=usb_interface
E: DRIVER=qmi_wwan
E: SUBSYSTEM=usb
L: driver=../../../../../../bus/usb/drivers/qmi_wwan
A: bInterfaceNumber=04

P: /devices/pci0000:00/0000:00:14.0/usb3/3-1
N: bus/usb/003/002
E: DEVTYPE=usb_device
E: DRIVER=usb
E: SUBSYSTEM=usb
A: idVendor=12d1
A: idProduct=1506
A: serial=0123456789ABCDEF
A: product=E3131

P: /devices/pci0000:00/0000:00:14.0/usb3/3-2/3-2:1.0/tty/ttyACM0
N: ttyACM0
E: DEVNAME=/dev/ttyACM0
E: SUBSYSTEM=tty
A: dev=166:0

P: /devices/pci0000:00/0000:00:14.0/usb3/3-2/3-2:1.0
E: DEVTYPE=usb_interface
E: DRIVER=cdc_acm
E: SUBSYSTEM=usb
L: driver=../../../../../bus/usb/drivers/cdc_acm
A: bInterfaceNumber=00

P: /devices/pci0000:00/0000:00:14.0/usb3/3-2
N: bus/usb/003/003
E: DEVTYPE=usb_device
E: DRIVER=usb
E: SUBSYSTEM=usb
A: idVendor=1546
A: idProduct=1102
A: product=u-blox modem

P: /devices/virtual/tty/ttyS0
N: ttyS0
E: DEVNAME=/dev/ttyS0
E: SUBSYSTEM=tty
A: dev=4:64
)";

bool HaveUmockdev() { return std::system("command -v umockdev-run > /dev/null 2>&1") == 0; }

// The names and paths SetupAPI lists for an interface class.
std::vector<std::pair<std::string, std::string>> Listed(const GUID& cls) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const tav::VirtualDevice& d : tav::ListPresentDevices()) {
    char16_t text[40];
    StringFromGUID2(cls, text, 40);
    if (d.interfaceClass == tav::Utf16ToUtf8(text, 38)) out.emplace_back(d.friendlyName, d.path);
  }
  return out;
}

TEST(UdevEnumeration, AMockedStickIsReadFromSysfsAndNamedByTheMap) {
  if (!std::getenv("UMOCKDEV_DIR")) {
    // Outside the mock: run this test again inside it.
    if (!HaveUmockdev()) GTEST_SKIP() << "umockdev-run is not installed (Debian package umockdev)";
    std::filesystem::path file = tav::RootDir() / "modems.umockdev";
    tav::EnsureDir(tav::RootDir());
    std::ofstream(file) << kDevices;
    std::string self = tav::ExecutablePath().string();
    // The mock comes in by LD_PRELOAD, ahead of a sanitizer's run time.
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string command = "ASAN_OPTIONS='" + std::string(asan ? asan : "") + ":verify_asan_link_order=0' umockdev-run -d '" + file.string() + "' -- '" + self +
                          "' --gtest_filter=UdevEnumeration.AMockedStickIsReadFromSysfsAndNamedByTheMap";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << command;
    return;
  }

  auto devices = tav::EnumerateUdevDevices();
  ASSERT_EQ(devices.size(), 3u);  // ttyS0 has no USB parent
  tav::DeviceProperties stick, acm, wwan;
  for (auto& p : devices) {
    if (p["DEVPATH"].find("ttyUSB2") != std::string::npos) stick = p;
    if (p["DEVPATH"].find("ttyACM0") != std::string::npos) acm = p;
    if (p["DEVPATH"].find("wwan0") != std::string::npos) wwan = p;
  }
  EXPECT_EQ(stick["SUBSYSTEM"], "tty");
  EXPECT_EQ(stick["DEVNAME"], "/dev/ttyUSB2");
  EXPECT_EQ(stick["ID_VENDOR_ID"], "12d1");
  EXPECT_EQ(stick["ID_MODEL_ID"], "1506");
  EXPECT_EQ(stick["ID_USB_INTERFACE_NUM"], "02");
  EXPECT_EQ(stick["ID_USB_DRIVER"], "option");
  EXPECT_EQ(stick["ID_SERIAL_SHORT"], "0123456789ABCDEF");
  EXPECT_EQ(acm["ID_USB_DRIVER"], "cdc_acm");
  EXPECT_EQ(acm["ID_USB_INTERFACE_NUM"], "00");
  EXPECT_EQ(wwan["SUBSYSTEM"], "net");
  EXPECT_EQ(wwan["INTERFACE"], "wwan0");
  EXPECT_EQ(wwan["ID_USB_DRIVER"], "qmi_wwan");

  // The defaults name the cdc_acm modem's first interface and the qmi_wwan
  // adapter; the stick's AT port on interface 2 needs its line in the map.
  std::filesystem::remove(tav::DeviceMapPath());
  using Entry = std::pair<std::string, std::string>;
  EXPECT_EQ(Listed(GUID_DEVINTERFACE_COMPORT), (std::vector<Entry>{{tav::kModemFriendlyName, "/dev/ttyACM0"}}));
  EXPECT_EQ(Listed(GUID_NDIS_LAN_CLASS), (std::vector<Entry>{{tav::kAdapterFriendlyName, "wwan0"}}));

  tav::EnsureDir(tav::DeviceMapPath().parent_path());
  std::ofstream(tav::DeviceMapPath()) << "modem ID_VENDOR_ID=12d1 ID_MODEL_ID=1506 ID_USB_INTERFACE_NUM=02\nnodefaults\n";
  EXPECT_EQ(Listed(GUID_DEVINTERFACE_COMPORT), (std::vector<Entry>{{tav::kModemFriendlyName, "/dev/ttyUSB2"}}));
  EXPECT_TRUE(Listed(GUID_NDIS_LAN_CLASS).empty());

  // SetupAPI shows the stick under its USB instance id.
  HDEVINFO h = SetupDiGetClassDevsW(nullptr, u"USB", nullptr, DIGCF_PRESENT | DIGCF_ALLCLASSES);
  SP_DEVINFO_DATA dev{sizeof dev};
  ASSERT_TRUE(SetupDiEnumDeviceInfo(h, 0, &dev));
  WCHAR id[256];
  ASSERT_TRUE(SetupDiGetDeviceInstanceIdW(h, &dev, id, 256, nullptr));
  EXPECT_EQ(tav::Utf16ToUtf8(id, std::char_traits<char16_t>::length(id)),
            "USB\\VID_12D1&PID_1506&MI_02\\0123456789ABCDEF&TTYUSB2");
  EXPECT_FALSE(SetupDiEnumDeviceInfo(h, 1, &dev));
  SetupDiDestroyDeviceInfoList(h);
  std::filesystem::remove(tav::DeviceMapPath());
}

}  // namespace
