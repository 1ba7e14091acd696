// CHoverButtonWIthANIGif: the connect button's animations by status, its
// state bitmap under the mouse, and the frame and leave timers.
#include <gtest/gtest.h>

#include "controls/HoverButton.h"
#include "ImageFixtures.h"
#include "Pixels.h"
#include "support/TestLanguage.h"
#include "TestPacks.h"
#include "tav/user.h"

#include <memory>

namespace {

const COLORREF W = RGB(255, 255, 255);
const UINT kGifs[5] = {11015, 11014, 11013, 11016, 11293};
const UINT kBitmaps[3] = {11012, 11170, 11294};

// Frame f of the animation of status s, and image i of state bitmap b.
COLORREF FrameColour(int s, int f) { return RGB(10 + 40 * s, 30 + 60 * f, 7); }
COLORREF ImageColour(int b, int i) { return RGB(7, 20 + 80 * b, 40 + 70 * i); }

uint32_t Rgb(COLORREF c) { return (uint32_t)GetRValue(c) << 16 | (uint32_t)GetGValue(c) << 8 | GetBValue(c); }

// Three 10 x 6 frames per animation and three 10 x 6 images per bitmap, each
// of one colour that tells which it is.
std::vector<tavtest::PackFile> Pictures() {
  std::vector<tavtest::PackFile> files;
  for (int s = 0; s < 5; ++s) {
    std::vector<uint32_t> palette = {0};
    std::vector<tavtest::GifFrame> frames;
    for (int f = 0; f < 3; ++f) {
      palette.push_back(Rgb(FrameColour(s, f)));
      frames.push_back(tavtest::SolidFrame(0, 0, 10, 6, (uint8_t)(f + 1), 40));
    }
    files.push_back({(int)kGifs[s], "ANIGIF", tavtest::MakeGif(10, 6, palette, frames)});
  }
  for (int b = 0; b < 3; ++b)
    files.push_back({(int)kBitmaps[b], "BITMAP", tavtest::MakeBmp(30, 6, [&](int x, int) {
                       return ImageColour(b, x / 10);
                     })});
  return files;
}

class Host : public CWnd {
 public:
  BOOL Make() {
    return CreateEx(0, AfxRegisterWndClass(0), u"host", WS_POPUP | WS_VISIBLE, 50, 50, 300, 200, nullptr, nullptr);
  }
};

// The button at (20, 20) of the host, shown at 10 x 6 once a bitmap is loaded.
class AnimatedButton : public tavtest::GdiplusTest {
 protected:
  static void SetUpTestSuite() { pack_ = tavtest::MakePack("anibutton", Pictures()); }
  void SetUp() override {
    GdiplusTest::SetUp();
    ASSERT_TRUE(pack_);
    old_ = AfxGetResourceHandle();
    AfxSetResourceHandle(pack_);
    ASSERT_TRUE(host.Make());
    Away();
    button = std::make_unique<CHoverButtonWIthANIGif>();
    ASSERT_TRUE(button->Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(20, 20, 60, 60), &host, 5000));
  }
  void TearDown() override {
    button.reset();
    host.DestroyWindow();
    AfxSetResourceHandle(old_);
    GdiplusTest::TearDown();
  }

  // The cursor over the button or well away from it.
  void Over() {
    CPoint p(22, 22);
    host.ClientToScreen(&p);
    tav::InjectMouseMove(p.x, p.y);
  }
  void Away() {
    CPoint p(200, 150);
    host.ClientToScreen(&p);
    tav::InjectMouseMove(p.x, p.y);
  }

  // What one drawing of the item shows at its centre.
  COLORREF Draw(UINT state = 0) {
    CRect rc;
    button->GetClientRect(&rc);
    tavtest::Canvas canvas(std::max(1, rc.Width()), std::max(1, rc.Height()), W);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.hwndItem = button->GetSafeHwnd();
    dis.hDC = canvas.dc();
    dis.rcItem = rc;
    dis.itemState = state;
    button->DrawItem(&dis);
    return canvas.at(rc.Width() / 2, rc.Height() / 2);
  }

