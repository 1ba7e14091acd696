// The window menu: each window's own copy, its items greyed to the window's
// state, opened by Alt+Space and by a right click on the caption, its choice
// sent back as WM_SYSCOMMAND, and a greyed Close that stops Alt+F4.
#include <gtest/gtest.h>

#include "support/TestWindows.h"
#include "tav/controls.h"

#include <string>
#include <vector>

using namespace wintest;

namespace {

constexpr UINT kIds[] = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE};

struct HookGuard {
  explicit HookGuard(tav::PopupMenuHook h) { tav::SetPopupMenuHook(std::move(h)); }
  ~HookGuard() { tav::SetPopupMenuHook(nullptr); }
};

std::u16string ItemText(HMENU m, UINT id) {
  WCHAR buf[64] = {};
  GetMenuStringW(m, id, buf, 64, MF_BYCOMMAND);
  return buf;
}

bool Grayed(HMENU m, UINT id) { return GetMenuState(m, id, MF_BYCOMMAND) & MF_GRAYED; }

void Activate(HWND w) {
  SetActiveWindow(w);
  SetFocus(w);
}

void AltWith(UINT vk) {
  tav::InjectKey(VK_MENU, true);
  tav::InjectKeyStroke(vk);
  tav::InjectKey(VK_MENU, false);
}

// What a window saw of its window menu opening: the WM_INITMENUPOPUP calls
// and the WM_SYSCOMMANDs that came of it.
struct Seen {
  std::vector<std::pair<HMENU, BOOL>> initPopups;
  std::vector<WPARAM> commands;
};

HWND MakeWatched(DWORD style, Seen& seen) {
  return Make(style | WS_VISIBLE, 120, 120, 320, 220, nullptr,
              [&seen](HWND, UINT msg, WPARAM wp, LPARAM lp, bool&) -> LRESULT {
                if (msg == WM_INITMENUPOPUP) seen.initPopups.push_back({reinterpret_cast<HMENU>(wp), HIWORD(lp)});
                if (msg == WM_SYSCOMMAND) seen.commands.push_back(wp & 0xFFF0);
                return 0;
              });
}

