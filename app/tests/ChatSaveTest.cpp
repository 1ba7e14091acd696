// The chat history save: the chat window hands its entries and the chosen
// path to the main view, whose document's XML engine writes the file. Read
// back from disk: the entries as given, a second save replacing the first,
// and the file left readable by its owner only.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <afxole.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "BaseDialog.h"
#include "ConvoviewFrame.h"
#include "DashpointDoc.h"
#include "DashpointView.h"
#include "GlobalFunction.h"
#include "MessageTable.h"
#include "RoutelayAdapter.h"
#include "SQLEngine.h"
#include "ShippedResources.h"
#include "TestRoot.h"
#include "tav/path.h"
#include "tav/roots.h"
#include "tav/user.h"

namespace fs = std::filesystem;

namespace {

using ChatList = CList<CMessengerContentsForXML, CMessengerContentsForXML&>;

CMessengerContentsForXML Entry(LPCTSTR title, LPCTSTR number, LPCTSTR when, LPCTSTR text) {
  CMessengerContentsForXML e;
  e.SetTitle(title);
  e.SetNumber(number);
  e.SetDateTime(when);
  e.SetMessage(text);
  return e;
}

std::string ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class ChatSave : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(res_.Load()) << "the build's Resource.dll is missing";
    ASSERT_TRUE(AfxOleInit());  // the XML engines need it, as in the program
    // Boxes answer at once: a replace question with Yes, the rest with OK.
    tav::SetMessageBoxHook([](HWND, LPCWSTR, LPCWSTR, UINT type) { return (type & 0xF) == MB_YESNO ? IDYES : IDOK; });
    tav::SetModalDialogHook([](HWND d) { PostMessageW(d, WM_COMMAND, IDOK, 0); });
    CBaseDialog::SetFadeSleep([](DWORD) {});
    ::CreateDirectoryW(CGlobalFunction::GetDataDir(0), nullptr);
    doc_.m_bAutoDelete = FALSE;  // the fixture owns it
    ASSERT_TRUE(doc_.OnNewDocument());
    ASSERT_TRUE(frame_.CreateEx(0, AfxRegisterWndClass(0), u"frame", WS_POPUP, 0, 0, 257, 327, nullptr, nullptr));
    AfxGetApp()->m_pMainWnd = &frame_;
    view_ = new CDashpointView;
    CCreateContext ctx;
    ctx.m_pCurrentDoc = &doc_;
    ASSERT_TRUE(view_->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 245, 280), &frame_, AFX_IDW_PANE_FIRST,
                              &ctx));
    ASSERT_EQ(view_->GetDocument(), &doc_);
  }
  void TearDown() override {
    if (view_) view_->DestroyWindow();
    AfxGetApp()->m_pMainWnd = nullptr;
    frame_.DestroyWindow();
    CBaseDialog::SetFadeSleep(nullptr);
    tav::SetModalDialogHook(nullptr);
    tav::SetMessageBoxHook(nullptr);
  }
  CString PathIn(LPCTSTR name) { return CGlobalFunction::GetDataDir(1) + name; }
  static fs::path Disk(const CString& p) { return tav::FromWindowsPath(std::u16string(p)); }

  tavtest::ShippedResources res_;
  CSQLEngine engine_;
  CDashpointDoc doc_;
  CWnd frame_;
  CDashpointView* view_ = nullptr;
};

