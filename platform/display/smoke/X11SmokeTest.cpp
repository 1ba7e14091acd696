// Tests of the X11 back end on a real X server: Xvfb on a free display, a shaped window
// with a child control, clicked and typed into through X (xdotool, over
// XTest), and the server's screenshot compared with the headless rendering.
#include "TestRoot.h"
#include "XvfbServer.h"
#include "tav/display.h"
#include "tav/surface.h"
#include "tav/user.h"
#include "windows.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

namespace {

using tavtest::RunProgram;

constexpr COLORREF kBody = RGB(40, 120, 200);
constexpr COLORREF kControl = RGB(230, 180, 30);
constexpr COLORREF kClicked = RGB(30, 200, 90);

struct ControlState {
  int clicks = 0;
  std::u16string typed;
};
ControlState g_control;

LRESULT CALLBACK BodyProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT r;
    GetClientRect(h, &r);
    HBRUSH b = CreateSolidBrush(kBody);
    FillRect(dc, &r, b);
    DeleteObject(b);
    EndPaint(h, &ps);
    return 0;
  }
  if (m == WM_ERASEBKGND) return 1;
  return DefWindowProcW(h, m, w, l);
}

LRESULT CALLBACK ControlProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      RECT r;
      GetClientRect(h, &r);
      HBRUSH b = CreateSolidBrush(g_control.clicks ? kClicked : kControl);
      FillRect(dc, &r, b);
      DeleteObject(b);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN:
      SetFocus(h);
      return 0;
    case WM_LBUTTONUP:
      ++g_control.clicks;
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_CHAR:
      g_control.typed += static_cast<char16_t>(w);
      return 0;
    default:
      return DefWindowProcW(h, m, w, l);
  }
}

// One server for the program; each test starts the back end on it.
using X11Smoke = tavtest::XvfbTest;

TEST_F(X11Smoke, ShapedWindowShowsTakesAClickAndTextAndMatchesTheHeadlessPicture) {
  EXPECT_EQ(tav::Display().ScreenSize().cx, 1280);

  HINSTANCE inst = GetModuleHandleW(nullptr);
  WNDCLASSW body{};
  body.lpfnWndProc = BodyProc;
  body.hInstance = inst;
  body.lpszClassName = u"TavSmokeBody";
  ASSERT_TRUE(RegisterClassW(&body));
  WNDCLASSW ctl{};
  ctl.lpfnWndProc = ControlProc;
  ctl.hInstance = inst;
  ctl.lpszClassName = u"TavSmokeControl";
  ASSERT_TRUE(RegisterClassW(&ctl));

  const RECT place{100, 80, 400, 280};
  HWND top = CreateWindowExW(0, u"TavSmokeBody", u"Smoke", WS_POPUP | WS_CLIPCHILDREN, place.left, place.top,
                             place.right - place.left, place.bottom - place.top, nullptr, nullptr, inst, nullptr);
  ASSERT_TRUE(top);
  HWND child = CreateWindowExW(0, u"TavSmokeControl", u"", WS_CHILD | WS_VISIBLE, 60, 60, 120, 60, top,
                               reinterpret_cast<HMENU>(100), inst, nullptr);
  ASSERT_TRUE(child);
  // A rounded window: the corners are cut from both drawing and input.
  SetWindowRgn(top, CreateRoundRectRgn(0, 0, 301, 201, 80, 80), FALSE);
  ShowWindow(top, SW_SHOW);
  UpdateWindow(top);
  tav::PumpPendingMessages();
  ASSERT_TRUE(tav::X11DisplaySync());

  // A click through X on the control, then text through the input method.
  std::string x = std::to_string(place.left + 60 + 30), y = std::to_string(place.top + 60 + 30);
  ASSERT_EQ(RunProgram({"xdotool", "mousemove", x, y, "click", "1"}), 0);
  EXPECT_TRUE(tav::PumpMessagesUntil([] { return g_control.clicks == 1; }, 5000));
  EXPECT_EQ(GetFocus(), child);
  ASSERT_TRUE(tav::X11DisplaySync());
  ASSERT_EQ(RunProgram({"xdotool", "type", "--delay", "20", "aZ1 \xC3\xA9"}), 0);
  EXPECT_TRUE(tav::PumpMessagesUntil([] { return g_control.typed.size() >= 5; }, 5000));
  EXPECT_EQ(g_control.typed, u"aZ1 \u00E9");

  // A click on a cut-off corner reaches no window of ours.
  ASSERT_EQ(RunProgram({"xdotool", "mousemove", std::to_string(place.left + 2), std::to_string(place.top + 2), "click",
                 "1"}),
            0);
  tav::PumpMessagesUntil(nullptr, 200);
  EXPECT_EQ(g_control.clicks, 1);

  tav::PumpPendingMessages();
  ASSERT_TRUE(tav::X11DisplaySync());
  std::string shot = tavtest::Root() + "/x11.png";
  ASSERT_TRUE(Server().Screenshot(shot));
  tav::Surface* real = tav::LoadSurfacePng(shot);
  ASSERT_TRUE(real);
  tav::Surface* headless = tav::ComposeScreen();
  ASSERT_TRUE(headless);
  tav::SaveSurfacePng(headless, tavtest::Root() + "/headless.png");

  // Inside the region the X server shows the window's pixels; outside it the
  // black root of Xvfb shows through.
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(top, rgn), 0);
  int wrong = 0, inside = 0;
  for (int py = place.top; py < place.bottom; ++py)
    for (int px = place.left; px < place.right; ++px) {
      uint32_t got = real->At(px, py) & 0xFFFFFF;
      bool in = PtInRegion(rgn, px - place.left, py - place.top);
      uint32_t want = in ? headless->At(px, py) & 0xFFFFFF : 0;
      inside += in;
      if (got != want && ++wrong <= 5)
        ADD_FAILURE() << "pixel " << px << "," << py << ": X shows " << std::hex << got << ", expected " << want;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(inside, 50000);
  // The control shows its clicked colour on the X server.
  uint32_t clicked = (GetRValue(kClicked) << 16) | (GetGValue(kClicked) << 8) | GetBValue(kClicked);
  EXPECT_EQ(real->At(place.left + 90, place.top + 90) & 0xFFFFFF, clicked);
  DeleteObject(rgn);
  tav::DestroySurface(real);
  tav::DestroySurface(headless);

  DestroyWindow(top);
  tav::StopX11Display();
  EXPECT_FALSE(tav::X11DisplayActive());
}

