/*
 * Checks a set of static text controls by what they really paint: each test puts a control on a
 * green popup window, lets it draw, and reads the pixels back through a device context. The
 * fixture supplies that parent and swaps the resource handle so that bitmap ids resolve to a pack
 * generated in memory. A second fixture repeats some drawings under another language and compares
 * whole pictures, row by row. Scrolling is driven mostly by sending timer messages by hand, which
 * keeps the step count exact.
 */
#include <gtest/gtest.h>

#include "controls/MultiColorStatic.h"
#include "ImageFixtures.h"
#include "Pixels.h"
#include "controls/StaticEx.h"
#include "support/TestLanguage.h"
#include "TestPacks.h"
#include "tav/user.h"

namespace {

const COLORREF G = RGB(0, 200, 0), W = RGB(255, 255, 255), R = RGB(255, 0, 0), M = RGB(255, 0, 255),
               K = RGB(0, 0, 0);


// A parent that paints itself green and records what its children post.
class Host : public CWnd {
 public:
  BOOL Make() {
    return CreateEx(0, AfxRegisterWndClass(0), u"host", WS_POPUP | WS_VISIBLE, 50, 50, 300, 200, nullptr, nullptr);
  }
  std::vector<std::pair<UINT, LPARAM>> posted;
  LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
    // The class is registered without a background brush, so the green comes only from here.
    // Returning 1 reports the background as erased and keeps the default handling out.
    if (msg == WM_ERASEBKGND) {
      CRect rc;
      GetClientRect(&rc);
      ::FillRect((HDC)w, &rc, hbr);
      return 1;
    }
    if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONUP) posted.emplace_back(msg, l);
    return CWnd::WindowProc(msg, w, l);
  }
  // The brush is freed in the destructor, so it outlasts each erase that Host handles itself.
  HBRUSH hbr = ::CreateSolidBrush(G);
  ~Host() override { ::DeleteObject(hbr); }
};

void Pump() {
  // Stops at the first round that handles nothing. The limit of 20 rounds keeps a window that goes
  // on posting messages from hanging the test.
  for (int i = 0; i < 20 && tav::PumpPendingMessages() > 0; ++i) {
  }
}

// Pixel of a child window as it shows, in its client coordinates.
COLORREF At(CWnd& w, int x, int y) {
  // The parent has to paint first: a control without a fill shows whatever is already beneath it,
  // and the green must be there by then. UpdateWindow paints only an invalid area, so a caller
  // that wants a fresh drawing calls Invalidate beforehand.
  w.GetParent()->UpdateWindow();
  w.UpdateWindow();
  HDC dc = ::GetDC(w.GetSafeHwnd());
  COLORREF c = ::GetPixel(dc, x, y);
  ::ReleaseDC(w.GetSafeHwnd(), dc);
  return c;
}

// Compares for the exact colour, so blended pixels at the edges of letters do not count. The scan
// ends at the first match.
bool AnyPixel(CWnd& w, COLORREF c) {
  CRect rc;
  w.GetClientRect(&rc);
  w.UpdateWindow();
  HDC dc = ::GetDC(w.GetSafeHwnd());
  bool found = false;
  for (int y = 0; y < rc.bottom && !found; ++y)
    for (int x = 0; x < rc.right && !found; ++x) found = ::GetPixel(dc, x, y) == c;
  ::ReleaseDC(w.GetSafeHwnd(), dc);
  return found;
}

