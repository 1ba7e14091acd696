// Focus, activation, capture, cursors, mouse tracking, key state, and the
// turning of injected hardware input into window messages.
#include "Internal.h"
#include "tav/user.h"
#include "tav/resources.h"

#include <algorithm>
#include <cstdlib>

namespace tav::user {

// The state is created on first use and never deleted, so code that runs during exit can still
// reach it. The accessor takes no lock; locking is left to the caller.
InputState& Input() {
  static InputState* s = new InputState;
  return *s;
}

namespace {

// There is one tracking request for the whole process. A null hwnd means none is pending, and
// hoverDue and hoverPt count only while TME_HOVER is set.
struct Tracking {
  HWND hwnd = nullptr;
  DWORD flags = 0;  // TME_HOVER | TME_LEAVE | TME_NONCLIENT
  DWORD hoverTime = 400;
  Clock::time_point hoverDue;
  POINT hoverPt{};
};

Tracking& Track() {
  static Tracking* t = new Tracking;
  return *t;
}

// Reads msgButtons rather than buttons, so a message reports the state at its own place in the
// input order. After InjectClick, the WM_LBUTTONDOWN still carries MK_LBUTTON although buttons[0]
// is already false.
WPARAM KeyStateFlags() {
  auto& in = Input();
  WPARAM f = 0;
  if (in.msgButtons[0]) f |= MK_LBUTTON;
  if (in.msgButtons[1]) f |= MK_RBUTTON;
  if (in.msgButtons[2]) f |= MK_MBUTTON;
  if (in.keys[VK_SHIFT] & 0x80) f |= MK_SHIFT;
  if (in.keys[VK_CONTROL] & 0x80) f |= MK_CONTROL;
  return f;
}

// The new message goes ahead of those already posted. Wake is called with the queue's mutex held,
// as in TrackMouseEvent.
void PostFront(const std::shared_ptr<Queue>& q, const MSG& m) {
  std::lock_guard<std::mutex> l(q->m);
  q->posted.push_front(m);
  q->Wake(QS_INPUT);
}

void PostBack(HWND hwnd, UINT msg, WPARAM w, LPARAM l) { PostMessageW(hwnd, msg, w, l); }

// Leave and hover bookkeeping when the mouse is over (target, hit).
void UpdateTracking(HWND target, LRESULT hit, POINT pt) {
  // The window and message are noted under the lock and posted after it is released.
  HWND leaveTo = nullptr;
  UINT leaveMsg = 0;
  {
    Guard g(Lock());
    auto& t = Track();
    if (t.hwnd && (t.flags & TME_LEAVE)) {
      bool nc = t.flags & TME_NONCLIENT;
      // A client request also ends when the mouse moves onto the same window's frame, and a
      // non-client one when it enters the client area.
      bool still = target == t.hwnd && (nc ? hit != HTCLIENT : hit == HTCLIENT);
      if (!still) {
        leaveTo = t.hwnd;
        leaveMsg = nc ? WM_NCMOUSELEAVE : WM_MOUSELEAVE;
        t.flags &= ~TME_LEAVE;
        // The hover request goes with the leave, or a hover could still be reported for a window
        // the mouse has left.
        t.flags &= ~TME_HOVER;
      }
    }
    if (t.hwnd && (t.flags & TME_HOVER) && target == t.hwnd) {
      // Jitter of up to 2 pixels on either axis does not restart the wait. With hoverPt at
      // (100,100), a move to (102,98) changes nothing, while (103,100) becomes the new anchor and
      // sets a new due time.
      if (std::abs(pt.x - t.hoverPt.x) > 2 || std::abs(pt.y - t.hoverPt.y) > 2) {
        t.hoverPt = pt;
        t.hoverDue = Clock::now() + std::chrono::milliseconds(t.hoverTime);
      }
    }
    if (!(t.flags & (TME_LEAVE | TME_HOVER))) t.hwnd = nullptr;
  }
  if (leaveTo) PostBack(leaveTo, leaveMsg, 0, 0);
}

}  // namespace

// Posts a hover message once its time has come, but only for the thread that owns the tracked
// window; for other queues the request stays pending. A hover fires once: the flag is cleared
// before posting, and the window must call TrackMouseEvent again for another.
void CheckHover(const std::shared_ptr<Queue>& q) {
  HWND h = nullptr;
  POINT pt{};
  bool nc = false;
  {
    Guard g(Lock());
    auto& t = Track();
    if (!t.hwnd || !(t.flags & TME_HOVER) || Clock::now() < t.hoverDue) return;
    Window* w = Get(t.hwnd);
    if (!w || w->tid != q->tid) return;
    h = t.hwnd;
    pt = Input().cursor;
    nc = t.flags & TME_NONCLIENT;
    t.flags &= ~TME_HOVER;
    if (!(t.flags & TME_LEAVE)) t.hwnd = nullptr;
    // WM_MOUSEHOVER takes client coordinates; the non-client message keeps screen coordinates.
    if (!nc) {
      POINT o = ClientOriginOnScreen(w);
      pt.x -= o.x;
      pt.y -= o.y;
    }
  }
  if (nc) PostBack(h, WM_NCMOUSEHOVER, HTCLIENT, MAKELPARAM(pt.x, pt.y));
  else PostBack(h, WM_MOUSEHOVER, KeyStateFlags(), MAKELPARAM(pt.x, pt.y));
}

// On false, *due is left unwritten. On true the time may already have passed, and the tracked
// window may belong to any thread.
bool NextHoverDue(Clock::time_point* due) {
  Guard g(Lock());
  auto& t = Track();
  if (!t.hwnd || !(t.flags & TME_HOVER)) return false;
  *due = t.hoverDue;
  return true;
}

// Drops each reference to the window held here, so later input is not routed to a dead handle. It
// sends no messages, so the window gets no WM_KILLFOCUS or WM_CAPTURECHANGED from this.
void ForgetWindowInput(HWND hwnd) {
  Guard g(Lock());
  auto& in = Input();
  if (in.focus == hwnd) in.focus = nullptr;
  if (in.capture == hwnd) in.capture = nullptr;
  if (in.active == hwnd) in.active = nullptr;
  if (in.foreground == hwnd) in.foreground = nullptr;
  if (in.lastMouseWindow == hwnd) in.lastMouseWindow = nullptr;
  if (in.lastDownWindow == hwnd) in.lastDownWindow = nullptr;
  if (in.lockUpdate == hwnd) in.lockUpdate = nullptr;
  if (Track().hwnd == hwnd) Track() = Tracking{};
}

// Turns one raw event into a message on q. The target is chosen now, not at injection, so a focus
// or capture change made while handling earlier input steers this event. A key whose target, or a
// mouse event whose capture window, belongs to another thread by now is dropped.
void TranslateInput(const std::shared_ptr<Queue>& q, const RawInput& in) {
  if (in.kind == RawInput::Key || in.kind == RawInput::Char) {
    HWND target;
    {
      Guard g(Lock());
      auto& st = Input();
      if (in.kind == RawInput::Key) {
        // Recorded before the target is checked, so the key state is kept even when no window
        // receives the message.
        st.keys[in.vk & 0xFF] = in.down ? 0x80 : 0;
        // Left and right variants also set the generic key, which is the one KeyStateFlags and the
        // Alt test below read.
        if (in.vk == VK_LSHIFT || in.vk == VK_RSHIFT) st.keys[VK_SHIFT] = st.keys[in.vk];
        if (in.vk == VK_LCONTROL || in.vk == VK_RCONTROL) st.keys[VK_CONTROL] = st.keys[in.vk];
        if (in.vk == VK_LMENU || in.vk == VK_RMENU) st.keys[VK_MENU] = st.keys[in.vk];
      }
      target = st.focus ? st.focus : st.active;
      Window* w = Get(target);
      if (!w || w->tid != q->tid) return;
    }
    MSG m{};
    m.hwnd = target;
    m.time = in.time;
    if (in.kind == RawInput::Char) {
      m.message = WM_CHAR;
      m.wParam = in.ch;
      m.lParam = 1;
    } else {
      bool alt = GetKeyState(VK_MENU) < 0;
      // VK_MENU is named separately because its release has already cleared the state, so alt is
      // false by then, yet WM_SYSKEYUP is still due.
      bool sys = (alt && in.vk != VK_MENU) || in.vk == VK_F10 || (in.vk == VK_MENU);
      m.message = in.down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
      m.wParam = in.vk;
      // Repeat count 1 in the low word, the key code in bits 16 to 23, Alt in bit 29, and bits 30
      // and 31 set on release. Key 0x41 without Alt or following text gives 0x00410001 down and
      // 0xC0410001 up.
      m.lParam = 1 | ((in.vk & 0xFF) << 16) | (alt ? (1 << 29) : 0) | (in.down ? 0 : 0xC0000000u) |
                 (in.textFollows ? kKeyTextFollows : 0);
    }
    PostFront(q, m);
    return;
  }

  // Mouse.
  POINT pt = in.pt;
  HWND capture;
  {
    Guard g(Lock());
    // The button state messages report follows the input as it is turned
    // into messages, not as it was injected.
    if (in.kind == RawInput::MouseButton) Input().msgButtons[in.button] = in.down;
    capture = Input().capture;
    if (capture && Get(capture) && Get(capture)->tid != q->tid) return;
  }
  // A capture window gets the event wherever the mouse is, with no hit test, and always as a
  // client message. Its client coordinates can therefore be negative.
  HWND target = capture ? capture : WindowFromPoint(pt);
  if (!target) {
    // With no window under the mouse, a pending leave request still has to be answered.
    UpdateTracking(nullptr, HTNOWHERE, pt);
    return;
  }
  LRESULT hit = capture ? HTCLIENT : SendMessageW(target, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
  // A handler run by SendMessageW may destroy the window, so the handle is checked again after
  // these calls.
  if (!IsWindow(target)) return;
  UINT base = 0;  // message of a left button; right and middle are offset
  if (in.kind == RawInput::MouseMove) base = WM_MOUSEMOVE;
  else if (in.kind == RawInput::MouseWheel) base = WM_MOUSEWHEEL;
  else base = in.down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
  UINT msg = base;
  // The messages of successive buttons are 3 apart: WM_LBUTTONDOWN is 0x201, so button 1 gives
  // 0x204 and button 2 gives 0x207.
  if (in.kind == RawInput::MouseButton) msg = base + 3 * in.button;

  // A disabled window (the owner of a modal dialog) takes no clicks.
  HWND top = GetAncestor(target, GA_ROOT);
  // Both are tested because a child can be enabled while its top-level window is disabled. Moves
  // and wheel turns stop here too; only a press beeps.
  if (!IsWindowEnabled(target) || !IsWindowEnabled(top)) {
    if (in.kind == RawInput::MouseButton && in.down) MessageBeep(0);
    return;
  }

  if (!capture && in.kind != RawInput::MouseWheel)
    SendMessageW(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(hit, msg));
  if (!IsWindow(target)) return;

  // The window is asked only when the press would change the active window. A reply of 0 counts as
  // MA_ACTIVATE.
  if (in.kind == RawInput::MouseButton && in.down && GetActiveWindow() != top) {
    LRESULT r = SendMessageW(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), MAKELPARAM(hit, msg));
    if (r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT || r == 0) {
      if (!(GetWindowLongW(top, GWL_EXSTYLE) & WS_EX_NOACTIVATE)) SetActiveWindow(top);
    }
    // Only this press is swallowed; its release is a separate event and is still translated.
    if (r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT) return;
    if (!IsWindow(target)) return;
  }

  // Double clicks: same button, window and hit code, quickly and nearby.
  if (in.kind == RawInput::MouseButton && in.down) {
    Guard g(Lock());
    auto& st = Input();
    bool dbl = st.lastDownButton == in.button && st.lastDownWindow == target &&
               st.lastDownHit == static_cast<UINT>(hit) && in.time - st.lastDownTime <= GetDoubleClickTime() &&
               std::abs(pt.x - st.lastDownPt.x) <= 2 && std::abs(pt.y - st.lastDownPt.y) <= 2;
    Window* w = Get(target);
    bool classDbl = w && (w->cls->wc.style & CS_DBLCLKS);
    // On the frame a double click needs no class style; in the client area the class must have
    // CS_DBLCLKS.
    if (dbl && (hit != HTCLIENT || classDbl)) {
      msg = WM_LBUTTONDBLCLK + 3 * in.button;
      // No button is -1, so a third quick press is a plain down that starts a new pair: down,
      // double, down, double.
      st.lastDownButton = -1;
    } else {
      st.lastDownButton = in.button;
      st.lastDownWindow = target;
      st.lastDownHit = static_cast<UINT>(hit);
      st.lastDownTime = in.time;
      st.lastDownPt = pt;
    }
  }

  if (in.kind == RawInput::MouseMove) UpdateTracking(target, hit, pt);

  MSG m{};
  m.hwnd = target;
  m.time = in.time;
  m.pt = pt;
  if (in.kind == RawInput::MouseWheel) {
    HWND focus = GetFocus();
    // The wheel goes to the focus window, though the checks above were made on the window under
    // the mouse. Its position stays in screen coordinates.
    m.hwnd = focus ? focus : target;
    m.message = WM_MOUSEWHEEL;
    m.wParam = MAKEWPARAM(KeyStateFlags(), in.wheel);
    m.lParam = MAKELPARAM(pt.x, pt.y);
  } else if (hit == HTCLIENT) {
    POINT c = pt;
    ScreenToClient(target, &c);
    m.message = msg;
    m.wParam = KeyStateFlags();
    m.lParam = MAKELPARAM(static_cast<SHORT>(c.x), static_cast<SHORT>(c.y));
  } else {
    // Non-client messages run parallel to the client ones: WM_LBUTTONDOWN, 0x201, becomes 0xA1
    // (0x201 - 0x200 + 0xA0). Here wParam carries the hit code instead of key flags.
    m.message = msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    m.wParam = static_cast<WPARAM>(hit);
    m.lParam = MAKELPARAM(pt.x, pt.y);
  }
  {
    Guard g(Lock());
    Input().lastMouseWindow = target;
  }
  PostFront(q, m);
}

}  // namespace tav::user

