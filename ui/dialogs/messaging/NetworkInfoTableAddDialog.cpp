#include "NetworkInfoTableAddDialog.h"

#include "GlobalFunction.h"
#include "MessageTable.h"
#include "RoutelayAdapter.h"

IMPLEMENT_DYNAMIC(CNetworkInfoTableAddDialog, CDialog)  // the skinned base has no run-time class of its own

BEGIN_MESSAGE_MAP(CNetworkInfoTableAddDialog, CBaseDialog)
  ON_WM_TIMER()
  ON_WM_CTLCOLOR()
  ON_BN_CLICKED(CNetworkInfoTableAddDialog::kSaveButton, &CNetworkInfoTableAddDialog::OnSaveAll)
END_MESSAGE_MAP()

namespace {

struct Row {
  int label, edit;
  UINT text;  // 0: the template's own
  int limit;  // 0: none
};
const Row kRowTable[CNetworkInfoTableAddDialog::kRows] = {
    {20107, 20007, 0, 0},     {20108, 20008, 373, 30}, {20109, 20010, 676, 30}, {20110, 20009, 374, 30},
    {20111, 20011, 662, 30},  {20112, 20012, 663, 32}, {20113, 20013, 664, 32}, {20114, 20014, 665, 30},
    {20115, 20015, 666, 30},  {20116, 20016, 667, 21}, {20117, 20017, 668, 30}, {20118, 20018, 669, 30},
};
const COLORREF kLabelText = RGB(82, 82, 82);
const COLORREF kLabelBack = RGB(235, 235, 235);

CString WithoutSpaces(CString s) {
  s.Remove(u' ');
  return s;
}

}  // namespace

int CNetworkInfoTableAddDialog::RowEdit(int row) { return kRowTable[row].edit; }
int CNetworkInfoTableAddDialog::RowLimit(int row) { return kRowTable[row].limit; }

CNetworkInfoTableAddDialog::CNetworkInfoTableAddDialog(CWnd* pParent) : CBaseDialog(IDD, pParent) {
  LOGFONTW lf{};
  lf.lfHeight = 12;
  lf.lfWeight = FW_NORMAL;
  CString face = CGlobalFunction::GetStringFromResource(138);
  wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  m_font.CreateFontIndirect(&lf);
  m_labelBrush.CreateSolidBrush(kLabelBack);
}

CNetworkInfoTableAddDialog::~CNetworkInfoTableAddDialog() = default;

void CNetworkInfoTableAddDialog::SetEditNetworkInfoItem(const CNetworkInfoTableXML& item) { m_source = item; }

BOOL CNetworkInfoTableAddDialog::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  const bool edit = m_nMode != 0;
  SetWindowText(CGlobalFunction::GetStringFromResource(edit ? 509 : 508));
  // The fields the dialog does not show (MCC-MNC, security protocol) stay
  // those of the profile being edited.
  m_working = edit ? m_source : CNetworkInfoTableXML();

  struct Btn {
    CHoverButtonString& b;
    int id;
    UINT caption;
  } buttons[] = {{m_btnSave, kSaveButton, 185}, {m_btnCancel, IDCANCEL, 180}};
  for (Btn& x : buttons) {
    x.b.SubclassDlgItem(x.id, this);
    x.b.SetMainTitle(CGlobalFunction::GetStringFromResource(x.caption));
    x.b.DisableModeCanBeDescribed();
    x.b.LoadBitmapW(IDB_BASEDLG_BUTTON_SMALL, RGB(255, 0, 255));
    x.b.SetTextColor(RGB(82, 82, 82));
  }
  for (int id : {(int)kSecurityLabel, (int)kSecurityCombo})
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);

  m_dialNumber.SubclassDlgItem(kDialNumberEdit, this);
  m_dialNumber.SetFont(&m_font);
  for (const Row& r : kRowTable) {
    if (r.text) SetDlgItemText(r.label, CGlobalFunction::GetStringFromResource(r.text));
    if (r.limit)
      if (CWnd* e = GetDlgItem(r.edit)) e->SendMessage(EM_LIMITTEXT, r.limit, 0);
  }
  if (m_nPasswordMode)
    if (CWnd* e = GetDlgItem(kPasswordEdit)) e->SendMessage(EM_SETPASSWORDCHAR, u'*', 0);

  CString text;
  if (edit) {
    const CNetworkInfoTableXML& p = m_source;
    text.Format(_T("%d"), p.GetID());
    SetDlgItemText(20007, text);
    SetDlgItemText(20008, p.GetCountry());
    SetDlgItemText(20010, p.GetConnectName());
    SetDlgItemText(20009, p.GetProviderName());
    SetDlgItemText(20011, p.GetAPN());
    SetDlgItemText(20012, p.GetUserNameW());
    SetDlgItemText(20013, p.GetPassword());
    SetDlgItemText(20014, p.GetPrimaryDNS());
    SetDlgItemText(20015, p.GetSecondDNS());
    SetDlgItemText(20016, p.GetPhoneNumber());
    SetDlgItemText(20017, p.GetQosMin());
    SetDlgItemText(20018, p.GetQosRequest());
  } else {
    text.Format(_T("%d"), m_nProfileCount + 1);
    SetDlgItemText(20007, text);
  }
  if (CWnd* id = GetDlgItem(kIdEdit)) id->EnableWindow(FALSE);
  if (m_nDefaultProfile)
    for (int i = 1; i < kRows; ++i)
      if (CWnd* e = GetDlgItem(kRowTable[i].edit)) e->EnableWindow(FALSE);

  SetWindowPos(nullptr, 0, 0, 309, 420, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Layout();
  SetTimer(kFocusTimer, 500, nullptr);
  return TRUE;
}

