// The dialog manager: dialogs from templates, the default dialog procedure,
// modal loops, keyboard navigation (tab, arrows, Enter, Esc), the default
// button, and the dialog item helpers. Controls are handled generically
// through WM_GETDLGCODE, so any registered control class works here.
#include "GdiShim.h"
#include "Internal.h"
#include "tav/user.h"
#include "tav/dialog.h"
#include "win/resources.h"

#include <algorithm>
#include <cstdlib>
#include <cwctype>
#include <string>

using namespace tav::user;

namespace {

// Carries the dialog procedure from CreateDialogFromTemplate into DefDlgProcW. The window does not
// exist before CreateWindowExW runs, so WM_NCCREATE picks the pointer up here and stores it in
// DWLP_DLGPROC. It is thread-local so that dialogs being created on different threads cannot take
// each other's procedure.
thread_local DLGPROC t_pendingProc = nullptr;

// The static initialiser makes the registration run once per process, even when several threads
// create their first dialog together. CreateDialogFromTemplate calls this before it creates the
// window, because the default class must exist by then.
void EnsureDialogClass() {
  static bool done = [] {
    RegisterSystemClass(u"#32770", DefDlgProcW, CS_DBLCLKS | CS_SAVEBITS, DLGWINDOWEXTRA, 0x8002);
    return true;
  }();
  (void)done;
}
// Guards g_modalHook, which one thread may replace while another is opening a dialog.
std::mutex g_hookMutex;
tav::ModalDialogHook g_modalHook;

// Four horizontal dialog units make kBaseX pixels and eight vertical ones make kBaseY. A 50 by 14
// unit button becomes 50*6/4 = 75 by 14*13/8 = 22.75, rounded to 23 pixels.
constexpr int kBaseX = 6;   // dialog base units of the dialog font, in pixels
constexpr int kBaseY = 13;

DLGPROC DialogProcOf(HWND dlg) { return reinterpret_cast<DLGPROC>(GetWindowLongPtrW(dlg, DWLP_DLGPROC)); }

// Asks the control which keys it wants and what kind it is. With a message the control can decide
// for that key; with null it gives a general answer.
UINT DlgCode(HWND ctl, const MSG* m) {
  return static_cast<UINT>(
      SendMessageW(ctl, WM_GETDLGCODE, m ? m->wParam : 0, reinterpret_cast<LPARAM>(const_cast<MSG*>(m))));
}

// Relies on the control's own reply and not its class name, so a custom button takes part in
// default button handling if it reports one of these two codes.
bool IsPushButton(HWND ctl) { return DlgCode(ctl, nullptr) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON); }

// The controls of a dialog in tab order, looking into child windows that are
// control parents (nested dialogs and property pages).
void Controls(HWND parent, std::vector<HWND>& out) {
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    LONG ex = GetWindowLongW(c, GWL_EXSTYLE);
    // An open container is replaced by its contents. One that is hidden, disabled or empty stays
    // in the list as a single entry, so its children are never offered for focus.
    if ((ex & WS_EX_CONTROLPARENT) && GetWindow(c, GW_CHILD) && IsWindowVisible(c) && IsWindowEnabled(c)) {
      Controls(c, out);
      continue;
    }
    out.push_back(c);
  }
}

bool Usable(HWND c) { return IsWindowVisible(c) && IsWindowEnabled(c); }

// Redraws a push button with or without the default look. It changes only the style of the
// control, not the stored defId, and does nothing for null or for a control that is no push
// button.
void SetDefaultButtonLook(HWND dlg, HWND button, bool on) {
  if (!button) return;
  UINT code = DlgCode(button, nullptr);
  if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) return;
  LONG st = GetWindowLongW(button, GWL_STYLE);
  DWORD type = on ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  // Owner-drawn is itself one of the values under BS_TYPEMASK, so writing a push button type there
  // would end the owner drawing.
  if ((st & BS_TYPEMASK) == BS_OWNERDRAW) return;
  SendMessageW(button, BM_SETSTYLE, (st & ~BS_TYPEMASK) | type, TRUE);
}

// Returns null for a dead handle and for a window that is not a dialog. Callers hold Lock() for
// the call and for as long as they use the pointer.
Window* DialogState(HWND dlg) {
  Window* w = Get(dlg);
  return w && w->isDialog ? w : nullptr;
}

// Moves the focus and brings the default button look in line with it. WM_NEXTDLGCTL, the arrow
// keys, RestoreFocus and dialog creation all come through here, so the look follows the keyboard.
void FocusControl(HWND dlg, HWND ctl) {
  if (!ctl) return;
  SetFocus(ctl);
  if (DlgCode(ctl, nullptr) & DLGC_HASSETSEL) SendMessageW(ctl, EM_SETSEL, 0, -1);
  // A focused push button is the default while it has the focus.
  int defId = 0;
  {
    // Only the id is copied under the lock. The messages below run control code, so they are sent
    // after the lock is released.
    Guard g(Lock());
    if (Window* d = DialogState(dlg)) defId = d->defId;
  }
  HWND def = GetDlgItem(dlg, defId);
  if (IsPushButton(ctl)) {
    if (def != ctl) SetDefaultButtonLook(dlg, def, false);
    SetDefaultButtonLook(dlg, ctl, true);
  } else {
    // When the focus goes to something like an edit, a push button that was drawn as default while
    // focused must lose that look, and the button named by defId gets it back.
    std::vector<HWND> all;
    Controls(dlg, all);
    for (HWND c : all)
      if (c != def && IsPushButton(c)) SetDefaultButtonLook(dlg, c, false);
    SetDefaultButtonLook(dlg, def, true);
  }
}

// Remembers the focused control for RestoreFocus. If the focus is already outside the dialog, the
// earlier value is kept.
void SaveFocus(HWND dlg) {
  HWND f = GetFocus();
  if (f && IsChild(dlg, f)) {
    Guard g(Lock());
    if (Window* d = DialogState(dlg)) d->dialogFocus = f;
  }
}

