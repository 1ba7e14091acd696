#include "ConflictItemDialog.h"

#include "ContactsDialogUtil.h"
#include "GlobalFunction.h"
#include "MessageTable.h"

IMPLEMENT_DYNAMIC(CConflictItemDialog, CDialog)

BEGIN_MESSAGE_MAP(CConflictItemDialog, CBaseDialog)
  ON_WM_PAINT()
  ON_WM_TIMER()
  ON_MESSAGE(WM_SYNC_ITEM_SELECT, &CConflictItemDialog::OnItemListSelect)
  ON_MESSAGE(WM_SYNC_ITEM_CHANGED, &CConflictItemDialog::OnItemListComboChanged)
END_MESSAGE_MAP()

namespace {

const COLORREF kLabelText = RGB(136, 136, 136);
const COLORREF kOutline = RGB(181, 188, 194);

CString Str(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

void Append(CPhoneBookItemList* pList, CPhoneBookItem& item) {
  if (pList) pList->AddTail(item);
}

}  // namespace

CConflictItemDialog::CConflictItemDialog(CWnd* pParent) : CBaseDialog(IDD, pParent) {
  contacts::StockLogFont(m_lfLabel);
  VisibleCloseSysBtn(FALSE);
  VisibleBottomLogo(FALSE);
}

CConflictItemDialog::~CConflictItemDialog() = default;

void CConflictItemDialog::SetConflictPBLists(_CUSTOM_SYNC_PARAM* pParam) {
  if (!pParam) return;
  m_pOLItemsToDelete = pParam->pOLItemsToDelete;
  m_pPCItemsToOutlook = pParam->pPCItemsToOutlook;
  m_pPCItemsToRemove = pParam->pPCItemsToRemove;
  m_pOLItemsToPC = pParam->pOLItemsToPC;
  m_pOLConflictItems = pParam->pOLConflictItems;
  m_pPCConflictItems = pParam->pPCConflictItems;
}

BOOL CConflictItemDialog::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  struct {
    CStaticEx& label;
    UINT id;
  } labels[] = {{m_stCount, IDC_COUNT_TEXT}, {m_stSecondHeading, IDC_PC_HEADING},
                {m_stFirstHeading, IDC_OUTLOOK_HEADING}};
  for (auto& l : labels) {
    l.label.SubclassDlgItem(l.id, this);
    l.label.SetColor(kLabelText, RGB(255, 255, 255));
    l.label.SetFont(m_lfLabel);
  }
  m_btnOK.SubclassDlgItem(IDOK, this);
  contacts::ButtonLook::Apply(m_btnOK, 395, IDB_BASEDLG_BUTTON_SMALL);

  m_grid.Create(CSyncCtrl::kClassName, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 35, 110, 135), this,
                IDC_CONFLICT_GRID);
  m_preview.Create(this, IDC_PREVIEW, CRect(10, 160, 110, 357));
  m_preview.ClearPBItems();

  SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Layout();
  InitConflictList();
  SetWindowText(Str(691));

  // The first conflict is made current once, here: doing it on every paint
  // threw away the user's row and opened a new editor each time.
  if (m_grid.GetSafeHwnd()) m_grid.Select(0, WM_SYNC_ITEM_SELECT, CPoint(-1, -1));
  return TRUE;
}

void CConflictItemDialog::MakeConflictColumn() {
  if (!m_grid.GetSafeHwnd()) return;
  m_grid.ResetColumn();
  CRect rc;
  GetClientRect(&rc);
  const int width = (rc.Width() - 20) / 2;
  CStringList choices;
  choices.AddTail(Str(IDS_OUTLOOK_WINS));
  choices.AddTail(Str(IDS_PC_WINS));
  m_grid.InsertColumn(0, Str(690), -1, width, HDF_CENTER, CSyncColumn::KIND_COMBO, &choices);
  m_grid.InsertColumn(1, Str(226), -1, width, HDF_CENTER, CSyncColumn::KIND_TEXT, nullptr);
}

