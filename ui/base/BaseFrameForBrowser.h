// CBaseFrameForBrowser: the skinned base of the modeless feature windows
// (phone book, messages, chat). Minimise button, menu bar and a centred
// title; Enter and Esc go to the focused control instead of closing.
#pragma once

#include "BaseDialog.h"

class AFX_EXT_CLASS CBaseFrameForBrowser : public CBaseDialog {
 public:
  CBaseFrameForBrowser(UINT nIDTemplate, CWnd* pParent);
  explicit CBaseFrameForBrowser(CWnd* pParent);
  ~CBaseFrameForBrowser() override = default;

  void Set_Resize(int, int, int, int, int) {}

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);

 protected:
  void DoDataExchange(CDataExchange*) override {}
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnInitDialog() override;

  DECLARE_MESSAGE_MAP()
};
