// PIN, PUK, the SIM and network locks, device data and the own number.
#include <CommonFlagAdapter.h>
#include <GlobalFunction.h>

#include "ATConnectionAdapter.h"
#include "AtAnswers.h"
#include "AtChannel.h"
#include "AtFields.h"
#include "AtSyntax.h"

namespace {

constexpr DWORD kPinTimeout = 10000;
constexpr DWORD kInfoTimeout = 120000;
constexpr DWORD kSimFileTimeout = 10000;

void SetPinUseStatus(int nStatus) {
  CGlobalFunction::MyWriteProfileInt(_T("EnvironmentSettings"), _T("PinUseStatus"), nStatus);
}
int PinUseStatus() { return (int)CGlobalFunction::MyGetProfileInt(_T("EnvironmentSettings"), _T("PinUseStatus"), 0); }

// A code goes between quotes of the command: one that could end the command
// or the quotes is refused, and only the refusal is logged.
bool CodesSafe(const CAtCommandBuilder& cmd) {
  if (cmd.IsSafe()) return true;
  CGlobalFunction::DebugAndLogPrint(_T("[PIN][ERROR] Code refused: it holds a quote or a control character"));
  return false;
}

CString Str(LPCTSTR p) { return p ? CString(p) : CString(); }

// Waits keep the window's messages flowing.
void Pause(DWORD dwMs) { AtChannel::Process().Pause(dwMs); }

}  // namespace

DS_ERROR ATConnectionAdapter::NamPinVerify(LPCTSTR lpszPin, CString& strResponse) {
  CAtCommandBuilder cmd(_T("AT+CPIN="));
  if (!CodesSafe(cmd.Quoted(lpszPin))) return error_S_FAIL;
  return SendCommandAndReceive(cmd.Text(), strResponse, kPinTimeout);
}

DS_ERROR ATConnectionAdapter::NamPukUnlock(LPCTSTR lpszPuk, LPCTSTR lpszNewPin, CString& strResponse) {
  CAtCommandBuilder cmd(_T("AT+CPIN="));
  if (!CodesSafe(cmd.Quoted(lpszPuk).Quoted(lpszNewPin))) return error_S_FAIL;
  return SendCommandAndReceive(cmd.Text(), strResponse, 5000);
}

DS_ERROR ATConnectionAdapter::NamPinChange(LPCTSTR lpszOldPin, LPCTSTR lpszNewPin, CString& strResponse) {
  CAtCommandBuilder cmd(_T("AT+CPWD="));
  if (!CodesSafe(cmd.Quoted(_T("SC")).Quoted(lpszOldPin).Quoted(lpszNewPin))) return error_S_FAIL;
  return SendCommandAndReceive(cmd.Text(), strResponse, kPinTimeout);
}

DS_ERROR ATConnectionAdapter::NamPinLock(LPCTSTR lpszCode, LPCTSTR lpszFacility, CString& strResponse) {
  CAtCommandBuilder cmd(_T("AT+CLCK="));
  if (!CodesSafe(cmd.Quoted(lpszFacility).Number(1).Quoted(lpszCode))) return error_S_FAIL;
  return SendCommandAndReceive(cmd.Text(), strResponse, 120000);
}

DS_ERROR ATConnectionAdapter::NamPinUnblock(LPCTSTR lpszCode, LPCTSTR lpszFacility, CString& strResponse) {
  CAtCommandBuilder cmd(_T("AT+CLCK="));
  if (!CodesSafe(cmd.Quoted(lpszFacility).Number(0).Quoted(lpszCode))) return error_S_FAIL;
  return SendCommandAndReceive(cmd.Text(), strResponse, kPinTimeout);
}

DS_ERROR ATConnectionAdapter::QueryLockStatus(LPCTSTR lpszFacility, CString& strResponse) {
  CAtCommandBuilder cmd(_T("AT+CLCK="));
  if (!CodesSafe(cmd.Quoted(lpszFacility).Number(2))) return error_S_FAIL;
  return SendCommandAndReceive(cmd.Text(), strResponse, kPinTimeout);
}

DS_ERROR ATConnectionAdapter::NamGetPinStatus(CString& strResponse) {
  return SendCommandAndReceive(_T("AT+CPIN?"), strResponse, kPinTimeout);
}

