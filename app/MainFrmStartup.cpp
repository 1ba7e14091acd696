// The main frame's start-up and connection state: CMainFrame::WindowProc
// hands the messages and timers of both to CFrameStartup, which keeps the
// frame's state value in step.
#include "MainFrmStartup.h"

#include <GlobalFunction.h>
#include <MessageTable.h>
#include <RoutelayAdapter.h>
#include <SQLEngine.h>

#include "DashpointDoc.h"
#include "DashpointView.h"
#include "MainFrm.h"
#include "MainFrmNetwork.h"
#include "MainFrmPin.h"
#include "MainFrmMbn.h"
#include "MainFrmSms.h"
#include "SelectNetworkProviderDlg.h"

using namespace connstate;

namespace {

RoutelayAdapter& Modem() { return *RoutelaySingleTone<RoutelayAdapter>::GetSingleTone(); }
CString Text(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

DWORD WINAPI PhoneBookThread(LPVOID p) {
  ReadSimPhoneBook(p);
  return 0;
}
DWORD WINAPI MessageThread(LPVOID p) {
  ReadMessageStores(p);
  return 0;
}

constexpr UINT kWirelessWanOffText = 0;  // the label's own words: no string of its own
constexpr UINT kSimFullText = 700;

}  // namespace

// ---- the frame's side ----

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    LRESULT r = CBaseFrame::WindowProc(message, wParam, lParam);
    if (r != -1 && !m_pStartup && RoutelaySingleTone<RoutelayAdapter>::GetSingleTone()) {
      m_pStartup = new CFrameStartup(*this);
      m_pPinHost = new CFramePinHost(*this);
      m_pPin = new CFramePin(*RoutelaySingleTone<RoutelayAdapter>::GetSingleTone(), *m_pPinHost);
      m_pNetwork = new CFrameNetwork(*this, *RoutelaySingleTone<RoutelayAdapter>::GetSingleTone(), *m_pStartup);
      m_pMbn = new CFrameMbn(*this);
      m_pSms = new CFrameSms(*this);
      // The modem is looked for from the start.
      SetTimer(TIMER_DETECTION, 2000, nullptr);
    }
    return r;
  }
  if (message == WM_NCDESTROY) {
    LRESULT r = CBaseFrame::WindowProc(message, wParam, lParam);
    delete m_pNetwork;
    m_pNetwork = nullptr;
    delete m_pPin;
    m_pPin = nullptr;
    delete m_pPinHost;
    m_pPinHost = nullptr;
    delete m_pMbn;
    m_pMbn = nullptr;
    delete m_pStartup;
    m_pStartup = nullptr;
    delete m_pSms;
    m_pSms = nullptr;
    return r;
  }
  if (m_pMbn && message != WM_CLOSE) {
    LRESULT result = 0;
    if (m_pMbn->Handle(message, wParam, lParam, result)) return result;
  }
  if (m_pSms) {
    LRESULT result = 0;
    if (m_pSms->Handle(message, wParam, lParam, result)) return result;
  }
  if (m_pStartup) {
    LRESULT result = 0;
    if (m_pStartup->Handle(message, wParam, lParam, result)) {
      m_nUIState = m_pStartup->GetStateValue();
      return result;
    }
  }
  return CBaseFrame::WindowProc(message, wParam, lParam);
}

// ---- CFrameStartup ----

CFrameStartup::CFrameStartup(CMainFrame& frame)
    : m_frame(frame), m_state(Modem(), *this), m_sequence(Modem(), *this) {}

CFrameStartup::~CFrameStartup() { StopReaders(); }

void CFrameStartup::StopReaders() {
  m_stop = 1;
  WaitForReaders(12000);
}

