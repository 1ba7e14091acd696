/*
 * Turns modem answer text into the numbers, flags and strings the connection UI works with. A
 * parser looks for a header such as CREG: or NWSTATE, cuts the text down and hands the piece to
 * LeadingNumber, which gives -1 where no digit stands. ParseNwState fills an NwState that the two
 * NetworkTypeOf functions then rank, and MapRegistrationStatus takes a parsed status on to a UI
 * state. No state is kept between calls, so the one order to respect is parse first, then map.
 */
#include "StatusParsers.h"

#include <GlobalFunction.h>
#include <tchar.h>

namespace connstate {

namespace {

// The digits at the start of the text (an optional minus first); -1 when none.
int LeadingNumber(const CString& text, bool* found = nullptr) {
  int i = 0, sign = 1, value = 0;
  if (i < text.GetLength() && text[i] == '-') sign = -1, ++i;
  // At most nine digits are taken, so the value stays below 1,000,000,000 and can't overflow an
  // int.
  int start = i;
  while (i < text.GetLength() && text[i] >= '0' && text[i] <= '9' && i - start < 9) value = value * 10 + (text[i++] - '0');
  // The text "-1" and a text without digits both return -1; found is what tells them apart.
  if (found) *found = i > start;
  return i > start ? sign * value : -1;
}

// The first line of the text (up to CR or LF).
CString FirstLine(const CString& text) {
  int end = text.FindOneOf(_T("\r\n"));
  return end < 0 ? text : text.Left(end);
}

bool Holds(const CString& text, LPCTSTR what) { return text.Find(what) >= 0; }

}  // namespace

int ParseCregStatus(const CString& text) {
  int at = -1;
  // The loop steps from match to match so that the last CREG: in the text is used, for instance
  // when a report and an answer arrived together.
  for (int p = text.Find(_T("CREG:")); p >= 0; p = text.Find(_T("CREG:"), p + 1)) at = p;
  if (at < 0) return -1;
  CString after = text.Mid(at + 5);
  // Four characters hold the answer form: " 0,5" trims to "0,5", the comma sits at position 1 and
  // the status is read from position 2. The report " 1" has no comma there and falls through to
  // the two-character reading.
  CString four = after.Left(4);
  four.Trim();
  if (four.GetLength() > 1 && four.Find(',') == 1) return LeadingNumber(four.Mid(2));
  CString two = after.Left(2);
  two.Trim();
  return LeadingNumber(two);
}

RegistrationMapping MapRegistrationStatus(int status) {
  RegistrationMapping m;
  switch (status) {
    case 0: m.state = UI_INVALID_SERVICE; break;
    case 1: m.state = UI_IN_SERVICE; break;
    case 2: m.state = UI_SEARCHING; break;
    case 3: m.state = UI_LIMITED_SERVICE; break;
    // The state stays -1 here, so the caller has nothing to show and only the request to ask
    // again.
    case 4: m.askAgain = true; break;
    case 5: m.state = UI_IN_SERVICE, m.roaming = true; break;
    default: break;
  }
  return m;
}

int ParseRegistrationAnswer(const CString& answer) {
  CString line = answer;
  int at = line.Find(_T("CREG:"));
  if (at >= 0) line = line.Mid(at);
  line = FirstLine(line);
  CStringArray fields;
  CGlobalFunction::CommaTokenizeToArray(line, fields);
  // Two fields are required because the query's answer puts the mode before the status; a report
  // such as "+CREG: 1" has one field and gives -1.
  if (fields.GetSize() < 2 || fields[1].IsEmpty()) return -1;
  return LeadingNumber(fields[1].Left(1));
}

bool ParseNwState(const CString& text, NwState& out) {
  out = NwState();
  int at = text.Find(_T("NWSTATE"));
  if (at < 0) return false;
  CString line = FirstLine(text.Mid(at));
  CStringArray fields;
  CGlobalFunction::TokenizeToArray(line, fields, _T(","), 0);
  out.fields = (int)fields.GetSize();
  if (out.fields >= 1) {
    // The field still carries the header, so the number is taken from its end: "%NWSTATE: 20"
    // gives "20", "%NWSTATE: -1" gives "-1", and a single digit brings a blank that Trim removes.
    CString signal = fields[0].Right(2);
    signal.Trim();
    bool found = false;
    int v = LeadingNumber(signal, &found);
    out.signal = found ? v : -1;
  }
  if (out.fields >= 2) out.mccMnc = fields[1];
  if (out.fields >= 3) out.tech = fields[2];
  if (out.fields >= 4) out.extra = fields[3];
  return true;
}

static bool IsHspa(const CString& upper) { return Holds(upper, _T("HSDPA")) || Holds(upper, _T("HSUPA")); }

int NetworkTypeOfReport(const NwState& s) {
  if (s.signal < 0) return NET_DISCONNECTED;
  CString tech = s.tech, extra = s.extra;
  tech.MakeUpper();
  extra.MakeUpper();
  // EDGE is tested before 2G, so a technology text naming both counts as EDGE.
  if (Holds(tech, _T("EDGE"))) return NET_EDGE;
  if (Holds(tech, _T("2G"))) return NET_2G;
  // HSPA is recognised only together with 3G here, in either field; NetworkTypeOfQuery also takes
  // it from a technology text without 3G.
  if (Holds(tech, _T("3G"))) return IsHspa(extra) || IsHspa(tech) ? NET_HSPA : NET_3G;
  return NET_DISCONNECTED;
}

int NetworkTypeOfQuery(const NwState& s) {
  // Only -1 means no network here, while NetworkTypeOfReport rejects every negative signal.
  if (s.signal == -1) return NET_DISCONNECTED;
  CString tech = s.tech, extra = s.extra;
  tech.MakeUpper();
  extra.MakeUpper();
  if (Holds(tech, _T("EDGE"))) return NET_EDGE;
  if (Holds(tech, _T("2G"))) return NET_2G;
  if (IsHspa(tech)) return NET_HSPA;
  if (!Holds(tech, _T("3G"))) return NET_DISCONNECTED;
  return IsHspa(extra) || Holds(tech, _T("HSUPA")) ? NET_HSPA : NET_3G;
}

int MapMbnRegisterState(int registerState, bool& roaming) {
  roaming = false;
  switch (registerState) {
    case 1: return UI_INVALID_SERVICE;
    case 2: return UI_SEARCHING;
    case 3: return UI_IN_SERVICE;
    case 4:
    case 5: roaming = true; return UI_IN_SERVICE;
    default: return UI_LIMITED_SERVICE;
  }
}

CString ProfileKeyOfMccMnc(const CString& mccMnc) {
  CString key;
  // The first three characters are the MCC: "26201" becomes "262-01". Empty input gives "-".
  key.Format(_T("%s-%s"), (LPCTSTR)mccMnc.Left(3), (LPCTSTR)mccMnc.Mid(3));
  if (key == _T("244-12")) key = _T("244-3");
  return key;
}

CString ProfileTableCodeOfAir(const CString& air) {
  CString mcc = air.Left(3);
  // Two MNC digits are the default, so "50503823" gives "50503". Under 732 three are kept
  // ("732101"), and under 722 three unless the MNC starts with 34.
  int mncLength = 2;
  if (mcc == _T("732")) mncLength = 3;
  else if (mcc == _T("722")) mncLength = air.Mid(3, 2) == _T("34") ? 2 : 3;
  return mcc + air.Mid(3, mncLength);
}

CString ServiceProviderName(const CString& answer) {
  CString text = answer;
  text.Trim();
  int open = text.Find('"');
  int close = open < 0 ? -1 : text.Find('"', open + 1);
  // One test covers three cases: no quote at all, no closing quote, and an empty pair of quotes.
  if (close <= open + 1) return CString();
  CString hex = text.Mid(open + 1, close - open - 1);
  if (hex == _T("OK")) return CString();
  return CGlobalFunction::UntiCodeValueToString(hex);
}

bool IsSimInitReady(const CString& answer) {
  CString s = answer;
  s.Remove(' ');
  int first = s.Find(',');
  // A character must stand before the first comma, since the last line reads it.
  if (first < 1) return false;
  int second = s.Find(',', first + 1);
  if (second < 0 || second == first + 1 || second + 1 >= s.GetLength()) return false;
  // Only the characters next to the two commas count, so a header before the first number does no
  // harm: "1, 1, 1" without its blanks passes, "1,0,1" doesn't.
  return s[first - 1] == '1' && s[second - 1] == '1' && s[second + 1] == '1';
}

bool IsRadioOffAnswer(const CString& answer) { return Holds(answer, _T("+CFUN: 4")); }

LRESULT StorageInfo(int kind, const CString& answer, int groupTotal, int groupUsed) {
  int used = 0, total = 0;
  if (kind == 1 || kind == 2) {
    LPCTSTR header = kind == 1 ? _T("+CPMS") : _T("+CPBS");
    int at = answer.Find(header);
    CStringArray fields;
    CGlobalFunction::CommaTokenizeToArray(FirstLine(answer.Mid(at < 0 ? 0 : at)), fields);
    // Messages: used and total of the first store; contacts: after the store's name.
    int first = kind == 1 ? 0 : 1;
    if (fields.GetSize() < first + 2) {
      if (kind == 1)
        CGlobalFunction::DebugAndLogPrint(_T("[SIM][ERROR] Memoryinfo token error : %s"), (LPCTSTR)answer);
      return 0;
    }
    used = _ttoi(fields[first]);
    total = _ttoi(fields[first + 1]);
  } else if (kind == 3) {
    used = groupUsed;
    total = groupTotal;
  } else {
    return 0;
  }
  if (used < 0) used = 0;
  if (total < 0) total = 0;
  // More used than total gives 0 free rather than a negative number that would spoil the upper
  // half.
  int free = total > used ? total - used : 0;
  // Each count is cut to 16 bits. With 20 records and 5 used, free is 15 and the result is 15 *
  // 65536 + 20 = 983060.
  return (LRESULT)((((DWORD)free & 0xFFFF) << 16) | ((DWORD)total & 0xFFFF));
}

}  // namespace connstate
