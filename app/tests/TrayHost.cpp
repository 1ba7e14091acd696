/*
 * Plays the system tray of an X display: the constructor claims the tray selection for a small
 * window and announces it, then a thread embeds icons that ask to dock until the destructor stops
 * it.
 */
#include "TrayHost.h"

#include <poll.h>

TrayHost::TrayHost(const std::string& display) {
  d_ = XOpenDisplay(display.c_str());
  // Leaves the thread unstarted, which is why the destructor tests both joinable() and d_.
  if (!d_) return;
  root_ = DefaultRootWindow(d_);
  XSetWindowAttributes a{};
  a.override_redirect = True;
  a.background_pixel = 0x808080;
  a.event_mask = SubstructureNotifyMask;
  win_ = XCreateWindow(d_, root_, kX, kY, kSize, kSize, 0, CopyFromParent, InputOutput, CopyFromParent,
                       CWOverrideRedirect | CWBackPixel | CWEventMask, &a);
  XMapWindow(d_, win_);
  Atom sel = XInternAtom(d_, "_NET_SYSTEM_TRAY_S0", False);
  XSetSelectionOwner(d_, sel, win_, CurrentTime);
  // Announced only after the selection is owned, so a client that reacts by looking up the owner
  // finds win_.
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = root_;
  ev.xclient.message_type = XInternAtom(d_, "MANAGER", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = CurrentTime;
  ev.xclient.data.l[1] = static_cast<long>(sel);
  ev.xclient.data.l[2] = static_cast<long>(win_);
  XSendEvent(d_, root_, False, StructureNotifyMask, &ev);
  XSync(d_, False);
  t_ = std::thread([this] { Loop(); });
}

TrayHost::~TrayHost() {
  stop_ = true;
  // Joined before the display closes, because Loop still uses d_.
  if (t_.joinable()) t_.join();
  if (d_) XCloseDisplay(d_);
}

::Window TrayHost::Docked() {
  std::lock_guard<std::mutex> l(m_);
  return docked_;
}

void TrayHost::Loop() {
  Atom opcode = XInternAtom(d_, "_NET_SYSTEM_TRAY_OPCODE", False);
  int fd = ConnectionNumber(d_);
  while (!stop_) {
    pollfd p{fd, POLLIN, 0};
    // The 20 ms limit lets the loop notice stop_ even when no event arrives.
    poll(&p, 1, 20);
    std::lock_guard<std::mutex> l(m_);
    while (XPending(d_)) {
      XEvent ev;
      XNextEvent(d_, &ev);
      if (ev.type == ClientMessage && ev.xclient.message_type == opcode && ev.xclient.data.l[1] == 0) {
        // Dock: the icon goes into the tray's window and shows.
        docked_ = static_cast<::Window>(ev.xclient.data.l[2]);
        XReparentWindow(d_, docked_, win_, 0, 0);
        XMapWindow(d_, docked_);
      }
    }
    XFlush(d_);
  }
}
