#include "SelectNetworkProviderDlg.h"

#include "GlobalFunction.h"

IMPLEMENT_DYNAMIC(CSelectNetworkProviderDlg, CDialog)  // the skinned base has no run-time class of its own

BEGIN_MESSAGE_MAP(CSelectNetworkProviderDlg, CBaseDialog)
  ON_WM_PAINT()
  ON_NOTIFY(LVN_ITEMCHANGED, CSelectNetworkProviderDlg::kList, &CSelectNetworkProviderDlg::OnItemChanged)
  ON_NOTIFY(NM_DBLCLK, CSelectNetworkProviderDlg::kList, &CSelectNetworkProviderDlg::OnDblClick)
END_MESSAGE_MAP()

CSelectNetworkProviderDlg::CSelectNetworkProviderDlg(CWnd* pParent) : CBaseDialog(IDD, pParent) {
  VisibleBottomLogo(FALSE);
  VisibleCloseSysBtn(FALSE);
}

CSelectNetworkProviderDlg::~CSelectNetworkProviderDlg() = default;

void CSelectNetworkProviderDlg::SetAllProvider(CList<CNetworkInfoTableXML, CNetworkInfoTableXML&>& providers) {
  m_providers.RemoveAll();
  for (POSITION pos = providers.GetHeadPosition(); pos;) m_providers.AddTail(providers.GetNext(pos));
}

BOOL CSelectNetworkProviderDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  SetWindowText(CGlobalFunction::GetStringFromResource(375));

  m_prompt.SubclassDlgItem(kPrompt, this);
  m_prompt.SetColor(RGB(82, 82, 82), RGB(255, 255, 255));
  m_prompt.SetString(CGlobalFunction::GetStringFromResource(376), ALIGN_POS_MULTILINE);

  m_btnOK.SubclassDlgItem(IDOK, this);
  m_btnOK.SetMainTitle(CGlobalFunction::GetStringFromResource(372));
  m_btnOK.DisableModeCanBeDescribed();
  m_btnOK.LoadBitmapW(IDB_BASEDLG_BUTTON_SMALL, RGB(255, 0, 255));
  m_btnOK.SetTextColor(RGB(82, 82, 82));

  m_list.SubclassDlgItem(kList, this);
  _COLUMN_CONTENTS columns[3];
  const UINT headings[3] = {373, 226, 374};
  const int widths[3] = {110, 120, 120};
  for (int i = 0; i < 3; ++i) {
    columns[i].nColumn = i;
    columns[i].strHeading = CGlobalFunction::GetStringFromResource(headings[i]);
    columns[i].nFormat = LVCFMT_LEFT;
    columns[i].nWidth = widths[i];
    columns[i].nHeaderBitmapId = 0;
    columns[i].crMask = RGB(0, 255, 0);
  }
  m_list.DisableHScroll();
  m_list.Initialize(columns, 3, 11194, 11193, 18, 22, 2);
  m_list.ShowWindow(SW_SHOW);

  int row = 0;
  for (POSITION pos = m_providers.GetHeadPosition(); pos; ++row) {
    const CNetworkInfoTableXML& p = m_providers.GetNext(pos);
    m_list.InsertListCtrlItem(row, 0, p.GetCountry(), 1);
    m_list.InsertListCtrlItem(row, 1, p.GetConnectName(), 0xFFFFFFFF);
    m_list.InsertListCtrlItem(row, 2, p.GetProviderName(), 0xFFFFFFFF);
    m_list.SetItemData(row, (DWORD_PTR)row);
  }
  // Start with the first candidate chosen: OK at once must not hand back an
  // empty profile.
  if (row > 0) {
    m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ChooseRow(0);
  }

  SetWindowPos(nullptr, 0, 0, 370, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

void CSelectNetworkProviderDlg::ChooseRow(int nRow) {
  if (nRow < 0) return;
  const INT_PTR index = (INT_PTR)m_list.GetItemData(nRow);
  if (index < 0 || index >= m_providers.GetCount()) return;
  POSITION pos = m_providers.FindIndex(index);
  if (pos) m_selected = m_providers.GetAt(pos);
}

void CSelectNetworkProviderDlg::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
  // Only a row becoming selected chooses: inserting rows and setting their
  // data notify too, and those must not pick a profile behind the user's back.
  auto* nm = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
  if ((nm->uChanged & LVIF_STATE) && (nm->uNewState & LVIS_SELECTED) && !(nm->uOldState & LVIS_SELECTED))
    ChooseRow(nm->iItem);
  *pResult = 0;
}

void CSelectNetworkProviderDlg::OnDblClick(NMHDR* pNMHDR, LRESULT* pResult) {
  auto* nm = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR);
  *pResult = 0;
  if (nm->iItem < 0) return;
  ChooseRow(nm->iItem);
  CBaseDialog::OnOK();
}

BOOL CSelectNetworkProviderDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) return TRUE;
  return CBaseDialog::PreTranslateMessage(pMsg);
}

void CSelectNetworkProviderDlg::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  RoundPaint(&dc, client, TRUE);
  const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  if (m_prompt.GetSafeHwnd()) m_prompt.SetWindowPos(nullptr, 10, 20, client.Width() - 20, 40, flags);
  if (m_list.GetSafeHwnd()) m_list.SetWindowPos(nullptr, 10, 70, client.Width() - 20, 150, flags);
  if (m_btnOK.GetSafeHwnd()) {
    const CSize b = m_btnOK.GetButtonSize();
    m_btnOK.SetWindowPos(nullptr, (client.Width() - b.cx) / 2, client.bottom - b.cy - 6, 0, 0, flags | SWP_NOSIZE);
  }
}
