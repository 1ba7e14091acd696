// Unsolicited results reach the target window once per line, whatever the
// chunking and whether they arrive alone or inside a command's answer.
#include <GlobalFunction.h>

#include "ATMessages.h"
#include "support/AtFixture.h"

using namespace attest;

namespace {

class UnsolicitedDispatch : public AtFixture {};

struct Expected {
  UINT message;
  LPARAM lParam;
  const TCHAR* text;  // for heap texts and reports; null: not compared
  WPARAM wParam = 0;
};

void ExpectNotices(const std::vector<Notice>& got, const std::vector<Expected>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].message, want[i].message);
    EXPECT_EQ(got[i].lParam, want[i].lParam);
    if (want[i].text) EXPECT_EQ(got[i].text, CString(want[i].text));
    else EXPECT_EQ(got[i].wParam, want[i].wParam);
  }
}

struct Case {
  const char* name;
  const char* command;  // sent while the pieces arrive; null: no command waits
  Answer pieces;
  std::vector<Expected> notices;
};

const WPARAM kMinusOne = (WPARAM)(INT_PTR)-1;

TEST_F(UnsolicitedDispatch, EachLineIsHandledOnce) {
  const Case cases[] = {
      {"new message alone", nullptr, {{"\r\n+CMTI: \"SM\",3\r\n"}},
       {{WM_AT_SMS_NOTIFICATION, 0, _T("+CMTI: \"SM\",3")}}},
      {"two new messages in one piece", nullptr, {{"\r\n+CMTI: \"SM\",3\r\n\r\n+CMTI: \"ME\",4\r\n"}},
       {{WM_AT_SMS_NOTIFICATION, 0, _T("+CMTI: \"SM\",3")}, {WM_AT_SMS_NOTIFICATION, 0, _T("+CMTI: \"ME\",4")}}},
      {"new message inside a long answer",
       "AT+CPBR=1,10",
       {{"\r\n+CPBR: 1,\"1\",129,\"A\"\r\n\r\n+CM"},
        {"TI: \"SM\",9\r\n\r\n+CPBR: 2,\"2\",129,\"B\"\r\n", 5},
        {"\r\n+CPBR: 3,\"3\",129,\"C\"\r\n", 5},
        {"\r\nOK\r\n", 5}},
       {{WM_AT_SMS_NOTIFICATION, 0, _T("+CMTI: \"SM\",9")}}},
      // Each report is a text of its own: what follows "+CDS: " and two
      // characters of the length.
      {"status reports, PDU split from its header", nullptr,
       {{"\r\n+CDS: 25\r\n0791"}, {"1326\r\n\r\n+CDS: 26\r\n07911326F0\r\n", 5}},
       {{WM_AT_SMS_NOTIFICATION, 1, _T("\r\n07911326")}, {WM_AT_SMS_NOTIFICATION, 1, _T("\r\n07911326F0")}}},
      {"status report inside an answer", "AT+CPBR=1,10",
       {{"\r\n+CPBR: 1,\"1\",129,\"A\"\r\n\r\n+CDS: 25\r\n0791AB\r\n"}, {"\r\nOK\r\n", 5}},
       {{WM_AT_SMS_NOTIFICATION, 1, _T("\r\n0791AB")}}},
      {"query answer is no event, also split from its OK", "AT%IPDPACT?",
       {{"\r\n%IPDPACT: 1,1,0\r\n"}, {"\r\nOK\r\n", 10}},
       {}},
      {"unsolicited activation results", nullptr,
       {{"\r\n%IPDPACT: 1,0,0\r\n"}, {"\r\n%IPDPACT: 1,1,0\r\n", 5}, {"\r\n%IPDPACT: 1,3,0\r\n", 5}},
       {{WM_INTERNET_CONNECTION_RESULT, 1, nullptr, kMinusOne},
        {WM_INTERNET_CONNECTION_RESULT, 0, nullptr, 1},
        {WM_INTERNET_CONNECTION_RESULT, 0, nullptr, kMinusOne}}},
      {"result in the same piece as another command's OK", "AT+CSQ",
       {{"\r\n+CSQ: 20,99\r\n\r\n%IPDPACT: 1,1,0\r\n\r\nOK\r\n"}},
       {{WM_INTERNET_CONNECTION_RESULT, 0, nullptr, 1}}},
      {"activation command's own report comes as an event", "AT%IPDPACT=1,1",
       {{"\r\nOK\r\n\r\n%IPDPACT: 1,1,0\r\n"}},
       {{WM_INTERNET_CONNECTION_RESULT, 0, nullptr, 1}}},
      {"network state beside a registration", nullptr,
       {{"\r\n%NWSTATE: -65,00101,3G,HSPA\r\n\r\n+CREG: 1\r\n"}},
       {{WM_AT_NWSTATE_NOTIFICATION, 0, _T("%NWSTATE: -65,00101,3G,HSPA")},
        {WM_AT_CREG_NOTIFICATION, 0, _T("+CREG: 1")}}},
      {"network state holding a registration posts the registration only", nullptr,
       {{"\r\n%NWSTATE: -65,00101,3G,HSPA,+CREG: 1\r\n"}},
       {{WM_AT_CREG_NOTIFICATION, 0, _T("%NWSTATE: -65,00101,3G,HSPA,+CREG: 1")}}},
      {"network state naming CREG without its colon posts both", nullptr,
       {{"\r\n%NWSTATE: -65,00101,3G,HSPA,CREG 5\r\n"}},
       {{WM_AT_NWSTATE_NOTIFICATION, 0, _T("%NWSTATE: -65,00101,3G,HSPA,CREG 5")},
        {WM_AT_CREG_NOTIFICATION, 0, _T("CREG 5")}}},
      {"registration query answer is reported", "AT+CREG?", {{"\r\n+CREG: 0,5\r\n\r\nOK\r\n"}},
       {{WM_AT_CREG_NOTIFICATION, 0, _T("+CREG: 0,5")}}},
      {"PUK error posts nothing", "AT+CREG?", {{"\r\n+CME ERROR: SIM PUK required\r\n"}}, {}},
      {"echoed commands post nothing", "AT*TGCOUNT=6,1,5,1",
       {{"AT*TGCOUNT=6,1,5,1\r\r\nOK\r\n"}}, {}},
      {"engineering report over several pieces", nullptr,
       {{"\r\n*TENGMODE: 1,2"}, {",3\r\n*TENGMODE: 4\r\n", 5}, {"*TENGMODE: END\r\n", 5}},
       {{WM_AT_TENGMODE_REPORT, 0, _T("*TENGMODE: 1,2,3\r\n*TENGMODE: 4\r\n*TENGMODE: END\r\n")}}},
      {"traffic counts only on the Vista path", nullptr, {{"\r\n*TGCOUNT: 1,100,200,0\r\n"}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const char* command = c.command;
    Connect([&](const std::string& got) {
      if (command && got == command) return c.pieces;
      return Ok();
    });
    if (command) {
      CString response;
      m_at.SendCommandAndReceive(CString(command), response, 3000);
    } else {
      for (const Piece& p : c.pieces) {
        if (p.pauseMs) Sleep(p.pauseMs);
        m_modem->Send(p.bytes);
      }
    }
    // A round trip: everything sent before it has been read and dispatched.
    CString response;
    EXPECT_EQ(m_at.SendCommandAndReceive(_T("AT"), response, 3000), error_S_OK);
    ExpectNotices(Notices(), c.notices);
    m_at.DisconnectATPort(1);
  }
}

TEST_F(UnsolicitedDispatch, RegistrationEndsAManualSelectionWithFallback) {
  Connect([](const std::string& c) {
    if (c == "AT+COPS=4,2,\"00101\"") return Answer{{"\r\n+CREG: 1\r\n", 20}};
    return Ok();
  });
  CGlobalFunction::SetSelectNetworkByCops4(1);
  CString response;
  EXPECT_EQ(m_at.SendCommandAndReceive(_T("AT+COPS=4,2,\"00101\""), response, 10000), error_S_OK);
  EXPECT_EQ(CGlobalFunction::IsSelectNetworkByCops4(), 0);
  ExpectNotices(Notices(), {{WM_AT_CREG_NOTIFICATION, 0, _T("+CREG: 1")}});
}

TEST_F(UnsolicitedDispatch, CheckCMTIPostsTheFirstReportAndEveryNewMessageOfAText) {
  EXPECT_EQ(ATConnectionAdapter::CheckCMTI(_T("\r\n+CDS: 25\r\n0791AA\r\n\r\n+CDS: 26\r\n0791BB\r\n")), 0);
  EXPECT_EQ(ATConnectionAdapter::CheckCMTI(_T("\r\n+CMTI: \"SM\",1\r\n\r\n+CMTI: \"SM\",2\r\n")), 1);
  ExpectNotices(Notices(), {{WM_AT_SMS_NOTIFICATION, 1, _T("\r\n0791AA\r\n\r\n+CDS: 26\r\n0791BB\r\n")},
                            {WM_AT_SMS_NOTIFICATION, 0, _T("+CMTI: \"SM\",1")},
                            {WM_AT_SMS_NOTIFICATION, 0, _T("+CMTI: \"SM\",2")}});
}

TEST(UnsolicitedFilters, ReportLinesLeaveAnswers) {
  struct Case {
    const TCHAR* text;
    const TCHAR* tgcount;
    const TCHAR* nwstate;
  } cases[] = {
      {_T("\r\n*TGCOUNT: 1,2,3\r\n"), _T("\r\n*TGCOUNT: 1,2,3\r\n"), _T("\r\n*TGCOUNT: 1,2,3\r\n")},
      {_T("\r\n+CMGR: 0,,5\r\n0791\r\n*TGCOUNT: 1,2,3\r\n\r\nOK\r\n"), _T("\r\n+CMGR: 0,,5\r\n0791\r\nOK\r\n"),
       nullptr},
      {_T("*TGCOUNT: 1,2,3\r\nOK"), _T("*TGCOUNT: 1,2,3\r\nOK"), nullptr},
      {_T("\r\n+CSQ: 1\r\n*TGCOUNT: 9"), _T("\r\n+CSQ: 1"), nullptr},
      {_T("\r\n%NWSTATE: a\r\n\r\n+CREG: 1\r\n\r\n%NWSTATE: b\r\n"), nullptr,
       _T("\r\n+CREG: 1\r\n\r\n%NWSTATE: b\r\n")},
  };
  for (const Case& c : cases) {
    if (c.tgcount) {
      EXPECT_EQ(ATConnectionAdapter::FilterTGCOUNT(c.text), CString(c.tgcount));
    }
    if (c.nwstate) {
      EXPECT_EQ(ATConnectionAdapter::FilterNWSTATE(c.text), CString(c.nwstate));
    }
  }
}

}  // namespace
