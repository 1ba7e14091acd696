#include "InternetConnect.h"

#include <ATConnectionAdapter.h>
#include <GlobalFunction.h>

namespace {

enum : UINT { IDS_INSERT_SIM = 601, IDS_MODEM_IN_USE = 761 };
enum : UINT { BUTTON_IDLE_IN_BROWSER = 4 };

// Process-wide: the first request of a process may be refused by the
// automatic-connect setting.
int g_bFirstRequest = 1;

int Setting(LPCTSTR lpszName) {
  return (int)CGlobalFunction::MyGetProfileInt(_T("EnvironmentSettings"), lpszName, 0);
}

}  // namespace

void CInternetConnect::ResetFirstRequest() { g_bFirstRequest = 1; }

CString CInternetConnect::ChooseApn(const CString& strProfileApn, CommonFlagAdapter& flags) {
  int nSlash = strProfileApn.Find(_T('/'));
  if (nSlash < 0) {
    flags.SetCanWeConnectAnotherAPN(0);
    return strProfileApn;
  }
  // "first / second": the spaces around the separator are not part of
  // either name, and "first/second" splits the same way.
  CString strApn;
  if (!flags.CanWeConnectAnotherAPN()) {
    flags.SetCanWeConnectAnotherAPN(1);
    strApn = strProfileApn.Left(nSlash);
    CGlobalFunction::DebugAndLogPrint(_T("[INTERNET][WARNING] CM tries to connect to Internet with the first APN."));
  } else {
    flags.SetCanWeConnectAnotherAPN(0);
    strApn = strProfileApn.Mid(nSlash + 1);
    CGlobalFunction::DebugAndLogPrint(_T("[INTERNET][WARNING] CM tries to connect to Internet with the second APN."));
  }
  strApn.Trim();
  return strApn;
}

void CInternetConnect::OnButtonInternetClicked() {
  CGlobalFunction::DebugAndLogPrint(_T("[INTERNET][STATE] OnButtonInternetClicked(): Started"));
  if (m_flags.IsTheInternetConnecting()) {
    CGlobalFunction::DebugAndLogPrint(
        _T("[INTERNET][WARNING] OnButtonInternetClicked(): Canceled because already internet connecting status."));
    return;
  }
  if (m_flags.IsMessageToBeSendingNow()) {
    m_bPendingConnect = 1;
    CGlobalFunction::DebugAndLogPrint(
        _T("[INTERNET][WARNING] Can't connect to the Internet, Because the SMS Sending now."));
    return;
  }
  const int bConnected = m_flags.IsTheWirelessInternetConnectedOrNot();
  if (!bConnected && m_flags.GetRSSIValue() < 1) {
    CGlobalFunction::DebugAndLogPrint(_T("[INTERNET][WARNING] Can't connect to the Internet, Because the RSSI < 1."));
    return;
  }
  if (!bConnected) {
    int nState = m_host.UIState();
    if (nState == 4 || nState == 5 || nState == 10 || nState == 11) {
      CGlobalFunction::DebugAndLogPrint(_T("[INTERNET][WARNING] Can't connect to the Internet, : CM Status is %d"), nState);
      return;
    }
  }
  if (g_bFirstRequest) {
    g_bFirstRequest = 0;
    if (Setting(_T("AutoInternet")) == 0 && m_host.ButtonPicture() == BUTTON_IDLE_IN_BROWSER) {
      CGlobalFunction::DebugAndLogPrint(
          _T("[INTERNET][WARNING] Can't connect to the Internet, : EnvironmentSettings/AutoInternet == 0 && && ")
          _T("m_btnInternetConnect.GetButtonStatus () == INTERNET_CONNECTION_STATUS_IDLE_IN_TAVRINO_BROWSER"));
      return;
    }
  } else if (m_host.ButtonPicture() == BUTTON_IDLE_IN_BROWSER) {
    CGlobalFunction::DebugAndLogPrint(
        _T("[INTERNET][WARNING] Can't connect to the Internet, : m_btnInternetConnect.GetButtonStatus () == ")
        _T("INTERNET_CONNECTION_STATUS_IDLE_IN_TAVRINO_BROWSER"));
    return;
  }
  if (m_flags.IsTheModemConnectedOrNot() && !m_flags.IsTheUSIMInserted()) {
    m_host.Box(IDS_INSERT_SIM);
    return;
  }
  const int bRoaming = m_flags.GetCurrentRoamingStatus();
  CGlobalFunction::DebugAndLogPrint(
      _T("[INTERNET][INFO] Roaming Status = %d, Connection State = %d, MCCMNC_SIM = %s, MCCMNC_AIR = %s"), bRoaming,
      bConnected, m_flags.GetMccMnc(), m_flags.GetMccMncFromAir());
  if (bRoaming && !bConnected && !m_flags.CanWeConnectAnotherAPN() && !m_host.AskRoaming()) {
    CGlobalFunction::DebugAndLogPrint(_T("[INTERNET][ROAMING] A user select do not connect to Internet."));
    return;
  }
  if (bConnected) {
    Disconnect();
    return;
  }
  if (!m_flags.IsTheModemConnectedOrNot()) {
    m_host.DeviceNotFoundBox();
    m_host.SetFrameState(4);
    CGlobalFunction::DebugAndLogPrint(_T("[INTERNET][ERROR] Modem is not connected."));
    return;
  }
  if (m_flags.IsTheInternetConnectingOrDisconnectingStatus()) return;
  Connect();
}

