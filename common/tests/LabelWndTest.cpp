// CLabelWnd: the overflow check and its scroll timer, ticks driven by
// messages, scrolling and locked drawing on pixels, background, clicks to the
// parent, and the info tip of tip mode under injected mouse moves.
#include <gtest/gtest.h>

#include <functional>

#include "ImageFixtures.h"
#include "controls/LabelWnd.h"
#include "Pixels.h"
#include "support/TestLanguage.h"
#include "TestPacks.h"
#include "tav/user.h"

namespace {

// Puts a live label into a popup host at screen (50, 50) and judges it by its pixels, its timer
// and offset, and the messages that reach the host. The fixture makes a new host for each test and
// points the resource handle at a small test pack; the test then creates its labels as children of
// that host. Label opens the control's state to the tests and sends ticks by hand, so that offsets
// follow from a count instead of elapsed time. Screen positions are written as host plus label
// plus point, as in 50 + 10 + 7.
const COLORREF W = RGB(255, 255, 255), K = RGB(0, 0, 0), R = RGB(255, 0, 0), B = RGB(0, 0, 255);
const TCHAR kLong[] = u"Vodafone Greece Telecommunications";

class Host : public CWnd {
 public:
  // A popup without a border: its client area starts at the window's corner, so client (10, 10) is
  // screen (60, 60).
  BOOL Make() {
    return CreateEx(0, AfxRegisterWndClass(0), u"host", WS_POPUP | WS_VISIBLE, 50, 50, 300, 200, nullptr, nullptr);
  }
  std::vector<std::pair<WPARAM, LPARAM>> clicks;
  LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
    // Recorded before the base class handles it, with both parameters untouched, so a test can
    // compare exactly what arrived.
    if (msg == WM_LBUTTONDOWN) clicks.emplace_back(w, l);
    return CWnd::WindowProc(msg, w, l);
  }
};

class Label : public CLabelWnd {
 public:
  BOOL Make(CWnd* parent, CRect rc) {
    return Create(AfxRegisterWndClass(0), u"", WS_CHILD | WS_VISIBLE, rc, parent, 7);
  }
  UINT Timer() const { return m_nScrollTimer; }
  int Offset() const { return m_nScrollOffset; }
  int Overflow() const { return m_bOverflow; }
  // A reference, so that a test can plant a width of its own in place of the measured one.
  int& TextWidth() { return m_nTextWidth; }
  CFont* Font() const { return m_pFont; }
  CXInfoTip* Tip() const { return m_pTip; }
  void Tick(int n = 1) {
    // The id is read again for every message. Once a tick has stopped the timer, the remaining
    // ones carry id 0.
    for (int i = 0; i < n; ++i) SendMessage(WM_TIMER, m_nScrollTimer, 0);
  }
};

// Columns of the label with any pixel other than the background: '#' or '.'.
std::string Ink(CWnd& w, COLORREF background) {
  // Repaints at once, without waiting for the message loop, because the pixels are read back from
  // the window's own DC.
  w.Invalidate(FALSE);
  w.UpdateWindow();
  CRect rc;
  w.GetClientRect(&rc);
  HDC dc = ::GetDC(w.GetSafeHwnd());
  std::string cols;
  for (int x = 0; x < rc.right; ++x) {
    bool ink = false;
    for (int y = 0; y < rc.bottom && !ink; ++y) ink = ::GetPixel(dc, x, y) != background;
    cols += ink ? '#' : '.';
  }
  ::ReleaseDC(w.GetSafeHwnd(), dc);
  return cols;
}

std::vector<std::string> Shown(CWnd& w) {
  w.Invalidate(FALSE);
  w.UpdateWindow();
  CRect rc;
  w.GetClientRect(&rc);
  HDC dc = ::GetDC(w.GetSafeHwnd());
  // The same colour map is used for the reference canvas, so the two grids can be compared as
  // text.
  auto g = tavtest::Grid(dc, CRect(0, 0, rc.right, rc.bottom) + CPoint(10, 10), {{W, '.'}, {K, 'k'}});
  ::ReleaseDC(w.GetSafeHwnd(), dc);
  return g;
}

