// CPopupMenuDlg: the skinned pop-up under the main view's menu button with
// two entries (settings and help, or the two operator pages). It opens at a
// screen point, kept inside the screen, fades in, casts a shadow, closes when
// the focus leaves its buttons and deletes itself after telling its owner.
#pragma once

#include <afxwin.h>

#include "LayeredFade.h"
#include "controls/HoverButton.h"
#include "controls/WndShadow.h"
#include "drawing/ContourBitmap.h"

class AFX_EXT_CLASS CPopupMenuDlg : public CDialog {
  DECLARE_DYNAMIC(CPopupMenuDlg)
 public:
  enum {
    IDD = 11065,
    kBackground = 11066,
    kSettingsButton = 5017,
    kHelpButton = 5018,
    kFadeTimer = 2,
    kCloseMessage = WM_APP + 0x165,
  };
  enum { MODE_SETTINGS_HELP = 1, MODE_OPERATOR_PAGES = 2 };

  explicit CPopupMenuDlg(CWnd* pOwner);
  ~CPopupMenuDlg() override;

  void SetStartPoint(int x, int y) {
    m_nStartX = x;
    m_nStartY = y;
  }
  void SetPopupMode(int nMode) { m_nMode = nMode; }
  int GetPopupMode() const { return m_nMode; }

  BOOL Create(UINT nIDTemplate = IDD, CWnd* pParentWnd = nullptr) override;

  // The pause between fade steps: Sleep, or a fake clock in tests.
  static void SetFadeSleep(rootwin::FadeSleep sleep) { s_fadeSleep = sleep; }

  CHoverButtonString& SettingsButton() { return m_btnSettings; }
  CHoverButtonString& HelpButton() { return m_btnHelp; }

 protected:
  BOOL OnInitDialog() override;
  void PostNcDestroy() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override {}
  void OnCancel() override { Close(); }
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  afx_msg LRESULT OnButtonKillFocus(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnClosePopup(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void Post(UINT message, WPARAM wParam);
  void Close();
  bool m_bClosing = false;

  CWnd* m_pOwner = nullptr;
  CContourBitmap m_bmpBackground;
  int m_nStartX = 0, m_nStartY = 0;
  int m_nMode = MODE_SETTINGS_HELP;
  CWndShadow m_shadow;
  CHoverButtonString m_btnSettings, m_btnHelp;

  static rootwin::FadeSleep s_fadeSleep;
};
