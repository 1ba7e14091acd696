// CStringW and CStringA. Both are one template over std::basic_string; the
// two instantiations are made here and exported from the platform library.
#include <mfc/CString.h>
#include <win/com.h>
#include <win/format.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <cwchar>
#include <ostream>
#include <string>

namespace {

// The first call measures and the second fills. Since the length is passed explicitly, embedded
// zeros are converted too and no terminator is counted. Null, empty or unconvertible input gives
// an empty string.
std::u16string Widen(const char* s, size_t n) {
  std::u16string out;
  if (!s || n == 0) return out;
  int len = MultiByteToWideChar(CP_ACP, 0, s, (int)n, nullptr, 0);
  if (len <= 0) return out;
  out.resize(len);
  MultiByteToWideChar(CP_ACP, 0, s, (int)n, out.data(), len);
  return out;
}

std::string Narrow(const char16_t* s, size_t n) {
  std::string out;
  if (!s || n == 0) return out;
  int len = WideCharToMultiByte(CP_ACP, 0, s, (int)n, nullptr, 0, nullptr, nullptr);
  if (len <= 0) return out;
  out.resize(len);
  WideCharToMultiByte(CP_ACP, 0, s, (int)n, out.data(), len, nullptr, nullptr);
  return out;
}

// Text of the other character type in this one's encoding.
template <class X>
std::basic_string<X> FromOther(const typename tav::OtherChar<X>::type* s, size_t n) {
  if constexpr (std::is_same_v<X, char16_t>)
    return Widen(s, n);
  else
    return Narrow(s, n);
}

// Null counts as length 0.
template <class C>
size_t Len(const C* s) {
  return s ? std::char_traits<C>::length(s) : 0;
}

// In the char version just the ASCII letters change, by the fixed distance of 32 ('a' 97 to 'A'
// 65); bytes above 127 stay as they are.
template <class C>
C Upper(C c) {
  if constexpr (std::is_same_v<C, char16_t>)
    return tav::ToUpper16(c);
  else
    return (c >= 'a' && c <= 'z') ? C(c - 32) : c;
}

template <class C>
C Lower(C c) {
  if constexpr (std::is_same_v<C, char16_t>)
    return tav::ToLower16(c);
  else
    return (c >= 'A' && c <= 'Z') ? C(c + 32) : c;
}

template <class C>
bool IsSpace(C c) {
  if constexpr (std::is_same_v<C, char16_t>)
    return tav::IsSpace16(c);
  else
    return c == ' ' || (c >= 0x09 && c <= 0x0D);
}

// The set must not be null. A zero unit is never found, because the loop stops at the set's
// terminator.
template <class C>
bool InSet(C c, const C* set) {
  for (; *set; ++set)
    if (*set == c) return true;
  return false;
}

// Ordinal comparison as strcmp/wcscmp: -1, 0 or 1, code units unsigned.
template <class C>
int CompareUnits(const std::basic_string<C>& a, const C* b, bool fold) {
  size_t i = 0;
  for (;; ++i) {
    using U = std::make_unsigned_t<C>;
    // Past its end, a reads as zero, so a shorter string sorts first: "ab" against "abc" compares
    // 0 with 'c' and gives -1. The unsigned type puts the byte 0xE9 after 'z', where a signed char
    // would put it before.
    U x = i < a.size() ? (U)a[i] : 0;
    U y = (U)b[i];
    if (fold) {
      x = (U)Lower((C)x);
      y = (U)Lower((C)y);
    }
    if (x != y) return x < y ? -1 : 1;
    // Both units are zero here. Returning now is what keeps b from being read beyond its
    // terminator.
    if (!y) return i < a.size() ? 1 : 0;  // a holds an embedded zero beyond b's end
  }
}

// Joins surrogate pairs into one code point for a wchar_t that can hold it: D83D DE00 becomes
// 1F600. An unpaired surrogate is copied unchanged.
std::wstring ToWchar(const char16_t* s, size_t n) {
  std::wstring w;
  w.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    }
    w.push_back((wchar_t)c);
  }
  return w;
}

}  // namespace

template <typename B>
CStringT<B>::CStringT(PCXSTR psz) {
  // A pointer whose value fits in 16 bits is a resource number made by MAKEINTRESOURCE, not an
  // address, and must not be dereferenced. Null also passes that test, so it is ruled out first.
  if (psz && IS_INTRESOURCE(psz)) {
    LoadString((UINT)(uintptr_t)psz);
    return;
  }
  if (psz) m_s = psz;
}

