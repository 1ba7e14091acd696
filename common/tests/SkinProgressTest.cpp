/*
 * Runs CSkinProgress in its two homes, over a placeholder control and in a status bar pane, and
 * compares window texts, rectangles and pixels read from the screen. A bar writes its text while
 * it lives and cleans up in its destructor, so several tests close an inner scope before their
 * last checks. Positive text modes put the figures in brackets, negative ones leave the brackets
 * out. The estimate tests replace the clock, and the status bar tests the application's main
 * window and resource handle; both fixtures undo this in TearDown. The last tests cover the static
 * bitmap helpers, which need no bar.
 */
#include <gtest/gtest.h>

#include "controls/SkinProgress.h"
#include "tav/user.h"

#include <TestPrograms.h>

#include <cstdlib>
#include <ctime>

namespace {

class Host : public CWnd {
 public:
  BOOL Make() {
    return CreateEx(0, AfxRegisterWndClass(0), u"host", WS_POPUP | WS_VISIBLE, 50, 50, 400, 300, nullptr, nullptr);
  }
};

class SkinProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.Make());
    // The placeholder is 18 high and lends the bar its place. The bar's static edge takes one
    // pixel on each side, which leaves the 16 pixels that GetPartSize reports.
    ASSERT_TRUE(place.Create(u"", WS_CHILD, CRect(10, 10, 210, 28), &host, 100));
    ASSERT_TRUE(text.Create(u"old", WS_CHILD | WS_VISIBLE, CRect(10, 40, 390, 60), &host, 101));
  }
  void TearDown() override { host.DestroyWindow(); }
  // Whether any pixel of the bar window is bar blue (blue well above red).
  bool AnyBlue(CWnd& bar) {
    // The bar has to be painted before its pixels are read: Invalidate marks the whole client area
    // and UpdateWindow sends the paint message at once.
    bar.Invalidate();
    bar.UpdateWindow();
    CRect rc;
    bar.GetClientRect(&rc);
    HDC dc = ::GetDC(bar.GetSafeHwnd());
    bool found = false;
    for (int y = 0; y < rc.bottom && !found; ++y)
      for (int x = 0; x < rc.right && !found; ++x) {
        COLORREF c = ::GetPixel(dc, x, y);
        // The margin of 60 keeps greys out, since their blue and red are equal or nearly so.
        found = GetBValue(c) > GetRValue(c) + 60;
      }
    ::ReleaseDC(bar.GetSafeHwnd(), dc);
    return found;
  }
  Host host;
  CStatic place, text;
};

TEST_F(SkinProgressTest, PositionAndStartStayInRange) {
  CSkinProgress bar(&place, 100, nullptr, FALSE, &text, u"Copying", 1);
  ASSERT_TRUE(bar.GetSafeHwnd());
  EXPECT_FALSE(bar.IsVertical());
  EXPECT_EQ(bar.GetPartSize(), CSize(10, 16));
  bar.SetPos(150);
  EXPECT_EQ(bar.GetPos(), 100);
  bar.SetPos(30);
  bar.SetStart(20);
  bar.SetPos(10);
  EXPECT_EQ(bar.GetPos(), 20) << "not below the start";
  bar.SetStart(60);
  EXPECT_EQ(bar.GetStart(), 20) << "not above the position";
  bar.SetStart(0);
  bar.SetPos(50);
  // With TRUE the position comes back as a percentage times 256: 50 x 256 = 12800.
  EXPECT_EQ(bar.GetPos(TRUE), 12800);
  // The last argument keeps the share done instead of the number, so 50 of 100 becomes 100 of 200.
  bar.SetRange(0, 200, 1, TRUE);
  EXPECT_EQ(bar.GetPos(), 100);
  // StepIt returns the position from before the step, here 100, and then moves on by the step of
  // 1.
  EXPECT_EQ(bar.StepIt(), 100);
  EXPECT_EQ(bar.GetPos(), 101);
  // An empty range divides by nothing.
  bar.SetRange(5, 5, 1, TRUE);
  EXPECT_EQ(bar.GetPos(TRUE), 0);
  bar.RefreshPanes();
  bar.UpdateWindow();
}

