// The X11 back end: one X window per visible top-level window, shaped by its
// region, with its opacity; the window's pixels copied on change; mouse,
// keys (through the input method), focus and capture fed back as injected
// input; the clipboard as X selections and the tray icons over the
// freedesktop system-tray protocol.
//
// Threads: only the X thread calls Xlib. The window manager's notices copy
// what they need under this back end's mutex and wake the X thread; input
// goes to the window manager from a second thread, so the X thread never
// waits for a window procedure.
#include "DisplayInternal.h"
#include "tav/display.h"
#include "tav/surface.h"
#include "tav/user.h"
#include "win/kernel.h"
#include "win/gdi.h"
#include "win/user.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/shape.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace {

using tav::TopLevelInfo;
using tav::display::TrayPicture;

constexpr int kWheelDelta = 120;

void Log(const std::string& s) { OutputDebugStringA(("[DISPLAY] " + s + "\n").c_str()); }

// Xlib's default handler ends the process on a protocol error. This one logs and returns, so a
// request that fails, say on another program's window that has just closed, costs no more than
// that request.
int OnXError(Display* d, XErrorEvent* e) {
  char text[128] = "";
  XGetErrorText(d, e->error_code, text, sizeof text);
  Log(std::string("X error: ") + text + " (request " + std::to_string(e->request_code) + ")");
  return 0;
}

// A FIFO worker: input and activation go to the window manager from here.
class Worker {
 public:
  Worker() : t_([this] { Run(); }) {}
  // Functions still queued are run before the thread ends: Run leaves its loop only when the queue
  // is empty. The destructor can therefore take as long as those functions do.
  ~Worker() {
    {
      std::lock_guard<std::mutex> l(m_);
      stop_ = true;
    }
    cv_.notify_all();
    t_.join();
  }
  void Post(std::function<void()> f) {
    {
      std::lock_guard<std::mutex> l(m_);
      q_.push_back(std::move(f));
    }
    cv_.notify_all();
  }
  // Waits until everything posted so far ran.
  bool Drain(DWORD ms) {
    // An empty queue is not enough, because the last function is taken off the queue before it
    // runs; busy_ covers that time. Returns false when ms runs out first.
    std::unique_lock<std::mutex> l(m_);
    return cv_.wait_for(l, std::chrono::milliseconds(ms), [&] { return q_.empty() && !busy_; });
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> l(m_);
    for (;;) {
      cv_.wait(l, [&] { return stop_ || !q_.empty(); });
      // The wait above ends on a stop or on work, so an empty queue here means stop.
      if (q_.empty()) return;
      auto f = std::move(q_.front());
      q_.pop_front();
      busy_ = true;
      // The function runs without the mutex, so Post stays usable meanwhile, also from the
      // function itself, and a slow window procedure does not block the X thread when it posts.
      l.unlock();
      f();
      l.lock();
      busy_ = false;
      cv_.notify_all();
    }
  }
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> q_;
  bool stop_ = false;
  bool busy_ = false;
  // Declared last, so that the mutex, the condition variable and the queue exist before the thread
  // starts to use them.
  std::thread t_;
};

// One top-level window in two halves: want and the pixel copy are what the window manager last
// reported, shown and the flags near it are what the X window was last given. Apply compares the
// two and sends the differences.
struct Top {
  // Guarded by the back end's mutex.
  TopLevelInfo want;
  bool known = false;      // want was read at least once
  bool destroyed = false;
  bool dirty = false;      // want changed since the X thread looked
  int pw = 0, ph = 0;      // the copy of the window's pixels
  std::vector<uint32_t> px;
  bool damaged = false;
  // The changed part of the pixel copy in window coordinates, the union of the paints since the
  // last draw. It has meaning only while damaged is set.
  RECT damage{};
  // The X thread's own.
  ::Window xw = 0;
  bool argb = false;
  bool mapped = false;     // we asked for it to be mapped
  bool viewable = false;   // MapNotify seen
  // The override-redirect state the X window was last mapped with; such windows bypass the
  // desktop's window manager.
  bool override = false;
  TopLevelInfo shown;
  bool shownValid = false;
  bool shapeFromPixels = false;  // colour key or transparent pixels cut the shape
  XIC ic = nullptr;
};

struct TrayEntry {
  tav::TrayIconInfo info;
  TrayPicture picture;
  ::Window xw = 0;
  bool docked = false;
  int w = 24, h = 24;
  // Double clicks on the icon.
  Time lastDown = 0;
  // The button of the last single press; 0 means that the next press cannot complete a double
  // click.
  unsigned lastButton = 0;
};

// Shared by the thread that wants the text and the X thread that receives it. Both hold it by
// shared_ptr, so a caller that stops waiting does not pull it from under the X thread.
struct ClipRequest {
  bool done = false;
  bool ok = false;
  std::u16string text;
  Atom target = 0;
};

class X11Display final : public tav::DisplayBackend, public tav::display::TraySink {
 public:
  static X11Display* Open(const char* name);
  ~X11Display() override;

  SIZE ScreenSize() override { return screen_; }
  RECT WorkArea() override {
    std::lock_guard<std::mutex> l(m_);
    return work_;
  }
  void TopLevelChanged(HWND hwnd) override;
  void TopLevelDestroyed(HWND hwnd) override;
  void TopLevelPainted(HWND hwnd, const RECT& area) override;
  void CursorChanged(HCURSOR cursor) override;
  void CaptureChanged(HWND hwnd) override;

  void TrayIconSet(const tav::TrayIconInfo& info, const TrayPicture& picture) override;
  void TrayIconRemoved(HWND hwnd, UINT id) override;

  bool Sync(DWORD ms);
  void ClipboardOffer(const std::u16string& text);
  bool ClipboardForeign();
  bool ClipboardText(std::u16string* text, DWORD ms);

 private:
  X11Display() = default;
  // Writes one byte to the pipe that Loop polls besides the X connection. The value has no
  // meaning; without the write, a change could lie for up to 200 ms.
  void Wake() {
    char c = 1;
    [[maybe_unused]] ssize_t n = write(wake_[1], &c, 1);
  }
  // Runs f on the X thread and waits (at most ms); false on time-out.
  bool OnXThread(std::function<void()> f, DWORD ms);
  void Loop();
  void ApplyPending();           // m_ held
  void Apply(HWND hwnd, Top& t); // m_ held
  void CreateXWindow(HWND hwnd, Top& t, bool argb);
  void DestroyXWindow(Top& t);
  void SetProperties(Top& t);
  void ApplyShape(Top& t);
  void PutPixels(Top& t, RECT r);
  void Restack();
  void HandleEvent(XEvent& ev); // m_ held
  void HandleKey(Top& t, HWND hwnd, XKeyEvent& ev);
  void HandleSelectionRequest(XSelectionRequestEvent& ev);
  void HandleSelectionNotify(XSelectionEvent& ev);
  void HandleTrayEvent(TrayEntry& e, XEvent& ev);
  void FindTray();
  void DockIcon(TrayEntry& e);
  void PaintTrayIcon(TrayEntry& e);
  Top* TopOfX(::Window w, HWND* hwnd);
  TrayEntry* TrayOfX(::Window w);
  Cursor XCursorFor(HCURSOR c);

  Display* d_ = nullptr;
  int screenNo_ = 0;
  ::Window root_ = 0;
  SIZE screen_{};
  Visual* argbVisual_ = nullptr;
  Colormap argbMap_ = 0;
  XIM im_ = nullptr;
  XIMStyle imStyle_ = 0;
  ::Window selWin_ = 0;   // owns our selections, receives pasted text
  ::Window trayMgr_ = 0;
  Visual* trayVisual_ = nullptr;
  int trayDepth_ = 0;
  Colormap trayMap_ = 0;
  bool trayLogged_ = false;
  std::map<std::string, Atom> atoms_;
  // Interning a name is a round trip to the server, so the atom is kept. The map has no lock of
  // its own: it is used in Open before the thread starts, and on the X thread after that.
  Atom A(const char* name) {
    auto it = atoms_.find(name);
    if (it != atoms_.end()) return it->second;
    return atoms_[name] = XInternAtom(d_, name, False);
  }

  // Guards the state that the notices and the X thread share. Loop holds it while it applies
  // changes and handles events, so code called from there must not lock it again.
  std::mutex m_;
  std::condition_variable cv_;
  std::map<HWND, Top> tops_;
  std::vector<HWND> order_;
  bool orderDirty_ = false;
  RECT work_{};
  HCURSOR cursor_ = nullptr;
  bool cursorDirty_ = false;
  HWND captureTop_ = nullptr;
  bool captureDirty_ = false;
  bool grabbed_ = false;
  // Keyed by window and icon id together, as one window can own several icons.
  std::map<std::pair<HWND, UINT>, TrayEntry> tray_;
  std::vector<std::pair<HWND, UINT>> trayRemoved_;
  bool trayDirty_ = false;
  // Work handed over by OnXThread; Loop runs it before the pending changes, with m_ held.
  std::deque<std::function<void()>> calls_;
  // Tickets for Sync: a caller takes the next number and waits until syncDone_ reaches it.
  uint64_t syncAsked_ = 0, syncDone_ = 0;
  // Clipboard.
  std::u16string clipText_;
  bool clipOffer_ = false;
  bool clipOwned_ = false;
  std::shared_ptr<ClipRequest> clipReq_;

