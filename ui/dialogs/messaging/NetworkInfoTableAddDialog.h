// CNetworkInfoTableAddDialog: adds an Internet profile or edits one. It never
// touches the profile table: the finished profile goes to the target window
// (the main view) by message, which stores it and writes the file.
#pragma once

#include <afxwin.h>

#include "BaseDialog.h"
#include "NetworkInfoTableXML.h"
#include "controls/HoverButton.h"
#include "controls/MyEdit.h"

class AFX_EXT_CLASS CNetworkInfoTableAddDialog : public CBaseDialog {
  DECLARE_DYNAMIC(CNetworkInfoTableAddDialog)
 public:
  enum {
    IDD = 11171,
    kFocusTimer = 20,
    kSaveButton = 20019,
    kIdEdit = 20007,
    kCountryEdit = 20008,
    kPasswordEdit = 20013,
    kDialNumberEdit = 20016,
    kSecurityLabel = 20195,
    kSecurityCombo = 20196,
    kRows = 12,
  };

  explicit CNetworkInfoTableAddDialog(CWnd* pParent = nullptr);
  ~CNetworkInfoTableAddDialog() override;

  void SetMode(UINT nMode) { m_nMode = nMode; }
  void SetTargetWnd(CWnd* pWnd) { m_pTargetWnd = pWnd; }
  void SetPassword(int bPasswordMode) { m_nPasswordMode = bPasswordMode; }
  void SetIsDefaultProfile(int bDefault) { m_nDefaultProfile = bDefault; }
  int IsDefaultProfile() const { return m_nDefaultProfile; }
  void SetCurrentNetworkInfoTableItemsTotalCount(UINT nCount) { m_nProfileCount = nCount; }
  void SetEditNetworkInfoItem(const CNetworkInfoTableXML& item);

  // The Save button: checks and hands the profile on; stays open on a refusal.
  afx_msg void OnSaveAll();

  // Edit id of each row, top to bottom, and its text limit (0: none).
  static int RowEdit(int row);
  static int RowLimit(int row);

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnOK() override {}  // Enter never saves
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

 private:
  // Fills the working profile from the fields; false (after telling the user)
  // when a required field is empty. In add mode it also sends the profile.
  bool CollectFields();
  CString FieldText(int id) const;
  void Layout();

  UINT m_nMode = 0;
  CWnd* m_pTargetWnd = nullptr;
  int m_nPasswordMode = 0;
  int m_nDefaultProfile = 0;
  UINT m_nProfileCount = 0;
  CNetworkInfoTableXML m_source;
  CNetworkInfoTableXML m_working;
  CFont m_font;
  CBrush m_labelBrush;
  CMyEdit m_dialNumber;
  CHoverButtonString m_btnSave, m_btnCancel;
};
