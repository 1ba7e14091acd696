// The target pickers before a move or copy: CSelectPBGroupDlg offers the
// contact groups of one storage, CSelectMsgUserGroupDlg the user message
// folders. Both show one flat tree of targets under a header band; after
// IDOK the caller reads the chosen folder id and name. One id (the source)
// can be left out.
#pragma once

#include <afxcmn.h>

#include "BaseDialog.h"
#include "CustomTreeControl.h"
#include "MsgGroupItem.h"
#include "PBGroupItem.h"
#include "controls/Header.h"
#include "controls/HoverButton.h"

// What the two pickers have in common; the derived dialogs name the texts,
// ids and targets.
class AFX_EXT_CLASS CSelectTargetGroupDlg : public CBaseDialog {
  DECLARE_DYNAMIC(CSelectTargetGroupDlg)
 public:
  void SetExceptFolderID(DWORD dwId) { m_nExceptId = (int)dwId; }
  DWORD GetCurrentSelectedFolderID() const { return (DWORD)m_nSelectedId; }
  const WCHAR* GetCurrentSelectedFolderName() const { return m_strSelectedName; }

  CCustomTreeControl& GetTree() { return m_tree; }
  CHeader& GetHeaderBand() { return m_header; }

 protected:
  struct Look {
    UINT caption, headerId, treeId, icon, askText;
    bool disableWhenEmpty;
  };
  CSelectTargetGroupDlg(UINT nTemplate, CWnd* pOwner, const Look& look);

  // Adds one top-level item per offered target.
  virtual void AddTargets() = 0;
  void AddTarget(const WCHAR* pszName, int nId);

  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  void Layout();
  afx_msg LRESULT OnNotifyToParentTVNSelectChanged(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CWnd* m_pOwner = nullptr;
  CCustomTreeControl m_tree;
  CHoverButtonString m_btnOK, m_btnCancel;
  CHeader m_header;
  int m_nSelectedId = -1;
  CString m_strSelectedName;
  int m_nExceptId = -1;

 private:
  Look m_look;
};

class AFX_EXT_CLASS CSelectPBGroupDlg : public CSelectTargetGroupDlg {
  DECLARE_DYNAMIC(CSelectPBGroupDlg)
 public:
  enum { IDD = 11242 };
  explicit CSelectPBGroupDlg(CWnd* pOwner);
  void SetAllPBGroupItemListPointer(CList<CPBGroupItem, CPBGroupItem&>* pList) {
    if (pList) m_pGroups = pList;
  }
  void SetStoragePosition(_STORAGE_POSITION ePosition) { m_eStorage = ePosition; }

 protected:
  void AddTargets() override;

 private:
  CList<CPBGroupItem, CPBGroupItem&>* m_pGroups = nullptr;
  _STORAGE_POSITION m_eStorage = STORAGE_POSITION_PC;
};

class AFX_EXT_CLASS CSelectMsgUserGroupDlg : public CSelectTargetGroupDlg {
  DECLARE_DYNAMIC(CSelectMsgUserGroupDlg)
 public:
  enum { IDD = 11241 };
  explicit CSelectMsgUserGroupDlg(CWnd* pOwner);
  void SetAllMsgGroupItemListPointer(CList<CMsgGroupItem, CMsgGroupItem&>* pList) {
    if (pList) m_pFolders = pList;
  }

 protected:
  void AddTargets() override;

 private:
  CList<CMsgGroupItem, CMsgGroupItem&>* m_pFolders = nullptr;
};
