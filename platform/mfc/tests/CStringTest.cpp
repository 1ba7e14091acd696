/*
 * Pins down how CString and CStringA behave at their edges: conversion between UTF-16 and UTF-8,
 * clamped indexes, null pointers, and text that aliases its own buffer. Each test builds its
 * strings locally and compares both the resulting text and the returned count, position or length.
 * Editing tests run as a chain, where every call starts from what the previous one left, so
 * inserting or reordering a step changes the later expectations. The last tests cover the
 * neighbouring conversion macros and BSTR functions, where the lifetime and ownership of the
 * result matter.
 */
#include <afx.h>
#include <win/com.h>
#include <gtest/gtest.h>

#include <map>
#include <unordered_set>

TEST(CString, ConstructsFromWideNarrowCharsAndCounts) {
  EXPECT_EQ(CString(), u"");
  EXPECT_EQ(CString(u"abc"), u"abc");
  EXPECT_EQ(CString("abc"), u"abc");
  EXPECT_EQ(CString("Gr\xC3\xBC\xC3\x9F"), u"Grüß");  // narrow text is UTF-8
  EXPECT_EQ(CString(u"abcdef", 3), u"abc");
  EXPECT_EQ(CString("abcdef", 2), u"ab");
  EXPECT_EQ(CString(u'x', 3), u"xxx");
  EXPECT_EQ(CString('y'), u"y");
  EXPECT_EQ(CString(u'x', 0), u"");
  EXPECT_EQ(CString((LPCTSTR) nullptr), u"");
  EXPECT_EQ(CString((const char*)nullptr), u"");
  // The second character is a surrogate pair in UTF-16. It has to be joined into one code point
  // before encoding, which gives the single four-byte sequence F0 9F 98 80.
  EXPECT_EQ(CStringA(u"\u00e9\U0001F600"), "\xC3\xA9\xF0\x9F\x98\x80");
}

TEST(CString, ConvertsBetweenWideAndAnsiThroughUtf8) {
  CString w(u"K\u00f6ln \u0394 \U0001F4F6");
  CStringA a(w);
  EXPECT_STREQ(a, "K\xC3\xB6ln \xCE\x94 \xF0\x9F\x93\xB6");
  CString back = a;
  EXPECT_EQ(back, w);
  CStringA b;
  b = w;
  EXPECT_EQ(b, a);
  CString c;
  c = "plain";
  EXPECT_EQ(c, u"plain");
  c += "+more";
  EXPECT_EQ(c, u"plain+more");
}

TEST(CString, AccessAndBasicEditing) {
  CString s(u"hello");
  EXPECT_EQ(s.GetLength(), 5);
  EXPECT_FALSE(s.IsEmpty());
  EXPECT_EQ(s.GetAt(1), u'e');
  EXPECT_EQ(s[4], u'o');
  s.SetAt(0, u'J');
  EXPECT_EQ(s, u"Jello");
  LPCTSTR p = s;
  EXPECT_EQ(std::u16string(p), u"Jello");
  // The implicit conversion and GetString hand out the same internal buffer, not a copy.
  EXPECT_EQ(s.GetString(), p);
  s.Empty();
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_EQ(s.GetString()[0], 0);
}

TEST(CString, ConcatenatesWithStringsAndChars) {
  CString a(u"ab");
  EXPECT_EQ(a + u"cd", u"abcd");
  EXPECT_EQ(u"x" + a, u"xab");
  EXPECT_EQ(a + a, u"abab");
  EXPECT_EQ(a + u'!', u"ab!");
  EXPECT_EQ(u'<' + a, u"<ab");
  EXPECT_EQ(a + ',', u"ab,");
  EXPECT_EQ(a + "z", u"abz");
  a += u'c';
  a += ',';
  a += CString(u"d");
  a += u"e";
  EXPECT_EQ(a, u"abc,de");
  // Appending a string to itself.
  a += a;
  EXPECT_EQ(a, u"abc,deabc,de");
  // The source lies inside the buffer being assigned to, so the assignment has to cope with
  // overlap. Dropping the first three units of "abc,deabc,de" leaves ",deabc,de".
  a = a.GetString() + 3;
  EXPECT_EQ(a, u",deabc,de");
}