DS_ERROR ATConnectionAdapter::NamGetPinRetryCount(CString& strResponse) {
  return SendCommandAndReceive(_T("AT%PINNUM?"), strResponse, kPinTimeout);
}

DS_ERROR ATConnectionAdapter::GetNetLockRetryCount(CString& strResponse, LPCTSTR lpszFacility) {
  CAtCommandBuilder cmd(_T("AT%ILOCKNUM="));
  if (!cmd.Quoted(lpszFacility).Number(2).IsSafe()) return error_S_FAIL;
  return SendCommandAndReceive(cmd.Text(), strResponse, kPinTimeout);
}

DS_ERROR ATConnectionAdapter::IMEI(CString& strResponse) {
  return SendCommandAndReceive(_T("AT+CGSN"), strResponse, kInfoTimeout);
}

DS_ERROR ATConnectionAdapter::GetCaliDate(CString& strResponse) {
  return SendCommandAndReceive(_T("AT+CALIDATE?"), strResponse, kInfoTimeout);
}

DS_ERROR ATConnectionAdapter::PC_Control(CString& strResponse, int nMode) {
  CString cmd;
  cmd.Format(_T("AT%%USBMODEM=%d"), nMode);
  return SendCommandAndReceive(cmd, strResponse, kInfoTimeout);
}

DS_ERROR ATConnectionAdapter::NWSTATE(CString& strResponse) {
  return SendCommandAndReceive(_T("AT%NWSTATE"), strResponse, kInfoTimeout);
}

DS_ERROR ATConnectionAdapter::TENGMODE(CString& strResponse, int nFlag) {
  return SendCommandAndReceive(nFlag ? _T("AT*TENGMODE=1,1") : _T("AT*TENGMODE=0,0"), strResponse, kInfoTimeout);
}

DS_ERROR ATConnectionAdapter::GetOwnNumber(CString& strResponse) {
  DS_ERROR r = SendCommandAndReceive(_T("AT+CNUM"), strResponse, 60000);
  CGlobalFunction::DebugAndLogPrint(_T("[AT][RESPONSE] Own Number : %s"), (LPCTSTR)strResponse);
  return r;
}

int ATConnectionAdapter::PinCheckOnBoot(LPCTSTR lpszPin) {
  CString strResponse;
  if (NamPinVerify(lpszPin, strResponse) != error_S_OK) return 0;
  Pause(1000);
  return 1;
}

int ATConnectionAdapter::IsPinReady() {
  AtReply reply;
  if (AtSendAndReceive(_T("AT+CPIN?"), kPinTimeout, FALSE, reply) != error_S_OK || !reply.Ok()) return 0;
  CAtFieldReader f(reply.Text());
  CString strState;
  return f.NextLine(_T("+CPIN:")) && f.Text(strState) && strState == _T("READY") ? 1 : 0;
}

int ATConnectionAdapter::VerifyPinLockNum(LPCTSTR lpszPin) {
  CString strResponse;
  CommonFlagAdapter flags;
  if (NamPinLock(lpszPin, _T("SC"), strResponse) == error_S_OK) {
    SetPinUseStatus(1);
    flags.SetPinStatus(2);
    return 1;
  }
  SetPinUseStatus(0);
  flags.SetPinStatus(1);
  return 0;
}

int ATConnectionAdapter::VerfyPinUnlockNum(LPCTSTR lpszPin) {
  CString strResponse;
  CommonFlagAdapter flags;
  DS_ERROR r = NamPinUnblock(lpszPin, _T("SC"), strResponse);
  CGlobalFunction::DebugAndLogPrint(_T("[PIN][COMMAND] VerifyPinUnlock : %s"), (LPCTSTR)AtMaskSecrets(strResponse));
  if (r == error_S_OK) {
    SetPinUseStatus(0);
    flags.SetPinStatus(1);
    return 1;
  }
  SetPinUseStatus(1);
  flags.SetPinStatus(2);
  return 0;
}

int ATConnectionAdapter::VeriyPinChangeNum(LPCTSTR lpszOldPin, LPCTSTR lpszNewPin) {
  CString strResponse;
  return NamPinChange(lpszOldPin, lpszNewPin, strResponse) == error_S_OK ? 1 : 0;
}

