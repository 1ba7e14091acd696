/*
 * Two child controls that edit one grid cell in place, a drop-down list and a text box, and both
 * run the same course. Creation fills the control with the old value and takes the focus. Enter
 * and Escape then do little more than move the focus to the grid, because the loss of focus is the
 * one place where an edit ends. There the result goes to the grid's parent and the window is
 * closed, which also frees the object.
 */
#include "SyncEditors.h"

#include <algorithm>

namespace {

void MakeIconTitleFont(CFont& font) {
  LOGFONTW lf{};
  // If the query fails, the font stays without a handle and both OnCreate methods leave the
  // control's default font in place.
  if (::SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof lf, &lf, 0)) font.CreateFontIndirect(&lf);
}

// The end of an edit, told to the grid's parent in the grid's name; the
// parent hands it back to the grid (reflection), which decides.
void SendEndEdit(CWnd& editor, LVITEMW& item) {
  CWnd* grid = editor.GetParent();
  CWnd* owner = grid ? grid->GetParent() : nullptr;
  if (!owner) return;
  NMLVDISPINFOW info{};
  info.hdr.hwndFrom = grid->GetSafeHwnd();
  info.hdr.idFrom = static_cast<UINT_PTR>(grid->GetDlgCtrlID());
  info.hdr.code = LVN_ENDLABELEDITW;
  info.item = item;
  // Sent, not posted: item.pszText points into a string local to OnKillFocus, so a receiver that
  // needs the text later must copy it.
  owner->SendMessage(WM_NOTIFY, static_cast<WPARAM>(grid->GetDlgCtrlID()), reinterpret_cast<LPARAM>(&info));
}

void GiveFocusToGrid(CWnd& editor) {
  if (CWnd* grid = editor.GetParent()) grid->SetFocus();
}

}  // namespace

// ---- drop-down list ----

BEGIN_MESSAGE_MAP(CSyncComboItem, CComboBox)
  ON_WM_CREATE()
  ON_WM_KILLFOCUS()
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
  ON_CONTROL_REFLECT(CBN_CLOSEUP, &CSyncComboItem::OnCloseUp)
END_MESSAGE_MAP()

CSyncComboItem::CSyncComboItem(int nRow, int nCol, CStringList* pChoices, CString strText)
    : m_nCol(nCol), m_nRow(nRow), m_strInitText(strText), m_bCancel(0) {
  if (pChoices) m_choices.AddTail(pChoices);
}

CSyncComboItem::~CSyncComboItem() = default;

BOOL CSyncComboItem::PreTranslateMessage(MSG* pMsg) {
  // Returning TRUE ends the translation here, so a surrounding dialog doesn't take Enter or Escape
  // as its own OK or Cancel.
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
    ::TranslateMessage(pMsg);
    ::DispatchMessageW(pMsg);
    return TRUE;
  }
  return CComboBox::PreTranslateMessage(pMsg);
}

int CSyncComboItem::OnCreate(LPCREATESTRUCT lpcs) {
  if (CComboBox::OnCreate(lpcs) == -1) return -1;
  MakeIconTitleFont(m_font);
  if (m_font.GetSafeHandle()) SetFont(&m_font);
  int i = 0;
  for (POSITION p = m_choices.GetHeadPosition(); p; ++i) {
    const CString& choice = m_choices.GetNext(p);
    int at = AddString(choice);
    // The position in m_choices is kept as item data and returns as lParam in the end notice, so
    // it holds even if the list sorts its strings.
    SetItemData(at, static_cast<DWORD_PTR>(i));
    if (choice == m_strInitText) SetCurSel(at);
  }
  SetFocus();
  return 0;
}

void CSyncComboItem::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_ESCAPE || nChar == VK_RETURN) {
    // Set before the base call: closing an open list there raises CBN_CLOSEUP, whose handler moves
    // the focus and so runs OnKillFocus at once.
    if (nChar == VK_ESCAPE) m_bCancel = 1;
    // An open list closes first (keeping or dropping the choice).
    CComboBox::OnKeyDown(nChar, nRepCnt, nFlags);
    if (m_hWnd && ::GetFocus() == m_hWnd) GiveFocusToGrid(*this);
    return;
  }
  CComboBox::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CSyncComboItem::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_ESCAPE || nChar == VK_RETURN) return;
  CComboBox::OnChar(nChar, nRepCnt, nFlags);
}

// Picking an entry with the mouse also closes the list, so a single choice finishes the edit
// without Enter.
void CSyncComboItem::OnCloseUp() {
  if (::GetFocus() == m_hWnd) GiveFocusToGrid(*this);
}