void RestoreFocus(HWND dlg) {
  HWND f = nullptr;
  {
    Guard g(Lock());
    if (Window* d = DialogState(dlg)) f = d->dialogFocus;
  }
  // The remembered control may have been destroyed, moved to another parent, hidden or disabled
  // since it was saved. In each case the first usable tab stop takes its place.
  if (!f || !IsWindow(f) || !IsChild(dlg, f) || !Usable(f)) f = GetNextDlgTabItem(dlg, nullptr, FALSE);
  if (f) FocusControl(dlg, f);
}

HFONT MakeFont(const tav::DialogTemplate& t) { return tav::user::gdi::DialogFont(t.faceName.c_str(), t.pointSize, t.weight, t.italic); }

// Maps the predefined class ordinals of the Windows dialog template format to class names. An
// ordinal outside the table becomes a Static.
u16 ControlClassName(WORD ordinal) {
  switch (ordinal) {
    case 0x0080: return u"Button";
    case 0x0081: return u"Edit";
    case 0x0082: return u"Static";
    case 0x0083: return u"ListBox";
    case 0x0084: return u"ScrollBar";
    case 0x0085: return u"ComboBox";
  }
  return u"Static";
}

// Reads an sz_Or_Ord field of a binary dialog template.
const WORD* ReadSzOrOrd(const WORD* p, tav::ResourceName& out) {
  // The first word selects the form: 0x0000 is an empty field of one word, 0xFFFF is followed by
  // an ordinal, and anything else starts a zero-terminated string. So the words FFFF 0080 in a
  // class field give id 0x80, which is a Button. The returned pointer is just past the field.
  if (*p == 0x0000) {
    out = tav::ResourceName{true, 0, {}};
    return p + 1;
  }
  if (*p == 0xFFFF) {
    out = tav::ResourceName{true, p[1], {}};
    return p + 2;
  }
  out.isId = false;
  out.name.clear();
  while (*p) out.name.push_back(static_cast<char16_t>(*p++));
  return p + 1;
}

// Returns the position after the terminator, so an empty string still uses up one word.
const WORD* ReadString(const WORD* p, std::u16string& s) {
  s.clear();
  while (*p) s.push_back(static_cast<char16_t>(*p++));
  return p + 1;
}

// Rounds up to a multiple of four and leaves aligned pointers alone: 0x1002 becomes 0x1004, and
// 0x1004 stays. Control entries start on such boundaries, while the strings before them can end on
// any word.
const WORD* AlignDword(const WORD* p) {
  auto v = reinterpret_cast<uintptr_t>(p);
  return reinterpret_cast<const WORD*>((v + 3) & ~uintptr_t(3));
}

}  // namespace