void CInternetConnect::Connect() {
  InternetProfile profile = m_host.CurrentProfile();
  profile.apn = ChooseApn(profile.apn, m_flags);
  const int bMbn = m_flags.EnableMBNMode();
  if (!bMbn) {
    if (m_host.ContextActive()) {
      m_host.Box(IDS_MODEM_IN_USE);
      return;
    }
    // The user name and password are the profile's; they never reach the log.
    m_host.SetContext(profile.apn, profile.user, profile.password);
  }
  // The state setter sets these too, but it leaves Reading Sim alone, and
  // the automatic connect comes at the end of reading: without them the
  // result and the watchdog would find no connect in progress.
  m_flags.SetInternetConnecting(1);
  m_flags.SetInternetConnectingOrDisconnectingStatus(1);
  m_host.TrayAnimation(1, 1);
  m_host.SetFrameState(6);
  m_host.SettingsNetworkSearching(0);
  if (bMbn) {
    if (!m_host.ConnectMbn(profile)) OnInternetConnectionNotification(0);
  } else {
    m_host.ConnectAt();
  }
}

void CInternetConnect::Disconnect() {
  m_flags.SetCanWeConnectAnotherAPN(0);
  m_flags.SetInternetConnecting(1);
  m_flags.SetInternetConnectingOrDisconnectingStatus(1);
  m_flags.SetInternetHasAlreadyBeenConnectedOrDisconnected(0);
  m_host.TrayAnimation(1, 1);
  m_host.SetFrameState(8);
  CGlobalFunction::DebugAndLogPrint(_T("[INTERNET][STATE] Tried to disconnect from the internet."));
}

LRESULT CInternetConnect::OnConnectionResult(WPARAM wParam, LPARAM lParam) {
  const int nResult = (int)(INT_PTR)wParam;
  CGlobalFunction::DebugAndLogPrint(_T("[INTERNET][STATE] Internet Connect Completed From Thread : %d, %d"), nResult,
                                    (int)lParam);
  if (nResult == 1) {
    OnInternetConnectionNotification(1);
    m_nSeconds = 0;
    StartConnectionClock();
  } else if (nResult == -1) {
    if (!m_flags.IsTheWirelessInternetConnectedOrNot() && !m_flags.IsTheInternetConnecting() &&
        !m_flags.IsTheInternetConnectingOrDisconnectingStatus()) {
      // Nothing was up or asked for: the frame's in-service check confirms
      // that no context is active. Ending "it" again would set the state
      // to disconnected, whose timer sets in-service, which checks again.
      return 0;
    }
    if (m_flags.CanWeConnectAnotherAPN()) {
      m_flags.SetWirelessInternetConnectedOrNot(0);
      m_flags.SetInternetConnectingOrDisconnectingStatus(0);
      m_flags.SetInternetConnecting(0);
      OnButtonInternetClicked();
      return 0;
    }
    m_host.StopTimer(TIMER_CONNECTION_CLOCK);
    m_host.StopTimer(TIMER_SIGNAL_POLL);
    OnInternetConnectionNotification(0);
    m_host.SettingsNetworkSearching(m_flags.IsTheModemConnectedOrNot() ? 1 : 0);
    m_host.ShowReceived(0);
    m_host.ShowSent(0);
    m_nSeconds = 0;
    m_host.ShowTime(0, 0, 0);
  }
  return 0;
}

