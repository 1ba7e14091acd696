// strftime with the framework's extras, for CTime and COleDateTime.
#pragma once

#include <afx.h>

#include <ctime>

namespace tav {

// Formats a broken-down time (all fields set, tm_wday and tm_yday too).
// '#' after '%' drops leading zeros (on %c and %x it asks for the long form);
// %c, %x and %X give "12/31/26 15:04:05", "12/31/26" and "15:04:05".
CString FormatTm(const struct tm& t, LPCTSTR format);

}  // namespace tav
