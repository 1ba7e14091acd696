// Shared by the power area's files: the bus logind is on, and its inhibitor locks.
#pragma once

#include <dbus/dbus.h>

namespace tav::power {

// A private connection to the bus of logind; null when it cannot be reached.
DBusConnection* ConnectToLogindBus();
// The file descriptor of a logind inhibitor lock (held while it is open); -1
// when logind refused or did not answer.
int TakeInhibitor(DBusConnection* conn, const char* what, const char* why, const char* mode);

}  // namespace tav::power
