#include "UsimPukUseSettingDlg.h"

#include "ATConnectionAdapter.h"
#include "GlobalFunction.h"
#include "PinPukControls.h"

BEGIN_MESSAGE_MAP(CUsimPukUseSettingDlg, CBaseDialog)
  ON_WM_PAINT()
  ON_BN_CLICKED(CUsimPukUseSettingDlg::kHelp, &CUsimPukUseSettingDlg::OnClickedHelp)
END_MESSAGE_MAP()

CUsimPukUseSettingDlg::CUsimPukUseSettingDlg(CWnd* pParent) : CBaseDialog(IDD, pParent) { VisibleBottomLogo(FALSE); }

CUsimPukUseSettingDlg::~CUsimPukUseSettingDlg() = default;

BOOL CUsimPukUseSettingDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  pinpuk::SetUpButtons(*this, m_btnOK, m_btnCancel, m_btnHelp, kHelp, IDB_BASEDLG_BUTTON);
  m_text.SubclassDlgItem(kText, this);
  m_text.SetColor(pinpuk::kInk, CLR_NONE);
  m_text.SetString(m_strText, ALIGN_POS_MULTILINE);
  pinpuk::SetUpLabels(*this,
                      {{m_pukLabel, kPukLabel, 576}, {m_newLabel, kNewLabel, 570}, {m_repeatLabel, kRepeatLabel, 571}});
  pinpuk::SetUpCodeFields(*this, {{m_puk, kPuk}, {m_new, kNew}, {m_repeat, kRepeat}});
  return TRUE;
}

void CUsimPukUseSettingDlg::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  RoundPaint(&dc, client, TRUE);
  const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  if (!m_text.GetSafeHwnd()) return;
  m_text.SetWindowPos(nullptr, 30, 30, 300, 120, flags);
  CWnd* labels[] = {&m_pukLabel, &m_newLabel, &m_repeatLabel};
  CWnd* edits[] = {&m_puk, &m_new, &m_repeat};
  for (int i = 0; i < 3; ++i) {
    labels[i]->SetWindowPos(nullptr, 30, 160 + 30 * i, 60, 20, flags);
    edits[i]->SetWindowPos(nullptr, 100, 160 + 30 * i, 200, 20, flags);
  }
  m_btnHelp.SetWindowPos(nullptr, 215, 250, 0, 0, flags | SWP_NOSIZE);
  const int W = client.Width(), B = client.bottom;
  const int h = m_btnOK.GetButtonSize().cy;
  m_btnOK.SetWindowPos(nullptr, (W / 2 - m_btnOK.GetButtonSize().cx / 4) / 2, B - h - 4, 0, 0, flags | SWP_NOSIZE);
  m_btnCancel.SetWindowPos(nullptr, (W / 2 - m_btnCancel.GetButtonSize().cx / 5) / 2 + W / 3, B - h - 4, 0, 0,
                           flags | SWP_NOSIZE);
}

void CUsimPukUseSettingDlg::OnClickedHelp() { pinpuk::ShowHelp(); }

void CUsimPukUseSettingDlg::OnOK() {
  CString puk, fresh, again;
  m_puk.GetWindowText(puk);
  m_new.GetWindowText(fresh);
  m_repeat.GetWindowText(again);
  if (fresh != again) {
    AfxMessageBox(CGlobalFunction::GetStringFromResource(573));
    return;
  }
  ATConnectionAdapter at;
  if (at.VerifyPukChangePin(puk, again)) {
    AfxMessageBox(CGlobalFunction::GetStringFromResource(574));
    CBaseDialog::OnOK();
    return;
  }
  AfxMessageBox(CGlobalFunction::GetStringFromResource(672));
  CString s;
  s.Format(CGlobalFunction::GetStringFromResource(575), at.GetPinPukRetryCount(1));
  m_text.SetString(s, ALIGN_POS_MULTILINE);
  for (CWnd* e : {(CWnd*)&m_puk, (CWnd*)&m_new, (CWnd*)&m_repeat}) e->SetWindowText(_T(""));
  Invalidate();
}