using namespace tav::user;

namespace {

// Only the thread is chosen here, from the capture window or the first matching top-level window;
// TranslateInput finds the exact target later. Windows both layered and transparent are passed
// over, so the mouse reaches what lies beneath. On null the callers drop the event.
std::shared_ptr<Queue> QueueForMouse(POINT pt) {
  HWND h = nullptr;
  {
    Guard g(Lock());
    auto& in = Input();
    if (in.capture && Get(in.capture)) {
      h = in.capture;
    } else {
      for (Window* w : TopLevels())
        if ((w->style & WS_VISIBLE) && PointInWindowShape(w, pt) &&
            !((w->exStyle & WS_EX_TRANSPARENT) && (w->exStyle & WS_EX_LAYERED))) {
          h = w->hwnd;
          break;
        }
    }
    if (h) return Get(h)->queue;
  }
  return nullptr;
}

// With no focus or active window the key goes to the calling thread's queue, where TranslateInput
// still records its state.
std::shared_ptr<Queue> QueueForKeys() {
  Guard g(Lock());
  auto& in = Input();
  HWND h = in.focus ? in.focus : in.active;
  Window* w = Get(h);
  return w ? w->queue : CurrentQueue();
}

// The handle is just an address in a static array, so an id gives the same handle on each call.
HCURSOR SystemCursor(LPCWSTR id) {
  static HICON__ cursors[32];
  ULONG_PTR n = reinterpret_cast<ULONG_PTR>(id);
  if (n < 32512 || n >= 32512 + 200) return nullptr;
  return &cursors[(n - 32512) % 32];
}

}  // namespace

