// CSmsdeskFrame: the SMS window. This unit holds what the window does for
// sending: it takes a composed message (WM_SEND_SMS_TO_FRAME), starts the
// send worker, answers the completion handshake (what is stored, the resend
// dialog, the summary) and passes the progress box's cancel to the main
// view. The frame's panes, tool bar and folders come with the window itself;
// the two hooks below are where it refreshes them after a send.
#pragma once

#include <afxmt.h>
#include <afxwin.h>

#include "MessageItem.h"
#include "SendSMSThread.h"

class AFX_EXT_CLASS CSmsdeskFrame : public CWnd {
  DECLARE_DYNAMIC(CSmsdeskFrame)
 public:
  // The main view: the target of every stored-data change and of the progress.
  explicit CSmsdeskFrame(CWnd* pView);
  ~CSmsdeskFrame() override;

  BOOL CreateFrame(CWnd* pParent = nullptr);

  afx_msg LRESULT OnSendSMSMessageToFrame(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSendSMSCompleted(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSendCompletedNoti(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRetransferSMSCanceled(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSendingSMSCanceled(WPARAM wParam, LPARAM lParam);
  void ReTransferSendFailedMessages(LPCTSTR lpszReceivers);
  void CancelSendingSMS();

  const CMessageItem& GetJobMessage() const { return m_jobMessage; }
  CEvent& GetCancelEvent() { return m_cancelEvent; }
  CEvent& GetDoneEvent() { return m_doneEvent; }

 protected:
  // After a send: the folder counts from the shared message list and the
  // current folder's list again.
  virtual void RefreshFolderAndList() {}
  // A stored message that was deleted leaves the search results.
  virtual void RemoveFromSearchResults(const CMessageItem& item) {}
  // The resend dialog; the offered receivers in, the chosen ones out. IDOK or
  // IDCANCEL.
  virtual int RunResendDialog(LPCTSTR lpszFailed, LPCTSTR lpszWaiting, BOOL bCancelled, CString& chosen);

  DECLARE_MESSAGE_MAP()

 private:
  void StartJob(int nKind);
  void Save(CMessageItem& item);
  void DeleteStored(const CMessageItem& item);
  CString Unsent() const;

  CWnd* m_pView;
  CMessageItem m_jobMessage;
  CEvent m_cancelEvent{FALSE, TRUE};
  CEvent m_doneEvent{FALSE, TRUE};
};
