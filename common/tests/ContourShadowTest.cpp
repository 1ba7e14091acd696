/*
 * Checks how CContourBitmap paints and turns pictures into regions, and how CWndShadow keeps a
 * shadow window attached to a parent window. The bitmap tests draw small pictures from rows of
 * letters with Load and read the outcome back as rows, through Grid for pixels and RegionRows for
 * regions. The shadow tests create a visible parent, let Create replace its window procedure, and
 * then move, resize, maximise or destroy the parent to see what the shadow does. That window
 * procedure is the state shared between parent and shadow objects, so the order in which objects
 * and windows go away matters. The picture itself is checked by calling MakeShadow on a plain
 * pixel buffer.
 */
#include <gtest/gtest.h>

#include "drawing/ContourBitmap.h"
#include "Pixels.h"
#include "controls/WndShadow.h"
#include "tav/user.h"

namespace {

const COLORREF W = RGB(255, 255, 255), K = RGB(0, 0, 0), R = RGB(255, 0, 0), M = RGB(255, 0, 255);
// Used in both directions: Load looks for the letter to find a colour, Grid turns colours back
// into letters.
const std::map<COLORREF, char> kLegend = {{W, '.'}, {K, 'k'}, {R, 'r'}, {M, 'm'}};

// A bitmap from rows of legend characters.
void Load(CContourBitmap& bmp, const std::vector<std::string>& rows) {
  // The first row sets the width, so no other row may be shorter. A letter missing from the legend
  // leaves its pixel undrawn.
  int w = (int)rows[0].size(), h = (int)rows.size();
  bmp.CreateBitmap(w, h, 1, 32, nullptr);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* old = dc.SelectObject(&bmp);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (auto& [c, ch] : kLegend)
        if (ch == rows[(size_t)y][(size_t)x]) dc.SetPixel(x, y, c);
  // A bitmap can be selected into only one device context at a time, so it must be released here
  // before the code under test can select it into its own.
  dc.SelectObject(old);
}

// Asks for each pixel instead of comparing handles, so it does not matter how the region is
// divided into rectangles.
std::vector<std::string> RegionRows(HRGN rgn, int w, int h) {
  std::vector<std::string> out;
  for (int y = 0; y < h; ++y) {
    std::string row;
    for (int x = 0; x < w; ++x) row += PtInRegion(rgn, x, y) ? '#' : '.';
    out.push_back(row);
  }
  return out;
}

TEST(CContourBitmap, PaintsWholePartStretchedAndTransparent) {
  CContourBitmap empty;
  EXPECT_EQ(empty.GetSize(), CSize(0, 0));
  tavtest::Canvas canvas(6, 2, W);
  CDC dc;
  // Only borrowed from the canvas: without the Detach at the end, the CDC destructor would delete
  // a context it does not own.
  dc.Attach(canvas.dc());
  EXPECT_FALSE(empty.Paint(&dc, 0, 0));
  EXPECT_EQ(empty.CreateRegion(M), nullptr);

  CContourBitmap bmp;
  Load(bmp, {"rm", "kr"});
  EXPECT_EQ(bmp.GetSize(), CSize(2, 2));
  EXPECT_FALSE(bmp.Paint(nullptr, 0, 0));
  CDC noHandle;
  EXPECT_FALSE(bmp.Paint(&noHandle, 0, 0));

  EXPECT_TRUE(bmp.Paint(&dc, 0, 0));
  EXPECT_TRUE(bmp.SinglePaint(&dc, 2, 0, 1, 2, 1, 0));
  EXPECT_TRUE(bmp.TransparentPaint(&dc, 3, 0, 2, 2, 0, 0, 2, 2, M));
  // The whole picture fills columns 0 and 1, and the single column m over r lands in column 2. The
  // transparent copy at column 3 skips its m, so the white at column 4 of the top row shows
  // through.
  EXPECT_EQ(tavtest::Grid(canvas, kLegend), (std::vector<std::string>{"rmmr..", "krrkr."}));
  // Two columns stretched over six make each source pixel three wide.
  EXPECT_TRUE(bmp.StretchPaint(&dc, 0, 0, 6, 2));
  EXPECT_EQ(tavtest::Grid(canvas, kLegend), (std::vector<std::string>{"rrrmmm", "kkkrrr"}));
  dc.Detach();
}

TEST(CContourBitmap, RegionsLeaveOutTheTransparentColour) {
  CContourBitmap bmp;
  Load(bmp, {"mrrm", "rrrr", "mrmm"});
  // The caller owns the returned region and has to delete it.
  HRGN rgn = bmp.CreateRegion(M);
  ASSERT_NE(rgn, nullptr);
  EXPECT_EQ(RegionRows(rgn, 4, 3), (std::vector<std::string>{".##.", "####", ".#.."}));
  DeleteObject(rgn);
  // 0xFF000000: the colour of pixel (0, 0).
  rgn = bmp.CreateRegion((COLORREF)0xFF000000);
  EXPECT_EQ(RegionRows(rgn, 4, 3), (std::vector<std::string>{".##.", "####", ".#.."}));
  DeleteObject(rgn);
  // By the colour at a point; a point off the bitmap gives none.
  rgn = bmp.CreateRegion(CPoint(1, 0));
  // The pixel at (1, 0) is red, so here the red pixels are left out and the magenta ones form the
  // region.
  EXPECT_EQ(RegionRows(rgn, 4, 3), (std::vector<std::string>{"#..#", "....", "#.##"}));
  DeleteObject(rgn);
  EXPECT_EQ(bmp.CreateRegion(CPoint(9, 9)), nullptr);

  // No pixel of the colour: the whole rectangle; all of it: empty.
  rgn = bmp.CreateRegion(W);
  RECT box;
  EXPECT_EQ(GetRgnBox(rgn, &box), SIMPLEREGION);
  EXPECT_EQ(CRect(box), CRect(0, 0, 4, 3));
  DeleteObject(rgn);
  CContourBitmap all;
  Load(all, {"mm", "mm"});
  rgn = all.CreateRegion(M);
  // A wholly transparent picture gives a valid but empty region, whereas null is kept for failures
  // such as an empty bitmap or a point outside.
  ASSERT_NE(rgn, nullptr);
  EXPECT_EQ(GetRgnBox(rgn, &box), NULLREGION);
  DeleteObject(rgn);
}

TEST(CContourBitmap, StretchRegionScalesThenMoves) {
  CContourBitmap bmp;
  HRGN src = CreateRectRgn(1, 1, 3, 2);
  HRGN out = bmp.CreateStretchRgn(src, 2.0f, 3.0f, 10, 20);
  ASSERT_NE(out, nullptr);
  RECT box;
  GetRgnBox(out, &box);
  // Left is 1 * 2 + 10 = 12, top 1 * 3 + 20 = 23, right 3 * 2 + 10 = 16 and bottom 2 * 3 + 20 =
  // 26. Moving before scaling would put the left edge at 22.
  EXPECT_EQ(CRect(box), CRect(12, 23, 16, 26));
  GetRgnBox(src, &box);
  EXPECT_EQ(CRect(box), CRect(1, 1, 3, 2));  // the given region stays
  EXPECT_EQ(bmp.CreateStretchRgn(nullptr, 1, 1, 0, 0), nullptr);
  DeleteObject(src);
  DeleteObject(out);
}

// ---- shadow ----

// The shadow with its insides open to the tests.
class ShadowProbe : public CWndShadow {
 public:
  using CWndShadow::MakeShadow;
  HWND ShadowWindow() const { return m_hWnd; }
  BYTE Status() const { return m_Status; }
};

// The parent's own procedure, lying beneath the one a shadow installs. The depth falls again on
// both ways out, so it measures nesting and not the number of messages; a few levels are normal,
// since DefWindowProcW sends messages of its own.
LRESULT CALLBACK CountingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  static int depth = 0;
  // A subclassing loop would recurse without end; fail it instead of overflowing.
  if (++depth > 50) {
    --depth;
    ADD_FAILURE() << "window procedure recursion";
    return 0;
  }
  LRESULT r = DefWindowProcW(h, m, w, l);
  --depth;
  return r;
}