void tav::InjectMouseMove(int x, int y) {
  RawInput in{RawInput::MouseMove};
  in.pt = {x, y};
  in.time = NowMs();
  {
    Guard g(Lock());
    // The position changes at injection, so GetCursorPos reports it before any WM_MOUSEMOVE is
    // handled.
    Input().cursor = in.pt;
  }
  if (auto q = QueueForMouse(in.pt)) PostInput(q, in);
}

void tav::InjectMouseButton(MouseButton b, bool down) {
  RawInput in{RawInput::MouseButton};
  in.button = static_cast<int>(b);
  in.down = down;
  in.time = NowMs();
  {
    Guard g(Lock());
    in.pt = Input().cursor;
    // GetAsyncKeyState sees this at once; msgButtons follows only when TranslateInput reaches the
    // event.
    Input().buttons[in.button] = down;
  }
  if (auto q = QueueForMouse(in.pt)) PostInput(q, in);
}

void tav::InjectMouseWheel(int delta) {
  RawInput in{RawInput::MouseWheel};
  in.wheel = delta;
  in.time = NowMs();
  {
    Guard g(Lock());
    in.pt = Input().cursor;
  }
  if (auto q = QueueForMouse(in.pt)) PostInput(q, in);
}

void tav::InjectClick(int x, int y, MouseButton b) {
  // The move must come first, since InjectMouseButton takes its position from the stored cursor.
  InjectMouseMove(x, y);
  InjectMouseButton(b, true);
  InjectMouseButton(b, false);
}

