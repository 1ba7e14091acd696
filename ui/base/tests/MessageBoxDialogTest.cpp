#include "MessageBoxDialog.h"

#include <afxwin.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

class BoxApp : public CWinApp {
 public:
  BoxApp() : CWinApp(_T("Dashpoint")) { SetRegistryKey(_T("Tavrino Connection Manager")); }
};

std::vector<UINT> Ids(const CMessageBoxDialog& box) {
  std::vector<UINT> v;
  for (const tagMSGBOXBTN& b : box.GetButtons()) v.push_back(b.nID);
  return v;
}

struct StyleCase {
  UINT style;
  std::vector<UINT> buttons;
  int def;
  int esc;
  BOOL yesNo;
};

TEST(MessageBoxStyle, ButtonsDefaultAndEscapeByType) {
  const StyleCase cases[] = {
      {MB_OK, {IDOK}, IDOK, IDOK, FALSE},
      {MB_OKCANCEL, {IDOK, IDCANCEL}, IDOK, IDCANCEL, FALSE},
      {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, IDABORT, -1, FALSE},
      {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, IDYES, IDCANCEL, FALSE},
      {MB_YESNO, {IDYES, IDNO}, IDYES, -1, TRUE},
      {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, IDRETRY, IDCANCEL, FALSE},
      {0x0E, {IDOK}, IDOK, IDOK, FALSE},
      {MB_YESNO | MB_YESTOALL | MB_NOTOALL, {IDYES, IDYESTOALL, IDNO, IDNOTOALL}, IDYES, -1, TRUE},
      {MB_YESNOCANCEL | MB_NOTOALL, {IDYES, IDNO, IDNOTOALL, IDCANCEL}, IDYES, IDCANCEL, FALSE},
      {MB_OKCANCEL | MB_HELP, {IDOK, IDCANCEL, IDHELP}, IDOK, IDCANCEL, FALSE},
      // Default-button bits pick a position when the box has it (Help counts).
      {MB_YESNOCANCEL | MB_DEFBUTTON2, {IDYES, IDNO, IDCANCEL}, IDNO, IDCANCEL, FALSE},
      {MB_OKCANCEL | MB_HELP | MB_DEFBUTTON3, {IDOK, IDCANCEL, IDHELP}, IDHELP, IDCANCEL, FALSE},
      {MB_OKCANCEL | MB_DEFBUTTON3, {IDOK, IDCANCEL}, IDOK, IDCANCEL, FALSE},
      // Five or six buttons would overrun the four button objects: the
      // to-all buttons that do not fit are left out.
      {MB_YESNOCANCEL | MB_YESTOALL | MB_NOTOALL, {IDYES, IDYESTOALL, IDNO, IDCANCEL}, IDYES, IDCANCEL, FALSE},
      {MB_YESNOCANCEL | MB_YESTOALL | MB_NOTOALL | MB_HELP, {IDYES, IDNO, IDCANCEL, IDHELP}, IDYES, IDCANCEL, FALSE},
      {MB_YESNO | MB_YESTOALL | MB_NOTOALL | MB_HELP, {IDYES, IDYESTOALL, IDNO, IDHELP}, IDYES, -1, TRUE},
  };
  for (const StyleCase& c : cases) {
    CMessageBoxDialog box(nullptr, CString(_T("m")), CString(_T("t")), c.style, 1);
    box.ParseStyle();
    SCOPED_TRACE(testing::Message() << std::hex << c.style);
    EXPECT_EQ(Ids(box), c.buttons);
    EXPECT_LE(box.GetButtons().size(), size_t(CMessageBoxDialog::kMaxButtons));
    EXPECT_EQ(box.GetDefaultButton(), c.def);
    EXPECT_EQ(box.GetEscapeButton(), c.esc);
    EXPECT_EQ(box.IsYesNoMode(), c.yesNo);
  }
}

TEST(MessageBoxKeys, EnterAnswersTheFocusedButtonAndCloseFollowsTheType) {
  CMessageBoxDialog yesNo(nullptr, CString(_T("m")), CString(), MB_YESNO, 1);
  yesNo.ParseStyle();
  EXPECT_EQ(yesNo.AnswerForEnter(IDNO), IDNO);
  EXPECT_EQ(yesNo.AnswerForEnter(IDYES), IDYES);
  EXPECT_EQ(yesNo.AnswerForEnter(IDC_MSGBOX_CHECKBOX), IDYES);
  EXPECT_EQ(yesNo.AnswerForClose(), IDNO);

  CMessageBoxDialog okCancel(nullptr, CString(_T("m")), CString(), MB_OKCANCEL, 1);
  okCancel.ParseStyle();
  EXPECT_EQ(okCancel.AnswerForEnter(IDCANCEL), IDCANCEL);
  EXPECT_EQ(okCancel.AnswerForEnter(IDC_MSGBOX_CHECKBOX), IDOK);
  EXPECT_EQ(okCancel.AnswerForClose(), IDCANCEL);

  CMessageBoxDialog ari(nullptr, CString(_T("m")), CString(), MB_ABORTRETRYIGNORE, 1);
  ari.ParseStyle();
  EXPECT_EQ(ari.AnswerForClose(), 0);  // ignored
}

