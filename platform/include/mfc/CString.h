// CString: the MFC string class. CStringW (= CString) holds UTF-16 text
// (char16_t); CStringA holds 8-bit text in the ANSI code page (UTF-8).
// Constructing one from the other converts through the ANSI code page.
//
// Buffer access: GetBuffer(n) gives room for n characters plus a terminator;
// until ReleaseBuffer the length reads as the larger of the old length and n.
// ReleaseBuffer(-1) takes the length up to the first zero.
//
// Format/AppendFormat/FormatV follow win/format.h. A CString cannot be passed
// through "..." (the build rejects it): pass (LPCTSTR)s or s.GetString().
#pragma once

#include <cstdarg>
#include <functional>
#include <iosfwd>
#include <string>
#include <type_traits>

#include "../win/types.h"

template <typename BaseType>
class CStringT;

namespace tav {
template <typename T>
struct OtherChar;
template <>
struct OtherChar<char16_t> {
  using type = char;
};
template <>
struct OtherChar<char> {
  using type = char16_t;
};
}  // namespace tav

template <typename BaseType>
class TAVAPI CStringT {
 public:
  typedef BaseType XCHAR;
  typedef BaseType* PXSTR;
  typedef const BaseType* PCXSTR;
  typedef typename tav::OtherChar<BaseType>::type YCHAR;
  typedef YCHAR* PYSTR;
  typedef const YCHAR* PCYSTR;

  CStringT() noexcept {}
  CStringT(const CStringT& s) : m_s(s.m_s) {}
  CStringT(CStringT&& s) noexcept : m_s(std::move(s.m_s)) {}
  // A pointer made with MAKEINTRESOURCE loads that string resource.
  CStringT(PCXSTR psz);
  CStringT(PCYSTR psz);
  CStringT(const CStringT<YCHAR>& s);
  explicit CStringT(const unsigned char* psz) : CStringT(reinterpret_cast<const char*>(psz)) {}
  CStringT(PCXSTR pch, int nLength);
  CStringT(PCYSTR pch, int nLength);
  explicit CStringT(XCHAR ch, int nRepeat = 1);
  explicit CStringT(YCHAR ch, int nRepeat = 1);
  explicit CStringT(const std::basic_string<XCHAR>& s) : m_s(s) {}
  ~CStringT() {}

  CStringT& operator=(const CStringT& s) {
    m_s = s.m_s;
    return *this;
  }
  CStringT& operator=(CStringT&& s) noexcept {
    m_s = std::move(s.m_s);
    return *this;
  }
  CStringT& operator=(PCXSTR psz);
  CStringT& operator=(PCYSTR psz);
  CStringT& operator=(const CStringT<YCHAR>& s);
  CStringT& operator=(XCHAR ch);
  CStringT& operator=(YCHAR ch);
  CStringT& operator=(const unsigned char* psz) { return *this = reinterpret_cast<const char*>(psz); }

  CStringT& operator+=(const CStringT& s) {
    m_s += s.m_s;
    return *this;
  }
  CStringT& operator+=(PCXSTR psz);
  CStringT& operator+=(PCYSTR psz);
  CStringT& operator+=(const CStringT<YCHAR>& s);
  CStringT& operator+=(XCHAR ch) {
    m_s.push_back(ch);
    return *this;
  }
  CStringT& operator+=(YCHAR ch);

