/*
 * Creates the child controls when the panel's window is created, places them on every resize and
 * writes numbers into the records behind the list rows. A row is free while its record's strNumber
 * is empty, and that field, not the shown text, drives both the duplicate check and the search for
 * room. A phone-book click and a chosen symbol are passed to the parent as synchronous messages.
 * The symbol dialog is modeless and held in m_pSymbolDlg, which has to be null whenever that
 * dialog is gone.
 */
#include "SendMessageListControlContainer.h"

#include "GlobalFunction.h"
#include "MessageTable.h"
#include "ReceiverText.h"
#include "SelectSymbolDialog.h"

namespace {

// The badge and number bitmaps are only measured here, to size their columns; the clear bitmap
// also supplies the button images of the third column.
constexpr UINT kBadgeBitmap = 11108, kNumberBitmap = 11107, kClearBitmap = 11119;
constexpr UINT kPhoneBookBitmap = 11121, kSymbolBitmap = 11122;
constexpr UINT kPhoneBookTip = 134, kSymbolTip = 170, kToLabel = 198;
constexpr COLORREF kPage = RGB(235, 235, 235);

// The zeroed BITMAP makes a failed load come out as a size of 0 by 0, which gives a column of
// width 0 rather than garbage.
CSize BitmapSize(UINT id) {
  CBitmap bmp;
  BITMAP bm{};
  if (bmp.LoadBitmap(id)) bmp.GetBitmap(&bm);
  return CSize(bm.bmWidth, bm.bmHeight);
}

}  // namespace

IMPLEMENT_DYNAMIC(CSendMessageListControlContainer, CWnd)

BEGIN_MESSAGE_MAP(CSendMessageListControlContainer, CWnd)
  ON_WM_CREATE()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_BN_CLICKED(CSendMessageListControlContainer::IDC_PHONEBOOK_BUTTON, &CSendMessageListControlContainer::OnPhoneBookClicked)
  ON_BN_CLICKED(CSendMessageListControlContainer::IDC_SYMBOL_BUTTON, &CSendMessageListControlContainer::OnSymbolClicked)
  ON_MESSAGE(WM_ADD_SYMBOL, &CSendMessageListControlContainer::OnAddSymbol)
  ON_MESSAGE(WM_SYMBOL_DIALOG_DESTROYED, &CSendMessageListControlContainer::OnSymbolDialogDestroyed)
END_MESSAGE_MAP()

CSendMessageListControlContainer::CSendMessageListControlContainer() = default;

// The window has to go while this class is still whole: once the base destructor runs, OnDestroy
// would no longer be reached through this message map.
CSendMessageListControlContainer::~CSendMessageListControlContainer() {
  if (GetSafeHwnd()) DestroyWindow();
}

