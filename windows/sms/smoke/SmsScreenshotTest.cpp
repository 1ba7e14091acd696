// The SMS window on a real X server (Xvfb) with fixture messages, in list
// and in card view, with a user folder and the search results, and the spam
// settings dialog, in English and in Greek: the tool bar's skin band, the
// folder tree's texts, the rows and the cards.
#include <afxwin.h>
#include <gtest/gtest.h>
#include <tav/user.h>

#include "CommonFlagAdapter.h"
#include "GlobalFunction.h"
#include "MessageTable.h"
#include "ScreenshotFixture.h"
#include "SmsdeskFrame.h"
#include "SpamRegistrySettingDlg.h"

#include <algorithm>
#include <utility>
#include <string>

namespace {

using namespace shots;

// Owns the message, folder and contact lists. The frame is given pointers to them, so they have to
// outlive the frame that ShowAll creates.
class SmsScreenshot : public SkinnedHostTest {
 protected:
  void SetUp() override {
    SkinnedHostTest::SetUp();
    // A skip or fatal failure in the base SetUp ends only that function, so it has to be checked
    // here before the host window is used.
    if (IsSkipped() || HasFatalFailure()) return;
    app_.m_pMainWnd = &host_;
    // The flag is shared beyond this test, so TearDown sets it back to 0.
    CommonFlagAdapter().SetModemIsConnectedOrNot(1);
    // Two texts hold the search word, "See you at the station at eight" and "Station meeting
    // confirmed". They differ in letter case and storage, so the search must span both. The Greek
    // text puts letters outside the Latin alphabet on the screen.
    struct {
      _STORAGE_POSITION storage;
      int stored;
      _MESSAGE_TYPE type;
      LPCTSTR text, number;
    } fixture[] = {
        {STORAGE_POSITION_USIM, 0, MESSAGE_TYPE_RECEIVED, u"See you at the station at eight", u"+4915112345678"},
        {STORAGE_POSITION_USIM, 1, MESSAGE_TYPE_SENT, u"On my way", u"+4915198765432"},
        {STORAGE_POSITION_USIM, 0, MESSAGE_TYPE_RECEIVED, u"Καλημέρα! Τα λέμε αύριο.", u"+306912345678"},
        {STORAGE_POSITION_PC, 8, MESSAGE_TYPE_RECEIVED, u"Meeting moved to Friday", u"+4930123456"},
        {STORAGE_POSITION_PC, 8, MESSAGE_TYPE_SENT, u"Station meeting confirmed", u"+4930123456"},
    };
    UINT low = 100;
    for (auto& f : fixture) {
      CMessageItem m;
      m.SetStoragePosition(f.storage);
      m.SetMessageStoredPosition((_MESSAGE_STORED_POSITION)f.stored);
      m.SetMessageType(f.type);
      m.SetMainMessage(f.text);
      m.SetSendOrReceivedPhoneNumber(f.number);
      m.SetReadOrNotStatus(1);
      // File times count in units of 100 ns, so the messages are one minute apart. Five steps
      // reach 3000000100, which still fits the 32-bit low word; an eighth message would wrap it.
      m.SetSendOrReceivedTime(0x01DB0000, low += 600000000, 1);
      messages_.AddTail(m);
    }
    CMsgGroupItem work;
    work.SetGroupIndex(1);
    work.SetGroupName(u"Work");
    folders_.AddTail(work);
  }
  void TearDown() override {
    // The application's main window pointer is cleared before the base class takes the host down.
    app_.m_pMainWnd = nullptr;
    SkinnedHostTest::TearDown();
    CommonFlagAdapter().SetModemIsConnectedOrNot(0);
  }
  // Lets the message loop run for a while, so that painting reaches the server before a shot is
  // taken.
  static void Settle(DWORD ms = 300) { PumpFor(ms); }
  // Counts pixels whose brightest channel is below 120, which means nearly black or dark grey. The
  // header's title colour, with a blue of 198, does not count, so coloured decoration cannot stand
  // in for text.
  static int Dark(const Shot& shot, const CRect& r) {
    return CountPixels(shot, r, [](COLORREF c) { return std::max({GetRValue(c), GetGValue(c), GetBValue(c)}) < 120; });
  }
  void ShowAll(const std::string& language);