class Shadow : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixture is built anew for each test, but a class name can be registered only once per
    // process.
    static bool registered = false;
    if (!registered) {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof wc;
      wc.lpfnWndProc = CountingProc;
      wc.lpszClassName = u"Tavrino Shadow Parent";
      RegisterClassExW(&wc);
      registered = true;
    }
    // Only the first call in the process succeeds, so the result is ignored here.
    CWndShadow::Initialize(GetModuleHandleW(nullptr));
    parent = CreateWindowExW(0, u"Tavrino Shadow Parent", u"p", WS_POPUP | WS_VISIBLE, 100, 50, 40, 30, nullptr,
                             nullptr, nullptr, nullptr);
    ASSERT_TRUE(parent);
  }
  void TearDown() override {
    // Some tests destroy the parent themselves.
    if (IsWindow(parent)) DestroyWindow(parent);
  }
  HWND parent = nullptr;
};

// Size and both offsets run from -20 to 20, sharpness up to 20 and darkness up to 255, limits
// included. The setters work before Create, when there is no shadow window yet.
TEST_F(Shadow, SettersKeepTheirRanges) {
  ShadowProbe s;
  EXPECT_TRUE(s.SetSize(-20));
  EXPECT_TRUE(s.SetSize(20));
  EXPECT_FALSE(s.SetSize(-21));
  EXPECT_FALSE(s.SetSize(21));
  EXPECT_TRUE(s.SetSharpness(20));
  EXPECT_FALSE(s.SetSharpness(21));
  EXPECT_TRUE(s.SetDarkness(255));
  EXPECT_FALSE(s.SetDarkness(256));
  EXPECT_TRUE(s.SetPosition(-20, 20));
  EXPECT_FALSE(s.SetPosition(0, 21));
  EXPECT_TRUE(s.SetColor(R));
  EXPECT_FALSE(CWndShadow::Initialize(nullptr));  // only once
}