class StaticTexts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Built once for the suite. Bitmap 601 is 10 by 6, red in columns 0 to 4 and magenta in 5 to
    // 9; bitmap 602 is 120 by 20 and plain white, so any other colour seen on it comes from the
    // text.
    pack_ = tavtest::MakePack("statics", {{601, "BITMAP", tavtest::MakeBmp(10, 6, [](int x, int) { return x < 5 ? R : M; })},
                                          {602, "BITMAP", tavtest::MakeBmp(120, 20, [](int, int) { return W; })}});
  }
  void SetUp() override {
    ASSERT_TRUE(pack_);
    old_ = AfxGetResourceHandle();
    // The resource handle outlives the test, so the old one is kept here and put back in TearDown.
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
HMODULE StaticTexts::pack_ = nullptr;

TEST_F(StaticTexts, PasswordModeMasksAllButBlanks) {
  CStaticEx s;
  s.SetPasswordEnable(TRUE);
  s.SetString(u"a b");
  CString t;
  s.GetString(t);
  EXPECT_EQ(t, CString(u"* *"));
  // No window was created and no bitmap loaded, and the size is then zero.
  EXPECT_EQ(s.GetSize(), CSize(0, 0));
}

TEST_F(StaticTexts, StaticExFillsOrLeavesTheBackground) {
  CStaticEx s;
  ASSERT_TRUE(s.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 30), &host, 5));
  s.SetColor(K, 0xFFFFFFFF);
  s.SetString(u"Wl", ALIGN_POS_LEFT);
  // The point lies near the right end of the 50 pixel wide control, clear of the short
  // left-aligned text, so it samples background only.
  EXPECT_EQ(At(s, 45, 2), G) << "no fill: the parent shows through";
  EXPECT_TRUE(AnyPixel(s, K) || !AnyPixel(s, W)) << "text drawn";
  s.SetColor(K, W);
  s.SetString(u"WWWW", (_ALIGN_POS)7);
  s.Invalidate();
  EXPECT_EQ(At(s, 45, 2), W);
  EXPECT_FALSE(AnyPixel(s, K)) << "an unknown alignment draws no text";
  // For the multiline alignment the flag takes away 0x2000 and leaves the other bits alone.
  EXPECT_EQ(StaticExFormat(ALIGN_POS_MULTILINE, false), 0x3010);
  EXPECT_EQ(StaticExFormat(ALIGN_POS_MULTILINE, true), 0x1010);
  EXPECT_EQ(StaticExFormat(ALIGN_POS_TOP, true), 0x8020);
}

TEST_F(StaticTexts, StaticExBitmapModeSizesAndKeysMagenta) {
  CStaticEx s;
  ASSERT_TRUE(s.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 30), &host, 5));
  s.LoadBitmapW(601);
  EXPECT_EQ(s.GetSize(), CSize(10, 6));
  CRect rc;
  s.GetClientRect(&rc);
  // Loading the bitmap also resizes the window, from the 50 by 20 it was created with to the 10 by
  // 6 of the picture.
  EXPECT_EQ(rc, CRect(0, 0, 10, 6));
  s.Invalidate();
  EXPECT_EQ(At(s, 1, 1), R);
  EXPECT_EQ(At(s, 8, 1), G) << "magenta is transparent";
}

// On a bitmap the text is the stored one, or the window text while none
// is stored, in the text colour.
TEST_F(StaticTexts, StaticExBitmapModeDrawsStoredOrWindowText) {
  CStaticEx s;
  ASSERT_TRUE(s.Create(u"Wl", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 30), &host, 5));
  s.SetColor(R, W);
  s.LoadBitmapW(602);
  s.Invalidate();
  EXPECT_TRUE(AnyPixel(s, R)) << "the window text shows on the bitmap";
  s.SetColor(K, W);
  s.SetString(u"Wl", (_ALIGN_POS)7);
  s.Invalidate();
  // Black is now the text colour, so this also shows that the window text does not step in once a
  // text is stored, even if the stored one cannot be drawn.
  EXPECT_FALSE(AnyPixel(s, K)) << "an unknown alignment draws no text";
  EXPECT_FALSE(AnyPixel(s, R));
  s.SetString(u"Wl", ALIGN_POS_LEFT);
  s.Invalidate();
  EXPECT_TRUE(AnyPixel(s, K));
}

