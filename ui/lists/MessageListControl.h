// CMessageListControl: the table of the messages of one folder in the SMS
// window (name, number, date, text), the drag source of messages onto the
// folder trees, and the folder's context menu.
#pragma once

#include "CustomListCtrl.h"
#include "MessageItem.h"
#include "PhoneBookItem.h"

class AFX_EXT_CLASS CMessageListControl : public CCustomListCtrl {
  DECLARE_DYNAMIC(CMessageListControl)
 public:
  CMessageListControl();
  ~CMessageListControl() override;

  // Refills the list for a folder and sorts it again.
  void SetDisplayCurrentItemList(int nFolderId, CList<CMessageItem, CMessageItem&>& messages,
                                 CList<CPhoneBookItem*, CPhoneBookItem*>* contacts);
  // Refills the list keeping the order of the given messages.
  void SetDisplayCurrentItemListWithoutReordering(int nFolderId, CList<CMessageItem, CMessageItem&>& messages,
                                                  CList<CPhoneBookItem*, CPhoneBookItem*>* contacts);
  int GetFolderId() const { return m_nFolderId; }

  // The row image of a message by storage, direction, read state and folder.
  static int RowImageOf(const CMessageItem& item);
  // The date column's text: "%04d %02d/%02d %s %02d:%02d" on a 12-hour clock,
  // empty when a half of the time is 0.
  static CString DateTextOf(const CMessageItem& item);
  static CString DateTextOf(const CMessageItem& item, const CString& am, const CString& pm);

 protected:
  void ContextMenu(int nItem, CPoint ptScreen) override;
  afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  void Fill(int nFolderId, CList<CMessageItem, CMessageItem&>& messages,
            CList<CPhoneBookItem*, CPhoneBookItem*>* contacts);

  int m_nFolderId = -1;
};
