// CSmsdeskFrame: the message manager window. A modeless skinned window with
// the folder tree on the left, the messages of the selected folder on the
// right as a list or as cards, the tool bar with the new-message and
// spam-settings buttons and the search box, and the reply, forward and
// delete buttons under the list. It never writes the database: every change
// goes to the main view as a message, and the panes are refreshed after.
// The send unit (a composed message to the send worker and its completion
// handshake) lives here too.
#pragma once

#include <afxmt.h>

#include "BaseFrameForBrowser.h"
#include "MessageItem.h"
#include "MessageListContainer.h"
#include "MessageTreeContainer.h"
#include "PBGroupItem.h"
#include "PhoneBookItem.h"
#include "SendSMSThread.h"
#include "SmsdeskRules.h"
#include "SmsdeskToolBar.h"
#include "controls/HoverButton.h"

class CSendMessageDialog;
class CImportCSVFileLoadingDlg;

class AFX_EXT_CLASS CSmsdeskFrame : public CBaseFrameForBrowser {
  DECLARE_DYNAMIC(CSmsdeskFrame)
 public:
  enum { IDD = 11057 };
  enum {
    IDC_TOOLBAR = 5026,
    IDC_TREE_PANE = 5030,
    IDC_LIST_PANE = 5064,
    IDC_PREVIEW_BUTTON = 5062,
    IDC_LIST_BUTTON = 5063,
    IDC_FORWARD = 5071,
    IDC_REPLY = 5072,
    IDC_DELETE = 5073,
  };
  enum { kTimerSelectSim = 22, kTimerDelete = 33 };
  enum : UINT {
    ID_NEW_MESSAGE = 32771,
    ID_ADD_TO_PB = 32772,
    ID_ADD_FOLDER = 32773,
    ID_SPAM_SETTINGS = 32774,
    ID_DELETE = 32775,
    ID_SELECT_ALL = 32776,
    ID_LIST_VIEW = 32777,
    ID_CARD_VIEW = 32778,
    ID_HELP_TOPIC = 32779,
  };
  typedef CList<CPhoneBookItem, CPhoneBookItem&> ContactList;
  typedef CList<CPBGroupItem, CPBGroupItem&> GroupList;
  typedef CList<CString, CString&> SpamList;

  // The main view: the target of every stored-data change and of the progress.
  explicit CSmsdeskFrame(CWnd* pView);
  ~CSmsdeskFrame() override;

  // The main view's way: the window deletes itself once destroyed.
  BOOL Create(UINT nIDTemplate = IDD, CWnd* pParentWnd = nullptr) override;
  // For an owner that keeps the object (tests): the same window, not deleted.
  BOOL CreateFrame(CWnd* pParent = nullptr);

  void SetAllXMLMessageListPointer(smsdesk::MessageList* pList);
  void SetAllXMLPhoneBookListPointer(ContactList* pList);
  void SetAllXMLSpamListPointer(SpamList* pNumbers, SpamList* pSentences);
  void SetAllXMLUserMsgGroupListPointer(smsdesk::FolderList* pList);
  void SetAllXMLPBGroupListPointer(GroupList* pList);
  BOOL IsSendMessageDialog() const;
  void UpdateTreeContainerCount() { m_treePane.UpdateFolderCount(); }
  void RefreshListContainer() { m_listPane.DisplayMessagesInFolder(CMessageListContainer::kKeepFolder); }
  void DeleteFolder() { m_treePane.Tree().DeleteAllUserGroup(); }
  void CancelSendingSMS();

  // Enables, greys and relabels the items of sub-menu 0 or 1 of the main menu.
  void PrepareMainMenu(HMENU hPopup, int nSubMenu);
  void ShowProgressDialog(LPCTSTR lpszTitle, const CString& mainText, int bCancelEnable, UINT nMethodType);
  void HideProgressDialog();

