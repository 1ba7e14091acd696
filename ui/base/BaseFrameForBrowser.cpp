#include "BaseFrameForBrowser.h"

BEGIN_MESSAGE_MAP(CBaseFrameForBrowser, CBaseDialog)
  ON_WM_CREATE()
END_MESSAGE_MAP()

CBaseFrameForBrowser::CBaseFrameForBrowser(UINT nIDTemplate, CWnd* pParent) : CBaseDialog(nIDTemplate, pParent) {
  VisibleMinimizeSysBtn(TRUE);
  VisibleMenu(TRUE);
  LocateTitleCenter(TRUE);
}

CBaseFrameForBrowser::CBaseFrameForBrowser(CWnd* pParent) : CBaseDialog(pParent) {
  VisibleMinimizeSysBtn(TRUE);
  VisibleMenu(TRUE);
  LocateTitleCenter(TRUE);
}

int CBaseFrameForBrowser::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  return CBaseDialog::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

BOOL CBaseFrameForBrowser::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  return TRUE;
}

// Enter and Esc reach the focused control; the dialog manager never turns
// them into IDOK or IDCANCEL here.
BOOL CBaseFrameForBrowser::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN)) {
    ::TranslateMessage(pMsg);
    ::DispatchMessageW(pMsg);
    return TRUE;
  }
  return CDialog::PreTranslateMessage(pMsg);
}
