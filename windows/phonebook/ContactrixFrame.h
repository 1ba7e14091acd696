// CContactrixFrame: the phone-book manager window. A modeless skinned
// window with the tool bar across the top, the group tree on the left, the
// contact list in the middle, the preview and edit pane on the right and
// two buttons at the bottom right that confirm, start or cancel an edit.
// It never writes the database: every change goes to the main view as a
// message, and the panes are brought up to date afterwards.
#pragma once

#include <afxmt.h>

#include "BaseFrameForBrowser.h"
#include "ContactrixCsv.h"
#include "ContactrixToolBar.h"
#include "ImportCSVFileLoadingDlg.h"
#include "MessageItem.h"
#include "PhoneBookItemPreviewContainer.h"
#include "PhoneBookListContainer.h"
#include "PhoneBookRules.h"
#include "PhoneBookTreeContainer.h"
#include "controls/HoverButton.h"

// Texts of this window beyond the shared ones.
#define IDS_PB_NOT_AVAILABLE 6300
#define IDS_PB_EMAIL_NOT_STORED 6301
#define IDS_PB_EXPORT_FAILED 6310
#define IDS_PB_CSV_TOO_LARGE 6311
#define IDS_PB_CSV_BINARY 6312

class CSendMessageDialog;

class AFX_EXT_CLASS CContactrixFrame : public CBaseFrameForBrowser {
 public:
  enum { IDD = 11056 };
  enum {
    IDC_TOOLBAR = 5027,
    IDC_TREE_PANE = 5033,
    IDC_LIST_PANE = 5116,
    IDC_PREVIEW_PANE = 5155,
    IDC_FIRST_BUTTON = 5169,
    IDC_SECOND_BUTTON = 5170,
  };
  enum { kTimerSelectAll = 21, kTimerReselect = 24, kTimerDelete = 32, kTimerImport = 35 };
  enum : UINT {
    ID_ADD_CONTACT = 32814,
    ID_EDIT_CONTACT = 32815,
    ID_ADD_GROUP = 32816,
    ID_SEND_MESSAGE = 32817,
    ID_CHAT = 32818,
    ID_IMPORT = 32819,
    ID_EXPORT = 32820,
    ID_DELETE = 32775,
    ID_SELECT_ALL = 32776,
    ID_HELP_TOPIC = 32779,
  };

  explicit CContactrixFrame(CWnd* pMainView);
  ~CContactrixFrame() override;

  BOOL Create(UINT nIDTemplate = IDD, CWnd* pParentWnd = nullptr) override {
    return CBaseFrameForBrowser::Create(nIDTemplate, pParentWnd);
  }

  void SetAllXMLPhoneBookListPointer(contactrix::ContactList* pList);
  void SetAllXMLPBGroupListPointer(contactrix::GroupList* pList);
  void SetAllXMLMessageListPointer(CList<CMessageItem, CMessageItem&>* pList) {
    if (pList) m_pMessages = pList;
  }
  void RefreshAllItems();

  void ShowProgressDialog(LPCTSTR lpszTitle, const CString* pMainText, int bCancelEnable, UINT nMethodType);
  void HideProgressDialog();

  // Enables and greys the items of a sub-menu of the main menu (0 File,
  // 1 Edit) as the window's state asks; used when the menu is opened.
  void PrepareMainMenu(HMENU hPopup, int nSubMenu);

  // For the window's owner and tests.
  CContactrixToolBar& ToolBar() { return m_toolBar; }
  CPhoneBookTreeContainer& TreePane() { return m_treePane; }
  CPhoneBookListContainer& ListPane() { return m_listPane; }
  CPhoneBookItemPreviewContainer& PreviewPane() { return m_preview; }
  CHoverButtonString& FirstButton() { return m_btnFirst; }
  CHoverButtonString& SecondButton() { return m_btnSecond; }
  int IsEditing() const { return m_bEditing; }
  int GetCurrentFolderId() const { return m_nFolderId; }
  contactrix::ContactList& SearchResult() { return m_searched; }
  CImportCSVFileLoadingDlg* ProgressBox() const { return m_pProgress; }
  const CString& GetPhotoName() const { return m_strPhotoName; }

