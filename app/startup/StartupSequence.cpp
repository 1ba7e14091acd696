#include "StartupSequence.h"

#include <GlobalFunction.h>
#include <SQLEngine.h>

#include "StatusParsers.h"

using namespace connstate;

namespace {

constexpr int kDetectionTicks = 30;
constexpr int kPortPollTicks = 30;
constexpr int kRadioReopenings = 3;
constexpr UINT kSimFullText = 700;

}  // namespace

// ---- detection ----

void CStartupSequence::DetectionStep() {
  const bool bPort = m_facade.CheckTargetDeviceAttachedAtWindow(GUID_DEVINTERFACE_COMPORT, TAVRINO_MODEM_DEVICE_NAME);
  if (!m_facade.EnableMBNMode()) {
    if (++m_nDetectionCount >= kDetectionTicks) {
      m_host.StopTimer(TIMER_DETECTION);
      CGlobalFunction::DebugAndLogPrint(_T("[CM][ERROR] Can't recognize a modem. Modem checking routine is terminated."));
      m_nDetectionCount = 0;
      return;
    }
    if (!m_facade.CheckTargetDeviceAttachedAtWindow(GUID_NDIS_LAN_CLASS, TAVRINO_ADAPTER_DEVICE_NAME)) {
      m_host.SetState(UI_INITIALIZED, 0);
      return;
    }
    if (!bPort) return;
    m_host.StopTimer(TIMER_DETECTION);
    m_nDetectionCount = 0;
    if (!m_facade.GetStartProcessingState()) PreStart();
    return;
  }

  m_host.StopTimer(TIMER_DETECTION);
  if (++m_nDetectionCount >= kDetectionTicks) {
    CGlobalFunction::DebugAndLogPrint(_T("[CM][ERROR] Can't recognize a MBN device. "));
    m_nDetectionCount = 0;
  }
  if (!m_facade.CheckTargetDeviceAttachedAtWindow(GUID_NDIS_LAN_CLASS, TAVRINO_ADAPTER_DEVICE_NAME)) {
    CGlobalFunction::DebugAndLogPrint(_T("[MBN][ERROR] Network Device is not ready yet!"));
    return;
  }
  if (!bPort) {
    CGlobalFunction::DebugAndLogPrint(_T("[MBN][ERROR] Failed to Connect Modem Device. "));
    return;
  }
  if (!m_facade.ConnectATPort()) {
    CGlobalFunction::DebugAndLogPrint(_T("[MBN][ERROR] Failed to open AT Port"));
    return;
  }
  CGlobalFunction::DebugAndLogPrint(_T("[MBN][STATE] Succeeded to open AT Port"));
  m_host.Pause(100);
  if (!RadioCheck()) {
    m_host.StartTimer(TIMER_DETECTION, 5000);
    return;
  }
  CString answer;
  if (!m_facade.SetMandatoryATCmdSetting(_T("CFUN=1"), answer, AT_PREFIX_PLUS)) {
    CGlobalFunction::DebugAndLogPrint(_T("[MBN][ERROR] CFUN=1 error occured."));
    return;
  }
  m_facade.SendATCommand(_T("E0"), answer, AT_PREFIX_AT);
  CString guid = m_facade.MB_InitModem();
  if (guid.IsEmpty()) {
    CGlobalFunction::DebugAndLogPrint(_T("[MBN][ERROR] MBN Interface is ready not yet. "));
    m_host.SetState(UI_INITIALIZED, 0);
    m_host.StartTimer(TIMER_DETECTION, 2000);
    return;
  }
  CGlobalFunction::DebugAndLogPrint(_T("[MBN][INFO] Modem Interface GUID: %s"), (LPCTSTR)guid);
  m_nDetectionCount = 0;
  m_facade.MB_RegisterForNotification();
  m_facade.SetModemIsConnectedOrNot(1);
  if (!m_facade.MB_GetPinTypeAndState()) m_host.SetState(UI_NO_SIM, 0);
}

