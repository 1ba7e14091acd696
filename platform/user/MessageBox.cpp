// MessageBox: a real modal dialog built from a template in memory, with the
// buttons of its MB_ type. Tests answer it through the message-box hook, or
// through the modal-dialog hook by pressing its buttons.
#include "Internal.h"
#include "tav/dialog.h"
#include "tav/user.h"

#include <algorithm>

namespace {

// Shows a message box and reports which button ended it. MessageBoxW records the request, offers
// it to an installed hook and, if the hook gives no answer, lays out a dialog template sized from
// the text and the button list. BoxProc then runs that dialog and ends it with the id of the
// pressed button, which is both returned and stored in the record. The hook and the last record
// are shared between threads under g_mutex, which is released while the hook or the dialog runs.
std::mutex g_mutex;
tav::MessageBoxHook g_hook;
tav::MessageBoxRecord g_last;

struct BoxButton {
  int id;
  const char16_t* text;
};

const BoxButton kButtons[] = {{IDOK, u"OK"},         {IDCANCEL, u"Cancel"},     {IDABORT, u"&Abort"},
                              {IDRETRY, u"&Retry"},  {IDIGNORE, u"&Ignore"},    {IDYES, u"&Yes"},
                              {IDNO, u"&No"},        {IDTRYAGAIN, u"&Try Again"}, {IDCONTINUE, u"&Continue"},
                              {IDHELP, u"Help"}};

const char16_t* TextOf(int id) {
  for (auto& b : kButtons)
    if (b.id == id) return b.text;
  return u"";
}

// The order here is both the left-to-right order on screen and the order that the MB_DEFBUTTON
// index counts in. Help comes last, so MB_YESNO with MB_HELP gives Yes, No, Help. Unknown types
// fall back to a lone OK.
std::vector<int> ButtonsOf(UINT type) {
  std::vector<int> ids;
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: ids = {IDOK, IDCANCEL}; break;
    case MB_ABORTRETRYIGNORE: ids = {IDABORT, IDRETRY, IDIGNORE}; break;
    case MB_YESNOCANCEL: ids = {IDYES, IDNO, IDCANCEL}; break;
    case MB_YESNO: ids = {IDYES, IDNO}; break;
    case MB_RETRYCANCEL: ids = {IDRETRY, IDCANCEL}; break;
    case MB_CANCELTRYCONTINUE: ids = {IDCANCEL, IDTRYAGAIN, IDCONTINUE}; break;
    default: ids = {IDOK}; break;
  }
  if (type & MB_HELP) ids.push_back(IDHELP);
  return ids;
}

// Lives on the stack of MessageBoxW. The dialog keeps a bare pointer to it in DWLP_USER, so it
// must outlast the modal loop.
struct BoxState {
  UINT type;
  std::vector<int> ids;
  int defId;
};

INT_PTR CALLBACK BoxProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* st = reinterpret_cast<BoxState*>(GetWindowLongPtrW(dlg, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG: {
      st = reinterpret_cast<BoxState*>(lParam);
      SetWindowLongPtrW(dlg, DWLP_USER, lParam);
      SendMessageW(dlg, DM_SETDEFID, st->defId, 0);
      if (HWND b = GetDlgItem(dlg, st->defId)) SetFocus(b);
      // FALSE tells the dialog manager that the focus was set here. TRUE would let it move the
      // focus to its own choice of control.
      return FALSE;
    }
    case WM_COMMAND: {
      if (!st) return FALSE;
      int id = LOWORD(wParam);
      // Help is swallowed before the search below, which would otherwise find it in ids and end
      // the box with IDHELP.
      if (id == IDHELP) return TRUE;
      bool ours = std::find(st->ids.begin(), st->ids.end(), id) != st->ids.end();
      if (id == IDCANCEL && !ours) {
        // Esc and closing answer OK in a box with only OK, and nothing else without Cancel.
        if (st->ids.size() == 1 || (st->ids.size() == 2 && st->ids[1] == IDHELP)) EndDialog(dlg, IDOK);
        return TRUE;
      }
      if (ours) EndDialog(dlg, id);
      return TRUE;
    }
  }
  return FALSE;
}

// Counts characters, not pixels, and leaves out carriage returns: "ab\r\ncde" gives 3 with two
// lines. An empty string gives 0 with one line.
int LongestLine(const std::u16string& s, int* lines) {
  int best = 0, cur = 0;
  *lines = 1;
  for (char16_t c : s) {
    if (c == u'\n') {
      ++*lines;
      cur = 0;
      continue;
    }
    if (c != u'\r') best = std::max(best, ++cur);
  }
  return best;
}

}  // namespace

void tav::SetMessageBoxHook(MessageBoxHook hook) {
  std::lock_guard<std::mutex> l(g_mutex);
  g_hook = std::move(hook);
}

tav::MessageBoxRecord tav::LastMessageBox() {
  std::lock_guard<std::mutex> l(g_mutex);
  return g_last;
}

