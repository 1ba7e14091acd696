// CPBGroupItem: one phone-book group on the SIM or the PC.
#pragma once

#include "MessageItem.h"

class AFX_EXT_CLASS CPBGroupItem {
 public:
  CPBGroupItem() : m_eGroupStoragePosition(STORAGE_POSITION_ALL), m_nGroupIndex(0), m_nIndex(0) {}
  CPBGroupItem(const CPBGroupItem& item) { *this = item; }
  ~CPBGroupItem() {}

  const CPBGroupItem& operator=(const CPBGroupItem& item);
  // 1 for the same storage, the same name without case and the same group
  // number; Index is not compared.
  int operator==(const CPBGroupItem& item) const;

  _STORAGE_POSITION GetGroupStoragePosition() const { return m_eGroupStoragePosition; }
  int GetGroupIndex() const { return m_nGroupIndex; }
  int GetIndex() const { return m_nIndex; }
  LPCTSTR GetGroupName() const { return m_strGroupName; }
  void SetGroupStoragePosition(_STORAGE_POSITION ePosition) { m_eGroupStoragePosition = ePosition; }
  void SetGroupIndex(int nIndex) { m_nGroupIndex = nIndex; }
  void SetIndex(int nIndex) { m_nIndex = nIndex; }
  // A null or unreadable pointer is ignored silently.
  void SetGroupName(LPCTSTR lpszName);

 private:
  _STORAGE_POSITION m_eGroupStoragePosition;
  int m_nGroupIndex;
  int m_nIndex;
  CString m_strGroupName;
};
