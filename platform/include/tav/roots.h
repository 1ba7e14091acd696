// Where things live on disk. The environment variable TAVRINO_ROOT moves every
// place below one folder (the tests give each program a fresh one):
//
//   place                 TAVRINO_ROOT set            not set (XDG)
//   registry files        $ROOT/config                $XDG_CONFIG_HOME/tavrino
//   common documents      $ROOT/documents             $XDG_DATA_HOME/tavrino/Documents
//   per-user folders      $ROOT/home/...              $XDG_DATA_HOME/tavrino/home/...
//   common app data       $ROOT/programdata           $XDG_DATA_HOME/tavrino/ProgramData
//   program folder        $ROOT/program               the executable's folder
//   run-time (locks)      $ROOT/run                   $XDG_RUNTIME_DIR/tavrino (else /tmp/tavrino-<uid>)
//   login autostart       $ROOT/autostart             $XDG_CONFIG_HOME/autostart (else ~/.config/autostart)
//
// The functions below give native paths (UTF-8, '/'), read the environment on
// every call and create nothing, except EnsureDir. The Win32 functions
// (SHGetFolderPath, GetModuleFileName) hand the same places to the system in
// Windows form: UTF-16 with '\' as separator, e.g. "\tmp\root\documents";
// FromWindowsPath turns such a text (also one with mixed separators) back
// into a native path.
#pragma once

#include "../win/types.h"

#include <filesystem>
#include <string>

namespace tav {

// The value of TAVRINO_ROOT, empty when not set.
TAVAPI std::filesystem::path RootDir();
TAVAPI std::filesystem::path ConfigDir();
TAVAPI std::filesystem::path CommonDocumentsDir();
TAVAPI std::filesystem::path CommonAppDataDir();
// The per-user profile folder; the per-user folders below lie inside it.
TAVAPI std::filesystem::path UserProfileDir();
TAVAPI std::filesystem::path PersonalDir();      // "My Documents": <profile>/Documents
TAVAPI std::filesystem::path AppDataDir();       // <profile>/AppData/Roaming
TAVAPI std::filesystem::path LocalAppDataDir();  // <profile>/AppData/Local
TAVAPI std::filesystem::path DesktopDir();       // <profile>/Desktop
TAVAPI std::filesystem::path ProgramDir();
TAVAPI std::filesystem::path RuntimeDir();
// The desktop's folder of programs started at login (freedesktop autostart).
TAVAPI std::filesystem::path AutostartDir();
// The running executable (/proc/self/exe).
TAVAPI std::filesystem::path ExecutablePath();
// The program's module path: ProgramDir() / the executable's name.
TAVAPI std::filesystem::path ProgramModulePath();

// Creates the folder and its parents (mode 0700 for the ones it makes);
// false when it does not exist afterwards.
TAVAPI bool EnsureDir(const std::filesystem::path& dir);

TAVAPI std::u16string ToWindowsPath(const std::filesystem::path& p);
TAVAPI std::filesystem::path FromWindowsPath(const char16_t* p);
TAVAPI std::filesystem::path FromWindowsPath(const std::u16string& p);

}  // namespace tav
