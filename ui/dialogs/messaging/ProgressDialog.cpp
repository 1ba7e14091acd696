#include "ProgressDialog.h"

IMPLEMENT_DYNAMIC(CProgressDialog, CDialog)  // the skinned base has no run-time class of its own

BEGIN_MESSAGE_MAP(CProgressDialog, CBaseDialog)
  ON_WM_PAINT()
  ON_WM_CLOSE()
  ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

CProgressDialog::CProgressDialog(CWnd* pParent) : CBaseDialog(IDD, pParent) {
  VisibleCloseSysBtn(FALSE);
  VisibleBottomLogo(FALSE);
}

CProgressDialog::~CProgressDialog() {
  if (GetSafeHwnd()) DestroyWindow();
  delete m_pAni;
}

void CProgressDialog::SetMainMessage(const WCHAR* lpszMessage) {
  if (lpszMessage) m_strMessage = lpszMessage;
}

void CProgressDialog::SetDialogTitle(const WCHAR* lpszTitle) {
  if (lpszTitle) m_strTitle = lpszTitle;
}

void CProgressDialog::OnBegin(CWnd* pDisableWnd) {
  m_pDisabled = pDisableWnd && pDisableWnd->GetSafeHwnd() ? pDisableWnd : nullptr;
  if (m_pDisabled) m_pDisabled->EnableWindow(FALSE);
  m_pParentWnd = CWnd::FromHandle(::GetDesktopWindow());
  if (!Create(IDD, nullptr)) return;
  SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  CenterWindow();
  ShowWindow(SW_SHOW);
}

void CProgressDialog::OnEnd() {
  if (m_pDisabled && ::IsWindow(m_pDisabled->GetSafeHwnd())) m_pDisabled->EnableWindow(TRUE);
  m_pDisabled = nullptr;
  if (GetSafeHwnd()) EndDialog(IDOK);
}

CRect CProgressDialog::CalcPictureRect(int bw, int bh, int pw, int ph) {
  double w, h, x, y;
  if (ph < pw) {
    if (bw < pw) {
      w = bw;
      h = (double)bw * ph / pw;
      x = 0;
    } else {
      w = pw;
      h = ph;
      x = bw / 2.0 - pw / 2.0;
    }
    y = bh / 2.0 - h / 2.0;
  } else if (bh < ph) {
    h = bh;
    w = (double)bh * pw / ph;
    y = 0;
    x = bw / 2.0 - w / 2.0;
  } else {
    w = pw;
    h = ph;
    x = bw / 2.0 - pw / 2.0;
    y = bh / 2.0 - ph / 2.0;
  }
  const int left = (int)x, top = (int)y;
  return CRect(left, top, left + (int)w, top + (int)h);
}

BOOL CProgressDialog::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  SetWindowText(m_strTitle);
  SetWindowPos(nullptr, 0, 0, 270, 140, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

  m_label.SubclassDlgItem(kMessageLabel, this);
  m_label.SetColor(RGB(82, 82, 82), RGB(234, 234, 234));
  m_label.SetString(m_strMessage, ALIGN_POS_CENTER);

  m_pAni = new CGdiAniWnd;
  m_pAni->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kAnimationWnd);
  m_pAni->LoadGifFromResource(kAnimation, nullptr);

  CRect client;
  GetClientRect(&client);
  const CSize pic = m_pAni->GetImageSize();
  CRect box(CPoint((client.Width() - pic.cx) / 2, (client.Height() - pic.cy) / 2 - 10), pic);
  m_rcPicture = CalcPictureRect(box.Width(), box.Height(), pic.cx, pic.cy);
  m_rcPicture.OffsetRect(box.left, box.top);
  m_pAni->MoveWindow(&m_rcPicture);
  return TRUE;
}

void CProgressDialog::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  RoundPaint(&dc, client, TRUE);
  if (m_label.GetSafeHwnd())
    m_label.SetWindowPos(nullptr, 0, 75, client.Width(), 22, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CProgressDialog::OnSysCommand(UINT nID, LPARAM lParam) {
  if ((nID & 0xFFF0) == SC_CLOSE) return;
  CBaseDialog::OnSysCommand(nID, lParam);
}
