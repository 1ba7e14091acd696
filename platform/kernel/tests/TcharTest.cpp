/*
 * Checks the text, number, formatting, path and file functions on 16-bit characters against exact
 * results, including what they leave in a buffer that is too small. Buffers are reused from check
 * to check, so a line may depend on the text or fill that an earlier one left behind.
 * FilesEnvironmentAndTime also needs TAVRINO_ROOT in the environment, naming a folder it can write
 * to, and moves and then deletes the file it creates there.
 */
#include <afx.h>
#include <tchar.h>
#include <gtest/gtest.h>

#include <string>

TEST(Tchar, CopyConcatenateAndMeasure) {
  TCHAR buf[32];
  _tcscpy(buf, _T("AT"));
  _tcscat(buf, _T("+CSQ"));
  EXPECT_EQ(_tcslen(buf), 6u);
  EXPECT_EQ(std::u16string(buf), u"AT+CSQ");
  // Takes two characters, "=?", and adds the terminator itself.
  _tcsncat(buf, _T("=?xyz"), 2);
  EXPECT_EQ(std::u16string(buf), u"AT+CSQ=?");
  TCHAR pad[6];
  _tcsncpy(pad, _T("ab"), 6);
  EXPECT_EQ(pad[1], u'b');
  // A source shorter than the count is padded with zeros up to the count.
  EXPECT_EQ(pad[5], 0);
  _tcsncpy(pad, _T("abcdefgh"), 6);
  EXPECT_EQ(pad[5], u'f');  // not terminated, as the original
  // Only a call with a limit may read pad now; _tcslen would run past its end.
  EXPECT_EQ(_tcsnlen(pad, 6), 6u);
  TCHAR* dup = _tcsdup(_T("copy"));
  EXPECT_EQ(std::u16string(dup), u"copy");
  // The copy comes from malloc, so the caller frees it.
  free(dup);
}

TEST(Tchar, BoundedCopiesRefuseOrTruncate) {
  TCHAR small[4];
  // The size comes from the array type: four units hold three characters and the terminator. Text
  // that does not fit gives ERANGE and empties the target, while _TRUNCATE keeps what fits and
  // reports STRUNCATE.
  EXPECT_EQ(_tcscpy_s(small, _T("abc")), 0);
  EXPECT_EQ(std::u16string(small), u"abc");
  EXPECT_EQ(_tcscpy_s(small, _T("abcd")), ERANGE);
  EXPECT_EQ(small[0], 0);
  EXPECT_EQ(_tcsncpy_s(small, _T("abcdef"), _TRUNCATE), STRUNCATE);
  EXPECT_EQ(std::u16string(small), u"abc");
  // A count that cuts the source is no error: two characters and a terminator fit, so the result
  // is 0.
  EXPECT_EQ(_tcsncpy_s(small, _T("abcdef"), 2), 0);
  EXPECT_EQ(std::u16string(small), u"ab");
  EXPECT_EQ(_tcscat_s(small, _T("c")), 0);
  EXPECT_EQ(std::u16string(small), u"abc");
  EXPECT_EQ(_tcscat_s(small, _T("d")), ERANGE);
  EXPECT_EQ(small[0], 0);
}

TEST(Tchar, CompareAndSearch) {
  EXPECT_LT(_tcscmp(_T("abc"), _T("abd")), 0);
  EXPECT_EQ(_tcscmp(_T("abc"), _T("abc")), 0);
  // Code units compare as unsigned values. Taken as signed 16-bit numbers, U+FF21 would be
  // negative and sort before "a".
  EXPECT_GT(_tcscmp(_T("\uFF21"), _T("a")), 0);
  EXPECT_EQ(_tcsncmp(_T("abcX"), _T("abcY"), 3), 0);
  EXPECT_EQ(_tcsicmp(_T("OK"), _T("ok")), 0);
  EXPECT_EQ(_tcsicmp(_T("\u0391\u0392"), _T("\u03b1\u03b2")), 0);
  // Case is folded before comparing; by plain value "a" (97) would come after "B" (66).
  EXPECT_LT(_tcsicmp(_T("a"), _T("B")), 0);
  EXPECT_EQ(_tcsnicmp(_T("+CMTI: x"), _T("+cmti: y"), 6), 0);
  const TCHAR* s = _T("+CPMS: \"SM\",1,20");
  EXPECT_EQ(_tcschr(s, u','), s + 11);
  EXPECT_EQ(_tcsrchr(s, u','), s + 13);
  EXPECT_EQ(_tcschr(s, u'#'), nullptr);
  // The terminator counts as part of the text, so searching for 0 finds the end and not null.
  EXPECT_EQ(_tcschr(s, 0), s + _tcslen(s));
  EXPECT_EQ(_tcsstr(s, _T("SM")), s + 8);
  EXPECT_EQ(_tcsstr(s, _T("ME")), nullptr);
  EXPECT_EQ(_tcsspn(_T("123abc"), _T("0123456789")), 3u);
  EXPECT_EQ(_tcscspn(_T("abc,def"), _T(",;")), 3u);
  // The earliest match in the text wins, whatever the order in the set: the colon at 5 comes
  // before the comma at 11.
  EXPECT_EQ(_tcspbrk(s, _T(",:")), s + 5);
  TCHAR buf[8];
  _tcscpy(buf, _T("x,y"));
  TCHAR* p = _tcschr(buf, u',');  // non-const in, non-const out
  *p = u';';
  EXPECT_EQ(std::u16string(buf), u"x;y");
  CString cs(u"a=b");
  EXPECT_EQ(_tcslen(cs), 3u);
  EXPECT_EQ(_tcschr((LPCTSTR)cs, u'='), cs.GetString() + 1);
}

