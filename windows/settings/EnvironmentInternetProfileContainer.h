// CEnvironmentInternetProfileContainer: section 3, the Internet profiles.
// It lists the main program's profiles, shows the fields of the chosen one,
// creates, changes and deletes the user's own through the profile editor and
// the main view, and makes the chosen one the profile used for connecting.
// The built-in profiles (the first ones of the table) can only be viewed.
#pragma once

#include <afxtempl.h>

#include "EnvironmentSettingContainer.h"
#include "NetworkInfoTableXML.h"
#include "controls/HoverButton.h"

typedef CList<CNetworkInfoTableXML, CNetworkInfoTableXML&> CNetworkInfoTableList;

class AFX_EXT_CLASS CEnvironmentInternetProfileContainer : public CEnvironmentSettingContainer {
 public:
  enum {
    kHint = 5184,
    kProfileLabel = 5176,
    kProfileList = 5185,
    kCreate = 5206,
    kChange = 5207,
    kDelete = 5208,
    kFields = 8,
    kPasswordField = 2,
    kPasswordMaskLength = 8,
  };
  struct Field {
    UINT label, value, text;
  };
  static const Field kFieldTable[kFields];

  CEnvironmentInternetProfileContainer();
  ~CEnvironmentInternetProfileContainer() override;

  int SaveSettings() override;
  void LoadSettings() override {}

  // Called once by the settings window: fills the list and asks the main
  // program for the default profile.
  void SetAllNetworkInfoTableList(CNetworkInfoTableList* pList);
  // The entry text of a profile: "%02d: %s (%s)" of id, country and provider.
  static CString EntryText(const CNetworkInfoTableXML& profile);
  // The number of built-in profiles: the table's count, 181 when that is 0.
  static UINT BuiltInCount();
  CString ValueText(int nField);
  BOOL IsBuiltIn() const { return m_bBuiltIn; }
  CComboBox& ProfileList() { return m_profiles; }

  // Shows the selected profile (entry 0 when nothing is selected).
  void ShowSelected();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnProfileChanged();
  afx_msg void OnCreateProfile();
  afx_msg void OnChangeProfile();
  afx_msg void OnDeleteProfile();
  afx_msg LRESULT OnDefaultProfileId(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void Refill(int nSelect);
  void FillEntries();
  const CNetworkInfoTableXML* ProfileAt(int nIndex) const;

  CNetworkInfoTableList* m_pList = nullptr;
  BOOL m_bFilling = FALSE;
  BOOL m_bBuiltIn = FALSE;
  CFont m_font;
  CStaticEx m_hint, m_profileLabel;
  CStaticEx m_labels[kFields], m_values[kFields];
  CComboBox m_profiles;
  CHoverButtonString m_create, m_change, m_delete;
};
