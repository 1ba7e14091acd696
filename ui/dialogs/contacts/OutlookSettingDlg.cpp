/*
 * Lets the user build the list of folder paths and keeps it twice: as the rows of m_list, which
 * are what gets written, and in m_chosen, from which the rows are rebuilt after a removal. Opening
 * fills the tree first and the list second, because the list relies on what the tree found out
 * about the service in m_bServiceDown. Tree levels are loaded as they are opened. Adding and
 * removing change both copies and enable Apply, and WriteChoice stores the rows for OK, Apply and
 * the check at open.
 */
#include "OutlookSettingDlg.h"

#include <tav/outlook.h>

#include "ContactsDialogUtil.h"
#include "GlobalFunction.h"
#include "OLUtil.h"
#include "RoutelayAdapter.h"

namespace {

constexpr UINT kTitle = 636, kFolderLabel = 633, kChosenLabel = 634, kNote = 635, kAdd = 631, kRemove = 632,
               kApply = 280, kOK = 395, kCancel = 180, kName = 226, kCaption = 151, kApplied = 670,
               kWriteFailed = 6410, kServiceDown = 6411;
// One bitmap strip serves both the tree and the list, so an image index such as kContactImage
// means the same picture in either.
constexpr UINT kFolderBitmap = 11289, kFolderMask = 11290;
constexpr COLORREF kLabelColour = RGB(0, 121, 198);
constexpr UINT kExclamation = 48;  // MB_OK | MB_ICONEXCLAMATION

CString Str(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

// WriteChoice compares the current names with these three; when all are unchanged it leaves the
// writing to COLUtil::WriteSyncFolders.
const TCHAR* const kDefaultSection = _T("CONFIG");
const TCHAR* const kDefaultCountKey = _T("OL_CNT");
const TCHAR* const kDefaultPrefix = _T("OL_SYNC");

}  // namespace

IMPLEMENT_DYNAMIC(COutlookSettingDlg, CDialog)

BEGIN_MESSAGE_MAP(COutlookSettingDlg, CBaseDialog)
  ON_WM_PAINT()
  ON_BN_CLICKED(IDC_OL_APPLY, &COutlookSettingDlg::OnAdapt)
  ON_BN_CLICKED(IDC_OL_ADD, &COutlookSettingDlg::OnRegister)
  ON_BN_CLICKED(IDC_OL_REMOVE, &COutlookSettingDlg::OnDelete)
  ON_NOTIFY(TVN_SELCHANGED, IDC_OL_FOLDER_TREE, &COutlookSettingDlg::OnSelchangedSelectedOutlookFolder)
  ON_NOTIFY(NM_DBLCLK, IDC_OL_FOLDER_TREE, &COutlookSettingDlg::OnDblclkSelectedOutlookFolder)
  ON_NOTIFY(TVN_ITEMEXPANDING, IDC_OL_FOLDER_TREE, &COutlookSettingDlg::OnTvnItemexpandingOutlookFolder)
END_MESSAGE_MAP()

COutlookSettingDlg::COutlookSettingDlg(CWnd* pParent)
    : CBaseDialog(IDD, pParent),
      m_strSection(kDefaultSection),
      m_strCountKey(kDefaultCountKey),
      m_strKeyPrefix(kDefaultPrefix),
      m_chosen(10),
      m_pParent(pParent) {
  VisibleBottomLogo(FALSE);
}

COutlookSettingDlg::~COutlookSettingDlg() = default;

// Call this before the dialog opens: InitListData reads with these names during OnInitDialog, so a
// later call would change only where the rows are written. The prefix gets a running number from
// 0, as in "OL_SYNC0".
void COutlookSettingDlg::SetSectionAndKey(const CString& section, const CString& countKey, const CString& prefix) {
  m_strSection = section;
  m_strCountKey = countKey;
  m_strKeyPrefix = prefix;
}

// Reads m_chosen and not the list control, so it still works after the window is gone.
std::vector<CString> COutlookSettingDlg::GetChosenPaths() const {
  std::vector<CString> out;
  for (POSITION pos = m_chosen.GetHeadPosition(); pos;) out.push_back(m_chosen.GetNext(pos));
  return out;
}

BOOL COutlookSettingDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  SetWindowText(Str(kTitle));
  SetWindowPos(nullptr, 0, 0, 446, 254, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

  // The tables hold references to the member controls, so the loops subclass the members
  // themselves and not copies.
  struct Label {
    CStaticEx& label;
    UINT id, text;
    _ALIGN_POS align;
  } labels[] = {{m_folderLabel, IDC_OL_FOLDER_LABEL, kFolderLabel, ALIGN_POS_LEFT},
                {m_chosenLabel, IDC_OL_CHOSEN_LABEL, kChosenLabel, ALIGN_POS_LEFT},
                {m_note, IDC_OL_NOTE, kNote, ALIGN_POS_MULTILINE}};
  for (Label& l : labels) {
    l.label.SubclassDlgItem(l.id, this);
    l.label.SetColor(kLabelColour, RGB(255, 255, 255));
    l.label.SetString(Str(l.text), l.align);
  }
  struct Button {
    CHoverButtonString& button;
    UINT id, text;
  } buttons[] = {{m_btnApply, IDC_OL_APPLY, kApply},
                 {m_btnOK, IDOK, kOK},
                 {m_btnCancel, IDCANCEL, kCancel},
                 {m_btnAdd, IDC_OL_ADD, kAdd},
                 {m_btnRemove, IDC_OL_REMOVE, kRemove}};
  for (Button& b : buttons) {
    b.button.SubclassDlgItem(b.id, this);
    contacts::ButtonLook::Apply(b.button, b.text, IDB_BASEDLG_BUTTON);
  }
  // Add waits for a contact folder to be selected and Apply for a change. InitListData sets Remove
  // again once the rows are known.
  m_btnAdd.EnableWindow(FALSE);
  m_btnRemove.EnableWindow(FALSE);
  m_btnApply.EnableWindow(FALSE);

  // Both controls must be attached before the Init calls below, which send messages to them.
  m_tree.SubclassDlgItem(IDC_OL_FOLDER_TREE, this);
  m_list.SubclassDlgItem(IDC_OL_CHOSEN_LIST, this);
  InitTreeCtrl();

  InitListCtrl();
  // Must run before InitListData: it sets m_bServiceDown, which spares the list a second attempt
  // to connect.
  InitTreeData();
  InitListData();
  m_tree.Invalidate();
  UpdateControls();
  return TRUE;
}

void COutlookSettingDlg::InitTreeCtrl() {
  // White is the transparent colour of the 16-pixel images. The tree does not take ownership of
  // the image list, so it is a member that lives as long as the dialog.
  if (!m_folderImages.GetSafeHandle()) m_folderImages.Create(kFolderBitmap, 16, 1, RGB(255, 255, 255));
  m_tree.SetImageList(&m_folderImages, TVSIL_NORMAL);
  // The dialogs' own small face, so account names fit the narrow tree.
  if (!m_treeFont.GetSafeHandle()) {
    LOGFONTW lf;
    contacts::StockLogFont(lf);
    m_treeFont.CreateFontIndirect(&lf);
  }
  // The control keeps just the font handle, so the font has to be a member too.
  m_tree.SetFont(&m_treeFont);
}

void COutlookSettingDlg::InitListCtrl() {
  _COLUMN_CONTENTS col;
  col.nColumn = 0;
  col.strHeading = Str(kName);
  col.nFormat = LVCFMT_LEFT;
  col.nWidth = 190;
  m_list.Initialize(&col, 1, kFolderBitmap, kFolderMask, 16, 20, 6);
}

// Both the tree and the list can find the service down. The flag is set before the box opens, so
// the user is told once per dialog object.
void COutlookSettingDlg::TellServiceDown() {
  if (m_bServiceDownTold) return;
  m_bServiceDownTold = true;
  RoutelayAdapter::MessageBoxWithTimer(this, Str(kServiceDown), Str(kCaption), kExclamation);
}

void COutlookSettingDlg::InitTreeData() {
  CWaitCursor wait;
  // One probe first: without the service the tree stays empty and the user
  // hears it once, in the dialog's own words.
  std::string why;
  // The object returned here is dropped at once; what counts is whether it could be created.
  if (!outlook::Application::Create(&why)) {
    m_bServiceDown = true;
    OutputDebugStringW(CString(u"folder settings: the address-book service is unavailable: ") + CString(why.c_str()) +
                       u"\n");
    TellServiceDown();
    return;
  }
  COLUtil::InitFolder(m_tree, true);
  for (HTREEITEM h = m_tree.GetRootItem(); h; h = m_tree.GetNextSiblingItem(h)) {
    // Loads the first level directly instead of relying on the expand notification. Should that
    // arrive as well, AddChildItem finds no placeholder and does nothing.
    AddChildItem(h);
    m_tree.Expand(h, TVE_EXPAND);
  }
}

void COutlookSettingDlg::AddChildItem(HTREEITEM hItem) {
  if (!hItem) return;
  HTREEITEM child = m_tree.GetChildItem(hItem);
  // No child means no subfolders, and a first child with another text means they are loaded
  // already; both cases end here.
  if (!child || m_tree.GetItemText(child) != COLUtil::kFolderPlaceholder) return;
  m_tree.DeleteItem(child);
  if (m_tree.GetChildItem(hItem)) return;
  CWaitCursor wait;
  // The path is put together from the item's texts up to the top, joined by "=>", so the texts in
  // the tree must stay the exact folder names. Passing kContactImage as the type inserts contact
  // folders only.
  COLUtil::SubFolders(m_tree, COLUtil::GetListString(m_tree, hItem), hItem, kContactImage);
}

BOOL COutlookSettingDlg::CreateINIFileUTF16_LE() {
  // A file of another section gets its section line from the first write.
  if (m_strSection != kDefaultSection) return TRUE;
  return COLUtil::CreateINIFileUTF16_LE(m_strFilePath);
}

void COutlookSettingDlg::InitListData() {
  m_strFilePath = COLUtil::GetStateFilePath();
  CreateINIFileUTF16_LE();
  // A missing or non-numeric count becomes 0, and then no key is read. With a count of 2 the loop
  // reads the numbers 0 and 1; a missing key gives an empty path.
  int count = _ttoi(COLUtil::ReadProfileString(m_strFilePath, m_strSection, m_strCountKey, _T("0")));
  // Owner only: the folder list is nobody else's to change.
  CGlobalFunction::ChangeFileSecurity(m_strFilePath);

  std::vector<CString> stored;
  for (int i = 0; i < count; ++i) {
    CString key;
    key.Format(_T("%s%d"), (LPCTSTR)m_strKeyPrefix, i);
    stored.push_back(COLUtil::ReadProfileString(m_strFilePath, m_strSection, key, _T("")));
  }

  // Every folder is checked over one connection. A folder that is not found
  // counts as gone only while the service still answers: a service that
  // cannot be reached, or stops answering, proves nothing about the folders.
  std::vector<CString> valid;
  std::shared_ptr<outlook::Application> app;
  std::shared_ptr<outlook::NameSpace> ns;
  if (!m_bServiceDown) {
    app = outlook::Application::Create();
    try {
      // A null application and a failed logon both leave ns null, which is taken as the service
      // being down.
      if (app) {
        ns = app->GetNamespace(u"MAPI");
        ns->Logon();
      }
    } catch (const outlook::Error&) {
      ns = nullptr;
    }
    if (!ns) m_bServiceDown = true;
  }
  if (!m_bServiceDown) {
    for (const CString& path : stored) {
      if (COLUtil::GetFolder(path, *ns)) {
        valid.push_back(path);
        continue;
      }
      try {
        // The result is not needed. GetFolder returns null for a missing folder and for a failed
        // walk alike, and this call tells them apart: it throws when the service has stopped
        // answering.
        ns->Folders();
      } catch (const outlook::Error&) {
        m_bServiceDown = true;
        // The partly filled valid list is not used after this, since the branch below then shows
        // all the stored paths.
        break;
      }
    }
    try {
      // The answers are already collected, so a failing logoff changes nothing.
      ns->Logoff();
    } catch (const outlook::Error&) {
    }
  }

  if (m_bServiceDown) {
    TellServiceDown();
    for (const CString& path : stored)
      if (!path.IsEmpty()) AppendRow(path);
  } else {
    for (const CString& path : valid) AppendRow(path);
    // Storing right away drops the vanished folders and closes the gaps in the numbering: of paths
    // 0, 1 and 2 with 1 gone, the old 2 is stored as 1 and the count becomes 2. Cancel does not
    // bring the dropped path back.
    if (!WriteChoice()) OutputDebugStringW(CString(u"folder settings: could not rewrite ") + m_strFilePath + u"\n");
  }
  m_btnRemove.EnableWindow(m_list.GetItemCount() > 0);
}

// Add a path through this method so that the row and the m_chosen entry stay in step; OnDelete
// looks rows up in m_chosen by their text.
void COutlookSettingDlg::AppendRow(const CString& path) {
  m_list.InsertListCtrlItem((UINT)m_list.GetItemCount(), 0, path, kContactImage);
  m_chosen.AddTail(CString(path));
}

BOOL COutlookSettingDlg::WriteChoice() {
  CWaitCursor wait;
  std::vector<CString> rows;
  for (int i = 0; i < m_list.GetItemCount(); ++i) rows.push_back(m_list.GetItemText(i, 0));
  if (m_strSection == kDefaultSection && m_strCountKey == kDefaultCountKey && m_strKeyPrefix == kDefaultPrefix)
    return COLUtil::WriteSyncFolders(m_strFilePath, rows);
  CString count;
  count.Format(_T("%d"), (int)rows.size());
  if (!COLUtil::WriteProfileString(m_strFilePath, m_strSection, m_strCountKey, count)) return FALSE;
  // When the list has shrunk, keys from the count upwards may remain in the section. They do no
  // harm, because InitListData stops at the count.
  for (size_t i = 0; i < rows.size(); ++i) {
    CString key;
    key.Format(_T("%s%d"), (LPCTSTR)m_strKeyPrefix, (int)i);
    if (!COLUtil::WriteProfileString(m_strFilePath, m_strSection, key, rows[i])) return FALSE;
  }
  return TRUE;
}

void COutlookSettingDlg::OnOK() {
  if (!WriteChoice()) {
    // The choice stays on screen: the user may try again or cancel.
    RoutelayAdapter::MessageBoxWithTimer(this, Str(kWriteFailed), Str(kCaption), kExclamation);
    return;
  }
  m_btnApply.EnableWindow(FALSE);
  CBaseDialog::OnOK();
}

void COutlookSettingDlg::OnAdapt() {
  if (!WriteChoice()) {
    RoutelayAdapter::MessageBoxWithTimer(this, Str(kWriteFailed), Str(kCaption), kExclamation);
    return;
  }
  RoutelayAdapter::MessageBoxWithTimer(this, Str(kApplied), Str(kCaption), kExclamation);
  m_btnApply.EnableWindow(FALSE);
}

// Discards changes made since the last write; what Apply or the check at open has stored stays in
// the file.
void COutlookSettingDlg::OnCancel() { CBaseDialog::OnCancel(); }

int COutlookSettingDlg::IsInserted(const CString& path) {
  // The comparison is case-sensitive, so paths that differ in case count as two folders.
  for (int i = 0; i < m_list.GetItemCount(); ++i)
    if (m_list.GetItemText(i, 0) == path) return 1;
  return 0;
}

bool COutlookSettingDlg::IsContactItem(HTREEITEM hItem) {
  int image = -1, selected = -1;
  return hItem && m_tree.GetItemImage(hItem, image, selected) && image == kContactImage;
}

BOOL COutlookSettingDlg::IsContact() { return IsContactItem(m_tree.GetSelectedItem()) ? TRUE : FALSE; }

void COutlookSettingDlg::RefreshAdd(HTREEITEM hItem) {
  // With no item, IsContactItem is false and the path is not asked for.
  m_btnAdd.EnableWindow(IsContactItem(hItem) && !IsInserted(COLUtil::GetListString(m_tree, hItem)));
}

void COutlookSettingDlg::OnRegister() {
  HTREEITEM h = m_tree.GetSelectedItem();
  // Only a contact folder can take part; a store or another folder type
  // would be skipped by every run.
  if (IsContactItem(h)) {
    CString path = COLUtil::GetListString(m_tree, h);
    // Needed although Add is disabled for a listed folder, because a double click comes here
    // without going through the button.
    if (!IsInserted(path)) {
      AppendRow(path);
      m_btnApply.EnableWindow(TRUE);
    }
  }
  RefreshAdd(h);
  m_btnRemove.EnableWindow(m_list.GetItemCount() > 0);
}

void COutlookSettingDlg::OnDelete() {
  // No row is deleted inside this loop, so the row numbers of the selection stay valid. The rows
  // are rebuilt from m_chosen afterwards.
  for (POSITION sel = m_list.GetFirstSelectedItemPosition(); sel;) {
    int row = m_list.GetNextSelectedItem(sel);
    POSITION found = m_chosen.Find(m_list.GetItemText(row, 0));
    if (found) {
      m_chosen.RemoveAt(found);
      m_btnApply.EnableWindow(TRUE);
    }
  }
  m_list.DeleteAllItems();
  UINT row = 0;
  for (POSITION pos = m_chosen.GetHeadPosition(); pos; ++row)
    m_list.InsertListCtrlItem(row, 0, m_chosen.GetNext(pos), kContactImage);
  // The folder selected in the tree may just have left the list and can then be added again.
  RefreshAdd(m_tree.GetSelectedItem());
  m_btnRemove.EnableWindow(m_list.GetItemCount() > 0);
  m_btnApply.EnableWindow(TRUE);
}

void COutlookSettingDlg::OnSelchangedSelectedOutlookFolder(NMHDR* pNMHDR, LRESULT* pResult) {
  auto* tv = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
  RefreshAdd(tv ? tv->itemNew.hItem : nullptr);
  if (pResult) *pResult = 0;
}

void COutlookSettingDlg::OnDblclkSelectedOutlookFolder(NMHDR*, LRESULT* pResult) {
  if (IsContact()) OnRegister();
  if (pResult) *pResult = 0;
}

void COutlookSettingDlg::OnTvnItemexpandingOutlookFolder(NMHDR* pNMHDR, LRESULT* pResult) {
  auto* tv = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
  // The notification comes before the node opens, so the real subfolders are in place when it
  // does. Collapsing loads nothing.
  if (tv && tv->action == TVE_EXPAND) AddChildItem(tv->itemNew.hItem);
  // Zero lets the expansion go ahead; any other value would block it.
  if (pResult) *pResult = 0;
}

void COutlookSettingDlg::UpdateControls() {
  if (!m_tree.GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  contacts::PlaceChild(m_folderLabel, 15, 15, 150, 20);
  contacts::PlaceChild(m_tree, 15, 47, 150, 80);
  contacts::PlaceChild(m_note, 15, 137, rc.Width() - 30, 45);
  contacts::PlaceChild(m_chosenLabel, rc.right - 165, 15, 150, 20);
  contacts::PlaceChild(m_list, rc.right - 165, 47, 150, 80);
  const CSize add = contacts::ChildSize(m_btnAdd);
  contacts::PlaceChild(m_btnAdd, 172, 55);
  // Remove sits 10 below Add: with a height of 20, Add covers 55 to 75 and Remove starts at 85.
  contacts::PlaceChild(m_btnRemove, 172, 65 + add.cy);
  const CSize cancel = contacts::ChildSize(m_btnCancel);
  const CSize ok = contacts::ChildSize(m_btnOK);
  const CSize apply = contacts::ChildSize(m_btnApply);
  // The bottom row is laid out from the right with gaps of 5. In a client area 440 wide with
  // buttons of 70, Cancel starts at 365, OK at 290 and Apply at 215.
  const int cancelX = rc.right - cancel.cx - 5;
  const int okX = cancelX - 5 - ok.cx;
  contacts::PlaceChild(m_btnCancel, cancelX, rc.bottom - cancel.cy - 5);
  contacts::PlaceChild(m_btnOK, okX, rc.bottom - ok.cy - 5);
  contacts::PlaceChild(m_btnApply, okX - 5 - apply.cx, rc.bottom - apply.cy - 5);
}

void COutlookSettingDlg::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  RoundPaint(&dc, rc, TRUE);
  UpdateControls();
}
