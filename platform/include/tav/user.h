// Platform-only services of the window manager: the display back-end seam,
// input injection for tests and hooks that let tests answer modal boxes.
// The system's own code never includes this header.
#pragma once

#include "../win/user.h"

#include <functional>
#include <string>
#include <vector>

namespace tav {

struct Surface;

// What the window manager tells a display back end, and asks of it. The
// headless back end is the default: a fixed screen of 1280 x 1024 pixels whose
// work area leaves a 40-pixel task bar strip at the bottom (0, 0, 1280, 984).
// A back end that shows real windows (X11) installs itself with
// SetDisplayBackend and feeds the user's input through the Inject* calls.
class TAVAPI DisplayBackend {
 public:
  virtual ~DisplayBackend();
  virtual SIZE ScreenSize() = 0;
  virtual RECT WorkArea() = 0;
  // A top-level window appeared, moved, changed size, region, alpha or
  // visibility; the back end reads the state through the window calls.
  virtual void TopLevelChanged(HWND hwnd) {}
  // A top-level window was destroyed.
  virtual void TopLevelDestroyed(HWND hwnd) {}
  // Pixels of a top-level window changed (after painting).
  virtual void TopLevelPainted(HWND hwnd, const RECT& windowArea) {}
  // The cursor shape changed.
  virtual void CursorChanged(HCURSOR cursor) {}
  // The mouse capture went to hwnd (null: released); a real display grabs
  // the pointer so that the capture sees moves outside its windows.
  virtual void CaptureChanged(HWND hwnd) {}
};

// What a back end shows of a top-level window, read at one moment under the
// window manager's lock.
struct TopLevelInfo {
  RECT rect{};               // window rectangle on the screen
  DWORD style = 0;
  DWORD exStyle = 0;
  bool visible = false;
  bool minimized = false;
  bool active = false;       // the active window of the window manager
  HWND owner = nullptr;
  // Layered windows: constant alpha and colour key as set, or a per-pixel
  // picture (UpdateLayeredWindow).
  bool layered = false;
  bool perPixelAlpha = false;
  BYTE alpha = 255;
  COLORREF colorKey = 0;
  DWORD layeredFlags = 0;
  // The window region in window coordinates; hasRegion false: the whole rectangle.
  bool hasRegion = false;
  std::vector<RECT> region;
  std::u16string text;
};
// False when hwnd is not a top-level window.
TAVAPI bool GetTopLevelInfo(HWND hwnd, TopLevelInfo* info);
// The visible top-level windows, topmost first.
TAVAPI std::vector<HWND> TopLevelOrder();

// The pixels of a top-level window, its whole window rectangle (children
// draw into it); null for child and message-only windows. Valid until the
// window goes or changes size; read on the window's thread or after it painted.
TAVAPI Surface* WindowSurface(HWND topLevel);
// The screen as the headless display shows it: the visible top-level windows
// bottom to top, shaped by their regions, layered ones blended by their alpha
// (constant or per pixel) or colour key. The caller frees it (DestroySurface).
TAVAPI Surface* ComposeScreen();
TAVAPI bool SaveScreenPng(const std::string& path);

// The headless back end (platform/display).
TAVAPI DisplayBackend& HeadlessDisplay();
// The back end in use; never null (the headless one when none is set).
TAVAPI DisplayBackend& Display();
// Installs a back end (null: back to the headless one). The caller keeps ownership.
TAVAPI void SetDisplayBackend(DisplayBackend* backend);

// ---- windows of other processes ----
// Lets other processes of the user under the same root find this top-level
// window with FindWindow (by class, no title) and send or post it messages
// from WM_USER up with integer parameters, as a program's second start
// reaches its first instance. The window stops being shared when it is
// destroyed. False when it cannot be shared.
TAVAPI bool ShareWindow(HWND hwnd);
TAVAPI void UnshareWindow(HWND hwnd);

// ---- input injection ----
// Input goes to the window under the point (or the window with the capture,
// or the focus for keys) and is queued on that window's thread as hardware
// input: it is turned into messages when that thread pumps its queue.
enum class MouseButton { Left = 0, Right = 1, Middle = 2 };
TAVAPI void InjectMouseMove(int x, int y);
TAVAPI void InjectMouseButton(MouseButton button, bool down);
TAVAPI void InjectMouseWheel(int delta);
// Move, press and release at a screen point.
TAVAPI void InjectClick(int x, int y, MouseButton button = MouseButton::Left);
// With textFollows, the key's characters come separately (InjectText, as a
// desktop's input method gives them) and TranslateMessage makes none.
TAVAPI void InjectKey(UINT vk, bool down, bool textFollows = false);
// Down and up of one virtual key.
TAVAPI void InjectKeyStroke(UINT vk);
// Characters (WM_CHAR through key strokes where the character has a key).
TAVAPI void InjectText(LPCWSTR text);

// Runs the calling thread's messages until its queue is empty (timers that are
// due included). Returns the number of messages dispatched.
TAVAPI int PumpPendingMessages();
// Pumps the calling thread's messages for about ms milliseconds, or until
// done() says so (checked after every message and at least every 5 ms).
TAVAPI bool PumpMessagesUntil(const std::function<bool()>& done, DWORD ms);

// ---- hooks for tests ----
// Answers every MessageBox/AfxMessageBox without showing it while set; an
// answer of 0 lets the box show as usual.
using MessageBoxHook = std::function<int(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)>;
TAVAPI void SetMessageBoxHook(MessageBoxHook hook);
// Called on the dialog's thread every time a modal dialog (dialog box or
// message box) has been shown and is about to run its loop.
using ModalDialogHook = std::function<void(HWND dialog)>;
TAVAPI void SetModalDialogHook(ModalDialogHook hook);

// Called on the creating thread for every new window, after the window exists
// and before it receives WM_NCCREATE (the MFC layer attaches its objects here).
using WindowCreationHook = void (*)(HWND hwnd, const CREATESTRUCTW* cs);
TAVAPI void SetWindowCreationHook(WindowCreationHook hook);

// Called for every window of the process just before it is freed, after
// WM_NCDESTROY (the MFC layer drops its temporary objects here).
using WindowFreedHook = void (*)(HWND hwnd);
TAVAPI void SetWindowFreedHook(WindowFreedHook hook);

// The last message box shown (text, caption, type) and how it was answered,
// for tests that check what a box said.
struct MessageBoxRecord {
  std::u16string text;
  std::u16string caption;
  UINT type = 0;
  int answer = 0;
};
TAVAPI MessageBoxRecord LastMessageBox();

// The buttons a message box of the given MB_ type shows, in order (ids).
TAVAPI int MessageBoxButtons(UINT type, int* ids, int max);

}  // namespace tav

// C-style name of the message-box hook, as other areas call it.
inline void TavSetMessageBoxHook(tav::MessageBoxHook hook) { tav::SetMessageBoxHook(std::move(hook)); }
