#include "PBSelectDlg.h"

#include "ContactsDialogUtil.h"
#include "GlobalFunction.h"
#include "MessageTable.h"

IMPLEMENT_DYNAMIC(CPBSelectDlg, CDialog)

BEGIN_MESSAGE_MAP(CPBSelectDlg, CBaseDialog)
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_CBN_SELCHANGE(CPBSelectDlg::IDC_STORAGE_COMBO, &CPBSelectDlg::OnComboGroupChanged)
  ON_BN_CLICKED(CPBSelectDlg::IDC_SEARCH_BTN, &CPBSelectDlg::OnSearchBtnClicked)
  ON_NOTIFY(NM_DBLCLK, CPBSelectDlg::IDC_PB_LIST, &CPBSelectDlg::OnDBClickFromPBItemList)
  ON_MESSAGE(WM_LIST_ITEM_CHANGED, &CPBSelectDlg::OnListItemChanged)
END_MESSAGE_MAP()

namespace {

// The first number a contact has, in the order mobile, work, home, other, fax.
CString FirstNumber(const CPhoneBookItem& c) {
  LPCTSTR numbers[] = {c.GetCellPhoneNumber(), c.GetOfficeNumber(), c.GetHomeNumber(), c.GetETCNumber(),
                       c.GetFaxNumber()};
  for (LPCTSTR n : numbers)
    if (n && *n) return n;
  return CString();
}

bool Contains(const CString& text, const CString& keyword) { return text.Find(keyword) >= 0; }

bool Matches(const CPhoneBookItem& c, const CString& lowerKeyword) {
  CString name(c.GetName()), memo(c.GetMemo()), mail(c.GetEmail());
  name.MakeLower();
  memo.MakeLower();
  mail.MakeLower();
  return Contains(name, lowerKeyword) || Contains(c.GetCellPhoneNumber(), lowerKeyword) ||
         Contains(c.GetHomeNumber(), lowerKeyword) || Contains(c.GetOfficeNumber(), lowerKeyword) ||
         Contains(c.GetFaxNumber(), lowerKeyword) || Contains(c.GetETCNumber(), lowerKeyword) ||
         Contains(memo, lowerKeyword) || Contains(mail, lowerKeyword);
}

bool OfKind(const CPhoneBookItem& c, int nKind) {
  switch (nKind) {
    case CPBSelectDlg::kAll: return true;
    case CPBSelectDlg::kPC: return c.GetStoragePosition() == STORAGE_POSITION_PC;
    case CPBSelectDlg::kSIM: return c.GetStoragePosition() == STORAGE_POSITION_USIM;
    default: return false;
  }
}

}  // namespace

CPBSelectDlg::CPBSelectDlg(CWnd* pTarget) : CBaseDialog(IDD, pTarget), m_pTarget(pTarget) {
  VisibleBottomLogo(FALSE);
}

CPBSelectDlg::~CPBSelectDlg() = default;

BOOL CPBSelectDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  LOGFONTW lf;
  contacts::StockLogFont(lf);
  m_font.CreateFontIndirect(&lf);

  SetWindowText(CGlobalFunction::GetStringFromResource(134));
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  if (m_rcParent.left == 0) flags |= SWP_NOMOVE;
  SetWindowPos(nullptr, m_rcParent.left + 257, m_rcParent.top + 20, 252, 400, flags);

  m_list.SubclassDlgItem(IDC_PB_LIST, this);
  m_comboStorage.SubclassDlgItem(IDC_STORAGE_COMBO, this);
  m_editKeyword.SubclassDlgItem(IDC_KEYWORD, this);
  m_btnOK.SubclassDlgItem(IDOK, this);
  m_btnCancel.SubclassDlgItem(IDCANCEL, this);
  m_btnSearch.SubclassDlgItem(IDC_SEARCH_BTN, this);

  _COLUMN_CONTENTS columns[2];
  columns[0].nColumn = 0;
  columns[0].strHeading = CGlobalFunction::GetStringFromResource(226);
  columns[0].nFormat = LVCFMT_LEFT;
  columns[0].nWidth = 100;
  columns[0].crMask = RGB(0, 255, 0);
  columns[1].nColumn = 1;
  columns[1].strHeading = CGlobalFunction::GetStringFromResource(227);
  columns[1].nFormat = LVCFMT_LEFT;
  columns[1].nWidth = 150;
  columns[1].crMask = RGB(0, 255, 0);
  if (m_bSingleSelection) m_list.SetSingleSelectionOnly();
  m_list.Initialize(columns, 2, 11194, 11193, 18, 22, 2);

  m_comboStorage.SetFont(&m_font);
  m_comboStorage.SetDroppedWidth(140);
  m_comboStorage.AddString(CGlobalFunction::GetStringFromResource(401));
  m_comboStorage.AddString(CGlobalFunction::GetStringFromResource(402));
  m_comboStorage.AddString(CGlobalFunction::GetStringFromResource(403));
  m_comboStorage.SetCurSel(0);
  m_editKeyword.SetFont(&m_font);

  m_btnSearch.DisableModeCanBeDescribed();
  m_btnSearch.LoadBitmapW(11083, RGB(255, 0, 255));
  contacts::ButtonLook::Apply(m_btnOK, 395);
  contacts::ButtonLook::Apply(m_btnCancel, 160);

  OnComboGroupChanged();
  EnableControls();
  Layout();
  return TRUE;
}