void CNetworkInfoTableAddDialog::Layout() {
  const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  for (int n = 0; n < kRows; ++n) {
    const int y = 16 + 27 * n;
    if (CWnd* l = GetDlgItem(kRowTable[n].label)) l->SetWindowPos(nullptr, 10, y, 125, 20, flags);
    if (CWnd* e = GetDlgItem(kRowTable[n].edit)) e->SetWindowPos(nullptr, 140, y, 145, 20, flags);
  }
  CRect client;
  GetClientRect(&client);
  const CSize b = m_btnSave.GetButtonSize();
  const int d = (client.Width() / 2 - b.cx) / 2;
  const int top = client.bottom - b.cy - 5;
  m_btnSave.SetWindowPos(nullptr, d, top, 0, 0, flags | SWP_NOSIZE);
  m_btnCancel.SetWindowPos(nullptr, client.Width() / 2 + d, top, 0, 0, flags | SWP_NOSIZE);
}

void CNetworkInfoTableAddDialog::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kFocusTimer) {
    CBaseDialog::OnTimer(nIDEvent);
    return;
  }
  KillTimer(kFocusTimer);
  if (CWnd* country = GetDlgItem(kCountryEdit)) country->SetFocus();
}

BOOL CNetworkInfoTableAddDialog::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) return TRUE;
  return CBaseDialog::PreTranslateMessage(pMsg);
}

HBRUSH CNetworkInfoTableAddDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  const int id = pWnd ? pWnd->GetDlgCtrlID() : 0;
  const bool label = id == kSecurityLabel || (id >= 20107 && id <= 20118);
  if (!label) return CBaseDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  pDC->SetTextColor(kLabelText);
  pDC->SetBkColor(kLabelBack);
  return (HBRUSH)m_labelBrush.GetSafeHandle();
}

CString CNetworkInfoTableAddDialog::FieldText(int id) const {
  CString s;
  GetDlgItemText(id, s);
  return s;
}

bool CNetworkInfoTableAddDialog::CollectFields() {
  const CString required = CGlobalFunction::GetStringFromResource(538);
  auto refuse = [&] {
    RoutelayAdapter::MessageBoxWithTimer(this, required, nullptr, MB_OK | MB_ICONEXCLAMATION);
    return false;
  };
  const CString id = WithoutSpaces(FieldText(20007));
  if (id.IsEmpty()) {
    MessageBox(_T("Input valid Network Info Table Item"));
    return false;
  }
  m_working.SetID((UINT)wcstoul(id, nullptr, 10));

  CString text = FieldText(20008);
  m_working.SetCountry(text);
  if (WithoutSpaces(text).IsEmpty()) return refuse();
  text = FieldText(20010);
  m_working.SetConnectName(text);
  if (WithoutSpaces(text).IsEmpty()) return refuse();
  text = FieldText(20009);
  m_working.SetProviderName(text);
  if (WithoutSpaces(text).IsEmpty()) return refuse();

  m_working.SetAPN(FieldText(20011));
  m_working.SetUserName(FieldText(20012));
  m_working.SetPassword(FieldText(20013));
  m_working.SetPrimaryDNS(FieldText(20014));
  m_working.SetSecondDNS(FieldText(20015));

  text = FieldText(20016);
  m_working.SetPhoneNumber(text);
  if (WithoutSpaces(text).IsEmpty()) return refuse();

  m_working.SetQosMin(FieldText(20017));
  m_working.SetQosRequest(FieldText(20018));

  if (m_nMode == 0 && m_pTargetWnd) m_pTargetWnd->SendMessage(WM_INSERT_NETWORK_PROFILE, (WPARAM)&m_working, 0);
  return true;
}

void CNetworkInfoTableAddDialog::OnSaveAll() {
  if (!CollectFields()) return;
  if (m_nMode != 0) {
    // The profile's own comparison ignores case everywhere; a user name or
    // password changed only in case is still a change the user must be able
    // to save.
    const bool same = (m_working == m_source) && CString(m_working.GetUserNameW()) == m_source.GetUserNameW() &&
                      CString(m_working.GetPassword()) == m_source.GetPassword();
    if (same) {
      RoutelayAdapter::MessageBoxWithTimer(this, CGlobalFunction::GetStringFromResource(537), nullptr,
                                           MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    if (m_pTargetWnd) m_pTargetWnd->SendMessage(WM_REPLACE_NETWORK_PROFILE, (WPARAM)&m_working, 0);
  }
  if (m_pTargetWnd) m_pTargetWnd->SendMessage(WM_SAVE_NETWORK_PROFILES, 0, 0);
  CBaseDialog::OnOK();
}
