// CPhoneBookEditContainer: the child pane with a contact's fields. On the PC
// it shows every field; on the SIM only those a SIM entry holds, and what it
// hands back is cut to the SIM's field lengths. It talks to its owners only
// by messages: WM_CHECK_MODEM_STATUS and WM_NOTIFY_LIMITED_USIM_COUNT to its
// parent, WM_GET_STORAGE_INFO to the main window.
#pragma once

#include <afxwin.h>

#include "PBGroupItem.h"
#include "PhoneBookItem.h"
#include "controls/PBEditControl.h"
#include "controls/StaticEx.h"
#include "drawing/ContourBitmap.h"

class AFX_EXT_CLASS CPhoneBookEditContainer : public CWnd {
  DECLARE_DYNAMIC(CPhoneBookEditContainer)
 public:
  enum {
    IDC_NAME = 5123,
    IDC_MOBILE = 5124,
    IDC_WORK = 5125,
    IDC_HOME = 5126,
    IDC_OTHER = 5127,
    IDC_FAX = 5128,
    IDC_GROUP = 5129,
    IDC_EMAIL = 5130,
    IDC_BIRTH_MONTH = 5131,
    IDC_BIRTH_DAY = 5132,
    IDC_MEMO = 5133,
    IDC_STORAGE = 5134,
    IDC_FIRST_LABEL = 5156,
    kLabels = 11
  };
  enum { kStoragePC = 0, kStorageSIM = 1 };

  CPhoneBookEditContainer();
  ~CPhoneBookEditContainer() override;

  BOOL Create(CWnd* pParent, UINT nID, const RECT& rc);
  void SetAllXMLPBGroupListPointer(CList<CPBGroupItem, CPBGroupItem&>* pList) {
    if (pList) m_pGroups = pList;
  }

  void SetPhoneBookItemToControls(CPhoneBookItem& item);
  void GetPhoneBookItemFromControls(CPhoneBookItem& item);

  bool IsSimLayout() const { return m_storage.GetSafeHwnd() && m_storage.GetCurSel() == kStorageSIM; }
  CComboBox& StorageCombo() { return m_storage; }
  CComboBox& GroupCombo() { return m_group; }
  CComboBox& MonthCombo() { return m_month; }
  CComboBox& DayCombo() { return m_day; }

 protected:
  BOOL PreTranslateMessage(MSG* pMsg) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnSelchangeStorageCombo();
  afx_msg void OnSelchangeBirthMonthCombo();
  DECLARE_MESSAGE_MAP()

 private:
  void FillGroups(_STORAGE_POSITION storage);
  void FillDays(int nDays);
  void Layout(CDC* pDC);

  CPBEditControl m_name, m_mobile, m_work, m_home, m_other, m_fax, m_email;
  CEdit m_memo;
  CComboBox m_storage, m_group, m_month, m_day;
  CFont m_font;
  CPhoneBookItem m_item;
  CContourBitmap m_fieldFrame;
  CStaticEx m_labels[kLabels];
  CContourBitmap m_icons[kLabels];
  CList<CPBGroupItem, CPBGroupItem&>* m_pGroups = nullptr;
  LOGFONTW m_logFont{};
  CBrush m_white;
};
