// The notification-area icons of the process (Shell_NotifyIcon). The table is
// kept here whatever the back end; a back end with a desktop tray shows the
// icons through its sink.
#include "DisplayInternal.h"
#include "tav/surface.h"
#include "tav/user.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/shell.h"
#include "win/user.h"

#include <algorithm>
#include <mutex>

namespace {

struct Entry {
  tav::TrayIconInfo info;
  tav::display::TrayPicture picture;
};

// The mutex guards the icons and the sink pointer. Sink methods are called after it is released,
// on copies taken while it was held.
struct TrayTable {
  std::mutex m;
  std::vector<Entry> icons;
  tav::display::TraySink* sink = nullptr;
};

// The table is allocated once and not freed, so calls made while the process exits still find it.
TrayTable& T() {
  static auto* t = new TrayTable;
  return *t;
}

// The caller holds the table's mutex. The pointer goes into the vector and is valid until an icon
// is added or erased.
Entry* Find(TrayTable& t, HWND hwnd, UINT id) {
  for (auto& e : t.icons)
    if (e.info.hwnd == hwnd && e.info.id == id) return &e;
  return nullptr;
}

// Stops at the terminator or after max characters, so an array filled to the end without a
// terminator is not read past its end.
std::u16string Bounded(const WCHAR* s, size_t max) {
  size_t n = 0;
  while (n < max && s[n]) ++n;
  return std::u16string(s, n);
}

}  // namespace

namespace tav::display {

TrayPicture IconPicture(HICON icon) {
  TrayPicture p;
  ICONINFO ii{};
  if (!icon || !GetIconInfo(icon, &ii)) return p;
  BITMAP bm{};
  HBITMAP size = ii.hbmColor ? ii.hbmColor : ii.hbmMask;
  bool ok = size && GetObjectW(size, sizeof bm, &bm) == sizeof bm;
  int w = ok ? bm.bmWidth : 0, h = ok ? bm.bmHeight : 0;
  if (!ii.hbmColor) h /= 2;  // a monochrome icon keeps AND and XOR masks stacked
  // GetIconInfo hands out copies of both bitmaps that the caller owns; without these deletes each
  // call would leak them.
  if (ii.hbmColor) DeleteObject(ii.hbmColor);
  if (ii.hbmMask) DeleteObject(ii.hbmMask);
  // An icon whose size could not be read has width and height 0 here and gives the empty picture,
  // as does one larger than 256 pixels on a side.
  if (w <= 0 || h <= 0 || w > 256 || h > 256) return p;
  // Drawn once on black and once on white: the difference gives the alpha
  // whatever the icon is made of (mask, colour key or alpha channel).
  uint32_t* px[2] = {nullptr, nullptr};
  HBITMAP bmp[2] = {nullptr, nullptr};
  HDC dc = CreateCompatibleDC(nullptr);
  for (int i = 0; i < 2; ++i) {
    bmp[i] = CreateBitmap(w, h, 1, 32, nullptr);
    if (!bmp[i]) continue;
    HGDIOBJ old = SelectObject(dc, bmp[i]);
    RECT r{0, 0, w, h};
    HBRUSH b = CreateSolidBrush(i ? RGB(255, 255, 255) : RGB(0, 0, 0));
    FillRect(dc, &r, b);
    DeleteObject(b);
    DrawIconEx(dc, 0, 0, icon, w, h, 0, nullptr, DI_NORMAL);
    // The bitmap is taken out of the DC before its pixels are read and before it is deleted below;
    // a bitmap still selected cannot be deleted.
    SelectObject(dc, old);
    if (Surface* s = SurfaceOfBitmap(bmp[i])) px[i] = s->Row(0);
  }
  if (px[0] && px[1]) {
    Surface* sb = SurfaceOfBitmap(bmp[0]);
    Surface* sw = SurfaceOfBitmap(bmp[1]);
    p.width = w;
    p.height = h;
    p.pixels.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint32_t b = sb->At(x, y), wh = sw->At(x, y);
        // alpha from the green channel's difference; colour from the black draw
        int diff = static_cast<int>((wh >> 8) & 0xFF) - static_cast<int>((b >> 8) & 0xFF);
        // Half-transparent white gives 128 on black and 255 on white: the difference is 127, so
        // alpha is 128. A clear pixel differs by 255 and gets alpha 0, an opaque one by 0 and gets
        // 255.
        unsigned a = static_cast<unsigned>(255 - std::clamp(diff, 0, 255));
        uint32_t c = 0;
        if (a) {
          for (int shift = 0; shift < 24; shift += 8) {
            unsigned v = (b >> shift) & 0xFF;
            // Undoes the blend with black, rounded: 128 at alpha 128 gives (32640 + 64) / 128 =
            // 255. The cap holds results that rounding or an uneven draw would push beyond 255.
            c |= std::min(255u, (v * 255 + a / 2) / a) << shift;
          }
        }
        p.pixels[static_cast<size_t>(y) * w + x] = (a << 24) | c;
      }
  }
  for (HBITMAP b : bmp)
    if (b) DeleteObject(b);
  DeleteDC(dc);
  return p;
}

// A null sink means that nothing can display the icons any more, so their shown flags are cleared.
// A new sink gets the present icons from a copy.
void SetTraySink(TraySink* sink) {
  auto& t = T();
  std::vector<Entry> now;
  {
    std::lock_guard<std::mutex> l(t.m);
    t.sink = sink;
    if (!sink)
      for (auto& e : t.icons) e.info.shown = false;
    now = t.icons;
  }
  // Called without the table's mutex. A sink may take its own mutex here and, holding that one,
  // call SetTrayIconShown, which takes the table's; calling under the lock could deadlock the two.
  if (sink)
    for (auto& e : now) sink->TrayIconSet(e.info, e.picture);
}

