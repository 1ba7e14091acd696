// The settings window on a real X server (Xvfb) on each of its seven
// sections, in English and in Greek: the selector's panel with the pressed
// entry, the board's band with the section's icon and title, the page's
// texts, and the buttons of the section in the skin's strip.
#include <afxwin.h>
#include <gtest/gtest.h>
#include <tav/user.h>

#include "GlobalFunction.h"
#include "PrefcraftFrame.h"
#include "RoutelayAdapter.h"
#include "ScreenshotFixture.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

using namespace shots;

class SettingsScreenshot : public SkinnedHostTest {
 protected:
  void SetUp() override {
    SkinnedHostTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    facade_ = std::make_unique<RoutelayAdapter>();
    facade_->SetUSIMIsInsertedOrNot(1);
    facade_->SetSMSCAddress(u"+491710760000");
    facade_->SetCurrentModemNumber(u"+4915112345678");
    CNetworkInfoTableXML p;
    p.SetID(1);
    p.SetCountry(u"Deutschland");
    p.SetProviderName(u"Tavrino Net");
    p.SetAPN(u"internet.tavrino.example");
    p.SetPassword(u"secret");
    p.SetPhoneNumber(u"*99#");
    profiles_.AddTail(p);
  }
  void TearDown() override {
    facade_.reset();
    SkinnedHostTest::TearDown();
  }
  static void Settle() { PumpFor(300); }
  // Dark grey pixels: the pages' texts.
  static int Grey(const Shot& shot, const CRect& r) { return shots::Grey(shot, r, 160); }
  // Pixels with a channel below 160: text on the light panels.
  static int Dark(const Shot& shot, const CRect& r) {
    return CountPixels(shot, r, [](COLORREF c) { return std::min({GetRValue(c), GetGValue(c), GetBValue(c)}) < 160; });
  }
  static int Near(const Shot& shot, const CRect& r, COLORREF want) { return shots::Near(shot, r, want, 40); }
  void ShowAll(const std::string& language);

  std::unique_ptr<RoutelayAdapter> facade_;
  CList<CNetworkInfoTableXML, CNetworkInfoTableXML&> profiles_;
};

void SettingsScreenshot::ShowAll(const std::string& language) {
  CPrefcraftFrame frame(&host_);
  frame.SetEnableNetworkSearchingContainer(TRUE);
  frame.EnablePinButtons(TRUE);
  frame.SetAllNetworkInfoTableList(&profiles_);
  ASSERT_TRUE(frame.Create(CPrefcraftFrame::IDD, &host_));
  frame.SetWindowPos(&CWnd::wndTop, 10, 10, 0, 0, SWP_NOSIZE);
  frame.ShowWindow(SW_SHOW);
  frame.Board().m_internet.SendMessage(WM_DEFAULT_PROFILE_ID, 1, 0);
  const char* names[7] = {"general", "pin", "network", "internet", "initialise", "language", "modem"};
  Skin band(11185), button(IDB_BASEDLG_BUTTON), icon(CEnvironmentSettingBoard::kIcons[0]);
  ASSERT_GT(band.w, 0);
  // A section other than 0 first, so that every section is shown by a switch.
  for (int section : {1, 2, 3, 4, 5, 6, 0}) {
    SCOPED_TRACE(names[section]);
    frame.Selector().Choose(section);
    frame.UpdateWindow();
    Settle();
    Shot shot(Server(), "settings_" + language + "_" + names[section]);
    ASSERT_TRUE(shot.ok());

    // The board's band, right of its title: the skin's own pixels.
    const CRect board = ScreenRect(frame.Board());
    EXPECT_EQ(CompareBlock(shot, board.left + band.w - 30, board.top + 2, band, band.w - 30, 2, 20, band.h - 4,
                           [](int, int) { return CLR_INVALID; }, "band"),
              0);
    // The section's icon and its white title on the band.
    EXPECT_GT(Near(shot, CRect(board.left + 16, board.top + 7, board.left + 52, board.top + 43), RGB(255, 255, 255)),
              200)
        << "the icon";
    const CRect header = ScreenRect(*frame.Board().GetDlgItem(CEnvironmentSettingBoard::kHeader));
    EXPECT_GT(shot.Bright(header.left, header.top, header.left + 300, header.bottom, 250), 80) << "the title";

    // The page writes its texts in grey on white.
    CEnvironmentSettingContainer* page = frame.Board().Page(section);
    const CRect p = ScreenRect(*page);
    EXPECT_GT(Grey(shot, CRect(p.left, p.top, p.right, p.top + 150)), 150) << "the page's texts";
    EXPECT_GT(shot.Bright(p.left, p.top + 150, p.right, p.bottom, 250), p.Width() * 20) << "the white page";

    // The pressed entry of the selector shows its accent bar; the others do not.
    for (int i = 0; i < 7; ++i) {
      const CRect b = ScreenRect(frame.Selector().Button(i));
      const int accent = Near(shot, CRect(b.left + 1, b.top + 8, b.left + 6, b.bottom - 8), RGB(0, 121, 198));
      if (i == section) EXPECT_GT(accent, 20) << "pressed entry " << i;
      else EXPECT_LT(accent, 5) << "entry " << i;
      EXPECT_GT(Dark(shot, CRect(b.left + 20, b.top + 3, b.right - 3, b.bottom - 3)), 20) << "title of entry " << i;
    }
    // The buttons of the section in the strip's normal (or disabled) image.
    for (CHoverButtonString* b : {&frame.OKButton(), &frame.ApplyButton(), &frame.CancelButton()}) {
      if (!b->IsWindowVisible()) continue;
      const CRect r = ScreenRect(*b);
      const int image = b->IsWindowEnabled() ? 0 : 3 * button.w / 4;
      EXPECT_EQ(CompareBlock(shot, r.left, r.top + 2, button, image, 2, 4, 4, [](int, int) { return CLR_INVALID; },
                             "button"),
                0);
    }
  }
  frame.DestroyWindow();
  tav::PumpPendingMessages();
}

TEST_F(SettingsScreenshot, EnglishSections) {
  ASSERT_TRUE(tavtest::UseLanguage(LANGUAGE_ID_ENGLISH));
  ShowAll("english");
}

TEST_F(SettingsScreenshot, GreekSections) {
  ASSERT_TRUE(tavtest::UseLanguage(LANGUAGE_ID_GREEK));
  EXPECT_EQ(CGlobalFunction::GetStringFromResource(155), CString(u"Ρυθμίσεις"));
  ShowAll("greek");
}

}  // namespace