TEST(CString, ComparesOrdinallyAndWithoutCase) {
  CString s(u"Apple");
  EXPECT_TRUE(s == u"Apple");
  EXPECT_TRUE(u"Apple" == s);
  EXPECT_TRUE(s != u"apple");
  EXPECT_TRUE(s < u"Banana");
  EXPECT_TRUE(u"Aardvark" < s);
  EXPECT_TRUE(s > CString(u"Aa"));
  EXPECT_TRUE(s <= CString(u"Apple"));
  EXPECT_EQ(s.Compare(u"Apple"), 0);
  EXPECT_LT(s.Compare(u"apple"), 0);  // 'A' sorts before 'a'
  EXPECT_GT(s.Compare(u"App"), 0);
  EXPECT_LT(s.Compare(u"Apples"), 0);
  EXPECT_EQ(s.CompareNoCase(u"aPPLE"), 0);
  EXPECT_LT(s.CompareNoCase(u"banana"), 0);
  EXPECT_EQ(CString(u"\u00c4\u0394\u0416").CompareNoCase(u"\u00e4\u03b4\u0436"), 0);
  // A null pointer compares like an empty string: less than any text, equal to an empty CString.
  EXPECT_GT(s.Compare(nullptr), 0);
  EXPECT_EQ(CString().Compare(nullptr), 0);
  EXPECT_EQ(s.Collate(u"Apple"), 0);
  EXPECT_LT(s.Collate(u"Banana"), 0);
  EXPECT_EQ(s.CollateNoCase(u"APPLE"), 0);
  // Units above 0x7FFF compare unsigned.
  EXPECT_LT(CString(u"a").Compare(u"\uFF21"), 0);

  std::map<CString, int> m{{CString(u"b"), 2}, {CString(u"a"), 1}};
  EXPECT_EQ(m.begin()->second, 1);
  // Duplicates collapse only if equal strings also hash equally, so the hash must depend on the
  // text and not on the buffer address.
  std::unordered_set<CString> set{CString(u"x"), CString(u"x"), CString(u"y")};
  EXPECT_EQ(set.size(), 2u);
}