  std::map<::Window, HWND> byX_;
  std::vector<::Window> stacked_;  // our mapped windows as last stacked, topmost first
  std::map<HCURSOR, unsigned> cursorShapes_;
  std::map<unsigned, Cursor> xcursors_;
  std::atomic<bool> stop_{false};
  int wake_[2] = {-1, -1};
  std::unique_ptr<Worker> input_;
  std::thread thread_;
  // Starts far off any screen, so that the first real position counts as a move.
  POINT lastMove_{-100000, -100000};
};

X11Display* g_x11 = nullptr;
std::mutex g_x11Lock;

X11Display* X11Display::Open(const char* name) {
  // XInitThreads has to come before other Xlib calls. The static makes it run once, however often
  // a display is opened.
  static bool initThreads = [] { return XInitThreads() != 0; }();
  (void)initThreads;
  Display* d = XOpenDisplay(name);
  if (!d) return nullptr;
  auto* x = new X11Display;
  x->d_ = d;
  XSetErrorHandler(OnXError);
  x->screenNo_ = DefaultScreen(d);
  x->root_ = RootWindow(d, x->screenNo_);
  x->screen_ = {DisplayWidth(d, x->screenNo_), DisplayHeight(d, x->screenNo_)};
  // The whole screen serves as the work area unless the desktop publishes a usable one.
  x->work_ = {0, 0, x->screen_.cx, x->screen_.cy};
  // The desktop's work area, where the desktop publishes one.
  Atom type;
  int format;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, x->root_, x->A("_NET_WORKAREA"), 0, 4, False, XA_CARDINAL, &type, &format, &n, &after,
                         &data) == Success &&
      data && format == 32 && n >= 4) {
    // Xlib returns format 32 data as an array of long, also where long has 64 bits, so it must not
    // be read as 32-bit words.
    auto* v = reinterpret_cast<long*>(data);
    // The property holds x, y, width and height while RECT holds edges: 0, 27, 1920, 1053 becomes
    // left 0, top 27, right 1920, bottom 1080.
    if (v[2] > 0 && v[3] > 0) x->work_ = {LONG(v[0]), LONG(v[1]), LONG(v[0] + v[2]), LONG(v[1] + v[3])};
  }
  if (data) XFree(data);
  XVisualInfo vi;
  if (XMatchVisualInfo(d, x->screenNo_, 32, TrueColor, &vi)) {
    x->argbVisual_ = vi.visual;
    // A window whose visual is not its parent's needs a colormap made for that visual;
    // CreateXWindow passes this one.
    x->argbMap_ = XCreateColormap(d, x->root_, vi.visual, AllocNone);
  }
  int ev, err;
  if (!XShapeQueryExtension(d, &ev, &err)) Log("the X server has no shape extension: windows stay rectangular");
  // The input method; it needs a locale that X supports.
  const char* loc = setlocale(LC_CTYPE, nullptr);
  if (!loc || !strcmp(loc, "C") || !strcmp(loc, "POSIX") || !XSupportsLocale()) {
    if (!setlocale(LC_CTYPE, "C.UTF-8") || !XSupportsLocale()) setlocale(LC_CTYPE, loc ? loc : "C");
  }
  XSetLocaleModifiers("");
  x->im_ = XOpenIM(d, nullptr, nullptr, nullptr);
  // The configured input method may not be running. The modifier @im=none asks for Xlib's built-in
  // one, which still handles dead keys and compose sequences.
  if (!x->im_) {
    XSetLocaleModifiers("@im=none");
    x->im_ = XOpenIM(d, nullptr, nullptr, nullptr);
  }
  if (x->im_) {
    XIMStyles* styles = nullptr;
    // XGetIMValues returns null on success. Of the two styles looked for, neither of which needs
    // windows for preedit or status from this code, XIMPreeditNothing is preferred and
    // XIMPreeditNone is the fallback.
    if (!XGetIMValues(x->im_, XNQueryInputStyle, &styles, nullptr) && styles) {
      for (unsigned short i = 0; i < styles->count_styles; ++i)
        if (styles->supported_styles[i] == (XIMPreeditNothing | XIMStatusNothing)) x->imStyle_ = styles->supported_styles[i];
      if (!x->imStyle_)
        for (unsigned short i = 0; i < styles->count_styles; ++i)
          if (styles->supported_styles[i] == (XIMPreeditNone | XIMStatusNone)) x->imStyle_ = styles->supported_styles[i];
      XFree(styles);
    }
  }
  if (!x->imStyle_) Log("no X input method: keys give Latin-1 characters only");
  XSetWindowAttributes a{};
  a.event_mask = PropertyChangeMask;
  x->selWin_ = XCreateWindow(d, x->root_, -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent, CWEventMask, &a);
  // StructureNotifyMask on the root brings the MANAGER message by which a system tray announces
  // itself; HandleEvent waits for it.
  XSelectInput(d, x->root_, StructureNotifyMask | PropertyChangeMask);
  // System cursors by the handles LoadCursor gives.
  struct {
    LPCWSTR id;
    unsigned shape;
  } kCursors[] = {{IDC_ARROW, XC_left_ptr},     {IDC_IBEAM, XC_xterm},           {IDC_WAIT, XC_watch},
                  {IDC_CROSS, XC_crosshair},    {IDC_UPARROW, XC_sb_up_arrow},   {IDC_SIZENWSE, XC_bottom_right_corner},
                  {IDC_SIZENESW, XC_bottom_left_corner}, {IDC_SIZEWE, XC_sb_h_double_arrow},
                  {IDC_SIZENS, XC_sb_v_double_arrow},    {IDC_SIZEALL, XC_fleur},
                  {IDC_NO, XC_X_cursor},        {IDC_HAND, XC_hand2},            {IDC_APPSTARTING, XC_watch}};
  for (auto& c : kCursors)
    if (HCURSOR h = LoadCursorW(nullptr, c.id)) x->cursorShapes_[h] = c.shape;
  if (pipe(x->wake_) != 0) {
    XCloseDisplay(d);
    delete x;
    return nullptr;
  }
  // Runs before the thread starts, since FindTray calls Xlib and fills atoms_. The worker must
  // exist by then too, as the event handlers post to it.
  x->FindTray();
  x->input_ = std::make_unique<Worker>();
  x->thread_ = std::thread([x] { x->Loop(); });
  return x;
}

// The order matters. The X thread is joined first, so that this thread may call Xlib and nothing
// posts input any more; then the worker finishes its queue; then the windows go, and the
// connection they belong to goes after them.
X11Display::~X11Display() {
  stop_ = true;
  Wake();
  if (thread_.joinable()) thread_.join();
  input_.reset();
  for (auto& [h, t] : tops_) DestroyXWindow(t);
  for (auto& [k, e] : tray_)
    if (e.xw) XDestroyWindow(d_, e.xw);
  if (selWin_) XDestroyWindow(d_, selWin_);
  if (im_) XCloseIM(im_);
  XCloseDisplay(d_);
  close(wake_[0]);
  close(wake_[1]);
}

// ---- notices of the window manager (any thread) ----

void X11Display::TopLevelChanged(HWND hwnd) {
  TopLevelInfo info;
  if (!tav::GetTopLevelInfo(hwnd, &info)) return;
  // The info and the order are both fetched before m_ is taken, so no call into the window manager
  // is made here with m_ held.
  std::vector<HWND> order = tav::TopLevelOrder();
  {
    std::lock_guard<std::mutex> l(m_);
    Top& t = tops_[hwnd];
    // A destroyed entry stays in the map until the X thread has removed its X window; late notices
    // must not revive it.
    if (t.destroyed) return;
    t.want = std::move(info);
    t.known = true;
    t.dirty = true;
    order_ = std::move(order);
    orderDirty_ = true;
  }
  Wake();
}

void X11Display::TopLevelDestroyed(HWND hwnd) {
  {
    std::lock_guard<std::mutex> l(m_);
    auto it = tops_.find(hwnd);
    if (it == tops_.end()) return;
    // Only marked here. Destroying the X window is an Xlib call and is left to ApplyPending, which
    // erases the entry as well.
    it->second.destroyed = true;
    it->second.dirty = true;
  }
  Wake();
}

void X11Display::TopLevelPainted(HWND hwnd, const RECT& area) {
  tav::Surface* s = tav::WindowSurface(hwnd);
  if (!s) return;
  bool first = false;
  {
    std::lock_guard<std::mutex> l(m_);
    Top& t = tops_[hwnd];
    if (t.destroyed) return;
    // A paint can come before the first change notice. The pixels are kept, and TopLevelChanged is
    // called after the unlock to fetch the missing info.
    first = !t.known;
    RECT r = area;
    // After a size change the old copy has the wrong row length, so it is cleared and the whole
    // surface is copied, whatever area was reported.
    if (t.pw != s->width || t.ph != s->height) {
      t.pw = s->width;
      t.ph = s->height;
      t.px.assign(static_cast<size_t>(t.pw) * t.ph, 0);
      r = {0, 0, t.pw, t.ph};
    }
    RECT all{0, 0, t.pw, t.ph};
    // Clips the area to the copy, so the row copies below stay inside the buffer. Nothing is left
    // to do when the two do not meet.
    if (!IntersectRect(&r, &r, &all)) return;
    for (int y = r.top; y < r.bottom; ++y)
      std::memcpy(&t.px[static_cast<size_t>(y) * t.pw + r.left], &s->At(r.left, y),
                  static_cast<size_t>(r.right - r.left) * 4);
    // Paints that arrive before the X thread gets to draw are merged into one rectangle around
    // them.
    if (t.damaged) UnionRect(&t.damage, &t.damage, &r);
    else t.damage = r;
    t.damaged = true;
  }
  if (first) TopLevelChanged(hwnd);
  else Wake();
}

