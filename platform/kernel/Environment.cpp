/*
 * Implements the Win32 environment calls on the process environment of the C library. Names and
 * values are held as UTF-8; the wide functions convert on the way in and out, and both forms share
 * Lookup, Store and CopyOut.
 */
#include "KernelText.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {

// setenv and getenv are not safe against each other; the platform's own
// readers and writers go through this lock.
std::mutex& EnvLock() {
  static std::mutex* m = new std::mutex;
  return *m;
}

bool Lookup(const std::string& name, std::string& value) {
  std::lock_guard lk(EnvLock());
  const char* v = std::getenv(name.c_str());
  if (!v) return false;
  // Copied while the lock is held, because a later setenv may invalidate the pointer from getenv.
  value = v;
  return true;
}

bool Store(const std::string& name, const char* value) {
  // setenv refuses such names as well. Catching them here leaves lack of memory as the failure
  // reported below.
  if (name.empty() || name.find('=') != std::string::npos) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  std::lock_guard lk(EnvLock());
  int rc = value ? setenv(name.c_str(), value, 1) : unsetenv(name.c_str());
  if (rc != 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  return true;
}

// Windows' contract: the length without the zero when it fits, else the size
// needed with the zero.
template <class C>
DWORD CopyOut(const std::basic_string<C>& value, C* buffer, DWORD size) {
  DWORD len = static_cast<DWORD>(value.size());
  // For "abc" a size of 4 copies and returns 3, while a size of 3 writes nothing and returns 4.
  // Sizes count units of C.
  if (!buffer || size <= len) return len + 1;
  std::memcpy(buffer, value.data(), len * sizeof(C));
  buffer[len] = 0;
  return len;
}

}  // namespace

extern "C" DWORD GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size) {
  std::string value;
  if (!name || !Lookup(tav::text::ToUtf8(name), value)) {
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
  }
  return CopyOut(tav::text::FromUtf8(value), buffer, size);
}

extern "C" DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size) {
  std::string value;
  if (!name || !Lookup(name, value)) {
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
  }
  return CopyOut(value, buffer, size);
}

extern "C" BOOL SetEnvironmentVariableW(LPCWSTR name, LPCWSTR value) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string v = value ? tav::text::ToUtf8(value) : std::string();
  // Null must stay null, since it removes the variable, while an empty string stores an empty
  // value.
  return Store(tav::text::ToUtf8(name), value ? v.c_str() : nullptr) ? TRUE : FALSE;
}

extern "C" BOOL SetEnvironmentVariableA(LPCSTR name, LPCSTR value) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return Store(name, value) ? TRUE : FALSE;
}
