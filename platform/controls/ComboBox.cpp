// The "ComboBox" class: drop-down lists and drop-down combos (with an edit),
// over a "ComboLBox" list shown in a pop-up window below the box.
#include "ControlsInternal.h"

#include <algorithm>

namespace tav::controls {
namespace {

// Runs a combo box as a frame window whose items and selection live in a separate list window and
// whose text, unless the style is CBS_DROPDOWNLIST, lives in a child edit. ComboProc passes item
// messages straight to the list and handles the rest itself. DropDown shows the list and gives it
// the capture; CloseUp hides it, keeps or restores the selection and reports the result. SyncEdit
// copies the selected item into the edit. Notifications can destroy the box, so DropDown and
// CloseUp check IsWindow before touching their state again.
constexpr int kButton = 17;
constexpr int kEditId = 1001;

struct Combo {
  HWND list = nullptr;
  // Null for CBS_DROPDOWNLIST. Much of the code tests this pointer rather than the style to tell
  // the two kinds apart.
  HWND edit = nullptr;
  bool dropped = false;
  int listHeight = 100;  // height of the drop-down list
  // Zero means the height is taken from the font, see FieldHeight.
  int fieldHeight = 0;   // height of the selection field (-1 in CB_SETITEMHEIGHT)
  // The selection CloseUp puts back on cancel and compares with to decide on CBN_SELCHANGE.
  int selBeforeDrop = -1;
  int droppedWidth = 0;
  bool extendedUI = false;
  bool inTrack = false;
};

Combo* C(HWND h) { return StateOf<Combo>(h); }
// The low two bits hold the kind as a number, not as flags: CBS_DROPDOWNLIST is 3, so it must be
// compared, not tested with a mask.
DWORD Type(HWND h) { return StyleOf(h) & 3; }
bool OwnerDraw(HWND h) { return StyleOf(h) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE); }

// Gives -1 (LB_ERR) when nothing is selected, and callers rely on that sign.
int Cur(Combo* c) { return static_cast<int>(SendMessageW(c->list, LB_GETCURSEL, 0, 0)); }

u16 ItemText(Combo* c, int i) {
  int n = static_cast<int>(SendMessageW(c->list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0));
  if (n < 0) return u16();
  // LB_GETTEXT writes a terminator too, so the buffer is one unit longer than the text and is
  // trimmed afterwards.
  u16 s(static_cast<size_t>(n) + 1, u'\0');
  SendMessageW(c->list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s.data()));
  s.resize(static_cast<size_t>(n));
  return s;
}

// With no selection the edit is emptied. The text is then selected as a whole, so typing replaces
// it.
void SyncEdit(HWND h, Combo* c) {
  if (!c->edit) return;
  int i = Cur(c);
  u16 s = i >= 0 ? ItemText(c, i) : u16();
  SetWindowTextW(c->edit, s.c_str());
  SendMessageW(c->edit, EM_SETSEL, 0, -1);
}

int FieldHeight(HWND h, Combo* c) {
  if (c->fieldHeight > 0) return c->fieldHeight;
  // A font line of 16 pixels gives a field of 24.
  return LineHeight(MeasureDC(h).dc()) + 8;
}

void Layout(HWND h, Combo* c) {
  RECT rc;
  GetClientRect(h, &rc);
  // Leaves room for the button and the frame. A 120 by 24 box gives an edit 99 wide and 18 high;
  // the clamps keep a tiny box from producing negative sizes.
  if (c->edit) MoveWindow(c->edit, 3, 3, std::max(0, static_cast<int>(rc.right - kButton - 4)), std::max(0, static_cast<int>(rc.bottom - 6)), TRUE);
}

void Notify(HWND h, UINT code) { NotifyCommand(h, code); }

