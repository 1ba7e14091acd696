// System paths and native paths. The system writes paths the Windows way
// (UTF-16, '\' between names, no drive letters here); the file functions turn
// them into Linux paths (UTF-8, '/') with NativePath, and hand paths back to
// the system in Windows form with SystemPath.
#pragma once

#include "../win/types.h"

#include <string>

namespace tav {

// '\' becomes '/', UTF-16 becomes UTF-8 (an unpaired surrogate becomes U+FFFD).
// A null path gives an empty text.
TAVAPI std::string NativePath(LPCWSTR path);
TAVAPI std::string NativePath(const std::u16string& path);
// Narrow text is in the ANSI code page, which is UTF-8.
TAVAPI std::string NativePath(LPCSTR path);

// A native path in Windows form: UTF-8 becomes UTF-16, '/' becomes '\'.
TAVAPI std::u16string SystemPath(const std::string& native);

// The conversions underneath, without touching separators.
TAVAPI std::string Utf16ToUtf8(const char16_t* s, size_t n);
TAVAPI std::u16string Utf8ToUtf16(const char* s, size_t n);

}  // namespace tav
