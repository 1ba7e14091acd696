/*
 * Holds the chat's text rules as free functions without window state, so the frame passes in the
 * text and applies the answer itself.
 */
#include "ChatRules.h"

#include "GlobalFunction.h"

namespace chatrules {

bool IsDoubleGsm(WCHAR c) {
  // The list ends at its terminator, so a zero character is not counted as double.
  static const WCHAR kDouble[] = u"{}[]|\\^~\u20AC";
  for (const WCHAR* p = kDouble; *p; ++p)
    if (*p == c) return true;
  return false;
}

// Counts a CR LF as one place and a double character as two. With 150 characters, 5 of them
// double, 155 is below 160 and the limit becomes 320. With 158 and 5 it is 163, so the limit is
// 155 and 155 characters are kept.
Limit MessageLimit(const CString& text) {
  Limit r;
  const int len = text.GetLength();
  int c = 0, n = 0;
  for (int i = 0; i < len; ++i) {
    if (text[i] == u'\r' && i + 1 < len && text[i + 1] == u'\n') ++c;
    if (IsDoubleGsm(text[i])) ++n;
  }
  // A size of -1 marks a text that does not fit the GSM alphabet, and one message then holds 70
  // characters.
  r.single = CGlobalFunction::GetGSMCodeSize(text) != -1 ? 160 : 70;
  if (len + n - c < r.single) {
    r.limit = 2 * r.single;  // room to type on; the next change checks again
  } else {
    r.limit = r.single + c - n;
    int keep = r.limit;
    // Never between the halves of a surrogate pair or of a CR LF.
    if (keep > 0 && keep < len &&
        ((text[keep - 1] >= 0xD800 && text[keep - 1] <= 0xDBFF) || (text[keep - 1] == u'\r' && text[keep] == u'\n')))
      --keep;
    // With more double characters than places in a message, keep would be negative, hence the
    // lower bound of 0.
    r.cutTo = std::max(0, std::min(keep, len));
  }
  const CString kept = r.cutTo >= 0 ? text.Left(r.cutTo) : text;
  int doubles = 0;
  for (int i = 0; i < kept.GetLength(); ++i)
    if (IsDoubleGsm(kept[i])) ++doubles;
  if (kept.GetLength() + doubles == 69) r.limit = 71;
  return r;
}

CString ProposedFileName(LPCTSTR lpszFormat, LPCTSTR lpszName, const SYSTEMTIME& now) {
  CString s;
  // The format must take one string and then six integers in this order, from year to second.
  s.Format(lpszFormat, lpszName, now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
  return s;
}

// The word becomes part of a file name in the style sheet folder, so it must match that file's
// spelling. Ids outside the list, 0 included, give English.
LPCTSTR StyleSheetLanguage(int id) {
  switch (id) {
    case 1: return _T("German");
    case 2: return _T("French");
    case 3: case 18: return _T("Spanish");
    case 4: return _T("Italian");
    case 5: return _T("Dutch");
    case 6: return _T("Swedish");
    case 7: return _T("Danish");
    case 8: case 19: return _T("Portuguese");
    case 9: return _T("Finnish");
    case 10: return _T("Norwegian");
    case 11: return _T("Turkish");
    case 12: return _T("Greek");
    case 13: return _T("Czech");
    case 14: return _T("Hungarian");
    case 15: return _T("Polish");
    case 16: return _T("Slovak");
    case 17: return _T("Croatian");
    case 20: return _T("Russian");
    case 21: case 22: return _T("ChineseSimplified");
    default: return _T("English");
  }
}

CString LogNumber(LPCTSTR lpszNumber) {
  CString s = lpszNumber ? lpszNumber : _T("");
  // For 01012345678 the first seven digits are replaced, giving *******5678. With four characters
  // or fewer the bound is not positive and nothing changes.
  for (int i = 0; i < s.GetLength() - 4; ++i) s.SetAt(i, u'*');
  return s;
}

}  // namespace chatrules
