// CXInfoTip: the show and hide timers driven by messages, placement against
// the work area, the focus rule, sizes and pixels of both styles, and the
// mouse messages relayed to it.
#include <gtest/gtest.h>

#include <algorithm>

#include "Pixels.h"
#include "controls/XInfoTip.h"
#include "tav/user.h"

namespace {

const COLORREF W = RGB(255, 255, 255), B = RGB(0, 0, 255), Grey = RGB(100, 100, 100);

class Host : public CWnd {
 public:
  BOOL Make() {
    if (!CreateEx(0, AfxRegisterWndClass(0), u"host", WS_POPUP | WS_VISIBLE, 50, 50, 300, 200, nullptr, nullptr))
      return FALSE;
    return tool.Create(AfxRegisterWndClass(0), u"tool", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 40), this, 1) &&
           other.Create(AfxRegisterWndClass(0), u"other", WS_CHILD | WS_VISIBLE, CRect(150, 10, 250, 40), this, 2);
  }
  CWnd tool, other;
};

class Tip : public CXInfoTip {
 public:
  CPoint Anchor() const { return m_ptOrigin; }
  CSize TextSize() {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(m_pFont);
    CRect rc(0, 0, 0, 0);
    dc.DrawText(m_szText, rc, DT_CALCRECT);
    dc.SelectObject(old);
    return rc.Size();
  }
  CRect Rect() {
    CRect rc;
    GetWindowRect(&rc);
    return rc;
  }
  COLORREF At(int x, int y) {
    UpdateWindow();
    HDC dc = ::GetDC(m_hWnd);
    COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(m_hWnd, dc);
    return c;
  }
  void Fire(UINT_PTR id) { SendMessage(WM_TIMER, id, 0); }
};

// A w x h icon of one colour, its hot spot at the centre.
HICON SolidIcon(int w, int h, COLORREF colour) {
  tavtest::Canvas c(w, h, colour), m(w, h, RGB(0, 0, 0));
  HBITMAP cb = CreateBitmap(w, h, 1, 32, nullptr), mb = CreateBitmap(w, h, 1, 1, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, cb);
  BitBlt(dc, 0, 0, w, h, c.dc(), 0, 0, SRCCOPY);
  SelectObject(dc, mb);
  BitBlt(dc, 0, 0, w, h, m.dc(), 0, 0, SRCCOPY);
  SelectObject(dc, old);
  DeleteDC(dc);
  ICONINFO ii{TRUE, (DWORD)(w / 2), (DWORD)(h / 2), mb, cb};
  HICON icon = CreateIconIndirect(&ii);
  DeleteObject(cb);
  DeleteObject(mb);
  return icon;
}

MSG Msg(HWND hwnd, UINT message) {
  MSG m{};
  m.hwnd = hwnd;
  m.message = message;
  return m;
}

class InfoTip : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.Make());
    host.SetFocus();
    ASSERT_TRUE(tip.Create(&host));
    tip.AddTool(&host.tool, u"Signal", nullptr);
  }
  void TearDown() override {
    tip.DestroyWindow();
    host.DestroyWindow();
  }
  // Asks for the tip at p with the cursor there, on the tool, and fires the show timer.
  void ShowAt(CPoint p, CWnd* target = nullptr, LPCTSTR text = u"Signal") {
    ::SetCursorPos(p.x, p.y);
    tip.Show(text, &p, target ? target : &host.tool);
    tip.Fire(CXInfoTip::timerShow);
  }
  Host host;
  Tip tip;
};

TEST_F(InfoTip, RestedMouseShowsTheTipBelowTheAnchorAndLeavingHidesIt) {
  EXPECT_FALSE(tip.IsWindowVisible()) << "created hidden";
  tip.SetShowDelay(1);
  CPoint p(50 + 20, 50 + 20);  // on the tool
  ::SetCursorPos(p.x, p.y);
  tip.Show(u"Signal", nullptr);
  EXPECT_EQ(tip.Anchor(), p) << "no point: the cursor";
  EXPECT_TRUE(tav::PumpMessagesUntil([&] { return tip.IsWindowVisible() != FALSE; }, 3000));
  CSize text = tip.TextSize();
  CSize size(text.cx + 10, text.cy + 4);
  EXPECT_EQ(tip.Rect(), CRect(CPoint(p.x, p.y + size.cy + 3), size));
  EXPECT_EQ(tip.GetExStyle() & WS_EX_TOPMOST, (DWORD)WS_EX_TOPMOST);
  EXPECT_EQ(CWnd::GetFocus(), &host) << "shown without taking the focus";
  tip.Fire(CXInfoTip::timerHide);
  EXPECT_TRUE(tip.IsWindowVisible()) << "the cursor is still at the anchor";
  ::SetCursorPos(p.x + 1, p.y);
  tip.Fire(CXInfoTip::timerHide);
  EXPECT_FALSE(tip.IsWindowVisible());
}

