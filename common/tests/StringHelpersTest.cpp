#include "GlobalFunction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<CString> Fields(const CStringArray& arr) {
  std::vector<CString> v;
  for (INT_PTR i = 0; i < arr.GetSize(); ++i) v.push_back(arr.GetAt(i));
  return v;
}

using V = std::vector<CString>;
CString S(const char16_t* s) { return CString(s); }

}  // namespace

TEST(StringHelpers, TokenizeToArraySplitsAtAnswers) {
  struct {
    const char16_t* text;
    const char16_t* sep;
    int drop;
    V want;
  } cases[] = {
      {u"+CPMS: \"SM\",10,20", u",", 1, {S(u"\"SM\""), S(u"10"), S(u"20")}},
      {u"1,,2", u",", 0, {S(u"1"), S(u""), S(u"2")}},
      {u",a", u",", 0, {S(u""), S(u"a")}},
      {u"a,", u",", 0, {S(u"a"), S(u"")}},
      {u"", u",", 0, {S(u"")}},
      {u" x , y ", u",", 0, {S(u"x"), S(u"y")}},
      {u"no colon,here", u",", 1, {S(u"no colon"), S(u"here")}},
      {u"+CSQ: 17,99", u",", 0, {S(u"+CSQ: 17"), S(u"99")}},
      {u"a::b::c", u"::", 0, {S(u"a"), S(u"b"), S(u"c")}},
      {u"a,b", u"", 0, {S(u"a,b")}},  // no separator: nothing splits
  };
  for (auto& c : cases) {
    CStringArray arr;
    int n = CGlobalFunction::TokenizeToArray(c.text, arr, c.sep, c.drop);
    EXPECT_EQ(Fields(arr), c.want) << CStringA(c.text).GetString();
    EXPECT_EQ(n, (int)c.want.size());
  }
  // Fields are appended to what the array already holds.
  CStringArray arr;
  arr.Add(_T("kept"));
  EXPECT_EQ(CGlobalFunction::TokenizeToArray(_T("a,b"), arr, _T(","), 0), 3);
  EXPECT_EQ(arr[0], u"kept");
}

TEST(StringHelpers, CommaTokenizersDropTheEchoAndKeepQuotedCommas) {
  CStringArray csca;
  EXPECT_EQ(CGlobalFunction::CommaTokenizeToArray(_T("+CSCA: \"+31624000000\",145"), csca), 2);
  EXPECT_EQ(Fields(csca), (V{S(u"\"+31624000000\""), S(u"145")}));

  struct {
    const char16_t* text;
    V want;
  } cases[] = {
      {u"+COPS: 2,\"Tavrino, Inc\",\"TAV\",\"20404\",2",
       {S(u"2"), S(u"\"Tavrino, Inc\""), S(u"\"TAV\""), S(u"\"20404\""), S(u"2")}},
      {u"1,\"last, with comma\"", {S(u"1"), S(u"\"last, with comma\"")}},
      {u"\"a,,b\",c", {S(u"\"a,,b\""), S(u"c")}},
      {u"\"\",x", {S(u"\"\""), S(u"x")}},
      {u"1,,2", {S(u"1"), S(u""), S(u"2")}},
      {u"1,\"open, never closed", {S(u"1"), S(u"\"open, never closed")}},  // kept, not lost
  };
  for (auto& c : cases) {
    CStringArray arr;
    int n = CGlobalFunction::CommaTokenizeToArray2(c.text, arr);
    EXPECT_EQ(Fields(arr), c.want) << CStringA(c.text).GetString();
    EXPECT_EQ(n, (int)c.want.size());
  }
  // The plain tokenizer splits the quoted name.
  CStringArray plain;
  EXPECT_EQ(CGlobalFunction::CommaTokenizeToArray(_T("2,\"Tavrino, Inc\""), plain), 3);
}

TEST(StringHelpers, DeleteDoubleQuote) {
  struct {
    const char16_t* in;
    const char16_t* plain;
    const char16_t* ex;
  } cases[] = {
      {u"\"John\"", u"John", u"John"},
      {u"\"John\",129", u"John", u"John"},
      {u"John", u"", u"John"},  // no leading quote: Ex leaves it alone
      {u"\"open", u"", u""},
      {u"\"\"", u"", u""},
      {u"\"\"x\"", u"", u"\"x"},  // Ex searches the closing quote from the second character
      {u"", u"", u""},
  };
  for (auto& c : cases) {
    CString a(c.in), b(c.in);
    CGlobalFunction::DeleteDoubleQuote(a);
    CGlobalFunction::DeleteDoubleQuoteEx(b);
    EXPECT_EQ(a, c.plain) << CStringA(c.in).GetString();
    EXPECT_EQ(b, c.ex) << CStringA(c.in).GetString();
  }
}

TEST(StringHelpers, CheckEmailFormat) {
  struct {
    const char16_t* mail;
    int valid;
  } cases[] = {
      {u"", 1},
      {u"   ", 1},
      {u"user@example.com", 1},
      {u"  user@example.com ", 1},
      {u"a@b.c", 1},
      {u"@example.com", 0},
      {u"user@.com", 0},
      {u"user@example.", 0},
      {u"user@example", 0},
      {u"user.example.com", 0},
      {u"user@mail.example.", 1},  // only the first dot is looked at
  };
  for (auto& c : cases) EXPECT_EQ(CGlobalFunction::CheckEmailFormat(c.mail), c.valid) << CStringA(c.mail).GetString();
}