void CStartupSequence::PortPoll() {
  if (m_nPortPollCount >= kPortPollTicks) {
    m_host.StopTimer(TIMER_PORT_POLL);
    return;
  }
  if (m_facade.CheckTargetDeviceAttachedAtWindow(GUID_DEVINTERFACE_COMPORT, TAVRINO_MODEM_DEVICE_NAME)) {
    m_nPortPollCount = 1;
    m_host.StopTimer(TIMER_PORT_POLL);
    m_host.StopTimer(TIMER_DETECTION);
    if (!m_facade.GetStartProcessingState() && !m_facade.HasTheUSIMReadingBeenCompleted()) PreStart();
    return;
  }
  m_host.Pause(300);
  ++m_nPortPollCount;
}

// ---- pre-start and its checks ----

void CStartupSequence::PreStart() {
  CGlobalFunction::DebugAndLogPrint(_T("[CM][STATE] PreStartProcessing()"));
  // An open port is a present one: it is not looked for again.
  if (!m_facade.EnableMBNMode() &&
      (m_facade.IsTheATPortConnected() ||
       m_facade.CheckTargetDeviceAttachedAtWindow(GUID_DEVINTERFACE_COMPORT, TAVRINO_MODEM_DEVICE_NAME))) {
    m_facade.SetModemIsConnectedOrNot(1);
    if (!m_facade.IsTheATPortConnected() && !m_facade.ConnectATPort()) {
      // No retry: the next device event starts again.
      m_facade.SetModemIsConnectedOrNot(0);
      CGlobalFunction::DebugAndLogPrint(_T("[CM][ERROR] The AT port could not be opened."));
      return;
    }
    if (!m_facade.IsTheUSIMInserted()) m_host.SetState(UI_NO_SIM, 0);
    m_facade.SetModemIsConnectedOrNot(1);
  }
  if (!m_host.PinCheck()) {
    m_host.StartTimer(TIMER_PRESTART, 1000);
    return;
  }
  if (!RadioCheck()) {
    m_host.StartTimer(TIMER_PRESTART, 5000);
    return;
  }
  if (!SimCheck()) {
    m_host.StartTimer(TIMER_PRESTART, 1000);
    return;
  }
  if (StartSequence()) {
    RefreshSimInserted();
    return;
  }
  m_host.StartTimer(TIMER_PRESTART, 1000);
}

bool CStartupSequence::RadioCheck() {
  if (m_facade.GetLockCheckRF()) {
    CGlobalFunction::DebugAndLogPrint(_T("[NETWORK][WARNING] RF Check mode locked."));
    return true;
  }
  CString answer;
  m_facade.SendATCommand(_T("CFUN?"), answer, AT_PREFIX_PLUS);
  if (!IsRadioOffAnswer(answer)) {
    m_facade.SetRFMode(1);
    return true;
  }
  m_facade.SetRFMode(0);
  const bool bActive = m_facade.IsTheInternetConnecting() || m_facade.IsTheInternetConnectingOrDisconnectingStatus() ||
                       m_facade.IsTheWirelessInternetConnectedOrNot();
  m_facade.SetCurrentRoamingStatus(0);
  m_facade.SetRSSIValue(-1);
  m_host.ShowRadioOff(bActive);
  return false;
}

bool CStartupSequence::SimCheck() {
  CString answer;
  DS_ERROR r = m_facade.SendATCommand(_T("ISIMINIT"), answer, AT_PREFIX_PERCENT);
  CString shown = answer;
  shown.Trim();
  CGlobalFunction::DebugAndLogPrint(_T("[SIM][STATE] Sim state check : %s"), (LPCTSTR)shown);
  if (r != error_S_OK) return false;
  return IsSimInitReady(answer);
}

void CStartupSequence::RefreshSimInserted() {
  if (!m_facade.IsTheModemConnectedOrNot()) return;
  if (m_facade.EnableMBNMode())
    m_facade.SetUSIMIsInsertedOrNot(m_facade.GetCurrentMBNReadyState() != 2 ? 1 : 0);
  else
    m_facade.SetUSIMIsInsertedOrNot(m_facade.IsTheUSIMInserted());
}

// ---- the start-up sequence ----

bool CStartupSequence::AtMandatory(LPCTSTR lpszBody, int nPrefix) {
  CString answer;
  int ok = m_facade.SetMandatoryATCmdSetting(lpszBody, answer, nPrefix);
  if (!ok) CGlobalFunction::DebugAndLogPrint(_T("[CM][ERROR] Start-up command failed : %s"), lpszBody);
  return ok != 0;
}

