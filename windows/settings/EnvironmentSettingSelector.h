// CEnvironmentSettingSelector: the column of seven toggle buttons on the
// left of the settings window; a click on another section's button tells the
// window (WM_SECTION_CHANGED).
#pragma once

#include <afxwin.h>

#include "controls/HoverButton.h"
#include "drawing/ContourBitmap.h"

class AFX_EXT_CLASS CEnvironmentSettingSelector : public CWnd {
 public:
  enum { kSections = 7, kNoSection = 7 };
  // Button id and title of each section, by index.
  static const UINT kButtonIds[kSections];
  static const UINT kTitles[kSections];
  // The sections from the top down (Modem above Language).
  static const int kStackOrder[kSections];

  CEnvironmentSettingSelector();
  ~CEnvironmentSettingSelector() override;

  BOOL CreateSelector(CWnd* pParent, UINT nID);
  CSize GetBackgroundSize();
  int GetCurrentIndex() const { return m_nCurrent; }
  CHoverButtonToggle& Button(int nIndex) { return m_buttons[nIndex]; }
  // As a click on the section's button.
  void Choose(int nIndex);

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC) { return TRUE; }
  afx_msg LRESULT OnToggleButtonDrawn(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  CContourBitmap m_bmpBackground;
  CHoverButtonToggle m_buttons[kSections];
  CHoverButtonToggle* m_pPressed = nullptr;
  int m_nCurrent = kNoSection;
};
