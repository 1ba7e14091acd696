// The window table, window classes, creation and destruction, window data.
#include "Internal.h"
#include "win/menu.h"
#include "tav/user.h"
#include "win/kernel.h"

#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <unordered_map>

namespace tav::user {

// Keeps the process's windows, window classes and registered messages in one set of tables behind
// a single recursive lock, which lets functions that hold it call each other. The handle map owns
// each window; parents, children and the top-level list are plain pointers into it. Code here
// looks a handle up under the lock, copies what it needs, and lets the lock go before it sends a
// message or calls a window procedure. Handlers may destroy windows, so the handle is looked up
// again afterwards. A window belongs to the thread that created it, and its destruction is handed
// to that thread.
std::recursive_mutex& Lock() {
  static std::recursive_mutex m;
  return m;
}

// Asks the kernel once per thread and caches the answer. The id is stored in each window at
// creation, and comparing it with this value tells whether the caller owns the window.
DWORD ThreadId() {
  thread_local DWORD id = static_cast<DWORD>(syscall(SYS_gettid));
  return id;
}

// The monotonic clock does not jump when the wall clock is set. 5 s and 250000000 ns give 5250.
// The 64-bit result is cut to 32 bits and so wraps after about 49.7 days; compare times by
// unsigned subtraction, not by order.
DWORD NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<DWORD>(ts.tv_sec * 1000ull + ts.tv_nsec / 1000000);
}

static char16_t Upper(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }

// Makes the lookup key shared by classes, registered messages and window properties. Strings are
// folded to upper case for ASCII letters only, so "Button" and "BUTTON" share a key. An integer
// name becomes its decimal text: 0xC001 gives "#49153", the same key as that string itself. The
// do-while makes zero give "#0" instead of a bare "#".
u16 ClassKey(LPCWSTR name) {
  if (IS_INTRESOURCE(name)) {
    return u"#" + [](unsigned v) {
      std::u16string s;
      do { s.insert(s.begin(), char16_t(u'0' + v % 10)); v /= 10; } while (v);
      return s;
    }(static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(name)));
  }
  u16 k;
  for (LPCWSTR p = name; *p; ++p) k.push_back(Upper(*p));
  return k;
}

namespace {

struct Tables {
  std::unordered_map<uintptr_t, std::unique_ptr<Window>> windows;
  std::map<u16, std::unique_ptr<WndClass>> classes;  // by ClassKey of the name
  // Points into objects owned by the classes map. Both entries must go together, the atom first,
  // because the atom is read from the class object that the other erase frees.
  std::map<ATOM, WndClass*> atoms;
  std::vector<Window*> topLevels;
  std::map<u16, UINT> registeredMessages;
  // Grows by 4 per window (0x10010, 0x10014, ...) and is never turned back, so a handle kept after
  // its window died does not soon name a new one. The start lies above 0x10000, which DesktopHwnd
  // uses without a table entry.
  uintptr_t nextHandle = 0x10010;
  ATOM nextAtom = 0xC000;
  UINT nextMessage = 0xC000;
  // Weak, so the table does not keep a queue alive: the thread's holder and its windows own it.
  // QueueOf turns an entry into an owning pointer before use.
  std::map<DWORD, std::weak_ptr<Queue>> queues;
};

Tables& T() {
  static Tables* t = new Tables;  // lives to the end of the process: threads may outlive statics
  return *t;
}

// Set per thread, so it runs only for windows created by the thread that installed it. The freed
// hook below is shared by the process and runs on whichever thread frees the window, hence the
// atomic.
thread_local tav::WindowCreationHook t_creationHook = nullptr;
std::atomic<tav::WindowFreedHook> g_freedHook{nullptr};

// Destroys the windows of a thread that ends, and fails the senders that wait on it.
struct ThreadQueueHolder {
  std::shared_ptr<Queue> q;
  ~ThreadQueueHolder() {
    if (!q) return;
    std::vector<HWND> mine;
    {
      // Only windows without a parent are collected, since DestroyWindow takes their children
      // along. Handles are copied first because destruction sends messages and changes the very
      // map being walked. One that has already gone as another's owned window just makes
      // DestroyWindow return FALSE.
      Guard g(Lock());
      for (auto& [h, w] : T().windows)
        if (w->tid == q->tid && !w->parent) mine.push_back(w->hwnd);
    }
    for (HWND h : mine) DestroyWindow(h);
    std::deque<std::shared_ptr<SentMessage>> pending;
    {
      // The queue is marked dead and its backlog taken under one hold of its mutex, so nobody who
      // takes that mutex can see a dead queue with these messages still in it.
      std::lock_guard<std::mutex> l(q->m);
      q->alive = false;
      pending.swap(q->sent);
      q->timers.clear();
    }
    for (auto& s : pending) {
      if (!s->sender) continue;
      // The flag is set under the sender's own mutex, so the wakeup cannot fall between the
      // sender's test of it and its wait. Messages without a sender have nobody waiting and are
      // dropped.
      std::lock_guard<std::mutex> l(s->sender->m);
      s->done = true;
      s->sender->cv.notify_all();
    }
    Guard g(Lock());
    T().queues.erase(q->tid);
  }
};
thread_local ThreadQueueHolder t_queue;

}  // namespace

// Bits add up in changed until someone clears them. There are two ways to wake because a thread
// may sleep on the condition variable or on the event handle; the event exists only once
// CurrentQueue has made it.
void Queue::Wake(DWORD bits) {
  changed |= bits;
  cv.notify_all();
  if (wakeEvent) SetEvent(wakeEvent);
}

// Creates the calling thread's queue on first use; later calls return the thread-local pointer
// without taking the lock. The event is manual-reset, so it stays signalled until reset
// explicitly. At thread end the holder's destructor shuts the queue down.
std::shared_ptr<Queue> CurrentQueue() {
  if (!t_queue.q) {
    auto q = std::make_shared<Queue>();
    q->tid = ThreadId();
    q->wakeEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    Guard g(Lock());
    T().queues[q->tid] = q;
    t_queue.q = q;
  }
  return t_queue.q;
}

