#include <tav/process.h>
#include <tav/roots.h>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace tav {

namespace {

// The executable of /proc/<pid>, empty when it cannot be read. A replaced
// or removed file reads with " (deleted)" behind it: that process no longer
// runs the file now at the path.
fs::path ExeOf(const fs::path& procEntry) {
  std::error_code ec;
  fs::path target = fs::read_symlink(procEntry / "exe", ec);
  if (ec) return {};
  return target;
}

bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// One path inside double quotes, as the Exec key of a desktop entry wants
// it: the quoting escapes four characters with a backslash, then the value's
// own escaping doubles every backslash; a percent sign is doubled.
std::string QuotedExec(const std::string& path) {
  std::string quoted;
  for (char c : path) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  std::string out = "\"";
  for (char c : quoted) {
    if (c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Keeps a value on its one line: line ends become spaces.
std::string OneLine(std::string s) {
  for (char& c : s)
    if (c == '\n' || c == '\r') c = ' ';
  return s;
}

}  // namespace

std::vector<int> ProcessesRunning(const fs::path& exe) {
  std::vector<int> found;
  std::error_code ec;
  const fs::path wanted = fs::weakly_canonical(exe, ec);
  if (ec || wanted.empty()) return found;
  for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!AllDigits(name)) continue;
    if (ExeOf(it->path()) == wanted) found.push_back(std::atoi(name.c_str()));
  }
  return found;
}

bool EndProcess(int pid) {
  if (pid <= 0 || pid == (int)getpid()) return false;
  return kill(pid, SIGTERM) == 0;
}

bool WriteAutostartEntry(const std::string& id, const std::string& name, const fs::path& exec) {
  if (id.empty() || id.find('/') != std::string::npos) return false;
  const fs::path dir = AutostartDir();
  if (!EnsureDir(dir)) return false;
  const fs::path file = dir / (id + ".desktop");
  const fs::path temp = dir / ("." + id + ".desktop.new");
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << "[Desktop Entry]\n"
        << "Type=Application\n"
        << "Name=" << OneLine(name) << "\n"
        << "Exec=" << QuotedExec(OneLine(exec.string())) << "\n"
        << "Terminal=false\n"
        << "X-GNOME-Autostart-enabled=true\n";
    if (!out.flush()) return false;
  }
  std::error_code ec;
  fs::rename(temp, file, ec);
  if (ec) fs::remove(temp, ec);
  return !ec;
}

bool RemoveAutostartEntry(const std::string& id) {
  if (id.empty() || id.find('/') != std::string::npos) return false;
  std::error_code ec;
  const fs::path file = AutostartDir() / (id + ".desktop");
  fs::remove(file, ec);
  return !fs::exists(file, ec);
}

}  // namespace tav