template <typename B>
CStringT<B>::CStringT(PCYSTR psz) {
  if (psz) m_s = FromOther<B>(psz, Len(psz));
}

template <typename B>
CStringT<B>::CStringT(const CStringT<YCHAR>& s) : m_s(FromOther<B>(s.GetString(), s.GetLength())) {}

// Copies exactly nLength units, embedded zeros included, so the caller must have that many
// readable. Null or a length of zero or less gives an empty string.
template <typename B>
CStringT<B>::CStringT(PCXSTR pch, int nLength) {
  if (pch && nLength > 0) m_s.assign(pch, nLength);
}

template <typename B>
CStringT<B>::CStringT(PCYSTR pch, int nLength) {
  if (pch && nLength > 0) m_s = FromOther<B>(pch, nLength);
}

template <typename B>
CStringT<B>::CStringT(XCHAR ch, int nRepeat) {
  if (nRepeat > 0) m_s.assign(nRepeat, ch);
}

template <typename B>
CStringT<B>::CStringT(YCHAR ch, int nRepeat) {
  if (nRepeat <= 0) return;
  // One character may become several units in the other encoding, so it is converted once and the
  // result is appended nRepeat times.
  std::basic_string<B> one = FromOther<B>(&ch, 1);
  for (int i = 0; i < nRepeat; ++i) m_s += one;
}

template <typename B>
CStringT<B>& CStringT<B>::operator=(PCXSTR psz) {
  if (!psz)
    m_s.clear();
  else
    m_s.assign(psz);  // assign copes with psz pointing into m_s
  return *this;
}

template <typename B>
CStringT<B>& CStringT<B>::operator=(PCYSTR psz) {
  m_s = psz ? FromOther<B>(psz, Len(psz)) : std::basic_string<B>();
  return *this;
}

template <typename B>
CStringT<B>& CStringT<B>::operator=(const CStringT<YCHAR>& s) {
  m_s = FromOther<B>(s.GetString(), s.GetLength());
  return *this;
}

template <typename B>
CStringT<B>& CStringT<B>::operator=(XCHAR ch) {
  m_s.assign(1, ch);
  return *this;
}

template <typename B>
CStringT<B>& CStringT<B>::operator=(YCHAR ch) {
  m_s = FromOther<B>(&ch, 1);
  return *this;
}

template <typename B>
CStringT<B>& CStringT<B>::operator+=(PCXSTR psz) {
  if (psz) m_s.append(psz);
  return *this;
}

template <typename B>
CStringT<B>& CStringT<B>::operator+=(PCYSTR psz) {
  if (psz) m_s += FromOther<B>(psz, Len(psz));
  return *this;
}

template <typename B>
CStringT<B>& CStringT<B>::operator+=(const CStringT<YCHAR>& s) {
  m_s += FromOther<B>(s.GetString(), s.GetLength());
  return *this;
}

template <typename B>
CStringT<B>& CStringT<B>::operator+=(YCHAR ch) {
  m_s += FromOther<B>(&ch, 1);
  return *this;
}

template <typename B>
B CStringT<B>::GetAt(int iChar) const {
  // Reading the terminator is allowed, as through the LPCTSTR pointer.
  if (iChar < 0 || iChar > (int)m_s.size()) return 0;
  return m_s.c_str()[iChar];
}

// Unlike GetAt, this refuses the index of the terminator. An index out of range changes nothing.
template <typename B>
void CStringT<B>::SetAt(int iChar, XCHAR ch) {
  if (iChar >= 0 && iChar < (int)m_s.size()) m_s[iChar] = ch;
}

template <typename B>
void CStringT<B>::SetString(PCXSTR psz) {
  *this = psz;
}

template <typename B>
void CStringT<B>::SetString(PCXSTR psz, int nLength) {
  if (!psz || nLength <= 0)
    m_s.clear();
  else
    m_s.assign(psz, nLength);
}

template <typename B>
void CStringT<B>::Append(PCXSTR psz, int nLength) {
  if (psz && nLength > 0) m_s.append(psz, nLength);
}

// Can only shorten; a negative or larger length is ignored.
template <typename B>
void CStringT<B>::Truncate(int nNewLength) {
  if (nNewLength >= 0 && nNewLength < (int)m_s.size()) m_s.resize(nNewLength);
}

