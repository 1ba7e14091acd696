#include "EnvironmentNetworkSearchContainer.h"

#include "GlobalFunction.h"
#include "MessageTable.h"
#include "RoutelayAdapter.h"

namespace {
const TCHAR kSection[] = _T("EnvironmentSettings");
void Write(LPCTSTR key, int value) { CGlobalFunction::MyWriteProfileInt(kSection, key, value); }
int Read(LPCTSTR key) { return (int)CGlobalFunction::MyGetProfileInt(kSection, key, 0); }
void Box(CWnd* owner, UINT text) {
  RoutelayAdapter::MessageBoxWithTimer(owner, CGlobalFunction::GetStringFromResource(text), nullptr,
                                       MB_OK | MB_ICONEXCLAMATION);
}
}  // namespace

BEGIN_MESSAGE_MAP(CEnvironmentNetworkSearchContainer, CEnvironmentSettingContainer)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
  ON_CBN_SELCHANGE(CEnvironmentNetworkSearchContainer::kSelectionList, &CEnvironmentNetworkSearchContainer::OnSelectionChanged)
  ON_CBN_SELCHANGE(CEnvironmentNetworkSearchContainer::kModeList, &CEnvironmentNetworkSearchContainer::OnModeChanged)
  ON_BN_CLICKED(CEnvironmentNetworkSearchContainer::kSearchButton, &CEnvironmentNetworkSearchContainer::OnSearchButton)
  ON_BN_CLICKED(CEnvironmentNetworkSearchContainer::kSetModeButton, &CEnvironmentNetworkSearchContainer::OnSetModeButton)
  ON_NOTIFY(LVN_ITEMCHANGED, CEnvironmentNetworkSearchContainer::kOperatorList, &CEnvironmentNetworkSearchContainer::OnItemChanged)
  ON_MESSAGE(WM_NETWORK_LIST_READY, &CEnvironmentNetworkSearchContainer::OnNetworkListReady)
  ON_MESSAGE(WM_SELECT_NETWORK_AUTOMATIC, &CEnvironmentNetworkSearchContainer::OnSelectNetworkAutomatic)
END_MESSAGE_MAP()

CEnvironmentNetworkSearchContainer::CEnvironmentNetworkSearchContainer() { MakePageFont(m_font); }

CEnvironmentNetworkSearchContainer::~CEnvironmentNetworkSearchContainer() = default;

int CEnvironmentNetworkSearchContainer::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CEnvironmentSettingContainer::OnCreate(lpCreateStruct) == -1) return -1;
  MakeLabel(m_hint, kHint, Text(321), ALIGN_POS_MULTILINE);
  MakeLabel(m_modeLabel, kModeLabel, Text(553), ALIGN_POS_LEFT);
  MakeLabel(m_selectionLabel, kSelectionLabel, Text(554), ALIGN_POS_LEFT);
  const DWORD listStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST;
  m_mode.Create(listStyle, CRect(0, 0, 0, 0), this, kModeList);
  m_selection.Create(listStyle, CRect(0, 0, 0, 0), this, kSelectionList);
  for (CComboBox* c : {&m_mode, &m_selection}) c->SendMessage(WM_SETFONT, (WPARAM)m_font.GetSafeHandle(), TRUE);
  for (UINT id : {555u, 755u, 757u}) m_mode.AddString(Text(id));
  for (UINT id : {555u, 562u}) m_selection.AddString(Text(id));
  CGlobalFunction::SetDefaultThemeing(m_mode.GetSafeHwnd());
  MakeButton(m_setMode, kSetModeButton, 372);
  MakeButton(m_search, kSearchButton, 559);

  m_list.Create(WS_CHILD | WS_BORDER | LVS_REPORT | LVS_SINGLESEL, CRect(0, 0, 0, 0), this, kOperatorList);
  m_list.SetSingleSelectionOnly();
  m_list.DisableHScroll();
  _COLUMN_CONTENTS columns[4];
  const struct {
    CString heading;
    int format, width;
  } kColumns[4] = {{Text(560), LVCFMT_LEFT, 150},
                   {_T("MCC"), LVCFMT_CENTER, 100},
                   {_T("MNC"), LVCFMT_CENTER, 100},
                   {Text(561), LVCFMT_CENTER, 100}};
  for (int i = 0; i < 4; ++i) {
    columns[i].nColumn = i;
    columns[i].strHeading = kColumns[i].heading;
    columns[i].nFormat = kColumns[i].format;
    columns[i].nWidth = kColumns[i].width;
    columns[i].crMask = RGB(0, 255, 0);
  }
  m_list.Initialize(columns, 4, 11164, 11163, 18, 22, 10);
  m_list.ShowWindow(SW_SHOW);
  Place(m_mode, 210, 65, 160, 100);
  Place(m_selection, 210, 90, 160, 100);
  SetManual(m_selection.GetCurSel() != 0);
  LoadSettings();
  return 0;
}

