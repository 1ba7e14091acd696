#include "controls/PBEditControl.h"

#include "controls/EditInput.h"
#include "GlobalFunction.h"

IMPLEMENT_DYNAMIC(CPBEditControl, CEdit)

BEGIN_MESSAGE_MAP(CPBEditControl, CEdit)
ON_WM_CHAR()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CPBEditControl::CPBEditControl() = default;
CPBEditControl::~CPBEditControl() = default;

int CPBEditControl::CheckVaildChar(WCHAR ch) { return editinput::IsPhoneChar(ch) ? 1 : 0; }

void CPBEditControl::InvalidateMsg() { AfxMessageBox(CGlobalFunction::GetStringFromResource(171)); }

BOOL CPBEditControl::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && (::GetKeyState(VK_CONTROL) & 0x8000)) {
    if (pMsg->wParam == 'A' || pMsg->wParam == 'a') {
      SetSel(0, -1);
      return TRUE;
    }
    if (pMsg->wParam == 'V' || pMsg->wParam == 'v') {
      CheckThePasteString();
      return TRUE;
    }
  }
  return CEdit::PreTranslateMessage(pMsg);
}

LRESULT CPBEditControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_IME_COMPOSITION && m_bNumberOnly && !editinput::IsChineseUI() && (lParam & GCS_COMPSTR))
    return -1;
  // Shift+Insert and the paste command take the same check as Ctrl+V.
  if (message == WM_PASTE) {
    CheckThePasteString();
    return 0;
  }
  return CEdit::WindowProc(message, wParam, lParam);
}

void CPBEditControl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (m_bNumberOnly && !CheckVaildChar((WCHAR)nChar) && nChar != VK_BACK && nChar != 3 && nChar != 22) return;
  CEdit::OnChar(nChar, nRepCnt, nFlags);
}

void CPBEditControl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (m_bNumberOnly) {
    bool pass = (nChar >= '0' && nChar <= '9') || nChar == VK_BACK || nChar == VK_END || nChar == VK_HOME ||
                nChar == VK_LEFT || nChar == VK_UP || nChar == VK_RIGHT || nChar == VK_DOWN || nChar == VK_INSERT ||
                nChar == VK_DELETE || nChar == 3 || nChar == 22 || nChar == 42 || nChar == 43;
    if (!pass) return;
  } else if (nChar == VK_ESCAPE) {
    return;
  }
  CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

int CPBEditControl::CheckThePasteString() {
  // EM_REPLACESEL would write into a read-only field, such as the sound path.
  if (GetStyle() & ES_READONLY) return 0;
  CString clip;
  if (!editinput::ReadClipboardText(m_hWnd, clip)) return 0;
  if (m_bNumberOnly) {
    clip.Remove(u' ');
    clip.Remove(u'-');
    for (int i = 0; i < clip.GetLength(); ++i) {
      if (!CheckVaildChar(clip[i])) {
        InvalidateMsg();
        return 0;
      }
    }
  }
  ReplaceSel(clip, TRUE);
  return 1;
}
