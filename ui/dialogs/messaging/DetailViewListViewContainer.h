// CDetailViewListViewContainer: the pane that stands in place of the
// receiver panel while the compose dialog shows a stored message: received,
// sent or draft, who sent it or to whom it went (named from the contact
// list), when, and every number of it with its contact's name.
#pragma once

#include <afxwin.h>

#include "DetailViewListCtrl.h"
#include "MessageItem.h"
#include "PhoneBookItem.h"
#include "controls/StaticEx.h"

class AFX_EXT_CLASS CDetailViewListViewContainer : public CWnd {
  DECLARE_DYNAMIC(CDetailViewListViewContainer)
 public:
  enum {
    IDC_NUMBER_LIST = 5038,
    IDC_ICON = 5039,
    IDC_TIME = 5040,
    IDC_TITLE = 5041,
    IDC_PARTY = 5042,
    IDB_OUTGOING = 11117,
    IDB_INCOMING = 11118,
    kMinRows = 20
  };

  CDetailViewListViewContainer();
  ~CDetailViewListViewContainer() override;

  void SetPhoneBookItemListPointer(CList<CPhoneBookItem, CPhoneBookItem&>* pList) { m_pContacts = pList; }
  void ShowDetailList();
  void FillMessageDetail(CMessageItem* pItem);

  // "%04d %02d/%02d %s %02d:%02d" on a 12-hour dial; empty without a time.
  static CString FormatTime(UINT nHigh, UINT nLow);

  CDetailViewListCtrl& GetNumberList() { return m_list; }
  CString GetTitleText() const { return TextOf(m_title); }
  CString GetPartyText() const { return TextOf(m_party); }
  CString GetTimeText() const { return TextOf(m_time); }
  UINT GetIconBitmap() const { return m_nIcon; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  static CString TextOf(const CStaticEx& s) {
    CString t;
    s.GetString(t);
    return t;
  }

  CDetailViewListCtrl m_list;
  CStaticEx m_icon, m_title, m_party, m_time;
  CList<CPhoneBookItem, CPhoneBookItem&>* m_pContacts = nullptr;
  UINT m_nIcon = 0;
};
