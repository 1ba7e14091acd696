// Short messages in PDU mode: storage, read, write, send and delete, the
// service centre and the new-message indications. A PDU or message text
// reaches the log only as its length and the destination's last digits.
#include <CommonFlagAdapter.h>
#include <GlobalFunction.h>

#include "ATConnectionAdapter.h"
#include "ATMessages.h"
#include "AtAnswers.h"
#include "AtChannel.h"
#include "AtFields.h"

namespace {

constexpr DWORD kPduTimeout = 60000;

// What the log may show of a PDU.
CString PduSummary(LPCTSTR lpszPdu) {
  CString pdu = lpszPdu ? lpszPdu : _T("");
  CString s;
  s.Format(_T("%d hex digits to ...%s"), pdu.GetLength(), (LPCTSTR)atanswer::DestinationTail(pdu));
  return s;
}

// A PDU is hex digits only: anything else would end or change the command.
bool PduSafe(LPCTSTR lpszPdu) {
  if (!lpszPdu || !*lpszPdu) return false;
  for (LPCTSTR p = lpszPdu; *p; ++p) {
    TCHAR c = *p;
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

void SendToMainWnd(UINT message, WPARAM wParam) {
  if (CWnd* pWnd = AfxGetMainWnd())
    if (pWnd->GetSafeHwnd()) ::SendMessage(pWnd->GetSafeHwnd(), message, wParam, 0);
}

}  // namespace

DS_ERROR ATConnectionAdapter::ReadSMSCAddress(CString& strResponse) {
  return SendCommandAndReceive(_T("AT+CSCA?"), strResponse, 10000);
}

DS_ERROR ATConnectionAdapter::WriteSMSCAddress(LPCTSTR lpszAddressHex) {
  CAtCommandBuilder cmd(_T("AT+CSCA="));
  if (!cmd.Quoted(lpszAddressHex).IsSafe()) return error_S_FAIL;
  CString strResponse;
  return SendCommandAndReceive(cmd.Text(), strResponse, 10000);
}

DS_ERROR ATConnectionAdapter::GetMemoryInfo(CString& strResponse, int nStorage) {
  CGlobalFunction::SetCPMS(nStorage ? 1 : 0);
  return SendCommandAndReceive(nStorage ? _T("AT+CPMS=\"ME\",\"ME\",\"ME\"") : _T("AT+CPMS=\"SM\",\"SM\",\"ME\""),
                               strResponse, 5000);
}

DS_ERROR ATConnectionAdapter::GetMessageList(CString& strResponse) {
  return SendCommandAndReceive(_T("AT+CMGL=4"), strResponse, 5000);
}

DS_ERROR ATConnectionAdapter::DelItem(int nIndex, int nStorage) {
  // The index is one of the store it names: select that store first.
  CString strResponse;
  if (GetMemoryInfo(strResponse, nStorage) != error_S_OK) return error_S_FAIL;
  CString cmd;
  cmd.Format(_T("AT+CMGD=%d"), nIndex);
  return SendCommandAndReceive(cmd, strResponse, 50000);
}

DS_ERROR ATConnectionAdapter::DeleteAllMsgInUICC(int) {
  DS_ERROR r = SendCommand(_T("AT+CMGD=1,4"), 50000);
  if (r != error_S_OK) CGlobalFunction::DebugAndLogPrint(_T("[SMS][ERROR] Delete all messages failed : %8x"), r);
  return r;
}

int ATConnectionAdapter::ModifyCenterAddress(LPCTSTR lpszAddress) {
  CString strAddress = lpszAddress ? lpszAddress : _T("");
  if (WriteSMSCAddress(atanswer::ToUcs2Hex(strAddress)) != error_S_OK) return 0;
  CommonFlagAdapter().SetSMSCAddress(strAddress);
  return 1;
}

void ATConnectionAdapter::EnableNotifySMS(int nFlag) {
  CString strResponse;
  SetMandatoryATCmdSetting(nFlag == 1 ? _T("CNMI=2,1,0,1,0") : _T("CNMI=0,0,0,1,0"), strResponse, AT_PREFIX_PLUS);
}

DS_ERROR ATConnectionAdapter::SendSMS(int nTpduLength, LPCTSTR lpszPdu, CString& strResponse) {
  if (!PduSafe(lpszPdu)) {
    CGlobalFunction::DebugAndLogPrint(_T("[AT][ERROR][SENDSMS] Not a PDU : %s"), (LPCTSTR)PduSummary(lpszPdu));
    return error_S_FAIL;
  }
  CString cmd;
  cmd.Format(_T("AT+CMGS=%d"), nTpduLength);
  AtReply reply;
  DS_ERROR r = AtSendAndReceive(cmd, 3000, FALSE, reply);
  strResponse = reply.Text();
  if (r != error_S_OK) return r == error_S_FAIL || r == error_S_TIMEOUT ? error_S_FAIL : r;
  // The command ends on the prompt; an OK or anything else is no prompt,
  // and the PDU must not follow it.
  if (reply.outcome != AtOutcome::Prompted) {
    CGlobalFunction::DebugAndLogPrint(_T("[AT][ERROR][SENDSMS] No prompt for the message : %s"),
                                      (LPCTSTR)strResponse);
    return error_S_FAIL;
  }
  r = SendCommandAndReceive(lpszPdu, strResponse, kPduTimeout, TRUE);
  if (r != error_S_OK)
    CGlobalFunction::DebugAndLogPrint(_T("[AT][ERROR][SENDSMS] Message - %s\n"), (LPCTSTR)PduSummary(lpszPdu));
  return r;
}

DS_ERROR ATConnectionAdapter::SetRcvItem(int nTpduLength, LPCTSTR lpszPdu, int& nIndex, int nFlag) {
  if (!PduSafe(lpszPdu)) return error_S_FAIL;
  CString cmd, strResponse;
  cmd.Format(nFlag ? _T("AT+CMGW=%d") : _T("AT+CMGW=%d,1"), nTpduLength);
  // As for a send, the PDU follows only the prompt.
  AtReply reply;
  DS_ERROR r = AtSendAndReceive(cmd, 5000, FALSE, reply);
  if (r != error_S_OK || reply.outcome != AtOutcome::Prompted) return error_S_FAIL;
  r = SendCommandAndReceive(lpszPdu, strResponse, kPduTimeout, TRUE);
  if (r == error_S_FAIL) return r;
  int n = atanswer::IndexFromCmgw(strResponse);
  if (n < 0) return r == error_S_OK ? error_S_FAIL : r;
  nIndex = n;
  return error_S_OK;
}

DS_ERROR ATConnectionAdapter::GetMessageW(int nIndex, CString& strResponse, int bQuiet) {
  CString strIgnored;
  if (bQuiet) SetMandatoryATCmdSetting(_T("CNMI=0,0,0,1,0"), strIgnored, AT_PREFIX_PLUS);
  SendToMainWnd(WM_AT_READING_SMS, 1);
  CString cmd;
  cmd.Format(_T("AT+CMGR=%d"), nIndex);
  DS_ERROR r = SendCommandAndReceive(cmd, strResponse, 50000);
  SendToMainWnd(WM_AT_READING_SMS, 0);
  if (r != error_S_OK) {
    CGlobalFunction::DebugAndLogPrint(_T("[SMS][ERROR] Read SMS error : %8x"), r);
    if (bQuiet) SetMandatoryATCmdSetting(_T("CNMI=2,1,0,1,0"), strIgnored, AT_PREFIX_PLUS);
    return r;
  }
  strResponse = atanswer::StripReports(strResponse);
  if (bQuiet) SetMandatoryATCmdSetting(_T("CNMI=2,1,0,1,0"), strIgnored, AT_PREFIX_PLUS);
  return strResponse.Find(_T("ERROR")) >= 0 ? error_S_FAIL : error_S_OK;
}
