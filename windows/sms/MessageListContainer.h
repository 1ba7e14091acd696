// CMessageListContainer: the right-hand pane of the SMS window: the messages
// of one folder as a report list or as message cards. It reports the
// selection to the window, marks a message read when it is opened,
// remembers the dragged messages, sorts by time and carries out the move
// commands of the context menu. It stores nothing itself: changes go to the
// window, which passes them to the main view.
#pragma once

#include <afxwin.h>

#include <vector>

#include "MessageListControl.h"
#include "MessagePreviewListControl.h"
#include "SmsdeskRules.h"

class AFX_EXT_CLASS CMessageListContainer : public CWnd {
  DECLARE_DYNAMIC(CMessageListContainer)
 public:
  enum { IDC_LIST = 5065, IDC_CARDS = 5070 };
  enum { kKeepFolder = -100 };
  enum : UINT {
    ID_REPLY = 32789,
    ID_FORWARD = 32790,
    ID_REGISTER_SPAM = 32793,
    ID_DELETE = 32794,
    ID_SELECT_ALL = 32797,
    ID_SEND = 32799,
    ID_ADD_TO_PB = 32772,
    ID_CHAT = 32818,
  };

  CMessageListContainer();
  ~CMessageListContainer() override;

  void SetAllXMLMessageListPointer(smsdesk::MessageList* pList) { m_pMessages = pList; }
  void SetAllXMLPhoneBookListPointer(CList<CPhoneBookItem, CPhoneBookItem&>* pList) { m_pContacts = pList; }

  void DisplayMessagesInFolder(int nFolderId);
  void GetSelectedMessageList(smsdesk::MessageList& out);
  int GetSelectedMessageCount();
  BOOL IsAllMessagesSelected();
  void SelectAll(bool select);
  void SetSearchedMessageList(smsdesk::MessageList& list);
  void GetDraggedMessageList(smsdesk::MessageList& out);
  void ClearDraggedMessageList() { m_dragged.RemoveAll(); }
  BOOL HasUnreadMessage() { return smsdesk::HasUnread(m_pMessages) ? TRUE : FALSE; }
  // Marks the first shown message equal to item read (through the window)
  // and refreshes the list.
  void MarkMessageRead(const CMessageItem& item);
  // 0 list, 1 cards.
  void SetViewMode(int mode);
  int GetViewMode() const { return m_nViewMode; }
  int GetCurrentFolderId() const { return m_nFolderId; }
  const CMessageItem& GetCurrentMessage() const { return m_current; }
  smsdesk::MessageList& ShownMessages() { return m_shown; }
  CMessageListControl& List() { return m_list; }
  CMessagePreviewListControl& Cards() { return m_cards; }
  // Runs a move command of the context menu (for the menu and tests).
  void MoveSelection(UINT command);

 protected:
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg LRESULT OnPreviewItemSelected(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnListItemChanged(WPARAM wParam, LPARAM lParam);
  afx_msg void OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg LRESULT OnPreviewDblClk(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDragBegin(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDelayedSort(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnColumnSort(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnNothing(WPARAM, LPARAM) { return 0; }
  afx_msg LRESULT OnContextMenuQuery(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  LRESULT ToFrame(UINT msg, WPARAM w = 0, LPARAM l = 0);
  CMessageItem* ShownAt(int index);
  LRESULT Open(CMessageItem& item, LPARAM lParam);
  void Blink();
  void FillControls();
  bool CheckSimSlots(const smsdesk::MessageList& copies);
  void FillCards();

  CMessageListControl m_list;
  CMessagePreviewListControl m_cards;
  smsdesk::MessageList m_shown{10}, m_search{10}, m_dragged{10};
  CMessageItem m_current;
  int m_nViewMode = 0;
  int m_nFolderId = -1;
  smsdesk::MessageList* m_pMessages = nullptr;
  CList<CPhoneBookItem, CPhoneBookItem&>* m_pContacts = nullptr;
  CList<CPhoneBookItem*, CPhoneBookItem*> m_contactPointers;
  int m_nSortDirection = 1, m_nSortColumn = 0;
  bool m_bCardsStale = false;
  // The shown messages by index; emptied whenever the shown list changes.
  std::vector<CMessageItem*> m_index;
};
