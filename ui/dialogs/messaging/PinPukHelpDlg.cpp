#include "PinPukHelpDlg.h"

#include "GlobalFunction.h"

BEGIN_MESSAGE_MAP(CPinPukHelpDlg, CBaseDialog)
  ON_WM_PAINT()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CPinPukHelpDlg::CPinPukHelpDlg(CWnd* pParent) : CBaseDialog(IDD, pParent) { VisibleBottomLogo(FALSE); }

CPinPukHelpDlg::~CPinPukHelpDlg() = default;

BOOL CPinPukHelpDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  m_btnOK.SubclassDlgItem(IDOK, this);
  m_btnOK.SetMainTitle(CGlobalFunction::GetStringFromResource(395));
  m_btnOK.DisableModeCanBeDescribed();
  m_btnOK.LoadBitmapW(IDB_BASEDLG_BUTTON, RGB(255, 0, 255));
  m_btnOK.SetTextColor(RGB(82, 82, 82));
  m_text.SubclassDlgItem(kText, this);
  m_text.SetColor(RGB(82, 82, 82), CLR_NONE);
  m_text.SetString(CGlobalFunction::GetStringFromResource(566), ALIGN_POS_MULTILINE);
  return TRUE;
}

void CPinPukHelpDlg::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  RoundPaint(&dc, client, TRUE);
  const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  if (m_text.GetSafeHwnd()) m_text.SetWindowPos(nullptr, 30, 30, 370, 250, flags);
  if (m_btnOK.GetSafeHwnd()) {
    const CSize b = m_btnOK.GetButtonSize();
    m_btnOK.SetWindowPos(nullptr, client.Width() / 2 - b.cx / 2, client.bottom - 30, 0, 0, flags | SWP_NOSIZE);
  }
}

HBRUSH CPinPukHelpDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  if (pWnd && pWnd->GetDlgCtrlID() == kText) {
    if (!m_brush.GetSafeHandle()) m_brush.CreateSolidBrush(RGB(118, 135, 226));
    pDC->SetTextColor(RGB(82, 82, 82));
    pDC->SetBkColor(RGB(254, 254, 254));
    return (HBRUSH)m_brush.GetSafeHandle();
  }
  return CBaseDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}
