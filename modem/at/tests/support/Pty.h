// A pseudo-terminal for tests: the test holds the modem's end, the code under
// test opens the terminal's path as its serial port.
#pragma once

#include <string>

namespace attest {

class Pty {
 public:
  Pty();
  ~Pty();
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  // The path the port opens, as UTF-16.
  const std::u16string& Path() const { return m_path16; }
  int FarEnd() const { return m_master; }
  void Send(const std::string& bytes);
  // Bytes the port wrote, waiting up to ms for the first one and taking what
  // follows without a gap.
  std::string Receive(int ms = 2000);
  // Reads until the bytes end with suffix or ms pass.
  std::string ReceiveUntil(const std::string& suffix, int ms = 2000);
  // The modem goes away.
  void CloseFarEnd();

 private:
  int m_master = -1;
  std::u16string m_path16;
};

}  // namespace attest