int CSendMessageListControlContainer::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  const CSize badge = BitmapSize(kBadgeBitmap), number = BitmapSize(kNumberBitmap), clear = BitmapSize(kClearBitmap);
  _COLUMN_CONTENTS cols[3];
  // The clear bitmap holds three images side by side, so one column is a third of it: a strip 48
  // pixels wide gives 16.
  const int widths[3] = {badge.cx, number.cx, clear.cx / 3};
  const int formats[3] = {LVCFMT_CENTER, LVCFMT_CENTER, LVCFMT_LEFT};
  for (int i = 0; i < 3; ++i) {
    cols[i].nColumn = i;
    cols[i].strHeading.Format(u"%d", i);
    cols[i].nFormat = formats[i];
    cols[i].nWidth = widths[i];
    cols[i].nHeaderBitmapId = 0;
    cols[i].crMask = RGB(0, 255, 0);
  }
  // The controls start as empty rectangles, and OnSize gives them their real places.
  m_list.Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL,
                CRect(0, 0, 0, 0), this, IDC_RECEIVER_LIST);
  m_list.Initialize(cols, 3);
  m_list.SetImageListForImageButton(kClearBitmap, (UINT)(clear.cx / 3), (UINT)clear.cy);
  m_list.ShowWindow(SW_SHOW);
  // FillEmptyRows counts up to m_nRows, which is 0 until this line, so the order of these two
  // statements matters.
  m_nRows = kRows;
  FillEmptyRows();

  m_btnPhoneBook.Create(u"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_OWNERDRAW, CRect(0, 0, 0, 0), this,
                        IDC_PHONEBOOK_BUTTON);
  m_btnPhoneBook.LoadBitmapW(kPhoneBookBitmap, RGB(255, 0, 255));
  m_btnPhoneBook.SetToolTipText(CGlobalFunction::GetStringFromResource(kPhoneBookTip));
  m_btnSymbol.Create(u"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_OWNERDRAW, CRect(0, 0, 0, 0), this,
                     IDC_SYMBOL_BUTTON);
  m_btnSymbol.LoadBitmapW(kSymbolBitmap, RGB(255, 0, 255));
  m_btnSymbol.SetToolTipText(CGlobalFunction::GetStringFromResource(kSymbolTip));
  m_label.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, IDC_RECEIVER_LABEL);
  m_label.SetColor(RGB(83, 83, 83), kPage);
  m_label.SetString(CGlobalFunction::GetStringFromResource(kToLabel), ALIGN_POS_LEFT);
  return 0;
}

// Paints the same colour the label uses as its background, so the label blends in. TRUE tells
// Windows that the erasing is done.
BOOL CSendMessageListControlContainer::OnEraseBkgnd(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, kPage);
  return TRUE;
}

