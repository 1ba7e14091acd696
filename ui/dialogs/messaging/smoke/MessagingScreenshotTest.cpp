// The messaging, network and device dialogs on a real X server (Xvfb), in
// English and in Greek: the main menu pop-up, the progress box, the profile
// editor and picker, the information dialog and both engineering dialogs.
// The screenshots are compared with the skin bitmaps the dialogs paint.
#include <afxwin.h>
#include <gtest/gtest.h>
#include <tav/user.h>

#include "ConnectManagerInfoDlg.h"
#include "DebugDialog.h"
#include "GlobalFunction.h"
#include "NetworkInfoTableAddDialog.h"
#include "PopupMenuDlg.h"
#include "ProgressDialog.h"
#include "ScreenshotFixture.h"
#include "SelectNetworkProviderDlg.h"

#include <string>

namespace {

using namespace shots;

CNetworkInfoTableXML Profile(UINT id, const char16_t* country, const char16_t* name, const char16_t* provider) {
  CNetworkInfoTableXML p;
  p.SetID(id);
  p.SetCountry(country);
  p.SetConnectName(name);
  p.SetProviderName(provider);
  p.SetAPN(u"internet");
  p.SetPhoneNumber(u"*99#");
  return p;
}

class MessagingScreenshot : public SkinnedHostTest {
 protected:
  MessagingScreenshot() : SkinnedHostTest({.gdiplus = true}) {}
  void SetUp() override {
    SkinnedHostTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    CPopupMenuDlg::SetFadeSleep(NoSleep);
  }
  void TearDown() override {
    SkinnedHostTest::TearDown();
    CPopupMenuDlg::SetFadeSleep(nullptr);
  }
  static void Settle() { PumpFor(400); }
  template <typename Dlg>
  static void Show(Dlg& d, int x, int y) {
    d.SetWindowPos(&CWnd::wndTop, x, y, 0, 0, SWP_NOSIZE);
    d.ShowWindow(SW_SHOW);
    d.UpdateWindow();
  }
  void ShowAll(const std::string& language);
};

void MessagingScreenshot::ShowAll(const std::string& language) {
  CProgressDialog progress(&host_);
  progress.SetDialogTitle(CGlobalFunction::GetStringFromResource(375));
  progress.SetMainMessage(CGlobalFunction::GetStringFromResource(537));
  progress.OnBegin(&host_);
  progress.SetWindowPos(&CWnd::wndTop, 990, 520, 0, 0, SWP_NOSIZE);

  CNetworkInfoTableAddDialog editor(&host_);
  editor.SetMode(1);
  editor.SetPassword(1);
  editor.SetEditNetworkInfoItem(Profile(3, u"Ελλάδα", u"Cosmote Internet", u"Cosmote"));
  ASSERT_TRUE(editor.Create(CNetworkInfoTableAddDialog::IDD, &host_));
  Show(editor, 10, 10);

  CSelectNetworkProviderDlg picker(&host_);
  CList<CNetworkInfoTableXML, CNetworkInfoTableXML&> candidates;
  CNetworkInfoTableXML all[] = {Profile(1, u"Deutschland", u"T-D1 Web", u"Telekom"),
                                Profile(2, u"Ελλάδα", u"Cosmote Internet", u"Cosmote"),
                                Profile(3, u"Österreich", u"A1 Net", u"A1")};
  for (CNetworkInfoTableXML& p : all) candidates.AddTail(p);
  picker.SetAllProvider(candidates);
  ASSERT_TRUE(picker.Create(CSelectNetworkProviderDlg::IDD, &host_));
  Show(picker, 330, 10);

  CConnectManagerInfoDlg info(&host_);
  info.SetHWVersion(u"Pelta5 HW 2.0");
  info.SetMyNumber(u"+306912345678");
  info.SetFWVersion(u"P5_FW_1.0.3");
  info.SetProgramVersion(u"2.1.0");
  ASSERT_TRUE(info.Create(CConnectManagerInfoDlg::IDD, &host_));
  Show(info, 710, 10);
  Settle();
  Settle();  // the editor's half-second focus timer has fired
  // The pop-up, opened at a point near the right edge: it opens to the left.
  auto* popup = new CPopupMenuDlg(&host_);
  popup->SetStartPoint(1275, 470);
  ASSERT_TRUE(popup->Create());
  HWND hPopup = popup->GetSafeHwnd();
  popup->ShowWindow(SW_SHOW);
  popup->SetForegroundWindow();
  popup->SettingsButton().SetFocus();
  Settle();
  ASSERT_TRUE(::IsWindow(hPopup)) << "the pop-up keeps the focus";


  Shot shot(Server(), "messaging_" + language);
  ASSERT_TRUE(shot.ok());

  // The pop-up opened to the left of its point. (Its edge is left out: without
  // a compositor the X server shows the drop shadow's window opaque.)
  CRect pr;
  popup->GetWindowRect(&pr);
  EXPECT_EQ(pr.right, 1275);
  // Its settings entry: the strip's normal image at 0, 0.
  Skin settings(11064);
  EXPECT_EQ(CompareBlock(shot, pr.left + 8, pr.top + 6, settings, 8, 6, 12, 12,
                         [](int, int) { return CLR_INVALID; }, "settings entry"),
            0);
  Skin help(11124);
  EXPECT_EQ(CompareBlock(shot, pr.left + 8, pr.top + 23 + 6, help, 8, 6, 12, 12,
                         [](int, int) { return CLR_INVALID; }, "help entry"),
            0);
  // The device picture of the information dialog at 25, 25 of its client.
  CPoint dev(25, 25);
  info.ClientToScreen(&dev);
  Skin device(CConnectManagerInfoDlg::kPicture);
  EXPECT_EQ(CompareBlock(shot, dev.x, dev.y, device, 0, 0, device.w, device.h,
                         [](int, int) { return CLR_INVALID; }, "device picture"),
            0);
  // Texts: labels of the editor, the picker's rows, the information lines.
  EXPECT_GT(Ink(shot, ScreenRect(editor, 20108), RGB(235, 235, 235), RGB(255, 255, 255)), 20) << "country label";
  EXPECT_GT(Ink(shot, ScreenRect(info, CConnectManagerInfoDlg::kMyNumber), RGB(255, 255, 255), RGB(235, 235, 235)), 20);
  EXPECT_GT(Ink(shot, ScreenRect(picker, CSelectNetworkProviderDlg::kPrompt), RGB(255, 255, 255), RGB(235, 235, 235)),
            20);
  EXPECT_GT(Ink(shot, ScreenRect(progress, CProgressDialog::kMessageLabel), RGB(234, 234, 234), RGB(255, 255, 255)),
            20);
  // The busy animation shows inside the progress box.
  CRect ani;
  progress.GetAnimationWnd()->GetWindowRect(&ani);
  EXPECT_GT(Ink(shot, ani, RGB(0xEA, 0xEA, 0xEA), RGB(255, 255, 255)), 20);

  progress.OnEnd();
  if (::IsWindow(hPopup)) popup->DestroyWindow();
  editor.DestroyWindow();
  picker.DestroyWindow();
  info.DestroyWindow();
  tav::PumpPendingMessages();

  // The engineering dialogs, with answers that need no modem.
  DebugQueries q{[](int code, CString& t) { t.Format(u"answer %d", code); }, [](int, CString& t) { t = u"OK"; },
                 [](LPCWSTR, int) { return 1; }, [] { return 1; }};
  CDebugDialog::SetQueries(&q);
  auto* debug = new CDebugDialog(&host_);
  ASSERT_TRUE(debug->Create(CDebugDialog::IDD, &host_));
  Show(*debug, 10, 10);
  debug->SendMessage(WM_COMMAND, MAKEWPARAM(CDebugDialog::kSwVersion, BN_CLICKED), 0);
  auto* se = new CDebugDialogSe(&host_);
  ASSERT_TRUE(se->Create(CDebugDialogSe::IDD, &host_));
  Show(*se, 660, 10);
  se->ShowNWState(u"%NWSTATE: 4,20201,3G,HSDPA,HSUPA");
  se->ShowTengMode(u"*TENGMODE: 3G,202,01,1A2B,00C3\r\n*TENGMODE: UARFCN: 10700, PSC: 123, RSCP: -70, ECIO: -6\r\n");
  Settle();
  {
    Shot eng(Server(), "engineering_" + language);
    ASSERT_TRUE(eng.ok());
    EXPECT_GT(Ink(eng, ScreenRect(*debug, CDebugDialog::kOutput), RGB(255, 255, 255), RGB(255, 255, 255)), 20);
    EXPECT_GT(Ink(eng, ScreenRect(*se, CDebugDialogSe::kReportEdit), RGB(255, 255, 255), RGB(255, 255, 255)), 20);
    Skin button(IDB_BASEDLG_BUTTON_SMALL);
    CRect b = ScreenRect(*debug, CDebugDialog::kSwVersion);
    EXPECT_EQ(CompareBlock(eng, b.left, b.top, button, 0, 0, 3, 3, [](int, int) { return CLR_INVALID; },
                           "query button"),
              0);
  }
  debug->DestroyWindow();
  se->DestroyWindow();
  CDebugDialog::SetQueries(nullptr);
  tav::PumpPendingMessages();
}

TEST_F(MessagingScreenshot, EnglishDialogs) {
  ASSERT_TRUE(tavtest::UseLanguage(LANGUAGE_ID_ENGLISH));
  ShowAll("english");
}

TEST_F(MessagingScreenshot, GreekDialogs) {
  ASSERT_TRUE(tavtest::UseLanguage(LANGUAGE_ID_GREEK));
  EXPECT_EQ(CGlobalFunction::GetStringFromResource(156), CString(u"Ρυθμίσεις"));
  ShowAll("greek");
}

}  // namespace
