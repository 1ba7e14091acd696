#include <gtest/gtest.h>

#include <string>

#include "Pixels.h"
#include "tav/surface.h"
#include "win/gdi.h"

#include <map>
#include <vector>

namespace {

const COLORREF W = RGB(255, 255, 255), K = RGB(0, 0, 0), R = RGB(255, 0, 0);

struct Font {
  HFONT h;
  Font(int height, int weight = FW_NORMAL, const char16_t* face = u"Tahoma", BOOL underline = FALSE)
      : h(CreateFont(height, 0, 0, 0, weight, FALSE, underline, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, face)) {}
  ~Font() { DeleteObject(h); }
};

// Bounding box of the pixels that are not the background colour.
RECT Ink(const tavtest::Canvas& c, COLORREF bg = W) {
  RECT r{c.width(), c.height(), -1, -1};
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      if (c.at(x, y) != bg) {
        r.left = std::min<LONG>(r.left, x);
        r.top = std::min<LONG>(r.top, y);
        r.right = std::max<LONG>(r.right, x + 1);
        r.bottom = std::max<LONG>(r.bottom, y + 1);
      }
  if (r.right < 0) r = RECT{0, 0, 0, 0};
  return r;
}

TEST(Text, LogfontHeightRules) {
  tavtest::Canvas c(10, 10);
  // Positive heights are the cell height, negative ones the em height: the
  // cell of an em-sized font is taller by its internal leading.
  Font cell(20), em(-20);
  TEXTMETRIC tm{};
  SelectObject(c.dc(), cell.h);
  GetTextMetrics(c.dc(), &tm);
  EXPECT_EQ(tm.tmHeight, 20);
  EXPECT_EQ(tm.tmAscent + tm.tmDescent, 20);
  EXPECT_GT(tm.tmInternalLeading, 0);
  SelectObject(c.dc(), em.h);
  GetTextMetrics(c.dc(), &tm);
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 20);
  EXPECT_GT(tm.tmHeight, 20);
  EXPECT_GT(tm.tmAveCharWidth, 0);
  EXPECT_EQ(tm.tmWeight, FW_NORMAL);
  SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
}

TEST(Text, ExtentsGrowWithTextAndWeightAndAreDeterministic) {
  tavtest::Canvas c(10, 10);
  Font normal(-12), bold(-12, FW_BOLD);
  SIZE a, b, e, n;
  SelectObject(c.dc(), normal.h);
  GetTextExtentPoint32(c.dc(), u"Hello", 5, &a);
  GetTextExtentPoint32(c.dc(), u"Hello world", 11, &b);
  GetTextExtentPoint32(c.dc(), u"", 0, &e);
  EXPECT_GT(a.cx, 20);
  EXPECT_GT(b.cx, a.cx);
  EXPECT_EQ(e.cx, 0);
  TEXTMETRIC tm;
  GetTextMetrics(c.dc(), &tm);
  EXPECT_EQ(a.cy, tm.tmHeight);
  SelectObject(c.dc(), bold.h);
  SIZE thin, thick;
  Font big(-24), bigBold(-24, FW_BOLD);
  SelectObject(c.dc(), bigBold.h);
  GetTextExtentPoint32(c.dc(), u"Hello world", 11, &thick);
  SelectObject(c.dc(), big.h);
  GetTextExtentPoint32(c.dc(), u"Hello world", 11, &thin);
  EXPECT_GT(thick.cx, thin.cx);
  SelectObject(c.dc(), normal.h);
  int fit = 0, dx[5];
  SelectObject(c.dc(), normal.h);
  GetTextExtentExPoint(c.dc(), u"Hello", 5, a.cx - 1, &fit, dx, &n);
  EXPECT_EQ(fit, 4);
  EXPECT_EQ(dx[4], a.cx);
  SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
}