// Asking for the own thread creates its queue if needed. For another thread the result is null
// when it never made a queue or its queue is gone, so callers must test it.
std::shared_ptr<Queue> QueueOf(DWORD tid) {
  if (tid == ThreadId()) return CurrentQueue();
  Guard g(Lock());
  auto it = T().queues.find(tid);
  return it == T().queues.end() ? nullptr : it->second.lock();
}

// Call with the lock held, and use the pointer only while holding it: once the lock is released
// another thread may free the window. A missing window is not reported through SetLastError;
// GetOrFail does that.
Window* Get(HWND hwnd) {
  if (!hwnd) return nullptr;
  auto& ws = T().windows;
  auto it = ws.find(reinterpret_cast<uintptr_t>(hwnd));
  return it == ws.end() ? nullptr : it->second.get();
}

Window* GetOrFail(HWND hwnd) {
  Window* w = Get(hwnd);
  if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

std::vector<Window*>& TopLevels() { return T().topLevels; }

HWND DesktopHwnd() { return reinterpret_cast<HWND>(uintptr_t(0x10000)); }

// Strict: a window is not its own descendant, and a null window gives false. SetParent tests for
// the window itself separately.
bool IsDescendant(Window* ancestor, Window* w) {
  for (Window* p = w ? w->parent : nullptr; p; p = p->parent)
    if (p == ancestor) return true;
  return false;
}

// The procedure is copied under the lock but called without it, so it may block, send messages or
// destroy its own window. A window that no longer exists yields 0, and one without a procedure
// gets the default handling.
LRESULT CallProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc;
  {
    Guard g(Lock());
    Window* w = Get(hwnd);
    if (!w) return 0;
    proc = w->proc;
  }
  return proc ? proc(hwnd, msg, wParam, lParam) : DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Needs the lock held by the caller. Integer names are looked up by atom, strings by their folded
// key.
static WndClass* FindClass(LPCWSTR name, HINSTANCE inst) {
  auto& t = T();
  if (IS_INTRESOURCE(name)) {
    auto it = t.atoms.find(static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name)));
    return it == t.atoms.end() ? nullptr : it->second;
  }
  auto it = t.classes.find(ClassKey(name));
  return it == t.classes.end() ? nullptr : it->second.get();
}

// Classes of the window manager itself (dialogs, and controls no one else registered).
ATOM RegisterSystemClass(LPCWSTR name, WNDPROC proc, UINT style, int wndExtra, ATOM atom) {
  Guard g(Lock());
  auto& t = T();
  u16 key = ClassKey(name);
  if (t.classes.count(key)) return t.classes[key]->atom;
  auto c = std::make_unique<WndClass>();
  c->name = name;
  c->wc.cbSize = sizeof(WNDCLASSEXW);
  c->wc.style = style;
  c->wc.lpfnWndProc = proc;
  c->wc.cbWndExtra = wndExtra;
  // Points into the class's own string. This stays valid when the unique_ptr moves into the map,
  // because the object itself does not move. The same holds in RegisterClassExW, where the
  // caller's buffer may vanish after the call.
  c->wc.lpszClassName = c->name.c_str();
  c->wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  c->system = true;
  c->atom = atom ? atom : t.nextAtom++;
  ATOM a = c->atom;
  t.atoms[a] = c.get();
  t.classes[key] = std::move(c);
  return a;
}

}  // namespace tav::user

using namespace tav::user;

void tav::SetWindowCreationHook(WindowCreationHook hook) { t_creationHook = hook; }
void tav::SetWindowFreedHook(WindowFreedHook hook) { g_freedHook = hook; }

