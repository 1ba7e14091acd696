/*
 * Checks the printf-style formatting behind CString, CStringA and tav::FormatToBufferV by
 * comparing formatted text with literal results. Most cases go through two small variadic helpers,
 * one wide and one narrow, which pass their arguments on as a va_list and return the finished
 * string. The last two tests call Format and AppendFormat directly, where an argument may be the
 * target itself, and the fixed-buffer function, whose return value tells whether the text fitted.
 */
#include <afx.h>
#include <win/format.h>
#include <gtest/gtest.h>

#include <climits>

namespace {
CString F(LPCTSTR fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  CString s;
  s.FormatV(fmt, ap);
  va_end(ap);
  return s;
}
CStringA FA(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  CStringA s;
  s.FormatV(fmt, ap);
  va_end(ap);
  return s;
}
}  // namespace

TEST(CStringFormat, IntegersWithFlagsWidthAndPrecision) {
  EXPECT_EQ(F(u"%d|%i|%u", -5, 7, 3000000000u), u"-5|7|3000000000");
  EXPECT_EQ(F(u"%5d|%-5d|%05d|%+d|% d", 42, 42, 42, 42, 42), u"   42|42   |00042|+42| 42");
  // A precision on an integer is a minimum digit count that excludes the sign: -7 becomes -007,
  // then is padded to eight places.
  EXPECT_EQ(F(u"%.3d|%8.3d", 7, -7), u"007|    -007");
  EXPECT_EQ(F(u"%x|%X|%#x|%o|%08X", 255, 255, 255, 8, 0xBEEFu), u"ff|FF|0xff|10|0000BEEF");
  EXPECT_EQ(F(u"%*d|%-*d|%.*d", 4, 1, 3, 2, 3, 5), u"   1|2  |005");
  EXPECT_EQ(F(u"%*d", -4, 1), u"1   ");  // negative width means left-aligned
  // "l" is 32 bits, as LONG and DWORD are.
  EXPECT_EQ(F(u"%ld|%lu|%lx", (LONG)-2, (DWORD)4000000000u, (DWORD)0xABCDu), u"-2|4000000000|abcd");
  EXPECT_EQ(F(u"%lld|%I64d|%I64u|%llx", LLONG_MIN, (__int64)-1, (UINT64)18446744073709551615ull,
              0x1234567890ull),
            u"-9223372036854775808|-1|18446744073709551615|1234567890");
  EXPECT_EQ(F(u"%Iu|%zu|%Id", (size_t)1 << 40, (size_t)12, (INT_PTR)-3), u"1099511627776|12|-3");
  // The length prefix cuts the promoted int to its low bits: 70000 - 65536 = 4464 for h, and 300 -
  // 256 = 44 for hh.
  EXPECT_EQ(F(u"%hd|%hu|%hhu", 70000, 70000, 300), u"4464|4464|44");
}

TEST(CStringFormat, FloatingPoint) {
  // 0.25 lies exactly between 0.2 and 0.3 and goes to the even digit, giving 0.2.
  EXPECT_EQ(F(u"%f|%.2f|%8.3f|%-8.1f|", 1.5, 3.14159, 2.0, 0.25), u"1.500000|3.14|   2.000|0.2     |");
  EXPECT_EQ(F(u"%e|%.1E|%g|%G", 12345.678, 0.00012, 0.0001, 1e20), u"1.234568e+04|1.2E-04|0.0001|1E+20");
  EXPECT_EQ(F(u"%.1f%%", 99.96f), u"100.0%");
}

TEST(CStringFormat, WideFormatTextAndChars) {
  const char16_t* wide = u"w\u00e9de";
  EXPECT_EQ(F(u"[%s][%ls][%S][%hs]", wide, wide, "n\xC3\xA4rrow", "hs"), u"[w\u00e9de][w\u00e9de][n\u00e4rrow][hs]");
  EXPECT_EQ(F(u"[%6s][%-6s][%.2s][%6.1s]", u"ab", u"ab", u"abcdef", u"xyz"), u"[    ab][ab    ][ab][     x]");
  EXPECT_EQ(F(u"[%c][%C][%lc][%hc][%3c]", u'\u0394', 'n', u'w', 'h', u'z'), u"[\u0394][n][w][h][  z]");
  EXPECT_EQ(F(u"%s|%S", (const char16_t*)nullptr, (const char*)nullptr), u"(null)|(null)");
  // A bounded text is not read past its precision.
  char16_t noTerminator[3] = {u'a', u'b', u'c'};
  EXPECT_EQ(F(u"%.3s", noTerminator), u"abc");
  EXPECT_EQ(F(u"%s", u"\U0001F600"), u"\U0001F600");
}

