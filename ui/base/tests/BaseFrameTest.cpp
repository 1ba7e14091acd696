// The main frame base on the skin bitmaps of Resource.dll: caption buttons hit
// where their pixels are drawn, clicks through injected input, maximise and
// restore on the work area, the status icons and their timers, the outline
// region, and the fades on a fake clock.
#include "BaseFrame.h"

#include <afxwin.h>
#include <gtest/gtest.h>
#include <tav/controls.h>
#include <tav/user.h>

#include "ShippedResources.h"
#include "TestRoot.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<DWORD>& Sleeps() {
  static std::vector<DWORD> s;
  return s;
}
void FakeSleep(DWORD ms) { Sleeps().push_back(ms); }

class SkinApp : public CWinApp {
 public:
  SkinApp() : CWinApp(_T("Dashpoint")) {}
};

// A document that refuses to let its frame close while asked to.
class StubbornDoc : public CDocument {
 public:
  BOOL refuse = TRUE;
  BOOL CanCloseFrame(CFrameWnd*) override { return !refuse; }
};

// Deletes itself when destroyed, as frames do.
class TestFrame : public CBaseFrame {
 public:
  using CBaseFrame::GetSysButtonsHitTest;
  using CBaseFrame::MakeWindowRgn;

  std::vector<UINT> sysCommands;
  bool passSysCommands = false;  // let maximise and restore reach the window manager
  CDocument* doc = nullptr;
  bool* destroyed = nullptr;
  // Runs once on timer kProbe, inside whatever loop is pumping then (the
  // caption's press waits in the window manager's drag loop).
  std::function<void()> probe;
  static constexpr UINT_PTR kProbe = 77;

  CDocument* GetActiveDocument() override { return doc; }

 protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    if (message == WM_TIMER && wParam == kProbe) {
      KillTimer(kProbe);
      if (auto run = std::move(probe)) run();
      return TRUE;
    }
    if (message == WM_SYSCOMMAND) {
      const UINT cmd = UINT(wParam & 0xFFF0);
      if (cmd == SC_CLOSE || cmd == SC_MINIMIZE || cmd == SC_MAXIMIZE || cmd == SC_RESTORE) {
        sysCommands.push_back(cmd);
        if (!passSysCommands || cmd == SC_CLOSE || cmd == SC_MINIMIZE) {
          if (pResult) *pResult = 0;
          return TRUE;  // kept from the window manager: the test only looks
        }
      }
    }
    return CBaseFrame::OnWndMsg(message, wParam, lParam, pResult);
  }
  void PostNcDestroy() override {
    if (destroyed) *destroyed = true;
    CBaseFrame::PostNcDestroy();
  }
};

constexpr int kWidth = 257, kHeight = 327;
constexpr COLORREF kMagenta = RGB(255, 0, 255);

class BaseFrame : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(skin_.Load());
    Sleeps().clear();
    CBaseFrame::SetFadeSleep(FakeSleep);
  }
  void TearDown() override {
    CBaseFrame::SetFadeSleep(nullptr);
    skin_.Unload();
  }
  // The main window's size at (100, 80), faded in.
  static TestFrame* Open(bool fadeIn = true) {
    auto* f = new TestFrame;
    CRect r(100, 80, 100 + kWidth, 80 + kHeight);
    if (!f->Create(nullptr, u"Main", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE, r)) {
      delete f;
      return nullptr;
    }
    if (fadeIn) f->SendMessage(WM_TIMER, IDT_BASEFRAME_FADEIN, 0);
    return f;
  }
  static void Pump() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE)) AfxPumpMessage();
  }
  static POINT Screen(CWnd& w, int x, int y) {
    CRect wr;
    w.GetWindowRect(&wr);
    return {wr.left + x, wr.top + y};
  }
  static POINT Centre(CWnd& w, const RECT& r) { return Screen(w, (r.left + r.right) / 2, (r.top + r.bottom) / 2); }
  SkinApp app_;
  tavtest::ShippedResources skin_;
};

