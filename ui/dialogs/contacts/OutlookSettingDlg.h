// COutlookSettingDlg: chooses the address-book folders that take part in the
// contact synchronisation. The folder tree of the address book is on the
// left, the chosen folder paths on the right; OK and Apply store the choice
// in "data.ini". The stored folders are checked against the address book at
// open; when the address-book service cannot be reached they are shown as
// stored and the file is left alone.
#pragma once

#include <afxcmn.h>

#include "BaseDialog.h"
#include "CustomListCtrl.h"
#include "controls/HoverButton.h"
#include "controls/StaticEx.h"

#include <vector>

class AFX_EXT_CLASS COutlookSettingDlg : public CBaseDialog {
  DECLARE_DYNAMIC(COutlookSettingDlg)
 public:
  enum { IDD = 11288 };
  enum {
    IDC_OL_APPLY = 20157,
    IDC_OL_ADD = 20158,
    IDC_OL_FOLDER_LABEL = 20171,
    IDC_OL_FOLDER_TREE = 20172,
    IDC_OL_REMOVE = 20173,
    IDC_OL_CHOSEN_LABEL = 20174,
    IDC_OL_CHOSEN_LIST = 20175,
    IDC_OL_NOTE = 20176,
  };
  // The image of a contact folder in the tree and the list (its item type).
  enum { kContactImage = 2 };

  explicit COutlookSettingDlg(CWnd* pParent);
  ~COutlookSettingDlg() override;

  // Replaces the section, count key and key prefix of the file.
  void SetSectionAndKey(const CString& section, const CString& countKey, const CString& prefix);

  CTreeCtrl& GetTree() { return m_tree; }
  CCustomListCtrl& GetList() { return m_list; }
  // The chosen paths in list order.
  std::vector<CString> GetChosenPaths() const;
  const CString& GetFilePath() const { return m_strFilePath; }
  // False when the address-book service could not be reached at open: the
  // stored folders were then neither checked nor rewritten.
  bool IsServiceAvailable() const { return !m_bServiceDown; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  afx_msg void OnAdapt();
  afx_msg void OnRegister();
  afx_msg void OnDelete();
  afx_msg void OnSelchangedSelectedOutlookFolder(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnDblclkSelectedOutlookFolder(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnTvnItemexpandingOutlookFolder(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 protected:
  // Loads a folder's subfolders the first time it opens (its only child is
  // then the placeholder).
  void AddChildItem(HTREEITEM hItem);
  BOOL CreateINIFileUTF16_LE();
  void InitListCtrl();
  void InitListData();
  void InitTreeData();
  void InitTreeCtrl();
  // 1 when a row of the list holds exactly the path.
  int IsInserted(const CString& path);
  // Whether the selected tree item is a contact folder.
  BOOL IsContact();
  void UpdateControls();

 private:
  // Writes the rows into the file; FALSE when a write failed.
  BOOL WriteChoice();
  void AppendRow(const CString& path);
  void RefreshAdd(HTREEITEM hItem);
  bool IsContactItem(HTREEITEM hItem);
  void TellServiceDown();

  CStaticEx m_folderLabel;
  CStaticEx m_chosenLabel;
  CTreeCtrl m_tree;
  CCustomListCtrl m_list;
  CStaticEx m_note;
  CHoverButtonString m_btnApply;
  CHoverButtonString m_btnOK;
  CHoverButtonString m_btnCancel;
  CHoverButtonString m_btnAdd;
  CHoverButtonString m_btnRemove;
  CImageList m_folderImages;
  CFont m_treeFont;
  CString m_strSection;
  CString m_strCountKey;
  CString m_strKeyPrefix;
  CString m_strFilePath;
  CStringList m_chosen;
  CWnd* m_pParent = nullptr;
  bool m_bServiceDown = false;
  bool m_bServiceDownTold = false;
};
