#include "MessageItem.h"

#include <tchar.h>

#include "TextCheck.h"

CMessageItem::CMessageItem()
    : m_nIndex(-1),
      m_nUSIMIndex(-1),
      m_eMessageType(MESSAGE_TYPE_NONE),
      m_eMessageStoredPosition((_MESSAGE_STORED_POSITION)-1),
      m_eStoragePosition(STORAGE_POSITION_ALL),
      m_nSendOrReceivedTimeHigh(0),
      m_nSendOrReceivedTimeLow(0),
      m_nReadOrNotStatus(0),
      m_nDuplicateRecvMsg(0),
      m_nReference(0),
      m_nNoReply(0),
      m_bDuplicatePass(0),
      m_nMessageClass(0) {}

CMessageItem::CMessageItem(const CMessageItem& item) { *this = item; }

CMessageItem::~CMessageItem() {}

const CMessageItem& CMessageItem::operator=(const CMessageItem& item) {
  m_nIndex = item.m_nIndex;
  m_nUSIMIndex = item.m_nUSIMIndex;
  m_eMessageType = item.m_eMessageType;
  m_eMessageStoredPosition = item.m_eMessageStoredPosition;
  m_eStoragePosition = item.m_eStoragePosition;
  m_strIndexArray = item.m_strIndexArray;
  m_strMainMessage = item.m_strMainMessage;
  m_strSendOrReceivedPhoneNumber = item.m_strSendOrReceivedPhoneNumber;
  m_nSendOrReceivedTimeHigh = item.m_nSendOrReceivedTimeHigh;
  m_nSendOrReceivedTimeLow = item.m_nSendOrReceivedTimeLow;
  m_nReadOrNotStatus = item.m_nReadOrNotStatus;
  m_nDuplicateRecvMsg = item.m_nDuplicateRecvMsg;
  m_nReference = item.m_nReference;
  m_nNoReply = item.m_nNoReply;
  m_bDuplicatePass = item.m_bDuplicatePass;
  m_nMessageClass = item.m_nMessageClass;
  return *this;
}

int CMessageItem::operator+=(const CMessageItem& item) const {
  if (m_strMainMessage.CompareNoCase(item.m_strMainMessage) != 0) return 0;
  if (m_strSendOrReceivedPhoneNumber.CompareNoCase(item.m_strSendOrReceivedPhoneNumber) != 0) return 0;
  if (m_eMessageType != item.m_eMessageType) return 0;
  if (m_strIndexArray.Compare(item.m_strIndexArray) != 0) return 0;
  if (m_eMessageStoredPosition != item.m_eMessageStoredPosition) return 0;
  if (m_nReadOrNotStatus != item.m_nReadOrNotStatus) return 0;
  if (m_eStoragePosition != item.m_eStoragePosition) return 0;
  if (m_nReference != item.m_nReference) return 0;
  if (m_nNoReply != item.m_nNoReply) return 0;
  return 1;
}

int CMessageItem::operator==(const CMessageItem& item) const {
  if (!(*this += item)) return 0;
  if (m_nSendOrReceivedTimeHigh != item.m_nSendOrReceivedTimeHigh) return 0;
  if (m_nSendOrReceivedTimeLow != item.m_nSendOrReceivedTimeLow) return 0;
  return 1;
}

void CMessageItem::GetIndexArray(CArray<int, int>& arrIndex) const {
  arrIndex.RemoveAll();
  if (m_strIndexArray.IsEmpty()) return;
  CString strRest = m_strIndexArray;
  int nComma;
  while ((nComma = strRest.Find(_T(','))) >= 0) {
    CString strPart = strRest.Left(nComma);
    strPart.Trim();
    arrIndex.Add(_ttoi(strPart));
    strRest = strRest.Mid(nComma + 1);
  }
  strRest.Trim();
  arrIndex.Add(_ttoi(strRest));
}

void CMessageItem::SetSendOrReceivedTime(UINT nHigh, UINT nLow, int bForce) {
  if (nHigh != 0 || bForce) m_nSendOrReceivedTimeHigh = nHigh;
  if (nLow != 0 || bForce) m_nSendOrReceivedTimeLow = nLow;
}

void CMessageItem::SetSendOrReceivedTimeHigh(UINT nHigh) {
  if (nHigh != 0) m_nSendOrReceivedTimeHigh = nHigh;
}

void CMessageItem::SetSendOrReceviedTimeLow(UINT nLow) {
  if (nLow != 0) m_nSendOrReceivedTimeLow = nLow;
}

void CMessageItem::SetMainMessage(LPCTSTR lpszMessage) {
  if (!entryvault::AcceptText(lpszMessage, _T("Invalid SMS Main Message"))) return;
  m_strMainMessage = lpszMessage;
  m_strMainMessage.Replace(_T("\r\n"), _T("\n"));
}

void CMessageItem::SetSendOrReceivedPhoneNumber(LPCTSTR lpszNumber) {
  if (!entryvault::AcceptText(lpszNumber, _T("Invalid SMS Send Or Received PhoneNumber"))) return;
  m_strSendOrReceivedPhoneNumber = lpszNumber;
}

void CMessageItem::SetIndexArray(LPCTSTR lpszIndexArray) { m_strIndexArray = lpszIndexArray; }

void CMessageItem::SetIndexArray(CArray<int, int>& arrIndex) {
  m_strIndexArray.Empty();
  for (INT_PTR i = 0; i < arrIndex.GetSize(); ++i)
    m_strIndexArray.AppendFormat(i == 0 ? _T("%d") : _T(",%d"), arrIndex[i]);
}
