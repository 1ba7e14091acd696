// A private address-book service for one test program: its own session bus
// (dbus-daemon) with the source registry and address-book factory of
// evolution-data-server activated on it, and every XDG folder inside the
// test root, so nothing of the user's own address books is read or written.
#pragma once

#include <string>
#include <sys/types.h>

namespace tavtest {

class AddressBookService {
 public:
  // Address books besides the built-in "Personal", all "On This Computer".
  // Empty reason: started; else why it could not be.
  std::string Start(const std::string& dir, const char* const* extraBooks = nullptr);
  // Ends the bus and every process it started.
  void Stop();
  ~AddressBookService() { Stop(); }
  bool Running() const { return m_pid > 0; }

 private:
  pid_t m_pid = -1;
};

}  // namespace tavtest