namespace tav {

// The binary layouts DLGTEMPLATE and DLGTEMPLATEEX, turned into the parsed form.
bool ParseBinaryDialogTemplate(LPCDLGTEMPLATE tmpl, DialogTemplate& d) {
  if (!tmpl) return false;
  const WORD* p = reinterpret_cast<const WORD*>(tmpl);
  // The extended layout starts with version 1 and the signature 0xFFFF. The fixed part has other
  // offsets there, and the extended style comes before the style instead of after it.
  bool ex = p[0] == 1 && p[1] == 0xFFFF;
  WORD count;
  if (ex) {
    const BYTE* b = reinterpret_cast<const BYTE*>(p);
    std::memcpy(&d.helpId, b + 4, 4);
    std::memcpy(&d.exStyle, b + 8, 4);
    std::memcpy(&d.style, b + 12, 4);
    std::memcpy(&count, b + 16, 2);
    std::memcpy(&d.x, b + 18, 2);
    std::memcpy(&d.y, b + 20, 2);
    std::memcpy(&d.cx, b + 22, 2);
    std::memcpy(&d.cy, b + 24, 2);
    p = reinterpret_cast<const WORD*>(b + 26);
  } else {
    d.style = tmpl->style;
    d.exStyle = tmpl->dwExtendedStyle;
    count = tmpl->cdit;
    d.x = tmpl->x;
    d.y = tmpl->y;
    d.cx = tmpl->cx;
    d.cy = tmpl->cy;
    // The classic header is two DWORDs and five WORDs, 18 bytes, and the variable fields follow
    // directly.
    p = reinterpret_cast<const WORD*>(reinterpret_cast<const BYTE*>(tmpl) + 18);
  }
  p = ReadSzOrOrd(p, d.menu);
  ResourceName cls;
  p = ReadSzOrOrd(p, cls);
  // Ordinal 0 means that no class was given. The name is then left empty, and
  // CreateDialogFromTemplate uses the standard dialog class.
  d.className = cls.isId ? (cls.id ? ControlClassName(cls.id) : u"") : cls.name;
  p = ReadString(p, d.caption);
  // The font fields are present only with this style bit. Reading them without it, or skipping
  // them with it, would shift everything parsed afterwards.
  if (d.style & DS_SETFONT) {
    d.pointSize = *p++;
    if (ex) {
      d.weight = *p++;
      // One word holds two values, the italic flag in the low byte and the character set in the
      // high byte.
      d.italic = static_cast<BYTE>(*p & 0xFF);
      d.charset = static_cast<BYTE>(*p >> 8);
      ++p;
    }
    p = ReadString(p, d.faceName);
  }
  d.controls.clear();
  for (WORD i = 0; i < count; ++i) {
    p = AlignDword(p);
    DialogControlTemplate c;
    const BYTE* b = reinterpret_cast<const BYTE*>(p);
    if (ex) {
      std::memcpy(&c.helpId, b, 4);
      std::memcpy(&c.exStyle, b + 4, 4);
      std::memcpy(&c.style, b + 8, 4);
      std::memcpy(&c.x, b + 12, 2);
      std::memcpy(&c.y, b + 14, 2);
      std::memcpy(&c.cx, b + 16, 2);
      std::memcpy(&c.cy, b + 18, 2);
      // The id takes four bytes in the extended layout and two in the classic one, which is why
      // the entries are 24 and 18 bytes long before their class field.
      std::memcpy(&c.id, b + 20, 4);
      p = reinterpret_cast<const WORD*>(b + 24);
    } else {
      std::memcpy(&c.style, b, 4);
      std::memcpy(&c.exStyle, b + 4, 4);
      std::memcpy(&c.x, b + 8, 2);
      std::memcpy(&c.y, b + 10, 2);
      std::memcpy(&c.cx, b + 12, 2);
      std::memcpy(&c.cy, b + 14, 2);
      WORD id;
      std::memcpy(&id, b + 16, 2);
      c.id = id;
      p = reinterpret_cast<const WORD*>(b + 18);
    }
    ResourceName ccls;
    p = ReadSzOrOrd(p, ccls);
    c.className = ccls.isId ? ControlClassName(ccls.id) : ccls.name;
    p = ReadSzOrOrd(p, c.text);
    // Counts the bytes of creation data after this word. They are stepped over, and AlignDword
    // then finds the next entry.
    WORD extra = *p++;
    p = reinterpret_cast<const WORD*>(reinterpret_cast<const BYTE*>(p) + extra);
    c.style |= WS_CHILD;
    d.controls.push_back(std::move(c));
  }
  return true;
}

// Creates the window hidden, then its controls, then sends WM_INITDIALOG and shows the dialog last
// if the template asks for it. Returns null if the window or a required control cannot be created,
// or if the dialog is destroyed during WM_INITDIALOG. The modal entry points pass the result on to
// RunDialogModal.
HWND CreateDialogFromTemplate(HINSTANCE inst, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param) {
  EnsureDialogClass();
  RECT rc{0, 0, t.cx, t.cy};
  rc.right = MulDivDialog(t.cx, kBaseX, 4);
  rc.bottom = MulDivDialog(t.cy, kBaseY, 8);
  DWORD style = t.style;
  bool child = style & WS_CHILD;
  // A template that is neither child, popup nor captioned is made a popup.
  if (!child && !(style & WS_POPUP) && !(style & WS_CAPTION)) style |= WS_POPUP;
  DWORD ex = t.exStyle | WS_EX_CONTROLPARENT;
  if (style & DS_MODALFRAME) ex |= WS_EX_DLGMODALFRAME;
  HMENU menu = nullptr;
  if (!child && !(t.menu.isId && t.menu.id == 0)) menu = LoadMenuW(inst, t.menu.Get());
  // The template size describes the client area, so the frame, caption and menu are added here.
  // This has to follow the style changes above, since they decide how thick the frame is.
  AdjustWindowRectEx(&rc, style & ~WS_VISIBLE, menu != nullptr, ex);
  int x = MulDivDialog(t.x, kBaseX, 4), y = MulDivDialog(t.y, kBaseY, 8);
  int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
  HWND parentForCoords = child ? owner : nullptr;
  // Without DS_ABSALIGN the template position is relative to the client area of the owner, while a
  // top-level window is placed in screen coordinates. A child keeps its parent-relative position.
  if (!child && owner && !(style & DS_ABSALIGN)) {
    POINT o{0, 0};
    ClientToScreen(owner, &o);
    x += o.x;
    y += o.y;
  }
  // Centring replaces the position worked out above. The area is the visible, not minimised root
  // window of the owner, else the work area, and for a child the client area of its parent. With
  // an area from 0 to 800 and a width of 300, x is 250.
  if (style & (DS_CENTER | DS_CENTERMOUSE)) {
    RECT area;
    if (owner && !child && IsWindowVisible(GetAncestor(owner, GA_ROOT)) && !IsIconic(GetAncestor(owner, GA_ROOT)))
      GetWindowRect(GetAncestor(owner, GA_ROOT), &area);
    else
      SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    if (child && parentForCoords) GetClientRect(parentForCoords, &area);
    x = area.left + ((area.right - area.left) - cx) / 2;
    y = area.top + ((area.bottom - area.top) - cy) / 2;
  }
  LPCWSTR cls = t.className.empty() ? WC_DIALOG : t.className.c_str();
  t_pendingProc = proc;
  // WS_VISIBLE is held back so that the dialog does not appear before its controls exist and
  // WM_INITDIALOG has filled them.
  HWND dlg = CreateWindowExW(ex, cls, t.caption.c_str(), style & ~WS_VISIBLE, x, y, cx, cy, owner, menu, inst,
                             reinterpret_cast<LPVOID>(param));
  // Cleared at once, so that a later window of a dialog class on this thread does not inherit this
  // procedure.
  t_pendingProc = nullptr;
  if (!dlg) return nullptr;
  HFONT font = (t.style & DS_SETFONT) ? MakeFont(t) : nullptr;
  {
    Guard g(Lock());
    Window* w = Get(dlg);
    // DefDlgProcW also sets this flag at WM_NCCREATE. Setting it here covers a template class
    // whose own procedure does not pass that message on.
    w->isDialog = true;
    w->font = font;
  }
  if (font) SendMessageW(dlg, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // IDOK stands unless a control reports itself as the default push button under another id; the
  // first such id is kept. Enter therefore means IDOK in a dialog without a default button.
  int defId = IDOK;
  for (auto& c : t.controls) {
    int l = MulDivDialog(c.x, kBaseX, 4), tp = MulDivDialog(c.y, kBaseY, 8);
    int w = MulDivDialog(c.cx, kBaseX, 4), h = MulDivDialog(c.cy, kBaseY, 8);
    LPCWSTR text = c.text.isId ? MAKEINTRESOURCE(c.text.id) : c.text.name.c_str();
    HWND ctl = CreateWindowExW(c.exStyle | WS_EX_NOPARENTNOTIFY, c.className.c_str(), text, c.style | WS_CHILD, l, tp,
                               w, h, dlg, reinterpret_cast<HMENU>(static_cast<uintptr_t>(c.id)), inst, nullptr);
    if (!ctl) {
      // A missing control fails the whole dialog unless the template has DS_NOFAILCREATE.
      // Destroying the dialog also destroys the controls made so far.
      if (!(t.style & DS_NOFAILCREATE)) {
        DestroyWindow(dlg);
        return nullptr;
      }
      continue;
    }
    if (font) SendMessageW(ctl, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if ((DlgCode(ctl, nullptr) & DLGC_DEFPUSHBUTTON) && defId == IDOK) defId = static_cast<int>(c.id);
  }
  {
    Guard g(Lock());
    if (Window* w = Get(dlg)) w->defId = defId;
  }
  HWND first = GetNextDlgTabItem(dlg, nullptr, FALSE);
  LRESULT r = SendMessageW(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  if (!IsWindow(dlg)) return nullptr;
  // A nonzero reply asks for the focus to go to the first tab stop. On zero the focus is left
  // alone, as the procedure may have placed it itself. The control is checked again because
  // WM_INITDIALOG can destroy it.
  if (r && first && IsWindow(first)) FocusControl(dlg, first);
  {
    Guard g(Lock());
    if (Window* w = Get(dlg)) {
      // EndDialog was called during WM_INITDIALOG. The handle is returned without showing the
      // window, and RunDialogModal then skips its loop and collects the result.
      if (w->dialogEnded) return dlg;
    }
  }
  if (style & WS_VISIBLE) ShowWindow(dlg, SW_SHOWNORMAL);
  return dlg;
}

// Computes v * base / div, rounded to nearest with halves away from zero. For v = 7, base 6 and
// div 4 it is (42 + 2) / 4 = 11, and for -7 it is -11, so positions on both sides of zero scale
// alike.
int MulDivDialog(int v, int base, int div) { return (v * base + (v >= 0 ? div / 2 : -div / 2)) / div; }

// Disables the owner, pumps messages for the thread until the dialog has ended or is gone, then
// restores the owner and destroys the dialog. The result is the value given to EndDialog, or -1 if
// the window no longer exists.
INT_PTR RunDialogModal(HWND dlg, HWND owner) {
  bool ownerWasEnabled = false;
  if (owner) {
    // Remembered so that the end of this function enables only an owner that was disabled here.
    ownerWasEnabled = IsWindowEnabled(owner);
    if (ownerWasEnabled) EnableWindow(owner, FALSE);
  }
  bool ended;
  {
    Guard g(Lock());
    Window* w = Get(dlg);
    ended = !w || w->dialogEnded;
  }
  if (!ended) {
    ShowWindow(dlg, SW_SHOWNORMAL);
    SetActiveWindow(dlg);
    NotifyModalDialogShown(dlg);
  }
  for (;;) {
    {
      // The state is read afresh on each pass, since any dispatched message may end or destroy the
      // dialog. The lock is dropped before messages are fetched, so window procedures do not run
      // under it.
      Guard g(Lock());
      Window* w = Get(dlg);
      if (!w || w->dialogEnded) break;
    }
    MSG m;
    // Peeks without removing anything. An empty queue means the loop is about to block, which is
    // when the owner hears WM_ENTERIDLE, unless DS_NOIDLEMSG is set.
    if (!PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE)) {
      if (owner && !(GetWindowLongW(dlg, GWL_STYLE) & DS_NOIDLEMSG))
        SendMessageW(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(dlg));
    }
    // WM_QUIT is meant for the outer message loop too. It was taken from the queue here, so it is
    // posted again with the same exit code.
    if (!GetMessageW(&m, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    // IsDialogMessageW dispatches what it accepts, so only messages it refuses, such as those for
    // other windows of the thread, are dispatched here.
    if (!IsWindow(dlg) || !IsDialogMessageW(dlg, &m)) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
  }
  INT_PTR result = -1;
  {
    Guard g(Lock());
    if (Window* w = Get(dlg)) result = w->dialogResult;
  }
  // Comes before DestroyWindow, because a disabled window cannot take the activation when the
  // dialog goes away.
  if (owner && ownerWasEnabled) EnableWindow(owner, TRUE);
  if (IsWindow(dlg)) {
    if (owner && GetActiveWindow() == dlg) SetActiveWindow(owner);
    DestroyWindow(dlg);
  }
  return result;
}

// Copies the hook under the mutex and calls it after release. A hook may thus call
// SetModalDialogHook itself, which would deadlock on the non-recursive mutex otherwise.
void NotifyModalDialogShown(HWND dlg) {
  tav::ModalDialogHook hook;
  {
    std::lock_guard<std::mutex> l(g_hookMutex);
    hook = g_modalHook;
  }
  if (hook) hook(dlg);
}

}  // namespace tav

void tav::SetModalDialogHook(ModalDialogHook hook) {
  std::lock_guard<std::mutex> l(g_hookMutex);
  g_modalHook = std::move(hook);
}

// ---- fallback controls ----
// Minimal buttons, statics and edits, used only while no control class of the
// same name is registered, so that templates with standard controls work.

namespace {

// State of one fallback button. pushed is set by the mouse, the space bar or BM_SETSTATE; capture
// is set only by a mouse press, and lets WM_LBUTTONUP tell that the press began on this button.
struct ButtonState {
  UINT check = BST_UNCHECKED;
  bool pushed = false;
  bool capture = false;
};

constexpr LPCWSTR kState = u"TavFallbackState";

// Creates the state on first use and hangs it on the window as a property. The window owns it, and
// WM_NCDESTROY removes and deletes it.
ButtonState* StateOf(HWND h) {
  auto* s = static_cast<ButtonState*>(GetPropW(h, kState));
  if (!s) {
    s = new ButtonState;
    SetPropW(h, kState, s);
  }
  return s;
}

// Reports to the parent in the WM_COMMAND form: control id in the low word, notification code in
// the high word, control handle in lParam.
void Notify(HWND h, WORD code) {
  HWND parent = GetParent(h);
  if (parent) SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), code), reinterpret_cast<LPARAM>(h));
}

// Updates the check state before it notifies, so a parent that asks for it while handling
// BN_CLICKED sees the new value. A three-state box goes 0, 1, 2 and back to 0; a plain checkbox
// toggles.
void ButtonClicked(HWND h) {
  DWORD type = static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)) & BS_TYPEMASK;
  ButtonState* s = StateOf(h);
  if (type == BS_AUTOCHECKBOX) s->check = s->check ? BST_UNCHECKED : BST_CHECKED;
  if (type == BS_AUTO3STATE) s->check = (s->check + 1) % 3;
  if (type == BS_AUTORADIOBUTTON) {
    HWND parent = GetParent(h);
    // Walks the group until it wraps round to the clicked button, clearing the other automatic
    // radio buttons. GetNextDlgGroupItem gives back h itself when it finds no other usable
    // control, which ends the loop at once.
    for (HWND c = GetNextDlgGroupItem(parent, h, FALSE); c && c != h; c = GetNextDlgGroupItem(parent, c, FALSE))
      if ((static_cast<DWORD>(GetWindowLongW(c, GWL_STYLE)) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
        SendMessageW(c, BM_SETCHECK, BST_UNCHECKED, 0);
    s->check = BST_CHECKED;
  }
  Notify(h, BN_CLICKED);
}

LRESULT CALLBACK FallbackButtonProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  DWORD type = static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)) & BS_TYPEMASK;
  switch (msg) {
    case WM_GETDLGCODE:
      switch (type) {
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_PUSHBUTTON:
        case BS_OWNERDRAW: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX: return DLGC_STATIC;
      }
      return DLGC_BUTTON;
    case BM_GETCHECK: return StateOf(h)->check;
    case BM_SETCHECK: StateOf(h)->check = static_cast<UINT>(w); InvalidateRect(h, nullptr, FALSE); return 0;
    case BM_GETSTATE: return StateOf(h)->check | (StateOf(h)->pushed ? BST_PUSHED : 0) | (GetFocus() == h ? BST_FOCUS : 0);
    case BM_SETSTATE: StateOf(h)->pushed = w != 0; return 0;
    case BM_SETSTYLE:
      // The whole style is replaced by wParam, so the sender has to include the bits it wants to
      // keep. SetDefaultButtonLook does so by changing only the type bits.
      SetWindowLongW(h, GWL_STYLE, static_cast<LONG>(w));
      if (l) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case BM_CLICK:
      if (IsWindowEnabled(h)) ButtonClicked(h);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      SetFocus(h);
      SetCapture(h);
      StateOf(h)->pushed = true;
      StateOf(h)->capture = true;
      return 0;
    case WM_LBUTTONUP: {
      ButtonState* s = StateOf(h);
      // Has to be read before ReleaseCapture, because the WM_CAPTURECHANGED that follows clears
      // both flags. A click counts only if the press began here and the release is inside the
      // client area.
      bool was = s->pushed && s->capture;
      s->pushed = false;
      s->capture = false;
      if (GetCapture() == h) ReleaseCapture();
      RECT r;
      GetClientRect(h, &r);
      POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      if (was && PtInRect(&r, p) && IsWindow(h)) ButtonClicked(h);
      return 0;
    }
    // Losing the capture to another window cancels the press, so a later button release does not
    // click.
    case WM_CAPTURECHANGED:
      StateOf(h)->pushed = false;
      StateOf(h)->capture = false;
      return 0;
    case WM_KEYDOWN:
      if (w == VK_SPACE) StateOf(h)->pushed = true;
      return 0;
    case WM_KEYUP:
      // The space bar clicks on release, and only if the press was seen here too.
      if (w == VK_SPACE && StateOf(h)->pushed) {
        StateOf(h)->pushed = false;
        ButtonClicked(h);
      }
      return 0;
    case WM_CHAR:
      return 0;
    case WM_NCDESTROY:
      delete static_cast<ButtonState*>(RemovePropW(h, kState));
      return DefWindowProcW(h, msg, w, l);
  }
  return DefWindowProcW(h, msg, w, l);
}