void tav::InjectKey(UINT vk, bool down, bool textFollows) {
  RawInput in{RawInput::Key};
  in.vk = vk;
  in.down = down;
  in.textFollows = textFollows;
  in.time = NowMs();
  PostInput(QueueForKeys(), in);
}

void tav::InjectKeyStroke(UINT vk) {
  InjectKey(vk, true);
  InjectKey(vk, false);
}

// Sends one event per UTF-16 unit, so a surrogate pair arrives as two WM_CHAR messages. Null or
// empty text sends nothing.
void tav::InjectText(LPCWSTR text) {
  for (; text && *text; ++text) {
    RawInput in{RawInput::Char};
    in.ch = *text;
    in.time = NowMs();
    PostInput(QueueForKeys(), in);
  }
}

extern "C" {

HWND GetFocus() {
  Guard g(Lock());
  return Input().focus;
}

// Returns the previous focus, so null can mean either failure or that nothing had it. Messages are
// sent with the lock released, since handlers may call back into these functions.
HWND SetFocus(HWND hwnd) {
  HWND old;
  if (hwnd) {
    if (!IsWindow(hwnd)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    HWND top = GetAncestor(hwnd, GA_ROOT);
    // Activation comes first because SetActiveWindow clears a focus that lies in another top-level
    // window. A hidden top-level window is not activated.
    if (GetActiveWindow() != top && IsWindowVisible(top)) SetActiveWindow(top);
  }
  {
    Guard g(Lock());
    old = Input().focus;
    if (old == hwnd) return old;
    Input().focus = hwnd;
  }
  if (old && IsWindow(old)) SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  {
    Guard g(Lock());
    // The WM_KILLFOCUS handler may have moved the focus; sending WM_SETFOCUS now would tell a
    // window it has a focus it already lost.
    if (Input().focus != hwnd) return old;  // changed again meanwhile
  }
  if (hwnd && IsWindow(hwnd)) SendMessageW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetActiveWindow() {
  Guard g(Lock());
  return Input().active;
}

// A child stands for its top-level window. The old window is told first, then the new one is
// raised and told. Null deactivates and clears the focus but leaves the foreground window as it
// was.
HWND SetActiveWindow(HWND hwnd) {
  if (hwnd) hwnd = GetAncestor(hwnd, GA_ROOT);
  if (hwnd && !IsWindow(hwnd)) return nullptr;
  HWND old;
  {
    Guard g(Lock());
    old = Input().active;
    if (old == hwnd) return old;
    Input().active = hwnd;
    if (hwnd) Input().foreground = hwnd;
  }
  if (old && IsWindow(old)) {
    SendMessageW(old, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(hwnd));
    SendMessageW(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old)), reinterpret_cast<LPARAM>(hwnd));
  }
  if (!hwnd) {
    HWND f = GetFocus();
    if (f) SetFocus(nullptr);
    return old;
  }
  {
    Guard g(Lock());
    // The old window's handlers may have activated something else, in which case that newer change
    // stands.
    if (Input().active != hwnd) return old;
  }
  // SWP_NOACTIVATE because activation is already being carried out here.
  SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SendMessageW(hwnd, WM_NCACTIVATE, TRUE, reinterpret_cast<LPARAM>(old));
  SendMessageW(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, IsIconic(hwnd)), reinterpret_cast<LPARAM>(old));
  // Focus left in another top-level window goes.
  HWND f = GetFocus();
  if (f && GetAncestor(f, GA_ROOT) != hwnd) SetFocus(nullptr);
  return old;
}

