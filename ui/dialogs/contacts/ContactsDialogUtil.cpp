/*
 * Places, measures and dresses the controls of the contact dialogs and shows their refusals, with
 * texts taken by string id. The helpers given a control do nothing, or report a zero size, while
 * it has no window.
 */
#include "ContactsDialogUtil.h"

#include "GlobalFunction.h"
#include "RoutelayAdapter.h"
#include "controls/HoverButton.h"

namespace contacts {

void PlaceChild(CWnd& child, int x, int y, int w, int h) {
  if (!child.GetSafeHwnd()) return;
  CWnd* parent = child.GetParent();
  CRect r;
  child.GetWindowRect(&r);
  // GetWindowRect answers in screen coordinates, but x and y are client coordinates of the parent;
  // unconverted, the comparison below would not recognise a child already in place.
  if (parent) parent->ScreenToClient(&r);
  if (w < 0) w = r.Width();
  if (h < 0) h = r.Height();
  if (r.left == x && r.top == y && r.Width() == w && r.Height() == h) return;
  child.SetWindowPos(nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

CSize ChildSize(CWnd& child) {
  if (!child.GetSafeHwnd()) return CSize(0, 0);
  CRect r;
  child.GetWindowRect(&r);
  return r.Size();
}

void StockLogFont(LOGFONTW& lf, int weight) {
  lf = LOGFONTW{};
  lf.lfHeight = 12;
  lf.lfWeight = weight;
  CString face = CGlobalFunction::GetStringFromResource(138);
  // Copies at most LF_FACESIZE - 1 characters and always ends the name with a null.
  lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
}

void Refuse(CWnd* owner, UINT nStringId) { Refuse(owner, CGlobalFunction::GetStringFromResource(nStringId)); }

void Refuse(CWnd* owner, const CString& text) {
  RoutelayAdapter::MessageBoxWithTimer(owner, text, nullptr, MB_OK | MB_ICONEXCLAMATION);
}

void ButtonLook::Apply(CHoverButtonString& button, UINT nTitleId, UINT nBitmapId) {
  if (!button.GetSafeHwnd()) return;
  button.DisableModeCanBeDescribed();  // the strips hold a disabled image
  button.SetMainTitle(CGlobalFunction::GetStringFromResource(nTitleId));
  button.LoadBitmapW(nBitmapId, RGB(255, 0, 255));
  button.SetTextColor(RGB(0x52, 0x52, 0x52));
}

}  // namespace contacts