void CSyncComboItem::OnKillFocus(CWnd* pNewWnd) {
  CComboBox::OnKillFocus(pNewWnd);
  if (m_bEnded || !m_hWnd) return;
  // Set before the notice goes out, since its handler may move the focus and re-enter this method.
  m_bEnded = true;
  int sel = GetCurSel();
  // With no entry selected, as when the initial text matches no choice, no notice is sent and the
  // editor just closes.
  if (sel != CB_ERR) {
    CString text;
    GetLBText(sel, text);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = m_nRow;
    item.iSubItem = m_nCol;
    item.pszText = m_bCancel ? nullptr : text.GetBuffer();
    item.cchTextMax = text.GetLength();
    item.lParam = static_cast<LPARAM>(GetItemData(sel));
    SendEndEdit(*this, item);
    if (!m_bCancel) text.ReleaseBuffer();
  }
  // Posted, because the focus can be lost inside the base call of OnKeyDown, which still reads
  // m_hWnd afterwards.
  if (m_hWnd) PostMessage(WM_CLOSE, 0, 0);
}

// The grid creates the editor with new and forgets it.
void CSyncComboItem::PostNcDestroy() { delete this; }

// ---- edit box ----

BEGIN_MESSAGE_MAP(CSyncEditItem, CEdit)
  ON_WM_CREATE()
  ON_WM_KILLFOCUS()
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
END_MESSAGE_MAP()

CSyncEditItem::CSyncEditItem(int nRow, int nCol, CString& strText)
    : m_nRow(nRow), m_nCol(nCol), m_strInitText(strText), m_bCancel(0) {}

CSyncEditItem::~CSyncEditItem() = default;

BOOL CSyncEditItem::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN) {
    WPARAM key = pMsg->wParam;
    // Delete and any key pressed with Ctrl also go straight to the box, so editing keys aren't
    // taken as accelerators.
    if (key == VK_RETURN || key == VK_ESCAPE || key == VK_DELETE || ::GetKeyState(VK_CONTROL) < 0) {
      ::TranslateMessage(pMsg);
      ::DispatchMessageW(pMsg);
      return TRUE;
    }
  }
  return CEdit::PreTranslateMessage(pMsg);
}

int CSyncEditItem::OnCreate(LPCREATESTRUCT lpcs) {
  if (CEdit::OnCreate(lpcs) == -1) return -1;
  MakeIconTitleFont(m_font);
  if (m_font.GetSafeHandle()) SetFont(&m_font);
  SetWindowText(m_strInitText);
  SetFocus();
  SetSel(0, -1);
  SendMessage(EM_SCROLLCARET, 0, 0);
  return 0;
}

void CSyncEditItem::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_ESCAPE || nChar == VK_RETURN) {
    if (nChar == VK_ESCAPE) m_bCancel = 1;
    // The focus loss destroys the window and deletes this object before the call returns, so no
    // member may be used after it.
    GiveFocusToGrid(*this);
    return;
  }
  CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CSyncEditItem::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_ESCAPE || nChar == VK_RETURN) return;
  CEdit::OnChar(nChar, nRepCnt, nFlags);
  // Runs after the base call so that the character just typed is measured too.
  if (m_hWnd) FitToText();
}

void CSyncEditItem::FitToText() {
  CWnd* grid = GetParent();
  if (!grid) return;
  CString text;
  GetWindowText(text);
  CClientDC dc(this);
  CWnd* owner = grid->GetParent();
  CFont* font = owner ? owner->GetFont() : nullptr;
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  int want = dc.GetTextExtent(text).cx + 5;
  if (old) dc.SelectObject(old);
  CRect rc;
  GetWindowRect(&rc);
  grid->ScreenToClient(&rc);
  if (want <= rc.Width()) return;
  CRect client;
  grid->GetClientRect(&client);
  // A 120 pixel text wants 125; in a grid 100 wide an 80 pixel box grows to 100 and then stays.
  // The box never shrinks while typing.
  int width = std::min(want, static_cast<int>(client.Width()));
  if (width <= rc.Width()) return;
  SetWindowPos(nullptr, 0, 0, width, rc.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CSyncEditItem::OnKillFocus(CWnd* pNewWnd) {
  CEdit::OnKillFocus(pNewWnd);
  if (m_bEnded || !m_hWnd) return;
  m_bEnded = true;
  CString text;
  GetWindowText(text);
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = m_nRow;
  item.iSubItem = m_nCol;
  item.pszText = m_bCancel ? nullptr : text.GetBuffer();
  item.cchTextMax = text.GetLength();
  SendEndEdit(*this, item);
  if (!m_bCancel) text.ReleaseBuffer();
  if (m_hWnd) DestroyWindow();
}

void CSyncEditItem::PostNcDestroy() { delete this; }
