// The SIM PIN and PUK dialogs on the AT path against the modem simulator:
// each mode's checks, wrong and right codes, the move to the PUK after the
// last PIN attempt, the layout by mode and language, Cancel's meaning, the
// help dialog and the stand-alone PUK dialog; no code reaches the log.
#include <gtest/gtest.h>

#include "GlobalFunction.h"
#include "MessageTable.h"
#include "PinPukHelpDlg.h"
#include "UsimPinUseSettingDlg.h"
#include "UsimPukUseSettingDlg.h"
#include "support/PinDialogFixture.h"

namespace {

using dlgtest::PinDialogTest;
using Dlg = CUsimPinUseSettingDlg;

class PinAt : public PinDialogTest {
 protected:
  void SetUp() override {
    PinDialogTest::SetUp();
    std::string why;
    if (!StartModem(&why)) GTEST_SKIP() << why;
  }
  void Type(Dlg& d, int id, LPCTSTR code) { SetText(d, id, code); }
  void ExpectNoCodeInLog(std::initializer_list<LPCTSTR> codes) {
    for (const CString& line : log)
      for (LPCTSTR c : codes) EXPECT_EQ(line.Find(c), -1) << CStringA(line).GetString();
  }
};

TEST_F(PinAt, ShortCodesAreRefusedInEveryModeAndNothingReachesTheModem) {
  struct Case {
    _PIN_PUK_MODE mode;
    int first, second, third;
    LPCTSTR a, b, c;
    UINT box;
  } cases[] = {
      {PIN_PUK_MODE_USE_SETTING, Dlg::kCode, 0, 0, _T("123"), nullptr, nullptr, 581},
      {PIN_PUK_MODE_ENTER_PIN, Dlg::kCode, 0, 0, _T("123"), nullptr, nullptr, 581},
      {PIN_PUK_MODE_CHANGE_PIN, Dlg::kFirst, Dlg::kNew, Dlg::kRepeat, _T("123"), _T("5678"), _T("5678"), 581},
      {PIN_PUK_MODE_CHANGE_PIN, Dlg::kFirst, Dlg::kNew, Dlg::kRepeat, _T("1234"), _T("5678"), _T("5679"), 573},
      {PIN_PUK_MODE_CHANGE_PIN, Dlg::kFirst, Dlg::kNew, Dlg::kRepeat, _T("1234"), _T("567"), _T("567"), 581},
      {PIN_PUK_MODE_PUK, Dlg::kFirst, Dlg::kNew, Dlg::kRepeat, _T("12345678"), _T("5678"), _T("5679"), 573},
      {PIN_PUK_MODE_PUK, Dlg::kFirst, Dlg::kNew, Dlg::kRepeat, _T("12345678"), _T("567"), _T("567"), 581},
      // A short PUK gets the PUK's own message, not the PIN's.
      {PIN_PUK_MODE_PUK, Dlg::kFirst, Dlg::kNew, Dlg::kRepeat, _T("1234567"), _T("5678"), _T("5678"), 6121},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " box " << c.box);
    boxes.clear();
    Dlg dlg(&owner);
    dlg.SetPinMode(c.mode);
    Run<Dlg>(dlg, [&](Dlg& d) {
      Type(d, c.first, c.a);
      if (c.second) Type(d, c.second, c.b), Type(d, c.third, c.c);
      Click(d, IDOK);
      EXPECT_TRUE(d.ContinueModal());
      EXPECT_EQ(TextOf(d, c.first), CString(c.a)) << "the fields are kept";
      d.SetPinMode(PIN_PUK_MODE_USE_SETTING);  // Cancel then only closes the dialog
    });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], Str(c.box));
    for (const std::string& line : SimSent()) ADD_FAILURE() << "sent " << line;
  }
}