extern "C" {

ATOM RegisterClassExW(const WNDCLASSEXW* wc) {
  if (!wc || !wc->lpszClassName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Guard g(Lock());
  auto& t = T();
  u16 key = ClassKey(wc->lpszClassName);
  auto it = t.classes.find(key);
  if (it != t.classes.end()) {
    // Only a class marked system may be replaced; a second registration of an ordinary class
    // fails. Names that differ only in ASCII case count as the same class.
    if (!it->second->system) {
      SetLastError(ERROR_CLASS_ALREADY_EXISTS);
      return 0;
    }
    // A real implementation of a built-in fallback class replaces it.
    t.atoms.erase(it->second->atom);
    t.classes.erase(it);
  }
  auto c = std::make_unique<WndClass>();
  c->wc = *wc;
  // An integer name has no text, so the class is named by its key, such as "#123". GetClassNameW
  // and UnregisterClassW can then treat it like any other name.
  c->name = IS_INTRESOURCE(wc->lpszClassName) ? key : u16(wc->lpszClassName);
  c->wc.lpszClassName = c->name.c_str();
  c->wc.lpszMenuName = nullptr;
  c->extra.assign(std::max(0, wc->cbClsExtra), 0);
  c->atom = t.nextAtom++;
  ATOM a = c->atom;
  t.atoms[a] = c.get();
  t.classes[key] = std::move(c);
  return a;
}

ATOM RegisterClassW(const WNDCLASSW* wc) {
  if (!wc) return 0;
  WNDCLASSEXW ex{};
  ex.cbSize = sizeof ex;
  ex.style = wc->style;
  ex.lpfnWndProc = wc->lpfnWndProc;
  ex.cbClsExtra = wc->cbClsExtra;
  ex.cbWndExtra = wc->cbWndExtra;
  ex.hInstance = wc->hInstance;
  ex.hIcon = wc->hIcon;
  ex.hCursor = wc->hCursor;
  ex.hbrBackground = wc->hbrBackground;
  ex.lpszMenuName = wc->lpszMenuName;
  ex.lpszClassName = wc->lpszClassName;
  return RegisterClassExW(&ex);
}

// Built-in classes are reported as if they did not exist. A class with living windows is refused
// because each window holds a plain pointer to it.
BOOL UnregisterClassW(LPCWSTR name, HINSTANCE) {
  Guard g(Lock());
  WndClass* c = FindClass(name, nullptr);
  if (!c || c->system) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  for (auto& [h, w] : T().windows)
    if (w->cls == c) {
      SetLastError(1412 /* ERROR_CLASS_HAS_WINDOWS */);
      return FALSE;
    }
  T().atoms.erase(c->atom);
  T().classes.erase(ClassKey(c->name.c_str()));
  return TRUE;
}

BOOL GetClassInfoExW(HINSTANCE inst, LPCWSTR name, WNDCLASSEXW* wc) {
  Guard g(Lock());
  WndClass* c = FindClass(name, inst);
  if (!c) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  // The structure is copied, but its lpszClassName still points into the class and is valid only
  // as long as the class stays registered. The nonzero atom serves as the TRUE result.
  if (wc) *wc = c->wc;
  return c->atom;
}

BOOL GetClassInfoW(HINSTANCE inst, LPCWSTR name, WNDCLASSW* wc) {
  WNDCLASSEXW ex{};
  BOOL ok = GetClassInfoExW(inst, name, &ex);
  if (ok && wc) {
    wc->style = ex.style;
    wc->lpfnWndProc = ex.lpfnWndProc;
    wc->cbClsExtra = ex.cbClsExtra;
    wc->cbWndExtra = ex.cbWndExtra;
    wc->hInstance = ex.hInstance;
    wc->hIcon = ex.hIcon;
    wc->hCursor = ex.hCursor;
    wc->hbrBackground = ex.hbrBackground;
    wc->lpszMenuName = ex.lpszMenuName;
    wc->lpszClassName = ex.lpszClassName;
  }
  return ok;
}

int GetClassNameW(HWND hwnd, LPWSTR buf, int max) {
  Guard g(Lock());
  Window* w = GetOrFail(hwnd);
  if (!w || !buf || max <= 0) return 0;
  // Leaves room for the terminator and returns the length without it: "Button" with max 4 gives
  // "But" and 3.
  int n = std::min<int>(max - 1, static_cast<int>(w->cls->name.size()));
  std::copy_n(w->cls->name.data(), n, buf);
  buf[n] = 0;
  return n;
}

ULONG_PTR GetClassLongPtrW(HWND hwnd, int index) {
  Guard g(Lock());
  Window* w = GetOrFail(hwnd);
  if (!w) return 0;
  auto& wc = w->cls->wc;
  switch (index) {
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(wc.hbrBackground);
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(wc.hCursor);
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(wc.hIcon);
    case GCLP_HICONSM: return reinterpret_cast<ULONG_PTR>(wc.hIconSm);
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(wc.lpfnWndProc);
    case GCL_STYLE: return wc.style;
  }
  // Other indexes are byte offsets into the class's extra bytes. With 16 extra bytes and 8-byte
  // values, 0 to 8 are accepted and 9 gives 0. The sign is tested first because the sum is
  // unsigned: -8 plus 8 would wrap to 0 and pass. memcpy allows offsets that are not aligned.
  if (index >= 0 && index + sizeof(ULONG_PTR) <= w->cls->extra.size()) {
    ULONG_PTR v;
    std::memcpy(&v, w->cls->extra.data() + index, sizeof v);
    return v;
  }
  return 0;
}

// Changes the class, so windows that read the value through it see the change at once.
// GCLP_WNDPROC is different: each window copied the procedure at creation, so only windows created
// later get the new one. Returns the previous value.
ULONG_PTR SetClassLongPtrW(HWND hwnd, int index, LONG_PTR value) {
  Guard g(Lock());
  Window* w = GetOrFail(hwnd);
  if (!w) return 0;
  ULONG_PTR old = GetClassLongPtrW(hwnd, index);
  auto& wc = w->cls->wc;
  switch (index) {
    case GCLP_HBRBACKGROUND: wc.hbrBackground = reinterpret_cast<HBRUSH>(value); break;
    case GCLP_HCURSOR: wc.hCursor = reinterpret_cast<HCURSOR>(value); break;
    case GCLP_HICON: wc.hIcon = reinterpret_cast<HICON>(value); break;
    case GCLP_HICONSM: wc.hIconSm = reinterpret_cast<HICON>(value); break;
    case GCLP_WNDPROC: wc.lpfnWndProc = reinterpret_cast<WNDPROC>(value); break;
    case GCL_STYLE: wc.style = static_cast<UINT>(value); break;
    default:
      if (index >= 0 && index + sizeof(ULONG_PTR) <= w->cls->extra.size())
        std::memcpy(w->cls->extra.data() + index, &value, sizeof value);
  }
  return old;
}

// The same name, ignoring ASCII case, gives the same number for the life of the process, so
// separate parts of a program can agree on a message by name alone.
UINT RegisterWindowMessageW(LPCWSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Guard g(Lock());
  auto& t = T();
  u16 key = ClassKey(name);
  auto it = t.registeredMessages.find(key);
  if (it != t.registeredMessages.end()) return it->second;
  UINT m = t.nextMessage++;
  t.registeredMessages[key] = m;
  return m;
}

// Works in three stages: the window is entered in the tables under the lock, then it is taken
// through its creation messages without the lock, and last it is shown. Any handler may destroy
// the window on the way, which is why IsWindow is asked again between the steps.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int cx,
                     int cy, HWND parentHwnd, HMENU menu, HINSTANCE inst, LPVOID param) {
  HWND hwnd;
  CREATESTRUCTW cs{};
  {
    Guard g(Lock());
    WndClass* cls = FindClass(className, inst);
    // Fallback controls are tried only after a failed lookup, so a class the program registered
    // itself takes precedence. An atom has no name to choose a fallback by.
    if (!cls && !IS_INTRESOURCE(className)) {
      FallbackControlClassFor(className);
      cls = FindClass(className, inst);
    }
    if (!cls) {
      SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
      return nullptr;
    }
    // A message-only window gets neither a parent nor a place in the top-level list. It lives only
    // in the handle map, so enumeration skips it and FindWindowExW must scan for it.
    bool messageOnly = parentHwnd == HWND_MESSAGE;
    Window* parent = nullptr;
    if (parentHwnd && !messageOnly && parentHwnd != DesktopHwnd()) {
      parent = Get(parentHwnd);
      if (!parent) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
      }
    }
    if ((style & WS_CHILD) && !parent && !messageOnly) {
      SetLastError(1406 /* ERROR_TLW_WITH_WSCHILD */);
      return nullptr;
    }
    auto& t = T();
    auto w = std::make_unique<Window>();
    w->hwnd = reinterpret_cast<HWND>(t.nextHandle);
    t.nextHandle += 4;
    w->cls = cls;
    w->proc = cls->wc.lpfnWndProc;
    // Visibility is held back until the creation messages are done, so that ShowWindow at the end
    // makes a real change from hidden to shown. The handlers still see the requested style, since
    // cs carries the caller's value.
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    if (!(style & WS_CHILD)) {
      // Overlapped windows always have a caption and clip their siblings.
      if (!(style & WS_POPUP)) w->style |= WS_CAPTION | WS_CLIPSIBLINGS;
      w->style |= WS_CLIPSIBLINGS;
    }
    // WS_CAPTION consists of two bits, one of which is WS_BORDER, so the comparison needs both; a
    // window with just a border does not get the raised edge here.
    if ((w->style & WS_CAPTION) == WS_CAPTION || (exStyle & WS_EX_DLGMODALFRAME) || (style & WS_THICKFRAME))
      w->exStyle |= WS_EX_WINDOWEDGE;
    w->text = windowName && !IS_INTRESOURCE(windowName) ? windowName : u"";
    w->inst = inst;
    w->tid = ThreadId();
    w->queue = CurrentQueue();
    w->messageOnly = messageOnly;
    // Zeroed, with room for three more pointer-sized values than the class asked for. With
    // cbWndExtra 0 and 8-byte values, the offsets 0, 8 and 16 are therefore valid for
    // GetWindowLongPtrW.
    w->extra.assign(std::max(0, cls->wc.cbWndExtra) + 3 * sizeof(LONG_PTR), 0);
    // The menu argument has two meanings: for a child it is the control id, for other windows a
    // menu handle. The parent argument likewise becomes a real parent only for a child, and an
    // owner otherwise.
    if (style & WS_CHILD) {
      w->id = reinterpret_cast<LONG_PTR>(menu);
      w->parent = parent;
    } else {
      w->menu = menu;
      if (parent) {
        // The owner of a top-level window is the top-level ancestor of the given window.
        Window* o = parent;
        while (o->parent) o = o->parent;
        w->owner = o->hwnd;
      }
      w->parent = nullptr;
    }
    // Default positions for overlapped windows.
    if (!(style & WS_CHILD)) {
      // The default in x decides for y too, and cx for cy: x = CW_USEDEFAULT with y = 100 gives
      // 26, 26. For child windows the same pairs become zero.
      if (x == CW_USEDEFAULT) {
        x = 26;
        y = 26;
      }
      if (cx == CW_USEDEFAULT) {
        cx = 800;
        cy = 600;
      }
    } else {
      if (x == CW_USEDEFAULT) x = y = 0;
      if (cx == CW_USEDEFAULT) cx = cy = 0;
    }
    w->rcWindow = {x, y, x + cx, y + cy};
    w->rcClient = w->rcWindow;
    w->restoreRect = w->rcWindow;
    hwnd = w->hwnd;
    Window* raw = w.get();
    t.windows[reinterpret_cast<uintptr_t>(hwnd)] = std::move(w);
    if (raw->parent) {
      // A new child goes below its siblings: creation order is tab order.
      raw->parent->children.push_back(raw);
    } else if (!messageOnly) {
      auto& tl = t.topLevels;
      if (exStyle & WS_EX_TOPMOST) {
        tl.insert(tl.begin(), raw);
      } else {
        // The list runs from top to bottom with topmost windows first. A normal window goes in
        // front of the first one that is not topmost: with topmost A and normal B, a new C gives
        // A, C, B.
        auto pos = std::find_if(tl.begin(), tl.end(), [](Window* o) { return !(o->exStyle & WS_EX_TOPMOST); });
        tl.insert(pos, raw);
      }
    }
    cs.lpCreateParams = param;
    cs.hInstance = inst;
    cs.hMenu = menu;
    cs.hwndParent = parentHwnd;
    cs.x = x;
    cs.y = y;
    cs.cx = cx;
    cs.cy = cy;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
  }
  // Runs once the handle is usable but before the window gets its first message, and outside the
  // lock, so the hook can already look the window up or replace its procedure.
  if (t_creationHook) t_creationHook(hwnd, &cs);

  // WM_GETMINMAXINFO for sizable and overlapped windows.
  if ((style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD))) {
    MINMAXINFO mmi{};
    mmi.ptMaxSize = {GetSystemMetrics(SM_CXMAXIMIZED), GetSystemMetrics(SM_CYMAXIMIZED)};
    mmi.ptMaxPosition = {-kSizeFrame, -kSizeFrame};
    mmi.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXIMIZED) + 24, GetSystemMetrics(SM_CYMAXIMIZED) + 24};
    SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    // The handler may have changed the limits, which are applied only to sizable windows. A width
    // of 50 with a minimum of 120 becomes 120; left and top stay. cs is updated too, so that
    // WM_NCCREATE and WM_CREATE report the real size.
    if (IsWindow(hwnd) && (style & WS_THICKFRAME)) {
      Guard g(Lock());
      Window* w = Get(hwnd);
      int wcx = std::clamp<int>(w->rcWindow.right - w->rcWindow.left, mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x);
      int wcy = std::clamp<int>(w->rcWindow.bottom - w->rcWindow.top, mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y);
      w->rcWindow.right = w->rcWindow.left + wcx;
      w->rcWindow.bottom = w->rcWindow.top + wcy;
      cs.cx = wcx;
      cs.cy = wcy;
    }
  }

  // The two creation messages refuse in different ways: WM_NCCREATE by returning 0, WM_CREATE by
  // returning -1. The window is destroyed in both cases unless the handler has already done so.
  if (!SendMessageW(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    SetLastError(1 /* creation refused */);
    return nullptr;
  }
  if (!IsWindow(hwnd)) return nullptr;
  {
    Guard g(Lock());
    Get(hwnd)->created = true;
  }
  // Client area from WM_NCCALCSIZE.
  {
    RECT r;
    {
      Guard g(Lock());
      r = Get(hwnd)->rcWindow;
    }
    NCCALCSIZE_PARAMS p{};
    // With wParam FALSE the message carries a single RECT: the window rectangle goes in and the
    // client rectangle comes back in the same place. A local copy is used because the lock cannot
    // be held while the handler runs.
    p.rgrc[0] = r;
    SendMessageW(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&p.rgrc[0]));
    Guard g(Lock());
    if (Window* w = Get(hwnd)) w->rcClient = p.rgrc[0];
  }
  if (SendMessageW(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    return nullptr;
  }
  if (!IsWindow(hwnd)) return nullptr;
  // The first WM_SIZE and WM_MOVE.
  {
    RECT rc, rw;
    {
      Guard g(Lock());
      Window* w = Get(hwnd);
      rc = w->rcClient;
      rw = w->rcWindow;
    }
    (void)rw;
    // WM_SIZE carries the client size and WM_MOVE the client origin, each packed as two 16-bit
    // halves: 800 by 600 travels as 0x02580320.
    SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.right - rc.left, rc.bottom - rc.top));
    SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(rc.left, rc.top));
  }
  if ((style & WS_CHILD) && !(exStyle & WS_EX_NOPARENTNOTIFY) && parentHwnd) {
    SendMessageW(parentHwnd, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, LOWORD(reinterpret_cast<ULONG_PTR>(menu))),
                 reinterpret_cast<LPARAM>(hwnd));
  }
  if (!IsWindow(hwnd)) return nullptr;
  if (style & WS_MINIMIZE) ShowWindow(hwnd, SW_SHOWMINIMIZED);
  else if (style & WS_MAXIMIZE) ShowWindow(hwnd, SW_SHOWMAXIMIZED);
  if (style & WS_VISIBLE) {
    // A minimized or maximized window has already been through ShowWindow above. Another SW_SHOW
    // is avoided and only the visible bit is made sure of.
    bool minmax = style & (WS_MINIMIZE | WS_MAXIMIZE);
    if (!minmax) ShowWindow(hwnd, (style & WS_CHILD) ? SW_SHOW : SW_SHOW);
    else {
      Guard g(Lock());
      if (Window* w = Get(hwnd)) w->style |= WS_VISIBLE;
    }
  }
  if (!(style & WS_CHILD)) tav::user::NotifyTopLevelChanged(hwnd);
  return hwnd;
}


}  // extern "C"

