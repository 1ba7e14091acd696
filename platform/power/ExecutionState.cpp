// SetThreadExecutionState as a logind idle inhibitor: a continuous request
// to keep the system or the display up holds a "idle" block lock until a
// continuous request without them gives it back.
#include <unistd.h>
#include <tav/power.h>
#include <windows.h>

#include <mutex>

#include "PowerInternal.h"

namespace {

constexpr EXECUTION_STATE kKnown =
    ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED | ES_USER_PRESENT | ES_AWAYMODE_REQUIRED | ES_CONTINUOUS;
constexpr EXECUTION_STATE kKeepsAwake = ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED;

std::mutex g_lock;
EXECUTION_STATE g_continuous = 0;
int g_idleFd = -1;

int TakeIdleLock() {
  DBusConnection* conn = tav::power::ConnectToLogindBus();
  if (!conn) {
    OutputDebugStringA("[power] logind cannot be reached: the system may still go idle\n");
    return -1;
  }
  int fd = tav::power::TakeInhibitor(conn, "idle", "Keeps the modem's connection up", "block");
  dbus_connection_close(conn);
  dbus_connection_unref(conn);
  return fd;
}

}  // namespace

extern "C" EXECUTION_STATE SetThreadExecutionState(EXECUTION_STATE esFlags) {
  if (esFlags & ~kKnown) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard lk(g_lock);
  EXECUTION_STATE before = ES_CONTINUOUS | g_continuous;
  // A one-off request holds nothing: there is no idle timer to reset here.
  if (!(esFlags & ES_CONTINUOUS)) return before;
  g_continuous = esFlags & ~ES_CONTINUOUS;
  bool want = (g_continuous & kKeepsAwake) != 0;
  if (want && g_idleFd < 0) g_idleFd = TakeIdleLock();
  if (!want && g_idleFd >= 0) {
    close(g_idleFd);
    g_idleFd = -1;
  }
  return before;
}

namespace tav::power {

bool HoldsIdleInhibitor() {
  std::lock_guard lk(g_lock);
  return g_idleFd >= 0;
}

}  // namespace tav::power