TEST(StringHelpers, Ucs2ToUtf8WritesFourBytesForSurrogatePairs) {
  char out[64];
  EXPECT_EQ(CGlobalFunction::UCS2toUTF8(u"A\u00e9\u20ac", 3, out), 6);
  EXPECT_STREQ(out, "A\xC3\xA9\xE2\x82\xAC");
  // A pair is one 4-byte sequence, not two 3-byte halves.
  EXPECT_EQ(CGlobalFunction::UCS2toUTF8(u"\U0001F600", 2, out), 4);
  EXPECT_STREQ(out, "\xF0\x9F\x98\x80");
  EXPECT_EQ(CGlobalFunction::UCS2toUTF8(u"abc\0def", 7, out), 3);  // stops at a zero unit
  EXPECT_EQ(CGlobalFunction::UCS2toUTF8(u"abcdef", 2, out), 2);
  EXPECT_STREQ(out, "ab");
  EXPECT_EQ(CGlobalFunction::UCS2toUTF8(u"abc", 0, out), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(CGlobalFunction::UCS2toUTF8(u"abc", -1, out), 0);
  const char16_t lone[] = {0xD800, u'x', 0};
  EXPECT_EQ(CGlobalFunction::UCS2toUTF8(lone, 2, out), 4);
  EXPECT_STREQ(out, "\xEF\xBF\xBDx");
  // A pair cut by the count is a lone surrogate.
  EXPECT_EQ(CGlobalFunction::UCS2toUTF8(u"\U0001F600", 1, out), 3);
}

TEST(StringHelpers, Utf8ToUcs2StaysInsideItsInput) {
  WCHAR out[16];
  EXPECT_EQ(CGlobalFunction::UTF8toUCS2("A\xC3\xA9\xE2\x82\xAC", out), 3);
  EXPECT_EQ(std::u16string(out, 3), u"A\u00e9\u20ac");
  EXPECT_EQ(CGlobalFunction::UTF8toUCS2("\xF0\x9F\x98\x80!", out), 3);
  EXPECT_EQ(std::u16string(out, 3), u"\U0001F600!");
  // A lead byte whose sequence is cut by the terminator: nothing past it is read.
  char cut[8] = {'a', '\xE2', '\x82', 0, 'X', 'X', 'X', 0};
  for (WCHAR& w : out) w = u'#';
  EXPECT_EQ(CGlobalFunction::UTF8toUCS2(cut, out), 1);
  EXPECT_EQ(out[0], u'a');
  EXPECT_EQ(out[1], u'#');
  char cut2[] = {'\xC3', 0, 'X', 0};
  EXPECT_EQ(CGlobalFunction::UTF8toUCS2(cut2, out), 0);
  EXPECT_EQ(CGlobalFunction::UTF8toUCS2("", out), 0);

  // Round trip.
  char utf8[64];
  const char16_t* text = u"\u0393\u03b5\u03b9\u03ac \U0001F4F6 ok";
  int bytes = CGlobalFunction::UCS2toUTF8(text, (int)std::u16string(text).size(), utf8);
  EXPECT_EQ(bytes, (int)strlen(utf8));
  WCHAR back[32];
  int units = CGlobalFunction::UTF8toUCS2(utf8, back);
  EXPECT_EQ(std::u16string(back, units), text);
}

TEST(StringHelpers, AnsiAndUtf8ConversionsAreBounded) {
  char out[8];
  memset(out, 'Z', sizeof out);
  CGlobalFunction::AnsiToUni("caf\xC3\xA9", out, sizeof out);
  EXPECT_STREQ(out, "caf\xC3\xA9");
  EXPECT_EQ(out[7], 0);  // the rest is cleared

  // Too long: cut at a character boundary and terminated.
  char small[5];
  CGlobalFunction::AnsiToUni("ab\xE2\x82\xAC", small, sizeof small);
  EXPECT_STREQ(small, "ab");
  CGlobalFunction::UniToAnsi("abcdef", small, sizeof small);
  EXPECT_STREQ(small, "abcd");

  char big[32];
  CGlobalFunction::UniToAnsi("\xCE\x93\xCE\xB5\xCE\xB9\xCE\xAC", big);
  EXPECT_STREQ(big, "\xCE\x93\xCE\xB5\xCE\xB9\xCE\xAC");
  // Invalid bytes grow into U+FFFD; the unbounded form still writes no more
  // than the input's own size.
  char guard[8];
  memset(guard, 'G', sizeof guard);
  char* exact = guard;
  CGlobalFunction::UniToAnsi("a\x80\x80", exact);
  EXPECT_LE(strlen(exact), 3u);
  EXPECT_EQ(guard[4], 'G');
  CGlobalFunction::UniToAnsi(nullptr, big, sizeof big);
  EXPECT_STREQ(big, "");
}