TEST(WindowMenu, EachWindowHasItsOwnDefaultCopyUntilItReverts) {
  HWND plain = Make(WS_POPUP | WS_VISIBLE, 10, 10, 100, 100);
  EXPECT_EQ(GetSystemMenu(plain, FALSE), nullptr) << "no WS_SYSMENU, no window menu";

  HWND a = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150);
  HWND b = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 30, 200, 150);
  HMENU ma = GetSystemMenu(a, FALSE);
  ASSERT_NE(ma, nullptr);
  EXPECT_EQ(GetSystemMenu(a, FALSE), ma) << "made once, then the same copy";
  HMENU mb = GetSystemMenu(b, FALSE);
  ASSERT_NE(mb, nullptr);
  EXPECT_NE(ma, mb);

  ASSERT_EQ(GetMenuItemCount(ma), static_cast<int>(std::size(kIds)));
  for (int i = 0; i < GetMenuItemCount(ma); ++i) {
    if (kIds[i] == 0) {
      EXPECT_TRUE(GetMenuState(ma, i, MF_BYPOSITION) & MF_SEPARATOR);
      continue;
    }
    EXPECT_EQ(GetMenuItemID(ma, i), kIds[i]) << i;
  }
  EXPECT_EQ(ItemText(ma, SC_CLOSE), u"&Close\tAlt+F4");
  EXPECT_EQ(ItemText(ma, SC_RESTORE), u"&Restore");
  EXPECT_EQ(GetMenuDefaultItem(ma, FALSE, 0), static_cast<UINT>(SC_CLOSE));

  // Changes stay with the one window's copy.
  EXPECT_TRUE(DeleteMenu(ma, SC_SIZE, MF_BYCOMMAND));
  EXPECT_TRUE(RemoveMenu(ma, SC_MAXIMIZE, MF_BYCOMMAND));
  EnableMenuItem(ma, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  EXPECT_EQ(CheckMenuItem(ma, SC_MOVE, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
  EXPECT_EQ(GetMenuItemCount(ma), 5);
  EXPECT_EQ(GetMenuItemCount(mb), 7);
  EXPECT_FALSE(Grayed(mb, SC_CLOSE));

  // Reverting throws the copy away; the next call makes a fresh default one.
  EXPECT_EQ(GetSystemMenu(a, TRUE), nullptr);
  EXPECT_FALSE(IsMenu(ma));
  HMENU again = GetSystemMenu(a, FALSE);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(GetMenuItemCount(again), 7);
  EXPECT_FALSE(Grayed(again, SC_CLOSE));

  DestroyWindow(a);
  EXPECT_FALSE(IsMenu(again)) << "the copy goes with its window";
  EXPECT_TRUE(IsMenu(mb));
  DestroyWindow(b);
  DestroyWindow(plain);
}

// Opens the window menu with Alt+Space and reads each item's greying while it
// is open, then cancels it with Esc.
std::vector<bool> GreyingWhenOpened(HWND w) {
  std::vector<bool> grey;
  bool opened = false;
  HookGuard g([&](HWND, HMENU m) {
    opened = true;
    for (UINT id : {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE}) grey.push_back(Grayed(m, id));
    tav::InjectKeyStroke(VK_ESCAPE);
  });
  Activate(w);
  AltWith(VK_SPACE);
  PumpUntil([&] { return opened; });
  PumpUntil([] { return false; }, 50);
  return grey;
}

TEST(WindowMenu, ItemsAreGreyedToTheWindowsStateWhenItOpens) {
  const DWORD fixed = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  struct Case {
    const char* what;
    DWORD style;
    int show;
    std::vector<bool> grey;  // Restore, Move, Size, Minimize, Maximize, Close
  } cases[] = {
      {"fixed frame, no boxes", fixed, SW_SHOWNORMAL, {true, false, true, true, true, false}},
      {"sizeable, normal", WS_OVERLAPPEDWINDOW, SW_SHOWNORMAL, {true, false, false, false, false, false}},
      {"sizeable, maximised", WS_OVERLAPPEDWINDOW, SW_MAXIMIZE, {false, true, true, false, true, false}},
      {"sizeable, minimised", WS_OVERLAPPEDWINDOW, SW_MINIMIZE, {false, false, true, true, false, false}},
      {"minimise box only", fixed | WS_MINIMIZEBOX, SW_SHOWNORMAL, {true, false, true, false, true, false}},
  };
  for (const Case& c : cases) {
    Seen seen;
    HWND w = MakeWatched(c.style, seen);
    ShowWindow(w, c.show);
    EXPECT_EQ(GreyingWhenOpened(w), c.grey) << c.what;
    ASSERT_EQ(seen.initPopups.size(), 1u) << c.what;
    EXPECT_EQ(seen.initPopups[0].first, GetSystemMenu(w, FALSE));
    EXPECT_TRUE(seen.initPopups[0].second) << "WM_INITMENUPOPUP says it is the window menu";
    EXPECT_TRUE(seen.commands.empty() || seen.commands == std::vector<WPARAM>{SC_KEYMENU}) << "Esc chooses nothing";
    DestroyWindow(w);
  }
}

TEST(WindowMenu, TheStateGreyingLeavesWhatTheProgramGreyedOrDeleted) {
  Seen seen;
  HWND w = MakeWatched(WS_OVERLAPPEDWINDOW, seen);
  HMENU m = GetSystemMenu(w, FALSE);
  EnableMenuItem(m, SC_MINIMIZE, MF_BYCOMMAND | MF_GRAYED);
  DeleteMenu(m, SC_SIZE, MF_BYCOMMAND);

  ShowWindow(w, SW_MAXIMIZE);
  GreyingWhenOpened(w);
  EXPECT_TRUE(Grayed(m, SC_MOVE));
  ShowWindow(w, SW_RESTORE);
  std::vector<bool> grey = GreyingWhenOpened(w);
  ASSERT_EQ(grey.size(), 6u);
  EXPECT_FALSE(grey[1]) << "Move, greyed only while maximised, is back";
  EXPECT_TRUE(grey[3]) << "the program's greyed Minimize stays greyed";
  EXPECT_EQ(GetMenuState(m, SC_SIZE, MF_BYCOMMAND), static_cast<UINT>(-1)) << "the deleted Size stays deleted";
  DestroyWindow(w);
}

TEST(WindowMenu, AltSpaceOpensItAndTheChosenItemComesBackAsASystemCommand) {
  Seen seen;
  HWND w = MakeWatched(WS_OVERLAPPEDWINDOW, seen);
  HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 10, 80, 30, w);
  HWND popup = nullptr;
  HookGuard g([&](HWND p, HMENU) {
    popup = p;
    tav::InjectText(u"n");  // "Mi&nimize"
  });
  // Alt+Space in a focused child opens its top-level window's menu.
  SetActiveWindow(w);
  SetFocus(child);
  AltWith(VK_SPACE);
  ASSERT_TRUE(PumpUntil([&] { return IsIconic(w); }));
  EXPECT_NE(popup, nullptr);
  EXPECT_FALSE(IsWindow(popup)) << "the pop-up is gone";
  EXPECT_EQ(seen.commands, (std::vector<WPARAM>{SC_KEYMENU, SC_MINIMIZE}));
  DestroyWindow(w);
}

TEST(WindowMenu, ARightClickOnTheCaptionOpensItThereAndAClickChooses) {
  Seen seen;
  HWND w = MakeWatched(WS_OVERLAPPEDWINDOW, seen);
  Activate(w);
  RECT wr;
  GetWindowRect(w, &wr);
  POINT onCaption{wr.left + 100, wr.top + 12};
  ASSERT_EQ(SendMessageW(w, WM_NCHITTEST, 0, MAKELPARAM(onCaption.x, onCaption.y)), HTCAPTION);

  RECT popupRect{};
  int opened = 0;
  HookGuard g([&](HWND p, HMENU) {
    ++opened;
    GetWindowRect(p, &popupRect);
    // "Maximize", the fifth item: 2 pixels of border and 22 per item.
    tav::InjectClick(popupRect.left + 40, popupRect.top + 2 + 4 * 22 + 11);
  });
  tav::InjectClick(onCaption.x, onCaption.y, tav::MouseButton::Right);
  ASSERT_TRUE(PumpUntil([&] { return IsZoomed(w); }));
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(popupRect.left, onCaption.x) << "opens where the click was";
  EXPECT_EQ(popupRect.top, onCaption.y);
  EXPECT_EQ(seen.commands, std::vector<WPARAM>{SC_MAXIMIZE});

  // A right click in the client area opens no window menu.
  RECT cr;
  GetClientRect(w, &cr);
  POINT inside{cr.right / 2, cr.bottom / 2};
  ClientToScreen(w, &inside);
  tav::InjectClick(inside.x, inside.y, tav::MouseButton::Right);
  PumpUntil([] { return false; }, 50);
  EXPECT_EQ(opened, 1);
  DestroyWindow(w);
}

TEST(WindowMenu, AGreyedCloseItemStopsAltF4AndTheCloseCommand) {
  HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 120, 120, 300, 200);
  HMENU m = GetSystemMenu(w, FALSE);
  EnableMenuItem(m, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  Activate(w);
  AltWith(VK_F4);
  PumpUntil([] { return false; }, 50);
  EXPECT_TRUE(IsWindow(w)) << "Alt+F4 does nothing";
  SendMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(IsWindow(w));

  // Nor can the greyed item be chosen from the open menu.
  bool opened = false;
  {
    HookGuard g([&](HWND, HMENU) {
      opened = true;
      tav::InjectText(u"c");
      tav::InjectKeyStroke(VK_ESCAPE);
    });
    AltWith(VK_SPACE);
    PumpUntil([&] { return opened; });
    PumpUntil([] { return false; }, 50);
  }
  EXPECT_TRUE(opened);
  EXPECT_TRUE(IsWindow(w));

  EnableMenuItem(m, SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
  Activate(w);
  AltWith(VK_F4);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(w); })) << "enabled again, Alt+F4 closes";
}

}  // namespace
