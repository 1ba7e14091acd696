/*
 * Works out the folders and paths the program uses, reading the environment anew on each call.
 * With TAVRINO_ROOT set, the configuration, data, profile, program, run and autostart folders lie
 * below it; otherwise the XDG variables, their usual defaults or the executable's own folder
 * decide. The path functions create nothing: EnsureDir does that, and a caller has to run it
 * before writing.
 */
#include <tav/roots.h>

#include "KernelText.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace tav {
namespace {

// An unset variable and an empty one look the same to the callers, which then take their fallback.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

fs::path Home() {
  std::string h = Env("HOME");
  return h.empty() ? fs::path("/tmp") : fs::path(h);
}

fs::path XdgDataHome() {
  std::string v = Env("XDG_DATA_HOME");
  return v.empty() ? Home() / ".local" / "share" : fs::path(v);
}

}  // namespace

fs::path RootDir() { return fs::path(Env("TAVRINO_ROOT")); }

fs::path ConfigDir() {
  fs::path root = RootDir();
  if (!root.empty()) return root / "config";
  std::string v = Env("XDG_CONFIG_HOME");
  return (v.empty() ? Home() / ".config" : fs::path(v)) / "tavrino";
}

fs::path CommonDocumentsDir() {
  fs::path root = RootDir();
  return root.empty() ? XdgDataHome() / "tavrino" / "Documents" : root / "documents";
}

fs::path CommonAppDataDir() {
  fs::path root = RootDir();
  return root.empty() ? XdgDataHome() / "tavrino" / "ProgramData" : root / "programdata";
}

fs::path UserProfileDir() {
  fs::path root = RootDir();
  return root.empty() ? XdgDataHome() / "tavrino" / "home" : root / "home";
}

fs::path PersonalDir() { return UserProfileDir() / "Documents"; }
fs::path AppDataDir() { return UserProfileDir() / "AppData" / "Roaming"; }
fs::path LocalAppDataDir() { return UserProfileDir() / "AppData" / "Local"; }
fs::path DesktopDir() { return UserProfileDir() / "Desktop"; }

fs::path ExecutablePath() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : p;
}

fs::path ProgramDir() {
  fs::path root = RootDir();
  if (!root.empty()) return root / "program";
  return ExecutablePath().parent_path();
}

// Joins the program folder with the name of the running executable. Under a root no file need
// exist there, which is why ResolveProgram falls back to ExecutablePath.
fs::path ProgramModulePath() { return ProgramDir() / ExecutablePath().filename(); }

fs::path RuntimeDir() {
  fs::path root = RootDir();
  if (!root.empty()) return root / "run";
  std::string v = Env("XDG_RUNTIME_DIR");
  if (!v.empty()) return fs::path(v) / "tavrino";
  // /tmp is shared by all users, so the user id keeps their folder names apart.
  return fs::path("/tmp") / ("tavrino-" + std::to_string(getuid()));
}

fs::path AutostartDir() {
  fs::path root = RootDir();
  if (!root.empty()) return root / "autostart";
  std::string v = Env("XDG_CONFIG_HOME");
  if (!v.empty()) return fs::path(v) / "autostart";
  return fs::path(Env("HOME")) / ".config" / "autostart";
}

bool EnsureDir(const fs::path& dir) {
  if (dir.empty()) return false;
  struct stat st;
  if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  fs::path parent = dir.parent_path();
  // Makes missing parents first. The test against dir ends the recursion at the root, whose parent
  // is itself.
  if (!parent.empty() && parent != dir && !EnsureDir(parent)) return false;
  // Another process may create the folder between the stat and the mkdir, so EEXIST is no failure;
  // the stat below then checks that it really is a directory.
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Only the separators change and no drive letter is added: /a/b becomes \a\b, and FromWindowsPath
// turns it back.
std::u16string ToWindowsPath(const fs::path& p) {
  std::u16string w = text::FromUtf8(p.string());
  for (auto& c : w)
    if (c == u'/') c = u'\\';
  return w;
}

fs::path FromWindowsPath(const char16_t* p) {
  std::string s = text::ToUtf8(p);
  for (auto& c : s)
    if (c == '\\') c = '/';
  return fs::path(s);
}

fs::path FromWindowsPath(const std::u16string& p) { return FromWindowsPath(p.c_str()); }

}  // namespace tav
