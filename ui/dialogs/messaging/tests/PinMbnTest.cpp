// The SIM PIN dialog on the Mobile Broadband path: the checks before a
// request, the requests against the simulated service with its results
// relayed as the main frame does, and every result message on its raw
// number (702 to 712) with the attempts left in wParam.
#include <gtest/gtest.h>
#include <tav/kernel.h>

#include "CommonFlagAdapter.h"
#include "GlobalFunction.h"
#include "MBNConnectionAdapter.h"
#include "MessageTable.h"
#include "UsimPinUseSettingDlg.h"
#include "support/PinDialogFixture.h"

namespace {

// Windows 7: the Mobile Broadband path, fixed at the first mode query.
const bool kWindows7 = (TavSetWindowsVersion(6, 1), true);

using dlgtest::PinDialogTest;
using Dlg = CUsimPinUseSettingDlg;

class PinMbn : public PinDialogTest {
 protected:
  void SetUp() override {
    PinDialogTest::SetUp();
    ASSERT_TRUE(kWindows7);
    ASSERT_EQ(CommonFlagAdapter().EnableMBNMode(), 1);
    SetPinUseStatus(1);
  }
  void TearDown() override {
    if (started) mbn.ReleaseAllInterface();
    if (com) CoUninitialize();
    PinDialogTest::TearDown();
  }
  // The service of the simulated modem, with its results relayed to the
  // dialog as the main frame relays them: the code as the message number,
  // the attempts left in wParam and, for a failed entry, 1 (wrong PIN) or
  // 2 (blocked) in lParam.
  bool StartService(const char* state, std::string* why) {
    com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    if (!StartModem(why)) return false;
    if (state) Sim(state);
    MBNConnectionAdapter::SetTargetWndForMBN(&owner);
    if (mbn.MB_InitModem().IsEmpty()) {
      *why = "the simulated Mobile Broadband service did not answer";
      return false;
    }
    started = true;
    mbn.MB_RegisterForNotification();
    owner.answers[WM_MBN_NOTIFICATION] = [this](WPARAM code, LPARAM param) -> LRESULT {
      if (code < MBN_NOTIFY_ENTER_PIN_SUCCEEDED || code > MBN_NOTIFY_PIN_BLOCKED || !dialog) return 0;
      const WPARAM left = code == MBN_NOTIFY_GET_PIN_STATE_COMPLETE ? 0 : (WPARAM)param;
      const LPARAM kind = code == MBN_NOTIFY_ENTER_PIN_FAILED ? (param > 0 ? 1 : 2) : 0;
      ::PostMessageW(dialog, (UINT)code, left, kind);
      return 0;
    };
    mbn.MB_GetPinTypeAndState();
    PumpFor(300);
    return true;
  }
  // Pumps until the dialog has ended or ms have passed.
  bool WaitEnd(Dlg& d, DWORD ms = 5000) {
    const DWORD start = ::GetTickCount();
    while (d.ContinueModal() && ::GetTickCount() - start < ms) PumpFor(20);
    return !d.ContinueModal();
  }
  bool WaitBoxes(size_t n, DWORD ms = 5000) {
    const DWORD start = ::GetTickCount();
    while (boxes.size() < n && ::GetTickCount() - start < ms) PumpFor(20);
    return boxes.size() >= n;
  }

