#include "MsgGroupItem.h"
#include "PBGroupItem.h"
#include "TextCheck.h"

const CMsgGroupItem& CMsgGroupItem::operator=(const CMsgGroupItem& item) {
  m_nIndex = item.m_nIndex;
  m_nGroupIndex = item.m_nGroupIndex;
  m_strGroupName = item.m_strGroupName;
  return *this;
}

int CMsgGroupItem::operator==(const CMsgGroupItem& item) const {
  return m_strGroupName.CompareNoCase(item.m_strGroupName) == 0 ? 1 : 0;
}

void CMsgGroupItem::SetGroupName(LPCTSTR lpszName) {
  if (!entryvault::IsBadText(lpszName)) m_strGroupName = lpszName;
}

const CPBGroupItem& CPBGroupItem::operator=(const CPBGroupItem& item) {
  m_eGroupStoragePosition = item.m_eGroupStoragePosition;
  m_nGroupIndex = item.m_nGroupIndex;
  m_nIndex = item.m_nIndex;
  m_strGroupName = item.m_strGroupName;
  return *this;
}

int CPBGroupItem::operator==(const CPBGroupItem& item) const {
  if (m_eGroupStoragePosition != item.m_eGroupStoragePosition) return 0;
  if (m_strGroupName.CompareNoCase(item.m_strGroupName) != 0) return 0;
  if (m_nGroupIndex != item.m_nGroupIndex) return 0;
  return 1;
}

void CPBGroupItem::SetGroupName(LPCTSTR lpszName) {
  if (!entryvault::IsBadText(lpszName)) m_strGroupName = lpszName;
}
