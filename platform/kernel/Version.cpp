/*
 * Decides which Windows version the program is told it runs on and reports it through
 * GetVersionExW and GetVersion. The version is read from the environment on first use and then
 * kept under g_lock, until a setter replaces it or a reset makes the next query read the
 * environment again.
 */
#include <tav/kernel.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

struct Version {
  DWORD major, minor, build;
  BYTE productType;
};

// Windows XP SP3 keeps the system on the AT-command path.
constexpr Version kDefault{5, 1, 2600, VER_NT_WORKSTATION};

// Needs at least major and minor: "6.1" gives 6.1 build 7601 as a workstation, while "10" alone
// leaves the default. The third number is the product type, not the build.
Version FromEnvironment() {
  Version v = kDefault;
  const char* e = std::getenv("TAV_WINDOWS_VERSION");
  unsigned major = 0, minor = 0, type = VER_NT_WORKSTATION;
  if (e && std::sscanf(e, "%u.%u.%u", &major, &minor, &type) >= 2) {
    v.major = major;
    v.minor = minor;
    v.productType = static_cast<BYTE>(type);
    v.build = major >= 10 ? 19045 : major == 6 ? (minor == 0 ? 6002 : minor == 1 ? 7601 : 9200) : 2600;
  }
  return v;
}

std::mutex g_lock;
bool g_set = false;
Version g_version;

// Returns a copy taken under the lock, so a caller never sees a half-changed version.
Version Current() {
  std::lock_guard lk(g_lock);
  if (!g_set) {
    g_version = FromEnvironment();
    g_set = true;
  }
  return g_version;
}

}  // namespace

// Setting g_set keeps the environment from overriding these values on the next query.
void TavSetWindowsVersion(DWORD major, DWORD minor, BYTE productType) {
  std::lock_guard lk(g_lock);
  g_version = Version{major, minor, major >= 6 ? 7601u : 2600u, productType};
  g_set = true;
}

void TavResetWindowsVersion() {
  std::lock_guard lk(g_lock);
  g_set = false;
}

extern "C" BOOL GetVersionExW(LPOSVERSIONINFOW info) {
  // The caller's size field tells which structure it passed, so it must be set beforehand; the
  // extended fields are written for the larger size alone.
  if (!info || (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW) &&
                info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEXW))) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  Version v = Current();
  info->dwMajorVersion = v.major;
  info->dwMinorVersion = v.minor;
  info->dwBuildNumber = v.build;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
  const bool xp = v.major == 5 && v.minor == 1;
  if (xp) std::memcpy(info->szCSDVersion, u"Service Pack 3", sizeof(u"Service Pack 3"));
  if (info->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEXW)) {
    auto* ex = reinterpret_cast<LPOSVERSIONINFOEXW>(info);
    ex->wServicePackMajor = xp ? 3 : 0;
    ex->wServicePackMinor = 0;
    ex->wSuiteMask = 0;
    ex->wProductType = v.productType;
    ex->wReserved = 0;
  }
  return TRUE;
}

extern "C" DWORD GetVersion() {
  Version v = Current();
  return (v.major & 0xFF) | ((v.minor & 0xFF) << 8) | ((v.build & 0x7FFF) << 16);
}
