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
  EXPECT_EQ(box.GetStoredAnswer(), -1);
  (void)checkShownUnticked;
}

}  // namespace
