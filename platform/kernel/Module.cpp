// Module file names. Only the program itself (the null module) is known here;
// resource packs loaded as modules add their own handles.
#include "KernelText.h"

#include <tav/roots.h>
#include <windows.h>

#include <cstring>

namespace {

// Copies like Windows: at most size-1 characters and a zero; a cut text
// gives size and ERROR_INSUFFICIENT_BUFFER.
template <class C>
DWORD CopyName(const std::basic_string<C>& name, C* buffer, DWORD size) {
  if (!buffer || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (name.size() >= size) {
    std::memcpy(buffer, name.data(), (size - 1) * sizeof(C));
    buffer[size - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(buffer, name.data(), name.size() * sizeof(C));
  buffer[name.size()] = 0;
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(name.size());
}

}  // namespace

extern "C" DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
  if (module) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  return CopyName(tav::ToWindowsPath(tav::ProgramModulePath()), buffer, size);
}

extern "C" DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
  if (module) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  return CopyName(tav::text::ToUtf8(tav::ToWindowsPath(tav::ProgramModulePath())), buffer, size);
}
