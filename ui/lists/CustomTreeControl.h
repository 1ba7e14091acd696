// CCustomTreeControl: the folder tree of the program (message folders,
// contact groups and the pickers' trees). It paints itself off-screen (a bar
// behind the selected folder, the folder image, grey or white text, an
// underline under the folder a drag is over), keeps its own vertical scroll
// range, renames folders in place, reports selection and focus to a target
// window and takes drops of the drag text. Each item's data is its folder id;
// the derived trees say what a drop and a menu do.
#pragma once

#include <afxcmn.h>
#include <afxole.h>

#include "drawing/ContourBitmap.h"

class CCustomTreeControl;

// The tree's drop target: hands the drag text to the tree as messages.
class AFX_EXT_CLASS CCustomTreeDropTarget : public COleDropTarget {
 public:
  DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
  void OnDragLeave(CWnd* pWnd) override;

  // The CF_TEXT of the data as text, read no further than its block: this
  // program's UTF-16 drag text, or another program's 8-bit text. False
  // without CF_TEXT.
  static bool ReadDragText(COleDataObject* pDataObject, CString& text);

 private:
  DROPEFFECT Over(CWnd* pWnd, COleDataObject* pDataObject, CPoint point);
};

class AFX_EXT_CLASS CCustomTreeControl : public CTreeCtrl {
  DECLARE_DYNAMIC(CCustomTreeControl)
 public:
  enum { kImageWidth = 18, kImageHeight = 20, kEditorId = 5173, kMenuTimer = 3 };

  CCustomTreeControl();
  ~CCustomTreeControl() override;

  void Initialize(CWnd* pTarget);
  // Appends a child: "%s (%02d) " of the name and the count, "%s " for a
  // count of 0xFFFFFFFF.
  HTREEITEM AddItem(HTREEITEM hParent, const WCHAR* pszText, int nFolderId, UINT nCount, UINT nImage);
  // The name of the first visible item with that id: its text before the
  // blank and bracketed count; empty when there is none.
  void GetItemName(DWORD dwFolderId, CString& out);
  CWnd* GetTargetParentWnd() const { return m_pTarget; }
  void SetDisableContextMenu() { m_bContextMenuDisabled = TRUE; }
  int IsLabelEdit() const { return m_bLabelEdit; }
  void SetLabelEdit(int edit) { m_bLabelEdit = edit; }
  void LabelEditing();
  void SetAllItemsToTheUnselectedStatus();
  HTREEITEM GetDropHighlightItem() const { return m_hDropHighlight; }
  CEdit* GetLabelEditor() const { return m_pLabelEditor; }

  // The folder id of an item; -1 for none.
  int FolderIdOf(HTREEITEM hItem) const { return hItem ? (int)GetItemData(hItem) : -1; }
  // The first child of hParent with that folder id, or null.
  HTREEITEM FindChild(HTREEITEM hParent, int nFolderId) const;

 protected:
  virtual void OleDropTarget(HTREEITEM hItem, CString& strDragText) {}
  virtual BOOL OleDropEnterAndOver(HTREEITEM hItem, CString& strDragText) { return FALSE; }
  virtual void ContextMenu(HTREEITEM hItem, CPoint ptScreen) {}

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnRightClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnContextMenu(CWnd* pWnd, POINT pos);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg LRESULT OnOleDragOver(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnOleDrop(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnOleDragLeave(WPARAM wParam, LPARAM lParam);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, POINT pt);
  DECLARE_MESSAGE_MAP()

 protected:
  // The item text before the last "(" less the blank before it.
  static CString NameOfText(const CString& text);
  void UpdateScrollBar(UINT nMode);
  void UpdateTreeCtrl(HTREEITEM hItem);
  BOOL ItemIsVisible(HTREEITEM hItem);
  void EditItem(HTREEITEM hItem);
  void SendSelection(int nFolderId, HTREEITEM hItem, bool post);
  // Tracks sub-menu nSub of menu nMenuId (none for -1) at the point, owned
  // by the tree's parent.
  void TrackSubMenu(UINT nMenuId, int nSub, CPoint ptScreen);

  CWnd* m_pTarget = nullptr;
  CImageList m_images;
  CContourBitmap m_selectionBar;  // 11094
  HTREEITEM m_hRightClicked = nullptr;
  HTREEITEM m_hDropHighlight = nullptr;
  RECT m_rcClient{};
  int m_nHorzOrigin = 0, m_nPaintWidth = 0;
  int m_nVertOrigin = 0, m_nTotalHeight = 0;
  int m_nVertPos = 0;
  POINT m_ptRightClick{};
  CCustomTreeDropTarget m_dropTarget;
  CEdit* m_pLabelEditor = nullptr;
  BOOL m_bContextMenuDisabled = FALSE;
  BOOL m_bLabelEdit = FALSE;
};
