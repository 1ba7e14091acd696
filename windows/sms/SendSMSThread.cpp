// The send worker: each receiver in turn through the connection facade,
// with progress, two looks at the cancel event per receiver, and the
// completion handshake in which the sending window decides what is stored.
#include "SendSMSThread.h"

#include "CommonFlagAdapter.h"
#include "GlobalFunction.h"
#include "LanguageID.h"
#include "MessageTable.h"
#include "RoutelayAdapter.h"

#include <vector>

namespace {

constexpr UINT kProgressText = 767, kSummary = 260, kSummaryCancelled = 261;
constexpr DWORD kBeforeProgressMs = 100, kAfterProgressMs = 100, kAfterSentMs = 10;

std::vector<CString> Receivers(const CString& text) {
  std::vector<CString> out;
  int start = 0;
  for (int i = 0; i <= text.GetLength(); ++i)
    if (i == text.GetLength() || text[i] == u';') {
      if (i > start) out.push_back(text.Mid(start, i - start));
      start = i + 1;
    }
  return out;
}

bool Korean() { return CGlobalFunction::GetLanguageResouceID() == LANGUAGE_ID_KOREAN; }

CString Summary(int cancelled, int sent, int total) {
  CString s;
  if (!cancelled) {
    if (Korean()) s.Format(CGlobalFunction::GetStringFromResource(kSummary), total, sent);
    else s.Format(CGlobalFunction::GetStringFromResource(kSummary), sent, total);
  } else if (Korean()) {
    s.Format(CGlobalFunction::GetStringFromResource(kSummaryCancelled), total, sent, total - sent);
  } else {
    s.Format(CGlobalFunction::GetStringFromResource(kSummaryCancelled), sent, total, total - sent);
  }
  return s;
}

bool Signalled(CEvent* e) { return e && ::WaitForSingleObject(e->m_hObject, 0) == WAIT_OBJECT_0; }

LRESULT Send(CWnd* wnd, UINT msg, WPARAM w, LPARAM l) {
  return wnd && wnd->GetSafeHwnd() ? ::SendMessageW(wnd->GetSafeHwnd(), msg, w, l) : 0;
}

void Progress(_SEND_SMS_THREAD_PARAM* job, WPARAM kind, const CString& text) {
  auto* record = new SMS_SEND_PROGRESS_RECORD;
  record->pWnd = job->pSendingWnd;
  record->strText = text;
  if (!job->pTargetWnd || !job->pTargetWnd->GetSafeHwnd()) {
    delete record;
    return;
  }
  ::SendMessageW(job->pTargetWnd->GetSafeHwnd(), WM_SMS_SEND_PROGRESS, kind, reinterpret_cast<LPARAM>(record));
}

}  // namespace

SmsSendState& SmsSendStateOfLibrary() {
  static SmsSendState state;
  return state;
}

int CountReceivers(LPCTSTR lpszReceivers) { return lpszReceivers ? (int)Receivers(lpszReceivers).size() : 0; }

UINT SendSMSMessageThreadProc(LPVOID pParam) {
  return RunSendJob(static_cast<_SEND_SMS_THREAD_PARAM*>(pParam), SmsSendStateOfLibrary());
}

UINT RunSendJob(_SEND_SMS_THREAD_PARAM* job, SmsSendState& state) {
  if (!job || !job->pMessage) {
    delete job;
    return 0;
  }
  CommonFlagAdapter flags;
  flags.SetMessageIsToBeSendingNow(1);

  CMessageItem copy(*job->pMessage);
  const std::vector<CString> receivers = Receivers(copy.GetSendOrReceivedPhoneNumber());
  // The receivers taken, not the separators: a last number without its ';'
  // is sent and counted too.
  const int n = (int)receivers.size();
  const int m = CGlobalFunction::CalPageCount(copy.GetMainMessage());
  CString progress;
  progress.Format(CGlobalFunction::GetStringFromResource(kProgressText), 1, n, 1, m);
  Send(job->pTargetWnd, WM_SMS_SENDING_STATE, 0, 0);
  Progress(job, 0, progress);

  state.strSent.Empty();
  state.strFailed.Empty();
  state.strWaiting.Empty();
  int cancelled = 0, sent = 0;
  CString summary = progress;
  if (receivers.empty()) {
    Send(job->pTargetWnd, WM_SMS_SEND_PROGRESS, 3, 0);
  } else {
    bool complete = true;
    for (int i = 1; i <= n; ++i) {
      const CString& receiver = receivers[(size_t)i - 1];
      ::Sleep(kBeforeProgressMs);
      progress.Format(CGlobalFunction::GetStringFromResource(kProgressText), i, n, 1, m);
      Progress(job, 2, progress);
      ::Sleep(kAfterProgressMs);
      copy.SetSendOrReceivedPhoneNumber(receiver);
      int result = 0;
      if (Signalled(job->pCancelEvent)) cancelled = 1;
      else if (!cancelled) {
        RoutelayAdapter* facade = RoutelayAdapter::GetSingleTone();
        if (facade) result = facade->SendMessageToAir(&copy, i, n, job->pTargetWnd, 1);
        else CGlobalFunction::DebugAndLogPrint(_T("[SMS][ERROR] send worker: no connection facade"));
      }
      if (Signalled(job->pCancelEvent)) cancelled = 1;
      if (result) {
        ++sent;
        ++state.nSentCount;
        state.strSent += receiver + u";";
        ::Sleep(kAfterSentMs);
        continue;
      }
      state.strFailed += receiver + u";";
      for (int k = i; k < n; ++k) state.strWaiting += receivers[(size_t)k] + u";";
      complete = false;
      break;
    }
    summary = complete || cancelled ? Summary(cancelled, sent, n) : progress;
    Send(job->pTargetWnd, WM_SMS_SEND_PROGRESS, complete ? 1 : 3, 0);
  }
  Send(job->pTargetWnd, WM_SMS_SENDING_STATE, 1, 0);

  if (sent > 0 && sent == n) {
    Send(job->pSendingWnd, WM_SMS_SEND_COMPLETED, (WPARAM)job->nKind, SMS_RUN_ALL_SENT);
    Send(job->pTargetWnd, WM_SMS_SEND_COMPLETED, 0, 0);
    Send(job->pSendingWnd, WM_SMS_SEND_COMPLETED_NOTICE, (WPARAM)job->pSendingWnd, (LPARAM)(LPCTSTR)summary);
  } else {
    // Fewer sent than taken, or none taken at all: a failed run.
    const LRESULT answer = Send(job->pSendingWnd, WM_SMS_SEND_COMPLETED, (WPARAM)job->nKind,
                                cancelled ? SMS_RUN_CANCELLED : SMS_RUN_FAILED);
    if (answer == SMS_RESEND_STARTED) {
      // A newer run owns the job now: this one only frees its record.
      delete job;
      return 0;
    }
    if (answer == 0) {
      Send(job->pTargetWnd, WM_SMS_SEND_COMPLETED, 0, 0);
      Send(job->pSendingWnd, WM_SMS_SEND_COMPLETED_NOTICE, (WPARAM)job->pSendingWnd, (LPARAM)(LPCTSTR)summary);
    } else {
      Send(job->pSendingWnd, WM_SMS_RETRANSFER_CANCELED, (WPARAM)state.nTotalReceivers.load(), (LPARAM)state.nSentCount.load());
    }
  }
  if (job->pDoneEvent) job->pDoneEvent->ResetEvent();
  delete job;
  flags.SetMessageIsToBeSendingNow(0);
  return 0;
}