LRESULT CALLBACK FallbackStaticProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_NCHITTEST:
      // Without SS_NOTIFY the mouse passes through to the window below, so a label does not
      // swallow clicks meant for the dialog.
      if (!(GetWindowLongW(h, GWL_STYLE) & 0x0100 /* SS_NOTIFY */)) return HTTRANSPARENT;
      break;
  }
  return DefWindowProcW(h, msg, w, l);
}

// A minimal edit without caret or selection: typed characters go to the end of the text and
// backspace removes the last one. The text itself is kept by DefWindowProcW.
LRESULT CALLBACK FallbackEditProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      // A multi-line edit asks for all keys, so IsDialogMessageW leaves Tab, Enter and Esc to it.
      // A single-line one keeps only the arrows and characters.
      if (GetWindowLongW(h, GWL_STYLE) & 0x0004 /* ES_MULTILINE */) code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_LBUTTONDOWN: SetFocus(h); return 0;
    case WM_CHAR: {
      int n = GetWindowTextLengthW(h);
      // One extra element makes room for the terminator that GetWindowTextW writes; the resize
      // below drops it again.
      std::u16string t(static_cast<size_t>(n) + 1, u'\0');
      GetWindowTextW(h, t.data(), n + 1);
      t.resize(static_cast<size_t>(n));
      if (w == 8) {
        if (!t.empty()) t.pop_back();
      } else if (w >= 32) {
        t.push_back(static_cast<char16_t>(w));
      } else {
        return 0;
      }
      DefWindowProcW(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(t.c_str()));
      Notify(h, 0x0300 /* EN_CHANGE */);
      return 0;
    }
    case WM_SETTEXT: {
      LRESULT r = DefWindowProcW(h, msg, w, l);
      return r;
    }
    case WM_SETFOCUS: Notify(h, 0x0100 /* EN_SETFOCUS */); return 0;
    case WM_KILLFOCUS: Notify(h, 0x0200 /* EN_KILLFOCUS */); return 0;
    // DLGC_HASSETSEL makes FocusControl send this message; it is accepted without effect, as there
    // is no selection here.
    case EM_SETSEL: return 0;
  }
  return DefWindowProcW(h, msg, w, l);
}

