// Keys and text as the X back end hands them to the window manager: key
// symbols as virtual keys, UTF-8 both ways, and keys whose characters come
// from the input method rather than from TranslateMessage.
#include "../DisplayInternal.h"
#include "tav/user.h"
#include "windows.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace {

TEST(X11Keys, KeySymbolsGiveTheVirtualKeysOfWindows) {
  struct Case {
    unsigned long ks;
    UINT vk;
  };
  const Case cases[] = {
      {XK_a, 'A'},           {XK_Z, 'Z'},          {XK_0, '0'},          {XK_9, '9'},
      {XK_F1, VK_F1},        {XK_F12, VK_F12},     {XK_Return, VK_RETURN}, {XK_KP_Enter, VK_RETURN},
      {XK_Escape, VK_ESCAPE}, {XK_BackSpace, VK_BACK}, {XK_ISO_Left_Tab, VK_TAB}, {XK_Left, VK_LEFT},
      {XK_KP_Left, VK_LEFT}, {XK_KP_5, VK_NUMPAD0 + 5}, {XK_Delete, VK_DELETE}, {XK_Shift_R, VK_SHIFT},
      {XK_Control_L, VK_CONTROL}, {XK_Alt_R, VK_MENU}, {XK_minus, VK_OEM_MINUS}, {XK_comma, VK_OEM_COMMA},
      {XK_eacute, 0},        {XK_VoidSymbol, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(tav::display::VirtualKeyOfKeysym(c.ks), c.vk) << std::hex << c.ks;
}

TEST(X11Keys, Utf8AndUtf16RoundTripAndMalformedBytesBecomeReplacements) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  };
  const Case cases[] = {
      {"abc", u"abc"},
      {"\xC3\xA9", u"\u00E9"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tav::display::Utf16FromUtf8(c.utf8), c.utf16);
    EXPECT_EQ(tav::display::Utf8FromUtf16(c.utf16), c.utf8);
  }
  // Truncated, overlong, surrogate and stray bytes.
  EXPECT_EQ(tav::display::Utf16FromUtf8("a\xC3"), u"a\uFFFD");
  EXPECT_EQ(tav::display::Utf16FromUtf8("\xC0\xAF"), u"\uFFFD\uFFFD");
  EXPECT_EQ(tav::display::Utf16FromUtf8("\xED\xA0\x80"), u"\uFFFD");
  EXPECT_EQ(tav::display::Utf16FromUtf8("\x80z"), u"\uFFFDz");
  EXPECT_EQ(tav::display::Utf8FromUtf16(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
}

std::u16string g_chars;
std::vector<UINT> g_keys;

LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_CHAR) g_chars += static_cast<char16_t>(w);
  if (m == WM_KEYDOWN || m == WM_KEYUP) g_keys.push_back(static_cast<UINT>(w));
  return DefWindowProcW(h, m, w, l);
}

TEST(X11Keys, KeysWithTextFromTheInputMethodGiveOnlyThoseCharacters) {
  WNDCLASSW c{};
  c.lpfnWndProc = Proc;
  c.lpszClassName = u"TavKeyTarget";
  ASSERT_TRUE(RegisterClassW(&c));
  HWND h = CreateWindowExW(0, u"TavKeyTarget", u"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                           nullptr);
  ASSERT_TRUE(h);
  SetActiveWindow(h);
  SetFocus(h);
  tav::PumpPendingMessages();
  g_chars.clear();
  g_keys.clear();

  // The key E on a layout where the input method makes it an e acute.
  tav::InjectKey('E', true, true);
  tav::InjectText(u"\u00E9");
  tav::InjectKey('E', false);
  // Enter goes the usual way: TranslateMessage makes its character.
  tav::InjectKey(VK_RETURN, true);
  tav::InjectKey(VK_RETURN, false);
  tav::PumpPendingMessages();

  EXPECT_EQ(g_chars, u"\u00E9\r");
  EXPECT_EQ(g_keys, (std::vector<UINT>{'E', 'E', VK_RETURN, VK_RETURN}));
  DestroyWindow(h);
}

}  // namespace