TEST_F(SkinProgressTest, TextShowsThePercentageAndComesBack) {
  {
    CSkinProgress bar(&place, 100, nullptr, FALSE, &text, u"Copying", 1);
    bar.SetPos(40);
    CString t;
    text.GetWindowText(t);
    EXPECT_EQ(t, CString(u"Copying (40%)"));
    // Only the sign of the mode changes: the percentage stays and the brackets go.
    bar.SetProgress(-1);
    text.GetWindowText(t);
    EXPECT_EQ(t, CString(u"Copying 40%"));
  }
  CString t;
  text.GetWindowText(t);
  EXPECT_EQ(t, CString(u"old"));
}

TEST_F(SkinProgressTest, EmptyBarShowsNoCapsAndFillShowsBlue) {
  CSkinProgress bar(&place, 100, nullptr, FALSE, nullptr, u"", 0);
  EXPECT_FALSE(AnyBlue(bar));
  bar.SetPos(50);
  EXPECT_TRUE(AnyBlue(bar));
}

TEST_F(SkinProgressTest, TallPlaceholderTurnsTheParts) {
  CStatic tall;
  // At 18 wide and 200 high the placeholder is taller than wide. That makes the bar vertical and
  // swaps the part size from 10 x 16 to 16 x 10.
  ASSERT_TRUE(tall.Create(u"", WS_CHILD, CRect(300, 10, 318, 210), &host, 102));
  CSkinProgress bar(&tall, 100, nullptr, FALSE, nullptr, u"", 0);
  EXPECT_TRUE(bar.IsVertical());
  EXPECT_EQ(bar.GetPartSize(), CSize(16, 10));
  bar.SetPos(70);
  EXPECT_TRUE(AnyBlue(bar));
}

// A skin of nine 4 x 10 parts, part k in its own colour with a white left
// column, and which part each 4-pixel band of a bar shows.
COLORREF PartColour(int k) { return RGB(10 + 25 * k, 200 - 20 * k, 60 + 10 * k); }
const COLORREF kMark = RGB(255, 255, 255);

void NineParts(CBitmap& skin) {
  // Nine parts of 4 pixels make the 36 of width. The red value rises by 25 from part to part, from
  // 10 to 210, so no two parts look alike and none is taken for the white marker.
  skin.Attach(::CreateBitmap(36, 10, 1, 32, nullptr));
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* old = dc.SelectObject(&skin);
  for (int k = 0; k < 9; ++k) {
    dc.FillSolidRect(4 * k, 0, 4, 10, PartColour(k));
    dc.FillSolidRect(4 * k, 0, 1, 10, kMark);
  }
  // A bitmap can be selected into one device context at a time, so the skin has to be released
  // here before a bar can draw from it.
  dc.SelectObject(old);
}

// Part index of each band (-1: no part's colour), read in the band's middle
// across the bar; marked: whether the band's first line is the marker.
std::vector<int> Bands(CWnd& bar, bool vertical, std::vector<bool>* marked = nullptr) {
  bar.Invalidate();
  bar.UpdateWindow();
  CRect rc;
  bar.GetClientRect(&rc);
  int length = vertical ? rc.Height() : rc.Width();
  HDC dc = ::GetDC(bar.GetSafeHwnd());
  // Swapping the axes here lets one loop read horizontal and vertical bars, always from the start
  // of the bar to its end.
  auto at = [&](int along, int across) {
    return vertical ? ::GetPixel(dc, across, along) : ::GetPixel(dc, along, across);
  };
  std::vector<int> parts;
  for (int c = 0; c + 4 <= length; c += 4) {
    // The sample lies 2 pixels into the band because its first line may be the white marker. The 5
    // across is about the middle of the 10-pixel depth.
    COLORREF px = at(c + 2, 5);
    int part = -1;
    for (int k = 0; k < 9; ++k)
      if (px == PartColour(k)) part = k;
    parts.push_back(part);
    if (marked) marked->push_back(at(c, 5) == kMark);
  }
  ::ReleaseDC(bar.GetSafeHwnd(), dc);
  return parts;
}

