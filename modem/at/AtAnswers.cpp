/*
 * Turns the text of modem answers into numbers, strings and yes/no results, and builds two text
 * forms that go the other way, UCS2 hex and a new MSISDN record. Most readers let CAtFieldReader
 * find the line with their prefix and then take or skip its fields in order; the rest search the
 * raw text directly. Failure comes back as -1, an empty string or false. The functions keep no
 * state between calls, so what one finds reaches another only through the caller or a direct call,
 * as when MsisdnRecordLength reads the data CrsmData extracts.
 */
#include "AtAnswers.h"

#include <GlobalFunction.h>

#include <vector>

#include "AtFields.h"

namespace atanswer {

namespace {

bool IsDigit(TCHAR c) { return c >= '0' && c <= '9'; }

// The decimal number of the whole text; -1 when it is empty or holds
// anything else.
int Decimal(const CString& text) {
  // At most six digits, so the sum below stays under 1000000 and cannot overflow.
  if (text.IsEmpty() || text.GetLength() > 6) return -1;
  int n = 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    if (!IsDigit(text[i])) return -1;
    n = n * 10 + (text[i] - '0');
  }
  return n;
}

int HexDigit(TCHAR c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// nAt counts hex characters, not bytes. Both digits must lie inside the text, and -1 covers a bad
// position as well as a bad digit, so callers need no length check of their own.
int HexByte(const CString& text, int nAt) {
  if (nAt < 0 || nAt + 1 >= text.GetLength()) return -1;
  int h = HexDigit(text[nAt]), l = HexDigit(text[nAt + 1]);
  return h < 0 || l < 0 ? -1 : h * 16 + l;
}

CString HexOf(int value) {
  CString s;
  s.Format(_T("%02X"), value & 0xFF);
  return s;
}

}  // namespace

int LockStatusFromClck(const CString& answer) {
  CAtFieldReader f(answer);
  int n = -1;
  if (!f.NextLine(_T("+CLCK:")) || !f.Number(n)) return -1;
  return n == 0 || n == 1 ? n : -1;
}

int RetryCountFromPinnum(const CString& answer, int nKind) {
  CAtFieldReader f(answer);
  int n = -1;
  // Kind 1 steps over the first field: "%PINNUM: 3,10" gives 10 for kind 1 and 3 for any other
  // kind.
  if (!f.NextLine(_T("%PINNUM:")) || (nKind == 1 && !f.Skip()) || !f.Number(n)) return -1;
  return n;
}

int CountAfterColon(const CString& answer) {
  int nColon = answer.Find(_T(':'));
  if (nColon < 0) return -1;
  CString rest = answer.Mid(nColon + 1);
  // Line ends go first, which leaves "5OK" of "5\r\n\r\nOK"; without the "OK" Decimal sees just
  // "5". Any other text left over makes the result -1.
  rest.Remove('\r');
  rest.Remove('\n');
  rest.Replace(_T("OK"), _T(""));
  rest.Remove(' ');
  return Decimal(rest);
}

CString VersionFromGmr(const CString& answer) {
  CString text = answer;
  text.Replace(_T("\r"), _T(" "));
  text.Replace(_T("\n"), _T(" "));
  text.Replace(_T("OK"), _T(""));
  text.Trim();
  // An echoed command stands before the version, so only the last word is kept; a version text
  // with blanks in it loses all but its last word.
  int nBlank = text.ReverseFind(' ');
  if (nBlank >= 0) text = text.Mid(nBlank + 1);
  return text;
}

CString VersionFromHw(const CString& answer) {
  // The modem names the command in its answer ("AT+HW:<text>"); an echo of
  // the command comes before it, so the last one counts.
  int nAt = -1;
  for (int n = answer.Find(_T("AT+HW")); n >= 0; n = answer.Find(_T("AT+HW"), n + 1)) nAt = n;
  if (nAt < 0) return CString();
  // Six characters: the five of "AT+HW" and the separator after them.
  CString text = answer.Mid(nAt + 6);
  text.Replace(_T("\r\n"), _T(""));
  text.Replace(_T("OK"), _T(""));
  text.Trim();
  return text;
}

CString TextAfterColon(const CString& answer) {
  int nColon = answer.Find(_T(':'));
  CString text = nColon < 0 ? answer : answer.Mid(nColon + 1);
  text.Replace(_T("\r\n"), _T(" "));
  text.Replace(_T("OK"), _T(""));
  text.Trim();
  return text;
}

// UCS2 hex of an address: four hex digits a character, each of them a
// character below 256 ("002B0034...").
static bool LooksLikeUcs2Hex(const CString& text) {
  if (text.IsEmpty() || text.GetLength() % 4) return false;
  for (int i = 0; i < text.GetLength(); ++i)
    if (HexDigit(text[i]) < 0) return false;
  // Tells hex from a plain number made of digits only: "01012345" has a fitting length, but its
  // first group starts with "01", so it is taken as plain text.
  for (int i = 0; i < text.GetLength(); i += 4)
    if (text[i] != '0' || text[i + 1] != '0') return false;
  return true;
}

bool CenterAddressFromCsca(const CString& answer, CString& strAddress) {
  CAtFieldReader f(answer);
  CString address;
  if (!f.NextLine(_T("+CSCA:")) || !f.Quoted(address)) return false;
  // A modem that ignored the UCS2 character set answers in plain text.
  strAddress = LooksLikeUcs2Hex(address) ? CGlobalFunction::UntiCodeValueToString(address) : address;
  return true;
}

bool OwnNumberFromCnum(const CString& answer, CString& strNumber) {
  CAtFieldReader f(answer);
  return f.NextLine(_T("+CNUM:")) && f.Skip() && f.Text(strNumber);
}

bool CrsmData(const CString& answer, CString& strData) {
  CAtFieldReader f(answer);
  // Both status words are skipped unread, so true says only that data was present; CrsmStatus
  // gives the first status word.
  return f.NextLine(_T("+CRSM:")) && f.Skip() && f.Skip() && f.Text(strData);
}

int CrsmStatus(const CString& answer) {
  CAtFieldReader f(answer);
  int sw1 = -1;
  return f.NextLine(_T("+CRSM:")) && f.Number(sw1) ? sw1 : -1;
}

int MsisdnRecordLength(const CString& answer) {
  CString data;
  if (!CrsmData(answer, data)) return -1;
  return HexByte(data, 28);
}

CString MsisdnRecord(const CString& strRecord, const CString& strNumber) {
  // The fixed tail takes 28 hex characters: length 2, type 2, number 20, capability 2 and the last
  // byte 2. What stands before it is the alpha identifier, which may be empty.
  if (strRecord.GetLength() < 28) return CString();
  CString number = strNumber;
  number.Remove(';');
  if (number.Left(2) == _T("00")) number = _T("+") + number.Mid(2);
  CString type = _T("81");
  // The table's codes carry a plus sign, so the comparison must come before the "+" is removed
  // below.
  for (LPCTSTR code : CGlobalFunction::DiallingCodeTableWithPlus) {
    CString c = code;
    if (!c.IsEmpty() && number.Left(c.GetLength()) == c) {
      type = _T("91");
      break;
    }
  }
  if (number.Left(1) == _T("+")) number = number.Mid(1);
  if (number.IsEmpty() || number.GetLength() > 20) return CString();
  // Semi-octets, '*' and '#' as their codes; a number with letters is refused.
  std::string semi;
  if (CGlobalFunction::EncodePDUNumber(number, semi) < 0) return CString();
  CString digits(semi.c_str());
  // Counts the type byte and the number's bytes, and must be taken before the padding: 12 digits
  // make 6 bytes, so the length is "07".
  CString length = HexOf(digits.GetLength() / 2 + 1);
  while (digits.GetLength() < 20) digits += _T("F");
  int nAlpha = strRecord.GetLength() - 28;
  // The new record is exactly as long as the old one, because the number field is always filled to
  // 20 characters.
  return strRecord.Left(nAlpha) + length + type + digits + strRecord.Mid(strRecord.GetLength() - 4, 2) + _T("FF");
}

CString MccMncFromImsi(const CString& answer) {
  if (answer.IsEmpty() || answer.Find(_T("ERROR")) >= 0) return CString();
  if (answer.Find(_T("50503823")) >= 0) return _T("50503823");
  // Eight characters hold a leading "\r\n" and the six digits needed: "\r\n450051" is trimmed to
  // "450051" and gives "45005".
  CString head = answer.Left(8);
  head.TrimLeft(_T(" \r\n"));
  CString mcc = head.Left(3);
  CString rest = head.Mid(3);
  // The MNC has three digits for 732, and for 722 unless it starts with 34: "722310" stays whole,
  // while "722341" gives "72234".
  bool bThree = mcc == _T("732") || (mcc == _T("722") && rest.Left(2) != _T("34"));
  return mcc + rest.Left(bThree ? 3 : 2);
}

bool OperatorListComplete(const CString& answer) {
  CAtFieldReader f(answer);
  if (!f.NextLine(_T("+COPS:"))) return false;
  // Each bracketed group: true when it names an operator (it holds quoted
  // names), false for a range group like "(0-4)".
  std::vector<bool> groups;
  while (!f.AtLineEnd()) {
    if (f.OpenList()) {
      bool bNamed = false;
      CString s;
      while (!f.CloseList()) {
        if (f.Quoted(s)) bNamed = true;
        else if (!f.Unquoted(s)) return false;
      }
      groups.push_back(bNamed);
    } else if (!f.Skip()) {
      return false;
    }
  }
  size_t n = groups.size();
  // An answer cut off after an operator ends with a named group and fails this test.
  return n >= 2 && !groups[n - 1] && !groups[n - 2];
}

bool OperatorFromCops(const CString& answer, CString& strName) {
  int nAt = answer.Find(_T("COPS:"));
  if (nAt < 0) return false;
  CString text = answer.Mid(nAt);
  // Cut at the line end, so that a following "OK" cannot become part of the last field.
  int nEnd = text.FindOneOf(_T("\r\n"));
  if (nEnd >= 0) text = text.Left(nEnd);
  CStringArray fields;
  // The prefix stays in the first field ("COPS: 0"), so the name is at index 2. With no operator
  // selected there are fewer fields, and strName is left untouched.
  if (CGlobalFunction::CommaTokenizeToArray(text, fields) < 3) return false;
  strName = fields[2];
  return true;
}

int RegistrationFromCreg(const CString& answer) {
  CAtFieldReader f(answer);
  CString stat;
  if (!f.NextLine(_T("+CREG:")) || !f.Skip() || !f.Text(stat)) return -1;
  return !stat.IsEmpty() && IsDigit(stat[0]) ? stat[0] - '0' : -1;
}

bool ContextActive(const CString& answer) {
  // A literal match, including the single blank after the colon.
  return answer.Find(_T("IPDPACT: 1,1,0")) >= 0 || answer.Find(_T("IPDPACT: 1,2,0")) >= 0;
}

CString ToUcs2Hex(const CString& text) {
  CString hex;
  for (int i = 0; i < text.GetLength(); ++i) {
    CString s;
    // The cast holds the value to 16 bits, so each unit gives exactly four digits: 'A' becomes
    // "0041".
    s.Format(_T("%04X"), (unsigned)(unsigned short)text[i]);
    hex += s;
  }
  return hex;
}

CString StripReports(const CString& answer) {
  CString text = answer;
  // Each pass removes one report and searches again from the start; the text gets shorter every
  // time, so the loop ends.
  for (;;) {
    int nAt = text.Find(_T("\r\n*TGCOUNT"));
    if (nAt < 0) nAt = text.Find(_T("\r\n%NWSTATE"));
    if (nAt < 0) return text;
    // The report's line goes with the line end before it, so the lines
    // around it keep theirs.
    int nEnd = text.Find(_T("\r\n"), nAt + 2);
    text = nEnd < 0 ? text.Left(nAt) : text.Left(nAt) + text.Mid(nEnd);
  }
}

int IndexFromCmgw(const CString& answer) {
  CAtFieldReader f(answer);
  int n = -1;
  return f.NextLine(_T("+CMGW:")) && f.Number(n) ? n : -1;
}

CString DestinationTail(const CString& pdu, int nDigits) {
  int nSca = HexByte(pdu, 0);
  if (nSca < 0) return CString();
  // nSca counts the bytes after the length byte, two characters each; with nSca 0 the
  // destination's length is at position 6.
  int nAt = 2 + 2 * nSca + 4;  // the service centre, first octet, reference
  int nLen = HexByte(pdu, nAt);
  // nLen counts digits, not bytes; the byte after it is the address type, which only has to be
  // present.
  if (nLen < 0 || nLen > 20 || HexByte(pdu, nAt + 2) < 0) return CString();
  CString digits;
  // An odd count still fills a whole last byte: 11 digits take 6 bytes.
  for (int i = 0; i < (nLen + 1) / 2; ++i) {
    int b = HexByte(pdu, nAt + 4 + 2 * i);
    if (b < 0) return CString();
    // The low half holds the earlier digit, so "21" reads as "12"; a high half of F is filler, so
    // "F3" adds only "3".
    digits += (TCHAR)('0' + (b & 0x0F));
    if ((b >> 4) != 0x0F) digits += (TCHAR)('0' + (b >> 4));
  }
  return digits.Right(nDigits);
}

}  // namespace atanswer
