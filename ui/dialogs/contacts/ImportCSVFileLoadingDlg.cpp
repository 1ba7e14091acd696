/*
 * Shows how far a long operation has come, with a bar, a counter line, an optional message and an
 * optional Cancel button. The caller creates the window, brackets the work with OnBegin and OnEnd,
 * and reports each step through SetProgressPos. The setters can run before the window exists
 * because they check for each control first. Layout rearranges the parts whenever the message or
 * the Cancel button changes. Cancel only notifies the owner; the box stays until its window is
 * destroyed.
 */
#include "ImportCSVFileLoadingDlg.h"

#include "ContactsDialogUtil.h"
#include "GlobalFunction.h"
#include "MessageTable.h"

IMPLEMENT_DYNAMIC(CImportCSVFileLoadingDlg, CDialog)

BEGIN_MESSAGE_MAP(CImportCSVFileLoadingDlg, CBaseDialog)
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR()
  ON_BN_CLICKED(CImportCSVFileLoadingDlg::IDC_CANCEL_OP, &CImportCSVFileLoadingDlg::OnBtnCancelOperation)
END_MESSAGE_MAP()

CImportCSVFileLoadingDlg::CImportCSVFileLoadingDlg(CWnd* pOwner, int nTall)
    : CBaseDialog(IDD, pOwner), m_bTall(nTall), m_pOwner(pOwner) {
  VisibleBottomLogo(FALSE);
  VisibleCloseSysBtn(FALSE);
  m_whiteBrush.CreateSolidBrush(RGB(255, 255, 255));
}

// The bar is made in OnInitDialog, so the pointer is still null if the window was never created.
CImportCSVFileLoadingDlg::~CImportCSVFileLoadingDlg() { delete m_pProgress; }

BOOL CImportCSVFileLoadingDlg::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  return CBaseDialog::Create(nIDTemplate, pParentWnd ? pParentWnd : m_pOwner);
}

BOOL CImportCSVFileLoadingDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  SetWindowPos(nullptr, 0, 0, 315, m_bTall ? 180 : 140, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_mainMessage.SubclassDlgItem(IDC_MAIN_MESSAGE, this);
  m_counter.SubclassDlgItem(IDC_COUNTER, this);
  m_placeholder.SubclassDlgItem(IDC_PLACEHOLDER, this);
  contacts::PlaceChild(m_placeholder, 46, 75, 222, 16);
  m_barBitmap.LoadBitmap(m_nBarBitmap);
  // A bitmap that failed to load has no handle; the bar then gets null instead of an empty bitmap
  // object.
  m_pProgress = new CSkinProgress(&m_placeholder, 100, m_barBitmap.GetSafeHandle() ? &m_barBitmap : nullptr);
  m_btnCancel.SubclassDlgItem(IDC_CANCEL_OP, this);
  contacts::ButtonLook::Apply(m_btnCancel, 425, 11048);
  // Applies a SetCancelEnable call made before the window existed.
  m_btnCancel.ShowWindow(m_bCancel ? SW_SHOW : SW_HIDE);
  Layout();
  return TRUE;
}

BOOL CImportCSVFileLoadingDlg::PreTranslateMessage(MSG* pMsg) {
  // Swallows Enter and Escape before the dialog handles them, so that neither key can press a
  // button or close the box during the work.
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) return TRUE;
  return CBaseDialog::PreTranslateMessage(pMsg);
}

// The object must come from new, and no pointer to it may be used once the window is destroyed.
void CImportCSVFileLoadingDlg::PostNcDestroy() { delete this; }

void CImportCSVFileLoadingDlg::OnBegin(CWnd* pOwner) {
  // The box stands alone on the desktop while the owner waits disabled.
  if (GetSafeHwnd()) ::SetWindowLongPtrW(m_hWnd, GWLP_HWNDPARENT, (LONG_PTR)::GetDesktopWindow());
  // Kept for OnEnd, which enables this same window again. It is separate from m_pOwner, the window
  // that receives the cancel message.
  m_pDisabled = pOwner;
  if (pOwner && ::IsWindow(pOwner->GetSafeHwnd())) pOwner->EnableWindow(FALSE);
}

void CImportCSVFileLoadingDlg::OnEnd() {
  if (m_pDisabled && ::IsWindow(m_pDisabled->GetSafeHwnd())) m_pDisabled->EnableWindow(TRUE);
}

void CImportCSVFileLoadingDlg::SetProgressRange(UINT n) {
  // An empty job counts as one step, so the range never has zero length.
  m_nRange = n == 0 ? 1 : (int)n;
  if (m_pProgress) m_pProgress->SetRange(0, m_nRange);
}

CString CImportCSVFileLoadingDlg::GetCounterText() const {
  CString text;
  if (m_counter.GetSafeHwnd()) m_counter.GetWindowText(text);
  return text;
}