TEST_F(SkinProgressTest, PartsLandWhereThePositionPutsThem) {
  CBitmap skin;
  NineParts(skin);
  CStatic wide, tall;
  // A placeholder of 50 x 12 leaves 48 x 10 inside the edge, which is twelve bands of one 4-pixel
  // part.
  ASSERT_TRUE(wide.Create(u"", WS_CHILD, CRect(10, 100, 60, 112), &host, 103));
  ASSERT_TRUE(tall.Create(u"", WS_CHILD, CRect(300, 100, 312, 150), &host, 104));
  {
    CSkinProgress bar(&wide, 100, &skin, FALSE, nullptr, u"", 0);
    CRect rc;
    bar.GetClientRect(&rc);
    ASSERT_EQ(rc, CRect(0, 0, 48, 10)) << "inside the static edge";
    ASSERT_EQ(bar.GetPartSize(), CSize(4, 10));
    // Fill from 0 to 24: the left cap over the left edge, the centre piece at
    // the middle, the right cap and the piece after it, the empty tile, the
    // right edge.
    bar.SetPos(50);
    EXPECT_EQ(Bands(bar, false), (std::vector<int>{2, 4, 4, 3, 4, 4, 5, 6, 7, 7, 7, 8}));
    // At 0 no cap and no fill shows.
    bar.SetPos(0);
    EXPECT_EQ(Bands(bar, false), (std::vector<int>{7, 7, 6, 7, 7, 7, 7, 7, 7, 7, 7, 8}));
    // From a start marker on: the empty piece before the fill.
    bar.SetPos(80);
    // Of 48 pixels, 30 % is 14.4 and 80 % is 38.4. The expected bands put the left cap at 12 and
    // the right cap at 36, the whole parts below those values.
    bar.SetStart(30);
    EXPECT_EQ(Bands(bar, false), (std::vector<int>{0, 7, 1, 2, 4, 4, 3, 4, 4, 5, 6, 8}));
  }
  {
    CSkinProgress bar(&wide, 100, &skin, TRUE, nullptr, u"", 0);
    bar.SetPos(50);
    // This is the mirror image of the forward bar at 50: the order of the bands is reversed, and
    // the caps, edges and pieces beside the fill swap sides (2 with 5, 1 with 6, 0 with 8).
    EXPECT_EQ(Bands(bar, false), (std::vector<int>{0, 7, 7, 7, 1, 2, 4, 4, 3, 4, 4, 5})) << "reversed";
  }
  {
    CSkinProgress bar(&tall, 100, &skin, FALSE, nullptr, u"", 0);
    ASSERT_TRUE(bar.IsVertical());
    bar.SetPos(50);
    std::vector<bool> marked;
    EXPECT_EQ(Bands(bar, true, &marked), (std::vector<int>{2, 4, 4, 3, 4, 4, 5, 6, 7, 7, 7, 8}));
    EXPECT_EQ(marked, std::vector<bool>(12, true)) << "each part's left column turned into its top line";
  }
}

TEST_F(SkinProgressTest, EveryBarHasItsOwnControlId) {
  CSkinProgress a(&place, 100, nullptr, FALSE, nullptr, u"", 0);
  CSkinProgress b(&place, 100, nullptr, FALSE, nullptr, u"", 0);
  EXPECT_NE(a.GetDlgCtrlID(), b.GetDlgCtrlID());
  EXPECT_NE(a.GetTimerId(), 0u);
}

}  // namespace