LRESULT CALLBACK FallbackGenericProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_GETDLGCODE) return DLGC_WANTARROWS | DLGC_WANTCHARS;
  return DefWindowProcW(h, msg, w, l);
}

}  // namespace

HWND tav::user::FallbackControlClassFor(LPCWSTR cls) {
  u16 k = ClassKey(cls);
  if (k == u"BUTTON") RegisterSystemClass(u"Button", FallbackButtonProc, CS_DBLCLKS, 0, 0);
  else if (k == u"STATIC") RegisterSystemClass(u"Static", FallbackStaticProc, 0, 0, 0);
  else if (k == u"EDIT") RegisterSystemClass(u"Edit", FallbackEditProc, CS_DBLCLKS, 0, 0);
  else if (k == u"LISTBOX" || k == u"COMBOBOX" || k == u"SCROLLBAR")
    RegisterSystemClass(cls, FallbackGenericProc, CS_DBLCLKS, 0, 0);
  return nullptr;
}

bool tav::user::IsDialogWindow(HWND hwnd) {
  Guard g(Lock());
  return DialogState(hwnd) != nullptr;
}


extern "C" {

// Window procedure of the dialog class. The dialog procedure sees each message first, and the
// defaults below run only if it returns zero. The procedure is stored before the lookup, so it
// already receives WM_NCCREATE.
LRESULT DefDlgProcW(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    if (t_pendingProc) SetWindowLongPtrW(dlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(t_pendingProc));
    Guard g(Lock());
    if (Window* w = Get(dlg)) w->isDialog = true;
  }
  if (DLGPROC proc = DialogProcOf(dlg)) {
    // Cleared so that a result left by an earlier message is not returned. A message sent to the
    // dialog during handling clears it too, so a dialog procedure should set DWLP_MSGRESULT just
    // before it returns.
    SetWindowLongPtrW(dlg, DWLP_MSGRESULT, 0);
    INT_PTR r = proc(dlg, msg, wParam, lParam);
    // The dialog procedure may have destroyed the window, and then there is no window data left to
    // read.
    if (!IsWindow(dlg)) return r;
    if (r) {
      // For these messages the return value is itself the answer, for example a brush handle for
      // the colour messages. For the others it only means handled, and the answer is in
      // DWLP_MSGRESULT.
      switch (msg) {
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
        case WM_INITDIALOG:
        case 0x0039 /* WM_COMPAREITEM */:
        case 0x002E /* WM_VKEYTOITEM */:
        case 0x002F /* WM_CHARTOITEM */:
        case 0x0037 /* WM_QUERYDRAGICON */: return r;
      }
      return GetWindowLongPtrW(dlg, DWLP_MSGRESULT);
    }
  }
  switch (msg) {
    case WM_INITDIALOG: return FALSE;
    // Closing is turned into an IDCANCEL command, so the dialog procedure handles it like the
    // Cancel button and decides whether to end. A disabled Cancel button blocks it with a beep.
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(dlg, IDCANCEL);
      if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return 0;
      }
      PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case WM_NEXTDLGCTL: {
      HWND target;
      // lParam selects the meaning of wParam: nonzero makes it the handle of the control to focus,
      // zero makes it a direction, where nonzero goes backwards.
      if (lParam) target = reinterpret_cast<HWND>(wParam);
      else target = GetNextDlgTabItem(dlg, GetFocus(), wParam != 0);
      if (target) FocusControl(dlg, target);
      return 0;
    }
    case DM_GETDEFID: {
      Guard g(Lock());
      Window* w = DialogState(dlg);
      // Zero lacks the DC_HASDEFID mark in the high word, and IsDialogMessageW then falls back to
      // IDOK.
      if (!w || !w->defId) return 0;
      return MAKELRESULT(w->defId, DC_HASDEFID);
    }
    case DM_SETDEFID: {
      int old;
      {
        Guard g(Lock());
        Window* w = DialogState(dlg);
        if (!w) return FALSE;
        old = w->defId;
        w->defId = static_cast<int>(wParam);
      }
      // The old button keeps its look if the id is unchanged. Both calls send messages to
      // controls, so they come after the locked block.
      if (old != static_cast<int>(wParam)) SetDefaultButtonLook(dlg, GetDlgItem(dlg, old), false);
      SetDefaultButtonLook(dlg, GetDlgItem(dlg, static_cast<int>(wParam)), true);
      return TRUE;
    }
    case WM_SETFOCUS: RestoreFocus(dlg); return 0;
    // The focused control is saved when the dialog is deactivated and restored on activation, so
    // switching windows returns the user to the same place.
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) SaveFocus(dlg);
      else RestoreFocus(dlg);
      return 0;
    case WM_SHOWWINDOW:
      if (!wParam) SaveFocus(dlg);
      return DefWindowProcW(dlg, msg, wParam, lParam);
    case WM_ERASEBKGND: return FillClientWithBrush(dlg, reinterpret_cast<HDC>(wParam), GetSysColorBrush(COLOR_BTNFACE));
    case WM_GETFONT: {
      Guard g(Lock());
      Window* w = Get(dlg);
      return w ? reinterpret_cast<LRESULT>(w->font) : 0;
    }
    case WM_COMMAND: return 0;
  }
  return DefWindowProcW(dlg, msg, wParam, lParam);
}