  smsdesk::MessageList messages_;
  smsdesk::FolderList folders_;
  CList<CPhoneBookItem, CPhoneBookItem&> contacts_;
};

// Takes one frame through the list and then the cards, each time with a folder first and the
// search second.
void SmsScreenshot::ShowAll(const std::string& language) {
  CSmsdeskFrame frame(&host_);
  ASSERT_TRUE(frame.CreateFrame(CWnd::FromHandle(::GetDesktopWindow())));
  frame.SetAllXMLMessageListPointer(&messages_);
  frame.SetAllXMLUserMsgGroupListPointer(&folders_);
  frame.SetAllXMLPhoneBookListPointer(&contacts_);
  frame.SetWindowPos(&CWnd::wndTop, 10, 10, 0, 0, SWP_NOSIZE);
  frame.ShowWindow(SW_SHOW);
  frame.UpdateWindow();
  Settle(700);
  // Loads the same bitmap that the tool bar tiles as its middle piece. The width check keeps the
  // band comparison from running on an empty image.
  Skin tile(11087);
  ASSERT_GT(tile.w, 0);

  for (const char* view : {"list", "cards"}) {
    SCOPED_TRACE(view);
    // The frame is expected to open in list view, so a single press of the preview button leads to
    // the cards.
    if (std::string(view) == "cards") frame.SendMessage(WM_COMMAND, CSmsdeskFrame::IDC_PREVIEW_BUTTON, 0);
    // On the second pass this also leaves the search results that the first pass ended in.
    frame.TreePane().Tree().SetItemSelected(13);
    frame.UpdateWindow();
    Settle();
    ASSERT_EQ(frame.CurrentFolder(), 13);
    Shot shot(Server(), "sms_" + language + "_" + view + "_user_folder");
    ASSERT_TRUE(shot.ok());
    // The tool bar's tiled band between the buttons and the search box.
    const CRect bar = ScreenRect(frame.ToolBar());
    // Compares one tile's width, starting at row 2 and covering tile.h - 4 rows, so two rows at
    // the top and two at the bottom are left out.
    EXPECT_EQ(CompareBlock(shot, bar.left + 300, bar.top + 2, tile, 0, 2, tile.w, tile.h - 4,
                           [](int, int) { return CLR_INVALID; }, "band"),
              0);
    // The folder names in the tree, the messages in the list or the cards.
    const CRect tree = ScreenRect(frame.TreePane().Tree());
    EXPECT_GT(Dark(shot, tree), 300) << "the folder names";
    const CRect list = ScreenRect(frame.ListPane());
    // Looks only at the top 120 pixels of the pane, where the first messages stand. A blank pane
    // stays under the threshold.
    EXPECT_GT(Dark(shot, CRect(list.left, list.top, list.right, list.top + 120)), 150) << "the messages";

    // The message is sent, not posted, so the search has been handled before the folder and the
    // result count are checked.
    frame.SendMessage(WM_SEARCH_KEYWORD, (WPARAM)u"station", 0);
    frame.UpdateWindow();
    Settle();
    ASSERT_EQ(frame.CurrentFolder(), MSG_FOLDER_SEARCH);
    EXPECT_EQ(frame.SearchResults().GetCount(), 2);
    Shot found(Server(), "sms_" + language + "_" + view + "_search");
    ASSERT_TRUE(found.ok());
    EXPECT_GT(Dark(found, CRect(list.left, list.top, list.right, list.top + 120)), 150) << "the results";
  }
  frame.DestroyWindow();
}

// The language is chosen before the frame is created, and ShowAll builds a new frame for each one.
TEST_F(SmsScreenshot, EnglishAndGreek) {
  ASSERT_TRUE(tavtest::UseLanguage(LANGUAGE_ID_ENGLISH));
  ShowAll("english");
  ASSERT_TRUE(tavtest::UseLanguage(LANGUAGE_ID_GREEK));
  ShowAll("greek");
}

TEST_F(SmsScreenshot, SpamSettingsDialog) {
  for (auto [id, language] : {std::pair{LANGUAGE_ID_ENGLISH, "english"}, std::pair{LANGUAGE_ID_GREEK, "greek"}}) {
    ASSERT_TRUE(tavtest::UseLanguage(id));
    CSpamRegistrySettingDlg dlg(&host_);
    // Created without a modal loop, so the test itself can pump messages, take the shot and close
    // the dialog.
    ASSERT_TRUE(dlg.Create(CSpamRegistrySettingDlg::IDD, &host_));
    dlg.SetWindowPos(&CWnd::wndTop, 10, 10, 0, 0, SWP_NOSIZE);
    dlg.ShowWindow(SW_SHOW);
    dlg.UpdateWindow();
    Settle();
    Shot shot(Server(), std::string("spam_settings_") + language);
    ASSERT_TRUE(shot.ok());
    const CRect r = ScreenRect(dlg);
    // Starts 30 pixels down and 10 pixels in from the sides, so dark pixels along the dialog's
    // outer edge are not taken for labels.
    EXPECT_GT(Dark(shot, CRect(r.left + 10, r.top + 30, r.right - 10, r.top + 120)), 100) << "the labels";
    dlg.DestroyWindow();
  }
}

}  // namespace
