// Key symbols of X as the virtual-key codes of Windows, and the UTF-8 the X
// input method and selections speak.
#include "DisplayInternal.h"
#include "win/user.h"

#include <X11/keysym.h>

namespace tav::display {

UINT VirtualKeyOfKeysym(unsigned long ks) {
  if (ks >= XK_a && ks <= XK_z) return static_cast<UINT>('A' + (ks - XK_a));
  if (ks >= XK_A && ks <= XK_Z) return static_cast<UINT>('A' + (ks - XK_A));
  if (ks >= XK_0 && ks <= XK_9) return static_cast<UINT>('0' + (ks - XK_0));
  if (ks >= XK_F1 && ks <= XK_F24) return static_cast<UINT>(VK_F1 + (ks - XK_F1));
  if (ks >= XK_KP_0 && ks <= XK_KP_9) return static_cast<UINT>(VK_NUMPAD0 + (ks - XK_KP_0));
  struct Pair {
    unsigned long ks;
    UINT vk;
  };
  static const Pair kTable[] = {
      {XK_BackSpace, VK_BACK},     {XK_Tab, VK_TAB},           {XK_ISO_Left_Tab, VK_TAB},
      {XK_Return, VK_RETURN},      {XK_KP_Enter, VK_RETURN},   {XK_Escape, VK_ESCAPE},
      {XK_space, VK_SPACE},        {XK_KP_Space, VK_SPACE},    {XK_Pause, VK_PAUSE},
      {XK_Caps_Lock, VK_CAPITAL},  {XK_Num_Lock, VK_NUMLOCK},  {XK_Scroll_Lock, VK_SCROLL},
      {XK_Prior, VK_PRIOR},        {XK_Next, VK_NEXT},         {XK_End, VK_END},
      {XK_Home, VK_HOME},          {XK_Left, VK_LEFT},         {XK_Up, VK_UP},
      {XK_Right, VK_RIGHT},        {XK_Down, VK_DOWN},         {XK_KP_Prior, VK_PRIOR},
      {XK_KP_Next, VK_NEXT},       {XK_KP_End, VK_END},        {XK_KP_Home, VK_HOME},
      {XK_KP_Left, VK_LEFT},       {XK_KP_Up, VK_UP},          {XK_KP_Right, VK_RIGHT},
      {XK_KP_Down, VK_DOWN},       {XK_KP_Insert, VK_INSERT},  {XK_KP_Delete, VK_DELETE},
      {XK_Select, VK_SELECT},      {XK_Print, VK_SNAPSHOT},    {XK_Insert, VK_INSERT},
      {XK_Delete, VK_DELETE},      {XK_Help, VK_HELP},         {XK_Clear, VK_CLEAR},
      {XK_KP_Begin, VK_CLEAR},     {XK_Super_L, VK_LWIN},      {XK_Super_R, VK_RWIN},
      {XK_Menu, VK_APPS},          {XK_KP_Multiply, VK_MULTIPLY}, {XK_KP_Add, VK_ADD},
      {XK_KP_Subtract, VK_SUBTRACT}, {XK_KP_Decimal, VK_DECIMAL}, {XK_KP_Separator, VK_DECIMAL},
      {XK_KP_Divide, VK_DIVIDE},
      // Messages name the generic modifier keys, as on Windows.
      {XK_Shift_L, VK_SHIFT},      {XK_Shift_R, VK_SHIFT},     {XK_Control_L, VK_CONTROL},
      {XK_Control_R, VK_CONTROL},  {XK_Alt_L, VK_MENU},        {XK_Alt_R, VK_MENU},
      {XK_Meta_L, VK_MENU},        {XK_Meta_R, VK_MENU},       {XK_ISO_Level3_Shift, VK_MENU},
      // The punctuation keys of a US keyboard.
      {XK_semicolon, VK_OEM_1},    {XK_equal, VK_OEM_PLUS},    {XK_comma, VK_OEM_COMMA},
      {XK_minus, VK_OEM_MINUS},    {XK_period, VK_OEM_PERIOD}, {XK_slash, VK_OEM_2},
      {XK_grave, 0xC0},            {XK_bracketleft, 0xDB},     {XK_backslash, 0xDC},
      {XK_bracketright, 0xDD},     {XK_apostrophe, 0xDE},      {XK_less, 0xE2},
  };
  for (const Pair& p : kTable)
    if (p.ks == ks) return p.vk;
  return 0;
}

std::u16string Utf16FromUtf8(const std::string& s) {
  std::u16string out;
  size_t i = 0, n = s.size();
  auto cont = [&](size_t k) { return k < n && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; };
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp = 0xFFFD;
    size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if (c >= 0xC2 && c < 0xE0 && cont(i + 1)) {
      cp = ((c & 0x1Fu) << 6) | (s[i + 1] & 0x3F);
      len = 2;
    } else if (c >= 0xE0 && c < 0xF0 && cont(i + 1) && cont(i + 2)) {
      cp = ((c & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3F);
      len = 3;
      if (cp < 0x800 || (cp >= 0xD800 && cp < 0xE000)) cp = 0xFFFD;
    } else if (c >= 0xF0 && c < 0xF5 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
      cp = ((c & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) | (s[i + 3] & 0x3F);
      len = 4;
      if (cp < 0x10000 || cp > 0x10FFFF) cp = 0xFFFD;
    }
    i += len;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string Utf8FromUtf16(const std::u16string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t cp = s[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp < 0xE000) {
      cp = 0xFFFD;  // a lone surrogate
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

}  // namespace tav::display
