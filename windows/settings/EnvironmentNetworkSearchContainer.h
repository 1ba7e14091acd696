// CEnvironmentNetworkSearchContainer: section 2, the network mode and the
// operator selection. The page asks the main frame for every radio action
// by window message (search, register, mode); only the return to automatic
// selection it does itself. It is usable while the main program allows it
// and a SIM is inserted.
#pragma once

#include "CustomListCtrl.h"
#include "EnvironmentSettingContainer.h"
#include "NetworkModeSetting.h"
#include "controls/HoverButton.h"

class AFX_EXT_CLASS CEnvironmentNetworkSearchContainer : public CEnvironmentSettingContainer {
 public:
  enum {
    kHint = 5100,
    kModeLabel = 5209,
    kSelectionLabel = 5210,
    kModeList = 5211,
    kSelectionList = 5212,
    kSearchButton = 5213,
    kOperatorList = 5214,
    kSetModeButton = 5215,
  };

  CEnvironmentNetworkSearchContainer();
  ~CEnvironmentNetworkSearchContainer() override;

  int SaveSettings() override;
  void LoadSettings() override;

  void SetEnableFlag(BOOL bEnable) { m_bEnable = bEnable; }
  BOOL GetEnableFlag() const { return m_bEnable; }
  // Enables or disables the controls by the flag and the SIM.
  void EnableControls();
  // The status text of an operator record.
  static CString StatusText(int nStatus);

  BOOL IsManual() const { return m_bManual; }
  int GetChosenRow() const { return m_nChosenRow; }
  CCustomListCtrl& OperatorList() { return m_list; }

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDestroy();
  afx_msg void OnSelectionChanged();
  afx_msg void OnModeChanged();
  afx_msg void OnSearchButton();
  afx_msg void OnSetModeButton();
  afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg LRESULT OnNetworkListReady(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSelectNetworkAutomatic(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void SetManual(BOOL bManual);
  // Back to automatic operator selection on the modem; 1 when done.
  static int ReturnToAutomatic();

  CFont m_font;
  CStaticEx m_hint, m_modeLabel, m_selectionLabel;
  CComboBox m_mode, m_selection;
  CHoverButtonString m_search, m_setMode;
  CCustomListCtrl m_list;
  int m_nChosenRow = -1;
  BOOL m_bFilling = FALSE;
  BOOL m_bManual = FALSE;
  BOOL m_bEnable = FALSE;
  CNetworkModeSettingList* m_pResult = nullptr;
};
