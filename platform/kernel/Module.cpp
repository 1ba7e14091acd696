// Module file names: the program itself (the null module or its handle) and
// the modules loaded with LoadLibrary (resource packs, shared libraries).
#include "KernelText.h"

#include <tav/resources.h>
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

// The module's path in Windows form; false for an unknown handle.
bool ModuleName(HMODULE module, std::u16string& name) {
  if (!module || module == tav::ProgramModule()) {
    name = tav::ToWindowsPath(tav::ProgramModulePath());
    return true;
  }
  std::filesystem::path p = tav::LoadedModulePath(module);
  if (p.empty()) return false;
  name = tav::ToWindowsPath(p);
  return true;
}

}  // namespace

extern "C" DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
  std::u16string name;
  if (!ModuleName(module, name)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  return CopyName(name, buffer, size);
}

extern "C" DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
  std::u16string name;
  if (!ModuleName(module, name)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  return CopyName(tav::text::ToUtf8(name), buffer, size);
}
