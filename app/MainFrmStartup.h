// CFrameStartup: the main frame's part of the start-up and of the
// connection-UI state. It owns the state (CConnectionState) and the start-up
// sequence (CStartupSequence), shows what they decide through the frame, its
// view and document, starts the SIM reader threads, and takes the frame's
// messages and timers of both (CMainFrame::WindowProc hands them over).
#pragma once

#include <afxwin.h>

#include <atomic>
#include <functional>
#include <vector>

#include "ConnectionState.h"
#include "SimReaders.h"
#include "StartupSequence.h"

class CMainFrame;
class CDashpointDoc;
class CDashpointView;
class CNetworkInfoTableXML;

// Shows the profile picker over pParent with the profiles of all whose ids
// are in ids (in that order); the id of the one the user picks, -1 when none
// of the ids names a profile.
int PickInternetProfile(CWnd* pParent, CList<CNetworkInfoTableXML, CNetworkInfoTableXML&>& all,
                        const std::vector<int>& ids);

// The profile choice over a document's profile table, the picker shown over
// pPickerOwner: what the frame's start-up uses.
class CDocumentProfiles : public IProfileChoiceHost {
 public:
  CDocumentProfiles(CDashpointDoc& doc, CWnd* pPickerOwner) : m_doc(doc), m_pOwner(pPickerOwner) {}
  std::vector<int> FindProfiles(const CString& strKey) override;
  void MakeCurrent(int nId) override;
  int PickProfile(const std::vector<int>& ids) override;

 private:
  CDashpointDoc& m_doc;
  CWnd* m_pOwner;
};

class CFrameStartup : public IStartupHost, public IConnectionIndications, public IProfileChoiceHost {
 public:
  explicit CFrameStartup(CMainFrame& frame);
  ~CFrameStartup() override;

  // The frame's messages and timers of the start-up; true when handled.
  bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  bool Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  int GetStateValue() const { return m_state.Get(); }
  CConnectionState& State() { return m_state; }
  CStartupSequence& Sequence() { return m_sequence; }

  // ---- IStartupHost ----
  void SetState(int nState, int bQuery) override;
  int GetState() override { return m_state.Get(); }
  void SetStateValue(int nState) override;
  void StartTimer(UINT nId, UINT nMs) override;
  void StopTimer(UINT nId) override;
  void TrayAnimation(int bStart, int nSet) override;
  void WaitCursor(int bShow) override;
  bool PinCheck() override;
  void ShowRadioOff(bool bConnectionWasActive) override;
  void StartPhoneBookReader() override;
  void StartMessageReader() override;
  void RefreshPhoneBookWindow() override {}
  void RefreshSmsWindow() override {}
  void ReadCompleteToView(WPARAM wParam, LPARAM lParam) override;
  void MessageIconBlink(int bUnread) override;
  void ShowSimFullBox() override;
  void QueryNetworkState() override { m_state.QueryNetworkState(); }
  void ApplyMbnRegisterState() override { m_state.ApplyMbnRegisterState(); }
  void ChooseProfile() override;
  void RefreshInternetButton() override;
  void TellWindowsModemChanged() override;
  void AutoConnect() override;
  void Pause(DWORD dwMs) override;

  // ---- IConnectionIndications ----
  void ShowStatusLabel(UINT nStringId) override;
  void ShowStatusText(const CString& strText) override;
  void ShowRoaming(int bOn) override;
  void ShowSignal(int nLevel) override;
  void SendRssi(int nSignal) override;
  void ShowNetworkType(int nType) override;
  void ResetViewConnection() override;
  void TrayIcon(int nSelect) override;
  void InternetButton(int nPicture, UINT nTipId) override;
  void ViewConnectionResult(WPARAM wParam, LPARAM lParam) override;
  void StartConnectionClock() override;
  void PostRefreshSettings() override;
  void ClearIndications() override;
  bool RadioCheck() override { return m_sequence.RadioCheck(); }
  void ChooseProfileAgain() override { ChooseProfile(); }
  void MbnConnectCurrentProfile() override;
  CString ProviderNameOf(const CString& strCode) override;

  // Asks the readers to stop and waits up to 12 s for each, serving the
  // window's messages meanwhile: their AT answers and end reports need this thread.
  void StopReaders();
  // Waits for the readers to end (INFINITE: however long), serving messages.
  void WaitForReaders(DWORD dwMs);
  // Runs fn now, or, when a start-up step that pumps is under way, once it
  // has returned: a device or session change must not reset what the step
  // then goes on to set.
  void RunAfterStep(std::function<void()> fn) {
    if (m_nDepth > 1) m_afterStep.push_back(std::move(fn));
    else fn();
  }

  // ---- IProfileChoiceHost ----
  std::vector<int> FindProfiles(const CString& strKey) override;
  void MakeCurrent(int nId) override;
  int PickProfile(const std::vector<int>& ids) override;

 private:
  CDashpointDoc* Doc();
  CDashpointView* View();
  void SyncState();
  LRESULT StorageInfo(int nKind);
  void StartReader(HANDLE& hThread, SimReaderContext& ctx, LPTHREAD_START_ROUTINE fn);

  CMainFrame& m_frame;
  CConnectionState m_state;
  CStartupSequence m_sequence;
  SimReaderContext m_phoneBookContext;
  SimReaderContext m_messageContext;
  HWND m_hProfileAsker = nullptr;
  // Set at closing: the readers end at their next check.
  std::atomic<int> m_stop{0};
  // Handlers of this class on the stack: the start-up pumps messages inside
  // them, so a close asked meanwhile waits until they have returned.
  int m_nDepth = 0;
  int m_bCloseDeferred = 0;
  std::vector<std::function<void()>> m_afterStep;
};
