// CMessagePreviewListControl: the card view of a message folder, the
// alternative to the message table: one card per message in rows that wrap
// with the window's width, vertical scrolling, single, Ctrl and Shift
// selection across the cards, and the folder menu of the message table.
#pragma once

#include <afxwin.h>

#include "MessagePreviewItem.h"
#include "PhoneBookItem.h"

class AFX_EXT_CLASS CMessagePreviewListControl : public CWnd {
  DECLARE_DYNAMIC(CMessagePreviewListControl)
 public:
  enum { kCardIdBase = 4096, kGap = 35, kRowGap = 20, kLineStep = 6 };

  CMessagePreviewListControl();
  ~CMessagePreviewListControl() override;

  void SetDisplayCurrentItemList(int nFolderId, CList<CMessageItem, CMessageItem&>& messages,
                                 CList<CPhoneBookItem*, CPhoneBookItem*>* contacts);
  void RemoveAllItems();
  int GetCurrentItemCount() const { return (int)m_cards.GetCount(); }
  int GetPreviewItemCount() const { return (int)m_cards.GetCount(); }
  int GetCurrentSelectedItemCount() const;
  void GetCurrentSelectedItemList(CList<CMessageItem, CMessageItem&>& out) const;
  void GetCurrentItemList(CList<CMessageItem, CMessageItem&>& out) const;
  BOOL IsItemSelectedAll() const;
  void SetAllItemsSelected();
  void SetAllItemsUnSelected();
  void SetTargetItemSelected(CMessageItem& msg);

  // Where the current card's message goes before the parent is told of a
  // selection (the message pane's current message).
  void SetCurrentMessageTarget(CMessageItem* target) { m_pCurrentTarget = target; }
  CMessagePreviewItem* Card(int identifier) const;
  int GetContentHeight() const { return m_nContentHeight; }
  int GetScrollPosition() const { return m_nScrollPos; }

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnContextMenu(CWnd* pWnd, POINT pos);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, POINT pt);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnPaint();
  afx_msg LRESULT OnSetCheckOffOtherPreviewItem(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetFocusLastSelectedItem(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetMsgItemIdentifierToTheParent(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPreviewItemSelected(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRButtonUpOnTheContentsBoard(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDBClickFromMsgPreviewItem(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnNotiDragAndDropBegin(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  // Places every card from the top (first at x 35, row top 20) and returns
  // the content height.
  int Place();
  void ResetScroll();
  void ShowContextMenu(CPoint ptScreen);
  CSize CardSize() const;

  CObList m_cards{10};
  int m_nWidth = 0, m_nHeight = 0;
  int m_nScrollPos = 0, m_nPage = 0;
  int m_nPageStep = 0;
  int m_nContentHeight = 0;
  BOOL m_bSelectionMade = FALSE;
  int m_nCardsPerRow = 0;
  int m_nFolderId = -1;
  int m_nAnchor = 0;
  CContourBitmap m_normal, m_selected;  // 11168, 11167
  CImageList m_icons;
  CMessageItem* m_pCurrentTarget = nullptr;
};