  // ---- access ----
  operator PCXSTR() const noexcept { return m_s.c_str(); }
  PCXSTR GetString() const noexcept { return m_s.c_str(); }
  int GetLength() const noexcept { return (int)m_s.size(); }
  BOOL IsEmpty() const noexcept { return m_s.empty(); }
  void Empty() noexcept { m_s.clear(); }
  XCHAR GetAt(int iChar) const;
  void SetAt(int iChar, XCHAR ch);
  XCHAR operator[](int iChar) const { return GetAt(iChar); }
  void SetString(PCXSTR psz);
  void SetString(PCXSTR psz, int nLength);
  void Append(PCXSTR psz) { *this += psz; }
  void Append(PCXSTR psz, int nLength);
  void Append(const CStringT& s) { m_s += s.m_s; }
  void AppendChar(XCHAR ch) { m_s.push_back(ch); }
  void Truncate(int nNewLength);
  int GetAllocLength() const noexcept { return (int)m_s.capacity(); }
  void Preallocate(int nLength);
  void FreeExtra() { m_s.shrink_to_fit(); }
  static int StringLength(PCXSTR psz) noexcept { return psz ? (int)std::char_traits<XCHAR>::length(psz) : 0; }
  const std::basic_string<XCHAR>& str() const noexcept { return m_s; }

  // ---- buffer ----
  PXSTR GetBuffer();
  PXSTR GetBuffer(int nMinBufferLength);
  PXSTR GetBufferSetLength(int nLength);
  void ReleaseBuffer(int nNewLength = -1);
  void ReleaseBufferSetLength(int nNewLength) { ReleaseBuffer(nNewLength); }
  PXSTR LockBuffer() { return m_s.data(); }
  void UnlockBuffer() noexcept {}

  // ---- comparison ----
  int Compare(PCXSTR psz) const;
  int CompareNoCase(PCXSTR psz) const;
  int Collate(PCXSTR psz) const;
  int CollateNoCase(PCXSTR psz) const;

  // ---- extraction ----
  CStringT Mid(int iFirst) const;
  CStringT Mid(int iFirst, int nCount) const;
  CStringT Left(int nCount) const;
  CStringT Right(int nCount) const;
  CStringT SpanIncluding(PCXSTR pszCharSet) const;
  CStringT SpanExcluding(PCXSTR pszCharSet) const;
  // Skips leading delimiters; at the end gives an empty string and sets
  // iStart to -1.
  CStringT Tokenize(PCXSTR pszTokens, int& iStart) const;

  // ---- searching ----
  int Find(XCHAR ch, int iStart = 0) const;
  int Find(PCXSTR pszSub, int iStart = 0) const;
  int FindOneOf(PCXSTR pszCharSet) const;
  int ReverseFind(XCHAR ch) const;

  // ---- editing ----
  int Replace(XCHAR chOld, XCHAR chNew);
  int Replace(PCXSTR pszOld, PCXSTR pszNew);
  int Remove(XCHAR ch);
  int Insert(int iIndex, XCHAR ch);
  int Insert(int iIndex, PCXSTR psz);
  int Delete(int iIndex, int nCount = 1);
  CStringT& Trim();
  CStringT& Trim(XCHAR chTarget);
  CStringT& Trim(PCXSTR pszTargets);
  CStringT& TrimLeft();
  CStringT& TrimLeft(XCHAR chTarget);
  CStringT& TrimLeft(PCXSTR pszTargets);
  CStringT& TrimRight();
  CStringT& TrimRight(XCHAR chTarget);
  CStringT& TrimRight(PCXSTR pszTargets);
  // CStringW maps Latin, Greek and Cyrillic; CStringA maps ASCII only.
  CStringT& MakeUpper();
  CStringT& MakeLower();
  CStringT& MakeReverse();

  // ---- formatting ----
  void Format(PCXSTR pszFormat, ...);
  void Format(UINT nFormatID, ...);
  void AppendFormat(PCXSTR pszFormat, ...);
  void AppendFormat(UINT nFormatID, ...);
  void FormatV(PCXSTR pszFormat, va_list args);
  void AppendFormatV(PCXSTR pszFormat, va_list args);

  // ---- resources (CStringLoad.cpp) ----
  BOOL LoadString(UINT nID);
  BOOL LoadString(HINSTANCE hInstance, UINT nID);