  // CSV export and import (the file dialogs aside, for tests as well).
  afx_msg LRESULT OnExportPB(WPARAM, LPARAM);
  afx_msg LRESULT OnImportPB(WPARAM, LPARAM);
  afx_msg LRESULT OnCSVImportCancel(WPARAM, LPARAM);
  // The save dialog: the chosen path, "IDCANCEL" or "".
  CString SelectCSVExportPath(CString& fileName);
  // After the save dialog: refuses an empty target, asks before replacing a
  // file, exports. 0 when the export ran, -1 when it stopped before.
  int ExportTo(const CString& target, const CString& fileName);
  // Writes every contact; false (and told) when nothing was written.
  bool ExportCSVFile(const CString& path, const CString& fileName);
  // Maps and reads the file, then starts the loop that stores its rows.
  void ImportCSVFile(const CString& path);
  void LoadingSelectedCSVFile(const CString& path);
  int IsImporting() const { return m_bImporting; }
  const CString& GetExportPath() const { return m_strExportPath; }
  // The pause after each stored row (10 ms; tests and benchmarks take 0).
  static void SetImportPause(DWORD ms);
  // Whether this window's send job was asked to stop.
  bool IsSendCancelled() { return ::WaitForSingleObject(m_cancelEvent.m_hObject, 0) == WAIT_OBJECT_0; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void PostNcDestroy() override;
  BOOL OnInitDialog() override;
  void OnCancel() override;

  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnFirstButton();
  afx_msg void OnSecondButton();
  afx_msg void OnRegisterNewPBMainMenu();
  afx_msg void OnAddANewPBGroupMainMenu();
  afx_msg void OnSendAMessageMainMenu();
  afx_msg void OnLoadAMessengerMainMenu();
  afx_msg void OnImportPBToCSVMainMenu();
  afx_msg void OnExportPBToCSVMainMenu();
  afx_msg void OnMainMenuDeleteOperatiion();
  afx_msg void OnMainMenuSelectAllItem();
  afx_msg void OnMainMenuHelp();
  afx_msg void OnMainMenuExit();

  afx_msg LRESULT OnAddingNewPhonebook(WPARAM, LPARAM);
  afx_msg LRESULT OnSendingMessageInPBToolBar(WPARAM, LPARAM);
  afx_msg LRESULT OnStartDataChatting(WPARAM, LPARAM);
  afx_msg LRESULT OnSetProgressStatus(WPARAM, LPARAM);
  afx_msg LRESULT OnTrackMainMenu(WPARAM, LPARAM);
  afx_msg LRESULT OnNotifyCurrentSelectedFolderInfo(WPARAM, LPARAM);
  afx_msg LRESULT OnNotifyCurrentSelectedItemCount(WPARAM, LPARAM);
  afx_msg LRESULT OnSaveItemAtXMLOrDB(WPARAM, LPARAM);
  afx_msg LRESULT OnNotiModemStatus(WPARAM, LPARAM);
  afx_msg LRESULT OnSendSMSMessageToFrame(WPARAM, LPARAM);
  afx_msg LRESULT OnSendSMSCompleted(WPARAM, LPARAM);
  afx_msg LRESULT OnSendCompletedNoti(WPARAM, LPARAM);
  afx_msg LRESULT OnRetransferSMSCanceled(WPARAM, LPARAM);
  afx_msg LRESULT OnSendingSMSCanceled(WPARAM, LPARAM);
  afx_msg LRESULT OnSearchKeyWord(WPARAM, LPARAM);
  afx_msg LRESULT OnAddNewGroupItemToXML(WPARAM, LPARAM);
  afx_msg LRESULT OnDeleteSelectedPBGroupInXML(WPARAM, LPARAM);
  afx_msg LRESULT OnAddPhoto(WPARAM, LPARAM);
  afx_msg LRESULT OnCheckModemStatus(WPARAM, LPARAM);
  afx_msg LRESULT OnIsModifcationMode(WPARAM, LPARAM);
  afx_msg LRESULT OnModifiedPhoneBookItem(WPARAM, LPARAM);
  afx_msg LRESULT OnNotifyLimitedUsimCount(WPARAM, LPARAM);
  afx_msg LRESULT OnRegisterNewPhoneBook(WPARAM, LPARAM);
  afx_msg LRESULT OnRemovePhoto(WPARAM, LPARAM);
  afx_msg LRESULT OnNoModifiedContents(WPARAM, LPARAM);
  afx_msg LRESULT OnDeleteSelectedPBItem(WPARAM, LPARAM);
  afx_msg LRESULT OnDBClickFromPBList(WPARAM, LPARAM);
  afx_msg LRESULT OnDeleteKeyDown(WPARAM, LPARAM);
  afx_msg LRESULT OnMovePhoneBookByDragAndDrop(WPARAM, LPARAM);
  afx_msg LRESULT OnReplacePBGroupItemName(WPARAM, LPARAM);
  afx_msg LRESULT OnDeleteSelectedPBGroupList(WPARAM, LPARAM);
  afx_msg LRESULT OnFolderSelect(WPARAM, LPARAM);
  afx_msg LRESULT OnSelectTargetPBFolderIDInPC(WPARAM, LPARAM);
  afx_msg LRESULT OnSelectTargetPBFolderIDInUSIM(WPARAM, LPARAM);
  afx_msg LRESULT OnMovePhoneBookItem(WPARAM, LPARAM);
  afx_msg LRESULT OnEditSelectedPBItem(WPARAM, LPARAM);
  afx_msg LRESULT OnSetPBItemPreviewMode(WPARAM, LPARAM);
  afx_msg LRESULT OnOutlookSync(WPARAM, LPARAM);
  afx_msg LRESULT InsertOutlookPBItemCompleted(WPARAM, LPARAM);
  afx_msg LRESULT OnEnableSecondButton(WPARAM, LPARAM);
  afx_msg LRESULT OnSimReadComplete(WPARAM, LPARAM);
  afx_msg LRESULT OnGetSearchedPBItemList(WPARAM, LPARAM);
  afx_msg LRESULT OnLockWindowUpdate(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  LRESULT ToView(UINT msg, WPARAM w = 0, LPARAM l = 0);
  void Notice(UINT nTextId);
  void Notice(const CString& text);
  // Tells the user that a part of the window is not in this version.
  void NotAvailable(LPCTSTR lpszWhat);
  void RegisterNewPhoneBookItem();
  void ModifiedPhoneBookItem();
  void SelectedPhoneBookItemToDelete();
  // Recounts the tree, selects and shows the contact's folder and the
  // contact, and shows it in the pane in its viewing mode.
  void ShowStoredContact(const CPhoneBookItem& contact, int folderId);
  void ShowViewingModeFor(const CPhoneBookItem& contact);
  bool ModemConnected();
  // Whether the SIM takes `needed` more contacts: a SIM is inserted, its
  // free count (stored for the main view) suffices or the user takes what
  // fits.
  bool SimHasRoomFor(int needed);
  // Hands the job message to the send worker (on a thread in AT mode, on
  // this thread in Mobile Broadband mode).
  void StartSendJob();
  void ReTransferSendFailedMessages(LPCTSTR lpszReceivers);
  void SaveMessage(CMessageItem& item);
  // Moves the contacts of the groups to their storage's unassigned group;
  // emptied gets the groups that hold no contact afterwards, which alone
  // may be deleted. The main view's answer.
  int MoveOutOfGroups(const contactrix::GroupList& groups, contactrix::GroupList& emptied);
  LRESULT SelectTargetGroup(WPARAM wParam, LPARAM lParam, _STORAGE_POSITION storage);
  // The import loop of the import timer; false when it was cancelled.
  bool RunImportLoop();

  CWnd* m_pMainView;
  CContactrixToolBar m_toolBar;
  CPhoneBookTreeContainer m_treePane;
  CPhoneBookListContainer m_listPane;
  CPhoneBookItemPreviewContainer m_preview;
  CHoverButtonString m_btnFirst, m_btnSecond;
  CList<CMessageItem, CMessageItem&>* m_pMessages = nullptr;
  contactrix::GroupList* m_pGroups = nullptr;
  contactrix::ContactList* m_pContacts = nullptr;
  contactrix::ContactList m_searched;
  CMessageItem m_jobMessage;
  CEvent m_cancelEvent{FALSE, TRUE};
  CEvent m_doneEvent{FALSE, TRUE};
  CSendMessageDialog* m_pCompose = nullptr;
  int m_bEditing = 0;
  CString m_strPhotoName;
  CString m_strExportPath;
  CString m_strExportFileName;
  CString m_strExportTarget;
  int m_bImporting = 0;
  CStringArray m_fieldMapping;
  int m_nRecordCount = 0;
  contactrix::CsvTable m_csvTable;
  CImportCSVFileLoadingDlg* m_pProgress = nullptr;
  int m_nFolderId = -1;
  int m_nFolderToReselect = 0;
};