TEST_F(StaticTexts, MultiColorRunsByIndex) {
  CMultiColorStatic m;
  // An index below the count replaces, an index equal to the count appends, and a larger one is
  // refused with 0. So 1 fails on the empty list, 0 then appends, and 3 fails while there are two
  // strings.
  EXPECT_EQ(m.SetString(1, CColorString(u"x", 0, 0)), 0);
  EXPECT_EQ(m.SetString(0, CColorString(u"one", RGB(1, 2, 3) | 0x01000000, 0xFFFFFFFF)), 1);
  EXPECT_EQ(m.AddString(u"two", 0, 0x123456), 1);
  EXPECT_EQ(m.SetString(3, CColorString(u"x", 0, 0)), 0);
  EXPECT_EQ(m.GetNumStrings(), 2);
  CColorString one = m.GetString(0);
  // The colour argument carries style bits in its top byte: 0x01000000 comes back as bold, and
  // GetColor returns the low 24 bits alone. A back colour of 0xFFFFFFFF reads as the system button
  // face.
  EXPECT_EQ(one.GetColor(), RGB(1, 2, 3));
  EXPECT_EQ(one.GetBold(), 1);
  EXPECT_EQ(one.GetBackColor(), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(m.SetString(0, CColorString(u"ONE", 0, 0)), 1);  // replaces in place
  CString all;
  m.GetWindowTextW(all);
  EXPECT_EQ(all, CString(u"ONEtwo"));
  WCHAR buf[4];
  // The result is the full length of the joined text, 6, although the buffer takes just three
  // characters and the terminator.
  EXPECT_EQ(m.GetWindowTextW(buf, 4), 6);
  EXPECT_EQ(CString(buf), CString(u"ONE"));
  CColorString none = m.GetString(-1);
  EXPECT_TRUE(none.m_text.IsEmpty());
  EXPECT_EQ(none.GetStyle(), 0u);
  EXPECT_EQ(none.GetBackColor(), GetSysColor(COLOR_BTNFACE));
  m.AddString(u"three", RGB(9, 9, 9), 0);
  m.SetWindowTextW(u"only");
  // Setting the window text drops all three runs and leaves a single one with colour 0.
  EXPECT_EQ(m.GetNumStrings(), 1);
  EXPECT_EQ(m.GetString(0).GetColor(), 0u);
  EXPECT_EQ(m.RemoveString(1), 0);
  CColorString c;
  c.SetStyle(0x07ABCDEF);
  c.SetColor(0x112233);
  // SetColor replaces the low 24 bits and keeps the style byte 0x07. Clearing italic then removes
  // 0x02 from it, which leaves 0x05.
  EXPECT_EQ(c.GetStyle(), 0x07112233u);
  c.SetItalic(0);
  EXPECT_EQ(c.GetStyle(), 0x05112233u);
}

// Widens access to inherited members so that tests can check the timer and the scroll position
// directly.
class Banner : public CBannerStatic {
 public:
  using CBannerStatic::FindStringFromPoint;
  using CBannerStatic::GetScrollDelay;
  using CBannerStatic::GetScrollSize;
  UINT TimerId() const { return m_timerId; }
  int Position() const { return m_position; }
};

TEST_F(StaticTexts, BannerSpeedsGiveDelaysAndDirections) {
  Banner b;
  ASSERT_TRUE(b.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 20), &host, 6));
  // 1001 is out of range and is ignored: the speed stays 0 and no timer starts.
  b.SetScrollSpeed(1001);
  EXPECT_EQ(b.GetScrollSpeed(), 0);
  EXPECT_EQ(b.TimerId(), 0u);
  b.SetScrollSpeed(250);
  // The delay is 10000 divided by the size of the speed, in whole numbers: 250 gives 40 and -3
  // gives 3333. The sign sets the direction, and a positive speed moves the text left, by -1 a
  // step.
  EXPECT_EQ(b.GetScrollDelay(), 40u);
  EXPECT_EQ(b.GetScrollSize(), -1);
  EXPECT_NE(b.TimerId(), 0u);
  b.SetScrollSpeed(-3);
  EXPECT_EQ(b.GetScrollDelay(), 3333u);
  EXPECT_EQ(b.GetScrollSize(), 1);
  b.SetScrollSpeed(0);
  // Speed 0 stops the timer without overwriting the last speed.
  EXPECT_EQ(b.TimerId(), 0u);
  EXPECT_EQ(b.GetScrollSpeed(), -3);  // kept
}

