// The main frame's SIM codes: the PIN check of the pre-start, the PIN
// dialog for the settings window and the network-lock release. No code the
// user types reaches the log.
#include "MainFrmPin.h"

#include <DebugDialog.h>
#include <GlobalFunction.h>
#include <MessageTable.h>
#include <NetworkLockDlg.h>
#include <UsimPinUseSettingDlg.h>

#include "AtAnswers.h"
#include "DashpointView.h"
#include "MainFrm.h"
#include "MainFrmStartup.h"

namespace {

constexpr UINT kTextPinUseOff = 542;     // what PIN use means, attempts %d
constexpr UINT kTextNoModem = 548;       // available once the modem is connected
constexpr UINT kTextPinUseOn = 567;      // using the Internet without the PIN, attempts %d
constexpr UINT kTextChangePin = 572;     // change the PIN, attempts %d
constexpr UINT kTextPukWithCount = 575;  // three wrong PINs: PUK and new PIN, attempts %d
constexpr UINT kTextEnterPin = 594;      // the SIM is locked: enter the PIN, attempts %d
constexpr UINT kTextPuk = 679;           // three wrong PINs: PUK and new PIN

// The start-up timers a cancelled entry stops: detection, port poll and the
// Mobile Broadband pre-start.
constexpr UINT kStartTimers[] = {22786, 22785, 22792};

CString Text(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

CString Fmt(UINT id, int n) {
  CString s;
  s.Format(Text(id), n);
  return s;
}

int PinUseStatus() { return (int)CGlobalFunction::MyGetProfileInt(_T("EnvironmentSettings"), _T("PinUseStatus"), 0); }
void SetPinUseStatus(int n) { CGlobalFunction::MyWriteProfileInt(_T("EnvironmentSettings"), _T("PinUseStatus"), n); }

// The warning of a second request while the dialog is open, with the place
// in the source that found it.
#define PIN_DIALOG_BUSY(kind)                                                                                   \
  CGlobalFunction::DebugAndLogPrint(_T("[") kind _T("][WARNING] Pin setting dialog is already loaded File : %s, Line: %d"), \
                                    (LPCTSTR)CString(__FILE__), __LINE__)

// "+CME ERROR: SIM not inserted", in words or as its number 10.
bool SimMissing(const CString& strAnswer) {
  CString a = strAnswer;
  a.MakeUpper();
  if (a.Find(_T("NOT INSERTED")) >= 0) return true;
  const int at = a.Find(_T("+CME ERROR:"));
  if (at < 0) return false;
  CString rest = a.Mid(at + 11);
  rest.TrimLeft();
  int digits = 0;
  while (digits < rest.GetLength() && rest[digits] >= _T('0') && rest[digits] <= _T('9')) ++digits;
  return digits > 0 && _ttoi(rest.Left(digits)) == 10;
}

bool SimInitSaysMissing(RoutelayAdapter& facade) {
  CString init;
  if (facade.SendATCommand(_T("ISIMINIT"), init, AT_PREFIX_PERCENT) != error_S_OK) return false;
  init.Remove(_T(' '));
  return init.Find(_T("ISIMINIT:0")) >= 0;
}

}  // namespace

int PinLockCodeOf(bool bAnswered, const CString& strAnswer) {
  if (!bAnswered) return PIN_LOCK_FAILED;
  // Tested in this order: "PH-SIM PIN" holds "SIM PIN", "PH-NETSUB" holds "PH-NET".
  static const struct {
    LPCTSTR text;
    int code;
  } kStates[] = {{_T("READY"), PIN_LOCK_READY},         {_T("PH-SIM"), PIN_LOCK_PH_SIM},
                 {_T("SIM PIN"), PIN_LOCK_SIM_PIN},     {_T("SIM PUK"), PIN_LOCK_SIM_PUK},
                 {_T("PH-NETSUB"), PIN_LOCK_PH_NETSUB}, {_T("PH-NET"), PIN_LOCK_PH_NET},
                 {_T("PH-SP"), PIN_LOCK_PH_SP},         {_T("PH-CORP"), PIN_LOCK_PH_CORP}};
  for (const auto& s : kStates)
    if (strAnswer.Find(s.text) >= 0) return s.code;
  return PIN_LOCK_READY;
}

bool IsMasterKeyAcceptable(const CString& strKey) {
  if (strKey.IsEmpty()) return false;
  for (int i = 0; i < strKey.GetLength(); ++i)
    if (strKey[i] < _T('0') || strKey[i] > _T('9')) return false;
  return true;
}

// ---- CFramePin ----

CFramePin::CFramePin(RoutelayAdapter& facade, IPinFrameHost& host) : m_facade(facade), m_host(host) {
  m_pPinParent = m_host.FrameWnd();
  m_pPinDlg = std::make_unique<CUsimPinUseSettingDlg>(m_pPinParent);
  m_pPinDlg->SetParentWnd(m_pPinParent);
  m_pLockDlg = std::make_unique<CNetworkLockDlg>(m_host.FrameWnd());
}

CFramePin::~CFramePin() = default;

CWnd* CFramePin::DialogParent() {
  CWnd* settings = m_host.VisibleSettingsWindow();
  return settings ? settings : m_host.FrameWnd();
}

void CFramePin::EnsurePinDialogParent() {
  CWnd* parent = DialogParent();
  if (parent == m_pPinParent) return;
  // An open dialog keeps its parent: deleting it would pull it from under its own modal loop.
  if (IsPinDialogOpen()) return;
  m_pPinDlg = std::make_unique<CUsimPinUseSettingDlg>(parent);
  m_pPinDlg->SetParentWnd(parent);
  m_pPinParent = parent;
}

bool CFramePin::IsPinDialogOpen() const { return m_pPinDlg && m_pPinDlg->IsTheDialogDoMoadlState(); }

void CFramePin::CancelPinDialog() {
  if (IsPinDialogOpen() && m_pPinDlg->GetSafeHwnd()) m_pPinDlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
}

void CFramePin::CloseNetworkLockDialog() {
  // Found by its handle: its title depends on the language and the lock.
  if (HWND h = m_pLockDlg->GetSafeHwnd(); h && ::IsWindow(h)) ::SendMessage(h, WM_ENFORCE_TO_CLOSE, 0, 0);
}

int CFramePin::RunPinDialog(int nMode, int nPinLock, const CString& strText) {
  m_pPinDlg->SetPinMode(static_cast<_PIN_PUK_MODE>(nMode));
  m_pPinDlg->SetTitleText(strText);
  m_pPinDlg->SetPinLockState(nPinLock);
  return (int)m_pPinDlg->DoModal();
}

int CFramePin::PinAttempts() {
  const int n = m_facade.GetPinPukRetryCount(0);
  // A count the modem did not give is not shown as -1: the last one known is.
  return n >= 0 ? n : m_facade.GetPinRetries();
}

void CFramePin::StopStartTimers() {
  for (UINT id : kStartTimers) m_host.StopTimer(id);
}

bool CFramePin::PinCheck(int& rbPinAskedAtStart) {
  CString answer;
  const DS_ERROR r = m_facade.NamGetPinStatus(answer);
  const int code = PinLockCodeOf(r == error_S_OK, answer);
  switch (code) {
    case PIN_LOCK_FAILED:
      CGlobalFunction::DebugAndLogPrint(_T("[PIN][ERROR] Get Pin state failed."));
      // No SIM at all: the error says so, or the SIM's initialisation state.
      if (SimMissing(answer) || SimInitSaysMissing(m_facade)) {
        m_facade.SetUSIMIsInsertedOrNot(0);
        m_host.ShowNoSim();
      }
      return false;

    case PIN_LOCK_READY: {
      if (rbPinAskedAtStart) return true;
      m_facade.SetPinStatus(1);
      SetPinUseStatus(0);
      CString lock;
      if (m_facade.QueryLockStatus(_T("SC"), lock) == error_S_OK && atanswer::LockStatusFromClck(lock) == 1) {
        SetPinUseStatus(1);
        m_facade.SetPinStatus(2);
      }
      return true;
    }

    case PIN_LOCK_SIM_PIN: {
      const int attempts = PinAttempts();
      rbPinAskedAtStart = 1;
      SetPinUseStatus(1);
      m_facade.SetPinStatus(2);
      EnsurePinDialogParent();
      if (IsPinDialogOpen()) {
        PIN_DIALOG_BUSY("PUK");
        m_host.Pause(m_timing.afterPinDialog);
        return false;
      }
      CGlobalFunction::DebugAndLogPrint(_T("[PIN][STATE] The SIM asks for its PIN."));
      const bool inSettings = m_host.VisibleSettingsWindow() != nullptr;
      if (RunPinDialog(PIN_PUK_MODE_ENTER_PIN, 1, Fmt(kTextEnterPin, attempts)) == IDCANCEL) {
        CGlobalFunction::DebugAndLogPrint(_T("[PIN][STATE] PIN entry cancelled."));
        if (!inSettings) m_host.SetForcedClose();
        StopStartTimers();
        // At start the program cannot go on without the PIN.
        if (!inSettings) m_host.PostClose();
        return false;
      }
      m_host.Pause(m_timing.afterPinDialog);
      return false;
    }

    case PIN_LOCK_SIM_PUK: {
      EnsurePinDialogParent();
      if (IsPinDialogOpen()) {
        PIN_DIALOG_BUSY("PUK");
        SetPinUseStatus(1);
        return false;
      }
      const int attempts = m_facade.GetPinPukRetryCount(1);
      CGlobalFunction::DebugAndLogPrint(_T("[PUK][STATE] The SIM asks for its PUK."));
      if (RunPinDialog(PIN_PUK_MODE_PUK, 1, Fmt(kTextPukWithCount, attempts)) == IDCANCEL) {
        // The dialog itself closes the program.
        CGlobalFunction::DebugAndLogPrint(_T("[PUK][STATE] PUK entry cancelled."));
        m_host.SetForcedClose();
        StopStartTimers();
        return false;
      }
      SetPinUseStatus(1);
      return false;
    }

    case PIN_LOCK_PH_SIM:
    case PIN_LOCK_PH_NET:
    case PIN_LOCK_PH_NETSUB:
    case PIN_LOCK_PH_SP:
    case PIN_LOCK_PH_CORP:
      CGlobalFunction::DebugAndLogPrint(_T("[PIN][STATE] The modem is locked (%d)."), code);
      m_pLockDlg->SetLockMode(code);
      if (m_pLockDlg->DoModal() == IDCANCEL) {
        CGlobalFunction::DebugAndLogPrint(_T("[PIN][STATE] Network lock entry ended without the unlock key."));
        m_host.SetForcedClose();
        StopStartTimers();
        m_host.PostClose();
      }
      return false;
  }
  SetPinUseStatus(0);
  return false;
}

LRESULT CFramePin::OnShowPinUseDialog() {
  const int attempts = PinAttempts();
  m_facade.SetPinRetries(static_cast<BYTE>(attempts));
  if (!m_facade.IsTheModemConnectedOrNot()) {
    RoutelayAdapter::MessageBoxWithTimer(DialogParent(), Text(kTextNoModem), nullptr, MB_OK | MB_ICONEXCLAMATION);
    return 1;
  }
  const int status = PinUseStatus();
  EnsurePinDialogParent();
  if (IsPinDialogOpen()) {
    if (status == 2) PIN_DIALOG_BUSY("PUK");
    else PIN_DIALOG_BUSY("PIN");
    return 1;
  }
  switch (status) {
    case 1: RunPinDialog(PIN_PUK_MODE_USE_SETTING, 1, Fmt(kTextPinUseOn, attempts)); break;
    case 2: RunPinDialog(PIN_PUK_MODE_PUK, 1, Text(kTextPuk)); break;
    default: RunPinDialog(PIN_PUK_MODE_USE_SETTING, 0, Fmt(kTextPinUseOff, attempts & 0xFF)); break;
  }
  return 1;
}

LRESULT CFramePin::OnShowPinChangeDialog() {
  const bool mbn = m_facade.EnableMBNMode() != 0;
  if (mbn ? !m_facade.IsTheModemConnectedOrNot() : !m_host.AtPortPresent()) {
    RoutelayAdapter::MessageBoxWithTimer(DialogParent(), Text(kTextNoModem), nullptr, MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  EnsurePinDialogParent();
  if (IsPinDialogOpen()) {
    PIN_DIALOG_BUSY("PIN");
    return 0;
  }
  const int attempts = mbn ? (m_facade.GetPinRetries() & 0xFF) : PinAttempts();
  RunPinDialog(PIN_PUK_MODE_CHANGE_PIN, m_pPinDlg->GetPinLockState(), Fmt(kTextChangePin, attempts));
  return 0;
}

LRESULT CFramePin::OnNetworkLockRelease(const CString* pKey) {
  const HWND dialog = m_pLockDlg->GetSafeHwnd();
  auto verdict = [dialog](int bOk) {
    if (dialog && ::IsWindow(dialog)) ::SendMessage(dialog, WM_NETWORK_LOCK_RESULT, (WPARAM)bOk, 0);
  };
  // The key is written into the command: anything but digits could end the
  // quotes or the command line.
  if (!pKey || !IsMasterKeyAcceptable(*pKey)) {
    CGlobalFunction::DebugAndLogPrint(_T("[PIN][ERROR] Master key refused: it may hold digits only."));
    verdict(0);
    return 1;
  }
  CString command;
  command.Format(_T("ILOCKERASE=\"%s\""), (LPCTSTR)*pKey);
  CString answer;
  m_bLockRelease = 1;
  CGlobalFunction::DebugAndLogPrint(_T("[PIN][STATE] Network lock release start."));
  if (!m_bReleaseModeEntered) {
    m_bReleaseModeEntered = 1;
    m_facade.SendATCommand(_T("MODE=2"), answer, AT_PREFIX_PERCENT);
    m_host.Pause(m_timing.afterModeSwitch);
    if (m_host.AtPortPresent() && !m_facade.ConnectATPort(ATConnectionAdapter::GetTargetPortSymbolicLinkName())) {
      CGlobalFunction::DebugAndLogPrint(_T("[PIN][ERROR] The AT port did not open again for the lock release."));
      m_bLockRelease = 0;
      return 0;
    }
  }
  const DS_ERROR r = m_facade.SendATCommand(command, answer, AT_PREFIX_PERCENT);
  command.Empty();
  const int ok = r == error_S_OK && answer.Find(_T("OK")) >= 0 ? 1 : 0;
  CGlobalFunction::DebugAndLogPrint(_T("[PIN][STATE] Network lock release : %s"), ok ? _T("accepted") : _T("refused"));
  verdict(ok);
  m_facade.SendATCommand(_T("MODE=0"), answer, AT_PREFIX_PERCENT);
  m_host.Pause(m_timing.afterRelease);
  // From now on a removed port is again judged by its own name.
  m_bLockRelease = 0;
  CGlobalFunction::DebugAndLogPrint(_T("[PIN][STATE] Network lock release end."));
  return 1;
}

LRESULT CFramePin::OnFrozenNetworkLock() {
  m_pLockDlg->SetFreeze(1);
  m_pLockDlg->DoModal();
  return 0;
}

LRESULT CFramePin::OnHiddenVersion(int nMode) {
  CHiddenFtaVerDlg dlg(m_host.FrameWnd());
  dlg.SetMode(nMode);
  dlg.SetVersionInfo(CString(), CString(), CString(), CString(m_facade.GetCurrentSWVersion()),
                     CString(m_facade.GetCurrentHWVersion()));
  dlg.DoModal();
  return 0;
}

bool CFramePin::PostToPinDialog(UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (!m_pPinDlg || !m_pPinDlg->GetSafeHwnd()) return false;
  return m_pPinDlg->PostMessage(nMessage, wParam, lParam) != FALSE;
}

bool CFramePin::Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_SHOW_PIN_USE_DIALOG: result = OnShowPinUseDialog(); return true;
    case WM_SHOW_PIN_CHANGE_DIALOG: result = OnShowPinChangeDialog(); return true;
    case WM_NETWORK_LOCK_RELEASE: result = OnNetworkLockRelease(reinterpret_cast<const CString*>(wParam)); return true;
    case WM_MAINFRAME_FROZEN_NETWORK_LOCK: result = OnFrozenNetworkLock(); return true;
    case WM_MAINFRAME_HIDDEN_VERSION: result = OnHiddenVersion((int)wParam); return true;
  }
  return false;
}

// ---- the frame's side ----

CWnd* CFramePinHost::FrameWnd() { return &m_frame; }

CWnd* CFramePinHost::VisibleSettingsWindow() {
  CDashpointView* view = m_frame.GetView();
  CWnd* settings = view ? view->GetSettingsWindow() : nullptr;
  return settings && settings->GetSafeHwnd() && settings->IsWindowVisible() ? settings : nullptr;
}

void CFramePinHost::SetForcedClose() { m_frame.m_bForcedClose = 1; }
void CFramePinHost::StopTimer(UINT nId) { m_frame.KillTimer(nId); }
void CFramePinHost::PostClose() { m_frame.PostMessage(WM_CLOSE); }

void CFramePinHost::ShowNoSim() {
  if (m_frame.m_pStartup && m_frame.m_pStartup->GetStateValue() != connstate::UI_NO_SIM)
    m_frame.m_pStartup->SetState(connstate::UI_NO_SIM, 0);
}

void CFramePinHost::Pause(DWORD dwMs) {
  if (m_frame.m_pStartup) m_frame.m_pStartup->Pause(dwMs);
}

bool CFramePinHost::AtPortPresent() {
  RoutelayAdapter* modem = RoutelaySingleTone<RoutelayAdapter>::GetSingleTone();
  return modem && modem->CheckTargetDeviceAttachedAtWindow(GUID_DEVINTERFACE_COMPORT, TAVRINO_MODEM_DEVICE_NAME);
}