void CPBSelectDlg::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  RoundPaint(&dc, rc, FALSE);
  Layout();
}

void CPBSelectDlg::OnSize(UINT nType, int cx, int cy) {
  CBaseDialog::OnSize(nType, cx, cy);
  Layout();
}

void CPBSelectDlg::Layout() {
  if (!m_list.GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  const CSize search = contacts::ChildSize(m_btnSearch);
  const CSize ok = contacts::ChildSize(m_btnOK);
  const CSize cancel = contacts::ChildSize(m_btnCancel);
  contacts::PlaceChild(m_comboStorage, 12, 15, 90);
  contacts::PlaceChild(m_editKeyword, 107, 17, 80, 17);
  contacts::PlaceChild(m_btnSearch, 192, 13);
  contacts::PlaceChild(m_list, 12, 40, rc.Width() - 24, rc.Height() - search.cy - ok.cy - 35);
  const int half = rc.Width() / 2;
  contacts::PlaceChild(m_btnOK, (half - ok.cx) / 2, rc.Height() - ok.cy - 5);
  contacts::PlaceChild(m_btnCancel, half + (half - cancel.cx) / 2, rc.Height() - cancel.cy - 5);
}

int CPBSelectDlg::StorageKindOfCombo(int nOther) const {
  int sel = m_comboStorage.GetCurSel();
  if (sel < 0) return nOther;
  CString text;
  m_comboStorage.GetLBText(sel, text);
  if (text == CGlobalFunction::GetStringFromResource(401)) return kAll;
  if (text == CGlobalFunction::GetStringFromResource(402)) return kPC;
  if (text == CGlobalFunction::GetStringFromResource(403)) return kSIM;
  return nOther < 0 ? sel : nOther;
}

void CPBSelectDlg::OnComboGroupChanged() { RefreshCurrentList(StorageKindOfCombo(-1)); }

void CPBSelectDlg::FillRows() {
  m_currentPtrs.RemoveAll();
  m_list.DeleteAllItems();
  m_list.SetRedraw(FALSE);
  int row = 0;
  for (POSITION pos = m_current.GetHeadPosition(); pos;) {
    CPhoneBookItem& c = m_current.GetNext(pos);
    m_currentPtrs.AddTail(&c);
    UINT image = c.GetStoragePosition() == STORAGE_POSITION_USIM ? 1 : 0;
    m_list.InsertListCtrlItem(row, 0, c.GetName(), image);
    CString number = FirstNumber(c);
    CString shown = _T(" ");
    if (!number.IsEmpty()) shown += CGlobalFunction::InsertHypenInTheNumber(number);
    m_list.InsertListCtrlItem(row, 1, shown, 0xFFFFFFFF);
    m_list.SetItemData(row, (DWORD_PTR)row);
    ++row;
  }
  m_list.SetCurrentPBItemList(&m_currentPtrs);
  m_list.SetRedraw(TRUE);
  m_list.Invalidate();
}

void CPBSelectDlg::RefreshCurrentList(int nKind) {
  m_current.RemoveAll();
  if (m_pAllContacts) {
    for (POSITION pos = m_pAllContacts->GetHeadPosition(); pos;) {
      CPhoneBookItem& c = m_pAllContacts->GetNext(pos);
      if (OfKind(c, nKind)) m_current.AddTail(c);
    }
  }
  if (m_editKeyword.GetSafeHwnd()) m_editKeyword.SetWindowText(_T(""));
  if (m_list.GetSafeHwnd()) FillRows();
  if (m_btnOK.GetSafeHwnd()) m_btnOK.EnableWindow(FALSE);
}

void CPBSelectDlg::SearchKeyword(CString strKeyword) {
  CString bare(strKeyword);
  bare.Remove(_T(' '));
  if (bare.IsEmpty()) return;
  CString keyword(strKeyword);
  keyword.MakeLower();
  int kind = StorageKindOfCombo(kAll);
  if (kind != kPC && kind != kSIM) kind = kAll;
  CList<CPhoneBookItem, CPhoneBookItem&> found;
  if (m_pAllContacts) {
    for (POSITION pos = m_pAllContacts->GetHeadPosition(); pos;) {
      CPhoneBookItem& c = m_pAllContacts->GetNext(pos);
      if (OfKind(c, kind) && Matches(c, keyword)) found.AddTail(c);
    }
  }
  if (found.IsEmpty()) {
    contacts::Refuse(this, 273);
    return;
  }
  m_current.RemoveAll();
  m_current.AddTail(&found);
  FillRows();
  EnableControls();
}

void CPBSelectDlg::OnSearchBtnClicked() {
  CString keyword;
  m_editKeyword.GetWindowText(keyword);
  CString bare(keyword);
  bare.Remove(_T(' '));
  if (bare.IsEmpty()) {
    contacts::Refuse(this, 272);
    return;
  }
  SearchKeyword(keyword);
  m_editKeyword.SetFocus();
}

BOOL CPBSelectDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && m_editKeyword.GetSafeHwnd() &&
      pMsg->hwnd == m_editKeyword.GetSafeHwnd()) {
    CString keyword;
    m_editKeyword.GetWindowText(keyword);
    if (keyword.IsEmpty()) contacts::Refuse(this, 272);
    else SearchKeyword(keyword);
    m_editKeyword.SetFocus();
    return TRUE;
  }
  return CBaseDialog::PreTranslateMessage(pMsg);
}

