// Connect and disconnect with the profile's credentials, SMS read, send and
// delete, a device that goes away during a request, and the texts the
// operations build (connection profile, ICC id, error texts).
#include <CommonFlagAdapter.h>
#include <NetworkInfoTableXML.h>

#include "support/MbnFixture.h"

using namespace mbntest;

namespace {

class MbnOperations : public MbnFixture {
 protected:
  tavtest::ModemSimHarness* Start() {
    auto& sim = StartSim();
    if (!sim.Started()) return nullptr;
    OpenAtPort();
    if (StartUp().IsEmpty()) return nullptr;
    WaitForCode(MBN_NOTIFY_GET_PIN_STATE_COMPLETE);
    ClearNotices();
    return &sim;
  }
  std::vector<std::pair<WPARAM, LPARAM>> Results() {
    std::vector<std::pair<WPARAM, LPARAM>> out;
    for (const Notice& n : Notices())
      if (n.message == WM_INTERNET_CONNECTION_RESULT) out.emplace_back(n.wParam, n.lParam);
    return out;
  }
  static CNetworkInfoTableXML Profile(LPCTSTR apn, LPCTSTR user, LPCTSTR password) {
    CNetworkInfoTableXML p;
    p.SetAPN(apn);
    p.SetUserName(user);
    p.SetPassword(password);
    return p;
  }
  void ExpectNoSecretInLog(const std::vector<LPCTSTR>& secrets) {
    for (const CString& line : Log())
      for (LPCTSTR s : secrets) EXPECT_EQ(line.Find(s), -1) << CStringA(line).GetString();
  }
};

TEST_F(MbnOperations, ConnectsWithTheProfilesCredentialsAndDisconnects) {
  auto* sim = Start();
  ASSERT_TRUE(sim);
  // The APN asks for a login whose texts need escaping in XML.
  ASSERT_TRUE(sim->Ok("mbn auth \"we&b<user>\" \"s3cr&t<pw>\""));
  CNetworkInfoTableXML profile = Profile(_T("inter&net"), _T("we&b<user>"), _T("s3cr&t<pw>"));
  ASSERT_EQ(m_mbn.MB_ConnectToInternet(1, &profile), 1);
  ASSERT_TRUE(WaitForMessage(WM_INTERNET_CONNECTION_RESULT));
  EXPECT_EQ(Results(), (std::vector<std::pair<WPARAM, LPARAM>>{{1, 0}}));
  // 726, then 720, then the result.
  auto codes = Codes();
  ASSERT_GE(codes.size(), 2u);
  EXPECT_EQ(codes[0], "726:2");
  EXPECT_EQ(codes[1], "720:0");
  EXPECT_EQ(sim->Lines("mbn last-connect"), (std::vector<std::string>{"inter&net", "we&b<user>", "s3cr&t<pw>"}));
  EXPECT_EQ(m_mbn.GetCurrentMBNActivationState(), MBN_ACTIVATION_STATE_ACTIVATED);
  EXPECT_TRUE(LogHas(_T("[MBN][INTERNET][INFO] APN : inter&net\tSubscriberID : 262011234567890\tSimIccID : 98")));
  // Connected already: nothing is asked of the service.
  ASSERT_EQ(m_mbn.MB_ConnectToInternet(1, &profile), 1);
  EXPECT_TRUE(LogHas(_T("[MBN][INTERNET][STATE] The connection has been established.")));

  ClearNotices();
  ASSERT_EQ(m_mbn.MB_ConnectToInternet(0, &profile), 1);
  ASSERT_TRUE(WaitForMessage(WM_INTERNET_CONNECTION_RESULT));
  EXPECT_EQ(Results(), (std::vector<std::pair<WPARAM, LPARAM>>{{(WPARAM)-1, 1}}));
  EXPECT_EQ(m_mbn.GetCurrentMBNActivationState(), MBN_ACTIVATION_STATE_DEACTIVATED);
  ExpectNoSecretInLog({_T("s3cr&t"), _T("s3cr&amp;t")});
}

TEST_F(MbnOperations, AConnectWithoutTheLoginTheApnNeedsFails) {
  auto* sim = Start();
  ASSERT_TRUE(sim);
  ASSERT_TRUE(sim->Ok("mbn auth web pw"));
  CNetworkInfoTableXML profile = Profile(_T("internet"), _T(""), _T(""));
  ASSERT_EQ(m_mbn.MB_ConnectToInternet(1, &profile), 1);
  ASSERT_TRUE(WaitForMessage(WM_INTERNET_CONNECTION_RESULT));
  EXPECT_EQ(Results(), (std::vector<std::pair<WPARAM, LPARAM>>{{(WPARAM)-1, 0}}));
  EXPECT_TRUE(LogHas(_T("[MBN][STATE] OnInternetConnectComplete - Failed: The name or password using in the ")
                     _T("connection profile is not correct.")));
  // A failed disconnect sends no result.
  ClearNotices();
  ASSERT_EQ(m_mbn.MB_ConnectToInternet(0, &profile), 1);
  ASSERT_TRUE(WaitForCode(MBN_NOTIFY_CONNECTION_STATE_CHANGED));
  PumpUntil([] { return false; }, 200);
  EXPECT_TRUE(Results().empty());
  // A connect the service refuses logs the profile without the password.
  ASSERT_TRUE(sim->Ok("mbn refuse connect 80004005"));
  profile = Profile(_T("internet"), _T("web"), _T("topsecret"));
  EXPECT_EQ(m_mbn.MB_ConnectToInternet(1, &profile), 0);
  EXPECT_TRUE(LogHas(_T("<UserName>web</UserName><Password>********</Password>")));
  ExpectNoSecretInLog({_T("topsecret")});
}

TEST_F(MbnOperations, ADeviceRemovedDuringAConnectFailsItAndIsReported) {
  auto* sim = Start();
  ASSERT_TRUE(sim);
  ASSERT_TRUE(sim->Ok("activation 1500"));
  CNetworkInfoTableXML profile = Profile(_T("internet"), _T(""), _T(""));
  ASSERT_EQ(m_mbn.MB_ConnectToInternet(1, &profile), 1);
  // Activating: a second connect asks nothing.
  ASSERT_EQ(m_mbn.MB_ConnectToInternet(1, &profile), 1);
  EXPECT_TRUE(LogHas(_T("[MBN][INTERNET][STATE] The device is establishing the connection.")));
  sim->Unplug();
  ASSERT_TRUE(WaitForCode(MBN_NOTIFY_DEVICE_REMOVAL));
  ASSERT_TRUE(WaitForMessage(WM_INTERNET_CONNECTION_RESULT));
  EXPECT_EQ(Results(), (std::vector<std::pair<WPARAM, LPARAM>>{{(WPARAM)-1, 0}}));
  // The layer's calls fail plainly on the removed interface.
  EXPECT_EQ(m_mbn.GetMBNReadyState(), MBN_READY_STATE_OFF);
  EXPECT_TRUE(LogHas(_T("[MBN][ERROR] Failed to get ready state in GetMBNReadyState")));
  EXPECT_EQ(m_mbn.RequestReadSMS(MBN_SMS_FLAG_ALL, 0, nullptr), 0);
  EXPECT_EQ(m_mbn.MB_UpdateConnectionState(), 0);
  // Plugged in again, the main program starts the layer afresh.
  ASSERT_FALSE(sim->Replug().empty());
  ASSERT_NO_FATAL_FAILURE(OpenAtPort());
  ClearNotices();
  ASSERT_FALSE(m_mbn.MB_InitModem().IsEmpty());
  m_mbn.MB_RegisterForNotification();
  EXPECT_EQ(MBNConnectionAdapter::IsAdviseDone(), 1);
  ASSERT_TRUE(sim->Ok("signal 2"));
  EXPECT_TRUE(WaitForCode(MBN_NOTIFY_RSSI_LEVEL));
}

TEST_F(MbnOperations, ReadMessagesAreDeletedOnlyWhenFiled) {
  auto* sim = Start();
  ASSERT_TRUE(sim);
  ASSERT_TRUE(sim->Ok("store ME text 0 +4917012345 One"));
  ASSERT_TRUE(sim->Ok("store ME text 0 +4917012345 Two"));
  ASSERT_TRUE(sim->Ok("store ME text 0 +4917012345 Three"));
  ASSERT_EQ(sim->Control("mbn stored"), "OK 1 2 3");
  ASSERT_EQ(m_mbn.RequestReadSMS(MBN_SMS_FLAG_ALL, 0, nullptr), 1);
  ASSERT_TRUE(WaitForCode(MBN_NOTIFY_SMS_READ_COMPLETE));
  std::vector<LPARAM> indexes;
  for (const Notice& n : Notices())
    if (n.message == WM_SMS_PDU_RECEIVED) {
      indexes.push_back(n.lParam);
      EXPECT_GT(n.text.GetLength(), 22);
    }
  EXPECT_EQ(indexes, (std::vector<LPARAM>{1, 2, 3}));
  EXPECT_EQ(Codes().back(), "725:0");
  ASSERT_TRUE(PumpUntil([&] { return sim->Control("mbn stored") == "OK"; }));

  // A receiver that could not file a message leaves it on the device.
  ASSERT_TRUE(sim->Ok("store ME text 0 +4917012345 Kept"));
  SetFiled(0);
  ClearNotices();
  ASSERT_EQ(m_mbn.RequestReadSMS(MBN_SMS_FLAG_INDEX, 1, nullptr), 1);
  ASSERT_TRUE(WaitForCode(MBN_NOTIFY_SMS_READ_COMPLETE));
  PumpUntil([] { return false; }, 300);
  EXPECT_EQ(sim->Control("mbn stored"), "OK 1");
  EXPECT_TRUE(LogHas(_T("[MBN][SMS] RequestReadSMS MBN_SMS_FLAG_INDEX: Index = 1")));
  // A read the device fails reports its status.
  ClearNotices();
  ASSERT_EQ(m_mbn.RequestReadSMS(MBN_SMS_FLAG_INDEX, 9, nullptr), 1);
  ASSERT_TRUE(WaitForCode(MBN_NOTIFY_SMS_READ_COMPLETE));
  EXPECT_EQ(Codes().back(), std::to_string(MBN_NOTIFY_SMS_READ_COMPLETE) + ":" +
                                std::to_string((long long)(LONG)E_MBN_SMS_INVALID_MEMORY_INDEX));
}

TEST_F(MbnOperations, SendsAPduAndReportsTheOutcome) {
  auto* sim = Start();
  ASSERT_TRUE(sim);
  // SMS-SUBMIT to +4917012345, "Hi" in 7 bits, without a service centre.
  const TCHAR* pdu = _T("0001000C9194711032540000024834");
  ASSERT_EQ(m_mbn.RequestSendSMS(pdu, 14, nullptr), 1);
  ASSERT_TRUE(WaitForCode(MBN_NOTIFY_SMS_SEND_COMPLETE));
  EXPECT_EQ(Codes().back(), "724:1");
  EXPECT_EQ(sim->Lines("sent"), (std::vector<std::string>{"0001000C9194711032540000024834"}));
  ClearNotices();
  ASSERT_TRUE(sim->Ok("mbn fail sms-send 80548225"));
  ASSERT_EQ(m_mbn.RequestSendSMS(pdu, 14, nullptr), 1);
  ASSERT_TRUE(WaitForCode(MBN_NOTIFY_SMS_SEND_COMPLETE));
  EXPECT_EQ(Codes().back(), "724:0");
  EXPECT_TRUE(LogHas(_T("[MBN][SMS][STATE] OnSmsSendComplete: There was a network timeout.")));
  // A size that does not match the PDU is refused at once.
  EXPECT_EQ(m_mbn.RequestSendSMS(pdu, 20, nullptr), 0);
  EXPECT_TRUE(LogHas(_T("[MBN][SMS][ERROR] Error : The device detected invalid parameters in the send request.")));
}

TEST_F(MbnOperations, ServiceCentreAddressComesFromTheSmsConfiguration) {
  auto* sim = Start();
  ASSERT_TRUE(sim);
  m_mbn.MB_GetServiceCenterAddress();
  CommonFlagAdapter flags;
  EXPECT_EQ(CString(flags.GetSMSCAddress()), _T("+491720000000"));
  EXPECT_TRUE(LogHas(_T("[MBN][SMS][INFO] Max Message Index: 100")));
  EXPECT_EQ(m_mbn.MB_SetServiceCenterAddress(_T("")), 0);
  EXPECT_EQ(m_mbn.MB_SetServiceCenterAddress(_T("+49x")), 0);
  EXPECT_TRUE(LogHas(_T("[SIM][ERROR] Change Service Center Address failed.")));
  m_mbn.MB_GetPhoneNumber();
  EXPECT_EQ(CString(flags.GetCurrentModemNumber()), _T("+491701234567"));
}

TEST_F(MbnOperations, NetworkSelectionAndClassZeroMessagesComeBackAsNotifications) {
  auto* sim = Start();
  ASSERT_TRUE(sim);
  ULONG request = 0;
  ASSERT_EQ(m_mbn.MB_SelectNetwork(MBN_REGISTER_MODE_MANUAL, _T("26202"), MBN_DATA_CLASS_UMTS, &request), 1);
  EXPECT_NE(request, 0u);
  ASSERT_TRUE(WaitForCode(MBN_NOTIFY_SET_REGISTER_MODE_COMPLETE));
  EXPECT_EQ(m_mbn.MB_SelectNetwork(MBN_REGISTER_MODE_MANUAL, _T(""), MBN_DATA_CLASS_UMTS, &request), 0);
  ClearNotices();
  ASSERT_TRUE(sim->Ok("mbn class0 07919471020000F0040C919471103254000862101291000000024834"));
  ASSERT_TRUE(WaitForCode(MBN_NOTIFY_SMS_READ_COMPLETE));
  EXPECT_EQ(Codes(), (std::vector<std::string>{"726:8", "725:1"}));
  bool pdu = false;
  for (const Notice& n : Notices()) pdu |= n.message == WM_SMS_PDU_RECEIVED && n.text.Left(4) == _T("0791");
  EXPECT_TRUE(pdu);
  EXPECT_TRUE(LogHas(_T("[MBN][SMS][NOTI] New Class0 SMS received from MBN.")));
}

TEST(MbnTexts, ConnectionProfileEscapesWhatItInserts) {
  CString xml = MBNConnectionAdapter::BuildConnectionProfile(_T("2620"), _T("9840"), _T("a&b<c>"), _T(""), _T(""));
  EXPECT_EQ(xml, CString(_T("<?xml version=\"1.0\"?><MBNProfile xmlns=\"http://www.microsoft.com/networking/WWAN/")
                         _T("profile/v1\"><Name>A</Name><IsDefault>true</IsDefault><ProfileCreationType>")
                         _T("UserProvisioned</ProfileCreationType><SubscriberID>2620</SubscriberID><SimIccID>9840")
                         _T("</SimIccID><AutoConnectOnInternet>true</AutoConnectOnInternet><ConnectionMode>auto-home")
                         _T("</ConnectionMode><Context><AccessString>a&amp;b&lt;c&gt;</AccessString><Compression>")
                         _T("DISABLE</Compression><AuthProtocol>NONE</AuthProtocol></Context></MBNProfile>")));
  xml = MBNConnectionAdapter::BuildConnectionProfile(_T("1"), _T("2"), _T("apn"), _T("u\"1"), _T("p'&"));
  EXPECT_GE(xml.Find(_T("<UserLogonCred><UserName>u&quot;1</UserName><Password>p&apos;&amp;</Password></UserLogonCred>")), 0);
  EXPECT_GE(xml.Find(_T("<AuthProtocol>PAP</AuthProtocol>")), 0);
}

TEST(MbnTexts, IccIdPairsAreSwapped) {
  EXPECT_EQ(MBNConnectionAdapter::SwapIccIdPairs(_T("89490200001234567890")), _T("98942000002143658709"));
  EXPECT_EQ(MBNConnectionAdapter::SwapIccIdPairs(_T("8949020000123456789")), _T("989420000021436587"));
  EXPECT_EQ(MBNConnectionAdapter::SwapIccIdPairs(_T("")), _T(""));
}

TEST(MbnTexts, ErrorTexts) {
  MBNConnectionAdapter mbn;
  struct Case {
    long result;
    const TCHAR* text;
  } cases[] = {
      {0, _T("The operation was successful.")},
      {(long)(LONG)0x80548229, _T("The device/SIM memory is full.")},
      {(long)(LONG)0x8001010E, _T("COM Threading error => RPC_E_WRONG_THREAD error")},
      {(long)(LONG)0x80004005, _T("Unknown error occurred. => 0x80004005")},
  };
  for (const Case& c : cases) EXPECT_EQ(mbn.MB_CheckError(c.result), c.text);
}

}  // namespace