void CEnvironmentNetworkSearchContainer::OnSize(UINT nType, int cx, int cy) {
  CEnvironmentSettingContainer::OnSize(nType, cx, cy);
  Place(m_hint, 30, 24, 450, 35);
  Place(m_modeLabel, 30, 65, 180, 20);
  Place(m_selectionLabel, 30, 90, 180, 20);
  PlaceAt(m_setMode, 380, 63);
  PlaceAt(m_search, 380, 88);
  Place(m_list, 30, m_search.GetButtonSize().cy + 95, 450, 180);
}

BOOL CEnvironmentNetworkSearchContainer::OnEraseBkgnd(CDC* pDC) {
  PaintWhiteWithBullets(pDC, {24});
  return TRUE;
}

void CEnvironmentNetworkSearchContainer::OnDestroy() {
  CEnvironmentSettingContainer::OnDestroy();
  SendToMain(WM_CLOSE_PROGRESS_DIALOG);
}

BOOL CEnvironmentNetworkSearchContainer::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_CHAR && (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) return TRUE;
  return CEnvironmentSettingContainer::PreTranslateMessage(pMsg);
}

void CEnvironmentNetworkSearchContainer::LoadSettings() {
  int mode = Read(_T("NetworkMode"));
  if (ModemConnected()) {
    const UINT band = (UINT)SendToMain(WM_GET_NETWORK_BAND);
    if (band <= 5) mode = band == 0 ? 2 : band == 1 ? 1 : 0;
  }
  m_mode.SetCurSel(mode);
  Write(_T("PrevNetworkMode"), mode);
  Write(_T("NetworkMode"), mode);
  const int selection = Read(_T("NetworkSelection"));
  m_selection.SetCurSel(selection);
  Write(_T("PrevNetworkSelection"), selection);
  m_bManual = selection != 0;
  EnableControls();
  OnSelectionChanged();
  EnableApply(FALSE);
}

void CEnvironmentNetworkSearchContainer::EnableControls() {
  BOOL on = m_bEnable && SimInserted();
  for (CWnd* w : {(CWnd*)&m_mode, (CWnd*)&m_selection, (CWnd*)&m_search, (CWnd*)&m_list, (CWnd*)&m_setMode})
    if (w->GetSafeHwnd()) w->EnableWindow(on);
}

void CEnvironmentNetworkSearchContainer::SetManual(BOOL bManual) {
  m_bManual = bManual;
  m_search.SetMainTitle(Text(bManual ? 559 : 372));
  if (m_search.GetSafeHwnd()) m_search.Invalidate();
  if (!bManual) {
    if (m_list.GetSafeHwnd()) m_list.DeleteAllItems();
    m_nChosenRow = -1;
  }
}

void CEnvironmentNetworkSearchContainer::OnSelectionChanged() {
  const int index = m_selection.GetCurSel();
  Write(_T("NetworkSelection"), index);
  SetManual(index != 0);
  EnableApply(FALSE);
}

