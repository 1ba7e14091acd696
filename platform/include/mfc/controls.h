// The framework's control classes: thin objects over the standard controls,
// created with Create or attached to dialog items (SubclassDlgItem, DDX).
#pragma once

#include "../win/commctrl.h"
#include "CWnd.h"

#include <vector>

// A forward declaration is enough, because the classes below only pass and return pointers to it.
class CImageList;

// ---- user controls ----

class TAVAPI CStatic : public CWnd {
  // The class keeps no copy of the control's state: each inline call is a synchronous message to
  // m_hWnd, so the window must exist before these members give meaningful results.
  DECLARE_DYNAMIC(CStatic)
 public:
  virtual BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xffff);
  // The result is the image that was set before. The control does not delete that handle, so
  // whoever owns it must still free it.
  HBITMAP SetBitmap(HBITMAP hBitmap) { return (HBITMAP)SendMessage(STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)hBitmap); }
  HBITMAP GetBitmap() const { return (HBITMAP)::SendMessageW(m_hWnd, STM_GETIMAGE, IMAGE_BITMAP, 0); }
  HICON SetIcon(HICON hIcon) { return (HICON)SendMessage(STM_SETICON, (WPARAM)hIcon, 0); }
  HICON GetIcon() const { return (HICON)::SendMessageW(m_hWnd, STM_GETICON, 0, 0); }
};

class TAVAPI CButton : public CWnd {
  DECLARE_DYNAMIC(CButton)
 public:
  virtual BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  UINT GetState() const { return (UINT)::SendMessageW(m_hWnd, BM_GETSTATE, 0, 0); }
  // This changes only the pushed look of the button; the check mark is separate and goes through
  // SetCheck.
  void SetState(BOOL bHighlight) { SendMessage(BM_SETSTATE, bHighlight, 0); }
  int GetCheck() const { return (int)::SendMessageW(m_hWnd, BM_GETCHECK, 0, 0); }
  // 0 clears the check, 1 sets it, and 2 gives the indeterminate state of a three-state button.
  void SetCheck(int nCheck) { SendMessage(BM_SETCHECK, nCheck, 0); }
  // Button styles occupy the low word and general window styles the high word. A visible child
  // check box with a tab stop has the style 0x50010003, and the mask leaves 3, BS_AUTOCHECKBOX.
  UINT GetButtonStyle() const { return (UINT)GetWindowLongW(m_hWnd, GWL_STYLE) & 0xFFFF; }
  void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE) { SendMessage(BM_SETSTYLE, nStyle, bRedraw); }
  // The image type passed in wParam must agree with the handle in lParam. The returned handle is
  // the previous image, which the button does not free.
  HBITMAP SetBitmap(HBITMAP hBitmap) { return (HBITMAP)SendMessage(BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)hBitmap); }
  HBITMAP GetBitmap() const { return (HBITMAP)::SendMessageW(m_hWnd, BM_GETIMAGE, IMAGE_BITMAP, 0); }
  HICON SetIcon(HICON hIcon) { return (HICON)SendMessage(BM_SETIMAGE, IMAGE_ICON, (LPARAM)hIcon); }
  HICON GetIcon() const { return (HICON)::SendMessageW(m_hWnd, BM_GETIMAGE, IMAGE_ICON, 0); }
  // Owner-drawn buttons override this; WM_DRAWITEM reaches it by reflection.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  // The parent receives the owner-draw message, and this override is where the reflected copy
  // arrives before DrawItem is called.
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class TAVAPI CEdit : public CWnd {
  DECLARE_DYNAMIC(CEdit)
 public:
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  BOOL CanUndo() const { return (BOOL)::SendMessageW(m_hWnd, EM_CANUNDO, 0, 0); }
  int GetLineCount() const { return (int)::SendMessageW(m_hWnd, EM_GETLINECOUNT, 0, 0); }
  BOOL GetModify() const { return (BOOL)::SendMessageW(m_hWnd, EM_GETMODIFY, 0, 0); }
  void SetModify(BOOL bModified = TRUE) { SendMessage(EM_SETMODIFY, bModified, 0); }
  void GetRect(LPRECT lpRect) const { ::SendMessageW(m_hWnd, EM_GETRECT, 0, (LPARAM)lpRect); }
  // Start and end are packed into the low and high words, so this form only suits positions up to
  // 65535. The overload below returns full 32-bit positions.
  DWORD GetSel() const { return (DWORD)::SendMessageW(m_hWnd, EM_GETSEL, 0, 0); }
  void GetSel(int& nStartChar, int& nEndChar) const {
    // Zero initial values make the result an empty selection at 0 if the message fills in nothing.
    DWORD a = 0, b = 0;
    ::SendMessageW(m_hWnd, EM_GETSEL, (WPARAM)&a, (LPARAM)&b);
    nStartChar = (int)a;
    nEndChar = (int)b;
  }
  // The first word of the buffer must already hold its size in characters, because EM_GETLINE
  // reads the capacity from there. The copied line gets no terminating null, so use the returned
  // count.
  int GetLine(int nIndex, LPTSTR lpszBuffer) const { return (int)::SendMessageW(m_hWnd, EM_GETLINE, nIndex, (LPARAM)lpszBuffer); }
  // This writes the capacity into the first word before sending, so the buffer needs room for at
  // least one WORD. The size is cut to 16 bits: 70000 would be stored as 4464.
  int GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const {
    *(WORD*)lpszBuffer = (WORD)nMaxLength;
    // The line text overwrites the size word. The return value is the number of characters copied,
    // and no terminator is added.
    return (int)::SendMessageW(m_hWnd, EM_GETLINE, nIndex, (LPARAM)lpszBuffer);
  }
  void EmptyUndoBuffer() { SendMessage(EM_EMPTYUNDOBUFFER, 0, 0); }
  // With TRUE, text read back from a multiline control contains soft line breaks as two carriage
  // returns and a line feed. The display does not change.
  BOOL FmtLines(BOOL bAddEOL) { return (BOOL)SendMessage(EM_FMTLINES, bAddEOL, 0); }
  // Zero means the largest limit the control supports, not an empty field. The limit applies to
  // typing and pasting; text already present is not cut.
  void LimitText(int nChars = 0) { SendMessage(EM_LIMITTEXT, nChars, 0); }
  void SetLimitText(UINT nMax) { SendMessage(EM_LIMITTEXT, nMax, 0); }
  UINT GetLimitText() const { return (UINT)::SendMessageW(m_hWnd, EM_GETLIMITTEXT, 0, 0); }
  // The default of -1 asks for the line that holds the caret, or the start of the selection if
  // there is one.
  int LineFromChar(int nIndex = -1) const { return (int)::SendMessageW(m_hWnd, EM_LINEFROMCHAR, nIndex, 0); }
  int LineIndex(int nLine = -1) const { return (int)::SendMessageW(m_hWnd, EM_LINEINDEX, nLine, 0); }
  // The argument is a character index, not a line number. With the lines "ab" and "cdef" separated
  // by CR LF, LineLength(1) is 2, while LineLength(LineIndex(1)) is LineLength(4), which is 4.
  // With -1 the result counts the unselected characters on the selected lines.
  int LineLength(int nLine = -1) const { return (int)::SendMessageW(m_hWnd, EM_LINELENGTH, nLine, 0); }
  // The message takes the horizontal amount first, so the two arguments change places. Both are
  // relative to the current scroll position.
  void LineScroll(int nLines, int nChars = 0) { SendMessage(EM_LINESCROLL, nChars, nLines); }
  // With no selection the text is inserted at the caret. By default the replacement cannot be
  // undone.
  void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE) { SendMessage(EM_REPLACESEL, bCanUndo, (LPARAM)lpszNewText); }
  // Zero turns masking off and shows the typed text.
  void SetPasswordChar(TCHAR ch) { SendMessage(EM_SETPASSWORDCHAR, ch, 0); }
  TCHAR GetPasswordChar() const { return (TCHAR)::SendMessageW(m_hWnd, EM_GETPASSWORDCHAR, 0, 0); }
  void SetRect(LPCRECT lpRect) { SendMessage(EM_SETRECT, 0, (LPARAM)lpRect); }
  // Sets the formatting rectangle as SetRect does, but without repainting the control.
  void SetRectNP(LPCRECT lpRect) { SendMessage(EM_SETRECTNP, 0, (LPARAM)lpRect); }
  void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE) {
    // The casts to short keep the sign of each half. 0xFFFF0000 gives start 0 and end -1, which
    // selects everything; without them the end would be 65535. Positions above 32767 turn negative
    // here, so those need the int overload.
    SendMessage(EM_SETSEL, (short)LOWORD(dwSelection), (short)HIWORD(dwSelection));
    // EM_SETSEL does not scroll the caret into view by itself, so the scroll is a second message
    // and has to follow it.
    if (!bNoScroll) SendMessage(EM_SCROLLCARET, 0, 0);
  }
  void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE) {
    SendMessage(EM_SETSEL, nStartChar, nEndChar);
    if (!bNoScroll) SendMessage(EM_SCROLLCARET, 0, 0);
  }
  // The stops are measured in dialog units rather than pixels, and only a multiline control uses
  // them.
  BOOL SetTabStops(int nTabStops, LPINT rgTabStops) { return (BOOL)SendMessage(EM_SETTABSTOPS, nTabStops, (LPARAM)rgTabStops); }
  BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return (BOOL)SendMessage(EM_SETREADONLY, bReadOnly, 0); }
  int GetFirstVisibleLine() const { return (int)::SendMessageW(m_hWnd, EM_GETFIRSTVISIBLELINE, 0, 0); }
  // Both flags are set, so the control reads both halves of lParam: left margin in the low word,
  // right margin in the high word.
  void SetMargins(UINT nLeft, UINT nRight) { SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(nLeft, nRight)); }
  DWORD GetMargins() const { return (DWORD)::SendMessageW(m_hWnd, EM_GETMARGINS, 0, 0); }
  POINT PosFromChar(UINT nChar) const {
    LRESULT r = ::SendMessageW(m_hWnd, EM_POSFROMCHAR, nChar, 0);
    // A character scrolled out of view above or to the left has negative coordinates. The short
    // casts preserve that: 0xFFF0 becomes -16 instead of 65520.
    return POINT{(short)LOWORD(r), (short)HIWORD(r)};
  }
  int CharFromPos(POINT pt) const { return (int)::SendMessageW(m_hWnd, EM_CHARFROMPOS, 0, MAKELPARAM(pt.x, pt.y)); }
  void SetWordBreakProc(EDITWORDBREAKPROC proc) { SendMessage(EM_SETWORDBREAKPROC, 0, (LPARAM)proc); }
  BOOL Undo() { return (BOOL)SendMessage(EM_UNDO, 0, 0); }
  // Deletes the selection without touching the clipboard, unlike Cut.
  void Clear() { SendMessage(WM_CLEAR, 0, 0); }
  void Copy() { SendMessage(WM_COPY, 0, 0); }
  void Cut() { SendMessage(WM_CUT, 0, 0); }
  void Paste() { SendMessage(WM_PASTE, 0, 0); }
};

