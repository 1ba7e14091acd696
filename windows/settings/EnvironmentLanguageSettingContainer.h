// CEnvironmentLanguageSettingContainer: section 5, the interface language.
// The list's entry index is the language id; the settings window reads the
// chosen id after a save and asks whether to restart.
#pragma once

#include "EnvironmentSettingContainer.h"

class AFX_EXT_CLASS CEnvironmentLanguageSettingContainer : public CEnvironmentSettingContainer {
 public:
  enum { kText = 5109, kList = 5110, kEntries = 21 };

  CEnvironmentLanguageSettingContainer();
  ~CEnvironmentLanguageSettingContainer() override;

  int SaveSettings() override;
  void LoadSettings() override {}

  int GetChosenLanguageID() const { return m_nChosenLanguage; }
  // Selects the entry of the language now in use (none for one without entry).
  void SelectCurrentLanguage();
  // The text of entry i under the language now in use.
  static CString EntryText(int nIndex);
  CComboBox& List() { return m_list; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

 private:
  CFont m_font;
  CStaticEx m_text;
  CComboBox m_list;
  int m_nChosenLanguage = 0;
};