TEST(Tchar, Tokenizes) {
  // An array and not a literal pointer, because the tokenizer writes terminators into the text.
  // Delimiters in a row count as one, so no empty tokens appear.
  TCHAR buf[] = u",,one, two,,three";
  std::vector<std::u16string> got;
  for (TCHAR* t = _tcstok(buf, _T(", ")); t; t = _tcstok(nullptr, _T(", "))) got.push_back(t);
  EXPECT_EQ(got, (std::vector<std::u16string>{u"one", u"two", u"three"}));
  TCHAR buf2[] = u"a;b";
  // ctx keeps the position between calls, where _tcstok keeps it out of the caller's sight.
  TCHAR* ctx = nullptr;
  EXPECT_EQ(std::u16string(_tcstok_s(buf2, _T(";"), &ctx)), u"a");
  EXPECT_EQ(std::u16string(_tcstok_s(nullptr, _T(";"), &ctx)), u"b");
  EXPECT_EQ(_tcstok_s(nullptr, _T(";"), &ctx), nullptr);
}

TEST(Tchar, ParsesNumbersWithOriginalWidths) {
  // Leading blanks and a sign are accepted, parsing stops at the first character that is not an
  // ASCII digit, and values out of range stop at the 32-bit limits. The Arabic digit U+0663
  // therefore ends "12".
  struct {
    const char16_t* text;
    int value;
  } ints[] = {{u"42", 42}, {u"  -17xyz", -17}, {u"+8", 8}, {u"", 0}, {u"abc", 0},
              {u"99999999999", INT32_MAX}, {u"-99999999999", INT32_MIN}, {u"12\u0663", 12}};
  for (auto& c : ints) {
    EXPECT_EQ(_ttoi(c.text), c.value) << (const char*)CStringA(c.text);
    EXPECT_EQ(_ttol(c.text), c.value);
  }
  EXPECT_EQ(_ttoi(nullptr), 0);
  EXPECT_EQ(_ttoi64(_T("-9000000000")), -9000000000LL);
  TCHAR* end;
  EXPECT_EQ(_tcstol(_T("0x1F,"), &end, 16), 31);
  EXPECT_EQ(*end, u',');
  EXPECT_EQ(_tcstol(_T("777"), nullptr, 8), 511);
  // The unsigned result has 32 bits even where the host's long has 64: -1 wraps to 4294967295, and
  // 4294967296 is held at that same maximum.
  EXPECT_EQ(_tcstoul(_T("4294967295"), nullptr, 10), 4294967295u);
  EXPECT_EQ(_tcstoul(_T("-1"), nullptr, 10), 4294967295u);
  EXPECT_EQ(_tcstoul(_T("4294967296"), nullptr, 10), 4294967295u);
  EXPECT_DOUBLE_EQ(_tcstod(_T("3.25e1 rest"), &end), 32.5);
  EXPECT_EQ(*end, u' ');
  EXPECT_DOUBLE_EQ(_ttof(_T("-0.5")), -0.5);
  const TCHAR* none = _T("zz");
  // With no digits to read, end is set back to the start, which tells "nothing parsed" from a real
  // 0.
  _tcstol(none, &end, 10);
  EXPECT_EQ(end, none);
}