void X11Display::CursorChanged(HCURSOR cursor) {
  {
    std::lock_guard<std::mutex> l(m_);
    cursor_ = cursor;
    cursorDirty_ = true;
  }
  Wake();
}

void X11Display::CaptureChanged(HWND hwnd) {
  // Capture may be held by a child window, but X windows exist for top-level windows only, so the
  // grab goes to the root of the child.
  HWND top = hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr;
  {
    std::lock_guard<std::mutex> l(m_);
    captureTop_ = top;
    captureDirty_ = true;
  }
  Wake();
}

void X11Display::TrayIconSet(const tav::TrayIconInfo& info, const TrayPicture& picture) {
  {
    std::lock_guard<std::mutex> l(m_);
    TrayEntry& e = tray_[{info.hwnd, info.id}];
    e.info = info;
    e.picture = picture;
    trayDirty_ = true;
  }
  Wake();
}

void X11Display::TrayIconRemoved(HWND hwnd, UINT id) {
  {
    std::lock_guard<std::mutex> l(m_);
    // Queued by key, because the icon's X window has to be destroyed on the X thread.
    trayRemoved_.push_back({hwnd, id});
    trayDirty_ = true;
  }
  Wake();
}

// A time-out does not cancel f: it may still run after this call has returned. What f uses must
// therefore be owned by its captures, not live on the caller's stack. It runs with m_ held and
// must not lock it.
bool X11Display::OnXThread(std::function<void()> f, DWORD ms) {
  auto done = std::make_shared<bool>(false);
  std::unique_lock<std::mutex> l(m_);
  calls_.push_back([f = std::move(f), done] {
    f();
    *done = true;
  });
  l.unlock();
  Wake();
  // If f finished before this lock was taken, the wake-up is not missed: the wait tests the flag
  // before it sleeps.
  l.lock();
  return cv_.wait_for(l, std::chrono::milliseconds(ms), [&] { return *done; });
}

// Input already posted runs first, as it may change windows; then the X thread has to apply those
// changes and hear back from the server. Both waits are measured against ms from the start of the
// call.
bool X11Display::Sync(DWORD ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  if (!input_->Drain(ms)) return false;
  uint64_t ticket;
  {
    std::lock_guard<std::mutex> l(m_);
    // A ticket lets several callers share one pass: if two hold 5 and 6 when the X thread looks,
    // it sets syncDone_ to 6 and both go on.
    ticket = ++syncAsked_;
  }
  Wake();
  std::unique_lock<std::mutex> l(m_);
  return cv_.wait_until(l, end, [&] { return syncDone_ >= ticket; });
}

// ---- the X thread ----

