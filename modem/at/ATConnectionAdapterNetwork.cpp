// Packet data, registration, operator search and selection, band and the
// MCC-MNC of the SIM.
#include <CommonFlagAdapter.h>
#include <GlobalFunction.h>

#include "ATConnectionAdapter.h"
#include "ATMessages.h"
#include "AtChannel.h"
#include "AtFields.h"
#include "AtAnswers.h"

namespace {

constexpr DWORD kPdpTimeout = 5000;
constexpr DWORD kQueryTimeout = 10000;

HWND TargetHwnd() {
  CWnd* pWnd = ATConnectionAdapter::GetTargetWndForAT();
  return pWnd ? pWnd->GetSafeHwnd() : nullptr;
}

// The lock mode 0 while an operator selection runs: every other command is
// refused, not queued behind a wait of minutes.
class SelectionLock {
 public:
  SelectionLock() { ATConnectionAdapter::SetLock(0); }
  ~SelectionLock() { ATConnectionAdapter::SetLock(1); }
};

CString Str(LPCTSTR p) { return p ? CString(p) : CString(); }

}  // namespace

void ATConnectionAdapter::ConnectInternet() {
  HWND hTarget = TargetHwnd();
  if (hTarget) ::KillTimer(hTarget, kInternetWatchdogTimer);
  CGlobalFunction::DebugAndLogPrint(_T("[INTERNET][STATE] Connect Internet"));
  CommonFlagAdapter flags;
  CString strResponse;
  flags.SetEnRequest(EN_REQUEST_NONE);
  SetMandatoryATCmdSetting(_T("IPDPACT?"), strResponse, AT_PREFIX_PERCENT);
  flags.SetEnRequest(EN_REQUEST_CONNECT);
  SetMandatoryATCmdSetting(_T("IPDPACT=1,1"), strResponse, AT_PREFIX_PERCENT);
  if (hTarget) {
    ::SendMessage(hTarget, WM_INTERNET_REQUEST_SENT, 0, 0);
    ::SetTimer(hTarget, kInternetWatchdogTimer, 1000, nullptr);
  }
}

void ATConnectionAdapter::DisconnectInternet() {
  HWND hTarget = TargetHwnd();
  if (hTarget) ::KillTimer(hTarget, kInternetWatchdogTimer);
  CGlobalFunction::DebugAndLogPrint(_T("[INTERNET][STATE] Disonnect Internet"));
  CommonFlagAdapter flags;
  CString strResponse;
  flags.SetEnRequest(EN_REQUEST_NONE);
  flags.SetEnRequest(EN_REQUEST_DISCONNECT);
  SetMandatoryATCmdSetting(_T("IPDPACT=1,0"), strResponse, AT_PREFIX_PERCENT);
  AtChannel::Process().Pause(1000);
  if (hTarget) {
    ::SendMessage(hTarget, WM_INTERNET_REQUEST_SENT, 0, 0);
    ::SetTimer(hTarget, kInternetWatchdogTimer, 1000, nullptr);
  }
}

int ATConnectionAdapter::CheckInternetConnectedOrNot() {
  CString strResponse;
  SetMandatoryATCmdSetting(_T("IPDPACT?"), strResponse, AT_PREFIX_PERCENT);
  CGlobalFunction::DebugAndLogPrint(_T("[AT][RESPONSE] %s"), (LPCTSTR)strResponse);
  return atanswer::ContextActive(strResponse) ? 1 : 0;
}

void ATConnectionAdapter::SetContextConfiguration(LPCTSTR lpszApn, LPCTSTR lpszUser, LPCTSTR lpszPassword) {
  if (PdpSetApn(lpszApn) != error_S_OK)
    CGlobalFunction::DebugAndLogPrint(_T("[NETWORK][ERROR] **********Failed: SetApn(CString strApn)**********"));
  if (PdpSetContext(lpszUser, lpszPassword) != error_S_OK)
    CGlobalFunction::DebugAndLogPrint(
        _T("[NETWORK][ERROR] **********Failed: SetContext(CString strUserName, CString strPassword)**********"));
}