TEST(Text, OpaqueAndTransparentBackgrounds) {
  tavtest::Canvas c(60, 20, RGB(0, 255, 0));
  Font f(-12);
  SelectObject(c.dc(), f.h);
  SetTextColor(c.dc(), R);
  SetBkColor(c.dc(), W);
  SIZE sz;
  GetTextExtentPoint32(c.dc(), u"Ab", 2, &sz);
  TextOut(c.dc(), 2, 3, u"Ab", 2);  // OPAQUE is the default
  EXPECT_EQ(c.at(2, 3), W);         // the cell's corner is background
  EXPECT_EQ(c.at(2 + sz.cx - 1, 3 + sz.cy - 1), W);
  EXPECT_EQ(c.at(2 + sz.cx, 3), RGB(0, 255, 0));
  RECT ink = Ink(c, RGB(0, 255, 0));
  EXPECT_EQ(ink.left, 2);
  EXPECT_EQ(ink.top, 3);
  tavtest::Canvas t(60, 20, RGB(0, 255, 0));
  SelectObject(t.dc(), f.h);
  SetBkMode(t.dc(), TRANSPARENT);
  SetTextColor(t.dc(), R);
  TextOut(t.dc(), 2, 3, u"Ab", 2);
  EXPECT_EQ(t.at(2, 3), RGB(0, 255, 0));
  ink = Ink(t, RGB(0, 255, 0));
  EXPECT_GT(ink.right, ink.left);
  EXPECT_GE(ink.top, 3);
  SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
  SelectObject(t.dc(), GetStockObject(SYSTEM_FONT));
}

TEST(Text, AlignmentMovesTheReferencePoint) {
  Font f(-12);
  struct Case {
    UINT align;
    int x;
  } cases[] = {{TA_LEFT, 10}, {TA_RIGHT, 50}, {TA_CENTER, 30}};
  SIZE sz;
  for (auto& k : cases) {
    tavtest::Canvas c(80, 30);
    SelectObject(c.dc(), f.h);
    GetTextExtentPoint32(c.dc(), u"MMM", 3, &sz);
    SetBkColor(c.dc(), R);
    SetTextAlign(c.dc(), k.align | TA_BOTTOM);
    TextOut(c.dc(), k.x, 25, u"MMM", 3);
    RECT ink = Ink(c);
    int left = k.align == TA_LEFT ? k.x : k.align == TA_RIGHT ? k.x - sz.cx : k.x - sz.cx / 2;
    EXPECT_EQ(ink.left, left) << k.align;
    EXPECT_EQ(ink.bottom, 25) << k.align;
    SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
  }
}

