// The answer readers of the command families, on real answers.
#include <gtest/gtest.h>

#include "AtAnswers.h"
#include "AtFields.h"

using namespace atanswer;

namespace {

TEST(AtCommandBuilder, QuotesAndChecksItsArguments) {
  CAtCommandBuilder lock(_T("AT+CLCK="));
  lock.Quoted(_T("SC")).Number(1).Quoted(_T("1234"));
  EXPECT_TRUE(lock.IsSafe());
  EXPECT_EQ(lock.Text(), CString(_T("AT+CLCK=\"SC\",1,\"1234\"")));
  CAtCommandBuilder empty(_T("AT+CPBW="));
  EXPECT_TRUE(empty.Raw(nullptr).IsSafe());
  EXPECT_EQ(empty.Text(), CString(_T("AT+CPBW=")));
  EXPECT_TRUE(CAtCommandBuilder(_T("AT+CGDCONT=")).Quoted(_T("pass word,;")).IsSafe());
  // Quoted fields of its own pass as raw text, line ends do not.
  EXPECT_TRUE(CAtCommandBuilder(_T("AT+CPBW=")).Raw(_T("1,\"123\",129,\"A\"")).IsSafe());
  for (LPCTSTR bad : {_T("12\"34"), _T("1\r"), _T("1\n"), _T("\x1a"), _T("a\x1b")}) {
    EXPECT_FALSE(CAtCommandBuilder(_T("AT+CPIN=")).Quoted(bad).IsSafe()) << CStringA(bad).GetString();
    if (CString(bad) != _T("12\"34")) {
      EXPECT_FALSE(CAtCommandBuilder(_T("AT+CPBW=")).Raw(bad).IsSafe());
    }
  }
}

TEST(AtFieldReader, WalksPrefixedLinesNumbersStringsAndLists) {
  CAtFieldReader f(_T("AT+COPS=?\r\r\n+COPS: (2,\"Tav, net\",\"TAV\",\"26201\",2),,(0-4),(0,1)\r\n\r\nOK\r\n"));
  ASSERT_TRUE(f.NextLine(_T("+COPS:")));
  ASSERT_TRUE(f.OpenList());
  int n = 0;
  CString s;
  EXPECT_TRUE(f.Number(n));
  EXPECT_EQ(n, 2);
  EXPECT_FALSE(f.Number(n));  // a quoted field is no number
  EXPECT_TRUE(f.Quoted(s));
  EXPECT_EQ(s, CString(_T("Tav, net")));
  EXPECT_TRUE(f.Skip());
  EXPECT_TRUE(f.Text(s));
  EXPECT_EQ(s, CString(_T("26201")));
  EXPECT_TRUE(f.Number(n));
  EXPECT_TRUE(f.CloseList());
  EXPECT_TRUE(f.Skip());  // the empty field
  EXPECT_TRUE(f.Skip());  // (0-4)
  EXPECT_TRUE(f.OpenList());
  EXPECT_TRUE(f.Number(n));
  EXPECT_TRUE(f.Number(n));
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(f.CloseList());
  EXPECT_TRUE(f.AtLineEnd());
  EXPECT_FALSE(f.NextLine(_T("+COPS:")));

  CAtFieldReader g(_T("\r\n+CMGL: 1,0,,23\r\n0791AB\r\n+CMGL: 2,1,,24\r\n0791CD\r\n\r\nOK\r\n"));
  int indices = 0;
  while (g.NextLine(_T("+CMGL:"))) {
    ASSERT_TRUE(g.Number(n));
    indices = indices * 10 + n;
    ASSERT_TRUE(g.Skip());
    ASSERT_TRUE(g.Skip());
    ASSERT_TRUE(g.Number(n));
  }
  EXPECT_EQ(indices, 12);
  EXPECT_EQ(n, 24);
}

TEST(AtAnswers, LockStatusAndRetryCounts) {
  struct Case {
    const TCHAR* answer;
    int lock, pin, puk, colon;
  } cases[] = {
      {_T("\r\n+CLCK: 1\r\n\r\nOK\r\n"), 1, -1, -1, 1},
      {_T("\r\n+CLCK: 0,1\r\n\r\nOK\r\n"), 0, -1, -1, -1},
      {_T("\r\n+CME ERROR: 10\r\n"), -1, -1, -1, 10},
      {_T("\r\n%PINNUM: 3,10,3,10\r\n\r\nOK\r\n"), -1, 3, 10, -1},
      {_T("\r\n%PINNUM: 0,9,3,10\r\n\r\nOK\r\n"), -1, 0, 9, -1},
      {_T("\r\n%PINNUM: \r\n\r\nOK\r\n"), -1, -1, -1, -1},
      {_T("\r\n%ILOCKNUM: 5\r\n\r\nOK\r\n"), -1, -1, -1, 5},
      {_T(""), -1, -1, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CStringA(c.answer).GetString());
    EXPECT_EQ(LockStatusFromClck(c.answer), c.lock);
    EXPECT_EQ(RetryCountFromPinnum(c.answer, 0), c.pin);
    EXPECT_EQ(RetryCountFromPinnum(c.answer, 1), c.puk);
    EXPECT_EQ(CountAfterColon(c.answer), c.colon);
  }
}

TEST(AtAnswers, DeviceTexts) {
  EXPECT_EQ(VersionFromGmr(_T("\r\nP5_FW_1.0.3\r\n\r\nOK\r\n")), CString(_T("P5_FW_1.0.3")));
  EXPECT_EQ(VersionFromGmr(_T("AT+GMR\r\r\nP5_FW_1.0.3\r\n\r\nOK\r\n")), CString(_T("P5_FW_1.0.3")));
  EXPECT_EQ(VersionFromGmr(_T("\r\nOK\r\n")), CString());
  EXPECT_EQ(VersionFromHw(_T("\r\nAT+HW:Pelta5 HW 2.0\r\n\r\nOK\r\n")), CString(_T("Pelta5 HW 2.0")));
  EXPECT_EQ(VersionFromHw(_T("AT+HW?\r\r\nAT+HW:Pelta5 HW 2.0\r\n\r\nOK\r\n")), CString(_T("Pelta5 HW 2.0")));
  EXPECT_EQ(VersionFromHw(_T("\r\nPelta5\r\n\r\nOK\r\n")), CString());
  EXPECT_EQ(TextAfterColon(_T("\r\n%IPLATCFG: PELTA5 REV B\r\n\r\nOK\r\n")), CString(_T("PELTA5 REV B")));
  EXPECT_EQ(TextAfterColon(_T("\r\n356938035643809\r\n\r\nOK\r\n")), CString(_T("356938035643809")));
  CString s;
  EXPECT_TRUE(CenterAddressFromCsca(_T("\r\n+CSCA: \"002B00340039\",145\r\n\r\nOK\r\n"), s));
  EXPECT_EQ(s, CString(_T("+49")));
  EXPECT_TRUE(CenterAddressFromCsca(_T("\r\n+CSCA: \"\",129\r\n\r\nOK\r\n"), s));
  EXPECT_EQ(s, CString());
  EXPECT_FALSE(CenterAddressFromCsca(_T("\r\nOK\r\n"), s));
  EXPECT_TRUE(OwnNumberFromCnum(_T("\r\n+CNUM: \"\",\"+4917012\",145\r\n\r\nOK\r\n"), s));
  EXPECT_EQ(s, CString(_T("+4917012")));
  EXPECT_FALSE(OwnNumberFromCnum(_T("\r\nOK\r\n"), s));
}

TEST(AtAnswers, MsisdnRecord) {
  const CString empty28 = _T("FFFFFFFFFFFFFFFFFFFFFFFFFFFF");
  // The record of the example in full: type 91, length 04, 2143F5 and F.
  CString r = MsisdnRecord(empty28, _T("0012345"));
  EXPECT_EQ(r.GetLength(), 28);
  EXPECT_EQ(r.Left(4), CString(_T("0491")));
  EXPECT_EQ(r.Mid(4, 20), CString(_T("2143F5FFFFFFFFFFFFFF")));
  EXPECT_EQ(r.Right(4), CString(_T("FFFF")));
  r = MsisdnRecord(_T("4F776EFFFFFFFFFFFFFFFFFFFFFFFFFF01FF"), _T("0171;234"));
  EXPECT_EQ(r, CString(_T("4F776EFF05811017" "32F4FFFFFFFFFFFF01FF")));
  EXPECT_EQ(MsisdnRecord(empty28, _T("")), CString());
  EXPECT_EQ(MsisdnRecord(_T("FFFF"), _T("123")), CString());
  EXPECT_EQ(MsisdnRecord(empty28, _T("12a")), CString());
  // A service code: '*' and '#' as the semi-octets A and B.
  EXPECT_EQ(MsisdnRecord(empty28, _T("*100#")).Left(24), CString(_T("04811A00FBFFFFFFFFFFFFFF")));
  EXPECT_EQ(MsisdnRecordLength(_T("\r\n+CRSM: 144,0,\"000000406F4004001100BB0102011C\"\r\n\r\nOK\r\n")), 0x1C);
  EXPECT_EQ(MsisdnRecordLength(_T("\r\n+CRSM: 144,0,\"0000\"\r\n\r\nOK\r\n")), -1);
}

TEST(AtAnswers, Network) {
  struct Imsi {
    const TCHAR *answer, *mccmnc;
  } imsi[] = {
      {_T("\r\n262011234567890\r\n\r\nOK\r\n"), _T("26201")},
      {_T("\r\n722341234567890\r\n\r\nOK\r\n"), _T("72234")},
      {_T("\r\n722310123456789\r\n\r\nOK\r\n"), _T("722310")},
      {_T("\r\n732101234567890\r\n\r\nOK\r\n"), _T("732101")},
      {_T("\r\n505038231234567\r\n\r\nOK\r\n"), _T("50503823")},
      {_T("\r\n+CME ERROR: 10\r\n"), _T("")},
      {_T(""), _T("")},
  };
  for (const Imsi& c : imsi) EXPECT_EQ(MccMncFromImsi(c.answer), CString(c.mccmnc)) << CStringA(c.answer).GetString();

  EXPECT_TRUE(OperatorListComplete(
      _T("\r\n+COPS: (2,\"Tavnet\",\"TAV\",\"26201\",2),(1,\"Other\",\"OT\",\"26202\",0),,(0,1,3,4),(0,1,2)\r\n\r\nOK\r\n")));
  EXPECT_FALSE(OperatorListComplete(_T("\r\n+COPS: (2,\"Tavnet\",\"TAV\",\"26201\",2)\r\n\r\nOK\r\n")));

  CString name;
  EXPECT_TRUE(OperatorFromCops(_T("\r\n+COPS: 0,0,\"Tavnet\",2\r\n\r\nOK\r\n"), name));
  EXPECT_EQ(name, CString(_T("\"Tavnet\"")));
  EXPECT_FALSE(OperatorFromCops(_T("\r\n+COPS: 0\r\n\r\nOK\r\n"), name));
  EXPECT_FALSE(OperatorFromCops(_T("\r\nOK\r\n"), name));

  EXPECT_EQ(RegistrationFromCreg(_T("\r\n+CREG: 0,5\r\n\r\nOK\r\n")), 5);
  EXPECT_EQ(RegistrationFromCreg(_T("\r\n+CREG: 2,1,\"00C3\",\"0010\"\r\n\r\nOK\r\n")), 1);
  EXPECT_EQ(RegistrationFromCreg(_T("\r\n+CREG: 0\r\n\r\nOK\r\n")), -1);
  EXPECT_TRUE(ContextActive(_T("\r\n%IPDPACT: 1,1,0\r\n\r\nOK\r\n")));
  EXPECT_FALSE(ContextActive(_T("\r\n%IPDPACT: 1,0,0\r\n\r\nOK\r\n")));
}

TEST(AtAnswers, Sms) {
  EXPECT_EQ(ToUcs2Hex(_T("+12")), CString(_T("002B00310032")));
  EXPECT_EQ(StripReports(_T("\r\n+CMGR: 1,,23\r\n0791\r\n*TGCOUNT: 1,2\r\n\r\nOK\r\n")),
            CString(_T("\r\n+CMGR: 1,,23\r\n0791\r\n\r\nOK\r\n")));
  EXPECT_EQ(StripReports(_T("\r\n+CMGR: 1,,23\r\n0791\r\n%NWSTATE: 1,2\r\n*TGCOUNT: 1,2\r\n\r\nOK\r\n")),
            CString(_T("\r\n+CMGR: 1,,23\r\n0791\r\n\r\nOK\r\n")));
  EXPECT_EQ(StripReports(_T("\r\nOK\r\n*TGCOUNT: 1,2")), CString(_T("\r\nOK")));
  EXPECT_EQ(IndexFromCmgw(_T("\r\n+CMGW: 12\r\n\r\nOK\r\n")), 12);
  EXPECT_EQ(IndexFromCmgw(_T("\r\nOK\r\n")), -1);
  // SCA 07 91..., first octet 11, reference 00, 0B digits, 91, 4917...
  EXPECT_EQ(DestinationTail(_T("07919471010670F011000B919471214365F70000AA05E8329BFD06")), CString(_T("567")));
  EXPECT_EQ(DestinationTail(_T("0011000B919471214365F70000AA05E8329BFD06")), CString(_T("567")));
  EXPECT_EQ(DestinationTail(_T("zz")), CString());
  EXPECT_EQ(DestinationTail(_T("001100")), CString());
}

}  // namespace