// Ranges outside the string are clamped and do not fail. A negative start becomes 0 without
// shortening the count, so Mid(-1, 2) gives "ab", while a negative count gives an empty string.
TEST(CString, ExtractsWithClampedRanges) {
  CString s(u"abcdef");
  struct Case {
    CString got;
    const char16_t* want;
  } cases[] = {
      {s.Mid(2), u"cdef"},      {s.Mid(2, 3), u"cde"}, {s.Mid(4, 10), u"ef"}, {s.Mid(-1, 2), u"ab"},
      {s.Mid(6), u""},          {s.Mid(9, 1), u""},    {s.Mid(1, -1), u""},   {s.Left(2), u"ab"},
      {s.Left(0), u""},         {s.Left(-3), u""},     {s.Left(99), u"abcdef"}, {s.Right(2), u"ef"},
      {s.Right(99), u"abcdef"}, {s.Right(-1), u""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);

  CString num(u"1234abc56");
  EXPECT_EQ(num.SpanIncluding(u"0123456789"), u"1234");
  EXPECT_EQ(num.SpanIncluding(u"x"), u"");
  // The argument is a set of characters, not a substring: the scan stops at b, the first unit
  // found in the set.
  EXPECT_EQ(num.SpanExcluding(u"cb"), u"1234a");
  EXPECT_EQ(num.SpanExcluding(u"xyz"), u"1234abc56");
}

TEST(CString, Finds) {
  CString s(u"+CMGL: 1,\"REC READ\",\"+123\"");
  EXPECT_EQ(s.Find(u':'), 5);
  EXPECT_EQ(s.Find(u','), 8);
  // The start index is inclusive and the result still counts from the beginning of the string.
  // From 9 the next comma is at 19.
  EXPECT_EQ(s.Find(u',', 9), 19);
  EXPECT_EQ(s.Find(u'#'), -1);
  // A start beyond the end or below zero finds nothing; it is not clamped as it is in Mid.
  EXPECT_EQ(s.Find(u',', 99), -1);
  EXPECT_EQ(s.Find(u',', -1), -1);
  EXPECT_EQ(s.Find(u"READ"), 14);
  EXPECT_EQ(s.Find(u"\"", 10), 18);
  EXPECT_EQ(s.Find(u"nope"), -1);
  EXPECT_EQ(s.Find(u""), 0);
  // An empty search text matches right at the start index, as long as that index is within the
  // string.
  EXPECT_EQ(s.Find(u"", 3), 3);
  EXPECT_EQ(s.Find(u"x", s.GetLength() + 1), -1);
  // The earliest position wins, not the order of the set: the colon at 5 comes before the comma at
  // 8.
  EXPECT_EQ(s.FindOneOf(u",:"), 5);
  EXPECT_EQ(s.FindOneOf(u"#"), -1);
  EXPECT_EQ(s.ReverseFind(u'"'), s.GetLength() - 1);
  EXPECT_EQ(s.ReverseFind(u'#'), -1);
}

TEST(CString, ReplacesRemovesInsertsDeletes) {
  CString s(u"a,b,,c");
  EXPECT_EQ(s.Replace(u',', u';'), 3);
  EXPECT_EQ(s, u"a;b;;c");
  // Replacing a character by itself changes nothing and is reported as 0 replacements.
  EXPECT_EQ(s.Replace(u';', u';'), 0);
  EXPECT_EQ(s.Replace(u";;", u"--"), 1);
  EXPECT_EQ(s, u"a;b--c");
  EXPECT_EQ(s.Replace(u"-", u""), 2);
  EXPECT_EQ(s, u"a;bc");
  // An empty search text matches nowhere here, unlike in Find; otherwise the replacement would
  // never come to an end.
  EXPECT_EQ(s.Replace(u"", u"x"), 0);
  EXPECT_EQ(s.Replace(u"bc", nullptr), 1);
  EXPECT_EQ(s, u"a;");
  CString grow(u"aaa");
  EXPECT_EQ(grow.Replace(u"a", u"aa"), 3);  // replaced text is not searched again
  EXPECT_EQ(grow, u"aaaaaa");
  // Matches do not overlap: six a's hold three pairs.
  EXPECT_EQ(grow.Replace(u"aa", u"b"), 3);
  EXPECT_EQ(grow, u"bbb");

  CString r(u"a b  c ");
  EXPECT_EQ(r.Remove(u' '), 4);
  EXPECT_EQ(r, u"abc");
  // Insert and Delete return the new length, whereas Replace and Remove return the number of
  // changes.
  EXPECT_EQ(r.Insert(1, u'-'), 4);
  EXPECT_EQ(r, u"a-bc");
  // An index past the end appends, and a negative one inserts at the front.
  EXPECT_EQ(r.Insert(99, u"!!"), 6);
  EXPECT_EQ(r, u"a-bc!!");
  EXPECT_EQ(r.Insert(-5, u"<"), 7);
  EXPECT_EQ(r, u"<a-bc!!");
  EXPECT_EQ(r.Delete(0), 6);
  EXPECT_EQ(r.Delete(4, 99), 4);
  EXPECT_EQ(r, u"a-bc");
  EXPECT_EQ(r.Delete(1, 2), 2);
  EXPECT_EQ(r, u"ac");
  // A start past the end or a negative count deletes nothing, and the unchanged length comes back.
  EXPECT_EQ(r.Delete(7, 1), 2);
  EXPECT_EQ(r.Delete(0, -1), 2);
}

TEST(CString, Trims) {
  // The trailing blanks include U+3000, the ideographic space, so trimming must know Unicode white
  // space and not just ASCII. The checks below trim copies, which leaves s whole for the next one.
  CString s(u" \t\r\n value \u3000\r\n");
  EXPECT_EQ(CString(s).TrimLeft(), u"value \u3000\r\n");
  EXPECT_EQ(CString(s).TrimRight(), u" \t\r\n value");
  EXPECT_EQ(CString(s).Trim(), u"value");
  EXPECT_EQ(CString(u"\"quoted\"").Trim(u'"'), u"quoted");
  EXPECT_EQ(CString(u"xxaxx").TrimLeft(u'x'), u"axx");
  EXPECT_EQ(CString(u"xxaxx").TrimRight(u'x'), u"xxa");
  EXPECT_EQ(CString(u"\r\nOK\r\n").Trim(u"\r\n"), u"OK");
  // The characters form a set: a and b are removed in any order until c stops the scan.
  EXPECT_EQ(CString(u"abcba").TrimLeft(u"ab"), u"cba");
  EXPECT_EQ(CString(u"abcba").TrimRight(u"ab"), u"abc");
  EXPECT_EQ(CString(u"   ").Trim(), u"");
  EXPECT_EQ(CString().Trim(), u"");
}

TEST(CString, ChangesCaseAndReverses) {
  EXPECT_EQ(CString(u"Hello, W\u00f6rld").MakeUpper(), u"HELLO, W\u00d6RLD");
  EXPECT_EQ(CString(u"\u039a\u0391\u039b\u0397\u039c\u0395\u03a1\u0391").MakeLower(), u"\u03ba\u03b1\u03bb\u03b7\u03bc\u03b5\u03c1\u03b1");
  // Both the lower-case sigma used at the end of a word and the ordinary one have the same
  // capital, so this mapping cannot be undone by MakeLower.
  EXPECT_EQ(CString(u"\u03ac\u03c2").MakeUpper(), u"\u0386\u03a3");
  EXPECT_EQ(CString(u"\u043f\u0440\u0438\u0432\u0435\u0442").MakeUpper(), u"\u041f\u0420\u0418\u0412\u0415\u0422");
  EXPECT_EQ(CString(u"ABC").MakeLower(), u"abc");
  EXPECT_EQ(CString(u"abc").MakeReverse(), u"cba");
  EXPECT_EQ(CStringA("MiXeD").MakeUpper(), "MIXED");
  EXPECT_EQ(CStringA("MiXeD").MakeLower(), "mixed");
}

TEST(CString, TokenizesAsMfcDoes) {
  CString s(u",,a, b,,c,");
  std::vector<CString> got;
  int pos = 0;
  // pos becomes -1 only on the call that finds no further token, not on the one that returns the
  // last token. Testing pos before using t therefore keeps "c" and drops the empty string that
  // ends the loop. Runs of commas count as one separator.
  for (CString t = s.Tokenize(u",", pos); pos != -1; t = s.Tokenize(u",", pos)) got.push_back(t);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], u"a");
  EXPECT_EQ(got[1], u" b");
  EXPECT_EQ(got[2], u"c");
  EXPECT_EQ(pos, -1);

  pos = 0;
  EXPECT_EQ(CString(u"one two").Tokenize(u" ", pos), u"one");
  // The position moves past the delimiter that ended the token: "one" ends at 3, so the next
  // search starts at 4.
  EXPECT_EQ(pos, 4);
  pos = 0;
  EXPECT_EQ(CString(u",,,").Tokenize(u",", pos), u"");
  EXPECT_EQ(pos, -1);
  pos = 0;
  EXPECT_EQ(CString().Tokenize(u",", pos), u"");
  EXPECT_EQ(pos, -1);
  pos = 7;
  EXPECT_EQ(CString(u"abc").Tokenize(u",", pos), u"");
  EXPECT_EQ(pos, -1);
  // Without delimiters the rest is one token, and the loop still ends.
  pos = 1;
  CString all(u"abc");
  EXPECT_EQ(all.Tokenize(u"", pos), u"bc");
  EXPECT_EQ(all.Tokenize(u"", pos), u"");
  EXPECT_EQ(pos, -1);
}