TEST(CStringFormat, NarrowFormatTakesTheOtherWayRound) {
  // In a narrow format %s takes char text and %S takes wide text, the reverse of the wide case.
  // Wide input comes out as UTF-8, so one %C can yield two bytes.
  EXPECT_EQ(FA("[%s][%S][%ls][%hs][%c][%C]", "n", u"\u00fc", u"l", "h", 'x', u'\u00e9'),
            "[n][\xC3\xBC][l][h][x][\xC3\xA9]");
  EXPECT_EQ(FA("%d-%05.1f-%p", 3, 2.5, (void*)0x1234), "3-002.5-0000000000001234");
}

TEST(CStringFormat, SpecialCases) {
  EXPECT_EQ(F(u"100%% sure"), u"100% sure");
  EXPECT_EQ(F(u"%p", (void*)nullptr), u"0000000000000000");
  int n = 77;
  EXPECT_EQ(F(u"ab%ncd", &n), u"abcd");
  EXPECT_EQ(n, 77);                        // %n writes nothing
  // The unknown %y takes no argument, so the 5 is still there for %d.
  EXPECT_EQ(F(u"%y|%d", 5), u"%y|5");      // unknown conversion kept as written
  EXPECT_EQ(F(u"trailing %"), u"trailing %");
  EXPECT_EQ(F(u"%5"), u"%5");
  EXPECT_EQ(F(nullptr), u"");
  std::u16string big(5000, u'x');
  EXPECT_EQ(F(u"%s!", big.c_str()).GetLength(), 5001);
  EXPECT_EQ(F(u"%0300d", 1).GetLength(), 300);
  EXPECT_EQ(F(u"%.600f", 1.0).GetLength(), 602);
}

TEST(CStringFormat, FormatAppendFormatAndSelfReference) {
  CString s;
  s.Format(u"%s=%d", u"a", 1);
  EXPECT_EQ(s, u"a=1");
  s.AppendFormat(u", %s=%d", u"b", 2);
  EXPECT_EQ(s, u"a=1, b=2");
  // The argument points into the buffer of s, so the old text must stay intact until the new text
  // is complete.
  s.Format(u"[%s]", s.GetString());  // the argument is the string being formatted
  EXPECT_EQ(s, u"[a=1, b=2]");
  CString fmt(u"%d%%");
  fmt.Format(fmt, 50);
  EXPECT_EQ(fmt, u"50%");
  CStringA a;
  a.Format("%s:%d", "AT", 0);
  EXPECT_EQ(a, "AT:0");
}

TEST(CStringFormat, FixedBuffersCutAndTerminate) {
  auto fmt = [](char16_t* buf, size_t size, const char16_t* f, ...) {
    va_list ap;
    va_start(ap, f);
    int r = tav::FormatToBufferV(buf, size, f, ap);
    va_end(ap);
    return r;
  };
  char16_t buf[6];
  EXPECT_EQ(fmt(buf, 6, u"%s", u"abcde"), 5);
  EXPECT_EQ(std::u16string(buf), u"abcde");
  // The text needs six units plus the terminator. Five are stored, then the zero, and -1 reports
  // the cut.
  EXPECT_EQ(fmt(buf, 6, u"%d%s", 12, u"3456"), -1);
  EXPECT_EQ(std::u16string(buf), u"12345");
  EXPECT_EQ(fmt(buf, 1, u"x"), -1);
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(fmt(buf, 1, u""), 0);
  EXPECT_EQ(fmt(buf, 0, u"x"), -1);
  EXPECT_EQ(fmt(buf, 6, u"%8d", 1), -1);
  EXPECT_EQ(std::u16string(buf), u"     ");
}