  // Whether a timer of the button runs (read by killing it and starting it again).
  bool Running(UINT_PTR id, UINT ms) {
    if (!::KillTimer(button->GetSafeHwnd(), id)) return false;
    ::SetTimer(button->GetSafeHwnd(), id, ms, nullptr);
    return true;
  }
  bool FrameTimer() { return Running(CHoverButtonWIthANIGif::kAnimationTimer, 400); }
  bool LeaveTimer() { return Running(CHoverButtonWIthANIGif::kLeaveTimer, 100); }

  static HMODULE pack_;
  HINSTANCE old_ = nullptr;
  Host host;
  std::unique_ptr<CHoverButtonWIthANIGif> button;
};
HMODULE AnimatedButton::pack_ = nullptr;

TEST_F(AnimatedButton, StartsOnTheUnavailableAnimationWithoutBitmap) {
  EXPECT_EQ(button->GetButtonStatus(), 11293u);
  EXPECT_EQ(button->IsAnimating(), 1);
  EXPECT_EQ(button->GetButtonSize(), CSize(0, 0));
  button->LoadBitmapW(11012);
  EXPECT_EQ(button->GetButtonSize(), CSize(10, 6));
  CRect wr;
  button->GetWindowRect(&wr);
  host.ScreenToClient(&wr);
  EXPECT_EQ(wr, CRect(20, 20, 30, 26)) << "resized to one image, not moved";
  EXPECT_EQ(Draw(), FrameColour(4, 0));
  // Under the mouse the initial status, outside the table, shows nothing.
  Over();
  button->SendMessage(WM_MOUSEHOVER, 0, MAKELPARAM(2, 2));
  EXPECT_EQ(button->IsAnimating(), 0);
  EXPECT_EQ(Draw(), W);
}

