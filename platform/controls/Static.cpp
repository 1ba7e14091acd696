// The "Static" class: text, frames and rectangles, bitmaps and icons,
// owner-drawn statics; clicks reach the parent only with SS_NOTIFY.
#include "ControlsInternal.h"

namespace tav::controls {
namespace {

struct Static {
  HANDLE image = nullptr;
};

void DrawPicture(HDC dc, HWND h, Static* s, DWORD st, const RECT& rc) {
  DWORD type = st & SS_TYPEMASK;
  if (!s->image) return;
  if (type == SS_ICON) {
    int x = (st & SS_CENTERIMAGE) ? (rc.right - 32) / 2 : 0;
    int y = (st & SS_CENTERIMAGE) ? (rc.bottom - 32) / 2 : 0;
    DrawIconEx(dc, x, y, static_cast<HICON>(s->image), 0, 0, 0, nullptr, DI_NORMAL);
    return;
  }
  BITMAP bm{};
  if (!GetObjectW(s->image, sizeof bm, &bm)) return;
  int x = 0, y = 0;
  if (st & SS_CENTERIMAGE) {
    x = (rc.right - bm.bmWidth) / 2;
    y = (rc.bottom - bm.bmHeight) / 2;
    // The corner pixel's colour fills the area the bitmap leaves free.
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, s->image);
    FillSolid(dc, rc, GetPixel(mem, 0, 0));
    BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
    return;
  }
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, s->image);
  BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
  SelectObject(mem, old);
  DeleteDC(mem);
}

