// A tiny scripted modem on the far end of a pseudo-terminal: for every
// command it receives (up to CR, or Ctrl-Z for message text) it writes the
// answer its script gives, piece by piece.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Pty.h"

namespace attest {

struct Piece {
  std::string bytes;
  int pauseMs = 0;     // before the bytes: pieces a pause apart arrive apart
  bool lose = false;   // the modem goes away instead
};
using Answer = std::vector<Piece>;
using Script = std::function<Answer(const std::string& command)>;

// The common answer "\r\n<lines>\r\n\r\nOK\r\n" in one piece.
Answer Ok(const std::string& lines = "");

class ScriptedModem {
 public:
  ScriptedModem(Pty& pty, Script script);
  ~ScriptedModem();
  // Writes unsolicited bytes now.
  void Send(const std::string& bytes);
  // The commands received so far, without their CR.
  std::vector<std::string> Commands();

 private:
  void Run();
  Pty& m_pty;
  Script m_script;
  std::mutex m_lock;
  std::vector<std::string> m_commands;
  bool m_stop = false;
  int m_wake[2] = {-1, -1};
  std::thread m_thread;
};

}  // namespace attest
