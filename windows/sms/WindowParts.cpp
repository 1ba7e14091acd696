/*
 * Builds, places and paints the controls that several windows share, working on objects the
 * callers own and keeping no state between calls. Controls are created with an empty rectangle and
 * get their position from a separate Place function, which needs the button bitmaps loaded because
 * it measures the buttons. Both ways of starting a search meet in RequestSearch, which either
 * shows a notice or sends the keyword to the band's parent. The progress and menu helpers put up
 * with a missing box or menu by doing nothing.
 */
#include "WindowParts.h"

#include "GlobalFunction.h"
#include "ImportCSVFileLoadingDlg.h"
#include "LanguageID.h"
#include "MessageTable.h"
#include "RoutelayAdapter.h"
#include "drawing/MemDCEx.h"

namespace windowparts {

namespace {
CString Text(UINT id) { return CGlobalFunction::GetStringFromResource(id); }
}  // namespace

// Creates the box font but fills in only the height and face of caption, so the caller must pass a
// zeroed structure.
void MakeBandFonts(CFont& box, LOGFONTW& caption) {
  LOGFONTW lf{};
  lf.lfHeight = 12;
  lstrcpynW(lf.lfFaceName, Text(138), LF_FACESIZE);
  box.CreateFontIndirect(&lf);
  const int lang = CGlobalFunction::GetLanguageResouceID();
  caption.lfHeight = (lang == LANGUAGE_ID_GREEK || lang == LANGUAGE_ID_CHINESE_SIMPLIFIED ||
                      lang == LANGUAGE_ID_CHINESE_TRADITIONAL)
                         ? 12
                         : 11;
  lstrcpynW(caption.lfFaceName, Text(138), LF_FACESIZE);
}

void PaintBand(CWnd& band, CDC* pDC, CContourBitmap& left, CContourBitmap& middle, CContourBitmap& right) {
  CRect rc;
  band.GetClientRect(&rc);
  CMemDCEx mem(pDC, &rc);
  const int lw = left.GetSize().cx, mw = middle.GetSize().cx, rw = right.GetSize().cx;
  left.Paint(&mem, 0, 0);
  // Guards the division when the middle bitmap has no width. The extra tile covers the remainder:
  // a band of 500 with tiles of 30 gets 500 / 30 + 1 = 17, reaching 510 past the left piece. The
  // right piece is painted last, over the tiles that run beneath it.
  if (mw > 0)
    for (int i = 0, n = rc.Width() / mw + 1; i < n; ++i) middle.Paint(&mem, lw + i * mw, 0);
  right.Paint(&mem, rc.Width() - rw, 0);
}

void CreateSearchBox(CWnd& band, CPBEditControl& box, UINT boxId, CStaticEx& label, UINT labelId, CFont& boxFont,
                     LOGFONTW& captionFont, COLORREF labelColour) {
  const CRect none(0, 0, 0, 0);
  box.Create(0x50800000, none, &band, boxId);
  box.SetNumberOnly(0);
  // The control gets the font's handle, not a copy, so boxFont must outlive the box.
  box.SendMessage(WM_SETFONT, (WPARAM)boxFont.GetSafeHandle(), TRUE);
  label.Create(u"", 0x50000000, none, &band, labelId);
  label.SetColor(labelColour, (COLORREF)-1);
  label.SetFont(captionFont);
  label.SetString(Text(559), ALIGN_POS_LEFT);
}

// For a band of 800 by 60 and a button of 24 by 24, the button stands at (771, 32), the box at
// (651, 36) and the label at (651, 16). The box is 115 wide and ends at 766, five pixels before
// the button.
void PlaceSearch(int cx, int cy, CHoverButtonString& button, CPBEditControl& box, CStaticEx& label) {
  const CSize s = button.GetButtonSize();
  button.SetWindowPos(nullptr, cx - s.cx - 5, cy - s.cy - 4, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  const int y = cy - s.cy - 2 + (s.cy - 20) / 2;
  box.SetWindowPos(nullptr, cx - s.cx - 125, y, 115, 17, SWP_NOZORDER);
  label.SetWindowPos(nullptr, cx - s.cx - 125, y - 20, 70, 20, SWP_NOZORDER);
}

void RequestSearch(CWnd& band, CPBEditControl& box, const CString& typed) {
  CWnd* parent = band.GetParent();
  if (typed.IsEmpty()) {
    RoutelayAdapter::MessageBoxWithTimer(parent, Text(272), nullptr, 0x30);
    return;
  }
  // SendMessage returns after the parent has handled the search, so the pointer into typed holds
  // for that call only.
  if (parent) parent->SendMessage(WM_SEARCH_KEYWORD, (WPARAM)(LPCTSTR)typed, 0);
  box.SetFocus();
}

void SearchButtonClicked(CWnd& band, CPBEditControl& box) {
  // The button trims every space before it tests the keyword; Enter does not.
  CString typed;
  box.GetWindowText(typed);
  CString compact = typed;
  compact.Remove(u' ');
  // The spaces are removed only for the test: "a b" is searched for as typed, while three blanks
  // count as empty and bring the notice.
  RequestSearch(band, box, compact.IsEmpty() ? CString() : typed);
}

// True for Enter in an empty box too: the notice was the answer, and the key must not travel on.
bool SearchOnEnter(CWnd& band, CPBEditControl& box, const MSG* pMsg) {
  if (pMsg->message != WM_KEYDOWN || pMsg->hwnd != box.GetSafeHwnd() || pMsg->wParam != VK_RETURN) return false;
  CString typed;
  box.GetWindowText(typed);
  RequestSearch(band, box, typed);
  return true;
}

void SetUpHeader(CHeader& header) {
  header.SetHeaderImageResource(11096, 11095, 11097);
  LOGFONTW lf{};
  lf.lfHeight = 12;
  lf.lfWeight = FW_BOLD;
  lstrcpynW(lf.lfFaceName, Text(138), LF_FACESIZE);
  header.SetHeaderFont(lf);
  header.SetHeaderTextColor(kTitleColour);
}

// The frame is drawn from (0, 0) whatever rc's origin, so rc should be a client rectangle. For 100
// by 50 the far corner is (99, 49), the last visible pixel.
void PaintFrame(CDC& dc, const CRect& rc, bool fill) {
  if (fill) dc.FillSolidRect(&rc, RGB(255, 255, 255));
  CPen pen(PS_SOLID, 1, kFrameColour);
  CPen* old = dc.SelectObject(&pen);
  dc.MoveTo(0, 0);
  dc.LineTo(rc.Width() - 1, 0);
  dc.LineTo(rc.Width() - 1, rc.Height() - 1);
  dc.LineTo(0, rc.Height() - 1);
  dc.LineTo(0, 0);
  // The pen must leave the device context before it is destroyed at the end of the function.
  dc.SelectObject(old);
}

void CreateGlyphButtons(CWnd& pane, std::initializer_list<GlyphButton> buttons) {
  const CRect none(0, 0, 0, 0);
  for (const GlyphButton& b : buttons) {
    b.button.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, none, &pane, b.id);
    b.button.DisableModeCanBeDescribed();
    b.button.LoadBitmapW(b.strip, RGB(255, 0, 255));
    b.button.SetToolTipText(Text(b.tip), TRUE);
  }
}

// With a pane of 200 by 300, a header of 24 and buttons of 40 by 20, the tree is 300 - 20 - 24 -
// 12 = 244 high and ends at 268. The buttons stand at y 275, with x at (100 - 40) / 2 = 30 and at
// 130.
void PlaceTreePane(int cx, int cy, CHeader& header, CWnd& tree, CHoverButtonString& add, CHoverButtonString& del) {
  const int hh = header.GetRightHeaderHeight();
  const CSize b = add.GetButtonSize();
  header.MoveWindow(0, 0, cx, hh);
  tree.MoveWindow(1, hh, cx - 2, cy - b.cy - hh - 12);
  const int y = cy - b.cy - 5, x1 = (cx / 2 - b.cx) / 2;
  add.SetWindowPos(nullptr, x1, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  del.SetWindowPos(nullptr, cx / 2 + x1, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// "Work (3) " has its last parenthesis at 5, so Left(4) gives "Work". Searching from the end keeps
// parentheses inside a name; text without one is returned whole, and one at the very start gives
// an empty name.
CString FolderNameOf(const CString& text) {
  const int open = text.ReverseFind(u'(');
  if (open < 0) return text;
  return open > 0 ? text.Left(open - 1) : CString();
}

void CloseProgressBox(CImportCSVFileLoadingDlg*& box) {
  if (!box) return;
  CImportCSVFileLoadingDlg* closing = box;
  // The caller's pointer is cleared before the box is shut down, so code that runs during the
  // closing already finds no box.
  box = nullptr;
  closing->OnEnd();
  if (closing->GetSafeHwnd()) closing->DestroyWindow();
}

// A wParam of 0 restarts the range, so it cannot report a position. A report that comes after the
// box's window is gone is dropped.
void ApplyProgressStatus(CImportCSVFileLoadingDlg* box, WPARAM wParam, LPARAM lParam) {
  if (!box || !box->GetSafeHwnd()) return;
  if (wParam == 0) {
    box->SetProgressRange((UINT)lParam);
    box->SetProgressPos(0);
  } else if ((int)wParam == -1) {
    box->SetMethodType((UINT)lParam);
  } else {
    box->SetProgressPos((UINT)wParam);
  }
}

// TrackPopupMenu returns once the menu has closed, and the choice reaches the frame as WM_COMMAND.
// The popup belongs to the loaded menu, so destroying that menu afterwards frees both; it is also
// freed when sub does not exist.
void TrackMainMenu(CWnd& frame, UINT menuId, int sub, CPoint at, const std::function<void(HMENU, int)>& prepare) {
  HMENU menu = CGlobalFunction::GetMenuFromResource(menuId);
  if (!menu) return;
  if (HMENU popup = ::GetSubMenu(menu, sub)) {
    prepare(popup, sub);
    frame.ClientToScreen(&at);
    ::TrackPopupMenu(popup, 0, at.x, at.y, 0, frame.GetSafeHwnd(), nullptr);
  }
  ::DestroyMenu(menu);
}

}  // namespace windowparts
