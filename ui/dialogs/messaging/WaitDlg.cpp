#include "WaitDlg.h"

IMPLEMENT_DYNAMIC(CWaitDlg, CDialog)  // the skinned base has no run-time class of its own

BEGIN_MESSAGE_MAP(CWaitDlg, CBaseDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CWaitDlg::CWaitDlg(CWnd* pParent) : CBaseDialog(IDD, pParent), m_pOwnerWnd(pParent) {
  VisibleCloseSysBtn(FALSE);
  VisibleBottomLogo(FALSE);
  m_bmpPicture.LoadBitmap(kPicture);
}

CWaitDlg::~CWaitDlg() {
  if (GetSafeHwnd()) DestroyWindow();
}

void CWaitDlg::SetMainMessage(const WCHAR* lpszMessage) {
  if (lpszMessage) m_strMessage = lpszMessage;
}

void CWaitDlg::SetDialogTitle(const WCHAR* lpszTitle) {
  if (lpszTitle) m_strTitle = lpszTitle;
}

BOOL CWaitDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  SetWindowText(m_strTitle);
  if (m_pOwnerWnd && m_pOwnerWnd->GetSafeHwnd()) SetOwner(m_pOwnerWnd);
  m_label.SubclassDlgItem(kMessageLabel, this);
  m_label.SetColor(RGB(82, 82, 82), RGB(255, 255, 255));
  m_label.SetString(m_strMessage, ALIGN_POS_MULTILINE);
  return TRUE;
}

void CWaitDlg::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  RoundPaint(&dc, client, TRUE);
  const CSize pic = m_bmpPicture.GetSize();
  m_bmpPicture.TransparentPaint(&dc, client.left + 20, client.top + 8, pic.cx, pic.cy, 0, 0, pic.cx, pic.cy,
                                RGB(255, 0, 255));
  if (m_label.GetSafeHwnd())
    m_label.SetWindowPos(nullptr, pic.cx + client.left + 30, client.top + 25, client.Width() - pic.cx - 60,
                         client.Height() - 65, SWP_NOZORDER | SWP_NOACTIVATE);
}