int ATConnectionAdapter::VerifyPukChangePin(LPCTSTR lpszPuk, LPCTSTR lpszNewPin) {
  CString strResponse;
  if (NamPukUnlock(lpszPuk, lpszNewPin, strResponse) != error_S_OK) return 0;
  SetPinUseStatus(1);
  CommonFlagAdapter().SetPinStatus(2);
  return 1;
}

int ATConnectionAdapter::GetPinUsageStatus() {
  int nStored = PinUseStatus();
  if (nStored == 2) return 2;
  CString strResponse;
  // Only the status field of a real answer decides; a failed or garbled
  // query leaves the stored state.
  int nStatus = QueryLockStatus(_T("SC"), strResponse) == error_S_OK ? atanswer::LockStatusFromClck(strResponse) : -1;
  if (nStatus < 0) {
    CGlobalFunction::DebugAndLogPrint(_T("[PIN][ERROR] No PIN lock status in the answer"));
    return nStored == 1 ? 1 : 0;
  }
  SetPinUseStatus(nStatus);
  CommonFlagAdapter().SetPinStatus(nStatus ? 2 : 1);
  return nStatus;
}

int ATConnectionAdapter::GetPinPukRetryCount(int nKind) {
  CString strResponse;
  DS_ERROR r = NamGetPinRetryCount(strResponse);
  Pause(100);
  int nCount = r == error_S_OK ? atanswer::RetryCountFromPinnum(strResponse, nKind) : -1;
  if (nCount < 0) {
    CGlobalFunction::DebugAndLogPrint(_T("[PIN][ERROR] No retry count in the answer (%d)"), (int)r);
    return -1;
  }
  if (nKind != 1 && nCount == 0) SetPinUseStatus(2);
  return nCount;
}

CString ATConnectionAdapter::LockFacility(int nLockType) {
  static const LPCTSTR kFacilities[] = {_T("PS"), _T("PN"), _T("PU"), _T("PP"), _T("PC")};
  return nLockType >= 8 && nLockType <= 12 ? CString(kFacilities[nLockType - 8]) : CString();
}

int ATConnectionAdapter::VerifyNtwLock(LPCTSTR lpszCode, int nLockType) {
  CString strResponse;
  if (NamPinUnblock(lpszCode, LockFacility(nLockType), strResponse) == error_S_OK) {
    CGlobalFunction::DebugAndLogPrint(_T("[PIN][STATE] Send Unlock Key Success "));
    return 1;
  }
  CGlobalFunction::DebugAndLogPrint(_T("[PIN][ERROR] Send Unlock Key Failed "));
  return 0;
}

int ATConnectionAdapter::GetLockRetryCount(int& nCount, int nLockType) {
  nCount = -1;
  CString strResponse;
  if (GetNetLockRetryCount(strResponse, LockFacility(nLockType)) != error_S_OK) return 0;
  nCount = atanswer::CountAfterColon(strResponse);
  if (nCount < 0) return 0;
  return nCount < 1 ? 1 : 0;
}

DS_ERROR ATConnectionAdapter::GetSWVersion(CString& strVersion) {
  CString strResponse;
  DS_ERROR r = SendCommandAndReceive(_T("AT+GMR"), strResponse, kInfoTimeout);
  if (r != error_S_OK) return r;
  strVersion = atanswer::VersionFromGmr(strResponse);
  return strVersion.IsEmpty() ? error_S_FAIL : error_S_OK;
}

int ATConnectionAdapter::GetDeviceHWVersion(CString& strVersion) {
  CString strResponse;
  if (SendCommandAndReceive(_T("AT+HW?"), strResponse, kInfoTimeout) != error_S_OK) return 1;
  strVersion = atanswer::VersionFromHw(strResponse);
  return strVersion.IsEmpty() ? 1 : 0;
}

int ATConnectionAdapter::GetPlatformConfig(CString& strVersion) {
  CString strResponse;
  if (SendCommandAndReceive(_T("AT%IPLATCFG"), strResponse, kInfoTimeout) != error_S_OK) return 1;
  strVersion = atanswer::TextAfterColon(strResponse);
  return strVersion.IsEmpty() ? 1 : 0;
}