namespace {

FILETIME At(int y, int mo, int d, int h, int mi, int s) {
  // The third member of SYSTEMTIME is the day of the week, which SystemTimeToFileTime ignores, so
  // 0 will do for any date.
  SYSTEMTIME st{(WORD)y, (WORD)mo, 0, (WORD)d, (WORD)h, (WORD)mi, (WORD)s, 0};
  FILETIME ft{};
  SystemTimeToFileTime(&st, &ft);
  return ft;
}

CString TextOf(CWnd& w) {
  CString t;
  w.GetWindowText(t);
  return t;
}

// The estimate runs on the test clock, in UTC, with a text window wide
// enough for the whole line.
class SkinProgressEstimate : public ::testing::Test {
 protected:
  void SetUp() override {
    // The expected texts hold clock times, so the local zone is pinned to UTC. Without tzset the C
    // library could go on using the zone it has already read.
    setenv("TZ", "UTC0", 1);
    tzset();
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), u"host", WS_POPUP | WS_VISIBLE, 0, 0, 1200, 100, nullptr,
                              nullptr));
    ASSERT_TRUE(place.Create(u"", WS_CHILD, CRect(10, 10, 210, 28), &host, 100));
    ASSERT_TRUE(text.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 40, 1190, 60), &host, 101));
  }
  void TearDown() override {
    // The test clock is global and would otherwise reach into later tests.
    TavSetClockForTests(nullptr);
    host.DestroyWindow();
  }
  CWnd host;
  CStatic place, text;
};

TEST_F(SkinProgressEstimate, StartElapsedShareRemainingAndEnd) {
  // The fields of the wanted text are start, elapsed, done / left, remaining and end. Remaining is
  // elapsed x left / done: 10 s x 60 / 40 = 15 s. A start or end on another day than now is
  // written with its date, and the number after the day is the weekday counted from Sunday as 1,
  // so a Tuesday is 03.
  struct Case {
    FILETIME start, now;
    int pos, mode;
    const char16_t* want;
  } cases[] = {
      // Same day: 40 % in 10 s makes 25 s in all.
      {At(2026, 3, 10, 12, 0, 0), At(2026, 3, 10, 12, 0, 10), 40, 2,
       u"Copying (12:00:00 - 00:00:10 - 40% / 60% - 00:00:15 - 12:00:25)"},
      {At(2026, 3, 10, 12, 0, 0), At(2026, 3, 10, 12, 0, 10), 40, -2,
       u"Copying 12:00:00 - 00:00:10 - 40% / 60% - 00:00:15 - 12:00:25"},
      // Started yesterday (a Tuesday), ends today.
      {At(2026, 3, 10, 23, 59, 50), At(2026, 3, 11, 0, 0, 10), 50, 2,
       u"Copying (2026/03/10/03 23:59:50 - 00:00:20 - 50% / 50% - 00:00:20 - 00:00:30)"},
      // Ends tomorrow; elapsed and remaining over a day carry their days.
      {At(2026, 3, 9, 10, 0, 0), At(2026, 3, 10, 12, 0, 0), 50, 2,
       u"Copying (2026/03/09/02 10:00:00 - 1:02:00:00 - 50% / 50% - 1:02:00:00 - 2026/03/11/04 14:00:00)"},
      // Nothing done yet: no remaining time, the end is now.
      {At(2026, 3, 10, 12, 0, 0), At(2026, 3, 10, 12, 0, 10), 0, 2,
       u"Copying (12:00:00 - 00:00:10 - 0% / 100% - 00:00:00 - 12:00:10)"},
      // Mode 3 with room for the estimate shows it.
      {At(2026, 3, 10, 12, 0, 0), At(2026, 3, 10, 12, 0, 10), 40, 3,
       u"Copying (12:00:00 - 00:00:10 - 40% / 60% - 00:00:15 - 12:00:25)"},
  };
  for (const Case& c : cases) {
    // The bar takes its start time when it is constructed, so the clock is set before that and
    // moved on only afterwards. SetPos then writes the text with the later time.
    TavSetClockForTests(&c.start);
    CSkinProgress bar(&place, 100, nullptr, FALSE, &text, u"Copying", c.mode);
    ASSERT_TRUE(bar.GetSafeHwnd());
    TavSetClockForTests(&c.now);
    bar.SetPos(c.pos);
    EXPECT_EQ(TextOf(text), CString(c.want));
  }
}