TEST(DrawText, CalcRectSingleAndWrapped) {
  tavtest::Canvas c(10, 10);
  Font f(-12);
  SelectObject(c.dc(), f.h);
  TEXTMETRIC tm;
  GetTextMetrics(c.dc(), &tm);
  SIZE one;
  GetTextExtentPoint32(c.dc(), u"alpha beta", 10, &one);
  RECT r{5, 5, 500, 5};
  int h = DrawText(c.dc(), u"alpha beta", -1, &r, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(h, tm.tmHeight);
  EXPECT_EQ(r.right - r.left, one.cx);
  EXPECT_EQ(r.bottom - r.top, tm.tmHeight);
  // Wrapping at the width of one word gives a line per word.
  SIZE alpha, gamma;
  GetTextExtentPoint32(c.dc(), u"alpha", 5, &alpha);
  GetTextExtentPoint32(c.dc(), u"gamma", 5, &gamma);
  alpha.cx = std::max(alpha.cx, gamma.cx);
  RECT w{0, 0, alpha.cx + 2, 0};
  h = DrawText(c.dc(), u"alpha beta gamma", -1, &w, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_EQ(h, 3 * tm.tmHeight);
  EXPECT_LE(w.right, alpha.cx + 2);
  // Line breaks in the text count without DT_SINGLELINE only.
  RECT m{0, 0, 500, 0};
  EXPECT_EQ(DrawText(c.dc(), u"a\r\nb\nc", -1, &m, DT_CALCRECT), 3 * tm.tmHeight);
  RECT s{0, 0, 500, 0};
  EXPECT_EQ(DrawText(c.dc(), u"a\r\nb\nc", -1, &s, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
  // A word longer than the line is broken between characters.
  RECT n{0, 0, alpha.cx / 2, 0};
  EXPECT_GE(DrawText(c.dc(), u"alpha", -1, &n, DT_CALCRECT | DT_WORDBREAK), 2 * tm.tmHeight);
  SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
}

TEST(DrawText, PrefixesAndEllipsisLeaveTheTextAlone) {
  tavtest::Canvas c(200, 30);
  Font f(-12);
  SelectObject(c.dc(), f.h);
  SIZE withAmp, plain;
  RECT r{0, 0, 500, 0};
  DrawText(c.dc(), u"&File", -1, &r, DT_CALCRECT | DT_SINGLELINE);
  GetTextExtentPoint32(c.dc(), u"File", 4, &plain);
  EXPECT_EQ(r.right, plain.cx);
  r = RECT{0, 0, 500, 0};
  DrawText(c.dc(), u"&File", -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  GetTextExtentPoint32(c.dc(), u"&File", 5, &withAmp);
  EXPECT_EQ(r.right, withAmp.cx);
  r = RECT{0, 0, 500, 0};
  DrawText(c.dc(), u"A&&B", -1, &r, DT_CALCRECT | DT_SINGLELINE);
  SIZE amp;
  GetTextExtentPoint32(c.dc(), u"A&B", 3, &amp);
  EXPECT_EQ(r.right, amp.cx);
  // The prefixed character is underlined one pixel under the baseline.
  TEXTMETRIC tm;
  GetTextMetrics(c.dc(), &tm);
  SetBkMode(c.dc(), TRANSPARENT);
  RECT d{0, 0, 200, 30};
  DrawText(c.dc(), u"&File", -1, &d, DT_SINGLELINE);
  int uy = tm.tmAscent + 1;
  SIZE fw;
  GetTextExtentPoint32(c.dc(), u"F", 1, &fw);
  for (int x = 0; x < fw.cx; ++x) EXPECT_EQ(c.at(x, uy), K) << x;
  // End ellipsis fits the rectangle; the caller's buffer is not changed.
  char16_t text[] = u"A long caption that cannot fit";
  std::u16string before = text;
  RECT e{0, 0, 60, 20};
  DrawText(c.dc(), text, -1, &e, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
  EXPECT_LE(e.right, 60);
  e = RECT{0, 0, 60, 20};
  DrawText(c.dc(), text, -1, &e, DT_SINGLELINE | DT_WORD_ELLIPSIS);
  EXPECT_EQ(before, std::u16string(text));
  SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
}

// What a single line shows once cut: drawn with the ellipsis flags in a
// rectangle just wider than `fits`, it must give the pixels of `shown` drawn
// plainly.
TEST(DrawText, EndEllipsisCutsAtAnyCharacterWordEllipsisDropsTheWordsThatDoNotFit) {
  Font f(-12);
  const char16_t* kCaption = u"A long caption that cannot fit";
  struct Case {
    const char16_t* text;
    const char16_t* fits;  // the rectangle is this wide plus one pixel
    UINT flags;
    const char16_t* shown;
  } cases[] = {
      {kCaption, u"A long cap...", DT_END_ELLIPSIS, u"A long cap..."},
      {kCaption, u"A long cap...", DT_WORD_ELLIPSIS, u"A long..."},
      {kCaption, u"A long caption th...", DT_WORD_ELLIPSIS, u"A long caption..."},
      // Both flags: the end's cut at a character wins.
      {kCaption, u"A long cap...", DT_WORD_ELLIPSIS | DT_END_ELLIPSIS, u"A long cap..."},
      // A first word that does not fit is itself cut, whichever the flag.
      {u"Supercalifragilistic", u"Superca...", DT_END_ELLIPSIS, u"Superca..."},
      {u"Supercalifragilistic", u"Superca...", DT_WORD_ELLIPSIS, u"Superca..."},
      {u"Short words", u"Sh...", DT_WORD_ELLIPSIS, u"Sh..."},
      // Text that fits is left alone; a box narrower than the dots keeps what fits of them.
      {u"Fits", u"Fits", DT_WORD_ELLIPSIS, u"Fits"},
      {u"Fits", u"Fits", DT_END_ELLIPSIS, u"Fits"},
      {kCaption, u"..", DT_WORD_ELLIPSIS, u".."},
      {kCaption, u"..", DT_END_ELLIPSIS, u".."},
      // A path keeps its last part.
      {u"C:\\Program Files\\Tavrino\\Connect.exe", u"C:\\Prog...\\Connect.exe", DT_PATH_ELLIPSIS,
       u"C:\\Prog...\\Connect.exe"},
  };
  auto draw = [&](const char16_t* text, int w, UINT flags) {
    tavtest::Canvas c(240, 16);
    SelectObject(c.dc(), f.h);
    SetBkMode(c.dc(), TRANSPARENT);
    RECT r{0, 0, w, 16};
    DrawText(c.dc(), text, -1, &r, DT_SINGLELINE | DT_NOPREFIX | flags);
    std::vector<COLORREF> px;
    for (int y = 0; y < c.height(); ++y)
      for (int x = 0; x < c.width(); ++x) px.push_back(c.at(x, y));
    SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
    return px;
  };
  tavtest::Canvas m(1, 1);
  SelectObject(m.dc(), f.h);
  for (const Case& k : cases) {
    SIZE fit{};
    GetTextExtentPoint32(m.dc(), k.fits, static_cast<int>(std::u16string(k.fits).size()), &fit);
    SCOPED_TRACE(testing::Message() << std::hex << "flags 0x" << k.flags << std::dec << " width " << fit.cx + 1 << " shows "
                                    << std::string(k.shown, k.shown + std::u16string(k.shown).size()));
    EXPECT_TRUE(draw(k.text, fit.cx + 1, k.flags) == draw(k.shown, 240, 0));
    // The measured width is that of the cut text.
    RECT calc{0, 0, fit.cx + 1, 16};
    DrawText(m.dc(), k.text, -1, &calc, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT | k.flags);
    SIZE shown{};
    GetTextExtentPoint32(m.dc(), k.shown, static_cast<int>(std::u16string(k.shown).size()), &shown);
    EXPECT_EQ(calc.right, shown.cx);
  }
  SelectObject(m.dc(), GetStockObject(SYSTEM_FONT));
}

TEST(DrawText, VerticalCentringNeedsSingleLineAndClippingNeedsNoNoclip) {
  Font f(-12);
  auto inkOf = [&](UINT fmt, RECT r) {
    tavtest::Canvas c(100, 60);
    SelectObject(c.dc(), f.h);
    SetBkMode(c.dc(), TRANSPARENT);
    DrawText(c.dc(), u"Mg", -1, &r, fmt);
    RECT ink = Ink(c);
    SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
    return ink;
  };
  RECT box{0, 0, 100, 60};
  RECT top = inkOf(DT_LEFT, box);
  RECT vc = inkOf(DT_VCENTER | DT_SINGLELINE, box);
  RECT vcMulti = inkOf(DT_VCENTER, box);  // ignored without DT_SINGLELINE
  RECT bottom = inkOf(DT_BOTTOM | DT_SINGLELINE, box);
  EXPECT_LT(top.bottom, 20);
  EXPECT_GT(vc.top, 15);
  EXPECT_LT(vc.bottom, 45);
  EXPECT_EQ(vcMulti.top, top.top);
  EXPECT_GT(bottom.bottom, 50);
  RECT right = inkOf(DT_RIGHT | DT_SINGLELINE, box);
  EXPECT_GE(right.right, 95);
  RECT centre = inkOf(DT_CENTER | DT_SINGLELINE, box);
  EXPECT_NEAR((centre.left + centre.right) / 2, 50, 2);
  // A rectangle too small for the text clips it, unless DT_NOCLIP.
  RECT small{0, 0, 8, 60};
  EXPECT_LE(inkOf(DT_SINGLELINE, small).right, 8);
  EXPECT_GT(inkOf(DT_SINGLELINE | DT_NOCLIP, small).right, 8);
}

TEST(DrawText, ReturnsTheHeightOrTheOffsetOfTheBottom) {
  tavtest::Canvas c(100, 60);
  Font f(-12);
  SelectObject(c.dc(), f.h);
  TEXTMETRIC tm;
  GetTextMetrics(c.dc(), &tm);
  RECT r{0, 0, 100, 60};
  EXPECT_EQ(DrawText(c.dc(), u"x", -1, &r, DT_SINGLELINE), tm.tmHeight);
  EXPECT_EQ(DrawText(c.dc(), u"x", -1, &r, DT_SINGLELINE | DT_BOTTOM), 60);
  EXPECT_EQ(DrawText(c.dc(), u"x", -1, &r, DT_SINGLELINE | DT_VCENTER), (60 - tm.tmHeight) / 2 + tm.tmHeight);
  SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
}

}  // namespace

namespace {

std::vector<uint32_t> Pixels(const tavtest::Canvas& c) {
  tav::Surface* s = tav::SurfaceOfDC(c.dc());
  std::vector<uint32_t> out;
  for (int y = 0; y < s->height; ++y) out.insert(out.end(), s->Row(y), s->Row(y) + s->width);
  return out;
}

int Extent(HDC dc, const std::u16string& s) {
  SIZE sz{};
  GetTextExtentPoint32(dc, s.c_str(), static_cast<int>(s.size()), &sz);
  return sz.cx;
}

}  // namespace

// At every width the end and path cuts keep the longest head whose text with
// the dots fits, as measured on its own, kerning at the cut included.
TEST(DrawText, EllipsisKeepsTheLongestHeadThatFitsAtEveryWidth) {
  Font plain(-12), bold(-15, FW_BOLD, u"Times New Roman");
  const std::u16string dots = u"...";
  struct Case {
    std::u16string text;
    UINT flag;
  } cases[] = {{u"AVAVAV To.Ty.Wa. Tavrino \u00c4\u00f6 fi fl ffi", DT_END_ELLIPSIS},
               {u"Tab\there\tand\tthere To.", DT_END_ELLIPSIS},
               {u"C:\\WAVE Ty.To\\Connection Manager\\Tavrino.exe", DT_PATH_ELLIPSIS}};
  tavtest::Canvas m(1, 1);
  for (HFONT f : {plain.h, bold.h}) {
    SelectObject(m.dc(), f);
    for (const Case& k : cases) {
      size_t slash = k.text.find_last_of(u'\\');
      std::u16string tail = k.flag == DT_PATH_ELLIPSIS ? k.text.substr(slash) : u"";
      size_t heads = k.flag == DT_PATH_ELLIPSIS ? slash : k.text.size();
      int full = Extent(m.dc(), k.text);
      for (int w = Extent(m.dc(), dots + tail); w < full; ++w) {
        size_t n = heads;
        while (n > 0 && Extent(m.dc(), k.text.substr(0, n) + dots + tail) > w) --n;
        std::u16string want = k.text.substr(0, n) + dots + tail;
        tavtest::Canvas a(400, 24), b(400, 24);
        for (auto* c : {&a, &b}) {
          SelectObject(c->dc(), f);
          SetBkMode(c->dc(), TRANSPARENT);
        }
        RECT r{0, 0, w, 24};
        DrawText(a.dc(), k.text.c_str(), -1, &r, DT_SINGLELINE | DT_NOPREFIX | k.flag);
        RECT all{0, 0, 400, 24};
        DrawText(b.dc(), want.c_str(), -1, &all, DT_SINGLELINE | DT_NOPREFIX);
        ASSERT_TRUE(Pixels(a) == Pixels(b)) << "width " << w << " should show " << n << " characters and the rest";
        for (auto* c : {&a, &b}) SelectObject(c->dc(), GetStockObject(SYSTEM_FONT));
      }
    }
  }
  SelectObject(m.dc(), GetStockObject(SYSTEM_FONT));
}

// Measuring and drawing keep each text, font and letter spacing apart, and
// a long text drawn in between leaves nothing behind in a short one.
TEST(DrawText, EachTextIsLaidOutInItsOwnFontAndSpacing) {
  Font plain(-13), underlined(-13, FW_NORMAL, u"Tahoma", TRUE);
  tavtest::Canvas m(1, 1);
  SelectObject(m.dc(), plain.h);
  int w1 = Extent(m.dc(), u"abc"), w2 = Extent(m.dc(), u"abd"), wide = Extent(m.dc(), u"WWW");
  EXPECT_NE(w1, wide);
  EXPECT_EQ(Extent(m.dc(), u"abc"), w1);
  SetTextCharacterExtra(m.dc(), 3);
  EXPECT_EQ(Extent(m.dc(), u"abc"), w1 + 9);
  SetTextCharacterExtra(m.dc(), 0);
  EXPECT_EQ(Extent(m.dc(), u"abd"), w2);
  auto draw = [&](HFONT f, const char16_t* text, int extra) {
    tavtest::Canvas c(120, 24);
    SelectObject(c.dc(), f);
    SetTextCharacterExtra(c.dc(), extra);
    TextOut(c.dc(), 2, 2, text, static_cast<int>(std::u16string(text).size()));
    auto px = Pixels(c);
    SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
    return px;
  };
  auto first = draw(plain.h, u"Tavrino", 0);
  EXPECT_TRUE(draw(underlined.h, u"Tavrino", 0) != first);  // the underline shows
  EXPECT_TRUE(draw(plain.h, u"Tavrino", 2) != first);       // spaced out
  EXPECT_TRUE(draw(plain.h, u"Tavrinp", 0) != first);
  // A big text in between; then the first one again, pixel for pixel.
  Font big(-40, FW_BOLD);
  tavtest::Canvas c(600, 60);
  SelectObject(c.dc(), big.h);
  TextOut(c.dc(), 0, 0, u"WWWWWWWWWWWWWW", 14);
  SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
  EXPECT_TRUE(draw(plain.h, u"Tavrino", 0) == first);
  SelectObject(m.dc(), GetStockObject(SYSTEM_FONT));
}

// Text blends its colour over what is there by the glyph's coverage m:
// each channel (t * m + d * (255 - m) + 127) / 255 with alpha 0; pixels the
// glyphs do not touch keep every byte.
TEST(Text, BlendsByCoverageWithGdiRounding) {
  Font f(-16, FW_BOLD);
  tavtest::Canvas c(160, 30);
  tav::Surface* s = tav::SurfaceOfDC(c.dc());
  const uint32_t bg = 0xAB336699;  // alpha AB, red 33, green 66, blue 99
  for (int y = 0; y < s->height; ++y)
    for (int x = 0; x < s->width; ++x) s->At(x, y) = bg;
  SelectObject(c.dc(), f.h);
  SetBkMode(c.dc(), TRANSPARENT);
  SetTextColor(c.dc(), RGB(0xF0, 0x10, 0xC8));
  TextOut(c.dc(), 3, 3, u"Tavrino WAVE 0123456789", 23);
  SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
  std::map<uint32_t, int> mixes;  // every possible result, by coverage
  auto mix = [](uint32_t t, uint32_t d, uint32_t m) { return (t * m + d * (255 - m) + 127) / 255; };
  for (uint32_t m = 1; m <= 255; ++m)
    mixes[mix(0xF0, 0x33, m) << 16 | mix(0x10, 0x66, m) << 8 | mix(0xC8, 0x99, m)] = (int)m;
  int inked = 0, partial = 0;
  for (int y = 0; y < s->height; ++y)
    for (int x = 0; x < s->width; ++x) {
      uint32_t p = s->At(x, y);
      if (p == bg) continue;
      auto it = mixes.find(p);
      ASSERT_TRUE(it != mixes.end()) << std::hex << p << " at " << std::dec << x << "," << y;
      ++inked;
      if (it->second < 255) ++partial;
    }
  EXPECT_GT(inked, 100);
  EXPECT_GT(partial, 20);  // anti-aliased edges
}

// A line far wider than any picture cairo can make (32,767 pixels) draws
// its visible part like any other line.
TEST(Text, VeryLongLineDrawsItsVisiblePart) {
  Font f(-16);
  std::u16string longLine(6000, u'W'), shortLine(40, u'W');
  auto draw = [&](const std::u16string& s) {
    tavtest::Canvas c(200, 24);
    SelectObject(c.dc(), f.h);
    TextOut(c.dc(), 3, 2, s.c_str(), static_cast<int>(s.size()));
    SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
    return Pixels(c);
  };
  auto shown = draw(shortLine);
  EXPECT_TRUE(draw(longLine) == shown);
  tavtest::Canvas blank(200, 24);
  EXPECT_TRUE(shown != Pixels(blank));
}

namespace {

// The wrapping rule, measured the plain way: each line takes as many words
// as fit on their own; a first word too wide is broken between characters.
std::vector<std::u16string> Greedy(HDC dc, const std::u16string& p, int maxW) {
  std::vector<std::u16string> out;
  size_t i = 0;
  while (i < p.size()) {
    size_t j = i, lastFit = std::u16string::npos;
    while (j < p.size()) {
      size_t k = j;
      while (k < p.size() && p[k] == u' ') ++k;
      size_t e = k;
      while (e < p.size() && p[e] != u' ') ++e;
      if (e != k && Extent(dc, p.substr(i, e - i)) > maxW) break;
      lastFit = j = e;
      if (e == k) break;
    }
    if (lastFit == std::u16string::npos) {
      lastFit = i + 1;
      while (lastFit < p.size() && p[lastFit] != u' ' && Extent(dc, p.substr(i, lastFit + 1 - i)) <= maxW) ++lastFit;
    }
    std::u16string line = p.substr(i, lastFit - i);
    while (!line.empty() && line.back() == u' ') line.pop_back();
    out.push_back(line);
    i = lastFit;
    while (i < p.size() && p[i] == u' ') ++i;
  }
  return out;
}

}  // namespace

// At every width, word breaking makes the lines of the plain rule, tabs and
// kerning at the breaks included.
TEST(DrawText, WordBreakFollowsTheGreedyRuleAtEveryWidth) {
  Font f(-12);
  const std::u16string texts[] = {u"Tab\there\tand\tthere with To.Ty AVAV words", u"Wide WWWWWWW iiiiiii supercalifragilistic ok"};
  for (const std::u16string& text : texts) {
    tavtest::Canvas m(1, 1);
    SelectObject(m.dc(), f.h);
    TEXTMETRIC tm{};
    GetTextMetrics(m.dc(), &tm);
    for (int w = 5; w < Extent(m.dc(), text) + 10; w += 3) {
      tavtest::Canvas a(300, 200), b(300, 200);
      for (auto* c : {&a, &b}) {
        SelectObject(c->dc(), f.h);
        SetBkMode(c->dc(), TRANSPARENT);
      }
      RECT r{0, 0, w, 200};
      DrawText(a.dc(), text.c_str(), -1, &r, DT_WORDBREAK | DT_NOPREFIX);
      auto lines = Greedy(m.dc(), text, w);
      for (size_t i = 0; i < lines.size(); ++i) {
        RECT lr{0, static_cast<LONG>(i) * tm.tmHeight, w, 200};
        DrawText(b.dc(), lines[i].c_str(), -1, &lr, DT_SINGLELINE | DT_NOPREFIX);
      }
      ASSERT_TRUE(Pixels(a) == Pixels(b)) << "width " << w << ", " << lines.size() << " lines";
      for (auto* c : {&a, &b}) SelectObject(c->dc(), GetStockObject(SYSTEM_FONT));
    }
    SelectObject(m.dc(), GetStockObject(SYSTEM_FONT));
  }
}
