// Packet data, registration, operator selection, band and the SIM's MCC-MNC
// against the simulator.
#include <CommonFlagAdapter.h>

#include "ATMessages.h"
#include "support/SimFixture.h"

using namespace attest;

namespace {

class NetworkCommands : public SimFixture {};

TEST_F(NetworkCommands, ConnectAndDisconnectStartTheWatchdog) {
  ASSERT_NO_FATAL_FAILURE(Start());
  CommonFlagAdapter flags;
  ASSERT_EQ(m_at.PdpSetApn(_T("web.tavrino")), error_S_OK);
  EXPECT_EQ(m_at.CheckInternetConnectedOrNot(), 0);
  ASSERT_TRUE(Ctl("history clear"));
  m_at.ConnectInternet();
  EXPECT_EQ(flags.GetEnRequest(), EN_REQUEST_CONNECT);
  std::vector<std::string> expected = {"AT%IPDPACT?", "AT%IPDPACT=1,1"};
  EXPECT_EQ(Sent(), expected);
  EXPECT_EQ(NoticesOf(WM_INTERNET_REQUEST_SENT).size(), 1u);
  EXPECT_TRUE(PumpUntil([&] { return m_at.CheckInternetConnectedOrNot() == 1; }, 5000));
  EXPECT_TRUE(::KillTimer(Target(), ATConnectionAdapter::kInternetWatchdogTimer));
  CString response;
  EXPECT_EQ(m_at.RequestPDPContext(response), error_S_OK);
  EXPECT_GE(response.Find(_T("%IPDPADDR: 1,")), 0);

  m_at.DisconnectInternet();
  EXPECT_EQ(flags.GetEnRequest(), EN_REQUEST_DISCONNECT);
  EXPECT_EQ(NoticesOf(WM_INTERNET_REQUEST_SENT).size(), 2u);
  EXPECT_TRUE(PumpUntil([&] { return m_at.CheckInternetConnectedOrNot() == 0; }, 5000));
  EXPECT_TRUE(::KillTimer(Target(), ATConnectionAdapter::kInternetWatchdogTimer));
}

TEST_F(NetworkCommands, ContextConfiguration) {
  ASSERT_NO_FATAL_FAILURE(Start());
  m_at.SetContextConfiguration(_T("web.tavrino"), _T("user"), _T("s3cr3t"));
  EXPECT_EQ(m_sim->Control("get apn"), "OK web.tavrino");
  m_at.SetContextConfiguration(_T("web.tavrino"), _T(""), _T(""));
  std::vector<std::string> sent = Sent();
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[1], "AT%IPDPCFG=1,0,1,\"user\",\"s3cr3t\"");
  EXPECT_EQ(sent[3], "AT%IPDPCFG=1,0,0,\"\",\"\"");
  // A password that would end the command is refused, and no password is logged.
  ASSERT_TRUE(Ctl("history clear"));
  EXPECT_EQ(m_at.PdpSetContext(_T("user"), _T("pw\",\"x")), error_S_FAIL);
  EXPECT_EQ(m_at.PdpSetApn(_T("a\rAT+CFUN=0")), error_S_FAIL);
  EXPECT_TRUE(Sent().empty());
  for (const CString& line : Log()) EXPECT_EQ(line.Find(_T("s3cr3t")), -1) << CStringA(line).GetString();
  EXPECT_EQ(m_at.PdpSetQosReq(_T("1,0,0,0,0,0")), error_S_OK);
  EXPECT_EQ(m_at.PdpSetQosMin(_T("1,0,0,0,0,0")), error_S_OK);
}

TEST_F(NetworkCommands, Queries) {
  ASSERT_NO_FATAL_FAILURE(Start());
  struct Query {
    const char* name;
    std::function<DS_ERROR(CString&)> run;
    const TCHAR* contains;
  } queries[] = {
      {"registration", [&](CString& r) { return m_at.GetRegistrationCause(r); }, _T("+CREG:")},
      {"network state", [&](CString& r) { return m_at.GetNetworkState(r); }, _T("%NWSTATE:")},
      {"service provider", [&](CString& r) { return m_at.GetNetworkName(r); }, _T("*TSPN:")},
      {"band", [&](CString& r) { return m_at.GetNetworkBand(r); }, _T("%IPSYS:")},
      {"operator list", [&](CString& r) { return m_at.GetNetworkInfo(r); }, _T("+COPS: (")},
  };
  for (const Query& q : queries) {
    SCOPED_TRACE(q.name);
    CString response;
    EXPECT_EQ(q.run(response), error_S_OK);
    EXPECT_GE(response.Find(q.contains), 0);
  }
  CString response;
  ASSERT_TRUE(Ctl("answer once AT+COPS=? => +COPS: (2,\"Tavrino Mobile\",\"TAVMOB\",\"26201\",2) | OK"));
  EXPECT_EQ(m_at.GetNetworkInfo(response), 2u);
  ASSERT_TRUE(Ctl("answer once AT+COPS=? => ERROR"));
  EXPECT_EQ(m_at.GetNetworkInfo(response), 1u);
  EXPECT_EQ(m_at.SendCloseCmd(), error_S_OK);
}

