/*
 * Drives the bitmap-drawn sliders through real windows, injected mouse and keyboard input, and
 * pixels read back from the screen. A suite-wide resource pack supplies small pictures in flat
 * colours, so one pixel tells which picture, mask or background was drawn. Each test gets a new
 * host window, which paints a known background and records the sliders' notices in order. Input
 * helpers inject an event and pump the queue, after which position, capture and notices can be
 * compared. The conversions between position and pixel are tested on sliders without a window,
 * with the geometry set directly.
 */
#include <gtest/gtest.h>

#include <climits>

#include "controls/BitmapSlider.h"
#include "controls/BitmapSliderEx.h"
#include "ImageFixtures.h"
#include "Pixels.h"
#include "TestPrograms.h"
#include "TestPacks.h"
#include "tav/user.h"

namespace {

// Each colour names one source picture in the pixel checks. M is also the key colour passed for
// the transparent bitmaps, so an M pixel on screen would mean that a mask was not applied.
const COLORREF R = RGB(255, 0, 0), G = RGB(0, 255, 0), B = RGB(0, 0, 255), Y = RGB(255, 255, 0),
               C = RGB(0, 255, 255), M = RGB(255, 0, 255), W = RGB(255, 255, 255);
// The host's background: what every transparent pixel must show.
const COLORREF BG = RGB(10, 130, 60);

// Resource ids in the test pack, counting up from 501. kMissing is not put in the pack, so loading
// it must fail.
enum : int {
  kChannel = 501,        // 40 x 10: rows 3-6 red, the rest key
  kChannelActive,        // 40 x 10: rows 2-7 green, the rest key (a taller groove)
  kThumb,                // 7 x 10: blue, key corners
  kThumbActive,          // 7 x 10: yellow, key corners
  kCyanChannel,          // 20 x 6: columns 0-9 cyan, 10-19 red
  kLeft,                 // 6 x 11 red
  kMiddle,               // 6 x 11 green
  kRight,                // 6 x 11 blue
  kThumbStrip,           // 21 x 11: cyan, yellow, white
  kTop,                  // 11 x 6 red
  kMiddleAcross,         // 11 x 6 green
  kBottom,               // 11 x 6 blue
  kThumbNarrow,          // 7 x 10: yellow, key columns 0 and 6 (narrower than kThumb)
  kMissing = 599,
};

// Only the four corner pixels get the key colour. A test can thus tell the thumb's body from its
// cut-out corners: with the left edge at x = 10, pixel (10, 0) shows what lies beneath and (11, 0)
// shows the fill.
std::vector<uint8_t> Thumb(COLORREF fill) {
  return tavtest::MakeBmp(7, 10, [=](int x, int y) { return ((x == 0 || x == 6) && (y == 0 || y == 9)) ? M : fill; });
}

std::vector<uint8_t> Solid(int w, int h, COLORREF c) {
  return tavtest::MakeBmp(w, h, [=](int, int) { return c; });
}

// One recorded slider message. Equality covers message, control id and position, so comparing two
// vectors of these also checks the order and the number of the notices.
struct Notice {
  UINT msg;
  WPARAM id;
  LPARAM pos;
  bool operator==(const Notice& o) const { return msg == o.msg && id == o.id && pos == o.pos; }
};

// Lets a failed comparison print readable notices. What is not MOVING is printed as MOVED, which
// holds because the host records just these two messages.
std::ostream& operator<<(std::ostream& os, const Notice& n) {
  return os << (n.msg == WM_BITMAP_SLIDER_MOVING ? "MOVING(" : "MOVED(") << n.id << ", " << n.pos << ")";
}

// The expected notices carry id 77, the control id that Make gives to the sliders it creates.
Notice Moving(int pos) { return {WM_BITMAP_SLIDER_MOVING, 77, pos}; }
Notice Moved(int pos) { return {WM_BITMAP_SLIDER_MOVED, 77, pos}; }

class Host : public CWnd {
 public:
  BOOL Make() {
    // The class brush paints BG, so the background seen through transparent pixels is a colour
    // that none of the test bitmaps contains.
    return CreateEx(0, AfxRegisterWndClass(0, nullptr, ::CreateSolidBrush(BG)), u"host", WS_POPUP | WS_VISIBLE, 50,
                    50, 300, 200, nullptr, nullptr);
  }
  std::vector<Notice> notices;
  // Records the two slider messages and answers them here; everything else keeps the normal window
  // handling.
  LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
    if (msg == WM_BITMAP_SLIDER_MOVING || msg == WM_BITMAP_SLIDER_MOVED) {
      notices.push_back({msg, w, l});
      return 0;
    }
    return CWnd::WindowProc(msg, w, l);
  }
};