void CFrameStartup::WaitForReaders(DWORD dwMs) {
  CDashpointDoc* doc = Doc();
  if (!doc) return;
  for (HANDLE h : {doc->m_hPhoneBookReader, doc->m_hMessageReader}) {
    if (!h) continue;
    ULONGLONG end = dwMs == INFINITE ? ~0ull : ::GetTickCount64() + dwMs;
    for (;;) {
      ULONGLONG now = ::GetTickCount64();
      if (now >= end) {
        CGlobalFunction::DebugAndLogPrint(_T("[CM][WARNING] A SIM reader did not end in %u ms."), (unsigned)dwMs);
        break;
      }
      DWORD wait = end - now > 0x7FFFFFFFull ? 0x7FFFFFFFu : (DWORD)(end - now);
      DWORD r = ::MsgWaitForMultipleObjects(1, &h, FALSE, wait, QS_ALLINPUT);
      if (r == WAIT_OBJECT_0) break;
      MSG msg;
      while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
      }
    }
  }
}

CDashpointDoc* CFrameStartup::Doc() { return m_frame.GetDoc(); }
CDashpointView* CFrameStartup::View() { return m_frame.GetView(); }

void CFrameStartup::SyncState() { m_frame.m_nUIState = m_state.Get(); }

bool CFrameStartup::Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message == WM_CLOSE) {
    // A forced close ends the start-up's waits at once; an asked one may
    // still be answered No, and the readers go on then.
    if (m_frame.m_bForcedClose) m_stop = 1;
    if (m_nDepth > 0) {
      // Inside a start-up step that pumps: the frame must outlive it.
      CGlobalFunction::DebugAndLogPrint(_T("[CM][STATE] Closing after the start-up step in progress."));
      m_bCloseDeferred = 1;
      result = 0;
      return true;
    }
    return false;  // the frame's close sequence stops the readers once the close is sure
  }
  ++m_nDepth;
  bool handled = Dispatch(message, wParam, lParam, result);
  if (m_nDepth == 1) {
    // What came inside a step runs once the step has returned.
    while (!m_afterStep.empty()) {
      auto fn = std::move(m_afterStep.front());
      m_afterStep.erase(m_afterStep.begin());
      fn();
    }
  }
  if (--m_nDepth == 0 && m_bCloseDeferred) {
    m_bCloseDeferred = 0;
    m_frame.PostMessage(WM_CLOSE);
  }
  return handled;
}

bool CFrameStartup::Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  // The SIM codes' dialogs pump too: they are served under the same guard.
  if (m_frame.m_pPin && m_frame.m_pPin->Handle(message, wParam, lParam, result)) return true;
  if (m_frame.m_pNetwork && m_frame.m_pNetwork->Handle(message, wParam, lParam, result)) return true;
  if (m_frame.HandleDeviceAndPower(message, wParam, lParam, result)) return true;
  switch (message) {
    case WM_TIMER:
      if (m_sequence.OnTimer(wParam) || m_state.OnTimer(wParam)) return true;
      return false;
    case WM_SIM_READ_COMPLETE: result = m_sequence.OnSimReadComplete(wParam, lParam); return true;
    case WM_MAINFRAME_PB_READ_DONE: result = m_sequence.OnPhoneBookReadDone(wParam, lParam); return true;
    case WM_GET_STORAGE_INFO: result = StorageInfo((int)lParam); return true;
    case WM_SET_DEFAULT_PROFILE: {
      int id = (int)wParam + 1;
      if (id != m_frame.m_nCurrentProfileID) {
        m_frame.m_nCurrentProfileID = id;
        CGlobalFunction::MyWriteProfileInt(_T("EnvironmentSettings"), _T("InternetProfileDefault"), id);
        MakeCurrent(id);
      }
      result = 0;
      return true;
    }
    case WM_GET_DEFAULT_PROFILE:
      m_hProfileAsker = (HWND)lParam;
      if (::IsWindow(m_hProfileAsker))
        ::PostMessage(m_hProfileAsker, WM_DEFAULT_PROFILE_ID, (WPARAM)m_frame.m_nCurrentProfileID,
                      (LPARAM)m_frame.m_nCurrentProfileID);
      result = 0;
      return true;
    case WM_MBN_HOME_PROVIDER_FOUND: ChooseProfile(); result = 0; return true;
    case WM_AT_CREG_NOTIFICATION: result = m_state.OnCregNotification(reinterpret_cast<CString*>(wParam)); return true;
    case WM_AT_NWSTATE_NOTIFICATION:
      result = m_state.OnNwStateNotification(reinterpret_cast<CString*>(wParam));
      return true;
    case WM_MAINFRAME_ROAMING: result = m_state.OnRoamingReport((lParam & 0xFF) == 1); return true;
    case WM_MAINFRAME_CLEAR_INDICATIONS: result = m_state.OnClearIndications(); return true;
    case WM_MAINFRAME_SET_UI_STATE: result = m_state.OnSetStateRequest((int)wParam); return true;
    case WM_GET_UI_STATE: result = m_state.Get(); return true;
  }
  return false;
}