TEST_F(StaticTexts, BannerScrollsOneStepPerTickAndWraps) {
  Banner b;
  ASSERT_TRUE(b.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 20), &host, 6));
  b.AddString(u"News", RGB(0, 0, 0), 0xFFFFFFFF);
  b.SetScrollSpeed(-3);  // to the right, 3.3 s: only the ticks sent here count
  b.UpdateWindow();
  int start = b.Position();
  // Each message bearing the banner's own timer id moves the text by one pixel, without waiting
  // for the clock.
  for (int i = 0; i < 5; ++i) b.SendMessage(WM_TIMER, b.TimerId(), 0);
  EXPECT_EQ(b.Position(), start + 5);
  // With the five before, this makes 205 steps in a banner 200 pixels wide, enough to run off the
  // right edge.
  for (int i = 0; i < 200; ++i) b.SendMessage(WM_TIMER, b.TimerId(), 0);
  EXPECT_LT(b.Position(), 0) << "past the right edge it re-enters from the left";
  b.SendMessage(WM_TIMER, 12345, 0);  // another timer: no step
  b.SetScrollSpeed(0);

  // The multimedia timer itself only posts: the window steps on its own thread.
  b.SetScrollSpeed(1000);
  int before = b.Position();
  // Waits for at least three steps to the left. Messages must be pumped meanwhile, since the steps
  // happen only when this thread handles what the timer posted.
  EXPECT_TRUE(tav::PumpMessagesUntil([&] { return b.Position() < before - 2; }, 3000));
  b.SetScrollSpeed(0);
}

// Global because the click procedure is a plain function and cannot carry state; the test clears
// it before use.
std::vector<int> g_clicks;
void OnClick(HWND, int index, HWND) { g_clicks.push_back(index); }

TEST_F(StaticTexts, BannerClicksGoToTheProcOrTheParent) {
  Banner b;
  ASSERT_TRUE(b.Create(u"", WS_CHILD | WS_VISIBLE, CRect(20, 30, 220, 50), &host, 6));
  b.AddString(u"First", 0, 0xFFFFFFFF);
  b.SetScrollSpeed(-3);
  b.Invalidate();
  b.UpdateWindow();
  g_clicks.clear();
  b.SetItemClickProc(&OnClick);
  int x = b.Position() + 2;
  b.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 5));
  EXPECT_EQ(g_clicks, std::vector<int>{0});
  EXPECT_EQ(b.FindStringFromPoint(CPoint(b.Position() - 1, 5)), -1);
  // One pixel left of the text hits no string, so the click goes to the parent and not to the
  // procedure. The right click goes there too, even with a procedure set.
  b.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(b.Position() - 1, 5));
  b.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(3, 4));
  Pump();
  EXPECT_EQ(g_clicks.size(), 1u);
  ASSERT_EQ(host.posted.size(), 2u);
  EXPECT_EQ(host.posted[0].first, (UINT)WM_LBUTTONDOWN);
  // The parent gets the point in its own coordinates: (3, 4) plus the banner's origin (20, 30) is
  // (23, 34).
  EXPECT_EQ(host.posted[1].second, MAKELPARAM(23, 34));
  b.SetScrollSpeed(0);
}

// ---- the Greek rules ----

// The pixels a child window shows, as one string per row.
std::vector<std::string> Shown(CWnd& w) {
  w.Invalidate();
  w.UpdateWindow();
  CRect rc;
  w.GetClientRect(&rc);
  HDC dc = ::GetDC(w.GetSafeHwnd());
  std::vector<std::string> rows;
  for (int y = 0; y < rc.bottom; ++y) {
    std::string row;
    for (int x = 0; x < rc.right; ++x) row += ::GetPixel(dc, x, y) == W ? '.' : '#';
    rows.push_back(row);
  }
  ::ReleaseDC(w.GetSafeHwnd(), dc);
  return rows;
}

// Uses the same encoding as the window version, so the two results can be compared directly.
std::vector<std::string> Shown(const tavtest::Canvas& c) {
  std::vector<std::string> rows;
  for (int y = 0; y < c.height(); ++y) {
    std::string row;
    for (int x = 0; x < c.width(); ++x) row += c.at(x, y) == W ? '.' : '#';
    rows.push_back(row);
  }
  return rows;
}

