// CDashpointView: the main window's client. It shows the connection clock,
// the traffic counters, the network label, the Internet button and the four
// buttons that open the phone-book, SMS and chat windows and the settings
// menu, owns those windows once they exist and passes status messages on to
// them. A window this version does not have yet answers with a message box
// saying so.
#pragma once

#include <afxwin.h>

#include <memory>

#include "ConnectionDisplay.h"
#include "MessageTable.h"
#include "controls/HoverButton.h"
#include "controls/LabelWnd.h"
#include "drawing/ContourBitmap.h"

class CDashpointDoc;
class CViewInternet;

class CDashpointView : public CView {
  DECLARE_DYNCREATE(CDashpointView)
 public:
  CDashpointView();
  ~CDashpointView() override;

  CDashpointDoc* GetDocument() const;
  void OnDraw(CDC* pDC) override;
  void OnInitialUpdate() override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  void SetNetworkLabel(LPCTSTR lpszText);
  void UpdateInternetButton(BOOL bBusy);
  // The Internet button's picture (0 idle, 1 connecting, 2 connected,
  // 3 disconnecting, 4 unavailable) and tip string, 0 for none.
  void ShowInternetButton(int nPicture, UINT nTipId);

  // ---- Internet connection (DashpointViewInternet.cpp) ----
  // Button 5000, tray command 32821 and WM_USER+137.
  void OnButtonInternetClicked();
  void StartConnectionClock();
  void ResetConnectionClock();
  // 1 when the modem's network adapter is found and up.
  int FindModemAdapter();
  CViewInternet* GetInternet() const { return m_pInternet.get(); }
  // WM_NOTIFY_MODEM_STATUS to the open windows.
  void NotifyAllWindows();
  void EnableViewWindows(BOOL bEnable);
  void CloseAllBrowsers();
  // Whether the settings window is open (the tray menu's items are then disabled).
  BOOL IsSettingsWindowOpen() const { return m_pSettingsWnd != nullptr || m_bSettingsHeld; }
  CWnd* GetPhoneBookWindow() const { return m_pPhoneBookWnd; }
  CWnd* GetChatWindow() const { return m_pChatWnd; }
  CWnd* GetSettingsWindow() const { return m_pSettingsWnd; }

  // The typed sequences that open the engineering dialogs: settings
  // Debug\EngineeringCode1 and Debug\EngineeringCode2, lower case.
  static CString EngineeringCode(int nDialog);
  const CString& GetKeyBuffer() const { return m_strKeyBuffer; }
  // The last feature the view was asked to open, for the log and tests.
  const CString& GetLastRequest() const { return m_strLastRequest; }

  // ---- stored data (DashpointViewData.cpp) ----
  // The open SMS and phone-book windows show the lists again.
  void RefreshSmsWindow();
  void RefreshPhoneBookWindow();
  // The number of the conversation the chat window shows; empty without one.
  CString ChatConversationNumber() const;
  // The sending progress box while a send run shows one; null otherwise.
  CWnd* GetSendProgressBox() const { return m_pSendProgress; }

  CHoverButtonWIthANIGif m_btnInternetConnect;
  CInternetConnectionTimeMatrix m_ctrlConnectionTime;
  CSendAndRecvPacketDataStatus m_ctrlTraffic;
  CLabelWnd m_labelNetwork;
  CHoverButtonString m_btnPhoneBook;
  CHoverButtonString m_btnSms;
  CHoverButtonString m_btnChat;
  CHoverButtonString m_btnSettings;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDestroy();
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg LRESULT OnMouseHover(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);

  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnConnectionResult(WPARAM, LPARAM);
  afx_msg LRESULT OnInternetConnectionNotification(WPARAM, LPARAM);
  afx_msg LRESULT OnTrafficReport(WPARAM, LPARAM);
  afx_msg LRESULT OnSmsSendingState(WPARAM, LPARAM);
  afx_msg LRESULT OnReadingSms(WPARAM, LPARAM);
  afx_msg LRESULT OnAutoConnect(WPARAM, LPARAM);
  afx_msg void OnPhoneBookButton();
  afx_msg void OnSmsButton();
  afx_msg void OnChatButton();
  afx_msg void OnSettingsButton();
  afx_msg void OnTraySettings();
  afx_msg void OnTrayHelp();
  afx_msg void OnOperatorPage1();
  afx_msg void OnOperatorPage2();