HWND CreateDialogIndirectParamW(HINSTANCE inst, LPCDLGTEMPLATE tmpl, HWND owner, DLGPROC proc, LPARAM param) {
  tav::DialogTemplate t;
  if (!tav::ParseBinaryDialogTemplate(tmpl, t)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return tav::CreateDialogFromTemplate(inst, t, owner, proc, param);
}

HWND CreateDialogParamW(HINSTANCE inst, LPCWSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  tav::DialogTemplate t;
  if (!tav::LoadDialogTemplate(inst, name, t)) return nullptr;
  return tav::CreateDialogFromTemplate(inst, t, owner, proc, param);
}

// Climbs from a child to its top-level window. Disabling just a child control would leave the rest
// of that window usable behind the modal dialog.
static HWND ModalOwner(HWND owner) {
  if (!owner) return nullptr;
  HWND o = owner;
  while (GetWindowLongW(o, GWL_STYLE) & WS_CHILD) o = GetParent(o);
  return o;
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE inst, LPCDLGTEMPLATE tmpl, HWND owner, DLGPROC proc, LPARAM param) {
  tav::DialogTemplate t;
  if (!tav::ParseBinaryDialogTemplate(tmpl, t)) return -1;
  owner = ModalOwner(owner);
  // Keeps creation from showing the dialog. RunDialogModal shows it once the owner is disabled.
  t.style &= ~WS_VISIBLE;
  HWND dlg = tav::CreateDialogFromTemplate(inst, t, owner, proc, param);
  if (!dlg) return -1;
  return tav::RunDialogModal(dlg, owner);
}

INT_PTR DialogBoxParamW(HINSTANCE inst, LPCWSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  tav::DialogTemplate t;
  if (!tav::LoadDialogTemplate(inst, name, t)) return -1;
  owner = ModalOwner(owner);
  t.style &= ~WS_VISIBLE;
  HWND dlg = tav::CreateDialogFromTemplate(inst, t, owner, proc, param);
  if (!dlg) return -1;
  return tav::RunDialogModal(dlg, owner);
}

// Marks the dialog as ended and hides it, but does not destroy it. RunDialogModal sees the mark,
// takes the result and destroys the window, so the caller can go on using the handle until its
// handler returns.
BOOL EndDialog(HWND dlg, INT_PTR result) {
  HWND owner;
  {
    Guard g(Lock());
    Window* w = GetOrFail(dlg);
    if (!w) return FALSE;
    w->dialogEnded = true;
    w->dialogResult = result;
    owner = w->owner;
  }
  // The owner is enabled before the dialog goes, so that it gets the activation.
  if (owner && !IsWindowEnabled(owner)) EnableWindow(owner, TRUE);
  if (IsWindowVisible(dlg)) ShowWindow(dlg, SW_HIDE);
  // The modal loop may be blocked in GetMessageW. This empty message wakes it, so that it checks
  // dialogEnded.
  PostMessageW(dlg, WM_NULL, 0, 0);
  return TRUE;
}

// Handles navigation keys for the dialog and its descendants and dispatches all their other
// messages itself. After TRUE the caller must not dispatch the message again. A break in the
// switch means the control wants the key, which then goes to it as normal input.
BOOL IsDialogMessageW(HWND dlg, LPMSG m) {
  if (!m || !dlg || !IsWindow(dlg)) return FALSE;
  if (m->hwnd != dlg && !IsChild(dlg, m->hwnd)) return FALSE;
  if (m->message == WM_KEYDOWN || m->message == WM_SYSKEYDOWN) {
    HWND target = m->hwnd;
    UINT code = DlgCode(target, m);
    switch (m->wParam) {
      case VK_TAB:
        if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) break;
        SendMessageW(dlg, WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
        return TRUE;
      case VK_LEFT:
      case VK_RIGHT:
      case VK_UP:
      case VK_DOWN: {
        if (code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS)) break;
        bool prev = m->wParam == VK_LEFT || m->wParam == VK_UP;
        // Arrows move only within the group of the control and wrap at its ends, unlike Tab, which
        // goes through the whole dialog.
        HWND next = GetNextDlgGroupItem(dlg, target, prev);
        if (next && next != target) {
          FocusControl(dlg, next);
          if (DlgCode(next, nullptr) & DLGC_RADIOBUTTON) {
            DWORD type = static_cast<DWORD>(GetWindowLongW(next, GWL_STYLE)) & BS_TYPEMASK;
            // Moving onto an automatic radio button also selects it. The click clears the others
            // of the group and sends BN_CLICKED to the parent.
            if (type == BS_AUTORADIOBUTTON) SendMessageW(next, BM_CLICK, 0, 0);
          }
        }
        return TRUE;
      }
      case VK_RETURN: {
        if (code & DLGC_WANTALLKEYS) break;
        int id;
        HWND focus = GetFocus();
        // A focused push button wins over the stored default id, so Enter presses the button the
        // user is on.
        if (focus && IsChild(dlg, focus) && IsPushButton(focus)) {
          id = GetDlgCtrlID(focus);
        } else {
          LRESULT def = SendMessageW(dlg, DM_GETDEFID, 0, 0);
          id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
        }
        HWND ctl = GetDlgItem(dlg, id);
        if (ctl && !IsWindowEnabled(ctl)) {
          MessageBeep(0);
          return TRUE;
        }
        // The command is sent even if no control has this id; lParam is then null.
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(ctl));
        return TRUE;
      }
      case VK_ESCAPE:
      case VK_CANCEL: {
        if (code & DLGC_WANTALLKEYS) break;
        HWND ctl = GetDlgItem(dlg, IDCANCEL);
        if (ctl && !IsWindowEnabled(ctl)) {
          MessageBeep(0);
          return TRUE;
        }
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(ctl));
        return TRUE;
      }
    }
  }
  TranslateMessage(m);
  DispatchMessageW(m);
  return TRUE;
}

