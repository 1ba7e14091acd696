// Platform-only services of the display back ends: choosing the desktop, the
// desktop's clipboard, and the notification-area icons (Shell_NotifyIcon) as
// tests and the toolkit's tray-icon class see them.
#pragma once

#include "../win/types.h"

#include <string>
#include <vector>

namespace tav {

// Chooses the back end once per process: the X11 display when DISPLAY names
// a server that answers, the headless one otherwise (logged). The program
// calls it at start-up; tests stay headless unless they call it.
// Returns true when windows show on a real display.
TAVAPI bool StartDesktopDisplay();
// Opens the X11 back end on the named display (null: DISPLAY) and installs
// it; false (logged) when the server does not answer.
TAVAPI bool StartX11Display(const char* name = nullptr);
// Removes the X11 back end again (windows stay in the window manager).
TAVAPI void StopX11Display();
// True while the X11 back end is installed.
TAVAPI bool X11DisplayActive();
// Waits until the X11 back end has shown everything asked of it so far
// (windows, shapes, pixels), so a screenshot sees it; false on time-out or
// without the X11 back end.
TAVAPI bool X11DisplaySync(DWORD timeoutMs = 2000);

// ---- the desktop clipboard ----
// The process's clipboard hands its text to the desktop (other programs
// paste it); without a real display nothing happens.
TAVAPI void DesktopClipboardOffer(const std::u16string& text);
// Another program of the desktop owns the clipboard now (copied after us).
TAVAPI bool DesktopClipboardForeign();
// The text another program offers, asked for within timeoutMs; false when
// there is none, no display, or this process owns the clipboard.
TAVAPI bool DesktopClipboardText(std::u16string* text, DWORD timeoutMs = 1000);

// ---- notification-area icons ----
struct TrayIconInfo {
  HWND hwnd = nullptr;
  UINT id = 0;
  UINT callbackMessage = 0;
  HICON icon = nullptr;
  std::u16string tip;
  UINT version = 0;        // NOTIFYICON_VERSION_4 changes the callback's arguments
  bool hidden = false;     // NIS_HIDDEN
  bool shown = false;      // a desktop tray shows it (false headless or with no tray)
};
TAVAPI std::vector<TrayIconInfo> TrayIcons();
// The user clicked (or moved over) an icon: mouseMessage is WM_LBUTTONDOWN,
// WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MOUSEMOVE...
// at the screen point; posts the icon's callback message as the shell does.
// False when there is no such icon.
TAVAPI bool TrayIconEvent(HWND hwnd, UINT id, UINT mouseMessage, POINT screen);

}  // namespace tav
