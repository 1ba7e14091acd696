// Who holds a serial port: another process with the tty open (a system modem
// manager, a terminal program), a lock file, or an exclusive open.
#include <tav/devices.h>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

namespace tav {
namespace {

struct Holder {
  int pid;
  std::string name;
};

std::string ProcessName(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(in, name);
  return name.empty() ? "process " + std::to_string(pid) : name;
}

// The processes with the device open, by their file descriptors (those of
// other users cannot be looked at and are not listed).
std::vector<Holder> Holders(const struct stat& device, bool& self) {
  std::vector<Holder> out;
  self = false;
  DIR* proc = opendir("/proc");
  if (!proc) return out;
  const int me = static_cast<int>(getpid());
  while (dirent* e = readdir(proc)) {
    char* end = nullptr;
    long pid = std::strtol(e->d_name, &end, 10);
    if (!end || *end || pid <= 0) continue;
    std::string fdDir = std::string("/proc/") + e->d_name + "/fd";
    DIR* fds = opendir(fdDir.c_str());
    if (!fds) continue;
    bool holds = false;
    while (dirent* f = readdir(fds)) {
      if (f->d_name[0] == '.') continue;
      struct stat st;
      if (stat((fdDir + "/" + f->d_name).c_str(), &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == device.st_rdev) {
        holds = true;
        break;
      }
    }
    closedir(fds);
    if (!holds) continue;
    if (pid == me) self = true;
    else out.push_back({static_cast<int>(pid), ProcessName(static_cast<int>(pid))});
  }
  closedir(proc);
  return out;
}

// A UUCP lock file "LCK..ttyUSB2" holding a live process id.
int LockFileOwner(const std::string& devicePath) {
  std::string base = devicePath.substr(devicePath.find_last_of('/') + 1);
  for (const char* dir : {"/run/lock/", "/var/lock/"}) {
    std::ifstream in(std::string(dir) + "LCK.." + base);
    long pid = 0;
    if (in >> pid && pid > 0 && pid != getpid() && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM))
      return static_cast<int>(pid);
  }
  return 0;
}

std::string Fix(const std::string& devicePath, const std::string& who) {
  std::string text = "The modem's port " + devicePath + " is in use by " + who + ", so this program cannot talk to it. ";
  if (who.find("ModemManager") != std::string::npos)
    text +=
        "Stop ModemManager (\"sudo systemctl stop ModemManager\"), or tell it to leave this modem alone with a udev "
        "rule that sets ID_MM_DEVICE_IGNORE=1 for it, then unplug the modem and plug it in again.";
  else
    text += "Close that program (or end it), then unplug the modem and plug it in again.";
  return text;
}

// A port this user may not open: the group that owns it lets its members in.
std::string NoAccess(const std::string& devicePath, const struct stat& device) {
  const group* g = getgrgid(device.st_gid);
  std::string name = g && g->gr_name ? g->gr_name : "dialout";
  return "The modem's port " + devicePath + " may not be opened by this user. Add the user to the group " + name +
         " (\"sudo usermod -aG " + name + " $USER\"), then log out and in again.";
}

}  // namespace

std::string DescribeBusyPort(const std::string& devicePath) {
  struct stat device;
  if (stat(devicePath.c_str(), &device) != 0 || !S_ISCHR(device.st_mode)) return {};
  bool self = false;
  std::vector<Holder> holders = Holders(device, self);
  if (!holders.empty()) {
    auto names = [](const std::vector<Holder>& list) {
      std::string who;
      for (size_t i = 0; i < list.size(); ++i)
        who += (i ? ", " : "") + list[i].name + " (process " + std::to_string(list[i].pid) + ")";
      return who;
    };
    // Programs that drive modems talk on the port whatever else opens it.
    static const char* const kPortUsers[] = {"ModemManager", "ofonod", "pppd", "wvdial", "minicom",
                                             "picocom", "screen", "gammu-smsd", "cu"};
    std::vector<Holder> users;
    for (auto& h : holders)
      for (const char* name : kPortUsers)
        if (h.name == name) users.push_back(h);
    if (!users.empty()) return Fix(devicePath, names(users));
    // This program has it open itself: its own claim is what a test open
    // would run into.
    if (self) return {};
    const std::string who = names(holders);
    // Another holder that keeps the port without an exclusive claim (as the
    // modem simulator keeps its own end) still lets this program use it.
    int fd = open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
      if (free) flock(fd, LOCK_UN);
      close(fd);
      if (free && !LockFileOwner(devicePath)) return {};
    }
    return Fix(devicePath, who);
  }
  if (int owner = LockFileOwner(devicePath)) return Fix(devicePath, ProcessName(owner) + " (process " + std::to_string(owner) + ", by its lock file)");
  if (self) return {};
  int fd = open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == EBUSY) return Fix(devicePath, "another program");
    if (errno == EACCES || errno == EPERM) return NoAccess(devicePath, device);
    return {};
  }
  bool locked = flock(fd, LOCK_EX | LOCK_NB) != 0;
  if (!locked) flock(fd, LOCK_UN);
  close(fd);
  return locked ? Fix(devicePath, "another program") : std::string();
}

}  // namespace tav
