#include "VirtualPort.h"

#include <tav/devices.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace modemsim {

bool VirtualPort::Open(std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why + ": " + std::strerror(errno);
    Close();
    return false;
  };
  if (master_ >= 0) return true;
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (master_ < 0) return fail("posix_openpt");
  if (grantpt(master_) != 0 || unlockpt(master_) != 0) return fail("grantpt");
  char name[128];
  if (ptsname_r(master_, name, sizeof name) != 0) return fail("ptsname");
  path_ = name;
  slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) return fail("open " + path_);
  // Raw: no echo, no line editing, no CR/LF translation on either side.
  termios t;
  if (tcgetattr(slave_, &t) != 0) return fail("tcgetattr");
  cfmakeraw(&t);
  cfsetispeed(&t, B115200);
  cfsetospeed(&t, B115200);
  if (tcsetattr(slave_, TCSANOW, &t) != 0) return fail("tcsetattr");
  if (register_) {
    int pid = static_cast<int>(getpid());
    tav::VirtualDevice modem{id_ + "-modem",
                             tav::kComPortInterfaceClass,
                             kModemName,
                             path_,
                             "USB\\VID_1E0E&PID_9001&MI_00\\" + id_,
                             tav::kModemSetupClass,
                             pid};
    tav::VirtualDevice adapter{id_ + "-net",
                               tav::kNdisLanInterfaceClass,
                               kAdapterName,
                               "pelta0",
                               "USB\\VID_1E0E&PID_9001&MI_04\\" + id_,
                               tav::kNetSetupClass,
                               pid};
    std::string why;
    if (!tav::RegisterVirtualDevice(adapter, &why) || !tav::RegisterVirtualDevice(modem, &why)) {
      errno = 0;
      if (error) *error = why;
      Close();
      return false;
    }
  }
  return true;
}

void VirtualPort::Close() {
  bool was = master_ >= 0;
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
  master_ = slave_ = -1;
  pending_.clear();
  if (was && register_) {
    tav::RemoveVirtualDevice(id_ + "-modem");
    tav::RemoveVirtualDevice(id_ + "-net");
  }
}

void VirtualPort::Write(const std::string& bytes) {
  if (master_ < 0) return;
  pending_ += bytes;
  Flush();
}

bool VirtualPort::Flush() {
  while (master_ >= 0 && !pending_.empty()) {
    ssize_t n = write(master_, pending_.data(), pending_.size());
    if (n > 0) {
      pending_.erase(0, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
  return true;
}

}  // namespace modemsim