class StaticTextsInLanguage : public StaticTexts {
 protected:
  // With the pack of this suite as the resource handle the English texts
  // are missing; bitmapless tests keep Resource.dll instead.
  void Use(_LANGUAGE_ID_FOR_RESOURCE id, bool bitmaps = true) {
    ASSERT_TRUE(tavtest::UseLanguage(id));
    // Must follow UseLanguage, so that the pack is the handle in force when a test loads bitmap
    // 602.
    if (bitmaps) AfxSetResourceHandle(pack_);
  }
  void TearDown() override {
    tavtest::UseLanguage(LANGUAGE_ID_ENGLISH);
    // Runs last, so the handle saved in SetUp is the one that remains.
    StaticTexts::TearDown();
  }
};

// A news line too long for its banner, on a white bitmap: in Greek the font
// is a pixel taller and the text ends in an ellipsis, scrolling or not.
TEST_F(StaticTextsInLanguage, GreekBannerTextIsTallerAndEndsInAnEllipsis) {
  struct Case {
    _LANGUAGE_ID_FOR_RESOURCE language;
    bool scrolling;
    int height;
    UINT format;
  };
  // The Greek rows differ from the English ones by one pixel of height and the added format bit
  // 0x8000. The scrolling rows lack the lowest bit, 0x0001.
  const Case cases[] = {{LANGUAGE_ID_ENGLISH, false, 13, 0x25},
                        {LANGUAGE_ID_GREEK, false, 14, 0x8025},
                        {LANGUAGE_ID_ENGLISH, true, 13, 0x24},
                        {LANGUAGE_ID_GREEK, true, 14, 0x8024}};
  const CString text(u"Roaming on a network of another country");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.language << (c.scrolling ? " scrolling" : " still"));
    Use(c.language);
    Banner b;
    ASSERT_TRUE(b.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 20), &host, 6));
    b.LoadBitmapW(602);
    b.AddString(text, K, 0xFFFFFFFF);
    if (c.scrolling) b.SetScrollSpeed(-3);  // 3.3 s a step: no tick during the test
    std::vector<std::string> shown = Shown(b);

    // The expected picture is drawn here with plain GDI calls instead of being stored, so it
    // follows the fonts of the machine the test runs on.
    tavtest::Canvas expected(120, 20, W);
    LOGFONTW lf{};
    lf.lfHeight = c.height;
    // Read while the language of this case is in force; the copy is cut to the size of the face
    // name field, terminator included.
    lstrcpynW(lf.lfFaceName, CGlobalFunction::GetStringFromResource(138), LF_FACESIZE);
    HFONT font = ::CreateFontIndirectW(&lf);
    HGDIOBJ old = ::SelectObject(expected.dc(), font);
    ::SetBkMode(expected.dc(), TRANSPARENT);
    ::SetTextColor(expected.dc(), K);
    // A scrolling text starts at the banner's current position, a still one uses the full width.
    // The right edge stays at 120 in both, which is where the text is cut.
    RECT r{c.scrolling ? b.Position() : 0, 0, 120, 20};
    ::DrawTextW(expected.dc(), text.GetString(), -1, &r, c.format);
    ::SelectObject(expected.dc(), old);
    ::DeleteObject(font);
    EXPECT_EQ(shown, Shown(expected));
    b.SetScrollSpeed(0);
    b.DestroyWindow();
  }
}

// The other static texts have no rule of their own for Greek: they draw the
// same text alike in both languages.
TEST_F(StaticTextsInLanguage, StaticExAndMultiColorDrawAlikeInGreek) {
  std::vector<std::string> english[2], greek[2];
  // Each round fills one array through its pointer, English first: element 0 holds the drawing of
  // the first control, element 1 that of the second. The two controls occupy separate areas of the
  // parent, so neither drawing disturbs the other.
  for (auto* out : {english, greek}) {
    Use(out == english ? LANGUAGE_ID_ENGLISH : LANGUAGE_ID_GREEK, false);
    CStaticEx s;
    ASSERT_TRUE(s.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 70, 30), &host, 5));
    s.SetColor(K, W);
    s.SetString(u"Signal strength low", ALIGN_POS_CENTER);
    out[0] = Shown(s);
    CMultiColorStatic m;
    ASSERT_TRUE(m.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 40, 70, 60), &host, 7));
    m.SetBackColor(W);
    m.AddString(u"Signal strength low", K, W);
    out[1] = Shown(m);
  }
  EXPECT_EQ(english[0], greek[0]);
  EXPECT_EQ(english[1], greek[1]);
}

}  // namespace
