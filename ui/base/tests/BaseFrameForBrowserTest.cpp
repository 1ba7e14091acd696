// The feature-window base: its caption switches, and Enter and Esc reaching
// the focused control instead of closing the window.
#include "BaseFrameForBrowser.h"

#include <afxwin.h>
#include <gtest/gtest.h>
#include <tav/user.h>

#include "ShippedResources.h"
#include "TestRoot.h"

#include <string>

namespace {

void NoSleep(DWORD) {}

// A control that asks the dialog manager for no keys, so without the base
// Enter and Esc would end the dialog; it counts the keys that reach it.
int g_keys = 0;
LRESULT CALLBACK KeyCatcher(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_KEYDOWN && (wp == VK_RETURN || wp == VK_ESCAPE)) ++g_keys;
  if (msg == WM_GETDLGCODE) return 0;
  return DefWindowProcW(h, msg, wp, lp);
}
void RegisterKeyCatcher() {
  static bool done = false;
  if (done) return;
  WNDCLASSW wc{};
  wc.lpfnWndProc = KeyCatcher;
  wc.lpszClassName = u"RootwinKeyCatcher";
  RegisterClassW(&wc);
  done = true;
}

class FeatureApp : public CWinApp {
 public:
  FeatureApp() : CWinApp(_T("Dashpoint")) {}
};

class FeatureWindow : public CBaseFrameForBrowser {
 public:
  FeatureWindow() : CBaseFrameForBrowser(nullptr) {}
  using CBaseDialog::GetSysButtonsHitTest;
  int ended = 0;

 protected:
  void OnOK() override { ++ended; }
  void OnCancel() override { ++ended; }
};

class FeatureBase : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(skin_.Load());
    CBaseDialog::SetFadeSleep(NoSleep);
  }
  void TearDown() override {
    CBaseDialog::SetFadeSleep(nullptr);
    skin_.Unload();
  }
  FeatureApp app_;
  tavtest::ShippedResources skin_;
};

TEST_F(FeatureBase, EnterAndEscReachTheFocusedControlAndTheWindowStays) {
  FeatureWindow w;
  tav::DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
  t.cx = 220;
  t.cy = 140;
  tav::DialogControlTemplate edit;
  RegisterKeyCatcher();
  g_keys = 0;
  edit.className = u"RootwinKeyCatcher";
  edit.id = 100;
  edit.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  edit.x = 10, edit.y = 10, edit.cx = 100, edit.cy = 40;
  t.controls.push_back(edit);
  tav::DialogControlTemplate ok;
  ok.className = u"Button";
  ok.id = IDOK;
  ok.text.isId = false;
  ok.text.name = u"OK";
  ok.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
  ok.x = 10, ok.y = 60, ok.cx = 50, ok.cy = 14;
  t.controls.push_back(ok);
  ASSERT_TRUE(w.CreateIndirect(t));
  w.SendMessage(WM_TIMER, IDT_BASEDLG_FADEIN, 0);
  CWnd* e = w.GetDlgItem(100);
  ASSERT_NE(e, nullptr);
  e->SetFocus();
  for (UINT vk : {UINT(VK_RETURN), UINT(VK_ESCAPE)}) tav::InjectKeyStroke(vk);
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE)) AfxPumpMessage();
  EXPECT_EQ(w.ended, 0);
  EXPECT_TRUE(w.IsWindowVisible());
  EXPECT_EQ(g_keys, 2);

  // Minimise button and menu bar are on.
  const CaptionLayout& l = w.GetCaptionLayout();
  CRect wr;
  w.GetWindowRect(&wr);
  POINT mid{wr.left + (l.minimizeRect.left + l.minimizeRect.right) / 2,
            wr.top + (l.minimizeRect.top + l.minimizeRect.bottom) / 2};
  EXPECT_EQ(w.GetSysButtonsHitTest(mid), kCaptionMinimize);
  POINT file{wr.left + (l.menuRects[0].left + l.menuRects[0].right) / 2, wr.top + 14};
  EXPECT_EQ(w.GetSysButtonsHitTest(file), kCaptionMenuFile);
  w.DestroyWindow();
}


// Like the message and phone-book windows: closing destroys the window and
// the object deletes itself once the window is gone.
class SelfDeletingWindow : public CBaseFrameForBrowser {
 public:
  explicit SelfDeletingWindow(bool* gone) : CBaseFrameForBrowser(nullptr), gone_(gone) {}

 protected:
  void OnCancel() override { DestroyWindow(); }
  void PostNcDestroy() override {
    *gone_ = true;
    delete this;
  }

 private:
  bool* gone_;
};

TEST_F(FeatureBase, TheDrawnCloseButtonEndsAWindowThatDeletesItself) {
  bool gone = false;
  auto* w = new SelfDeletingWindow(&gone);
  w->DisableFadeEffect();
  tav::DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
  t.cx = 220;
  t.cy = 140;
  ASSERT_TRUE(w->CreateIndirect(t));
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE)) AfxPumpMessage();
  const HWND h = w->GetSafeHwnd();
  const RECT close = w->GetCaptionLayout().closeRect;
  CRect wr;
  w->GetWindowRect(&wr);
  tav::InjectClick(wr.left + (close.left + close.right) / 2, wr.top + (close.top + close.bottom) / 2);
  // The release closes it through the dialog's cancel; the object is gone
  // only after the click has been handled.
  while (PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE)) AfxPumpMessage();
  EXPECT_TRUE(gone);
  EXPECT_FALSE(IsWindow(h));
}

}  // namespace
