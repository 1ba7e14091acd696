// The SIM phone book and its groups: commands and raw answers; the callers
// parse entries and groups.
#include <GlobalFunction.h>

#include "ATConnectionAdapter.h"
#include "AtFields.h"

namespace {
constexpr DWORD kPhoneBookTimeout = 10000;
}

DS_ERROR ATConnectionAdapter::GetPBMemoryInfo(CString& strResponse) {
  // Callers also read an empty answer as a failure; a time-out says so.
  DS_ERROR r = SendCommandAndReceive(_T("AT+CPBS?"), strResponse, kPhoneBookTimeout);
  if (r != error_S_OK) strResponse.Empty();
  return r;
}

DS_ERROR ATConnectionAdapter::GetPBItemRange(CString& strResponse) {
  return SendCommandAndReceive(_T("AT+CPBR=?"), strResponse, kPhoneBookTimeout);
}

DS_ERROR ATConnectionAdapter::GetPBItem(LPCTSTR lpszRange, CString& strResponse) {
  // A range holds no quote.
  CAtCommandBuilder cmd(_T("AT+CPBR="));
  if (!CAtCommandBuilder::IsSafeQuoted(lpszRange) || !cmd.Raw(lpszRange).IsSafe()) return error_S_FAIL;
  return SendCommandAndReceive(cmd.Text(), strResponse, 20000);
}

DS_ERROR ATConnectionAdapter::SetPBItem(LPCTSTR lpszEntry, CString& strResponse) {
  // The entry holds quoted fields of its own: only what ends the command is refused.
  CAtCommandBuilder cmd(_T("AT+CPBW="));
  if (!cmd.Raw(lpszEntry).IsSafe()) return error_S_FAIL;
  return SendCommandAndReceive(cmd.Text(), strResponse, kPhoneBookTimeout);
}

DS_ERROR ATConnectionAdapter::DelPBItem(WORD wIndex) {
  CString cmd;
  cmd.Format(_T("AT+CPBW=%d"), (int)wIndex);
  SendCommand(cmd, kPhoneBookTimeout);
  return error_S_OK;
}

DS_ERROR ATConnectionAdapter::GetPBGRPMemoryInfo(CString& strResponse, int nFlag) {
  return SendCommandAndReceive(nFlag ? _T("AT%IPBGRP=?") : _T("AT%IPBGRP?"), strResponse, kPhoneBookTimeout);
}

DS_ERROR ATConnectionAdapter::GetPBGRPItem(int nGroup, CString& strResponse) {
  CString cmd;
  cmd.Format(_T("AT%%IPBGRP=%d,2"), nGroup);
  return SendCommandAndReceive(cmd, strResponse, kPhoneBookTimeout);
}

DS_ERROR ATConnectionAdapter::SetPBGRPItem(int nGroup, LPCTSTR lpszName) {
  CAtCommandBuilder cmd(_T("AT%IPBGRP="));
  if (!cmd.Number(nGroup).Number(1).Quoted(lpszName).IsSafe()) return error_S_FAIL;
  CString strResponse;
  return SendCommandAndReceive(cmd.Text(), strResponse, kPhoneBookTimeout);
}

DS_ERROR ATConnectionAdapter::DelPBGRPItem(int nGroup) {
  CString cmd;
  cmd.Format(_T("AT%%IPBGRP=%d,0"), nGroup);
  return SendCommand(cmd, kPhoneBookTimeout);
}

DS_ERROR ATConnectionAdapter::DeleteAllPBGRPInUICC(int nCount) {
  DS_ERROR first = error_S_OK;
  for (int i = 1; i <= nCount; ++i) {
    DS_ERROR r = DelPBGRPItem(i);
    if (r != error_S_OK && first == error_S_OK) first = r;
  }
  return first;
}

DS_ERROR ATConnectionAdapter::DeleteAllPBInUICC(int, int nGroupCount) {
  // Groups stay while entries may still name them.
  DS_ERROR r = SendCommand(_T("AT%IPBD"), 100000);
  if (r != error_S_OK) {
    CGlobalFunction::DebugAndLogPrint(_T("[PB][ERROR] Delete all entries failed : %8x"), r);
    return r;
  }
  return DeleteAllPBGRPInUICC(nGroupCount);
}
