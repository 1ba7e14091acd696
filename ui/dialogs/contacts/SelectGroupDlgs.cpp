#include "SelectGroupDlgs.h"

#include "ContactsDialogUtil.h"
#include "FolderIds.h"
#include "GlobalFunction.h"
#include "MessageTable.h"
#include "RoutelayAdapter.h"

IMPLEMENT_DYNAMIC(CSelectTargetGroupDlg, CDialog)
IMPLEMENT_DYNAMIC(CSelectPBGroupDlg, CSelectTargetGroupDlg)
IMPLEMENT_DYNAMIC(CSelectMsgUserGroupDlg, CSelectTargetGroupDlg)

BEGIN_MESSAGE_MAP(CSelectTargetGroupDlg, CBaseDialog)
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_MESSAGE(WM_TREE_SELECTION_CHANGED, &CSelectTargetGroupDlg::OnNotifyToParentTVNSelectChanged)
END_MESSAGE_MAP()

CSelectTargetGroupDlg::CSelectTargetGroupDlg(UINT nTemplate, CWnd* pOwner, const Look& look)
    : CBaseDialog(nTemplate, pOwner), m_pOwner(pOwner), m_look(look) {
  VisibleBottomLogo(FALSE);
}

BOOL CSelectTargetGroupDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  SetWindowText(CGlobalFunction::GetStringFromResource(m_look.caption));
  if (!m_header.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, m_look.headerId)) return TRUE;
  m_header.SetHeaderImageResource(11096, 11095, 11097);
  m_header.SetIconResource(11092, 11093, 18, 20);
  LOGFONTW lf;
  contacts::StockLogFont(lf, FW_BOLD);
  m_header.SetHeaderFont(lf);
  m_header.SetHeaderTitle(u"", -1);
  m_header.SetHeaderTextColor(RGB(0, 121, 198));

  m_tree.SubclassDlgItem(m_look.treeId, this);
  m_tree.Initialize(this);
  m_tree.SetDisableContextMenu();

  m_btnOK.SubclassDlgItem(IDOK, this);
  m_btnCancel.SubclassDlgItem(IDCANCEL, this);
  contacts::ButtonLook::Apply(m_btnOK, 395);
  contacts::ButtonLook::Apply(m_btnCancel, 180);

  AddTargets();
  if (m_look.disableWhenEmpty && m_tree.GetCount() == 0) m_tree.EnableWindow(FALSE);
  SetWindowPos(nullptr, 0, 0, 209, 323, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Layout();
  return TRUE;
}

void CSelectTargetGroupDlg::AddTarget(const WCHAR* pszName, int nId) {
  if (nId == m_nExceptId) return;
  m_tree.AddItem(nullptr, pszName, nId, 0xFFFFFFFF, m_look.icon);
}

void CSelectTargetGroupDlg::OnSize(UINT nType, int cx, int cy) {
  CBaseDialog::OnSize(nType, cx, cy);
  Layout();
}

void CSelectTargetGroupDlg::Layout() {
  if (!m_tree.GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  const int band = m_header.GetSafeHwnd() ? m_header.GetRightHeaderHeight() : 0;
  const CSize ok = contacts::ChildSize(m_btnOK);
  const CSize cancel = contacts::ChildSize(m_btnCancel);
  contacts::PlaceChild(m_header, 0, 5, rc.Width(), band);
  contacts::PlaceChild(m_tree, 1, band + 5, rc.Width() - 2, rc.Height() - ok.cy - band - 24);
  const int half = rc.Width() / 2;
  contacts::PlaceChild(m_btnOK, (half - ok.cx) / 2, rc.Height() - ok.cy - 4);
  contacts::PlaceChild(m_btnCancel, half + (half - cancel.cx) / 2, rc.Height() - cancel.cy - 4);
}

void CSelectTargetGroupDlg::OnPaint() {
  CPaintDC dc(this);
  Layout();
  CRect rc;
  GetClientRect(&rc);
  const int band = m_header.GetSafeHwnd() ? m_header.GetRightHeaderHeight() : 0;
  const CSize ok = contacts::ChildSize(m_btnOK);
  // The outline round the tree area.
  CPen pen(PS_SOLID, 1, RGB(181, 188, 194));
  CPen* old = dc.SelectObject(&pen);
  CBrush* oldBrush = (CBrush*)dc.SelectStockObject(NULL_BRUSH);
  dc.Rectangle(0, band + 5, rc.Width(), rc.Height() - ok.cy - 18);
  dc.SelectObject(oldBrush);
  dc.SelectObject(old);
}

LRESULT CSelectTargetGroupDlg::OnNotifyToParentTVNSelectChanged(WPARAM wParam, LPARAM lParam) {
  HTREEITEM item = reinterpret_cast<HTREEITEM>(lParam);
  if (item && m_tree.GetSafeHwnd()) {
    m_nSelectedId = (int)(LONG_PTR)wParam;
    CString name = m_tree.GetItemText(item);
    name.TrimRight(_T(' '));
    m_strSelectedName = name;
    if (m_header.GetSafeHwnd()) m_header.SetHeaderTitle(m_strSelectedName, (int)m_look.icon);
  } else {
    m_nSelectedId = -1;
    m_strSelectedName.Empty();
  }
  return 0;
}

void CSelectTargetGroupDlg::OnOK() {
  if (m_nSelectedId == -1) {
    RoutelayAdapter::MessageBoxWithTimer(this, CGlobalFunction::GetStringFromResource(m_look.askText),
                                         CGlobalFunction::GetStringFromResource(151), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  CBaseDialog::OnOK();
}

// ---- the contact group picker ----

CSelectPBGroupDlg::CSelectPBGroupDlg(CWnd* pOwner)
    : CSelectTargetGroupDlg(IDD, pOwner, Look{469, 5175, 20106, 7, 470, true}) {}

void CSelectPBGroupDlg::AddTargets() {
  const bool sim = m_eStorage == STORAGE_POSITION_USIM;
  if (m_pGroups) {
    for (POSITION pos = m_pGroups->GetHeadPosition(); pos;) {
      CPBGroupItem& g = m_pGroups->GetNext(pos);
      if (g.GetGroupStoragePosition() != m_eStorage) continue;
      const int index = g.GetGroupIndex();
      if (index == PB_GROUP_PC_UNASSIGNED || index == PB_GROUP_SIM_UNASSIGNED) continue;
      AddTarget(g.GetGroupName(), index + (sim ? PB_GROUP_SIM_ROOT : PB_GROUP_PC_ROOT));
    }
  }
  AddTarget(CGlobalFunction::GetStringFromResource(433), sim ? PB_GROUP_SIM_UNASSIGNED : PB_GROUP_PC_UNASSIGNED);
}

// ---- the message folder picker ----

CSelectMsgUserGroupDlg::CSelectMsgUserGroupDlg(CWnd* pOwner)
    : CSelectTargetGroupDlg(IDD, pOwner, Look{468, 5174, 20105, 6, 467, false}) {}

void CSelectMsgUserGroupDlg::AddTargets() {
  if (!m_pFolders) return;
  for (POSITION pos = m_pFolders->GetHeadPosition(); pos;) {
    CMsgGroupItem& f = m_pFolders->GetNext(pos);
    if (f.GetGroupIndex() == 0) continue;
    AddTarget(f.GetGroupName(), MSG_FOLDER_USER_BASE + f.GetGroupIndex());
  }
}
