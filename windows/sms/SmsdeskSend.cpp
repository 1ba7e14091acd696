// The send unit of the SMS window: a composed message goes to the send
// worker, and the window answers its completion handshake.
#include "CommonFlagAdapter.h"
#include "GlobalFunction.h"
#include "LanguageID.h"
#include "MessageTable.h"
#include "RetransferMessageDlg.h"
#include "RoutelayAdapter.h"
#include "SmsdeskFrame.h"

namespace {

// kSavedInDrafts names a format text that takes three integers; the others are shown as they
// stand.
constexpr UINT kNoDevice = 133, kFinished = 267, kSavedInDrafts = 268, kResendCancelled = 269;
constexpr UINT kExclamation = 0x30;

CString Str(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

}  // namespace

// The job points at this window, its m_jobMessage and its two events instead of copying them, so
// they must outlive the run. In Mobile Broadband mode the thread procedure is called directly and
// StartJob returns after the run; otherwise it returns at once with an idle-priority worker going,
// and only then is state.pThread set.
void CSmsdeskFrame::StartJob(int nKind) {
  auto* job = new _SEND_SMS_THREAD_PARAM{m_pView, this, &m_jobMessage, nKind, &m_cancelEvent, &m_doneEvent, 0};
  // Both events are cleared before the run begins, so a signal left by an earlier job cannot stop
  // or release this one.
  m_cancelEvent.ResetEvent();
  m_doneEvent.ResetEvent();
  SmsSendState& state = SmsSendStateOfLibrary();
  if (CommonFlagAdapter().EnableMBNMode()) {
    SendSMSMessageThreadProc(job);
    return;
  }
  state.pThread = AfxBeginThread(SendSMSMessageThreadProc, job, THREAD_PRIORITY_IDLE, 0, 0, nullptr);
}

// Takes the composed message in wParam; lParam 1 marks an edited draft, whose stored copy the
// completion handler deletes, and other values start a plain send.
LRESULT CSmsdeskFrame::OnSendSMSMessageToFrame(WPARAM wParam, LPARAM lParam) {
  auto* item = reinterpret_cast<CMessageItem*>(wParam);
  if (!CommonFlagAdapter().IsTheModemConnectedOrNot()) {
    RoutelayAdapter::MessageBoxWithTimer(this, Str(kNoDevice), nullptr, kExclamation);
    return 0;
  }
  if (!item) return 0;
  // The job reads m_jobMessage through a pointer, so the copy must be in place before StartJob.
  m_jobMessage = *item;
  SmsSendState& state = SmsSendStateOfLibrary();
  // The counters are set here and not in ReTransferSendFailedMessages, so they cover a job
  // together with its resends: three receivers with one sent, then a resend of two, end at 3 of 3.
  state.nTotalReceivers = CountReceivers(m_jobMessage.GetSendOrReceivedPhoneNumber());
  state.nSentCount = 0;
  StartJob(lParam == 1 ? 1 : 0);
  return 0;
}

void CSmsdeskFrame::Save(CMessageItem& item) { ToView(WM_SAVE_ITEM, (WPARAM)&item, 0); }

// Works on a copy marked as a draft whatever position the item carries, so the caller's message
// keeps its own position.
void CSmsdeskFrame::DeleteStored(const CMessageItem& item) {
  CList<CMessageItem, CMessageItem&> list;
  CMessageItem stored(item);
  stored.SetMessageStoredPosition(MESSAGE_STORED_POSITION_DRAFTS);
  list.AddTail(stored);
  ToView(WM_DELETE_ITEMS, (WPARAM)&list, 0);
  RemoveFromSearchResults(stored);
}

// Joins the lists without adding a separator, so it relies on the entries ending in ';': "222;"
// and "333;" give "222;333;".
CString CSmsdeskFrame::Unsent() const {
  const SmsSendState& state = SmsSendStateOfLibrary();
  return state.strFailed + state.strWaiting;
}

// Returns the dialog's result and writes chosen on IDOK only; the caller's string stays as it was
// otherwise.
int CSmsdeskFrame::RunResendDialog(LPCTSTR lpszFailed, LPCTSTR lpszWaiting, BOOL bCancelled, CString& chosen) {
  CRetransferMessageDlg dlg(this);
  dlg.SetSendFailedSMSNumbers(lpszFailed);
  dlg.SetSendReadySMSNumbers(lpszWaiting);
  if (bCancelled) dlg.SetRetransferByCancel();
  const int result = (int)dlg.DoModal();
  if (result == IDOK) chosen = dlg.GetReTransferSMSNumbers();
  return result;
}

// The worker's question at the end of a run: wParam is the job kind, lParam the outcome, and the
// result tells it how to go on. 0 means all sent, -1 declined, -2 confirmed with nobody chosen,
// SMS_RESEND_STARTED that another run has taken over. With 222 refused out of "111;222;333;",
// "111;" is saved as sent and a decline saves "222;333;" as a draft.
LRESULT CSmsdeskFrame::OnSendSMSCompleted(WPARAM wParam, LPARAM lParam) {
  const int kind = (int)wParam, outcome = (int)lParam;
  SmsSendState& state = SmsSendStateOfLibrary();
  if (outcome == SMS_RUN_ALL_SENT) {
    if (kind == 1) {
      DeleteStored(m_jobMessage);
      CMessageItem sent(m_jobMessage);
      sent.SetMessageStoredPosition(MESSAGE_STORED_POSITION_SENT);
      Save(sent);
    } else {
      Save(m_jobMessage);
    }
    RefreshFolderAndList();
    return 0;
  }
  // The stored draft is removed before the dialog opens, so the draft saved after a decline does
  // not stand beside the old one.
  if (kind == 1) DeleteStored(m_jobMessage);
  // Empty when the first receiver already failed; no sent copy is stored then.
  if (!state.strSent.IsEmpty()) {
    CMessageItem sent(m_jobMessage);
    sent.SetSendOrReceivedPhoneNumber(state.strSent);
    sent.SetMessageStoredPosition(MESSAGE_STORED_POSITION_SENT);
    Save(sent);
  }
  CString chosen;
  const int answer = RunResendDialog(state.strFailed, state.strWaiting, outcome == SMS_RUN_CANCELLED, chosen);
  if (answer != IDOK || chosen.IsEmpty()) {
    // Declined, or confirmed with no receiver ticked: the unsent receivers
    // are kept as a draft either way, as the summary that follows says.
    CMessageItem draft(m_jobMessage);
    draft.SetSendOrReceivedPhoneNumber(Unsent());
    draft.SetMessageStoredPosition(MESSAGE_STORED_POSITION_DRAFTS);
    Save(draft);
    RefreshFolderAndList();
    return answer != IDOK ? -1 : -2;
  }
  ReTransferSendFailedMessages(chosen);
  // The run that asked is done either way: in Mobile Broadband mode the
  // resend has run to its end inside this call, in AT mode it runs on its
  // own worker. No thread is ended from outside.
  RefreshFolderAndList();
  return SMS_RESEND_STARTED;
}

LRESULT CSmsdeskFrame::OnSendCompletedNoti(WPARAM, LPARAM lParam) {
  if (lParam) RoutelayAdapter::MessageBoxWithTimer(this, reinterpret_cast<LPCTSTR>(lParam), Str(kFinished), kExclamation);
  return 0;
}

// The total comes first in Korean and the sent count first otherwise. With a total of 3 and 1
// sent, the arguments are 3, 1, 2 in Korean and 1, 3, 2 elsewhere.
LRESULT CSmsdeskFrame::OnRetransferSMSCanceled(WPARAM wParam, LPARAM lParam) {
  const int total = (int)wParam, sent = (int)lParam;
  CString text;
  if (CGlobalFunction::GetLanguageResouceID() == LANGUAGE_ID_KOREAN) text.Format(Str(kSavedInDrafts), total, sent, total - sent);
  else text.Format(Str(kSavedInDrafts), sent, total, total - sent);
  RoutelayAdapter::MessageBoxWithTimer(this, text, Str(kResendCancelled), kExclamation);
  return 0;
}

LRESULT CSmsdeskFrame::OnSendingSMSCanceled(WPARAM, LPARAM) {
  return m_pView ? m_pView->SendMessage(WM_SENDING_SMS_CANCELED, 0, 0) : 0;
}

// The view is asked first. A non-zero answer means the cancel was taken up as one of a long
// message, and the event stays unsignalled; only on 0 is the worker's cancel event set.
void CSmsdeskFrame::CancelSendingSMS() {
  const LRESULT longMessage = m_pView ? m_pView->SendMessage(WM_CANCEL_LONG_SMS, 0, 0) : 0;
  if (longMessage == 0) m_cancelEvent.SetEvent();
}

// Starts a new run for the given receivers from a copy of the last job's message, leaving the
// job-wide counters as they are.
void CSmsdeskFrame::ReTransferSendFailedMessages(LPCTSTR lpszReceivers) {
  if (!CommonFlagAdapter().IsTheModemConnectedOrNot()) {
    RoutelayAdapter::MessageBoxWithTimer(this, Str(kNoDevice), nullptr, kExclamation);
    return;
  }
  CMessageItem again(m_jobMessage);
  again.SetSendOrReceivedPhoneNumber(lpszReceivers ? lpszReceivers : u"");
  // The file time is built from the local clock without a shift to UTC, so the stored stamp holds
  // local time.
  SYSTEMTIME st{};
  ::GetLocalTime(&st);
  FILETIME ft{};
  ::SystemTimeToFileTime(&st, &ft);
  again.SetSendOrReceivedTime(ft.dwHighDateTime, ft.dwLowDateTime, 0);
  again.SetStoragePosition(STORAGE_POSITION_PC);
  again.SetReadOrNotStatus(1);
  // A resend of an edited draft is an outgoing message too: stored on
  // success as sent, never back into the drafts.
  again.SetMessageType(MESSAGE_TYPE_SENT);
  again.SetMessageStoredPosition(MESSAGE_STORED_POSITION_SENT);
  m_jobMessage = again;
  // Kind 0 even after an edited draft: the completion handler has already deleted the stored
  // draft, and kind 1 would delete it again.
  StartJob(0);
}
