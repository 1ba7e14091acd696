// Small helpers the contact dialogs share: placing a child only when its
// place changes (the dialogs lay their controls out while they paint), the
// stock font of the dialogs and the refusal box.
#pragma once

#include <afxwin.h>

#include "controls/HoverButton.h"

namespace contacts {

// Moves and sizes a child to (x, y, w, h) in its parent's client area; a
// child already there is left alone, so laying out in WM_PAINT does not
// start another paint. w or h below 0 keeps the child's size.
void PlaceChild(CWnd& child, int x, int y, int w = -1, int h = -1);
// The size of a child's window.
CSize ChildSize(CWnd& child);
// The face name of string 138 at height 12 and the given weight.
void StockLogFont(LOGFONTW& lf, int weight = FW_NORMAL);
// A refusal of a dialog: the text of a string id (or the text) without
// caption, with the exclamation icon, as a timed box.
void Refuse(CWnd* owner, UINT nStringId);
void Refuse(CWnd* owner, const CString& text);
// Dresses an OK or Cancel button: title, bitmap with the magenta key, the
// dialogs' text colour.
class ButtonLook {
 public:
  static void Apply(CHoverButtonString& button, UINT nTitleId, UINT nBitmapId = 11049);
};

}  // namespace contacts