class TAVAPI CListBox : public CWnd {
  DECLARE_DYNAMIC(CListBox)
 public:
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  int GetCount() const { return (int)::SendMessageW(m_hWnd, LB_GETCOUNT, 0, 0); }
  int GetHorizontalExtent() const { return (int)::SendMessageW(m_hWnd, LB_GETHORIZONTALEXTENT, 0, 0); }
  // The list box does not measure its strings, so the caller has to supply the widest width in
  // pixels before a horizontal scroll bar can work.
  void SetHorizontalExtent(int cxExtent) { SendMessage(LB_SETHORIZONTALEXTENT, cxExtent, 0); }
  int GetTopIndex() const { return (int)::SendMessageW(m_hWnd, LB_GETTOPINDEX, 0, 0); }
  int SetTopIndex(int nIndex) { return (int)SendMessage(LB_SETTOPINDEX, nIndex, 0); }
  // An invalid index gives LB_ERR, which is -1 and looks the same as a stored value of -1.
  DWORD_PTR GetItemData(int nIndex) const { return (DWORD_PTR)::SendMessageW(m_hWnd, LB_GETITEMDATA, nIndex, 0); }
  int SetItemData(int nIndex, DWORD_PTR dwItemData) { return (int)SendMessage(LB_SETITEMDATA, nIndex, (LPARAM)dwItemData); }
  void* GetItemDataPtr(int nIndex) const { return (void*)GetItemData(nIndex); }
  // The pointer is only stored as a number. The list box never frees it, so its owner must do so
  // when the item goes.
  int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, (DWORD_PTR)pData); }
  int GetItemRect(int nIndex, LPRECT lpRect) const { return (int)::SendMessageW(m_hWnd, LB_GETITEMRECT, nIndex, (LPARAM)lpRect); }
  int GetSel(int nIndex) const { return (int)::SendMessageW(m_hWnd, LB_GETSEL, nIndex, 0); }
  // The buffer must hold GetTextLen(nIndex) + 1 characters, since the message has no argument for
  // a size.
  int GetText(int nIndex, LPTSTR lpszBuffer) const { return (int)::SendMessageW(m_hWnd, LB_GETTEXT, nIndex, (LPARAM)lpszBuffer); }
  void GetText(int nIndex, CString& rString) const;
  int GetTextLen(int nIndex) const { return (int)::SendMessageW(m_hWnd, LB_GETTEXTLEN, nIndex, 0); }
  void SetColumnWidth(int cxWidth) { SendMessage(LB_SETCOLUMNWIDTH, cxWidth, 0); }
  BOOL SetTabStops(int nTabStops, LPINT rgTabStops) { return (BOOL)SendMessage(LB_SETTABSTOPS, nTabStops, (LPARAM)rgTabStops); }
  // Index 0 sets the common height unless the list box has LBS_OWNERDRAWVARIABLE, where each item
  // has its own height.
  int SetItemHeight(int nIndex, UINT cyItemHeight) { return (int)SendMessage(LB_SETITEMHEIGHT, nIndex, MAKELONG(cyItemHeight, 0)); }
  int GetItemHeight(int nIndex) const { return (int)::SendMessageW(m_hWnd, LB_GETITEMHEIGHT, nIndex, 0); }
  // The search begins with the item after nIndexStart and wraps round to the top. Pass -1 to
  // search the whole list from the first item.
  int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const { return (int)::SendMessageW(m_hWnd, LB_FINDSTRINGEXACT, nIndexStart, (LPARAM)lpszFind); }
  int GetCaretIndex() const { return (int)::SendMessageW(m_hWnd, LB_GETCARETINDEX, 0, 0); }
  // TRUE is satisfied when the item is partly visible; FALSE scrolls until it is fully visible.
  int SetCaretIndex(int nIndex, BOOL bScroll = TRUE) { return (int)SendMessage(LB_SETCARETINDEX, nIndex, bScroll); }
  int GetCurSel() const { return (int)::SendMessageW(m_hWnd, LB_GETCURSEL, 0, 0); }
  // For single-selection lists. Passing -1 clears the selection and also returns LB_ERR, so that
  // result is not a failure in this case.
  int SetCurSel(int nSelect) { return (int)SendMessage(LB_SETCURSEL, nSelect, 0); }
  // For multiple-selection lists. The flag travels in wParam and the index in lParam, and an index
  // of -1 applies the flag to all items.
  int SetSel(int nIndex, BOOL bSelect = TRUE) { return (int)SendMessage(LB_SETSEL, bSelect, nIndex); }
  int GetSelCount() const { return (int)::SendMessageW(m_hWnd, LB_GETSELCOUNT, 0, 0); }
  // At most nMaxItems indexes are written. Size the array from GetSelCount to receive the whole
  // selection.
  int GetSelItems(int nMaxItems, LPINT rgIndex) const { return (int)::SendMessageW(m_hWnd, LB_GETSELITEMS, nMaxItems, (LPARAM)rgIndex); }
  void SetAnchorIndex(int nIndex) { SendMessage(LB_SETANCHORINDEX, nIndex, 0); }
  int GetAnchorIndex() const { return (int)::SendMessageW(m_hWnd, LB_GETANCHORINDEX, 0, 0); }
  // A list box with LBS_SORT places the string in order, so use the returned index rather than
  // assuming the item is last.
  int AddString(LPCTSTR lpszItem) { return (int)SendMessage(LB_ADDSTRING, 0, (LPARAM)lpszItem); }
  // Items after the deleted one move down by one index, so delete several items from the highest
  // index to the lowest. The result is the number of items left.
  int DeleteString(UINT nIndex) { return (int)SendMessage(LB_DELETESTRING, nIndex, 0); }
  // The item goes exactly where asked, even in a sorted list box; -1 appends it.
  int InsertString(int nIndex, LPCTSTR lpszItem) { return (int)SendMessage(LB_INSERTSTRING, nIndex, (LPARAM)lpszItem); }
  void ResetContent() { SendMessage(LB_RESETCONTENT, 0, 0); }
  int FindString(int nStartAfter, LPCTSTR lpszItem) const { return (int)::SendMessageW(m_hWnd, LB_FINDSTRING, nStartAfter, (LPARAM)lpszItem); }
  int SelectString(int nStartAfter, LPCTSTR lpszItem) { return (int)SendMessage(LB_SELECTSTRING, nStartAfter, (LPARAM)lpszItem); }
  // Both indexes share one 32-bit value, so each must fit in 16 bits.
  int SelItemRange(BOOL bSelect, int nFirstItem, int nLastItem) { return (int)SendMessage(LB_SELITEMRANGE, bSelect, MAKELONG(nFirstItem, nLastItem)); }
  UINT ItemFromPoint(POINT pt, BOOL& bOutside) const {
    // The reply packs two answers. The low word is the index of the item nearest the point, and
    // the high word is nonzero when the point lies outside the client area, so check bOutside
    // before treating the index as a hit.
    LRESULT r = ::SendMessageW(m_hWnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
    bOutside = HIWORD(r);
    return LOWORD(r);
  }
  // The empty default draws nothing, so an owner-drawn list box needs a derived class that
  // overrides it.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {}
  virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {}
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class TAVAPI CComboBox : public CWnd {
  DECLARE_DYNAMIC(CComboBox)
 public:
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  int GetCount() const { return (int)::SendMessageW(m_hWnd, CB_GETCOUNT, 0, 0); }
  int GetCurSel() const { return (int)::SendMessageW(m_hWnd, CB_GETCURSEL, 0, 0); }
  // -1 clears the selection and the edit field. A selection made this way does not send
  // CBN_SELCHANGE to the parent, so dependent updates must be called directly.
  int SetCurSel(int nSelect) { return (int)SendMessage(CB_SETCURSEL, nSelect, 0); }
  DWORD GetEditSel() const { return (DWORD)::SendMessageW(m_hWnd, CB_GETEDITSEL, 0, 0); }
  BOOL LimitText(int nMaxChars) { return (BOOL)SendMessage(CB_LIMITTEXT, nMaxChars, 0); }
  // The ends are packed as two 16-bit halves. SetEditSel(0, -1) sends 0xFFFF0000, which selects
  // all the text in the edit field.
  BOOL SetEditSel(int nStartChar, int nEndChar) { return (BOOL)SendMessage(CB_SETEDITSEL, 0, MAKELONG(nStartChar, nEndChar)); }
  DWORD_PTR GetItemData(int nIndex) const { return (DWORD_PTR)::SendMessageW(m_hWnd, CB_GETITEMDATA, nIndex, 0); }
  int SetItemData(int nIndex, DWORD_PTR dwItemData) { return (int)SendMessage(CB_SETITEMDATA, nIndex, (LPARAM)dwItemData); }
  void* GetItemDataPtr(int nIndex) const { return (void*)GetItemData(nIndex); }
  int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, (DWORD_PTR)pData); }
  // The caller's buffer must have room for GetLBTextLen(nIndex) + 1 characters.
  int GetLBText(int nIndex, LPTSTR lpszText) const { return (int)::SendMessageW(m_hWnd, CB_GETLBTEXT, nIndex, (LPARAM)lpszText); }
  void GetLBText(int nIndex, CString& rString) const;
  int GetLBTextLen(int nIndex) const { return (int)::SendMessageW(m_hWnd, CB_GETLBTEXTLEN, nIndex, 0); }
  // Index -1 addresses the selection field rather than a list item. Unless heights vary by item, 0
  // sets the height of the whole list.
  int SetItemHeight(int nIndex, UINT cyItemHeight) { return (int)SendMessage(CB_SETITEMHEIGHT, nIndex, cyItemHeight); }
  int GetItemHeight(int nIndex) const { return (int)::SendMessageW(m_hWnd, CB_GETITEMHEIGHT, nIndex, 0); }
  int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const { return (int)::SendMessageW(m_hWnd, CB_FINDSTRINGEXACT, nIndexStart, (LPARAM)lpszFind); }
  int SetExtendedUI(BOOL bExtended = TRUE) { return (int)SendMessage(CB_SETEXTENDEDUI, bExtended, 0); }
  BOOL GetExtendedUI() const { return (BOOL)::SendMessageW(m_hWnd, CB_GETEXTENDEDUI, 0, 0); }
  // The rectangle is in screen coordinates and describes the list in its dropped-down state.
  void GetDroppedControlRect(LPRECT lprect) const { ::SendMessageW(m_hWnd, CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)lprect); }
  BOOL GetDroppedState() const { return (BOOL)::SendMessageW(m_hWnd, CB_GETDROPPEDSTATE, 0, 0); }
  // This sets a minimum: the dropped list is never narrower than the combo box itself.
  int SetDroppedWidth(UINT nWidth) { return (int)SendMessage(CB_SETDROPPEDWIDTH, nWidth, 0); }
  int GetDroppedWidth() const { return (int)::SendMessageW(m_hWnd, CB_GETDROPPEDWIDTH, 0, 0); }
  void ShowDropDown(BOOL bShowIt = TRUE) { SendMessage(CB_SHOWDROPDOWN, bShowIt, 0); }
  int AddString(LPCTSTR lpszString) { return (int)SendMessage(CB_ADDSTRING, 0, (LPARAM)lpszString); }
  int DeleteString(UINT nIndex) { return (int)SendMessage(CB_DELETESTRING, nIndex, 0); }
  int InsertString(int nIndex, LPCTSTR lpszString) { return (int)SendMessage(CB_INSERTSTRING, nIndex, (LPARAM)lpszString); }
  void ResetContent() { SendMessage(CB_RESETCONTENT, 0, 0); }
  int FindString(int nStartAfter, LPCTSTR lpszString) const { return (int)::SendMessageW(m_hWnd, CB_FINDSTRING, nStartAfter, (LPARAM)lpszString); }
  // Finds an item that begins with the text, starting after nStartAfter, and selects it. If
  // nothing matches, the result is CB_ERR and the selection stays as it was.
  int SelectString(int nStartAfter, LPCTSTR lpszString) { return (int)SendMessage(CB_SELECTSTRING, nStartAfter, (LPARAM)lpszString); }
  // The clipboard messages act on the edit field, so they do nothing useful for a drop-down list
  // without one.
  void Clear() { SendMessage(WM_CLEAR, 0, 0); }
  void Copy() { SendMessage(WM_COPY, 0, 0); }
  void Cut() { SendMessage(WM_CUT, 0, 0); }
  void Paste() { SendMessage(WM_PASTE, 0, 0); }
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {}
  virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {}
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class TAVAPI CScrollBar : public CWnd {
  DECLARE_DYNAMIC(CScrollBar)
 public:
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // SB_CTL says that m_hWnd is itself the scroll bar. SB_HORZ or SB_VERT would address the bars
  // built into a window's frame.
  int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
  // Returns the previous position. The control does not move its own thumb after a drag, so the
  // parent calls this while handling the scroll message.
  int SetScrollPos(int nPos, BOOL bRedraw = TRUE) { return ::SetScrollPos(m_hWnd, SB_CTL, nPos, bRedraw); }
  void GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const { ::GetScrollRange(m_hWnd, SB_CTL, lpMinPos, lpMaxPos); }
  void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE) { ::SetScrollRange(m_hWnd, SB_CTL, nMinPos, nMaxPos, bRedraw); }
  void ShowScrollBar(BOOL bShow = TRUE) { ::ShowScrollBar(m_hWnd, SB_CTL, bShow); }
  BOOL EnableScrollBar(UINT nArrowFlags = ESB_ENABLE_BOTH) { return ::EnableScrollBar(m_hWnd, SB_CTL, nArrowFlags); }
  BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE) { return ::SetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo, bRedraw); }
  BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL) {
    // Whatever mask the caller left in the structure is replaced by nMask. The other input field,
    // cbSize, is not written here and must already be set.
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo);
  }
  int GetScrollLimit();
};