void Paint(HWND h, HDC dc) {
  Static* s = StateOf<Static>(h);
  DWORD st = StyleOf(h), type = st & SS_TYPEMASK;
  RECT rc;
  GetClientRect(h, &rc);
  if (type == SS_OWNERDRAW) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_STATIC;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
    dis.itemAction = ODA_DRAWENTIRE;
    if (!IsWindowEnabled(h)) dis.itemState |= ODS_DISABLED;
    dis.hwndItem = h;
    dis.hDC = dc;
    dis.rcItem = rc;
    if (HWND p = GetParent(h)) SendMessageW(p, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  switch (type) {
    case SS_BLACKRECT: FillSolid(dc, rc, GetSysColor(COLOR_WINDOWFRAME)); return;
    case SS_GRAYRECT: FillSolid(dc, rc, GetSysColor(COLOR_BTNSHADOW)); return;
    case SS_WHITERECT: FillSolid(dc, rc, GetSysColor(COLOR_WINDOW)); return;
    case SS_BLACKFRAME: FrameSolid(dc, rc, GetSysColor(COLOR_WINDOWFRAME)); return;
    case SS_GRAYFRAME: FrameSolid(dc, rc, GetSysColor(COLOR_BTNSHADOW)); return;
    case SS_WHITEFRAME: FrameSolid(dc, rc, GetSysColor(COLOR_WINDOW)); return;
    case SS_ETCHEDHORZ: FillSolid(dc, RECT{rc.left, rc.top, rc.right, rc.top + 1}, GetSysColor(COLOR_BTNSHADOW)); return;
    case SS_ETCHEDVERT: FillSolid(dc, RECT{rc.left, rc.top, rc.left + 1, rc.bottom}, GetSysColor(COLOR_BTNSHADOW)); return;
    case SS_ETCHEDFRAME: FrameSolid(dc, rc, GetSysColor(COLOR_BTNSHADOW)); return;
  }
  if (type == SS_BITMAP || type == SS_ICON) {
    if (HBRUSH br = CtlColor(h, dc, WM_CTLCOLORSTATIC)) FillRect(dc, &rc, br);
    DrawPicture(dc, h, s, st, rc);
    return;
  }
  // The control's font goes in first: a parent that selects another font
  // while answering WM_CTLCOLORSTATIC changes the font the text is drawn in.
  HGDIOBJ oldFont = SelectObject(dc, ControlFont(h));
  HBRUSH br = CtlColor(h, dc, WM_CTLCOLORSTATIC);
  if (br) FillRect(dc, &rc, br);
  UINT fmt = DT_EXPANDTABS;
  switch (type) {
    case SS_CENTER: fmt |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: fmt |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP: fmt |= DT_SINGLELINE; break;
    default: fmt |= DT_WORDBREAK; break;
  }
  if (st & SS_NOPREFIX) fmt |= DT_NOPREFIX;
  if (st & SS_CENTERIMAGE) fmt = (fmt & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
  // An ellipsis style keeps the text on one line.
  if (st & SS_ELLIPSISMASK) fmt = (fmt & ~DT_WORDBREAK) | DT_SINGLELINE;
  switch (st & SS_ELLIPSISMASK) {
    case SS_ENDELLIPSIS: fmt |= DT_END_ELLIPSIS; break;
    case SS_PATHELLIPSIS: fmt |= DT_PATH_ELLIPSIS; break;
    case SS_WORDELLIPSIS: fmt |= DT_WORD_ELLIPSIS; break;
  }
  COLORREF color = IsWindowEnabled(h) ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
  int mode = GetBkMode(dc);
  u16 text = WindowText(h);
  if (mode == OPAQUE) {
    // The answer of WM_CTLCOLORSTATIC may ask for an opaque text background.
    COLORREF old = SetTextColor(dc, color);
    DrawTextW(dc, text.data(), static_cast<int>(text.size()), &rc, fmt);
    SetTextColor(dc, old);
  } else {
    DrawTextIn(dc, text, rc, fmt, color);
  }
  SelectObject(dc, oldFont);
}

LRESULT CALLBACK StaticProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  Static* s = StateOf<Static>(h);
  if (!s && msg != WM_NCCREATE) return DefWindowProcW(h, msg, w, l);
  DWORD st = s ? StyleOf(h) : 0;
  switch (msg) {
    case WM_NCCREATE: {
      s = Attach<Static>(h);
      auto* cs = reinterpret_cast<CREATESTRUCTW*>(l);
      DWORD type = cs->style & SS_TYPEMASK;
      // A picture static named by a resource id loads it from the module.
      if ((type == SS_BITMAP || type == SS_ICON) && cs->lpszName && cs->hInstance) {
        if (type == SS_BITMAP) s->image = LoadBitmapW(cs->hInstance, cs->lpszName);
        else s->image = LoadIconW(cs->hInstance, cs->lpszName);
        return DefWindowProcW(h, msg, w, reinterpret_cast<LPARAM>(cs));
      }
      break;
    }
    case WM_NCDESTROY: Detach<Static>(h); break;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_NCHITTEST:
      if (!(st & SS_NOTIFY)) return HTTRANSPARENT;
      break;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: return PaintMessage(h, msg, w, Paint);
    case WM_SETTEXT:
    case WM_ENABLE: {
      LRESULT r = DefWindowProcW(h, msg, w, l);
      InvalidateRect(h, nullptr, TRUE);
      if (msg == WM_ENABLE && (st & SS_NOTIFY)) NotifyCommand(h, w ? STN_ENABLE : STN_DISABLE);
      return r;
    }
    case WM_SETFONT:
      DefWindowProcW(h, msg, w, l);
      if (l) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case STM_SETIMAGE:
    case STM_SETICON: {
      HANDLE old = s->image;
      s->image = msg == STM_SETICON ? reinterpret_cast<HANDLE>(w) : reinterpret_cast<HANDLE>(l);
      InvalidateRect(h, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE:
    case STM_GETICON: return reinterpret_cast<LRESULT>(s->image);
    case WM_LBUTTONDOWN:
      if (st & SS_NOTIFY) NotifyCommand(h, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (st & SS_NOTIFY) NotifyCommand(h, STN_DBLCLK);
      return 0;
  }
  return DefWindowProcW(h, msg, w, l);
}

}  // namespace

void RegisterStatic() { RegisterControlClass(WC_STATIC, StaticProc, CS_DBLCLKS); }

}  // namespace tav::controls
