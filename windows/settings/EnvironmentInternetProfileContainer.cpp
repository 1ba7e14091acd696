#include "EnvironmentInternetProfileContainer.h"

#include "GlobalFunction.h"
#include "MessageTable.h"
#include "NetworkInfoTableAddDialog.h"
#include "RoutelayAdapter.h"

const CEnvironmentInternetProfileContainer::Field CEnvironmentInternetProfileContainer::kFieldTable[kFields] = {
    {5177, 5186, 662}, {5178, 5187, 663}, {5179, 5188, 664}, {5180, 5189, 665},
    {5181, 5190, 666}, {5196, 5191, 667}, {5182, 5192, 668}, {5183, 5193, 669},
};

BEGIN_MESSAGE_MAP(CEnvironmentInternetProfileContainer, CEnvironmentSettingContainer)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR()
  ON_CBN_SELCHANGE(CEnvironmentInternetProfileContainer::kProfileList, &CEnvironmentInternetProfileContainer::OnProfileChanged)
  ON_BN_CLICKED(CEnvironmentInternetProfileContainer::kCreate, &CEnvironmentInternetProfileContainer::OnCreateProfile)
  ON_BN_CLICKED(CEnvironmentInternetProfileContainer::kChange, &CEnvironmentInternetProfileContainer::OnChangeProfile)
  ON_BN_CLICKED(CEnvironmentInternetProfileContainer::kDelete, &CEnvironmentInternetProfileContainer::OnDeleteProfile)
  ON_MESSAGE(WM_DEFAULT_PROFILE_ID, &CEnvironmentInternetProfileContainer::OnDefaultProfileId)
END_MESSAGE_MAP()

CEnvironmentInternetProfileContainer::CEnvironmentInternetProfileContainer() { MakePageFont(m_font); }

CEnvironmentInternetProfileContainer::~CEnvironmentInternetProfileContainer() = default;

int CEnvironmentInternetProfileContainer::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CEnvironmentSettingContainer::OnCreate(lpCreateStruct) == -1) return -1;
  MakeLabel(m_hint, kHint, Text(510), ALIGN_POS_MULTILINE);
  m_profiles.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(0, 0, 0, 0), this, kProfileList);
  m_profiles.SendMessage(WM_SETFONT, (WPARAM)m_font.GetSafeHandle(), TRUE);
  CGlobalFunction::SetDefaultThemeing(m_profiles.GetSafeHwnd());
  Place(m_profiles, 190, 60, 250, 400);
  MakeLabel(m_profileLabel, kProfileLabel, Text(661), ALIGN_POS_LEFT);
  for (int i = 0; i < kFields; ++i) {
    MakeLabel(m_labels[i], kFieldTable[i].label, Text(kFieldTable[i].text), ALIGN_POS_LEFT);
    MakeLabel(m_values[i], kFieldTable[i].value, u"", ALIGN_POS_LEFT, TRUE, kBlueText);
    m_values[i].LoadBitmapW(11257, kMagenta);
  }
  MakeButton(m_create, kCreate, 535);
  MakeButton(m_change, kChange, 356);
  MakeButton(m_delete, kDelete, 536);
  return 0;
}

void CEnvironmentInternetProfileContainer::OnSize(UINT nType, int cx, int cy) {
  CEnvironmentSettingContainer::OnSize(nType, cx, cy);
  Place(m_hint, 30, 20, 450, 35);
  Place(m_profileLabel, 30, 60, 155, 20);
  for (int i = 0; i < kFields; ++i) {
    Place(m_labels[i], 30, 85 + 25 * i, 155, 20);
    Place(m_values[i], 190, 85 + 25 * i, 185, 20);
  }
  // Each button is as wide as its caption needs; 5 pixels between them.
  int right = cx - 5;
  for (CHoverButtonString* b : {&m_delete, &m_change, &m_create}) {
    const CSize size = b->GetButtonSize();
    right -= size.cx;
    PlaceAt(*b, right, cy - 5 - size.cy);
    right -= 5;
  }
}

BOOL CEnvironmentInternetProfileContainer::OnEraseBkgnd(CDC* pDC) {
  PaintWhiteWithBullets(pDC, {24});
  return TRUE;
}

HBRUSH CEnvironmentInternetProfileContainer::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  pDC->SetBkColor(kWhite);
  return (HBRUSH)m_whiteBrush.GetSafeHandle();
}

CString CEnvironmentInternetProfileContainer::EntryText(const CNetworkInfoTableXML& p) {
  CString s;
  s.Format(_T("%02d: %s (%s)"), (int)p.GetID(), p.GetCountry(), p.GetProviderName());
  return s;
}

UINT CEnvironmentInternetProfileContainer::BuiltInCount() {
  const UINT n = CGlobalFunction::GetInternetProfileCount();
  return n ? n : 181;
}

