// Platform settings of the kernel layer that tests and the program adjust.
#pragma once

#include "../win/types.h"

#include <functional>

// Receives every OutputDebugString text (UTF-16, without added line end), on
// the calling thread. An empty function removes the hook.
TAVAPI void TavSetDebugOutputHook(std::function<void(const char16_t*)> hook);

// The Windows version GetVersionEx reports. The default is Windows XP 5.1,
// NT platform, workstation, which keeps the system on the AT-command path;
// TAV_WINDOWS_VERSION=major.minor[.productType] in the environment sets
// another one at start (e.g. 6.1 for the Mobile Broadband path).
TAVAPI void TavSetWindowsVersion(DWORD major, DWORD minor, BYTE productType = 1 /* VER_NT_WORKSTATION */);
// Back to the default (or to TAV_WINDOWS_VERSION when it is set).
TAVAPI void TavResetWindowsVersion();