void X11Display::Loop() {
  int fd = ConnectionNumber(d_);
  while (!stop_) {
    pollfd p[2] = {{fd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    bool pending;
    {
      std::lock_guard<std::mutex> l(m_);
      // Xlib may already have read events into its own queue. The socket then has nothing to
      // report, and polling it would leave those events lying, so poll is skipped.
      pending = XPending(d_) > 0;
    }
    // The time limit lets the loop come round even when neither descriptor has data.
    if (!pending) poll(p, 2, 200);
    if (p[1].revents & POLLIN) {
      char buf[64];
      // Empties the pipe, so that many notices cost one pass. Bytes beyond 64 stay and make the
      // next poll return at once.
      [[maybe_unused]] ssize_t n = read(wake_[0], buf, sizeof buf);
    }
    std::unique_lock<std::mutex> l(m_);
    while (!calls_.empty()) {
      auto f = std::move(calls_.front());
      calls_.pop_front();
      f();
      cv_.notify_all();
    }
    ApplyPending();
    while (XPending(d_)) {
      XEvent ev;
      XNextEvent(d_, &ev);
      // The input method sees events first. Those it uses up, such as the keys of a compose
      // sequence, must not be handled as ordinary input.
      if (XFilterEvent(&ev, None)) continue;
      HandleEvent(ev);
    }
    if (syncDone_ < syncAsked_) {
      uint64_t asked = syncAsked_;
      // XSync returns once the server has processed the requests sent so far, so the events they
      // caused are queued by then.
      XSync(d_, False);
      // What the sync brought in is handled before the waiter goes on.
      while (XPending(d_)) {
        XEvent ev;
        XNextEvent(d_, &ev);
        if (XFilterEvent(&ev, None)) continue;
        HandleEvent(ev);
      }
      // Handling those events may have marked new changes, for instance a capture waiting for its
      // window to be viewable; they are applied and synced before the waiters are released.
      ApplyPending();
      XSync(d_, False);
      syncDone_ = asked;
      cv_.notify_all();
    }
    // Requests sit in Xlib's buffer until it is flushed; without this they could wait there while
    // poll sleeps.
    XFlush(d_);
  }
}

// Carries the marked changes to the X server. Windows come first, since stacking, cursor and
// capture need the X windows made there.
void X11Display::ApplyPending() {
  for (auto it = tops_.begin(); it != tops_.end();) {
    Top& t = it->second;
    if (t.destroyed) {
      DestroyXWindow(t);
      it = tops_.erase(it);
      orderDirty_ = true;
      continue;
    }
    // An entry that has received pixels but no info yet has nothing to apply.
    if (t.dirty && t.known) {
      t.dirty = false;
      Apply(it->first, t);
    }
    // Without an X window the damage stays marked and the pixels wait.
    if (t.damaged && t.xw) {
      t.damaged = false;
      // New pixels move the edges of a shape cut from them, so the shape is renewed before they
      // are drawn. For an unmapped window the damage is dropped without loss: Apply marks the
      // whole window again when it maps it.
      if (t.shapeFromPixels) ApplyShape(t);
      if (t.mapped) PutPixels(t, t.damage);
    }
    ++it;
  }
  // Comes after the window loop, because a window mapped or destroyed there also asks for a new
  // stacking.
  if (orderDirty_) {
    orderDirty_ = false;
    Restack();
  }
  if (cursorDirty_) {
    cursorDirty_ = false;
    Cursor c = XCursorFor(cursor_);
    for (auto& [h, t] : tops_)
      if (t.xw) XDefineCursor(d_, t.xw, c);
  }
  if (captureDirty_) {
    captureDirty_ = false;
    auto it = captureTop_ ? tops_.find(captureTop_) : tops_.end();
    // X refuses a grab on a window that is not viewable. In that case nothing is grabbed yet, and
    // MapNotify sets captureDirty_ to try again.
    if (it != tops_.end() && it->second.xw && it->second.viewable) {
      // With owner_events False, pointer events come to the capturing window in its own
      // coordinates, also when the pointer is over another window.
      int r = XGrabPointer(d_, it->second.xw, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                           GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
      grabbed_ = r == GrabSuccess;
    } else if (grabbed_ || !captureTop_) {
      XUngrabPointer(d_, CurrentTime);
      grabbed_ = false;
    }
  }
  if (trayDirty_) {
    trayDirty_ = false;
    for (auto& k : trayRemoved_) {
      auto it = tray_.find(k);
      if (it == tray_.end()) continue;
      if (it->second.xw) {
        byX_.erase(it->second.xw);
        XDestroyWindow(d_, it->second.xw);
      }
      tray_.erase(it);
    }
    trayRemoved_.clear();
    for (auto& [k, e] : tray_) {
      // A hidden icon that is docked keeps its X window and is merely unmapped, so showing it
      // again needs no new docking.
      if (!trayMgr_ || e.info.hidden) {
        if (e.xw && e.docked) {
          XUnmapWindow(d_, e.xw);
        }
        if (!trayMgr_ && !trayLogged_) {
          trayLogged_ = true;
          Log("no system tray on this desktop: the notification icon is not shown");
        }
        // Takes the icon table's mutex while m_ is held. That order is the reason why the table
        // must not call the sink under its own lock.
        tav::display::SetTrayIconShown(e.info.hwnd, e.info.id, false);
        continue;
      }
      if (!e.xw || !e.docked) DockIcon(e);
      else if (e.xw) XMapWindow(d_, e.xw);
      XStoreName(d_, e.xw, tav::display::Utf8FromUtf16(e.info.tip).c_str());
      PaintTrayIcon(e);
    }
  }
  if (clipOffer_) {
    clipOffer_ = false;
    XSetSelectionOwner(d_, A("CLIPBOARD"), selWin_, CurrentTime);
    // XSetSelectionOwner reports no result, so the server is asked who the owner is now.
    clipOwned_ = XGetSelectionOwner(d_, A("CLIPBOARD")) == selWin_;
    if (!clipOwned_) Log("could not take the desktop clipboard");
  }
}

void X11Display::Apply(HWND hwnd, Top& t) {
  const TopLevelInfo& w = t.want;
  int cx = w.rect.right - w.rect.left, cy = w.rect.bottom - w.rect.top;
  // A window without area counts as not shown, since X has no windows of size zero.
  bool show = w.visible && !w.minimized && cx > 0 && cy > 0;
  bool argb = w.perPixelAlpha && argbVisual_;
  // Windows that must not take the activation, and topmost tool popups, are placed by this program
  // alone and not managed by the desktop.
  bool over = (w.exStyle & WS_EX_NOACTIVATE) ||
              ((w.exStyle & WS_EX_TOOLWINDOW) && (w.exStyle & WS_EX_TOPMOST) && (w.style & WS_POPUP));
  // A minimized window is let through, so that it gets an X window and properties although it is
  // not mapped.
  if (!t.xw && !show && !w.minimized) return;  // nothing to show yet
  if (t.xw && t.argb != argb) DestroyXWindow(t);  // the visual cannot change
  if (!t.xw) {
    if (cx <= 0 || cy <= 0) return;
    CreateXWindow(hwnd, t, argb);
    t.shownValid = false;
  }
  // Null when the X window is new; the comparisons below then count as changed and the full state
  // is sent.
  const TopLevelInfo* old = t.shownValid ? &t.shown : nullptr;
  bool styleChanged = !old || old->style != w.style || old->exStyle != w.exStyle || old->owner != w.owner;
  if (styleChanged && t.mapped && over != t.override) {
    // override-redirect takes effect at the next map
    XUnmapWindow(d_, t.xw);
    // Marking it unmapped makes the block below set the new attribute and the show step at the end
    // map it again.
    t.mapped = t.viewable = false;
  }
  if (!t.mapped) {
    XSetWindowAttributes a{};
    a.override_redirect = over;
    XChangeWindowAttributes(d_, t.xw, CWOverrideRedirect, &a);
    t.override = over;
    SetProperties(t);
  } else if (!old || old->text != w.text) {
    SetProperties(t);
  }
  if (cx > 0 && cy > 0 && (!old || !EqualRect(&old->rect, &w.rect))) {
    XMoveResizeWindow(d_, t.xw, w.rect.left, w.rect.top, cx, cy);
    // Keep the size hints in step, so a desktop's window manager leaves the place alone.
    XSizeHints* h = XAllocSizeHints();
    // The US flags declare position and size as chosen by the user, which window managers respect
    // more than a program's own wish.
    h->flags = USPosition | PPosition | USSize | PSize;
    h->x = w.rect.left;
    h->y = w.rect.top;
    h->width = cx;
    h->height = cy;
    XSetWMNormalHints(d_, t.xw, h);
    XFree(h);
  }
  // The region sizes are compared before the rectangles, so std::equal does not read past the end
  // of the old list. Width and height count as well, since a shape cut from pixels is clipped to
  // them.
  bool shapeChanged = !old || old->hasRegion != w.hasRegion || old->region.size() != w.region.size() ||
                      !std::equal(w.region.begin(), w.region.end(), old->region.begin(),
                                  [](const RECT& a, const RECT& b) { return EqualRect(&a, &b); }) ||
                      old->exStyle != w.exStyle || old->layeredFlags != w.layeredFlags ||
                      old->colorKey != w.colorKey || old->perPixelAlpha != w.perPixelAlpha ||
                      old->rect.right - old->rect.left != cx || old->rect.bottom - old->rect.top != cy;
  if (shapeChanged) ApplyShape(t);
  // Constant opacity through the compositing manager.
  unsigned long opacity = 0xFFFFFFFFul;
  // Scales 0 to 255 up to the property's 32 bits: an alpha of 128 gives 0x80808080. Per-pixel
  // windows are left out here because PutPixels multiplies the constant alpha into their pixels.
  if (w.layered && !w.perPixelAlpha && (w.layeredFlags & LWA_ALPHA))
    opacity = static_cast<unsigned long>(w.alpha) * 0xFFFFFFFFul / 255;
  if (!old || old->alpha != w.alpha || old->layeredFlags != w.layeredFlags || old->perPixelAlpha != w.perPixelAlpha) {
    // No property means opaque, so full opacity removes it.
    if (opacity == 0xFFFFFFFFul) {
      XDeleteProperty(d_, t.xw, A("_NET_WM_WINDOW_OPACITY"));
    } else {
      long v = static_cast<long>(opacity);
      XChangeProperty(d_, t.xw, A("_NET_WM_WINDOW_OPACITY"), XA_CARDINAL, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(&v), 1);
    }
  }
  if (show && !t.mapped) {
    XMapWindow(d_, t.xw);
    t.mapped = true;
    // Restack takes only mapped windows, so a newly mapped one has to be put in its place. Its
    // whole area is marked damaged, as the server keeps no contents for an unmapped window.
    orderDirty_ = true;
    RECT all{0, 0, cx, cy};
    if (t.damaged) UnionRect(&t.damage, &t.damage, &all);
    else t.damage = all;
    t.damaged = true;
  } else if (!show && t.mapped) {
    // Iconifying leaves the window with the desktop's window manager, which can offer it for
    // restoring. Override-redirect windows are not managed and are plainly unmapped.
    if (w.minimized && !t.override) XIconifyWindow(d_, t.xw, screenNo_);
    else XUnmapWindow(d_, t.xw);
    t.mapped = false;
    t.viewable = false;
  }
  // X rejects the input focus for a window that is not viewable. One activated before its
  // MapNotify gets the focus in that event's handler.
  if (show && w.active && (!old || !old->active || !t.viewable) && !(w.exStyle & WS_EX_NOACTIVATE) && t.viewable)
    XSetInputFocus(d_, t.xw, RevertToParent, CurrentTime);
  t.shown = w;
  t.shownValid = true;
}

void X11Display::CreateXWindow(HWND hwnd, Top& t, bool argb) {
  const TopLevelInfo& w = t.want;
  XSetWindowAttributes a{};
  unsigned long mask = CWEventMask | CWBorderPixel | CWBackPixmap | CWBitGravity;
  // Without a background the server does not clear exposed parts first, so they do not flash
  // before the pixels arrive.
  a.background_pixmap = None;
  // Needed for the 32-bit visual: the default border is copied from the parent, and X answers with
  // an error when the depths differ.
  a.border_pixel = 0;
  // Keeps the old contents at the top left when the size changes; by default the server would
  // discard them.
  a.bit_gravity = NorthWestGravity;
  a.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                 KeyReleaseMask | FocusChangeMask | StructureNotifyMask | LeaveWindowMask | PropertyChangeMask;
  int depth = CopyFromParent;
  Visual* visual = CopyFromParent;
  if (argb) {
    mask |= CWColormap;
    a.colormap = argbMap_;
    depth = 32;
    visual = argbVisual_;
  }
  int cx = std::max<int>(1, w.rect.right - w.rect.left), cy = std::max<int>(1, w.rect.bottom - w.rect.top);
  t.xw = XCreateWindow(d_, root_, w.rect.left, w.rect.top, cx, cy, 0, depth, InputOutput, visual, mask, &a);
  t.argb = argb;
  t.mapped = t.viewable = false;
  byX_[t.xw] = hwnd;
  // Announces that a close request is wanted as a message. Without it the desktop may cut the
  // whole connection to close one window.
  Atom protocols[] = {A("WM_DELETE_WINDOW")};
  XSetWMProtocols(d_, t.xw, protocols, 1);
  XClassHint ch;
  char resName[] = "dashpoint", resClass[] = "Dashpoint";
  ch.res_name = resName;
  ch.res_class = resClass;
  XSetClassHint(d_, t.xw, &ch);
  if (im_ && imStyle_) {
    t.ic = XCreateIC(im_, XNInputStyle, imStyle_, XNClientWindow, t.xw, XNFocusWindow, t.xw, nullptr);
    if (t.ic) {
      long filter = 0;
      // The input method may need event types beyond the ones chosen above, so its mask is added.
      if (!XGetICValues(t.ic, XNFilterEvents, &filter, nullptr)) XSelectInput(d_, t.xw, a.event_mask | filter);
    }
  }
  if (cursor_) XDefineCursor(d_, t.xw, XCursorFor(cursor_));
}

// Leaves want and the pixel copy alone, so that Apply can make a new X window from them when the
// visual changes. Clearing shownValid has the full state sent to it.
void X11Display::DestroyXWindow(Top& t) {
  if (!t.xw) return;
  if (t.ic) XDestroyIC(t.ic);
  t.ic = nullptr;
  byX_.erase(t.xw);
  XDestroyWindow(d_, t.xw);
  t.xw = 0;
  t.mapped = t.viewable = false;
  t.shownValid = false;
}

void X11Display::SetProperties(Top& t) {
  const TopLevelInfo& w = t.want;
  std::string title = tav::display::Utf8FromUtf16(w.text);
  XChangeProperty(d_, t.xw, A("_NET_WM_NAME"), A("UTF8_STRING"), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
  // The older title property, for programs that do not read the UTF-8 one set above.
  XStoreName(d_, t.xw, title.c_str());
  // What follows is addressed to the desktop's window manager, which does not handle
  // override-redirect windows.
  if (t.override) return;
  // The system draws its own caption and borders.
  long motif[5] = {2 /* decorations given */, 0, 0, 0, 0};
  XChangeProperty(d_, t.xw, A("_MOTIF_WM_HINTS"), A("_MOTIF_WM_HINTS"), 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(motif), 5);
  XWMHints* hints = XAllocWMHints();
  hints->flags = InputHint | StateHint;
  hints->input = !(w.exStyle & WS_EX_NOACTIVATE);
  hints->initial_state = w.minimized ? IconicState : NormalState;
  XSetWMHints(d_, t.xw, hints);
  XFree(hints);
  ::Window owner = 0;
  auto it = w.owner ? tops_.find(w.owner) : tops_.end();
  // An owner that has no X window yet counts as none: the window then gets no transient hint and
  // no dialog type.
  if (it != tops_.end()) owner = it->second.xw;
  if (owner) XSetTransientForHint(d_, t.xw, owner);
  else XDeleteProperty(d_, t.xw, XA_WM_TRANSIENT_FOR);
  Atom type = A((w.exStyle & WS_EX_TOOLWINDOW) ? "_NET_WM_WINDOW_TYPE_UTILITY"
                : owner                        ? "_NET_WM_WINDOW_TYPE_DIALOG"
                                               : "_NET_WM_WINDOW_TYPE_NORMAL");
  XChangeProperty(d_, t.xw, A("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&type), 1);
  std::vector<Atom> state;
  // A tool window, and an owned one without WS_EX_APPWINDOW, have no task-bar button.
  if ((w.exStyle & WS_EX_TOOLWINDOW) || (owner && !(w.exStyle & WS_EX_APPWINDOW)))
    state.push_back(A("_NET_WM_STATE_SKIP_TASKBAR"));
  if (w.exStyle & WS_EX_TOPMOST) state.push_back(A("_NET_WM_STATE_ABOVE"));
  // Window managers read this list when a window is mapped, which is why Apply sets the properties
  // before it maps.
  XChangeProperty(d_, t.xw, A("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(state.data()), static_cast<int>(state.size()));
}

void X11Display::ApplyShape(Top& t) {
  const TopLevelInfo& w = t.want;
  int cx = w.rect.right - w.rect.left, cy = w.rect.bottom - w.rect.top;
  bool colorKey = w.layered && !w.perPixelAlpha && (w.layeredFlags & LWA_COLORKEY);
  // Without a compositing manager, fully transparent pixels of a per-pixel
  // window would show black: they leave the shape instead.
  bool composited = XGetSelectionOwner(d_, A(("_NET_WM_CM_S" + std::to_string(screenNo_)).c_str())) != None;
  // The alpha channel can be used as it is only with a 32-bit visual and a compositing manager;
  // with either missing, the clear pixels are cut out.
  bool alphaCut = w.perPixelAlpha && (!t.argb || !composited);
  t.shapeFromPixels = colorKey || alphaCut;
  std::vector<XRectangle> rects;
  if (t.shapeFromPixels && t.pw > 0 && t.ph > 0) {
    // COLORREF keeps red in the low byte, the pixels keep blue there. The key RGB(255, 0, 128) is
    // 0x8000FF as a COLORREF and 0xFF0080 as a pixel.
    uint32_t key = (GetRValue(w.colorKey) << 16) | (GetGValue(w.colorKey) << 8) | GetBValue(w.colorKey);
    // The pixel copy and the wanted size may differ for a moment during a resize, so the smaller
    // one limits each direction.
    for (int y = 0; y < std::min(t.ph, cy); ++y) {
      const uint32_t* row = &t.px[static_cast<size_t>(y) * t.pw];
      int x = 0, n = std::min(t.pw, cx);
      while (x < n) {
        auto keep = [&](int i) { return colorKey ? (row[i] & 0xFFFFFF) != key : (row[i] >> 24) != 0; };
        while (x < n && !keep(x)) ++x;
        // Each run of kept pixels becomes a rectangle one pixel high. In a row of six with pixels
        // 0, 1 and 4 cut out, the runs start at 2 with width 2 and at 5 with width 1.
        int s = x;
        while (x < n && keep(x)) ++x;
        if (x > s) rects.push_back({short(s), short(y), static_cast<unsigned short>(x - s), 1});
      }
    }
    // YXBanded promises the server rectangles sorted by y and then x. The scan yields them in that
    // order, and the promise spares the server the sorting.
    XShapeCombineRectangles(d_, t.xw, ShapeBounding, 0, 0, rects.data(), static_cast<int>(rects.size()), ShapeSet,
                            YXBanded);
  } else if (t.shapeFromPixels) {
    // No pixels have arrived yet, so the shape is empty and the window stays invisible until the
    // first paint renews it.
    XShapeCombineRectangles(d_, t.xw, ShapeBounding, 0, 0, nullptr, 0, ShapeSet, YXBanded);
  }
  if (w.hasRegion) {
    std::vector<XRectangle> r;
    for (const RECT& a : w.region) {
      // X rectangles have 16-bit fields. After the cut to -32768 and 32767 the largest width is
      // 65535, which just fits the unsigned field.
      RECT c{std::max<LONG>(a.left, -32768), std::max<LONG>(a.top, -32768), std::min<LONG>(a.right, 32767),
             std::min<LONG>(a.bottom, 32767)};
      if (c.right > c.left && c.bottom > c.top)
        r.push_back({short(c.left), short(c.top), static_cast<unsigned short>(c.right - c.left),
                     static_cast<unsigned short>(c.bottom - c.top)});
    }
    // Where pixels have already cut the shape, the region narrows it further; otherwise the region
    // replaces the old shape.
    XShapeCombineRectangles(d_, t.xw, ShapeBounding, 0, 0, r.data(), static_cast<int>(r.size()),
                            t.shapeFromPixels ? ShapeIntersect : ShapeSet, Unsorted);
  } else if (!t.shapeFromPixels) {
    // A mask of None takes the shape away again, leaving the full rectangle.
    XShapeCombineMask(d_, t.xw, ShapeBounding, 0, 0, None, ShapeSet);
  }
  // Click-through layered windows take no input at all.
  if (w.layered && (w.exStyle & WS_EX_TRANSPARENT))
    XShapeCombineRectangles(d_, t.xw, ShapeInput, 0, 0, nullptr, 0, ShapeSet, YXBanded);
  else
    XShapeCombineMask(d_, t.xw, ShapeInput, 0, 0, None, ShapeSet);
}

void X11Display::PutPixels(Top& t, RECT r) {
  RECT all{0, 0, t.pw, t.ph};
  // An Expose can ask for more than the copy holds, for instance before the first paint has come.
  if (!IntersectRect(&r, &r, &all)) return;
  int w = r.right - r.left, h = r.bottom - r.top;
  Visual* visual = t.argb ? argbVisual_ : DefaultVisual(d_, screenNo_);
  int depth = t.argb ? 32 : DefaultDepth(d_, screenNo_);
  std::vector<uint32_t> tmp;
  char* data;
  int stride;
  unsigned alpha = t.want.alpha;
  if (t.argb) {
    // Premultiplied pixels, scaled by the window's constant alpha.
    tmp.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint32_t p = t.px[static_cast<size_t>(y + r.top) * t.pw + x + r.left];
        // The pixels are premultiplied, so colour and alpha are scaled alike: at a constant alpha
        // of 128, a channel of 200 becomes (25600 + 127) / 255 = 100.
        if (alpha != 255) {
          uint32_t o = 0;
          for (int s = 0; s < 32; s += 8) o |= ((((p >> s) & 0xFF) * alpha + 127) / 255) << s;
          p = o;
        }
        tmp[static_cast<size_t>(y) * w + x] = p;
      }
    data = reinterpret_cast<char*>(tmp.data());
    stride = w * 4;
  } else if (depth == 24 || depth == 32) {
    // Points at the rectangle's first pixel inside the full copy; a stride of a whole window row
    // lets XPutImage skip the rest without a copy.
    data = reinterpret_cast<char*>(&t.px[static_cast<size_t>(r.top) * t.pw + r.left]);
    stride = t.pw * 4;
  } else {
    return;  // other depths: not drawn
  }
  XImage* img = XCreateImage(d_, visual, depth, ZPixmap, 0, data, w, h, 32, stride);
  if (!img) return;
  img->byte_order = LSBFirst;  // the pixels are native 32-bit words on a little-endian machine
  GC gc = DefaultGC(d_, screenNo_);
  GC own = nullptr;
  // A graphics context works only with drawables of its own depth. The default one has the root's
  // depth and does not fit the 32-bit windows.
  if (t.argb) own = gc = XCreateGC(d_, t.xw, 0, nullptr);
  XPutImage(d_, t.xw, gc, img, 0, 0, r.left, r.top, w, h);
  if (own) XFreeGC(d_, own);
  // The pixels belong to a vector. XDestroyImage would free them, so the pointer is taken away
  // first.
  img->data = nullptr;
  XDestroyImage(img);
}

// Collects the mapped windows in the window manager's order, topmost first, and sends nothing when
// that equals the last stacking.
void X11Display::Restack() {
  std::vector<::Window> ws;
  for (HWND h : order_) {
    auto it = tops_.find(h);
    if (it != tops_.end() && it->second.xw && it->second.mapped) ws.push_back(it->second.xw);
  }
  if (ws == stacked_) return;
  // Our topmost window comes above other programs' only when it changed.
  if (!ws.empty() && (stacked_.empty() || stacked_.front() != ws.front())) XRaiseWindow(d_, ws.front());
  // XRestackWindows leaves the first window where it is and puts the others below it in turn.
  if (ws.size() > 1) XRestackWindows(d_, ws.data(), static_cast<int>(ws.size()));
  stacked_ = ws;
}

Top* X11Display::TopOfX(::Window w, HWND* hwnd) {
  auto it = byX_.find(w);
  if (it == byX_.end()) return nullptr;
  auto t = tops_.find(it->second);
  if (t == tops_.end()) return nullptr;
  *hwnd = it->second;
  return &t->second;
}

TrayEntry* X11Display::TrayOfX(::Window w) {
  for (auto& [k, e] : tray_)
    if (e.xw == w) return &e;
  return nullptr;
}

// Handles that are not among the system cursors get the arrow. X cursors are made once per shape,
// so IDC_WAIT and IDC_APPSTARTING share the watch.
Cursor X11Display::XCursorFor(HCURSOR c) {
  auto it = cursorShapes_.find(c);
  unsigned shape = it == cursorShapes_.end() ? XC_left_ptr : it->second;
  auto x = xcursors_.find(shape);
  if (x != xcursors_.end()) return x->second;
  return xcursors_[shape] = XCreateFontCursor(d_, shape);
}

void X11Display::HandleEvent(XEvent& ev) {
  ::Window win = ev.xany.window;
  if (ev.type == SelectionRequest) return HandleSelectionRequest(ev.xselectionrequest);
  if (ev.type == SelectionNotify) return HandleSelectionNotify(ev.xselection);
  if (ev.type == SelectionClear) {
    // Another program has taken the clipboard. Requests that still arrive are refused from now on.
    if (ev.xselectionclear.selection == A("CLIPBOARD")) clipOwned_ = false;
    return;
  }
  if (win == root_) {
    if (ev.type == ClientMessage && ev.xclient.message_type == A("MANAGER") &&
        static_cast<Atom>(ev.xclient.data.l[1]) == A(("_NET_SYSTEM_TRAY_S" + std::to_string(screenNo_)).c_str())) {
      FindTray();
      // A new tray knows nothing of the icons, so they are marked undocked and ApplyPending docks
      // them again.
      for (auto& [k, e] : tray_) e.docked = false;
      trayDirty_ = true;
      ApplyPending();
    }
    return;
  }
  if (trayMgr_ && win == trayMgr_ && ev.type == DestroyNotify) {
    trayMgr_ = 0;
    for (auto& [k, e] : tray_) {
      e.docked = false;
      tav::display::SetTrayIconShown(e.info.hwnd, e.info.id, false);
    }
    Log("the system tray went away");
    return;
  }
  if (TrayEntry* e = TrayOfX(win)) return HandleTrayEvent(*e, ev);
  HWND hwnd = nullptr;
  Top* tp = TopOfX(win, &hwnd);
  if (!tp) return;
  Top& t = *tp;
  // Adds the position last sent to the X window, because the events count from its corner while
  // the injected input is in screen coordinates.
  auto screenPoint = [&](int x, int y) { return POINT{t.shown.rect.left + x, t.shown.rect.top + y}; };
  switch (ev.type) {
    case Expose: {
      RECT r{ev.xexpose.x, ev.xexpose.y, ev.xexpose.x + ev.xexpose.width, ev.xexpose.y + ev.xexpose.height};
      PutPixels(t, r);
      break;
    }
    case MapNotify:
      t.viewable = true;
      if (t.want.active && !(t.want.exStyle & WS_EX_NOACTIVATE)) XSetInputFocus(d_, t.xw, RevertToParent, CurrentTime);
      if (captureTop_ == hwnd) captureDirty_ = true;
      break;
    case UnmapNotify:
      t.viewable = false;
      break;
    case MotionNotify: {
      // Takes the motion events already queued for this window and goes on with the newest, so a
      // slow receiver does not fall behind the pointer.
      XEvent next;
      while (XCheckTypedWindowEvent(d_, win, MotionNotify, &next)) ev = next;
      POINT pt = screenPoint(ev.xmotion.x, ev.xmotion.y);
      if (pt.x == lastMove_.x && pt.y == lastMove_.y) break;
      lastMove_ = pt;
      input_->Post([pt] { tav::InjectMouseMove(pt.x, pt.y); });
      break;
    }
    case LeaveNotify: {
      // Crossings caused by a grab starting or ending are no movement of the pointer.
      if (ev.xcrossing.mode != NotifyNormal) break;
      POINT pt = screenPoint(ev.xcrossing.x, ev.xcrossing.y);
      lastMove_ = pt;
      input_->Post([pt] { tav::InjectMouseMove(pt.x, pt.y); });
      break;
    }
    case ButtonPress:
    case ButtonRelease: {
      bool down = ev.type == ButtonPress;
      POINT pt = screenPoint(ev.xbutton.x, ev.xbutton.y);
      unsigned b = ev.xbutton.button;
      // If the button event lies elsewhere than the last move, a move is injected first in the
      // same post, so the click lands where X saw it.
      bool move = pt.x != lastMove_.x || pt.y != lastMove_.y;
      lastMove_ = pt;
      // X reports a wheel step as a press and a release of button 4 (up) or 5 (down). Counting the
      // press alone gives one step of 120 per notch.
      if (b == 4 || b == 5) {
        if (down)
          input_->Post([pt, move, b] {
            if (move) tav::InjectMouseMove(pt.x, pt.y);
            tav::InjectMouseWheel(b == 4 ? kWheelDelta : -kWheelDelta);
          });
        break;
      }
      if (b < 1 || b > 3) break;
      auto button = b == 1 ? tav::MouseButton::Left : b == 2 ? tav::MouseButton::Middle : tav::MouseButton::Right;
      input_->Post([pt, move, button, down] {
        if (move) tav::InjectMouseMove(pt.x, pt.y);
        tav::InjectMouseButton(button, down);
      });
      break;
    }
    case KeyPress:
    case KeyRelease:
      HandleKey(t, hwnd, ev.xkey);
      break;
    case FocusIn:
      // Focus changes that merely follow the pointer or a keyboard grab are not a change of the
      // active window.
      if (ev.xfocus.detail == NotifyPointer || ev.xfocus.mode == NotifyGrab || ev.xfocus.mode == NotifyUngrab) break;
      if (t.ic) XSetICFocus(t.ic);
      // Activation runs window procedures, so it goes to the worker; the window may be gone or
      // already active by then, hence the check inside.
      input_->Post([hwnd] {
        if (GetActiveWindow() == hwnd || !IsWindow(hwnd)) return;
        // A window disabled under a modal dialog hands the activation on.
        HWND target = hwnd;
        if (!IsWindowEnabled(hwnd)) {
          HWND popup = GetWindow(hwnd, GW_ENABLEDPOPUP);
          if (!popup) return;
          target = popup;
        }
        SetActiveWindow(target);
      });
      break;
    case FocusOut: {
      if (ev.xfocus.detail == NotifyPointer || ev.xfocus.detail == NotifyInferior || ev.xfocus.mode == NotifyGrab ||
          ev.xfocus.mode == NotifyUngrab)
        break;
      if (t.ic) XUnsetICFocus(t.ic);
      ::Window f = 0;
      int revert;
      // FocusOut does not say where the focus went, so the server is asked. Deactivating when it
      // went to another of our windows would cause a needless loss and return of the activation.
      XGetInputFocus(d_, &f, &revert);
      if (byX_.count(f)) break;  // to another of ours: its FocusIn activates it
      input_->Post([hwnd] {
        if (GetActiveWindow() == hwnd) SetActiveWindow(nullptr);
      });
      break;
    }
    case PropertyNotify:
      if (ev.xproperty.atom == A("WM_STATE") && !t.override) {
        Atom type;
        int format;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d_, t.xw, A("WM_STATE"), 0, 2, False, AnyPropertyType, &type, &format, &n, &after,
                               &data) == Success &&
            data && n >= 1 && format == 32) {
          long state = reinterpret_cast<long*>(data)[0];
          // The desktop minimised or restored the window (its task bar).
          if (state == IconicState && !t.want.minimized && t.mapped) {
            // The desktop has already unmapped the window. Recording that here keeps Apply from
            // iconifying it a second time once the program has minimized it.
            t.mapped = false;
            input_->Post([hwnd] { PostMessageW(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0); });
          } else if (state == NormalState && t.want.minimized) {
            // Likewise for a restore: the window is on the screen already, so Apply need not map
            // it.
            t.mapped = true;
            input_->Post([hwnd] { PostMessageW(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0); });
          }
        }
        if (data) XFree(data);
      }
      break;
    case ClientMessage:
      if (ev.xclient.message_type == A("WM_PROTOCOLS") &&
          static_cast<Atom>(ev.xclient.data.l[0]) == A("WM_DELETE_WINDOW"))
        input_->Post([hwnd] { PostMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); });
      break;
    default:
      break;
  }
}

void X11Display::HandleKey(Top& t, HWND hwnd, XKeyEvent& ev) {
  bool down = ev.type == KeyPress;
  if (!down && XEventsQueued(d_, QueuedAfterReading)) {
    // A release followed at once by a press of the same key is auto-repeat:
    // Windows only repeats the key-down.
    XEvent next;
    XPeekEvent(d_, &next);
    // For auto-repeat X sends a release and a press with the same key and time. Dropping the
    // release leaves a row of presses, and the real release comes without a partner.
    if (next.type == KeyPress && next.xkey.keycode == ev.keycode && next.xkey.time == ev.time) return;
  }
  KeySym base = XkbKeycodeToKeysym(d_, static_cast<KeyCode>(ev.keycode), 0, 0);
  UINT vk = tav::display::VirtualKeyOfKeysym(base);
  std::u16string text;
  if (down) {
    char buf[64];
    KeySym ks = 0;
    std::string utf8;
    if (t.ic) {
      Status st = 0;
      int n = Xutf8LookupString(t.ic, &ev, buf, sizeof buf - 1, &ks, &st);
      if (st == XBufferOverflow) {
        // On overflow the return value is the number of bytes needed and the text has not been
        // delivered, so the lookup is repeated with a buffer of that size.
        std::string big(static_cast<size_t>(n) + 1, '\0');
        n = Xutf8LookupString(t.ic, &ev, big.data(), n, &ks, &st);
        utf8.assign(big.data(), std::max(0, n));
      } else if (st == XLookupChars || st == XLookupBoth) {
        utf8.assign(buf, std::max(0, n));
      }
    } else {
      int n = XLookupString(&ev, buf, sizeof buf - 1, &ks, nullptr);
      // Latin-1 bytes
      for (int i = 0; i < n; ++i) text += static_cast<char16_t>(static_cast<unsigned char>(buf[i]));
    }
    if (!utf8.empty()) text = tav::display::Utf16FromUtf8(utf8);
    // Used when the unshifted symbol has no virtual key, with the symbol that the modifiers and
    // the input method gave.
    if (!vk) vk = tav::display::VirtualKeyOfKeysym(ks);
  }
  // Printable text goes as characters from the input method; control keys
  // (Enter, Tab, Escape, Backspace, Ctrl and Alt combinations) are left to
  // TranslateMessage, as their characters depend on the key alone.
  bool printable = !text.empty() && !(ev.state & (ControlMask | Mod1Mask));
  for (char16_t c : text)
    if (c < 0x20 || c == 0x7F) printable = false;
  // A key without a virtual key and without printable text, such as a dead key waiting for its
  // letter, injects nothing.
  if (!vk && !printable) return;
  // Key and text travel in one post, so that no other input comes between them. A release has no
  // text, which makes printable false for it.
  input_->Post([vk, down, printable, text] {
    if (vk) tav::InjectKey(vk, down, printable);
    if (printable) tav::InjectText(text.c_str());
  });
}

// ---- clipboard ----

void X11Display::ClipboardOffer(const std::u16string& text) {
  {
    std::lock_guard<std::mutex> l(m_);
    // The text is kept here and sent later, when another program asks for it; the X thread merely
    // claims the ownership.
    clipText_ = text;
    clipOffer_ = true;
  }
  Wake();
}

bool X11Display::ClipboardForeign() {
  // Held by shared_ptr because the function may still run after the time-out below, when this
  // frame is gone. No answer within a second counts as no foreign owner.
  auto foreign = std::make_shared<std::atomic<bool>>(false);
  if (!OnXThread(
          [this, foreign] {
            ::Window o = XGetSelectionOwner(d_, A("CLIPBOARD"));
            *foreign = o != None && o != selWin_;
          },
          1000))
    return false;
  return *foreign;
}

bool X11Display::ClipboardText(std::u16string* text, DWORD ms) {
  auto req = std::make_shared<ClipRequest>();
  auto asked = std::make_shared<std::atomic<bool>>(false);
  if (!OnXThread(
          [this, req, asked] {
            ::Window o = XGetSelectionOwner(d_, A("CLIPBOARD"));
            // Without an owner, or with our own window as owner, there is nothing to fetch: asked
            // stays false and the call returns false.
            if (o == None || o == selWin_) return;
            req->target = A("UTF8_STRING");
            // Registered before the request goes out, as HandleSelectionNotify ignores answers
            // when no request is waiting.
            clipReq_ = req;
            XConvertSelection(d_, A("CLIPBOARD"), req->target, A("TAV_CLIPBOARD"), selWin_, CurrentTime);
            *asked = true;
          },
          ms) ||
      !*asked)
    return false;
  std::unique_lock<std::mutex> l(m_);
  // The time limit applies anew here: the first wait was for the X thread, this one is for the
  // other program, so the call can last up to twice ms.
  if (!cv_.wait_for(l, std::chrono::milliseconds(ms), [&] { return req->done; })) {
    // Withdraws the request, so that a late answer finds nobody; the comparison spares a newer
    // request that took its place.
    if (clipReq_ == req) clipReq_.reset();
    Log("the desktop clipboard did not answer in time");
    return false;
  }
  if (req->ok && text) *text = req->text;
  return req->ok;
}

void X11Display::HandleSelectionRequest(XSelectionRequestEvent& r) {
  XSelectionEvent out{};
  out.type = SelectionNotify;
  out.display = d_;
  out.requestor = r.requestor;
  out.selection = r.selection;
  out.target = r.target;
  out.time = r.time;
  // None tells the requestor that it was refused. It is replaced only after the data has been
  // written to the property.
  out.property = None;
  Atom prop = r.property ? r.property : r.target;  // obsolete clients name no property
  if (r.selection == A("CLIPBOARD") && clipOwned_) {
    Atom utf8 = A("UTF8_STRING");
    // Request sizes count in units of 4 bytes, and 1024 bytes are kept back for the request
    // itself: a limit of 65535 units leaves 261116 bytes. The extended size is 0 on servers
    // without it, so the larger one is taken.
    long maxBytes = std::max<long>(XExtendedMaxRequestSize(d_), XMaxRequestSize(d_)) * 4 - 1024;
    if (r.target == A("TARGETS")) {
      Atom targets[] = {A("TARGETS"), utf8, XA_STRING, A("TEXT")};
      XChangeProperty(d_, r.requestor, prop, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(targets),
                      4);
      out.property = prop;
    } else if (r.target == utf8 || r.target == A("TEXT") || r.target == XA_STRING) {
      std::string bytes;
      if (r.target == XA_STRING) {
        // XA_STRING is Latin-1; characters from U+0100 on do not fit and become question marks.
        for (char16_t c : clipText_) bytes += c < 0x100 ? static_cast<char>(c) : '?';
      } else {
        bytes = tav::display::Utf8FromUtf16(clipText_);
      }
      if (static_cast<long>(bytes.size()) <= maxBytes) {
        XChangeProperty(d_, r.requestor, prop, r.target == XA_STRING ? XA_STRING : utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
        out.property = prop;
      } else {
        Log("the clipboard text is too large for one transfer");
      }
    }
  }
  // Sent for a refusal too, as the requestor would otherwise wait until its own time limit.
  XSendEvent(d_, r.requestor, False, 0, reinterpret_cast<XEvent*>(&out));
}

void X11Display::HandleSelectionNotify(XSelectionEvent& e) {
  auto req = clipReq_;
  if (!req || e.requestor != selWin_) return;
  if (e.property == None) {
    // The second request has XA_STRING as its target, so another refusal does not come back in
    // here but ends the request with ok false.
    if (req->target == A("UTF8_STRING")) {
      // An older program: ask for Latin-1 text.
      req->target = XA_STRING;
      XConvertSelection(d_, A("CLIPBOARD"), XA_STRING, A("TAV_CLIPBOARD"), selWin_, CurrentTime);
      return;
    }
  } else {
    Atom type;
    int format;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    // The length counts in 4-byte units, so up to 64 MiB are read. True deletes the property after
    // reading, which tells the owner that the data was taken.
    if (XGetWindowProperty(d_, selWin_, e.property, 0, 0x1000000, True, AnyPropertyType, &type, &format, &n, &after,
                           &data) == Success) {
      if (type == A("INCR")) {
        Log("the desktop clipboard sends its text in parts, which is not supported");
      } else if (data && format == 8) {
        std::string bytes(reinterpret_cast<char*>(data), n);
        if (type == XA_STRING) {
          for (unsigned char c : bytes) req->text += static_cast<char16_t>(c);
        } else {
          req->text = tav::display::Utf16FromUtf8(bytes);
        }
        req->ok = true;
      }
    }
    if (data) XFree(data);
  }
  // Set on failure as well, so that the waiting thread returns at once with false and does not sit
  // out its time limit.
  req->done = true;
  clipReq_.reset();
  cv_.notify_all();
}

// ---- tray ----

void X11Display::FindTray() {
  Atom sel = A(("_NET_SYSTEM_TRAY_S" + std::to_string(screenNo_)).c_str());
  // The server grab stops other clients between the two requests: without it the tray could vanish
  // after its window was read and before its end could be observed.
  XGrabServer(d_);
  trayMgr_ = XGetSelectionOwner(d_, sel);
  if (trayMgr_) XSelectInput(d_, trayMgr_, StructureNotifyMask);
  XUngrabServer(d_);
  trayVisual_ = nullptr;
  trayDepth_ = DefaultDepth(d_, screenNo_);
  if (!trayMgr_) return;
  Atom type;
  int format;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d_, trayMgr_, A("_NET_SYSTEM_TRAY_VISUAL"), 0, 1, False, XA_VISUALID, &type, &format, &n,
                         &after, &data) == Success &&
      data && n == 1) {
    VisualID id = static_cast<VisualID>(reinterpret_cast<long*>(data)[0]);
    XVisualInfo tmpl{};
    tmpl.visualid = id;
    int count = 0;
    XVisualInfo* vi = XGetVisualInfo(d_, VisualIDMask, &tmpl, &count);
    // Only a visual of depth 32 is taken, as it can carry the icon's alpha. Otherwise trayVisual_
    // stays null and PaintTrayIcon uses a mask.
    if (vi && count > 0 && vi->depth == 32) {
      trayVisual_ = vi->visual;
      trayDepth_ = 32;
      if (!trayMap_) trayMap_ = XCreateColormap(d_, root_, vi->visual, AllocNone);
    }
    if (vi) XFree(vi);
  }
  if (data) XFree(data);
}

void X11Display::DockIcon(TrayEntry& e) {
  if (!e.xw) {
    XSetWindowAttributes a{};
    unsigned long mask = CWEventMask | CWBorderPixel;
    a.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | StructureNotifyMask;
    a.border_pixel = 0;
    if (trayVisual_) {
      mask |= CWColormap | CWBackPixel;
      a.colormap = trayMap_;
      // Pixel 0 is fully transparent in the 32-bit visual. Without that visual, ParentRelative
      // lets the tray's own background show through.
      a.background_pixel = 0;
      e.xw = XCreateWindow(d_, root_, 0, 0, e.w, e.h, 0, 32, InputOutput, trayVisual_, mask, &a);
    } else {
      mask |= CWBackPixmap;
      a.background_pixmap = ParentRelative;
      e.xw = XCreateWindow(d_, root_, 0, 0, e.w, e.h, 0, CopyFromParent, InputOutput, CopyFromParent, mask, &a);
    }
    // The first number is the protocol version; the flag tells the tray to map the window once it
    // has taken it in.
    long info[2] = {0, 1 /* XEMBED_MAPPED */};
    XChangeProperty(d_, e.xw, A("_XEMBED_INFO"), A("_XEMBED_INFO"), 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(info), 2);
    XSizeHints* h = XAllocSizeHints();
    h->flags = PMinSize;
    h->min_width = h->min_height = 16;
    XSetWMNormalHints(d_, e.xw, h);
    XFree(h);
  }
  XEvent m{};
  m.xclient.type = ClientMessage;
  m.xclient.window = trayMgr_;
  m.xclient.message_type = A("_NET_SYSTEM_TRAY_OPCODE");
  m.xclient.format = 32;
  m.xclient.data.l[0] = CurrentTime;
  m.xclient.data.l[1] = 0;  // SYSTEM_TRAY_REQUEST_DOCK
  m.xclient.data.l[2] = static_cast<long>(e.xw);
  XSendEvent(d_, trayMgr_, False, NoEventMask, &m);
  // The tray sends no answer to the request, so the icon counts as shown as soon as it is asked
  // for.
  e.docked = true;
  tav::display::SetTrayIconShown(e.info.hwnd, e.info.id, true);
}

void X11Display::PaintTrayIcon(TrayEntry& e) {
  if (!e.xw || e.picture.width <= 0) return;
  int w = e.w, h = e.h;
  // Scaled to the icon's place, nearest pixel, aspect kept, centred.
  int side = std::min(w, h);
  int ox = (w - side) / 2, oy = (h - side) / 2;
  // Zero pixels are transparent, so the border around the centred square stays clear.
  std::vector<uint32_t> px(static_cast<size_t>(w) * h, 0);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      uint32_t p = e.picture.pixels[static_cast<size_t>(y * e.picture.height / side) * e.picture.width +
                                    x * e.picture.width / side];
      unsigned a = p >> 24;
      uint32_t o = 0;
      // The icon's pixels are straight while the 32-bit visual expects premultiplied ones: a
      // channel of 200 at alpha 128 becomes 100.
      for (int s = 0; s < 24; s += 8) o |= ((((p >> s) & 0xFF) * a + 127) / 255) << s;
      px[static_cast<size_t>(y + oy) * w + x + ox] = (a << 24) | o;
    }
  XImage* img = XCreateImage(d_, trayVisual_ ? trayVisual_ : DefaultVisual(d_, screenNo_), trayDepth_, ZPixmap, 0,
                             reinterpret_cast<char*>(px.data()), w, h, 32, w * 4);
  if (!img) return;
  img->byte_order = LSBFirst;
  GC gc = XCreateGC(d_, e.xw, 0, nullptr);
  if (!trayVisual_) {
    // No alpha in the tray: the background shows where the icon is clear.
    XClearWindow(d_, e.xw);
    // A one-bit mask can only show or hide a pixel: those at least half opaque, alpha 128 and up,
    // are drawn.
    Pixmap mask = XCreatePixmap(d_, e.xw, w, h, 1);
    GC mg = XCreateGC(d_, mask, 0, nullptr);
    XSetForeground(d_, mg, 0);
    XFillRectangle(d_, mask, mg, 0, 0, w, h);
    XSetForeground(d_, mg, 1);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if ((px[static_cast<size_t>(y) * w + x] >> 24) >= 128) XDrawPoint(d_, mask, mg, x, y);
    XFreeGC(d_, mg);
    XSetClipMask(d_, gc, mask);
    XPutImage(d_, e.xw, gc, img, 0, 0, 0, 0, w, h);
    XFreePixmap(d_, mask);
  } else {
    XPutImage(d_, e.xw, gc, img, 0, 0, 0, 0, w, h);
  }
  XFreeGC(d_, gc);
  img->data = nullptr;
  XDestroyImage(img);
}

void X11Display::HandleTrayEvent(TrayEntry& e, XEvent& ev) {
  HWND hwnd = e.info.hwnd;
  UINT id = e.info.id;
  switch (ev.type) {
    case Expose:
      // The count tells how many expose events still follow. The icon is painted whole, so once,
      // at the last of them, is enough.
      if (ev.xexpose.count == 0) PaintTrayIcon(e);
      break;
    case ConfigureNotify:
      if (ev.xconfigure.width != e.w || ev.xconfigure.height != e.h) {
        // The tray chooses the size; the new one is kept for painting, and for the window if it
        // has to be made again.
        e.w = std::max(1, ev.xconfigure.width);
        e.h = std::max(1, ev.xconfigure.height);
        PaintTrayIcon(e);
      }
      break;
    case ButtonPress:
    case ButtonRelease: {
      unsigned b = ev.xbutton.button;
      if (b < 1 || b > 3) break;
      bool down = ev.type == ButtonPress;
      UINT base = b == 1 ? WM_LBUTTONDOWN : b == 3 ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
      // The Windows messages for a button are consecutive: down, up, double click. For the left
      // button they are 0x201, 0x202 and 0x203.
      UINT msg = down ? base : base + 1;
      if (down) {
        if (e.lastButton == b && ev.xbutton.time - e.lastDown <= GetDoubleClickTime()) {
          msg = base + 2;  // WM_xBUTTONDBLCLK
          // Forgetting the button makes a third quick press count as a single click again.
          e.lastButton = 0;
        } else {
          e.lastButton = b;
          e.lastDown = ev.xbutton.time;
        }
      }
      // Root coordinates, because the icon's window sits inside the tray's and its own corner says
      // nothing about the place on the screen.
      POINT pt{ev.xbutton.x_root, ev.xbutton.y_root};
      input_->Post([hwnd, id, msg, pt] {
        // Where the pointer is: a menu opened in answer pops up there.
        tav::InjectMouseMove(pt.x, pt.y);
        tav::TrayIconEvent(hwnd, id, msg, pt);
      });
      break;
    }
    case MotionNotify: {
      POINT pt{ev.xmotion.x_root, ev.xmotion.y_root};
      input_->Post([hwnd, id, pt] { tav::TrayIconEvent(hwnd, id, WM_MOUSEMOVE, pt); });
      break;
    }
    case ReparentNotify:
      break;
    case DestroyNotify:
      // The window went together with the tray that held it. With no window recorded, DockIcon
      // makes a new one for the next tray.
      e.xw = 0;
      e.docked = false;
      break;
    default:
      break;
  }
}

}  // namespace

// ---- entry points ----

bool tav::StartX11Display(const char* name) {
  // Held until the end, so two threads cannot both open a display. A second call finds the first
  // one running and returns true, whatever name it gives.
  std::lock_guard<std::mutex> l(g_x11Lock);
  if (g_x11) return true;
  X11Display* x = X11Display::Open(name);
  if (!x) {
    const char* n = name ? name : getenv("DISPLAY");
    Log(std::string("cannot open the X display ") + (n ? n : "(none)") + ": windows stay headless");
    return false;
  }
  g_x11 = x;
  SetDisplayBackend(x);
  // The back end and the sink are set before the existing windows are replayed, so a window made
  // meanwhile is reported through the ordinary notices.
  tav::display::SetTraySink(x);
  // Windows that exist already show now, with the pixels they have.
  for (HWND h : TopLevelOrder()) {
    x->TopLevelChanged(h);
    RECT r;
    if (GetWindowRect(h, &r)) x->TopLevelPainted(h, RECT{0, 0, r.right - r.left, r.bottom - r.top});
  }
  return true;
}

void tav::StopX11Display() {
  X11Display* x;
  {
    std::lock_guard<std::mutex> l(g_x11Lock);
    x = g_x11;
    // The pointer is cleared under the lock, so that a second stop finds null and returns; the
    // slow part, which joins two threads, runs without the lock.
    g_x11 = nullptr;
  }
  if (!x) return;
  // Both sources of notices are detached before the object they would reach is deleted.
  tav::display::SetTraySink(nullptr);
  SetDisplayBackend(nullptr);
  delete x;
}

bool tav::X11DisplayActive() {
  std::lock_guard<std::mutex> l(g_x11Lock);
  return g_x11 != nullptr;
}

bool tav::X11DisplaySync(DWORD ms) {
  X11Display* x;
  {
    std::lock_guard<std::mutex> l(g_x11Lock);
    x = g_x11;
  }
  return x && x->Sync(ms);
}

bool tav::StartDesktopDisplay() {
  // The first call decides for the whole process: later ones return its result and do not look at
  // DISPLAY again.
  static std::once_flag once;
  static bool real = false;
  std::call_once(once, [] {
    const char* d = getenv("DISPLAY");
    if (!d || !*d) {
      Log("no DISPLAY: windows are headless");
      return;
    }
    real = StartX11Display(d);
  });
  return real;
}

void tav::DesktopClipboardOffer(const std::u16string& text) {
  // The lock stays held during the call, so StopX11Display cannot delete the object meanwhile. The
  // two functions below do the same, and there a stop may have to wait for another program's
  // answer.
  std::lock_guard<std::mutex> l(g_x11Lock);
  if (g_x11) g_x11->ClipboardOffer(text);
}

bool tav::DesktopClipboardForeign() {
  std::lock_guard<std::mutex> l(g_x11Lock);
  return g_x11 && g_x11->ClipboardForeign();
}

bool tav::DesktopClipboardText(std::u16string* text, DWORD ms) {
  std::lock_guard<std::mutex> l(g_x11Lock);
  return g_x11 && g_x11->ClipboardText(text, ms);
}
