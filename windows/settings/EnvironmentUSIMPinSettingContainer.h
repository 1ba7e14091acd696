// CEnvironmentUSIMPinSettingContainer: section 1, the SIM PIN. It shows
// whether the PIN is in use, not in use or blocked and hands turning it on
// or off and changing it to the main frame, which runs the PIN dialog; the
// page shows the new state as soon as the main frame returns. It stores
// nothing.
#pragma once

#include "EnvironmentSettingContainer.h"
#include "controls/HoverButton.h"

class AFX_EXT_CLASS CEnvironmentUSIMPinSettingContainer : public CEnvironmentSettingContainer {
 public:
  enum {
    kStateLabel = 5090,
    kStatus = 5091,
    kPinTitle = 5092,
    kPinText = 5093,
    kPukTitle = 5094,
    kPukText = 5095,
    kPukButton = 5096,
    kUseButton = 5097,
    kChangeButton = 5098,
  };
  static constexpr COLORREF kGreen = RGB(104, 199, 21);
  static constexpr COLORREF kRed = RGB(245, 101, 37);

  CEnvironmentUSIMPinSettingContainer();
  ~CEnvironmentUSIMPinSettingContainer() override;

  int SaveSettings() override { return kSaved; }
  void LoadSettings() override;

  void EnablePinButtons(BOOL bEnable) { m_bEnable = bEnable; }
  BOOL GetPinButtonsEnabled() const { return m_bEnable; }
  // The strip of the use button: wider for French, Greek and Hungarian.
  static UINT UseButtonStrip();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnUseButton();
  afx_msg void OnChangeButton();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowStatus(UINT nText, COLORREF colour);
  void SetUseTitle(UINT nText);

  BOOL m_bEnable = FALSE;
  LOGFONTW m_fontDescription{};
  CStaticEx m_stateLabel, m_status, m_pinTitle, m_pinText, m_pukTitle, m_pukText;
  CHoverButtonString m_use, m_change, m_puk;
};
