// Device enumeration (SetupAPI) and device-interface notices
// (RegisterDeviceNotification, WM_DEVICECHANGE), over the devices of
// platform/devices: the modem simulator's virtual devices and the system's
// USB serial ports and network interfaces seen through udev, named by the
// device map (tav/devices.h).
//
// A device has one interface. Its interface path has the Windows form
// "\\?\<instance id with '#' for '\'>#{interface class}", and CreateFile of a
// serial port's interface path opens the tty behind it.
#pragma once

#include "types.h"

// ---- enumeration -----------------------------------------------------------------
typedef PVOID HDEVINFO;

#define DIGCF_DEFAULT 0x00000001
#define DIGCF_PRESENT 0x00000002
#define DIGCF_ALLCLASSES 0x00000004
#define DIGCF_PROFILE 0x00000008
#define DIGCF_DEVICEINTERFACE 0x00000010

#define SPINT_ACTIVE 0x00000001
#define SPINT_DEFAULT 0x00000002
#define SPINT_REMOVED 0x00000004

#define SPDRP_DEVICEDESC 0x00000000
#define SPDRP_HARDWAREID 0x00000001
#define SPDRP_CLASS 0x00000007
#define SPDRP_CLASSGUID 0x00000008
#define SPDRP_FRIENDLYNAME 0x0000000C
#define SPDRP_ENUMERATOR_NAME 0x00000016

#ifndef REG_SZ
#define REG_SZ 1
#endif
#ifndef REG_MULTI_SZ
#define REG_MULTI_SZ 7
#endif

#define ERROR_INVALID_USER_BUFFER 1784L
#define ERROR_NO_SUCH_DEVINST 0xE000020BL

typedef struct _SP_DEVINFO_DATA {
  DWORD cbSize;
  GUID ClassGuid;
  DWORD DevInst;
  ULONG_PTR Reserved;
} SP_DEVINFO_DATA, *PSP_DEVINFO_DATA;

typedef struct _SP_DEVICE_INTERFACE_DATA {
  DWORD cbSize;
  GUID InterfaceClassGuid;
  DWORD Flags;
  ULONG_PTR Reserved;
} SP_DEVICE_INTERFACE_DATA, *PSP_DEVICE_INTERFACE_DATA;

typedef struct _SP_DEVICE_INTERFACE_DETAIL_DATA_W {
  DWORD cbSize;
  WCHAR DevicePath[1];
} SP_DEVICE_INTERFACE_DETAIL_DATA_W, *PSP_DEVICE_INTERFACE_DETAIL_DATA_W;
typedef SP_DEVICE_INTERFACE_DETAIL_DATA_W SP_DEVICE_INTERFACE_DETAIL_DATA;
typedef PSP_DEVICE_INTERFACE_DETAIL_DATA_W PSP_DEVICE_INTERFACE_DETAIL_DATA;

// The device-interface classes of a COM port and of a network adapter, and
// the setup classes of a modem and of a network adapter.
extern TAVAPI const GUID GUID_DEVINTERFACE_COMPORT;
extern TAVAPI const GUID GUID_NDIS_LAN_CLASS;
extern TAVAPI const GUID GUID_DEVCLASS_MODEM;
extern TAVAPI const GUID GUID_DEVCLASS_NET;

// A snapshot of the devices: of one interface class (DIGCF_DEVICEINTERFACE),
// of one setup class, or of all (DIGCF_ALLCLASSES); an enumerator ("USB")
// keeps those whose instance id begins with it. Without DIGCF_PRESENT the
// devices that went away since the process saw them are listed too.
TAVAPI HDEVINFO SetupDiGetClassDevsW(const GUID* classGuid, LPCWSTR enumerator, HWND parent, DWORD flags);
TAVAPI BOOL SetupDiDestroyDeviceInfoList(HDEVINFO devInfo);
TAVAPI BOOL SetupDiEnumDeviceInfo(HDEVINFO devInfo, DWORD index, PSP_DEVINFO_DATA data);
TAVAPI BOOL SetupDiEnumDeviceInterfaces(HDEVINFO devInfo, PSP_DEVINFO_DATA device, const GUID* interfaceClass,
                                        DWORD index, PSP_DEVICE_INTERFACE_DATA data);