DS_ERROR ATConnectionAdapter::GetHWVersion(CString& strVersion) {
  if (GetDeviceHWVersion(strVersion) == 0) return error_S_OK;
  return GetPlatformConfig(strVersion) == 0 ? error_S_OK : error_S_FAIL;
}

void ATConnectionAdapter::GetDeviceAndNetworkInfo(int nFlag) {
  CommonFlagAdapter flags;
  CString strResponse;
  if (nFlag == 0) {
    for (int i = 0; i < 10; ++i) {
      if (ReadSMSCAddress(strResponse) == error_S_OK) {
        CString strAddress;
        if (atanswer::CenterAddressFromCsca(strResponse, strAddress)) flags.SetSMSCAddress(strAddress);
        break;
      }
      Pause(1000);
      CGlobalFunction::DebugAndLogPrint(_T("[CM][ERROR] *** Read SMSC Failed ***"));
    }
    DS_ERROR r = GetOwnNumber(strResponse);
    CGlobalFunction::DebugAndLogPrint(_T("[NETWORK][INFO] Read Own Number using AT Command : Result : %d, Response : %s"),
                                      (int)r, (LPCTSTR)strResponse);
    CString strNumber;
    int nComma = strResponse.Find(_T(','));
    if ((nComma < 0 ? strResponse : strResponse.Left(nComma)).Find(_T("OK")) >= 0)
      flags.SetCurrentModemNumber(_T(""));
    else if (r == error_S_OK && atanswer::OwnNumberFromCnum(strResponse, strNumber))
      flags.SetCurrentModemNumber(strNumber);
  }
  CString strVersion;
  for (int i = 0; i < 10; ++i) {
    if (GetSWVersion(strVersion) == error_S_OK) {
      flags.SetCurrentSWVersion(strVersion);
      break;
    }
    Pause(1000);
  }
  for (int i = 0; i < 10; ++i) {
    if (GetHWVersion(strVersion) == error_S_OK) {
      flags.SetCurrentHWVersion(strVersion);
      break;
    }
    Pause(1000);
  }
}

void ATConnectionAdapter::GetDebugInfo(int nCode, CString& strText) {
  CString strResponse;
  SetMandatoryATCmdSetting(_T("NWSTATE=0"), strResponse, AT_PREFIX_PERCENT);
  Pause(100);
  SetMandatoryATCmdSetting(_T("CREG=0"), strResponse, AT_PREFIX_PLUS);
  Pause(100);
  CString strVersion;
  DS_ERROR r = error_S_FAIL;
  switch (nCode) {
    case 1:
      if (GetSWVersion(strVersion) == error_S_OK) strText = strVersion;
      break;
    case 2:
      if (GetHWVersion(strVersion) == error_S_OK) strText = strVersion;
      break;
    case 3: r = IMEI(strResponse); break;
    case 4: r = PC_Control(strResponse, 0); break;
    case 5: r = PC_Control(strResponse, 1); break;
    case 6:
      GetCaliDate(strResponse);
      strText = atanswer::TextAfterColon(strResponse);
      break;
    case 100: r = NWSTATE(strResponse); break;
    case 101: r = TENGMODE(strResponse, 1); break;
    case 102: r = TENGMODE(strResponse, 0); break;
    default: break;
  }
  if (r == error_S_OK) {
    if (nCode >= 3 && nCode <= 5) strText = atanswer::TextAfterColon(strResponse);
    else if (nCode >= 100 && nCode <= 102) strText = strResponse;
  }
  SetMandatoryATCmdSetting(_T("NWSTATE=1"), strResponse, AT_PREFIX_PERCENT);
  Pause(100);
  SetMandatoryATCmdSetting(_T("CREG=1"), strResponse, AT_PREFIX_PLUS);
  Pause(100);
}

void ATConnectionAdapter::SetDebugInfo(int, CString& strText) {
  CString strResponse;
  strText = _T("ATS0=1\r\n");
  SendATCommand(_T("S0=1"), strResponse, AT_PREFIX_AT);
  strText += strResponse;
  Pause(100);
  SendATCommand(_T("&W"), strResponse, AT_PREFIX_AT);
  strText += _T("\r\nAT&W\r\n");
  strText += strResponse;
}