TEST(Tchar, WritesNumbers) {
  TCHAR buf[40];
  EXPECT_EQ(std::u16string(_itot(-123, buf, 10)), u"-123");
  EXPECT_EQ(std::u16string(_itot(255, buf, 16)), u"ff");
  // Only radix 10 writes a minus sign; other radixes show the 32-bit pattern.
  EXPECT_EQ(std::u16string(_itot(-1, buf, 16)), u"ffffffff");
  EXPECT_EQ(std::u16string(_itot(5, buf, 2)), u"101");
  EXPECT_EQ(std::u16string(_ltot(0, buf, 10)), u"0");
  EXPECT_EQ(std::u16string(_ultot(4000000000u, buf, 10)), u"4000000000");
  EXPECT_EQ(std::u16string(_i64tot(-9000000000LL, buf, 10)), u"-9000000000");
  EXPECT_EQ(std::u16string(_ui64tot(~0ull, buf, 16)), u"ffffffffffffffff");
  // Room for two digits and the terminator, so 42 fits and 420 does not.
  TCHAR tiny[3];
  EXPECT_EQ(_itot_s(42, tiny, 10), 0);
  EXPECT_EQ(_itot_s(420, tiny, 10), ERANGE);
}

TEST(Tchar, PrintfFamily) {
  TCHAR buf[16];
  EXPECT_EQ(_stprintf(buf, _T("%s:%d"), _T("ok"), 5), 4);
  EXPECT_EQ(std::u16string(buf), u"ok:5");
  // 2.25 is exact in binary and lies halfway, so it rounds to the even digit, 2.2, and is then
  // padded with zeros to width 5.
  EXPECT_EQ(swprintf(buf, 16, u"%05.1f", 2.25), 5);
  EXPECT_EQ(std::u16string(buf), u"002.2");
  // Too small a size gives -1 but still leaves a terminated start: three digits and the end mark.
  EXPECT_EQ(swprintf(buf, 4, u"%d", 123456), -1);
  EXPECT_EQ(std::u16string(buf), u"123");

  // _sntprintf: terminated only when shorter than the count.
  TCHAR raw[8];
  // The fill shows which units a call touches: after four characters the fifth must still be "#",
  // not a terminator.
  std::fill(std::begin(raw), std::end(raw), u'#');
  EXPECT_EQ(_sntprintf(raw, 4, _T("%s"), _T("abcdef")), -1);
  EXPECT_EQ(std::u16string(raw, 5), u"abcd#");
  EXPECT_EQ(_sntprintf(raw, 4, _T("%s"), _T("abcd")), 4);
  EXPECT_EQ(_sntprintf(raw, 8, _T("%s"), _T("ab")), 2);
  EXPECT_EQ(std::u16string(raw), u"ab");

  // The _s forms always terminate. On overflow _stprintf_s empties the buffer, while _sntprintf_s
  // keeps the part that fits: 15 characters of the 16 units, or 3 with a count of 3.
  EXPECT_EQ(_stprintf_s(buf, _T("%d"), 42), 2);
  EXPECT_EQ(_stprintf_s(buf, _T("%s"), _T("far too long for it")), -1);
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(_sntprintf_s(buf, _TRUNCATE, _T("%s"), _T("far too long for it")), -1);
  EXPECT_EQ(std::u16string(buf), u"far too long fo");
  EXPECT_EQ(_sntprintf_s(buf, 3, _T("%s"), _T("abcdef")), -1);
  EXPECT_EQ(std::u16string(buf), u"abc");
  EXPECT_EQ(_sctprintf(_T("%s-%d"), _T("abc"), 10), 6);
}

TEST(Tchar, CharacterClassesAndCase) {
  EXPECT_TRUE(_istdigit(u'7'));
  EXPECT_FALSE(_istdigit(u'a'));
  EXPECT_TRUE(_istalpha(u'\u00e9'));
  EXPECT_TRUE(_istalpha(u'\u0416'));
  EXPECT_FALSE(_istalpha(u'-'));
  EXPECT_TRUE(_istspace(u' '));
  EXPECT_TRUE(_istspace(u'\t'));
  EXPECT_FALSE(_istspace(u'x'));
  EXPECT_TRUE(_istxdigit(u'F'));
  EXPECT_EQ(_totupper(u'\u03c9'), u'\u03a9');
  EXPECT_EQ(_totlower(u'Q'), u'q');
  EXPECT_EQ(_totupper(u'1'), u'1');
  // Each call changes s in place and works on the result of the one before, so the reversed text
  // is the lower-case one.
  TCHAR s[] = u"Mixed \u00fc";
  EXPECT_EQ(std::u16string(_tcsupr(s)), u"MIXED \u00dc");
  EXPECT_EQ(std::u16string(_tcslwr(s)), u"mixed \u00fc");
  EXPECT_EQ(std::u16string(_tcsrev(s)), u"\u00fc dexim");
}