// A skin bitmap of the resource chain, for comparing drawn pixels with it.
class Skin {
 public:
  explicit Skin(UINT id) {
    bmp_.LoadBitmap(id);
    dc_ = CreateCompatibleDC(nullptr);
    old_ = SelectObject(dc_, bmp_.GetSafeHandle());
    BITMAP bm{};
    bmp_.GetBitmap(&bm);
    size_ = {bm.bmWidth, bm.bmHeight};
  }
  ~Skin() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
  SIZE Size() const { return size_; }

 private:
  CBitmap bmp_;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
  SIZE size_{};
};

// Counts the opaque pixels of a w x h piece of a skin bitmap (from sx) that
// the window does not show at (x, y) of its frame.
int Mismatches(CWnd& w, const Skin& skin, int sx, int sw, int x, int y) {
  CDC* dc = w.GetWindowDC();
  int bad = 0;
  for (int j = 0; j < skin.Size().cy; ++j)
    for (int i = 0; i < sw; ++i) {
      COLORREF want = skin.At(sx + i, j);
      if (want != kMagenta && dc->GetPixel(x + i, y + j) != want) ++bad;
    }
  w.ReleaseDC(dc);
  return bad;
}

TEST_F(BaseFrame, CaptionButtonsAreHitWhereTheirPixelsAreDrawn) {
  TestFrame* f = Open();
  ASSERT_NE(f, nullptr);
  const FrameCaptionLayout& l = f->GetCaptionLayout();
  // Right to left: close, minimise, maximise, each 5 pixels apart.
  EXPECT_EQ(l.closeRect.right, kWidth - 13 - 5);
  EXPECT_EQ(l.minimizeRect.right, l.closeRect.left - 5);
  EXPECT_EQ(l.maximizeRect.right, l.minimizeRect.left - 5);
  const std::pair<RECT, int> buttons[] = {
      {l.maximizeRect, kCaptionMaximize}, {l.minimizeRect, kCaptionMinimize}, {l.closeRect, kCaptionClose}};
  const UINT strips[] = {IDB_BASEFRAME_MAXIMIZE, IDB_BASEFRAME_MINIMIZE, IDB_BASEFRAME_CLOSE};
  for (int b = 0; b < 3; ++b) {
    const auto& [r, code] = buttons[b];
    SCOPED_TRACE(code);
    Skin strip(strips[b]);
    ASSERT_EQ(strip.Size().cx / 3, r.right - r.left);
    // The normal image is drawn exactly in the rectangle...
    EXPECT_EQ(Mismatches(*f, strip, 0, r.right - r.left, r.left, r.top), 0);
    // ... and the rectangle is what is hit, no pixel more.
    for (int y = r.top - 1; y <= r.bottom; ++y)
      for (int x = r.left - 1; x <= r.right; ++x) {
        const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        ASSERT_EQ(f->GetSysButtonsHitTest(Screen(*f, x, y)) == code, inside) << x << "," << y;
      }
    POINT c = Centre(*f, r);
    EXPECT_EQ(f->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y)), HTCAPTION);
  }
  // The caption band drags, the body is client; the client starts below the caption.
  POINT band = Screen(*f, 120, 3), body = Screen(*f, 120, 150);
  EXPECT_EQ(f->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(band.x, band.y)), HTCAPTION);
  EXPECT_EQ(f->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(body.x, body.y)), HTCLIENT);
  POINT origin{0, 0};
  ::ClientToScreen(f->GetSafeHwnd(), &origin);
  EXPECT_EQ(origin.y - Screen(*f, 0, 0).y, 33);
  f->DestroyWindow();
}