TEST_F(NetworkCommands, OperatorNameFromTheAir) {
  ASSERT_NO_FATAL_FAILURE(Start());
  CString name;
  EXPECT_EQ(m_at.GetNetworkNameFromAir(name), error_S_OK);
  EXPECT_EQ(name, CString(_T("\"Tavrino Mobile\"")));
  EXPECT_EQ(CString(CommonFlagAdapter().GetCurrentNetworkName()), CString(_T("Tavrino Mobile")));
  ASSERT_TRUE(Ctl("answer once AT+COPS? => +COPS: 0 | OK"));
  EXPECT_EQ(m_at.GetNetworkNameFromAir(name), error_S_FAIL);
  EXPECT_TRUE(name.IsEmpty());
}

TEST_F(NetworkCommands, SelectionRefusesOtherCommandsWhileItRuns) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(Ctl("latency 1000 on=AT+COPS=1"));
  DS_ERROR nested = error_S_OK;
  DuringNextWait([&] {
    CString r;
    nested = m_at.SendCommandAndReceive(_T("AT+CSQ"), r, 5000);
  });
  CString response;
  EXPECT_EQ(m_at.SetNetworkMode(_T("26202"), 2, response, 0), error_S_OK);
  EXPECT_EQ(nested, error_S_FAIL);
  EXPECT_TRUE(LogHas(_T("[AT][WARNING] AT Command canceled.")));
  EXPECT_EQ(m_sim->Control("get operator"), "OK 26202");
  // The lock mode is back: commands wait again.
  EXPECT_EQ(m_at.SendCommandAndReceive(_T("AT+CSQ"), response, 5000), error_S_OK);
  EXPECT_EQ(m_at.SetEnvNtwSelectionMode(), 1);
  EXPECT_EQ(Sent().back(), "AT+COPS=0");
  EXPECT_EQ(m_at.SetAutoNetworkMode(1), error_S_OK);
  EXPECT_EQ(Sent().back(), "AT+COPS=3,0");
  EXPECT_EQ(m_at.SetNetworkMode(_T("x\"y"), 2, response, 0), error_S_FAIL);
}

TEST_F(NetworkCommands, RoamingAndMccMnc) {
  ASSERT_NO_FATAL_FAILURE(Start());
  CommonFlagAdapter flags;
  ASSERT_TRUE(Ctl("reg 5"));
  EXPECT_EQ(m_at.AskRoamingStatusToModem(), 1);
  EXPECT_EQ(flags.GetCurrentRoamingStatus(), 1);
  ASSERT_TRUE(Ctl("reg 1"));
  EXPECT_EQ(m_at.AskRoamingStatusToModem(), 0);
  EXPECT_EQ(flags.GetCurrentRoamingStatus(), 0);

  struct Imsi {
    const char* imsi;
    const TCHAR* mccmnc;
  } cases[] = {{"262019876543210", _T("26201")}, {"722341234567890", _T("72234")}, {"722310123456789", _T("722310")}};
  for (const Imsi& c : cases) {
    ASSERT_TRUE(Ctl(std::string("sim imsi ") + c.imsi));
    CString mccmnc = _T("old");
    m_at.GetMccMncFromSim(mccmnc);
    EXPECT_EQ(mccmnc, CString(c.mccmnc)) << c.imsi;
  }
}

TEST_F(NetworkCommands, BandSetting) {
  ASSERT_NO_FATAL_FAILURE(Start());
  CommonFlagAdapter flags;
  struct Case {
    int band, mode;
    std::vector<std::string> commands;  // between the radio off and on
  } cases[] = {
      {0, 1, {"AT%IPSYS=5", "AT%IPBM=\"ANY\",1"}},
      {5, 1, {"AT%IPSYS=1", "AT%IPBM=\"FDD_BAND_I\",1", "AT%IPBM=\"G850\",0", "AT%IPBM=\"EGSM\",0",
              "AT%IPBM=\"DCS\",0", "AT%IPBM=\"PCS\",0", "AT%IPBM=\"FDD_BAND_II\",0", "AT%IPBM=\"FDD_BAND_V\",0",
              "AT%IPBM=\"FDD_BAND_VIII\",0"}},
      {2, 1, {"AT%IPSYS=0", "AT%IPBM=\"EGSM\",1", "AT%IPBM=\"G850\",0", "AT%IPBM=\"DCS\",0", "AT%IPBM=\"PCS\",0",
              "AT%IPBM=\"FDD_BAND_I\",0", "AT%IPBM=\"FDD_BAND_II\",0", "AT%IPBM=\"FDD_BAND_V\",0",
              "AT%IPBM=\"FDD_BAND_VIII\",0"}},
      {3, 0, {"AT%IPSYS=3,2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.band);
    ASSERT_TRUE(Ctl("history clear"));
    EXPECT_EQ(m_at.SetNetworkBand(c.band, c.mode), error_S_OK);
    std::vector<std::string> expected = {"AT+CFUN=4"};
    expected.insert(expected.end(), c.commands.begin(), c.commands.end());
    expected.push_back("AT+CFUN=1");
    EXPECT_EQ(Sent(), expected);
    EXPECT_EQ(flags.GetLockCheckRF(), 0);
  }
  m_at.DisconnectATPort(1);
  EXPECT_EQ(m_at.SetNetworkBand(1, 1), error_S_CLOSE);
}

}  // namespace
