// A system tray for the tests on a private X server: another X client that
// owns the tray selection and docks the icons that ask for it, at a known
// place on the screen.
#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

class TrayHost {
 public:
  static const int kX = 1200, kY = 990, kSize = 24;

  explicit TrayHost(const std::string& display);
  ~TrayHost();
  TrayHost(const TrayHost&) = delete;
  TrayHost& operator=(const TrayHost&) = delete;
  bool ok() const { return d_ != nullptr; }
  // The icon window docked last, 0 while none.
  ::Window Docked();

 private:
  void Loop();

  Display* d_ = nullptr;
  ::Window root_ = 0, win_ = 0, docked_ = 0;
  std::mutex m_;
  std::atomic<bool> stop_{false};
  std::thread t_;
};
