/*
 * Measures a message by letting SplitSmsText cut it and counting what the parts hold. Measure and
 * FittingPrefix work on the AsSent form, and FittingPrefix maps its result back to editor
 * positions. CounterText sees only a number and works out the parts from it, which agrees with
 * Measure because that counts every part before the last as full.
 */
#include "SmsLengthRules.h"

#include <codec/SmsCodec.h>

#include <string>
#include <vector>

namespace smslength {

namespace {

int Written(const std::u16string& part, bool gsm) {
  return gsm ? CSmsCodec::GetGSMCodeSize((LPCTSTR)part.c_str()) : (int)part.size();
}

}  // namespace

CString AsSent(const CString& editorText) {
  CString s(editorText);
  s.Replace(_T("\r\n"), _T("\n"));
  return s;
}

Count Measure(const CString& editorText) {
  Count c;
  const CString sent = AsSent(editorText);
  c.gsm = CSmsCodec::GetGSMCodeSize(sent) != -1;
  c.limit = c.gsm ? kLimit7Bit : kLimitUCS2;
  std::vector<std::u16string> parts;
  c.fits = CSmsCodec::SplitSmsText(sent, parts) != 0;
  c.parts = parts.empty() ? 1 : (int)parts.size();
  if (!c.fits) {
    // Beyond the limit by what the fifteen parts leave out.
    size_t kept = 0;
    for (auto& p : parts) kept += p.size();
    c.count = c.limit + Written(std::u16string((const char16_t*)(LPCTSTR)sent + kept), c.gsm);
    // One more than allowed, as a mark for too long; the real number of parts is not worked out.
    c.parts = kMaxParts + 1;
    return c;
  }
  if (parts.size() <= 1) {
    c.count = parts.empty() ? 0 : Written(parts[0], c.gsm);
    return c;
  }
  // Three 7-bit parts with 20 septets in the last give 2 * 153 + 20 = 326.
  c.count = (c.parts - 1) * (c.gsm ? kPart7Bit : kPartUCS2) + Written(parts.back(), c.gsm);
  return c;
}

int FittingPrefix(const CString& editorText) {
  const CString sent = AsSent(editorText);
  std::vector<std::u16string> parts;
  if (CSmsCodec::SplitSmsText(sent, parts)) return editorText.GetLength();
  size_t keep = 0;
  for (auto& p : parts) keep += p.size();
  // Back to the editor's characters: a sent line feed of a CR LF is two.
  int at = 0;
  const int n = editorText.GetLength();
  // With "a", CR, LF, "b" and two sent characters to keep, the position moves to 1 and then to 3.
  for (size_t k = 0; k < keep && at < n; ++k)
    at += (editorText[at] == u'\r' && at + 1 < n && editorText[at + 1] == u'\n') ? 2 : 1;
  return at;
}

CString CounterText(bool gsm, unsigned n, const CString& pageWord, BOOL& overLimit) {
  const unsigned single = gsm ? kSingle7Bit : kSingleUCS2;
  const unsigned part = gsm ? kPart7Bit : kPartUCS2;
  CString s;
  if (n <= single) {
    s.Format(_T("%d/%d"), (int)n, (int)single);
    return s;
  }
  const unsigned parts = (n + part - 1) / part;
  if (parts > (unsigned)kMaxParts) {
    s.Format(_T("%d/%d (%d/%d %s)"), (int)part, (int)part, kMaxParts, kMaxParts, (LPCTSTR)pageWord);
    overLimit = 1;
    return s;
  }
  overLimit = 0;
  // The second part shows what lies beyond a single message: 161 septets give 1/146, as 2 * 153 -
  // 160 = 146. From the third on it is the fill of that part: 307 gives 1/153.
  if (n <= 2 * part) {
    s.Format(_T("%d/%d (%d/%d %s)"), (int)(n - single), (int)(2 * part - single), 2, kMaxParts, (LPCTSTR)pageWord);
    return s;
  }
  s.Format(_T("%d/%d (%d/%d %s)"), (int)(n - part * (parts - 1)), (int)part, (int)parts, kMaxParts, (LPCTSTR)pageWord);
  return s;
}

}  // namespace smslength