// Pumps like the framework's loop: the windows' PreTranslateMessage first.
void PumpWithPreTranslate() {
  MSG m;
  // At most 200 messages a call, so a steady stream of them cannot keep the caller from testing
  // its condition.
  for (int i = 0; i < 200 && ::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE); ++i) {
    if (!CWnd::WalkPreTranslateTree(nullptr, &m)) {
      ::TranslateMessage(&m);
      ::DispatchMessageW(&m);
    }
  }
}

// The same until done() says so, waking for every message or timer.
bool PumpWithPreTranslateUntil(const std::function<bool()>& done, DWORD ms) {
  DWORD start = ::GetTickCount();
  for (;;) {
    PumpWithPreTranslate();
    if (done()) return true;
    // The unsigned difference stays right when the tick count wraps round to 0.
    if (::GetTickCount() - start > ms) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

class LabelWnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // One pack serves the whole suite. Bitmap 611 is 8 x 6 and plain red, a colour that no other
    // part of the background test paints.
    pack_ = tavtest::MakePack("label", {{611, "BITMAP", tavtest::MakeBmp(8, 6, [](int, int) { return R; })}});
  }
  void SetUp() override {
    ASSERT_TRUE(pack_);
    old_ = AfxGetResourceHandle();
    // SetBGImage takes a bare id, so the pack has to be the current resource handle while a test
    // runs; TearDown puts the former handle back.
    AfxSetResourceHandle(pack_);
    ASSERT_TRUE(host.Make());
    host.UpdateWindow();
  }
  void TearDown() override {
    host.DestroyWindow();
    AfxSetResourceHandle(old_);
  }
  static HMODULE pack_;
  HINSTANCE old_ = nullptr;
  Host host;
};
HMODULE LabelWnd::pack_ = nullptr;

TEST_F(LabelWnd, ScrollTimerRunsOnlyWhileTheTextIsWiderThanTheWindow) {
  Label l;
  ASSERT_TRUE(l.Make(&host, CRect(10, 10, 290, 30)));
  l.SetLable(u"Cosmote");
  EXPECT_EQ(l.Overflow(), 0);
  EXPECT_EQ(l.Timer(), 0u) << "a text that fits starts no timer";
  const int tw = l.TextWidth();
  CClientDC dc(&l);
  CFont* old = dc.SelectObject(l.Font());
  EXPECT_EQ(tw, dc.GetTextExtent(CString(u"Cosmote")).cx + 2);
  dc.SelectObject(old);
  // The window against the text's width plus 2.
  struct {
    // A width equal to the text's still fits; one pixel less overflows. The order matters too: tw
    // + 20 comes after an overflow and must stop the timer, and the last row leaves it running for
    // the checks below.
    int width, overflow;
  } cases[] = {{tw + 1, 0}, {tw, 0}, {tw - 1, 1}, {tw + 20, 0}, {5, 1}};
  for (auto& c : cases) {
    l.MoveWindow(10, 10, c.width, 20);
    EXPECT_EQ(l.Overflow(), c.overflow) << c.width;
    EXPECT_EQ(l.Timer() != 0, c.overflow == 1) << c.width;
  }
  UINT running = l.Timer();
  // The window is still 5 pixels wide, so the new text overflows as well and the id must not
  // change.
  l.SetLable(u"Cosmote GR");
  EXPECT_EQ(l.Timer(), running) << "a running timer keeps running";
  l.SetLable(u"");
  EXPECT_EQ(l.Overflow(), 0);
  EXPECT_EQ(l.Timer(), 0u);
  l.SetLable(kLong);
  ASSERT_NE(l.Timer(), 0u);
  // Only the window goes; the C++ object lives on, so its members can still be read.
  l.DestroyWindow();
  EXPECT_EQ(l.Timer(), 0u) << "destruction stops the timer";
  EXPECT_EQ(l.Offset(), 0);
}

TEST_F(LabelWnd, TicksMoveTheTextOnePixelAndRepeatAfterTheGap) {
  Label l;
  ASSERT_TRUE(l.Make(&host, CRect(10, 10, 60, 30)));
  l.SetLable(kLong);
  ASSERT_NE(l.Timer(), 0u);
  // Planted after SetLable, whose check measures the text anew.
  l.TextWidth() = 100;  // the cycle is text width + 40 pixels
  struct {
    // With a cycle of 140, tick 140 reaches -140 and the next one gives -1, not 0 or -141. From
    // -2, 138 ticks lead to -140 and the 139th wraps to -1 again.
    int ticks, offset;
  } steps[] = {{1, -1}, {139, -140}, {1, -1}, {1, -2}, {139, -1}};
  for (auto& s : steps) {
    l.Tick(s.ticks);
    EXPECT_EQ(l.Offset(), s.offset);
  }
  l.SendMessage(WM_TIMER, l.Timer() + 1000, 0);
  EXPECT_EQ(l.Offset(), -1) << "another timer's tick moves nothing";
  // The multimedia timer itself delivers the ticks.
  l.SetLable(kLong);
  int at = l.Offset();
  EXPECT_TRUE(tav::PumpMessagesUntil([&] { return l.Offset() != at; }, 3000));
}

