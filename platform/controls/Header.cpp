// The "SysHeader32" class: column headers with text, bitmaps and images,
// sort arrows, an order of display, divider tracking and custom draw.
#include "ControlsInternal.h"
#include "tav/controls.h"

#include <algorithm>
#include <numeric>

namespace tav::controls {
namespace {

constexpr int kDividerGrip = 4;

struct HItem {
  u16 text;
  bool callbackText = false;
  int width = 50;
  int fmt = HDF_LEFT | HDF_STRING;
  LPARAM lParam = 0;
  HBITMAP bitmap = nullptr;
  COLORREF bitmapKey = CLR_NONE;  // colour of the bitmap left transparent
  int image = -1;
};

struct Header {
  std::vector<HItem> items;
  std::vector<int> order;  // indexes in display order
  HIMAGELIST images = nullptr;
  int pressed = -1;
  int tracking = -1;     // index whose divider is dragged
  int trackStartX = 0, trackStartWidth = 0;
  bool pressInside = false;
  int hot = -1;
};

Header* H(HWND h) { return StateOf<Header>(h); }
int Count(Header* s) { return static_cast<int>(s->items.size()); }

// Left edge of item index i, in display order.
RECT ItemRect(HWND h, Header* s, int index) {
  RECT rc;
  GetClientRect(h, &rc);
  int x = 0;
  for (int i : s->order) {
    int w = s->items[static_cast<size_t>(i)].width;
    if (i == index) return RECT{x, 0, x + w, rc.bottom};
    x += w;
  }
  return RECT{0, 0, 0, 0};
}

struct Hit {
  int item = -1;
  UINT flags = HHT_NOWHERE;
};

Hit HitTest(HWND h, Header* s, POINT p) {
  Hit hit;
  RECT rc;
  GetClientRect(h, &rc);
  if (p.y < 0) hit.flags = HHT_ABOVE;
  else if (p.y >= rc.bottom) hit.flags = HHT_BELOW;
  if (p.x < 0) hit.flags |= HHT_TOLEFT;
  if (hit.flags != HHT_NOWHERE) return hit;
  int x = 0;
  for (size_t k = 0; k < s->order.size(); ++k) {
    int i = s->order[k];
    int w = s->items[static_cast<size_t>(i)].width;
    int right = x + w;
    // The grip of a divider reaches a little into both columns.
    if (p.x >= right - kDividerGrip && p.x < right + kDividerGrip) {
      bool nextZero = false;
      if (p.x >= right && k + 1 < s->order.size())
        nextZero = s->items[static_cast<size_t>(s->order[k + 1])].width == 0;
      hit.item = i;
      hit.flags = nextZero ? HHT_ONDIVOPEN : HHT_ONDIVIDER;
      return hit;
    }
    if (p.x >= x && p.x < right) {
      hit.item = i;
      hit.flags = HHT_ONHEADER;
      return hit;
    }
    x = right;
  }
  hit.flags = HHT_TORIGHT | HHT_NOWHERE;
  return hit;
}

LRESULT NotifyItem(HWND h, UINT code, int item, int button, HDITEMW* info) {
  NMHEADERW nm{};
  nm.iItem = item;
  nm.iButton = button;
  nm.pitem = info;
  return NotifyParent(h, code, &nm.hdr);
}

u16 TextOf(HWND h, Header* s, int i) {
  HItem& it = s->items[static_cast<size_t>(i)];
  if (!it.callbackText) return it.text;
  return u16();
}

void DrawItem(HWND h, Header* s, HDC dc, int i, RECT r, bool pressed) {
  HItem& it = s->items[static_cast<size_t>(i)];
  FillSolid(dc, r, pressed ? GetSysColor(COLOR_3DLIGHT) : GetSysColor(COLOR_BTNFACE));
  FillSolid(dc, RECT{r.right - 1, r.top + 2, r.right, r.bottom - 2}, GetSysColor(COLOR_BTNSHADOW));
  FillSolid(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, GetSysColor(COLOR_BTNSHADOW));
  if (it.fmt & HDF_OWNERDRAW) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_HEADER;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
    dis.itemID = static_cast<UINT>(i);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = pressed ? ODS_SELECTED : 0;
    dis.hwndItem = h;
    dis.hDC = dc;
    dis.rcItem = r;
    dis.itemData = static_cast<ULONG_PTR>(it.lParam);
    if (HWND p = GetParent(h)) SendMessageW(p, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  RECT tr{r.left + 6, r.top, r.right - 6, r.bottom};
  if (pressed) OffsetRect(&tr, 1, 1);
  bool sort = it.fmt & (HDF_SORTUP | HDF_SORTDOWN);
  if (sort) tr.right -= 12;
  if ((it.fmt & HDF_IMAGE) && s->images && it.image >= 0) {
    int cx = 0, cy = 0;
    ImageList_GetIconSize(s->images, &cx, &cy);
    ImageList_Draw(s->images, it.image, dc, tr.left, (tr.top + tr.bottom - cy) / 2, ILD_TRANSPARENT);
    tr.left += cx + 3;
  }
  if ((it.fmt & HDF_BITMAP) && it.bitmap) {
    BITMAP bm{};
    if (GetObjectW(it.bitmap, sizeof bm, &bm)) {
      HDC mem = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(mem, it.bitmap);
      int x = (it.fmt & HDF_BITMAP_ON_RIGHT) ? tr.right - bm.bmWidth : tr.left;
      int y = (tr.top + tr.bottom - bm.bmHeight) / 2;
      if (it.bitmapKey != CLR_NONE)
        TransparentBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, bm.bmWidth, bm.bmHeight, it.bitmapKey);
      else
        BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
      SelectObject(mem, old);
      DeleteDC(mem);
      if (it.fmt & HDF_BITMAP_ON_RIGHT) tr.right -= bm.bmWidth + 3;
      else tr.left += bm.bmWidth + 3;
    }
  }
  if (it.fmt & HDF_STRING || !(it.fmt & (HDF_BITMAP | HDF_IMAGE))) {
    UINT fmt = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
    switch (it.fmt & HDF_JUSTIFYMASK) {
      case HDF_RIGHT: fmt |= DT_RIGHT; break;
      case HDF_CENTER: fmt |= DT_CENTER; break;
    }
    DrawTextIn(dc, TextOf(h, s, i), tr, fmt, GetSysColor(COLOR_BTNTEXT));
  }
  if (sort) DrawArrow(dc, r.right - 12, (r.top + r.bottom) / 2, it.fmt & HDF_SORTUP, GetSysColor(COLOR_BTNSHADOW));
}

void Paint(HWND h, HDC target) {
  Header* s = H(h);
  RECT rc;
  GetClientRect(h, &rc);
  PaintBuffer buf(target, rc);
  HDC dc = buf.dc();
  FillSolid(dc, rc, GetSysColor(COLOR_BTNFACE));
  HGDIOBJ oldFont = SelectObject(dc, ControlFont(h));
  NMCUSTOMDRAW cd{};
  cd.dwDrawStage = CDDS_PREPAINT;
  cd.hdc = dc;
  cd.rc = rc;
  LRESULT want = NotifyParent(h, NM_CUSTOMDRAW, &cd.hdr);
  if (!(want & CDRF_SKIPDEFAULT)) {
    for (int i : s->order) {
      RECT r = ItemRect(h, s, i);
      if (r.right <= r.left) continue;
      LRESULT itemWant = CDRF_DODEFAULT;
      if (want & CDRF_NOTIFYITEMDRAW) {
        NMCUSTOMDRAW ic{};
        ic.dwDrawStage = CDDS_ITEMPREPAINT;
        ic.hdc = dc;
        ic.rc = r;
        ic.dwItemSpec = static_cast<DWORD_PTR>(i);
        ic.uItemState = i == s->pressed ? CDIS_SELECTED : 0;
        ic.lItemlParam = s->items[static_cast<size_t>(i)].lParam;
        itemWant = NotifyParent(h, NM_CUSTOMDRAW, &ic.hdr);
      }
      if (!(itemWant & CDRF_SKIPDEFAULT)) DrawItem(h, s, dc, i, r, i == s->pressed && s->pressInside);
      if (itemWant & CDRF_NOTIFYPOSTPAINT) {
        NMCUSTOMDRAW ic{};
        ic.dwDrawStage = CDDS_ITEMPOSTPAINT;
        ic.hdc = dc;
        ic.rc = r;
        ic.dwItemSpec = static_cast<DWORD_PTR>(i);
        NotifyParent(h, NM_CUSTOMDRAW, &ic.hdr);
      }
    }
  }
  if (want & CDRF_NOTIFYPOSTPAINT) {
    cd.dwDrawStage = CDDS_POSTPAINT;
    NotifyParent(h, NM_CUSTOMDRAW, &cd.hdr);
  }
  SelectObject(dc, oldFont);
}

void FillInfo(Header* s, int i, HDITEMW* out) {
  HItem& it = s->items[static_cast<size_t>(i)];
  UINT m = out->mask;
  if (m & HDI_WIDTH) out->cxy = it.width;
  if (m & HDI_FORMAT) out->fmt = it.fmt;
  if (m & HDI_LPARAM) out->lParam = it.lParam;
  if (m & HDI_BITMAP) out->hbm = it.bitmap;
  if (m & HDI_IMAGE) out->iImage = it.image;
  if (m & HDI_ORDER) out->iOrder = static_cast<int>(std::find(s->order.begin(), s->order.end(), i) - s->order.begin());
  if ((m & HDI_TEXT) && out->pszText && out->cchTextMax > 0) {
    int n = std::min(out->cchTextMax - 1, static_cast<int>(it.text.size()));
    std::copy_n(it.text.data(), n, out->pszText);
    out->pszText[n] = 0;
  }
}

void Apply(Header* s, int i, const HDITEMW* in) {
  HItem& it = s->items[static_cast<size_t>(i)];
  UINT m = in->mask;
  if (m & HDI_WIDTH) it.width = std::max(0, in->cxy);
  if (m & HDI_FORMAT) it.fmt = in->fmt;
  if (m & HDI_LPARAM) it.lParam = in->lParam;
  if (m & HDI_BITMAP) it.bitmap = in->hbm;
  if (m & HDI_IMAGE) it.image = in->iImage;
  if (m & HDI_TEXT) {
    it.callbackText = in->pszText == LPSTR_TEXTCALLBACKW;
    it.text = (in->pszText && !it.callbackText) ? u16(in->pszText) : u16();
  }
  if (m & HDI_ORDER) {
    auto pos = std::find(s->order.begin(), s->order.end(), i);
    if (pos != s->order.end()) s->order.erase(pos);
    int at = std::clamp(in->iOrder, 0, static_cast<int>(s->order.size()));
    s->order.insert(s->order.begin() + at, i);
  }
}

// Sets the width through HDN_ITEMCHANGING/HDN_ITEMCHANGED, as user changes do.
void UserSetWidth(HWND h, Header* s, int i, int width) {
  HDITEMW info{};
  info.mask = HDI_WIDTH;
  info.cxy = std::max(0, width);
  if (NotifyItem(h, HDN_ITEMCHANGINGW, i, 0, &info)) return;
  if (!IsWindow(h)) return;
  s->items[static_cast<size_t>(i)].width = info.cxy;
  InvalidateRect(h, nullptr, FALSE);
  NotifyItem(h, HDN_ITEMCHANGEDW, i, 0, &info);
}

LRESULT CALLBACK HeaderProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  Header* s = H(h);
  if (!s && msg != WM_NCCREATE) return DefWindowProcW(h, msg, w, l);
  switch (msg) {
    case WM_NCCREATE: Attach<Header>(h); break;
    case WM_NCDESTROY: Detach<Header>(h); break;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: return PaintMessage(h, msg, w, Paint);
    case WM_SETFONT:
      DefWindowProcW(h, msg, w, l);
      if (l) InvalidateRect(h, nullptr, FALSE);
      return 0;
    case HDM_GETITEMCOUNT: return Count(s);
    case HDM_INSERTITEMW: {
      auto* in = reinterpret_cast<const HDITEMW*>(l);
      if (!in) return -1;
      int at = std::clamp(static_cast<int>(w), 0, Count(s));
      s->items.insert(s->items.begin() + at, HItem{});
      for (int& o : s->order)
        if (o >= at) ++o;
      HDITEMW copy = *in;
      copy.mask &= ~HDI_ORDER;
      Apply(s, at, &copy);
      int ord = (in->mask & HDI_ORDER) ? std::clamp(in->iOrder, 0, static_cast<int>(s->order.size()))
                                       : static_cast<int>(std::find(s->order.begin(), s->order.end(), at) - s->order.begin());
      // A new item is shown at its index's place unless it names its order.
      if (!(in->mask & HDI_ORDER)) {
        ord = 0;
        while (ord < static_cast<int>(s->order.size()) && s->order[static_cast<size_t>(ord)] < at) ++ord;
      }
      s->order.insert(s->order.begin() + ord, at);
      InvalidateRect(h, nullptr, FALSE);
      return at;
    }
    case HDM_DELETEITEM: {
      int i = static_cast<int>(w);
      if (i < 0 || i >= Count(s)) return FALSE;
      s->items.erase(s->items.begin() + i);
      s->order.erase(std::find(s->order.begin(), s->order.end(), i));
      for (int& o : s->order)
        if (o > i) --o;
      InvalidateRect(h, nullptr, FALSE);
      return TRUE;
    }
    case HDM_GETITEMW: {
      int i = static_cast<int>(w);
      auto* out = reinterpret_cast<HDITEMW*>(l);
      if (i < 0 || i >= Count(s) || !out) return FALSE;
      FillInfo(s, i, out);
      return TRUE;
    }
    case HDM_SETITEMW: {
      int i = static_cast<int>(w);
      auto* in = reinterpret_cast<const HDITEMW*>(l);
      if (i < 0 || i >= Count(s) || !in) return FALSE;
      HDITEMW copy = *in;
      if (NotifyItem(h, HDN_ITEMCHANGINGW, i, 0, &copy)) return FALSE;
      Apply(s, i, in);
      InvalidateRect(h, nullptr, FALSE);
      NotifyItem(h, HDN_ITEMCHANGEDW, i, 0, &copy);
      return TRUE;
    }
    case HDM_LAYOUT: {
      auto* lay = reinterpret_cast<HDLAYOUT*>(l);
      if (!lay || !lay->prc || !lay->pwpos) return FALSE;
      int height = (StyleOf(h) & HDS_HIDDEN) ? 0 : LineHeight(MeasureDC(h).dc()) + 8;
      RECT* r = lay->prc;
      lay->pwpos->hwnd = h;
      lay->pwpos->hwndInsertAfter = nullptr;
      lay->pwpos->x = r->left;
      lay->pwpos->y = r->top;
      lay->pwpos->cx = r->right - r->left;
      lay->pwpos->cy = height;
      lay->pwpos->flags = SWP_NOZORDER | SWP_NOACTIVATE;
      r->top += height;
      return TRUE;
    }
    case HDM_HITTEST: {
      auto* hi = reinterpret_cast<HDHITTESTINFO*>(l);
      if (!hi) return -1;
      Hit hit = HitTest(h, s, hi->pt);
      hi->flags = hit.flags;
      hi->iItem = hit.item;
      return hit.item;
    }
    case HDM_GETITEMRECT: {
      int i = static_cast<int>(w);
      if (i < 0 || i >= Count(s) || !l) return FALSE;
      *reinterpret_cast<RECT*>(l) = ItemRect(h, s, i);
      return TRUE;
    }
    case HDM_SETIMAGELIST: {
      HIMAGELIST old = s->images;
      s->images = reinterpret_cast<HIMAGELIST>(l);
      InvalidateRect(h, nullptr, FALSE);
      return reinterpret_cast<LRESULT>(old);
    }
    case HDM_GETIMAGELIST: return reinterpret_cast<LRESULT>(s->images);
    case HDM_TAV_SETBITMAPKEY: {
      int i = static_cast<int>(w);
      if (i < 0 || i >= Count(s)) return FALSE;
      s->items[static_cast<size_t>(i)].bitmapKey = static_cast<COLORREF>(l);
      InvalidateRect(h, nullptr, FALSE);
      return TRUE;
    }
    case HDM_ORDERTOINDEX: {
      int o = static_cast<int>(w);
      return (o >= 0 && o < static_cast<int>(s->order.size())) ? s->order[static_cast<size_t>(o)] : o;
    }
    case HDM_GETORDERARRAY: {
      auto* out = reinterpret_cast<int*>(l);
      if (!out || static_cast<int>(w) < Count(s)) return FALSE;
      std::copy(s->order.begin(), s->order.end(), out);
      return TRUE;
    }
    case HDM_SETORDERARRAY: {
      auto* in = reinterpret_cast<const int*>(l);
      if (!in || static_cast<int>(w) != Count(s)) return FALSE;
      std::vector<int> o(in, in + w), check = o;
      std::sort(check.begin(), check.end());
      std::vector<int> want(static_cast<size_t>(Count(s)));
      std::iota(want.begin(), want.end(), 0);
      if (check != want) return FALSE;
      s->order = o;
      InvalidateRect(h, nullptr, FALSE);
      return TRUE;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      Hit hit = HitTest(h, s, p);
      if (hit.item < 0) return 0;
      if (hit.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) {
        if (msg == WM_LBUTTONDBLCLK) {
          NotifyItem(h, HDN_DIVIDERDBLCLICKW, hit.item, 0, nullptr);
          return 0;
        }
        HDITEMW info{};
        info.mask = HDI_WIDTH;
        info.cxy = s->items[static_cast<size_t>(hit.item)].width;
        if (NotifyItem(h, HDN_BEGINTRACKW, hit.item, 0, &info)) return 0;
        s->tracking = hit.item;
        s->trackStartX = p.x;
        s->trackStartWidth = s->items[static_cast<size_t>(hit.item)].width;
        SetCapture(h);
        return 0;
      }
      if (msg == WM_LBUTTONDBLCLK) {
        NotifyItem(h, HDN_ITEMDBLCLICKW, hit.item, 0, nullptr);
        return 0;
      }
      if (StyleOf(h) & HDS_BUTTONS) {
        s->pressed = hit.item;
        s->pressInside = true;
        SetCapture(h);
        InvalidateRect(h, nullptr, FALSE);
      }
      return 0;
    }
    case WM_MOUSEMOVE: {
      POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      if (s->tracking >= 0) {
        HDITEMW info{};
        info.mask = HDI_WIDTH;
        info.cxy = std::max(0, s->trackStartWidth + p.x - s->trackStartX);
        if (NotifyItem(h, HDN_TRACKW, s->tracking, 0, &info)) return 0;
        if (StyleOf(h) & HDS_FULLDRAG) UserSetWidth(h, s, s->tracking, info.cxy);
        else s->items[static_cast<size_t>(s->tracking)].width = info.cxy, InvalidateRect(h, nullptr, FALSE);
        return 0;
      }
      if (s->pressed >= 0) {
        RECT r = ItemRect(h, s, s->pressed);
        bool inside = PtInRect(&r, p);
        if (inside != s->pressInside) {
          s->pressInside = inside;
          InvalidateRect(h, nullptr, FALSE);
        }
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      if (s->tracking >= 0) {
        int i = s->tracking;
        s->tracking = -1;
        ReleaseCapture();
        int width = std::max(0, s->trackStartWidth + p.x - s->trackStartX);
        HDITEMW info{};
        info.mask = HDI_WIDTH;
        info.cxy = width;
        NotifyItem(h, HDN_ENDTRACKW, i, 0, &info);
        if (IsWindow(h)) UserSetWidth(h, s, i, width);
        return 0;
      }
      if (s->pressed >= 0) {
        int i = s->pressed;
        bool inside = s->pressInside;
        s->pressed = -1;
        ReleaseCapture();
        InvalidateRect(h, nullptr, FALSE);
        if (inside) NotifyItem(h, HDN_ITEMCLICKW, i, 0, nullptr);
      }
      return 0;
    }
    case WM_CAPTURECHANGED:
      if (s->pressed >= 0 || s->tracking >= 0) {
        s->pressed = -1;
        s->tracking = -1;
        InvalidateRect(h, nullptr, FALSE);
      }
      return 0;
    case WM_RBUTTONUP: NotifyParent(h, NM_RCLICK); return 0;
    case WM_SETCURSOR: {
      POINT p;
      GetCursorPos(&p);
      ScreenToClient(h, &p);
      Hit hit = HitTest(h, s, p);
      if (hit.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) {
        SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
        return TRUE;
      }
      break;
    }
  }
  return DefWindowProcW(h, msg, w, l);
}

}  // namespace

void RegisterHeader() { RegisterControlClass(WC_HEADER, HeaderProc, CS_DBLCLKS); }

}  // namespace tav::controls
