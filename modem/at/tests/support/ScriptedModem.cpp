/*
 * Runs a thread that cuts the port's bytes into commands, records each one and plays the script's
 * answer back. One lock guards the command list, the stop flag and the writes, which the test's
 * own Send shares with the thread. The destructor sets the flag first and then wakes the thread
 * through a pipe.
 */
#include "ScriptedModem.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>

namespace attest {

Answer Ok(const std::string& lines) {
  std::string s;
  if (!lines.empty()) s = "\r\n" + lines + "\r\n";
  // Without lines the answer is just "\r\nOK\r\n".
  return {{s + "\r\nOK\r\n"}};
}

ScriptedModem::ScriptedModem(Pty& pty, Script script) : m_pty(pty), m_script(std::move(script)) {
  if (pipe2(m_wake, O_CLOEXEC) != 0) m_wake[0] = m_wake[1] = -1;
  m_thread = std::thread(&ScriptedModem::Run, this);
}

ScriptedModem::~ScriptedModem() {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_stop = true;
  }
  char c = 1;
  (void)!write(m_wake[1], &c, 1);
  // The thread polls the pipe, so it must end before the pipe is closed.
  m_thread.join();
  close(m_wake[0]);
  close(m_wake[1]);
}

void ScriptedModem::Send(const std::string& bytes) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_pty.FarEnd() >= 0) m_pty.Send(bytes);
}

std::vector<std::string> ScriptedModem::Commands() {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_commands;
}

void ScriptedModem::Run() {
  std::string pending;
  for (;;) {
    int fd = m_pty.FarEnd();
    pollfd p[2] = {{m_wake[0], POLLIN, 0}, {fd, POLLIN, 0}};
    // With the far end closed, only the pipe can wake the thread.
    if (poll(p, fd >= 0 ? 2 : 1, -1) < 0) return;
    {
      std::lock_guard<std::mutex> lock(m_lock);
      if (m_stop) return;
    }
    if (fd < 0 || !(p[1].revents & POLLIN)) continue;
    char buf[4096];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) continue;
    pending.append(buf, (size_t)n);
    size_t end;
    while ((end = pending.find_first_of("\r\x1a")) != std::string::npos) {
      std::string command = pending.substr(0, end);
      pending.erase(0, end + 1);
      {
        std::lock_guard<std::mutex> lock(m_lock);
        m_commands.push_back(command);
      }
      for (const Piece& piece : m_script(command)) {
        // The pause is slept without the lock, so Send and Commands can run meanwhile.
        if (piece.pauseMs) std::this_thread::sleep_for(std::chrono::milliseconds(piece.pauseMs));
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_stop || m_pty.FarEnd() < 0) break;
        if (piece.lose) {
          m_pty.CloseFarEnd();
          break;
        }
        m_pty.Send(piece.bytes);
      }
    }
  }
}

}  // namespace attest