// Reserves capacity and leaves the length as it is, in contrast to GetBuffer with a minimum
// length.
template <typename B>
void CStringT<B>::Preallocate(int nLength) {
  if (nLength > 0) m_s.reserve(nLength);
}

template <typename B>
B* CStringT<B>::GetBuffer() {
  return m_s.data();
}

// Growing fills with zeros and changes the length itself: after GetBuffer(260) on "abc", GetLength
// is 260 until ReleaseBuffer sets the real one. The pointer holds until the string is next
// changed.
template <typename B>
B* CStringT<B>::GetBuffer(int nMinBufferLength) {
  if (nMinBufferLength > (int)m_s.size()) m_s.resize(nMinBufferLength);
  return m_s.data();
}

template <typename B>
B* CStringT<B>::GetBufferSetLength(int nLength) {
  m_s.resize(nLength > 0 ? nLength : 0);
  return m_s.data();
}

// A negative length means up to the first zero, which suits a callee that terminated its text. A
// length beyond the buffer is cut to the buffer.
template <typename B>
void CStringT<B>::ReleaseBuffer(int nNewLength) {
  if (nNewLength < 0)
    nNewLength = (int)std::char_traits<B>::length(m_s.c_str());
  else if (nNewLength > (int)m_s.size())
    nNewLength = (int)m_s.size();
  m_s.resize(nNewLength);
}

// A null argument compares as an empty string.
template <typename B>
int CStringT<B>::Compare(PCXSTR psz) const {
  static const B empty[1] = {0};
  return CompareUnits(m_s, psz ? psz : empty, false);
}

template <typename B>
int CStringT<B>::CompareNoCase(PCXSTR psz) const {
  static const B empty[1] = {0};
  return CompareUnits(m_s, psz ? psz : empty, true);
}