// Opens the protected conversions and a few fields to the tests.
template <class Base>
class Exposed : public Base {
 public:
  using Base::PrepareMask;
  using Base::DrawTransparentBitmap;
  using Base::Pixel2Pos;
  using Base::Pos2Pixel;
  // Sets the sizes that otherwise come from a window and its bitmaps, so the conversions can run
  // without either. The members need "this->" because they belong to a base class that depends on
  // the template parameter.
  void Geometry(int w, int h, int tw, int th, int ml, int mt, int mr, int mb) {
    this->m_nWidth = w, this->m_nHeight = h, this->m_nThumbWidth = tw, this->m_nThumbHeight = th;
    this->SetMargin(ml, mt, mr, mb);
  }
  bool ThumbLoaded() const { return this->m_bThumb; }
  // True only if the normal thumb, its mask and the active thumb have all lost their GDI handles;
  // this is how a failed load is checked for leftovers.
  bool ThumbBitmapsFreed() const {
    return !this->m_bmThumb.GetSafeHandle() && !this->m_bmThumbMask.GetSafeHandle() &&
           !this->m_bmThumbActive.GetSafeHandle();
  }
};
using Slider = Exposed<CBitmapSlider>;
using SliderEx = Exposed<CBitmapSliderEx>;

class BitmapSliders : public ::testing::Test {
 protected:
  // The pack is built once and shared by all tests of the suite; SetUp makes it the module from
  // which resource ids are resolved.
  static void SetUpTestSuite() {
    pack_ = tavtest::MakePack(
        "slider",
        {{kChannel, "BITMAP", tavtest::MakeBmp(40, 10, [](int, int y) { return (y >= 3 && y <= 6) ? R : M; })},
         {kChannelActive, "BITMAP", tavtest::MakeBmp(40, 10, [](int, int y) { return (y >= 2 && y <= 7) ? G : M; })},
         {kThumb, "BITMAP", Thumb(B)},
         {kThumbActive, "BITMAP", Thumb(Y)},
         {kCyanChannel, "BITMAP", tavtest::MakeBmp(20, 6, [](int x, int) { return x < 10 ? C : R; })},
         {kLeft, "BITMAP", Solid(6, 11, R)},
         {kMiddle, "BITMAP", Solid(6, 11, G)},
         {kRight, "BITMAP", Solid(6, 11, B)},
         {kTop, "BITMAP", Solid(11, 6, R)},
         {kMiddleAcross, "BITMAP", Solid(11, 6, G)},
         {kBottom, "BITMAP", Solid(11, 6, B)},
         {kThumbNarrow, "BITMAP", tavtest::MakeBmp(7, 10, [](int x, int) { return (x == 0 || x == 6) ? M : Y; })},
         {kThumbStrip, "BITMAP", tavtest::MakeBmp(21, 11, [](int x, int) { return x < 7 ? C : x < 14 ? Y : W; })}});
  }
  // The previous resource handle is kept so that TearDown can put it back, otherwise later suites
  // would look up their ids in this pack.
  void SetUp() override {
    ASSERT_TRUE(pack_);
    old_ = AfxGetResourceHandle();
    AfxSetResourceHandle(pack_);
    ASSERT_TRUE(host.Make());
  }
  void TearDown() override {
    host.DestroyWindow();
    AfxSetResourceHandle(old_);
  }