  afx_msg LRESULT OnSendSMSMessageToFrame(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSendSMSCompleted(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSendCompletedNoti(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRetransferSMSCanceled(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSendingSMSCanceled(WPARAM wParam, LPARAM lParam);
  void ReTransferSendFailedMessages(LPCTSTR lpszReceivers);

  const CMessageItem& GetJobMessage() const { return m_jobMessage; }
  CEvent& GetCancelEvent() { return m_cancelEvent; }
  CEvent& GetDoneEvent() { return m_doneEvent; }

  // For the window's owner and tests.
  CSmsdeskToolBar& ToolBar() { return m_toolBar; }
  CMessageTreeContainer& TreePane() { return m_treePane; }
  CMessageListContainer& ListPane() { return m_listPane; }
  CHoverButtonToggle& PreviewButton() { return m_btnPreview; }
  CHoverButtonToggle& ListButton() { return m_btnList; }
  CHoverButtonString& ForwardButton() { return m_btnForward; }
  CHoverButtonString& ReplyButton() { return m_btnReply; }
  CHoverButtonString& DeleteButton() { return m_btnDelete; }
  smsdesk::MessageList& SearchResults() { return m_searched; }
  CImportCSVFileLoadingDlg* ProgressBox() const { return m_pProgress; }
  int CurrentFolder() { return m_listPane.GetCurrentFolderId(); }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void PostNcDestroy() override;
  BOOL OnInitDialog() override;
  void OnCancel() override;

  // Runs the compose dialog in a mode with a message (null: none). The
  // answer of DoModal.
  virtual INT_PTR RunComposeDialog(int nMode, const CMessageItem* pItem);
  virtual INT_PTR RunSpamDialog();
  // The resend dialog; the offered receivers in, the chosen ones out. IDOK or
  // IDCANCEL.
  virtual int RunResendDialog(LPCTSTR lpszFailed, LPCTSTR lpszWaiting, BOOL bCancelled, CString& chosen);
  // A question (MB_YESNO); IDYES or IDNO.
  virtual int Ask(UINT nTextId);
  void Notice(UINT nTextId, UINT nCaption = 0);
  void Notice(const CString& text, UINT nCaption = 0);

  // After a send: the folder counts from the shared message list and the
  // current folder's list again.
  void RefreshFolderAndList();
  // A stored message that was deleted leaves the search results.
  void RemoveFromSearchResults(const CMessageItem& item);

  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnWriteNewMessage(WPARAM = 0, LPARAM = 0);
  afx_msg LRESULT OnSettingSpam(WPARAM = 0, LPARAM = 0);
  afx_msg void OnToggleBtnMsgPreview();
  afx_msg void OnToggleBtnMsgListView();
  afx_msg void OnBtnForwarding();
  afx_msg void OnBtnReply();
  afx_msg void OnBtnDelete();
  afx_msg void OnMenuNewMessage() { OnWriteNewMessage(); }
  afx_msg void OnMenuAddToPhoneBook() { OnAddMSGToPBItem(0, 0); }
  afx_msg void OnMenuAddFolder() { m_treePane.AddUserFolder(); }
  afx_msg void OnMenuSpam() { OnSettingSpam(); }
  afx_msg void OnMenuSelectAll();
  afx_msg void OnMenuHelp();
  afx_msg void OnMenuExit() { OnCancel(); }
  afx_msg LRESULT OnTrackMainMenu(WPARAM, LPARAM);
  afx_msg LRESULT OnNotifyCurrentSelectedFolderInfo(WPARAM, LPARAM);
  afx_msg LRESULT OnNotifyCurrentSelectedItemCount(WPARAM, LPARAM);
  afx_msg LRESULT OnDBClickFromMsgListItem(WPARAM, LPARAM);
  afx_msg LRESULT OnMoveMessageItem(WPARAM, LPARAM);
  afx_msg LRESULT OnMoveMessageByDragAndDrop(WPARAM, LPARAM);
  afx_msg LRESULT OnDeleteMSGUserFolderInXML(WPARAM, LPARAM);
  afx_msg LRESULT OnSaveItemAtXMLOrDB(WPARAM, LPARAM);
  afx_msg LRESULT OnNotiModemStatus(WPARAM, LPARAM);
  afx_msg LRESULT OnSearchKeyWord(WPARAM, LPARAM);
  afx_msg LRESULT OnDeleteKeyDown(WPARAM, LPARAM);
  afx_msg LRESULT OnAddMSGToPBItem(WPARAM, LPARAM);
  afx_msg LRESULT OnReplaceMsgGroupItemName(WPARAM, LPARAM);
  afx_msg LRESULT OnEmptySelectedFolder(WPARAM, LPARAM);
  afx_msg LRESULT OnEmptyAllUserFolder(WPARAM, LPARAM);
  afx_msg LRESULT OnDeleteAllUserFolder(WPARAM, LPARAM);
  afx_msg LRESULT OnEmptyAllFolder(WPARAM, LPARAM);
  afx_msg LRESULT OnSelectTargetUserFolderID(WPARAM, LPARAM);
  afx_msg LRESULT OnFolderSelect(WPARAM, LPARAM);
  afx_msg LRESULT OnForwardingFromContextmenu(WPARAM, LPARAM);
  afx_msg LRESULT OnReplyFromContextMenu(WPARAM, LPARAM);
  afx_msg LRESULT OnRegisterSelectedMsgToSpam(WPARAM, LPARAM);
  afx_msg LRESULT OnReplaceMSGItemAtXML(WPARAM, LPARAM);
  afx_msg LRESULT OnCheckModemStatus(WPARAM, LPARAM);
  afx_msg LRESULT OnStartDataChatting(WPARAM, LPARAM);
  afx_msg LRESULT OnSetProgressStatus(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  LRESULT ToView(UINT msg, WPARAM w = 0, LPARAM l = 0);
  bool ModemConnected();
  void StartJob(int nKind);
  void Save(CMessageItem& item);
  void DeleteStored(const CMessageItem& item);
  CString Unsent() const;
  void SelectedMessageItemToDelete();
  void Refresh();
  void DeleteMessages(smsdesk::MessageList& list);
  // Keeps the search results current: one list removes its messages, two
  // lists replace the stored ones by their changed copies.
  void UpdateSearchedItemList(const smsdesk::MessageList& removed);
  void UpdateSearchedItemList(const smsdesk::MessageList& stored, const smsdesk::MessageList& changed);
  void ShowSearchResults();
  void Blink();

  CWnd* m_pView;
  CSmsdeskToolBar m_toolBar;
  CMessageTreeContainer m_treePane;
  CMessageListContainer m_listPane;
  CHoverButtonToggle m_btnPreview, m_btnList;
  CHoverButtonString m_btnForward, m_btnReply, m_btnDelete;
  smsdesk::MessageList* m_pMessages = nullptr;
  ContactList* m_pContacts = nullptr;
  SpamList* m_pSpamNumbers = nullptr;
  SpamList* m_pSpamSentences = nullptr;
  smsdesk::FolderList* m_pFolders = nullptr;
  GroupList* m_pPBGroups = nullptr;
  smsdesk::MessageList m_searched{10};
  CMessageItem m_jobMessage;
  CEvent m_cancelEvent{FALSE, TRUE};
  CEvent m_doneEvent{FALSE, TRUE};
  CSendMessageDialog* m_pCompose = nullptr;
  CImportCSVFileLoadingDlg* m_pProgress = nullptr;
  bool m_bDeleteOnDestroy = false;
};
