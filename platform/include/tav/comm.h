// Platform extras of the serial ports.
#pragma once

#include "../win/types.h"

// The device behind "\\.\COMn" and "COMn": a Linux tty path, or null to go
// back to the default /dev/ttyS<n-1>.
TAVAPI void TavSetComPortDevice(UINT n, LPCWSTR devicePath);
