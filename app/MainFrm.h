// CMainFrame: the program's only top-level window, a small skinned frame of
// fixed size with the modem's status in its caption and an icon in the tray.
// It is the target window of the connection facade, so every modem event
// arrives here as a window message.
#pragma once

#include <afxwin.h>
#include <toolkit/TrayIcon.h>

#include "BaseFrame.h"
#include "MessageTable.h"

class CDashpointView;
class CDebugDialog;
class CDebugDialogSe;
class CDashpointDoc;
class CFrameStartup;
class CFramePin;
class CFramePinHost;
class CFrameNetwork;
class CFrameMbn;
class CFrameSms;

// The tray icon of the main frame: the toolkit's, without its own
// minimise-to-tray (the frame turns itself into a tool window instead).
class CXTTrayIconEx : public CXTTrayIcon {
 public:
  bool MinimizeToTray(CWnd* pWnd) override { return true; }
};

#define IDT_MAINFRAME_DETECT 22786

class CMainFrame : public CBaseFrame {
  DECLARE_DYNCREATE(CMainFrame)
 public:
  static const int kWidth = 257;
  static const int kHeight = 327;

  CMainFrame();
  ~CMainFrame() override;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  CDashpointView* GetView() const;
  CDashpointDoc* GetDoc();
  CXTTrayIconEx& GetTrayIcon() { return m_trayIcon; }
  int GetTrayMode() const { return m_nTrayMode; }
  int GetForcedClose() const { return m_bForcedClose; }
  int GetUIState() const { return m_nUIState; }
  int GetCurrentProfileID() const { return m_nCurrentProfileID; }
  const CString& GetProductTitle() const { return m_strProductTitle; }
  // The SIM codes' part (MainFrmPin.cpp): its dialogs and the lock-release flag.
  CFramePin* GetPin() const { return m_pPin; }
  BOOL IsDataDirMissing() const { return m_bDataDirMissing; }
  // Tray mode 1: a tool window without task-bar button, reached through the
  // tray icon; 0: an application window brought to the front.
  void SwitchTrayMode(int nMode);
  // The window's place for a stored corner, kept in the work area.
  static CPoint InitialPosition(int x, int y, const CRect& rcWork);

 protected:
  // The start-up and connection-state messages go to CFrameStartup first
  // (MainFrmStartup.cpp).
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnClose();
  afx_msg void OnNcMouseMove(UINT nHitTest, POINT point);
  afx_msg void OnAppExit();
  afx_msg LRESULT OnDisplayChange(WPARAM, LPARAM);

  afx_msg LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnLanguageChanged(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnActivateInstance(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnUpdateRSSI(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnMessageIconBlink(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnButtonRegion(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnUpdateDataClass(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTrayAnimation(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTrayIconSelect(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRedrawShadow(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPassToView(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPostToView(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnNotifyModemStatus(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnEnableMainWindows(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnNothing(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetForcedClose(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetUIState(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetUIState(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnOpenDebugDialog(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDebugDialogClosed(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTengModeReport(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnHeapStringReport(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSaveOutlookContacts(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRemovePBItems(WPARAM wParam, LPARAM lParam);

 private:
  friend class CFrameStartup;
  friend class CFramePinHost;
  // Device arrival and removal, power, session and the close sequence
  // (MainFrmClose.cpp); true when the message was one of them.
  bool HandleDeviceAndPower(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  LRESULT OnDeviceChange(WPARAM wParam, LPARAM lParam);
  LRESULT OnMbnDeviceRemoval();
  LRESULT OnPowerBroadcast(WPARAM wParam);
  LRESULT OnWtsSessionChange(WPARAM wParam);
  void CloseModemWindows();
  void CloseEngineeringDialogs();
  void ShowNoNetwork();
  void ShowDeviceGone();
  void DropSimSide();
  void ResetDevice();
  void ResetForRestart();
  void SuspendReset();
  void StartPortwarden();
  void ForcedCloseNow();
  void CloseSequence();
  void StopForClose();
  bool TakeConnectionDown(bool bAfterTimeOut);
  void FinalSteps();
  void FinishClose();
  // The stored-data reset of the settings window (MainFrmDataReset.cpp).
  LRESULT OnInitializeData(WPARAM wParam, LPARAM lParam);
  friend class CFrameMbn;
  friend class CFrameSms;
  BOOL CreateTrayIcon();
  void ShowDeviceInformation();
  void SavePosition();
  void ShowTrayMenu();

  CXTTrayIconEx m_trayIcon;
  CString m_strProductTitle;
  int m_nTrayMode = 0;
  int m_bForcedClose = 0;
  int m_bShadowHidden = 0;
  int m_nCurrentProfileID = -1;
  int m_nUIState = 13;
  int m_bRoaming = 0;
  int m_bDataConnected = 0;
  int m_nLastBlink = -1;
  int m_nBandRetry[3] = {5, 1, 0};
  int m_nAnimationSet = 0;
  BOOL m_bDataDirMissing = FALSE;
  CString m_strDataDir;
  HDEVNOTIFY m_hDevNotify = nullptr;
  CDebugDialog* m_pDebugDialog = nullptr;
  CDebugDialogSe* m_pDebugDialogSe = nullptr;
  CFrameStartup* m_pStartup = nullptr;  // from creation to the window's end
  CFramePinHost* m_pPinHost = nullptr;  // as long as the start-up part
  CFramePin* m_pPin = nullptr;
  CFrameNetwork* m_pNetwork = nullptr;  // network search, mode and band (MainFrmNetwork.cpp)
  int m_bClosing = 0;             // the close was confirmed: device notices are ignored
  int m_bInCloseSequence = 0;     // a close the sequence's own pumping brings waits for it
  int m_bCloseWaiterTimedOut = 0;
  int m_bSessionClosedPort = 0;   // the console's disconnect closed the port
  HANDLE m_hCloseWaiter = nullptr;
  CFrameMbn* m_pMbn = nullptr;          // likewise: MBN events, results, watchdog
  CFrameSms* m_pSms = nullptr;          // incoming messages, for as long

  DECLARE_MESSAGE_MAP()
};