// Searches direct children only and returns the first with this id, so controls inside a nested
// dialog are not found through the outer one, although Tab reaches them.
HWND GetDlgItem(HWND dlg, int id) {
  Guard g(Lock());
  Window* w = Get(dlg);
  if (!w) return nullptr;
  for (Window* c : w->children)
    if (static_cast<int>(c->id) == id) return c->hwnd;
  return nullptr;
}

// If the control is missing, the buffer still receives an empty string, provided there is room for
// one.
UINT GetDlgItemTextW(HWND dlg, int id, LPWSTR buf, int max) {
  HWND c = GetDlgItem(dlg, id);
  if (!c) {
    if (buf && max > 0) buf[0] = 0;
    return 0;
  }
  return static_cast<UINT>(GetWindowTextW(c, buf, max));
}

BOOL SetDlgItemTextW(HWND dlg, int id, LPCWSTR text) {
  HWND c = GetDlgItem(dlg, id);
  return c ? SetWindowTextW(c, text) : FALSE;
}

UINT GetDlgItemInt(HWND dlg, int id, BOOL* ok, BOOL isSigned) {
  WCHAR buf[64];
  if (ok) *ok = FALSE;
  if (!GetDlgItemTextW(dlg, id, buf, 64)) return 0;
  std::string s;
  // Characters outside ASCII become question marks, which stop the number parser, so such text is
  // refused and not misread.
  for (WCHAR* p = buf; *p; ++p) s.push_back(static_cast<char>(*p < 128 ? *p : '?'));
  const char* b = s.c_str();
  while (*b == ' ') ++b;
  char* end;
  long long v = std::strtoll(b, &end, 10);
  while (*end == ' ') ++end;
  // Refuses text without digits and text with anything but spaces after the number, so "12 " is 12
  // and "12a" fails. As 0 is also a valid value, callers need ok to tell the two apart.
  if (end == b || *end) return 0;
  // strtoll clamps numbers too large for it to its own limits, and those lie outside both ranges,
  // so overflowing text is refused as well.
  if (!isSigned && (v < 0 || v > 0xFFFFFFFFll)) return 0;
  if (isSigned && (v < INT32_MIN || v > INT32_MAX)) return 0;
  if (ok) *ok = TRUE;
  return static_cast<UINT>(v);
}