TEST_F(LabelWnd, ModeChangesAreSeenByTheCheckAndTheNextTick) {
  Label l;
  ASSERT_TRUE(l.Make(&host, CRect(10, 10, 60, 30)));
  l.SetLable(kLong);
  ASSERT_NE(l.Timer(), 0u);
  // A marker value: any run of the overflow check would replace it with the measured width.
  l.TextWidth() = 7;
  l.SetMode(MARQUE_MODE_SCROLL);
  EXPECT_EQ(l.TextWidth(), 7) << "the current mode runs no check";
  l.SetMode(MARQUE_MODE_NONE);
  // The marker is gone, so the check has run, and the text is measured wider than the 50-pixel
  // window. The timer is still there because it is the tick that looks at the mode.
  EXPECT_GT(l.TextWidth(), 50);
  ASSERT_NE(l.Timer(), 0u);
  l.Tick(3);
  EXPECT_EQ(l.Timer(), 0u) << "the first tick out of scroll mode stops the timer";
  EXPECT_EQ(l.Offset(), 0);
  EXPECT_EQ(l.Tip(), nullptr);
  host.SetFocus();
  l.SetMode(MARQUE_MODE_TIP);
  ASSERT_NE(l.Tip(), nullptr);
  EXPECT_EQ(l.Timer(), 0u);
  CXInfoTip* tip = l.Tip();
  EXPECT_NE(tip->GetSafeHwnd(), nullptr);
  EXPECT_FALSE(tip->IsWindowVisible());
  // What the tip shows for a rest on the label: its width, 0 for nothing.
  int x = 0;
  // Stands in for a mouse at rest without waiting: it puts the cursor on a new pixel of the label,
  // hands the label a move, and fires the tip's show timer directly. Hiding the tip at the end
  // lets the next call start from a hidden one.
  auto shown = [&] {
    x = (x + 1) % 20;
    ::SetCursorPos(50 + 10 + 5 + x, 50 + 10 + 5);
    MSG move{};
    move.hwnd = l.GetSafeHwnd();
    move.message = WM_MOUSEMOVE;
    l.PreTranslateMessage(&move);
    tip->SendMessage(WM_TIMER, CXInfoTip::timerShow, 0);
    CRect rc;
    tip->GetWindowRect(&rc);
    int width = tip->IsWindowVisible() ? rc.Width() : 0;
    tip->Hide();
    return width;
  };
  int whole = shown();
  EXPECT_GT(whole, 50) << "the whole text";
  l.SetLable(u"Wind");
  EXPECT_EQ(l.Tip(), tip) << "one tip for the label's life";
  EXPECT_EQ(shown(), 0) << "a text that fits leaves an empty entry";
  l.SetLable(u"Wind Hellas Telecommunications S.A. Athens");
  int other = shown();
  EXPECT_GT(other, whole) << "the entry follows the text";
}

TEST_F(LabelWnd, ScrollingTextAndItsSecondCopyFortyPixelsOn) {
  Label l;
  ASSERT_TRUE(l.Make(&host, CRect(10, 10, 70, 26)));
  l.SetTextColor(K);
  l.SetLable(u"WWWWWWWWWWWW");
  ASSERT_EQ(l.Overflow(), 1);
  // The label is 60 pixels wide, so a text of more than 70 runs past its right edge at offset 0.
  const int tw = l.TextWidth();
  ASSERT_GT(tw, 70);
  std::string start = Ink(l, W);
  EXPECT_EQ(start.substr(0, 1), ".") << "centred in its own width: one pixel in";
  EXPECT_NE(start.substr(1, 3).find('#'), std::string::npos) << start;
  EXPECT_NE(start.substr(56).find('#'), std::string::npos) << "on past the window's end: " << start;
  // Below the cycle of tw + 40, so the offset has not wrapped. Columns 8 to 43 lie inside the gap,
  // and column 45 is blank because the second copy also starts one pixel in.
  l.Tick(tw - 5);  // the first copy ends 5 pixels in, the second starts at 45
  std::string cols = Ink(l, W);
  EXPECT_NE(cols.substr(0, 4).find('#'), std::string::npos) << cols;
  EXPECT_EQ(cols.substr(8, 36), std::string(36, '.')) << cols;
  EXPECT_NE(cols.substr(46).find('#'), std::string::npos) << cols;
  EXPECT_EQ(cols.substr(45, 1), ".") << cols;
}