LRESULT CFrameStartup::StorageInfo(int nKind) {
  RoutelayAdapter& modem = Modem();
  CString answer;
  if (nKind == 1) modem.GetMemoryInfo(answer, 0);
  else if (nKind == 2) modem.GetPBMemoryInfo(answer);
  return connstate::StorageInfo(nKind, answer, modem.GetUSIMPBGroupMaxCount(), modem.GetUSIMPBGroupUsedCount());
}

void CFrameStartup::SetState(int nState, int bQuery) {
  m_state.SetState(nState, bQuery);
  SyncState();
}

void CFrameStartup::SetStateValue(int nState) {
  m_state.SetValue(nState);
  SyncState();
}

void CFrameStartup::StartTimer(UINT nId, UINT nMs) { m_frame.SetTimer(nId, nMs, nullptr); }
void CFrameStartup::StopTimer(UINT nId) { m_frame.KillTimer(nId); }

void CFrameStartup::TrayAnimation(int bStart, int nSet) {
  m_frame.SendMessage(WM_MAINFRAME_TRAY_ANIMATION, (WPARAM)bStart, (LPARAM)nSet);
}

void CFrameStartup::WaitCursor(int bShow) {
  if (CWinApp* app = AfxGetApp()) {
    if (bShow) app->BeginWaitCursor();
    else app->EndWaitCursor();
  }
}

bool CFrameStartup::PinCheck() {
  return !m_frame.m_pPin || m_frame.m_pPin->PinCheck(m_sequence.m_bPinAskedAtStart);
}

void CFrameStartup::ShowRadioOff(bool bConnectionWasActive) {
  if (CDashpointView* view = View()) view->SetNetworkLabel(_T("Wireless WAN Off"));
  m_frame.UpdateRoamingStatusUI(FALSE);
  m_frame.UpdateRSSILevelUI(-1);
  m_frame.SendMessage(WM_UPDATE_DATA_CLASS, NET_DISCONNECTED, 0);
  ResetViewConnection();
  if (bConnectionWasActive) {
    TrayAnimation(1, 0);
    TrayIcon(0);
    InternetButton(4, 0);
  }
}

void CFrameStartup::StartReader(HANDLE& hThread, SimReaderContext& ctx, LPTHREAD_START_ROUTINE fn) {
  CDashpointDoc* doc = Doc();
  if (!doc || doc->IsStopRequested() || m_stop) return;
  if (hThread) {
    // The reader before has ended by now: it reported its end.
    ::WaitForSingleObject(hThread, 12000);
    ::CloseHandle(hThread);
    hThread = nullptr;
  }
  ctx = SimReaderContext();
  ctx.pEngine = CSQLEngine::GetSingleTone();
  ctx.pAt = &Modem();
  ctx.pFlags = &Modem();
  ctx.hNotify = m_frame.GetSafeHwnd();
  ctx.pStop = &m_stop;
  ctx.stopRequested = [doc] { return doc->IsStopRequested() != 0; };
  if (!ctx.pEngine) {
    CGlobalFunction::DebugAndLogPrint(_T("[CM][ERROR] No database engine: the SIM is not read."));
    return;
  }
  hThread = ::CreateThread(nullptr, 0, fn, &ctx, 0, nullptr);
}

