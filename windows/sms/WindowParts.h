// What the SMS and phone-book windows build alike: the tool band's fonts,
// tiled background and search box, the panes' header band, white framed
// face, glyph buttons and tree-pane layout, the progress box's close and
// status, and the main menu's drop-down.
#pragma once

#include <afxwin.h>

#include "controls/Header.h"
#include "controls/HoverButton.h"
#include "controls/PBEditControl.h"
#include "controls/StaticEx.h"
#include "drawing/ContourBitmap.h"

#include <functional>
#include <initializer_list>

class CImportCSVFileLoadingDlg;

namespace windowparts {

// ---- the tool band ----

// The search box's font (12 pixels) and the captions' (12 pixels in Greek
// and Chinese, 11 otherwise), both in the texts' face.
void MakeBandFonts(CFont& box, LOGFONTW& caption);
// The band's face: left piece, middle piece tiled, right piece at the end.
void PaintBand(CWnd& band, CDC* pDC, CContourBitmap& left, CContourBitmap& middle, CContourBitmap& right);
// The search box (any text, in boxFont) and its label above it.
void CreateSearchBox(CWnd& band, CPBEditControl& box, UINT boxId, CStaticEx& label, UINT labelId, CFont& boxFont,
                     LOGFONTW& captionFont, COLORREF labelColour);
// The search button at the bottom right of a band cx by cy, the box to its
// left and the label over the box.
void PlaceSearch(int cx, int cy, CHoverButtonString& button, CPBEditControl& box, CStaticEx& label);
// Asks the band's parent to search for typed; an empty keyword gets the
// notice instead. The box keeps the focus.
void RequestSearch(CWnd& band, CPBEditControl& box, const CString& typed);
// The search button: what the box holds, or nothing when it holds spaces only.
void SearchButtonClicked(CWnd& band, CPBEditControl& box);
// Enter in the box searches for what it holds, spaces and all; true when
// the message was that.
bool SearchOnEnter(CWnd& band, CPBEditControl& box, const MSG* pMsg);

// ---- the panes ----

constexpr COLORREF kTitleColour = RGB(0, 121, 198);
constexpr COLORREF kFrameColour = RGB(181, 188, 194);

// The header band's pieces, its bold title font and its title colour.
void SetUpHeader(CHeader& header);
// A one-pixel frame round rc, on white when fill is set.
void PaintFrame(CDC& dc, const CRect& rc, bool fill);

struct GlyphButton {
  CHoverButtonString& button;
  UINT id, strip, tip;  // child id, button strip bitmap, tooltip text
};
// Owner-drawn glyph buttons with a disabled face and their tooltips.
void CreateGlyphButtons(CWnd& pane, std::initializer_list<GlyphButton> buttons);
// A tree pane cx by cy: the header across the top, the tree below it and
// the two buttons centred in the halves of the bottom row.
void PlaceTreePane(int cx, int cy, CHeader& header, CWnd& tree, CHoverButtonString& add, CHoverButtonString& del);
// A tree item shows "name (NN) ": the name is what stands before the blank
// in front of the last parenthesis.
CString FolderNameOf(const CString& text);

// ---- the window ----

// Closes the progress box, if one is open, and forgets it.
void CloseProgressBox(CImportCSVFileLoadingDlg*& box);
// A progress report: 0 starts a run of lParam steps, -1 switches the
// method to lParam, any other wParam is the step reached.
void ApplyProgressStatus(CImportCSVFileLoadingDlg* box, WPARAM wParam, LPARAM lParam);
// Drops down sub-menu sub of menu resource menuId at the window's client
// point at, after prepare(popup, sub).
void TrackMainMenu(CWnd& frame, UINT menuId, int sub, CPoint at, const std::function<void(HMENU, int)>& prepare);

}  // namespace windowparts
