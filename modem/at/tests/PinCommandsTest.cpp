// PIN, PUK, locks, device data and the own number against the simulator.
#include <CommonFlagAdapter.h>

#include "support/SimFixture.h"

using namespace attest;

namespace {

class PinCommands : public SimFixture {};

TEST_F(PinCommands, PinLockOnOffAndChangeStoreTheState) {
  ASSERT_NO_FATAL_FAILURE(Start());
  CommonFlagAdapter flags;
  struct Step {
    const char* name;
    std::function<int()> run;
    int result, pinUse, pinState;
    const char* simLock;
  } steps[] = {
      {"lock with a wrong PIN", [&] { return m_at.VerifyPinLockNum(_T("9999")); }, 0, 0, 1, "0"},
      {"lock", [&] { return m_at.VerifyPinLockNum(_T("1234")); }, 1, 1, 2, "1"},
      {"unlock with a wrong PIN", [&] { return m_at.VerfyPinUnlockNum(_T("0000")); }, 0, 1, 2, "1"},
      {"unlock", [&] { return m_at.VerfyPinUnlockNum(_T("1234")); }, 1, 0, 1, "0"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(s.run(), s.result);
    EXPECT_EQ(PinUseStatus(), s.pinUse);
    EXPECT_EQ(flags.GetPinStatus(), s.pinState);
    EXPECT_EQ(m_sim->Control("get pin-lock"), std::string("OK ") + s.simLock);
  }
  ASSERT_EQ(m_at.VerifyPinLockNum(_T("1234")), 1);
  EXPECT_EQ(m_at.VeriyPinChangeNum(_T("1234"), _T("4321")), 1);
  EXPECT_EQ(m_at.VeriyPinChangeNum(_T("1234"), _T("4321")), 0);
  EXPECT_EQ(m_sim->Control("get pin"), "OK 4321");
  // No code of these commands reaches the log.
  for (const CString& line : Log())
    for (LPCTSTR code : {_T("1234"), _T("4321"), _T("9999"), _T("0000")})
      EXPECT_EQ(line.Find(code), -1) << CStringA(line).GetString();
}

TEST_F(PinCommands, CodesThatWouldBreakTheCommandAreRefused) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const LPCTSTR codes[] = {_T("12\"34"), _T("1234\r"), _T("12\n34"), _T("12\x1a"), _T("1\x1b")};
  for (LPCTSTR code : codes) {
    EXPECT_EQ(m_at.PinCheckOnBoot(code), 0);
    EXPECT_EQ(m_at.VerifyPinLockNum(code), 0);
    EXPECT_EQ(m_at.VeriyPinChangeNum(_T("1234"), code), 0);
    EXPECT_EQ(m_at.VerifyPukChangePin(code, _T("1234")), 0);
    EXPECT_EQ(m_at.VerifyNtwLock(code, 9), 0);
  }
  for (const std::string& line : Sent()) ADD_FAILURE() << line;
  EXPECT_TRUE(LogHas(_T("Code refused")));
}

TEST_F(PinCommands, PukUnblocksAndSetsTheNewPin) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(Ctl("sim state puk"));
  CommonFlagAdapter flags;
  flags.SetPinStatus(0);
  SetPinUseStatus(2);
  EXPECT_EQ(m_at.VerifyPukChangePin(_T("11111111"), _T("5555")), 0);
  EXPECT_EQ(PinUseStatus(), 2);  // a failure changes nothing
  EXPECT_EQ(flags.GetPinStatus(), 0);
  EXPECT_EQ(m_at.IsPinReady(), 0);
  EXPECT_EQ(m_at.VerifyPukChangePin(_T("12345678"), _T("5555")), 1);
  EXPECT_EQ(PinUseStatus(), 1);
  EXPECT_EQ(flags.GetPinStatus(), 2);
  EXPECT_EQ(m_at.IsPinReady(), 1);
  EXPECT_EQ(m_sim->Control("get pin"), "OK 5555");
}

TEST_F(PinCommands, PinOnBoot) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(Ctl("sim state pin"));
  EXPECT_EQ(m_at.IsPinReady(), 0);
  EXPECT_EQ(m_at.PinCheckOnBoot(_T("1111")), 0);
  EXPECT_EQ(m_at.PinCheckOnBoot(_T("1234")), 1);
  EXPECT_EQ(m_at.IsPinReady(), 1);
}