TEST_F(BaseFrame, PressedAndHoveredButtonsShowTheirImages) {
  TestFrame* f = Open();
  ASSERT_NE(f, nullptr);
  Pump();
  const RECT close = f->GetCaptionLayout().closeRect;
  const int w = close.right - close.left;
  Skin strip(IDB_BASEFRAME_CLOSE);
  POINT c = Centre(*f, close);
  tav::InjectMouseMove(c.x, c.y);
  Pump();
  EXPECT_EQ(f->GetHoverElement(), kCaptionClose);
  EXPECT_EQ(Mismatches(*f, strip, 2 * w, w, close.left, close.top), 0);  // hover image

  // While the button is held: the pressed image; losing the capture drops the press.
  int pressed = -1, pressedMismatches = -1;
  f->probe = [&] {
    pressed = f->GetPressedElement();
    pressedMismatches = Mismatches(*f, strip, w, w, close.left, close.top);
    ::ReleaseCapture();
  };
  tav::InjectMouseButton(tav::MouseButton::Left, true);
  f->SetTimer(TestFrame::kProbe, 1, nullptr);
  ASSERT_TRUE(tav::PumpMessagesUntil([&] { return pressed != -1; }, 5000));
  EXPECT_EQ(pressed, kCaptionClose);
  EXPECT_EQ(pressedMismatches, 0);
  EXPECT_EQ(f->GetPressedElement(), kCaptionNothing);
  tav::InjectMouseButton(tav::MouseButton::Left, false);
  Pump();
  EXPECT_TRUE(f->sysCommands.empty());
  // Leaving the buttons clears the hover.
  POINT band = Screen(*f, 120, 3);
  tav::InjectMouseMove(band.x, band.y);
  Pump();
  EXPECT_EQ(f->GetHoverElement(), kCaptionNothing);
  EXPECT_EQ(Mismatches(*f, strip, 0, w, close.left, close.top), 0);  // normal image
  f->DestroyWindow();
}

TEST_F(BaseFrame, ButtonsActAtTheReleaseOfAPlainClick) {
  TestFrame* f = Open();
  ASSERT_NE(f, nullptr);
  Pump();
  const FrameCaptionLayout& l = f->GetCaptionLayout();
  const std::pair<const RECT*, UINT> cases[] = {{&l.closeRect, SC_CLOSE}, {&l.maximizeRect, SC_MAXIMIZE}};
  for (const auto& [r, command] : cases) {
    f->sysCommands.clear();
    POINT p = Centre(*f, *r);
    tav::InjectClick(p.x, p.y);
    Pump();
    EXPECT_EQ(f->sysCommands, std::vector<UINT>{command});
    EXPECT_EQ(f->GetPressedElement(), kCaptionNothing);
    EXPECT_NE(::GetCapture(), f->GetSafeHwnd());
  }
  // Pressed on close and moved away: a drag of the caption, no close.
  f->sysCommands.clear();
  POINT down = Centre(*f, l.closeRect), away = Screen(*f, 100, 150);
  tav::InjectMouseMove(down.x, down.y);
  tav::InjectMouseButton(tav::MouseButton::Left, true);
  tav::InjectMouseMove(away.x, away.y);
  tav::InjectMouseButton(tav::MouseButton::Left, false);
  Pump();
  EXPECT_TRUE(f->sysCommands.empty());
  EXPECT_EQ(f->GetPressedElement(), kCaptionNothing);
  f->SetWindowPos(nullptr, 100, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);

  // Minimise waits for the frame paint that shows the button released.
  POINT m = Centre(*f, l.minimizeRect);
  tav::InjectClick(m.x, m.y);
  ASSERT_TRUE(tav::PumpMessagesUntil([&] { return !f->sysCommands.empty(); }, 5000));
  EXPECT_EQ(f->sysCommands, std::vector<UINT>{SC_MINIMIZE});
  EXPECT_FALSE(f->IsFrameRepaintPending());
  f->DestroyWindow();
}

// A double click's second press comes as WM_NCLBUTTONDBLCLK: it presses the
// button again, so each release acts; on the plain band it does not maximise.
TEST_F(BaseFrame, DoubleClickPressesTheButtonAgain) {
  TestFrame* f = Open();
  ASSERT_NE(f, nullptr);
  Pump();
  POINT c = Centre(*f, f->GetCaptionLayout().closeRect);
  tav::InjectClick(c.x, c.y);
  tav::InjectClick(c.x, c.y);
  Pump();
  EXPECT_EQ(f->sysCommands, (std::vector<UINT>{SC_CLOSE, SC_CLOSE}));
  EXPECT_EQ(f->GetPressedElement(), kCaptionNothing);
  EXPECT_NE(::GetCapture(), f->GetSafeHwnd());

  f->sysCommands.clear();
  f->passSysCommands = true;
  POINT band = Screen(*f, 120, 3);
  tav::InjectClick(band.x, band.y);
  tav::InjectClick(band.x, band.y);
  Pump();
  EXPECT_TRUE(f->sysCommands.empty());
  EXPECT_FALSE(f->GetStyle() & WS_MAXIMIZE);
  f->DestroyWindow();
}