// ---- common controls ----

class TAVAPI CHeaderCtrl : public CWnd {
  DECLARE_DYNAMIC(CHeaderCtrl)
 public:
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  int GetItemCount() const { return (int)::SendMessageW(m_hWnd, HDM_GETITEMCOUNT, 0, 0); }
  // The mask in the structure selects the fields to read. To read text, pszText and cchTextMax
  // must describe a buffer first.
  BOOL GetItem(int nPos, HDITEM* pHeaderItem) const { return (BOOL)::SendMessageW(m_hWnd, HDM_GETITEMW, nPos, (LPARAM)pHeaderItem); }
  BOOL SetItem(int nPos, HDITEM* pHeaderItem) { return (BOOL)SendMessage(HDM_SETITEMW, nPos, (LPARAM)pHeaderItem); }
  int InsertItem(int nPos, HDITEM* phdi) { return (int)SendMessage(HDM_INSERTITEMW, nPos, (LPARAM)phdi); }
  BOOL DeleteItem(int nPos) { return (BOOL)SendMessage(HDM_DELETEITEM, nPos, 0); }
  BOOL GetItemRect(int nIndex, LPRECT lpRect) const { return (BOOL)::SendMessageW(m_hWnd, HDM_GETITEMRECT, nIndex, (LPARAM)lpRect); }
  // The control only computes the size and position it should have within the given rectangle; the
  // caller then applies the returned WINDOWPOS.
  BOOL Layout(HDLAYOUT* pHeaderLayout) { return (BOOL)SendMessage(HDM_LAYOUT, 0, (LPARAM)pHeaderLayout); }
  // The result is the item index or -1, and the structure also receives flags saying which part
  // was hit.
  int HitTest(LPHDHITTESTINFO pHeaderHitTestInfo) { return (int)SendMessage(HDM_HITTEST, 0, (LPARAM)pHeaderHitTestInfo); }
  // Order is the position on screen, index the fixed number of the item. If the items are shown as
  // 2, 0, 1, OrderToIndex(0) returns 2.
  int OrderToIndex(int nOrder) const { return (int)::SendMessageW(m_hWnd, HDM_ORDERTOINDEX, nOrder, 0); }
  BOOL GetOrderArray(LPINT piArray, int iCount = -1) const;
  BOOL SetOrderArray(int iCount, LPINT piArray) { return (BOOL)SendMessage(HDM_SETORDERARRAY, iCount, (LPARAM)piArray); }
  CImageList* SetImageList(CImageList* pImageList);
  CImageList* GetImageList() const;
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {}
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class TAVAPI CListCtrl : public CWnd {
  DECLARE_DYNAMIC(CListCtrl)
 public:
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // Declaring CreateEx in this class hides the overloads inherited from CWnd. The using line below
  // makes them callable again.
  virtual BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  using CWnd::CreateEx;

  COLORREF GetBkColor() const { return (COLORREF)::SendMessageW(m_hWnd, LVM_GETBKCOLOR, 0, 0); }
  // CLR_NONE gives the control no background colour of its own.
  BOOL SetBkColor(COLORREF cr) { return (BOOL)SendMessage(LVM_SETBKCOLOR, 0, cr); }
  COLORREF GetTextColor() const { return (COLORREF)::SendMessageW(m_hWnd, LVM_GETTEXTCOLOR, 0, 0); }
  BOOL SetTextColor(COLORREF cr) { return (BOOL)SendMessage(LVM_SETTEXTCOLOR, 0, cr); }
  COLORREF GetTextBkColor() const { return (COLORREF)::SendMessageW(m_hWnd, LVM_GETTEXTBKCOLOR, 0, 0); }
  BOOL SetTextBkColor(COLORREF cr) { return (BOOL)SendMessage(LVM_SETTEXTBKCOLOR, 0, cr); }
  CImageList* GetImageList(int nImageList) const;
  CImageList* SetImageList(CImageList* pImageList, int nImageListType);
  int GetItemCount() const { return (int)::SendMessageW(m_hWnd, LVM_GETITEMCOUNT, 0, 0); }
  // The item and subitem numbers are taken from the structure, not from wParam, so iItem, iSubItem
  // and mask must be set first.
  BOOL GetItem(LVITEM* pItem) const { return (BOOL)::SendMessageW(m_hWnd, LVM_GETITEMW, 0, (LPARAM)pItem); }
  // The message parameter is an untyped integer, so the cast removes the const.
  BOOL SetItem(const LVITEM* pItem) { return (BOOL)SendMessage(LVM_SETITEMW, 0, (LPARAM)pItem); }
  BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState, UINT nStateMask, LPARAM lParam);
  BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
               LPARAM lParam, int nIndent);
  UINT GetCallbackMask() const { return (UINT)::SendMessageW(m_hWnd, LVM_GETCALLBACKMASK, 0, 0); }
  BOOL SetCallbackMask(UINT nMask) { return (BOOL)SendMessage(LVM_SETCALLBACKMASK, nMask, 0); }
  // The search starts after nItem, so -1 includes the first item. The result is -1 when no later
  // item has the requested flags.
  int GetNextItem(int nItem, int nFlags) const { return (int)::SendMessageW(m_hWnd, LVM_GETNEXTITEM, nItem, MAKELPARAM(nFlags, 0)); }
  // A POSITION here is an item index plus one, so that null can mean the end. Item 0 becomes 1,
  // and the -1 returned when nothing is selected becomes null.
  POSITION GetFirstSelectedItemPosition() const { return (POSITION)(DWORD_PTR)(1 + GetNextItem(-1, LVNI_SELECTED)); }
  int GetNextSelectedItem(POSITION& pos) const {
    // Undo the offset from GetFirstSelectedItemPosition. With items 2 and 5 selected, pos starts
    // at 3, so this call returns 2.
    int i = (int)(DWORD_PTR)pos - 1;
    // The next selected item is looked up in advance: in the same example pos becomes 6, then null
    // after 5 is returned. Deleting an item inside the loop shifts the later indexes and makes the
    // saved position stale.
    pos = (POSITION)(DWORD_PTR)(1 + GetNextItem(i, LVNI_SELECTED));
    return i;
  }
  BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
    // The control reads the wanted part, such as LVIR_BOUNDS or LVIR_LABEL, from left before it
    // overwrites the rectangle. Skipping this store would make the request depend on leftover
    // data.
    lpRect->left = (LONG)nCode;
    return (BOOL)::SendMessageW(m_hWnd, LVM_GETITEMRECT, nItem, (LPARAM)lpRect);
  }
  BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, RECT& ref) const {
    // Input and output share the rectangle: top carries the subitem number and left the area code,
    // and both are replaced by the answer.
    ref.top = iSubItem;
    ref.left = nArea;
    return (BOOL)::SendMessageW(m_hWnd, LVM_GETSUBITEMRECT, iItem, (LPARAM)&ref);
  }
  // The coordinates are packed into 16 bits each, and the message only applies to the icon views.
  BOOL SetItemPosition(int nItem, POINT pt) { return (BOOL)SendMessage(LVM_SETITEMPOSITION, nItem, MAKELPARAM(pt.x, pt.y)); }
  BOOL GetItemPosition(int nItem, LPPOINT lpPoint) const { return (BOOL)::SendMessageW(m_hWnd, LVM_GETITEMPOSITION, nItem, (LPARAM)lpPoint); }
  // The width covers the text alone, so a column needs some extra padding to show it without an
  // ellipsis.
  int GetStringWidth(LPCTSTR lpsz) const { return (int)::SendMessageW(m_hWnd, LVM_GETSTRINGWIDTHW, 0, (LPARAM)lpsz); }
  CEdit* GetEditControl() const;
  BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const { return (BOOL)::SendMessageW(m_hWnd, LVM_GETCOLUMNW, nCol, (LPARAM)pColumn); }
  BOOL SetColumn(int nCol, const LVCOLUMN* pColumn) { return (BOOL)SendMessage(LVM_SETCOLUMNW, nCol, (LPARAM)pColumn); }
  int GetColumnWidth(int nCol) const { return (int)::SendMessageW(m_hWnd, LVM_GETCOLUMNWIDTH, nCol, 0); }
  // The width travels in the low word. The special values LVSCW_AUTOSIZE (-1) and
  // LVSCW_AUTOSIZE_USEHEADER (-2) survive as 0xFFFF and 0xFFFE.
  BOOL SetColumnWidth(int nCol, int cx) { return (BOOL)SendMessage(LVM_SETCOLUMNWIDTH, nCol, MAKELPARAM(cx, 0)); }
  BOOL GetColumnOrderArray(LPINT piArray, int iCount = -1);
  BOOL SetColumnOrderArray(int iCount, LPINT piArray) { return (BOOL)SendMessage(LVM_SETCOLUMNORDERARRAY, iCount, (LPARAM)piArray); }
  BOOL GetViewRect(LPRECT lpRect) const { return (BOOL)::SendMessageW(m_hWnd, LVM_GETVIEWRECT, 0, (LPARAM)lpRect); }
  int GetTopIndex() const { return (int)::SendMessageW(m_hWnd, LVM_GETTOPINDEX, 0, 0); }
  // Counts the items that fit completely in the visible area, in list or report view.
  int GetCountPerPage() const { return (int)::SendMessageW(m_hWnd, LVM_GETCOUNTPERPAGE, 0, 0); }
  BOOL GetOrigin(LPPOINT lpPoint) const { return (BOOL)::SendMessageW(m_hWnd, LVM_GETORIGIN, 0, (LPARAM)lpPoint); }
  // Only the bits in the structure's stateMask change. An item number of -1 applies the change to
  // all items.
  BOOL SetItemState(int nItem, LVITEM* pItem) { return (BOOL)SendMessage(LVM_SETITEMSTATE, nItem, (LPARAM)pItem); }
  BOOL SetItemState(int nItem, UINT nState, UINT nMask);
  UINT GetItemState(int nItem, UINT nMask) const { return (UINT)::SendMessageW(m_hWnd, LVM_GETITEMSTATE, nItem, nMask); }
  CString GetItemText(int nItem, int nSubItem) const;
  int GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const;
  BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
  // In an ordinary list this only reserves memory for the expected number of items; with
  // LVS_OWNERDATA it sets how many items the list shows.
  void SetItemCount(int nItems) { SendMessage(LVM_SETITEMCOUNT, nItems, 0); }
  // The flags can stop the list from scrolling or repainting when the count changes, and they only
  // have a meaning with LVS_OWNERDATA.
  BOOL SetItemCountEx(int iCount, DWORD dwFlags = 0) { return (BOOL)SendMessage(LVM_SETITEMCOUNT, iCount, dwFlags); }
  BOOL SetItemData(int nItem, DWORD_PTR dwData);
  DWORD_PTR GetItemData(int nItem) const;
  UINT GetSelectedCount() const { return (UINT)::SendMessageW(m_hWnd, LVM_GETSELECTEDCOUNT, 0, 0); }
  int GetSelectionMark() const { return (int)::SendMessageW(m_hWnd, LVM_GETSELECTIONMARK, 0, 0); }
  int SetSelectionMark(int iIndex) { return (int)SendMessage(LVM_SETSELECTIONMARK, 0, iIndex); }
  DWORD GetExtendedStyle() const { return (DWORD)::SendMessageW(m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0); }
  // wParam is 0, so no mask applies and the new value replaces all extended styles. To add one,
  // combine it with GetExtendedStyle() first. The result is the previous set.
  DWORD SetExtendedStyle(DWORD dwNewStyle) { return (DWORD)SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, dwNewStyle); }
  int GetHotItem() const { return (int)::SendMessageW(m_hWnd, LVM_GETHOTITEM, 0, 0); }
  int SetHotItem(int iIndex) { return (int)SendMessage(LVM_SETHOTITEM, iIndex, 0); }
  // Check boxes are state images, with the image number in bits 12 to 15. A checked item reads
  // 0x2000, giving 2 - 1 = 1, which is true; an unchecked one reads 0x1000 and gives 0. With no
  // state image, 0 - 1 wraps to the largest UINT, so the result is false.
  BOOL GetCheck(int nItem) const { return ((GetItemState(nItem, LVIS_STATEIMAGEMASK) >> 12) - 1) == 1; }
  // The reverse of GetCheck: image 2 is checked and image 1 unchecked. The mask leaves selection
  // and focus alone.
  BOOL SetCheck(int nItem, BOOL fCheck = TRUE) { return SetItemState(nItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), LVIS_STATEIMAGEMASK); }
  CHeaderCtrl* GetHeaderCtrl() const;

  // In a list with a sort style the item may land elsewhere than iItem asked. Use the returned
  // index for later calls on the item.
  int InsertItem(const LVITEM* pItem) { return (int)SendMessage(LVM_INSERTITEMW, 0, (LPARAM)pItem); }
  int InsertItem(int nItem, LPCTSTR lpszItem);
  int InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
  int InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam);
  // Later items move down by one, so a loop that deletes by index should run from the end.
  BOOL DeleteItem(int nItem) { return (BOOL)SendMessage(LVM_DELETEITEM, nItem, 0); }
  BOOL DeleteAllItems() { return (BOOL)SendMessage(LVM_DELETEALLITEMS, 0, 0); }
  // The search starts after nStart, and -1 includes the first item.
  int FindItem(LVFINDINFO* pFindInfo, int nStart = -1) const { return (int)::SendMessageW(m_hWnd, LVM_FINDITEMW, nStart, (LPARAM)pFindInfo); }
  // The caller fills in the point in client coordinates; the control writes the flags and item
  // number back into the same structure.
  int HitTest(LVHITTESTINFO* pHitTestInfo) const { return (int)::SendMessageW(m_hWnd, LVM_HITTEST, 0, (LPARAM)pHitTestInfo); }
  int HitTest(POINT pt, UINT* pFlags = nullptr) const;
  // Also reports the column that was hit in iSubItem, which a plain hit test leaves out.
  int SubItemHitTest(LPLVHITTESTINFO pInfo) { return (int)SendMessage(LVM_SUBITEMHITTEST, 0, (LPARAM)pInfo); }
  BOOL EnsureVisible(int nItem, BOOL bPartialOK) { return (BOOL)SendMessage(LVM_ENSUREVISIBLE, nItem, bPartialOK); }
  BOOL Scroll(SIZE size) { return (BOOL)SendMessage(LVM_SCROLL, size.cx, size.cy); }
  // The items are only marked for repainting. Call UpdateWindow afterwards if they must be drawn
  // at once.
  BOOL RedrawItems(int nFirst, int nLast) { return (BOOL)SendMessage(LVM_REDRAWITEMS, nFirst, nLast); }
  BOOL Arrange(UINT nCode) { return (BOOL)SendMessage(LVM_ARRANGE, nCode, 0); }
  CEdit* EditLabel(int nItem);
  int InsertColumn(int nCol, const LVCOLUMN* pColumn) { return (int)SendMessage(LVM_INSERTCOLUMNW, nCol, (LPARAM)pColumn); }
  int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1, int nSubItem = -1);
  BOOL DeleteColumn(int nCol) { return (BOOL)SendMessage(LVM_DELETECOLUMN, nCol, 0); }
  BOOL Update(int nItem) { return (BOOL)SendMessage(LVM_UPDATE, nItem, 0); }
  // The callback receives the lParam values of the two items, not their indexes, so each item
  // needs data that identifies it. dwData is passed through as the third argument.
  BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) { return (BOOL)SendMessage(LVM_SORTITEMS, dwData, (LPARAM)pfnCompare); }
  // Here the callback receives the current indexes of the items, which suits comparing their
  // texts.
  BOOL SortItemsEx(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) { return (BOOL)SendMessage(LVM_SORTITEMSEX, dwData, (LPARAM)pfnCompare); }
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {}
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class TAVAPI CTreeCtrl : public CWnd {
  DECLARE_DYNAMIC(CTreeCtrl)
 public:
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  virtual BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  using CWnd::CreateEx;

  // The item handle is written over the start of the rectangle, where the control looks for it. On
  // 64-bit builds it covers both left and top. The call returns FALSE, with no usable rectangle,
  // if the item is hidden under a collapsed parent.
  BOOL GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const {
    *(HTREEITEM*)lpRect = hItem;
    // With bTextOnly the answer covers just the label; otherwise it covers the whole row.
    return (BOOL)::SendMessageW(m_hWnd, TVM_GETITEMRECT, bTextOnly, (LPARAM)lpRect);
  }
  UINT GetCount() const { return (UINT)::SendMessageW(m_hWnd, TVM_GETCOUNT, 0, 0); }
  UINT GetIndent() const { return (UINT)::SendMessageW(m_hWnd, TVM_GETINDENT, 0, 0); }
  void SetIndent(UINT nIndent) { SendMessage(TVM_SETINDENT, nIndent, 0); }
  CImageList* GetImageList(int nImageList) const;
  CImageList* SetImageList(CImageList* pImageList, int nImageListType);
  // The navigation members below all go through this call with a different relation code, and null
  // means there is no such item.
  HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const { return (HTREEITEM)::SendMessageW(m_hWnd, TVM_GETNEXTITEM, nCode, (LPARAM)hItem); }
  HTREEITEM GetChildItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_CHILD); }
  // To visit children, start with GetChildItem and repeat this until null. Fetch the sibling
  // before deleting the current item, since its handle is then no longer valid.
  HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXT); }
  HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUS); }
  HTREEITEM GetParentItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PARENT); }
  HTREEITEM GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
  HTREEITEM GetNextVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXTVISIBLE); }
  HTREEITEM GetPrevVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUSVISIBLE); }
  // This is the last item that expansion makes reachable, which may lie below the visible part of
  // the window.
  HTREEITEM GetLastVisibleItem() const { return GetNextItem(nullptr, TVGN_LASTVISIBLE); }
  HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
  HTREEITEM GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }
  // Gives the first top-level item; the other top-level items are its next siblings.
  HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
  // The structure must already contain the item handle and a mask of the fields wanted.
  BOOL GetItem(TVITEM* pItem) const { return (BOOL)::SendMessageW(m_hWnd, TVM_GETITEMW, 0, (LPARAM)pItem); }
  CString GetItemText(HTREEITEM hItem) const;
  BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
  UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const { return (UINT)::SendMessageW(m_hWnd, TVM_GETITEMSTATE, (WPARAM)hItem, nStateMask); }
  DWORD_PTR GetItemData(HTREEITEM hItem) const;
  BOOL SetItem(TVITEM* pItem) { return (BOOL)SendMessage(TVM_SETITEMW, 0, (LPARAM)pItem); }
  BOOL SetItem(HTREEITEM hItem, UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState, UINT nStateMask, LPARAM lParam);
  // The setters from here on share the long SetItem. The mask names the only field to change, so
  // the zeros in the other arguments are not applied.
  BOOL SetItemText(HTREEITEM hItem, LPCTSTR lpszItem) { return SetItem(hItem, TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0); }
  BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage) {
    // Both image bits are needed, because the normal and selected images are separate fields.
    return SetItem(hItem, TVIF_IMAGE | TVIF_SELECTEDIMAGE, nullptr, nImage, nSelectedImage, 0, 0, 0);
  }
  // Only the bits in nStateMask are changed; nState supplies their new values.
  BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask) { return SetItem(hItem, TVIF_STATE, nullptr, 0, 0, nState, nStateMask, 0); }
  BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData) { return SetItem(hItem, TVIF_PARAM, nullptr, 0, 0, 0, 0, (LPARAM)dwData); }
  BOOL ItemHasChildren(HTREEITEM hItem) const;
  CEdit* GetEditControl() const;
  UINT GetVisibleCount() const { return (UINT)::SendMessageW(m_hWnd, TVM_GETVISIBLECOUNT, 0, 0); }
  // Returns the previous colour. Passing -1 goes back to the system colour.
  COLORREF SetBkColor(COLORREF clr) { return (COLORREF)SendMessage(TVM_SETBKCOLOR, 0, clr); }
  COLORREF GetBkColor() const { return (COLORREF)::SendMessageW(m_hWnd, TVM_GETBKCOLOR, 0, 0); }
  COLORREF SetTextColor(COLORREF clr) { return (COLORREF)SendMessage(TVM_SETTEXTCOLOR, 0, clr); }
  COLORREF GetTextColor() const { return (COLORREF)::SendMessageW(m_hWnd, TVM_GETTEXTCOLOR, 0, 0); }
  COLORREF SetLineColor(COLORREF clr = CLR_DEFAULT) { return (COLORREF)SendMessage(TVM_SETLINECOLOR, 0, clr); }
  // The height is in pixels and -1 restores the default. Without TVS_NONEVENHEIGHT an odd value is
  // rounded down to an even one.
  SHORT SetItemHeight(SHORT cyHeight) { return (SHORT)SendMessage(TVM_SETITEMHEIGHT, cyHeight, 0); }
  SHORT GetItemHeight() const { return (SHORT)::SendMessageW(m_hWnd, TVM_GETITEMHEIGHT, 0, 0); }
  // Uses the same state image arithmetic as CListCtrl::GetCheck: 0x2000 is checked, 0x1000
  // unchecked, and an item without a state image counts as unchecked.
  BOOL GetCheck(HTREEITEM hItem) const { return ((GetItemState(hItem, TVIS_STATEIMAGEMASK) >> 12) - 1) == 1; }
  // Goes through SetItemState with only the state image bits in the mask, so expansion and
  // selection are kept. It shows a check box only when the tree has the matching state images, as
  // with TVS_CHECKBOXES.
  BOOL SetCheck(HTREEITEM hItem, BOOL fCheck = TRUE) { return SetItemState(hItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), TVIS_STATEIMAGEMASK); }

  HTREEITEM InsertItem(LPTVINSERTSTRUCT lpInsertStruct) { return (HTREEITEM)SendMessage(TVM_INSERTITEMW, 0, (LPARAM)lpInsertStruct); }
  HTREEITEM InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState, UINT nStateMask,
                       LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter);
  HTREEITEM InsertItem(LPCTSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
  HTREEITEM InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                       HTREEITEM hInsertAfter = TVI_LAST);
  // The item's descendants are deleted with it, so handles to them become invalid too.
  BOOL DeleteItem(HTREEITEM hItem) { return (BOOL)SendMessage(TVM_DELETEITEM, 0, (LPARAM)hItem); }
  // TVI_ROOT stands for the whole tree, so the single-item delete message empties it.
  BOOL DeleteAllItems() { return (BOOL)SendMessage(TVM_DELETEITEM, 0, (LPARAM)TVI_ROOT); }
  BOOL Expand(HTREEITEM hItem, UINT nCode) { return (BOOL)SendMessage(TVM_EXPAND, nCode, (LPARAM)hItem); }
  BOOL Select(HTREEITEM hItem, UINT nCode) { return (BOOL)SendMessage(TVM_SELECTITEM, nCode, (LPARAM)hItem); }
  // Null removes the selection. The old and new items are reported to the parent through the
  // selection-change notifications.
  BOOL SelectItem(HTREEITEM hItem) { return Select(hItem, TVGN_CARET); }
  // Only the drop highlight moves; the real selection stays. Pass null when the drag ends, or the
  // highlight remains.
  BOOL SelectDropTarget(HTREEITEM hItem) { return Select(hItem, TVGN_DROPHILITE); }
  BOOL SelectSetFirstVisible(HTREEITEM hItem) { return Select(hItem, TVGN_FIRSTVISIBLE); }
  CEdit* EditLabel(HTREEITEM hItem);
  HTREEITEM HitTest(POINT pt, UINT* pFlags = nullptr) const;
  HTREEITEM HitTest(TVHITTESTINFO* pHitTestInfo) const { return (HTREEITEM)::SendMessageW(m_hWnd, TVM_HITTEST, 0, (LPARAM)pHitTestInfo); }
  CImageList* CreateDragImage(HTREEITEM hItem);
  // Sorts the immediate children by text and does not descend into their own children.
  BOOL SortChildren(HTREEITEM hItem) { return (BOOL)SendMessage(TVM_SORTCHILDREN, 0, (LPARAM)hItem); }
  BOOL EnsureVisible(HTREEITEM hItem) { return (BOOL)SendMessage(TVM_ENSUREVISIBLE, 0, (LPARAM)hItem); }
  // The callback compares the lParam values of two items, so these must be set before sorting.
  BOOL SortChildrenCB(LPTVSORTCB pSort) { return (BOOL)SendMessage(TVM_SORTCHILDRENCB, 0, (LPARAM)pSort); }
  // TRUE discards the text being edited; FALSE keeps it as the new label.
  BOOL EndEditLabelNow(BOOL fCancelWithoutSave) { return (BOOL)SendMessage(TVM_ENDEDITLABELNOW, fCancelWithoutSave, 0); }
};

