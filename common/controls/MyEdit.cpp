#include "controls/MyEdit.h"

#include "controls/EditInput.h"
#include "GlobalFunction.h"

#include <algorithm>

namespace {
constexpr int kNumberLength = 20;  // characters after an optional leading '+'
constexpr int kMaxLimit = 0x7FFFFFFE;

int HyphensIn(const CString& text, int from, int to) {
  int n = 0;
  for (int i = from; i < to; ++i)
    if (text[i] == u'-') ++n;
  return n;
}
}  // namespace

IMPLEMENT_DYNAMIC(CMyEdit, CEdit)

BEGIN_MESSAGE_MAP(CMyEdit, CEdit)
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_WM_SIZE()
ON_MESSAGE(WM_PASTE, &CMyEdit::OnPaste)
ON_CONTROL_REFLECT(EN_UPDATE, &CMyEdit::OnUpdate)
ON_MESSAGE(EM_LIMITTEXT, &CMyEdit::OnLimitText)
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
  bool valid = CheckVaildChar((WCHAR)nChar);
  if (!valid && nChar != VK_BACK && nChar != 3 && nChar != 22) return;
  if (valid) {
    // The character replaces the selection; a '-' makes room for itself.
    CString text;
    GetWindowText(text);
    int start = 0, end = 0;
    GetSel(start, end);
    ApplyLimit(LimitBeside(text, start, end, nChar == u'-' ? 1 : 0));
  }
  CEdit::OnChar(nChar, nRepCnt, nFlags);
  if (m_hWnd) RecountLimit();
}

int CMyEdit::LimitBeside(const CString& text, int start, int end, int hyphens) {
  if (m_nBaseLimit < 0) m_nBaseLimit = (int)GetLimitText();
  int n = text.GetLength();
  start = std::clamp(start, 0, n);
  end = std::clamp(end, start, n);
  long long limit = (long long)m_nBaseLimit + HyphensIn(text, 0, start) + HyphensIn(text, end, n) + hyphens;
  return (int)std::min<long long>(limit, kMaxLimit);
}

void CMyEdit::ApplyLimit(int limit) {
  m_bApplying = true;
  SetLimitText((UINT)limit);
  m_bApplying = false;
}

void CMyEdit::RecountLimit() {
  CString text;
  GetWindowText(text);
  ApplyLimit(LimitBeside(text, 0, 0, 0));
}

// The owner's limit is kept apart, so the hyphens can be counted on top of it.
LRESULT CMyEdit::OnLimitText(WPARAM wParam, LPARAM) {
  if (m_bApplying) return Default();
  m_nBaseLimit = wParam ? (int)std::min<WPARAM>(wParam, kMaxLimit) : kMaxLimit;
  RecountLimit();
  return 0;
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
  // As if typed: each '-' of the paste makes room for itself, and the edit
  // cuts the paste at the first other character that no longer fits.
  CString text;
  GetWindowText(text);
  int start = 0, end = 0;
  GetSel(start, end);
  int kept = text.GetLength() - (std::clamp(end, 0, text.GetLength()) - std::clamp(start, 0, text.GetLength()));
  int limit = LimitBeside(text, start, end, 0);
  int fits = 0, hyphens = 0;
  for (; fits < clip.GetLength(); ++fits) {
    bool hyphen = clip[fits] == u'-';
    if ((long long)kept + fits + 1 > (long long)limit + hyphens + (hyphen ? 1 : 0)) break;
    if (hyphen) ++hyphens;
  }
  ApplyLimit((int)std::min<long long>((long long)limit + hyphens, kMaxLimit));
  SendMessage(EM_REPLACESEL, TRUE, (LPARAM)clip.GetString());
  if (m_hWnd) RecountLimit();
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
  if (excess <= 0) {
    RecountLimit();
    return;
  }
  int start = 0, end = 0;
  GetSel(start, end);
  int from = std::max(plus, end - excess);
  text.Delete(from, excess);
  m_bHolding = true;
  SetWindowText(text);
  m_bHolding = false;
  SetSel(from, from);
  RecountLimit();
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