TEST(Tchar, WideCharFunctionsOfLibcStayUsable) {
  EXPECT_EQ(wcslen(L"abc"), 3u);
  EXPECT_EQ(wcscmp(L"a", L"a"), 0);
  EXPECT_EQ(wcslen(u"abcd"), 4u);
}

TEST(Tchar, PathPartsSplitAndJoin) {
  // The drive keeps its colon, the folder its last separator and the extension its dot. Both kinds
  // of slash separate, only the last dot of the name starts the extension, and a dot in a folder
  // name is ignored.
  struct {
    const char16_t* path;
    const char16_t *drive, *dir, *fname, *ext;
  } cases[] = {
      {u"C:\\Program Files\\Dashpoint\\Dashpoint.exe", u"C:", u"\\Program Files\\Dashpoint\\", u"Dashpoint", u".exe"},
      {u"/data/K5702_Data/CoreData.db", u"", u"/data/K5702_Data/", u"CoreData", u".db"},
      {u"name.tar.gz", u"", u"", u"name.tar", u".gz"},
      {u"dir.d\\noext", u"", u"dir.d\\", u"noext", u""},
      {u"", u"", u"", u"", u""},
  };
  for (auto& c : cases) {
    TCHAR drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
    _tsplitpath(c.path, drive, dir, fname, ext);
    EXPECT_EQ(std::u16string(drive), c.drive);
    EXPECT_EQ(std::u16string(dir), c.dir);
    EXPECT_EQ(std::u16string(fname), c.fname);
    EXPECT_EQ(std::u16string(ext), c.ext);
  }
  TCHAR fname[4];
  // Null with size 0 skips a part. The name is cut to the three characters that fit, and the call
  // still returns 0.
  EXPECT_EQ(_tsplitpath_s(_T("x/longname.txt"), nullptr, 0, nullptr, 0, fname, 4, nullptr, 0), 0);
  EXPECT_EQ(std::u16string(fname), u"lon");
  TCHAR path[_MAX_PATH];
  // Adds the colon, the separator after the folder and the dot, none of which the parts contain.
  _tmakepath(path, _T("C"), _T("\\dir"), _T("file"), _T("txt"));
  EXPECT_EQ(std::u16string(path), u"C:\\dir\\file.txt");
}

TEST(Tchar, FilesEnvironmentAndTime) {
  std::string root = getenv("TAVRINO_ROOT");
  CString path(root.c_str());
  path += _T("\\tchar-file.txt");  // a system path with a backslash
  FILE* f = _tfopen(path, _T("wt"));
  ASSERT_NE(f, nullptr);
  // The result counts characters, not bytes: four here, though the file gets five bytes because
  // U+00E9 takes two in UTF-8.
  EXPECT_EQ(_ftprintf(f, _T("%s=%d\n"), _T("\u00e9"), 7), 4);
  fclose(f);
  std::string native = root + "/tchar-file.txt";
  // Reading through the native path shows that the backslash was taken as a folder separator and
  // not as part of the file name.
  f = fopen(native.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  char buf[16] = {};
  fread(buf, 1, sizeof buf - 1, f);
  fclose(f);
  EXPECT_STREQ(buf, "\xC3\xA9=7\n");
  CString moved(root.c_str());
  moved += _T("/tchar-moved.txt");
  EXPECT_EQ(_trename(path, moved), 0);
  EXPECT_EQ(_tremove(moved), 0);
  EXPECT_EQ(_tfopen(moved, _T("r")), nullptr);

  EXPECT_EQ(std::u16string(_tgetenv(_T("TAVRINO_ROOT"))), std::u16string(CString(root.c_str()).GetString()));
  EXPECT_EQ(_tgetenv(_T("TAV_SURELY_NOT_SET_ANYWHERE")), nullptr);
  EXPECT_NE(_tsetlocale(LC_ALL, nullptr), nullptr);

  struct tm t = {};
  t.tm_hour = 7;
  t.tm_min = 5;
  t.tm_sec = 9;
  TCHAR out[16];
  EXPECT_EQ(_tcsftime(out, 16, _T("%H:%M:%S"), &t), 8u);
  EXPECT_EQ(std::u16string(out), u"07:05:09");
  // Eight characters and a terminator do not fit in four units, so the result is 0.
  EXPECT_EQ(_tcsftime(out, 4, _T("%H:%M:%S"), &t), 0u);
}
