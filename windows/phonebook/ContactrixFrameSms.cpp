// The phone-book window's send unit: one SMS to the selected contacts runs
// as a send job of the shared worker, on this library's own send state, and
// the window answers the worker's completion handshake.
#include <CommonFlagAdapter.h>

#include "ContactrixFrame.h"
#include "GlobalFunction.h"
#include "LanguageID.h"
#include "MessageTable.h"
#include "RetransferMessageDlg.h"
#include "RoutelayAdapter.h"
#include "SendMessageDialog.h"
#include "SendSMSThread.h"

namespace {

constexpr UINT kBox = 0x30;

CString Text(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

}  // namespace

// The phone book's jobs never share counts or lists with the SMS window's.
SmsSendState& PhoneBookSendState() {
  static SmsSendState state;
  return state;
}

static UINT PhoneBookSendThreadProc(LPVOID pParam) {
  return RunSendJob(static_cast<_SEND_SMS_THREAD_PARAM*>(pParam), PhoneBookSendState());
}

LRESULT CContactrixFrame::OnSendingMessageInPBToolBar(WPARAM, LPARAM) {
  if (!ModemConnected()) {
    Notice(133);
    return 0;
  }
  contactrix::ContactList selected;
  m_listPane.GetSelectedPBItemList(selected);
  if (selected.IsEmpty()) {
    Notice(398);
    return 0;
  }
  CSendMessageDialog dlg(this);
  dlg.SetSendDialogMode(SEND_MESSAGE_DIALOG_TO_CONTACTS);
  dlg.SetPhoneBookItemListPointer(m_pContacts);
  dlg.SetPhoneBookGroupItemListPointer(m_pGroups);
  dlg.SetSelectPhoneBookSetToReceiverList(&selected);
  m_pCompose = &dlg;
  dlg.DoModal();
  m_pCompose = nullptr;
  return 0;
}

void CContactrixFrame::StartSendJob() {
  auto* job = new _SEND_SMS_THREAD_PARAM{m_pMainView, this, &m_jobMessage, 0, &m_cancelEvent, &m_doneEvent, 0};
  m_cancelEvent.ResetEvent();
  m_doneEvent.ResetEvent();
  if (CommonFlagAdapter().EnableMBNMode()) {
    PhoneBookSendThreadProc(job);
    return;
  }
  PhoneBookSendState().pThread = AfxBeginThread(PhoneBookSendThreadProc, job, THREAD_PRIORITY_NORMAL, 0, 0, nullptr);
}

LRESULT CContactrixFrame::OnSendSMSMessageToFrame(WPARAM wParam, LPARAM) {
  auto* item = reinterpret_cast<CMessageItem*>(wParam);
  if (!ModemConnected()) {
    Notice(133);
    return 0;
  }
  if (!item) return 0;
  m_jobMessage = *item;
  SmsSendState& state = PhoneBookSendState();
  state.nTotalReceivers = CountReceivers(m_jobMessage.GetSendOrReceivedPhoneNumber());
  state.nSentCount = 0;
  StartSendJob();
  return 0;
}

void CContactrixFrame::SaveMessage(CMessageItem& item) { ToView(WM_SAVE_ITEM, (WPARAM)&item, 0); }

LRESULT CContactrixFrame::OnSendSMSCompleted(WPARAM, LPARAM lParam) {
  const int outcome = (int)lParam;
  SmsSendState& state = PhoneBookSendState();
  if (outcome == SMS_RUN_ALL_SENT) {
    SaveMessage(m_jobMessage);
    return 0;
  }
  if (outcome != SMS_RUN_CANCELLED && outcome != SMS_RUN_FAILED) return 0;
  if (!state.strSent.IsEmpty()) {
    CMessageItem sent(m_jobMessage);
    sent.SetSendOrReceivedPhoneNumber(state.strSent);
    sent.SetMessageStoredPosition(MESSAGE_STORED_POSITION_SENT);
    SaveMessage(sent);
  }
  CRetransferMessageDlg dlg(this);
  dlg.SetSendFailedSMSNumbers(state.strFailed);
  dlg.SetSendReadySMSNumbers(state.strWaiting);
  if (outcome == SMS_RUN_CANCELLED) dlg.SetRetransferByCancel();
  const INT_PTR answer = dlg.DoModal();
  const CString chosen = answer == IDOK ? CString(dlg.GetReTransferSMSNumbers()) : CString();
  if (chosen.IsEmpty()) {
    // Declined, or confirmed with no receiver ticked: the unsent receivers
    // are kept as a draft either way, as the text that follows says.
    CMessageItem draft(m_jobMessage);
    draft.SetSendOrReceivedPhoneNumber(state.strFailed + state.strWaiting);
    draft.SetMessageStoredPosition(MESSAGE_STORED_POSITION_DRAFTS);
    SaveMessage(draft);
    ToView(WM_REFRESH_MESSAGE_WINDOW);
    return answer != IDOK ? -1 : -2;
  }
  ReTransferSendFailedMessages(chosen);
  // The run that asked sends nothing more: in Mobile Broadband mode the
  // resend has already ended inside this call with its own completion and
  // summary, in AT mode it runs on its own worker.
  return SMS_RESEND_STARTED;
}

LRESULT CContactrixFrame::OnSendCompletedNoti(WPARAM, LPARAM lParam) {
  if (!lParam) return 0;
  RoutelayAdapter::MessageBoxWithTimer(this, reinterpret_cast<LPCTSTR>(lParam), Text(267), kBox);
  ToView(WM_REFRESH_MESSAGE_WINDOW);
  return 0;
}

LRESULT CContactrixFrame::OnRetransferSMSCanceled(WPARAM wParam, LPARAM lParam) {
  const int total = (int)wParam, sent = (int)lParam;
  CString text;
  if (CGlobalFunction::GetLanguageResouceID() == LANGUAGE_ID_KOREAN) text.Format(Text(268), total, sent, total - sent);
  else text.Format(Text(268), sent, total, total - sent);
  RoutelayAdapter::MessageBoxWithTimer(this, text, Text(269), kBox);
  return 0;
}

LRESULT CContactrixFrame::OnSendingSMSCanceled(WPARAM, LPARAM) {
  // The cancel stops this window's own job; the main view's own cancel
  // would stop the SMS window's job instead. A long message the view is
  // sending part by part is stopped by the view itself.
  if (ToView(WM_CANCEL_LONG_SMS) == 0 || !m_pMainView) m_cancelEvent.SetEvent();
  return 0;
}

void CContactrixFrame::ReTransferSendFailedMessages(LPCTSTR lpszReceivers) {
  if (!ModemConnected()) {
    Notice(133);
    return;
  }
  CMessageItem again(m_jobMessage);
  again.SetSendOrReceivedPhoneNumber(lpszReceivers ? lpszReceivers : u"");
  SYSTEMTIME st{};
  ::GetLocalTime(&st);
  FILETIME ft{};
  ::SystemTimeToFileTime(&st, &ft);
  again.SetSendOrReceivedTime(ft.dwHighDateTime, ft.dwLowDateTime, 0);
  again.SetStoragePosition(STORAGE_POSITION_PC);
  again.SetReadOrNotStatus(1);
  m_jobMessage = again;
  StartSendJob();
}

LRESULT CContactrixFrame::OnSaveItemAtXMLOrDB(WPARAM wParam, LPARAM lParam) {
  const LRESULT r = ToView(WM_SAVE_ITEM, wParam, lParam);
  ToView(WM_REFRESH_MESSAGE_WINDOW);
  return r;
}

LRESULT CContactrixFrame::OnNotiModemStatus(WPARAM wParam, LPARAM lParam) {
  if (m_pCompose && m_pCompose->GetSafeHwnd()) m_pCompose->SendMessage(WM_NOTIFY_MODEM_STATUS, wParam, lParam);
  return 0;
}
