// Outgoing SMS: the coding, the split of a long text into at most 15 parts,
// one SMS-SUBMIT PDU per part, and the sending over the AT port with progress
// and cancel between the parts.
#include <codec/SmsCodec.h>
#include <GlobalFunction.h>
#include <MessageTable.h>

#include <string>
#include <vector>

#include "RoutelayAdapter.h"
#include "RoutelayState.h"

namespace {

constexpr UINT kProgressStringId = 767;
constexpr WPARAM kProgressNewText = 2;
constexpr DWORD kProgressPauseMs = 100;
constexpr int kCodingKind7Bit = 0;
constexpr int kCodingKindUCS2 = 2;

}  // namespace

int RoutelayAdapter::SendMessageToAir(CMessageItem* pItem, int nFirstCount, int nSecondCount, CWnd* pProgressWnd,
                                      int nProgress) {
  SetIsCancelSendingLongMessage(0);
  if (!pItem) return 0;
  const CString strText = pItem->GetMainMessage();
  const bool b7Bit = CGlobalFunction::GetGSMCodeSize(strText) != -1;
  const int nCodingKind = b7Bit ? kCodingKind7Bit : kCodingKindUCS2;

  // The parts are cut on what the encoders write (a line break is two
  // characters, an extension character two septets); a text that needs more
  // than 15 parts is refused whole rather than sent cut short.
  std::vector<std::u16string> parts;
  if (!CSmsCodec::SplitSmsText(strText, parts)) {
    CGlobalFunction::DebugAndLogPrint(
        _T("[SMS][ERROR] SendMessageToAir: the text of %d characters needs more than %d parts; nothing was sent"),
        strText.GetLength(), CSmsCodec::kMaxParts);
    return 0;
  }
  if (parts.size() <= 1) {
    SetIsSendingLongMessage(0);
    return SendSMSToTheDeviceAT(*pItem, 0, nCodingKind, 0, 0, b7Bit ? 1 : 0);
  }

  SetIsSendingLongMessage(1);
  const int nTotal = (int)parts.size();
  int nResult = 0;
  for (int nPart = 1; nPart <= nTotal; ++nPart) {
    if (nProgress == 1 && pProgressWnd) {
      auto* pRecord = new SMS_SEND_PROGRESS_RECORD;
      pRecord->pWnd = pProgressWnd;
      pRecord->strText.Format(CGlobalFunction::GetStringFromResource(kProgressStringId), nFirstCount, nSecondCount,
                              nPart, nTotal);
      ::SendMessageW(pProgressWnd->GetSafeHwnd(), WM_SMS_SEND_PROGRESS, kProgressNewText,
                     reinterpret_cast<LPARAM>(pRecord));
      ::Sleep(kProgressPauseMs);
    }
    CMessageItem part(*pItem);
    part.SetMainMessage(CString(parts[nPart - 1]));
    if (GetIsCancelSendingLongMessage()) {
      SetIsCancelSendingLongMessage(0);
      nResult = 0;
      break;
    }
    nResult = SendSMSToTheDeviceAT(part, nTotal, nCodingKind, (BYTE)nPart, 1, b7Bit ? 1 : 0);
    if (!nResult) break;
  }
  SetIsSendingLongMessage(0);
  return nResult;
}

int RoutelayAdapter::SendSMSToTheDeviceAT(CMessageItem item, int nTotal, int nCodingKind, BYTE nPart, int bLongMsg,
                                          int b7Bit) {
  int nTpduLength = 0;
  CString strPdu = MakeSendSMSPDU(item, nTpduLength, bLongMsg, nTotal, nPart);
  if (strPdu.IsEmpty()) return 0;
  CString strResponse;
  // The PDU holds the text and the number: only its size reaches the log.
  if (ATConnectionAdapter::SendSMS(nTpduLength, strPdu, strResponse) == error_S_OK) {
    CGlobalFunction::DebugAndLogPrint(_T("[SMS] Send OK : part %d of %d, %d octets"), (int)nPart, nTotal, nTpduLength);
    return 1;
  }
  strResponse.Trim();
  CGlobalFunction::DebugAndLogPrint(_T("[SMS][ERROR] Send Fail : Msg Len : %d , PDU : %d hex digits : Response : %s"),
                                    nTpduLength, strPdu.GetLength(), (LPCTSTR)strResponse);
  return 0;
}

int RoutelayAdapter::SendSMSToTheDeviceMBN(CMessageItem item, int nTotal, int nCodingKind, BYTE nPart, int bLongMsg,
                                           int b7Bit) {
  int nTpduLength = 0;
  CString strPdu = MakeSendSMSPDU(item, nTpduLength, bLongMsg, nTotal, nPart);
  if (strPdu.IsEmpty()) return 0;
  CGlobalFunction::DebugAndLogPrint(_T("[MBN][SMS][INFO] SendMessageToAir(): %d/%d, %d, %d hex digits"), (int)nPart,
                                    nTotal, nTpduLength, strPdu.GetLength());
  int nResult = RequestSendSMS(strPdu, nTpduLength, nullptr);
  if (nResult)
    CGlobalFunction::DebugAndLogPrint(_T("[MBN][SMS] Send Message OK : %d octets"), nTpduLength);
  else
    CGlobalFunction::DebugAndLogPrint(_T("[MBN][SMS][ERROR] Send Message Failed : %d octets"), nTpduLength);
  return nResult;
}

CString RoutelayAdapter::MakeSendSMSPDU(CMessageItem item, int& nTpduLength, int bLongMsg, int nTotal, int nPart) {
  nTpduLength = 0;
  // The program's facade is built before the application has its settings
  // key; the stored reference is read once the settings are there.
  if (bLongMsg) routelay::LoadLongMessageReference();
  const int nReference = routelay::g_nLongMsgRef.load() % 256;
  std::string pdu;
  const int nLength = CSmsCodec::EncodeSmsSubmit(pdu, item.GetMainMessage(), item.GetSendOrReceivedPhoneNumber(),
                                                 bLongMsg ? nTotal : 0, bLongMsg ? nPart : 0, nReference, 0);
  if (nLength < 0) {
    CGlobalFunction::DebugAndLogPrint(_T("[SMS][ERROR] MakeSendSMSPDU: %s (part %d of %d); nothing was sent"),
                                      nLength == CSmsCodec::SMS_BAD_NUMBER ? _T("the number cannot be sent to")
                                      : nLength == CSmsCodec::SMS_TOO_LONG ? _T("the text does not fit one message")
                                                                           : _T("no such part"),
                                      nPart, nTotal);
    return CString();
  }
  // The reference moves on once per long message, when its last part is built.
  if (bLongMsg && nPart == nTotal) {
    const int nNext = ++routelay::g_nLongMsgRef;
    CGlobalFunction::MyWriteProfileInt(_T("EnvironmentSettings"), _T("SendLongMsgRef"), nNext);
  }
  nTpduLength = nLength;
  return CString(pdu.c_str());
}