bool WaitFor(const std::function<bool()>& done, int ms = 5000) {
  return tav::PumpMessagesUntil(done, static_cast<DWORD>(ms));
}

std::vector<POINT> g_moves;
int g_downs = 0;

LRESULT CALLBACK GrabProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      RECT r;
      GetClientRect(h, &r);
      // Magenta is the colour key: only the white square in the middle shows.
      HBRUSH key = CreateSolidBrush(RGB(255, 0, 255)), white = CreateSolidBrush(RGB(255, 255, 255));
      FillRect(dc, &r, key);
      RECT mid{25, 25, 75, 75};
      FillRect(dc, &mid, white);
      DeleteObject(key);
      DeleteObject(white);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONUP:
      // As a menu does: the capture without a button held.
      if (GetCapture() != h) SetCapture(h);
      return 0;
    case WM_LBUTTONDOWN:
      ++g_downs;
      if (GetCapture() == h) ReleaseCapture();
      return 0;
    case WM_MOUSEMOVE:
      g_moves.push_back(POINT{static_cast<SHORT>(LOWORD(l)), static_cast<SHORT>(HIWORD(l))});
      return 0;
    default:
      return DefWindowProcW(h, m, w, l);
  }
}

TEST_F(X11Smoke, CaptureGrabsThePointerAndAColourKeyCutsTheShape) {
  WNDCLASSW c{};
  c.lpfnWndProc = GrabProc;
  c.lpszClassName = u"TavSmokeGrab";
  ASSERT_TRUE(RegisterClassW(&c));
  HWND h = CreateWindowExW(WS_EX_LAYERED, u"TavSmokeGrab", u"", WS_POPUP, 500, 500, 100, 100, nullptr, nullptr,
                           nullptr, nullptr);
  ASSERT_TRUE(h);
  ASSERT_TRUE(SetLayeredWindowAttributes(h, RGB(255, 0, 255), 255, LWA_COLORKEY));
  ShowWindow(h, SW_SHOW);
  UpdateWindow(h);
  tav::PumpPendingMessages();
  ASSERT_TRUE(tav::X11DisplaySync());

  ASSERT_EQ(RunProgram({"xdotool", "mousemove", "550", "550", "click", "1"}), 0);
  ASSERT_TRUE(WaitFor([&] { return GetCapture() == h; }));
  ASSERT_TRUE(tav::X11DisplaySync());
  g_moves.clear();
  // Far outside the window, with no button held: only the grab brings it.
  ASSERT_EQ(RunProgram({"xdotool", "mousemove", "900", "200"}), 0);
  EXPECT_TRUE(WaitFor([] { return !g_moves.empty() && g_moves.back().x == 400 && g_moves.back().y == -300; }));
  ASSERT_EQ(RunProgram({"xdotool", "click", "1"}), 0);
  EXPECT_TRUE(WaitFor([&] { return g_downs == 2 && GetCapture() == nullptr; }));

  std::string shot = tavtest::Root() + "/x11-key.png";
  ASSERT_TRUE(tav::X11DisplaySync());
  ASSERT_TRUE(Server().Screenshot(shot));
  tav::Surface* real = tav::LoadSurfacePng(shot);
  ASSERT_TRUE(real);
  EXPECT_EQ(real->At(550, 550) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(real->At(505, 505) & 0xFFFFFF, 0u) << "keyed pixels let the root show";
  tav::DestroySurface(real);
  DestroyWindow(h);
}

// Another program on the same server: a system tray that appears after the
// icon was added, and a clipboard that gives and takes text.
class Peer {
 public:
  explicit Peer(const std::string& name) {
    d_ = XOpenDisplay(name.c_str());
    if (!d_) return;
    root_ = DefaultRootWindow(d_);
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.background_pixel = 0x808080;
    a.event_mask = SubstructureNotifyMask | PropertyChangeMask;
    // The tray's place: bottom right, where the icon will sit.
    win_ = XCreateWindow(d_, root_, 1200, 990, 24, 24, 0, CopyFromParent, InputOutput, CopyFromParent,
                         CWOverrideRedirect | CWBackPixel | CWEventMask, &a);
    XMapWindow(d_, win_);
    XSync(d_, False);
    t_ = std::thread([this] { Loop(); });
  }
  ~Peer() {
    stop_ = true;
    if (t_.joinable()) t_.join();
    if (d_) XCloseDisplay(d_);
  }
  bool ok() const { return d_ != nullptr; }

  void BecomeTray() {
    std::lock_guard<std::mutex> l(m_);
    Atom sel = XInternAtom(d_, "_NET_SYSTEM_TRAY_S0", False);
    XSetSelectionOwner(d_, sel, win_, CurrentTime);
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = root_;
    ev.xclient.message_type = XInternAtom(d_, "MANAGER", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = CurrentTime;
    ev.xclient.data.l[1] = static_cast<long>(sel);
    ev.xclient.data.l[2] = static_cast<long>(win_);
    XSendEvent(d_, root_, False, StructureNotifyMask, &ev);
    XFlush(d_);
  }
  ::Window Docked() {
    std::lock_guard<std::mutex> l(m_);
    return docked_;
  }
  // Owns the clipboard with text (UTF-8).
  void Copy(const std::string& text) {
    std::lock_guard<std::mutex> l(m_);
    text_ = text;
    XSetSelectionOwner(d_, XInternAtom(d_, "CLIPBOARD", False), win_, CurrentTime);
    XFlush(d_);
  }
  // Asks the clipboard's owner for UTF-8 text.
  void Paste() {
    std::lock_guard<std::mutex> l(m_);
    pasted_.clear();
    pasteDone_ = false;
    XConvertSelection(d_, XInternAtom(d_, "CLIPBOARD", False), XInternAtom(d_, "UTF8_STRING", False),
                      XInternAtom(d_, "PEER_PASTE", False), win_, CurrentTime);
    XFlush(d_);
  }
  bool Pasted(std::string* out) {
    std::lock_guard<std::mutex> l(m_);
    if (pasteDone_) *out = pasted_;
    return pasteDone_;
  }

 private:
  void Loop() {
    int fd = ConnectionNumber(d_);
    while (!stop_) {
      pollfd p{fd, POLLIN, 0};
      poll(&p, 1, 20);
      std::lock_guard<std::mutex> l(m_);
      while (XPending(d_)) {
        XEvent ev;
        XNextEvent(d_, &ev);
        Handle(ev);
      }
    }
  }
  void Handle(XEvent& ev) {
    if (ev.type == ClientMessage && ev.xclient.message_type == XInternAtom(d_, "_NET_SYSTEM_TRAY_OPCODE", False) &&
        ev.xclient.data.l[1] == 0) {
      // Dock: the icon goes into the tray's window and shows.
      docked_ = static_cast<::Window>(ev.xclient.data.l[2]);
      XReparentWindow(d_, docked_, win_, 0, 0);
      XMapWindow(d_, docked_);
    } else if (ev.type == SelectionRequest) {
      XSelectionRequestEvent& r = ev.xselectionrequest;
      XSelectionEvent out{};
      out.type = SelectionNotify;
      out.requestor = r.requestor;
      out.selection = r.selection;
      out.target = r.target;
      out.time = r.time;
      out.property = None;
      if (r.target == XInternAtom(d_, "UTF8_STRING", False)) {
        XChangeProperty(d_, r.requestor, r.property, r.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text_.data()), static_cast<int>(text_.size()));
        out.property = r.property;
      }
      XSendEvent(d_, r.requestor, False, 0, reinterpret_cast<XEvent*>(&out));
    } else if (ev.type == SelectionNotify) {
      if (ev.xselection.property != None) {
        Atom type;
        int format;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(d_, win_, ev.xselection.property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &n,
                           &after, &data);
        if (data) {
          pasted_.assign(reinterpret_cast<char*>(data), n);
          XFree(data);
        }
      }
      pasteDone_ = true;
    }
    XFlush(d_);
  }

  Display* d_ = nullptr;
  ::Window root_ = 0, win_ = 0, docked_ = 0;
  std::mutex m_;
  std::string text_, pasted_;
  bool pasteDone_ = false;
  std::atomic<bool> stop_{false};
  std::thread t_;
};

std::vector<LPARAM> g_trayEvents;

LRESULT CALLBACK TrayOwnerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_APP + 1) {
    if (l != WM_MOUSEMOVE) g_trayEvents.push_back(l);
    return 0;
  }
  return DefWindowProcW(h, m, w, l);
}