TEST_F(LabelWnd, LockedScrollShowsTheTextAtTheLeftWithAnEllipsis) {
  Label l;
  ASSERT_TRUE(l.Make(&host, CRect(10, 10, 90, 30)));
  l.SetTextColor(K);
  // Alignment that the locked drawing must ignore: the reference below is drawn left and
  // vertically centred.
  l.SetAlign(DT_RIGHT, DT_BOTTOM | DT_SINGLELINE);
  l.SetLable(kLong);
  // Moves the text first, so that the offset of 0 after locking is a real reset.
  l.Tick(12);
  ASSERT_NE(l.Timer(), 0u);
  auto scrolling = Shown(l);
  l.LockScroll(1);
  EXPECT_EQ(l.Timer(), 0u);
  EXPECT_EQ(l.Offset(), 0);
  tavtest::Canvas ref(80, 20, W);
  {
    CDC* dc = CDC::FromHandle(ref.dc());
    // The label's own font, since the grids are compared pixel by pixel.
    CFont* old = dc->SelectObject(l.Font());
    dc->SetTextColor(K);
    dc->SetBkMode(TRANSPARENT);
    CRect rc(0, 0, 80, 20);
    dc->DrawText(CString(kLong), rc, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_WORD_ELLIPSIS | DT_NOPREFIX);
    dc->SelectObject(old);
  }
  auto locked = Shown(l);
  EXPECT_EQ(locked, tavtest::Grid(ref, {{W, '.'}, {K, 'k'}}));
  // Rules out that the match above holds merely because locking changed nothing on screen.
  EXPECT_NE(locked, scrolling);
  l.SetLable(u"Cosmote Mobile Telecommunications");
  EXPECT_EQ(l.Timer(), 0u) << "no timer while locked";
  l.LockScroll(0);
  EXPECT_NE(l.Timer(), 0u) << "unlocking runs the check again";
}

TEST_F(LabelWnd, BackgroundIsTheColourOrTheImageInTransparentMode) {
  Label l;
  ASSERT_TRUE(l.Make(&host, CRect(10, 10, 30, 20)));
  l.SetBGColor(B);
  // Twenty dots stand for the full width of the label: every pixel in every column is blue.
  EXPECT_EQ(Ink(l, B), std::string(20, '.')) << "no text: the colour alone";
  l.SetBGImage(611);
  EXPECT_EQ(Ink(l, B), std::string(20, '.')) << "the image waits for the transparent mode";
  l.SetTransMode(1);
  auto px = [&](int x, int y) {
    l.Invalidate(FALSE);
    l.UpdateWindow();
    HDC dc = ::GetDC(l.GetSafeHwnd());
    COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(l.GetSafeHwnd(), dc);
    return c;
  };
  EXPECT_EQ(px(0, 0), R) << "the image at (0, 0)";
  EXPECT_EQ(px(7, 5), R);
  // Column 8 is the first to the right of the image, and row 6 below is the first under it.
  EXPECT_NE(px(8, 5), R) << "the 8 x 6 image only, no colour fill";
  EXPECT_NE(px(8, 5), B);
  EXPECT_NE(px(3, 6), R);
  l.ResetBGImage();
  EXPECT_EQ(px(3, 3), R) << "the image stays";
  l.SetTransMode(0);
  EXPECT_EQ(Ink(l, B), std::string(20, '.'));
}