class TAVAPI CSliderCtrl : public CWnd {
  DECLARE_DYNAMIC(CSliderCtrl)
 public:
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  int GetLineSize() const { return (int)::SendMessageW(m_hWnd, TBM_GETLINESIZE, 0, 0); }
  int SetLineSize(int nSize) { return (int)SendMessage(TBM_SETLINESIZE, 0, nSize); }
  int GetPageSize() const { return (int)::SendMessageW(m_hWnd, TBM_GETPAGESIZE, 0, 0); }
  int SetPageSize(int nSize) { return (int)SendMessage(TBM_SETPAGESIZE, 0, nSize); }
  int GetRangeMax() const { return (int)::SendMessageW(m_hWnd, TBM_GETRANGEMAX, 0, 0); }
  int GetRangeMin() const { return (int)::SendMessageW(m_hWnd, TBM_GETRANGEMIN, 0, 0); }
  void GetRange(int& nMin, int& nMax) const {
    // The range has no single message of its own, so the two limits are read separately.
    nMin = GetRangeMin();
    nMax = GetRangeMax();
  }
  void SetRangeMin(int nMin, BOOL bRedraw = FALSE) { SendMessage(TBM_SETRANGEMIN, bRedraw, nMin); }
  void SetRangeMax(int nMax, BOOL bRedraw = FALSE) { SendMessage(TBM_SETRANGEMAX, bRedraw, nMax); }
  void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE) {
    // The lower limit is set without redrawing and the upper one uses the caller's choice, so a
    // range change repaints at most once.
    SetRangeMin(nMin, FALSE);
    SetRangeMax(nMax, bRedraw);
  }
  int GetPos() const { return (int)::SendMessageW(m_hWnd, TBM_GETPOS, 0, 0); }
  // TRUE makes the control redraw the thumb at the new position.
  void SetPos(int nPos) { SendMessage(TBM_SETPOS, TRUE, nPos); }
  // Takes effect only with TBS_AUTOTICKS. A frequency of 10 over the range 0 to 100 puts a tick at
  // each tenth position.
  void SetTicFreq(int nFreq) { SendMessage(TBM_SETTICFREQ, nFreq, 0); }
  void ClearTics(BOOL bRedraw = FALSE) { SendMessage(TBM_CLEARTICS, bRedraw, 0); }
  BOOL SetTic(int nTic) { return (BOOL)SendMessage(TBM_SETTIC, 0, nTic); }
  // The limits are packed in 16 bits each, and FALSE leaves repainting to a later update. The
  // slider needs TBS_ENABLESELRANGE to show a selection.
  void SetSelection(int nMin, int nMax) { SendMessage(TBM_SETSEL, FALSE, MAKELPARAM(nMin, nMax)); }
  void GetThumbRect(LPRECT lprc) const { ::SendMessageW(m_hWnd, TBM_GETTHUMBRECT, 0, (LPARAM)lprc); }
  void GetChannelRect(LPRECT lprc) const { ::SendMessageW(m_hWnd, TBM_GETCHANNELRECT, 0, (LPARAM)lprc); }
};