  // A slider at (10, 10) of the host, id 77; the channel sets its size.
  template <class S>
  void Make(S& s, const CRect& rc = CRect(10, 10, 60, 30)) {
    // SS_NOTIFY is the style with which a static control receives mouse input instead of letting
    // it through to its parent.
    ASSERT_TRUE(s.Create(u"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, rc, &host, 77));
  }
  // The usual slider: transparent channel and thumb, range 0..33 so that
  // position p has its thumb centre at pixel p + 3.
  void MakeUsual(Slider& s) {
    // The channel goes first, since it sizes the window to 40 x 10. With the 7 pixel thumb this
    // leaves a track of 40 - 7 = 33 pixels for a range of 33, so one position is one pixel.
    Make(s);
    ASSERT_TRUE(s.SetBitmapChannel(kChannel, 0, TRUE, M));
    ASSERT_TRUE(s.SetBitmapThumb(kThumb, kThumbActive, TRUE, M));
    s.SetRange(0, 33);
    s.SetPos(10);
  }
  // Paints the host, then the slider, and reads the slider's pixels.
  struct Shot {
    std::vector<COLORREF> px;
    int w = 0;
    // Pixels are stored row by row, w to a row, so x and y must lie inside the client area that
    // was captured.
    COLORREF at(int x, int y) const { return px[(size_t)(y * w + x)]; }
  };
  // The order matters: the host lays a fresh background first and the slider draws over it, so
  // nothing from an earlier painting can reach the result.
  Shot Paint(CWnd& s) {
    host.Invalidate(TRUE);
    host.UpdateWindow();
    s.UpdateWindow();
    CRect rc;
    s.GetClientRect(&rc);
    Shot shot;
    shot.w = rc.Width();
    HDC dc = ::GetDC(s.GetSafeHwnd());
    for (int y = 0; y < rc.Height(); ++y)
      for (int x = 0; x < rc.Width(); ++x) shot.px.push_back(::GetPixel(dc, x, y));
    ::ReleaseDC(s.GetSafeHwnd(), dc);
    return shot;
  }
  // Repaints the slider alone over what the screen shows.
  Shot Repaint(CWnd& s) {
    s.Invalidate(TRUE);
    s.UpdateWindow();
    CRect rc;
    s.GetClientRect(&rc);
    Shot shot;
    shot.w = rc.Width();
    HDC dc = ::GetDC(s.GetSafeHwnd());
    for (int y = 0; y < rc.Height(); ++y)
      for (int x = 0; x < rc.Width(); ++x) shot.px.push_back(::GetPixel(dc, x, y));
    ::ReleaseDC(s.GetSafeHwnd(), dc);
    return shot;
  }
  // Injected mouse input takes screen coordinates, while the tests think in the slider's client
  // coordinates.
  static POINT Screen(CWnd& s, int x, int y) {
    POINT p{x, y};
    s.ClientToScreen(&p);
    return p;
  }
  // Moves the cursor before pressing, then pumps the queue, so the slider has handled the press by
  // the time the caller checks its state.
  static void Press(CWnd& s, int x, int y) {
    POINT p = Screen(s, x, y);
    tav::InjectMouseMove(p.x, p.y);
    tav::InjectMouseButton(tav::MouseButton::Left, true);
    tav::PumpPendingMessages();
  }
  static void MoveTo(CWnd& s, int x, int y) {
    POINT p = Screen(s, x, y);
    tav::InjectMouseMove(p.x, p.y);
    tav::PumpPendingMessages();
  }
  static void Release() {
    tav::InjectMouseButton(tav::MouseButton::Left, false);
    tav::PumpPendingMessages();
  }

  static HMODULE pack_;
  HINSTANCE old_ = nullptr;
  Host host;
};
HMODULE BitmapSliders::pack_ = nullptr;

// Runs without a window. SetPos clamps to the range in force at the call, so 250 becomes 100 in
// the default range 0 to 100, whereas changing the range leaves the position alone. SetPageSize
// returns the previous size, which shows the default of 20.
TEST_F(BitmapSliders, PositionStaysInRangeButARangeSetLaterDoesNotMoveIt) {
  Slider s;
  EXPECT_EQ(s.GetRangeMin(), 0);
  EXPECT_EQ(s.GetRangeMax(), 100);
  s.SetPos(250);
  EXPECT_EQ(s.GetPos(), 100);
  s.SetPos(-4);
  EXPECT_EQ(s.GetPos(), 0);
  s.SetPos(80);
  s.SetRange(0, 29);
  EXPECT_EQ(s.GetPos(), 80) << "the position is not re-clamped";
  s.SetRangeMin(-5);
  s.SetRangeMax(7);
  int lo = 0, hi = 0;
  s.GetRange(lo, hi);
  EXPECT_EQ(lo, -5);
  EXPECT_EQ(hi, 7);
  EXPECT_EQ(s.SetPageSize(1), 20);
  EXPECT_EQ(s.SetPageSize(3), 1);
}

// The expected pixel is the thumb's centre: leading margin, plus half the thumb, plus the
// position's share of the track. The track is the length less both margins and the thumb. In the
// "margins" case that is 40 - 2 - 3 - 7 = 28, so the end lies at 2 + 3 + 28 = 33.
TEST_F(BitmapSliders, PositionAndPixelConversions) {
  struct Case {
    const char* what;
    bool vertical;
    int w, h, tw, th, ml, mt, mr, mb, lo, hi, pos, pixel, back;
  };
  // back: Pixel2Pos(pixel).
  const Case cases[] = {
      {"start", false, 40, 10, 7, 10, 0, 0, 0, 0, 0, 10, 0, 3, 0},
      {"end", false, 40, 10, 7, 10, 0, 0, 0, 0, 0, 10, 10, 36, 10},
      {"middle truncates", false, 40, 10, 7, 10, 0, 0, 0, 0, 0, 10, 5, 19, 4},
      {"negative range truncates toward zero", false, 40, 10, 7, 10, 0, 0, 0, 0, -10, 10, -5, 11, -5},
      {"margins", false, 40, 10, 7, 10, 2, 0, 3, 0, 0, 10, 10, 33, 10},
      {"vertical", true, 10, 30, 7, 6, 0, 1, 0, 2, 0, 10, 10, 25, 10},
      {"vertical start", true, 10, 30, 7, 6, 0, 1, 0, 2, 0, 10, 0, 4, 0},
      // Empty range: every position at the track's start.
      {"empty range", false, 40, 10, 7, 10, 2, 0, 0, 0, 5, 5, 5, 5, 5},
      {"empty range vertical", true, 10, 30, 7, 6, 0, 1, 0, 2, 5, 5, 5, 4, 5},
  };
  for (const Case& c : cases) {
    Slider s;
    s.SetVertical(c.vertical);
    s.Geometry(c.w, c.h, c.tw, c.th, c.ml, c.mt, c.mr, c.mb);
    s.SetRange(c.lo, c.hi);
    EXPECT_EQ(s.Pos2Pixel(c.pos), c.pixel) << c.what;
    EXPECT_EQ(s.Pixel2Pos(c.pixel), c.back) << c.what;
  }
  // A track of no length: every pixel is the minimum.
  Slider flat;
  // The margins and the thumb use up the whole width: 12 - 2 - 3 - 7 = 0. Converting a pixel would
  // divide by this length, so the minimum is expected whatever the pixel. The vertical geometry
  // below also comes to 9 - 1 - 2 - 6 = 0.
  flat.Geometry(12, 10, 7, 10, 2, 0, 3, 0);
  flat.SetRange(-3, 50);
  for (int p : {-100, 0, 5, 12, 400}) EXPECT_EQ(flat.Pixel2Pos(p), -3) << p;
  flat.SetVertical(TRUE);
  flat.Geometry(10, 9, 7, 6, 0, 1, 0, 2);
  for (int p : {0, 4, 30}) EXPECT_EQ(flat.Pixel2Pos(p), -3) << p;
  EXPECT_EQ(flat.Pos2Pixel(50), 4) << "no track: the start";
}

// With one pixel to a position, each expected value is the pointer, less the grip offset, less 3.
// A MOVING notice comes with each change during the drag, and one MOVED ends it.
TEST_F(BitmapSliders, DragByTheGripOrJumpToThePointer) {
  Slider s;
  MakeUsual(s);
  CRect rc;
  s.GetClientRect(&rc);
  EXPECT_EQ(rc, CRect(0, 0, 40, 10)) << "the channel sizes the window";

  // 3 pixels right of the thumb's centre (13): the thumb keeps that grip.
  Press(s, 16, 5);
  EXPECT_TRUE(s.IsMouseLButtonDown());
  EXPECT_EQ(::GetCapture(), s.GetSafeHwnd());
  EXPECT_EQ(::GetFocus(), s.GetSafeHwnd());
  EXPECT_EQ(s.GetPos(), 10) << "a press on the thumb does not move it";
  EXPECT_EQ(Paint(s).at(13, 5), Y) << "the dragged look";
  // The grip offset is 16 - 13 = 3, so pointer 26 puts the centre at 23, which is position 20.
  MoveTo(s, 26, 5);
  EXPECT_EQ(s.GetPos(), 20);
  MoveTo(s, 200, 40);  // far outside, under the capture
  EXPECT_EQ(s.GetPos(), 33);
  MoveTo(s, 10, 5);
  EXPECT_EQ(s.GetPos(), 4);
  Release();
  EXPECT_FALSE(s.IsMouseLButtonDown());
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_EQ(host.notices, (std::vector<Notice>{Moving(20), Moving(33), Moving(4), Moved(4)}));
  EXPECT_EQ(Paint(s).at(7, 5), B) << "the normal look again";

  // Far from the thumb (centre 7): it jumps to centre on the pointer.
  host.notices.clear();
  // The thumb now covers x 4 to 10, so 30 is outside it. The centre jumps to the pointer, giving
  // position 30 - 3 = 27, and the following move is measured without a grip offset.
  Press(s, 30, 5);
  EXPECT_EQ(s.GetPos(), 27);
  MoveTo(s, 33, 5);
  EXPECT_EQ(s.GetPos(), 30);
  Release();
  EXPECT_EQ(host.notices, (std::vector<Notice>{Moving(27), Moving(30), Moved(30)}));

  // A click on the thumb that does not move it only reports the release.
  host.notices.clear();
  // The thumb's centre is at 33 and it covers x 30 to 36, so the press at 34 grips it and sends no
  // MOVING.
  Press(s, 34, 5);
  Release();
  EXPECT_EQ(host.notices, (std::vector<Notice>{Moved(30)}));

  // A move without a press does nothing.
  host.notices.clear();
  MoveTo(s, 5, 5);
  EXPECT_EQ(s.GetPos(), 30);
  EXPECT_TRUE(host.notices.empty());

  // Another window taking the capture mid-drag ends the drag with its notice;
  // later moves without a button leave the thumb where it is.
  Press(s, 10, 5);
  MoveTo(s, 20, 5);
  EXPECT_EQ(s.GetPos(), 17);
  // Takes the capture away while the drag is running, so the slider has to finish without ever
  // seeing a button release.
  host.SetCapture();
  EXPECT_FALSE(s.IsMouseLButtonDown());
  ::ReleaseCapture();
  MoveTo(s, 30, 5);
  EXPECT_EQ(s.GetPos(), 17);
  tav::PumpPendingMessages();
  EXPECT_EQ(host.notices, (std::vector<Notice>{Moving(7), Moving(17), Moved(17)}));
}

// With no channel bitmap the 10 x 50 window gives the length. The track is 50 - 10 = 40 pixels for
// a range of 40, and the thumb's half height of 5 is the offset, so a press at y = 30 gives 25.
TEST_F(BitmapSliders, VerticalWithoutChannelTakesTheWindowSize) {
  Slider s;
  Make(s, CRect(10, 10, 20, 60));
  s.SetVertical(TRUE);
  ASSERT_TRUE(s.SetBitmapThumb(kThumb, 0, TRUE, M));
  s.SetRange(0, 40);  // centre of position p at p + 5
  Press(s, 5, 30);
  EXPECT_EQ(s.GetPos(), 25);
  MoveTo(s, 5, -20);
  EXPECT_EQ(s.GetPos(), 0);
  Release();
  EXPECT_EQ(host.notices, (std::vector<Notice>{Moving(25), Moving(0), Moved(0)}));
  Shot shot = Paint(s);
  EXPECT_EQ(shot.at(3, 5), B) << "the thumb at the top";
  // Without a channel the buffer starts in the context's background colour.
  EXPECT_EQ(shot.at(3, 30), W);
  EXPECT_EQ(shot.at(0, 0), W) << "the thumb's key corner shows the background";
}

TEST_F(BitmapSliders, NavigationKeysMoveAndReport) {
  Slider s;
  MakeUsual(s);
  s.SetRange(0, 29);
  s.SetPageSize(1);
  s.SetPos(15);
  s.SetFocus();
  ASSERT_EQ(::GetFocus(), s.GetSafeHwnd());
  struct Step {
    UINT vk;
    int pos;
  };
  // The steps build on each other from position 15 with a page size of 1. A navigation key is
  // reported even when the position is already at its end, as with VK_RIGHT at 29 and VK_UP at 0,
  // so each step adds a notice.
  const Step steps[] = {{VK_NEXT, 16}, {VK_PRIOR, 15}, {VK_END, 29}, {VK_RIGHT, 29}, {VK_LEFT, 28},
                        {VK_HOME, 0},  {VK_UP, 0},     {VK_DOWN, 1}, {VK_PRIOR, 0}};
  std::vector<Notice> expected;
  for (const Step& st : steps) {
    tav::InjectKeyStroke(st.vk);
    tav::PumpPendingMessages();
    EXPECT_EQ(s.GetPos(), st.pos) << st.vk;
    expected.push_back(Moved(st.pos));
  }
  EXPECT_EQ(host.notices, expected);
  EXPECT_EQ(s.SetPageSize(20), 1);
  tav::InjectKeyStroke(VK_NEXT);
  tav::PumpPendingMessages();
  EXPECT_EQ(s.GetPos(), 20);

  host.notices.clear();
  tav::InjectKeyStroke('A');
  tav::InjectKeyStroke(VK_SPACE);
  tav::PumpPendingMessages();
  EXPECT_EQ(s.GetPos(), 20);
  EXPECT_TRUE(host.notices.empty()) << "other keys are not navigation";

  // No overflow at the ends of int.
  s.SetRange(INT_MIN, INT_MAX);
  s.SetPos(INT_MAX);
  tav::InjectKeyStroke(VK_NEXT);
  tav::PumpPendingMessages();
  EXPECT_EQ(s.GetPos(), INT_MAX);
  s.SetPos(INT_MIN);
  tav::InjectKeyStroke(VK_LEFT);
  tav::PumpPendingMessages();
  EXPECT_EQ(s.GetPos(), INT_MIN);
  Paint(s);
}

// Disabling during a drag differs from losing the capture to another window: the drag ends without
// a MOVED notice, and the later button release adds none either.
TEST_F(BitmapSliders, DisabledIgnoresInputAndDrawsNoThumb) {
  Slider s;
  MakeUsual(s);
  EXPECT_EQ(Paint(s).at(13, 5), B);

  // Disabling mid-drag ends the drag and lets the mouse go.
  Press(s, 13, 5);
  ASSERT_EQ(::GetCapture(), s.GetSafeHwnd());
  s.Enable(FALSE);
  EXPECT_FALSE(s.IsMouseLButtonDown());
  EXPECT_EQ(::GetCapture(), nullptr);
  Release();
  EXPECT_TRUE(host.notices.empty());

  Press(s, 30, 5);
  MoveTo(s, 35, 5);
  Release();
  s.SetFocus();
  tav::InjectKeyStroke(VK_END);
  tav::PumpPendingMessages();
  EXPECT_EQ(s.GetPos(), 10);
  EXPECT_FALSE(s.IsMouseLButtonDown());
  EXPECT_TRUE(host.notices.empty());
  Shot shot = Paint(s);
  EXPECT_EQ(shot.at(13, 5), R) << "the channel, no thumb";
  EXPECT_EQ(shot.at(13, 0), BG);

  s.Enable(TRUE);
  EXPECT_EQ(Paint(s).at(13, 5), B);
}

TEST_F(BitmapSliders, TransparentPixelsShowTheBackgroundExactly) {
  Slider s;
  MakeUsual(s);
  Shot shot = Paint(s);
  for (int x : {0, 5, 20, 39}) {
    EXPECT_EQ(shot.at(x, 0), BG) << x;  // key rows of the channel
    EXPECT_EQ(shot.at(x, 9), BG) << x;
  }
  EXPECT_EQ(shot.at(30, 4), R);
  EXPECT_EQ(shot.at(10, 0), BG) << "the thumb's key corner over the channel's key row";
  EXPECT_EQ(shot.at(10, 9), BG);
  EXPECT_EQ(shot.at(10, 4), B);
  EXPECT_EQ(shot.at(11, 0), B);
  // Moved and painted again over the screen: the old thumb is gone.
  s.SetPos(30);
  // Position 30 puts the thumb over x 30 to 36. Pixel (11, 0), blue before, must show the
  // background again although the host was not repainted.
  shot = Repaint(s);
  EXPECT_EQ(shot.at(11, 0), BG);
  EXPECT_EQ(shot.at(13, 4), R);
  EXPECT_EQ(shot.at(33, 0), B);

  // The key taken from pixel (0, 0).
  Slider k;
  Make(k, CRect(10, 40, 30, 50));
  // The last two arguments name the pixel that supplies the key. It is cyan here, so columns 0 to
  // 9 become transparent and the red half stays.
  ASSERT_TRUE(k.SetBitmapChannel(kCyanChannel, 0, TRUE, 0xFF000000, 0, 0));
  shot = Paint(k);
  EXPECT_EQ(shot.at(5, 3), BG);
  EXPECT_EQ(shot.at(15, 3), R);

  // The same on a bare context whose colours are not black and white.
  tavtest::Canvas canvas(8, 4, BG);
  CBitmap image, mask;
  image.Attach(::CreateBitmap(8, 4, 1, 32, nullptr));
  {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&image);
    dc.FillSolidRect(0, 0, 8, 4, M);
    dc.FillSolidRect(4, 0, 4, 4, R);
    // A bitmap can be selected into only one device context at a time, so the image is released
    // here before PrepareMask works with it.
    dc.SelectObject(old);
  }
  Slider bare;
  bare.PrepareMask(&image, &mask, M, 0, 0);
  CDC src;
  src.CreateCompatibleDC(nullptr);
  CBitmap* old = src.SelectObject(&image);
  CDC* target = CDC::FromHandle(canvas.dc());
  // GDI uses the target's text and background colours when it converts a monochrome mask to
  // colour. With these odd values the result is right only if the drawing sets its own colours,
  // and the check below wants the old ones restored.
  target->SetTextColor(RGB(200, 10, 10));
  target->SetBkColor(RGB(1, 2, 3));
  bare.DrawTransparentBitmap(target, 0, 0, 8, 4, &src, 0, 0, &mask);
  src.SelectObject(old);
  EXPECT_EQ(canvas.at(1, 1), BG);
  EXPECT_EQ(canvas.at(5, 1), R);
  EXPECT_EQ(target->GetTextColor(), RGB(200, 10, 10)) << "the context's colours come back";
}

// The active channel is shown on the near side of the thumb and the normal one beyond it. Their
// grooves differ in height: row 2 is green at x = 5 but clear at x = 30, which would fail if both
// shared one mask.
TEST_F(BitmapSliders, ActiveChannelBeforeTheThumbEachThroughItsOwnMask) {
  Slider s;
  Make(s);
  ASSERT_TRUE(s.SetBitmapChannel(kChannel, kChannelActive, TRUE, M));
  ASSERT_TRUE(s.SetBitmapThumb(kThumb, 0, TRUE, M));
  s.SetRange(0, 33);
  s.SetPos(10);  // centre 13
  Shot shot = Paint(s);
  EXPECT_EQ(shot.at(5, 4), G);
  EXPECT_EQ(shot.at(5, 2), G) << "the active look's own groove";
  EXPECT_EQ(shot.at(30, 4), R);
  EXPECT_EQ(shot.at(30, 2), BG) << "the normal look's key row stays clear";
  EXPECT_EQ(shot.at(5, 0), BG);
  s.Enable(FALSE);
  shot = Paint(s);
  EXPECT_EQ(shot.at(5, 4), R) << "disabled: the normal channel whole";
  EXPECT_EQ(shot.at(5, 2), BG);
}

// A dragged look of another shape is cut by its own mask: through the
// normal thumb's mask its key columns would come out black.
TEST_F(BitmapSliders, DraggedThumbThroughItsOwnMask) {
  Slider s;
  Make(s);
  ASSERT_TRUE(s.SetBitmapChannel(kChannel, 0, TRUE, M));
  ASSERT_TRUE(s.SetBitmapThumb(kThumb, kThumbNarrow, TRUE, M));
  s.SetRange(0, 33);
  s.SetPos(10);  // thumb over x 10..16
  EXPECT_EQ(Paint(s).at(10, 5), B) << "the normal look fills its key-less column";
  Press(s, 13, 5);
  Shot shot = Paint(s);
  EXPECT_EQ(shot.at(13, 5), Y);
  EXPECT_EQ(shot.at(10, 5), R) << "the channel through the dragged look's key column";
  EXPECT_EQ(shot.at(16, 1), BG) << "and the background above the groove";
  Release();
  EXPECT_EQ(Paint(s).at(10, 5), B);
}

TEST_F(BitmapSliders, FailedLoadsLeaveNothingHalfLoaded) {
  Slider s;
  MakeUsual(s);
  // The first bitmap exists and the second does not. The call must also drop the one it had
  // loaded, so the slider paints as if it had no thumb.
  EXPECT_FALSE(s.SetBitmapThumb(kThumb, kMissing, TRUE, M));
  EXPECT_FALSE(s.ThumbLoaded());
  EXPECT_TRUE(s.ThumbBitmapsFreed());
  Shot shot = Paint(s);
  EXPECT_EQ(shot.at(13, 4), R) << "no thumb drawn";
  EXPECT_EQ(shot.at(13, 1), BG);
  EXPECT_FALSE(s.SetBitmapThumb(kMissing));
  EXPECT_FALSE(s.SetBitmapChannel(kChannel, kMissing, TRUE, M));
  EXPECT_FALSE(s.SetBitmapChannel(kMissing));
  Paint(s);
  // An id of 0 means no bitmap and counts as success, unlike an id that cannot be found.
  EXPECT_TRUE(s.SetBitmapThumb(0));
  EXPECT_TRUE(s.SetBitmapChannel(0));
}

TEST_F(BitmapSliders, FocusRectangleComesAndGoesByInversion) {
  Slider s;
  MakeUsual(s);
  // The unfocused picture is the reference. The later shots repaint only the slider, so the
  // rectangle disappears only if it is inverted a second time when the focus leaves.
  Shot plain = Paint(s);
  s.SetFocus();
  Shot focused = Repaint(s);
  int changed = 0;
  for (size_t i = 0; i < plain.px.size(); ++i) changed += plain.px[i] != focused.px[i];
  EXPECT_GT(changed, 0) << "a focus rectangle";
  EXPECT_EQ(focused.at(20, 5), plain.at(20, 5)) << "only its outline";
  host.SetFocus();
  Shot after = Repaint(s);
  EXPECT_EQ(after.px, plain.px) << "inverted back over the transparent channel";

  s.DrawFocusRect(FALSE, TRUE);
  s.SetFocus();
  EXPECT_EQ(Repaint(s).px, plain.px) << "switched off";
}

// The end pieces keep their 6 pixels and the middle fills the rest, so at width 40 the right piece
// starts at 34 and at width 50 it starts at 44. The 21 pixel strip holds three thumb images of 7
// pixels each.
TEST_F(BitmapSliders, ExtendedChannelIsBuiltFromPiecesForAnyLength) {
  SliderEx s;
  Make(s, CRect(10, 10, 20, 20));
  EXPECT_EQ(s.GetSliderSize(), CSize(0, 0));
  ASSERT_TRUE(s.SetBitmapChannelEx(kLeft, kMiddle, kRight, TRUE));
  ASSERT_TRUE(s.SetBitmapThumbEx(kThumbStrip));
  s.SetRange(0, 33);
  s.SetPos(33);  // thumb centre 36 on a width of 40
  s.SetResize(40);
  EXPECT_EQ(s.GetSliderSize(), CSize(40, 11));
  CRect rc;
  s.GetClientRect(&rc);
  EXPECT_EQ(rc, CRect(0, 0, 40, 11));
  Shot shot = Paint(s);
  EXPECT_EQ(shot.at(0, 5), R);
  EXPECT_EQ(shot.at(5, 5), R);
  EXPECT_EQ(shot.at(6, 5), G);
  EXPECT_EQ(shot.at(32, 5), G);
  EXPECT_EQ(shot.at(36, 5), C) << "the strip's first image";
  // At position 33 the thumb covers x 33 to 39 and hides the right piece, so it is moved to the
  // start before that end is checked.
  s.SetPos(0);
  shot = Paint(s);
  EXPECT_EQ(shot.at(33, 5), G);
  EXPECT_EQ(shot.at(34, 5), B) << "the right piece at the end";
  EXPECT_EQ(shot.at(39, 10), B);
  EXPECT_EQ(shot.at(3, 5), C);

  // A new width from outside rebuilds the channel.
  s.SetWindowPos(nullptr, 0, 0, 50, 11, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(s.GetSliderSize(), CSize(50, 11));
  shot = Paint(s);
  EXPECT_EQ(shot.at(40, 5), G);
  EXPECT_EQ(shot.at(44, 5), B);

  // The strip's second image while dragging.
  Press(s, 3, 5);
  EXPECT_EQ(Paint(s).at(3, 5), Y);
  Release();
  EXPECT_EQ(host.notices, (std::vector<Notice>{Moved(0)}));
}

TEST_F(BitmapSliders, ExtendedVerticalChannelRunsDown) {
  SliderEx s;
  Make(s, CRect(10, 10, 20, 20));
  s.SetVertical(TRUE);
  ASSERT_TRUE(s.SetBitmapChannelEx(kTop, kMiddleAcross, kBottom, FALSE));
  // A failed load between two good ones shows that the pieces can be loaded again afterwards. At
  // height 31 the bottom piece then starts at 31 - 6 = 25.
  EXPECT_FALSE(s.SetBitmapChannelEx(kTop, kMissing, kBottom, FALSE));
  ASSERT_TRUE(s.SetBitmapChannelEx(kTop, kMiddleAcross, kBottom, FALSE));
  s.SetWindowPos(nullptr, 0, 0, 11, 31, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(s.GetSliderSize(), CSize(11, 31));
  Shot shot = Paint(s);
  EXPECT_EQ(shot.at(5, 0), R);
  EXPECT_EQ(shot.at(5, 5), R);
  EXPECT_EQ(shot.at(5, 6), G);
  EXPECT_EQ(shot.at(10, 24), G);
  EXPECT_EQ(shot.at(5, 25), B) << "the bottom piece at the end";
  EXPECT_EQ(shot.at(5, 30), B);
}

// The zoom slider as the photo editor sets it up, from the shipped skin.
TEST_F(BitmapSliders, ShippedZoomSkin) {
  // The packs have to be installed before the library is loaded by name.
  tavtest::InstallResourcePacks();
  HMODULE skin = LoadLibraryW(u"Resource.dll");
  ASSERT_NE(skin, nullptr);
  AfxSetResourceHandle(skin);
  Slider s;
  Make(s);
  ASSERT_TRUE(s.SetBitmapChannel(11223, 0, TRUE, M));
  ASSERT_TRUE(s.SetBitmapThumb(11226, 11218, TRUE, M));
  s.DrawFocusRect(FALSE);
  s.SetRange(0, 29);
  s.SetPageSize(1);
  s.SetPos(15);
  CRect rc;
  s.GetClientRect(&rc);
  EXPECT_EQ(rc, CRect(0, 0, 147, 18));
  Shot shot = Paint(s);
  EXPECT_EQ(shot.at(0, 0), BG);
  EXPECT_EQ(shot.at(146, 17), BG);
  EXPECT_NE(shot.at(20, 9), BG) << "the groove";
  // The same conversion as above, with an 11 pixel thumb on a channel of 147: 5 + 136 * 15 / 29 =
  // 5 + 70 = 75.
  int centre = 5 + (147 - 11) * 15 / 29;
  EXPECT_EQ(shot.at(20, 4), BG);
  EXPECT_EQ(shot.at(centre, 4), RGB(0, 121, 198)) << "the thumb";
  s.SetFocus();
  tav::InjectKeyStroke(VK_NEXT);
  tav::PumpPendingMessages();
  EXPECT_EQ(host.notices, (std::vector<Notice>{Moved(16)}));
  // The resource handle goes back to the test pack and the slider's window is destroyed before the
  // library is released, so neither still refers to the skin module once it is unloaded.
  AfxSetResourceHandle(pack_);
  s.DestroyWindow();
  FreeLibrary(skin);
}

}  // namespace
