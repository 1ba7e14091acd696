// CSelectNetworkProviderDlg: lists the Internet profiles that fit the SIM and
// returns the one the user picks (the first until another row is chosen).
#pragma once

#include <afxwin.h>

#include "BaseDialog.h"
#include "CustomListCtrl.h"
#include "NetworkInfoTableXML.h"
#include "controls/HoverButton.h"
#include "controls/StaticEx.h"

class AFX_EXT_CLASS CSelectNetworkProviderDlg : public CBaseDialog {
  DECLARE_DYNAMIC(CSelectNetworkProviderDlg)
 public:
  enum { IDD = 11213, kPrompt = 20047, kList = 20046 };

  explicit CSelectNetworkProviderDlg(CWnd* pParent = nullptr);
  ~CSelectNetworkProviderDlg() override;

  void SetAllProvider(CList<CNetworkInfoTableXML, CNetworkInfoTableXML&>& providers);
  CNetworkInfoTableXML& GetSelectedNtwItem() { return m_selected; }
  CCustomListCtrl& List() { return m_list; }

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnCancel() override {}  // ended only by OK or a double click
  afx_msg void OnPaint();
  afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnDblClick(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  void ChooseRow(int nRow);

  CList<CNetworkInfoTableXML, CNetworkInfoTableXML&> m_providers{10};
  CNetworkInfoTableXML m_selected;
  CStaticEx m_prompt;
  CCustomListCtrl m_list;
  CHoverButtonString m_btnOK;
};