void CFrameStartup::StartPhoneBookReader() {
  if (CDashpointDoc* doc = Doc()) StartReader(doc->m_hPhoneBookReader, m_phoneBookContext, PhoneBookThread);
}

void CFrameStartup::StartMessageReader() {
  if (CDashpointDoc* doc = Doc()) StartReader(doc->m_hMessageReader, m_messageContext, MessageThread);
}

void CFrameStartup::ReadCompleteToView(WPARAM wParam, LPARAM lParam) {
  if (CDashpointView* view = View()) view->SendMessage(WM_SIM_READ_COMPLETE, wParam, lParam);
}

void CFrameStartup::MessageIconBlink(int bUnread) { m_frame.SendMessage(WM_MESSAGE_ICON_BLINK, (WPARAM)bUnread, 0); }

void CFrameStartup::ShowSimFullBox() {
  RoutelayAdapter::MessageBoxWithTimer(&m_frame, Text(kSimFullText), nullptr, MB_OK | MB_ICONEXCLAMATION);
}

void CFrameStartup::ChooseProfile() {
  RoutelayAdapter& modem = Modem();
  m_frame.m_nCurrentProfileID = ChooseInternetProfile(m_frame.m_nCurrentProfileID, modem.IsTheModemConnectedOrNot() != 0,
                                                      modem.GetMccMnc(), *this);
}

void CFrameStartup::RefreshInternetButton() {
  if (CDashpointView* view = View()) view->UpdateInternetButton(FALSE);
}

void CFrameStartup::TellWindowsModemChanged() {
  if (CDashpointView* view = View()) view->NotifyAllWindows();
}

void CFrameStartup::AutoConnect() {
  RoutelayAdapter& modem = Modem();
  if (modem.EnableMBNMode()) {
    MbnConnectCurrentProfile();
  } else if (CDashpointView* view = View()) {
    view->SendMessage(WM_VIEW_AUTO_CONNECT, 0, 0);
  }
}

void CFrameStartup::MbnConnectCurrentProfile() {
  if (CDashpointDoc* doc = Doc()) {
    CNetworkInfoTableXML profile = doc->GetCurrentProfile();
    Modem().MB_ConnectToInternet(1, &profile);
  }
}

void CFrameStartup::Pause(DWORD dwMs) {
  if (m_stop) return;  // closing: no more waiting
  ULONGLONG end = ::GetTickCount64() + dwMs;
  for (;;) {
    if (!Modem().PeekAndPump()) return;
    ULONGLONG now = ::GetTickCount64();
    if (now >= end) return;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, (DWORD)(end - now), QS_ALLINPUT);
  }
}

void CFrameStartup::ShowStatusLabel(UINT nStringId) {
  if (CDashpointView* view = View()) view->SetNetworkLabel(Text(nStringId));
}

void CFrameStartup::ShowStatusText(const CString& strText) {
  if (CDashpointView* view = View()) view->SetNetworkLabel(strText);
}

void CFrameStartup::ShowRoaming(int bOn) { m_frame.UpdateRoamingStatusUI(bOn ? TRUE : FALSE); }
void CFrameStartup::ShowSignal(int nLevel) { m_frame.UpdateRSSILevelUI(nLevel); }
void CFrameStartup::SendRssi(int nSignal) { m_frame.SendMessage(WM_UPDATE_RSSI, (WPARAM)nSignal, 0); }
void CFrameStartup::ShowNetworkType(int nType) { m_frame.SendMessage(WM_UPDATE_DATA_CLASS, (WPARAM)nType, 0); }

void CFrameStartup::ResetViewConnection() {
  if (CDashpointView* view = View()) {
    view->ResetConnectionClock();
    view->UpdateInternetButton(FALSE);
  }
}

