#include "MyEdit.h"

#include "EditInput.h"
#include "GlobalFunction.h"

namespace {
constexpr int kNumberLength = 20;  // characters after an optional leading '+'
}

IMPLEMENT_DYNAMIC(CMyEdit, CEdit)

BEGIN_MESSAGE_MAP(CMyEdit, CEdit)
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_WM_SIZE()
ON_MESSAGE(WM_PASTE, &CMyEdit::OnPaste)
ON_CONTROL_REFLECT(EN_UPDATE, &CMyEdit::OnUpdate)
END_MESSAGE_MAP()

CMyEdit::CMyEdit() = default;
CMyEdit::~CMyEdit() = default;

int CMyEdit::CheckVaildChar(WCHAR ch) { return editinput::IsPhoneChar(ch) ? 1 : 0; }

void CMyEdit::InvalidateMsg() { AfxMessageBox(CGlobalFunction::GetStringFromResource(171)); }

BOOL CMyEdit::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == 'A' || pMsg->wParam == 'a') &&
      (::GetKeyState(VK_CONTROL) & 0x8000)) {
    SetSel(0, -1);
    return TRUE;
  }
  if (pMsg->message == WM_IME_COMPOSITION && !editinput::IsChineseUI()) return TRUE;
  return CEdit::PreTranslateMessage(pMsg);
}

void CMyEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_ESCAPE) return;
  CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CMyEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_ESCAPE) {
    if (CWnd* parent = GetParent()) parent->SetFocus();
    return;
  }
  if (nChar == VK_RETURN) return;
  if (nChar == u'-') SetLimitText(GetLimitText() + 1);
  if (CheckVaildChar((WCHAR)nChar) || nChar == VK_BACK || nChar == 3 || nChar == 22)
    CEdit::OnChar(nChar, nRepCnt, nFlags);
}

LRESULT CMyEdit::OnPaste(WPARAM, LPARAM) {
  if (GetStyle() & ES_READONLY) return 0;
  CString clip;
  if (!editinput::ReadClipboardText(m_hWnd, clip) || clip.IsEmpty()) return 0;
  for (int i = 0; i < clip.GetLength(); ++i) {
    if (!CheckVaildChar(clip[i])) {
      InvalidateMsg();
      return 0;
    }
  }
  SendMessage(EM_REPLACESEL, TRUE, (LPARAM)clip.GetString());
  return 0;
}

// Holds the number to its length: characters just before the caret go first,
// a leading '+' stays.
void CMyEdit::OnUpdate() {
  if (m_bHolding) return;
  CString text;
  GetWindowText(text);
  int plus = text.Left(1) == u"+" ? 1 : 0;
  int excess = text.GetLength() - (kNumberLength + plus);
  if (excess <= 0) return;
  int start = 0, end = 0;
  GetSel(start, end);
  int from = std::max(plus, end - excess);
  text.Delete(from, excess);
  m_bHolding = true;
  SetWindowText(text);
  m_bHolding = false;
  SetSel(from, from);
}

void CMyEdit::OnSize(UINT nType, int cx, int cy) {
  CEdit::OnSize(nType, cx, cy);
  if (!(GetStyle() & ES_MULTILINE) || cx == 0 || cy == 0) return;
  CString text;
  GetWindowText(text);
  if (text.IsEmpty()) text = CGlobalFunction::GetStringFromResource(138);
  CClientDC dc(this);
  CFont* font = GetFont();
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  int height = dc.GetTextExtent(text).cy + 2;
  if (old) dc.SelectObject(old);
  CRect client;
  GetClientRect(&client);
  if (client.Height() <= height) return;
  int top = (client.Height() - height) / 2 + 1;
  CRect format(0, top, client.Width(), top + height);
  SetRect(&format);
}