// The release rules of the three buttons, whatever the pointer did between.
TEST(FrameCaptionClicks, EachButtonActsOnlyOnItsOwnRelease) {
  struct Case {
    int down, up;
    bool minimise, maximise, close;
  } cases[] = {
      {kCaptionMinimize, kCaptionMinimize, true, false, false},
      {kCaptionMaximize, kCaptionMaximize, false, true, false},
      {kCaptionClose, kCaptionClose, false, false, true},
      {kCaptionMaximize, kCaptionMinimize, false, false, false},
      {kCaptionClose, kCaptionMaximize, false, false, false},
      {kCaptionMinimize, kCaptionNothing, false, false, false},
  };
  for (const Case& c : cases) {
    CaptionClicks clicks;
    clicks.minimizeVisible = clicks.maximizeVisible = clicks.closeVisible = true;
    auto pressed = clicks.ButtonDown(c.down, false);
    EXPECT_TRUE(pressed.capture && pressed.repaint);
    auto r = clicks.ButtonUp(c.up);
    SCOPED_TRACE(testing::Message() << c.down << " to " << c.up);
    EXPECT_EQ(r.startMinimizeTimer, c.minimise);
    EXPECT_EQ(r.toggleMaximize, c.maximise);
    EXPECT_EQ(r.sendClose, c.close);
    EXPECT_TRUE(r.releaseCapture && r.repaint);
    EXPECT_TRUE(clicks.RepaintPending());
    EXPECT_EQ(clicks.Pressed(), kCaptionNothing);
  }
}

TEST_F(BaseFrame, MaximiseFillsTheWorkAreaAndRestoreGivesTheSizeBack) {
  TestFrame* f = Open();
  ASSERT_NE(f, nullptr);
  f->passSysCommands = true;
  Pump();
  RECT work;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
  POINT max = Centre(*f, f->GetCaptionLayout().maximizeRect);
  tav::InjectClick(max.x, max.y);
  Pump();
  EXPECT_EQ(f->sysCommands, std::vector<UINT>{SC_MAXIMIZE});
  CRect wr;
  f->GetWindowRect(&wr);
  EXPECT_EQ(wr, CRect(work));
  EXPECT_TRUE(f->GetStyle() & WS_MAXIMIZE);
  // The buttons follow the right edge, where they are hit, and the outline
  // keeps the whole caption band.
  const FrameCaptionLayout& l = f->GetCaptionLayout();
  EXPECT_EQ(l.closeRect.right, wr.Width() - 13 - 5);
  EXPECT_EQ(f->GetSysButtonsHitTest(Centre(*f, l.closeRect)), kCaptionClose);
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(f->GetWindowRgn(rgn), ERROR);
  EXPECT_TRUE(PtInRegion(rgn, wr.Width() - 100, 16));
  EXPECT_TRUE(PtInRegion(rgn, wr.Width() / 2, 2));
  DeleteObject(rgn);

  // The same button restores.
  POINT restore = Centre(*f, l.maximizeRect);
  tav::InjectClick(restore.x, restore.y);
  Pump();
  EXPECT_EQ(f->sysCommands, (std::vector<UINT>{SC_MAXIMIZE, SC_RESTORE}));
  f->GetWindowRect(&wr);
  EXPECT_EQ(wr, CRect(100, 80, 100 + kWidth, 80 + kHeight));
  EXPECT_FALSE(f->GetStyle() & WS_MAXIMIZE);
  EXPECT_EQ(l.closeRect.right, kWidth - 13 - 5);
  f->DestroyWindow();
}

