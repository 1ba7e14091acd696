// Other processes of the user, found by the file they run, and the entries
// of the desktop's login autostart folder (AutostartDir, tav/roots.h).
#pragma once

#include "../win/types.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tav {

// The ids of the running processes whose executable (/proc/<pid>/exe) is the
// file at exe, compared as resolved paths: a program of the same name in
// another folder is not one of them. Processes of other users, whose
// executable cannot be read, are never listed.
TAVAPI std::vector<int> ProcessesRunning(const std::filesystem::path& exe);
// Asks one process to end (SIGTERM); true when the signal was delivered.
TAVAPI bool EndProcess(int pid);

// Writes AutostartDir()/<id>.desktop, an application entry named name that
// runs exec (quoted as the desktop entry format asks), atomically; false when
// it could not be written.
TAVAPI bool WriteAutostartEntry(const std::string& id, const std::string& name, const std::filesystem::path& exec);
// Removes that entry; true when it is gone afterwards (also when it never was).
TAVAPI bool RemoveAutostartEntry(const std::string& id);

}  // namespace tav
