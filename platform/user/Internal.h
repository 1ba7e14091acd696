// Internal state of the window manager: the window table, window classes and
// the per-thread message queues. Everything here is guarded by the one user
// lock (Lock()); window procedures always run with the lock released.
#pragma once

#include "win/kernel.h"
#include "win/sync.h"
#include "win/gdi.h"
#include "win/user.h"
#include "tav/surface.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tav::user {

using Clock = std::chrono::steady_clock;
using u16 = std::u16string;

std::recursive_mutex& Lock();
using Guard = std::lock_guard<std::recursive_mutex>;

DWORD ThreadId();
DWORD NowMs();  // milliseconds of the monotonic clock, as in MSG::time

u16 ClassKey(LPCWSTR name);  // "#<atom>" for atoms, the name folded to upper case otherwise

struct WndClass {
  ATOM atom = 0;
  u16 name;  // as registered
  WNDCLASSEXW wc{};
  std::vector<BYTE> extra;  // class extra bytes
  bool system = false;      // built into the window manager (dialogs, fallback controls)
};

struct Queue;

struct Window {
  HWND hwnd = nullptr;
  WndClass* cls = nullptr;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  u16 text;
  Window* parent = nullptr;           // null for top-level and message-only windows
  HWND owner = nullptr;               // owner of a top-level window
  std::vector<Window*> children;      // z-order, topmost first
  RECT rcWindow{};                    // in the parent's client coordinates (screen for top-level)
  RECT rcClient{};                    // same coordinates
  LONG_PTR id = 0;                    // control id of a child, or the menu of a top-level window
  LONG_PTR userData = 0;
  std::vector<BYTE> extra;            // window extra bytes (dialogs keep DWLP_* here)
  HINSTANCE inst = nullptr;
  DWORD tid = 0;
  std::shared_ptr<Queue> queue;
  std::map<u16, HANDLE> props;
  bool messageOnly = false;
  bool destroying = false;
  bool created = false;               // WM_NCCREATE has been answered
  int showState = SW_SHOWNORMAL;      // SW_SHOWNORMAL, SW_SHOWMINIMIZED or SW_SHOWMAXIMIZED
  RECT restoreRect{};                 // the window rectangle to restore to
  // Region of the window for drawing and hit testing, in window coordinates.
  HRGN rgn = nullptr;
  // Layered windows.
  BYTE alpha = 255;
  COLORREF colorKey = 0;
  DWORD layeredFlags = 0;
  bool perPixelAlpha = false;
  // Painting: the bounding rectangle of the update region, in client coordinates.
  bool updatePending = false;
  RECT update{};
  bool erasePending = false;
  bool ncPaintPending = false;
  bool internalPaint = false;
  bool redrawOff = false;             // WM_SETREDRAW FALSE
  // Dialog state (DefDlgProc).
  bool isDialog = false;
  bool dialogEnded = false;
  INT_PTR dialogResult = 0;
  HWND dialogFocus = nullptr;         // control to give the focus back to
  int defId = IDOK;
  HFONT font = nullptr;
  HMENU menu = nullptr;
  HMENU sysMenu = nullptr;            // the window's own copy of the window menu
  UINT sysGrayed = 0;                 // window-menu items greyed for the window's state
  HICON iconBig = nullptr;
  HICON iconSmall = nullptr;
  // The pixels of a top-level window (its whole window rectangle); children
  // draw into their top-level window's surface.
  tav::Surface* surface = nullptr;
};

struct SentMessage {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT result = 0;
  bool done = false;
  bool replied = false;
  bool notify = false;               // SendNotifyMessage: nobody waits
  std::shared_ptr<Queue> sender;     // null for notifications
};

struct RawInput {
  enum Kind { MouseMove, MouseButton, MouseWheel, Key, Char } kind;
  POINT pt{};          // screen point for mouse input
  int button = 0;      // 0 left, 1 right, 2 middle
  bool down = false;
  bool textFollows = false;  // keys: the characters come as Char input
  UINT vk = 0;
  WCHAR ch = 0;
  int wheel = 0;
  DWORD time = 0;
};

struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT elapse;
  TIMERPROC proc;
  Clock::time_point due;
  bool system = false;  // internal timer (mouse hover), handled inside the queue
};

// One thread's queue. Its own mutex guards the lists; the user lock guards
// window state. The two are never taken in the order queue-then-user.
struct Queue {
  DWORD tid = 0;
  std::mutex m;
  std::condition_variable cv;
  std::deque<MSG> posted;
  std::deque<RawInput> input;
  std::deque<std::shared_ptr<SentMessage>> sent;
  std::vector<Timer> timers;
  bool quit = false;
  int quitCode = 0;
  bool alive = true;
  DWORD changed = 0;               // QS_* bits that arrived since the last look
  HANDLE wakeEvent = nullptr;      // kernel event set when something arrives, for MsgWait
  std::vector<std::shared_ptr<SentMessage>> receiving;  // sent messages being handled, innermost last
  MSG last{};                      // the message last retrieved (GetMessagePos/Time)
  int paintCount = 0;              // windows of the thread with a pending paint

  void Wake(DWORD bits);           // with m held
};

// The calling thread's queue, made on first use.
std::shared_ptr<Queue> CurrentQueue();
std::shared_ptr<Queue> QueueOf(DWORD tid);  // null when that thread has no queue

