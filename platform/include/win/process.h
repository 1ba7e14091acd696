// Processes: identity of the current one.
#pragma once

#include "kernel.h"

extern "C" {
TAVAPI DWORD GetCurrentProcessId();
// A pseudo handle that means "the calling process" (needs no CloseHandle).
TAVAPI HANDLE GetCurrentProcess();
}