TEST_F(PinCommands, UsageStatusReadsTheStatusField) {
  ASSERT_NO_FATAL_FAILURE(Start());
  CommonFlagAdapter flags;
  struct Case {
    const char* name;
    const char* answer;  // for AT+CLCK="SC",2; empty: the simulator's own
    int stored, result, pinUse;
  } cases[] = {
      {"lock off", "", 0, 0, 0},
      {"lock on", "+CLCK: 1 | OK", 0, 1, 1},
      {"off, with a 1 in the class field", "+CLCK: 0,1 | OK", 1, 0, 0},
      {"an error code holding 1", "+CME ERROR: 13", 0, 0, 0},
      {"an error code holding 1, stored on", "+CME ERROR: 10", 1, 1, 1},
      {"blocked is kept", "+CLCK: 0 | OK", 2, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetPinUseStatus(c.stored);
    if (*c.answer) {
      ASSERT_TRUE(Ctl(std::string("answer once AT+CLCK=\"SC\",2 => ") + c.answer));
    }
    EXPECT_EQ(m_at.GetPinUsageStatus(), c.result);
    EXPECT_EQ(PinUseStatus(), c.pinUse);
  }
}

TEST_F(PinCommands, RetryCountsOnlyFromARealAnswer) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(Ctl("sim retries 2 7"));
  SetPinUseStatus(1);
  EXPECT_EQ(m_at.GetPinPukRetryCount(0), 2);
  EXPECT_EQ(m_at.GetPinPukRetryCount(1), 7);
  EXPECT_EQ(PinUseStatus(), 1);

  ASSERT_TRUE(Ctl("sim retries 0 10"));
  EXPECT_EQ(m_at.GetPinPukRetryCount(1), 10);
  EXPECT_EQ(PinUseStatus(), 1);
  EXPECT_EQ(m_at.GetPinPukRetryCount(0), 0);
  EXPECT_EQ(PinUseStatus(), 2);  // no PIN attempt left: blocked

  SetPinUseStatus(1);
  ASSERT_TRUE(Ctl("answer once AT%PINNUM? => ERROR"));
  EXPECT_EQ(m_at.GetPinPukRetryCount(0), -1);
  ASSERT_TRUE(Ctl("answer once AT%PINNUM? => %PINNUM: | OK"));
  EXPECT_EQ(m_at.GetPinPukRetryCount(0), -1);
  EXPECT_EQ(PinUseStatus(), 1);
}

TEST_F(PinCommands, RetryCountTimeOutChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(Start());
  SetPinUseStatus(1);
  ASSERT_TRUE(Ctl("fault silence count=1 on=AT%PINNUM"));
  EXPECT_EQ(m_at.GetPinPukRetryCount(0), -1);
  EXPECT_EQ(PinUseStatus(), 1);
}

TEST_F(PinCommands, NetworkLocks) {
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_EQ(ATConnectionAdapter::LockFacility(8), CString(_T("PS")));
  EXPECT_EQ(ATConnectionAdapter::LockFacility(12), CString(_T("PC")));
  EXPECT_EQ(ATConnectionAdapter::LockFacility(13), CString());
  ASSERT_TRUE(Ctl("sim perso PN on 11111111"));
  int nCount = 0;
  EXPECT_EQ(m_at.GetLockRetryCount(nCount, 9), 0);
  EXPECT_EQ(nCount, 5);
  EXPECT_EQ(m_at.VerifyNtwLock(_T("22222222"), 9), 0);
  EXPECT_TRUE(LogHas(_T("[PIN][ERROR] Send Unlock Key Failed ")));
  EXPECT_EQ(m_at.GetLockRetryCount(nCount, 9), 0);
  EXPECT_EQ(nCount, 4);
  EXPECT_EQ(m_at.VerifyNtwLock(_T("11111111"), 9), 1);
  EXPECT_TRUE(LogHas(_T("[PIN][STATE] Send Unlock Key Success ")));
  ASSERT_TRUE(Ctl("answer once AT%ILOCKNUM=\"PU\",2 => %ILOCKNUM: 0 | OK"));
  EXPECT_EQ(m_at.GetLockRetryCount(nCount, 10), 1);
  EXPECT_EQ(nCount, 0);
  ASSERT_TRUE(Ctl("history clear"));
  EXPECT_EQ(m_at.GetLockRetryCount(nCount, 13), 0);
  EXPECT_EQ(nCount, -1);
  ASSERT_FALSE(Sent().empty());
  EXPECT_EQ(Sent().front(), "AT%ILOCKNUM=\"\",2");
}