void CImportCSVFileLoadingDlg::SetProgressPos(UINT pos) {
  if (m_pProgress) {
    m_pProgress->SetPos((int)pos);
    // Paints at once, since a busy thread may not get back to its message loop for a while.
    m_pProgress->UpdateWindow();
  }
  // Indexed by the method type. The text of type 5 takes the position alone, the others position
  // and range: type 0 at 3 of 10 formats string 436 with 3 and 10. A type outside 0 to 6 blanks
  // the counter.
  static const UINT kCounter[] = {436, 421, 418, 438, 417, 435, 437};
  CString text;
  if (m_nMethodType >= 0 && m_nMethodType < 7) {
    CString format = CGlobalFunction::GetStringFromResource(kCounter[m_nMethodType]);
    if (m_nMethodType == 5) text.Format(format, (int)pos);
    else text.Format(format, (int)pos, m_nRange);
  }
  if (m_counter.GetSafeHwnd()) {
    m_counter.SetWindowText(text);
    m_counter.UpdateWindow();
  }
}

void CImportCSVFileLoadingDlg::SetCancelEnable(int enable) {
  m_bCancel = enable;
  if (m_btnCancel.GetSafeHwnd()) m_btnCancel.ShowWindow(enable ? SW_SHOW : SW_HIDE);
  if (GetSafeHwnd()) Layout();
}

void CImportCSVFileLoadingDlg::SetColorBarType(UINT type) {
  m_nBarBitmap = type == 1 ? 11231 : type == 2 ? 11232 : 11230;
  // The old handle has to go first, because LoadBitmap attaches the new one to an object expected
  // to hold none.
  m_barBitmap.DeleteObject();
  m_barBitmap.LoadBitmap(m_nBarBitmap);
  if (m_pProgress && m_barBitmap.GetSafeHandle()) m_pProgress->SetBitmap(&m_barBitmap);
}

void CImportCSVFileLoadingDlg::SetMainMessage(CString& text) {
  if (m_mainMessage.GetSafeHwnd()) m_mainMessage.SetWindowText(text);
  if (GetSafeHwnd()) Layout();
}

void CImportCSVFileLoadingDlg::Layout() {
  CRect rc;
  GetClientRect(&rc);
  auto centre = [&](CWnd& w, int width, int top, int height) {
    contacts::PlaceChild(w, (rc.Width() - width) / 2, top, width, height);
  };
  CString message;
  if (m_mainMessage.GetSafeHwnd()) m_mainMessage.GetWindowText(message);
  const bool hasMessage = !message.IsEmpty();
  const bool cancel = m_bCancel != 0;
  if (m_mainMessage.GetSafeHwnd()) {
    m_mainMessage.ShowWindow(hasMessage ? SW_SHOW : SW_HIDE);
    if (hasMessage) centre(m_mainMessage, 230, 19, 40);
  }
  // The bar sits 25 below the counter in each case. A message moves both down by 40 and Cancel
  // moves both up by 10: with both present they land at 50 and 75, with neither at 20 and 45.
  const int counterTop = hasMessage ? (cancel ? 50 : 60) : (cancel ? 10 : 20);
  const int barTop = hasMessage ? (cancel ? 75 : 85) : (cancel ? 35 : 45);
  if (m_counter.GetSafeHwnd()) centre(m_counter, 205, counterTop, 20);
  if (m_placeholder.GetSafeHwnd()) centre(m_placeholder, 222, barTop, 16);
  if (m_pProgress && m_pProgress->GetSafeHwnd()) {
    CRect bar;
    m_placeholder.GetWindowRect(&bar);
    ScreenToClient(&bar);
    contacts::PlaceChild(*m_pProgress, bar.left, bar.top, bar.Width(), bar.Height());
  }
  if (m_btnCancel.GetSafeHwnd() && cancel) {
    const CSize b = contacts::ChildSize(m_btnCancel);
    contacts::PlaceChild(m_btnCancel, (rc.Width() - b.cx) / 2, rc.Height() - b.cy - 2);
  }
}

BOOL CImportCSVFileLoadingDlg::OnEraseBkgnd(CDC* pDC) {
  CBaseDialog::OnEraseBkgnd(pDC);
  Layout();
  return TRUE;
}

HBRUSH CImportCSVFileLoadingDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  HBRUSH hbr = CBaseDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  if (pWnd && (pWnd->GetDlgCtrlID() == IDC_MAIN_MESSAGE || pWnd->GetDlgCtrlID() == IDC_COUNTER)) {
    pDC->SetTextColor(RGB(0x52, 0x52, 0x52));
    pDC->SetBkColor(RGB(255, 255, 255));
    pDC->SetBkMode(OPAQUE);
    // The brush is a member because the system uses it after this handler returns; a local one
    // would already be deleted.
    return static_cast<HBRUSH>(m_whiteBrush.GetSafeHandle());
  }
  return hbr;
}

void CImportCSVFileLoadingDlg::OnBtnCancelOperation() {
  if (m_pOwner && ::IsWindow(m_pOwner->GetSafeHwnd())) m_pOwner->SendMessage(WM_CSV_IMPORT_CANCEL, 0, 0);
}