void CSendMessageListControlContainer::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A size message can come before OnCreate has made the controls.
  if (!m_list.GetSafeHwnd()) return;
  const CSize sym = m_btnSymbol.GetButtonSize(), pb = m_btnPhoneBook.GetButtonSize();
  m_btnSymbol.SetWindowPos(nullptr, cx - sym.cx, 0, sym.cx, sym.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  // Both buttons are counted from the right edge with 5 pixels between them: with cx 230 and
  // buttons 24 wide, the symbol button starts at 206 and this one at 177.
  m_btnPhoneBook.SetWindowPos(nullptr, cx - sym.cx - pb.cx - 5, 0, pb.cx, pb.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  m_label.SetWindowPos(nullptr, 3, 2, 125, 20, SWP_NOZORDER | SWP_NOACTIVATE);
  // If both buttons have height h, the list runs from h + 3 to cy - 7. The top uses one button's
  // height and the list height the other's, so bitmaps of unequal height shift the bottom edge.
  m_list.SetWindowPos(nullptr, 3, sym.cy + 3, cx - 6, cy - pb.cy - 10, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CSendMessageListControlContainer::OnDestroy() {
  if (m_pSymbolDlg && m_pSymbolDlg->GetSafeHwnd()) m_pSymbolDlg->DestroyWindow();  // it deletes itself
  m_pSymbolDlg = nullptr;
  // The parent gets WM_DESTROY before its children do, so the list still has its window and can be
  // emptied here.
  if (m_list.GetSafeHwnd()) m_list.DeleteAllListItem();
  CWnd::OnDestroy();
}

// Clears before it fills, so it is also the way to reset the panel; numbers already entered are
// lost.
void CSendMessageListControlContainer::FillEmptyRows() {
  m_list.DeleteAllListItem();
  for (UINT i = 0; i < m_nRows; ++i) {
    CString n;
    n.Format(u"%02d", (int)i + 1);
    m_list.InsertListItem(i, 0, n);
    m_list.InsertListItem(i, 1, u"");
    m_list.InsertListItem(i, 2, u"");
  }
}

// Works through the pieces in order and normalises each before comparing. For
// "010-1234-5678;01012345678" the first fills a row and the second is skipped, because the check
// also sees rows written earlier in the same call. Null text, or a panel without a list window,
// counts as nothing to do.
BOOL CSendMessageListControlContainer::AddReceiverNumbers(const WCHAR* lpszNumbers) {
  if (!lpszNumbers || !m_list.GetSafeHwnd()) return TRUE;
  const CString all(lpszNumbers);
  const int rows = std::min<int>((int)m_nRows, m_list.GetItemCount());
  // No row is freed during the loop, so the search for room can go on after the last row filled.
  int from = 0;
  for (const CString& piece : receivers::Split(all)) {
    const CString number = receivers::WithoutHyphens(piece);
    // Doubled or trailing separators, or a piece made of hyphens alone, leave nothing to add.
    if (number.IsEmpty()) continue;
    bool listed = false;
    // All rows are checked, not just those before the first gap, since filled rows need not be
    // contiguous.
    for (int r = 0; r < rows && !listed; ++r) {
      auto* rec = reinterpret_cast<CReceiverListControl::RowRecord*>(m_list.GetItemData(r));
      if (rec && !rec->strNumber.IsEmpty() && receivers::WithoutHyphens(rec->strNumber) == number) listed = true;
    }
    if (listed) continue;
    int row = -1;
    for (int r = from; r < rows; ++r) {
      auto* rec = reinterpret_cast<CReceiverListControl::RowRecord*>(m_list.GetItemData(r));
      if (rec && rec->strNumber.IsEmpty()) {
        row = r;
        break;
      }
    }
    // Numbers placed earlier in this call stay. Duplicates were skipped above, so a full list
    // still yields TRUE if every number is already in it.
    if (row < 0) return FALSE;
    auto* rec = reinterpret_cast<CReceiverListControl::RowRecord*>(m_list.GetItemData(row));
    // The record keeps the bare number while the cell shows it with hyphens and a leading space;
    // both have to be updated together.
    rec->strNumber = number;
    m_list.SetItemText(row, 1, u" " + CString(CGlobalFunction::InsertHypenInTheNumber(number)));
    m_list.EnsureVisible(row, FALSE);
    m_list.RedrawItems(row, row);
    from = row + 1;
  }
  return TRUE;
}

void CSendMessageListControlContainer::OnPhoneBookClicked() {
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_PHONEBOOK_BUTTON_CLICKED, 0, 0);
}

// The dialog is created and positioned on the first click and merely shown again on later ones, so
// it stays where the user moved it.
void CSendMessageListControlContainer::OnSymbolClicked() {
  if (!m_pSymbolDlg) {
    m_pSymbolDlg = new CSelectSymbolDialog(this);
    if (!m_pSymbolDlg->Create(CSelectSymbolDialog::IDD, this)) {
      delete m_pSymbolDlg;
      // Back to null, so that the next click tries again.
      m_pSymbolDlg = nullptr;
      return;
    }
    // To the right of the 252-pixel compose dialog.
    CWnd* dialog = GetParent() ? GetParent() : this;
    WINDOWPLACEMENT wp{};
    wp.length = sizeof(wp);
    // The normal position is the restored one, whatever the window's present state. A parent at
    // (100, 50) puts the symbol dialog at (352, 70).
    dialog->GetWindowPlacement(&wp);
    const CRect& r = wp.rcNormalPosition;
    m_pSymbolDlg->SetWindowPos(nullptr, r.left + 252, r.top + 20, 300, 270, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  m_pSymbolDlg->ShowWindow(SW_SHOW);
}

LRESULT CSendMessageListControlContainer::OnAddSymbol(WPARAM wParam, LPARAM lParam) {
  CWnd* parent = GetParent();
  return parent ? parent->SendMessage(WM_ADD_SYMBOL, wParam, lParam) : 0;
}

// Without this reset the next click or OnDestroy would use a deleted dialog.
LRESULT CSendMessageListControlContainer::OnSymbolDialogDestroyed(WPARAM, LPARAM) {
  m_pSymbolDlg = nullptr;
  return 0;
}
