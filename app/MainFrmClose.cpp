// The main frame's reactions to the world outside the modem's protocol:
// the modem's port arriving and leaving, the Mobile Broadband device
// leaving, suspend and resume, the console session going and coming back,
// and the close sequence, which may run in two halves when a connection
// must go down first.
#include <dbt.h>
#include <wtsapi32.h>

#include <GlobalFunction.h>
#include <MessageTable.h>
#include <RoutelayAdapter.h>
#include <SQLEngine.h>

#include "DashpointDoc.h"
#include "DashpointView.h"
#include "DebugDialog.h"
#include "MainFrm.h"
#include "MainFrmNetwork.h"
#include "MainFrmPin.h"
#include "MainFrmStartup.h"

using namespace connstate;

namespace {

RoutelayAdapter& Modem() { return *RoutelaySingleTone<RoutelayAdapter>::GetSingleTone(); }
CString Text(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

constexpr UINT kQuitQuestionText = 177;
constexpr UINT_PTR kRepaintTimer = 22802;
constexpr UINT_PTR kFrameTimers[] = {22785, 22786, 22787, 22788, 22789, 22790,
                                     22791, 22792, 22793, 22800, 22801};

bool IsComPortBroadcast(LPARAM lParam) {
  auto* hdr = reinterpret_cast<DEV_BROADCAST_HDR*>(lParam);
  if (!hdr || hdr->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE) return false;
  auto* b = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(lParam);
  return IsEqualGUID(b->dbcc_classguid, GUID_DEVINTERFACE_COMPORT);
}

bool IsConnectionUp(RoutelayAdapter& modem) { return modem.IsTheWirelessInternetConnectedOrNot() != 0; }

}  // namespace

// ---- dispatch ----

bool CMainFrame::HandleDeviceAndPower(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (!RoutelaySingleTone<RoutelayAdapter>::GetSingleTone()) return false;
  switch (message) {
    case WM_DEVICECHANGE: result = OnDeviceChange(wParam, lParam); return true;
    case WM_MAINFRAME_MBN_DEVICE_REMOVED: result = OnMbnDeviceRemoval(); return true;
    case WM_POWERBROADCAST: result = OnPowerBroadcast(wParam); return true;
    case WM_WTSSESSION_CHANGE: result = OnWtsSessionChange(wParam); return true;
    case WM_INITIALIZE_DATA: result = OnInitializeData(wParam, lParam); return true;
    case WM_TIMER:
      if (wParam == kRepaintTimer) {
        KillTimer(kRepaintTimer);
        if (CDashpointView* view = GetView()) view->RedrawWindow(nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
        return true;
      }
      return false;
  }
  return false;
}

// ---- device arrival and removal ----

LRESULT CMainFrame::OnDeviceChange(WPARAM wParam, LPARAM lParam) {
  RoutelayAdapter& modem = Modem();
  if (m_bClosing || modem.GetCloseMode()) return 0;
  if (!IsComPortBroadcast(lParam)) return 0;
  auto* b = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(lParam);
  if (wParam == DBT_DEVICEARRIVAL) {
    if (modem.EnableMBNMode() && !modem.GetCurrentMBNInterfaceGUI().IsEmpty()) return 0;
    CGlobalFunction::DebugAndLogPrint(_T("[DEVICE][STATE] Device Changed - DBT_DEVICEARRIVAL"));
    if (!modem.FindTargetDevice(b, DBT_DEVICEARRIVAL)) return 0;
    CGlobalFunction::DebugAndLogPrint(_T("[DEVICE][STATE] Device Name : %s"), b->dbcc_name);
    if (!modem.GetStartProcessingState()) {
      // A modem that arrives is read anew, whatever a reader cut short by its
      // removal reported last.
      if (!modem.IsTheModemConnectedOrNot()) modem.SetUsimReadingHasBeenCompleted(0);
      if (modem.EnableMBNMode()) {
        SetTimer(TIMER_DETECTION, 2000, nullptr);
      } else {
        if (m_pStartup) m_pStartup->Sequence().m_nPortPollCount = 0;
        SetTimer(TIMER_PORT_POLL, 1000, nullptr);
      }
    }
    return 0;
  }
  if (wParam != DBT_DEVICEREMOVECOMPLETE || modem.EnableMBNMode()) return 0;
  CGlobalFunction::DebugAndLogPrint(_T("[DEVICE][STATE] Device Changed - DBT_DEVICEREMOVECOMPLETE"));
  bool lockRelease = m_pPin && m_pPin->IsLockReleaseActive();
  if (!modem.FindTargetDevice(b, DBT_DEVICEREMOVECOMPLETE) && !lockRelease) return 0;
  CGlobalFunction::DebugAndLogPrint(_T("[DEVICE][STATE] Device Name : %s"), b->dbcc_name);
  // The port closes at once (the modem flag with it), so the readers stop at
  // their next command; the rest waits for a start-up step under way.
  bool wasUp = IsConnectionUp(modem);
  if (modem.IsTheModemConnectedOrNot()) modem.DisconnectATPort(5);
  auto removal = [this, wasUp] {
    RoutelayAdapter& m = Modem();
    CloseModemWindows();
    if (wasUp) m.DisconnectInternet();
    ShowDeviceGone();
    ResetDevice();
  };
  if (m_pStartup) m_pStartup->RunAfterStep(removal);
  else removal();
  return 0;
}

LRESULT CMainFrame::OnMbnDeviceRemoval() {
  RoutelayAdapter& modem = Modem();
  CGlobalFunction::DebugAndLogPrint(_T("[MBN][STATE] MBN Device removal - start"));
  CloseModemWindows();
  if (IsConnectionUp(modem)) modem.MB_ConnectToInternet(0, nullptr);
  if (modem.IsTheModemConnectedOrNot()) {
    modem.SendCloseCmd();
    modem.DisconnectATPort(5);
  }
  ShowDeviceGone();
  ResetDevice();
  CGlobalFunction::DebugAndLogPrint(_T("[MBN][STATE] MBN Device removal - end"));
  return 0;
}

void CMainFrame::CloseModemWindows() {
  SendMessage(WM_CLOSE_PROGRESS_DIALOG, 0, 0);
  CloseEngineeringDialogs();
  if (m_pPin) m_pPin->CloseNetworkLockDialog();
}

void CMainFrame::CloseEngineeringDialogs() {
  if (m_pDebugDialog && m_pDebugDialog->GetSafeHwnd()) m_pDebugDialog->DestroyWindow();
  if (m_pDebugDialogSe && m_pDebugDialogSe->GetSafeHwnd()) m_pDebugDialogSe->DestroyWindow();
  m_pDebugDialog = nullptr;
  m_pDebugDialogSe = nullptr;
}

void CMainFrame::ShowNoNetwork() {
  SendMessage(WM_UPDATE_DATA_CLASS, 4, 0);
  UpdateRoamingStatusUI(FALSE);
  UpdateRSSILevelUI(-1);
}

void CMainFrame::ShowDeviceGone() {
  ShowNoNetwork();
  if (CDashpointView* view = GetView()) {
    view->UpdateInternetButton(FALSE);
    view->NotifyAllWindows();
  }
  if (m_pStartup) m_pStartup->SetState(UI_DEVICE_NOT_FOUND, 0);
  SendMessage(WM_MAINFRAME_CLEAR_INDICATIONS, 0, 0);
}

// The readers store nothing once the modem is flagged gone, so the SIM's
// side stays empty; its slots are free for the next reading.
void CMainFrame::DropSimSide() {
  if (CDashpointDoc* doc = GetDoc()) doc->ClearSimSideData();
  if (CSQLEngine* engine = CSQLEngine::GetSingleTone()) engine->InitializeAllIndexArrays();
}

void CMainFrame::ResetDevice() {
  RoutelayAdapter& modem = Modem();
  modem.SetModemIsConnectedOrNot(0);
  modem.SetUsimReadingHasBeenCompleted(0);
  modem.SetStartProcessingState(0);
  modem.SetCurrentRoamingStatus(0);
  modem.SetInternetHasAlreadyBeenConnectedOrDisconnected(0);
  for (auto set : {&RoutelayAdapter::SetCurrentNetworkName, &RoutelayAdapter::SetOldMccMnc,
                   &RoutelayAdapter::SetMccMncFromAir, &RoutelayAdapter::SetCurrentModemNumber,
                   &RoutelayAdapter::SetSMSCAddress, &RoutelayAdapter::SetCurrentSWVersion,
                   &RoutelayAdapter::SetCurrentHWVersion})
    (modem.*set)(_T(""));
  ShowNoNetwork();
  if (m_pStartup) m_pStartup->Sequence().m_bFindProfilePending = 1;
  DropSimSide();
  if (CDashpointView* view = GetView()) {
    view->UpdateInternetButton(TRUE);
    view->NotifyAllWindows();
  }
}

// ---- suspend and resume ----

void CMainFrame::StartPortwarden() {
  CString dir = CGlobalFunction::GetRunDir();
  if (!dir.IsEmpty() && dir.Right(1) != _T("\\")) dir += _T("\\");
  CString path = dir + _T("Portwarden.exe");
  CString bare = dir + _T("Portwarden");
  if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES && GetFileAttributesW(bare) == INVALID_FILE_ATTRIBUTES) {
    CGlobalFunction::DebugAndLogPrint(_T("[CM][INFO] Portwarden is not installed: %s"), (LPCTSTR)path);
    return;
  }
  HINSTANCE r = ShellExecuteW(nullptr, nullptr, path, nullptr, nullptr, SW_HIDE);
  CGlobalFunction::DebugAndLogPrint(_T("[CM][STATE] Portwarden started : %d"), (int)(reinterpret_cast<uintptr_t>(r) > 32));
}

void CMainFrame::ForcedCloseNow() {
  m_bForcedClose = 1;
  PostMessage(WM_CLOSE);
}

LRESULT CMainFrame::OnPowerBroadcast(WPARAM wParam) {
  RoutelayAdapter& modem = Modem();
  if (wParam == PBT_APMRESUMESUSPEND) {
    CGlobalFunction::DebugAndLogPrint(_T("[CM][STATE] OnPowerBroadcast() : Return From IDLE Mode.(%d)"), (int)wParam);
    ResetForRestart();
    modem.SetModemIsConnectedOrNot(1);
    if (m_pStartup) m_pStartup->SetState(UI_INITIALIZED, 0);
    if (CDashpointView* view = GetView()) view->UpdateInternetButton(FALSE);
    if (!modem.EnableMBNMode()) SetTimer(TIMER_DETECTION, 5000, nullptr);
    return 0;
  }
  if (wParam != PBT_APMQUERYSUSPEND && wParam != PBT_APMSUSPEND) return 0;
  CGlobalFunction::DebugAndLogPrint(_T("[CM][STATE] OnPowerBroadcast() : Enter idle mode.(%d)"), (int)wParam);
  SetThreadExecutionState(ES_SYSTEM_REQUIRED);
  CDashpointView* view = GetView();
  if (view) view->UpdateInternetButton(TRUE);
  bool wasUp = IsConnectionUp(modem);
  if (wasUp) {
    CString response;
    modem.SetMandatoryATCmdSetting(_T("IPDPACT=1,0"), response, AT_PREFIX_PERCENT);
  }
  if (CGlobalFunction::MyGetProfileInt(_T("EnvironmentSettings"), _T("QuitDuringMaxPowerMode"), 0)) {
    CGlobalFunction::DebugAndLogPrint(_T("[CM][STATE] OnPowerBroadcast() : Close window"));
    m_bForcedClose = 1;
    SavePosition();
    if (wasUp && m_pStartup) m_pStartup->SetState(UI_DISCONNECTING, 0);
    modem.DisconnectATPort(5);
    modem.SetModemIsConnectedOrNot(0);
    DropSimSide();
    SetThreadExecutionState(ES_CONTINUOUS);
    PostMessage(WM_CLOSE);
    return 0;
  }
  if (view) view->UpdateInternetButton(FALSE);
  if (modem.EnableMBNMode()) {
    if (modem.DoesItNeedToInitializeCM()) {
      modem.SetDoesItNeedToInitializeCM(0);
      SuspendReset();
      return 0;
    }
    StartPortwarden();
    if (m_pPin && m_pPin->IsPinDialogOpen()) {
      m_pPin->CancelPinDialog();
      // Its Cancel closes the program unless the settings window shows.
      if (!(m_pPinHost && m_pPinHost->VisibleSettingsWindow())) return 0;
    }
    ForcedCloseNow();
    return 0;
  }
  if (!(m_pPinHost ? m_pPinHost->AtPortPresent() : modem.IsTheATPortConnected() != 0)) {
    SuspendReset();
    return 0;
  }
  StartPortwarden();
  if (m_pPin && m_pPin->IsPinDialogOpen()) m_pPin->CancelPinDialog();
  ForcedCloseNow();
  return 0;
}

// What a restart of the modem's start needs cleared: shared by the resume,
// the suspend reset and the session's return.
void CMainFrame::ResetForRestart() {
  RoutelayAdapter& modem = Modem();
  modem.SetModemIsConnectedOrNot(0);
  modem.SetUSIMIsInsertedOrNot(1);
  for (auto set : {&RoutelayAdapter::SetCurrentModemNumber, &RoutelayAdapter::SetCurrentSWVersion,
                   &RoutelayAdapter::SetCurrentHWVersion, &RoutelayAdapter::SetCurrentNetworkName,
                   &RoutelayAdapter::SetMccMncFromAir, &RoutelayAdapter::SetOldMccMnc})
    (modem.*set)(_T(""));
  ShowNoNetwork();
  if (CDashpointView* view = GetView()) view->NotifyAllWindows();
  modem.SetUsimReadingHasBeenCompleted(0);
  if (m_pStartup) m_pStartup->Sequence().m_bFindProfilePending = 1;
  modem.SetStartProcessingState(0);
}

void CMainFrame::SuspendReset() {
  RoutelayAdapter& modem = Modem();
  SendMessage(WM_CLOSE_PROGRESS_DIALOG, 0, 0);
  modem.SetNetworkDeviceConnectedOrNot(0);
  ResetForRestart();
  if (!modem.EnableMBNMode() && m_pStartup) m_pStartup->SetState(UI_DEVICE_NOT_FOUND, 0);
  SendMessage(WM_MAINFRAME_CLEAR_INDICATIONS, 0, 0);
  DropSimSide();
  if (CDashpointView* view = GetView()) view->NotifyAllWindows();
  modem.SetInternetHasAlreadyBeenConnectedOrDisconnected(0);
}

// ---- the console session ----

LRESULT CMainFrame::OnWtsSessionChange(WPARAM wParam) {
  RoutelayAdapter& modem = Modem();
  switch (wParam) {
    case WTS_CONSOLE_CONNECT:
    case WTS_SESSION_UNLOCK:
      if (modem.EnableMBNMode()) return 0;
      SetTimer(kRepaintTimer, 100, nullptr);
      if (m_bSessionClosedPort && !m_bClosing) {
        // The disconnect closed the port: the modem is started and read again.
        m_bSessionClosedPort = 0;
        CGlobalFunction::DebugAndLogPrint(_T("[CM][STATE] OnWtsSessionChange() - the modem is started again"));
        ResetForRestart();
        if (m_pStartup) m_pStartup->Sequence().m_nDetectionCount = 0;
        SetTimer(TIMER_DETECTION, 2000, nullptr);
      }
      return 0;
    case WTS_CONSOLE_DISCONNECT: {
      CGlobalFunction::DebugAndLogPrint(_T("[CM][STATE] OnWtsSessionChange() - WTS_CONSOLE_DISCONNECT"));
      bool wasUp = IsConnectionUp(modem);
      bool hadPort = modem.IsTheATPortConnected() != 0;
      if (wasUp && m_pStartup) m_pStartup->SetState(UI_DISCONNECTING, 0);
      modem.DisconnectATPort(5);
      modem.SetModemIsConnectedOrNot(0);
      m_bSessionClosedPort = hadPort;
      auto disconnect = [this] {
        if (CDashpointView* view = GetView()) view->UpdateInternetButton(FALSE);
        DropSimSide();
      };
      if (m_pStartup) m_pStartup->RunAfterStep(disconnect);
      else disconnect();
      return 0;
    }
  }
  return 0;
}

// ---- closing ----

namespace {

struct CloseWaiterArgs {
  HWND hFrame;
  int* pTimedOut;
};

DWORD WINAPI CloseWaiter(LPVOID p) {
  std::unique_ptr<CloseWaiterArgs> args(static_cast<CloseWaiterArgs*>(p));
  RoutelayAdapter& modem = Modem();
  *args->pTimedOut = 0;
  int checks = 0;
  while (modem.IsTheWirelessInternetConnectedOrNot()) {
    if (checks > 100) {
      *args->pTimedOut = 1;
      break;
    }
    ::Sleep(200);
    ++checks;
    CGlobalFunction::DebugAndLogPrint(_T("[INTERNET][WARNING] Waiting for disconnecting internet.(%d)"), checks);
    modem.PeekAndPump();
  }
  ::SendMessageW(args->hFrame, WM_SET_FORCED_CLOSE, 1, 0);
  ::Sleep(1000);
  ::PostMessageW(args->hFrame, WM_CLOSE, 0, 0);
  return 0;
}

}  // namespace

void CMainFrame::StopForClose() {
  if (m_pNetwork) m_pNetwork->StopWorkers();
  if (m_pStartup) m_pStartup->StopReaders();
  for (UINT_PTR id : kFrameTimers) KillTimer(id);
  Modem().SetCloseMode(1);
}

// Returns true when the close goes on in a second half (the waiter posts it).
bool CMainFrame::TakeConnectionDown(bool bAfterTimeOut) {
  RoutelayAdapter& modem = Modem();
  if (!IsConnectionUp(modem) || bAfterTimeOut) return false;
  if (m_pStartup) m_pStartup->SetState(UI_DISCONNECTING, 0);
  if (!modem.EnableMBNMode()) return false;
  if (m_hCloseWaiter) {
    ::CloseHandle(m_hCloseWaiter);
    m_hCloseWaiter = nullptr;
  }
  m_hCloseWaiter = ::CreateThread(nullptr, 0, CloseWaiter, new CloseWaiterArgs{GetSafeHwnd(), &m_bCloseWaiterTimedOut},
                                  0, nullptr);
  return m_hCloseWaiter != nullptr;
}

void CMainFrame::CloseSequence() {
  if (m_bInCloseSequence) {
    // Brought by the sequence's own waits: the close under way ends the program.
    CGlobalFunction::DebugAndLogPrint(_T("[CM][STATE] CM OnClose() while closing: ignored."));
    return;
  }
  RoutelayAdapter* pModem = RoutelaySingleTone<RoutelayAdapter>::GetSingleTone();
  if (!pModem) {
    FinishClose();
    return;
  }
  RoutelayAdapter& modem = *pModem;
  if (modem.IsTheInternetConnecting()) {
    if (!m_bForcedClose) {
      CGlobalFunction::DebugAndLogPrint(_T("[CM][STATE] CM OnClose() refused while connecting."));
      return;
    }
    // A forced close cannot wait for the user: the connect is cancelled.
    CGlobalFunction::DebugAndLogPrint(_T("[CM][STATE] CM OnClose() while connecting: disconnecting first."));
    if (!modem.EnableMBNMode() && modem.IsTheModemConnectedOrNot()) {
      // Taken back at the modem too: left running, its context would come
      // up after the program has gone, with nobody to take it down.
      CString response;
      modem.SetMandatoryATCmdSetting(_T("IPDPACT=1,0"), response, AT_PREFIX_PERCENT);
    }
    if (m_pStartup) m_pStartup->SetState(UI_DISCONNECTING, 0);
    modem.SetInternetConnecting(0);
  }
  SendMessage(WM_MAINFRAME_REDRAW_SHADOW, 0, 0);
  SavePosition();
  CGlobalFunction::DebugAndLogPrint(_T("[CM][STATE] CM OnClose()"));
  bool forced = m_bForcedClose != 0;
  if (!forced) {
    m_bCloseWaiterTimedOut = 0;
    int answer = AfxMessageBox(Text(kQuitQuestionText), MB_YESNO | MB_ICONQUESTION | MB_SYSTEMMODAL);
    if (answer != IDYES) return;
  }
  m_bClosing = 1;
  m_bInCloseSequence = 1;
  try {
    StopForClose();
    if (TakeConnectionDown(forced && m_bCloseWaiterTimedOut)) {
      m_bInCloseSequence = 0;  // the waiter's WM_CLOSE brings the second half
      return;
    }
    FinalSteps();
  } catch (...) {
    CGlobalFunction::DebugAndLogPrint(_T("[CM][ERROR] The close met an error; the program ends."));
  }
  FinishClose();
}

void CMainFrame::FinalSteps() {
  RoutelayAdapter& modem = Modem();
  if (modem.EnableMBNMode()) {
    modem.SetProgramIsClosingNow(1);
    modem.SendCloseCmd();
  } else if (modem.IsTheModemConnectedOrNot()) {
    modem.SetProgramIsClosingNow(1);
  }
  CloseEngineeringDialogs();
  modem.DisconnectATPort(5);
  modem.SetModemIsConnectedOrNot(0);
  // With the port closed a reader's command fails at once: it is waited for
  // to its end before the database goes.
  if (m_pStartup) m_pStartup->WaitForReaders(60000);
  if (CDashpointDoc* doc = GetDoc()) {
    doc->ClearSimSideData();
    doc->StopReaderThreads();
  }
  if (CDashpointView* view = GetView()) view->CloseAllBrowsers();
  if (CSQLEngine* engine = CSQLEngine::GetSingleTone()) engine->CloseDataBase();
}

void CMainFrame::FinishClose() {
  if (m_hCloseWaiter) {
    ::WaitForSingleObject(m_hCloseWaiter, 2000);
    ::CloseHandle(m_hCloseWaiter);
    m_hCloseWaiter = nullptr;
  }
  WTSUnRegisterSessionNotification(GetSafeHwnd());
  m_trayIcon.StopAnimation();
  m_trayIcon.RemoveIcon();
  CGlobalFunction::DebugAndLogPrint(_T("[CM][STATE] Closed the program."));
  CBaseFrame::OnClose();
}