TEST_F(SkinProgressEstimate, TheRefreshTimerKeepsTheEstimateRunning) {
  FILETIME start = At(2026, 3, 10, 12, 0, 0), later = At(2026, 3, 10, 12, 0, 20);
  TavSetClockForTests(&start);
  CSkinProgress bar(&place, 100, nullptr, FALSE, &text, u"", -2);
  bar.SetPos(40);
  EXPECT_EQ(TextOf(text), CString(u"12:00:00 - 00:00:00 - 40% / 60% - 00:00:00 - 12:00:00"));
  TavSetClockForTests(&later);
  // No position changes here, only the clock. The timer message alone must refresh the text: 20 s
  // for 40 % leave 20 x 60 / 40 = 30 s.
  bar.SendMessage(WM_TIMER, bar.GetTimerId(), 0);
  EXPECT_EQ(TextOf(text), CString(u"12:00:00 - 00:00:20 - 40% / 60% - 00:00:30 - 12:00:50"));
}

TEST_F(SkinProgressEstimate, ModeThreeFallsBackToThePercentageWhenTheEstimateDoesNotFit) {
  text.MoveWindow(10, 40, 160, 20);
  FILETIME start = At(2026, 3, 10, 12, 0, 0);
  TavSetClockForTests(&start);
  CSkinProgress bar(&place, 100, nullptr, FALSE, &text, u"Copying", 3);
  bar.SetPos(40);
  EXPECT_EQ(TextOf(text), CString(u"Copying (40%)..."));
  text.MoveWindow(10, 40, 1180, 20);
  // Widening the control does not by itself rewrite the text. RefreshPanes measures again and
  // finds room for the estimate.
  bar.RefreshPanes();
  EXPECT_EQ(TextOf(text).Left(18), CString(u"Copying (12:00:00 "));
}

// A frame as the main window, with a status bar of two panes.
class SkinProgressStatusBar : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The resource pack is loaded once for the whole suite, and SetUp stops a test when the load
    // failed.
    tavtest::InstallResourcePacks();
    pack_ = LoadLibraryW(u"Resource.dll");
  }
  void SetUp() override {
    ASSERT_TRUE(pack_);
    old_ = AfxGetResourceHandle();
    AfxSetResourceHandle(pack_);
    frame = new CFrameWnd;  // deletes itself when destroyed
    RECT r{0, 0, 500, 200};
    ASSERT_TRUE(frame->Create(nullptr, u"main", WS_POPUP | WS_VISIBLE, r));
    ASSERT_TRUE(status.Create(frame));
    // Id 0 is a separator in an indicator list, with no string to load, so both panes get their
    // texts below.
    UINT ids[] = {0, 0};
    status.SetIndicators(ids, 2);
    status.SetPaneInfo(1, 0, 0, 120);
    status.SetPaneText(0, u"Saved zero");
    status.SetPaneText(1, u"Saved one");
    // The constructor without a placeholder finds its status bar through the application's main
    // window. With this pointer null no bar window is made.
    app.m_pMainWnd = frame;
  }
  void TearDown() override {
    // The frame deletes itself while being destroyed, so the application has to let go of the
    // pointer first.
    app.m_pMainWnd = nullptr;
    if (frame) frame->DestroyWindow();
    AfxSetResourceHandle(old_);
  }
  CRect Pane(int i) {
    CRect rc;
    status.GetItemRect(i, &rc);
    return rc;
  }
  CRect Placed(CWnd& bar) {
    CRect rc;
    bar.GetWindowRect(&rc);
    // Pane rectangles are in the status bar's client coordinates, so the bar's screen rectangle is
    // brought to the same system before the two are compared.
    status.ScreenToClient(&rc);
    return rc;
  }
  static HMODULE pack_;
  HINSTANCE old_ = nullptr;
  CWinApp app{u"Test"};
  CFrameWnd* frame = nullptr;
  CStatusBar status;
};
HMODULE SkinProgressStatusBar::pack_ = nullptr;

