/*
 * Paints CHeader bands in a host window and checks both the pixels and the places where icon and
 * title were put. A resource pack of tiny coloured bitmaps is built once for the suite and made
 * the resource handle for each test, so the band finds its pictures by number. A test creates a
 * band with Make, sets icons, alignment and title, and calls Row; LastIconX and LastTitleRect are
 * read only after that, because Row forces the painting they report on.
 */
#include <gtest/gtest.h>

#include "GlobalFunction.h"
#include "controls/Header.h"
#include "ImageFixtures.h"
#include "Pixels.h"
#include "support/TestLanguage.h"
#include "TestPacks.h"
#include "tav/user.h"

namespace {

const COLORREF R = RGB(255, 0, 0), G = RGB(0, 255, 0), B = RGB(0, 0, 255), K = RGB(0, 0, 0), Y = RGB(255, 255, 0);


class Host : public CWnd {
 public:
  BOOL Make() {
    return CreateEx(0, AfxRegisterWndClass(0), u"host", WS_POPUP | WS_VISIBLE, 50, 50, 300, 200, nullptr, nullptr);
  }
};

class HeaderBand : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // 701 and 703 are the 2 pixel wide ends, 702 is the 4 pixel wide tile, half green and half
    // blue so that its phase shows, and 704 is the yellow icon.
    pack_ = tavtest::MakePack(
        "header", {{701, "BITMAP", tavtest::MakeBmp(2, 6, [](int, int) { return R; })},
                   {702, "BITMAP", tavtest::MakeBmp(4, 6, [](int x, int) { return x < 2 ? G : B; })},
                   {703, "BITMAP", tavtest::MakeBmp(2, 6, [](int, int) { return K; })},
                   {704, "BITMAP", tavtest::MakeBmp(4, 4, [](int, int) { return Y; })},
                   {705, "BITMAP", tavtest::MakeBmp(4, 4, [](int, int) { return K; })}});
  }
  void SetUp() override {
    ASSERT_TRUE(pack_);
    // The resource handle is shared by the process, so the old one is kept for TearDown.
    old_ = AfxGetResourceHandle();
    AfxSetResourceHandle(pack_);
    ASSERT_TRUE(host.Make());
  }
  void TearDown() override {
    host.DestroyWindow();
    AfxSetResourceHandle(old_);
  }
  void Make(CHeader& h, int width) {
    ASSERT_TRUE(h.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, 6), &host, 9));
    h.SetHeaderImageResource(701, 702, 703);
  }
  std::string Row(CHeader& h, int y) {
    // Invalidate and UpdateWindow paint at once, so the pixels read below belong to the current
    // settings.
    h.Invalidate();
    h.UpdateWindow();
    CRect rc;
    h.GetClientRect(&rc);
    HDC dc = ::GetDC(h.GetSafeHwnd());
    auto rows = tavtest::Grid(dc, CRect(0, y, rc.right, y + 1), {{R, 'r'}, {G, 'g'}, {B, 'b'}, {K, 'k'}, {Y, 'y'}});
    ::ReleaseDC(h.GetSafeHwnd(), dc);
    return rows[0];
  }
  static HMODULE pack_;
  HINSTANCE old_ = nullptr;
  Host host;
};
HMODULE HeaderBand::pack_ = nullptr;

TEST_F(HeaderBand, TilesEndsAndAPartialLastTile) {
  CHeader h;
  Make(h, 13);
  h.SetHeaderTitle(u"", -1);
  // The ends cover x 0 to 1 and 11 to 12. The first tile shows only its blue half, the third loses
  // its last pixel to the right end, and the one at 12 is hidden.
  EXPECT_EQ(Row(h, 0), "rrbbggbbggbkk");  // tiles at 0, 4, 8, 12 under the ends
  EXPECT_EQ(h.GetRightHeaderHeight(), 6);
}

