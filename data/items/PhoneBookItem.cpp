#include "PhoneBookItem.h"

#include "TextCheck.h"

namespace {

CString WithoutDashes(const CString& strNumber) {
  CString s = strNumber;
  s.Remove(_T('-'));
  return s;
}

}  // namespace

CPhoneBookItem::CPhoneBookItem()
    : m_nIndex(-1),
      m_nUSIMIndex(-1),
      m_eStoragePosition(STORAGE_POSITION_ALL),
      m_nGroupIndex(0),
      m_nBirthDayMonth(0),
      m_nBirthDayDay(0),
      m_bCopy(0) {}

CPhoneBookItem::CPhoneBookItem(const CPhoneBookItem& item) { *this = item; }

CPhoneBookItem::~CPhoneBookItem() {}

CPhoneBookItem& CPhoneBookItem::operator=(const CPhoneBookItem& item) {
  m_nIndex = item.m_nIndex;
  m_nUSIMIndex = item.m_nUSIMIndex;
  m_eStoragePosition = item.m_eStoragePosition;
  m_strName = item.m_strName;
  m_nGroupIndex = item.m_nGroupIndex;
  m_strCellPhoneNumber = WithoutDashes(item.m_strCellPhoneNumber);
  m_strOfficeNumber = WithoutDashes(item.m_strOfficeNumber);
  m_strHomeNumber = WithoutDashes(item.m_strHomeNumber);
  m_strETCNumber = WithoutDashes(item.m_strETCNumber);
  m_strFaxNumber = WithoutDashes(item.m_strFaxNumber);
  m_strEmail = item.m_strEmail;
  m_strMemo = item.m_strMemo;
  m_nBirthDayMonth = item.m_nBirthDayMonth;
  m_nBirthDayDay = item.m_nBirthDayDay;
  m_strPictureName = item.m_strPictureName;
  m_bCopy = item.m_bCopy;
  return *this;
}

int CPhoneBookItem::operator==(const CPhoneBookItem& item) const {
  if (m_strName.Compare(item.m_strName) != 0) return 0;
  if (m_strCellPhoneNumber.CompareNoCase(item.m_strCellPhoneNumber) != 0) return 0;
  if (m_strOfficeNumber.CompareNoCase(item.m_strOfficeNumber) != 0) return 0;
  if (m_strHomeNumber.CompareNoCase(item.m_strHomeNumber) != 0) return 0;
  if (m_strETCNumber.CompareNoCase(item.m_strETCNumber) != 0) return 0;
  if (m_strFaxNumber.CompareNoCase(item.m_strFaxNumber) != 0) return 0;
  if (m_strEmail.Compare(item.m_strEmail) != 0) return 0;
  if (m_strMemo.Compare(item.m_strMemo) != 0) return 0;
  if (m_eStoragePosition != item.m_eStoragePosition) return 0;
  if (m_nGroupIndex != item.m_nGroupIndex) return 0;
  if (m_strPictureName.CompareNoCase(item.m_strPictureName) != 0) return 0;
  if (m_nBirthDayMonth != item.m_nBirthDayMonth) return 0;
  if (m_nBirthDayDay != item.m_nBirthDayDay) return 0;
  return 1;
}

void CPhoneBookItem::SetStoragePosition(_STORAGE_POSITION ePosition) {
  m_eStoragePosition = ePosition;
  m_bCopy = 0;
}

void CPhoneBookItem::SetBirthDay(UINT nMonth, UINT nDay) {
  SetBirthDay_Month(nMonth);
  SetBirthDay_Day(nDay);
}

void CPhoneBookItem::SetBirthDay_Month(UINT nMonth) {
  if (nMonth != 0xFFFFFFFFu) m_nBirthDayMonth = nMonth;
}

void CPhoneBookItem::SetBirthDay_Day(UINT nDay) {
  if (nDay != 0xFFFFFFFFu) m_nBirthDayDay = nDay;
}

void CPhoneBookItem::SetName(LPCTSTR lpszName) {
  if (entryvault::AcceptText(lpszName, _T("Invalid PhoneBook Name"))) m_strName = lpszName;
}

void CPhoneBookItem::SetCellPhoneNumber(LPCTSTR lpszNumber) {
  if (entryvault::AcceptText(lpszNumber, _T("Invalid PhoneBook Cell PhoneNumber"))) m_strCellPhoneNumber = lpszNumber;
}

void CPhoneBookItem::SetOfficeNumber(LPCTSTR lpszNumber) {
  if (entryvault::AcceptText(lpszNumber, _T("Invalid PhoneBook Office Number"))) m_strOfficeNumber = lpszNumber;
}

void CPhoneBookItem::SetHomeNumber(LPCTSTR lpszNumber) {
  if (entryvault::AcceptText(lpszNumber, _T("Invalid PhoneBook Home Number"))) m_strHomeNumber = lpszNumber;
}

void CPhoneBookItem::SetETCNumber(LPCTSTR lpszNumber) {
  if (entryvault::AcceptText(lpszNumber, _T("Invalid PhoneBook ETC Number"))) m_strETCNumber = lpszNumber;
}

void CPhoneBookItem::SetFaxNumber(LPCTSTR lpszNumber) {
  if (entryvault::AcceptText(lpszNumber, _T("Invalid PhoneBook FAX Number"))) m_strFaxNumber = lpszNumber;
}

void CPhoneBookItem::SetEmail(LPCTSTR lpszEmail) {
  if (entryvault::AcceptText(lpszEmail, _T("Invalid PhoneBook Email"))) m_strEmail = lpszEmail;
}

void CPhoneBookItem::SetMemo(LPCTSTR lpszMemo) {
  if (entryvault::AcceptText(lpszMemo, _T("Invalid PhoneBook Memo"))) m_strMemo = lpszMemo;
}

void CPhoneBookItem::SetPictureName(LPCTSTR lpszPictureName) {
  if (entryvault::AcceptText(lpszPictureName, _T("Invalid PhoneBook Picture"))) m_strPictureName = lpszPictureName;
}
