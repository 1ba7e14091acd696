// The printf engine of the platform, with the conventions of the original
// system's C run time: in a wide format %s and %c take wide text (char16_t),
// %S and %C take 8-bit text; in an 8-bit format it is the other way round;
// %ls/%lc are always wide and %hs/%hc always 8-bit. 8-bit text is in the ANSI
// code page (UTF-8). "l" is 32 bits as LONG is; "ll", "I64", "I", "z", "j"
// and "t" select 64 bits. A null string prints "(null)". %p prints the
// pointer as 16 upper-case hex digits. %n writes nothing.
// CString::Format, the _stprintf family and the logger all format here.
#pragma once

#include <cstdarg>
#include <string>

#include "types.h"

namespace tav {

TAVAPI void AppendFormatV(std::u16string& out, const char16_t* format, va_list args);
TAVAPI void AppendFormatV(std::string& out, const char* format, va_list args);

// Formats into a fixed buffer of size units (terminator included). Returns
// the length written, or -1 when the text was cut (the buffer then holds the
// first size - 1 units, terminated; nothing is written when size is 0).
TAVAPI int FormatToBufferV(char16_t* buffer, size_t size, const char16_t* format, va_list args);
TAVAPI int FormatToBufferV(char* buffer, size_t size, const char* format, va_list args);

}  // namespace tav
