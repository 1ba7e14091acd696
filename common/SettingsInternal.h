// Seams of the settings code for the tests.
#pragma once

#include <cstddef>

#include <afx.h>

namespace settings_internal {
// Allocates the account entry of AddToACL (malloc); tests make it fail.
AFX_EXT_DATA extern void* (*g_pfnAllocSid)(size_t);
}  // namespace settings_internal