// Returns the full number of buttons even when max is smaller, so a caller can tell that its array
// was too short.
int tav::MessageBoxButtons(UINT type, int* ids, int max) {
  auto v = ButtonsOf(type);
  int n = std::min<int>(max, static_cast<int>(v.size()));
  for (int i = 0; i < n; ++i) ids[i] = v[i];
  return static_cast<int>(v.size());
}

extern "C" int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  std::u16string body = text ? text : u"";
  std::u16string title = caption ? caption : u"Error";
  tav::MessageBoxHook hook;
  {
    std::lock_guard<std::mutex> l(g_mutex);
    // The hook is copied and called without the lock, because g_mutex is not recursive and a hook
    // may itself call LastMessageBox or SetMessageBoxHook.
    hook = g_hook;
    g_last = {body, title, type, 0};
  }
  if (hook) {
    int r = hook(owner, body.c_str(), title.c_str(), type);
    // Zero or a negative result means the hook declined, and the real dialog is shown.
    if (r > 0) {
      std::lock_guard<std::mutex> l(g_mutex);
      g_last.answer = r;
      return r;
    }
  }
  BoxState st;
  st.type = type;
  st.ids = ButtonsOf(type);
  size_t defIndex = (type & MB_DEFMASK) >> 8;
  // MB_DEFBUTTON2 gives index 1. An index past the end, such as MB_DEFBUTTON3 with OK and Cancel,
  // selects the first button.
  st.defId = st.ids[defIndex < st.ids.size() ? defIndex : 0];

  // Layout in dialog units: 4 units per average character, 8 per line.
  int lines;
  int chars = LongestLine(body, &lines);
  int textW = std::clamp(chars * 4, 60, 320);
  // Wrapping is estimated from the longest line: 100 characters need 400 units, so the width is
  // held at 320 and one line is added, giving a height of 16.
  int textH = std::max(1, lines + (chars * 4 > 320 ? chars * 4 / 320 : 0)) * 8;
  int bw = 50, bh = 14, gap = 6;
  int n = static_cast<int>(st.ids.size());
  int rowW = n * bw + (n - 1) * gap;
  int icon = (type & MB_ICONMASK) ? 28 : 0;
  int cx = std::max(textW + icon + 20, rowW + 20);
  int cy = 10 + std::max(textH, icon ? 20 : 0) + 10 + bh + 8;

  tav::DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
  if (type & MB_SYSTEMMODAL) t.style |= DS_SYSMODAL;
  if (type & MB_TOPMOST) t.exStyle |= WS_EX_TOPMOST;
  t.cx = static_cast<SHORT>(cx);
  t.cy = static_cast<SHORT>(cy);
  t.caption = title;
  t.pointSize = 8;
  t.faceName = u"MS Shell Dlg";
  tav::DialogControlTemplate msgCtl;
  msgCtl.className = u"Static";
  msgCtl.id = 0xFFFF;
  msgCtl.text.isId = false;
  msgCtl.text.name = body;
  msgCtl.style = WS_CHILD | WS_VISIBLE | WS_GROUP | ((type & MB_RIGHT) ? 0x0002 /* SS_RIGHT */ : 0);
  msgCtl.x = static_cast<SHORT>(10 + icon);
  msgCtl.y = 10;
  msgCtl.cx = static_cast<SHORT>(textW);
  msgCtl.cy = static_cast<SHORT>(textH);
  t.controls.push_back(msgCtl);
  int x = (cx - rowW) / 2;
  for (int i = 0; i < n; ++i) {
    tav::DialogControlTemplate b;
    b.className = u"Button";
    b.id = static_cast<DWORD>(st.ids[i]);
    b.text.isId = false;
    b.text.name = TextOf(st.ids[i]);
    b.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
              (st.ids[i] == st.defId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    b.x = static_cast<SHORT>(x + i * (bw + gap));
    // Uses the same bottom margin of 8 as the sum for cy. With a text height of 16 and no icon, cy
    // is 58 and the buttons start at 36, ten units below the text.
    b.y = static_cast<SHORT>(cy - bh - 8);
    b.cx = static_cast<SHORT>(bw);
    b.cy = static_cast<SHORT>(bh);
    t.controls.push_back(b);
  }
  // A child window cannot own a dialog, so the search climbs to the first ancestor without
  // WS_CHILD.
  HWND top = owner;
  while (top && (GetWindowLongW(top, GWL_STYLE) & WS_CHILD)) top = GetParent(top);
  HWND dlg = tav::CreateDialogFromTemplate(nullptr, t, top, BoxProc, reinterpret_cast<LPARAM>(&st));
  if (!dlg) return 0;
  int r = static_cast<int>(tav::RunDialogModal(dlg, top));
  std::lock_guard<std::mutex> l(g_mutex);
  g_last.answer = r;
  return r;
}

extern "C" int MessageBoxExW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type, WORD) {
  return MessageBoxW(owner, text, caption, type);
}
