/*
 * Holds the master side of a pseudo-terminal as the modem's end and hands out the path of the
 * other side. Send loops until all bytes are written, and both receive methods poll before each
 * read, so a silent port ends the wait.
 */
#include "Pty.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include <tav/path.h>

namespace attest {

Pty::Pty() {
  // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal.
  m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) throw std::runtime_error("no pty");
  std::string path = ptsname(m_master);
  m_path16 = tav::Utf8ToUtf16(path.data(), path.size());
}

Pty::~Pty() { CloseFarEnd(); }

void Pty::Send(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // write may take only part of the bytes, so the next round resumes at done.
    ssize_t n = write(m_master, bytes.data() + done, bytes.size() - done);
    if (n <= 0) throw std::runtime_error("pty write failed");
    done += (size_t)n;
  }
}

std::string Pty::Receive(int ms) {
  std::string out;
  pollfd p{m_master, POLLIN, 0};
  int wait = ms;
  while (poll(&p, 1, wait) > 0 && (p.revents & POLLIN)) {
    char buf[4096];
    ssize_t n = read(m_master, buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, (size_t)n);
    // Once bytes came, poll only asks for what is already there.
    wait = 0;
  }
  return out;
}

std::string Pty::ReceiveUntil(const std::string& suffix, int ms) {
  std::string out;
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  // The size test comes first, as the subtraction would wrap around on shorter text.
  while (out.size() < suffix.size() || out.compare(out.size() - suffix.size(), suffix.size(), suffix) != 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    pollfd p{m_master, POLLIN, 0};
    if (poll(&p, 1, (int)left) <= 0) break;
    char buf[4096];
    ssize_t n = read(m_master, buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, (size_t)n);
  }
  return out;
}

void Pty::CloseFarEnd() {
  if (m_master >= 0) close(m_master);
  // The -1 makes a second call, such as the destructor's, do nothing.
  m_master = -1;
}

}  // namespace attest