namespace {

// Tells parents before their children. The child handles are read after the parent's handler has
// run, so children it destroyed are not visited again, and the walk ends if the window itself is
// gone.
void SendDestroyTree(HWND hwnd) {
  SendMessageW(hwnd, WM_DESTROY, 0, 0);
  std::vector<HWND> kids;
  {
    Guard g(Lock());
    Window* w = Get(hwnd);
    if (!w) return;
    for (Window* c : w->children) kids.push_back(c->hwnd);
  }
  for (HWND c : kids) SendDestroyTree(c);
}

// Runs in the opposite order to SendDestroyTree: children are freed completely before the parent
// gets WM_NCDESTROY. Their handles are copied because each child removes itself from the parent's
// list as it goes.
void FreeTree(HWND hwnd) {
  std::vector<HWND> kids;
  {
    Guard g(Lock());
    Window* w = Get(hwnd);
    if (!w) return;
    for (Window* c : w->children) kids.push_back(c->hwnd);
  }
  for (HWND c : kids) FreeTree(c);
  SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
  RemoveWindowTimers(hwnd);
  ForgetWindowInput(hwnd);
  HMENU sysMenu = nullptr;
  {
    Guard g(Lock());
    Window* w = Get(hwnd);
    if (!w) return;
    // A window waiting for paint counts once in its queue, whichever of the two flags is set, so
    // one is taken off even if both are. The queue's mutex is taken inside the table lock here;
    // taking them the other way round elsewhere could deadlock.
    if (w->updatePending || w->internalPaint) {
      std::lock_guard<std::mutex> l(w->queue->m);
      w->queue->paintCount--;
    }
    if (w->parent) {
      auto& v = w->parent->children;
      v.erase(std::remove(v.begin(), v.end(), w), v.end());
    } else {
      auto& v = T().topLevels;
      v.erase(std::remove(v.begin(), v.end(), w), v.end());
    }
    // Owners are kept as handles, so windows that still name this one are cleared to keep a dead
    // handle from staying behind.
    for (auto& [h, o] : T().windows)
      if (o->owner == hwnd) o->owner = nullptr;
    // Saved because the erase below frees the window object, after which w must not be touched.
    // The menu is then destroyed outside the lock.
    sysMenu = w->sysMenu;
    FreeSurface(w);
    T().windows.erase(reinterpret_cast<uintptr_t>(hwnd));
  }
  if (sysMenu) DestroyMenu(sysMenu);
  tav::UnshareWindow(hwnd);
  if (auto hook = g_freedHook.load()) hook(hwnd);
}

}  // namespace