LRESULT CInternetConnect::OnInternetConnectionNotification(WPARAM wParam) {
  const bool bUp = wParam == 1;
  CGlobalFunction::DebugAndLogPrint(
      _T("[INTERNET][STATE] Internet Connection State : OnInternetConnectionNotification : %s"),
      bUp ? _T("Connection") : _T("Disconnection"));
  if (bUp) {
    m_flags.SetInternetHasAlreadyBeenConnectedOrDisconnected(1);
    m_flags.SetWirelessInternetConnectedOrNot(1);
    m_flags.SetInternetConnectingOrDisconnectingStatus(0);
    m_host.SettingsNetworkSearching(0);
    m_host.SetFrameState(7);
    m_flags.SetInternetConnecting(0);
    if (Setting(_T("BellAtConnected")) == 1) m_host.PlayBell(IDW_BELL_CONNECTED);
    m_host.DataClassConnected(1);
    m_host.AcquireAddress();
  } else {
    m_flags.SetWirelessInternetConnectedOrNot(0);
    m_flags.SetInternetConnectingOrDisconnectingStatus(0);
    m_flags.SetInternetConnecting(0);
    const int bPresent = m_flags.IsTheModemConnectedOrNot();
    m_host.SettingsNetworkSearching(bPresent ? 1 : 0);
    if (bPresent) m_host.SetFrameState(9);
    m_host.StartTimer(TIMER_AFTER_DISCONNECT, 1000);
    if (Setting(_T("BellAtDisConnected")) == 1) m_host.PlayBell(IDW_BELL_DISCONNECTED);
    m_host.DataClassConnected(0);
    m_host.ReleaseAddress();
  }
  return 0;
}

void CInternetConnect::StartConnectionClock() {
  m_host.StartTimer(TIMER_CONNECTION_CLOCK, m_nSeconds > 0 ? 1000 : 5000);
  m_host.SendAt(_T("CSQ"), AT_PREFIX_PLUS);
  m_host.StartTimer(TIMER_SIGNAL_POLL, 20000);
}

void CInternetConnect::ResetConnectionClock() {
  m_flags.SetWirelessInternetConnectedOrNot(0);
  m_flags.SetInternetConnectingOrDisconnectingStatus(0);
  m_flags.SetInternetConnecting(0);
  for (UINT id : {TIMER_CONNECTION_CLOCK, TIMER_SIGNAL_POLL, TIMER_VIEW_38}) m_host.StopTimer(id);
  m_host.ShowReceived(0);
  m_host.ShowSent(0);
  m_host.ShowTime(0, 0, 0);
  m_nSeconds = 0;
}

bool CInternetConnect::OnTimer(UINT_PTR nId) {
  switch (nId) {
    case TIMER_AFTER_DISCONNECT:
      m_host.StopTimer(TIMER_AFTER_DISCONNECT);
      m_host.PostFrameState(2);
      if (!m_flags.IsTheWirelessInternetConnectedOrNot() && m_flags.InternetHasAlreadyBeenConnectedOrDisconnected() &&
          Setting(_T("AutoConnectAtUnstableSignal")) != 0 && !m_flags.IsTheInternetConnectingOrDisconnectingStatus())
        m_host.PostReconnect();
      return true;
    case TIMER_SIGNAL_POLL:
      m_host.SendAt(_T("CSQ"), AT_PREFIX_PLUS);
      return true;
    case TIMER_CONNECTION_CLOCK:
      ClockTick();
      return true;
  }
  return false;
}