TEST_F(LabelWnd, ClickGoesToTheParentInTheLabelsOwnCoordinates) {
  Label l;
  ASSERT_TRUE(l.Make(&host, CRect(10, 10, 110, 30)));
  // The point (7, 3) of the label is (17, 13) in the host, so the expected position tells the two
  // coordinate systems apart.
  tav::InjectClick(50 + 10 + 7, 50 + 10 + 3);
  tav::PumpPendingMessages();
  ASSERT_EQ(host.clicks.size(), 1u);
  // A button-down message from the system has MK_LBUTTON set here; the 0 shows that the label
  // passes on a message of its own.
  EXPECT_EQ(host.clicks[0].first, 0u);
  EXPECT_EQ(host.clicks[0].second, MAKELPARAM(7, 3));
}

TEST_F(LabelWnd, CreationMakesANinePointFontInTheLanguagesFace) {
  // Comes before Make, because creation takes the face name from text 138 of the current language.
  ASSERT_TRUE(tavtest::UseLanguage(LANGUAGE_ID_ENGLISH));
  Label l;
  ASSERT_TRUE(l.Make(&host, CRect(10, 10, 110, 30)));
  ASSERT_NE(l.Font(), nullptr);
  LOGFONTW lf{};
  l.Font()->GetLogFont(&lf);
  CClientDC dc(&l);
  // A negative height asks for the character height. At 96 dots per inch, 9 points give -12.
  EXPECT_EQ(lf.lfHeight, -MulDiv(9, dc.GetDeviceCaps(LOGPIXELSY), 72));
  EXPECT_EQ(lf.lfWeight, FW_NORMAL);
  EXPECT_EQ(lf.lfQuality, ANTIALIASED_QUALITY);
  EXPECT_EQ(CString(lf.lfFaceName), CGlobalFunction::GetStringFromResource(138));
  EXPECT_FALSE(CString(lf.lfFaceName).IsEmpty());

  // A font set before creation is the one kept, as a copy.
  Label m;
  {
    CFont given;
    // The size is in tenths of a point, so this is 20 points. The font is gone before Make runs,
    // and the label has to live on its copy.
    given.CreatePointFont(200, u"DejaVu Serif");
    m.SetFont(&given);
  }
  ASSERT_TRUE(m.Make(&host, CRect(10, 40, 110, 70)));
  LOGFONTW mf{};
  m.Font()->GetLogFont(&mf);
  EXPECT_EQ(CString(mf.lfFaceName), CString(u"DejaVu Serif"));
  AfxSetResourceHandle(pack_);
}

TEST_F(LabelWnd, TipModeShowsTheWholeTextWhenTheMouseRestsOnTheLabel) {
  host.SetFocus();
  Label l;
  ASSERT_TRUE(l.Make(&host, CRect(10, 10, 70, 30)));
  l.SetMode(MARQUE_MODE_TIP);
  l.SetLable(kLong);
  ASSERT_NE(l.Tip(), nullptr);
  CXInfoTip* tip = l.Tip();
  // A delay this short lets the tip's own timer do the showing within the 3 seconds allowed below.
  tip->SetShowDelay(1);
  // Hovering: the move reaches the tip through the label's PreTranslateMessage.
  tav::InjectMouseMove(50 + 10 + 20, 50 + 10 + 5);
  EXPECT_TRUE(PumpWithPreTranslateUntil([&] { return tip->IsWindowVisible() != FALSE; }, 3000));
  CRect rc;
  tip->GetWindowRect(&rc);
  // The cursor is at (80, 65): the tip starts at its column and lies one tip height plus 3 pixels
  // further down.
  EXPECT_EQ(rc.left, 80);
  EXPECT_EQ(rc.top, 65 + rc.Height() + 3);
  EXPECT_GT(rc.Width(), 60) << "the whole text, wider than the label";
  // Leaving: the poll sees the cursor elsewhere.
  tav::InjectMouseMove(50 + 200, 50 + 150);
  PumpWithPreTranslate();
  tip->SendMessage(WM_TIMER, CXInfoTip::timerHide, 0);
  EXPECT_FALSE(tip->IsWindowVisible());

  // A text that fits leaves an empty entry, and an empty tip is never shown.
  l.SetLable(u"Wind");
  // Long enough that the tip's timer cannot fire by itself; only the message sent below asks it to
  // show.
  tip->SetShowDelay(100000);
  tav::InjectMouseMove(50 + 10 + 22, 50 + 10 + 6);
  PumpWithPreTranslate();
  tip->SendMessage(WM_TIMER, CXInfoTip::timerShow, 0);
  EXPECT_FALSE(tip->IsWindowVisible());
}

}  // namespace