TEST_F(BaseFrame, SignalLevelsPickTheirImages) {
  TestFrame* f = Open();
  ASSERT_NE(f, nullptr);
  const std::pair<int, int> cases[] = {{-1, 0}, {0, 0}, {1, 1}, {3, 3}, {5, 5},
                                       {6, 6}, {7, 6}, {99, 6}, {-2, 6}};
  for (const auto& [level, index] : cases) {
    f->UpdateRSSILevelUI(level);
    EXPECT_EQ(f->GetSignalImageIndex(), index) << level;
  }
  // The image is drawn first after the caption's left end.
  f->UpdateRSSILevelUI(4);
  Skin four(IDB_BASEFRAME_SIGNAL_1 + 3);
  EXPECT_EQ(Mismatches(*f, four, 0, four.Size().cx, 13 + 13, (33 - four.Size().cy) / 2), 0);
  f->DestroyWindow();
}

TEST_F(BaseFrame, NetworkTypeShowsItsStillFrameOrCyclesOnTheTimer) {
  TestFrame* f = Open();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->GetNetTypeFrameID(), 11148u);  // disconnected, before the first tick
  f->SetCurrentNetTypeForIcon(NET_CONNECT_TYPE_3G);
  EXPECT_EQ(f->GetNetTypeFrameID(), 11148u);  // changes at the next tick
  f->SendMessage(WM_TIMER, IDT_BASEFRAME_NETTYPE, 0);
  EXPECT_EQ(f->GetNetTypeFrameID(), 11143u);
  f->SendMessage(WM_TIMER, IDT_BASEFRAME_NETTYPE, 0);
  EXPECT_EQ(f->GetNetTypeFrameID(), 11143u);

  // Animating, four ticks show the group's four frames in turn.
  f->SetCurrentNetTypeForIcon(NET_CONNECT_TYPE_EDGE);
  f->SetAniNetType(1);
  std::vector<UINT> seen;
  for (int i = 0; i < 8; ++i) {
    f->SendMessage(WM_TIMER, IDT_BASEFRAME_NETTYPE, 0);
    seen.push_back(f->GetNetTypeFrameID());
  }
  for (int i = 0; i < 8; ++i) {
    EXPECT_GE(seen[i], 11152u);
    EXPECT_LE(seen[i], 11155u);
    EXPECT_EQ(seen[(i + 1) % 8], 11152u + (seen[i] - 11152u + 1) % 4) << i;
  }
  // The drawn image is the current frame, after the signal image and 7 pixels.
  f->SetAniNetType(0);
  f->SendMessage(WM_TIMER, IDT_BASEFRAME_NETTYPE, 0);
  Skin still(11155), signal(IDB_BASEFRAME_SIGNAL_NONE);
  const int y = (33 - signal.Size().cy) / 2;
  EXPECT_EQ(Mismatches(*f, still, 0, still.Size().cx, 26 + signal.Size().cx + 7, y), 0);
  // A value outside the types shows the disconnected frames.
  f->SetCurrentNetTypeForIcon(static_cast<_NET_CONNECT_TYPE>(9));
  f->SendMessage(WM_TIMER, IDT_BASEFRAME_NETTYPE, 0);
  EXPECT_EQ(f->GetNetTypeFrameID(), 11151u);
  f->DestroyWindow();
}

