// The "Button" class: push and default push buttons, check boxes, radio
// buttons, group boxes and owner-drawn buttons, drawn flat.
#include "ControlsInternal.h"

namespace tav::controls {
namespace {

// Per-window state, attached in WM_NCCREATE and detached in WM_NCDESTROY. The type is not kept
// here but read from the window style each time, since BM_SETSTYLE can change it.
struct Button {
  UINT check = BST_UNCHECKED;
  bool pushed = false;   // shown pressed
  bool tracking = false; // the mouse went down on the button and holds the capture
  // The space key holds the button down; the keyboard's counterpart to tracking.
  bool spaceDown = false;
  bool hot = false;
  // Belongs to whoever set it: BM_SETIMAGE hands the previous handle back and nothing here deletes
  // one.
  HANDLE image = nullptr;
  UINT imageType = IMAGE_BITMAP;
};

DWORD TypeOf(HWND h) { return StyleOf(h) & BS_TYPEMASK; }

bool IsCheckType(DWORD t) {
  return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE;
}
bool IsRadioType(DWORD t) { return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON; }

// Asks for no background erase, as Paint fills the area itself.
void Repaint(HWND h) { InvalidateRect(h, nullptr, FALSE); }

// Lets the parent draw the button. SendMessageW returns only after the parent has handled the
// message, so the structure can live on the stack. Without a parent nothing is drawn.
void SendDrawItem(HWND h, HDC dc, UINT action) {
  Button* b = StateOf<Button>(h);
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
  dis.itemAction = action;
  if (b->pushed) dis.itemState |= ODS_SELECTED;
  if (GetFocus() == h) dis.itemState |= ODS_FOCUS;
  if (!IsWindowEnabled(h)) dis.itemState |= ODS_DISABLED;
  dis.hwndItem = h;
  dis.hDC = dc;
  GetClientRect(h, &dis.rcItem);
  HWND parent = GetParent(h);
  if (parent) SendMessageW(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

UINT TextFormat(DWORD st, bool multiline) {
  UINT fmt = multiline ? DT_WORDBREAK : DT_SINGLELINE;
  // BS_CENTER is BS_LEFT and BS_RIGHT together, so masking with it tells all the horizontal cases
  // apart. With neither bit set no case matches and the text goes left, DT_LEFT being 0.
  switch (st & BS_CENTER) {
    case BS_LEFT: fmt |= DT_LEFT; break;
    case BS_RIGHT: fmt |= DT_RIGHT; break;
    case BS_CENTER: fmt |= DT_CENTER; break;
  }
  // DrawText honours the vertical flags only for single-line text, so word-wrapped text gets none.
  if (!multiline) {
    switch (st & BS_VCENTER) {
      case BS_TOP: fmt |= DT_TOP; break;
      case BS_BOTTOM: fmt |= DT_BOTTOM; break;
      default: fmt |= DT_VCENTER; break;
    }
  }
  return fmt;
}

void DrawImage(HDC dc, Button* b, const RECT& r) {
  if (!b->image) return;
  if (b->imageType == IMAGE_ICON) {
    // Centred as a 16-pixel square: in a rectangle from 4 to 96 it starts at (4 + 96 - 16) / 2 =
    // 42.
    DrawIconEx(dc, (r.left + r.right - 16) / 2, (r.top + r.bottom - 16) / 2, static_cast<HICON>(b->image), 0, 0, 0,
               nullptr, DI_NORMAL);
    return;
  }
  BITMAP bm{};
  if (!GetObjectW(b->image, sizeof bm, &bm)) return;
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, b->image);
  BitBlt(dc, (r.left + r.right - bm.bmWidth) / 2, (r.top + r.bottom - bm.bmHeight) / 2, bm.bmWidth, bm.bmHeight,
         mem, 0, 0, SRCCOPY);
  // The bitmap has to leave the memory DC before the DC goes; while selected there it could not be
  // selected into another or deleted by its owner.
  SelectObject(mem, old);
  DeleteDC(mem);
}

void Paint(HWND h, HDC dc) {
  Button* b = StateOf<Button>(h);
  DWORD st = StyleOf(h), type = st & BS_TYPEMASK;
  RECT rc;
  GetClientRect(h, &rc);
  if (type == BS_OWNERDRAW) {
    SendDrawItem(h, dc, ODA_DRAWENTIRE);
    return;
  }
  bool enabled = IsWindowEnabled(h);
  bool focus = GetFocus() == h;
  HGDIOBJ oldFont = SelectObject(dc, ControlFont(h));
  u16 text = WindowText(h);
  COLORREF textColor = enabled ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT);
  // Such a check box or radio button is drawn as a push button that stays down while it is
  // checked.
  bool pushLike = (st & BS_PUSHLIKE) && (IsCheckType(type) || IsRadioType(type));
  if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_PUSHBOX || type == BS_USERBUTTON || pushLike) {
    HBRUSH br = CtlColor(h, dc, WM_CTLCOLORBTN);
    // Read after CtlColor, since the parent may set the text colour on the DC while answering. A
    // disabled button is grey whatever the parent chose.
    textColor = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    bool down = b->pushed || (pushLike && b->check);
    if (down) FillSolid(dc, rc, GetSysColor(COLOR_3DLIGHT));
    else FillRect(dc, &rc, br ? br : GetSysColorBrush(COLOR_BTNFACE));
    FrameSolid(dc, rc, GetSysColor(type == BS_DEFPUSHBUTTON ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW));
    // A second frame one pixel further in gives the default button its border of double thickness.
    if (type == BS_DEFPUSHBUTTON) {
      RECT in = rc;
      InflateRect(&in, -1, -1);
      FrameSolid(dc, in, GetSysColor(COLOR_3DDKSHADOW));
    }
    RECT tr = rc;
    InflateRect(&tr, -4, -2);
    // The content moves by one pixel while the button is down.
    if (down) OffsetRect(&tr, 1, 1);
    if (st & (BS_BITMAP | BS_ICON)) DrawImage(dc, b, tr);
    else DrawTextIn(dc, text, tr, TextFormat(st | ((st & BS_CENTER) ? 0 : BS_CENTER), st & BS_MULTILINE), textColor);
    if (focus) {
      RECT f = rc;
      InflateRect(&f, -3, -3);
      DrawFocusRect(dc, &f);
    }
  } else if (type == BS_GROUPBOX) {
    HBRUSH br = CtlColor(h, dc, WM_CTLCOLORSTATIC);
    if (br) FillRect(dc, &rc, br);
    int lh = LineHeight(dc);
    // The frame starts half a line down so that it meets the caption in the middle: with a line
    // height of 16 it begins at 8 while the caption covers 0 to 16. Filling the caption's
    // rectangle then wipes out the line behind the text.
    RECT frame{rc.left, rc.top + lh / 2, rc.right, rc.bottom};
    FrameSolid(dc, frame, GetSysColor(COLOR_BTNSHADOW));
    if (!text.empty()) {
      RECT tr{rc.left + 8, rc.top, rc.left + 8 + TextWidth(dc, text) + 4, rc.top + lh};
      if (br) FillRect(dc, &tr, br);
      DrawTextIn(dc, text, tr, DT_SINGLELINE | DT_CENTER | DT_TOP, textColor);
    }
  } else {
    HBRUSH br = CtlColor(h, dc, WM_CTLCOLORSTATIC);
    if (br) FillRect(dc, &rc, br);
    textColor = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    // The mark is 13 pixels square and the text keeps 4 more away, hence 17 below. In a client
    // area 100 wide and 23 high with BS_LEFTTEXT, the mark is at x 87, y 5, and the text ends at
    // 83.
    int y = (rc.top + rc.bottom - 13) / 2;
    bool left = st & BS_LEFTTEXT;
    int x = left ? rc.right - 13 : rc.left;
    DrawCheckMark(dc, x, y, IsRadioType(type), b->check, enabled);
    RECT tr = rc;
    if (left) tr.right -= 17;
    else tr.left += 17;
    DrawTextIn(dc, text, tr, TextFormat(st, st & BS_MULTILINE), textColor);
    if (focus && !text.empty()) {
      int w = TextWidth(dc, text), lh = LineHeight(dc);
      RECT f{tr.left - 1, (rc.top + rc.bottom - lh) / 2 - 1, tr.left + w + 1, (rc.top + rc.bottom + lh) / 2 + 1};
      DrawFocusRect(dc, &f);
    }
  }
  SelectObject(dc, oldFont);
}

void SetPushed(HWND h, bool on) {
  Button* b = StateOf<Button>(h);
  // Mouse moves that stay on the same side of the edge end here, so they cause no redraw and no
  // message to the parent.
  if (b->pushed == on) return;
  b->pushed = on;
  // An owner-drawn button tells its parent at once that the selection changed; the Repaint below
  // asks for a full drawing later.
  if (TypeOf(h) == BS_OWNERDRAW) {
    HDC dc = GetDC(h);
    SendDrawItem(h, dc, ODA_SELECT);
    ReleaseDC(h, dc);
  }
  Repaint(h);
}

// The group of an auto radio button: its dialog group siblings.
void UncheckGroup(HWND h) {
  HWND parent = GetParent(h);
  if (!parent) return;
  // GetNextDlgGroupItem goes round the group in a circle, so the walk ends when it is back at h.
  // Siblings are reached only by messages, and one counts as a radio button if its dialog code
  // says so.
  for (HWND c = GetNextDlgGroupItem(parent, h, FALSE); c && c != h; c = GetNextDlgGroupItem(parent, c, FALSE)) {
    if ((SendMessageW(c, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) && SendMessageW(c, BM_GETCHECK, 0, 0))
      SendMessageW(c, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

void Click(HWND h) {
  Button* b = StateOf<Button>(h);
  DWORD type = TypeOf(h);
  switch (type) {
    case BS_AUTOCHECKBOX: b->check = b->check ? BST_UNCHECKED : BST_CHECKED; Repaint(h); break;
    // Goes round unchecked, checked, indeterminate: 0, 1, 2, then (2 + 1) % 3 = 0.
    case BS_AUTO3STATE: b->check = (b->check + 1) % 3; Repaint(h); break;
    case BS_AUTORADIOBUTTON:
      UncheckGroup(h);
      b->check = BST_CHECKED;
      Repaint(h);
      break;
  }
  // Comes after the state change, so a handler that asks for the check state gets the new one.
  // Types without a case above keep their state, and the parent has to change it. The handler may
  // destroy the window, so b is not used after this.
  NotifyCommand(h, BN_CLICKED);
}

LRESULT CALLBACK ButtonProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  Button* b = StateOf<Button>(h);
  // Messages can arrive before WM_NCCREATE has attached the state or after it is gone; they get
  // the default handling.
  if (!b && msg != WM_NCCREATE) return DefWindowProcW(h, msg, w, l);
  DWORD type = b ? TypeOf(h) : 0;
  switch (msg) {
    case WM_NCCREATE: Attach<Button>(h); break;
    case WM_NCDESTROY: Detach<Button>(h); break;
    case WM_GETDLGCODE:
      switch (type) {
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_PUSHBUTTON:
        case BS_OWNERDRAW:
        case BS_PUSHBOX: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX: return DLGC_STATIC;
      }
      return DLGC_BUTTON;
    case WM_NCHITTEST:
      // Lets the mouse reach the controls that the group box surrounds.
      if (type == BS_GROUPBOX) return HTTRANSPARENT;
      break;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: return PaintMessage(h, msg, w, Paint);
    case WM_ENABLE:
    case WM_SETTEXT: {
      // The default handling runs first, so that the repaint shows the new text or enabled state.
      LRESULT r = DefWindowProcW(h, msg, w, l);
      Repaint(h);
      return r;
    }
    case WM_SETFONT:
      DefWindowProcW(h, msg, w, l);
      if (l) Repaint(h);
      return 0;
    case BM_GETCHECK: return b->check;
    case BM_SETCHECK: {
      UINT v = static_cast<UINT>(w);
      // A button with two states has no indeterminate one, so that value counts as checked.
      if (type != BS_3STATE && type != BS_AUTO3STATE && v == BST_INDETERMINATE) v = BST_CHECKED;
      if (IsCheckType(type) || IsRadioType(type)) {
        if (b->check != v) {
          b->check = v;
          Repaint(h);
        }
        // Checking a radio button makes it the tab stop of its group.
        if (IsRadioType(type)) {
          LONG s = GetWindowLongW(h, GWL_STYLE);
          SetWindowLongW(h, GWL_STYLE, v ? (s | WS_TABSTOP) : (s & ~WS_TABSTOP));
        }
      }
      return 0;
    }
    case BM_GETSTATE:
      return b->check | (b->pushed ? BST_PUSHED : 0) | (GetFocus() == h ? BST_FOCUS : 0) | (b->hot ? BST_HOT : 0);
    case BM_SETSTATE: SetPushed(h, w != 0); return 0;
    case BM_SETSTYLE: {
      LONG s = GetWindowLongW(h, GWL_STYLE);
      // Only the low 16 bits are button styles. The upper half, with WS_VISIBLE and WS_TABSTOP
      // among others, is kept.
      SetWindowLongW(h, GWL_STYLE, (s & ~0xFFFF) | (static_cast<LONG>(w) & 0xFFFF));
      if (l) Repaint(h);
      return 0;
    }
    case BM_SETIMAGE: {
      HANDLE old = b->image;
      b->image = reinterpret_cast<HANDLE>(l);
      b->imageType = static_cast<UINT>(w);
      Repaint(h);
      return reinterpret_cast<LRESULT>(old);
    }
    case BM_GETIMAGE: return reinterpret_cast<LRESULT>(b->image);
    case BM_CLICK: {
      if (!IsWindowEnabled(h)) return 0;
      SetPushed(h, true);
      // For an owner-drawn button the pair sends two ODA_SELECT drawings, down and up; other types
      // just get invalidated.
      SetPushed(h, false);
      Click(h);
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      // These types report the double click and start no tracking, so the button-up that follows
      // is ignored. Others treat it as a second press, which lets a check box toggle on both
      // clicks of a fast pair.
      if (type == BS_OWNERDRAW || IsRadioType(type) || (StyleOf(h) & BS_NOTIFY)) {
        NotifyCommand(h, BN_DOUBLECLICKED);
        return 0;
      }
      [[fallthrough]];
    case WM_LBUTTONDOWN:
      if (type == BS_GROUPBOX) return 0;
      if (GetFocus() != h) SetFocus(h);
      SetCapture(h);
      b->tracking = true;
      SetPushed(h, true);
      return 0;
    case WM_MOUSEMOVE:
      if (b->tracking) {
        RECT r;
        GetClientRect(h, &r);
        // The capture delivers moves from outside the window too, where the signed coordinates can
        // be negative. Leaving pops the button up, and coming back presses it again.
        SetPushed(h, PtInRect(&r, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}));
      }
      return 0;
    case WM_LBUTTONUP: {
      if (!b->tracking) return 0;
      // Taken before SetPushed clears it; a release outside the button is no click. tracking is
      // cleared before ReleaseCapture, so the WM_CAPTURECHANGED that this causes does nothing.
      bool inside = b->pushed;
      b->tracking = false;
      SetPushed(h, false);
      ReleaseCapture();
      // The calls above can run the parent's code, which may have destroyed the window.
      if (inside && IsWindow(h)) Click(h);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Something else took the capture in the middle of a press: the button comes up without a
      // click.
      if (b->tracking) {
        b->tracking = false;
        SetPushed(h, false);
      }
      return 0;
    case WM_KEYDOWN:
      // Bit 30 is set when the key was already down, so auto-repeat does not press again.
      if (w == VK_SPACE && !(l & 0x40000000)) {
        b->spaceDown = true;
        SetPushed(h, true);
        return 0;
      }
      break;
    case WM_KEYUP:
      // Without a key-down seen here there is no click, for instance when space was pressed in
      // another window and the focus then moved.
      if (w == VK_SPACE && b->spaceDown) {
        b->spaceDown = false;
        SetPushed(h, false);
        Click(h);
        return 0;
      }
      break;
    case WM_CHAR:
      if (w == u' ') return 0;
      break;
    case WM_SETFOCUS:
      Repaint(h);
      if (type == BS_OWNERDRAW) {
        HDC dc = GetDC(h);
        SendDrawItem(h, dc, ODA_FOCUS);
        ReleaseDC(h, dc);
      }
      if (StyleOf(h) & BS_NOTIFY) NotifyCommand(h, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      // Losing the focus drops a press by the space key; the later key-up goes elsewhere and no
      // click is sent.
      if (b->spaceDown) {
        b->spaceDown = false;
        SetPushed(h, false);
      }
      Repaint(h);
      if (type == BS_OWNERDRAW) {
        HDC dc = GetDC(h);
        SendDrawItem(h, dc, ODA_FOCUS);
        ReleaseDC(h, dc);
      }
      if (StyleOf(h) & BS_NOTIFY) NotifyCommand(h, BN_KILLFOCUS);
      return 0;
  }
  return DefWindowProcW(h, msg, w, l);
}

}  // namespace

// CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive at all; without it both presses would come
// as WM_LBUTTONDOWN.
void RegisterButton() { RegisterControlClass(WC_BUTTON, ButtonProc, CS_DBLCLKS); }

}  // namespace tav::controls