void CInternetConnect::ClockTick() {
  const int nOS = m_host.OSVersion();
  if (m_nSeconds == 0) {
    if (nOS == 6) {
      m_host.SendAt(_T("TGCOUNT=4,1,5,1"), AT_PREFIX_STAR);
    } else {
      m_nReceivedBase = m_nReceived;
      m_nSentBase = m_nSent;
      m_bReceivedBaseTaken = m_nReceivedBase != 0;
      m_bSentBaseTaken = m_nSentBase != 0;
    }
    m_host.StartTimer(TIMER_CONNECTION_CLOCK, 1000);
  }
  ++m_nSeconds;
  m_host.ShowTime(m_nSeconds / 3600, (m_nSeconds % 3600) / 60, m_nSeconds % 60);
  if (nOS != 3 && nOS != 7) return;
  uint64_t nReceived = 0, nSent = 0;
  if (!m_host.ReadAdapterCounters(nReceived, nSent)) {
    CGlobalFunction::DebugAndLogPrint(_T("[INTERNET][ERROR] Can't find counter."));
    return;
  }
  m_nReceived = nReceived;
  ShowCounter(nReceived, m_nReceivedBase, m_bReceivedBaseTaken, true);
  m_nSent = nSent;
  ShowCounter(nSent, m_nSentBase, m_bSentBaseTaken, false);
}

void CInternetConnect::ShowCounter(uint64_t nValue, uint64_t& nBaseline, bool& bTaken, bool bReceived) {
  if (!bTaken) {
    nBaseline = nValue;
    bTaken = true;
  }
  // A counter below its baseline has wrapped or was reset with its adapter:
  // it counts from 0, and the next read does not take a new baseline.
  if (nValue < nBaseline) nBaseline = 0;
  int nKiloBytes = (int)((nValue - nBaseline) / 1000);
  if (bReceived) m_host.ShowReceived(nKiloBytes);
  else m_host.ShowSent(nKiloBytes);
}

LRESULT CInternetConnect::OnTrafficReport(WPARAM wParam, LPARAM lParam) {
  if (!m_flags.IsTheWirelessInternetConnectedOrNot() || m_bFrozen) return 0;
  int nSent = (int)(wParam / 1000), nReceived = (int)((ULONG_PTR)lParam / 1000);
  m_host.ShowSent(nSent);
  m_host.ShowReceived(nReceived);
  CGlobalFunction::DebugAndLogPrint(_T("[INTERNET][INFO] Uplink : %d, Downlink : %d"), nSent, nReceived);
  return 0;
}

void CInternetConnect::RunPendingConnect() {
  if (!m_bPendingConnect) return;
  m_bPendingConnect = 0;
  OnButtonInternetClicked();
}

LRESULT CInternetConnect::OnSmsSendingState(WPARAM wParam) {
  const bool bReportMode = m_flags.IsTheWirelessInternetConnectedOrNot() && m_host.OSVersion() == 6;
  if (wParam == 0) {
    m_flags.SetMessageIsToBeSendingNow(1);
    m_host.SendAt(_T("CNMI=0,0,0,1,0"), AT_PREFIX_PLUS);
    m_host.SendAt(_T("NWSTATE=0"), AT_PREFIX_PERCENT);
    if (bReportMode) {
      m_host.SendAt(_T("TGCOUNT=6,1,5,1"), AT_PREFIX_STAR);
      m_bFrozen = 1;
    }
  } else if (wParam == 1) {
    m_flags.SetMessageIsToBeSendingNow(0);
    RunPendingConnect();
    if (bReportMode) {
      m_host.SendAt(_T("TGCOUNT=4,1,5,1"), AT_PREFIX_STAR);
      m_bFrozen = 0;
    }
    m_host.SendAt(_T("NWSTATE=1"), AT_PREFIX_PERCENT);
    m_host.SendAt(_T("CNMI=2,1,0,1,0"), AT_PREFIX_PLUS);
  }
  return 0;
}

LRESULT CInternetConnect::OnReadingSms(WPARAM wParam) {
  m_flags.SetMessageIsToBeSendingNow((int)wParam);
  if (wParam == 0) RunPendingConnect();
  return 0;
}