// The result says only that the handle was valid, not that the window ended up active.
BOOL SetForegroundWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return FALSE;
  SetActiveWindow(hwnd);
  return TRUE;
}

HWND GetForegroundWindow() {
  Guard g(Lock());
  return Input().foreground;
}

HWND GetCapture() {
  Guard g(Lock());
  return Input().capture;
}

HWND SetCapture(HWND hwnd) {
  HWND old;
  {
    Guard g(Lock());
    if (hwnd && !Get(hwnd)) return nullptr;
    old = Input().capture;
    Input().capture = hwnd;
  }
  // The display and the losing window hear of it only on a real change, and after the lock is
  // released.
  if (old != hwnd) tav::Display().CaptureChanged(hwnd);
  if (old && old != hwnd && IsWindow(old))
    SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

BOOL ReleaseCapture() {
  HWND old;
  {
    Guard g(Lock());
    old = Input().capture;
    // Cleared before WM_CAPTURECHANGED is sent, so a handler that calls ReleaseCapture again finds
    // no capture and sends nothing more.
    Input().capture = nullptr;
  }
  if (old) tav::Display().CaptureChanged(nullptr);
  if (old && IsWindow(old)) SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT tme) {
  if (!tme || tme->cbSize < sizeof(TRACKMOUSEEVENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  bool leaveNow = false;
  {
    Guard g(Lock());
    auto& t = Track();
    // A query only fills in the caller's structure and leaves the request as it is.
    if (tme->dwFlags & TME_QUERY) {
      tme->hwndTrack = t.hwnd;
      tme->dwFlags = t.hwnd ? t.flags : 0;
      tme->dwHoverTime = t.hoverTime;
      return TRUE;
    }
    Window* w = GetOrFail(tme->hwndTrack);
    if (!w) return FALSE;
    if (tme->dwFlags & TME_CANCEL) {
      // Cancelling for a window that is not being tracked changes nothing and still succeeds.
      if (t.hwnd == tme->hwndTrack) {
        t.flags &= ~(tme->dwFlags & (TME_HOVER | TME_LEAVE));
        if (!(t.flags & (TME_HOVER | TME_LEAVE))) t = Tracking{};
      }
      return TRUE;
    }
    POINT cur = Input().cursor;
    bool nc = tme->dwFlags & TME_NONCLIENT;
    RECT area = nc ? WindowRectOnScreen(w) : ClientRectOnScreen(w);
    bool over = PtInRect(&area, cur);
    if (nc) {
      RECT cl = ClientRectOnScreen(w);
      over = over && !PtInRect(&cl, cur);
    }
    // The mouse is already outside, so the leave message is posted at once and nothing is
    // recorded, not even a hover asked for in the same call.
    if ((tme->dwFlags & TME_LEAVE) && !over) {
      leaveNow = true;
    } else {
      // For the same window new flags add to the old ones, so separate hover and leave calls
      // combine; another window replaces the request.
      if (t.hwnd != tme->hwndTrack) t = Tracking{};
      t.hwnd = tme->hwndTrack;
      t.flags |= tme->dwFlags & (TME_HOVER | TME_LEAVE | TME_NONCLIENT);
      if (tme->dwFlags & TME_HOVER) {
        t.hoverTime = tme->dwHoverTime == HOVER_DEFAULT ? 400 : tme->dwHoverTime;
        t.hoverPt = cur;
        t.hoverDue = Clock::now() + std::chrono::milliseconds(t.hoverTime);
        // The queue's mutex is taken inside Lock(). Taking the two in the opposite order elsewhere
        // could deadlock.
        std::lock_guard<std::mutex> l(w->queue->m);
        w->queue->Wake(QS_TIMER);
      }
    }
  }
  if (leaveNow)
    PostMessageW(tme->hwndTrack, (tme->dwFlags & TME_NONCLIENT) ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
  return TRUE;
}

BOOL _TrackMouseEvent(LPTRACKMOUSEEVENT tme) { return TrackMouseEvent(tme); }

// Buttons come from msgButtons because TranslateInput does not enter them in keys. Only the high
// bit is reported, with no toggle state.
SHORT GetKeyState(int vk) {
  Guard g(Lock());
  auto& in = Input();
  if (vk == VK_LBUTTON) return in.msgButtons[0] ? SHORT(0x8000) : 0;
  if (vk == VK_RBUTTON) return in.msgButtons[1] ? SHORT(0x8000) : 0;
  if (vk == VK_MBUTTON) return in.msgButtons[2] ? SHORT(0x8000) : 0;
  return (in.keys[vk & 0xFF] & 0x80) ? SHORT(0x8000) : 0;
}

// Buttons are read as injected, ahead of their messages; other keys have one state, updated in
// TranslateInput. The inner block frees the lock before GetKeyState takes it.
SHORT GetAsyncKeyState(int vk) {
  {
    Guard g(Lock());
    auto& in = Input();
    if (vk == VK_LBUTTON) return in.buttons[0] ? SHORT(0x8000) : 0;
    if (vk == VK_RBUTTON) return in.buttons[1] ? SHORT(0x8000) : 0;
    if (vk == VK_MBUTTON) return in.buttons[2] ? SHORT(0x8000) : 0;
  }
  return GetKeyState(vk);
}

BOOL GetCursorPos(LPPOINT pt) {
  if (!pt) return FALSE;
  Guard g(Lock());
  *pt = Input().cursor;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  // Going through injection also queues a mouse move for the window there.
  tav::InjectMouseMove(x, y);
  return TRUE;
}

HCURSOR SetCursor(HCURSOR c) {
  HCURSOR old;
  {
    Guard g(Lock());
    old = Input().cursorShape;
    Input().cursorShape = c;
  }
  if (old != c) tav::Display().CursorChanged(c);
  return old;
}

HCURSOR GetCursor() {
  Guard g(Lock());
  return Input().cursorShape;
}

// Returns the new count, so calls nest: two hides need two shows to get back.
int ShowCursor(BOOL show) {
  Guard g(Lock());
  return show ? ++Input().cursorCount : --Input().cursorCount;
}

HCURSOR LoadCursorW(HINSTANCE inst, LPCWSTR name) {
  // Without a module only integer ids are known; a string name then gives null.
  if (!inst && IS_INTRESOURCE(name)) return SystemCursor(name);
  if (inst) return tav::LoadIconResource(inst, name, true, 0, 0);
  return nullptr;
}

HICON LoadIconW(HINSTANCE inst, LPCWSTR name) {
  if (inst) return tav::LoadIconResource(inst, name, false, 0, 0);
  static HICON__ icons[8];
  if (!inst && IS_INTRESOURCE(name)) {
    ULONG_PTR n = reinterpret_cast<ULONG_PTR>(name);
    // Ids 32512 to 32519 map to the eight slots; 32520 gives null.
    if (n >= 32512 && n < 32520) return &icons[n - 32512];
  }
  return nullptr;
}

BOOL DestroyIcon(HICON) { return TRUE; }
BOOL DestroyCursor(HCURSOR) { return TRUE; }

// In milliseconds; TranslateInput accepts a second press at exactly 500.
UINT GetDoubleClickTime() { return 500; }

BOOL MessageBeep(UINT) { return TRUE; }

BOOL FlashWindow(HWND hwnd, BOOL) { return IsWindow(hwnd); }

}  // extern "C"
