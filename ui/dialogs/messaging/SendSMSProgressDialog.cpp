/*
 * Shows the state of a running send and controls how its window and object come to an end. Texts
 * given before creation are stored and applied in OnInitDialog, while UpdateMainMessage can also
 * change the line on screen. Every way of destroying the window leads to PostNcDestroy, where
 * m_bEnded decides who frees the object. A dialog that may close itself must therefore be
 * allocated with new.
 */
#include "SendSMSProgressDialog.h"

#include "GlobalFunction.h"
#include "MessageTable.h"

namespace {

constexpr UINT kCancelText = 180;
// Shared by all instances; null means the real Sleep.
void (*g_cancelSleep)(DWORD) = nullptr;

}  // namespace

IMPLEMENT_DYNAMIC(CSendSMSProgressDialog, CDialog)

BEGIN_MESSAGE_MAP(CSendSMSProgressDialog, CBaseDialog)
  ON_WM_PAINT()
  ON_MESSAGE(WM_ENFORCE_TO_CLOSE, &CSendSMSProgressDialog::OnEnforceToClose)
  ON_MESSAGE(WM_NO_SIM_ENFORCED_CLOSE, &CSendSMSProgressDialog::OnNoSimEnforcedClose)
END_MESSAGE_MAP()

void CSendSMSProgressDialog::SetCancelSleep(void (*sleep)(DWORD)) { g_cancelSleep = sleep; }

CSendSMSProgressDialog::CSendSMSProgressDialog(CWnd* pOwner) : CBaseDialog(IDD, pOwner), m_pOwner(pOwner) {
  VisibleCloseSysBtn(FALSE);
  VisibleBottomLogo(FALSE);
}

CSendSMSProgressDialog::~CSendSMSProgressDialog() {
  m_bEnded = true;  // a window removed by the destructor tells nobody
  // The flag has to be set before this call, or PostNcDestroy would delete an object already being
  // destroyed.
  if (GetSafeHwnd()) DestroyWindow();
  delete m_pPicture;
}

void CSendSMSProgressDialog::DoDataExchange(CDataExchange* pDX) {
  CBaseDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_TEXT, m_text);
  DDX_Control(pDX, IDCANCEL, m_btnCancel);
}

// The title is applied in OnInitDialog only, so a later call does not change the caption. Null
// keeps the old text.
void CSendSMSProgressDialog::SetDialogTitle(const WCHAR* lpszTitle) {
  if (lpszTitle) m_strTitle = lpszTitle;
}

void CSendSMSProgressDialog::SetMainMessage(const WCHAR* lpszMessage) {
  if (lpszMessage) m_strMessage = lpszMessage;
}

void CSendSMSProgressDialog::UpdateMainMessage(const WCHAR* lpszMessage) {
  if (!lpszMessage) return;
  m_strMessage = lpszMessage;
  // Before the window exists the text is just stored, and OnInitDialog shows it.
  if (!m_text.GetSafeHwnd()) return;
  m_text.SetString(m_strMessage, ALIGN_POS_CENTER);
  m_text.Invalidate();
  // Repaints at once instead of waiting for the message queue to run empty.
  m_text.UpdateWindow();
}

BOOL CSendSMSProgressDialog::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  SetWindowText(m_strTitle);
  SetWindowPos(nullptr, 0, 0, 350, 170, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_text.SetColor(RGB(82, 82, 82), RGB(255, 255, 255));
  m_text.SetString(m_strMessage, ALIGN_POS_CENTER);
  m_btnCancel.DisableModeCanBeDescribed();
  m_btnCancel.SetMainTitle(CGlobalFunction::GetStringFromResource(kCancelText));
  m_btnCancel.LoadBitmapW(IDB_BASEDLG_BUTTON_SMALL, RGB(255, 0, 255));
  m_btnCancel.SetTextColor(RGB(82, 82, 82));
  m_btnCancel.ShowWindow(SW_SHOW);

  m_pPicture = new CGdiAniWnd;
  m_pPicture->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 0);
  m_pPicture->LoadGifFromResource(IDR_PICTURE, nullptr);
  CRect client;
  GetClientRect(&client);
  const CSize pic = m_pPicture->GetImageSize();
  const int left = (client.Width() - pic.cx) / 2;
  // Centred, then raised by 26 pixels: a client height of 140 and a picture 40 high give 24, or 27
  // under Aero.
  const int top = (client.Height() - pic.cy) / 2 - 26 + (CGlobalFunction::IsVistaAeroTheme() ? 3 : 0);
  m_rcPicture = CalcPictureRect(pic.cx, pic.cy);
  m_rcPicture.OffsetRect(left, top);
  m_pPicture->MoveWindow(&m_rcPicture);

  const CSize b = m_btnCancel.GetButtonSize();
  m_btnCancel.SetWindowPos(nullptr, (client.Width() - b.cx - 12) / 2 + 6, client.Height() - b.cy - 4, b.cx, b.cy,
                           SWP_NOZORDER | SWP_NOACTIVATE);
  m_text.SetWindowPos(nullptr, 20, 64, client.Width() - 40, 22, SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

void CSendSMSProgressDialog::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  RoundPaint(&dc, client, TRUE);
}

// The owner hears of the cancel first, then this thread blocks for the pause. The owner is enabled
// before the window goes, since Windows would otherwise activate some other window. Its handle is
// tested again because it may have been destroyed in the meantime.
void CSendSMSProgressDialog::OnCancel() {
  try {
    if (m_pOwner) m_pOwner->SendMessage(WM_SENDING_SMS_CANCELED, 0, 0);
    if (g_cancelSleep) g_cancelSleep(kCancelWaitMs);
    else ::Sleep(kCancelWaitMs);
    if (m_pOwner && ::IsWindow(m_pOwner->GetSafeHwnd())) {
      m_pOwner->EnableWindow(TRUE);
      m_pOwner->SendMessage(WM_ENABLE_VIEW_WINDOWS, 1, 0);
    }
    DestroyWindow();
  } catch (...) {
  }
}

LRESULT CSendSMSProgressDialog::OnEnforceToClose(WPARAM, LPARAM) {
  OnCancel();
  return 0;
}

// Ends without the cancel message and without the pause; PostNcDestroy still informs the owner.
LRESULT CSendSMSProgressDialog::OnNoSimEnforcedClose(WPARAM, LPARAM) {
  if (m_pOwner && ::IsWindow(m_pOwner->GetSafeHwnd())) m_pOwner->EnableWindow(TRUE);
  DestroyWindow();
  return 0;
}

// Leaves the window standing; the destructor removes it when the owner deletes the object.
void CSendSMSProgressDialog::OnEnd() {
  if (m_pOwner && ::IsWindow(m_pOwner->GetSafeHwnd())) m_pOwner->EnableWindow(TRUE);
  m_bEnded = true;
}

void CSendSMSProgressDialog::PostNcDestroy() {
  CBaseDialog::PostNcDestroy();
  if (m_bEnded) return;  // the owner ends and deletes it
  // Sent while the object still exists. The owner should only drop its pointer here, as the next
  // line frees the object.
  if (m_pOwner && ::IsWindow(m_pOwner->GetSafeHwnd())) m_pOwner->SendMessage(WM_SMS_PROGRESS_DIALOG_DESTROYED, 0, 0);
  delete this;
}
