// The adapter list of the IP helper: every network interface with its name,
// its description (the device's friendly name where discovery knows the
// interface, else the interface name), its operational status and its
// unicast addresses, laid out in one caller-supplied buffer.
#pragma once
#include "windows.h"

#include <sys/socket.h>

#define MAX_ADAPTER_ADDRESS_LENGTH 8

// Flags of GetAdaptersAddresses; every adapter is listed whatever they say.
#define GAA_FLAG_SKIP_UNICAST 0x0001
#define GAA_FLAG_SKIP_ANYCAST 0x0002
#define GAA_FLAG_SKIP_MULTICAST 0x0004
#define GAA_FLAG_SKIP_DNS_SERVER 0x0008
#define GAA_FLAG_INCLUDE_PREFIX 0x0010

#ifndef ERROR_NO_DATA
#define ERROR_NO_DATA 232L
#endif
#ifndef ERROR_INVALID_PARAMETER
#define ERROR_INVALID_PARAMETER 87L
#endif

typedef enum {
  IfOperStatusUp = 1,
  IfOperStatusDown = 2,
  IfOperStatusTesting = 3,
  IfOperStatusUnknown = 4,
  IfOperStatusDormant = 5,
  IfOperStatusNotPresent = 6,
  IfOperStatusLowerLayerDown = 7,
} IF_OPER_STATUS;

typedef struct _SOCKET_ADDRESS {
  struct sockaddr* lpSockaddr;
  INT iSockaddrLength;
} SOCKET_ADDRESS;

typedef struct _IP_ADAPTER_UNICAST_ADDRESS {
  ULONG Length;
  DWORD Flags;
  struct _IP_ADAPTER_UNICAST_ADDRESS* Next;
  SOCKET_ADDRESS Address;
} IP_ADAPTER_UNICAST_ADDRESS, *PIP_ADAPTER_UNICAST_ADDRESS;

typedef struct _IP_ADAPTER_ADDRESSES {
  ULONG Length;
  DWORD IfIndex;
  struct _IP_ADAPTER_ADDRESSES* Next;
  char* AdapterName;  // the interface name ("wwan0")
  PIP_ADAPTER_UNICAST_ADDRESS FirstUnicastAddress;
  PWCHAR Description;
  PWCHAR FriendlyName;
  BYTE PhysicalAddress[MAX_ADAPTER_ADDRESS_LENGTH];
  DWORD PhysicalAddressLength;
  DWORD Mtu;
  IF_OPER_STATUS OperStatus;
} IP_ADAPTER_ADDRESSES, *PIP_ADAPTER_ADDRESSES;

// Family AF_INET lists IPv4 addresses only, AF_UNSPEC IPv4 and IPv6.
// ERROR_BUFFER_OVERFLOW with *SizePointer set to the size needed when the
// buffer is too small; ERROR_NO_DATA when there is no interface.
extern "C" TAVAPI ULONG GetAdaptersAddresses(ULONG Family, ULONG Flags, PVOID Reserved,
                                             PIP_ADAPTER_ADDRESSES AdapterAddresses, ULONG* SizePointer);