extern "C" {

BOOL DestroyWindow(HWND hwnd) {
  DWORD tid;
  bool topLevel, visible, child;
  HWND parent = nullptr;
  int id = 0;
  DWORD exStyle;
  {
    Guard g(Lock());
    Window* w = GetOrFail(hwnd);
    if (!w) return FALSE;
    // Handlers often call DestroyWindow again while the window is being torn down. The flag makes
    // such nested calls succeed without starting over.
    if (w->destroying) return TRUE;
    tid = w->tid;
    topLevel = !w->parent;
    child = w->style & WS_CHILD;
    visible = w->style & WS_VISIBLE;
    exStyle = w->exStyle;
    if (w->parent) parent = w->parent->hwnd;
    id = static_cast<int>(w->id);
  }
  // Another thread's window is destroyed by its owner, so its handlers run on the thread they
  // belong to. The destroying flag is not yet set at this point: if it were, a DestroyWindow call
  // over there would return at the test above and do nothing.
  if (tid != ThreadId()) return static_cast<BOOL>(SendMessageW(hwnd, kMsgDestroyOnOwner, 0, 0));
  {
    Guard g(Lock());
    Get(hwnd)->destroying = true;
  }
  // Owned windows go first.
  if (topLevel) {
    std::vector<HWND> owned;
    {
      Guard g(Lock());
      for (auto& [h, o] : T().windows)
        if (o->owner == hwnd && !o->destroying) owned.push_back(o->hwnd);
    }
    for (HWND o : owned) DestroyWindow(o);
  }
  if (child && parent && !(exStyle & WS_EX_NOPARENTNOTIFY))
    SendMessageW(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, id), reinterpret_cast<LPARAM>(hwnd));
  if (visible && IsWindow(hwnd))
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
  if (!IsWindow(hwnd)) return TRUE;
  SendDestroyTree(hwnd);
  FreeTree(hwnd);
  // The answer was taken before the teardown, as the window can no longer be asked. The display is
  // told last, when the handle is already out of the table.
  if (topLevel) {
    tav::Display().TopLevelDestroyed(hwnd);
  }
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  Guard g(Lock());
  return Get(hwnd) != nullptr;
}

