// The main menu pop-up, the progress box and the wait box against a
// recording owner: where the pop-up opens, its fade, what each button posts
// in each mode, the focus rule; the progress box's picture fit, the window it
// disables and the closes it ignores.
#include <gtest/gtest.h>
#include <tav/user.h>

#include "MessageTable.h"
#include "PopupMenuDlg.h"
#include "ProgressDialog.h"
#include "WaitDlg.h"
#include "support/DialogFixture.h"

#include <vector>

namespace {

using dlgtest::DialogTest;

// Kept outside the fixture because RecordAlpha is a plain function without access to it. The
// samples outlive a test, so whoever compares them has to clear them first.
std::vector<int>& Alphas() {
  static std::vector<int> a;
  return a;
}
// The window that RecordAlpha samples. A callback that takes only a DWORD cannot be handed a
// window, so the test sets this after Open and before it pumps; while it is null the read fails
// and nothing is recorded.
HWND g_fading = nullptr;
// Takes the place of the sleep between two fade steps. It does not wait but reads the opacity the
// window has at that moment, so the recorded values are the fade in order.
void RecordAlpha(DWORD) {
  BYTE alpha = 0;
  DWORD flags = 0;
  if (::GetLayeredWindowAttributes(g_fading, nullptr, &alpha, &flags)) Alphas().push_back(alpha);
}

class Popup : public DialogTest {
 protected:
  // The point and the mode are set before Create, since the window takes its place while it opens.
  // Only a failed Create is followed by delete; after a success the tests just close or destroy
  // the window and never free the object. The handle is kept apart in hwnd so that a test can
  // still ask about the window once the object is gone.
  CPopupMenuDlg* Open(int x, int y, int mode = 1) {
    auto* p = new CPopupMenuDlg(&owner);
    p->SetStartPoint(x, y);
    p->SetPopupMode(mode);
    if (!p->Create(CPopupMenuDlg::IDD, nullptr)) {
      delete p;
      return nullptr;
    }
    p->ShowWindow(SW_SHOW);
    hwnd = p->GetSafeHwnd();
    return p;
  }
  // Reads the size from the resource, so the expected positions follow the picture if it is
  // replaced. If the bitmap cannot be loaded the zeroed BITMAP gives 0 x 0, which is why the first
  // test asserts a positive width.
  CSize Picture() {
    CBitmap b;
    b.LoadBitmap(CPopupMenuDlg::kBackground);
    BITMAP bm{};
    b.GetBitmap(&bm);
    return CSize(bm.bmWidth, bm.bmHeight);
  }
  HWND hwnd = nullptr;
};

TEST_F(Popup, OpensAtThePointOrToTheOtherSideNearTheScreenEdge) {
  const int sw = ::GetSystemMetrics(SM_CXSCREEN), sh = ::GetSystemMetrics(SM_CYSCREEN);
  const CSize pic = Picture();
  ASSERT_GT(pic.cx, 0);
  // Each axis is decided on its own. With a screen 1920 wide and a picture 150 wide, x = 1770 ends
  // exactly at 1920 and stays; x = 1771 would end at 1921, so the pop-up opens one width further
  // left, at 1621. Near the bottom it moves up by its height in the same way, and the last case
  // does both.
  struct Case {
    int x, y, wantX, wantY;
  } cases[] = {
      {100, 120, 100, 120},
      {sw - pic.cx, 120, sw - pic.cx, 120},           // just fits
      {sw - pic.cx + 1, 120, sw - 2 * pic.cx + 1, 120},  // one pixel short: to the left
      {100, sh - 5, 100, sh - 5 - pic.cy},
      {sw - 3, sh - 3, sw - 3 - pic.cx, sh - 3 - pic.cy},
  };
  for (const Case& c : cases) {
    CPopupMenuDlg* p = Open(c.x, c.y);
    ASSERT_TRUE(p);
    CRect r;
    p->GetWindowRect(&r);
    EXPECT_EQ(r.TopLeft(), CPoint(c.wantX, c.wantY)) << c.x << "," << c.y;
    EXPECT_EQ(r.Size(), pic);
    p->DestroyWindow();
  }
}

TEST_F(Popup, FadesInByTensToTwoHundredFiftyThenOpaque) {
  Alphas().clear();
  CPopupMenuDlg::SetFadeSleep(RecordAlpha);
  CPopupMenuDlg* p = Open(200, 200);
  ASSERT_TRUE(p);
  // Has to happen before the pumping below: the fade starts from a timer, so the samples are taken
  // inside PumpFor.
  g_fading = hwnd;
  // Starts at 1 so that the 0 expected next can only have come from the window.
  BYTE alpha = 1;
  ASSERT_TRUE(::GetLayeredWindowAttributes(hwnd, nullptr, &alpha, nullptr));
  EXPECT_EQ(alpha, 0) << "transparent until the timer";
  PumpFor(80);
  std::vector<int> want;
  // 26 values, 0, 10, 20 up to 250. The final change to 255 adds no sample, so it is read from the
  // window separately.
  for (int a = 0; a <= 250; a += 10) want.push_back(a);
  EXPECT_EQ(Alphas(), want);
  ASSERT_TRUE(::GetLayeredWindowAttributes(hwnd, nullptr, &alpha, nullptr));
  EXPECT_EQ(alpha, 255);
  p->DestroyWindow();
}

TEST_F(Popup, PaintsItsPictureAndPlacesTheButtonsOneUnderTheOther) {
  CPopupMenuDlg* p = Open(200, 200);
  ASSERT_TRUE(p);
  PumpFor(60);
  const CSize pic = Picture();
  PixelAt(*p, 0, 0);
  EXPECT_EQ(ChildRect(*p, CPopupMenuDlg::kSettingsButton).TopLeft(), CPoint(0, 0));
  EXPECT_EQ(ChildRect(*p, CPopupMenuDlg::kHelpButton).TopLeft(), CPoint(0, 23));
  // Below the buttons the picture shows: its white card, then its grey edge.
  EXPECT_EQ(PixelAt(*p, pic.cx / 2, pic.cy - 2), RGB(255, 255, 255));
  EXPECT_EQ(PixelAt(*p, pic.cx / 2, pic.cy - 1), RGB(0xA7, 0xAD, 0xB1));
  p->DestroyWindow();
}

TEST_F(Popup, EachButtonPostsItsMessageByModeThenThePopupCloses) {
  // In mode 1 each button has its own message. In mode 2 both post the same one and only wParam
  // tells them apart: 2 for the settings button, 1 for the help button.
  struct Case {
    int mode;
    int button;
    UINT msg;
    WPARAM wParam;
  } cases[] = {
      {1, CPopupMenuDlg::kSettingsButton, WM_POPUP_MENU_SETTINGS, 0},
      {1, CPopupMenuDlg::kHelpButton, WM_POPUP_MENU_HELP, 0},
      {2, CPopupMenuDlg::kSettingsButton, WM_OPEN_OPERATOR_PAGE, 2},
      {2, CPopupMenuDlg::kHelpButton, WM_OPEN_OPERATOR_PAGE, 1},
  };
  for (const Case& c : cases) {
    owner.Clear();
    CPopupMenuDlg* p = Open(200, 200, c.mode);
    ASSERT_TRUE(p);
    Click(*p, c.button);
    Pump();
    EXPECT_FALSE(::IsWindow(hwnd)) << c.mode << "/" << c.button;
    // The exact count matters as much as the order: one message for the button, then one for the
    // closing, and no second close notice from the loss of focus on the way out.
    ASSERT_EQ(owner.sent.size(), 2u) << c.mode << "/" << c.button;
    EXPECT_EQ(owner.sent[0].msg, c.msg);
    EXPECT_EQ(owner.sent[0].wParam, c.wParam);
    EXPECT_EQ(owner.sent[1].msg, (UINT)WM_POPUP_MENU_CLOSED) << "told after the window is gone";
  }
}

TEST_F(Popup, FocusBetweenItsButtonsKeepsItAClickElsewhereClosesIt) {
  CPopupMenuDlg* p = Open(200, 200);
  ASSERT_TRUE(p);
  PumpFor(60);
  p->SettingsButton().SetFocus();
  p->HelpButton().SetFocus();
  // Pumped before the check so that a close posted by the focus change would have been carried out
  // by now.
  Pump();
  ASSERT_TRUE(::IsWindow(hwnd)) << "focus moved to the other button";
  p->SettingsButton().SetFocus();
  Pump();
  // Drops whatever the focus changes caused, so the counts below belong to the click alone.
  owner.Clear();
  CRect r;
  owner.GetWindowRect(&r);
  tav::InjectClick(r.left + 10, r.top + 10);
  Pump();
  EXPECT_FALSE(::IsWindow(hwnd));
  EXPECT_TRUE(owner.Of(WM_POPUP_MENU_SETTINGS).empty());
  EXPECT_TRUE(owner.Of(WM_POPUP_MENU_HELP).empty());
  EXPECT_EQ(owner.Of(WM_POPUP_MENU_CLOSED).size(), 1u);
}

TEST(ProgressPicture, FitsIntoTheBoxKeepingItsProportions) {
  // The longer side of the picture decides which side of the box limits it. For 60 x 20 in 30 x 80
  // the width becomes 30, the height 30 * 20 / 60 = 10 and the top (80 - 10) / 2 = 35. Fractions
  // are dropped only at the end: for 7 x 3 in 25 x 10 the top is 5 - 1.5 = 3.5, so 3, while
  // cutting 1.5 to 1 first would give 4.
  struct Case {
    int bw, bh, pw, ph;
    CRect want;
  } cases[] = {
      {100, 80, 40, 20, CRect(30, 30, 70, 50)},   // wide, fits: centred
      {30, 80, 60, 20, CRect(0, 35, 30, 45)},     // wide, too wide: to the box's width
      {50, 30, 20, 60, CRect(20, 0, 30, 30)},     // tall, too tall: to the box's height
      {50, 70, 21, 40, CRect(14, 15, 35, 55)},    // tall, fits: halves truncated
      {25, 10, 7, 3, CRect(9, 3, 16, 6)},         // 12.5 - 3.5 = 9, 5 - 1.5 = 3.5
      {10, 10, 30, 29, CRect(0, 0, 10, 9)},       // 9.66 truncated
      {40, 40, 40, 40, CRect(0, 0, 40, 40)},      // square counts as tall
  };
  for (const Case& c : cases)
    EXPECT_EQ(CProgressDialog::CalcPictureRect(c.bw, c.bh, c.pw, c.ph), c.want)
        << c.bw << "x" << c.bh << " " << c.pw << "x" << c.ph;
}

class Progress : public DialogTest {};

TEST_F(Progress, DisablesTheWindowUntilTheEndAndIgnoresEscapeAndClose) {
  auto* dlg = new CProgressDialog(&owner);
  dlg->SetMainMessage(u"Searching for networks...");
  // A null text leaves the earlier message in place.
  dlg->SetMainMessage(nullptr);
  dlg->SetDialogTitle(u"Network");
  EXPECT_EQ(dlg->GetMainMessage(), CString(u"Searching for networks..."));
  // Creates and shows the box and disables the window passed in, all in one call; there is no
  // separate Create.
  dlg->OnBegin(&owner);
  HWND h = dlg->GetSafeHwnd();
  ASSERT_TRUE(::IsWindow(h));
  EXPECT_TRUE(::IsWindowVisible(h));
  EXPECT_FALSE(owner.IsWindowEnabled());
  CRect wr;
  dlg->GetWindowRect(&wr);
  EXPECT_EQ(wr.Size(), CSize(270, 140));
  CString title;
  dlg->GetWindowText(title);
  EXPECT_EQ(title, CString(u"Network"));

  // The picture sits centred, 10 pixels above the middle.
  CRect client;
  dlg->GetClientRect(&client);
  ASSERT_TRUE(dlg->GetAnimationWnd());
  const CSize pic = dlg->GetAnimationWnd()->GetImageSize();
  ASSERT_GT(pic.cx, 0) << "the animated picture is in the resources";
  EXPECT_EQ(dlg->GetPictureRect(),
            CRect(CPoint((client.Width() - pic.cx) / 2, (client.Height() - pic.cy) / 2 - 10), pic));

  // Clicks on the disabled window do not reach it.
  CRect orr;
  owner.GetWindowRect(&orr);
  CPoint away(orr.left + 5, orr.bottom - 5);
  owner.clicks = 0;
  tav::InjectClick(away.x, away.y);
  Pump();
  EXPECT_EQ(owner.clicks, 0);

  dlg->SetFocus();
  // Four ways a dialog is usually closed: the key itself, the close message, the system menu
  // command, and the IDCANCEL command that a dialog makes out of Esc.
  tav::InjectKeyStroke(VK_ESCAPE);
  dlg->SendMessage(WM_CLOSE);
  dlg->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
  dlg->SendMessage(WM_COMMAND, IDCANCEL);
  Pump();
  EXPECT_TRUE(::IsWindow(h) && ::IsWindowVisible(h)) << "only OnEnd ends it";

  // Ends the disabling and hides the box, but the object still belongs to the caller, who deletes
  // it.
  dlg->OnEnd();
  EXPECT_TRUE(owner.IsWindowEnabled());
  EXPECT_FALSE(::IsWindowVisible(h));
  delete dlg;
  EXPECT_FALSE(::IsWindow(h));
  // The same point as before. That this click counts shows the first one was held back by the
  // disabling and had not simply missed the window.
  tav::InjectClick(away.x, away.y);
  Pump();
  EXPECT_EQ(owner.clicks, 1);
}

TEST_F(Progress, WithoutAWindowToDisableNothingIsDisabled) {
  CProgressDialog dlg(&owner);
  // The owner was given to the constructor, yet it stays enabled: only the argument of OnBegin
  // names the window to disable.
  dlg.OnBegin(nullptr);
  EXPECT_TRUE(owner.IsWindowEnabled());
  dlg.OnEnd();
  EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST_F(Progress, WaitBoxPlacesItsMessageBesideThePicture) {
  CWaitDlg dlg(&owner);
  dlg.SetMainMessage(u"Please wait.");
  dlg.SetMainMessage(nullptr);
  EXPECT_EQ(dlg.GetMainMessage(), CString(u"Please wait."));
  ASSERT_TRUE(dlg.Create(CWaitDlg::IDD, &owner));
  dlg.ShowWindow(SW_SHOW);
  CRect client;
  dlg.GetClientRect(&client);
  // The picture is the 32-pixel information icon.
  PixelAt(dlg, 0, 0);
  // The label starts 30 pixels right of the icon, at 62, and keeps 30 free on its right. For a
  // client area 300 wide that is 300 - 32 - 60 = 208. Its height leaves 25 pixels above and 40
  // below.
  EXPECT_EQ(ChildRect(dlg, CWaitDlg::kMessageLabel),
            CRect(CPoint(32 + 30, 25), CSize(client.Width() - 32 - 60, client.Height() - 65)));
  dlg.SendMessage(WM_COMMAND, IDCANCEL);
  EXPECT_TRUE(dlg.IsWindowVisible()) << "Esc does nothing";
  dlg.DestroyWindow();
}

}  // namespace
