// CImportCSVFileLoadingDlg: the small modeless progress box of long contact
// and message operations (import, reading, deleting, moving, backing up,
// restoring), with an optional Cancel that asks the owner to stop
// (WM_CSV_IMPORT_CANCEL). It deletes itself when its window is destroyed.
#pragma once

#include <afxwin.h>

#include "BaseDialog.h"
#include "controls/HoverButton.h"
#include "controls/SkinProgress.h"

class AFX_EXT_CLASS CImportCSVFileLoadingDlg : public CBaseDialog {
  DECLARE_DYNAMIC(CImportCSVFileLoadingDlg)
 public:
  enum { IDD = 11229, IDC_MAIN_MESSAGE = 20101, IDC_COUNTER = 20102, IDC_PLACEHOLDER = 20103, IDC_CANCEL_OP = 20104 };

  CImportCSVFileLoadingDlg(CWnd* pOwner, int nTall);
  ~CImportCSVFileLoadingDlg() override;

  BOOL Create(UINT nIDTemplate = IDD, CWnd* pParentWnd = nullptr) override;

  void OnBegin(CWnd* pOwner);
  void OnEnd();
  void SetProgressRange(UINT n);
  void SetProgressPos(UINT pos);
  void SetMethodType(UINT type) { m_nMethodType = (int)type; }
  void SetCancelEnable(int enable);
  void SetColorBarType(UINT type);
  void SetMainMessage(CString& text);

  int GetProgressRange() const { return m_nRange; }
  CSkinProgress* GetProgressBar() const { return m_pProgress; }
  CString GetCounterText() const;
  // The bar bitmap chosen last.
  UINT GetBarBitmapId() const { return m_nBarBitmap; }
  // Where the layout puts its parts (client coordinates).
  void Layout();

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void PostNcDestroy() override;
  void OnOK() override {}
  void OnCancel() override {}
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnBtnCancelOperation();
  DECLARE_MESSAGE_MAP()

 private:
  int m_bTall = 0;
  int m_nRange = 0;
  CStatic m_placeholder;
  CSkinProgress* m_pProgress = nullptr;
  CStatic m_counter;
  CStatic m_mainMessage;
  int m_nMethodType = 0;
  CWnd* m_pOwner = nullptr;
  CHoverButtonString m_btnCancel;
  int m_bCancel = 0;
  CWnd* m_pDisabled = nullptr;
  CBitmap m_barBitmap;
  UINT m_nBarBitmap = 11231;
  CBrush m_whiteBrush;
};
