// Dialogues against the modem simulator on a fresh pseudo-terminal: the
// start-up sequence, echo and verbose errors, the simulator's faults
// (chunked and split answers, a result inside an answer, silence, ERROR, a
// port that disappears) and its unsolicited results.
#include <CommonFlagAdapter.h>

#include "ATMessages.h"
#include "ModemSimHarness.h"
#include "support/AtFixture.h"

using namespace attest;

namespace {

class SimulatorDialogue : public AtFixture {
 protected:
  void Start(const tavtest::ModemSimHarness::Options& options = {}) {
    m_sim = std::make_unique<tavtest::ModemSimHarness>(options);
    ASSERT_TRUE(m_sim->Started()) << m_sim->error();
    std::u16string path(m_sim->DevicePath().begin(), m_sim->DevicePath().end());
    ASSERT_EQ(m_at.ConnectATPort(path.c_str()), 1);
  }
  void TearDown() override {
    m_at.DisconnectATPort(1);
    m_sim.reset();
    AtFixture::TearDown();
  }
  std::unique_ptr<tavtest::ModemSimHarness> m_sim;
};

TEST_F(SimulatorDialogue, StartUpSequenceSucceeds) {
  ASSERT_NO_FATAL_FAILURE(Start());
  struct Step {
    const TCHAR* body;
    int prefix;
  } steps[] = {{_T("CFUN=1"), 0},         {_T("CNMI=0,0,0,1,0"), 0}, {_T("TGCOUNT=6,1,5,1"), 2},
               {_T("CSCS=\"UCS2\""), 0}, {_T("CMGF=0"), 0},         {_T("CMEE=2"), 0},
               {_T("E0"), 3},             {_T("NWSTATE=0"), 1},      {_T("CREG=0"), 0},
               {_T("CPBS=\"SM\""), 0}};
  CString response;
  for (const Step& s : steps) EXPECT_EQ(m_at.SetMandatoryATCmdSetting(s.body, response, s.prefix), 1) << CStringA(s.body).GetString();
  EXPECT_EQ(m_at.SendATCommand(_T("CFUN?"), response, 0), error_S_OK);
  EXPECT_GE(response.Find(_T("+CFUN: 1")), 0);
  // Echo is off now: the answer begins with the result.
  EXPECT_EQ(response.Find(_T("AT")), -1);
}

TEST_F(SimulatorDialogue, EchoAndVerboseErrors) {
  ASSERT_NO_FATAL_FAILURE(Start());
  CString response;
  EXPECT_EQ(m_at.SendCommandAndReceive(_T("AT+CPIN?"), response, 10000), error_S_OK);
  EXPECT_EQ(response.Find(_T("AT+CPIN?")), 0);  // echo until E0
  EXPECT_GE(response.Find(_T("+CPIN: READY")), 0);
  EXPECT_EQ(m_at.SendATCommand(_T("CMEE=2"), response, 0), error_S_OK);
  EXPECT_EQ(m_at.SendCommandAndReceive(_T("AT+CPBR=9999"), response, 10000), error_S_FAIL);
  EXPECT_GE(response.Find(_T("+CME ERROR")), 0);
}

struct FaultCase {
  const char* name;
  const char* fault;
  DS_ERROR result;
};

TEST_F(SimulatorDialogue, FaultsOnTheLine) {
  const FaultCase cases[] = {
      {"chunks of 3 bytes", "fault chunk size=3 gap=2 on=AT+CPBR", error_S_OK},
      {"split before the final result", "fault split gap=30 on=AT+CPBR", error_S_OK},
      {"a result inside the answer", "fault inject on=AT+CPBR text=+CMTI: \"SM\",7", error_S_OK},
      {"ERROR in place of the answer", "fault error on=AT+CPBR", error_S_FAIL},
      {"silence", "fault silence on=AT+CPBR", error_S_TIMEOUT},
      {"the port disappears", "fault vanish on=AT+CPBR", error_S_CLOSE},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    tavtest::ModemSimHarness::Options options;
    options.sample = true;
    ASSERT_NO_FATAL_FAILURE(Start(options));
    CString response;
    ASSERT_EQ(m_at.SetMandatoryATCmdSetting(_T("E0"), response, 3), 1);
    ASSERT_TRUE(m_sim->Ok(c.fault)) << c.fault;
    EXPECT_EQ(m_at.SendCommandAndReceive(_T("AT+CPBR=1,10"), response, 4000), c.result);
    if (c.result == error_S_OK) {
      EXPECT_GE(response.Find(_T("+CPBR: 1,")), 0);
      EXPECT_EQ(response.Right(4), _T("OK\r\n"));
    }
    if (c.result != error_S_CLOSE) {
      // The line is sound afterwards.
      EXPECT_EQ(m_at.SendCommandAndReceive(_T("AT"), response, 5000), error_S_OK);
      EXPECT_EQ(response, _T("\r\nOK\r\n"));
    }
    size_t cmti = NoticesOf(WM_AT_SMS_NOTIFICATION).size();
    EXPECT_EQ(cmti, std::string(c.name) == "a result inside the answer" ? 1u : 0u);
    m_at.DisconnectATPort(1);
    m_sim.reset();
  }
}

TEST_F(SimulatorDialogue, UnsolicitedResultsOfTheSimulator) {
  ASSERT_NO_FATAL_FAILURE(Start());
  CString response;
  ASSERT_EQ(m_at.SetMandatoryATCmdSetting(_T("E0"), response, 3), 1);
  ASSERT_EQ(m_at.SetMandatoryATCmdSetting(_T("CMGF=0"), response, 0), 1);
  ASSERT_EQ(m_at.SetMandatoryATCmdSetting(_T("CNMI=2,1,0,1,0"), response, 0), 1);
  ASSERT_TRUE(m_sim->Ok("sms +4917012345 Hello"));
  EXPECT_TRUE(PumpUntil([&] { return !NoticesOf(WM_AT_SMS_NOTIFICATION).empty(); }));
  std::vector<Notice> sms = NoticesOf(WM_AT_SMS_NOTIFICATION);
  ASSERT_EQ(sms.size(), 1u);
  EXPECT_EQ(sms[0].lParam, 0);
  EXPECT_EQ(sms[0].text.Find(_T("+CMTI:")), 0);

  // The query's answer is no event; the activation's report is.
  ASSERT_EQ(m_at.SendCommandAndReceive(_T("AT+CGDCONT=1,\"IP\",\"internet\""), response, 5000), error_S_OK);
  ASSERT_EQ(m_at.SetMandatoryATCmdSetting(_T("IPDPACT?"), response, 1), 1);
  ASSERT_EQ(m_at.SetMandatoryATCmdSetting(_T("IPDPACT=1,1"), response, 1), 1);
  EXPECT_TRUE(PumpUntil([&] { return !NoticesOf(WM_INTERNET_CONNECTION_RESULT).empty(); }, 10000));
  std::vector<Notice> result = NoticesOf(WM_INTERNET_CONNECTION_RESULT);
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result[0].wParam, 1u);
  EXPECT_EQ(result[0].lParam, 0);
}

}  // namespace
