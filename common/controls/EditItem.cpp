#include "controls/EditItem.h"

#include "controls/EditInput.h"

IMPLEMENT_DYNAMIC(CEditItem, CEdit)

BEGIN_MESSAGE_MAP(CEditItem, CEdit)
ON_WM_CREATE()
ON_WM_CHAR()
ON_WM_KILLFOCUS()
ON_CONTROL_REFLECT(EN_CHANGE, &CEditItem::OnChange)
ON_MESSAGE(WM_PASTE, &CEditItem::OnPaste)
END_MESSAGE_MAP()

CEditItem::CEditItem() = default;

CEditItem::CEditItem(int nItem, int nSubItem, const CString& strInitText)
    : m_nItem(nItem), m_nSubItem(nSubItem), m_strInitText(strInitText) {}

CEditItem::~CEditItem() = default;

void CEditItem::SetItemData(int nItem, int nSubItem, const CString& strText) {
  m_nItem = nItem;
  m_nSubItem = nSubItem;
  m_strInitText = strText;
}

void CEditItem::SetPhoneBookEdit(int nMode, int nLimit) {
  m_nPhoneBookMode = nMode;
  m_nTextLimit = nLimit;
  m_nPhoneBookLimit = nLimit;
}

int CEditItem::CheckVaildChar(WCHAR ch) {
  return ((ch >= u'0' && ch <= u'9') || ch == u'#' || ch == u'*' || ch == u'-') ? 1 : 0;
}

BOOL CEditItem::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= ES_AUTOHSCROLL;
  return CEdit::PreCreateWindow(cs);
}

BOOL CEditItem::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN) {
    WPARAM key = pMsg->wParam;
    // The dialog around the list must not take these keys.
    if (key == VK_RETURN || key == VK_ESCAPE || key == VK_DELETE) {
      ::TranslateMessage(pMsg);
      ::DispatchMessageW(pMsg);
      return TRUE;
    }
    if ((key == 'A' || key == 'a') && (::GetKeyState(VK_CONTROL) & 0x8000)) {
      SetSel(0, -1);
      return TRUE;
    }
  }
  if (pMsg->message == WM_IME_COMPOSITION && !editinput::IsChineseUI()) {
    if (!m_nPhoneBookMode) return TRUE;
    return FALSE;
  }
  return CEdit::PreTranslateMessage(pMsg);
}

int CEditItem::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CEdit::OnCreate(lpCreateStruct) == -1) return -1;
  // The object is opened again and again; an earlier Escape must not cancel this edit.
  m_bCancelled = 0;
  if (CWnd* parent = GetParent()) {
    if (CFont* font = parent->GetFont()) SetFont(font);
  }
  SetWindowText(m_strInitText);
  SetFocus();
  SetSel(0, 0);
  if (m_nPhoneBookMode) RecountLimit();
  SetLimitText((UINT)m_nTextLimit);
  return 0;
}

int CEditItem::CountedLimit(const CString& text) const {
  int hyphens = 0;
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] == u'-') ++hyphens;
  if (m_nPhoneBookMode) return m_nPhoneBookLimit + (m_bNumberOnly ? hyphens : 0);
  return (m_bReadReceiveConfirm ? 14 : 20) + hyphens;
}

// The limit follows the text as it stands after every change, so a '-' that
// went again (deleted, cut, undone, replaced) no longer leaves room behind.
void CEditItem::RecountLimit() {
  if (!m_hWnd) return;
  CString text;
  GetWindowText(text);
  m_nTextLimit = CountedLimit(text);
  if (m_bNumberOnly) SetLimitText((UINT)m_nTextLimit);
}

int CEditItem::LimitFor(WCHAR ch, const CString& text, int caret) const {
  bool typed = editinput::IsPhoneChar(ch) || ch == VK_BACK || ch == 3 || ch == 22;
  if (!typed) return -1;
  int limit = CountedLimit(text);
  // A leading '+' does not count against the limit.
  if (ch == u'+' && (text.IsEmpty() || caret == 0)) ++limit;
  else if (ch != u'+' && ch != VK_BACK && text.Find(u'+') >= 0) ++limit;
  // The hyphen makes room for itself.
  if (ch == u'-') ++limit;
  return limit;
}

void CEditItem::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_ESCAPE) {
    m_bCancelled = 1;
    if (CWnd* parent = GetParent()) parent->SetFocus();
    return;
  }
  if (nChar == VK_RETURN) {
    if (CWnd* parent = GetParent()) parent->SetFocus();
    return;
  }
  if (nChar == VK_TAB) return;
  if (!m_bNumberOnly) {
    CEdit::OnChar(nChar, nRepCnt, nFlags);
    return;
  }
  CString text;
  GetWindowText(text);
  int start = 0, end = 0;
  GetSel(start, end);
  // The character replaces the selection: a '-' in it gives no room.
  CString kept = text.Left(start) + text.Mid(end);
  int limit = LimitFor((WCHAR)nChar, kept, start);
  if (limit < 0) return;
  if (nChar == u'-') m_nTextLimit = limit;
  SetLimitText((UINT)limit);
  CEdit::OnChar(nChar, nRepCnt, nFlags);
  RecountLimit();
}

void CEditItem::OnChange() {
  if (!m_nPhoneBookMode) {
    CString text;
    GetWindowText(text);
    m_nTextLimit = CountedLimit(text);
    return;
  }
  RecountLimit();
}

// In number-only mode a paste is typed in character by character, by the
// rules of the keyboard: what could not be typed is not pasted.
LRESULT CEditItem::OnPaste(WPARAM, LPARAM) {
  if (!m_bNumberOnly) return Default();
  if (GetStyle() & ES_READONLY) return 0;
  if (editinput::PasteTyped(*this, [this](WCHAR ch, const CString& t, int caret) { return LimitFor(ch, t, caret); }))
    RecountLimit();
  return 0;
}

void CEditItem::OnKillFocus(CWnd* pNewWnd) {
  CEdit::OnKillFocus(pNewWnd);
  CWnd* list = GetParent();
  CWnd* owner = list ? list->GetParent() : nullptr;
  CString text;
  GetWindowText(text);
  if (owner) {
    NMLVDISPINFOW info{};
    info.hdr.hwndFrom = list->GetSafeHwnd();
    info.hdr.idFrom = (UINT_PTR)GetDlgCtrlID();
    info.hdr.code = LVN_ENDLABELEDITW;
    info.item.mask = LVIF_TEXT;
    info.item.iItem = m_nItem;
    info.item.iSubItem = m_nSubItem;
    info.item.pszText = m_bCancelled ? nullptr : text.GetBuffer();
    info.item.cchTextMax = text.GetLength();
    owner->SendMessage(WM_NOTIFY, (WPARAM)list->GetDlgCtrlID(), (LPARAM)&info);
    if (!m_bCancelled) text.ReleaseBuffer();
  }
  if (m_hWnd) DestroyWindow();
}

