#include "RetransferMessageDlg.h"

#include "GlobalFunction.h"
#include "ReceiverText.h"

namespace {

constexpr UINT kCaption = 151, kCancel = 180, kName = 226, kFailedLabel = 262, kWaitingLabel = 263,
               kFailedQuestion = 264, kCancelledQuestion = 265, kResend = 266;

CString Str(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

void FillNumbers(CList<CString, CString&>& list, const WCHAR* numbers) {
  list.RemoveAll();
  if (!numbers) return;
  for (const CString& n : receivers::Split(numbers)) {
    CString shown(CGlobalFunction::InsertHypenInTheNumber(n));
    list.AddTail(shown);
  }
}

}  // namespace

IMPLEMENT_DYNAMIC(CRetransferMessageDlg, CDialog)

BEGIN_MESSAGE_MAP(CRetransferMessageDlg, CBaseDialog)
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
END_MESSAGE_MAP()

CRetransferMessageDlg::CRetransferMessageDlg(CWnd* pOwner) : CBaseDialog(IDD, pOwner), m_pOwner(pOwner) {}
CRetransferMessageDlg::~CRetransferMessageDlg() = default;

void CRetransferMessageDlg::DoDataExchange(CDataExchange* pDX) {
  CBaseDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_FAILED_LIST, m_failed);
  DDX_Control(pDX, IDC_WAITING_LIST, m_waiting);
  DDX_Control(pDX, IDOK, m_btnResend);
  DDX_Control(pDX, IDCANCEL, m_btnCancel);
  DDX_Control(pDX, IDC_QUESTION, m_question);
  DDX_Control(pDX, IDC_FAILED_LABEL, m_failedLabel);
  DDX_Control(pDX, IDC_WAITING_LABEL, m_waitingLabel);
}

void CRetransferMessageDlg::SetSendFailedSMSNumbers(const WCHAR* lpszNumbers) { FillNumbers(m_failedNumbers, lpszNumbers); }
void CRetransferMessageDlg::SetSendReadySMSNumbers(const WCHAR* lpszNumbers) { FillNumbers(m_waitingNumbers, lpszNumbers); }

BOOL CRetransferMessageDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  SetWindowText(Str(kCaption));
  SetWindowPos(nullptr, 0, 0, 432, 259, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (m_pOwner) ::SetWindowLongPtrW(m_hWnd, GWLP_HWNDPARENT, (LONG_PTR)m_pOwner->GetSafeHwnd());

  m_question.SetColor(RGB(82, 82, 82), (COLORREF)-1);
  CString question;
  question.Format(Str(m_bCancelled ? kCancelledQuestion : kFailedQuestion),
                  (int)(m_failedNumbers.GetCount() + m_waitingNumbers.GetCount()));
  m_question.SetString(question, ALIGN_POS_MULTILINE);
  m_failedLabel.SetColor(RGB(82, 82, 82), (COLORREF)-1);
  m_failedLabel.SetString(Str(kFailedLabel), ALIGN_POS_LEFT);
  m_waitingLabel.SetColor(RGB(82, 82, 82), (COLORREF)-1);
  m_waitingLabel.SetString(Str(kWaitingLabel), ALIGN_POS_LEFT);

  for (CCustomListCtrl* list : {&m_failed, &m_waiting}) {
    _COLUMN_CONTENTS col;
    col.nColumn = 0;
    col.strHeading = Str(kName);
    col.nFormat = LVCFMT_LEFT;
    col.nWidth = 170;
    col.crMask = RGB(255, 0, 255);
    list->DisableHScroll();
    list->Initialize(&col, 1, 0, 0, 0, 0, 0);
    list->EnableCheckBox(true);
  }
  for (auto [button, text] : {std::pair{&m_btnResend, kResend}, std::pair{&m_btnCancel, kCancel}}) {
    button->DisableModeCanBeDescribed();
    button->SetMainTitle(Str(text));
    button->LoadBitmapW(IDB_BASEDLG_BUTTON_SMALL, RGB(255, 0, 255));
    button->SetTextColor(RGB(82, 82, 82));
  }
  UINT row = 0;
  for (POSITION pos = m_failedNumbers.GetHeadPosition(); pos; ++row) {
    m_failed.InsertListCtrlItem(row, 0, m_failedNumbers.GetNext(pos), 0xFFFFFFFF);
    m_failed.SetCheck((int)row, TRUE);
  }
  if (m_failed.GetItemCount() > 0) m_failed.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  row = 0;
  for (POSITION pos = m_waitingNumbers.GetHeadPosition(); pos; ++row) {
    m_waiting.InsertListCtrlItem(row, 0, m_waitingNumbers.GetNext(pos), 0xFFFFFFFF);
    m_waiting.SetCheck((int)row, TRUE);
  }
  Layout();
  return TRUE;
}

void CRetransferMessageDlg::Layout() {
  if (!m_failed.GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  const int cw = client.Width(), ch = client.Height();
  const CSize b = m_btnResend.GetButtonSize();
  const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  m_btnResend.SetWindowPos(nullptr, cw - 2 * b.cx - 12, ch - b.cy - 4, b.cx, b.cy, flags);
  m_btnCancel.SetWindowPos(nullptr, cw - b.cx - 6, ch - b.cy - 4, b.cx, b.cy, flags);
  m_question.SetWindowPos(nullptr, 20, 20, cw - 40, 50, flags);
  m_failedLabel.SetWindowPos(nullptr, 20, 63, cw / 2, 16, flags);
  m_waitingLabel.SetWindowPos(nullptr, cw / 2 + 20, 63, cw / 2, 16, flags);
  m_failed.SetWindowPos(nullptr, 20, 88, cw / 2 - 30, 90, flags);
  m_waiting.SetWindowPos(nullptr, cw / 2 + 20, 88, cw / 2 - 30, 90, flags);
  m_rcFailedFrame = CRect(19, 87, cw / 2 - 10, 181);
  m_rcWaitingFrame = CRect(cw / 2 + 19, 87, cw - 10, 181);
}

BOOL CRetransferMessageDlg::OnEraseBkgnd(CDC* pDC) {
  Layout();
  return CBaseDialog::OnEraseBkgnd(pDC);
}

void CRetransferMessageDlg::DrawListContainerFrame(CDC* pDC, const CRect& rc) {
  CPen pen(PS_SOLID, 1, RGB(181, 188, 194));
  CPen* old = pDC->SelectObject(&pen);
  pDC->MoveTo(rc.left, rc.top);
  pDC->LineTo(rc.right, rc.top);
  pDC->LineTo(rc.right, rc.bottom);
  pDC->LineTo(rc.left, rc.bottom);
  pDC->LineTo(rc.left, rc.top);
  pDC->SelectObject(old);
}

void CRetransferMessageDlg::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  RoundPaint(&dc, client, TRUE);
  DrawListContainerFrame(&dc, m_rcFailedFrame);
  DrawListContainerFrame(&dc, m_rcWaitingFrame);
}

void CRetransferMessageDlg::OnOK() {
  m_strResult.Empty();
  for (CCustomListCtrl* list : {&m_failed, &m_waiting})
    for (int i = 0; i < list->GetItemCount(); ++i)
      if (list->GetCheck(i)) m_strResult += receivers::WithoutHyphens(list->GetItemText(i, 0)) + u";";
  CBaseDialog::OnOK();
}
