// CMessagePreviewItem: one message as a card of the SMS window's preview
// view: a bitmap background with a folder and state icon, the text in a
// read-only board, a bold title line, the sender or receiver and the date.
// The preview list is its parent and owner; every action on the card is
// reported to it. A card is "marked" when it is selected or checked.
#pragma once

#include <afxwin.h>

#include "MessageItem.h"
#include "controls/ContentsBoard.h"
#include "controls/StaticEx.h"
#include "drawing/ContourBitmap.h"

class AFX_EXT_CLASS CMessagePreviewItem : public CWnd {
  DECLARE_DYNAMIC(CMessagePreviewItem)
 public:
  enum { kTitleId = 5068, kPartyId = 5067, kDateId = 5069, kBoardBaseId = 5066 };

  CMessagePreviewItem();
  ~CMessagePreviewItem() override;

  void SetBackGroupndImage(CContourBitmap* pNormal, CContourBitmap* pSelected, CImageList* pIcons);
  CSize GetItemSize() const { return CSize(m_nWidth, m_nHeight); }
  void SetControlIdentifier(int id) { m_nIdentifier = id; }
  int GetControlIdentifier() const { return m_nIdentifier; }
  void SetMsgItemData(CMessageItem& msg, DWORD nFolderId, CString strParty);
  void GetMsgItemData(CMessageItem& out) const { out = m_message; }
  CMessageItem* GetMessagePointer() { return &m_message; }
  int GetSelectedStatus() const { return m_bSelected; }
  void SetSelectedOff(int selected);
  int GetCheckOffStatus() const { return m_bChecked; }
  void SetCheckOff(int checked);
  int SetFocusLastSelected();
  void SetTargetItemSelected(CMessageItem& msg);
  bool IsMarked() const { return m_bSelected || m_bChecked; }

  // The card's icon of a message; -1 for none.
  static int IconOf(const CMessageItem& msg);
  CContentsBoard& Board() { return m_board; }
  CStaticEx& TitleLine() { return m_title; }
  CStaticEx& PartyLine() { return m_party; }
  CStaticEx& DateLine() { return m_date; }
  bool BoardScrollBarShown() const { return m_bBoardScrollBar != FALSE; }

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg LRESULT OnBoardContextMenu(WPARAM, LPARAM);
  afx_msg LRESULT OnBoardRButtonDown(WPARAM, LPARAM);
  afx_msg LRESULT OnBoardDblClk(WPARAM, LPARAM);
  afx_msg LRESULT OnBoardStartDrag(WPARAM, LPARAM);
  afx_msg LRESULT OnBoardFocused(WPARAM, LPARAM);
  afx_msg LRESULT OnBoardLButtonUp(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 protected:
  void MakeCurrent();
  void LeftButtonUp();
  void RightButtonDown();
  void ReportSelection(bool shift);
  LRESULT ToList(UINT msg, WPARAM w, LPARAM l);
  void ShowBoardScrollBar(BOOL show);

  CContourBitmap* m_pNormal = nullptr;
  CContourBitmap* m_pSelected = nullptr;
  CImageList* m_pIcons = nullptr;
  int m_nWidth = 0, m_nHeight = 0;
  BOOL m_bSelected = FALSE;
  BOOL m_bChecked = FALSE;
  CStaticEx m_title, m_party, m_date;
  CContentsBoard m_board;
  CMessageItem m_message;
  int m_nIdentifier = 0;
  DWORD m_nFolderId = 0;
  HBRUSH m_hBoardBrush = nullptr;
  BOOL m_bBoardScrollBar = FALSE;
};