TEST_F(AnimatedButton, EachStatusHasItsAnimationAndStateImages) {
  struct Case {
    UINT status;
    int animation;  // -1: none
    int bitmap;     // state bitmap shown under the mouse; -1: nothing drawn
  };
  // In this order 1 keeps 0's bitmap, 3 keeps 2's and 5 keeps 4's.
  const Case cases[] = {{0, 0, 0}, {1, 1, -1}, {2, 2, 1}, {3, 3, -1}, {4, 4, 2}, {5, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    Away();
    button->ChangeAnimatedGIFIcon(c.status);
    EXPECT_EQ(button->GetButtonStatus(), c.status);
    EXPECT_EQ(button->IsAnimating(), 1);
    EXPECT_EQ(FrameTimer(), c.animation >= 0) << "no animation, no frame timer";
    EXPECT_EQ(Draw(), c.animation >= 0 ? FrameColour(c.animation, 0) : W);

    Over();
    button->SendMessage(WM_MOUSEHOVER, 0, MAKELPARAM(2, 2));
    EXPECT_TRUE(button->IsHovered());
    bool busy = c.status == 1 || c.status == 3;
    EXPECT_EQ(button->IsAnimating(), busy ? 1 : 0) << "connecting and disconnecting animate under the mouse";
    EXPECT_EQ(FrameTimer(), busy);
    if (busy) {
      EXPECT_EQ(Draw(), FrameColour(c.animation, 1));
    } else {
      EXPECT_EQ(Draw(), c.bitmap >= 0 ? ImageColour(c.bitmap, 1) : W);
      EXPECT_EQ(Draw(ODS_SELECTED), c.bitmap >= 0 ? ImageColour(c.bitmap, 2) : W);
    }

    Away();
    button->SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(button->IsHovered());
    EXPECT_EQ(button->IsAnimating(), 1);
    EXPECT_EQ(FrameTimer(), c.animation >= 0);
  }
}

TEST_F(AnimatedButton, FrameTimerDrawsTheNextFrame) {
  button->LoadBitmapW(11012);
  button->ChangeAnimatedGIFIcon(1);
  EXPECT_EQ(Draw(), FrameColour(1, 0));
  // A tick repaints the button; its drawing moves the animation on a frame.
  button->SendMessage(WM_TIMER, CHoverButtonWIthANIGif::kAnimationTimer, 0);
  button->UpdateWindow();
  EXPECT_EQ(Draw(), FrameColour(1, 2));
  EXPECT_EQ(Draw(), FrameColour(1, 0)) << "and round again";
  // The real timer does the same by itself.
  CGdiAni* ani = button->GetCurrentAnimation();
  ASSERT_NE(ani, nullptr);
  tav::PumpPendingMessages();  // first paints
  int frame = ani->m_nCurrentFrame;
  EXPECT_TRUE(tav::PumpMessagesUntil([&] { return ani->m_nCurrentFrame != frame; }, 3000));

  // Not animating (the mouse over it when idle), a tick draws nothing new.
  button->ChangeAnimatedGIFIcon(0);
  Over();
  button->SendMessage(WM_MOUSEHOVER, 0, 0);
  tav::PumpPendingMessages();
  CGdiAni* idle = button->GetCurrentAnimation();
  frame = idle->m_nCurrentFrame;
  button->SendMessage(WM_TIMER, CHoverButtonWIthANIGif::kAnimationTimer, 0);
  button->UpdateWindow();
  EXPECT_EQ(idle->m_nCurrentFrame, frame);
}

TEST_F(AnimatedButton, DisabledShowsTheNormalImageAndStopsAnimating) {
  button->ChangeAnimatedGIFIcon(2);
  button->SetButtonStatus(0);
  EXPECT_FALSE(button->IsWindowEnabled());
  EXPECT_EQ(button->IsAnimating(), 0);
  EXPECT_FALSE(FrameTimer());
  EXPECT_EQ(Draw(), ImageColour(1, 0));
  Over();
  button->SendMessage(WM_MOUSEHOVER, 0, 0);
  EXPECT_EQ(Draw(), ImageColour(1, 0));
  Away();
  button->SendMessage(WM_MOUSELEAVE, 0, 0);
  button->SetButtonStatus(1);
  EXPECT_TRUE(button->IsWindowEnabled());
  EXPECT_EQ(button->IsAnimating(), 1);
  EXPECT_TRUE(FrameTimer());
  EXPECT_EQ(Draw(), FrameColour(2, 0));
}

TEST_F(AnimatedButton, EarlyLeaveWaitsUntilTheCursorIsGone) {
  button->ChangeAnimatedGIFIcon(0);
  Over();
  button->SendMessage(WM_MOUSEHOVER, 0, 0);
  ASSERT_EQ(button->IsAnimating(), 0);
  // The leave comes while the cursor is still over the button.
  button->SendMessage(WM_MOUSELEAVE, 0, 0);
  EXPECT_TRUE(button->IsHovered());
  EXPECT_TRUE(LeaveTimer());
  button->SendMessage(WM_TIMER, CHoverButtonWIthANIGif::kLeaveTimer, 0);
  EXPECT_TRUE(button->IsHovered());
  EXPECT_TRUE(LeaveTimer()) << "polled again";
  Away();
  button->SendMessage(WM_TIMER, CHoverButtonWIthANIGif::kLeaveTimer, 0);
  EXPECT_FALSE(button->IsHovered());
  EXPECT_FALSE(LeaveTimer());
  EXPECT_EQ(button->IsAnimating(), 1);
  EXPECT_TRUE(FrameTimer()) << "idle animates again";
  EXPECT_EQ(Draw(), FrameColour(0, 0));
}

TEST_F(AnimatedButton, InjectedMouseSwitchesBetweenAnimationAndBitmap) {
  button->ChangeAnimatedGIFIcon(0);
  Over();
  EXPECT_TRUE(tav::PumpMessagesUntil([&] { return button->IsHovered() != 0; }, 2000));
  EXPECT_EQ(button->IsAnimating(), 0);
  EXPECT_EQ(Draw(), ImageColour(0, 1));
  Away();
  EXPECT_TRUE(tav::PumpMessagesUntil([&] { return button->IsHovered() == 0; }, 2000));
  EXPECT_EQ(button->IsAnimating(), 1);
}

// What the tip is told by TTM_ACTIVATE, watched under its own window procedure.
WNDPROC g_tipProc = nullptr;
std::vector<WPARAM> g_activations;
LRESULT CALLBACK TipSpy(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == TTM_ACTIVATE) g_activations.push_back(w);
  return ::CallWindowProcW(g_tipProc, h, m, w, l);
}