class TAVAPI CProgressCtrl : public CWnd {
  DECLARE_DYNAMIC(CProgressCtrl)
 public:
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // The limits are 16-bit values here; totals above 32767 need SetRange32.
  void SetRange(short nLower, short nUpper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(nLower, nUpper)); }
  void SetRange32(int nLower, int nUpper) { SendMessage(PBM_SETRANGE32, nLower, nUpper); }
  void GetRange(int& nLower, int& nUpper) const {
    // Cleared first, so both limits read as 0 if the message fills in nothing. The message's own
    // return value holds only one limit and is ignored.
    PBRANGE r{};
    ::SendMessageW(m_hWnd, PBM_GETRANGE, 0, (LPARAM)&r);
    nLower = r.iLow;
    nUpper = r.iHigh;
  }
  int GetPos() const { return (int)::SendMessageW(m_hWnd, PBM_GETPOS, 0, 0); }
  // The change is relative, and the result is the position before it.
  int OffsetPos(int nPos) { return (int)SendMessage(PBM_DELTAPOS, nPos, 0); }
  int SetPos(int nPos) { return (int)SendMessage(PBM_SETPOS, nPos, 0); }
  int SetStep(int nStep) { return (int)SendMessage(PBM_SETSTEP, nStep, 0); }
  // Advances by the amount given to SetStep. Going past the upper limit starts the bar again from
  // the beginning instead of stopping there.
  int StepIt() { return (int)SendMessage(PBM_STEPIT, 0, 0); }
  // The classic look uses this colour; with visual styles enabled the theme decides and the
  // setting has no visible effect.
  COLORREF SetBarColor(COLORREF clrBar) { return (COLORREF)SendMessage(PBM_SETBARCOLOR, 0, clrBar); }
  COLORREF SetBkColor(COLORREF clrNew) { return (COLORREF)SendMessage(PBM_SETBKCOLOR, 0, clrNew); }
  // The bar must have the PBS_MARQUEE style. The interval is the time between animation steps in
  // milliseconds, and 0 selects the default.
  BOOL SetMarquee(BOOL fMarqueeMode, int nInterval) { return (BOOL)SendMessage(PBM_SETMARQUEE, fMarqueeMode, nInterval); }
};

