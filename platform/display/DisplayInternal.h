// Shared between the display back ends: the notification-area icons the
// process has, and how a back end that can show them hears of changes.
#pragma once

#include "tav/display.h"
#include "win/types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tav::display {

// An icon's picture: straight (not premultiplied) 0xAARRGGBB pixels.
struct TrayPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

// The picture of an icon as DrawIconEx draws it; empty for a null or bad icon.
TrayPicture IconPicture(HICON icon);

class TraySink {
 public:
  virtual ~TraySink() = default;
  // An icon was added or changed (hidden ones included).
  virtual void TrayIconSet(const TrayIconInfo& info, const TrayPicture& picture) = 0;
  virtual void TrayIconRemoved(HWND hwnd, UINT id) = 0;
};

// The sink gets every icon there is at once, then every change. Null: none.
void SetTraySink(TraySink* sink);
// The sink reports whether a desktop tray shows the icon.
void SetTrayIconShown(HWND hwnd, UINT id, bool shown);

}  // namespace tav::display

namespace tav::display {

// The Windows virtual-key code of an X key symbol (the symbol of the key's
// first level, so that Shift+1 is still VK '1'); 0 for keys without one.
UINT VirtualKeyOfKeysym(unsigned long keysym);
// UTF-8 as UTF-16 and back; malformed bytes become U+FFFD.
std::u16string Utf16FromUtf8(const std::string& s);
std::string Utf8FromUtf16(const std::u16string& s);

}  // namespace tav::display
