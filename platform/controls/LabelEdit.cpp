// The in-place label editor of the list and tree views: an edit over the
// item's label that ends on Enter, Esc or losing the focus.
#include "ControlsInternal.h"

#include <algorithm>

namespace tav::controls {
namespace {

constexpr const char16_t* kOldProc = u"TavLabelEditProc";
constexpr const char16_t* kEndProc = u"TavLabelEditEnd";

// Properties hold pointers to objects; the end function goes through an integer.
LabelEditEnd EndOf(HWND e) { return reinterpret_cast<LabelEditEnd>(reinterpret_cast<UINT_PTR>(GetPropW(e, kEndProc))); }

LRESULT CALLBACK LabelEditProc(HWND e, UINT msg, WPARAM w, LPARAM l) {
  auto old = reinterpret_cast<WNDPROC>(reinterpret_cast<LONG_PTR>(GetPropW(e, kOldProc)));
  HWND owner = GetParent(e);
  switch (msg) {
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | CallWindowProcW(old, e, msg, w, l);
    case WM_KEYDOWN:
      if (w == VK_RETURN || w == VK_ESCAPE) {
        if (LabelEditEnd end = EndOf(e)) end(owner, w == VK_ESCAPE);
        return 0;
      }
      break;
    case WM_CHAR:
      if (w == VK_RETURN || w == VK_ESCAPE) return 0;
      break;
    case WM_KILLFOCUS: {
      LRESULT r = CallWindowProcW(old, e, msg, w, l);
      if (LabelEditEnd end = EndOf(e)) end(owner, false);
      return r;
    }
  }
  return CallWindowProcW(old, e, msg, w, l);
}

}  // namespace

HWND CreateLabelEdit(HWND owner, const std::u16string& text, const RECT& r, int minWidth, int id, LabelEditEnd end) {
  HWND e = CreateWindowExW(0, WC_EDIT, text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, r.left, r.top,
                           std::max(minWidth, static_cast<int>(r.right - r.left)), r.bottom - r.top, owner,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  if (!e) return nullptr;
  SendMessageW(e, WM_SETFONT, reinterpret_cast<WPARAM>(ControlFont(owner)), FALSE);
  SetPropW(e, kOldProc, reinterpret_cast<HANDLE>(GetWindowLongPtrW(e, GWLP_WNDPROC)));
  SetPropW(e, kEndProc, reinterpret_cast<HANDLE>(reinterpret_cast<UINT_PTR>(end)));
  SetWindowLongPtrW(e, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(LabelEditProc));
  SendMessageW(e, EM_SETSEL, 0, -1);
  return e;
}

void DestroyLabelEdit(HWND owner, HWND edit) {
  if (!IsWindow(edit)) return;
  bool hadFocus = GetFocus() == edit;
  DestroyWindow(edit);
  if (hadFocus && IsWindow(owner)) SetFocus(owner);
}

}  // namespace tav::controls