TEST_F(ChatSave, TheViewWritesTheEntriesAndASecondSaveReplacesTheFirst) {
  ChatList entries;
  entries.AddTail(Entry(u"Me", u"+4917012345678", u"2026-12-31 10:00", u"Tea at <5> & \"then\"?"));
  entries.AddTail(Entry(u"Άννα", u"+4917012345678", u"2026-12-31 10:01", u"Ναι, στις πέντε"));
  const CString path = PathIn(u"chat history.xml");
  // Sent as the chat window sends it: its list and the chosen path.
  view_->SendMessage(WM_SAVE_CHAT_CONTENTS, (WPARAM)&entries, (LPARAM)(LPCTSTR)path);

  std::string file = ReadAll(Disk(path));
  ASSERT_FALSE(file.empty()) << "nothing written to " << Disk(path);
  EXPECT_EQ(Count(file, "<MESSENGER_CONTENTS_ID "), 2u) << file;
  EXPECT_NE(file.find("<MESSENGER_CONTENTS_ID value=\"0\"><title>Me</title><number>+4917012345678</number>"
                      "<date_time>2026-12-31 10:00</date_time><message>Tea at &lt;5&gt; &amp; \"then\"?</message>"),
            std::string::npos)
      << file;
  EXPECT_NE(file.find("<title>Άννα</title>"), std::string::npos) << "UTF-8 text: " << file;
  EXPECT_NE(file.find("<message>Ναι, στις πέντε</message>"), std::string::npos) << file;
  EXPECT_NE(file.find("MessengerStyleSheet.xsl"), std::string::npos) << "the style sheet reference: " << file;
  // A conversation is private: the file is its owner's from the start.
  struct stat st {};
  ASSERT_EQ(stat(Disk(path).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "mode " << std::oct << (st.st_mode & 0777);

  // The chat goes on and is saved again to the same file: the whole
  // conversation once, not the first save's entries twice.
  entries.AddTail(Entry(u"Me", u"+4917012345678", u"2026-12-31 10:02", u"See you"));
  view_->SendMessage(WM_SAVE_CHAT_CONTENTS, (WPARAM)&entries, (LPARAM)(LPCTSTR)path);
  std::string again = ReadAll(Disk(path));
  EXPECT_EQ(Count(again, "<MESSENGER_CONTENTS_ID "), 3u) << again;
  EXPECT_EQ(Count(again, "<root>"), 1u) << again;
  EXPECT_EQ(Count(again, "Tea at"), 1u) << again;
  EXPECT_NE(again.find("<MESSENGER_CONTENTS_ID value=\"2\"><title>Me</title>"), std::string::npos) << again;

  // An incomplete request writes nothing.
  const CString other = PathIn(u"other.xml");
  view_->SendMessage(WM_SAVE_CHAT_CONTENTS, 0, (LPARAM)(LPCTSTR)other);
  view_->SendMessage(WM_SAVE_CHAT_CONTENTS, (WPARAM)&entries, 0);
  EXPECT_FALSE(fs::exists(Disk(other)));
  fs::remove(Disk(path));
}

TEST_F(ChatSave, TheChatWindowsSaveLeavesAFileOnlyItsOwnerCanRead) {
  RoutelayAdapter facade;
  facade.SetModemIsConnectedOrNot(0);
  facade.SetUSIMIsInsertedOrNot(1);
  view_->SendMessage(WM_START_DATA_CHATTING, (WPARAM)u"Anna", (LPARAM)u"017012345678");
  auto* chat = dynamic_cast<CConvoviewFrame*>(view_->GetChatWindow());
  ASSERT_TRUE(chat);
  chat->GetEntries().AddTail(Entry(u"Anna", u"017012345678", u"2026-12-31 11:00", u"private words"));

  const CString path = PathIn(u"saved chat.xml");
  const fs::path disk = Disk(path);
  // A file already there, open to everyone, is replaced (after the question).
  std::ofstream(disk) << "old";
  fs::permissions(disk, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  ASSERT_TRUE(chat->SaveTo(path));

  std::string file = ReadAll(disk);
  EXPECT_EQ(file.find("old"), std::string::npos) << file;
  EXPECT_NE(file.find("<message>private words</message>"), std::string::npos) << file;
  struct stat st {};
  ASSERT_EQ(stat(disk.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "mode " << std::oct << (st.st_mode & 0777);
  view_->CloseAllBrowsers();
  fs::remove(disk);
}

}  // namespace