  MBNConnectionAdapter mbn;
  HWND dialog = nullptr;
  bool com = false, started = false;
};

TEST_F(PinMbn, WrongThenRightPinAtStartThroughTheService) {
  std::string why;
  if (!StartService("sim state pin", &why)) GTEST_SKIP() << why;
  Dlg dlg(&owner);
  dlg.SetPinMode(PIN_PUK_MODE_ENTER_PIN);
  const int result = Run<Dlg>(dlg, [&](Dlg& d) {
    dialog = d.GetSafeHwnd();
    SetText(d, Dlg::kCode, u"0000");
    Click(d, IDOK);
    EXPECT_TRUE(d.ContinueModal()) << "the dialog waits for the result";
    ASSERT_TRUE(WaitBoxes(1));
    EXPECT_EQ(boxes[0], Str(547));
    EXPECT_EQ(Label(d, Dlg::kText), Fmt(545, 2));
    EXPECT_EQ(TextOf(d, Dlg::kCode), CString());
    EXPECT_EQ(d.GetWrongPinFlag(), 1);
    SetText(d, Dlg::kCode, u"1234");
    Click(d, IDOK);
    EXPECT_TRUE(WaitEnd(d));
  });
  dialog = nullptr;
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(boxes.size(), 1u);
  for (const CString& line : log)
    for (LPCTSTR c : {u"0000", u"1234"}) EXPECT_EQ(line.Find(c), -1) << CStringA(line).GetString();
}

TEST_F(PinMbn, PinUseOnAndChangeThroughTheService) {
  std::string why;
  if (!StartService("sim state unlocked", &why)) GTEST_SKIP() << why;
  Dlg on(&owner);
  on.SetPinLockState(0);
  EXPECT_EQ(Run<Dlg>(on,
                     [&](Dlg& d) {
                       dialog = d.GetSafeHwnd();
                       SetText(d, Dlg::kCode, u"1234");
                       Click(d, IDOK);
                       WaitEnd(d);
                     }),
            IDOK);
  EXPECT_EQ(boxes, std::vector<CString>{Str(546)});
  EXPECT_EQ(SimGet("get pin-lock"), "OK 1");
  boxes.clear();
  Dlg change(&owner);
  change.SetPinMode(PIN_PUK_MODE_CHANGE_PIN);
  EXPECT_EQ(Run<Dlg>(change,
                     [&](Dlg& d) {
                       dialog = d.GetSafeHwnd();
                       SetText(d, Dlg::kFirst, u"1234");
                       SetText(d, Dlg::kNew, u"9876");
                       SetText(d, Dlg::kRepeat, u"9876");
                       Click(d, IDOK);
                       WaitEnd(d);
                     }),
            IDOK);
  dialog = nullptr;
  EXPECT_EQ(boxes, std::vector<CString>{Str(574)});
  EXPECT_EQ(SimGet("get pin"), "OK 9876");
}

TEST_F(PinMbn, ChecksBeforeARequest) {
  struct Case {
    _PIN_PUK_MODE mode;
    LPCTSTR a, b, c;
    UINT box;
  } cases[] = {
      {PIN_PUK_MODE_USE_SETTING, u"123", nullptr, nullptr, 581},
      {PIN_PUK_MODE_ENTER_PIN, u"123", nullptr, nullptr, 581},
      {PIN_PUK_MODE_CHANGE_PIN, u"1234", u"5678", u"567", 581},
      {PIN_PUK_MODE_CHANGE_PIN, u"1234", u"5678", u"5679", 573},
      {PIN_PUK_MODE_PUK, u"1234567", u"5678", u"5678", 6121},
      {PIN_PUK_MODE_PUK, u"12345678", u"5678", u"5679", 573},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " box " << c.box);
    boxes.clear();
    Dlg dlg(&owner);
    dlg.SetPinMode(c.mode);
    Run<Dlg>(dlg, [&](Dlg& d) {
      if (c.b) {
        SetText(d, Dlg::kFirst, c.a), SetText(d, Dlg::kNew, c.b), SetText(d, Dlg::kRepeat, c.c);
      } else {
        SetText(d, Dlg::kCode, c.a);
      }
      Click(d, IDOK);
      d.SetPinMode(PIN_PUK_MODE_USE_SETTING);
    });
    EXPECT_EQ(boxes, std::vector<CString>{Str(c.box)});
  }
}