void CPBSelectDlg::GetCurrentSelectedPBItem(CList<CPhoneBookItem, CPhoneBookItem&>& out) {
  out.RemoveAll();
  if (!m_list.GetSafeHwnd()) return;
  for (POSITION sel = m_list.GetFirstSelectedItemPosition(); sel;) {
    int row = m_list.GetNextSelectedItem(sel);
    LONG_PTR data = (LONG_PTR)m_list.GetItemData(row);
    if (data < 0 || data >= (LONG_PTR)m_current.GetCount()) continue;
    POSITION pos = m_current.FindIndex((INT_PTR)data);
    if (pos) out.AddTail(m_current.GetAt(pos));
  }
}

void CPBSelectDlg::GetCurrentSelectedNumberItem(CStringList& out) {
  out.RemoveAll();
  if (!m_list.GetSafeHwnd()) return;
  for (POSITION sel = m_list.GetFirstSelectedItemPosition(); sel;) {
    int row = m_list.GetNextSelectedItem(sel);
    CString number = m_list.GetItemText(row, 1);
    number.Remove(_T(' '));
    out.AddTail(number);
  }
}

void CPBSelectDlg::EnableControls() {
  if (m_btnOK.GetSafeHwnd()) m_btnOK.EnableWindow(m_list.GetSafeHwnd() && m_list.GetSelectedCount() > 0);
}

LRESULT CPBSelectDlg::OnListItemChanged(WPARAM, LPARAM) {
  EnableControls();
  return 0;
}

LRESULT CPBSelectDlg::SendChoice() {
  CList<CPhoneBookItem, CPhoneBookItem&> chosen;
  CStringList numbers;
  GetCurrentSelectedPBItem(chosen);
  GetCurrentSelectedNumberItem(numbers);
  if (!m_pTarget || !::IsWindow(m_pTarget->GetSafeHwnd())) return -1;
  return m_pTarget->SendMessage(WM_FILL_RECEIVER_NUMBER, (WPARAM)&chosen, (LPARAM)&numbers);
}

void CPBSelectDlg::OnOK() {
  if (m_list.GetSelectedCount() == 0) return;
  if (SendChoice() == 0) CBaseDialog::OnOK();
}

void CPBSelectDlg::OnDBClickFromPBItemList(NMHDR*, LRESULT* pResult) {
  if (pResult) *pResult = 0;
  if (m_list.GetSelectedCount() == 0) return;
  SendChoice();
  if (m_bSingleSelection) CBaseDialog::OnOK();
}
