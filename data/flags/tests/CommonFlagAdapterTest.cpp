#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <tav/kernel.h>

#include "CommonFlagAdapter.h"

namespace {

// Collects the log lines written while it lives.
class LogCapture {
 public:
  LogCapture() {
    TavSetDebugOutputHook([this](const char16_t* text) {
      std::lock_guard<std::mutex> lock(m_lock);
      std::u16string line(text);
      const std::u16string prefix = u"VX_K5702: ";
      if (line.rfind(prefix, 0) == 0) line = line.substr(prefix.size());
      while (!line.empty() && (line.back() == u'\n' || line.back() == u'\r')) line.pop_back();
      m_lines.push_back(line);
    });
  }
  ~LogCapture() { TavSetDebugOutputHook(nullptr); }
  std::vector<std::u16string> Take() {
    std::lock_guard<std::mutex> lock(m_lock);
    return std::exchange(m_lines, {});
  }

 private:
  std::mutex m_lock;
  std::vector<std::u16string> m_lines;
};

using Lines = std::vector<std::u16string>;

// Must run first: the flags are process-wide and start with their defaults.
TEST(CommonFlagAdapterTest, AFreshProcessHasTheDefaults) {
  CommonFlagAdapter f;
  EXPECT_EQ(-1, f.GetRSSIValue());
  EXPECT_EQ(3, f.GetPinRetries());
  EXPECT_EQ(1, f.IsTheUSIMInserted());
  EXPECT_EQ(EN_REQUEST_NONE, f.GetEnRequest());
  EXPECT_EQ(1, f.GetRFMode());
  int zeros[] = {f.GetStartProcessingState(), f.DoesItNeedToInitializeCM(), f.IsTheModemConnectedOrNot(),
                 f.IsTheNetworkDeviceConnectedOrNot(), f.GetCurrentRoamingStatus(),
                 f.IsTheWirelessInternetConnectedOrNot(), f.IsTheInternetConnectingOrDisconnectingStatus(),
                 f.IsTheInternetConnecting(), f.GetPinStatus(), f.IsMessageToBeSendingNow(),
                 f.CanWeConnectAnotherAPN(), f.HasTheUSIMReadingBeenCompleted(), f.IsBandChanging(),
                 f.GetLockCheckRF(), f.GetUSIMPBMaxCount(), f.GetUSIMMSGMaxCount(), f.GetUSIMPBGroupMaxCount(),
                 f.GetUSIMPBGroupUsedCount(), f.GetUSIMMSGUsedCount(),
                 f.InternetHasAlreadyBeenConnectedOrDisconnected(), f.IsProgramIsClosingNow(),
                 f.GetIsSendingLongMessage(), f.GetIsCancelSendingLongMessage(), f.GetCloseMode()};
  for (size_t i = 0; i < std::size(zeros); ++i) EXPECT_EQ(0, zeros[i]) << "flag " << i;
  LPCTSTR texts[] = {f.GetCurrentNetworkName(), f.GetCurrentModemNumber(), f.GetCurrentHWVersion(),
                     f.GetCurrentSWVersion(), f.GetMccMnc(), f.GetMccMncFromAir(), f.GetOldMccMnc(),
                     f.GetSMSCAddress()};
  for (LPCTSTR t : texts) EXPECT_EQ(u"", std::u16string(t));
}

TEST(CommonFlagAdapterTest, OneCopyPerProcessWhicheverObject) {
  CommonFlagAdapter a, b;
  a.SetUSIMPBMaxCount(250);
  EXPECT_EQ(250, b.GetUSIMPBMaxCount());
  a.SetMccMnc(u"45005");
  EXPECT_EQ(u"45005", std::u16string(b.GetMccMnc()));
}

TEST(CommonFlagAdapterTest, LoggedFlagsLogOnlyOnChangeWithTheirTexts) {
  CommonFlagAdapter f;
  LogCapture log;
  f.SetModemIsConnectedOrNot(1);
  f.SetModemIsConnectedOrNot(1);
  f.SetModemIsConnectedOrNot(2);
  EXPECT_EQ(2, f.IsTheModemConnectedOrNot());
  EXPECT_EQ((Lines{u"[CM][STATE] Modem connected", u"[CM][STATE] Modem disconnected"}), log.Take());
  f.SetModemIsConnectedOrNot(0);  // 2 to 0 is a change too
  EXPECT_EQ(Lines{u"[CM][STATE] Modem disconnected"}, log.Take());

  f.SetRFMode(0);
  f.SetRFMode(0);
  f.SetCloseMode(1);
  f.SetUSIMMSGUsedCount(7);
  f.SetUSIMMSGUsedCount(7);
  f.SetCurrentSWVersion(u"1.0.2");
  f.SetCurrentSWVersion(u"1.0.2");
  f.SetCurrentSWVersion(u"1.0.3");
  EXPECT_EQ((Lines{u"[CM][STATE] RF mode : Off", u"[CM][STATE] Close Mode mode : Closing",
                   u"[SIM][INFO] USIM SMS Used count : 7", u"[CM][INFO] Firmware Version = 1.0.2",
                   u"[CM][INFO] Firmware Version = 1.0.3"}),
            log.Take());

  // Texts are compared with case.
  f.SetSMSCAddress(u"+82a");
  f.SetSMSCAddress(u"+82A");
  EXPECT_EQ(2u, log.Take().size());

  // Plain stores never log.
  f.SetRSSIValue(20);
  f.SetPinStatus(2);
  f.SetOldMccMnc(u"45006");
  f.SetEnRequest(EN_REQUEST_CONNECT);
  f.SetIsCancelSendingLongMessage(1);
  EXPECT_TRUE(log.Take().empty());
  EXPECT_EQ(EN_REQUEST_CONNECT, f.GetEnRequest());
  EXPECT_EQ(u"45006", std::u16string(f.GetOldMccMnc()));
  f.SetEnRequest(EN_REQUEST_NONE);
  f.SetIsCancelSendingLongMessage(0);
  f.SetRFMode(1);
  f.SetCloseMode(0);
}

// Every two-text setter: 1 takes the first text, any other value the
// second, and a repeat logs nothing. Each flag is left at its default.
TEST(CommonFlagAdapterTest, EveryTwoTextFlagLogsItsOwnTexts) {
  CommonFlagAdapter f;
  LogCapture log;
  struct Case {
    void (CommonFlagAdapter::*set)(int);
    int (CommonFlagAdapter::*get)();
    int start;
    const char16_t* one;
    const char16_t* other;
  } cases[] = {
      {&CommonFlagAdapter::SetStartProcessingState, &CommonFlagAdapter::GetStartProcessingState, 0,
       u"[CM][STATE] StartProcessing : TRUE", u"[CM][STATE] StartProcessing : FALSE"},
      {&CommonFlagAdapter::SetModemIsConnectedOrNot, &CommonFlagAdapter::IsTheModemConnectedOrNot, 0,
       u"[CM][STATE] Modem connected", u"[CM][STATE] Modem disconnected"},
      {&CommonFlagAdapter::SetNetworkDeviceConnectedOrNot, &CommonFlagAdapter::IsTheNetworkDeviceConnectedOrNot, 0,
       u"[CM][STATE] Device connected", u"[CM][STATE] Device disconnected"},
      {&CommonFlagAdapter::SetCurrentRoamingStatus, &CommonFlagAdapter::GetCurrentRoamingStatus, 0,
       u"[CM][STATE] Roaming Status : TRUE", u"[CM][STATE] Roaming Status : FALSE"},
      {&CommonFlagAdapter::SetWirelessInternetConnectedOrNot, &CommonFlagAdapter::IsTheWirelessInternetConnectedOrNot,
       0, u"[CM][STATE] Internet connected", u"[CM][STATE] Internet disconnected"},
      {&CommonFlagAdapter::SetInternetConnectingOrDisconnectingStatus,
       &CommonFlagAdapter::IsTheInternetConnectingOrDisconnectingStatus, 0,
       u"[CM][STATE] Internet Connectiong or Disconnectiong status : TRUE",
       u"[CM][STATE] Internet Connectiong or Disconnectiong status : FALSE"},
      {&CommonFlagAdapter::SetInternetConnecting, &CommonFlagAdapter::IsTheInternetConnecting, 0,
       u"[CM][STATE] Internet Connectiong Status: TRUE", u"[CM][STATE] Internet Connectiong Status : FALSE"},
      {&CommonFlagAdapter::SetUSIMIsInsertedOrNot, &CommonFlagAdapter::IsTheUSIMInserted, 1,
       u"[CM][STATE] Inserted SIM Card.", u"[CM][STATE] Not inserted SIM Card."},
      {&CommonFlagAdapter::SetCanWeConnectAnotherAPN, &CommonFlagAdapter::CanWeConnectAnotherAPN, 0,
       u"[CM][STATE] Can connect to other APN : TRUE", u"[CM][STATE] Can connect to other APN : FALSE"},
      {&CommonFlagAdapter::SetUsimReadingHasBeenCompleted, &CommonFlagAdapter::HasTheUSIMReadingBeenCompleted, 0,
       u"[CM][STATE] USIM reading completed : TRUE", u"[CM][STATE] USIM reading completed : FALSE"},
      {&CommonFlagAdapter::SetBandChanging, &CommonFlagAdapter::IsBandChanging, 0,
       u"[CM][STATE] Network status changing : TRUE", u"[CM][STATE] Network status changing : FALSE"},
      {&CommonFlagAdapter::SetRFMode, &CommonFlagAdapter::GetRFMode, 1, u"[CM][STATE] RF mode : On",
       u"[CM][STATE] RF mode : Off"},
      {&CommonFlagAdapter::SetCloseMode, &CommonFlagAdapter::GetCloseMode, 0, u"[CM][STATE] Close Mode mode : Closing",
       u"[CM][STATE] Close Mode mode : Not Closing"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.start, (f.*c.get)()) << "case " << (&c - cases);
    int away = c.start == 1 ? 0 : 1;
    (f.*c.set)(away);
    (f.*c.set)(away);
    (f.*c.set)(5);
    EXPECT_EQ(5, (f.*c.get)());
    (f.*c.set)(c.start);
    Lines want = {away == 1 ? c.one : c.other, c.other, c.start == 1 ? c.one : c.other};
    EXPECT_EQ(want, log.Take());
  }

  // The counts and texts log their value, once per change.
  struct Count {
    void (CommonFlagAdapter::*set)(int);
    const char16_t* logged;
  } counts[] = {
      {&CommonFlagAdapter::SetUSIMPBMaxCount, u"[SIM][INFO] USIM Phonebook Max count : 9"},
      {&CommonFlagAdapter::SetUSIMMSGMaxCount, u"[SIM][INFO] USIM SMS Max count : 9"},
      {&CommonFlagAdapter::SetUSIMPBGroupMaxCount, u"[PB][INFO] USIM Phonebook Group Max count : 9"},
      {&CommonFlagAdapter::SetUSIMPBGroupUsedCount, u"[PB][INFO] USIM Phonebook Group Used count : 9"},
      {&CommonFlagAdapter::SetUSIMMSGUsedCount, u"[SIM][INFO] USIM SMS Used count : 9"},
  };
  for (const Count& c : counts) {
    (f.*c.set)(9);
    (f.*c.set)(9);
    EXPECT_EQ(Lines{c.logged}, log.Take());
  }
  struct Text {
    void (CommonFlagAdapter::*set)(LPCTSTR);
    LPCTSTR (CommonFlagAdapter::*get)();
    const char16_t* logged;
  } texts[] = {
      {&CommonFlagAdapter::SetCurrentModemNumber, &CommonFlagAdapter::GetCurrentModemNumber,
       u"[CM][INFO] Modem Number : T9"},
      {&CommonFlagAdapter::SetCurrentHWVersion, &CommonFlagAdapter::GetCurrentHWVersion,
       u"[CM][INFO] H/W Version : T9"},
      {&CommonFlagAdapter::SetCurrentSWVersion, &CommonFlagAdapter::GetCurrentSWVersion,
       u"[CM][INFO] Firmware Version = T9"},
      {&CommonFlagAdapter::SetMccMnc, &CommonFlagAdapter::GetMccMnc, u"[CM][INFO] MCC & MNC = T9"},
      {&CommonFlagAdapter::SetMccMncFromAir, &CommonFlagAdapter::GetMccMncFromAir,
       u"[CM][INFO] MCC & MNC From Air= T9"},
      {&CommonFlagAdapter::SetSMSCAddress, &CommonFlagAdapter::GetSMSCAddress, u"[CM][INFO] SMSC Address : T9"},
  };
  for (const Text& t : texts) {
    (f.*t.set)(u"T9");
    (f.*t.set)(u"T9");
    (f.*t.set)(nullptr);  // ignored
    EXPECT_EQ(u"T9", std::u16string((f.*t.get)()));
    EXPECT_EQ(Lines{t.logged}, log.Take());
  }
}

TEST(CommonFlagAdapterTest, PinRetriesTakeUnknownAsThree) {
  CommonFlagAdapter f;
  LogCapture log;
  f.SetPinRetries(255);  // 3 was stored already
  EXPECT_EQ(3, f.GetPinRetries());
  EXPECT_TRUE(log.Take().empty());
  f.SetPinRetries(2);
  f.SetPinRetries(255);
  EXPECT_EQ(3, f.GetPinRetries());
  EXPECT_EQ((Lines{u"[PIN][INFO] Pin retry count : 2", u"[PIN][INFO] Pin retry count : 3"}), log.Take());
}

TEST(CommonFlagAdapterTest, NetworkNameLosesQuotesIsAlwaysLoggedAndZerosClearIt) {
  CommonFlagAdapter f;
  LogCapture log;
  struct Case {
    const char16_t* in;
    const char16_t* stored;
    const char16_t* logged;
  } cases[] = {
      {u"\"SKTelecom\"", u"SKTelecom", u"[CM][INFO] Network name : SKTelecom"},
      {u"SKTelecom", u"SKTelecom", u"[CM][INFO] Network name : SKTelecom"},
      {u"O'Neil \"Net\"", u"ONeil Net", u"[CM][INFO] Network name : ONeil Net"},
      {u"4500000", u"", u"[CM][INFO] Network name : 4500000"},
      {u"", u"", u"[CM][INFO] Network name : Empty"},
      {u"\"\"", u"", u"[CM][INFO] Network name : Empty"},
  };
  for (const Case& c : cases) {
    f.SetCurrentNetworkName(c.in);
    EXPECT_EQ(std::u16string(c.stored), std::u16string(f.GetCurrentNetworkName()));
    EXPECT_EQ(Lines{c.logged}, log.Take());
  }
  f.SetCurrentNetworkName(u"Kept");
  log.Take();
  f.SetCurrentNetworkName(nullptr);
  EXPECT_EQ(u"Kept", std::u16string(f.GetCurrentNetworkName()));
  EXPECT_TRUE(log.Take().empty());
}

TEST(CommonFlagAdapterTest, SignalValuesMapToBars) {
  CommonFlagAdapter f;
  struct Case {
    ULONG signal;
    int level;
  } cases[] = {{0, -1}, {3, -1}, {4, 1}, {11, 1}, {12, 2}, {17, 2}, {18, 3}, {23, 3},
               {24, 4}, {29, 4}, {30, 5}, {31, 5}, {32, -1}, {99, -1}, {0xFFFFFFFFu, -1}};
  for (const Case& c : cases) EXPECT_EQ(c.level, f.ConvertSignalStrengthToRSSILevel(c.signal)) << c.signal;
}

TEST(CommonFlagAdapterTest, MBNModeIsFixedForTheProcess) {
  CommonFlagAdapter f;
  int first = f.EnableMBNMode();
  EXPECT_TRUE(first == 0 || first == 1);
  std::vector<std::thread> threads;
  std::atomic<int> differ{0};
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&] {
      for (int k = 0; k < 100; ++k)
        if (CommonFlagAdapter().EnableMBNMode() != first) ++differ;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(0, differ);
}

// A text handed out earlier stays readable and unchanged after later writes,
// also while another thread keeps writing.
TEST(CommonFlagAdapterTest, TextsStaySafeToReadWhileAnotherThreadWrites) {
  CommonFlagAdapter f;
  f.SetMccMncFromAir(u"45005");
  LPCTSTR early = f.GetMccMncFromAir();
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    CommonFlagAdapter w;
    for (int i = 0; !stop; ++i) {
      w.SetMccMncFromAir(i % 2 ? u"45006" : u"310410");
      w.SetIsSendingLongMessage(i % 2);
    }
  });
  int bad = 0;
  for (int i = 0; i < 20000; ++i) {
    std::u16string now(f.GetMccMncFromAir());
    if (now != u"45005" && now != u"45006" && now != u"310410") ++bad;
    int sending = f.GetIsSendingLongMessage();
    if (sending != 0 && sending != 1) ++bad;
  }
  stop = true;
  writer.join();
  EXPECT_EQ(0, bad);
  EXPECT_EQ(u"45005", std::u16string(early));
  f.SetIsSendingLongMessage(0);
}

}  // namespace