TEST_F(AnimatedButton, EmptyTipTextSwitchesTheTipOff) {
  button->ChangeAnimatedGIFIcon(0);
  button->SetToolTipText(CString(u"Connect"));
  HWND tipWnd = button->ToolTip().GetSafeHwnd();
  ASSERT_TRUE(tipWnd);
  g_activations.clear();
  g_tipProc = (WNDPROC)::SetWindowLongPtrW(tipWnd, GWLP_WNDPROC, (LONG_PTR)&TipSpy);
  ASSERT_NE(g_tipProc, nullptr);
  CString tip;
  button->ToolTip().GetText(tip, button.get(), 1);
  EXPECT_EQ(tip, CString(u"Connect"));
  button->SetToolTipText(CString(u"Connect"), TRUE);
  button->SetToolTipText(CString());
  button->SetToolTipText(static_cast<CString*>(nullptr));
  EXPECT_EQ(g_activations, (std::vector<WPARAM>{TRUE, FALSE, FALSE})) << "an empty text or none turns the tip off";
  ::SetWindowLongPtrW(tipWnd, GWLP_WNDPROC, (LONG_PTR)g_tipProc);
  button->ToolTip().GetText(tip, button.get(), 1);
  EXPECT_EQ(tip, CString(u"Connect")) << "the text stays, the tip is only deactivated";
}

// The pictures of Resource.dll: five animations on the faces of the three
// state bitmaps, so the first frame matches the normal image.
TEST(AnimatedButtonPack, ResourcePackHoldsTheConnectButtonPictures) {
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartupInput in;
  ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &in, nullptr), Gdiplus::Ok);
  HINSTANCE old = AfxGetResourceHandle();
  ASSERT_TRUE(tavtest::UseLanguage(LANGUAGE_ID_ENGLISH));
  {
    for (UINT id : kGifs) {
      SCOPED_TRACE(id);
      CGdiAni ani;
      ASSERT_TRUE(ani.LoadGifFromResource(id, nullptr));
      EXPECT_GE(ani.m_nFrameCount, 2);
    }
    Host host;
    ASSERT_TRUE(host.Make());
    CHoverButtonWIthANIGif b;
    ASSERT_TRUE(b.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 10, 10), &host, 5000));
    tav::InjectMouseMove(1000, 900);
    const std::pair<UINT, UINT> stable[] = {{0, 11012}, {2, 11170}, {4, 11294}};
    for (auto [status, bitmap] : stable) {
      SCOPED_TRACE(status);
      b.ChangeAnimatedGIFIcon(status);
      CSize size = b.GetButtonSize();
      EXPECT_GT(size.cx, 0);
      CGdiAni* ani = b.GetCurrentAnimation();
      ASSERT_NE(ani, nullptr);
      EXPECT_EQ(ani->GetImageSize(), size);
      ani->m_nCurrentFrame = 0;
      tavtest::Canvas frame(size.cx, size.cy), image(size.cx, size.cy);
      CRect rc(0, 0, size.cx, size.cy);
      ani->DrawAnimation(frame.dc(), &rc);
      CContourBitmap states;
      ASSERT_TRUE(states.LoadBitmap(bitmap));
      EXPECT_EQ(states.GetSize(), CSize(size.cx * 3, size.cy));
      states.SinglePaint(CDC::FromHandle(image.dc()), 0, 0, size.cx, size.cy, 0, 0);
      int differ = 0;
      for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) differ += frame.at(x, y) != image.at(x, y);
      EXPECT_EQ(differ, 0);
    }
    b.DestroyWindow();
    host.DestroyWindow();
  }
  AfxSetResourceHandle(old);
  Gdiplus::GdiplusShutdown(token);
}

}  // namespace
