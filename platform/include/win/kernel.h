// Kernel services: last error, and (as they land) threads, synchronisation,
// time, modules, processes and environment.
#pragma once

#include "types.h"

extern "C" {
TAVAPI DWORD GetLastError();
TAVAPI void SetLastError(DWORD code);
}