// Window table. Get() returns null for handles that are not windows.
Window* Get(HWND hwnd);
Window* GetOrFail(HWND hwnd);  // sets ERROR_INVALID_WINDOW_HANDLE
std::vector<Window*>& TopLevels();  // z-order of the desktop's children, topmost first
HWND DesktopHwnd();
bool IsDescendant(Window* ancestor, Window* w);

// Geometry helpers (lock held).
POINT ClientOriginOnScreen(Window* w);
POINT WindowOriginOnScreen(Window* w);
RECT WindowRectOnScreen(Window* w);
RECT ClientRectOnScreen(Window* w);
bool EffectivelyVisible(Window* w);
bool PointInWindowShape(Window* w, POINT screen);  // window rectangle and region

// Calls a window procedure of the calling thread's window.
LRESULT CallProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Message machinery.
void PostToQueue(const std::shared_ptr<Queue>& q, const MSG& m);
void PostInput(const std::shared_ptr<Queue>& q, const RawInput& in);
bool ServeSentMessages(const std::shared_ptr<Queue>& q);  // true when it handled any
void NotePaintChanged(Window* w);  // wakes the owner thread for WM_PAINT
void RemoveWindowTimers(HWND hwnd);
void TranslateInput(const std::shared_ptr<Queue>& q, const RawInput& in);  // in Input.cpp
void CheckHover(const std::shared_ptr<Queue>& q);                          // in Input.cpp
bool NextHoverDue(Clock::time_point* due);                                  // in Input.cpp

// Window destruction bookkeeping for focus, capture and activation (Input.cpp).
void ForgetWindowInput(HWND hwnd);

// A window's paint state (Paint.cpp).
bool FindPaintWindow(const std::shared_ptr<Queue>& q, HWND filter, HWND* out);
void InvalidateWhole(Window* w, bool erase, bool frame);
int FillClientWithBrush(HWND hwnd, HDC dc, HBRUSH brush);
void DefaultCtlColors(HDC dc, UINT msg);

// Window surfaces (Surfaces.cpp). A DC of a window draws into the surface of
// its top-level window at the window's place, clipped to what of the window
// shows: its ancestors' client areas, its siblings above (WS_CLIPSIBLINGS),
// its children (WS_CLIPCHILDREN, client DCs) and the top-level region.
struct DcArea {
  HWND hwnd = nullptr;
  HWND top = nullptr;
  RECT area{};  // the window or client area, in the top-level surface's pixels
};
// A DC on hwnd (client or whole window), clipped further to extra (client
// coordinates) when given. Null when hwnd is no window.
HDC MakeWindowDC(HWND hwnd, bool window, const RECT* extra);
// Ends a DC made by MakeWindowDC; false when it was not one.
bool EndWindowDC(HDC dc);
HWND WindowOfDC(HDC dc);
void FreeSurface(Window* w);  // lock held

// Back end notifications (Display.cpp).
void NotifyTopLevelChanged(HWND hwnd);

// Non-client defaults (DefWindow.cpp).
void DefaultNcCalcSize(Window* w, RECT* r);  // lock held
LRESULT DefaultHitTest(HWND hwnd, POINT screen);
void RunMoveSizeLoop(HWND hwnd, UINT cmd, POINT start);

ATOM RegisterSystemClass(LPCWSTR name, WNDPROC proc, UINT style, int wndExtra, ATOM atom);
// Internal message: destroy a window on its own thread.
constexpr UINT kMsgDestroyOnOwner = 0x03FF;

// Dialog support (Dialog.cpp).
bool IsDialogWindow(HWND hwnd);
HWND FallbackControlClassFor(LPCWSTR cls);

// Standard sizes of the headless screen and the frame metrics.
constexpr int kCaption = 20;
constexpr int kBorder = 1;
// The fixed (dialog) frame is one pixel, a flat outline: the skinned windows
// add five pixels of their own on each side and place their caption buttons'
// hit boxes six pixels in from the client edge, where they are drawn.
constexpr int kFixedFrame = 1;
constexpr int kSizeFrame = 4;
constexpr int kEdge = 2;
constexpr int kMenu = 20;
constexpr int kScroll = 17;

// A reserved bit of a key message's lParam: the characters of the key were
// queued as WM_CHAR already, so TranslateMessage adds none.
constexpr LPARAM kKeyTextFollows = 1 << 25;

// Mouse button state of the injected input, and the cursor position.
struct InputState {
  POINT cursor{640, 512};
  bool buttons[3] = {false, false, false};     // as injected (the asynchronous state)
  bool msgButtons[3] = {false, false, false};  // as of the input turned into messages so far
  BYTE keys[256] = {};
  HWND capture = nullptr;
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND foreground = nullptr;
  HWND lastMouseWindow = nullptr;
  HCURSOR cursorShape = nullptr;
  int cursorCount = 0;
  HWND lockUpdate = nullptr;
  // Double clicks.
  DWORD lastDownTime = 0;
  int lastDownButton = -1;
  POINT lastDownPt{};
  HWND lastDownWindow = nullptr;
  UINT lastDownHit = 0;
};
InputState& Input();  // lock held

// Windows of other processes (SharedWindows.cpp): a top-level window of the
// class that another process shared, or null; whether a handle is such a
// window's; a message sent or posted to it (false when it cannot be reached
// or the message may not cross).
HWND FindSharedWindow(LPCWSTR cls);
bool IsSharedHandle(HWND hwnd);
bool CallShared(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool post, LRESULT* result);

}  // namespace tav::user