// Climbs only through windows that have WS_CHILD, so the search stops at the first one without it.
// A window is not its own child.
BOOL IsChild(HWND parent, HWND hwnd) {
  Guard g(Lock());
  Window* p = Get(parent);
  Window* w = Get(hwnd);
  if (!p || !w) return FALSE;
  for (Window* a = w->parent; a && (w->style & WS_CHILD); w = a, a = a->parent)
    if (a == p) return TRUE;
  return FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
  Guard g(Lock());
  Window* w = Get(hwnd);
  return w && EffectivelyVisible(w);
}

BOOL IsWindowEnabled(HWND hwnd) {
  Guard g(Lock());
  Window* w = Get(hwnd);
  return w && !(w->style & WS_DISABLED);
}

// Returns whether the window was disabled before, not whether the call worked. Nothing is sent
// when the state already fits: disabled with enable FALSE compares true with true and returns
// early.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  bool wasDisabled;
  {
    Guard g(Lock());
    Window* w = GetOrFail(hwnd);
    if (!w) return FALSE;
    wasDisabled = w->style & WS_DISABLED;
    if (wasDisabled == !enable) return wasDisabled;
    if (enable) w->style &= ~WS_DISABLED;
    else w->style |= WS_DISABLED;
  }
  // A disabled window must not keep the keyboard focus, even when a descendant holds it, nor the
  // mouse capture. This is done after the lock is released because a focus change sends messages.
  if (!enable) {
    HWND focus = GetFocus();
    if (focus == hwnd || IsChild(hwnd, focus)) SetFocus(nullptr);
    if (GetCapture() == hwnd) ReleaseCapture();
  }
  SendMessageW(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled;
}

BOOL IsIconic(HWND hwnd) {
  Guard g(Lock());
  Window* w = Get(hwnd);
  return w && (w->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hwnd) {
  Guard g(Lock());
  Window* w = Get(hwnd);
  return w && (w->style & WS_MAXIMIZE);
}

// A popup reports its owner here, not a parent. A window with neither WS_CHILD nor WS_POPUP gives
// null even if it has an owner; GetWindow with GW_OWNER finds that one.
HWND GetParent(HWND hwnd) {
  Guard g(Lock());
  Window* w = GetOrFail(hwnd);
  if (!w) return nullptr;
  if (w->style & WS_CHILD) return w->parent ? w->parent->hwnd : nullptr;
  if (w->style & WS_POPUP) return w->owner;
  return nullptr;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  Guard g(Lock());
  Window* w = GetOrFail(hwnd);
  if (!w) return nullptr;
  switch (flags) {
    case GA_PARENT: return w->parent ? w->parent->hwnd : DesktopHwnd();
    case GA_ROOT:
      while (w->parent) w = w->parent;
      return w->hwnd;
    // Climbs to the top-level window first and then along the owners: a dialog owned by a dialog
    // owned by the main window gives the main window. An owner handle with no window behind it
    // ends the climb.
    case GA_ROOTOWNER: {
      while (w->parent) w = w->parent;
      while (w->owner && Get(w->owner)) w = Get(w->owner);
      return w->hwnd;
    }
  }
  return nullptr;
}

HWND SetParent(HWND child, HWND newParent) {
  HWND old;
  {
    Guard g(Lock());
    Window* w = GetOrFail(child);
    if (!w) return nullptr;
    Window* np = (newParent && newParent != DesktopHwnd()) ? Get(newParent) : nullptr;
    if (newParent && newParent != DesktopHwnd() && !np) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    // Hanging a window below itself or one of its descendants would close a loop, and walks up the
    // parent chain would never end.
    if (np == w || IsDescendant(w, np)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    old = w->parent ? w->parent->hwnd : DesktopHwnd();
    // Keep the screen position while the coordinate base changes.
    RECT scr = WindowRectOnScreen(w);
    RECT cl = ClientRectOnScreen(w);
    if (w->parent) {
      auto& v = w->parent->children;
      v.erase(std::remove(v.begin(), v.end(), w), v.end());
    } else {
      auto& v = T().topLevels;
      v.erase(std::remove(v.begin(), v.end(), w), v.end());
    }
    w->parent = np;
    POINT o = np ? ClientOriginOnScreen(np) : POINT{0, 0};
    // Both rectangles were read in screen coordinates before the parent changed and are now made
    // relative to the new one. A window at screen 300, 200 under a parent whose client area starts
    // at 250, 150 gets 50, 50.
    w->rcWindow = {scr.left - o.x, scr.top - o.y, scr.right - o.x, scr.bottom - o.y};
    w->rcClient = {cl.left - o.x, cl.top - o.y, cl.right - o.x, cl.bottom - o.y};
    // The moved window goes to the top of its new siblings, unlike a newly created child, which
    // goes to the bottom.
    if (np) np->children.insert(np->children.begin(), w);
    else T().topLevels.insert(T().topLevels.begin(), w);
  }
  InvalidateRect(child, nullptr, TRUE);
  return old;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
  Guard g(Lock());
  Window* w = GetOrFail(hwnd);
  if (!w) return nullptr;
  if (cmd == GW_OWNER) return w->parent ? nullptr : w->owner;
  if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front()->hwnd;
  if (cmd == GW_ENABLEDPOPUP) {
    for (Window* o : T().topLevels)
      if (o->owner == hwnd && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED)) return o->hwnd;
    return nullptr;
  }
  // Siblings are ordered from top to bottom, so NEXT is the one below and PREV the one above. A
  // message-only window stands in no list and gets null.
  auto& sib = w->parent ? w->parent->children : T().topLevels;
  auto it = std::find(sib.begin(), sib.end(), w);
  if (it == sib.end()) return nullptr;
  switch (cmd) {
    case GW_HWNDFIRST: return sib.front()->hwnd;
    case GW_HWNDLAST: return sib.back()->hwnd;
    case GW_HWNDNEXT: return (it + 1) == sib.end() ? nullptr : (*(it + 1))->hwnd;
    case GW_HWNDPREV: return it == sib.begin() ? nullptr : (*(it - 1))->hwnd;
  }
  return nullptr;
}

HWND GetTopWindow(HWND hwnd) {
  Guard g(Lock());
  if (!hwnd || hwnd == DesktopHwnd()) return T().topLevels.empty() ? nullptr : T().topLevels.front()->hwnd;
  Window* w = GetOrFail(hwnd);
  return w && !w->children.empty() ? w->children.front()->hwnd : nullptr;
}

HWND GetNextWindow(HWND hwnd, UINT cmd) { return GetWindow(hwnd, cmd); }

HWND GetDesktopWindow() { return DesktopHwnd(); }

// A null class or title matches anything. Classes compare without regard to ASCII case, titles
// exactly.
static bool Matches(Window* w, LPCWSTR cls, LPCWSTR name) {
  if (cls) {
    if (IS_INTRESOURCE(cls)) {
      if (w->cls->atom != static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(cls))) return false;
    } else if (ClassKey(cls) != ClassKey(w->cls->name.c_str())) {
      return false;
    }
  }
  return !name || w->text == name;
}