TEST_F(BaseFrame, RoamingAndNewMessageIcons) {
  TestFrame* f = Open();
  ASSERT_NE(f, nullptr);
  HWND h = f->GetSafeHwnd();
  EXPECT_EQ(f->GetRoamingIconID(), 11283u);
  f->UpdateRoamingStatusUI(TRUE);
  EXPECT_EQ(f->GetRoamingIconID(), 5641u);
  f->UpdateRoamingStatusUI(FALSE);
  EXPECT_EQ(f->GetRoamingIconID(), 5642u);

  EXPECT_EQ(f->GetNewMessageIconID(), 11026u);
  f->SetCurrentMessageIconStatus(TRUE);
  EXPECT_TRUE(f->IsNewMessageBlinking());
  // Successive ticks alternate lit and steady.
  f->SendMessage(WM_TIMER, IDT_BASEFRAME_NEWMESSAGE, 0);
  const UINT first = f->GetNewMessageIconID();
  f->SendMessage(WM_TIMER, IDT_BASEFRAME_NEWMESSAGE, 0);
  const UINT second = f->GetNewMessageIconID();
  EXPECT_NE(first, second);
  EXPECT_TRUE((first == 11025u && second == 11026u) || (first == 11026u && second == 11025u));
  if (second != 11025u) f->SendMessage(WM_TIMER, IDT_BASEFRAME_NEWMESSAGE, 0);
  ASSERT_EQ(f->GetNewMessageIconID(), 11025u);
  // The lit icon is drawn last in the caption, 2 pixels low.
  Skin lit(11025), signal(IDB_BASEFRAME_SIGNAL_NONE), net(11148), roam(5642);
  const int x = 26 + signal.Size().cx + 7 + net.Size().cx + 3 + roam.Size().cx + 10;
  EXPECT_EQ(Mismatches(*f, lit, 0, lit.Size().cx, x, (33 - signal.Size().cy) / 2 + 2), 0);

  // Switching on again changes nothing: the lit icon stays.
  f->SetCurrentMessageIconStatus(TRUE);
  EXPECT_EQ(f->GetNewMessageIconID(), 11025u);
  // Off puts the steady icon back and stops the blink timer.
  f->SetCurrentMessageIconStatus(FALSE);
  EXPECT_FALSE(f->IsNewMessageBlinking());
  EXPECT_EQ(f->GetNewMessageIconID(), 11026u);
  EXPECT_FALSE(KillTimer(h, IDT_BASEFRAME_NEWMESSAGE));
  f->SetCurrentMessageIconStatus(TRUE);
  EXPECT_TRUE(KillTimer(h, IDT_BASEFRAME_NEWMESSAGE));
  f->DestroyWindow();
}

TEST_F(BaseFrame, OutlineFollowsTheSkinAndTheButtonArea) {
  TestFrame* f = Open();
  ASSERT_NE(f, nullptr);
  CRect size(0, 0, kWidth, kHeight);
  HRGN r = f->MakeWindowRgn(size);
  ASSERT_NE(r, nullptr);
  RECT box;
  EXPECT_EQ(GetRgnBox(r, &box), COMPLEXREGION);
  EXPECT_EQ(CRect(box), CRect(0, 0, kWidth, kHeight));
  struct Case {
    int x, y;
    bool in;
  } cases[] = {
      {0, 0, false},                  // rounded top-left corner
      {kWidth - 1, 0, false},         // and top-right
      {6, 0, true},                   // caption left end
      {120, 16, true},                // caption middle
      {kWidth - 6, 2, true},          // caption right end
      {1, 200, true},                 // body
      {0, kHeight - 9, false},        // rounded bottom corner
      {40, kHeight - 10, true},       // bottom bar
      {40, kHeight - 1, false},       // below the bar, beside the button area
      {128, kHeight - 1, true},       // the button area
  };
  for (const Case& c : cases) EXPECT_EQ(PtInRegion(r, c.x, c.y) != FALSE, c.in) << c.x << "," << c.y;
  DeleteObject(r);

  // Without the button area the window's outline loses it.
  f->SetShowHideButtonRegion(FALSE);
  HRGN now = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(f->GetWindowRgn(now), ERROR);
  EXPECT_FALSE(PtInRegion(now, 128, kHeight - 1));
  EXPECT_TRUE(PtInRegion(now, 40, kHeight - 10));
  f->SetShowHideButtonRegion(TRUE);
  ASSERT_NE(f->GetWindowRgn(now), ERROR);
  EXPECT_TRUE(PtInRegion(now, 128, kHeight - 1));
  DeleteObject(now);

  // A wider window keeps its caption band whole.
  CRect wide(0, 0, 900, 400);
  r = f->MakeWindowRgn(wide);
  for (int x = 13; x < 900 - 13; x += 37) EXPECT_TRUE(PtInRegion(r, x, 1)) << x;
  DeleteObject(r);
  f->DestroyWindow();
}

BYTE Alpha(HWND h) {
  BYTE a = 0;
  DWORD flags = 0;
  if (!GetLayeredWindowAttributes(h, nullptr, &a, &flags)) return 255;
  return a;
}
bool Layered(HWND h) { return (GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_LAYERED) != 0; }

