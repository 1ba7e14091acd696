// Finding the modem's COM port and network adapter among the system's
// devices, at start and on device changes.
#include <setupapi.h>
#include <tav/devices.h>

#include <GlobalFunction.h>

#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "RoutelayAdapter.h"

namespace {

constexpr DWORD kDescriptionBytes = 2048;
const CString kInterfacePrefix = _T("\\\\?\\");

CString DeviceDescription(HDEVINFO hDevInfo, SP_DEVINFO_DATA& device) {
  // One zeroed character beyond the size given to the call keeps the text terminated even if the
  // stored value is not.
  std::vector<BYTE> buffer(kDescriptionBytes + sizeof(WCHAR), 0);
  if (!::SetupDiGetDeviceRegistryProperty(hDevInfo, &device, SPDRP_DEVICEDESC, nullptr, buffer.data(),
                                          kDescriptionBytes, nullptr))
    return CString();
  return CString(reinterpret_cast<LPCWSTR>(buffer.data()));
}

// A port that another program holds is said once per port and holder, in
// the log and to the user, with what to do about it.
void ReportBusyPort(const CString& strInterfacePath) {
  std::u16string path(strInterfacePath.GetString());
  std::string why = tav::DescribeBusyPort(tav::DevicePathOfInterface(path));
  // An empty answer means there is nothing to report.
  if (why.empty()) return;
  static std::mutex lock;
  static std::set<std::string> told;
  {
    std::lock_guard<std::mutex> guard(lock);
    // The key is the whole message, so another holder or port gives a new text and a new box. The
    // lock ends with this block, before the modal box opens, so a second caller does not wait for
    // the user.
    if (!told.insert(why).second) return;
  }
  CString text(why.c_str());
  CGlobalFunction::DebugAndLogPrint(_T("[DEVICE][ERROR] %s"), (LPCTSTR)text);
  RoutelayAdapter::MessageBoxWithTimer(RoutelayAdapter::GetSingleTone() ? RoutelayAdapter::GetSingleTone()->GetTargetWndPtr() : nullptr,
                                       text, nullptr, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

// Walks the present interfaces of the class and stops at the first whose device description equals
// the text. What it stores in the AT layer depends on which of the two names was asked for;
// another description only yields the result.
int RoutelayAdapter::CheckTargetDeviceAttachedAtWindow(GUID guidInterfaceClass, LPCTSTR lpszDescription) {
  HDEVINFO hDevInfo =
      ::SetupDiGetClassDevs(&guidInterfaceClass, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  if (hDevInfo == INVALID_HANDLE_VALUE) {
    CGlobalFunction::DebugAndLogPrint(_T("[DEVICE][ERROR] No HDEVINFO available for this GUID"));
    return 0;
  }
  const CString strWanted = lpszDescription ? lpszDescription : _T("");
  int nResult = 0;
  CString strFoundPath;
  SP_DEVICE_INTERFACE_DATA interfaceData{};
  interfaceData.cbSize = sizeof(interfaceData);
  for (DWORD nIndex = 0; ::SetupDiEnumDeviceInterfaces(hDevInfo, nullptr, &guidInterfaceClass, nIndex, &interfaceData);
       ++nIndex) {
    // The call without a buffer is expected to fail; it only fetches the size needed.
    DWORD dwNeeded = 0;
    ::SetupDiGetDeviceInterfaceDetail(hDevInfo, &interfaceData, nullptr, 0, &dwNeeded, nullptr);
    if (dwNeeded < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA)) break;
    std::unique_ptr<BYTE[]> detailBuffer(new (std::nothrow) BYTE[dwNeeded]);
    if (!detailBuffer) break;
    auto* pDetail = reinterpret_cast<PSP_DEVICE_INTERFACE_DETAIL_DATA>(detailBuffer.get());
    // cbSize takes the size of the fixed structure, not of the whole buffer, or the call below is
    // refused.
    pDetail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA);
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof(device);
    if (!::SetupDiGetDeviceInterfaceDetail(hDevInfo, &interfaceData, pDetail, dwNeeded, nullptr, &device)) break;
    // The comparison is exact, letter case included.
    if (DeviceDescription(hDevInfo, device) != strWanted) continue;

    CGlobalFunction::DebugAndLogPrint(_T("[DEVICE][INFO] Target Port Symbolic Link : %s"), pDetail->DevicePath);
    if (strWanted == TAVRINO_MODEM_DEVICE_NAME) {
      ATConnectionAdapter::SetTargetPortSymbolicLinkName(pDetail->DevicePath);
      strFoundPath = pDetail->DevicePath;
    }
    if (strWanted == TAVRINO_ADAPTER_DEVICE_NAME) {
      WCHAR szGuid[128] = {};
      // A GUID in braces takes 39 characters with its null, so 128 are ample; 0 would mean that it
      // did not fit.
      if (::StringFromGUID2(device.ClassGuid, szGuid, 128))
        ATConnectionAdapter::SetNetworkDeviceClassGUID(szGuid);
    }
    nResult = 1;
    break;
  }
  ::SetupDiDestroyDeviceInfoList(hDevInfo);
  // Reported only after the device list is released, since the box holds this call until it
  // closes. A busy port still counts as found.
  if (!strFoundPath.IsEmpty()) ReportBusyPort(strFoundPath);
  return nResult;
}

// Turns the interface name back into a device instance ID and looks that up:
// "\\?\USB#VID_1E0E&PID_9001&MI_02#other#{...}" becomes "USB\VID_1E0E&PID_9001&MI_02\OTHER". The
// result is 1 only if a device with that ID also has the modem's description.
int RoutelayAdapter::FindTargetDevice(PDEV_BROADCAST_DEVICEINTERFACE pBroadcast, UINT nEvent) {
  if (!pBroadcast || pBroadcast->dbcc_devicetype != DBT_DEVTYP_DEVICEINTERFACE) return 0;
  CString strName = pBroadcast->dbcc_name;
  // Four characters can hold no more than the prefix.
  if (strName.GetLength() <= 4) return 0;
  // Interface names begin with "\\?\"; the enumerator follows it.
  if (strName.Left(kInterfacePrefix.GetLength()) == kInterfacePrefix) strName = strName.Mid(kInterfacePrefix.GetLength());
  // The last '#' stands before the interface class GUID, which is not part of the instance ID.
  int nLastHash = strName.ReverseFind(_T('#'));
  if (nLastHash < 0) return 0;
  CString strInstanceId = strName.Left(nLastHash);
  strInstanceId.Replace(_T('#'), _T('\\'));
  // The comparison with the listed IDs below is case-sensitive.
  strInstanceId.MakeUpper();
  int nSlash = strInstanceId.Find(_T('\\'));
  if (nSlash <= 0) return 0;
  CString strEnumerator = strInstanceId.Left(nSlash);
  if (strEnumerator == _T("ROOT")) {
    CGlobalFunction::DebugAndLogPrint(_T("[DEVICE][ERROR]  Device Enumerator ROOT is ignored!"));
    return 0;
  }
  // A removed device is no longer present, so a removal must search without DIGCF_PRESENT or it
  // would find nothing.
  DWORD dwFlags = DIGCF_ALLCLASSES | (nEvent == DBT_DEVICEARRIVAL ? DIGCF_PRESENT : 0);
  // The enumerator, such as "USB", limits the list to the devices of that bus.
  HDEVINFO hDevInfo = ::SetupDiGetClassDevs(nullptr, strEnumerator, nullptr, dwFlags);
  if (hDevInfo == INVALID_HANDLE_VALUE) return 0;
  int nResult = 0;
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof(device);
  for (DWORD nIndex = 0; ::SetupDiEnumDeviceInfo(hDevInfo, nIndex, &device); ++nIndex) {
    WCHAR szId[1024] = {};
    if (!::SetupDiGetDeviceInstanceId(hDevInfo, &device, szId, 1024, nullptr)) continue;
    if (strInstanceId != szId) continue;
    if (DeviceDescription(hDevInfo, device) == TAVRINO_MODEM_DEVICE_NAME) nResult = 1;
  }
  ::SetupDiDestroyDeviceInfoList(hDevInfo);
  return nResult;
}