void CStartupSequence::AtIgnored(LPCTSTR lpszBody, int nPrefix) {
  CString answer;
  m_facade.SendATCommand(lpszBody, answer, nPrefix);
}

bool CStartupSequence::RadioWait() {
  // The modem may need its time after the radio is switched on: "CFUN?" is
  // asked until it answers; a port that stays silent is opened again.
  for (int reopenings = 0;;) {
    m_host.Pause(100);
    CString answer;
    DS_ERROR r = m_facade.SendATCommand(_T("CFUN?"), answer, AT_PREFIX_PLUS);
    if (r == error_S_OK || reopenings >= kRadioReopenings) {
      if (IsRadioOffAnswer(answer)) {
        m_host.SetState(UI_INVALID_SERVICE, 0);
        return false;
      }
      return true;
    }
    // Polls every period until one answers or two have failed.
    bool answered = false;
    for (int failedPolls = 0; failedPolls < 2 && !answered;) {
      m_host.Pause(m_timing.radioPollPeriod);
      if (m_facade.SendATCommand(_T("CFUN?"), answer, AT_PREFIX_PLUS) == error_S_OK) answered = true;
      else ++failedPolls;
    }
    if (answered) return !IsRadioOffAnswer(answer) || (m_host.SetState(UI_INVALID_SERVICE, 0), false);
    CString path = m_facade.GetTargetPortSymbolicLinkName();
    m_facade.DisconnectATPort(1);
    m_host.Pause(100);
    m_facade.ConnectATPort(path);
    ++reopenings;
    CGlobalFunction::DebugAndLogPrint(_T("[CM][WARNING] The radio does not answer: port reopened (%d)"), reopenings);
  }
}

bool CStartupSequence::StartSequence() {
  CGlobalFunction::DebugAndLogPrint(_T("[CM][STATE] Start Processing"));
  m_host.WaitCursor(1);
  m_facade.SetStartProcessingState(1);
  m_facade.SetNetworkDeviceConnectedOrNot(1);
  const DWORD gap = m_timing.commandPause;
  auto failed = [&] {
    m_host.WaitCursor(0);
    return false;
  };
  if (!m_facade.EnableMBNMode()) {
    m_host.StopTimer(TIMER_PORT_POLL);
    m_host.StopTimer(TIMER_DETECTION);
    m_host.TrayAnimation(1, 0);
    AtIgnored(_T("CFUN=1"), AT_PREFIX_PLUS);
    m_host.Pause(gap);
    AtIgnored(_T("CFUN=1,2"), AT_PREFIX_PLUS);
    m_host.Pause(gap);
    if (!RadioWait()) return failed();
    struct Step {
      LPCTSTR body;
      int prefix;
      bool mandatory;
      bool pause;
    } steps[] = {
        {_T("CFUN=1"), AT_PREFIX_PLUS, true, true},       {_T("CNMI=0,0,0,1,0"), AT_PREFIX_PLUS, true, true},
        {_T("TGCOUNT=6,1,5,1"), AT_PREFIX_STAR, false, true}, {_T("CSCS=\"UCS2\""), AT_PREFIX_PLUS, true, true},
        {_T("CMGF=0"), AT_PREFIX_PLUS, true, true},       {_T("CMEE=2"), AT_PREFIX_PLUS, true, true},
        {_T("E0"), AT_PREFIX_AT, true, false},            {_T("NWSTATE=0"), AT_PREFIX_PERCENT, true, true},
        {_T("CREG=0"), AT_PREFIX_PLUS, true, true},
    };
    for (const Step& s : steps) {
      if (s.mandatory) {
        if (!AtMandatory(s.body, s.prefix)) return failed();
      } else {
        AtIgnored(s.body, s.prefix);
      }
      if (s.pause) m_host.Pause(gap);
    }
  } else {
    m_facade.SetModemIsConnectedOrNot(1);
    AtIgnored(_T("CFUN=1"), AT_PREFIX_PLUS);
    m_host.Pause(gap);
    for (LPCTSTR body : {_T("CSCS=\"UCS2\""), _T("CMGF=0"), _T("CMEE=2")}) {
      if (!AtMandatory(body, AT_PREFIX_PLUS)) return failed();
      m_host.Pause(gap);
    }
  }
  if (!m_facade.EnableMBNMode()) m_bPinAskedAtStart = 0;
  AtIgnored(_T("CPBS=\"SM\""), AT_PREFIX_PLUS);
  m_host.Pause(gap);
  ReadingStart();
  return true;
}

