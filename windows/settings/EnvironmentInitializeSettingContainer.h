// CEnvironmentInitializeSettingContainer: section 4, the choice of stored
// data to erase (the phone book and the messages on the SIM and on the PC).
// A save hands the choice to the main frame, which asks and erases.
#pragma once

#include "EnvironmentSettingContainer.h"

class AFX_EXT_CLASS CEnvironmentInitializeSettingContainer : public CEnvironmentSettingContainer {
 public:
  enum {
    kAll = 5106,
    kSimPhoneBook = 5104,
    kSimMessages = 5105,
    kPcPhoneBook = 5217,
    kPcMessages = 5218,
    kBoxes = 5,
  };

  CEnvironmentInitializeSettingContainer();
  ~CEnvironmentInitializeSettingContainer() override;

  int SaveSettings() override;
  void LoadSettings() override { EnableApply(FALSE); }

  // The erase flags of the boxes now ticked: 1, 2, 4, 8 for the single
  // boxes, all four bits for "everything".
  int EraseFlags();
  CButton* Box(UINT nID);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnAllClicked();
  afx_msg void OnSingleClicked(UINT nID);
  DECLARE_MESSAGE_MAP()

 private:
  void ApplyRule();
  static bool Ticked(CButton& b) { return b.GetSafeHwnd() && b.GetCheck() == BST_CHECKED; }

  CFont m_font;
  CButton m_all, m_simBook, m_simMessages, m_pcBook, m_pcMessages;
};
