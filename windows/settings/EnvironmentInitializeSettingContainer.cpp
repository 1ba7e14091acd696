#include "EnvironmentInitializeSettingContainer.h"

#include "MessageTable.h"

BEGIN_MESSAGE_MAP(CEnvironmentInitializeSettingContainer, CEnvironmentSettingContainer)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_CTLCOLOR()
  ON_BN_CLICKED(CEnvironmentInitializeSettingContainer::kAll, &CEnvironmentInitializeSettingContainer::OnAllClicked)
  ON_CONTROL_RANGE(BN_CLICKED, 5104, 5105, &CEnvironmentInitializeSettingContainer::OnSingleClicked)
  ON_CONTROL_RANGE(BN_CLICKED, 5217, 5218, &CEnvironmentInitializeSettingContainer::OnSingleClicked)
END_MESSAGE_MAP()

CEnvironmentInitializeSettingContainer::CEnvironmentInitializeSettingContainer() { MakePageFont(m_font); }

CEnvironmentInitializeSettingContainer::~CEnvironmentInitializeSettingContainer() = default;

CButton* CEnvironmentInitializeSettingContainer::Box(UINT nID) {
  switch (nID) {
    case kAll: return &m_all;
    case kSimPhoneBook: return &m_simBook;
    case kSimMessages: return &m_simMessages;
    case kPcPhoneBook: return &m_pcBook;
    case kPcMessages: return &m_pcMessages;
    default: return nullptr;
  }
}

int CEnvironmentInitializeSettingContainer::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CEnvironmentSettingContainer::OnCreate(lpCreateStruct) == -1) return -1;
  MakeCheck(m_simBook, kSimPhoneBook, Text(324), m_font);
  MakeCheck(m_simMessages, kSimMessages, Text(325), m_font);
  MakeCheck(m_all, kAll, Text(326), m_font);
  MakeCheck(m_pcBook, kPcPhoneBook, Text(579), m_font);
  MakeCheck(m_pcMessages, kPcMessages, Text(580), m_font);
  if (!SimInserted()) {
    m_simBook.EnableWindow(FALSE);
    m_simMessages.EnableWindow(FALSE);
  }
  return 0;
}

void CEnvironmentInitializeSettingContainer::OnSize(UINT nType, int cx, int cy) {
  CEnvironmentSettingContainer::OnSize(nType, cx, cy);
  Place(m_all, 27, 26, 415, 16);
  Place(m_simBook, 27, 52, 415, 16);
  Place(m_simMessages, 27, 76, 415, 16);
  Place(m_pcBook, 27, 100, 415, 16);
  Place(m_pcMessages, 27, 124, 415, 16);
}

HBRUSH CEnvironmentInitializeSettingContainer::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  pDC->SetBkColor(kWhite);
  return (HBRUSH)m_whiteBrush.GetSafeHandle();
}

int CEnvironmentInitializeSettingContainer::EraseFlags() {
  int flags = 0;
  if (Ticked(m_simBook)) flags |= 1;
  if (Ticked(m_simMessages)) flags |= 2;
  if (Ticked(m_pcBook)) flags |= 4;
  if (Ticked(m_pcMessages)) flags |= 8;
  // "Everything" erases what can be erased: the SIM parts only with a SIM.
  if (Ticked(m_all)) {
    flags |= 4 | 8;
    if (m_simBook.IsWindowEnabled()) flags |= 1;
    if (m_simMessages.IsWindowEnabled()) flags |= 2;
  }
  return flags;
}

// "Everything" ticks the boxes that can be erased; the SIM boxes stay as
// they are while they are disabled (no SIM).
void CEnvironmentInitializeSettingContainer::OnAllClicked() {
  const int state = m_all.GetCheck();
  for (CButton* b : {&m_simBook, &m_simMessages, &m_pcBook, &m_pcMessages})
    if (b->IsWindowEnabled()) b->SetCheck(state);
  ApplyRule();
}

void CEnvironmentInitializeSettingContainer::OnSingleClicked(UINT) {
  if (Ticked(m_all)) m_all.SetCheck(BST_UNCHECKED);
  ApplyRule();
}

void CEnvironmentInitializeSettingContainer::ApplyRule() {
  bool any = false, allEnabled = true;
  for (CButton* b : {&m_all, &m_simBook, &m_simMessages, &m_pcBook, &m_pcMessages}) any = any || Ticked(*b);
  for (CButton* b : {&m_simBook, &m_simMessages, &m_pcBook, &m_pcMessages})
    if (b->IsWindowEnabled() && !Ticked(*b)) allEnabled = false;
  if (!any) {
    EnableApply(FALSE);
    return;
  }
  if (allEnabled) m_all.SetCheck(BST_CHECKED);
  EnableApply(TRUE);
}

int CEnvironmentInitializeSettingContainer::SaveSettings() {
  CWnd* main = MainWindow();
  const LRESULT answer =
      main && main->GetSafeHwnd() ? main->SendMessage(WM_INITIALIZE_DATA, (WPARAM)EraseFlags(), (LPARAM)this) : 1;
  if (answer == 1) return kStayOpen;
  for (CButton* b : {&m_all, &m_simBook, &m_simMessages, &m_pcBook, &m_pcMessages}) b->SetCheck(BST_UNCHECKED);
  return kSaved;
}