void CStartupSequence::ReadingStart() {
  CGlobalFunction::DebugAndLogPrint(_T("[CM][STATE] USIM Data reading start~!!"));
  m_host.SetState(UI_READING_SIM, 0);
  if (CSQLEngine* pEngine = CSQLEngine::GetSingleTone()) {
    pEngine->RemoveAllUSIMSidePBItems();
    pEngine->RemoveAllUSIMSidePBGroupItems();
  }
  m_facade.SetUsimReadingHasBeenCompleted(0);
  m_host.StartPhoneBookReader();
}

// ---- the end of reading ----

LRESULT CStartupSequence::OnPhoneBookReadDone(WPARAM wParam, LPARAM lParam) {
  if (wParam) {
    m_host.RefreshPhoneBookWindow();
    if (CSQLEngine* pEngine = CSQLEngine::GetSingleTone()) pEngine->RemoveAllUSIMSideMSGItems();
    CGlobalFunction::DebugAndLogPrint(_T("[CM][STATE] PhoneBook data read complete -> Message read start."));
    m_host.StartMessageReader();
  } else {
    m_facade.SetStartProcessingState(0);
    m_facade.SetUsimReadingHasBeenCompleted(1);
    m_host.WaitCursor(0);
    m_host.ReadCompleteToView(0, lParam);
  }
  return 1;
}

LRESULT CStartupSequence::OnSimReadComplete(WPARAM wParam, LPARAM lParam) {
  CGlobalFunction::DebugAndLogPrint(_T("[CM][STATE] Message read complete."));
  CSQLEngine* pEngine = CSQLEngine::GetSingleTone();
  int bUnread = 0;
  if (pEngine) {
    CMessageItemList* pList = pEngine->GetCurrentMessageItemList();
    for (POSITION pos = pList->GetHeadPosition(); pos && !bUnread;)
      if (pList->GetNext(pos).GetReadOrNotStatus() == 0) bUnread = 1;
  }
  m_host.MessageIconBlink(bUnread);
  const bool mbn = m_facade.EnableMBNMode() != 0;
  m_facade.GetDeviceAndNetworkInfo(0);
  if (mbn) m_facade.MB_GetSubscriberInfo();
  if (pEngine) pEngine->RefreshCurrentItemList(0);
  m_host.RefreshSmsWindow();
  if (!mbn) {
    CString mccMnc;
    m_facade.GetMccMncFromSim(mccMnc);
    m_facade.SetMccMnc(mccMnc);
    m_host.Pause(100);
    CString answer;
    if (m_facade.SetMandatoryATCmdSetting(_T("NWSTATE=1"), answer, AT_PREFIX_PERCENT)) {
      CStringArray fields;
      CGlobalFunction::TokenizeToArray(answer, fields, _T(","), 0);
      if (fields.GetSize() > 1) {
        CString air = fields[1];
        int end = air.FindOneOf(_T("\r\n"));
        if (end >= 0) air = air.Left(end);
        m_facade.SetMccMncFromAir(air);
      }
    }
    m_host.Pause(100);
    m_facade.SendATCommand(_T("CREG=1"), answer, AT_PREFIX_PLUS);
    m_host.Pause(100);
    m_facade.SendATCommand(_T("TUNSOL=\"SM\",1"), answer, AT_PREFIX_STAR);
    if (m_bFindProfilePending) {
      m_bFindProfilePending = 0;
      m_host.ChooseProfile();
    }
    m_facade.SetStartProcessingState(0);
    if (wParam == 1) m_host.ShowSimFullBox();
    CGlobalFunction::DebugAndLogPrint(_T("[CM][STATE] Initialize completed."));
    m_host.QueryNetworkState();
    if (!m_facade.IsTheInternetConnectingOrDisconnectingStatus() && !m_facade.IsTheInternetConnecting() &&
        !m_facade.IsTheWirelessInternetConnectedOrNot() &&
        CGlobalFunction::MyGetProfileInt(_T("EnvironmentSettings"), _T("AutoInternet"), 0)) {
      CGlobalFunction::DebugAndLogPrint(_T("[CM][STATE] Auto Internet connect start."));
      m_host.Pause(1000);
      m_host.AutoConnect();
    }
    m_facade.SendATCommand(_T("CNMI=2,1,0,1,0"), answer, AT_PREFIX_PLUS);
  }
  m_facade.SetUsimReadingHasBeenCompleted(1);
  if (mbn) {
    m_facade.SetStartProcessingState(0);
    m_host.ApplyMbnRegisterState();
    if (CGlobalFunction::MyGetProfileInt(_T("EnvironmentSettings"), _T("AutoInternet"), 0) &&
        !m_facade.IsTheWirelessInternetConnectedOrNot())
      m_host.AutoConnect();
  } else {
    m_host.RefreshInternetButton();
  }
  m_host.ChooseProfile();
  m_host.TellWindowsModemChanged();
  m_host.WaitCursor(0);
  if (m_facade.IsTheModemConnectedOrNot()) {
    CGlobalFunction::DebugAndLogPrint(_T("[CM][STATE] OnMsgReadComplete - InService"));
    m_host.SetStateValue(UI_INITIALIZED);
    m_host.StartTimer(22800, 100);
  } else {
    CGlobalFunction::DebugAndLogPrint(_T("[CM][STATE] OnMsgReadComplete"));
  }
  m_host.ReadCompleteToView(wParam, lParam);
  return 0;
}

