// The facade object: the singleton pointer over its life, the long-message
// reference read at construction, the target window, and the program-wide
// message boxes run modally on the shipped templates.
#include <gtest/gtest.h>
#include <tav/user.h>

#include <BaseDialog.h>
#include <GlobalFunction.h>
#include <MessageBoxDialog.h>

#include "RoutelayAdapter.h"
#include "ShippedResources.h"

namespace {

class FacadeApp : public CWinApp {
 public:
  FacadeApp() : CWinApp(_T("Dashpoint")) { SetRegistryKey(_T("Tavrino Connection Manager")); }
};

CString WindowText(HWND h) {
  WCHAR buf[256] = {};
  GetWindowTextW(h, buf, 255);
  return CString(buf);
}

TEST(Facade, SingletonPointsAtTheLiveObjectOnly) {
  FacadeApp app;
  EXPECT_EQ(RoutelaySingleTone<RoutelayAdapter>::GetSingleTone(), nullptr);
  {
    RoutelayAdapter facade;
    EXPECT_EQ(RoutelaySingleTone<RoutelayAdapter>::GetSingleTone(), &facade);
    // The pointer is the complete object, whichever base a caller holds.
    ATConnectionAdapter* at = &facade;
    MBNConnectionAdapter* mbn = &facade;
    CommonFlagAdapter* flags = &facade;
    EXPECT_EQ(static_cast<RoutelayAdapter*>(at), RoutelaySingleTone<RoutelayAdapter>::GetSingleTone());
    EXPECT_EQ(static_cast<RoutelayAdapter*>(mbn), RoutelaySingleTone<RoutelayAdapter>::GetSingleTone());
    EXPECT_EQ(static_cast<RoutelayAdapter*>(flags), RoutelaySingleTone<RoutelayAdapter>::GetSingleTone());
  }
  EXPECT_EQ(RoutelaySingleTone<RoutelayAdapter>::GetSingleTone(), nullptr);
}

TEST(Facade, LongMessageReferenceComesFromTheSettings) {
  FacadeApp app;
  {
    RoutelayAdapter facade;
    EXPECT_EQ(RoutelayAdapter::GetLongMessageReference(), 1);
  }
  CGlobalFunction::MyWriteProfileInt(_T("EnvironmentSettings"), _T("SendLongMsgRef"), 77);
  RoutelayAdapter facade;
  EXPECT_EQ(RoutelayAdapter::GetLongMessageReference(), 77);
}

TEST(Facade, TargetWindowIgnoresNull) {
  FacadeApp app;
  RoutelayAdapter facade;
  CWnd target;
  ASSERT_TRUE(target.CreateEx(0, AfxRegisterWndClass(0), _T("main"), WS_OVERLAPPED, CRect(0, 0, 50, 50), nullptr, 0));
  facade.SetTargetWnd(nullptr);
  EXPECT_EQ(facade.GetTargetWndPtr(), nullptr);
  facade.SetTargetWnd(&target);
  EXPECT_EQ(facade.GetTargetWndPtr(), &target);
  EXPECT_EQ(ATConnectionAdapter::GetTargetWndForAT(), &target);
  facade.SetTargetWnd(nullptr);
  EXPECT_EQ(facade.GetTargetWndPtr(), &target);
  // In AT mode the Mobile Broadband layer is not given the window.
  ASSERT_EQ(facade.EnableMBNMode(), 0);
  EXPECT_EQ(MBNConnectionAdapter::GetTargetWndForMBN(), nullptr);
}

TEST(Facade, PumpDispatchesWaitingMessagesAndPassesTheQuitOn) {
  FacadeApp app;
  RoutelayAdapter facade;
  static int posted = 0;
  CWnd target;
  ASSERT_TRUE(target.CreateEx(0, AfxRegisterWndClass(0), _T("pump"), WS_OVERLAPPED, CRect(0, 0, 50, 50), nullptr, 0));
  SetTimer(target.GetSafeHwnd(), 1, 0, [](HWND w, UINT, UINT_PTR, DWORD) {
    KillTimer(w, 1);
    ++posted;
  });
  ULONGLONG end = GetTickCount64() + 2000;
  while (!posted && GetTickCount64() < end) EXPECT_EQ(facade.PeekAndPump(), 1);
  EXPECT_EQ(posted, 1);

  PostQuitMessage(7);
  EXPECT_EQ(facade.PeekAndPump(), 0);
  // The quit message waits again for the thread's own loop.
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
}

class FacadeBoxes : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(skin_.Load());
    CBaseDialog::SetFadeSleep([](DWORD) {});
  }
  void TearDown() override {
    CBaseDialog::SetFadeSleep(nullptr);
    tav::SetModalDialogHook(nullptr);
    skin_.Unload();
  }
  FacadeApp app_;
  tavtest::ShippedResources skin_;
};

TEST_F(FacadeBoxes, TimedBoxTakesCaption151AndEndsWithItsDefaultButton) {
  CString caption;
  bool okEnabled = false;
  tav::SetModalDialogHook([&](HWND d) {
    caption = WindowText(d);
    okEnabled = IsWindowEnabled(GetDlgItem(d, IDOK));
  });
  ULONGLONG start = GetTickCount64();
  // No input: the second button, the default one, answers by itself.
  int answer = RoutelayAdapter::MessageBoxWithTimer(nullptr, _T("The modem was removed."), nullptr,
                                                    MB_OKCANCEL | MB_DEFBUTTON2 | MB_ICONEXCLAMATION | MB_NOSOUND);
  ULONGLONG took = GetTickCount64() - start;
  EXPECT_EQ(answer, IDCANCEL);
  EXPECT_EQ(caption, CGlobalFunction::GetStringFromResource(151));
  EXPECT_EQ(caption, CString(_T("Tavrino Connection Manager")));
  EXPECT_TRUE(okEnabled);  // the count-down leaves the buttons usable
  EXPECT_GE(took, 3000u);

  // A caption given is used as it stands, and a press ends the box at once.
  tav::SetModalDialogHook([&](HWND d) {
    caption = WindowText(d);
    PostMessageW(d, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(RoutelayAdapter::MessageBoxWithTimer(nullptr, _T("x"), _T("Own caption"), MB_OKCANCEL | MB_NOSOUND), IDOK);
  EXPECT_EQ(caption, CString(_T("Own caption")));
}

TEST_F(FacadeBoxes, QuestionBoxHasOkAndCancelAndWaitsForTheUser) {
  bool ok = false, cancel = false;
  tav::SetModalDialogHook([&](HWND d) {
    ok = GetDlgItem(d, IDOK) && IsWindowVisible(GetDlgItem(d, IDOK));
    cancel = GetDlgItem(d, IDCANCEL) && IsWindowVisible(GetDlgItem(d, IDCANCEL));
    // Still open after the count-down of the timed box would have ended it.
    SetTimer(d, 4711, 4500, [](HWND w, UINT, UINT_PTR, DWORD) {
      KillTimer(w, 4711);
      PostMessageW(w, WM_COMMAND, IDCANCEL, 0);
    });
  });
  EXPECT_EQ(RoutelayAdapter::QuestionMessageBox(nullptr, _T("Delete the profile?"), nullptr), IDCANCEL);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(cancel);
}

}  // namespace