TEST_F(Shadow, FollowsTheParentAndHidesWhenMaximised) {
  ShadowProbe s;
  s.Create(parent);
  HWND sw = s.ShadowWindow();
  ASSERT_TRUE(IsWindow(sw));
  EXPECT_EQ(GetWindow(sw, GW_OWNER), parent);
  EXPECT_TRUE(IsWindowVisible(sw));
  RECT r;
  GetWindowRect(sw, &r);
  // Left is 100 + 1 - 5 = 96 and top 50 + 1 - 5 = 46; the size of 5 is added on both sides, so 40
  // by 30 becomes 50 by 40.
  EXPECT_EQ(CRect(r), CRect(96, 46, 96 + 50, 46 + 40));  // offset 1, size 5 round the window

  SetWindowPos(parent, nullptr, 200, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  GetWindowRect(sw, &r);
  EXPECT_EQ(r.left, 196);
  EXPECT_EQ(r.top, 56);

  ShowWindow(parent, SW_MAXIMIZE);
  EXPECT_FALSE(IsWindowVisible(sw));
  ShowWindow(parent, SW_RESTORE);
  EXPECT_TRUE(IsWindowVisible(sw));

  // The shadow is owned by the parent, and Windows destroys owned windows together with their
  // owner.
  DestroyWindow(parent);  // takes the shadow window with it
  EXPECT_FALSE(IsWindow(sw));
}

TEST_F(Shadow, ObjectGoingFirstGivesTheParentItsProcedureBack) {
  // Noted before Create, as this is the value that must be back once the shadow object is gone.
  WNDPROC own = (WNDPROC)GetWindowLongPtrW(parent, GWLP_WNDPROC);
  HWND sw;
  {
    ShadowProbe s;
    s.Create(parent);
    sw = s.ShadowWindow();
    EXPECT_NE((WNDPROC)GetWindowLongPtrW(parent, GWLP_WNDPROC), own);
  }
  EXPECT_EQ((WNDPROC)GetWindowLongPtrW(parent, GWLP_WNDPROC), own);
  EXPECT_FALSE(IsWindow(sw));
  // The parent's messages no longer reach the gone object.
  SetWindowPos(parent, nullptr, 0, 0, 80, 60, SWP_NOZORDER | SWP_NOACTIVATE);
  // Nothing is checked afterwards: had the procedure stayed installed, these messages would run it
  // on a destroyed object.
  SendMessageW(parent, WM_EXITSIZEMOVE, 0, 0);
  SendMessageW(parent, WM_PAINT, 0, 0);
}

TEST_F(Shadow, CreatingTwiceKeepsOneShadowAndNoLoop) {
  ShadowProbe s;
  s.Create(parent);
  HWND first = s.ShadowWindow();
  // If the second call took the already installed procedure for the parent's original, forwarding
  // a message would lead back to itself without end.
  s.Create(parent);
  EXPECT_EQ(s.ShadowWindow(), first);
  SetWindowPos(parent, nullptr, 0, 0, 50, 50, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  SendMessageW(parent, WM_EXITSIZEMOVE, 0, 0);
  SendMessageW(parent, WM_MOVE, 0, 0);

  // A second object on the same parent takes over; the first lets go.
  ShadowProbe other;
  other.Create(parent);
  // The first object is still alive here, but its window is already gone, so its destructor must
  // cope with having nothing left to undo.
  EXPECT_FALSE(IsWindow(first));
  EXPECT_TRUE(IsWindow(other.ShadowWindow()));
  SendMessageW(parent, WM_EXITSIZEMOVE, 0, 0);
  DestroyWindow(parent);
  EXPECT_FALSE(IsWindow(other.ShadowWindow()));
}

TEST_F(Shadow, PictureFadesOutsideTheWindowAndIsClearUnderIt) {
  ShadowProbe s;  // size 5, sharpness 8, darkness 130, offset (1, 1)
  s.SetColor(R);
  SetWindowPos(parent, nullptr, 0, 0, 20, 10, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  RECT wr;
  GetWindowRect(parent, &wr);
  // The parent is 20 by 10 and the size of 5 is added on each side.
  const int w = 30, h = 20;
  std::vector<UINT32> px((size_t)w * h, 0);
  s.MakeShadow(px.data(), parent, &wr);
  auto at = [&](int x, int y) { return px[(size_t)(h - 1 - y) * w + x]; };  // bottom-up
  // Four pixels right of the solid core's edge: alpha trunc((1 - 4/9) * 130),
  // the colour pre-multiplied with it.
  EXPECT_EQ(at(25, 10), (72u << 24) | (72u << 16));
  EXPECT_EQ(at(0, 0), 0u);    // beyond the kernel
  EXPECT_EQ(at(10, 10), 0u);  // the core under the window is clear

  // A size beyond the sharpness leaves a solid core: full darkness just
  // outside the window.
  ShadowProbe wide;
  wide.SetSize(10);
  wide.SetSharpness(2);
  // 20 + 2 * 10 and 10 + 2 * 10, for the larger size.
  const int w2 = 40, h2 = 30;
  std::vector<UINT32> px2((size_t)w2 * h2, 0);
  wide.MakeShadow(px2.data(), parent, &wr);
  auto at2 = [&](int x, int y) { return px2[(size_t)(h2 - 1 - y) * w2 + x]; };
  // With size 10 and offset 1 the window covers columns 9 to 28 of the picture, so column 29 is
  // the first one outside. Only the alpha byte is set, as no colour was chosen and the default
  // adds none.
  EXPECT_EQ(at2(29, 15), 130u << 24);
  EXPECT_EQ(at2(20, 15), 0u);
}

}  // namespace