int ATConnectionAdapter::ModifyOwnNumber(LPCTSTR lpszNumber) {
  if (SetOwnNumber(lpszNumber) != error_S_OK) return 0;
  CommonFlagAdapter().SetCurrentModemNumber(lpszNumber);
  return 1;
}

DS_ERROR ATConnectionAdapter::SetOwnNumber(LPCTSTR lpszNumber) {
  if (!CAtCommandBuilder::IsSafeQuoted(lpszNumber)) return error_S_FAIL;
  CString strResponse;
  DS_ERROR r = SendCommandAndReceive(_T("AT+CRSM=242,28480"), strResponse, kSimFileTimeout);
  CGlobalFunction::DebugAndLogPrint(_T("[AT][RESPONSE] Get Checking : %s"), (LPCTSTR)strResponse);
  if (r != error_S_OK) return error_S_FAIL;
  CString strData;
  if (!atanswer::CrsmData(strResponse, strData)) {
    CGlobalFunction::DebugAndLogPrint(_T("[AT][RESPONSE][ERROR] Response Count is 0"));
    return error_S_FAIL;
  }
  int nLength = atanswer::MsisdnRecordLength(strResponse);

  CString cmd = _T("AT+CRSM=178,28480,1,4,0");
  CGlobalFunction::DebugAndLogPrint(_T("[AT][COMMAND]Send Reading : %s"), (LPCTSTR)cmd);
  AtReply reply;
  r = AtSendAndReceive(cmd, kSimFileTimeout, FALSE, reply);
  strResponse = reply.Text();
  CGlobalFunction::DebugAndLogPrint(_T("[AT][RESPONSE] Get Reading : %s"), (LPCTSTR)strResponse);
  // Read again with the record's length when the modem refused the read or
  // the SIM said "wrong length" (status word 103).
  if (r != error_S_OK || !reply.Ok() || atanswer::CrsmStatus(strResponse) == 103) {
    cmd.Format(_T("AT+CRSM=178,28480,1,4,%d"), nLength);
    CGlobalFunction::DebugAndLogPrint(_T("[AT][COMMAND] Send Reading Retry : %s"), (LPCTSTR)cmd);
    r = SendCommandAndReceive(cmd, strResponse, kSimFileTimeout);
    CGlobalFunction::DebugAndLogPrint(_T("[AT][RESPONSE] Get Reading Retry : %s"), (LPCTSTR)strResponse);
    if (r != error_S_OK || strResponse.Find(_T("ERROR")) >= 0) {
      CGlobalFunction::DebugAndLogPrint(_T("[AT][RESPONSE][ERROR] Retry Send ERROR"));
      return error_S_FAIL;
    }
  }
  CString strRecord;
  if (!atanswer::CrsmData(strResponse, strRecord)) {
    CGlobalFunction::DebugAndLogPrint(_T("[AT][RESPONSE][ERROR] Response Count is 0"));
    return error_S_FAIL;
  }
  if (nLength != strRecord.GetLength() / 2)
    CGlobalFunction::DebugAndLogPrint(_T("[AT][RESPONSE][WARNING] Warning Length : Checking-%d, Token-%d"), nLength,
                                      strRecord.GetLength() / 2);
  CString strNew = atanswer::MsisdnRecord(strRecord, Str(lpszNumber));
  if (strNew.IsEmpty()) {
    CGlobalFunction::DebugAndLogPrint(_T("[AT][ERROR] No MSISDN record for this number or record"));
    return error_S_FAIL;
  }
  cmd.Format(_T("AT+CRSM=220,28480,1,4,%d,\"%s\""), strNew.GetLength() / 2, (LPCTSTR)strNew);
  CGlobalFunction::DebugAndLogPrint(_T("[AT][COMMAND] Set Updating : %s"), (LPCTSTR)cmd);
  r = SendCommandAndReceive(cmd, strResponse, kSimFileTimeout);
  // The SIM's status words say whether the record was written.
  if (r == error_S_OK && strResponse.Find(_T("+CRSM: 144")) < 0) return error_S_FAIL;
  return r;
}