DS_ERROR ATConnectionAdapter::PdpSetApn(LPCTSTR lpszApn) {
  CAtCommandBuilder cmd(_T("AT+CGDCONT="));
  if (!cmd.Number(1).Quoted(_T("IP")).Quoted(lpszApn).IsSafe()) return error_S_FAIL;
  CString strResponse;
  return SendCommandAndReceive(cmd.Text(), strResponse, kPdpTimeout);
}

DS_ERROR ATConnectionAdapter::PdpSetContext(LPCTSTR lpszUser, LPCTSTR lpszPassword) {
  CString user = Str(lpszUser), password = Str(lpszPassword), strResponse;
  bool bAuth = !user.IsEmpty() || !password.IsEmpty();
  CAtCommandBuilder cmd(_T("AT%IPDPCFG="));
  if (!cmd.Number(1).Number(0).Number(bAuth ? 1 : 0).Quoted(user).Quoted(password).IsSafe()) {
    CGlobalFunction::DebugAndLogPrint(_T("[NETWORK][ERROR] User name or password refused: a quote or control character"));
    return error_S_FAIL;
  }
  return SendCommandAndReceive(cmd.Text(), strResponse, kPdpTimeout);
}

DS_ERROR ATConnectionAdapter::PdpSetQosReq(LPCTSTR lpszQos) {
  CAtCommandBuilder cmd(_T("AT+CGQREQ="));
  if (!cmd.Raw(lpszQos).IsSafe()) return error_S_FAIL;
  CString strResponse;
  return SendCommandAndReceive(cmd.Text(), strResponse, kPdpTimeout);
}

DS_ERROR ATConnectionAdapter::PdpSetQosMin(LPCTSTR lpszQos) {
  CAtCommandBuilder cmd(_T("AT+CGQMIN="));
  if (!cmd.Raw(lpszQos).IsSafe()) return error_S_FAIL;
  CString strResponse;
  return SendCommandAndReceive(cmd.Text(), strResponse, kPdpTimeout);
}

DS_ERROR ATConnectionAdapter::RequestPDPContext(CString& strResponse) {
  return SendCommandAndReceive(_T("AT%IPDPADDR=1"), strResponse, 120000);
}

DS_ERROR ATConnectionAdapter::GetRegistrationCause(CString& strResponse) {
  return SendCommandAndReceive(_T("AT+CREG?"), strResponse, kQueryTimeout);
}

DS_ERROR ATConnectionAdapter::GetNetworkState(CString& strResponse) {
  return SendCommandAndReceive(_T("AT%NWSTATE"), strResponse, kQueryTimeout);
}

DS_ERROR ATConnectionAdapter::GetNetworkName(CString& strResponse) {
  return SendCommandAndReceive(_T("AT*TSPN?"), strResponse, kQueryTimeout);
}

DS_ERROR ATConnectionAdapter::GetNetworkBand(CString& strResponse) {
  return SendCommandAndReceive(_T("AT%IPSYS?"), strResponse, kQueryTimeout);
}

DS_ERROR ATConnectionAdapter::SendCloseCmd() {
  CString strResponse;
  return SendCommandAndReceive(_T("AT+CFUN=1"), strResponse, 1000);
}

DS_ERROR ATConnectionAdapter::GetNetworkNameFromAir(CString& strName) {
  strName.Empty();
  CString strResponse;
  DS_ERROR r = SendCommandAndReceive(_T("AT+COPS?"), strResponse, kQueryTimeout);
  CGlobalFunction::DebugAndLogPrint(_T("[AT][RESPONSE] +COPS? : "));
  if (r != error_S_OK) return r;
  if (!atanswer::OperatorFromCops(strResponse, strName)) return error_S_FAIL;
  if (!strName.IsEmpty()) CommonFlagAdapter().SetCurrentNetworkName(strName);
  return error_S_OK;
}

DS_ERROR ATConnectionAdapter::GetNetworkInfo(CString& strResponse) {
  DS_ERROR r = SendCommandAndReceive(_T("AT+COPS=?"), strResponse, 180000);
  if (r != error_S_OK) return 1;
  return atanswer::OperatorListComplete(strResponse) ? 0 : 2;
}