TEST_F(PinCommands, DeviceData) {
  ASSERT_NO_FATAL_FAILURE(Start());
  CString text;
  EXPECT_EQ(m_at.GetSWVersion(text), error_S_OK);
  EXPECT_EQ(text, CString(_T("P5_FW_1.0.3")));
  EXPECT_EQ(m_at.GetHWVersion(text), error_S_OK);
  EXPECT_EQ(text, CString(_T("Pelta5 HW 2.0")));
  // Without a hardware answer the platform configuration stands in.
  ASSERT_TRUE(Ctl("answer once AT+HW? => ERROR"));
  EXPECT_EQ(m_at.GetHWVersion(text), error_S_OK);
  EXPECT_EQ(text, CString(_T("PELTA5 REV B")));
  ASSERT_TRUE(Ctl("answer once AT+GMR => OK"));
  EXPECT_EQ(m_at.GetSWVersion(text), error_S_FAIL);

  struct Debug {
    int code;
    const TCHAR* text;
  } debug[] = {{1, _T("P5_FW_1.0.3")}, {2, _T("Pelta5 HW 2.0")}, {3, _T("356938035643809")}, {6, _T("2026-01-15")}};
  for (const Debug& d : debug) {
    text.Empty();
    m_at.GetDebugInfo(d.code, text);
    EXPECT_EQ(text, CString(d.text)) << d.code;
  }
  ASSERT_TRUE(Ctl("history clear"));
  text = _T("kept");
  m_at.GetDebugInfo(77, text);
  EXPECT_EQ(text, CString(_T("kept")));
  std::vector<std::string> expected = {"AT%NWSTATE=0", "AT+CREG=0", "AT%NWSTATE=1", "AT+CREG=1"};
  EXPECT_EQ(Sent(), expected);

  m_at.SetDebugInfo(0, text);
  EXPECT_EQ(text.Find(_T("ATS0=1\r\n")), 0);
  EXPECT_GE(text.Find(_T("\r\nAT&W\r\n")), 0);
}

TEST_F(PinCommands, StartUpDataFillsTheFlags) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(Ctl("sim own +491701234567"));
  ASSERT_TRUE(Ctl("sim smsc +491710760000"));
  CString response;
  ASSERT_EQ(m_at.SendATCommand(_T("CSCS=\"UCS2\""), response, AT_PREFIX_PLUS), error_S_OK);
  CommonFlagAdapter flags;
  m_at.GetDeviceAndNetworkInfo(0);
  EXPECT_EQ(CString(flags.GetSMSCAddress()), CString(_T("+491710760000")));
  EXPECT_EQ(CString(flags.GetCurrentSWVersion()), CString(_T("P5_FW_1.0.3")));
  EXPECT_EQ(CString(flags.GetCurrentHWVersion()), CString(_T("Pelta5 HW 2.0")));
  EXPECT_FALSE(CString(flags.GetCurrentModemNumber()).IsEmpty());
}

TEST_F(PinCommands, OwnNumberIntoTheSim) {
  ASSERT_NO_FATAL_FAILURE(Start());
  CommonFlagAdapter flags;
  EXPECT_EQ(m_at.ModifyOwnNumber(_T("00491701234567")), 1);
  EXPECT_EQ(CString(flags.GetCurrentModemNumber()), CString(_T("00491701234567")));
  EXPECT_EQ(m_sim->Control("get own"), "OK +491701234567");
  EXPECT_EQ(m_at.ModifyOwnNumber(_T("0171;234")), 1);
  EXPECT_EQ(m_sim->Control("get own"), "OK 0171234");
  // A service code goes in as semi-octets, '*' and '#' included.
  EXPECT_EQ(m_at.ModifyOwnNumber(_T("*100#")), 1);
  EXPECT_EQ(m_sim->Control("get own"), "OK *100#");
  // A refused update is a failure, and the stored number stays.
  ASSERT_TRUE(Ctl("answer AT+CRSM=220* => +CRSM: 106,128 | OK"));
  EXPECT_EQ(m_at.ModifyOwnNumber(_T("0170999")), 0);
  EXPECT_EQ(CString(flags.GetCurrentModemNumber()), CString(_T("*100#")));
}

}  // namespace