const CNetworkInfoTableXML* CEnvironmentInternetProfileContainer::ProfileAt(int nIndex) const {
  if (!m_pList || nIndex < 0 || nIndex >= (int)m_pList->GetCount()) return nullptr;
  POSITION pos = m_pList->FindIndex(nIndex);
  return pos ? &m_pList->GetAt(pos) : nullptr;
}

void CEnvironmentInternetProfileContainer::FillEntries() {
  m_profiles.ResetContent();
  if (!m_pList) return;
  for (POSITION pos = m_pList->GetHeadPosition(); pos;) m_profiles.AddString(EntryText(m_pList->GetNext(pos)));
}

void CEnvironmentInternetProfileContainer::SetAllNetworkInfoTableList(CNetworkInfoTableList* pList) {
  m_bFilling = TRUE;
  m_pList = pList;
  FillEntries();
  if (CWnd* main = MainWindow()) main->PostMessage(WM_GET_DEFAULT_PROFILE, 0, (LPARAM)this);
  m_bFilling = FALSE;
}

LRESULT CEnvironmentInternetProfileContainer::OnDefaultProfileId(WPARAM wParam, LPARAM) {
  m_bFilling = TRUE;
  m_profiles.SetCurSel((int)wParam - 1);
  ShowSelected();
  m_bFilling = FALSE;
  return 0;
}

CString CEnvironmentInternetProfileContainer::ValueText(int nField) {
  CString s;
  if (nField >= 0 && nField < kFields) m_values[nField].GetString(s);
  return s;
}

void CEnvironmentInternetProfileContainer::ShowSelected() {
  if (m_profiles.GetCurSel() == CB_ERR) m_profiles.SetCurSel(0);
  const int k = m_profiles.GetCurSel();
  m_bBuiltIn = (UINT)k < BuiltInCount();
  m_change.EnableWindow(!m_bBuiltIn);
  m_delete.EnableWindow(!m_bBuiltIn);
  if (const CNetworkInfoTableXML* p = ProfileAt(k)) {
    // The password is never shown, not even its length: a fixed mask when
    // there is one.
    const CString password = *p->GetPassword() ? CString(u'*', kPasswordMaskLength) : CString();
    const CString texts[kFields] = {p->GetAPN(),       p->GetUserNameW(),   password,        p->GetPrimaryDNS(),
                                    p->GetSecondDNS(), p->GetPhoneNumber(), p->GetQosMin(), p->GetQosRequest()};
    for (int i = 0; i < kFields; ++i) m_values[i].SetString(_T("  ") + texts[i], ALIGN_POS_LEFT);
  }
  RoutelayAdapter* modem = Modem();
  const int mbn = modem ? modem->EnableMBNMode() : 0;
  if (!mbn && !m_bFilling) EnableApply(TRUE);
}

void CEnvironmentInternetProfileContainer::OnProfileChanged() { ShowSelected(); }

void CEnvironmentInternetProfileContainer::Refill(int nSelect) {
  m_bFilling = TRUE;
  FillEntries();
  m_profiles.SetCurSel(nSelect);
  ShowSelected();
  m_bFilling = FALSE;
}

void CEnvironmentInternetProfileContainer::OnCreateProfile() {
  const int count = m_pList ? (int)m_pList->GetCount() : 0;
  CNetworkInfoTableAddDialog dlg(this);
  dlg.SetTargetWnd(m_pOwnerWnd);
  dlg.SetPassword(1);
  dlg.SetCurrentNetworkInfoTableItemsTotalCount((UINT)count);
  if (dlg.DoModal() != IDOK) return;
  Refill(count);
  EnableApply(TRUE);
}

void CEnvironmentInternetProfileContainer::OnChangeProfile() {
  const int k = m_profiles.GetCurSel();
  const CNetworkInfoTableXML* p = ProfileAt(k);
  if (!p) return;
  CNetworkInfoTableAddDialog dlg(this);
  dlg.SetTargetWnd(m_pOwnerWnd);
  dlg.SetMode(1);
  dlg.SetIsDefaultProfile(m_bBuiltIn);
  dlg.SetEditNetworkInfoItem(*p);
  if (dlg.DoModal() != IDOK) return;
  Refill(k);
  EnableApply(TRUE);
}

void CEnvironmentInternetProfileContainer::OnDeleteProfile() {
  if (AfxMessageBox(Text(539), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  const CNetworkInfoTableXML* p = ProfileAt(m_profiles.GetCurSel());
  if (!p) return;
  CNetworkInfoTableXML copy = *p;
  if (m_pOwnerWnd && m_pOwnerWnd->GetSafeHwnd()) m_pOwnerWnd->SendMessage(WM_DELETE_NETWORK_PROFILE, (WPARAM)&copy, 0);
  Refill(0);
  EnableApply(TRUE);
}

int CEnvironmentInternetProfileContainer::SaveSettings() {
  if (CWnd* main = MainWindow()) main->PostMessage(WM_SET_DEFAULT_PROFILE, (WPARAM)m_profiles.GetCurSel(), 0);
  EnableApply(FALSE);
  return kSaved;
}