TEST_F(PinAt, WrongPinsAtStartCountDownThenTheDialogAsksForThePuk) {
  ASSERT_TRUE(Sim("sim state pin"));
  Dlg dlg(&owner);
  dlg.SetPinMode(PIN_PUK_MODE_ENTER_PIN);
  dlg.SetTitleText(u"Enter the PIN");
  const int result = Run<Dlg>(dlg, [&](Dlg& d) {
    EXPECT_EQ(Label(d, Dlg::kText), CString(u"Enter the PIN"));
    EXPECT_EQ(ChildRect(d, Dlg::kCode), CRect(30, 115, 320, 135)) << "short label before a wrong PIN";
    EXPECT_EQ(Height(d), 310);
    for (int left : {2, 1}) {
      boxes.clear();
      Type(d, Dlg::kCode, u"9999");
      Click(d, IDOK);
      ASSERT_EQ(boxes, std::vector<CString>{Str(547)});
      EXPECT_EQ(Label(d, Dlg::kText), Fmt(545, left)) << "the SIM's fresh count";
      EXPECT_EQ(TextOf(d, Dlg::kCode), CString());
      EXPECT_EQ(d.GetWrongPinFlag(), 1);
      EXPECT_EQ(ChildRect(d, Dlg::kCode), CRect(30, 180, 320, 200)) << "tall label after a wrong PIN";
    }
    boxes.clear();
    Type(d, Dlg::kCode, u"9999");
    Click(d, IDOK);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(d.GetPinMode(), PIN_PUK_MODE_PUK);
    EXPECT_EQ(Label(d, Dlg::kText), Str(679));
    EXPECT_EQ(Height(d), 395);
    EXPECT_EQ(Caption(d, IDCANCEL), Str(160));
    EXPECT_TRUE(d.GetDlgItem(Dlg::kFirst)->IsWindowVisible());
    EXPECT_FALSE(d.GetDlgItem(Dlg::kCode)->IsWindowVisible());
    EXPECT_EQ(Label(d, Dlg::kFirstLabel), Str(576));
    EXPECT_EQ(ChildRect(d, Dlg::kFirst), CRect(30, 177, 320, 197));

    // A wrong PUK: the PUK count, the fields emptied.
    boxes.clear();
    Type(d, Dlg::kFirst, u"87654321");
    Type(d, Dlg::kNew, u"2468");
    Type(d, Dlg::kRepeat, u"2468");
    Click(d, IDOK);
    EXPECT_EQ(boxes, std::vector<CString>{Str(672)});
    EXPECT_EQ(Label(d, Dlg::kText), Fmt(575, 9));
    EXPECT_EQ(TextOf(d, Dlg::kFirst), CString());
    boxes.clear();
    Type(d, Dlg::kFirst, u"12345678");
    Type(d, Dlg::kNew, u"2468");
    Type(d, Dlg::kRepeat, u"2468");
    Click(d, IDOK);
    EXPECT_EQ(boxes, std::vector<CString>{Str(574)});
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dlg.IsTheDialogDoMoadlState(), 0);
  EXPECT_EQ(dlg.GetPinLockState(), 1);
  EXPECT_EQ(PinUseStatus(), 1);
  EXPECT_EQ(SimGet("get pin"), "OK 2468");
  EXPECT_TRUE(LogHolds(u"[PUK][STATE]"));
  EXPECT_FALSE(owner.Of(WM_REFRESH_SETTINGS).empty());
  ExpectNoCodeInLog({u"9999", u"87654321", u"12345678", u"2468"});
}

TEST_F(PinAt, RightPinAtStartClosesWithOk) {
  ASSERT_TRUE(Sim("sim state pin"));
  Dlg dlg(&owner);
  dlg.SetPinMode(PIN_PUK_MODE_ENTER_PIN);
  EXPECT_EQ(Run<Dlg>(dlg,
                     [&](Dlg& d) {
                       Type(d, Dlg::kCode, u"1234");
                       Click(d, IDOK);
                     }),
            IDOK);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(at.IsPinReady(), 1);
  ExpectNoCodeInLog({u"1234"});
}

TEST_F(PinAt, PinUseOnAndOffFollowTheLockState) {
  struct Step {
    int lockState;
    LPCTSTR code;
    int result;
    std::vector<UINT> boxes;
    const char* simLock;
  } steps[] = {
      {0, u"4321", IDCANCEL, {547}, "OK 0"},
      {0, u"1234", IDOK, {546}, "OK 1"},
      {1, u"1234", IDOK, {568}, "OK 0"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(CStringA(s.code).GetString());
    boxes.clear();
    Dlg dlg(&owner);
    dlg.SetPinLockState(s.lockState);
    const int result = Run<Dlg>(dlg, [&](Dlg& d) {
      EXPECT_EQ(Height(d), 310);
      EXPECT_EQ(ChildRect(d, Dlg::kCode), CRect(30, 180, 320, 200));
      Type(d, Dlg::kCode, s.code);
      Click(d, IDOK);
      if (d.ContinueModal()) {
        EXPECT_EQ(Label(d, Dlg::kText), Fmt(545, 2));
        EXPECT_EQ(TextOf(d, Dlg::kCode), CString());
      }
    });
    EXPECT_EQ(result, s.result);
    std::vector<CString> want;
    for (UINT id : s.boxes) want.push_back(Str(id));
    EXPECT_EQ(boxes, want);
    EXPECT_EQ(SimGet("get pin-lock"), s.simLock);
    EXPECT_TRUE(owner.Of(WM_SET_FORCED_CLOSE).empty()) << "Cancel outside the PUK mode only closes the dialog";
  }
  ExpectNoCodeInLog({u"4321", u"1234"});
}

TEST_F(PinAt, UseSettingWithTheWrongPinTextTakesTheShortLayout) {
  Dlg dlg(&owner);
  dlg.SetTitleText(Str(547));
  Run<Dlg>(dlg, [&](Dlg& d) {
    EXPECT_EQ(ChildRect(d, Dlg::kText), CRect(30, 30, 330, 140));
    EXPECT_EQ(ChildRect(d, Dlg::kCodeLabel), CRect(30, 120, 330, 140));
    EXPECT_EQ(ChildRect(d, Dlg::kCode), CRect(30, 150, 320, 170));
  });
}

TEST_F(PinAt, ChangePinWrongThenRight) {
  ASSERT_EQ(at.VerifyPinLockNum(u"1234"), 1);  // a PIN is changed only while it is in use
  Dlg dlg(&owner);
  dlg.SetPinMode(PIN_PUK_MODE_CHANGE_PIN);
  const int result = Run<Dlg>(dlg, [&](Dlg& d) {
    EXPECT_EQ(Height(d), 330);
    EXPECT_EQ(ChildRect(d, Dlg::kFirstLabel), CRect(30, 110, 240, 130));
    EXPECT_EQ(ChildRect(d, Dlg::kRepeat), CRect(30, 220, 320, 240));
    EXPECT_EQ(Label(d, Dlg::kFirstLabel), Str(569));
    Type(d, Dlg::kFirst, u"1111");
    Type(d, Dlg::kNew, u"5555");
    Type(d, Dlg::kRepeat, u"5555");
    Click(d, IDOK);
    EXPECT_EQ(boxes, std::vector<CString>{Str(547)});
    EXPECT_EQ(Label(d, Dlg::kText), Fmt(545, 2));
    EXPECT_EQ(TextOf(d, Dlg::kNew), CString(u"5555")) << "fields kept while attempts are left";
    boxes.clear();
    Type(d, Dlg::kFirst, u"1234");
    Click(d, IDOK);
    EXPECT_EQ(boxes, std::vector<CString>{Str(574)});
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(SimGet("get pin"), "OK 5555");
}

TEST_F(PinAt, CancelInPukModeClosesTheProgramWithoutTheQuestion) {
  ASSERT_TRUE(Sim("sim state puk"));
  // A main window of its own: the owner carries the modem's port window.
  dlgtest::RecordingOwner main;
  ASSERT_TRUE(main.Make());
  app.m_pMainWnd = &main;
  Dlg dlg(&owner);
  dlg.SetPinMode(PIN_PUK_MODE_PUK);
  EXPECT_EQ(Run<Dlg>(dlg, [&](Dlg& d) { Click(d, IDCANCEL); }), IDCANCEL);
  app.m_pMainWnd = &owner;
  ASSERT_EQ(main.Of(WM_SET_FORCED_CLOSE).size(), 1u);
  EXPECT_EQ(main.Of(WM_SET_FORCED_CLOSE)[0].wParam, 1u);
  Pump();
  EXPECT_FALSE(::IsWindow(main.m_hWnd)) << "WM_CLOSE was posted to the main window";
}

TEST_F(PinAt, PukModeIsTallerInOtherLanguages) {
  CGlobalFunction::SetLanguageResourceModuleFullPathAndID(nullptr, LANGUAGE_ID_GERMAN);
  Dlg dlg(&owner);
  dlg.SetPinMode(PIN_PUK_MODE_PUK);
  Run<Dlg>(dlg, [&](Dlg& d) {
    EXPECT_EQ(Height(d), 445);
    EXPECT_EQ(ChildRect(d, Dlg::kFirstLabel), CRect(30, 205, 260, 225));
    EXPECT_EQ(ChildRect(d, Dlg::kRepeat), CRect(30, 317, 320, 337));
    d.SetPinMode(PIN_PUK_MODE_USE_SETTING);
  });
  CGlobalFunction::SetLanguageResourceModuleFullPathAndID(nullptr, LANGUAGE_ID_ENGLISH);
}

TEST_F(PinAt, HelpButtonOpensTheHelpAndEveryWayOutIsOk) {
  Dlg dlg(&owner);
  int helpResult = -1;
  Run<Dlg>(dlg, [&](Dlg& d) {
    auto outer = onModal;
    onModal = [&](HWND h) {
      auto* help = dynamic_cast<CPinPukHelpDlg*>(CWnd::FromHandlePermanent(h));
      if (!help) return outer(h);
      EXPECT_EQ(Label(*help, CPinPukHelpDlg::kText), Str(566));
      EXPECT_EQ(ChildRect(*help, CPinPukHelpDlg::kText), CRect(30, 30, 400, 280));
      ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
    };
    Click(d, Dlg::kHelp);
    onModal = outer;
    helpResult = 1;
  });
  EXPECT_EQ(helpResult, 1);
  CPinPukHelpDlg help(nullptr);
  onModal = [&](HWND h) { ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0); };
  EXPECT_EQ(help.DoModal(), IDOK);
}

TEST_F(PinAt, StandalonePukDialogAnswersCancelOnCancelAndUnblocks) {
  ASSERT_TRUE(Sim("sim state puk"));
  {
    CUsimPukUseSettingDlg dlg(&owner);
    EXPECT_EQ(Run<CUsimPukUseSettingDlg>(dlg, [&](CUsimPukUseSettingDlg& d) { Click(d, IDCANCEL); }), IDCANCEL);
  }
  CUsimPukUseSettingDlg dlg(&owner);
  dlg.SetTitle(u"PUK please");
  EXPECT_EQ(Run<CUsimPukUseSettingDlg>(dlg,
                                       [&](CUsimPukUseSettingDlg& d) {
                                         EXPECT_EQ(Label(d, CUsimPukUseSettingDlg::kText), CString(u"PUK please"));
                                         SetText(d, CUsimPukUseSettingDlg::kPuk, u"11111111");
                                         SetText(d, CUsimPukUseSettingDlg::kNew, u"1357");
                                         SetText(d, CUsimPukUseSettingDlg::kRepeat, u"1357");
                                         Click(d, IDOK);
                                         EXPECT_EQ(Label(d, CUsimPukUseSettingDlg::kText), Fmt(575, 9));
                                         SetText(d, CUsimPukUseSettingDlg::kPuk, u"12345678");
                                         SetText(d, CUsimPukUseSettingDlg::kNew, u"1357");
                                         SetText(d, CUsimPukUseSettingDlg::kRepeat, u"1357");
                                         Click(d, IDOK);
                                       }),
            IDOK);
  EXPECT_EQ(boxes, (std::vector<CString>{Str(672), Str(574)}));
  EXPECT_EQ(SimGet("get pin"), "OK 1357");
}

// Without the modem: what both dialogs set up alike when they open.
using PinPukFields = PinDialogTest;

template <class D>
void ExpectCodeFields(D& d, std::initializer_list<int> fields) {
  for (int id : fields) {
    SCOPED_TRACE(testing::Message() << "field " << id);
    CWnd* edit = d.GetDlgItem(id);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->SendMessage(EM_GETLIMITTEXT), 8);
    edit->SetWindowText(_T(""));
    for (WCHAR ch : {u'1', u'a', u'2', u' ', u'3'}) edit->SendMessage(WM_CHAR, ch, 0);
    CString typed;
    edit->GetWindowText(typed);
    EXPECT_EQ(typed, CString(u"123")) << "digits only";
  }
}

TEST_F(PinPukFields, BothDialogsCaptionTheirButtonsLabelTheirFieldsAndTakeEightDigits) {
  {
    Dlg dlg(&owner);
    Run<Dlg>(dlg, [&](Dlg& d) {
      EXPECT_EQ(Caption(d, IDOK), Str(395));
      EXPECT_EQ(Caption(d, IDCANCEL), Str(180));
      EXPECT_EQ(Caption(d, Dlg::kHelp), Str(544));
      EXPECT_EQ(Label(d, Dlg::kNewLabel), Str(570));
      EXPECT_EQ(Label(d, Dlg::kRepeatLabel), Str(571));
      ExpectCodeFields(d, {Dlg::kCode, Dlg::kFirst, Dlg::kNew, Dlg::kRepeat});
    });
  }
  using Puk = CUsimPukUseSettingDlg;
  Puk dlg(&owner);
  Run<Puk>(dlg, [&](Puk& d) {
    EXPECT_EQ(Caption(d, IDOK), Str(395));
    EXPECT_EQ(Caption(d, IDCANCEL), Str(180));
    EXPECT_EQ(Caption(d, Puk::kHelp), Str(544));
    EXPECT_EQ(Label(d, Puk::kPukLabel), Str(576));
    EXPECT_EQ(Label(d, Puk::kNewLabel), Str(570));
    EXPECT_EQ(Label(d, Puk::kRepeatLabel), Str(571));
    ExpectCodeFields(d, {Puk::kPuk, Puk::kNew, Puk::kRepeat});
  });
}

}  // namespace