TEST_F(X11Smoke, TrayIconDocksWhenATrayAppearsAndPassesItsClicks) {
  Peer peer(Name());
  ASSERT_TRUE(peer.ok());
  WNDCLASSW c{};
  c.lpfnWndProc = TrayOwnerProc;
  c.lpszClassName = u"TavSmokeTrayOwner";
  ASSERT_TRUE(RegisterClassW(&c));
  HWND owner = CreateWindowExW(0, u"TavSmokeTrayOwner", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                               nullptr);
  ASSERT_TRUE(owner);
  NOTIFYICONDATAW d{};
  d.cbSize = sizeof d;
  d.hWnd = owner;
  d.uID = 1;
  d.uFlags = NIF_MESSAGE | NIF_ICON;
  d.uCallbackMessage = WM_APP + 1;
  d.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &d));
  ASSERT_TRUE(tav::X11DisplaySync());
  EXPECT_FALSE(tav::TrayIcons().at(0).shown) << "no tray yet";

  peer.BecomeTray();
  ASSERT_TRUE(WaitFor([&] { return peer.Docked() != 0; }));
  ASSERT_TRUE(tav::X11DisplaySync());
  EXPECT_TRUE(tav::TrayIcons().at(0).shown);

  ASSERT_EQ(RunProgram({"xdotool", "mousemove", "1210", "1000", "click", "1", "click", "3"}), 0);
  ASSERT_TRUE(WaitFor([] { return g_trayEvents.size() >= 4; }));
  EXPECT_EQ(g_trayEvents, (std::vector<LPARAM>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP}));
  POINT pt;
  GetCursorPos(&pt);
  EXPECT_EQ(pt.x, 1210) << "a menu opened on the click pops up at the icon";

  ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &d));
  DestroyWindow(owner);
}

