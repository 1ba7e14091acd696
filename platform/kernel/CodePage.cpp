// Conversions between 8-bit code pages and UTF-16, and the wide C-string
// helpers of the Win32 API. UTF-8 (the ANSI code page here) is converted by
// hand; other code pages go through iconv.
#include <windows.h>

#include <errno.h>
#include <iconv.h>

#include <cstdio>
#include <string>

namespace {

// The symbolic page numbers all stand for UTF-8 on this platform. A page accepted here bypasses
// iconv, so the conversion functions and GetCPInfo test it before they consult any other table.
bool IsUtf8Page(UINT cp) {
  return cp == CP_ACP || cp == CP_THREAD_ACP || cp == CP_OEMCP || cp == CP_MACCP || cp == CP_UTF8;
}

// Decodes UTF-8 into UTF-16. Each maximal invalid subpart becomes one U+FFFD;
// returns false on the first invalid sequence when strict.
bool Utf8ToUtf16(const unsigned char* s, size_t n, std::u16string& out, bool strict) {
  size_t i = 0;
  while (i < n) {
    unsigned c = s[i];
    if (c < 0x80) {
      out.push_back((char16_t)c);
      ++i;
      continue;
    }
    int need = 0;
    // These bounds apply to the first continuation byte alone; later ones may take the whole range
    // 0x80 to 0xBF. Narrowing that single byte is enough to reject overlong forms, surrogates and
    // values above U+10FFFF.
    unsigned lo = 0x80, hi = 0xBF;
    unsigned cp = 0;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII. They fall
    // to the last branch together with stray continuation bytes and 0xF5 upwards.
    if (c >= 0xC2 && c <= 0xDF) {
      need = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      need = 2;
      cp = c & 0x0F;
      // After 0xE0 a byte below 0xA0 would encode a value under U+0800, which has a shorter form.
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;  // no encoded surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      need = 3;
      cp = c & 0x07;
      // After 0xF0 the value must reach U+10000, and after 0xF4 it must not pass U+10FFFF.
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      if (strict) return false;
      out.push_back(0xFFFD);
      // Only the bad byte is consumed, so the next byte gets its own chance to start a sequence.
      ++i;
      continue;
    }
    size_t j = i + 1;
    int got = 0;
    while (got < need && j < n) {
      unsigned b = s[j];
      unsigned l = got == 0 ? lo : 0x80, h = got == 0 ? hi : 0xBF;
      if (b < l || b > h) break;
      // Each continuation byte adds six bits. For E2 82 AC, cp goes from 0x2 to 0x82 and then to
      // 0x20AC.
      cp = (cp << 6) | (b & 0x3F);
      ++j;
      ++got;
    }
    // The sequence was cut short by the end of input or by an unfit byte. Decoding resumes at that
    // byte instead of after it, so E2 82 41 gives one U+FFFD and then the letter A.
    if (got < need) {
      if (strict) return false;
      out.push_back(0xFFFD);
      i = j;
      continue;
    }
    // Values beyond 16 bits are split into a surrogate pair. U+1F600 leaves 0xF600 after the
    // subtraction; its upper ten bits, 0x3D, give D83D and its lower ten, 0x200, give DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back((char16_t)(0xD800 + (cp >> 10)));
      out.push_back((char16_t)(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back((char16_t)cp);
    }
    i = j;
  }
  return true;
}

// Encodes UTF-16 as UTF-8; surrogate pairs give four bytes, a lone surrogate
// gives U+FFFD (or failure when strict).
bool Utf16ToUtf8(const char16_t* s, size_t n, std::string& out, bool strict, bool* usedDefault) {
  for (size_t i = 0; i < n; ++i) {
    unsigned c = s[i];
    if (c >= 0xD800 && c <= 0xDFFF) {
      // The test of i + 1 against n comes first because the input is counted and may end right
      // after a high surrogate.
      if (c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
        // The reverse of the split in Utf8ToUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200, or
        // U+1F600. The extra increment consumes the low half, which would otherwise be taken for a
        // lone surrogate.
        c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
        ++i;
      } else {
        if (strict) return false;
        if (usedDefault) *usedDefault = true;
        c = 0xFFFD;
      }
    }
    // From here c is a whole code point and no longer a surrogate, so the size tests alone choose
    // the length. For U+00E9, 0xE9 >> 6 is 3 and the low six bits are 0x29, which gives C3 A9.
    if (c < 0x80) {
      out.push_back((char)c);
    } else if (c < 0x800) {
      out.push_back((char)(0xC0 | (c >> 6)));
      out.push_back((char)(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back((char)(0xE0 | (c >> 12)));
      out.push_back((char)(0x80 | ((c >> 6) & 0x3F)));
      out.push_back((char)(0x80 | (c & 0x3F)));
    } else {
      out.push_back((char)(0xF0 | (c >> 18)));
      out.push_back((char)(0x80 | ((c >> 12) & 0x3F)));
      out.push_back((char)(0x80 | ((c >> 6) & 0x3F)));
      out.push_back((char)(0x80 | (c & 0x3F)));
    }
  }
  return true;
}

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
// Naming the byte order keeps iconv from adding a byte order mark, and makes its units the same as
// char16_t in memory.
const char kUtf16Name[] = "UTF-16LE";
#else
const char kUtf16Name[] = "UTF-16BE";
#endif

// Builds the name under which iconv is asked for a page. 28605 becomes ISO-8859-15 (28605 -
// 28590), and 1252 becomes CP1252. The result is not checked here; an unknown number still gets a
// name, and iconv_open then refuses it.
std::string IconvName(UINT cp) {
  char buf[32];
  if (cp >= 28591 && cp <= 28606) {
    snprintf(buf, sizeof buf, "ISO-8859-%u", cp - 28590);
    return buf;
  }
  // These pages need a name that does not follow the CP pattern used below.
  switch (cp) {
    case 20127: return "ASCII";
    case 20866: return "KOI8-R";
    case 21866: return "KOI8-U";
    case 50220: return "ISO-2022-JP";
    case 51932: return "EUC-JP";
    case 51949: return "EUC-KR";
    case 54936: return "GB18030";
    case 65000: return "UTF-7";
    case 950: return "BIG5";
    default: break;
  }
  snprintf(buf, sizeof buf, "CP%u", cp);
  return buf;
}

// Owns an iconv descriptor for the length of one conversion, so every return path closes it and no
// shift state carries over to the next call.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : h_(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(h_);
  }
  // iconv_open reports failure with the value -1, not with null.
  bool ok() const { return h_ != (iconv_t)-1; }
  iconv_t get() const { return h_; }

 private:
  iconv_t h_;
};

// A code page to UTF-16. An undecodable byte becomes U+FFFD (or failure).
bool PageToUtf16(UINT cp, const char* s, size_t n, std::u16string& out, bool strict, bool& badPage) {
  // The temporary name string lives until the end of this statement, which is long enough because
  // the constructor uses it at once.
  Iconv cd(kUtf16Name, IconvName(cp).c_str());
  if (!cd.ok()) {
    // badPage separates an unknown page from undecodable text, since both make the function return
    // false.
    badPage = true;
    return false;
  }
  char* in = const_cast<char*>(s);
  size_t inLeft = n;
  char16_t buf[256];
  while (inLeft > 0) {
    char* o = reinterpret_cast<char*>(buf);
    size_t oLeft = sizeof buf;
    size_t r = iconv(cd.get(), &in, &inLeft, &o, &oLeft);
    // The output is kept before the result is looked at, because iconv may have converted many
    // characters before it stopped. o points just past the last one written.
    out.append(buf, (reinterpret_cast<char16_t*>(o) - buf));
    if (r == (size_t)-1) {
      // A full buffer is no error in the text. iconv has already advanced in and inLeft, so the
      // loop goes on with an empty buffer.
      if (errno == E2BIG) continue;
      if (strict) return false;
      out.push_back(0xFFFD);
      // One byte is given up for each error. This also ends the loop for a character cut off at
      // the end of the input, which iconv would otherwise refuse again and again.
      ++in;
      --inLeft;
      // Null arguments return the descriptor to its initial state, so the failed sequence cannot
      // affect the bytes that follow.
      iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
    }
  }
  return true;
}

// UTF-16 to a code page. A character without a form in the page becomes the
// default character.
bool Utf16ToPage(UINT cp, const char16_t* s, size_t n, std::string& out, const char* defChar,
                 bool* usedDefault, bool& badPage) {
  Iconv cd(IconvName(cp).c_str(), kUtf16Name);
  if (!cd.ok()) {
    badPage = true;
    return false;
  }
  // The default is appended as it stands, without passing through iconv, so its bytes must already
  // be in the target page. Null and the empty string both select a question mark.
  const char* def = defChar && *defChar ? defChar : "?";
  char* in = reinterpret_cast<char*>(const_cast<char16_t*>(s));
  // iconv counts bytes, and each UTF-16 unit has two.
  size_t inLeft = n * 2;
  char buf[512];
  while (inLeft > 0) {
    char* o = buf;
    size_t oLeft = sizeof buf;
    size_t r = iconv(cd.get(), &in, &inLeft, &o, &oLeft);
    out.append(buf, o - buf);
    if (r == (size_t)-1) {
      if (errno == E2BIG) continue;
      out.append(def);
      if (usedDefault) *usedDefault = true;
      // A surrogate pair is one character and must yield one default, so both halves are skipped
      // together. Without this the second half would fail alone and add another default.
      size_t skip = 2;
      char16_t u;
      // in is a char pointer, so the unit is copied out instead of being read through a cast
      // pointer.
      memcpy(&u, in, 2);
      if (u >= 0xD800 && u <= 0xDBFF && inLeft >= 4) {
        char16_t u2;
        memcpy(&u2, in + 2, 2);
        if (u2 >= 0xDC00 && u2 <= 0xDFFF) skip = 4;
      }
      if (skip > inLeft) skip = inLeft;
      in += skip;
      inLeft -= skip;
      iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
    }
  }
  // Flush a stateful encoding's shift sequence.
  char* o = buf;
  size_t oLeft = sizeof buf;
  // With null input iconv writes only what is needed to return to the initial state, which is
  // nothing for pages without shift states.
  iconv(cd.get(), nullptr, nullptr, &o, &oLeft);
  out.append(buf, o - buf);
  return true;
}

// Counts units before the terminator. The string must not be null; callers test for that first.
template <class C>
size_t Len(const C* s) {
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}

}  // namespace

// Converts the whole input into a temporary string before it touches the caller's buffer. A size
// query and the real call therefore give the same count, and a buffer that is too small is left
// unwritten.
extern "C" int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                                   LPWSTR lpWideCharStr, int cchWideChar) {
  // -1 is the only negative input length with a meaning. Source and destination may not be the
  // same pointer.
  if (!lpMultiByteStr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
      (cchWideChar > 0 && !lpWideCharStr) || (void*)lpMultiByteStr == (void*)lpWideCharStr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // With -1 the terminator is converted and counted too, so "abc" gives 4. With an explicit length
  // no terminator is added: "abc" with length 3 gives 3 and an unterminated result.
  size_t n = cbMultiByte == -1 ? strlen(lpMultiByteStr) + 1 : (size_t)cbMultiByte;
  bool strict = (dwFlags & MB_ERR_INVALID_CHARS) != 0;
  std::u16string out;
  bool ok;
  if (IsUtf8Page(CodePage)) {
    // Only a caller that names CP_UTF8 is held to the flags valid for it. For the symbolic pages
    // other flags are ignored.
    if (CodePage == CP_UTF8 && (dwFlags & ~(DWORD)MB_ERR_INVALID_CHARS)) {
      SetLastError(ERROR_INVALID_FLAGS);
      return 0;
    }
    ok = Utf8ToUtf16(reinterpret_cast<const unsigned char*>(lpMultiByteStr), n, out, strict);
  } else {
    bool badPage = false;
    ok = PageToUtf16(CodePage, lpMultiByteStr, n, out, strict, badPage);
    // Must be tested before ok, which is false in this case as well and would lead to the wrong
    // error code.
    if (badPage) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
  }
  if (!ok) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  if (cchWideChar == 0) return (int)out.size();
  if (out.size() > (size_t)cchWideChar) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  memcpy(lpWideCharStr, out.data(), out.size() * sizeof(char16_t));
  return (int)out.size();
}

// Follows the same scheme as MultiByteToWideChar: validate, convert into a temporary string, then
// report the size or copy.
extern "C" int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                                   LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                                   LPBOOL lpUsedDefaultChar) {
  if (!lpWideCharStr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
      (cbMultiByte > 0 && !lpMultiByteStr) || (void*)lpMultiByteStr == (void*)lpWideCharStr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t n = cchWideChar == -1 ? Len(lpWideCharStr) + 1 : (size_t)cchWideChar;
  bool used = false;
  std::string out;
  bool ok;
  if (IsUtf8Page(CodePage)) {
    // Explicit UTF-8 refuses default characters, as on the original system;
    // CP_ACP accepts them because callers wrote for an 8-bit ANSI page.
    if (CodePage == CP_UTF8 && (lpDefaultChar || lpUsedDefaultChar)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    ok = Utf16ToUtf8(lpWideCharStr, n, out, (dwFlags & WC_ERR_INVALID_CHARS) != 0, &used);
    if (!ok) {
      SetLastError(ERROR_NO_UNICODE_TRANSLATION);
      return 0;
    }
  } else {
    bool badPage = false;
    ok = Utf16ToPage(CodePage, lpWideCharStr, n, out, lpDefaultChar, &used, badPage);
    // Utf16ToPage replaces what it cannot encode, so it returns false only when the page is
    // unknown.
    if (!ok) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
  }
  // Stored before the size checks, so a pure size query also learns whether a default was needed.
  if (lpUsedDefaultChar) *lpUsedDefaultChar = used ? TRUE : FALSE;
  if (cbMultiByte == 0) return (int)out.size();
  if (out.size() > (size_t)cbMultiByte) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  memcpy(lpMultiByteStr, out.data(), out.size());
  return (int)out.size();
}

// Returns the real page number and not a symbolic one, in line with IsUtf8Page.
extern "C" UINT GetACP() { return CP_UTF8; }
extern "C" UINT GetOEMCP() { return CP_UTF8; }

extern "C" BOOL IsValidCodePage(UINT CodePage) {
  if (CodePage == CP_UTF8) return TRUE;
  if (CodePage == CP_ACP || CodePage == CP_OEMCP || CodePage == CP_THREAD_ACP || CodePage == CP_MACCP)
    return FALSE;  // symbolic values, not code pages
  // Opening a descriptor is the test itself, so the answer depends on the converters iconv has
  // available.
  Iconv cd(kUtf16Name, IconvName(CodePage).c_str());
  return cd.ok() ? TRUE : FALSE;
}

namespace {
// Lead-byte ranges of the double-byte code pages, as pairs ending in 0,0.
const BYTE* LeadRanges(UINT cp) {
  static const BYTE k932[] = {0x81, 0x9F, 0xE0, 0xFC, 0, 0};
  static const BYTE kDbcs[] = {0x81, 0xFE, 0, 0};
  switch (cp) {
    case 932: return k932;
    case 936:
    case 949:
    case 950:
    case 1361: return kDbcs;
    default: return nullptr;
  }
}
}  // namespace

extern "C" BOOL GetCPInfo(UINT CodePage, LPCPINFO lpCPInfo) {
  // The symbolic numbers are accepted through IsUtf8Page, although IsValidCodePage rejects most of
  // them.
  if (!lpCPInfo || (!IsUtf8Page(CodePage) && !IsValidCodePage(CodePage))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  memset(lpCPInfo, 0, sizeof *lpCPInfo);
  lpCPInfo->DefaultChar[0] = '?';
  if (IsUtf8Page(CodePage)) {
    lpCPInfo->MaxCharSize = 4;
    return TRUE;
  }
  const BYTE* r = LeadRanges(CodePage);
  lpCPInfo->MaxCharSize = r ? 2 : 1;
  // Copies the ranges as a flat run of low and high bounds up to the first zero. The memset above
  // supplies the closing zeros, and the limit keeps the last two entries free for them.
  for (int i = 0; r && r[i] && i < MAX_LEADBYTES - 2; ++i) lpCPInfo->LeadByte[i] = r[i];
  return TRUE;
}

extern "C" BOOL IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar) {
  const BYTE* r = IsUtf8Page(CodePage) ? nullptr : LeadRanges(CodePage);
  // Steps through one low and high pair at a time until the zero pair. Pages without ranges have a
  // null r and skip the loop.
  for (; r && r[0]; r += 2)
    if (TestChar >= r[0] && TestChar <= r[1]) return TRUE;
  return FALSE;
}

// UTF-8 is not a double-byte code page: no byte is a lead byte.
extern "C" BOOL IsDBCSLeadByte(BYTE TestChar) { return IsDBCSLeadByteEx(CP_ACP, TestChar); }

// ---- case mapping and character classes ----

namespace tav {

// Maps one unit to one unit by arithmetic on ranges, so a string never changes length and can be
// converted in place. Units outside the listed ranges, surrogates among them, come back unchanged.
char16_t ToUpper16(char16_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') ? char16_t(c - 32) : c;
  if (c < 0x100) {
    // 0xF7 is the division sign, which lies among the letters but has no case. ToLower16 leaves
    // out the multiplication sign 0xD7 for the same reason.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return char16_t(c - 32);
    // The capital of this letter lies outside Latin-1, so the distance of 32 does not hold.
    if (c == 0xFF) return 0x178;
    return c;
  }
  if (c < 0x180) {
    // In these runs the capital is even and the small letter is the next odd value: 0x101 gives
    // 0x100. From 0x139 to 0x148 the parity is reversed, so 0x13A gives 0x139.
    if (c <= 0x12F || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
      return (c & 1) ? char16_t(c - 1) : c;
    if (c == 0x131) return u'I';
    if (c >= 0x139 && c <= 0x148) return (c & 1) ? c : char16_t(c - 1);
    if (c == 0x17A || c == 0x17C || c == 0x17E) return char16_t(c - 1);
    return c;
  }
  if (c >= 0x370 && c < 0x400) {
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return char16_t(c - 37);
    // Final sigma shares its capital with the ordinary small sigma. Lowering 0x3A3 gives 0x3C3, so
    // this mapping does not survive a round trip.
    if (c == 0x3C2) return 0x3A3;
    if (c >= 0x3B1 && c <= 0x3CB) return char16_t(c - 32);
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return char16_t(c - 63);
    return c;
  }
  if (c >= 0x400 && c < 0x530) {
    if (c >= 0x430 && c <= 0x44F) return char16_t(c - 32);
    if (c >= 0x450 && c <= 0x45F) return char16_t(c - 80);
    if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F))
      return (c & 1) ? char16_t(c - 1) : c;
    // Capitals are odd in this run, unlike its neighbours: 0x4C2 gives 0x4C1.
    if (c >= 0x4C1 && c <= 0x4CE) return (c & 1) ? c : char16_t(c - 1);
    if (c == 0x4CF) return 0x4C0;
    return c;
  }
  if (c >= 0x561 && c <= 0x586) return char16_t(c - 48);
  // The gap from 0x1E96 to 0x1E9F does not follow the pair pattern; IsAlpha16 lists it separately.
  if ((c >= 0x1E00 && c <= 0x1E95) || (c >= 0x1EA0 && c <= 0x1EFF)) return (c & 1) ? char16_t(c - 1) : c;
  if (c >= 0xFF41 && c <= 0xFF5A) return char16_t(c - 32);
  return c;
}

// Mirrors ToUpper16 range by range, so a change to one usually needs the matching change in the
// other. lstrcmpiW and IsCharUpperW depend on it.
char16_t ToLower16(char16_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? char16_t(c + 32) : c;
  if (c < 0x100) return (c >= 0xC0 && c <= 0xDE && c != 0xD7) ? char16_t(c + 32) : c;
  if (c < 0x180) {
    if (c <= 0x12F || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
      return (c & 1) ? c : char16_t(c + 1);
    if (c == 0x130) return u'i';
    if (c >= 0x139 && c <= 0x148) return (c & 1) ? char16_t(c + 1) : c;
    if (c == 0x178) return 0xFF;
    if (c == 0x179 || c == 0x17B || c == 0x17D) return char16_t(c + 1);
    return c;
  }
  if (c >= 0x370 && c < 0x400) {
    if (c == 0x386) return 0x3AC;
    if (c >= 0x388 && c <= 0x38A) return char16_t(c + 37);
    if (c == 0x38C) return 0x3CC;
    if (c == 0x38E || c == 0x38F) return char16_t(c + 63);
    // 0x3A2 is skipped because no letter is assigned there.
    if ((c >= 0x391 && c <= 0x3A1) || (c >= 0x3A3 && c <= 0x3AB)) return char16_t(c + 32);
    return c;
  }
  if (c >= 0x400 && c < 0x530) {
    if (c <= 0x40F) return char16_t(c + 80);
    if (c >= 0x410 && c <= 0x42F) return char16_t(c + 32);
    if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F))
      return (c & 1) ? c : char16_t(c + 1);
    if (c == 0x4C0) return 0x4CF;
    if (c >= 0x4C1 && c <= 0x4CE) return (c & 1) ? char16_t(c + 1) : c;
    return c;
  }
  if (c >= 0x531 && c <= 0x556) return char16_t(c + 48);
  if ((c >= 0x1E00 && c <= 0x1E95) || (c >= 0x1EA0 && c <= 0x1EFF)) return (c & 1) ? c : char16_t(c + 1);
  if (c >= 0xFF21 && c <= 0xFF3A) return char16_t(c + 32);
  return c;
}

bool IsSpace16(char16_t c) {
  return c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

bool IsDigit16(char16_t c) { return c >= '0' && c <= '9'; }

bool IsAlpha16(char16_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  // Whatever has another case is a letter. The list below adds letters that the two mappings leave
  // unchanged, such as 0xDF, and scripts without case.
  if (ToUpper16(c) != c || ToLower16(c) != c) return true;
  return c == 0xAA || c == 0xBA || c == 0xDF || c == 0x138 || c == 0x149 || c == 0x17F || c == 0x390 ||
         c == 0x3B0 || (c >= 0x5D0 && c <= 0x5EA) || (c >= 0x620 && c <= 0x64A) ||
         (c >= 0xE01 && c <= 0xE30) || (c >= 0x1E96 && c <= 0x1E9F) || (c >= 0x3041 && c <= 0x30FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF);
}

}  // namespace tav

// ---- lstr* ----

extern "C" int lstrlenW(LPCWSTR s) { return s ? (int)Len(s) : 0; }
extern "C" int lstrlenA(LPCSTR s) { return s ? (int)strlen(s) : 0; }

extern "C" LPWSTR lstrcpyW(LPWSTR d, LPCWSTR s) {
  if (!d || !s) return nullptr;
  size_t n = Len(s);
  // memmove allows the two strings to overlap, and the extra unit carries the terminator.
  memmove(d, s, (n + 1) * sizeof(WCHAR));
  return d;
}
extern "C" LPSTR lstrcpyA(LPSTR d, LPCSTR s) {
  if (!d || !s) return nullptr;
  memmove(d, s, strlen(s) + 1);
  return d;
}

// Copies at most iMaxLength - 1 characters and always terminates.
extern "C" LPWSTR lstrcpynW(LPWSTR d, LPCWSTR s, int iMaxLength) {
  if (!d || !s) return nullptr;
  // There is no room even for a terminator, so d is returned untouched.
  if (iMaxLength <= 0) return d;
  int i = 0;
  for (; i < iMaxLength - 1 && s[i]; ++i) d[i] = s[i];
  d[i] = 0;
  return d;
}
// The limit counts bytes including the terminator: "hello" with a limit of 4 gives "hel".
extern "C" LPSTR lstrcpynA(LPSTR d, LPCSTR s, int iMaxLength) {
  if (!d || !s) return nullptr;
  if (iMaxLength <= 0) return d;
  int i = 0;
  for (; i < iMaxLength - 1 && s[i]; ++i) d[i] = s[i];
  d[i] = 0;
  return d;
}

extern "C" LPWSTR lstrcatW(LPWSTR d, LPCWSTR s) {
  if (!d || !s) return nullptr;
  // d must already be terminated and have room for both strings, as no size is passed.
  lstrcpyW(d + Len(d), s);
  return d;
}
extern "C" LPSTR lstrcatA(LPSTR d, LPCSTR s) {
  if (!d || !s) return nullptr;
  strcat(d, s);
  return d;
}

namespace {
// Compares the folded values of two terminated strings. A null pointer sorts before any string and
// equals another null. A prefix sorts first, because its terminator is less than the other
// string's next unit: "ab" against "abc" gives -1.
template <class C, class F>
int CompareZ(const C* a, const C* b, F fold) {
  if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
  for (;; ++a, ++b) {
    auto x = fold(*a), y = fold(*b);
    if (x != y) return x < y ? -1 : 1;
    if (!x) return 0;
  }
}
}  // namespace

extern "C" int lstrcmpW(LPCWSTR a, LPCWSTR b) {
  return CompareZ(a, b, [](char16_t c) { return (unsigned)c; });
}
extern "C" int lstrcmpiW(LPCWSTR a, LPCWSTR b) {
  return CompareZ(a, b, [](char16_t c) { return (unsigned)tav::ToLower16(c); });
}
// The cast to unsigned char puts bytes from 0x80 up after ASCII even where char is signed.
extern "C" int lstrcmpA(LPCSTR a, LPCSTR b) {
  return CompareZ(a, b, [](char c) { return (unsigned)(unsigned char)c; });
}
// Only ASCII letters are folded; the bytes of longer UTF-8 sequences are compared as they are.
extern "C" int lstrcmpiA(LPCSTR a, LPCSTR b) {
  return CompareZ(a, b, [](char c) {
    unsigned u = (unsigned char)c;
    return (u >= 'A' && u <= 'Z') ? u + 32 : u;
  });
}

// ---- Char* ----

extern "C" DWORD CharUpperBuffW(LPWSTR s, DWORD n) {
  if (!s) return 0;
  // The count alone ends the loop, so embedded zeros are passed over.
  for (DWORD i = 0; i < n; ++i) s[i] = tav::ToUpper16(s[i]);
  return n;
}
extern "C" DWORD CharLowerBuffW(LPWSTR s, DWORD n) {
  if (!s) return 0;
  for (DWORD i = 0; i < n; ++i) s[i] = tav::ToLower16(s[i]);
  return n;
}

extern "C" LPWSTR CharUpperW(LPWSTR s) {
  // A value that fits in 16 bits is a character and not an address; it is mapped and returned in
  // the same form. 0x61 gives 0x41, and null takes this path too and stays null.
  if (((uintptr_t)s >> 16) == 0) return (LPWSTR)(uintptr_t)tav::ToUpper16((char16_t)(uintptr_t)s);
  CharUpperBuffW(s, (DWORD)Len(s));
  return s;
}
extern "C" LPWSTR CharLowerW(LPWSTR s) {
  if (((uintptr_t)s >> 16) == 0) return (LPWSTR)(uintptr_t)tav::ToLower16((char16_t)(uintptr_t)s);
  CharLowerBuffW(s, (DWORD)Len(s));
  return s;
}

// A surrogate pair is one character.
extern "C" LPWSTR CharNextW(LPCWSTR s) {
  // Stays on the terminator, so repeated calls cannot run past the end.
  if (!s || !*s) return const_cast<LPWSTR>(s);
  // s[0] is not zero here, so s[1] is at worst the terminator and may be read.
  if (s[0] >= 0xD800 && s[0] <= 0xDBFF && s[1] >= 0xDC00 && s[1] <= 0xDFFF) return const_cast<LPWSTR>(s + 2);
  return const_cast<LPWSTR>(s + 1);
}
extern "C" LPWSTR CharPrevW(LPCWSTR start, LPCWSTR cur) {
  if (!start || !cur || cur <= start) return const_cast<LPWSTR>(start);
  const WCHAR* p = cur - 1;
  // p > start is tested first so that p[-1] is never read from before the string.
  if (p > start && p[0] >= 0xDC00 && p[0] <= 0xDFFF && p[-1] >= 0xD800 && p[-1] <= 0xDBFF) --p;
  return const_cast<LPWSTR>(p);
}
// Steps over one whole UTF-8 sequence.
extern "C" LPSTR CharNextA(LPCSTR s) {
  if (!s || !*s) return const_cast<LPSTR>(s);
  // Continuation bytes have the form 10xxxxxx. The terminator does not, so it stops the loop.
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s) + 1;
  while ((*p & 0xC0) == 0x80) ++p;
  return const_cast<LPSTR>(reinterpret_cast<const char*>(p));
}

extern "C" BOOL IsCharAlphaW(WCHAR ch) { return tav::IsAlpha16(ch) ? TRUE : FALSE; }
extern "C" BOOL IsCharAlphaNumericW(WCHAR ch) { return (tav::IsAlpha16(ch) || tav::IsDigit16(ch)) ? TRUE : FALSE; }
// A character counts as upper case when lowering changes it, so one without case is neither upper
// nor lower.
extern "C" BOOL IsCharUpperW(WCHAR ch) { return tav::ToLower16(ch) != ch ? TRUE : FALSE; }
extern "C" BOOL IsCharLowerW(WCHAR ch) { return tav::ToUpper16(ch) != ch ? TRUE : FALSE; }
