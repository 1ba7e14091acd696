// CConvoviewFrame: the chat window. The SMS exchanged with one partner as
// bubbles, a box to write the next message, sending through the send job of
// the SMS windows for that one receiver, and saving the conversation as XML
// through the main view.
#pragma once

#include <afxmt.h>
#include <afxtempl.h>
#include <afxwin.h>

#include "BaseFrameForBrowser.h"
#include "MessageItem.h"
#include "MessengerContentsForXML.h"
#include "MyTaskPanel.h"
#include "PhoneBookItem.h"
#include "controls/HoverButton.h"
#include "controls/MessageEdit.h"
#include "controls/MyEdit.h"
#include "controls/StaticEx.h"

class CSelectSymbolDialog;

class AFX_EXT_CLASS CConvoviewFrame : public CBaseFrameForBrowser {
 public:
  enum {
    IDD = 11062,
    IDC_TO = 5197,
    IDC_NUMBER_PICTURE = 5198,
    IDC_NUMBER = 5199,
    IDC_SAVE = 5200,
    IDC_SYMBOLS = 5201,
    IDC_MESSAGE = 5202,
    IDC_PHONEBOOK = 5203,
    IDC_SEND = 5204,
  };

  explicit CConvoviewFrame(CWnd* pMainView);
  ~CConvoviewFrame() override;

  void SetAllXMLPhoneBookListPointer(CList<CPhoneBookItem, CPhoneBookItem&>* pList) {
    if (pList) m_pContacts = pList;
  }
  void SetReceiverNameAndNumber(LPCTSTR lpszName, LPCTSTR lpszNumber);

  // For the main view and tests.
  CString GetPartnerName() const { return m_strName; }
  CString GetPartnerNumber() const { return m_strNumber; }
  int GetSendingId() const { return m_nSendingId; }
  int GetBubbleCount() const { return m_nBubbles; }
  int GetMessageLimit() const { return m_nLimit; }
  CList<CMessengerContentsForXML, CMessengerContentsForXML&>& GetEntries() { return m_entries; }
  int GetSavedEntryCount() const { return m_nSavedEntries; }
  CMyTaskPanel& GetPanel() { return m_panel; }

  // The file the save dialog proposes for now (no folder).
  CString ProposedFileName(const SYSTEMTIME& now) const;
  // Saves the entries to path through the main view, asking first when the
  // file exists; FALSE when not saved.
  BOOL SaveTo(const CString& path);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void PostNcDestroy() override;
  BOOL OnInitDialog() override;
  void OnCancel() override;
  // Runs the save-file dialog: TRUE with the chosen path. Tests replace it.
  virtual BOOL ChooseSavePath(const CString& proposed, CString& path);
  // Starts the send job (on a thread, or here in Mobile Broadband mode).
  virtual void StartSendJob(struct _SEND_SMS_THREAD_PARAM* job);

  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnPaint();
  afx_msg void OnPhonebookClicked();
  afx_msg void OnSaveChatClicked();
  afx_msg void OnSymbolClicked();
  afx_msg void OnSendClicked();
  afx_msg void OnEnChangeEditNumber();
  afx_msg void OnEnKillFocus();
  afx_msg void OnChange();
  afx_msg LRESULT OnNotiModemStatus(WPARAM, LPARAM);
  afx_msg LRESULT OnFillReceiverNumber(WPARAM, LPARAM);
  afx_msg LRESULT OnPushingMessage(WPARAM, LPARAM);
  afx_msg LRESULT OnPushMessage(WPARAM, LPARAM);
  afx_msg LRESULT OnSendFailMessage(WPARAM, LPARAM);
  afx_msg LRESULT OnReceiveMessage(WPARAM, LPARAM);
  afx_msg LRESULT OnSymbolDialogDestoryed(WPARAM, LPARAM);
  afx_msg LRESULT OnAddSymbolToTheParent(WPARAM, LPARAM);
  afx_msg LRESULT OnCheckReceiverNumberChanged(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowPartner(LPCTSTR lpszText = nullptr);
  void Notice(UINT nTextId);
  int Ask(UINT nTextId);
  void EmptyConversation();
  void EnableBoxes(BOOL bEnable);
  void AddEntry(const tagMessage_Data& d);
  CString ShownPartner() const { return m_strName.IsEmpty() ? m_strNumber : m_strName; }

  CWnd* m_pMainView;
  CMyTaskPanel m_panel;
  CHoverButtonString m_btnPhoneBook, m_btnSave, m_btnSymbols, m_btnSend;
  CStaticEx m_stTo, m_stPicture;
  CMyEdit m_editNumber;
  CMessageEdit m_editMessage;
  CFont m_font;
  CBitmap m_bmpNumberBox, m_bmpMessageBox;
  CString m_strName, m_strNumber, m_strLastSent;
  CEvent m_sendEvent{FALSE, FALSE};
  CMessageItem m_jobMessage;
  CList<CMessengerContentsForXML, CMessengerContentsForXML&> m_entries{10};
  int m_nSavedEntries = 0;
  int m_nBubbles = 0;
  int m_nSendingId = 0;
  BOOL m_bNumberChanging = FALSE;
  BOOL m_bShowingPartner = FALSE;
  CSelectSymbolDialog* m_pSymbols = nullptr;
  CList<CPhoneBookItem, CPhoneBookItem&>* m_pContacts = nullptr;
  int m_nLimit = 2295;
  CBrush m_whiteBrush;
};

// The chat's send worker: the one receiver of the job through the facade,
// the window told by WM_CHAT_SENDING, then WM_CHAT_SENT or WM_CHAT_SEND_FAILED.
AFX_EXT_CLASS UINT ChatSendThreadProc(LPVOID pParam);