TEST(CString, BufferAccess) {
  CString s(u"abc");
  LPTSTR p = s.GetBuffer(10);
  EXPECT_EQ(std::u16string(p), u"abc");
  // Six units are copied: five letters and the terminator. ReleaseBuffer without a count looks for
  // that zero to find the new length.
  memcpy(p, u"hello", 6 * sizeof(char16_t));
  s.ReleaseBuffer();
  EXPECT_EQ(s, u"hello");
  EXPECT_EQ(s.GetLength(), 5);

  // Asking for less than the current length does not cut the text. The zero written at index 2
  // does, once ReleaseBuffer(-1) measures it.
  p = s.GetBuffer(4);
  p[2] = 0;
  s.ReleaseBuffer(-1);
  EXPECT_EQ(s, u"he");

  // The length is set to 4 at once and the first two units, "he", are kept, so only the last two
  // need writing.
  p = s.GetBufferSetLength(4);
  p[2] = u'y';
  p[3] = u'!';
  s.ReleaseBufferSetLength(4);
  EXPECT_EQ(s, u"hey!");

  p = s.GetBuffer(8);
  memcpy(p, u"12345678", 8 * sizeof(char16_t));  // all of it, no terminator written
  // With no zero written, the length has to be passed; measuring would read on past the eight
  // units.
  s.ReleaseBuffer(8);
  EXPECT_EQ(s, u"12345678");
  s.ReleaseBuffer(3);
  EXPECT_EQ(s, u"123");
  s.ReleaseBuffer(50);  // longer than the buffer: kept as is
  EXPECT_EQ(s, u"123");

  p = s.LockBuffer();
  p[0] = u'9';
  s.UnlockBuffer();
  EXPECT_EQ(s, u"923");

  CStringA a;
  char* q = a.GetBuffer(16);
  strcpy(q, "narrow");
  a.ReleaseBuffer();
  EXPECT_EQ(a, "narrow");
}

