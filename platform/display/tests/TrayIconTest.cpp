// Notification-area icons without a desktop: the table Shell_NotifyIcon keeps,
// its refusals, the callback messages of clicks, and the picture of an icon.
#include "../DisplayInternal.h"
#include "tav/display.h"
#include "tav/user.h"
#include "windows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The tests name this value as the icons' callback message, and Proc records only it, so other
// window messages never reach g_got.
constexpr UINT kTrayMsg = 0x273D;

// Filled by Proc while messages are pumped and shared by the whole process, so a test must clear
// it before the events it wants to count.
std::vector<MSG> g_got;

LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == kTrayMsg) {
    MSG msg{};
    msg.hwnd = h;
    msg.message = m;
    msg.wParam = w;
    msg.lParam = l;
    g_got.push_back(msg);
    return 0;
  }
  return DefWindowProcW(h, m, w, l);
}

// The static initialiser registers the class on the first call only, because a second registration
// under the same name would fail. Each call makes a new window, which the caller destroys.
HWND Owner() {
  static bool registered = [] {
    WNDCLASSW c{};
    c.lpfnWndProc = Proc;
    c.lpszClassName = u"TavTrayOwner";
    return RegisterClassW(&c) != 0;
  }();
  EXPECT_TRUE(registered);
  return CreateWindowExW(0, u"TavTrayOwner", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

// Window and id together name an icon. uFlags stays 0 here, so a test must set the flag of each
// field it wants taken over.
NOTIFYICONDATAW Data(HWND h, UINT id) {
  NOTIFYICONDATAW d{};
  d.cbSize = sizeof d;
  d.hWnd = h;
  d.uID = id;
  return d;
}

TEST(TrayIcon, AddModifyDeleteKeepTheTableAndRefuseWhatIsNotThere) {
  HWND h = Owner();
  NOTIFYICONDATAW d = Data(h, 7);
  d.uFlags = NIF_MESSAGE | NIF_TIP;
  d.uCallbackMessage = kTrayMsg;
  std::u16string tip = u"Tavrino";
  // The copy brings no terminator; the zeroes that Data left in szTip end the text.
  std::copy(tip.begin(), tip.end(), d.szTip);
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &d));
  EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &d)) << "the same icon twice";

  auto icons = tav::TrayIcons();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].tip, u"Tavrino");
  EXPECT_EQ(icons[0].callbackMessage, kTrayMsg);
  EXPECT_FALSE(icons[0].shown) << "no desktop tray in tests";

  // A tip that fills the whole field without an end is cut at the field.
  NOTIFYICONDATAW m = Data(h, 7);
  m.uFlags = NIF_TIP | NIF_STATE;
  std::fill(std::begin(m.szTip), std::end(m.szTip), u'x');
  m.dwState = NIS_HIDDEN;
  // The mask picks the state bits that the call may change, and dwState gives their new values, so
  // both need NIS_HIDDEN to hide the icon.
  m.dwStateMask = NIS_HIDDEN;
  ASSERT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &m));
  icons = tav::TrayIcons();
  EXPECT_EQ(icons[0].tip.size(), 128u);
  EXPECT_TRUE(icons[0].hidden);
  EXPECT_EQ(icons[0].callbackMessage, kTrayMsg) << "fields without their flag stay";

  // Id 8 was never added, so there is nothing to modify or delete even though the window is a
  // known owner.
  NOTIFYICONDATAW other = Data(h, 8);
  EXPECT_FALSE(Shell_NotifyIconW(NIM_MODIFY, &other));
  EXPECT_FALSE(Shell_NotifyIconW(NIM_DELETE, &other));
  EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, nullptr));
  NOTIFYICONDATAW small = Data(h, 9);
  small.cbSize = 8;
  EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &small));
  // The icon of d is still in the table, so this refusal comes from the unknown command alone.
  EXPECT_FALSE(Shell_NotifyIconW(99, &d));

  ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &d));
  EXPECT_TRUE(tav::TrayIcons().empty());
  EXPECT_FALSE(tav::TrayIconEvent(h, 7, WM_LBUTTONUP, POINT{1, 1}));
  DestroyWindow(h);
}

