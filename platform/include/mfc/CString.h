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

  // ---- COM ----
  BSTR AllocSysString() const;
  BSTR SetSysString(BSTR* pbstr) const;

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

// ---- ATL-style conversions ----
// CW2A, CA2W and their T forms convert through a code page (the ANSI one by
// default); the text lives as long as the object, so use them within one
// expression or keep the object. A null text stays null.
namespace tav {
TAVAPI std::string NarrowText(const char16_t* s, UINT codePage);
TAVAPI std::u16string WideText(const char* s, UINT codePage);
// For W2A and friends: the converted text stays valid on this thread until
// 16 further such conversions have been made.
TAVAPI char* RingNarrow(const char16_t* s);
TAVAPI char16_t* RingWide(const char* s);
}  // namespace tav

class CW2A {
 public:
  explicit CW2A(const char16_t* s, UINT codePage = 0) : m_null(!s), m_s(s ? tav::NarrowText(s, codePage) : "") {}
  operator LPSTR() const { return m_null ? nullptr : const_cast<LPSTR>(m_s.c_str()); }

 private:
  bool m_null;
  std::string m_s;
};

class CA2W {
 public:
  explicit CA2W(const char* s, UINT codePage = 0) : m_null(!s), m_s(s ? tav::WideText(s, codePage) : u"") {}
  operator LPWSTR() const { return m_null ? nullptr : const_cast<LPWSTR>(m_s.c_str()); }

 private:
  bool m_null;
  std::u16string m_s;
};

// Wide to wide: the same text, no conversion.
class CW2W {
 public:
  explicit CW2W(const char16_t* s, UINT = 0) : m_p(s) {}
  operator LPWSTR() const { return const_cast<LPWSTR>(m_p); }

 private:
  const char16_t* m_p;
};

typedef CW2A CT2A;
typedef CW2A CT2CA;
typedef CW2A CW2CA;
typedef CA2W CA2T;
typedef CA2W CA2CT;
typedef CA2W CA2CW;
typedef CW2W CT2W;
typedef CW2W CW2T;
typedef CW2W CT2CW;
typedef CW2W CW2CT;
typedef CW2W CT2OLE;
typedef CW2W COLE2T;
typedef CW2W COLE2CT;
typedef CW2W CT2COLE;

#define USES_CONVERSION ((void)0)
#define W2A(s) tav::RingNarrow(s)
#define W2CA(s) ((LPCSTR)tav::RingNarrow(s))
#define T2A(s) tav::RingNarrow(s)
#define T2CA(s) ((LPCSTR)tav::RingNarrow(s))
#define OLE2A(s) tav::RingNarrow(s)
#define OLE2CA(s) ((LPCSTR)tav::RingNarrow(s))
#define A2W(s) tav::RingWide(s)
#define A2CW(s) ((LPCWSTR)tav::RingWide(s))
#define A2T(s) tav::RingWide(s)
#define A2CT(s) ((LPCTSTR)tav::RingWide(s))
#define A2OLE(s) tav::RingWide(s)
#define A2COLE(s) ((LPCOLESTR)tav::RingWide(s))
#define T2W(s) ((LPWSTR)(s))
#define W2T(s) ((LPTSTR)(s))
#define T2CW(s) ((LPCWSTR)(s))
#define W2CT(s) ((LPCTSTR)(s))
#define T2OLE(s) ((LPOLESTR)(s))
#define OLE2T(s) ((LPTSTR)(s))
#define T2COLE(s) ((LPCOLESTR)(s))
#define OLE2CT(s) ((LPCTSTR)(s))

// Test output (GoogleTest finds these): the text as UTF-8 in quotes.
TAVAPI void PrintTo(const CStringW& s, std::ostream* os);
TAVAPI void PrintTo(const CStringA& s, std::ostream* os);

template <typename BaseType>
struct std::hash<CStringT<BaseType>> {
  size_t operator()(const CStringT<BaseType>& s) const noexcept {
    return std::hash<std::basic_string<BaseType>>()(s.str());
  }
};
