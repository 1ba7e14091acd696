/*
 * Keeps virtual devices as small text files, one per device, in a folder that processes share.
 * Registering checks the fields, formats them as key=value lines and moves the finished file into
 * place; listing reads each file back, checks it and leaves out devices whose owning process has
 * died. The file name is the id plus a suffix, and both writer and reader depend on that match. No
 * state is held in memory, so each call sees the folder as it is at that moment.
 */
#include <tav/devices.h>
#include <tav/roots.h>
#include <win/kernel.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace tav {
namespace {

constexpr const char* kSuffix = ".device";

bool ValidId(const std::string& id) {
  // The id becomes a file name. A leading dot is refused because such names are temporary files
  // that the listing skips, and a slash fails the character test below.
  if (id.empty() || id.size() > 128 || id[0] == '.') return false;
  for (char c : id)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.')) return false;
  return true;
}

// One line per field, so a value may not hold a line break.
bool ValidValue(const std::string& v) { return v.find_first_of("\r\n") == std::string::npos; }

bool OwnerAlive(int pid) {
  // Zero or less means that no process owns the entry, so it lasts until it is removed.
  if (pid <= 0) return true;
  // Signal 0 delivers nothing and only tests for the process. EPERM means that it exists but
  // belongs to another user.
  return kill(pid, 0) == 0 || errno == EPERM;
}

std::string Upper(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

fs::path VirtualDeviceDir() { return RuntimeDir() / "devices"; }

std::string FormatVirtualDevice(const VirtualDevice& d) {
  std::ostringstream o;
  o << "id=" << d.id << "\n"
    << "interface=" << d.interfaceClass << "\n"
    << "name=" << d.friendlyName << "\n"
    << "path=" << d.path << "\n"
    << "instance=" << d.instanceId << "\n"
    << "class=" << d.setupClass << "\n"
    << "owner=" << d.owner << "\n";
  return o.str();
}

// Fills d only when the whole text is accepted. The id, name and interface lines are required, the
// others optional; a nonempty line without '=' rejects the entry.
bool ParseVirtualDevice(const std::string& text, VirtualDevice& d) {
  VirtualDevice out;
  std::istringstream in(text);
  std::string line;
  bool sawId = false, sawName = false, sawInterface = false;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    auto eq = line.find('=');
    if (eq == std::string::npos) return false;
    std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "id") out.id = value, sawId = true;
    else if (key == "interface") out.interfaceClass = value, sawInterface = true;
    else if (key == "name") out.friendlyName = value, sawName = true;
    else if (key == "path") out.path = value;
    else if (key == "instance") out.instanceId = value;
    else if (key == "class") out.setupClass = value;
    else if (key == "owner") {
      char* end = nullptr;
      long v = std::strtol(value.c_str(), &end, 10);
      // Refuses an empty value, trailing characters as in "12x", negative numbers and anything
      // above the largest 32-bit int.
      if (end == value.c_str() || *end || v < 0 || v > 0x7fffffff) return false;
      out.owner = static_cast<int>(v);
    }
    // Unknown keys are left for newer writers.
  }
  if (!sawId || !sawName || !sawInterface || !ValidId(out.id)) return false;
  d = out;
  return true;
}

bool RegisterVirtualDevice(const VirtualDevice& d, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (!ValidId(d.id)) return fail("invalid device id \"" + d.id + "\"");
  if (d.friendlyName.empty() || d.interfaceClass.empty()) return fail("a device needs a name and an interface class");
  for (const auto* v : {&d.interfaceClass, &d.friendlyName, &d.path, &d.instanceId, &d.setupClass})
    if (!ValidValue(*v)) return fail("a device field holds a line break");
  fs::path dir = VirtualDeviceDir();
  if (!EnsureDir(dir)) return fail("cannot create " + dir.string());
  fs::path target = dir / (d.id + kSuffix);
  // Written beside the target under a name the listing skips, then renamed:
  // readers see the whole entry or none.
  fs::path tmp = dir / ("." + d.id + "." + std::to_string(getpid()) + ".tmp");
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << FormatVirtualDevice(d);
    // Buffered data may fail only when it is written out, so the flush has to come before the test
    // of the stream.
    out.flush();
    if (!out) {
      std::error_code ec;
      fs::remove(tmp, ec);
      return fail("cannot write " + tmp.string());
    }
  }
  // Replaces an existing entry with the same id. The stream was closed at the end of the block
  // above, so the file is complete when it gets its final name.
  if (std::rename(tmp.c_str(), target.c_str()) != 0) {
    std::error_code ec;
    fs::remove(tmp, ec);
    return fail("cannot rename to " + target.string());
  }
  return true;
}

bool RemoveVirtualDevice(const std::string& id) {
  if (!ValidId(id)) return false;
  std::error_code ec;
  // False also when no such entry exists.
  return fs::remove(VirtualDeviceDir() / (id + kSuffix), ec);
}

std::vector<VirtualDevice> ListVirtualDevices() {
  std::vector<VirtualDevice> list;
  std::error_code ec;
  fs::directory_iterator it(VirtualDeviceDir(), ec), end;
  // A folder that does not exist yet is an empty list.
  if (ec) return list;
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    const fs::path& p = it->path();
    std::string name = p.filename().string();
    if (name.empty() || name[0] == '.' || p.extension() != kSuffix) continue;
    std::ifstream in(p, std::ios::binary);
    if (!in) continue;  // removed between the listing and the read
    std::ostringstream text;
    text << in.rdbuf();
    VirtualDevice d;
    // The id inside must agree with the file name; a copy of "a.device" named "b.device" is
    // reported and skipped, so no id is listed twice.
    if (!ParseVirtualDevice(text.str(), d) || d.id + kSuffix != name) {
      OutputDebugStringA(("[DEVICE][ERROR] unreadable virtual device entry " + p.string() + "\n").c_str());
      continue;
    }
    // The entry of a dead owner is passed over but its file stays.
    if (!OwnerAlive(d.owner)) continue;
    list.push_back(std::move(d));
  }
  // Directory order is unspecified; sorting gives callers a stable order.
  std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
  return list;
}

std::vector<VirtualDevice> FindVirtualDevices(const std::string& friendlyName, const std::string& interfaceClass) {
  std::vector<VirtualDevice> found;
  std::string cls = Upper(interfaceClass);
  for (auto& d : ListVirtualDevices())
    if (d.friendlyName == friendlyName && (cls.empty() || Upper(d.interfaceClass) == cls)) found.push_back(d);
  return found;
}

}  // namespace tav