TEST(TrayIcon, ClicksPostTheCallbackInTheFormOfTheIconsVersion) {
  HWND h = Owner();
  NOTIFYICONDATAW d = Data(h, 3);
  d.uFlags = NIF_MESSAGE;
  d.uCallbackMessage = kTrayMsg;
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &d));

  struct Case {
    UINT version;
    UINT mouse;
    std::vector<std::pair<WPARAM, LPARAM>> want;
  };
  const POINT pt{1200, 1000};
  // Up to NOTIFYICON_VERSION, wParam is the icon id and lParam the mouse message. Version 4 packs
  // the point into wParam, here 0x03E804B0 for (1200, 1000), and puts the message in the low word
  // of lParam and the id in its high word.
  const Case cases[] = {
      {0, WM_LBUTTONUP, {{3, WM_LBUTTONUP}}},
      {0, WM_RBUTTONUP, {{3, WM_RBUTTONUP}}},
      {NOTIFYICON_VERSION, WM_LBUTTONUP, {{3, WM_LBUTTONUP}, {3, NIN_SELECT}}},
      {NOTIFYICON_VERSION, WM_RBUTTONUP, {{3, WM_RBUTTONUP}, {3, WM_CONTEXTMENU}}},
      {NOTIFYICON_VERSION_4,
       WM_LBUTTONDBLCLK,
       {{MAKEWPARAM(pt.x, pt.y), MAKELPARAM(WM_LBUTTONDBLCLK, 3)}}},
      {NOTIFYICON_VERSION_4,
       WM_RBUTTONUP,
       {{MAKEWPARAM(pt.x, pt.y), MAKELPARAM(WM_RBUTTONUP, 3)}, {MAKEWPARAM(pt.x, pt.y), MAKELPARAM(WM_CONTEXTMENU, 3)}}},
  };
  for (const Case& c : cases) {
    NOTIFYICONDATAW v = Data(h, 3);
    v.uVersion = c.version;
    // One icon runs through all the cases, so each must set its version before the click.
    ASSERT_TRUE(Shell_NotifyIconW(NIM_SETVERSION, &v));
    g_got.clear();
    ASSERT_TRUE(tav::TrayIconEvent(h, 3, c.mouse, pt));
    // The callbacks are posted, not sent: g_got stays empty until the queue is pumped.
    tav::PumpPendingMessages();
    ASSERT_EQ(g_got.size(), c.want.size()) << "version " << c.version << " message " << c.mouse;
    for (size_t i = 0; i < c.want.size(); ++i) {
      EXPECT_EQ(g_got[i].wParam, c.want[i].first) << "version " << c.version << " #" << i;
      EXPECT_EQ(g_got[i].lParam, c.want[i].second) << "version " << c.version << " #" << i;
    }
  }
  ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &d));
  DestroyWindow(h);
}

TEST(TrayIcon, PictureOfAMaskedIconIsClearWhereTheMaskIsSet) {
  // 16 x 16: a red square of 8 x 8 in the top-left corner, the rest masked out.
  HDC screen = GetDC(nullptr);
  HBITMAP color = CreateCompatibleBitmap(screen, 16, 16);
  HBITMAP mask = CreateBitmap(16, 16, 1, 1, nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, color);
  RECT all{0, 0, 16, 16}, part{0, 0, 8, 8};
  HBRUSH black = CreateSolidBrush(RGB(0, 0, 0)), red = CreateSolidBrush(RGB(255, 0, 0)),
         white = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(dc, &all, black);
  FillRect(dc, &part, red);
  SelectObject(dc, mask);
  // A set (white) mask bit means transparent and a clear (black) one opaque, so the black square
  // uncovers the red one.
  FillRect(dc, &all, white);
  FillRect(dc, &part, black);
  SelectObject(dc, old);
  ICONINFO ii{};
  ii.fIcon = TRUE;
  ii.hbmColor = color;
  ii.hbmMask = mask;
  HICON icon = CreateIconIndirect(&ii);
  ASSERT_TRUE(icon);

  tav::display::TrayPicture p = tav::display::IconPicture(icon);
  ASSERT_EQ(p.width, 16);
  ASSERT_EQ(p.height, 16);
  EXPECT_EQ(p.pixels[2 * 16 + 2], 0xFFFF0000u);
  EXPECT_EQ(p.pixels[12 * 16 + 12] >> 24, 0u);
  EXPECT_TRUE(tav::display::IconPicture(nullptr).pixels.empty());

  // CreateIconIndirect copies both bitmaps, so the test still owns them and deletes them apart
  // from the icon.
  DestroyIcon(icon);
  for (HGDIOBJ o : {HGDIOBJ(color), HGDIOBJ(mask), HGDIOBJ(black), HGDIOBJ(red), HGDIOBJ(white)}) DeleteObject(o);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
}

}  // namespace