bool CStartupSequence::OnTimer(UINT_PTR nId) {
  switch (nId) {
    case TIMER_DETECTION: DetectionStep(); return true;
    case TIMER_PORT_POLL: PortPoll(); return true;
    case TIMER_PRESTART:
      m_host.StopTimer(TIMER_PRESTART);
      PreStart();
      return true;
    case TIMER_MBN_PRESTART:
      m_host.StopTimer(TIMER_MBN_PRESTART);
      if (m_facade.EnableMBNMode()) PreStart();
      return true;
  }
  return false;
}

// ---- the profile choice ----

int ChooseInternetProfile(int nCurrentId, bool bModemConnected, const CString& strSimMccMnc,
                          IProfileChoiceHost& host) {
  if (nCurrentId != -1 && !bModemConnected) {
    host.MakeCurrent(nCurrentId);
    CGlobalFunction::DebugAndLogPrint(_T("[CM][INFO] FindNetwork First %d "), nCurrentId);
    return nCurrentId;
  }
  CString key = ProfileKeyOfMccMnc(strSimMccMnc);
  CGlobalFunction::DebugAndLogPrint(_T("[CM][INFO] find mcc-mnc : %s"), (LPCTSTR)key);
  std::vector<int> ids = host.FindProfiles(key);
  if (ids.empty()) CGlobalFunction::DebugAndLogPrint(_T("[CM][ERROR] Does not Found Mcc-Mnc"));
  int id = nCurrentId;
  CString stored = CGlobalFunction::MyGetProfileString(_T("EnvironmentSettings"), _T("NtwMccMnc"), _T(""));
  if (key != stored) {
    if (ids.size() == 1) {
      id = ids[0] == 999 ? (int)CGlobalFunction::MyGetProfileInt(_T("EnvironmentSettings"),
                                                                  _T("InternetProfileDefault"), 1)
                         : ids[0];
    } else if (ids.size() > 1) {
      // The picker answers with the chosen profile's own id, not its row.
      int chosen = host.PickProfile(ids);
      if (chosen != -1) id = chosen;
    }
  }
  if (id != -1) {
    host.MakeCurrent(id);
    CGlobalFunction::MyWriteProfileInt(_T("EnvironmentSettings"), _T("InternetProfileDefault"), id);
  }
  CGlobalFunction::MyWriteProfileString(_T("EnvironmentSettings"), _T("NtwMccMnc"), key);
  CGlobalFunction::DebugAndLogPrint(_T("[NETWORK][INFO] FindNetwork() - Network ID : %d"), id);
  return id;
}