TEST_F(PinMbn, ResultMessagesOnTheirRawNumbers) {
  struct Case {
    const char* name;
    _PIN_PUK_MODE mode;
    UINT message;
    WPARAM left;
    LPARAM lParam;
    bool ends;
    std::vector<UINT> boxes;
    int text;  // string id the label shows, 0 for unchanged
    int textCount;
    _PIN_PUK_MODE after;
    int pinUseStatus;
  } cases[] = {
      {"entered", PIN_PUK_MODE_ENTER_PIN, 702, 3, 0, true, {}, 0, 0, PIN_PUK_MODE_ENTER_PIN, 1},
      {"unblocked", PIN_PUK_MODE_PUK, 710, 3, 0, true, {}, 0, 0, PIN_PUK_MODE_PUK, 1},
      {"wrong PIN", PIN_PUK_MODE_ENTER_PIN, 703, 2, 1, false, {547}, 545, 2, PIN_PUK_MODE_ENTER_PIN, 1},
      {"blocked on entry", PIN_PUK_MODE_ENTER_PIN, 703, 0, 2, false, {}, 679, -1, PIN_PUK_MODE_PUK, 2},
      {"on", PIN_PUK_MODE_USE_SETTING, 704, 3, 0, true, {546}, 0, 0, PIN_PUK_MODE_USE_SETTING, 1},
      {"on failed", PIN_PUK_MODE_USE_SETTING, 705, 1, 0, false, {547}, 545, 1, PIN_PUK_MODE_USE_SETTING, 1},
      // A count the SIM cannot have reports the failure and keeps the stored state.
      {"on failed, count 0", PIN_PUK_MODE_USE_SETTING, 705, 0, 0, false, {547}, 0, 0, PIN_PUK_MODE_USE_SETTING, 1},
      {"off failed, count 4", PIN_PUK_MODE_USE_SETTING, 707, 4, 0, false, {547}, 0, 0, PIN_PUK_MODE_USE_SETTING, 1},
      {"change failed, count 9", PIN_PUK_MODE_CHANGE_PIN, 709, 9, 0, false, {547}, 0, 0, PIN_PUK_MODE_CHANGE_PIN, 1},
      {"off", PIN_PUK_MODE_USE_SETTING, 706, 3, 0, true, {568}, 0, 0, PIN_PUK_MODE_USE_SETTING, 1},
      {"changed", PIN_PUK_MODE_CHANGE_PIN, 708, 3, 0, true, {574}, 0, 0, PIN_PUK_MODE_CHANGE_PIN, 1},
      {"change failed", PIN_PUK_MODE_CHANGE_PIN, 709, 2, 0, false, {547}, 545, 2, PIN_PUK_MODE_CHANGE_PIN, 1},
      {"unblock failed", PIN_PUK_MODE_PUK, 711, 7, 0, false, {}, 575, 7, PIN_PUK_MODE_PUK, 1},
      {"PIN blocked", PIN_PUK_MODE_USE_SETTING, 712, 0, 0, false, {}, 679, -1, PIN_PUK_MODE_PUK, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    owner.Clear();
    SetPinUseStatus(1);
    Dlg dlg(&owner);
    dlg.SetPinMode(c.mode);
    dlg.SetTitleText(u"before");
    const int result = Run<Dlg>(dlg, [&](Dlg& d) {
      SetText(d, Dlg::kCode, u"1111");
      SetText(d, Dlg::kFirst, u"1111");
      EXPECT_EQ(d.SendMessage(c.message, c.left, c.lParam), 0);
      EXPECT_EQ(!d.ContinueModal(), c.ends);
      if (c.ends) return;
      EXPECT_EQ(d.GetPinMode(), c.after);
      if (c.text == 0) EXPECT_EQ(Label(d, Dlg::kText), CString(u"before"));
      else if (c.textCount < 0) EXPECT_EQ(Label(d, Dlg::kText), Str(c.text));
      else EXPECT_EQ(Label(d, Dlg::kText), Fmt(c.text, c.textCount));
      if (c.message != 712 && !(c.message == 703 && c.lParam == 2)) {
        EXPECT_EQ(TextOf(d, Dlg::kCode).IsEmpty() && TextOf(d, Dlg::kFirst).IsEmpty(), false);
        const int emptied = c.mode == PIN_PUK_MODE_CHANGE_PIN || c.mode == PIN_PUK_MODE_PUK ? Dlg::kFirst : Dlg::kCode;
        EXPECT_EQ(TextOf(d, emptied), CString()) << "the code is emptied";
      }
      d.SetPinMode(PIN_PUK_MODE_USE_SETTING);
    });
    EXPECT_EQ(result, c.ends ? IDOK : IDCANCEL);
    std::vector<CString> want;
    for (UINT id : c.boxes) want.push_back(Str(id));
    EXPECT_EQ(boxes, want);
    EXPECT_EQ(PinUseStatus(), c.pinUseStatus);
    EXPECT_TRUE(owner.Of(WM_SHOW_PIN_USE_DIALOG).empty());
  }
}

}  // namespace