  // ---- operators ----
  friend CStringT operator+(const CStringT& a, const CStringT& b) {
    CStringT r(a);
    r.m_s += b.m_s;
    return r;
  }
  friend CStringT operator+(const CStringT& a, PCXSTR b) {
    CStringT r(a);
    r += b;
    return r;
  }
  friend CStringT operator+(PCXSTR a, const CStringT& b) {
    CStringT r(a);
    r.m_s += b.m_s;
    return r;
  }
  friend CStringT operator+(const CStringT& a, PCYSTR b) {
    CStringT r(a);
    r += b;
    return r;
  }
  friend CStringT operator+(PCYSTR a, const CStringT& b) {
    CStringT r(a);
    r.m_s += b.m_s;
    return r;
  }
  friend CStringT operator+(const CStringT& a, XCHAR b) {
    CStringT r(a);
    r.m_s.push_back(b);
    return r;
  }
  friend CStringT operator+(XCHAR a, const CStringT& b) {
    CStringT r(a);
    r.m_s += b.m_s;
    return r;
  }
  friend CStringT operator+(const CStringT& a, YCHAR b) {
    CStringT r(a);
    r += b;
    return r;
  }
  friend CStringT operator+(YCHAR a, const CStringT& b) {
    CStringT r(a);
    r.m_s += b.m_s;
    return r;
  }
  friend CStringT operator+(CStringT&& a, const CStringT& b) {
    a.m_s += b.m_s;
    return std::move(a);
  }
  friend CStringT operator+(CStringT&& a, PCXSTR b) {
    a += b;
    return std::move(a);
  }

  friend bool operator==(const CStringT& a, const CStringT& b) noexcept { return a.m_s == b.m_s; }
  friend bool operator==(const CStringT& a, PCXSTR b) { return a.Compare(b) == 0; }
  friend bool operator==(PCXSTR a, const CStringT& b) { return b.Compare(a) == 0; }
  friend bool operator!=(const CStringT& a, const CStringT& b) noexcept { return a.m_s != b.m_s; }
  friend bool operator!=(const CStringT& a, PCXSTR b) { return a.Compare(b) != 0; }
  friend bool operator!=(PCXSTR a, const CStringT& b) { return b.Compare(a) != 0; }
  friend bool operator<(const CStringT& a, const CStringT& b) noexcept { return a.m_s < b.m_s; }
  friend bool operator<(const CStringT& a, PCXSTR b) { return a.Compare(b) < 0; }
  friend bool operator<(PCXSTR a, const CStringT& b) { return b.Compare(a) > 0; }
  friend bool operator>(const CStringT& a, const CStringT& b) noexcept { return a.m_s > b.m_s; }
  friend bool operator>(const CStringT& a, PCXSTR b) { return a.Compare(b) > 0; }
  friend bool operator>(PCXSTR a, const CStringT& b) { return b.Compare(a) < 0; }
  friend bool operator<=(const CStringT& a, const CStringT& b) noexcept { return a.m_s <= b.m_s; }
  friend bool operator<=(const CStringT& a, PCXSTR b) { return a.Compare(b) <= 0; }
  friend bool operator<=(PCXSTR a, const CStringT& b) { return b.Compare(a) >= 0; }
  friend bool operator>=(const CStringT& a, const CStringT& b) noexcept { return a.m_s >= b.m_s; }
  friend bool operator>=(const CStringT& a, PCXSTR b) { return a.Compare(b) >= 0; }
  friend bool operator>=(PCXSTR a, const CStringT& b) { return b.Compare(a) <= 0; }

 private:
  std::basic_string<XCHAR> m_s;
};

extern template class CStringT<char16_t>;
extern template class CStringT<char>;

typedef CStringT<char16_t> CStringW;
typedef CStringT<char> CStringA;
typedef CStringW CString;

// Test output (GoogleTest finds these): the text as UTF-8 in quotes.
TAVAPI void PrintTo(const CStringW& s, std::ostream* os);
TAVAPI void PrintTo(const CStringA& s, std::ostream* os);

template <typename BaseType>
struct std::hash<CStringT<BaseType>> {
  size_t operator()(const CStringT<BaseType>& s) const noexcept {
    return std::hash<std::basic_string<BaseType>>()(s.str());
  }
};
