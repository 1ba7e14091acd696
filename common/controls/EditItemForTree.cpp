/*
 * Runs an in-place text editor over one tree item, from its creation to its own deletion. Creation
 * takes over the tree's font, puts in the starting text and sets a length limit; typed and pasted
 * characters then go through OnChar and OnPaste, which share LimitFor in number-only mode and
 * widen the window afterwards. Return and Escape only move the focus to the parent: it is
 * OnKillFocus that reports the result and destroys the window. m_bCancelled therefore has to be
 * set before the focus moves.
 */
#include "controls/EditItemForTree.h"

#include "controls/EditInput.h"
#include "GlobalFunction.h"

IMPLEMENT_DYNAMIC(CEditItemForTree, CEdit)

BEGIN_MESSAGE_MAP(CEditItemForTree, CEdit)
ON_WM_CREATE()
ON_WM_CHAR()
ON_WM_KILLFOCUS()
ON_MESSAGE(WM_PASTE, &CEditItemForTree::OnPaste)
END_MESSAGE_MAP()

CEditItemForTree::CEditItemForTree(HTREEITEM hItem, const CString& strInitText)
    : m_strInitText(strInitText), m_hItem(hItem) {}

CEditItemForTree::~CEditItemForTree() = default;

BOOL CEditItemForTree::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= ES_AUTOHSCROLL;
  return CEdit::PreCreateWindow(cs);
}

BOOL CEditItemForTree::PreTranslateMessage(MSG* pMsg) {
  // These keys are dispatched straight to the editor and reported as handled, so that no window
  // further up takes them as a default button, a cancel or an accelerator.
  if (pMsg->message == WM_KEYDOWN) {
    WPARAM key = pMsg->wParam;
    if (key == VK_RETURN || key == VK_ESCAPE || key == VK_DELETE || (::GetKeyState(VK_CONTROL) & 0x8000)) {
      ::TranslateMessage(pMsg);
      ::DispatchMessageW(pMsg);
      return TRUE;
    }
  }
  return CEdit::PreTranslateMessage(pMsg);
}

int CEditItemForTree::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CEdit::OnCreate(lpCreateStruct) == -1) return -1;
  if (CWnd* parent = GetParent()) {
    if (CFont* font = parent->GetFont()) SetFont(font);
  }
  SetWindowText(m_strInitText);
  SetFocus();
  SetSel(0, 0);
  // A group name is held to the SIM's group-name length.
  int name = 0, number = 0, second = 0, email = 0, group = 0;
  // Only the group length is used here; the other four are passed because the call fills them all.
  // An edit control applies its limit to user input, so a longer starting text is not cut.
  CGlobalFunction::GetUSIMFieldLimitValue(name, number, second, email, group);
  SetLimitText((UINT)group);
  return 0;
}

// Returns the length limit to set before ch goes in, or -1 to refuse it. A plus is taken only at
// the start and only once, and raises the limit by one: "+" at the caret position 0 of "123" gives
// 21, a digit after "+12" also 21, a digit in "123" 20.
int CEditItemForTree::LimitFor(WCHAR ch, const CString& text, int caret) const {
  bool hasPlus = text.Find(u'+') >= 0;
  bool atStart = text.IsEmpty() || caret == 0;
  if (ch == u'+') {
    if (!atStart || hasPlus) return -1;
    return 21;
  }
  bool typed = (ch >= u'0' && ch <= u'9') || ch == u'#' || ch == u'*' || ch == u'-' || ch == VK_BACK || ch == 3 ||
               ch == 22;
  if (!typed) return -1;
  return (ch != VK_BACK && hasPlus) ? 21 : 20;
}

void CEditItemForTree::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_ESCAPE || nChar == VK_RETURN) {
    if (nChar == VK_ESCAPE) m_bCancelled = 1;
    if (CWnd* tree = GetParent()) tree->SetFocus();
    return;
  }
  if (m_bNumberOnly) {
    CString text;
    GetWindowText(text);
    int start = 0, end = 0;
    GetSel(start, end);
    int limit = LimitFor((WCHAR)nChar, text, start);
    if (limit < 0) return;
    SetLimitText((UINT)limit);
  }
  CEdit::OnChar(nChar, nRepCnt, nFlags);
  if (m_hWnd) WidenToText();
}

// Grows the editor with the name, up to the tree's right edge.
void CEditItemForTree::WidenToText() {
  CWnd* tree = GetParent();
  if (!tree) return;
  CString text;
  GetWindowText(text);
  // A new DC holds the system font, so the tree's font is selected first; otherwise the measured
  // width would not fit the text shown.
  CClientDC dc(this);
  CFont* font = tree->GetFont();
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  int want = dc.GetTextExtent(text).cx + 5;
  if (old) dc.SelectObject(old);
  CRect rc;
  GetWindowRect(&rc);
  tree->ScreenToClient(&rc);
  if (want <= rc.Width()) return;
  CRect client;
  tree->GetClientRect(&client);
  // The editor only grows, and stops at the tree's client edge: with left 40, want 120 and a
  // client edge of 150, right is 150 and not 160.
  int right = std::min((int)(rc.left + want), (int)client.right);
  if (right <= rc.right) return;
  SetWindowPos(nullptr, 0, 0, right - rc.left, rc.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CEditItemForTree::OnPaste(WPARAM, LPARAM) {
  if (!m_bNumberOnly) {
    LRESULT r = Default();
    if (m_hWnd) WidenToText();
    return r;
  }
  if (GetStyle() & ES_READONLY) return 0;
  if (editinput::PasteTyped(*this, [this](WCHAR ch, const CString& t, int caret) { return LimitFor(ch, t, caret); }))
    WidenToText();
  return 0;
}

void CEditItemForTree::OnKillFocus(CWnd* pNewWnd) {
  CEdit::OnKillFocus(pNewWnd);
  CWnd* tree = GetParent();
  CWnd* owner = tree ? tree->GetParent() : nullptr;
  CString text;
  GetWindowText(text);
  if (owner) {
    NMTVDISPINFOW info{};
    info.hdr.hwndFrom = tree->GetSafeHwnd();
    info.hdr.idFrom = (UINT_PTR)tree->GetDlgCtrlID();
    info.hdr.code = TVN_ENDLABELEDITW;
    info.item.mask = TVIF_TEXT;
    info.item.hItem = m_hItem;
    // A null text is how a tree view reports a cancelled edit, so the owner can tell it from a
    // name that was emptied.
    info.item.pszText = m_bCancelled ? nullptr : text.GetBuffer();
    info.item.cchTextMax = text.GetLength();
    owner->SendMessage(WM_NOTIFY, (WPARAM)tree->GetDlgCtrlID(), (LPARAM)&info);
    if (!m_bCancelled) text.ReleaseBuffer();
  }
  if (m_hWnd) DestroyWindow();
}

// The tree creates the editor with new and forgets it.
void CEditItemForTree::PostNcDestroy() { delete this; }