TEST_F(SkinProgressStatusBar, SharesPaneZeroAndLeavesTheIdleMessage) {
  {
    CSkinProgress bar(u"Loading", 100, 1, 0, 200);
    ASSERT_TRUE(bar.GetSafeHwnd());
    EXPECT_EQ(bar.GetParent(), &status);
    EXPECT_EQ(bar.GetSize(), 205);
    EXPECT_EQ(status.GetPaneText(0), CString(u"Loading (0%)"));
    bar.SetPos(40);
    EXPECT_EQ(status.GetPaneText(0), CString(u"Loading (40%)"));
    // A fixed width: the bar stands at the pane's right end, whatever the text.
    CRect p0 = Pane(0), placed = Placed(bar);
    // A requested width of 200 takes up 202 pixels of the pane. The minimum of 60 in a later test
    // likewise becomes 62.
    EXPECT_EQ(placed.left, p0.left + p0.Width() - 202);
    EXPECT_EQ(placed.right, p0.right);
    bar.SetText(u"Loading the phone book");
    EXPECT_EQ(Placed(bar).left, placed.left);
    EXPECT_EQ(status.GetPaneText(1), CString(u"Saved one"));
  }
  EXPECT_EQ(status.GetPaneText(0), CString(u"Ready"));
  EXPECT_EQ(status.GetPaneText(1), CString(u"Saved one"));
  EXPECT_EQ(status.GetWindow(GW_CHILD), nullptr) << "the bar window is gone";
}

TEST_F(SkinProgressStatusBar, OwnPaneIsCoveredAndGivenBackItsText) {
  {
    // A size of 0 covers the whole of pane 1. The text still goes to pane 0, so both panes have to
    // be put right when the bar ends.
    CSkinProgress bar(u"Sync", 100, -1, 1, 0);
    ASSERT_TRUE(bar.GetSafeHwnd());
    EXPECT_EQ(Placed(bar), Pane(1));
    bar.SetPos(25);
    EXPECT_EQ(status.GetPaneText(0), CString(u"Sync 25%"));
  }
  EXPECT_EQ(status.GetPaneText(0), CString(u"Ready"));
  EXPECT_EQ(status.GetPaneText(1), CString(u"Saved one"));
}

TEST_F(SkinProgressStatusBar, AMinimumWidthGivesTheTextRoomFirst) {
  // A negative size is a minimum: the bar may not start further left than 62 pixels before the
  // pane's end, and a long text pushes it right and makes it narrower.
  CSkinProgress bar(u"Hi", 100, 0, 0, -60);
  ASSERT_TRUE(bar.GetSafeHwnd());
  CRect p0 = Pane(0);
  EXPECT_EQ(Placed(bar).left, p0.left + p0.Width() - 62) << "a short text leaves the bar its width";
  bar.SetText(u"A message long enough to push the bar to the right of it");
  int pushed = Placed(bar).left;
  EXPECT_GT(pushed, p0.left + p0.Width() - 62);
  EXPECT_LE(pushed, p0.right);
  CString shown = status.GetPaneText(0);
  CClientDC dc(&status);
  // The text width is only comparable when it is measured in the status bar's own font, as a fresh
  // device context has another one selected.
  CFont* old = status.GetFont() ? dc.SelectObject(status.GetFont()) : nullptr;
  EXPECT_GE(pushed - p0.left, dc.GetTextExtent(shown).cx) << "the bar does not cover the text";
  if (old) dc.SelectObject(old);
}

// A fixed width wider than the pane leaves no room even for a cut text: the
// bar steps aside for the shortest form of it.
TEST_F(SkinProgressStatusBar, AnOversizedBarStepsAsideForTheCutText) {
  CRect p0 = Pane(0);
  CSkinProgress bar(u"Loading", 100, 1, 0, p0.Width());
  ASSERT_TRUE(bar.GetSafeHwnd());
  CString shown = status.GetPaneText(0);
  EXPECT_EQ(shown, CString(u"L... (0%)"));
  CClientDC dc(&status);
  CFont* old = status.GetFont() ? dc.SelectObject(status.GetFont()) : nullptr;
  int w = dc.GetTextExtent(shown).cx, blank = dc.GetTextExtent(u" ").cx;
  if (old) dc.SelectObject(old);
  // Two blanks separate the cut text from the bar. The shortest form keeps one letter, the dots
  // and the percentage.
  EXPECT_EQ(Placed(bar).left, p0.left + w + 2 * blank);
}

