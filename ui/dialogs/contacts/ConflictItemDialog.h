// CConflictItemDialog: the contacts of a two-way sync that exist on both
// sides under one name with different data. One grid row per conflict with
// a drop-down choice of the winning side, the selected pair side by side in
// the preview, and on OK every pair sorted into the output lists of the
// run's record. Closing any other way leaves the output lists untouched, so
// no conflict is acted upon.
//
// The record and its lists belong to the caller and must outlive the dialog.
// Each grid row keeps the position of its pair in the input lists as its row
// data, so a row still names its own pair after the grid was sorted.
#pragma once

#include <afxwin.h>

#include "BaseDialog.h"
#include "CustomSyncParam.h"
#include "PreviewPBItemForOutlookSync.h"
#include "SyncCtrl.h"
#include "controls/HoverButton.h"
#include "controls/StaticEx.h"

class AFX_EXT_CLASS CConflictItemDialog : public CBaseDialog {
  DECLARE_DYNAMIC(CConflictItemDialog)
 public:
  enum {
    IDD = 11298,
    IDC_COUNT_TEXT = 20185,
    IDC_PC_HEADING = 20186,
    IDC_OUTLOOK_HEADING = 20187,
    IDC_CONFLICT_GRID = 5246,
    IDC_PREVIEW = 5263
  };
  enum { kWidth = 425, kHeight = 432 };
  // The choices of the grid's first column: the address-book version wins,
  // the PC version wins.
  enum { IDS_OUTLOOK_WINS = 688, IDS_PC_WINS = 689 };

  explicit CConflictItemDialog(CWnd* pParent);
  ~CConflictItemDialog() override;

  void SetConflictPBLists(_CUSTOM_SYNC_PARAM* pParam);
  void InitConflictList();
  void MakeConflictColumn();

  CSyncCtrl& GetGrid() { return m_grid; }
  CPreviewPBItemForOutlookSync& GetPreview() { return m_preview; }
  CStaticEx& GetCountText() { return m_stCount; }
  CHoverButtonString& GetOKButton() { return m_btnOK; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg LRESULT OnItemListSelect(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnItemListComboChanged(WPARAM wParam, LPARAM lParam);
  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

 private:
  void Layout();
  // The pair at a position of the input lists; false past their end.
  bool PairAt(int nIndex, CPhoneBookItem*& pOutlook, CPhoneBookItem*& pPC) const;

  CHoverButtonString m_btnOK;
  CStaticEx m_stCount;
  CStaticEx m_stSecondHeading;  // over the PC values
  CStaticEx m_stFirstHeading;   // over the address-book values
  CSyncCtrl m_grid;
  CPreviewPBItemForOutlookSync m_preview;
  LOGFONTW m_lfLabel{};
  CPhoneBookItemList* m_pOLItemsToDelete = nullptr;
  CPhoneBookItemList* m_pPCItemsToOutlook = nullptr;
  CPhoneBookItemList* m_pPCItemsToRemove = nullptr;
  CPhoneBookItemList* m_pOLItemsToPC = nullptr;
  CPhoneBookItemList* m_pOLConflictItems = nullptr;
  CPhoneBookItemList* m_pPCConflictItems = nullptr;
};
