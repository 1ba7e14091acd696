// The message box run modally on the template of Resource.dll.
#include "MessageBoxDialog.h"

#include <afxwin.h>
#include <gtest/gtest.h>
#include <tav/user.h>

#include "TestRoot.h"

#include <functional>
#include <string>

namespace {

class BoxApp : public CWinApp {
 public:
  BoxApp() : CWinApp(_T("Dashpoint")) { SetRegistryKey(_T("Tavrino Connection Manager")); }
};

class ModalBox : public testing::Test {
 protected:
  void SetUp() override {
    std::string pack = tavtest::BuildOut() + "/Resource.dll";
    std::u16string wpack(pack.begin(), pack.end());
    mod_ = LoadLibraryW(wpack.c_str());
    ASSERT_NE(mod_, nullptr);
    before_ = AfxGetResourceHandle();
    AfxSetResourceHandle(mod_);
  }
  void TearDown() override {
    tav::SetModalDialogHook(nullptr);
    AfxSetResourceHandle(before_);
    if (mod_) FreeLibrary(mod_);
  }
  BoxApp app_;
  HMODULE mod_ = nullptr;
  HINSTANCE before_ = nullptr;
};

bool Shown(HWND d, int id) {
  HWND b = GetDlgItem(d, id);
  return b && IsWindowVisible(b);
}

TEST_F(ModalBox, ClosingAnswersByTypeAndOnlyListedButtonsShow) {
  struct Case {
    UINT style;
    int answer;
  } cases[] = {{MB_YESNO, IDNO}, {MB_OKCANCEL, IDCANCEL}, {MB_OK, IDOK}};
  for (const Case& c : cases) {
    bool yesShown = false, okShown = false;
    tav::SetModalDialogHook([&](HWND d) {
      yesShown = Shown(d, IDYES);
      okShown = Shown(d, IDOK);
      PostMessageW(d, WM_CLOSE, 0, 0);
    });
    CMessageBoxDialog box(nullptr, CString(_T("Disconnect?")), CString(), c.style | MB_NOSOUND, 7);
    EXPECT_EQ(box.DoModal(), c.answer) << c.style;
    EXPECT_EQ(yesShown, c.style == MB_YESNO);
    EXPECT_EQ(okShown, c.style != MB_YESNO);
  }
}

TEST_F(ModalBox, AButtonCommandEndsTheBoxAndATickedBoxIsRemembered) {
  const UINT style = MB_YESNOCANCEL | MB_DONOTASKAGAIN | MB_NOSOUND;
  bool checkShownUnticked = false;
  tav::SetModalDialogHook([&](HWND d) {
    HWND check = GetDlgItem(d, IDC_MSGBOX_CHECKBOX);
    checkShownUnticked = check && SendMessageW(check, BM_GETCHECK, 0, 0) == BST_UNCHECKED;
    PostMessageW(d, WM_COMMAND, IDNO, 0);
  });
  CMessageBoxDialog box(nullptr, CString(_T("Save the draft?")), CString(), style, 0);
  EXPECT_EQ(box.DoModal(), IDNO);
  EXPECT_TRUE(checkShownUnticked);
  EXPECT_EQ(box.GetStoredAnswer(), -1);

  // Ticked, the answer is kept and the next box is answered without showing.
  tav::SetModalDialogHook([&](HWND d) {
    SendMessageW(GetDlgItem(d, IDC_MSGBOX_CHECKBOX), BM_SETCHECK, BST_CHECKED, 0);
    PostMessageW(d, WM_COMMAND, IDYES, 0);
  });
  EXPECT_EQ(box.DoModal(), IDYES);
  bool shown = false;
  tav::SetModalDialogHook([&](HWND d) {
    shown = true;
    PostMessageW(d, WM_CLOSE, 0, 0);
  });
  CMessageBoxDialog again(nullptr, CString(_T("Save the draft?")), CString(), style, 0);
  EXPECT_EQ(again.DoModal(), IDYES);
  EXPECT_FALSE(shown);
}

TEST_F(ModalBox, ButtonsSitInOneCentredRowInsideTheBox) {
  RECT client{}, yes{}, no{}, cancel{};
  tav::SetModalDialogHook([&](HWND d) {
    GetClientRect(d, &client);
    GetWindowRect(GetDlgItem(d, IDYES), &yes);
    GetWindowRect(GetDlgItem(d, IDNO), &no);
    GetWindowRect(GetDlgItem(d, IDCANCEL), &cancel);
    POINT o{0, 0};
    ClientToScreen(d, &o);
    for (RECT* r : {&yes, &no, &cancel}) OffsetRect(r, -o.x, -o.y);
    PostMessageW(d, WM_CLOSE, 0, 0);
  });
  CMessageBoxDialog box(nullptr, CString(_T("Delete all messages?")), CString(),
                        MB_YESNOCANCEL | MB_ICONQUESTION | MB_NOSOUND, 3);
  EXPECT_EQ(box.DoModal(), IDCANCEL);
  EXPECT_NE(box.GetMessageIcon(), nullptr);  // bitmap 11051, freed by the box
  EXPECT_EQ(yes.top, no.top);
  EXPECT_EQ(no.top, cancel.top);
  EXPECT_LT(yes.right, no.left);
  EXPECT_LT(no.right, cancel.left);
  EXPECT_EQ(no.left - yes.right, cancel.left - no.right);
  EXPECT_GE(yes.left, 0);
  EXPECT_LE(cancel.right, client.right);
  EXPECT_LE(cancel.bottom, client.bottom);
  EXPECT_NEAR(yes.left - client.left, client.right - cancel.right, 2);  // centred
}

TEST_F(ModalBox, EnterAnswersTheFocusedButtonOfAYesNoBox) {
  tav::SetModalDialogHook([](HWND d) {
    HWND no = GetDlgItem(d, IDNO);
    SetFocus(no);
    PostMessageW(no, WM_KEYDOWN, VK_RETURN, 0);
  });
  CMessageBoxDialog box(nullptr, CString(_T("Stay connected?")), CString(), MB_YESNO | MB_NOSOUND, 4);
  EXPECT_EQ(box.DoModal(), IDNO);
}

}  // namespace