void CEnvironmentNetworkSearchContainer::OnModeChanged() {
  m_list.DeleteAllItems();
  EnableApply(FALSE);
}

void CEnvironmentNetworkSearchContainer::OnSetModeButton() {
  CString empty;
  const int mode = m_mode.GetCurSel();
  const LRESULT answer = SendToMain(WM_SET_NETWORK_BAND, (WPARAM)mode, (LPARAM)&empty);
  if (answer == 1) {
    Box(this, 660);
    Write(_T("NetworkMode"), mode);
  } else if (answer == -1) {
    Box(this, 671);
  }
}

int CEnvironmentNetworkSearchContainer::ReturnToAutomatic() {
  RoutelayAdapter* modem = Modem();
  return modem ? modem->SetEnvNtwSelectionMode() : 0;
}

void CEnvironmentNetworkSearchContainer::OnSearchButton() {
  if (m_bManual) {
    m_list.DeleteAllItems();
    SendToMain(WM_ENABLE_MAIN_WINDOWS, 0);
    SendToMain(WM_SEARCH_NETWORK, (WPARAM)this, (LPARAM)(m_mode.GetCurSel() & 0xFF));
    return;
  }
  Box(this, ReturnToAutomatic() ? 670 : 391);
}

CString CEnvironmentNetworkSearchContainer::StatusText(int nStatus) {
  switch (nStatus) {
    case 1: return Text(698);
    case 2: return Text(699);
    case 3: return Text(3901);
    default: return Text(680);
  }
}

LRESULT CEnvironmentNetworkSearchContainer::OnNetworkListReady(WPARAM wParam, LPARAM) {
  m_bFilling = TRUE;
  m_pResult = reinterpret_cast<CNetworkModeSettingList*>(wParam);
  m_list.DeleteAllItems();
  if (m_pResult) {
    UINT row = 0;
    for (POSITION pos = m_pResult->GetHeadPosition(); pos; ++row) {
      const _NETWORK_MODE_SETTING& r = m_pResult->GetNext(pos);
      m_list.InsertListCtrlItem(row, 0, r.strOperatorName, 5);
      m_list.SetItemData((int)row, row);
      m_list.InsertListCtrlItem(row, 1, r.strMCC, 0xFFFFFFFF);
      m_list.InsertListCtrlItem(row, 2, r.strMNC, 0xFFFFFFFF);
      m_list.InsertListCtrlItem(row, 3, StatusText(r.nStatus), 0xFFFFFFFF);
    }
  }
  m_nChosenRow = -1;
  m_bFilling = FALSE;
  SendToMain(WM_ENABLE_MAIN_WINDOWS, 1);
  return 0;
}

void CEnvironmentNetworkSearchContainer::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
  auto* nm = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
  if (nm && nm->iItem >= 0) m_nChosenRow = (int)m_list.GetItemData(nm->iItem);
  if (!m_bFilling) EnableApply(TRUE);
  if (pResult) *pResult = 0;
}

int CEnvironmentNetworkSearchContainer::SaveSettings() {
  Write(_T("NetworkMode"), m_mode.GetCurSel());
  Write(_T("NetworkSelection"), m_selection.GetCurSel());
  if (m_list.GetSelectedCount() == 0) m_nChosenRow = -1;
  if (m_nChosenRow != -1) SendToMain(WM_SET_NETWORK_MODE, (WPARAM)this, (LPARAM)m_nChosenRow);
  else if (m_selection.GetCurSel() != 0) Box(this, 678);
  EnableApply(FALSE);
  return kSaved;
}

// The main program asks for automatic selection (after a failed manual
// registration): the list, the stored selection and the button follow.
LRESULT CEnvironmentNetworkSearchContainer::OnSelectNetworkAutomatic(WPARAM, LPARAM) {
  m_selection.SetCurSel(0);
  ReturnToAutomatic();
  Write(_T("NetworkSelection"), 0);
  SetManual(FALSE);
  return 0;
}