void CConflictItemDialog::InitConflictList() {
  if (!m_grid.GetSafeHwnd()) return;
  MakeConflictColumn();
  for (int row = m_grid.GetRowCount() - 1; row >= 0; --row) m_grid.DeleteRow(row, false);
  m_grid.ClearSelect();
  if (m_pOLConflictItems) {
    const CString choice = Str(IDS_OUTLOOK_WINS);
    int index = 0;
    for (POSITION pos = m_pOLConflictItems->GetHeadPosition(); pos; ++index) {
      CPhoneBookItem& outlook = m_pOLConflictItems->GetNext(pos);
      CSyncCtrlItem cells[2] = {CSyncCtrlItem(static_cast<const WCHAR*>(choice)), CSyncCtrlItem(outlook.GetName())};
      const int row = m_grid.AddRowItems(cells, 2, true);
      m_grid.SetRowItemData(row, static_cast<DWORD>(index));
    }
  }
  CString count;
  count.Format(Str(692), m_grid.GetRowCount());
  m_stCount.SetString(count);
}

bool CConflictItemDialog::PairAt(int nIndex, CPhoneBookItem*& pOutlook, CPhoneBookItem*& pPC) const {
  if (nIndex < 0 || !m_pOLConflictItems || !m_pPCConflictItems) return false;
  POSITION a = m_pOLConflictItems->FindIndex(nIndex);
  POSITION b = m_pPCConflictItems->FindIndex(nIndex);
  if (!a || !b) return false;
  pOutlook = &m_pOLConflictItems->GetAt(a);
  pPC = &m_pPCConflictItems->GetAt(b);
  return true;
}

LRESULT CConflictItemDialog::OnItemListSelect(WPARAM wParam, LPARAM) {
  const int row = static_cast<int>(wParam);
  CPhoneBookItem *outlook = nullptr, *pc = nullptr;
  if (row >= 0 && row < m_grid.GetRowCount() &&
      PairAt(static_cast<int>(m_grid.GetRowItemData(row)), outlook, pc)) {
    m_preview.ShowPBItemPair(*outlook, *pc);
  } else {
    m_preview.ClearPBItems();
  }
  return 0;
}

LRESULT CConflictItemDialog::OnItemListComboChanged(WPARAM wParam, LPARAM lParam) {
  const auto* item = reinterpret_cast<const LVITEMW*>(lParam);
  const int row = item ? item->iItem : static_cast<int>(wParam);
  return row >= 0 ? 1 : 0;
}

void CConflictItemDialog::OnOK() {
  // An open drop-down commits its choice when it loses the focus.
  if (m_grid.GetActiveComboEditor()) m_grid.SetFocus();
  const CString outlookWins = Str(IDS_OUTLOOK_WINS);
  for (int row = 0; row < m_grid.GetRowCount(); ++row) {
    CPhoneBookItem *outlook = nullptr, *pc = nullptr;
    if (!PairAt(static_cast<int>(m_grid.GetRowItemData(row)), outlook, pc)) continue;
    CSyncCtrlItem* choice = m_grid.GetCtrlItem(row, 0);
    if (choice && choice->m_strText.CompareNoCase(outlookWins) == 0) {
      Append(m_pPCItemsToRemove, *pc);
      Append(m_pOLItemsToPC, *outlook);
    } else {
      Append(m_pOLItemsToDelete, *outlook);
      Append(m_pPCItemsToOutlook, *pc);
    }
  }
  CBaseDialog::OnOK();
}

void CConflictItemDialog::Layout() {
  if (!m_grid.GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  const int w = rc.Width();
  contacts::PlaceChild(m_grid, 10, 35, w - 20, 100);
  contacts::PlaceChild(m_stFirstHeading, 155, 140, 115, 20);
  contacts::PlaceChild(m_stSecondHeading, 275, 140, 115, 20);
  contacts::PlaceChild(m_preview, 10, 160, w - 20, 197);
  contacts::PlaceChild(m_stCount, 20, 10, w - 20, 20);
  const CSize ok = contacts::ChildSize(m_btnOK);
  contacts::PlaceChild(m_btnOK, (w - ok.cx) / 2, rc.Height() - 6 - ok.cy);
}

void CConflictItemDialog::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  RoundPaint(&dc, rc, FALSE);
  Layout();
  CPen pen(PS_SOLID, 1, kOutline);
  CPen* old = dc.SelectObject(&pen);
  CBrush* oldBrush = static_cast<CBrush*>(dc.SelectStockObject(NULL_BRUSH));
  dc.Rectangle(9, 34, rc.Width() - 10 + 1, 135 + 1);
  dc.SelectObject(oldBrush);
  dc.SelectObject(old);
}

void CConflictItemDialog::OnTimer(UINT_PTR nIDEvent) { CBaseDialog::OnTimer(nIDEvent); }