HWND FindWindowExW(HWND parent, HWND after, LPCWSTR cls, LPCWSTR name) {
  Guard g(Lock());
  std::vector<Window*>* list;
  std::vector<Window*> messageOnly;
  if (parent == HWND_MESSAGE) {
    for (auto& [h, w] : T().windows)
      if (w->messageOnly) messageOnly.push_back(w.get());
    list = &messageOnly;
  } else if (!parent || parent == DesktopHwnd()) {
    list = &T().topLevels;
  } else {
    Window* p = GetOrFail(parent);
    if (!p) return nullptr;
    list = &p->children;
  }
  // With a window given in after, the search begins behind it, which lets a caller step through
  // all matches. If that window is not in the list, nothing in the list matches.
  bool started = after == nullptr;
  for (Window* w : *list) {
    if (!started) {
      started = w->hwnd == after;
      continue;
    }
    if (Matches(w, cls, name)) return w->hwnd;
  }
  // A window of another process, when it shared itself (a program's first
  // instance); only by class, from the start of the list.
  if ((!parent || parent == DesktopHwnd()) && !after && !name) return FindSharedWindow(cls);
  return nullptr;
}

HWND FindWindowW(LPCWSTR cls, LPCWSTR name) { return FindWindowExW(nullptr, nullptr, cls, name); }

// Walks a copy of the handles without the lock, so the callback may create or destroy windows.
// Those destroyed meanwhile are skipped and new ones are not visited. A callback that returns
// FALSE ends the walk and makes the result FALSE. The other two enumerators work the same way.
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  std::vector<HWND> list;
  {
    Guard g(Lock());
    for (Window* w : T().topLevels) list.push_back(w->hwnd);
  }
  for (HWND h : list)
    if (IsWindow(h) && !proc(h, lParam)) return FALSE;
  return TRUE;
}

// Puts each child before its own children: A with child A1, then B, gives A, A1, B. The caller
// must hold the lock.
static void CollectChildren(Window* w, std::vector<HWND>& out) {
  for (Window* c : w->children) {
    out.push_back(c->hwnd);
    CollectChildren(c, out);
  }
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  std::vector<HWND> list;
  {
    Guard g(Lock());
    if (!parent) {
      for (Window* w : T().topLevels) list.push_back(w->hwnd);
    } else {
      Window* p = GetOrFail(parent);
      if (!p) return FALSE;
      CollectChildren(p, list);
    }
  }
  for (HWND h : list)
    if (IsWindow(h) && !proc(h, lParam)) return FALSE;
  return TRUE;
}

BOOL EnumThreadWindows(DWORD tid, WNDENUMPROC proc, LPARAM lParam) {
  std::vector<HWND> list;
  {
    Guard g(Lock());
    for (Window* w : T().topLevels)
      if (w->tid == tid) list.push_back(w->hwnd);
  }
  for (HWND h : list)
    if (IsWindow(h) && !proc(h, lParam)) return FALSE;
  return TRUE;
}

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD pid) {
  Guard g(Lock());
  Window* w = GetOrFail(hwnd);
  if (!w) return 0;
  if (pid) *pid = static_cast<DWORD>(getpid());
  return w->tid;
}

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
  Guard g(Lock());
  Window* w = GetOrFail(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->inst);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->parent ? w->parent->hwnd : w->owner);
    // The sign is extended, so a style with WS_POPUP comes back negative. Casting it to DWORD, as
    // SetWindowLongPtrW does, restores the bits.
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWLP_USERDATA: return w->userData;
    case GWLP_ID: return w->id;
  }
  if (index >= 0 && index + sizeof(LONG_PTR) <= w->extra.size()) {
    LONG_PTR v;
    std::memcpy(&v, w->extra.data() + index, sizeof v);
    return v;
  }
  // Zero can also be a valid stored value, and success does not reset the last error. A caller
  // that must tell them apart clears the last error before the call.
  SetLastError(1413 /* ERROR_INVALID_INDEX */);
  return 0;
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
  LONG_PTR old;
  DWORD oldStyle = 0, newStyle = 0;
  bool styleChange = false;
  {
    Guard g(Lock());
    Window* w = GetOrFail(hwnd);
    if (!w) return 0;
    old = GetWindowLongPtrW(hwnd, index);
    switch (index) {
      case GWLP_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); return old;
      case GWLP_HINSTANCE: w->inst = reinterpret_cast<HINSTANCE>(value); return old;
      case GWLP_HWNDPARENT:
        // Changes the owner of a top-level window only. For a window with a parent the value is
        // ignored; SetParent is the way to move it.
        if (!w->parent) w->owner = reinterpret_cast<HWND>(value);
        return old;
      case GWLP_USERDATA: w->userData = value; return old;
      case GWLP_ID: w->id = value; return old;
      case GWL_STYLE:
      case GWL_EXSTYLE:
        styleChange = true;
        oldStyle = static_cast<DWORD>(old);
        newStyle = static_cast<DWORD>(value);
        break;
      default:
        if (index >= 0 && index + sizeof(LONG_PTR) <= w->extra.size()) {
          std::memcpy(w->extra.data() + index, &value, sizeof value);
          return old;
        }
        SetLastError(1413);
        return 0;
    }
  }
  if (styleChange) {
    STYLESTRUCT ss{oldStyle, newStyle};
    // The handler gets the structure itself and may alter styleNew, so the code below stores
    // ss.styleNew and not the caller's value. It may also destroy the window, hence the new
    // lookup.
    SendMessageW(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
    bool layeredOff = false;
    {
      Guard g(Lock());
      Window* w = Get(hwnd);
      if (!w) return old;
      if (index == GWL_STYLE) {
        // Visibility is changed by ShowWindow, never by the style bits.
        w->style = (ss.styleNew & ~WS_VISIBLE) | (w->style & WS_VISIBLE);
      } else {
        if ((w->exStyle & WS_EX_LAYERED) && !(ss.styleNew & WS_EX_LAYERED)) layeredOff = true;
        w->exStyle = ss.styleNew;
        // Leaving layered mode restores full opacity, so an old alpha value does not come back if
        // the style is set again later.
        if (layeredOff) {
          w->alpha = 255;
          w->layeredFlags = 0;
          w->perPixelAlpha = false;
        }
      }
    }
    SendMessageW(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
    if (index == GWL_EXSTYLE) tav::user::NotifyTopLevelChanged(GetAncestor(hwnd, GA_ROOT));
  }
  return old;
}

LONG GetWindowLongW(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtrW(hwnd, index)); }
LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
  return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, value));
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!proc) return 0;
  return proc(hwnd, msg, wParam, lParam);
}