DS_ERROR ATConnectionAdapter::SetNetworkMode(LPCTSTR lpszOperator, int nAct, CString& strResponse, int bAuto) {
  CAtCommandBuilder manual(_T("AT+COPS="));
  manual.Number(1).Number(2).Quoted(lpszOperator).Number(nAct);
  if (!bAuto && !manual.IsSafe()) return error_S_FAIL;
  CString cmd = bAuto ? CString(_T("AT+COPS=0")) : manual.Text();
  DS_ERROR r;
  {
    SelectionLock lock;
    r = SendCommandAndReceive(cmd, strResponse, 120000);
  }
  if (!bAuto) CGlobalFunction::DebugAndLogPrint(_T("[AT][RESPONSE] AT+COPS=1,2 [RESPONSE] : %s"), (LPCTSTR)strResponse);
  return r;
}

DS_ERROR ATConnectionAdapter::SetAutoNetworkMode(int bFlag) {
  CString strResponse;
  SelectionLock lock;
  return SendCommandAndReceive(bFlag ? _T("AT+COPS=3,0") : _T("AT+COPS=0"), strResponse, 60000);
}

int ATConnectionAdapter::SetEnvNtwSelectionMode() {
  if (SetAutoNetworkMode(0) != error_S_OK) {
    CGlobalFunction::DebugAndLogPrint(_T("[NETWORK][ERROR] SetAutoNetwork Failed"));
    return 0;
  }
  CGlobalFunction::DebugAndLogPrint(_T("[NETWORK][STATE] SetAutoNetwork Success"));
  return 1;
}

int ATConnectionAdapter::AskRoamingStatusToModem() {
  CString strResponse;
  if (GetRegistrationCause(strResponse) != error_S_OK) return 0;
  int nStatus = atanswer::RegistrationFromCreg(strResponse);
  if (nStatus < 0) return 0;
  CommonFlagAdapter().SetCurrentRoamingStatus(nStatus == 5 ? 1 : 0);
  return nStatus == 5 ? 1 : 0;
}

void ATConnectionAdapter::GetMccMncFromSim(CString& strMccMnc) {
  strMccMnc.Empty();
  CString strResponse;
  SetMandatoryATCmdSetting(_T("CIMI"), strResponse, AT_PREFIX_PLUS);
  CGlobalFunction::DebugAndLogPrint(_T("[AT][RESPONSE] CIMI Response : %s"), (LPCTSTR)strResponse);
  strMccMnc = atanswer::MccMncFromImsi(strResponse);
}

DS_ERROR ATConnectionAdapter::SetNetworkBand(int nBand, int bMode) {
  if (!IsTheATPortConnected()) return error_S_CLOSE;
  static const LPCTSTR kBands[] = {_T("\"ANY\""),        _T("\"G850\""),        _T("\"EGSM\""),
                                   _T("\"DCS\""),        _T("\"PCS\""),         _T("\"FDD_BAND_I\""),
                                   _T("\"FDD_BAND_II\""), _T("\"FDD_BAND_V\""), _T("\"FDD_BAND_VIII\"")};
  if (nBand < 0 || nBand > 8) return error_S_FAIL;
  CommonFlagAdapter flags;
  flags.SetLockCheckRF(1);
  CString strResponse, cmd;
  SendATCommand(_T("CFUN=4"), strResponse, AT_PREFIX_PLUS);
  if (bMode) {
    SendCommand(nBand >= 1 && nBand <= 4 ? _T("AT%IPSYS=0") : nBand >= 5 ? _T("AT%IPSYS=1") : _T("AT%IPSYS=5"),
                10000);
    cmd.Format(_T("AT%%IPBM=%s,1"), kBands[nBand]);
    SendCommand(cmd, 10000);
    if (nBand > 0) {
      for (int i = 1; i <= 8; ++i) {
        if (i == nBand) continue;
        cmd.Format(_T("AT%%IPBM=%s,0"), kBands[i]);
        SendCommand(cmd, 10000);
      }
    }
  } else {
    cmd.Format(_T("AT%%IPSYS=%d,2"), nBand);
    SendCommand(cmd, 3000);
  }
  DS_ERROR r = SendCommandAndReceive(_T("AT+CFUN=1"), strResponse, 10000);
  AtChannel::Process().Pause(500);
  flags.SetLockCheckRF(0);
  return r;
}