void CFrameStartup::TrayIcon(int nSelect) { m_frame.SendMessage(WM_MAINFRAME_TRAY_ICON, (WPARAM)nSelect, 0); }

void CFrameStartup::InternetButton(int nPicture, UINT nTipId) {
  if (CDashpointView* view = View()) view->ShowInternetButton(nPicture, nTipId);
}

void CFrameStartup::ViewConnectionResult(WPARAM wParam, LPARAM lParam) {
  if (CDashpointView* view = View()) view->SendMessage(WM_VIEW_CONNECTION_RESULT, wParam, lParam);
}

void CFrameStartup::StartConnectionClock() {
  if (CDashpointView* view = View()) view->StartConnectionClock();
}

void CFrameStartup::PostRefreshSettings() {
  if (CDashpointView* view = View()) view->PostMessage(WM_REFRESH_SETTINGS, 0, 0);
}

void CFrameStartup::ClearIndications() { m_frame.SendMessage(WM_MAINFRAME_CLEAR_INDICATIONS, 0, 0); }

CString CFrameStartup::ProviderNameOf(const CString& strCode) {
  CDashpointDoc* doc = Doc();
  if (!doc || strCode.GetLength() < 4) return CString();
  CStringList ids;
  CString provider;
  CString key = strCode.Left(3) + _T("-") + strCode.Mid(3);
  doc->FindProfilesByMccMnc(key, ids, provider);
  return provider;
}

std::vector<int> CDocumentProfiles::FindProfiles(const CString& strKey) {
  std::vector<int> out;
  CStringList ids;
  CString provider;
  if (!m_doc.FindProfilesByMccMnc(strKey, ids, provider)) return out;
  for (POSITION pos = ids.GetHeadPosition(); pos;) out.push_back(_ttoi(ids.GetNext(pos)));
  return out;
}

void CDocumentProfiles::MakeCurrent(int nId) {
  // The document selects by place in its list; the choice is an ID.
  int at = 1;
  for (POSITION pos = m_doc.GetProfileList().GetHeadPosition(); pos; ++at)
    if ((int)m_doc.GetProfileList().GetNext(pos).GetID() == nId) {
      m_doc.SelectCurrentProfile(at);
      return;
    }
}

int CDocumentProfiles::PickProfile(const std::vector<int>& ids) {
  return PickInternetProfile(m_pOwner, m_doc.GetProfileList(), ids);
}

std::vector<int> CFrameStartup::FindProfiles(const CString& strKey) {
  CDashpointDoc* doc = Doc();
  return doc ? CDocumentProfiles(*doc, &m_frame).FindProfiles(strKey) : std::vector<int>();
}

void CFrameStartup::MakeCurrent(int nId) {
  if (CDashpointDoc* doc = Doc()) CDocumentProfiles(*doc, &m_frame).MakeCurrent(nId);
}

int PickInternetProfile(CWnd* pParent, CList<CNetworkInfoTableXML, CNetworkInfoTableXML&>& all,
                        const std::vector<int>& ids) {
  // The candidates are found by their ids: positions in the list move when a
  // profile is deleted.
  CList<CNetworkInfoTableXML, CNetworkInfoTableXML&> candidates;
  for (int id : ids)
    for (POSITION pos = all.GetHeadPosition(); pos;) {
      CNetworkInfoTableXML& p = all.GetNext(pos);
      if ((int)p.GetID() == id) {
        candidates.AddTail(p);
        break;
      }
    }
  if (candidates.IsEmpty()) return -1;
  CSelectNetworkProviderDlg dlg(pParent);
  dlg.SetAllProvider(candidates);
  dlg.DoModal();
  return (int)dlg.GetSelectedNtwItem().GetID();
}

int CFrameStartup::PickProfile(const std::vector<int>& ids) {
  CDashpointDoc* doc = Doc();
  return doc ? CDocumentProfiles(*doc, &m_frame).PickProfile(ids) : -1;
}
