// CRetransferMessageDlg: offered after a send run that failed or was
// cancelled. It lists the numbers that failed and those not tried yet, each
// checked, and after OK gives the checked ones for a new run.
#pragma once

#include <afxwin.h>

#include "BaseDialog.h"
#include "CustomListCtrl.h"
#include "controls/HoverButton.h"
#include "controls/StaticEx.h"

class AFX_EXT_CLASS CRetransferMessageDlg : public CBaseDialog {
  DECLARE_DYNAMIC(CRetransferMessageDlg)
 public:
  enum {
    IDD = 11175,
    IDC_QUESTION = 20025,
    IDC_FAILED_LABEL = 20026,
    IDC_WAITING_LABEL = 20027,
    IDC_WAITING_LIST = 20028,
    IDC_FAILED_LIST = 20029
  };

  explicit CRetransferMessageDlg(CWnd* pOwner);
  ~CRetransferMessageDlg() override;

  void SetSendFailedSMSNumbers(const WCHAR* lpszNumbers);
  void SetSendReadySMSNumbers(const WCHAR* lpszNumbers);
  void SetRetransferByCancel() { m_bCancelled = TRUE; }
  // After OK: the checked numbers, failed list first, each without "-" and
  // followed by ";"; empty when none was checked.
  const WCHAR* GetReTransferSMSNumbers() const { return m_strResult; }

  CCustomListCtrl& GetFailedList() { return m_failed; }
  CCustomListCtrl& GetWaitingList() { return m_waiting; }
  CString GetQuestionText() const {
    CString s;
    m_question.GetString(s);
    return s;
  }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  void Layout();
  void DrawListContainerFrame(CDC* pDC, const CRect& rc);

  CCustomListCtrl m_failed, m_waiting;
  CHoverButtonString m_btnResend, m_btnCancel;
  CStaticEx m_question, m_failedLabel, m_waitingLabel;
  CList<CString, CString&> m_failedNumbers, m_waitingNumbers;
  CString m_strResult;
  CWnd* m_pOwner;
  BOOL m_bCancelled = FALSE;
  CRect m_rcFailedFrame, m_rcWaitingFrame;
};
