// The SIM PIN dialog on a real X server (Xvfb) in each of its four modes, in
// English and in Greek, with the help dialog: the buttons in the skin's
// strip, the texts and labels drawn, the fields of each mode shown.
#include <afxwin.h>
#include <gtest/gtest.h>
#include <tav/user.h>

#include "GlobalFunction.h"
#include "PinPukHelpDlg.h"
#include "ScreenshotFixture.h"
#include "UsimPinUseSettingDlg.h"

#include <memory>
#include <string>

namespace {

using namespace shots;

// Opens the PIN dialog once for each of four modes, with the help dialog beside them, and checks
// one screenshot of all five. ShowAll gives each dialog its mode and text before creating its
// window, then lets the windows paint, and afterwards compares button corners with the skin and
// counts text pixels. Visibility and height are asked of the windows themselves. Each test must
// choose the language before ShowAll, because the texts are fetched there.
class PinScreenshot : public SkinnedHostTest {
 protected:
  PinScreenshot() : SkinnedHostTest({.gdiplus = true}) {}
  static void Settle() { PumpFor(400); }
  // The dialogs write their texts in one dark grey.
  static int Grey(const Shot& shot, const CRect& r) { return shots::Grey(shot, r, 200); }
  void ShowAll(const std::string& language);
};

void PinScreenshot::ShowAll(const std::string& language) {
  // The order matters: the height check further down takes index 3 to be the PUK dialog.
  struct Place {
    _PIN_PUK_MODE mode;
    int x, y;
    int wrongPin;
  } places[] = {{PIN_PUK_MODE_USE_SETTING, 10, 10, 0},
                {PIN_PUK_MODE_CHANGE_PIN, 385, 10, 0},
                {PIN_PUK_MODE_ENTER_PIN, 760, 10, 0},
                {PIN_PUK_MODE_PUK, 10, 460, 0}};
  std::unique_ptr<CUsimPinUseSettingDlg> dlgs[4];
  for (int i = 0; i < 4; ++i) {
    dlgs[i] = std::make_unique<CUsimPinUseSettingDlg>(&host_);
    dlgs[i]->SetPinMode(places[i].mode);
    // The texts the main frame gives each mode, with three attempts left.
    const UINT text = places[i].mode == PIN_PUK_MODE_PUK          ? 679
                      : places[i].mode == PIN_PUK_MODE_ENTER_PIN  ? 594
                      : places[i].mode == PIN_PUK_MODE_CHANGE_PIN ? 572
                                                                   : 542;
    CString shown;
    // The 3 fills the attempts placeholder of the mode's text.
    shown.Format(CGlobalFunction::GetStringFromResource(text), 3);
    dlgs[i]->SetTitleText(shown);
    ASSERT_TRUE(dlgs[i]->Create(CUsimPinUseSettingDlg::IDD, &host_));
    dlgs[i]->SetWindowPos(&CWnd::wndTop, places[i].x, places[i].y, 0, 0, SWP_NOSIZE);
    dlgs[i]->ShowWindow(SW_SHOW);
    dlgs[i]->UpdateWindow();
  }
  CPinPukHelpDlg help(&host_);
  ASSERT_TRUE(help.Create(CPinPukHelpDlg::IDD, &host_));
  help.SetWindowPos(&CWnd::wndTop, 385, 460, 0, 0, SWP_NOSIZE);
  help.ShowWindow(SW_SHOW);
  Settle();
  // The second call brings the wait to 800 ms before the shot.
  Settle();

  Shot shot(Server(), "pin_" + language);
  ASSERT_TRUE(shot.ok());
  Skin button(IDB_BASEDLG_BUTTON);
  // Both near-white shades are passed as background, so an empty area gives no ink whichever of
  // the two it is painted in.
  const COLORREF panel = RGB(254, 254, 254), white = RGB(255, 255, 255);
  for (int i = 0; i < 4; ++i) {
    CUsimPinUseSettingDlg& d = *dlgs[i];
    SCOPED_TRACE(testing::Message() << "mode " << places[i].mode);
    // The cast gives the braced list a single element type; with an enumerator among plain ints
    // the loop would not compile.
    for (int id : {IDOK, IDCANCEL, (int)CUsimPinUseSettingDlg::kHelp}) {
      CRect b = ScreenRect(d, id);
      // The strip's normal image, away from its caption.
      EXPECT_EQ(CompareBlock(shot, b.left, b.top + 2, button, 0, 2, 4, 4, [](int, int) { return CLR_INVALID; },
                             "button"),
                0)
          << id;
    }
    EXPECT_GT(Ink(shot, ScreenRect(d, CUsimPinUseSettingDlg::kText), panel, white), 50) << "the explanatory text";
    EXPECT_GT(Grey(shot, ScreenRect(d, CUsimPinUseSettingDlg::kText)), 20) << "text in grey";
    // Changing the PIN and entering the PUK use the set of fields with a repeat entry; the other
    // two modes use the single code field. The label check and both visibility checks follow from
    // this one flag.
    const bool three = places[i].mode == PIN_PUK_MODE_CHANGE_PIN || places[i].mode == PIN_PUK_MODE_PUK;
    EXPECT_GT(Ink(shot, ScreenRect(d, three ? CUsimPinUseSettingDlg::kFirstLabel : CUsimPinUseSettingDlg::kCodeLabel),
                  panel, white),
              20)
        << "the field's label";
    // IsWindowVisible returns a BOOL, and the comparison with FALSE turns it into a bool that can
    // be matched with the flag.
    EXPECT_EQ(d.GetDlgItem(CUsimPinUseSettingDlg::kCode)->IsWindowVisible() != FALSE, !three);
    EXPECT_EQ(d.GetDlgItem(CUsimPinUseSettingDlg::kRepeat)->IsWindowVisible() != FALSE, three);
  }
  CRect puk;
  dlgs[3]->GetWindowRect(&puk);
  // The Greek PUK dialog is 50 pixels taller than the English one, 445 against 395.
  EXPECT_EQ(puk.Height(), language == "english" ? 395 : 445);
  // The help text stands on a blue ground, so that blue takes the place of the panel colour as
  // background.
  EXPECT_GT(Ink(shot, ScreenRect(help, CPinPukHelpDlg::kText), RGB(118, 135, 226), white), 50) << "the help text";

  help.DestroyWindow();
  for (auto& d : dlgs) d->DestroyWindow();
  tav::PumpPendingMessages();
}

TEST_F(PinScreenshot, EnglishPinDialogInEachMode) {
  ASSERT_TRUE(tavtest::UseLanguage(LANGUAGE_ID_ENGLISH));
  ShowAll("english");
}

TEST_F(PinScreenshot, GreekPinDialogInEachMode) {
  ASSERT_TRUE(tavtest::UseLanguage(LANGUAGE_ID_GREEK));
  // Shows that the Greek strings are in use, which the pixel counts alone would not reveal.
  EXPECT_EQ(CGlobalFunction::GetStringFromResource(543), CString(u"PIN της SIM"));
  ShowAll("greek");
}

}  // namespace