TEST_F(HeaderBand, IconIndexWithoutListKeepsTheTitleCentred) {
  CHeader h;
  Make(h, 120);
  h.SetHeaderTitle(u"Title", 0);
  Row(h, 0);
  EXPECT_EQ(h.LastIconX(), -1);
  EXPECT_EQ(h.LastTitleRect(), CRect(0, 0, 120, 6));
}

TEST_F(HeaderBand, WideTitlePutsTheIconFirst) {
  CHeader h;
  Make(h, 60);
  h.SetIconResource(704, 705, 4, 4);
  h.SetHeaderTitle(u"A title far wider than the band", 0);
  std::string row = Row(h, 2);
  EXPECT_EQ(h.LastIconX(), 2);
  EXPECT_EQ(row.substr(2, 4), "yyyy");
  // The icon ends at 2 + 4 = 6, and 2 pixels of space put the title at 8.
  EXPECT_EQ(h.LastTitleRect(), CRect(8, 0, 64, 6));

  // A short title centres the icon with it, measured in the title font.
  h.SetHeaderTitle(u"ab", 0);
  Row(h, 2);
  CClientDC cdc(&h);
  LOGFONTW lf{};
  lf.lfHeight = 11;
  lstrcpynW(lf.lfFaceName, CGlobalFunction::GetStringFromResource(138), LF_FACESIZE);
  CFont f;
  f.CreateFontIndirect(&lf);
  CFont* old = cdc.SelectObject(&f);
  int tw = cdc.GetTextExtent(u"ab").cx;
  // The font must be out of the device context before f is destroyed.
  cdc.SelectObject(old);
  // With a text 10 wide the icon would sit at (60 - 10 - 40) / 2 = 5; from 16 on the lower bound
  // of 2 takes over.
  EXPECT_EQ(h.LastIconX(), std::max(2, (60 - tw - 40) / 2));
  h.SetLeftAlign();
  Row(h, 2);
  EXPECT_EQ(h.LastIconX(), 5);
  EXPECT_EQ(h.LastTitleRect(), CRect(11, 0, 68, 6));
}

// In Greek the icon sits at x = 2 whatever the title and alignment, and the
// title follows it; without an icon list nothing moves.
TEST_F(HeaderBand, GreekPutsTheIconFirst) {
  struct Case {
    _LANGUAGE_ID_FOR_RESOURCE language;
    const char16_t* title;
    bool leftAlign;
    bool icons;
    int iconX;
    CRect titleRect;
  };
  const Case cases[] = {
      {LANGUAGE_ID_GREEK, u"ab", false, true, 2, CRect(8, 0, 64, 6)},
      {LANGUAGE_ID_GREEK, u"ab", true, true, 2, CRect(8, 0, 64, 6)},
      {LANGUAGE_ID_GREEK, u"A title far wider than the band", false, true, 2, CRect(8, 0, 64, 6)},
      {LANGUAGE_ID_GREEK, u"ab", false, false, -1, CRect(0, 0, 60, 6)},
      {LANGUAGE_ID_GERMAN, u"ab", true, true, 5, CRect(11, 0, 68, 6)},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(i);
    ASSERT_TRUE(tavtest::UseLanguage(c.language));
    // Choosing a language may move the resource handle, so the pack is set again before the band
    // loads 701 to 705.
    AfxSetResourceHandle(pack_);
    CHeader h;
    Make(h, 60);
    if (c.icons) h.SetIconResource(704, 705, 4, 4);
    if (c.leftAlign) h.SetLeftAlign();
    h.SetHeaderTitle(c.title, 0);
    std::string row = Row(h, 2);
    EXPECT_EQ(h.LastIconX(), c.iconX);
    // Without an icon iconX is -1, which as a size_t would make substr throw.
    if (c.iconX >= 0) {
      EXPECT_EQ(row.substr((size_t)c.iconX, 4), "yyyy");
    }
    EXPECT_EQ(h.LastTitleRect(), c.titleRect);
    h.DestroyWindow();
  }
  tavtest::UseLanguage(LANGUAGE_ID_ENGLISH);
  AfxSetResourceHandle(pack_);
}

}  // namespace