BOOL SetDlgItemInt(HWND dlg, int id, UINT value, BOOL isSigned) {
  // The same bits are printed in two ways: 0xFFFFFFFF gives -1 when signed and 4294967295 when
  // not.
  std::string s = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
  std::u16string t(s.begin(), s.end());
  return SetDlgItemTextW(dlg, id, t.c_str());
}

LRESULT SendDlgItemMessageW(HWND dlg, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND c = GetDlgItem(dlg, id);
  return c ? SendMessageW(c, msg, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND dlg, int id, UINT check) {
  HWND c = GetDlgItem(dlg, id);
  if (!c) return FALSE;
  SendMessageW(c, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dlg, int id) {
  HWND c = GetDlgItem(dlg, id);
  return c ? static_cast<UINT>(SendMessageW(c, BM_GETCHECK, 0, 0)) : 0;
}

// Both ends of the range are included and ids without a control are skipped. If check is outside
// the range, all buttons in it are cleared.
BOOL CheckRadioButton(HWND dlg, int first, int last, int check) {
  for (int id = first; id <= last; ++id)
    if (HWND c = GetDlgItem(dlg, id)) SendMessageW(c, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
  return TRUE;
}

HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous) {
  std::vector<HWND> all;
  Controls(dlg, all);
  if (all.empty()) return nullptr;
  int n = static_cast<int>(all.size());
  int start = -1;
  for (int i = 0; i < n; ++i)
    if (all[i] == ctl) start = i;
  // Tries every control once and ctl itself last. The double modulo keeps the index positive going
  // backwards: with n = 4, start = 0 and k = 1, -1 becomes 3. If ctl is null or not in the list,
  // the search starts at the first control, or at the last one when going backwards.
  for (int k = 1; k <= n; ++k) {
    int i;
    if (start < 0) i = previous ? n - k : k - 1;
    else i = ((start + (previous ? -k : k)) % n + n) % n;
    HWND c = all[i];
    if ((GetWindowLongW(c, GWL_STYLE) & WS_TABSTOP) && Usable(c)) return c;
  }
  return ctl;
}

HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL previous) {
  std::vector<HWND> all;
  Controls(dlg, all);
  int n = static_cast<int>(all.size());
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (all[i] == ctl) at = i;
  if (at < 0) return GetNextDlgTabItem(dlg, nullptr, previous);
  // The group: from the nearest WS_GROUP at or before the control to the next WS_GROUP.
  int first = at;
  while (first > 0 && !(GetWindowLongW(all[first], GWL_STYLE) & WS_GROUP)) --first;
  int last = at + 1;
  while (last < n && !(GetWindowLongW(all[last], GWL_STYLE) & WS_GROUP)) ++last;
  int size = last - first;
  // Positions are counted from the start of the group. With a group at 2 to 4 and the control at
  // 4, one step forward is 2 + (2 + 1) % 3 = 2, its first member. WS_TABSTOP plays no part here,
  // because usually only one radio button of a group has it.
  for (int k = 1; k < size; ++k) {
    int i = first + (((at - first) + (previous ? -k : k)) % size + size) % size;
    if (Usable(all[i])) return all[i];
  }
  return ctl;
}

// Converts in place with the same factors and rounding as dialog creation, so {4, 8, 40, 80}
// becomes {6, 13, 60, 130}. The base units are fixed, so the dialog handle is not needed.
BOOL MapDialogRect(HWND, LPRECT r) {
  if (!r) return FALSE;
  r->left = tav::MulDivDialog(r->left, kBaseX, 4);
  r->right = tav::MulDivDialog(r->right, kBaseX, 4);
  r->top = tav::MulDivDialog(r->top, kBaseY, 8);
  r->bottom = tav::MulDivDialog(r->bottom, kBaseY, 8);
  return TRUE;
}

// Width in the low word and height in the high word.
LONG GetDialogBaseUnits() { return MAKELONG(kBaseX, kBaseY); }

}  // extern "C"
