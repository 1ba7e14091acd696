// The dialog manager: tab and arrow navigation, the default button, Enter and
// Esc, WM_CLOSE as Cancel, and modal loops that keep serving other threads.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "support/TestWindows.h"
#include "tav/dialog.h"

using namespace wintest;

namespace {

std::vector<int>* g_commands = nullptr;

INT_PTR CALLBACK RecordingProc(HWND d, UINT m, WPARAM wp, LPARAM) {
  if (m == WM_INITDIALOG) return TRUE;
  if (m == WM_COMMAND && HIWORD(wp) == BN_CLICKED && g_commands) {
    g_commands->push_back(LOWORD(wp));
    return TRUE;
  }
  return FALSE;
}

// Edit 100, edit 101, a group of radios 110..112, check 120 with no tab
// stop, OK and Cancel.
std::vector<BYTE> Form() {
  return DialogTemplateBytes(WS_POPUP | WS_CAPTION | WS_VISIBLE, 200, 120, u"Form",
                             {{u"Edit", 100, u"", WS_VISIBLE | WS_TABSTOP | WS_BORDER, 5, 5, 60, 12},
                              {u"Edit", 101, u"", WS_VISIBLE | WS_TABSTOP | WS_BORDER, 5, 20, 60, 12},
                              {u"Button", 110, u"a", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 5, 35, 40, 10},
                              {u"Button", 111, u"b", WS_VISIBLE | BS_AUTORADIOBUTTON, 5, 47, 40, 10},
                              {u"Button", 112, u"c", WS_VISIBLE | BS_AUTORADIOBUTTON, 5, 59, 40, 10},
                              {u"Button", 120, u"x", WS_VISIBLE | WS_GROUP | BS_AUTOCHECKBOX, 5, 71, 40, 10},
                              {u"Button", IDOK, u"OK", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 60, 100, 40, 14},
                              {u"Button", IDCANCEL, u"Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 110, 100, 40, 14}});
}

class DialogManager : public ::testing::Test {
 protected:
  void SetUp() override {
    bytes = Form();
    g_commands = &commands;
    dlg = CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), nullptr, RecordingProc, 0);
    ASSERT_TRUE(dlg);
    SetActiveWindow(dlg);
    SetFocus(GetDlgItem(dlg, 100));
  }
  void TearDown() override {
    g_commands = nullptr;
    if (IsWindow(dlg)) DestroyWindow(dlg);
  }
  // One key through the dialog manager, as a modeless dialog's loop does.
  void Key(UINT vk, bool shift = false) {
    if (shift) tav::InjectKey(VK_SHIFT, true);
    tav::InjectKeyStroke(vk);
    if (shift) tav::InjectKey(VK_SHIFT, false);
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (!IsDialogMessageW(dlg, &m)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
      }
    }
  }
  int Focus() { return GetDlgCtrlID(GetFocus()); }
  std::vector<BYTE> bytes;
  std::vector<int> commands;
  HWND dlg = nullptr;
};

TEST_F(DialogManager, TabVisitsTabStopsInOrderAndShiftTabGoesBack) {
  std::vector<int> seen{Focus()};
  for (int i = 0; i < 5; ++i) {
    Key(VK_TAB);
    seen.push_back(Focus());
  }
  // The check box has no tab stop; after Cancel the order wraps.
  EXPECT_EQ(seen, (std::vector<int>{100, 101, 110, IDOK, IDCANCEL, 100}));
  Key(VK_TAB, true);
  EXPECT_EQ(Focus(), IDCANCEL);
}

TEST_F(DialogManager, ArrowsMoveInsideAGroupAndPickAutoRadios) {
  SetFocus(GetDlgItem(dlg, 110));
  Key(VK_DOWN);
  EXPECT_EQ(Focus(), 111);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 111), static_cast<UINT>(BST_CHECKED));
  Key(VK_DOWN);
  Key(VK_DOWN);  // wraps inside the group
  EXPECT_EQ(Focus(), 110);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 110), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dlg, 111), static_cast<UINT>(BST_UNCHECKED));
  Key(VK_UP);
  EXPECT_EQ(Focus(), 112);
}

TEST_F(DialogManager, EnterPressesTheDefaultButtonAndEscCancels) {
  Key(VK_RETURN);
  EXPECT_EQ(commands, (std::vector<int>{IDOK}));
  // A new default id.
  SendMessageW(dlg, DM_SETDEFID, IDCANCEL, 0);
  EXPECT_EQ(LOWORD(SendMessageW(dlg, DM_GETDEFID, 0, 0)), IDCANCEL);
  Key(VK_RETURN);
  EXPECT_EQ(commands.back(), IDCANCEL);
  // A focused push button is the default while it has the focus.
  SendMessageW(dlg, DM_SETDEFID, IDOK, 0);
  SetFocus(GetDlgItem(dlg, IDCANCEL));
  Key(VK_RETURN);
  EXPECT_EQ(commands.back(), IDCANCEL);
  commands.clear();
  SetFocus(GetDlgItem(dlg, 100));
  Key(VK_ESCAPE);
  EXPECT_EQ(commands, (std::vector<int>{IDCANCEL}));
  // WM_CLOSE is Cancel too (posted, as on Windows).
  commands.clear();
  SendMessageW(dlg, WM_CLOSE, 0, 0);
  tav::PumpPendingMessages();
  EXPECT_EQ(commands, (std::vector<int>{IDCANCEL}));
  EXPECT_TRUE(IsWindow(dlg));
}

TEST(ModalLoop, TimersAndCrossThreadSendsAreServedWhileModal) {
  auto bytes = DialogTemplateBytes(WS_POPUP | WS_CAPTION, 100, 60, u"modal",
                                   {{u"Button", IDOK, u"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 5, 5, 40, 14}});
  std::atomic<int> ticks{0};
  HWND owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                    [&](HWND, UINT m, WPARAM, LPARAM, bool& h) -> LRESULT {
                      if (m == WM_TIMER) ++ticks;
                      if (m == WM_USER + 5) {
                        h = true;
                        return 99;
                      }
                      return 0;
                    });
  SetTimer(owner, 1, 5, nullptr);
  std::atomic<LRESULT> sent{0};
  std::thread worker;
  tav::SetModalDialogHook([&](HWND dlg) {
    // A worker sends to the (disabled) owner while the dialog runs; the
    // timer keeps ticking; then the worker ends the dialog.
    worker = std::thread([&, dlg] {
      sent = SendMessageW(owner, WM_USER + 5, 0, 0);
      while (ticks < 3) Sleep(1);
      PostMessageW(dlg, WM_COMMAND, IDOK, 0);
    });
  });
  INT_PTR r = DialogBoxIndirectParamW(
      nullptr, reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), owner,
      [](HWND d, UINT m, WPARAM wp, LPARAM) -> INT_PTR {
        if (m == WM_COMMAND) return EndDialog(d, LOWORD(wp)), TRUE;
        return m == WM_INITDIALOG;
      },
      0);
  tav::SetModalDialogHook(nullptr);
  worker.join();
  EXPECT_EQ(r, IDOK);
  EXPECT_EQ(sent.load(), 99);
  EXPECT_GE(ticks.load(), 3);
  KillTimer(owner, 1);
  DestroyWindow(owner);
}

}  // namespace
