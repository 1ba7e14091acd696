// CPrefcraftFrame: the modal settings window. A column of section buttons on
// the left chooses a section, the board on the right shows its page, and OK,
// Apply and Cancel at the bottom right save, apply or drop what the page
// shows, each section with its own rules. The main view builds it on its
// stack, calls the three setters and runs it; while it runs the main program
// reaches it only by window messages.
#pragma once

#include <afxtempl.h>
#include <afxwin.h>

#include "BaseDialog.h"
#include "EnvironmentSettingBoard.h"
#include "EnvironmentSettingSelector.h"
#include "controls/HoverButton.h"

class AFX_EXT_CLASS CPrefcraftFrame : public CBaseDialog {
  DECLARE_DYNAMIC(CPrefcraftFrame)
 public:
  enum {
    IDD = 11063,
    kOK = 5111,
    kApply = 5112,
    kCancel = 5113,
    kBoard = 5082,
    kSelector = 5081,
    kWidth = 768,
    kHeight = 450,
  };
  enum Section { kGeneral, kSimPin, kNetwork, kInternet, kInitialise, kLanguage, kModem };

  explicit CPrefcraftFrame(CWnd* pParent);
  ~CPrefcraftFrame() override;

  void EnablePinButtons(BOOL bEnable);
  void SetEnableNetworkSearchingContainer(BOOL bEnable);
  void SetAllNetworkInfoTableList(CList<CNetworkInfoTableXML, CNetworkInfoTableXML&>* pList);

  int GetCurrentSection() const { return m_nSection; }
  CEnvironmentSettingBoard& Board() { return m_board; }
  CEnvironmentSettingSelector& Selector() { return m_selector; }
  CHoverButtonString& OKButton() { return m_btnOK; }
  CHoverButtonString& ApplyButton() { return m_btnApply; }
  CHoverButtonString& CancelButton() { return m_btnCancel; }

  afx_msg void OnConfirm();
  afx_msg void OnAdapt();
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override { CBaseDialog::DoDataExchange(pDX); }
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnOK() override {}  // the dialog's own OK (Enter) goes through PreTranslateMessage

  afx_msg LRESULT OnSectionChanged(WPARAM wParam, LPARAM lParam);
  afx_msg void OnCancelButton();
  afx_msg LRESULT OnEnableNetworkSearching(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSelectNetworkAutomatic(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnEnableApplyButton(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRefreshSettings(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnLockWindowUpdate(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // SaveSettings of the page shown; 0 without one.
  int SavePage();
  void ReloadPage();
  // The simple-mode question after a save of the General section: true when
  // agreed (WM_SET_SIMPLE_MODE sent), false after a refusal (option off,
  // page reloaded, Apply disabled).
  bool AskSimpleMode();
  // The Modem page's result as a message; after 0 the page is reset.
  void ShowModemResult(int nResult);
  void LayoutButtons();
  void ShowButtonsFor(int nSection);
  void Box(UINT nText);
  static CWnd* MainWindow();

  CWnd* m_pOwner = nullptr;
  CEnvironmentSettingSelector m_selector;
  CEnvironmentSettingBoard m_board;
  CHoverButtonString m_btnOK, m_btnApply, m_btnCancel;
  int m_nSection = 0;
  CList<CNetworkInfoTableXML, CNetworkInfoTableXML&>* m_pProfiles = nullptr;
};