TAVAPI BOOL SetupDiGetDeviceInterfaceDetailW(HDEVINFO devInfo, PSP_DEVICE_INTERFACE_DATA interfaceData,
                                             PSP_DEVICE_INTERFACE_DETAIL_DATA_W detail, DWORD detailSize,
                                             PDWORD requiredSize, PSP_DEVINFO_DATA device);
TAVAPI BOOL SetupDiGetDeviceInstanceIdW(HDEVINFO devInfo, PSP_DEVINFO_DATA device, LPWSTR id, DWORD idSize,
                                        PDWORD requiredSize);
// SPDRP_DEVICEDESC and SPDRP_FRIENDLYNAME give the friendly name,
// SPDRP_CLASSGUID the setup class as text, SPDRP_HARDWAREID the hardware id
// (REG_MULTI_SZ), SPDRP_ENUMERATOR_NAME the enumerator. Sizes in bytes.
TAVAPI BOOL SetupDiGetDeviceRegistryPropertyW(HDEVINFO devInfo, PSP_DEVINFO_DATA device, DWORD property,
                                              PDWORD regType, PBYTE buffer, DWORD bufferSize, PDWORD requiredSize);

#define SetupDiGetClassDevs SetupDiGetClassDevsW
#define SetupDiGetDeviceInterfaceDetail SetupDiGetDeviceInterfaceDetailW
#define SetupDiGetDeviceInstanceId SetupDiGetDeviceInstanceIdW
#define SetupDiGetDeviceRegistryProperty SetupDiGetDeviceRegistryPropertyW

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with its terminator: 39
// characters, or 0 when the buffer is smaller.
TAVAPI int StringFromGUID2(const GUID& guid, LPOLESTR text, int count);

// ---- notices ------------------------------------------------------------------------
typedef PVOID HDEVNOTIFY;

#define DBT_DEVICEARRIVAL 0x8000
#define DBT_DEVICEQUERYREMOVE 0x8001
#define DBT_DEVICEREMOVEPENDING 0x8003
#define DBT_DEVICEREMOVECOMPLETE 0x8004
#define DBT_DEVNODES_CHANGED 0x0007

#define DBT_DEVTYP_OEM 0x00000000
#define DBT_DEVTYP_VOLUME 0x00000002
#define DBT_DEVTYP_PORT 0x00000003
#define DBT_DEVTYP_DEVICEINTERFACE 0x00000005
#define DBT_DEVTYP_HANDLE 0x00000006

#define DEVICE_NOTIFY_WINDOW_HANDLE 0x00000000
#define DEVICE_NOTIFY_SERVICE_HANDLE 0x00000001
#define DEVICE_NOTIFY_ALL_INTERFACE_CLASSES 0x00000004

typedef struct _DEV_BROADCAST_HDR {
  DWORD dbch_size;
  DWORD dbch_devicetype;
  DWORD dbch_reserved;
} DEV_BROADCAST_HDR, *PDEV_BROADCAST_HDR;

typedef struct _DEV_BROADCAST_DEVICEINTERFACE_W {
  DWORD dbcc_size;
  DWORD dbcc_devicetype;
  DWORD dbcc_reserved;
  GUID dbcc_classguid;
  WCHAR dbcc_name[1];
} DEV_BROADCAST_DEVICEINTERFACE_W, *PDEV_BROADCAST_DEVICEINTERFACE_W;
typedef DEV_BROADCAST_DEVICEINTERFACE_W DEV_BROADCAST_DEVICEINTERFACE;
typedef PDEV_BROADCAST_DEVICEINTERFACE_W PDEV_BROADCAST_DEVICEINTERFACE;

// The window receives WM_DEVICECHANGE (DBT_DEVICEARRIVAL or
// DBT_DEVICEREMOVECOMPLETE, the broadcast) for every device whose interface
// class is the filter's (or any, with DEVICE_NOTIFY_ALL_INTERFACE_CLASSES).
// The message is sent on the window's own thread; the broadcast lives for the
// call only. Only window handles and device-interface filters are taken.
TAVAPI HDEVNOTIFY RegisterDeviceNotificationW(HANDLE recipient, LPVOID filter, DWORD flags);
TAVAPI BOOL UnregisterDeviceNotification(HDEVNOTIFY handle);
#define RegisterDeviceNotification RegisterDeviceNotificationW
