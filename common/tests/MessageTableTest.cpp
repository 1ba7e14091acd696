// The program's one message table: no window gives one number two meanings,
// reports that carry text travel as posted heap strings, and the heap string
// of a post that cannot be delivered does not outlive the call.
#include "MessageTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace msgtable;

namespace {

struct ReceiverName {
  unsigned long long bit;
  const char* name;
};

// Every receiver of the table, so a failure names the window.
const ReceiverName kReceivers[] = {
    {kMainFrame, "main frame"},         {kView, "view"},
    {kSmsWindow, "SMS window"},         {kSmsListPane, "SMS list pane"},
    {kSmsTreePane, "SMS tree pane"},    {kPhonebookWindow, "phone-book window"},
    {kPbListPane, "phone-book list"},   {kPbTreePane, "phone-book tree"},
    {kChatWindow, "chat window"},       {kSettingsWindow, "settings window"},
    {kSettingsSelector, "settings selector"}, {kComposeDialog, "compose dialog"},
    {kTextBoard, "text board"},         {kReceiverPanel, "receiver panel"},
    {kMainMenuPopup, "main-menu pop-up"}, {kNumberPicker, "number picker"},
    {kFolderPicker, "folder picker"},   {kContactPicker, "contact picker"},
    {kAddToPbDialog, "add-to-phone-book dialog"}, {kMessageBubble, "message bubble"},
    {kNetworkLockDialog, "network-lock dialog"}, {kProgressBox, "progress box"},
    {kEngineeringDialog, "engineering dialog"}, {kDeviceInfoDialog, "device information"},
    {kPhotoEditor, "photo editor"},     {kPickerList, "contact picker list"},
    {kFolderTree, "folder tree"},       {kPreviewList, "message preview list"},
    {kSyncConflictDialog, "sync conflict dialog"}, {kOutlookSyncDialog, "sync progress dialog"},
};

TEST(MessageTable, NoReceiverHasTwoMeaningsForOneNumber) {
  unsigned long long all = 0;
  for (const auto& rc : kReceivers) all |= rc.bit;
  for (const Row& r : kRows) EXPECT_EQ(r.receivers & ~all, 0u) << r.name << " names an unlisted receiver";

  for (const auto& rc : kReceivers) {
    std::map<UINT, const char*> seen;
    for (const Row& r : kRows) {
      if (!(r.receivers & rc.bit)) continue;
      auto [it, fresh] = seen.emplace(r.message, r.name);
      EXPECT_TRUE(fresh) << rc.name << ": WM_USER+" << (r.message - WM_USER) << " is both " << it->second
                         << " and " << r.name;
    }
  }
}

TEST(MessageTable, NamesAreUniqueAndEveryPrivateNumberIsAUserMessage) {
  std::map<std::string, UINT> names;
  for (const Row& r : kRows) {
    EXPECT_TRUE(names.emplace(r.name, r.message).second) << r.name << " listed twice";
    EXPECT_GT(r.message, (UINT)WM_USER) << r.name;
    EXPECT_EQ(Find(r.name), &r);
  }
  EXPECT_EQ(Find("WM_NO_SUCH_MESSAGE"), nullptr);
}

// The numbers reused on purpose: one meaning per window class.
TEST(MessageTable, ReusedNumbersReachDifferentWindows) {
  struct Pair {
    const char* a;
    const char* b;
  } pairs[] = {
      {"WM_NOTIFY_SELECTED_MSG_FOLDER", "WM_NOTIFY_SELECTED_PB_GROUP"},
      {"WM_MSG_DELETE_KEY_DOWN", "WM_PB_DELETE_KEY_DOWN"},
  };
  for (const auto& p : pairs) {
    const Row* a = Find(p.a);
    const Row* b = Find(p.b);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->message, b->message);
    EXPECT_EQ(a->receivers & b->receivers, 0u) << p.a << " and " << p.b;
  }
  EXPECT_EQ(WM_NOTIFY_SELECTED_MSG_FOLDER, WM_USER + 43);
  EXPECT_EQ(WM_PB_DELETE_KEY_DOWN, WM_USER + 95);

  // Back to automatic selection at the settings window, a band retry at the
  // main frame; the view only passes it on.
  const Row* automatic = Find("WM_SELECT_NETWORK_AUTOMATIC");
  ASSERT_TRUE(automatic);
  EXPECT_TRUE(automatic->receivers & kSettingsWindow);
  EXPECT_TRUE(automatic->receivers & kMainFrame);
  EXPECT_FALSE(automatic->receivers & kView);
}

TEST(MessageTable, ModemTextReportsArePostedHeapStrings) {
  for (const char* name : {"WM_AT_SMS_NOTIFICATION", "WM_AT_CREG_NOTIFICATION", "WM_AT_NWSTATE_NOTIFICATION"}) {
    const Row* r = Find(name);
    ASSERT_TRUE(r) << name;
    EXPECT_EQ(r->flags, (unsigned)(kPosted | kHeapString)) << name;
    EXPECT_EQ(r->receivers, (unsigned long long)kMainFrame) << name;
  }
  // Read during the call only: the modem layer keeps it.
  EXPECT_EQ(Find("WM_AT_TENGMODE_REPORT")->flags, (unsigned)kSent);
}

int g_seen = 0;
CString g_text;

LRESULT CALLBACK ReportProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_AT_CREG_NOTIFICATION) {
    auto text = TakeHeapString(w);
    ++g_seen;
    g_text = *text;
    return 0;
  }
  return DefWindowProcW(h, m, w, l);
}

TEST(MessageTable, HeapStringReachesTheReceiverAndAFailedPostKeepsNothing) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = ReportProc;
  wc.lpszClassName = u"MessageTableReport";
  ASSERT_TRUE(RegisterClassW(&wc));
  HWND h = CreateWindowExW(0, u"MessageTableReport", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(h);
  EXPECT_TRUE(PostHeapString(h, WM_AT_CREG_NOTIFICATION, CString(u"+CREG: 1")));
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  EXPECT_EQ(g_seen, 1);
  EXPECT_EQ(g_text, CString(u"+CREG: 1"));

  DestroyWindow(h);
  // The target is gone: the post fails and the copy is freed here (the
  // sanitizer build would report the use of a freed or leaked string).
  EXPECT_FALSE(PostHeapString(h, WM_AT_CREG_NOTIFICATION, CString(u"+CREG: 2")));
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  EXPECT_EQ(g_seen, 1);
}

}  // namespace