TEST_F(BaseFrame, FadesInOpaqueAndARefusedCloseStaysVisible) {
  StubbornDoc doc;
  doc.m_bAutoDelete = FALSE;
  TestFrame* f = Open(false);
  ASSERT_NE(f, nullptr);
  bool destroyed = false;
  f->destroyed = &destroyed;
  f->doc = &doc;
  HWND h = f->GetSafeHwnd();
  EXPECT_TRUE(Layered(h));
  EXPECT_EQ(Alpha(h), 0);
  f->SendMessage(WM_TIMER, IDT_BASEFRAME_FADEIN, 0);
  EXPECT_EQ(Alpha(h), 255);
  EXPECT_FALSE(Layered(h));
  EXPECT_EQ(Sleeps().size(), 26u);
  // The fade-in runs once.
  EXPECT_FALSE(KillTimer(h, IDT_BASEFRAME_FADEIN));

  f->SendMessage(WM_CLOSE, 0, 0);
  EXPECT_EQ(Sleeps().size(), 26u + 26u);
  ASSERT_FALSE(destroyed);
  EXPECT_TRUE(f->IsWindowVisible());
  EXPECT_EQ(Alpha(h), 255);
  EXPECT_FALSE(Layered(h));

  doc.refuse = FALSE;
  f->SendMessage(WM_CLOSE, 0, 0);
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(IsWindow(h));
}

// The window menu keeps Restore, Move, Minimize and Close: the frame neither
// sizes by its border nor maximises from the menu. A right click on the
// caption opens it, and its Minimize comes back as the system command.
TEST_F(BaseFrame, TheWindowMenuHasNoSizeNorMaximizeAndOpensOnTheCaption) {
  TestFrame* f = Open();
  ASSERT_NE(f, nullptr);
  CMenu* sys = f->GetSystemMenu(FALSE);
  ASSERT_NE(sys, nullptr);
  const HMENU menu = sys->GetSafeHmenu();
  std::vector<UINT> ids;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) ids.push_back(GetMenuItemID(menu, i));
  EXPECT_EQ(ids, (std::vector<UINT>{SC_RESTORE, SC_MOVE, SC_MINIMIZE, 0, SC_CLOSE}));

  std::vector<HMENU> opened;
  bool restoreGrayed = false, minimizeGrayed = true;
  tav::SetPopupMenuHook([&](HWND, HMENU m) {
    opened.push_back(m);
    restoreGrayed = GetMenuState(m, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED;
    minimizeGrayed = GetMenuState(m, SC_MINIMIZE, MF_BYCOMMAND) & MF_GRAYED;

    tav::InjectText(u"n");  // "Mi&nimize"
  });
  f->SetActiveWindow();
  POINT band = Screen(*f, 120, 10);
  ASSERT_EQ(f->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(band.x, band.y)), HTCAPTION);
  tav::InjectClick(band.x, band.y, tav::MouseButton::Right);
  for (int i = 0; i < 200 && f->sysCommands.empty(); ++i) {
    Pump();
    if (f->sysCommands.empty()) Sleep(5);
  }
  tav::SetPopupMenuHook(nullptr);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], menu);
  EXPECT_TRUE(restoreGrayed);
  EXPECT_FALSE(minimizeGrayed);
  EXPECT_EQ(f->sysCommands, std::vector<UINT>{SC_MINIMIZE});
  f->DestroyWindow();
}

TEST_F(BaseFrame, IsCreatableByNameAndLeavesTheSkinManager) {
  CRuntimeClass* rc = RUNTIME_CLASS(CBaseFrame);
  ASSERT_NE(rc, nullptr);
  CObject* o = rc->CreateObject();
  ASSERT_NE(o, nullptr);
  EXPECT_TRUE(o->IsKindOf(RUNTIME_CLASS(CXTPFrameWnd)));
  delete o;

  TestFrame* f = Open();
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->GetStyle() & WS_BORDER);
  EXPECT_EQ(::GetMenu(f->GetSafeHwnd()), nullptr);
  LOGFONT lf{};
  ASSERT_TRUE(f->GetCaptionFont()->GetLogFont(&lf));
  EXPECT_EQ(lf.lfHeight, -12);
  EXPECT_EQ(lf.lfWeight, 200);
  // Never drawn inactive.
  EXPECT_EQ(f->SendMessage(WM_NCACTIVATE, FALSE, 0), TRUE);
  f->DestroyWindow();
}

}  // namespace
