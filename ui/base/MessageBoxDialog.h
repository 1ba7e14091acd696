// The program's own modal message box: MB_ styles plus its own bits, a
// count-down that presses the default button, and answers remembered in the
// settings section "MessageBoxes".
#pragma once

#include <afxwin.h>

#include <vector>

#include "BaseDialog.h"
#include "controls/HoverButton.h"
#include "controls/StaticEx.h"

// Own style bits beside the MB_ bits.
#define MB_DONOTSHOWAGAIN 0x01000000
#define MB_DONOTASKAGAIN 0x02000000
#define MB_YESTOALL 0x04000000
#define MB_NOTOALL 0x08000000
#define MB_RIGHTALIGN 0x10000000
#define MB_NOSOUND 0x20000000

#define IDYESTOALL 5012
#define IDNOTOALL 5013
#define IDC_MSGBOX_CHECKBOX 19
#define IDD_MESSAGEBOX 11055
#define IDT_MSGBOX_COUNTDOWN 2201

struct tagMSGBOXBTN {
  UINT nID;
  UINT nStringID;
};

class AFX_EXT_CLASS CMessageBoxDialog : public CBaseDialog {
 public:
  static constexpr int kMaxButtons = 4;

  CMessageBoxDialog(CWnd* pParent, CString strMessage, CString strTitle, UINT nStyle, UINT nID);
  CMessageBoxDialog(CWnd* pParent, UINT nMessageID, UINT nTitleID, UINT nStyle, UINT nID);
  ~CMessageBoxDialog() override;

  void SetStyle(UINT nStyle) { m_nStyle = nStyle; }
  UINT GetStyle() const { return m_nStyle; }
  void SetMessage(CString strMessage) { m_strMessage = strMessage; }
  void SetMessage(UINT nMessageID);
  CString GetMessageW() const { return m_strMessage; }
  void SetTitle(CString strTitle);
  void SetTitle(UINT nTitleID);
  CString GetTitle() const { return m_strTitle; }
  void SetMessageIcon(HBITMAP hIcon) {
    m_hIcon = hIcon;
    m_bIconHandedOver = FALSE;
  }
  void SetMessageIcon(UINT) {}
  HBITMAP GetMessageIcon() const { return m_hIcon; }
  void SetTimeout(UINT nSeconds, BOOL bDisables = FALSE) {
    m_nTimeoutSeconds = int(nSeconds);
    m_bTimeoutDisables = bDisables;
  }
  int GetTimeoutSeconds() const { return m_nTimeoutSeconds; }
  BOOL GetTimeoutDisabled() const { return m_bTimeoutDisables; }

  // A stored answer for a box with a check-box bit is returned at once.
  INT_PTR DoModal() override;
  // Stores the answer when the check box is ticked, then ends the box.
  void EndDialog(int nResult);
  // Every box asks again.
  static void ResetMessageBoxes();

  // ---- decisions, kept apart from the window so they can be checked alone ----
  // Builds the buttons, default, escape and yes-no mode from the style.
  void ParseStyle();
  const std::vector<tagMSGBOXBTN>& GetButtons() const { return m_aButtons; }
  int GetDefaultButton() const { return m_nDefaultButton; }
  int GetEscapeButton() const { return m_nEscapeButton; }
  BOOL IsYesNoMode() const { return m_bYesNo; }
  // The value name of the stored answer.
  CString GenerateRegistryKey();
  // The stored answer, -1 when there is none.
  int GetStoredAnswer();
  // The answer Enter gives with this control focused (0 when nothing is focused).
  int AnswerForEnter(UINT nFocusedID) const;
  // The answer closing the window gives; 0 when the close is ignored.
  int AnswerForClose() const;
  // One second of count-down. Returns the answer to end with, or 0 to go on.
  int CountdownTick();
  // The default button's caption while the count-down runs.
  CString CountdownCaption(const CString& strText) const;
  BOOL IsCountdownRunning() const { return m_nTimeoutSeconds > 0; }
  // Whether the do-not-ask-again box is ticked (the window's check box, when there is one).
  void SetRemember(BOOL bRemember) { m_bRemember = bRemember; }

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  void CreateIconControl();
  void CreateMessageControl();
  void CreateCheckboxControl();
  void CreateButtonControls();
  void EnableAnswers(BOOL bEnable);
  void DefineLayout();
  int XDialogUnitToPixel(int x);
  int YDialogUnitToPixel(int y);
  void AddButton(UINT nID, UINT nStringID, BOOL bDefault, BOOL bEscape);
  BOOL IsRememberChecked() const;

  CString m_strMessage;
  CString m_strTitle;
  UINT m_nStyle = 0;
  UINT m_nID = 0;
  HBITMAP m_hIcon = nullptr;
  // The icon control owns the picture once it was handed over.
  BOOL m_bIconHandedOver = FALSE;
  int m_nTimeoutSeconds = 0;
  BOOL m_bTimeoutDisables = FALSE;
  CString m_strAnswerKey;
  BOOL m_bYesNo = FALSE;
  std::vector<tagMSGBOXBTN> m_aButtons;
  int m_nDefaultButton = -1;
  int m_nEscapeButton = -1;
  BOOL m_bRemember = FALSE;
  CHoverButtonString m_aSkinButtons[kMaxButtons];
  CStaticEx m_icon;
  CStatic m_message;
  HWND m_hCheck = nullptr;
  int m_nUnitX = 0, m_nUnitY = 0;
  SIZE m_sIcon{}, m_sMessage{}, m_sCheck{}, m_sButton{};
};