void CloseUp(HWND h, Combo* c, bool chosen) {
  if (!c->dropped) return;
  // Cleared before anything is sent, so a focus change or notification that leads back here
  // returns at once instead of closing twice.
  c->dropped = false;
  int before = c->selBeforeDrop;
  // The list may have moved its own selection while open. A value of -1 clears it again.
  if (!chosen) SendMessageW(c->list, LB_SETCURSEL, static_cast<WPARAM>(before), 0);
  if (GetCapture() == c->list) ReleaseCapture();
  ShowWindow(c->list, SW_HIDE);
  Notify(h, chosen ? CBN_SELENDOK : CBN_SELENDCANCEL);
  if (!IsWindow(h)) return;
  if (chosen) SyncEdit(h, c);
  InvalidateRect(h, nullptr, TRUE);
  Notify(h, CBN_CLOSEUP);
  if (!IsWindow(h)) return;
  // Sent only for a real change: opened on item 2 and accepted on item 2 gives CBN_SELENDOK and
  // CBN_CLOSEUP alone.
  if (chosen && Cur(c) != before) Notify(h, CBN_SELCHANGE);
}

void DropDown(HWND h, Combo* c) {
  if (c->dropped) return;
  // Sent before the list is measured, so a parent that fills the list in its handler gets the
  // right count and height.
  Notify(h, CBN_DROPDOWN);
  if (!IsWindow(h)) return;
  c->dropped = true;
  c->selBeforeDrop = Cur(c);
  RECT wr;
  GetWindowRect(h, &wr);
  int width = std::max(static_cast<int>(wr.right - wr.left), c->droppedWidth);
  int count = static_cast<int>(SendMessageW(c->list, LB_GETCOUNT, 0, 0));
  int ih = static_cast<int>(SendMessageW(c->list, LB_GETITEMHEIGHT, 0, 0));
  // Fits the items within listHeight, plus 2 for the border, and an empty list still gets one row.
  // With rows of 16 and a limit of 100, 5 items give 82, while 10 items give 100, which the next
  // step cuts to 6 whole rows, 98.
  int height = std::min(c->listHeight, std::max(1, count) * ih + 2);
  if (!(StyleOf(h) & CBS_NOINTEGRALHEIGHT) && ih > 0) height = std::max(ih + 2, ((height - 2) / ih) * ih + 2);
  SetWindowPos(c->list, HWND_TOPMOST, wr.left, wr.bottom, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  if (c->selBeforeDrop >= 0) SendMessageW(c->list, LB_SETCURSEL, static_cast<WPARAM>(c->selBeforeDrop), 0);
  // With the capture, clicks outside the list also reach it, so it can end the drop-down.
  SetCapture(c->list);
  InvalidateRect(h, nullptr, TRUE);
}

// The user moved the selection without the list (arrow keys on a closed box).
void StepSelection(HWND h, Combo* c, int delta, bool absolute) {
  int n = static_cast<int>(SendMessageW(c->list, LB_GETCOUNT, 0, 0));
  if (n == 0) return;
  int i = Cur(c);
  // Without a selection a relative step goes to the first item, whatever its size or direction.
  // Otherwise the target is clamped: from item 5 of 10, a step of 8 aims at 13 and lands on 9.
  int to = absolute ? delta : (i < 0 ? 0 : i + delta);
  to = std::clamp(to, 0, n - 1);
  // A step that goes nowhere, such as Up on the first item, sends no notification.
  if (to == i) return;
  SendMessageW(c->list, LB_SETCURSEL, static_cast<WPARAM>(to), 0);
  SyncEdit(h, c);
  InvalidateRect(h, nullptr, TRUE);
  Notify(h, CBN_SELCHANGE);
  if (IsWindow(h)) Notify(h, CBN_SELENDOK);
}

void Paint(HWND h, HDC dc) {
  Combo* c = C(h);
  RECT rc;
  GetClientRect(h, &rc);
  bool enabled = IsWindowEnabled(h);
  // Must come before the text colour is read, because the handler of the colour message may set
  // that colour on the DC.
  HBRUSH br = CtlColor(h, dc, Type(h) == CBS_DROPDOWNLIST ? WM_CTLCOLORLISTBOX : WM_CTLCOLOREDIT);
  COLORREF textColor = GetTextColor(dc);
  FillRect(dc, &rc, br ? br : GetSysColorBrush(COLOR_WINDOW));
  FrameSolid(dc, rc, GetSysColor(COLOR_BTNSHADOW));
  RECT button{rc.right - kButton, rc.top + 1, rc.right - 1, rc.bottom - 1};
  FillSolid(dc, button, GetSysColor(COLOR_BTNFACE));
  FillSolid(dc, RECT{button.left, button.top, button.left + 1, button.bottom}, GetSysColor(COLOR_BTNSHADOW));
  DrawArrow(dc, (button.left + button.right) / 2, (button.top + button.bottom) / 2, false,
            enabled ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT));
  // In the other styles the child edit draws the text, so frame and arrow are all that is needed
  // here.
  if (Type(h) != CBS_DROPDOWNLIST) return;
  RECT field{rc.left + 2, rc.top + 2, button.left - 1, rc.bottom - 2};
  int i = Cur(c);
  // While the list is open the highlight belongs to the list, not to the field.
  bool focus = GetFocus() == h && !c->dropped;
  if (OwnerDraw(h)) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_COMBOBOX;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
    // With no selection, -1 becomes 0xFFFFFFFF, which the parent must check before using it as an
    // index.
    dis.itemID = static_cast<UINT>(i);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = ODS_COMBOBOXEDIT | (focus ? ODS_SELECTED | ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
    dis.hwndItem = h;
    dis.hDC = dc;
    dis.rcItem = field;
    dis.itemData = i >= 0 ? static_cast<ULONG_PTR>(SendMessageW(c->list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0)) : 0;
    if (HWND p = GetParent(h)) SendMessageW(p, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  if (focus) FillSolid(dc, field, GetSysColor(COLOR_HIGHLIGHT));
  HGDIOBJ old = SelectObject(dc, ControlFont(h));
  RECT tr = field;
  tr.left += 2;
  // Disabled wins over focus, and the colour chosen by the parent applies only when neither holds.
  COLORREF col = !enabled ? GetSysColor(COLOR_GRAYTEXT) : focus ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColor;
  if (i >= 0) DrawTextIn(dc, ItemText(c, i), tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, col);
  SelectObject(dc, old);
}

// Messages passed on to the list as they are.
UINT ListMessage(UINT msg) {
  switch (msg) {
    case CB_ADDSTRING: return LB_ADDSTRING;
    case CB_INSERTSTRING: return LB_INSERTSTRING;
    case CB_DELETESTRING: return LB_DELETESTRING;
    case CB_GETCOUNT: return LB_GETCOUNT;
    case CB_GETLBTEXT: return LB_GETTEXT;
    case CB_GETLBTEXTLEN: return LB_GETTEXTLEN;
    case CB_FINDSTRING: return LB_FINDSTRING;
    case CB_FINDSTRINGEXACT: return LB_FINDSTRINGEXACT;
    case CB_GETITEMDATA: return LB_GETITEMDATA;
    case CB_SETITEMDATA: return LB_SETITEMDATA;
  }
  // Zero marks a message that ComboProc must handle itself.
  return 0;
}

LRESULT CALLBACK ComboProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  Combo* c = C(h);
  // Some messages arrive before WM_NCCREATE attaches the state or after WM_NCDESTROY removes it;
  // they get default handling.
  if (!c && msg != WM_NCCREATE) return DefWindowProcW(h, msg, w, l);
  if (UINT lm = ListMessage(msg)) {
    LRESULT r = SendMessageW(c->list, lm, w, l);
    // Adding, inserting or deleting can shift or remove the item shown in the field.
    if (msg == CB_DELETESTRING || msg == CB_INSERTSTRING || msg == CB_ADDSTRING) InvalidateRect(h, nullptr, TRUE);
    return r;
  }
  switch (msg) {
    case WM_NCCREATE: Attach<Combo>(h); break;
    case WM_CREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTW*>(l);
      DWORD lbStyle = WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_COMBOBOX | LBS_NOTIFY;
      if (cs->style & CBS_SORT) lbStyle |= LBS_SORT;
      if (cs->style & CBS_OWNERDRAWFIXED) lbStyle |= LBS_OWNERDRAWFIXED;
      if (cs->style & CBS_OWNERDRAWVARIABLE) lbStyle |= LBS_OWNERDRAWVARIABLE;
      if (cs->style & CBS_HASSTRINGS) lbStyle |= LBS_HASSTRINGS;
      // A pop-up rather than a child, so it can extend past the box and its parent. The last
      // argument hands the box's handle to the list.
      c->list = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, u"ComboLBox", u"", lbStyle, 0, 0, 10, 10, h,
                                nullptr, cs->hInstance, h);
      if (!c->list) return -1;
      if ((cs->style & 3) != CBS_DROPDOWNLIST) {
        c->edit = CreateWindowExW(0, WC_EDIT, u"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 10, 10, h,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), cs->hInstance, nullptr);
      }
      // The height given at creation includes the list; the box keeps the field.
      int field = FieldHeight(h, c);
      // A creation height of 200 with a field of 24 leaves 176 for the list. A height too small to
      // leave anything falls back to one field height.
      c->listHeight = std::max(field, cs->cy - field);
      // This passes through WM_WINDOWPOSCHANGING, which leaves listHeight alone because the new
      // height does not exceed the field.
      SetWindowPos(h, nullptr, 0, 0, cs->cx, field, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      Layout(h, c);
      return 0;
    }
    case WM_DESTROY:
      if (c->list) DestroyWindow(c->list);
      c->list = nullptr;
      break;
    case WM_NCDESTROY: Detach<Combo>(h); break;
    // The box draws its own frame; a scroll bar style belongs to its list.
    case WM_NCCALCSIZE: return 0;
    case WM_WINDOWPOSCHANGING: {
      // As at creation, a height given later includes the list: the box
      // keeps its field and the rest becomes the list's height.
      auto* wp = reinterpret_cast<WINDOWPOS*>(l);
      if (!(wp->flags & SWP_NOSIZE)) {
        const int field = FieldHeight(h, c);
        // With a field of 24, a height of 150 becomes a list of 126 and a box of 24. A height
        // equal to the field or below passes unchanged, so resizing only the width keeps the
        // list's height.
        if (wp->cy > field) {
          c->listHeight = wp->cy - field;
          wp->cy = field;
        }
      }
      break;
    }
    case WM_SIZE: Layout(h, c); break;
    case WM_SETFONT:
      DefWindowProcW(h, msg, w, l);
      if (c->edit) SendMessageW(c->edit, WM_SETFONT, w, l);
      if (c->list) SendMessageW(c->list, WM_SETFONT, w, l);
      if (l) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
      // Keeps a dialog from taking Enter and Escape as its default and cancel buttons while the
      // list is open.
      if (c->dropped) code |= DLGC_WANTALLKEYS;
      return code;
    }
    // Paint fills the whole client area, so erasing first would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      Paint(h, dc);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_ENABLE:
      if (c->edit) EnableWindow(c->edit, static_cast<BOOL>(w));
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_SETFOCUS:
      if (c->edit) SetFocus(c->edit);
      InvalidateRect(h, nullptr, TRUE);
      // With an edit, CBN_SETFOCUS comes from its EN_SETFOCUS instead, which avoids reporting it
      // twice.
      if (!c->edit) Notify(h, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      // Focus moving to the box's own edit or list does not count as leaving it.
      if (c->dropped && reinterpret_cast<HWND>(w) != c->edit && reinterpret_cast<HWND>(w) != c->list) CloseUp(h, c, false);
      InvalidateRect(h, nullptr, TRUE);
      if (!c->edit) Notify(h, CBN_KILLFOCUS);
      return 0;
    case WM_COMMAND:
      // The second test matters for a box without an edit: there a null l would equal the null
      // edit.
      if (reinterpret_cast<HWND>(l) == c->edit && c->edit) {
        switch (HIWORD(w)) {
          case EN_CHANGE: Notify(h, CBN_EDITCHANGE); break;
          case EN_UPDATE: Notify(h, CBN_EDITUPDATE); break;
          case EN_SETFOCUS: Notify(h, CBN_SETFOCUS); break;
          case EN_KILLFOCUS:
            if (c->dropped) CloseUp(h, c, false);
            Notify(h, CBN_KILLFOCUS);
            break;
        }
        return 0;
      }
      break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
      // Colour requests from the children go to the box's parent, which then colours them like
      // controls of its own.
      if (HWND p = GetParent(h)) return SendMessageW(p, msg, w, l);
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (GetFocus() != h && GetFocus() != c->edit) SetFocus(h);
      if (!IsWindow(h)) return 0;
      RECT rc;
      GetClientRect(h, &rc);
      POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      bool onButton = p.x >= rc.right - kButton;
      // Beside an edit only the button opens the list: in a box 120 wide, that is x from 103 on.
      if (Type(h) == CBS_DROPDOWNLIST || onButton) {
        if (c->dropped) CloseUp(h, c, false);
        else DropDown(h, c);
      }
      return 0;
    }
    // The list reports its end this way; a nonzero w accepts the selection, zero cancels it.
    case kMsgComboListDone: CloseUp(h, c, w != 0); return 0;
    case WM_KEYDOWN: {
      bool alt = GetKeyState(VK_MENU) < 0;
      if (w == VK_F4 || ((w == VK_DOWN || w == VK_UP) && alt)) {
        // Closing by these keys keeps the selection, while a click on the box cancels it.
        if (c->dropped) CloseUp(h, c, true);
        else DropDown(h, c);
        return 0;
      }
      if (c->dropped) {
        if (w == VK_RETURN) CloseUp(h, c, true);
        else if (w == VK_ESCAPE) CloseUp(h, c, false);
        else SendMessageW(c->list, WM_KEYDOWN, w, l);
        return 0;
      }
      switch (w) {
        case VK_UP:
        case VK_LEFT: StepSelection(h, c, -1, false); break;
        case VK_DOWN:
        case VK_RIGHT: StepSelection(h, c, 1, false); break;
        case VK_PRIOR: StepSelection(h, c, -8, false); break;
        case VK_NEXT: StepSelection(h, c, 8, false); break;
        case VK_HOME: StepSelection(h, c, 0, true); break;
        // Any number past the last item would do, as StepSelection clamps it to the end.
        case VK_END: StepSelection(h, c, 0x7FFFFFF, true); break;
      }
      return 0;
    }
    case WM_CHAR: {
      if (c->edit || w < 32) return 0;
      WCHAR key[2] = {static_cast<WCHAR>(w), 0};
      // The search begins after the current item and wraps round, so pressing the same letter
      // again walks through the items that start with it.
      int i = static_cast<int>(SendMessageW(c->list, LB_FINDSTRING, static_cast<WPARAM>(Cur(c)), reinterpret_cast<LPARAM>(key)));
      if (i >= 0) StepSelection(h, c, i, true);
      return 0;
    }
    case WM_SETTEXT:
      if (c->edit) return SendMessageW(c->edit, WM_SETTEXT, w, l);
      {
        // Without an edit, text cannot be set freely: it selects the item that matches it in full,
        // and the call fails if there is none.
        int i = static_cast<int>(SendMessageW(c->list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), l));
        if (i < 0) return CB_ERR;
        SendMessageW(c->list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
      }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
      if (c->edit) return SendMessageW(c->edit, msg, w, l);
      int i = Cur(c);
      u16 s = i >= 0 ? ItemText(c, i) : u16();
      if (msg == WM_GETTEXTLENGTH) return static_cast<LRESULT>(s.size());
      auto* buf = reinterpret_cast<LPWSTR>(l);
      int max = static_cast<int>(w);
      if (!buf || max <= 0) return 0;
      // The buffer size includes the terminator: "Hello" with room for 4 copies "Hel", adds the
      // zero and returns 3.
      int n = std::min(max - 1, static_cast<int>(s.size()));
      std::copy_n(s.data(), n, buf);
      buf[n] = 0;
      return n;
    }
    case CB_GETCURSEL: return Cur(c);
    // A selection set by the program sends no CBN_SELCHANGE; StepSelection and CloseUp do that for
    // the user's changes.
    case CB_SETCURSEL: {
      LRESULT r = SendMessageW(c->list, LB_SETCURSEL, w, 0);
      SyncEdit(h, c);
      if (c->edit && static_cast<int>(w) < 0) SetWindowTextW(c->edit, u"");
      InvalidateRect(h, nullptr, TRUE);
      return r;
    }
    case CB_SELECTSTRING: {
      int i = static_cast<int>(SendMessageW(c->list, LB_FINDSTRING, w, l));
      if (i < 0) return CB_ERR;
      // Sent to the box and not to the list, so the edit and the field follow the new selection.
      SendMessageW(h, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
      return i;
    }
    case CB_RESETCONTENT:
      SendMessageW(c->list, LB_RESETCONTENT, 0, 0);
      if (c->edit) SetWindowTextW(c->edit, u"");
      InvalidateRect(h, nullptr, TRUE);
      return CB_OKAY;
    case CB_SHOWDROPDOWN:
      if (w) DropDown(h, c);
      else CloseUp(h, c, false);
      return TRUE;
    case CB_GETDROPPEDSTATE: return c->dropped;
    case CB_GETDROPPEDCONTROLRECT: {
      RECT wr;
      GetWindowRect(h, &wr);
      // Uses the height limit, so the rectangle can be taller than a list shown with few items.
      wr.bottom += c->listHeight;
      if (l) *reinterpret_cast<RECT*>(l) = wr;
      return TRUE;
    }
    case CB_SETDROPPEDWIDTH: c->droppedWidth = static_cast<int>(w); return c->droppedWidth;
    case CB_GETDROPPEDWIDTH: {
      RECT wr;
      GetWindowRect(h, &wr);
      return std::max(static_cast<int>(wr.right - wr.left), c->droppedWidth);
    }
    case CB_SETITEMHEIGHT:
      if (static_cast<int>(w) == -1) {
        // The 6 is the margin around the text, which CB_GETITEMHEIGHT takes off again: setting 20
        // stores 26 and reads back as 20.
        c->fieldHeight = static_cast<int>(l) + 6;
        RECT wr;
        GetWindowRect(h, &wr);
        SetWindowPos(h, nullptr, 0, 0, wr.right - wr.left, c->fieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
      }
      return SendMessageW(c->list, LB_SETITEMHEIGHT, w, l);
    case CB_GETITEMHEIGHT:
      if (static_cast<int>(w) == -1) return FieldHeight(h, c) - 6;
      return SendMessageW(c->list, LB_GETITEMHEIGHT, w, l);
    case CB_LIMITTEXT: return c->edit ? (SendMessageW(c->edit, EM_LIMITTEXT, w, 0), TRUE) : CB_ERR;
    case CB_GETEDITSEL: return c->edit ? SendMessageW(c->edit, EM_GETSEL, w, l) : CB_ERR;
    // Both positions are packed into l. The end is sign-extended so that 0xFFFF becomes -1, which
    // selects up to the end of the text.
    case CB_SETEDITSEL: return c->edit ? (SendMessageW(c->edit, EM_SETSEL, LOWORD(l), static_cast<SHORT>(HIWORD(l))), TRUE) : CB_ERR;
    case CB_SETEXTENDEDUI: c->extendedUI = w != 0; return CB_OKAY;
    case CB_GETEXTENDEDUI: return c->extendedUI;
  }
  return DefWindowProcW(h, msg, w, l);
}

}  // namespace

// CS_DBLCLKS turns a quick second click into WM_LBUTTONDBLCLK, which ComboProc treats like a
// press, so each click still toggles the list.
void RegisterComboBox() { RegisterControlClass(WC_COMBOBOX, ComboProc, CS_DBLCLKS); }

}  // namespace tav::controls