TEST(MessageBoxTimer, CountdownEndsWithTheDefaultOrOnlyEnables) {
  CMessageBoxDialog box(nullptr, CString(_T("m")), CString(), MB_OKCANCEL, 1);
  box.ParseStyle();
  box.SetTimeout(4);
  std::vector<CString> captions;
  std::vector<int> ends;
  for (int i = 0; i < 4; ++i) {
    ends.push_back(box.CountdownTick());
    captions.push_back(box.CountdownCaption(CString(_T("OK"))));
  }
  EXPECT_EQ(ends, (std::vector<int>{0, 0, 0, IDOK}));
  EXPECT_EQ(captions, (std::vector<CString>{CString(_T("OK (3s)")), CString(_T("OK (2s)")), CString(_T("OK (1s)")),
                                            CString(_T("OK"))}));
  EXPECT_FALSE(box.IsCountdownRunning());
  EXPECT_EQ(box.CountdownTick(), 0);  // a late tick does nothing

  CMessageBoxDialog waits(nullptr, CString(_T("m")), CString(), MB_OKCANCEL, 1);
  waits.ParseStyle();
  waits.SetTimeout(4, TRUE);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(waits.CountdownTick(), 0);
  EXPECT_FALSE(waits.IsCountdownRunning());
  EXPECT_EQ(waits.GetTimeoutSeconds(), 0);
}

TEST(MessageBoxAnswers, KeysByIdOrByTheWholeText) {
  CMessageBoxDialog byId(nullptr, CString(_T("m")), CString(), MB_OK, 4711);
  EXPECT_EQ(byId.GenerateRegistryKey(), CString(_T("4711")));

  auto keyOf = [](const TCHAR* text) {
    CMessageBoxDialog box(nullptr, CString(text), CString(), MB_OK, 0);
    return box.GenerateRegistryKey();
  };
  EXPECT_EQ(keyOf(_T("Delete the contact?")), keyOf(_T("Delete the contact?")));
  // Texts that differ only in the first character, or that a weighted sum of
  // characters maps together, keep apart.
  EXPECT_NE(keyOf(_T("xb")), keyOf(_T("ab")));
  EXPECT_NE(keyOf(_T("a\x02")), keyOf(_T("ab\x01")));
  // Never the decimal key of an id.
  CString k = keyOf(_T("4711"));
  EXPECT_NE(k.SpanIncluding(_T("0123456789")), k);
}

TEST(MessageBoxAnswers, OnlyATickedBoxIsRememberedUntilReset) {
  BoxApp app;
  const UINT style = MB_YESNO | MB_DONOTASKAGAIN;
  {
    // The check box starts unticked: an answer is not stored by itself.
    CMessageBoxDialog box(nullptr, CString(_T("Connect now?")), CString(), style, 0);
    box.EndDialog(IDNO);
    EXPECT_EQ(box.GetStoredAnswer(), -1);
  }
  {
    CMessageBoxDialog box(nullptr, CString(_T("Connect now?")), CString(), style, 0);
    box.SetRemember(TRUE);
    box.EndDialog(IDNO);
  }
  CMessageBoxDialog again(nullptr, CString(_T("Connect now?")), CString(), style, 0);
  EXPECT_EQ(again.DoModal(), IDNO);  // answered without showing
  CMessageBoxDialog other(nullptr, CString(_T("Connect later?")), CString(), style, 0);
  EXPECT_EQ(other.GetStoredAnswer(), -1);
  {
    // Without a check-box bit nothing is stored, ticked or not.
    CMessageBoxDialog plain(nullptr, CString(_T("Connect now!")), CString(), MB_OK, 0);
    plain.SetRemember(TRUE);
    plain.EndDialog(IDOK);
    EXPECT_EQ(plain.GetStoredAnswer(), -1);
  }
  CMessageBoxDialog::ResetMessageBoxes();
  EXPECT_EQ(again.GetStoredAnswer(), -1);
}

TEST(MessageBoxTitle, EmptyTitleTakesTheApplicationName) {
  BoxApp app;
  CMessageBoxDialog box(nullptr, CString(_T("m")), CString(), MB_OK, 1);
  EXPECT_EQ(box.GetTitle(), CString(_T("Dashpoint")));
  box.SetTitle(CString(_T("Tavrino")));
  EXPECT_EQ(box.GetTitle(), CString(_T("Tavrino")));
}

}  // namespace
