#include <gtest/gtest.h>

#include "support/ControlTest.h"
#include "tav/controls.h"

using namespace ctltest;

namespace {

HMENU Sample() {
  HMENU sub = CreatePopupMenu();
  AppendMenuW(sub, MF_STRING, 301, u"&Deep");
  HMENU m = CreatePopupMenu();
  AppendMenuW(m, MF_STRING, 101, u"&Open");
  AppendMenuW(m, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(m, MF_STRING | MF_GRAYED, 102, u"&Delete\tDel");
  AppendMenuW(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"&More");
  AppendMenuW(m, MF_STRING, 103, u"&Save");
  return m;
}

struct HookGuard {
  explicit HookGuard(tav::PopupMenuHook h) { tav::SetPopupMenuHook(std::move(h)); }
  ~HookGuard() { tav::SetPopupMenuHook(nullptr); }
};

}  // namespace

TEST(Menu, ItemsStatesAndSubMenus) {
  HMENU m = Sample();
  EXPECT_EQ(GetMenuItemCount(m), 5);
  EXPECT_EQ(GetMenuItemID(m, 0), 101u);
  EXPECT_EQ(GetMenuItemID(m, 3), static_cast<UINT>(-1));
  HMENU sub = GetSubMenu(m, 3);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(GetMenuItemID(sub, 0), 301u);
  EXPECT_EQ(EnableMenuItem(m, 102, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
  EXPECT_EQ(GetMenuState(m, 102, MF_BYCOMMAND) & MF_GRAYED, 0u);
  EXPECT_EQ(CheckMenuItem(m, 301, MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED)) << "found in the sub-menu";
  EXPECT_TRUE(GetMenuState(sub, 0, MF_BYPOSITION) & MF_CHECKED);
  EXPECT_EQ(EnableMenuItem(m, 999, MF_GRAYED), -1);
  ModifyMenuW(m, 103, MF_BYCOMMAND | MF_STRING, 104, u"Save &as");
  WCHAR buf[32];
  GetMenuStringW(m, 104, buf, 32, MF_BYCOMMAND);
  EXPECT_EQ(std::u16string(buf), u"Save &as");
  EXPECT_TRUE(DeleteMenu(m, 1, MF_BYPOSITION));
  EXPECT_EQ(GetMenuItemCount(m), 4);
  EXPECT_TRUE(DestroyMenu(m));
  EXPECT_FALSE(IsMenu(sub)) << "sub-menus go with their menu";
}

TEST(Menu, TrackPopupReturnsTheChosenCommand) {
  Parent p;
  HMENU m = Sample();
  std::vector<HWND> popups;
  HookGuard g([&](HWND popup, HMENU menu) {
    popups.push_back(popup);
    // Keyboard: down to "Open", then Enter.
    tav::InjectKeyStroke(VK_DOWN);
    tav::InjectKeyStroke(VK_RETURN);
  });
  BOOL cmd = TrackPopupMenu(m, TPM_RETURNCMD | TPM_RIGHTBUTTON, 200, 200, 0, p.hwnd(), nullptr);
  EXPECT_EQ(cmd, 101);
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_FALSE(IsWindow(popups[0])) << "the pop-up window is gone";
  Pump();
  EXPECT_TRUE(p.Codes(WM_COMMAND).empty()) << "TPM_RETURNCMD sends no command";
  DestroyMenu(m);
}

TEST(Menu, MnemonicsSubMenusAndCommandsToTheOwner) {
  Parent p;
  HMENU m = Sample();
  int opened = 0;
  HookGuard g([&](HWND popup, HMENU menu) {
    if (opened++ == 0) tav::InjectText(u"m");  // opens "More"
    else tav::InjectText(u"d");                // "Deep" in the sub-menu
  });
  EXPECT_TRUE(TrackPopupMenu(m, 0, 100, 100, 0, p.hwnd(), nullptr));
  EXPECT_EQ(opened, 2);
  Pump();
  ASSERT_EQ(p.notes.size(), 1u);
  EXPECT_EQ(p.notes[0].msg, (UINT)WM_COMMAND);
  EXPECT_EQ(p.notes[0].id, 301u);
  DestroyMenu(m);
}

TEST(Menu, MouseChoosesAndAClickOutsideCancels) {
  Parent p;
  HMENU m = Sample();
  HookGuard g([&](HWND popup, HMENU) {
    RECT r;
    GetWindowRect(popup, &r);
    tav::InjectClick(r.left + 30, r.top + 2 + 22 + 7 + 22 + 22 + 22 / 2);  // "Save"
  });
  EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 100, 100, 0, p.hwnd(), nullptr), 103);
  HookGuard g2([&](HWND popup, HMENU) {
    RECT r;
    GetWindowRect(popup, &r);
    tav::InjectClick(r.left + 30, r.top + 2 + 22 + 7 + 11);  // the grayed "Delete": nothing
    tav::InjectClick(r.right + 100, r.bottom + 100);          // outside
  });
  EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 100, 100, 0, p.hwnd(), nullptr), 0);
  DestroyMenu(m);
}
