/*
 * Decides whether an incoming message is spam, from its sender or its text. Both tests read only
 * the lists passed in and keep no state: numbers are stripped of separators and compared whole,
 * sentences are searched for in lower case.
 */
#include "SpamRules.h"

#include <GlobalFunction.h>

namespace {

// The number without the separators people type.
CString Bare(const CString& number) {
  CString out;
  for (int i = 0; i < number.GetLength(); ++i) {
    WCHAR c = number[i];
    if (c != ' ' && c != '-' && c != ';' && c != '\t') out += c;
  }
  return out;
}

}  // namespace

bool IsSpamNumber(const CString& number, const std::vector<CString>& spamNumbers) {
  const CString t = Bare(number);
  if (t.IsEmpty()) return false;
  for (const CString& entry : spamNumbers) {
    const CString g = Bare(entry);
    if (g.IsEmpty()) continue;
    // The sender in international form, the entry in national form.
    for (int i = 0; i < CGlobalFunction::DIALLING_CODE_COUNT; ++i) {
      const CString code = CGlobalFunction::DiallingCodeTableWithPlus[i];
      if (code.IsEmpty() || t.Left(code.GetLength()) != code) continue;
      const CString rest = t.Mid(code.GetLength());
      // With +49 in the table, +4917012345 leaves 17012345, which matches the entries 17012345 and
      // 017012345.
      if (rest == g || CString(_T("0")) + rest == g) return true;
    }
    if (t == g) return true;
    const CString h = g.Left(2) == _T("00") ? CString(_T("+")) + g.Mid(2) : g;
    if (t == h) return true;
  }
  return false;
}

bool IsSpamText(const CString& text, const std::vector<CString>& spamSentences) {
  CString lower = text;
  lower.MakeLower();
  for (const CString& entry : spamSentences) {
    CString blank = entry;
    blank.Trim();
    if (blank.IsEmpty()) continue;
    // Taken from the untrimmed entry, so outer spaces count: " won" needs a space before the word.
    CString s = entry;
    s.MakeLower();
    if (lower.Find(s) >= 0) return true;
  }
  return false;
}
