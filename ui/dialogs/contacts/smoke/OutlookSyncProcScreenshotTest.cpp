// The address-book synchronisation dialog on a real X server (Xvfb), in
// English and in Greek, during a run: the skin's caption, the blue headings,
// the animation, the bar part filled at the run's percent, the log line in
// the status text, the option radios on the white panel inside their frame
// and the three buttons.
#include <afxwin.h>
#include <gtest/gtest.h>
#include <tav/user.h>

#include "GlobalFunction.h"
#include "OutlookSyncProcDlg.h"
#include "ScreenshotFixture.h"

#include <atomic>
#include <string>
#include <thread>

namespace {

using namespace shots;
using D = COutlookSyncProcDlg;

class SyncDialogScreenshot : public SkinnedHostTest {
 protected:
  SyncDialogScreenshot() : SkinnedHostTest(Options{true, true}) {}
  void TearDown() override {
    D::SetSyncRun(nullptr);
    SkinnedHostTest::TearDown();
  }
  void ShowRun(const std::string& language);
};

void SyncDialogScreenshot::ShowRun(const std::string& language) {
  std::atomic<bool> logged{false};
  // A two-way run that has reached 40 % and waits for the stop.
  D::SetSyncRun([&](int, int, int, LPCWSTR, COLUtil::LogFunc log, COLUtil::IsStopFunc isStop) {
    log(u"Applying to the phone book (12 entries)", 40);
    logged = true;
    while (!isStop()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return 1;
  });
  D d(&host_);
  d.m_nModalResult = -1;
  ASSERT_TRUE(d.Create(D::IDD, &host_));
  d.SetWindowPos(&CWnd::wndTop, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  d.GetDlgItem(D::IDC_RADIO_TWO_WAY)->SendMessage(BM_CLICK, 0, 0);
  d.SendMessage(WM_COMMAND, MAKEWPARAM(D::IDC_START, BN_CLICKED), (LPARAM)d.GetDlgItem(D::IDC_START)->m_hWnd);
  ASSERT_TRUE(tav::PumpMessagesUntil([&] { return logged.load(); }, 5000));
  PumpFor(300);
  d.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
  PumpFor(200);

  Shot shot(Server(), "sync_progress_dialog_" + language);
  ASSERT_TRUE(shot.ok());
  const COLORREF white = RGB(255, 255, 255), page = RGB(0xEB, 0xEB, 0xEB);
  const CRect win = ScreenRect(d);

  Skin caption(11041);
  ASSERT_GT(caption.w, 0);
  EXPECT_EQ(CompareBlock(shot, win.left + win.Width() * 3 / 4, win.top, caption, 0, 0, 1, caption.h,
                         [&](int, int) { return CLR_INVALID; }, "caption band"),
            0);
  // The white panel on the page.
  CRect client;
  d.GetClientRect(&client);
  d.ClientToScreen(&client);
  EXPECT_EQ(shot.At(client.left + 2, client.top + 200), page);
  EXPECT_EQ(shot.At(client.left + 10, client.top + 230), white);

  // The headings in blue.
  for (int id : {D::IDC_HEADING, D::IDC_GROUP_HEADING1, D::IDC_GROUP_HEADING2})
    EXPECT_GT(Near(shot, ScreenRect(d, id), RGB(0, 121, 198), 40), 15) << "heading " << id;
  // The animation draws its picture.
  EXPECT_GT(Ink(shot, ScreenRect(*d.GetAnimation()), white, white), 300) << "the animation";
  // The bar: its first 40 % painted by the skin, its end not.
  const CRect bar = ScreenRect(*d.GetProgressBar());
  const int filled = bar.left + bar.Width() * 35 / 100, empty = bar.left + bar.Width() * 50 / 100;
  const int ink = Ink(shot, CRect(bar.left + 2, bar.top + 2, filled, bar.bottom - 2), white, page);
  EXPECT_GT(ink, (filled - bar.left - 2) * (bar.Height() - 4) / 2) << "filled part";
  EXPECT_GT(CountPixels(shot, CRect(empty, bar.top + 2, bar.right - 2, bar.bottom - 2),
                        [&](COLORREF c) { return GetGValue(c) < GetRValue(c) + 40; }),
            0);
  // The log line and the radios' texts in grey on white.
  EXPECT_GT(Grey(shot, ScreenRect(d, D::IDC_STATUS), 200), 30) << "status text";
  for (int id : {D::IDC_RADIO_OL_PC, D::IDC_RADIO_PC_OL, D::IDC_RADIO_TWO_WAY, D::IDC_RADIO_USER,
                 D::IDC_RADIO_PC_WINS, D::IDC_RADIO_OL_WINS}) {
    const CRect r = ScreenRect(d, id);
    EXPECT_GT(Ink(shot, CRect(r.left + 16, r.top, r.right, r.bottom), white, white), 30) << "radio " << id;
    EXPECT_EQ(shot.At(r.right - 2, r.top + 1), white) << "radio " << id << " on white";
  }
  // The frame round the options.
  const CRect box = ScreenRect(d, D::IDC_GROUP_BOX);
  EXPECT_GT(Ink(shot, CRect(box.left, box.top + 20, box.left + 3, box.bottom - 20), white, white), 50) << "frame";
  for (int id : {D::IDC_START, D::IDC_STOP, D::IDC_SETTINGS})
    EXPECT_GT(Ink(shot, ScreenRect(d, id), white, page), 100) << "button " << id;

  d.SendMessage(WM_CLOSE);
  EXPECT_FALSE(d.IsRunning());
  d.DestroyWindow();
  tav::PumpPendingMessages();
}

TEST_F(SyncDialogScreenshot, EnglishDialogDuringATwoWayRun) {
  ASSERT_TRUE(tavtest::UseLanguage(LANGUAGE_ID_ENGLISH));
  ShowRun("english");
}

TEST_F(SyncDialogScreenshot, GreekDialogDuringATwoWayRun) {
  ASSERT_TRUE(tavtest::UseLanguage(LANGUAGE_ID_GREEK));
  EXPECT_EQ(CGlobalFunction::GetStringFromResource(681), CString(u"Αμφίδρομος συγχρονισμός"));
  ShowRun("greek");
}

}  // namespace
