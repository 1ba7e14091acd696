// CEnvironmentSettingBoard: the right side of the settings window, a header
// with the section's icon and title over the page of that section. All seven
// pages are created hidden with the board; a switch hides one and shows
// another.
#pragma once

#include <afxwin.h>

#include "EnvironmentGeneralSettingContainer.h"
#include "EnvironmentInitializeSettingContainer.h"
#include "EnvironmentInternetProfileContainer.h"
#include "EnvironmentLanguageSettingContainer.h"
#include "EnvironmentNetworkSearchContainer.h"
#include "EnvironmentPhoneSettingContainer.h"
#include "EnvironmentUSIMPinSettingContainer.h"
#include "controls/StaticEx.h"
#include "drawing/ContourBitmap.h"

class AFX_EXT_CLASS CEnvironmentSettingBoard : public CWnd {
 public:
  enum { kHeader = 5080, kNoSection = 7 };
  static const UINT kPageIds[7];
  static const UINT kIcons[7];
  static const UINT kTitles[7];

  CEnvironmentSettingBoard();
  ~CEnvironmentSettingBoard() override;

  BOOL CreateBoard(CWnd* pParent, UINT nID, int nHeight);
  void SetOwnerWnd(CWnd* pOwner) { m_pOwnerWnd = pOwner; }

  // Shows section i (an index above 6 shows the General page).
  void SwitchTo(int nIndex);
  CEnvironmentSettingContainer* CurrentPage() const { return m_pCurrent; }
  int GetCurrentIndex() const { return m_nCurrent; }
  CEnvironmentSettingContainer* Page(int nIndex);
  CString GetHeaderText() const;
  UINT GetIconId() const { return m_nIcon; }

  CEnvironmentGeneralSettingContainer m_general;
  CEnvironmentUSIMPinSettingContainer m_pin;
  CEnvironmentNetworkSearchContainer m_network;
  CEnvironmentInitializeSettingContainer m_initialize;
  CEnvironmentLanguageSettingContainer m_language;
  CEnvironmentPhoneSettingContainer m_phone;
  CEnvironmentInternetProfileContainer m_internet;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC) { return TRUE; }
  afx_msg LRESULT OnEnableApplyButton(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSelectNetworkAutomatic(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void Lock(BOOL bLock);
  void SetIcon(UINT nIcon);

  CStaticEx m_header;
  CContourBitmap m_bmpTop, m_bmpIcon;
  UINT m_nIcon = 11189;
  LOGFONTW m_headerFont{};
  CWnd* m_pOwnerWnd = nullptr;
  CEnvironmentSettingContainer* m_pCurrent = nullptr;
  int m_nCurrent = kNoSection;
  int m_nHeight = 0;
};
