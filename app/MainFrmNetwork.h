// CFrameNetwork: the main frame's network search and selection, network
// mode and band. The operator scan and the selection run on worker
// threads, which only post and send to the frame; the frame parses the
// scan's list, shows the progress dialog and applies mode and band with
// their settling time. CMainFrame::WindowProc hands it the messages and
// timers of both.
#pragma once

#include <afxwin.h>

#include <atomic>
#include <memory>

#include "NetworkModeSetting.h"
#include "StartupSequence.h"

class RoutelayAdapter;
class CProgressDialog;

// Parses a "+COPS=?" answer into the list (cleared first): one record per
// operator entry, the first of each name only. The entries are read as a
// list of bracketed groups, so a bracket inside a quoted name and missing
// range groups at the end do not change them. False, with the list empty,
// for an entry that does not have exactly five fields.
bool ParseOperatorList(const CString& strAnswer, CNetworkModeSettingList& list);
// The mode of a "%IPSYS" answer, 0 to 5; -1 when it has none.
int NetworkModeOfAnswer(const CString& strAnswer);

enum NetworkTimers : UINT {
  TIMER_SEARCH_START = 23,
  TIMER_SELECT_START = 25,
  TIMER_BAND_CHANGED = 22788,
  TIMER_BAND_RETRY = 22793,
};

class CFrameNetwork {
 public:
  // The pauses of the search and selection; tests shorten them.
  struct Timing {
    DWORD scanRetryPause = 3000;
    DWORD selectSettle = 500;
    DWORD bandPause = 100;
  };

  CFrameNetwork(CWnd& frame, RoutelayAdapter& facade, IStartupHost& host);
  ~CFrameNetwork();

  // The frame's messages and timers of the network; true when handled.
  bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // Asks the workers to stop and waits for them with the window's messages served.
  void StopWorkers();

  CNetworkModeSettingList& List() { return m_list; }
  CProgressDialog* Progress() const { return m_pProgress; }
  int IsSearching() const { return m_bSearching; }
  Timing m_timing;

  // The system-mode values of the settings' mode indices 0 to 2.
  static constexpr int kModeTable[3] = {5, 1, 0};

 private:
  struct Worker;
  LRESULT OnSearchNetwork(CWnd* pSection);
  LRESULT OnSetNetworkMode(CWnd* pSection, int nRow);
  LRESULT OnCloseProgress();
  LRESULT OnOperatorList(CString* pAnswer);
  LRESULT OnGetNetworkBand();
  LRESULT OnSetNetworkBand(WPARAM wParam, CString* pResult);
  LRESULT OnFallBackToAutomatic();
  void OnSelectionDone(int bSuccess);
  void BandRetry();
  void ShowProgress(UINT nTextId);
  void EndProgress();
  CWnd* BoxParent();
  void StartWorker(std::shared_ptr<Worker> w, LPTHREAD_START_ROUTINE fn);
  static DWORD WINAPI SearchThread(LPVOID p);
  static DWORD WINAPI SelectThread(LPVOID p);

  CWnd& m_frame;
  RoutelayAdapter& m_facade;
  IStartupHost& m_host;
  CNetworkModeSettingList m_list{10};
  HWND m_hSection = nullptr;
  int m_nRow = -1;
  int m_bSearching = 0;
  CProgressDialog* m_pProgress = nullptr;
  std::shared_ptr<std::atomic<int>> m_stop = std::make_shared<std::atomic<int>>(0);
  HANDLE m_hWorkers[2] = {nullptr, nullptr};  // search, selection
};
