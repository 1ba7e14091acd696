// On the AT path (this program runs as Windows XP) the Mobile Broadband
// layer builds nothing and never touches the service.
#include <gtest/gtest.h>

#include <CommonFlagAdapter.h>
#include <MBNConnectionAdapter.h>
#include <ModemSimHarness.h>
#include <objbase.h>
#include <tav/kernel.h>
#include <tav/mbn.h>

#include "MBNEventSinks.h"

namespace {

const bool kWindowsXP = (TavSetWindowsVersion(5, 1), true);

TEST(MbnAtMode, NothingIsBuiltOrAsked) {
  ASSERT_TRUE(kWindowsXP);
  CommonFlagAdapter flags;
  ASSERT_EQ(flags.EnableMBNMode(), 0);
  tavtest::ModemSimHarness sim;
  if (!sim.Started()) GTEST_SKIP() << "no modem simulator: " << sim.error();
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  CWnd target;
  target.Attach(CreateWindowExW(0, u"STATIC", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
  {
    MBNConnectionAdapter mbn;
    MBNConnectionAdapter::SetTargetWndForMBN(&target);
    EXPECT_EQ(MBNConnectionAdapter::GetTargetWndForMBN(), &target);
    EXPECT_EQ(MBEventSinkBase::LiveSinks(), 0);
    EXPECT_TRUE(mbn.MB_InitModem().IsEmpty());
    mbn.MB_RegisterForNotification();
    EXPECT_EQ(MBNConnectionAdapter::IsAdviseDone(), 0);
    EXPECT_EQ(TavMbnLiveObjectCount(), 0);
    EXPECT_EQ(mbn.MB_GetPinTypeAndState(), 0);
    EXPECT_EQ(mbn.MB_ConnectToInternet(1, nullptr), 0);
    EXPECT_EQ(mbn.RequestReadSMS(MBN_SMS_FLAG_ALL, 0, nullptr), 0);
    EXPECT_TRUE(mbn.MB_CheckError(0).IsEmpty());
    sim.Lines("history clear");
    mbn.RequestToMBN(MBN_REQUEST_SET_SMS_STORAGE, 1);
  }
  for (auto& line : sim.History()) EXPECT_TRUE(line.empty()) << line;
  HWND h = target.Detach();
  DestroyWindow(h);
  CoUninitialize();
}

}  // namespace