  afx_msg LRESULT OnPhoneBookWindowClosed(WPARAM, LPARAM);
  afx_msg LRESULT OnMessageWindowClosed(WPARAM, LPARAM);
  afx_msg LRESULT OnChatWindowClosed(WPARAM, LPARAM);
  afx_msg LRESULT OnPopupMenuClosed(WPARAM, LPARAM);
  afx_msg LRESULT OnPopupMenuSettings(WPARAM, LPARAM);
  afx_msg LRESULT OnAnswerZero(WPARAM, LPARAM);
  afx_msg LRESULT OnStartDataChatting(WPARAM, LPARAM);
  afx_msg LRESULT OnOpenOperatorPage(WPARAM, LPARAM);
  afx_msg LRESULT OnEnableViewWindows(WPARAM, LPARAM);
  afx_msg LRESULT OnSimReadComplete(WPARAM, LPARAM);
  afx_msg LRESULT OnSetProgressStatus(WPARAM, LPARAM);
  afx_msg LRESULT OnSelectNetworkAutomatic(WPARAM, LPARAM);
  afx_msg LRESULT OnRefreshSettings(WPARAM, LPARAM);
  afx_msg LRESULT OnSaveItem(WPARAM, LPARAM);
  afx_msg LRESULT OnDeleteItems(WPARAM, LPARAM);
  afx_msg LRESULT OnReplaceMessageList(WPARAM, LPARAM);
  afx_msg LRESULT OnReplaceMessageItem(WPARAM, LPARAM);
  afx_msg LRESULT OnReplacePbItemList(WPARAM, LPARAM);
  afx_msg LRESULT OnSetPbItemModified(WPARAM, LPARAM);
  afx_msg LRESULT OnRenameMessageGroup(WPARAM, LPARAM);
  afx_msg LRESULT OnRemoveMessageGroup(WPARAM, LPARAM);
  afx_msg LRESULT OnRenamePbGroup(WPARAM, LPARAM);
  afx_msg LRESULT OnImportPbRecord(WPARAM, LPARAM);
  afx_msg LRESULT OnReloadContacts(WPARAM, LPARAM);
  afx_msg LRESULT OnRemovePcPhoneBook(WPARAM, LPARAM);
  afx_msg LRESULT OnRefreshMessageWindow(WPARAM, LPARAM);
  afx_msg LRESULT OnNetworkProfile(WPARAM, LPARAM);
  afx_msg LRESULT OnSaveChatContents(WPARAM, LPARAM);
  afx_msg LRESULT OnChatMessage(WPARAM, LPARAM);
  afx_msg LRESULT OnPopupClicked(WPARAM, LPARAM);
  afx_msg LRESULT OnSmsSendCompleted(WPARAM, LPARAM);
  afx_msg LRESULT OnCancelLongSms(WPARAM, LPARAM);
  afx_msg LRESULT OnSmsSendProgress(WPARAM, LPARAM);
  afx_msg LRESULT OnProgressDialogDestroyed(WPARAM, LPARAM);
  afx_msg LRESULT OnSendingSmsCanceled(WPARAM, LPARAM);

 private:
  friend class CViewInternet;
  enum Feature { kPhoneBook, kSms, kChat, kSettings };
  // The SIM checks before a feature window opens; false when refused.
  bool SimReady(bool settings);
  void OpenFeature(Feature feature);
  void OpenPhoneBookWindow();
  void OpenChatWindow(const CString& name, const CString& number);
  void OpenSmsWindow();
  void NotAvailable(UINT nTextID, LPCTSTR lpszWhat);
  void RunSettingsWindow();
  CWnd* MainFrame() const;

  CContourBitmap m_bmpBackground;
  CWnd* m_pPhoneBookWnd = nullptr;
  CWnd* m_pSmsWnd = nullptr;
  CWnd* m_pChatWnd = nullptr;
  CString m_strChatName, m_strChatNumber;  // the partner of a chat being opened
  CWnd* m_pSettingsWnd = nullptr;
  BOOL m_bSettingsHeld = FALSE;  // closed while the program closes: still counted as open
  CWnd* m_pPopupMenu = nullptr;
  CWnd* m_pSendProgress = nullptr;
  CString m_strKeyBuffer;
  CString m_strLastRequest;
  std::unique_ptr<CViewInternet> m_pInternet;  // from creation to destruction
  int m_bMouseTracked = 0;

  DECLARE_MESSAGE_MAP()
};