void SetTrayIconShown(HWND hwnd, UINT id, bool shown) {
  auto& t = T();
  std::lock_guard<std::mutex> l(t.m);
  if (Entry* e = Find(t, hwnd, id)) e->info.shown = shown;
}

}  // namespace tav::display

std::vector<tav::TrayIconInfo> tav::TrayIcons() {
  auto& t = T();
  std::lock_guard<std::mutex> l(t.m);
  std::vector<TrayIconInfo> out;
  for (auto& e : t.icons) out.push_back(e.info);
  return out;
}

// False means that there is no such icon. An icon without a callback message, or whose window is
// gone, still returns true, with nothing posted.
bool tav::TrayIconEvent(HWND hwnd, UINT id, UINT mouseMessage, POINT pt) {
  TrayIconInfo info;
  {
    auto& t = T();
    std::lock_guard<std::mutex> l(t.m);
    Entry* e = Find(t, hwnd, id);
    if (!e) return false;
    info = e->info;
  }
  if (!info.callbackMessage || !IsWindow(hwnd)) return true;
  // From version 4 on, wParam carries the pointer position and lParam the message in its low word
  // and the icon id in its high word, so 16 bits of the id get through. Earlier versions get the
  // id in wParam and the bare message in lParam.
  auto post = [&](UINT msg) {
    if (info.version >= NOTIFYICON_VERSION_4)
      PostMessageW(hwnd, info.callbackMessage, MAKEWPARAM(pt.x, pt.y), MAKELPARAM(msg, id));
    else
      PostMessageW(hwnd, info.callbackMessage, id, static_cast<LPARAM>(msg));
  };
  post(mouseMessage);
  // Newer versions also get the selection and the context-menu request.
  if (info.version >= NOTIFYICON_VERSION) {
    if (mouseMessage == WM_LBUTTONUP) post(NIN_SELECT);
    if (mouseMessage == WM_RBUTTONUP) post(WM_CONTEXTMENU);
  }
  return true;
}

extern "C" BOOL Shell_NotifyIconW(DWORD message, PNOTIFYICONDATAW d) {
  // A structure that ends right after the tip is accepted. A null window passes this check; a
  // window handle that is not valid does not.
  if (!d || d->cbSize < offsetof(NOTIFYICONDATAW, szTip) + sizeof d->szTip || (d->hWnd && !IsWindow(d->hWnd))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The state and version fields lie behind the tip, so they are read only when the caller's
  // structure has its full size.
  bool full = d->cbSize >= sizeof(NOTIFYICONDATAW);
  auto& t = T();
  tav::display::TraySink* sink;
  Entry copy;
  bool removed = false;
  // The picture is drawn outside the table's lock: drawing takes the GDI's.
  tav::display::TrayPicture picture;
  if ((message == NIM_ADD || message == NIM_MODIFY) && (d->uFlags & NIF_ICON))
    picture = tav::display::IconPicture(d->hIcon);
  {
    std::lock_guard<std::mutex> l(t.m);
    Entry* e = Find(t, d->hWnd, d->uID);
    switch (message) {
      case NIM_ADD:
        if (e) {
          SetLastError(ERROR_INVALID_PARAMETER);
          return FALSE;
        }
        // Adding to the vector may move its entries, so e is taken afresh. The case then falls
        // into NIM_MODIFY, which fills in the fields flagged as present.
        t.icons.push_back(Entry{});
        e = &t.icons.back();
        e->info.hwnd = d->hWnd;
        e->info.id = d->uID;
        [[fallthrough]];
      case NIM_MODIFY:
        if (!e) {
          SetLastError(ERROR_INVALID_PARAMETER);
          return FALSE;
        }
        if (d->uFlags & NIF_MESSAGE) e->info.callbackMessage = d->uCallbackMessage;
        if (d->uFlags & NIF_ICON) {
          e->info.icon = d->hIcon;
          e->picture = std::move(picture);
        }
        if (d->uFlags & NIF_TIP) e->info.tip = Bounded(d->szTip, 128);
        if ((d->uFlags & NIF_STATE) && full && (d->dwStateMask & NIS_HIDDEN))
          e->info.hidden = (d->dwState & NIS_HIDDEN) != 0;
        break;
      case NIM_DELETE:
        if (!e) {
          SetLastError(ERROR_INVALID_PARAMETER);
          return FALSE;
        }
        // Copied before the erase, since the sink still needs the window and id to know which icon
        // went.
        copy = *e;
        t.icons.erase(t.icons.begin() + (e - t.icons.data()));
        removed = true;
        break;
      case NIM_SETVERSION:
        if (!e || !full) {
          SetLastError(ERROR_INVALID_PARAMETER);
          return FALSE;
        }
        e->info.version = d->uVersion;
        // Returns before the sink is called: the version changes how events are posted, not what
        // is displayed.
        return TRUE;
      case NIM_SETFOCUS:
        return e ? TRUE : FALSE;
      default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!removed) copy = *e;
    sink = t.sink;
  }
  if (sink) {
    if (removed) sink->TrayIconRemoved(copy.info.hwnd, copy.info.id);
    else sink->TrayIconSet(copy.info, copy.picture);
  }
  return TRUE;
}
