// CPhoneBookTreeControl: the group tree of the phone-book window (all
// contacts, the SIM and PC roots with their groups and unassigned groups,
// and a search-results item), each with its contact count. It decides where
// contacts may be dropped, hands out free group ids and shows the group menu.
#pragma once

#include "CustomTreeControl.h"
#include "FolderIds.h"
#include "PBGroupItem.h"
#include "PhoneBookItem.h"

class AFX_EXT_CLASS CPhoneBookTreeControl : public CCustomTreeControl {
  DECLARE_DYNAMIC(CPhoneBookTreeControl)
 public:
  CPhoneBookTreeControl();
  ~CPhoneBookTreeControl() override;

  void Initialize(CWnd* pTarget);
  HTREEITEM AddUserGroupInPBTree(CPBGroupItem& group);
  void AddSearchedPBItemFolder(UINT nCount);
  void UpdateFolderCount(CList<CPhoneBookItem*, CPhoneBookItem*>* pContacts);
  void SetItemSelected(DWORD nGroupId);
  UINT MakePBGroupIndexForPB(BOOL bSim);
  BOOL DeletePBGroup(UINT nGroupId);
  void ReloadAllRootPBGroupItem();

  HTREEITEM SimRoot() const { return m_hSimRoot; }
  HTREEITEM PcRoot() const { return m_hPcRoot; }
  HTREEITEM AllItem() const { return m_hAll; }
  HTREEITEM SearchItem() const { return m_hSearch; }

 protected:
  void OleDropTarget(HTREEITEM hItem, CString& strDragText) override;
  BOOL OleDropEnterAndOver(HTREEITEM hItem, CString& strDragText) override;
  void ContextMenu(HTREEITEM hItem, CPoint ptScreen) override;
  afx_msg void OnTvnEndlabeledit(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  void AddFixedItems();
  void DeleteAllPBGroupItem();

  HTREEITEM m_hAll = nullptr, m_hPcRoot = nullptr, m_hSimRoot = nullptr, m_hSearch = nullptr;
};
