// CGlobalFunction: AT-answer tokenizers, quote helpers, the e-mail check and
// the 8-bit/UTF-8/UTF-16 conversions.
#include "GlobalFunction.h"

#include <string>
#include <vector>

namespace {

// One piece of the AT-answer splitter: the raw text and its trimmed form.
struct Piece {
  CString raw;
  CString trimmed;
};

// The pieces of TokenizeToArray, in order. A separator at the very start
// gives an empty piece and drops one character; the rest after the last
// separator is the last piece.
std::vector<Piece> Split(CString text, LPCTSTR sep, int dropPrefix) {
  std::vector<Piece> out;
  if (dropPrefix) {
    int colon = text.Find(u':');
    if (colon >= 0) text.Delete(0, colon + 1);
  }
  int sepLen = sep ? CString::StringLength(sep) : 0;
  // Without a separator nothing splits (a search for the empty text would
  // match at the start for ever).
  while (sepLen > 0) {
    int pos = text.Find(sep);
    if (pos == 0) {
      out.push_back({CString(), CString()});
      text.Delete(0, 1);
    } else if (pos > 0) {
      CString field = text.Left(pos);
      CString trimmed = field;
      trimmed.Trim();
      out.push_back({field, trimmed});
      text.Delete(0, pos + sepLen);
    } else {
      break;
    }
  }
  CString rest = text;
  rest.Trim();
  out.push_back({text, rest});
  return out;
}

int CountQuotes(const CString& s) {
  int n = 0;
  for (int i = 0; i < s.GetLength(); ++i)
    if (s[i] == u'"') ++n;
  return n;
}

// Converts through UTF-16 between two 8-bit code pages into at most size
// bytes, terminator included, cut at a character boundary. Each step is
// tried up to four times, as the original did.
void Convert8(UINT fromCp, UINT toCp, const char* in, char* out, size_t size) {
  if (!out || size == 0) return;
  out[0] = 0;
  if (!in) return;
  int wlen = 0;
  std::u16string wide;
  for (int attempt = 0; attempt < 4 && wlen <= 0; ++attempt) {
    wlen = MultiByteToWideChar(fromCp, 0, in, -1, nullptr, 0);
    if (wlen > 0) {
      wide.assign(wlen, u'\0');
      wlen = MultiByteToWideChar(fromCp, 0, in, -1, wide.data(), wlen);
    }
  }
  if (wlen <= 1) return;
  wide.resize(wlen - 1);  // without the terminator
  std::string narrow;
  int nlen = 0;
  for (int attempt = 0; attempt < 4 && nlen <= 0; ++attempt) {
    nlen = WideCharToMultiByte(toCp, 0, wide.data(), (int)wide.size(), nullptr, 0, nullptr, nullptr);
    if (nlen > 0) {
      narrow.assign(nlen, '\0');
      nlen = WideCharToMultiByte(toCp, 0, wide.data(), (int)wide.size(), narrow.data(), nlen, nullptr, nullptr);
    }
  }
  if (nlen <= 0) return;
  size_t n = (size_t)nlen;
  if (n > size - 1) {
    n = size - 1;
    // Do not end inside a UTF-8 sequence.
    while (n > 0 && ((unsigned char)narrow[n] & 0xC0) == 0x80) --n;
  }
  memcpy(out, narrow.data(), n);
  out[n] = 0;
}

}  // namespace

int CGlobalFunction::TokenizeToArray(CString strText, CStringArray& arr, LPCTSTR lpszSeparator, int bDropPrefix) {
  for (const Piece& p : Split(strText, lpszSeparator, bDropPrefix)) arr.Add(p.trimmed);
  return (int)arr.GetSize();
}

int CGlobalFunction::TokenizeToArray2(CString strText, CStringArray& arr, LPCTSTR lpszSeparator, int bDropPrefix) {
  // Pieces join while the pending field holds exactly one quote; the joined
  // text is kept as it stood between the quotes.
  CString pending;
  bool open = false;
  for (const Piece& p : Split(strText, lpszSeparator, bDropPrefix)) {
    if (open) {
      pending += lpszSeparator;
      pending += p.raw;
    } else {
      pending = p.raw;
    }
    open = CountQuotes(pending) == 1;
    if (!open) {
      pending.Trim();
      arr.Add(pending);
    }
  }
  // A quote never closed: the text is kept as the last field, not lost.
  if (open) {
    pending.Trim();
    arr.Add(pending);
  }
  return (int)arr.GetSize();
}

int CGlobalFunction::CommaTokenizeToArray(CString strText, CStringArray& arr) {
  return TokenizeToArray(strText, arr, _T(","), 1);
}