class TAVAPI CSpinButtonCtrl : public CWnd {
  DECLARE_DYNAMIC(CSpinButtonCtrl)
 public:
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // Each entry pairs a number of seconds with a step size, and the array must be in ascending
  // order of seconds.
  BOOL SetAccel(int nAccel, UDACCEL* pAccel) { return (BOOL)SendMessage(UDM_SETACCEL, nAccel, (LPARAM)pAccel); }
  UINT GetAccel(int nAccel, UDACCEL* pAccel) const { return (UINT)::SendMessageW(m_hWnd, UDM_GETACCEL, nAccel, (LPARAM)pAccel); }
  // The base is 10 or 16 and controls how the buddy window's number is written. The result is the
  // previous base, or 0 if the new one is not accepted.
  int SetBase(int nBase) { return (int)SendMessage(UDM_SETBASE, nBase, 0); }
  UINT GetBase() const { return (UINT)::SendMessageW(m_hWnd, UDM_GETBASE, 0, 0); }
  CWnd* SetBuddy(CWnd* pWndBuddy);
  CWnd* GetBuddy() const;
  int SetPos(int nPos) { return (int)SendMessage(UDM_SETPOS32, 0, nPos); }
  // A null error pointer means a failed read cannot be told from a real value; GetPos32 can report
  // it.
  int GetPos() const { return (int)::SendMessageW(m_hWnd, UDM_GETPOS32, 0, 0); }
  int SetPos32(int nPos) { return SetPos(nPos); }
  // The flag is set to TRUE when the position could not be read, for instance because the buddy
  // window holds text that is not a number.
  int GetPos32(LPBOOL lpbError = nullptr) const { return (int)::SendMessageW(m_hWnd, UDM_GETPOS32, 0, (LPARAM)lpbError); }
  // The message wants the upper limit in the low word, so the arguments are packed in reverse. A
  // lower value greater than the upper one makes the up arrow decrease the position.
  void SetRange(short nLower, short nUpper) { SendMessage(UDM_SETRANGE, 0, MAKELPARAM(nUpper, nLower)); }
  // Unlike the 16-bit message, this one takes the lower limit first.
  void SetRange32(int nLower, int nUpper) { SendMessage(UDM_SETRANGE32, nLower, nUpper); }
  // Packed the same way as SetRange: after SetRange(0, 100) the result is 0x00000064, with upper
  // limit 100 in the low word and lower limit 0 in the high word.
  DWORD GetRange() const { return (DWORD)::SendMessageW(m_hWnd, UDM_GETRANGE, 0, 0); }
  // Uses the 32-bit message, so limits set by SetRange32 come back whole.
  void GetRange(int& lower, int& upper) const { ::SendMessageW(m_hWnd, UDM_GETRANGE32, (WPARAM)&lower, (LPARAM)&upper); }
  void GetRange32(int& lower, int& upper) const { GetRange(lower, upper); }
};