TEST_F(InfoTip, PlainTipKeepsInsideTheWorkArea) {
  RECT work = tav::Display().WorkArea();
  struct {
    CPoint anchor;
    bool above, leftOf;
  } cases[] = {
      {{100, 100}, false, false},
      {{100, work.bottom - 10}, true, false},
      {{work.right - 5, 100}, false, true},
      {{work.right - 5, work.bottom - 10}, true, true},
  };
  for (auto& c : cases) {
    ShowAt(c.anchor);
    ASSERT_TRUE(tip.IsWindowVisible());
    CRect rc = tip.Rect();
    int h = rc.Height(), w = rc.Width();
    EXPECT_EQ(rc.top, c.above ? c.anchor.y - h - 3 : c.anchor.y + h + 3) << c.anchor.x << "," << c.anchor.y;
    EXPECT_EQ(rc.left, c.leftOf ? c.anchor.x - w : c.anchor.x) << c.anchor.x << "," << c.anchor.y;
    tip.Hide();
  }
}

TEST_F(InfoTip, NothingShowsWithoutAToolAFocusOrTheCursorAtTheAnchor) {
  // The anchor differs from the cursor when the timer fires.
  CPoint p(200, 200);
  ::SetCursorPos(p.x + 3, p.y);
  tip.Show(u"Signal", &p, &host.tool);
  tip.Fire(CXInfoTip::timerShow);
  EXPECT_FALSE(tip.IsWindowVisible());

  ShowAt(p, &host.other);
  EXPECT_FALSE(tip.IsWindowVisible()) << "a window without an entry";
  tip.RemoveTool(&host.tool);
  ShowAt(p);
  EXPECT_FALSE(tip.IsWindowVisible()) << "a removed tool";
  tip.AddTool(&host.tool, u"", nullptr);
  ShowAt(p, nullptr, u"");
  EXPECT_FALSE(tip.IsWindowVisible()) << "an empty text shows no bare box";
  tip.AddTool(&host.tool, u"Signal", nullptr);
  ShowAt(p);
  EXPECT_TRUE(tip.IsWindowVisible());
  tip.UpdateTipText(u"Roaming", &host.tool);
  EXPECT_FALSE(tip.IsWindowVisible()) << "a new text hides the tip";

  host.SetWindowText(u"QuillPopMenu");
  ShowAt(p);
  EXPECT_FALSE(tip.IsWindowVisible()) << "the skinned menu has the focus";
  host.SetWindowText(u"host");
  ::SetFocus(nullptr);
  ShowAt(p);
  EXPECT_FALSE(tip.IsWindowVisible()) << "no window of the thread has the focus";
}

TEST_F(InfoTip, BalloonIsLargerFramedAndPlacedAboveTheAnchor) {
  tip.SetExtendStyle(1);
  CPoint p(300, 400);
  ShowAt(p);
  ASSERT_TRUE(tip.IsWindowVisible());
  CSize text = tip.TextSize();
  CSize size(text.cx + 24, text.cy + 20 + 25);
  EXPECT_EQ(tip.Rect(), CRect(CPoint(p.x, p.y - size.cy + 10), size));
  int mid = size.cy / 2;
  EXPECT_EQ(tip.At(0, mid), Grey);
  EXPECT_EQ(tip.At(1, mid), GetSysColor(COLOR_SCROLLBAR));
  EXPECT_EQ(tip.At(2, mid), GetSysColor(COLOR_SCROLLBAR));
  EXPECT_EQ(tip.At(3, mid), W);
  EXPECT_EQ(tip.At(size.cx - 1, mid), Grey);
  EXPECT_EQ(tip.At(size.cx / 2, size.cy - 2), GetSysColor(COLOR_SCROLLBAR));

  // An icon: twice its hot spot, drawn at (12, 10), the text after it.
  HICON small = SolidIcon(8, 6, B), big = SolidIcon(60, 60, B);
  tip.SetIcon(small);
  ShowAt(p);
  size.cx += 8 + 5;
  EXPECT_EQ(tip.Rect().Size(), size);
  EXPECT_EQ(tip.At(12, 10), B);
  EXPECT_EQ(tip.At(19, 15), B);
  EXPECT_EQ(tip.At(20, 10), W);
  EXPECT_EQ(tip.At(12, 16), W);
  tip.SetIcon(big);
  ShowAt(p);
  EXPECT_EQ(tip.Rect().Size(), CSize(text.cx + 24 + 60 + 5, 60 + 25)) << "as high as the icon";
  tip.SetIcon(nullptr);
  ShowAt(p);
  EXPECT_EQ(tip.Rect().Size(), CSize(text.cx + 24, text.cy + 45));
  DestroyIcon(small);
  DestroyIcon(big);
}

