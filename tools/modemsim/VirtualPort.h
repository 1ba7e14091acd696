// The modem's port: a pseudo-terminal whose terminal side is the device a
// program opens, registered in the virtual-device folder as the modem (and
// its network adapter). Unplugging closes the pseudo-terminal, so the open
// terminal side fails as a pulled USB device does, and removes the entries.
#pragma once

#include <string>

namespace modemsim {

class VirtualPort {
 public:
  static constexpr const char* kModemName = "Tavrino Pelta5 Wireless Modem";
  static constexpr const char* kAdapterName = "Tavrino Pelta5 Wireless Ethernet Adapter";

  // id names the device entries; register false keeps them out of the folder.
  VirtualPort(std::string id, bool registerDevices) : id_(std::move(id)), register_(registerDevices) {}
  ~VirtualPort() { Close(); }

  bool Open(std::string* error);
  void Close();
  bool IsOpen() const { return master_ >= 0; }
  int fd() const { return master_; }
  const std::string& path() const { return path_; }

  // Bytes to the terminal; what the pseudo-terminal cannot take now waits
  // for Flush (call it when the descriptor is writable).
  void Write(const std::string& bytes);
  bool Flush();
  bool HasPending() const { return !pending_.empty(); }

 private:
  std::string id_;
  bool register_;
  int master_ = -1;
  int slave_ = -1;  // kept open so the master never sees the terminal side gone
  std::string path_;
  std::string pending_;
};

}  // namespace modemsim