TEST(CString, LoadStringFailsWithoutResources) {
  CString s(u"x");
  EXPECT_FALSE(s.LoadString(101));
  EXPECT_TRUE(s.IsEmpty());
  // MAKEINTRESOURCE yields a small number dressed as a pointer. The constructor must recognise it
  // as a string id and not read from it; with no such resource the string stays empty.
  EXPECT_EQ(CString(MAKEINTRESOURCE(101)), u"");
}

TEST(CString, AtlStyleConversions) {
  CString w(u"\u00e9t\u00e9");
  EXPECT_STREQ(CT2A(w), "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(std::u16string(CA2T("\xC3\xA9t\xC3\xA9")), u"\u00e9t\u00e9");
  // With code page 1252 the letter is the single byte E9, not the two UTF-8 bytes of the default
  // conversion.
  EXPECT_STREQ(CW2A(u"\u00e9", 1252), "\xE9");
  EXPECT_EQ(std::u16string(CA2W("\xE9", 1252)), u"\u00e9");
  EXPECT_EQ((LPSTR)CT2A((LPCTSTR) nullptr), nullptr);
  // When source and target types are the same, the pointer is passed through without a copy, so it
  // lives only as long as the text of w.
  EXPECT_EQ((LPCTSTR)CT2W(w), w.GetString());
  USES_CONVERSION;
  LPCSTR a = T2CA(w);
  LPCSTR b = T2A(u"other");
  EXPECT_STREQ(a, "\xC3\xA9t\xC3\xA9");  // still valid after a further conversion
  EXPECT_STREQ(b, "other");
  EXPECT_EQ(std::u16string(A2T("x")), u"x");
}

TEST(CString, AllocSysString) {
  BSTR b = CString(u"bstr").AllocSysString();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(SysStringLen(b), 4u);
  EXPECT_EQ(std::u16string(b), u"bstr");
  // The BSTR is replaced through the pointer, so the old value of b must not be kept by anyone
  // else.
  CStringA(" narrow").SetSysString(&b);
  EXPECT_EQ(std::u16string(b), u" narrow");
  // AllocSysString gives ownership to the caller, which has to free the string once.
  SysFreeString(b);
}
