#include "AtAnswers.h"

#include <GlobalFunction.h>

namespace atanswer {

namespace {

bool IsDigit(TCHAR c) { return c >= '0' && c <= '9'; }

// The decimal number of the whole text; -1 when it is empty or holds
// anything else.
int Decimal(const CString& text) {
  if (text.IsEmpty() || text.GetLength() > 6) return -1;
  int n = 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    if (!IsDigit(text[i])) return -1;
    n = n * 10 + (text[i] - '0');
  }
  return n;
}

// The text of the first line holding the result name (without the name and
// its colon), trimmed; false when no line holds it.
bool ResultBody(const CString& answer, LPCTSTR lpszName, CString& strBody) {
  CString strKey = lpszName;
  strKey += _T(":");
  int nAt = answer.Find(strKey);
  if (nAt < 0) return false;
  int nStart = nAt + strKey.GetLength();
  int nEnd = nStart;
  while (nEnd < answer.GetLength() && answer[nEnd] != '\r' && answer[nEnd] != '\n') ++nEnd;
  strBody = answer.Mid(nStart, nEnd - nStart);
  strBody.Trim();
  return true;
}

CString Field(const CString& text, int nIndex) {
  int nStart = 0;
  for (int i = 0; i < nIndex; ++i) {
    int nComma = text.Find(_T(','), nStart);
    if (nComma < 0) return CString();
    nStart = nComma + 1;
  }
  int nComma = text.Find(_T(','), nStart);
  CString f = nComma < 0 ? text.Mid(nStart) : text.Mid(nStart, nComma - nStart);
  f.Trim();
  return f;
}

int HexDigit(TCHAR c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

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

bool IsSafeArgument(LPCTSTR lpszText) {
  if (!lpszText) return true;
  for (LPCTSTR p = lpszText; *p; ++p)
    if (*p == '"' || *p == '\r' || *p == '\n' || *p == 0x1A || *p == 0x1B) return false;
  return true;
}

int LockStatusFromClck(const CString& answer) {
  CString body;
  if (!ResultBody(answer, _T("+CLCK"), body)) return -1;
  int n = Decimal(Field(body, 0));
  return n == 0 || n == 1 ? n : -1;
}

int RetryCountFromPinnum(const CString& answer, int nKind) {
  CString body;
  if (!ResultBody(answer, _T("%PINNUM"), body)) return -1;
  return Decimal(Field(body, nKind == 1 ? 1 : 0));
}

int CountAfterColon(const CString& answer) {
  int nColon = answer.Find(_T(':'));
  if (nColon < 0) return -1;
  CString rest = answer.Mid(nColon + 1);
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

bool CenterAddressFromCsca(const CString& answer, CString& strAddress) {
  int nFirst = answer.Find(_T('"'));
  int nLast = answer.ReverseFind(_T('"'));
  if (nFirst < 0 || nLast <= nFirst) return false;
  strAddress = CGlobalFunction::UntiCodeValueToString(answer.Mid(nFirst + 1, nLast - nFirst - 1));
  return true;
}

bool OwnNumberFromCnum(const CString& answer, CString& strNumber) {
  CString body;
  if (!ResultBody(answer, _T("+CNUM"), body)) return false;
  CStringArray fields;
  if (CGlobalFunction::CommaTokenizeToArray2(body, fields) < 2) return false;
  strNumber = fields[1];
  CGlobalFunction::DeleteDoubleQuote(strNumber);
  return true;
}

bool CrsmData(const CString& answer, CString& strData) {
  CString body;
  if (!ResultBody(answer, _T("+CRSM"), body)) return false;
  CStringArray fields;
  if (CGlobalFunction::CommaTokenizeToArray2(body, fields) < 3) return false;
  strData = fields[2];
  CGlobalFunction::DeleteDoubleQuote(strData);
  return true;
}

int MsisdnRecordLength(const CString& answer) {
  CString data;
  if (!CrsmData(answer, data)) return -1;
  return HexByte(data, 28);
}

CString MsisdnRecord(const CString& strRecord, const CString& strNumber) {
  if (strRecord.GetLength() < 28) return CString();
  CString number = strNumber;
  number.Remove(';');
  if (number.Left(2) == _T("00")) number = _T("+") + number.Mid(2);
  CString type = _T("81");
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
  CString length = HexOf(digits.GetLength() / 2 + 1);
  while (digits.GetLength() < 20) digits += _T("F");
  int nAlpha = strRecord.GetLength() - 28;
  return strRecord.Left(nAlpha) + length + type + digits + strRecord.Mid(strRecord.GetLength() - 4, 2) + _T("FF");
}

CString MccMncFromImsi(const CString& answer) {
  if (answer.IsEmpty() || answer.Find(_T("ERROR")) >= 0) return CString();
  if (answer.Find(_T("50503823")) >= 0) return _T("50503823");
  CString head = answer.Left(8);
  head.TrimLeft(_T(" \r\n"));
  CString mcc = head.Left(3);
  CString rest = head.Mid(3);
  bool bThree = mcc == _T("732") || (mcc == _T("722") && rest.Left(2) != _T("34"));
  return mcc + rest.Left(bThree ? 3 : 2);
}

bool OperatorListComplete(const CString& answer) {
  CString copy = answer;
  for (int i = 0; i < 2; ++i) {
    int nOpen = copy.ReverseFind('(');
    if (nOpen < 0 || (nOpen + 1 < copy.GetLength() && copy[nOpen + 1] == '"')) return false;
    copy = copy.Left(nOpen);
  }
  return true;
}

bool OperatorFromCops(const CString& answer, CString& strName) {
  int nAt = answer.Find(_T("COPS:"));
  if (nAt < 0) return false;
  CString text = answer.Mid(nAt);
  int nEnd = text.FindOneOf(_T("\r\n"));
  if (nEnd >= 0) text = text.Left(nEnd);
  CStringArray fields;
  if (CGlobalFunction::CommaTokenizeToArray(text, fields) < 3) return false;
  strName = fields[2];
  return true;
}

int RegistrationFromCreg(const CString& answer) {
  CString body;
  if (!ResultBody(answer, _T("+CREG"), body)) return -1;
  CString f = Field(body, 1);
  return !f.IsEmpty() && IsDigit(f[0]) ? f[0] - '0' : -1;
}

bool ContextActive(const CString& answer) {
  return answer.Find(_T("IPDPACT: 1,1,0")) >= 0 || answer.Find(_T("IPDPACT: 1,2,0")) >= 0;
}

CString ToUcs2Hex(const CString& text) {
  CString hex;
  for (int i = 0; i < text.GetLength(); ++i) {
    CString s;
    s.Format(_T("%04X"), (unsigned)(unsigned short)text[i]);
    hex += s;
  }
  return hex;
}

CString StripReports(const CString& answer) {
  CString text = answer;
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
  CString body;
  if (!ResultBody(answer, _T("+CMGW"), body)) return -1;
  return Decimal(Field(body, 0));
}

CString DestinationTail(const CString& pdu, int nDigits) {
  int nSca = HexByte(pdu, 0);
  if (nSca < 0) return CString();
  int nAt = 2 + 2 * nSca + 4;  // the service centre, first octet, reference
  int nLen = HexByte(pdu, nAt);
  if (nLen < 0 || nLen > 20 || HexByte(pdu, nAt + 2) < 0) return CString();
  CString digits;
  for (int i = 0; i < (nLen + 1) / 2; ++i) {
    int b = HexByte(pdu, nAt + 4 + 2 * i);
    if (b < 0) return CString();
    digits += (TCHAR)('0' + (b & 0x0F));
    if ((b >> 4) != 0x0F) digits += (TCHAR)('0' + (b >> 4));
  }
  return digits.Right(nDigits);
}

}  // namespace atanswer
