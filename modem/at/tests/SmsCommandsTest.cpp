// Message storage, read, write, send and delete against the simulator.
#include <CommonFlagAdapter.h>

#include "support/SimFixture.h"

using namespace attest;

namespace {

// To +491712234567, "hello" in 7 bits.
const TCHAR kPdu[] = _T("0011000C919471213254760000AA05E8329BFD06");
constexpr int kTpduLength = 19;

class SmsCommands : public SimFixture {
 protected:
  bool SentContains(const std::string& text) {
    for (const std::string& line : Sent())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(SmsCommands, SendWritesThePduAfterThePrompt) {
  ASSERT_NO_FATAL_FAILURE(Start());
  CString response;
  EXPECT_EQ(m_at.SendSMS(kTpduLength, kPdu, response), error_S_OK);
  EXPECT_GE(response.Find(_T("+CMGS:")), 0);
  EXPECT_EQ(m_sim->Control("sent"), std::string("OK ") + CStringA(kPdu).GetString());
  // The message reaches the log only as its length and the last digits.
  for (const CString& line : Log()) EXPECT_EQ(line.Find(_T("E8329BFD06")), -1) << CStringA(line).GetString();
}

TEST_F(SmsCommands, NoPduWithoutThePrompt) {
  ASSERT_NO_FATAL_FAILURE(Start());
  struct Case {
    const char* name;
    const char* control;
  } cases[] = {
      {"ERROR", "answer once AT+CMGS=19 => ERROR"},
      {"a message-service error", "answer once AT+CMGS=19 => +CMS ERROR: 304"},
      {"OK", "answer once AT+CMGS=19 => OK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Ctl("history clear"));
    ASSERT_TRUE(Ctl(c.control));
    CString response;
    EXPECT_EQ(m_at.SendSMS(kTpduLength, kPdu, response), error_S_FAIL);
    std::vector<std::string> expected = {"AT+CMGS=19"};
    EXPECT_EQ(Sent(), expected);
    EXPECT_EQ(m_sim->Control("sent"), "OK ");
  }
  CString response;
  EXPECT_EQ(m_at.SendSMS(kTpduLength, _T("0011\r\nAT+CFUN=0"), response), error_S_FAIL);
  EXPECT_EQ(m_sim->Control("get cfun"), "OK 1");
  // A refused message is logged without its text.
  // (The length does not match the PDU.)
  EXPECT_EQ(m_at.SendSMS(kTpduLength + 5, kPdu, response), error_S_FAIL);
  EXPECT_TRUE(LogHas(_T("[AT][ERROR][SENDSMS] Message - 40 hex digits to ...567")));
  for (const CString& line : Log()) EXPECT_EQ(line.Find(_T("E8329BFD06")), -1) << CStringA(line).GetString();
}

TEST_F(SmsCommands, StorageWriteReadAndDelete) {
  ASSERT_NO_FATAL_FAILURE(Start());
  CString response;
  EXPECT_EQ(m_at.GetMemoryInfo(response, 1), error_S_OK);
  EXPECT_EQ(m_sim->Control("get stores"), "OK ME,ME,ME");
  EXPECT_GE(response.Find(_T("+CPMS:")), 0);
  int nIndex = -1;
  EXPECT_EQ(m_at.SetRcvItem(kTpduLength, kPdu, nIndex, 0), error_S_OK);
  EXPECT_GE(nIndex, 0);
  EXPECT_EQ(m_at.GetMemoryInfo(response, 0), error_S_OK);
  EXPECT_EQ(m_sim->Control("get stores"), "OK SM,SM,ME");

  // Deleting from the modem store selects it first, whatever was selected.
  ASSERT_TRUE(Ctl("history clear"));
  EXPECT_EQ(m_at.DelItem(nIndex, 1), error_S_OK);
  std::vector<std::string> expected = {"AT+CPMS=\"ME\",\"ME\",\"ME\"", "AT+CMGD=" + std::to_string(nIndex)};
  EXPECT_EQ(Sent(), expected);
  EXPECT_EQ(m_at.GetMessageW(nIndex, response, 0), error_S_FAIL);

  ASSERT_TRUE(Ctl("fault error on=AT+CPMS"));
  ASSERT_TRUE(Ctl("history clear"));
  EXPECT_EQ(m_at.DelItem(1, 0), error_S_FAIL);
  for (const std::string& line : Sent()) EXPECT_EQ(line.find("AT+CMGD"), std::string::npos);
  ASSERT_TRUE(Ctl("fault clear"));

  EXPECT_EQ(m_at.GetMessageList(response), error_S_OK);
}

TEST_F(SmsCommands, ReadKeepsIndicationsOnAndDropsReports) {
  ASSERT_NO_FATAL_FAILURE(StartSample());
  CString response;
  ASSERT_EQ(m_at.GetMemoryInfo(response, 0), error_S_OK);
  ASSERT_TRUE(Ctl("fault inject on=AT+CMGR text=*TGCOUNT: 100,200"));
  EXPECT_EQ(m_at.GetMessageW(1, response, 1), error_S_OK);
  EXPECT_GE(response.Find(_T("+CMGR:")), 0);
  EXPECT_EQ(response.Find(_T("TGCOUNT")), -1);
  EXPECT_EQ(m_sim->Control("get cnmi"), "OK 2,1,0,1,0");
  ASSERT_TRUE(Ctl("fault clear"));
  EXPECT_EQ(m_at.GetMessageW(99, response, 1), error_S_FAIL);
  EXPECT_EQ(m_sim->Control("get cnmi"), "OK 2,1,0,1,0");
  m_at.EnableNotifySMS(0);
  EXPECT_EQ(m_sim->Control("get cnmi"), "OK 0,0,0,1,0");
  m_at.EnableNotifySMS(1);
  EXPECT_EQ(m_sim->Control("get cnmi"), "OK 2,1,0,1,0");
}

TEST_F(SmsCommands, DeleteAllReportsARefusal) {
  ASSERT_NO_FATAL_FAILURE(StartSample());
  EXPECT_EQ(m_at.DeleteAllMsgInUICC(0), error_S_OK);
  ASSERT_TRUE(Ctl("fault error on=AT+CMGD"));
  EXPECT_EQ(m_at.DeleteAllMsgInUICC(0), error_S_FAIL);
}

TEST_F(SmsCommands, ServiceCentre) {
  ASSERT_NO_FATAL_FAILURE(Start());
  CString response;
  ASSERT_EQ(m_at.SendATCommand(_T("CSCS=\"UCS2\""), response, AT_PREFIX_PLUS), error_S_OK);
  EXPECT_EQ(m_at.ModifyCenterAddress(_T("+12")), 1);
  EXPECT_TRUE(SentContains("AT+CSCA=\"002B00310032\""));
  EXPECT_EQ(CString(CommonFlagAdapter().GetSMSCAddress()), CString(_T("+12")));
  EXPECT_EQ(m_sim->Control("get smsc"), "OK +12");
  EXPECT_EQ(m_at.ReadSMSCAddress(response), error_S_OK);
  EXPECT_GE(response.Find(_T("002B00310032")), 0);
  ASSERT_TRUE(Ctl("fault error on=AT+CSCA"));
  EXPECT_EQ(m_at.ModifyCenterAddress(_T("+34")), 0);
  EXPECT_EQ(CString(CommonFlagAdapter().GetSMSCAddress()), CString(_T("+12")));
}

}  // namespace
