/*
 * Tests the conversions between 8-bit and UTF-16 text, the code page queries and the wide string
 * helpers. ToWide and ToNarrow make the usual pair of calls, first for the size and then for the
 * text, and check that both report the same length. The remaining calls are made directly where a
 * test needs exact buffer sizes, flags or error codes.
 */
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

namespace {
// A failed sizing call returns 0 and so gives an empty string; tests that care about the error
// call the function directly.
std::u16string ToWide(UINT cp, const std::string& s, DWORD flags = 0) {
  int n = MultiByteToWideChar(cp, flags, s.data(), (int)s.size(), nullptr, 0);
  std::u16string out(n, u'\0');
  if (n) {
    EXPECT_EQ(MultiByteToWideChar(cp, flags, s.data(), (int)s.size(), out.data(), n), n);
  }
  return out;
}
// usedDefault goes to both calls, so it holds the result of the second one when there is any
// output.
std::string ToNarrow(UINT cp, const std::u16string& s, BOOL* usedDefault = nullptr) {
  int n = WideCharToMultiByte(cp, 0, s.data(), (int)s.size(), nullptr, 0, nullptr, usedDefault);
  std::string out(n, '\0');
  if (n) {
    EXPECT_EQ(WideCharToMultiByte(cp, 0, s.data(), (int)s.size(), out.data(), n, nullptr, usedDefault), n);
  }
  return out;
}
}  // namespace

TEST(CodePage, Utf8RoundTripsIncludingSurrogatePairs) {
  struct {
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"", u""},
      {"AT+CSQ", u"AT+CSQ"},
      {"\xC3\xA9", u"\u00e9"},
      {"\xE2\x82\xAC", u"\u20ac"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"a\xE4\xB8\xAD\xCE\xB1z", u"a\u4e2d\u03b1z"},
  };
  for (auto& c : cases) {
    // The ANSI, thread and OEM pages must all behave as UTF-8, not as a legacy page.
    for (UINT cp : {(UINT)CP_UTF8, (UINT)CP_ACP, (UINT)CP_THREAD_ACP, (UINT)CP_OEMCP}) {
      // A length of 0 is an invalid argument to these calls rather than an empty conversion.
      if (c.utf8.empty()) continue;
      EXPECT_EQ(ToWide(cp, c.utf8), c.utf16) << c.utf8;
      EXPECT_EQ(ToNarrow(cp, c.utf16), c.utf8) << c.utf8;
    }
  }
  EXPECT_EQ(GetACP(), (UINT)CP_UTF8);
}

TEST(CodePage, ZeroTerminatedInputCountsTheTerminator) {
  WCHAR buf[8];
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, buf, 8), 4);
  EXPECT_EQ(std::u16string(buf), u"abc");
  char out[8];
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u00e9", -1, nullptr, 0, nullptr, nullptr), 3);
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u00e9", -1, out, 8, nullptr, nullptr), 3);
  EXPECT_STREQ(out, "\xC3\xA9");
}

TEST(CodePage, ReportsSmallBuffersAndBadArguments) {
  WCHAR w[2];
  SetLastError(0);
  // Three characters do not fit in two units, and below, the three bytes of the euro sign do not
  // fit in two.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 3, w, 2), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
  char n[2];
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u20ac", 1, n, 2, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 0, w, 2), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, nullptr, 3, w, 2), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
  BOOL used = FALSE;
  // Explicit UTF-8 refuses a default character; the ANSI page accepts one.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, n, 2, "?", nullptr), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
  // The one-character input has a direct form, so the flag must come back false.
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"a", 1, n, 2, nullptr, &used), 1);
  EXPECT_FALSE(used);
  EXPECT_EQ(MultiByteToWideChar(12345, 0, "a", 1, w, 2), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
}