class TAVAPI CToolTipCtrl : public CWnd {
  DECLARE_DYNAMIC(CToolTipCtrl)
 public:
  virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
  void Activate(BOOL bActivate) { SendMessage(TTM_ACTIVATE, bActivate, 0); }
  // With LPSTR_TEXTCALLBACK no text is stored; the tooltip asks for it through a TTN_NEEDTEXT
  // notification each time it needs it.
  BOOL AddTool(CWnd* pWnd, LPCTSTR lpszText = LPSTR_TEXTCALLBACK, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
  BOOL AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
  void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
  void UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
  void UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool = 0);
  void GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
  BOOL GetToolInfo(TOOLINFO& ToolInfo, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
  // The tool is identified by the window handle and id inside the structure, and cbSize must be
  // set as well.
  void SetToolInfo(LPTOOLINFO lpToolInfo) { SendMessage(TTM_SETTOOLINFOW, 0, (LPARAM)lpToolInfo); }
  void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
  int GetToolCount() const { return (int)::SendMessageW(m_hWnd, TTM_GETTOOLCOUNT, 0, 0); }
  int GetDelayTime(DWORD dwDuration) const { return (int)::SendMessageW(m_hWnd, TTM_GETDELAYTIME, dwDuration, 0); }
  // TTDT_AUTOMATIC derives all three delays from one number. With 500 ms the first tip waits 500,
  // moving to another tool waits 100, and a tip stays up for 5000.
  void SetDelayTime(UINT nDelay) { SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, nDelay); }
  // Sets one delay only. The time is passed in the low word, so keep it within 32767 ms.
  void SetDelayTime(DWORD dwDuration, int iTime) { SendMessage(TTM_SETDELAYTIME, dwDuration, MAKELPARAM(iTime, 0)); }
  // Setting a width also makes the tip wrap and honour line breaks in its text; -1 returns to a
  // single line of any width.
  int SetMaxTipWidth(int iWidth) { return (int)SendMessage(TTM_SETMAXTIPWIDTH, 0, iWidth); }
  int GetMaxTipWidth() const { return (int)::SendMessageW(m_hWnd, TTM_GETMAXTIPWIDTH, 0, 0); }
  void SetTipBkColor(COLORREF clr) { SendMessage(TTM_SETTIPBKCOLOR, clr, 0); }
  void SetTipTextColor(COLORREF clr) { SendMessage(TTM_SETTIPTEXTCOLOR, clr, 0); }
  // A tooltip learns of mouse movement only from the messages it is given. Unless the tool was
  // added with TTF_SUBCLASS, call this from the message loop before the message is dispatched.
  void RelayEvent(LPMSG lpMsg) { SendMessage(TTM_RELAYEVENT, 0, (LPARAM)lpMsg); }
  void Pop() { SendMessage(TTM_POP, 0, 0); }
  void Popup() { SendMessage(TTM_POPUP, 0, 0); }
  void Update() { SendMessage(TTM_UPDATE, 0, 0); }
};