TEST_F(SkinProgressStatusBar, WithoutAStatusBarThereIsNoBar) {
  app.m_pMainWnd = nullptr;
  CSkinProgress bar(u"Loading");
  EXPECT_EQ(bar.GetSafeHwnd(), nullptr);
  EXPECT_EQ(bar.SetPos(10), 0);
  EXPECT_FALSE(bar.RefreshPanes());
  app.m_pMainWnd = frame;
  EXPECT_EQ(status.GetPaneText(0), CString(u"Saved zero"));
}

}  // namespace

namespace {

// A copy keeps the source's format and bits, and outlives the source.
TEST(SkinProgressBitmaps, CopyKeepsTheSourceFormat) {
  // Sixteen pixels at one bit each make 2 bytes a row, so the two rows take 4 bytes.
  const BYTE rows[] = {0xF0, 0x0F, 0x0F, 0xF0};
  CBitmap copy;
  {
    CBitmap mono;
    ASSERT_TRUE(mono.Attach(::CreateBitmap(16, 2, 1, 1, rows)));
    ASSERT_TRUE(CSkinProgress::CopyBitmap(&copy, &mono));
    EXPECT_NE(copy.GetSafeHandle(), mono.GetSafeHandle());
  }
  BITMAP bm{};
  ASSERT_TRUE(copy.GetBitmap(&bm));
  EXPECT_EQ(bm.bmWidth, 16);
  EXPECT_EQ(bm.bmHeight, 2);
  EXPECT_EQ(bm.bmBitsPixel, 1) << "still one bit a pixel";
  BYTE bits[4] = {};
  EXPECT_EQ(copy.GetBitmapBits(sizeof bits, bits), sizeof bits);
  EXPECT_EQ(std::vector<BYTE>(bits, bits + 4), std::vector<BYTE>(rows, rows + 4));

  CBitmap colour;
  ASSERT_TRUE(colour.Attach(::CreateBitmap(3, 1, 1, 32, nullptr)));
  ::SetBitmapBits((HBITMAP)colour.GetSafeHandle(), 12, "\x01\x02\x03\x00\x04\x05\x06\x00\x07\x08\x09\x00");
  // The target still holds the monochrome copy, which this call has to replace. Three pixels of 4
  // bytes follow, so px[4] is the first byte of the second pixel and px[10] the third byte of the
  // last.
  ASSERT_TRUE(CSkinProgress::CopyBitmap(&copy, &colour));
  BYTE px[12] = {};
  EXPECT_EQ(copy.GetBitmapBits(sizeof px, px), sizeof px);
  EXPECT_EQ(px[4], 4);
  EXPECT_EQ(px[10], 9);
  EXPECT_FALSE(CSkinProgress::CopyBitmap(nullptr, &colour));
  EXPECT_FALSE(CSkinProgress::CopyBitmap(&copy, nullptr));
}

// A skin of another depth than the screen's is brought to the screen's and
// keeps its pixels.
TEST(SkinProgressBitmaps, ConvertsAMonochromeSkinToTheScreenDepth) {
  // 16 x 2, one bit a pixel: the left half of each row set (white), the right clear (black).
  const BYTE rows[] = {0xFF, 0x00, 0xFF, 0x00};
  CBitmap mono, converted;
  ASSERT_TRUE(mono.Attach(::CreateBitmap(16, 2, 1, 1, rows)));
  ASSERT_TRUE(CSkinProgress::ConvBitmap(&converted, &mono));
  BITMAP bm{};
  converted.GetBitmap(&bm);
  HDC screen = ::GetDC(nullptr);
  EXPECT_EQ(bm.bmBitsPixel, ::GetDeviceCaps(screen, BITSPIXEL));
  ::ReleaseDC(nullptr, screen);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* old = dc.SelectObject(&converted);
  // One point is taken from the left half of the lower row and one from the right half of the
  // upper row, so a shifted or blank result would show. The mask drops the byte above the three
  // colours.
  EXPECT_EQ(dc.GetPixel(0, 1) & 0xFFFFFF, RGB(255, 255, 255));
  EXPECT_EQ(dc.GetPixel(12, 0) & 0xFFFFFF, RGB(0, 0, 0));
  dc.SelectObject(old);
  EXPECT_FALSE(CSkinProgress::ConvBitmap(&converted, nullptr));
}

}  // namespace