TEST_F(InfoTip, PlainTipIsWhiteInsideAGreyLine) {
  ShowAt(CPoint(120, 120));
  ASSERT_TRUE(tip.IsWindowVisible());
  CSize size = tip.Rect().Size();
  EXPECT_EQ(tip.At(0, size.cy / 2), Grey);
  EXPECT_EQ(tip.At(1, size.cy / 2), W);
  EXPECT_EQ(tip.At(2, 1), W);
  EXPECT_EQ(tip.At(size.cx - 1, 1), Grey);
  EXPECT_EQ(tip.At(2, size.cy - 1), Grey);
  // Text in the tip's grey (edges blended with white), nothing darker or coloured.
  int darkest = 255;
  bool other = false;
  for (int y = 1; y < size.cy - 1; ++y)
    for (int x = 1; x < size.cx - 1; ++x) {
      COLORREF c = tip.At(x, y);
      darkest = std::min(darkest, (int)GetRValue(c));
      other |= GetRValue(c) != GetGValue(c) || GetGValue(c) != GetBValue(c);
    }
  EXPECT_LT(darkest, 180) << "text drawn";
  EXPECT_GE(darkest, 100) << "never darker than the tip's grey";
  EXPECT_FALSE(other);
}

TEST_F(InfoTip, RelayedMovesAnchorOnToolsAndButtonsHide) {
  CPoint on(50 + 30, 50 + 20), off(50 + 160, 50 + 20);
  ::SetCursorPos(on.x, on.y);
  MSG move = Msg(host.tool, WM_MOUSEMOVE);
  tip.RelayEvent(&move);
  EXPECT_EQ(tip.Anchor(), on) << "a move onto a tool anchors there";
  tip.Fire(CXInfoTip::timerShow);
  EXPECT_TRUE(tip.IsWindowVisible());
  // The same point again changes nothing; a button hides.
  tip.RelayEvent(&move);
  EXPECT_TRUE(tip.IsWindowVisible());
  for (UINT button : {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN}) {
    ShowAt(on);
    ASSERT_TRUE(tip.IsWindowVisible());
    MSG press = Msg(host.tool, button);
    tip.RelayEvent(&press);
    EXPECT_FALSE(tip.IsWindowVisible()) << button;
  }
  // Onto a window without an entry: hidden, the anchor stays.
  ShowAt(on);
  ::SetCursorPos(off.x, off.y);
  tip.RelayEvent(&move);
  EXPECT_FALSE(tip.IsWindowVisible());
  EXPECT_EQ(tip.Anchor(), on);

  // RelayEvent2 asks the message's own window, whatever lies under the cursor.
  tip.RelayEvent2(&move);
  EXPECT_EQ(tip.Anchor(), off);
  tip.Fire(CXInfoTip::timerShow);
  EXPECT_TRUE(tip.IsWindowVisible());
  MSG moveOther = Msg(host.other, WM_MOUSEMOVE);
  ::SetCursorPos(on.x, on.y);
  tip.RelayEvent2(&moveOther);
  EXPECT_FALSE(tip.IsWindowVisible());
  EXPECT_EQ(tip.Anchor(), off);
}

}  // namespace

namespace {

TEST_F(InfoTip, TheTipPaintsAndMeasuresInTheCallersFont) {
  CPoint p(120, 120);
  ShowAt(p);
  CSize tahoma = tip.Rect().Size();
  CFont big;
  big.CreateFont(-30, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, u"DejaVu Sans");
  tip.SetFont(&big);
  ShowAt(p);
  CSize large = tip.Rect().Size();
  EXPECT_GT(large.cx, tahoma.cx);
  EXPECT_GT(large.cy, tahoma.cy + 10);
  EXPECT_EQ(tip.TextSize() + CSize(10, 4), large);
  tip.DestroyWindow();  // before the caller's font goes
}

}  // namespace