class TAVAPI CStatusBarCtrl : public CWnd {
  DECLARE_DYNAMIC(CStatusBarCtrl)
 public:
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // The pane number occupies the low byte and the drawing type the bits above it: pane 1 with
  // SBT_POPOUT (0x0200) sends 0x0201. With SBT_OWNERDRAW the pointer is passed on as data for
  // drawing, not as text.
  BOOL SetText(LPCTSTR lpszText, int nPane, int nType) { return (BOOL)SendMessage(SB_SETTEXTW, nPane | nType, (LPARAM)lpszText); }
  CString GetText(int nPane, int* pType = nullptr) const;
  int GetTextLength(int nPane, int* pType = nullptr) const;
  // Each value is the right edge of a pane in client coordinates, not its width. With 100, 200 and
  // -1 the second pane runs from 100 to 200 and the last reaches the right border.
  BOOL SetParts(int nParts, int* pWidths) { return (BOOL)SendMessage(SB_SETPARTS, nParts, (LPARAM)pWidths); }
  int GetParts(int nParts, int* pParts) const { return (int)::SendMessageW(m_hWnd, SB_GETPARTS, nParts, (LPARAM)pParts); }
  BOOL GetRect(int nPane, LPRECT lpRect) const { return (BOOL)::SendMessageW(m_hWnd, SB_GETRECT, nPane, (LPARAM)lpRect); }
  // The new minimum height shows only after the status bar is next sent WM_SIZE.
  void SetMinHeight(int nMin) { SendMessage(SB_SETMINHEIGHT, nMin, 0); }
  // Simple mode shows one text across the whole bar. The panes keep their texts and return when
  // the mode is turned off.
  BOOL SetSimple(BOOL bSimple = TRUE) { return (BOOL)SendMessage(SB_SIMPLE, bSimple, 0); }
  BOOL IsSimple() const { return (BOOL)::SendMessageW(m_hWnd, SB_ISSIMPLE, 0, 0); }
  // Null removes the icon. The handle remains the caller's, so it has to outlive its use in the
  // pane.
  BOOL SetIcon(int nPane, HICON hIcon) { return (BOOL)SendMessage(SB_SETICON, nPane, (LPARAM)hIcon); }
  // The tip appears only when the bar has SBARS_TOOLTIPS and the pane's text is cut off or the
  // pane shows just an icon.
  void SetTipText(int nPane, LPCTSTR pszTipText) { SendMessage(SB_SETTIPTEXTW, nPane, (LPARAM)pszTipText); }
  COLORREF SetBkColor(COLORREF cr) { return (COLORREF)SendMessage(SB_SETBKCOLOR, 0, cr); }
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {}
};

// Control-bar styles (only their alignment bits mean anything here).
#ifndef CBRS_ALIGN_BOTTOM
#define CBRS_ALIGN_LEFT 0x1000L
// The guard tests a single name, so a header that defines CBRS_ALIGN_BOTTOM earlier must supply
// this whole group.
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
// The union of the four alignment bits, 0x1000 + 0x2000 + 0x4000 + 0x8000, for use as a mask.
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_TOP)
// A bar at the bottom still has its border on top, where it meets the frame's content; the value
// is 0x8200.
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)
#define CBRS_ALL 0x0040FFFFL
#endif

// Pane styles of CStatusBar.
#define SBPS_NORMAL 0x0000
// These reuse the control's own drawing types, so they can be passed to SetText without
// conversion.
#define SBPS_NOBORDERS SBT_NOBORDERS
#define SBPS_POPOUT SBT_POPOUT
#define SBPS_OWNERDRAW SBT_OWNERDRAW
// This flag and the next lie above the low word, so they can be combined with the drawing types
// without a clash.
#define SBPS_DISABLED 0x04000000
#define SBPS_STRETCH 0x08000000
#define AFX_IDW_STATUS_BAR 0xE801

// The frame's status bar: panes named by string ids, sized from their texts.
class TAVAPI CStatusBar : public CStatusBarCtrl {
  DECLARE_DYNAMIC(CStatusBar)
 public:
  // The parameters differ from those of CStatusBarCtrl::Create, so this does not override it; it
  // hides that version when called through CStatusBar.
  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);
  BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
  UINT GetItemID(int nIndex) const;
  int CommandToIndex(UINT nIDFind) const;
  void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
  void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
  BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate = TRUE);
  CString GetPaneText(int nIndex) const;
  // The success result of GetRect is dropped, so check the index first if it may be out of range.
  void GetItemRect(int nIndex, LPRECT lpRect) const { GetRect(nIndex, lpRect); }
  // The bar is itself the control, so this returns the same object rather than a contained one.
  // The reference is not const even when the bar is, and changing parts through it bypasses
  // panes_.
  CStatusBarCtrl& GetStatusBarCtrl() const { return *const_cast<CStatusBar*>(this); }

 private:
  struct PaneInfo {
    UINT id;
    UINT style;
    // A width, whereas SetParts takes right edges: two panes of 80 and 60 end at 80 and 140 before
    // any borders are counted.
    int width;
  };
  // The native control has no notion of command ids or stretch styles, so they are remembered
  // here. This list and the control's own parts have to be kept in step.
  std::vector<PaneInfo> panes_;
  void Relayout();
};
