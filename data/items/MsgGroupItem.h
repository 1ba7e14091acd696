// CMsgGroupItem: one user-defined message folder. Its messages carry the
// stored position MESSAGE_STORED_POSITION_USER_FOLDER_BASE + GroupIndex.
#pragma once

#include "MessageItem.h"

class AFX_EXT_CLASS CMsgGroupItem {
 public:
  CMsgGroupItem() : m_nIndex(0), m_nGroupIndex(-1) {}
  CMsgGroupItem(const CMsgGroupItem& item) { *this = item; }
  ~CMsgGroupItem() {}

  const CMsgGroupItem& operator=(const CMsgGroupItem& item);
  // 1 when the names are equal without case, whatever the numbers.
  int operator==(const CMsgGroupItem& item) const;

  int GetIndex() const { return m_nIndex; }
  int GetGroupIndex() const { return m_nGroupIndex; }
  LPCTSTR GetGroupName() const { return m_strGroupName; }
  void SetIndex(int nIndex) { m_nIndex = nIndex; }
  void SetGroupIndex(int nIndex) { m_nGroupIndex = nIndex; }
  // A null or unreadable pointer is ignored silently.
  void SetGroupName(LPCTSTR lpszName);

 private:
  int m_nIndex;
  int m_nGroupIndex;
  CString m_strGroupName;
};