// Each bad sequence is checked twice: replaced by default, refused with the strict flag. A cut but
// well-begun sequence such as E2 82 becomes one U+FFFD, while bytes that can never form a
// character, such as C0 AF, become one each.
TEST(CodePage, InvalidInputIsReplacedOrRefused) {
  struct {
    std::string in;
    std::u16string replaced;
  } cases[] = {
      {"a\x80z", u"a\uFFFDz"},              // stray continuation byte
      {"a\xC3", u"a\uFFFD"},                // cut sequence at the end
      {"\xE2\x82z", u"\uFFFDz"},            // cut sequence inside: one replacement
      {"\xC0\xAF", u"\uFFFD\uFFFD"},        // overlong form
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
      {"\xF5\x80", u"\uFFFD\uFFFD"},        // beyond U+10FFFF
  };
  for (auto& c : cases) {
    EXPECT_EQ(ToWide(CP_UTF8, c.in), c.replaced) << c.in;
    SetLastError(0);
    // The strict flag already fails in the sizing call, before there is any output buffer.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, c.in.data(), (int)c.in.size(), nullptr, 0), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_NO_UNICODE_TRANSLATION);
  }
  // A lone surrogate becomes U+FFFD, or fails when asked.
  std::u16string lone = u"a";
  lone.push_back(0xD800);
  lone.push_back(u'b');
  // The literal is split so that the b is not read as another hex digit of the escape.
  EXPECT_EQ(ToNarrow(CP_UTF8, lone), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone.data(), 3, nullptr, 0, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_NO_UNICODE_TRANSLATION);
  // Low before high is not a pair, so each half is replaced separately.
  std::u16string reversed = {0xDC00, 0xD800};
  EXPECT_EQ(ToNarrow(CP_UTF8, reversed), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

// In page 1252 the single byte 0x80 is the euro sign; in page 936 each of these Chinese characters
// takes two bytes.
TEST(CodePage, EightBitAndDoubleByteCodePages) {
  EXPECT_EQ(ToWide(1252, "caf\xE9 \x80"), u"caf\u00e9 \u20ac");
  EXPECT_EQ(ToNarrow(1252, u"caf\u00e9 \u20ac"), "caf\xE9 \x80");
  EXPECT_EQ(ToWide(1253, "\xC1\xE8\xDE\xED\xE1"), u"\u0391\u03b8\u03ae\u03bd\u03b1");
  EXPECT_EQ(ToNarrow(1253, u"\u0391\u03b8\u03ae\u03bd\u03b1"), "\xC1\xE8\xDE\xED\xE1");
  EXPECT_EQ(ToWide(936, "\xD6\xD0\xCE\xC4"), u"\u4e2d\u6587");
  EXPECT_EQ(ToNarrow(936, u"\u4e2d\u6587"), "\xD6\xD0\xCE\xC4");
  // A character without a form in the page becomes the default character.
  BOOL used = FALSE;
  EXPECT_EQ(ToNarrow(1252, u"a\u4e2db", &used), "a?b");
  EXPECT_TRUE(used);
  char out[8];
  // The two UTF-16 units form one character, so one '#' is written, not two.
  EXPECT_EQ(WideCharToMultiByte(1253, 0, u"\U0001F600", 2, out, 8, "#", &used), 1);
  EXPECT_EQ(out[0], '#');
  EXPECT_TRUE(IsDBCSLeadByteEx(936, 0xD6));
  EXPECT_FALSE(IsDBCSLeadByteEx(936, 'A'));
  EXPECT_FALSE(IsDBCSLeadByte(0xD6));  // the ANSI page is UTF-8
  CPINFO info;
  ASSERT_TRUE(GetCPInfo(936, &info));
  // The largest number of bytes per character: 2 in page 936, 4 in UTF-8.
  EXPECT_EQ(info.MaxCharSize, 2u);
  ASSERT_TRUE(GetCPInfo(CP_ACP, &info));
  EXPECT_EQ(info.MaxCharSize, 4u);
  EXPECT_TRUE(IsValidCodePage(1252));
  EXPECT_FALSE(IsValidCodePage(12345));
}

TEST(CodePage, WideStringHelpers) {
  WCHAR buf[16];
  EXPECT_EQ(lstrlen(u"abc"), 3);
  // The lstr functions accept null: its length is 0 and it sorts before any string tested here.
  EXPECT_EQ(lstrlen(nullptr), 0);
  lstrcpy(buf, u"ab");
  lstrcat(buf, u"cd");
  EXPECT_EQ(std::u16string(buf), u"abcd");
  // The size includes the terminator, so 4 leaves room for three characters.
  lstrcpyn(buf, u"abcdef", 4);
  EXPECT_EQ(std::u16string(buf), u"abc");
  EXPECT_EQ(lstrcmp(u"a", u"b"), -1);
  EXPECT_EQ(lstrcmp(u"b", u"b"), 0);
  EXPECT_EQ(lstrcmpi(u"ABC", u"abc"), 0);
  EXPECT_EQ(lstrcmpi(u"ABD", u"abc"), 1);
  EXPECT_EQ(lstrcmp(nullptr, u"a"), -1);
  lstrcpy(buf, u"Mixed \u00e9\u03b1");
  CharUpper(buf);
  EXPECT_EQ(std::u16string(buf), u"MIXED \u00c9\u0391");
  // Lowers the first three characters and leaves the rest, accented letters included, as they
  // were.
  CharLowerBuff(buf, 3);
  EXPECT_EQ(std::u16string(buf), u"mixED \u00c9\u0391");
  // A pointer value that fits in 16 bits is taken as a single character, and the result comes back
  // the same way.
  EXPECT_EQ((WCHAR)(uintptr_t)CharUpper((LPWSTR)(uintptr_t)u'q'), u'Q');
  EXPECT_TRUE(IsCharAlpha(u'\u03b1'));
  // Ideographs count as letters although they have no case.
  EXPECT_TRUE(IsCharAlpha(u'\u4e2d'));
  EXPECT_FALSE(IsCharAlpha(u'5'));
  EXPECT_TRUE(IsCharAlphaNumeric(u'5'));
  EXPECT_TRUE(IsCharUpper(u'\u0416'));
  EXPECT_TRUE(IsCharLower(u'\u0436'));
  const WCHAR* pair = u"\U0001F600x";
  // Stepping moves over a whole surrogate pair, two units, and never stops between its halves.
  EXPECT_EQ(CharNext(pair), pair + 2);
  EXPECT_EQ(CharPrev(pair, pair + 2), pair);
}