TEST_F(X11Smoke, ClipboardTextGoesBothWaysAsUtf8) {
  Peer peer(Name());
  ASSERT_TRUE(peer.ok());
  const std::u16string ours = u"Gr\u00FC\u00DFe \U0001F600";
  tav::DesktopClipboardOffer(ours);
  ASSERT_TRUE(tav::X11DisplaySync());
  EXPECT_FALSE(tav::DesktopClipboardForeign());
  peer.Paste();
  std::string got;
  ASSERT_TRUE(WaitFor([&] { return peer.Pasted(&got); }));
  EXPECT_EQ(got, "Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80");

  peer.Copy("from the peer \xE2\x82\xAC");
  ASSERT_TRUE(WaitFor([] { return tav::DesktopClipboardForeign(); }));
  std::u16string theirs;
  ASSERT_TRUE(tav::DesktopClipboardText(&theirs));
  EXPECT_EQ(theirs, u"from the peer \u20AC");
}

TEST_F(X11Smoke, TheWin32ClipboardIsTheDesktopClipboard) {
  Peer peer(Name());
  ASSERT_TRUE(peer.ok());
  const std::u16string ours = u"Kop\u00EDa \u03A9";
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, (ours.size() + 1) * sizeof(WCHAR));
  auto* w = static_cast<WCHAR*>(GlobalLock(h));
  std::copy(ours.begin(), ours.end(), w);
  w[ours.size()] = 0;
  GlobalUnlock(h);
  ASSERT_EQ(SetClipboardData(CF_UNICODETEXT, h), h);
  ASSERT_TRUE(CloseClipboard());
  ASSERT_TRUE(tav::X11DisplaySync());
  peer.Paste();
  std::string got;
  ASSERT_TRUE(WaitFor([&] { return peer.Pasted(&got); }));
  EXPECT_EQ(got, "Kop\xC3\xAD" "a \xCE\xA9");

  peer.Copy("pasted \xE2\x82\xAC");
  ASSERT_TRUE(WaitFor([] { return tav::DesktopClipboardForeign(); }));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE t = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(GlobalLock(t))), u"pasted \u20AC");
  GlobalUnlock(t);
  HANDLE a = GetClipboardData(CF_TEXT);
  ASSERT_NE(a, nullptr);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(a)), "pasted \xE2\x82\xAC");
  GlobalUnlock(a);
  ASSERT_TRUE(CloseClipboard());
}

}  // namespace