int CGlobalFunction::CommaTokenizeToArray2(CString strText, CStringArray& arr) {
  return TokenizeToArray2(strText, arr, _T(","), 1);
}

void CGlobalFunction::DeleteDoubleQuote(CString& str) {
  str = str.Mid(1);
  int close = str.Find(u'"');
  if (close < 0)
    str.Empty();
  else
    str = str.Left(close);
}

void CGlobalFunction::DeleteDoubleQuoteEx(CString& str) {
  if (str.IsEmpty() || str[0] != u'"') return;
  str = str.Mid(1);
  int close = str.Find(u'"', 1);
  if (close < 0)
    str.Empty();
  else
    str = str.Left(close);
}

int CGlobalFunction::CheckEmailFormat(CString strEmail) {
  strEmail.Trim();
  if (strEmail.IsEmpty()) return 1;  // the field is optional
  int at = strEmail.Find(u'@');
  if (at < 1) return 0;
  CString domain = strEmail.Mid(at + 1);
  int dot = domain.Find(u'.');
  return (dot > 0 && dot < domain.GetLength() - 1) ? 1 : 0;
}

void CGlobalFunction::UniToAnsi(const char* pszUtf8, char* pszAnsi) {
  // Without a size, the room the caller gave is taken to be what the input
  // needs; text that grows in conversion (invalid bytes) is cut to it.
  size_t size = pszUtf8 ? strlen(pszUtf8) + 1 : 1;
  Convert8(CP_UTF8, CP_ACP, pszUtf8, pszAnsi, size);
}

void CGlobalFunction::UniToAnsi(const char* pszUtf8, char* pszAnsi, unsigned long nSize) {
  Convert8(CP_UTF8, CP_ACP, pszUtf8, pszAnsi, nSize);
}

void CGlobalFunction::AnsiToUni(const char* pszAnsi, char* pszUtf8, unsigned long nSize) {
  if (!pszUtf8 || nSize == 0) return;
  memset(pszUtf8, 0, nSize);
  Convert8(CP_ACP, CP_UTF8, pszAnsi, pszUtf8, nSize);
}

int CGlobalFunction::UCS2toUTF8(const WCHAR* pszIn, int nCount, char* pszOut) {
  if (!pszOut) return 0;
  int n = 0;
  for (int i = 0; pszIn && i < nCount && pszIn[i]; ++i) {
    unsigned c = pszIn[i];
    if (c >= 0xD800 && c <= 0xDFFF) {
      if (c <= 0xDBFF && i + 1 < nCount && pszIn[i + 1] >= 0xDC00 && pszIn[i + 1] <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (pszIn[i + 1] - 0xDC00);
        ++i;
      } else {
        c = 0xFFFD;  // a lone surrogate has no UTF-8 form
      }
    }
    if (c < 0x80) {
      pszOut[n++] = (char)c;
    } else if (c < 0x800) {
      pszOut[n++] = (char)(0xC0 | (c >> 6));
      pszOut[n++] = (char)(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      pszOut[n++] = (char)(0xE0 | (c >> 12));
      pszOut[n++] = (char)(0x80 | ((c >> 6) & 0x3F));
      pszOut[n++] = (char)(0x80 | (c & 0x3F));
    } else {
      pszOut[n++] = (char)(0xF0 | (c >> 18));
      pszOut[n++] = (char)(0x80 | ((c >> 12) & 0x3F));
      pszOut[n++] = (char)(0x80 | ((c >> 6) & 0x3F));
      pszOut[n++] = (char)(0x80 | (c & 0x3F));
    }
  }
  pszOut[n] = 0;
  return n;
}

int CGlobalFunction::UTF8toUCS2(const char* pszIn, WCHAR* pszOut) {
  if (!pszIn || !pszOut) return 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(pszIn);
  int n = 0;
  while (*p) {
    unsigned c = *p;
    int tail = c < 0x80 ? 0 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
    unsigned v = tail == 0 ? c : tail == 1 ? (c & 0x1F) : tail == 2 ? (c & 0x0F) : (c & 0x07);
    ++p;
    // A sequence cut by the terminator ends the input there.
    int got = 0;
    while (got < tail && *p) {
      v = (v << 6) | (*p & 0x3F);
      ++p;
      ++got;
    }
    if (got < tail) break;
    if (v >= 0x10000 && v <= 0x10FFFF) {
      v -= 0x10000;
      pszOut[n++] = (WCHAR)(0xD800 + (v >> 10));
      pszOut[n++] = (WCHAR)(0xDC00 + (v & 0x3FF));
    } else {
      pszOut[n++] = (WCHAR)(v > 0xFFFF ? 0xFFFD : v);
    }
  }
  return n;
}
