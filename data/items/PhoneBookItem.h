// CPhoneBookItem: one phone-book entry on the SIM or the PC.
#pragma once

#include "MessageItem.h"

namespace datavault {
struct ItemTexts;
}

class AFX_EXT_CLASS CPhoneBookItem {
 public:
  CPhoneBookItem();
  // Copies every field; the five numbers lose every "-".
  CPhoneBookItem(const CPhoneBookItem& item);
  // Lists take items made for them without copying their texts.
  CPhoneBookItem(CPhoneBookItem&& item) noexcept = default;
  ~CPhoneBookItem();

  CPhoneBookItem& operator=(const CPhoneBookItem& item);
  // 1 for the same contact: Name, Email and Memo exactly, the numbers and the
  // picture without case, storage, group and birthday.
  int operator==(const CPhoneBookItem& item) const;

  int GetIndex() const { return m_nIndex; }
  int GetUSIMIndex() const { return m_nUSIMIndex; }
  _STORAGE_POSITION GetStoragePosition() const { return m_eStoragePosition; }
  LPCTSTR GetName() const { return m_strName; }
  int GetGroupIndex() const { return m_nGroupIndex; }
  LPCTSTR GetCellPhoneNumber() const { return m_strCellPhoneNumber; }
  LPCTSTR GetOfficeNumber() const { return m_strOfficeNumber; }
  LPCTSTR GetHomeNumber() const { return m_strHomeNumber; }
  LPCTSTR GetETCNumber() const { return m_strETCNumber; }
  LPCTSTR GetFaxNumber() const { return m_strFaxNumber; }
  LPCTSTR GetEmail() const { return m_strEmail; }
  LPCTSTR GetMemo() const { return m_strMemo; }
  UINT GetBirthDayMonth() const { return m_nBirthDayMonth; }
  UINT GetBirthDayDay() const { return m_nBirthDayDay; }
  void GetBirthDay(UINT& nMonth, UINT& nDay) const {
    nMonth = m_nBirthDayMonth;
    nDay = m_nBirthDayDay;
  }
  LPCTSTR GetPictureName() const { return m_strPictureName; }
  int IsCopy() const { return m_bCopy; }

  void SetIndex(int nIndex) { m_nIndex = nIndex; }
  void SetUSIMIndex(int nIndex) { m_nUSIMIndex = nIndex; }
  void SetGroupIndex(int nIndex) { m_nGroupIndex = nIndex; }
  void SetCopy(int bCopy) { m_bCopy = bCopy; }
  // Also clears the copy mark.
  void SetStoragePosition(_STORAGE_POSITION ePosition);
  // 0xFFFFFFFF leaves that half as it was.
  void SetBirthDay(UINT nMonth, UINT nDay);
  void SetBirthDay_Month(UINT nMonth);
  void SetBirthDay_Day(UINT nDay);

  // A null or unreadable pointer shows "Invalid PhoneBook ..." and keeps the
  // old text; otherwise the text is stored unchanged.
  void SetName(LPCTSTR lpszName);
  void SetCellPhoneNumber(LPCTSTR lpszNumber);
  void SetOfficeNumber(LPCTSTR lpszNumber);
  void SetHomeNumber(LPCTSTR lpszNumber);
  void SetETCNumber(LPCTSTR lpszNumber);
  void SetFaxNumber(LPCTSTR lpszNumber);
  void SetEmail(LPCTSTR lpszEmail);
  void SetMemo(LPCTSTR lpszMemo);
  void SetPictureName(LPCTSTR lpszPictureName);

 private:
  // The database loader hands over texts it read itself: they need no
  // pointer check, which costs two system calls a text on every load.
  friend struct datavault::ItemTexts;
  int m_nIndex;
  int m_nUSIMIndex;
  _STORAGE_POSITION m_eStoragePosition;
  CString m_strName;
  int m_nGroupIndex;
  CString m_strCellPhoneNumber;
  CString m_strOfficeNumber;
  CString m_strHomeNumber;
  CString m_strETCNumber;
  CString m_strFaxNumber;
  CString m_strEmail;
  CString m_strMemo;
  UINT m_nBirthDayMonth;
  UINT m_nBirthDayDay;
  CString m_strPictureName;
  int m_bCopy;
};
