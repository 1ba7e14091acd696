// CMessageItem: one short message, whatever its direction, folder or
// storage, and the enumerations of the item lists. The numeric values of the
// enumerations are stored in the database and sent in window messages.
#pragma once

#include <afx.h>

enum _MESSAGE_TYPE : int {
  MESSAGE_TYPE_RECEIVED = 0,
  MESSAGE_TYPE_SENT = 1,   // sent, or kept in the drafts folder
  MESSAGE_TYPE_DRAFT = 2,  // a draft moved out of the drafts folder
  MESSAGE_TYPE_NONE = 6,
};

enum _STORAGE_POSITION : int {
  STORAGE_POSITION_PC = 0,
  STORAGE_POSITION_USIM = 1,
  STORAGE_POSITION_ALL = 2,  // not placed yet; for counts: PC and SIM together
};

// The folder of a message; user folder n (n >= 1) is
// MESSAGE_STORED_POSITION_USER_FOLDER_BASE + n. -1 is no folder.
enum _MESSAGE_STORED_POSITION : int {
  MESSAGE_STORED_POSITION_INBOX = 0,
  MESSAGE_STORED_POSITION_SENT = 1,
  MESSAGE_STORED_POSITION_DRAFTS = 2,
  MESSAGE_STORED_POSITION_SPAM = 3,
  MESSAGE_STORED_POSITION_RESERVED = 4,
  MESSAGE_STORED_POSITION_TRASH = 5,
  MESSAGE_STORED_POSITION_UNASSIGNED = 6,
  MESSAGE_STORED_POSITION_USER_FOLDER_BASE = 7,
};

enum _ITEM_TYPE : int {
  ITEM_TYPE_MESSAGE = 0,
  ITEM_TYPE_PHONEBOOK = 1,
  ITEM_TYPE_MSG_GROUP = 2,
  ITEM_TYPE_PB_GROUP = 3,
  ITEM_TYPE_SPAM_NUMBER = 5,
  ITEM_TYPE_SPAM_SENTENCE = 6,
};

namespace datavault {
struct ItemTexts;
}

class AFX_EXT_CLASS CMessageItem {
 public:
  CMessageItem();
  CMessageItem(const CMessageItem& item);
  // Lists take items made for them without copying their texts.
  CMessageItem(CMessageItem&& item) noexcept = default;
  ~CMessageItem();

  const CMessageItem& operator=(const CMessageItem& item);
  // 1 when both are the same message: text and number without case, type,
  // index array, folder, read state, storage, reference, no-reply and time.
  int operator==(const CMessageItem& item) const;
  // A comparison, not an append: operator== without the time.
  int operator+=(const CMessageItem& item) const;

  int GetIndex() const { return m_nIndex; }
  int GetUSIMIndex() const { return m_nUSIMIndex; }
  _MESSAGE_TYPE GetMessageType() const { return m_eMessageType; }
  _MESSAGE_STORED_POSITION GetMessageStoredPosition() const { return m_eMessageStoredPosition; }
  _STORAGE_POSITION GetStoragePosition() const { return m_eStoragePosition; }
  LPCTSTR GetIndexArray() const { return m_strIndexArray; }
  // Fills the array from the comma list (emptied first).
  void GetIndexArray(CArray<int, int>& arrIndex) const;
  LPCTSTR GetMainMessage() const { return m_strMainMessage; }
  LPCTSTR GetSendOrReceivedPhoneNumber() const { return m_strSendOrReceivedPhoneNumber; }
  UINT GetSendOrReceivedTimeHigh() const { return m_nSendOrReceivedTimeHigh; }
  UINT GetSendOrReceivedTimeLow() const { return m_nSendOrReceivedTimeLow; }
  UINT GetReadOrNotStatus() const { return m_nReadOrNotStatus; }
  UINT GetDuplicateRecvMsg() const { return m_nDuplicateRecvMsg; }
  UINT GetReference() const { return m_nReference; }
  UINT GetNoReplay() const { return m_nNoReply; }
  int GetMessageClass() const { return m_nMessageClass; }
  int IsDuplicatePass() const { return m_bDuplicatePass; }
  int IsValidMsg() const { return m_strSendOrReceivedPhoneNumber.IsEmpty() ? 0 : 1; }

  void SetIndex(int nIndex) { m_nIndex = nIndex; }
  void SetUSIMIndex(int nIndex) { m_nUSIMIndex = nIndex; }
  void SetMessageType(_MESSAGE_TYPE eType) { m_eMessageType = eType; }
  void SetMessageStoredPosition(_MESSAGE_STORED_POSITION ePosition) { m_eMessageStoredPosition = ePosition; }
  void SetStoragePosition(_STORAGE_POSITION ePosition) { m_eStoragePosition = ePosition; }
  void SetReadOrNotStatus(UINT nStatus) { m_nReadOrNotStatus = nStatus; }
  void SetDuplicateRecvMsg(UINT nDuplicate) { m_nDuplicateRecvMsg = nDuplicate; }
  void SetReference(UINT nReference) { m_nReference = nReference; }
  void SetNoReply(UINT nNoReply) { m_nNoReply = nNoReply; }
  void SetMessageClass(int nClass) { m_nMessageClass = nClass; }
  void SetDuplicatePass() { m_bDuplicatePass = 1; }
  void InitDuplicatePass() { m_bDuplicatePass = 0; }

  // A zero half is written only when bForce is set.
  void SetSendOrReceivedTime(UINT nHigh, UINT nLow, int bForce);
  void SetSendOrReceivedTimeHigh(UINT nHigh);
  void SetSendOrReceviedTimeLow(UINT nLow);

  // Stores the text with every CR LF turned into LF. A null or unreadable
  // pointer shows "Invalid SMS Main Message" and keeps the old text.
  void SetMainMessage(LPCTSTR lpszMessage);
  void SetSendOrReceivedPhoneNumber(LPCTSTR lpszNumber);
  // Stored unchanged, unchecked.
  void SetIndexArray(LPCTSTR lpszIndexArray);
  // Writes the numbers joined by commas.
  void SetIndexArray(CArray<int, int>& arrIndex);

 private:
  // The database loader hands over texts it read itself: they need no
  // pointer check, which costs two system calls a text on every load.
  friend struct datavault::ItemTexts;
  int m_nIndex;
  int m_nUSIMIndex;
  _MESSAGE_TYPE m_eMessageType;
  _MESSAGE_STORED_POSITION m_eMessageStoredPosition;
  _STORAGE_POSITION m_eStoragePosition;
  CString m_strIndexArray;
  CString m_strMainMessage;
  CString m_strSendOrReceivedPhoneNumber;
  UINT m_nSendOrReceivedTimeHigh;
  UINT m_nSendOrReceivedTimeLow;
  UINT m_nReadOrNotStatus;
  UINT m_nDuplicateRecvMsg;
  UINT m_nReference;
  UINT m_nNoReply;
  int m_bDuplicatePass;
  int m_nMessageClass;
};