// Collation follows the process locale (set by the program at start), as
// wcscoll does on the original system.
template <typename B>
int CStringT<B>::Collate(PCXSTR psz) const {
  static const B empty[1] = {0};
  if (!psz) psz = empty;
  int r;
  // The C library collates wchar_t text, so char16_t text is converted first. The temporaries last
  // until the call returns. Either way comparison ends at the first embedded zero.
  if constexpr (std::is_same_v<B, char16_t>) {
    r = wcscoll(ToWchar(m_s.c_str(), m_s.size()).c_str(), ToWchar(psz, Len(psz)).c_str());
  } else {
    r = strcoll(m_s.c_str(), psz);
  }
  // The library promises just the sign of its result; callers here get -1, 0 or 1.
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// Collates lowered copies, so neither this string nor the argument is changed.
template <typename B>
int CStringT<B>::CollateNoCase(PCXSTR psz) const {
  CStringT a(*this), b(psz);
  a.MakeLower();
  b.MakeLower();
  return a.Collate(b);
}

template <typename B>
CStringT<B> CStringT<B>::Mid(int iFirst) const {
  return Mid(iFirst, (int)m_s.size());
}

// Out-of-range arguments are cut, not refused: on "abcdef", Mid(4, 10) gives "ef". A negative
// start becomes 0 without shortening the count.
template <typename B>
CStringT<B> CStringT<B>::Mid(int iFirst, int nCount) const {
  int len = (int)m_s.size();
  if (iFirst < 0) iFirst = 0;
  if (nCount < 0) nCount = 0;
  if (iFirst >= len) return CStringT();
  // Written as a subtraction because iFirst + nCount could overflow for a very large count.
  if (nCount > len - iFirst) nCount = len - iFirst;
  if (iFirst == 0 && nCount == len) return *this;
  return CStringT(m_s.substr(iFirst, nCount));
}

template <typename B>
CStringT<B> CStringT<B>::Left(int nCount) const {
  if (nCount < 0) nCount = 0;
  if (nCount >= (int)m_s.size()) return *this;
  return CStringT(m_s.substr(0, nCount));
}

template <typename B>
CStringT<B> CStringT<B>::Right(int nCount) const {
  if (nCount < 0) nCount = 0;
  int len = (int)m_s.size();
  if (nCount >= len) return *this;
  return CStringT(m_s.substr(len - nCount));
}

// With a null set nothing can match, so the result is empty; SpanExcluding for the same reason
// returns the whole string. Both stop at an embedded zero.
template <typename B>
CStringT<B> CStringT<B>::SpanIncluding(PCXSTR pszCharSet) const {
  if (!pszCharSet) return CStringT();
  size_t n = 0;
  while (n < m_s.size() && m_s[n] && InSet(m_s[n], pszCharSet)) ++n;
  return Left((int)n);
}

template <typename B>
CStringT<B> CStringT<B>::SpanExcluding(PCXSTR pszCharSet) const {
  if (!pszCharSet) return *this;
  size_t n = 0;
  while (n < m_s.size() && m_s[n] && !InSet(m_s[n], pszCharSet)) ++n;
  return Left((int)n);
}

// Returns the next token and moves iStart behind the delimiter that ended it. On "a,,b" with ","
// the calls give "a" (iStart 2), "b" (iStart 5), then an empty string with iStart -1. Runs of
// delimiters count as one, so an empty token is never returned and an empty result means the end.
template <typename B>
CStringT<B> CStringT<B>::Tokenize(PCXSTR pszTokens, int& iStart) const {
  int len = (int)m_s.size();
  if (iStart < 0 || iStart >= len) {
    iStart = -1;
    return CStringT();
  }
  if (!pszTokens || !*pszTokens) {
    // No delimiters: the rest is one token. The position moves to the end
    // so that a loop over Tokenize terminates.
    CStringT r(m_s.substr(iStart));
    iStart = len;
    return r;
  }
  int from = iStart;
  while (from < len && InSet(m_s[from], pszTokens)) ++from;
  if (from >= len) {
    iStart = -1;
    return CStringT();
  }
  int until = from;
  while (until < len && !InSet(m_s[until], pszTokens)) ++until;
  // For a last token this lies one beyond the length, which the check at the top of the next call
  // turns into -1.
  iStart = until + 1;
  return CStringT(m_s.substr(from, until - from));
}

template <typename B>
int CStringT<B>::Find(XCHAR ch, int iStart) const {
  // Starting at the length finds nothing here. The substring form allows it, so an empty substring
  // is found at the very end.
  if (iStart < 0 || iStart >= (int)m_s.size()) return -1;
  size_t p = m_s.find(ch, iStart);
  return p == std::basic_string<B>::npos ? -1 : (int)p;
}

template <typename B>
int CStringT<B>::Find(PCXSTR pszSub, int iStart) const {
  if (!pszSub || iStart < 0 || iStart > (int)m_s.size()) return -1;
  size_t p = m_s.find(pszSub, iStart);
  return p == std::basic_string<B>::npos ? -1 : (int)p;
}

template <typename B>
int CStringT<B>::FindOneOf(PCXSTR pszCharSet) const {
  if (!pszCharSet || !*pszCharSet) return -1;
  size_t p = m_s.find_first_of(pszCharSet);
  return p == std::basic_string<B>::npos ? -1 : (int)p;
}

template <typename B>
int CStringT<B>::ReverseFind(XCHAR ch) const {
  size_t p = m_s.rfind(ch);
  return p == std::basic_string<B>::npos ? -1 : (int)p;
}

template <typename B>
int CStringT<B>::Replace(XCHAR chOld, XCHAR chNew) {
  if (chOld == chNew) return 0;
  int n = 0;
  for (auto& c : m_s)
    if (c == chOld) {
      c = chNew;
      ++n;
    }
  return n;
}

template <typename B>
int CStringT<B>::Replace(PCXSTR pszOld, PCXSTR pszNew) {
  size_t oldLen = Len(pszOld);
  if (oldLen == 0) return 0;
  // A null replacement points at the terminator of from, which is an empty string; from must
  // therefore be declared before to. The copies also let either argument point into this string.
  std::basic_string<B> from(pszOld), to(pszNew ? pszNew : from.c_str() + oldLen);
  std::basic_string<B> out;
  int n = 0;
  size_t pos = 0;
  for (;;) {
    size_t hit = m_s.find(from, pos);
    if (hit == std::basic_string<B>::npos) break;
    out.append(m_s, pos, hit - pos);
    out += to;
    // The search goes on behind the match, and the replacement lands in out, so it is never
    // searched itself: replacing "a" by "aa" in "aaa" gives six letters and a count of 3.
    pos = hit + oldLen;
    ++n;
  }
  // Without a match the string and its buffer stay untouched.
  if (n) {
    out.append(m_s, pos, std::basic_string<B>::npos);
    m_s.swap(out);
  }
  return n;
}

template <typename B>
int CStringT<B>::Remove(XCHAR ch) {
  size_t before = m_s.size();
  // std::remove moves the kept units forward, and erase then cuts the leftover tail; the
  // difference in size is the count returned.
  m_s.erase(std::remove(m_s.begin(), m_s.end(), ch), m_s.end());
  return (int)(before - m_s.size());
}

// The index is clamped, so a negative one inserts at the front and one past the end appends. The
// new length is returned.
template <typename B>
int CStringT<B>::Insert(int iIndex, XCHAR ch) {
  iIndex = std::clamp(iIndex, 0, (int)m_s.size());
  m_s.insert(m_s.begin() + iIndex, ch);
  return (int)m_s.size();
}

template <typename B>
int CStringT<B>::Insert(int iIndex, PCXSTR psz) {
  iIndex = std::clamp(iIndex, 0, (int)m_s.size());
  // The temporary copy lets psz point into this string.
  if (psz) m_s.insert(iIndex, std::basic_string<B>(psz));
  return (int)m_s.size();
}

// The count is limited to what follows the index. A negative index starts at 0 with the count
// unchanged, and the remaining length is returned in every case.
template <typename B>
int CStringT<B>::Delete(int iIndex, int nCount) {
  int len = (int)m_s.size();
  if (iIndex < 0) iIndex = 0;
  if (nCount > 0 && iIndex < len) m_s.erase(iIndex, std::min(nCount, len - iIndex));
  return (int)m_s.size();
}

template <typename B>
CStringT<B>& CStringT<B>::TrimRight() {
  // Finds the new length first and cuts once, so an all-blank string ends at 0 without the index
  // running below it.
  size_t n = m_s.size();
  while (n > 0 && IsSpace(m_s[n - 1])) --n;
  m_s.resize(n);
  return *this;
}

template <typename B>
CStringT<B>& CStringT<B>::TrimRight(XCHAR chTarget) {
  size_t n = m_s.size();
  while (n > 0 && m_s[n - 1] == chTarget) --n;
  m_s.resize(n);
  return *this;
}

template <typename B>
CStringT<B>& CStringT<B>::TrimRight(PCXSTR pszTargets) {
  if (!pszTargets) return *this;
  size_t n = m_s.size();
  while (n > 0 && InSet(m_s[n - 1], pszTargets)) --n;
  m_s.resize(n);
  return *this;
}

template <typename B>
CStringT<B>& CStringT<B>::TrimLeft() {
  size_t n = 0;
  while (n < m_s.size() && IsSpace(m_s[n])) ++n;
  m_s.erase(0, n);
  return *this;
}

template <typename B>
CStringT<B>& CStringT<B>::TrimLeft(XCHAR chTarget) {
  size_t n = 0;
  while (n < m_s.size() && m_s[n] == chTarget) ++n;
  m_s.erase(0, n);
  return *this;
}

template <typename B>
CStringT<B>& CStringT<B>::TrimLeft(PCXSTR pszTargets) {
  if (!pszTargets) return *this;
  size_t n = 0;
  while (n < m_s.size() && InSet(m_s[n], pszTargets)) ++n;
  m_s.erase(0, n);
  return *this;
}

template <typename B>
CStringT<B>& CStringT<B>::Trim() {
  // Cutting the right end first leaves fewer units for the left erase to move.
  return TrimRight().TrimLeft();
}

template <typename B>
CStringT<B>& CStringT<B>::Trim(XCHAR chTarget) {
  return TrimRight(chTarget).TrimLeft(chTarget);
}

template <typename B>
CStringT<B>& CStringT<B>::Trim(PCXSTR pszTargets) {
  return TrimRight(pszTargets).TrimLeft(pszTargets);
}

// Works unit by unit, so the length never changes.
template <typename B>
CStringT<B>& CStringT<B>::MakeUpper() {
  for (auto& c : m_s) c = Upper(c);
  return *this;
}

template <typename B>
CStringT<B>& CStringT<B>::MakeLower() {
  for (auto& c : m_s) c = Lower(c);
  return *this;
}

template <typename B>
CStringT<B>& CStringT<B>::MakeReverse() {
  std::reverse(m_s.begin(), m_s.end());
  return *this;
}

template <typename B>
void CStringT<B>::FormatV(PCXSTR pszFormat, va_list args) {
  // Format into a new string: the format or an argument may be this string.
  std::basic_string<B> out;
  tav::AppendFormatV(out, pszFormat, args);
  m_s.swap(out);
}

template <typename B>
void CStringT<B>::AppendFormatV(PCXSTR pszFormat, va_list args) {
  // Formatting goes to a separate string, because an argument may point into m_s and appending
  // directly could move it.
  std::basic_string<B> out;
  tav::AppendFormatV(out, pszFormat, args);
  m_s += out;
}

template <typename B>
void CStringT<B>::Format(PCXSTR pszFormat, ...) {
  va_list ap;
  va_start(ap, pszFormat);
  FormatV(pszFormat, ap);
  va_end(ap);
}

template <typename B>
void CStringT<B>::Format(UINT nFormatID, ...) {
  // Holds the loaded format for the whole call, as FormatV gets just a pointer into it.
  CStringT fmt;
  fmt.LoadString(nFormatID);
  va_list ap;
  va_start(ap, nFormatID);
  FormatV(fmt, ap);
  va_end(ap);
}

template <typename B>
void CStringT<B>::AppendFormat(PCXSTR pszFormat, ...) {
  va_list ap;
  va_start(ap, pszFormat);
  AppendFormatV(pszFormat, ap);
  va_end(ap);
}

template <typename B>
void CStringT<B>::AppendFormat(UINT nFormatID, ...) {
  CStringT fmt;
  fmt.LoadString(nFormatID);
  va_list ap;
  va_start(ap, nFormatID);
  AppendFormatV(fmt, ap);
  va_end(ap);
}

// The explicit length keeps embedded zeros in the BSTR. The caller owns the result and frees it
// with SysFreeString; it is null when allocation fails.
template <typename B>
BSTR CStringT<B>::AllocSysString() const {
  CStringW w(*this);
  return SysAllocStringLen(w.GetString(), (UINT)w.GetLength());
}

template <typename B>
BSTR CStringT<B>::SetSysString(BSTR* pbstr) const {
  if (!pbstr) return nullptr;
  // The new string is made before the old one is freed, so a failed allocation leaves *pbstr valid
  // and unchanged.
  BSTR b = AllocSysString();
  if (b) {
    SysFreeString(*pbstr);
    *pbstr = b;
  }
  return b;
}

// The member bodies are in this source file, so these two lines are what gives other sources
// something to link against.
template class CStringT<char16_t>;
template class CStringT<char>;

void PrintTo(const CStringW& s, std::ostream* os) { *os << '"' << CStringA(s).GetString() << '"'; }
void PrintTo(const CStringA& s, std::ostream* os) { *os << '"' << s.GetString() << '"'; }

namespace tav {

std::string NarrowText(const char16_t* s, UINT codePage) {
  std::string out;
  if (!s || !*s) return out;
  // A length of -1 makes the API include the terminator in its count: "abc" gives 4, and the
  // string is cut back to 3 afterwards. A result of 1 or less covers both empty text and failure.
  int len = WideCharToMultiByte(codePage, 0, s, -1, nullptr, 0, nullptr, nullptr);
  if (len <= 1) return out;
  out.resize(len);
  WideCharToMultiByte(codePage, 0, s, -1, out.data(), len, nullptr, nullptr);
  out.resize(len - 1);
  return out;
}

std::u16string WideText(const char* s, UINT codePage) {
  std::u16string out;
  if (!s || !*s) return out;
  int len = MultiByteToWideChar(codePage, 0, s, -1, nullptr, 0);
  if (len <= 1) return out;
  out.resize(len);
  MultiByteToWideChar(codePage, 0, s, -1, out.data(), len);
  out.resize(len - 1);
  return out;
}

namespace {
// Hands out 16 slots in turn, for each type and thread separately, so no lock is needed. A slot is
// overwritten by the sixteenth further call of that type on the same thread.
template <class T>
T& NextSlot() {
  thread_local std::array<T, 16> ring;
  thread_local size_t next = 0;
  T& slot = ring[next];
  next = (next + 1) % ring.size();
  return slot;
}
}  // namespace

// The returned pointer belongs to the ring: it must not be freed, nor kept beyond a few
// conversions. Null stays null, while empty text gives a pointer to an empty string.
char* RingNarrow(const char16_t* s) {
  if (!s) return nullptr;
  std::string& slot = NextSlot<std::string>();
  slot = NarrowText(s, CP_ACP);
  return slot.data();
}

char16_t* RingWide(const char* s) {
  if (!s) return nullptr;
  std::u16string& slot = NextSlot<std::u16string>();
  slot = WideText(s, CP_ACP);
  return slot.data();
}

}  // namespace tav