int GetWindowTextW(HWND hwnd, LPWSTR buf, int max) {
  if (!buf || max <= 0) return 0;
  // The buffer becomes a valid string before the message goes out, in case nobody writes to it.
  // The text is fetched by message so that a window procedure can supply its own.
  buf[0] = 0;
  return static_cast<int>(SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(max), reinterpret_cast<LPARAM>(buf)));
}

int GetWindowTextLengthW(HWND hwnd) { return static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return static_cast<BOOL>(SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

int GetDlgCtrlID(HWND hwnd) {
  Guard g(Lock());
  Window* w = GetOrFail(hwnd);
  return w && (w->style & WS_CHILD) ? static_cast<int>(w->id) : 0;
}

int SetDlgCtrlID(HWND hwnd, int id) { return static_cast<int>(SetWindowLongPtrW(hwnd, GWLP_ID, id)); }

BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE data) {
  Guard g(Lock());
  Window* w = GetOrFail(hwnd);
  if (!w || !name) return FALSE;
  // Property names ignore ASCII case, and an existing value is overwritten. Only the bare handle
  // is stored: neither RemovePropW nor FreeTree releases what it refers to, so that stays with the
  // caller.
  w->props[ClassKey(name)] = data;
  return TRUE;
}

HANDLE GetPropW(HWND hwnd, LPCWSTR name) {
  Guard g(Lock());
  Window* w = Get(hwnd);
  if (!w || !name) return nullptr;
  auto it = w->props.find(ClassKey(name));
  return it == w->props.end() ? nullptr : it->second;
}

HANDLE RemovePropW(HWND hwnd, LPCWSTR name) {
  Guard g(Lock());
  Window* w = Get(hwnd);
  if (!w || !name) return nullptr;
  auto it = w->props.find(ClassKey(name));
  if (it == w->props.end()) return nullptr;
  HANDLE h = it->second;
  w->props.erase(it);
  return h;
}

HMENU GetMenu(HWND hwnd) {
  Guard g(Lock());
  Window* w = Get(hwnd);
  return w && !(w->style & WS_CHILD) ? w->menu : nullptr;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
  {
    Guard g(Lock());
    Window* w = GetOrFail(hwnd);
    if (!w || (w->style & WS_CHILD)) return FALSE;
    w->menu = menu;
  }
  // A menu bar takes room from the client area, so the frame has to be worked out anew; the other
  // flags keep position, size and order. The previous menu is not destroyed here.
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

// The window menu: each window with WS_SYSMENU gets its own copy of the
// default one the first time it asks, to change as it likes; reverting throws
// the copy away.
HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  HMENU old = nullptr;
  {
    Guard g(Lock());
    Window* w = GetOrFail(hwnd);
    if (!w) return nullptr;
    // An existing copy is returned even if WS_SYSMENU has been removed since. Reverting skips both
    // tests, drops the copy and returns null, so the next plain call builds a fresh menu.
    if (!revert) {
      if (w->sysMenu) return w->sysMenu;
      if (!(w->style & WS_SYSMENU)) return nullptr;
    }
    old = w->sysMenu;
    w->sysMenu = nullptr;
    w->sysGrayed = 0;
  }
  if (old) DestroyMenu(old);
  if (revert) return nullptr;
  HMENU m = CreatePopupMenu();
  AppendMenuW(m, MF_STRING, SC_RESTORE, u"&Restore");
  AppendMenuW(m, MF_STRING, SC_MOVE, u"&Move");
  AppendMenuW(m, MF_STRING, SC_SIZE, u"&Size");
  AppendMenuW(m, MF_STRING, SC_MINIMIZE, u"Mi&nimize");
  AppendMenuW(m, MF_STRING, SC_MAXIMIZE, u"Ma&ximize");
  AppendMenuW(m, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(m, MF_STRING, SC_CLOSE, u"&Close\tAlt+F4");
  SetMenuDefaultItem(m, SC_CLOSE, FALSE);
  Guard g(Lock());
  Window* w = Get(hwnd);
  // The menu was built without the lock, and the window may have gone in the meantime. No window
  // would then own the new menu, so it is destroyed here; otherwise FreeTree takes care of it.
  if (!w) {
    DestroyMenu(m);
    return nullptr;
  }
  w->sysMenu = m;
  return m;
}

}  // extern "C"
