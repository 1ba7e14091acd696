// CPreviewPBItemForOutlookSync: the two versions of one sync conflict side by
// side, one row per field (name, mobile, office, home, other, fax, e-mail,
// memo) with its icon and label, the address-book value and the PC value.
// A field whose two values differ shows both in red.
//
// The children are built on window creation and placed while the pane
// paints; Show and Clear only change the texts and colours.
#pragma once

#include <afxwin.h>

#include "PhoneBookItem.h"
#include "controls/StaticEx.h"
#include "drawing/ContourBitmap.h"

class AFX_EXT_CLASS CPreviewPBItemForOutlookSync : public CWnd {
  DECLARE_DYNAMIC(CPreviewPBItemForOutlookSync)
 public:
  enum Field { F_NAME, F_MOBILE, F_OFFICE, F_HOME, F_OTHER, F_FAX, F_EMAIL, F_MEMO, kRows };
  enum {
    IDC_FIRST_LABEL = 5156,  // name to e-mail; the memo label is IDC_MEMO_LABEL
    IDC_MEMO_LABEL = 5164,
    IDC_FIRST_OUTLOOK_VALUE = 5247,
    IDC_FIRST_PC_VALUE = 5255
  };
  static constexpr COLORREF kValueText = RGB(82, 82, 82);
  static constexpr COLORREF kDiffText = RGB(255, 0, 0);
  static constexpr COLORREF kLabelText = RGB(136, 136, 136);
  static constexpr COLORREF kOutline = RGB(181, 188, 194);

  CPreviewPBItemForOutlookSync();
  ~CPreviewPBItemForOutlookSync() override;

  BOOL Create(CWnd* pParent, UINT nID, const RECT& rc);

  // Fills the values from a pair and marks the fields that differ.
  void ShowPBItemPair(const CPhoneBookItem& outlook, const CPhoneBookItem& pc);
  // Empties all sixteen values.
  void ClearPBItems();

  // A field's text of a contact.
  static CString FieldText(const CPhoneBookItem& item, int nField);
  // Whether a field shows red: the texts differ without regard to case;
  // numbers also without regard to hyphens, as the sync's own comparison
  // takes them, so a number it holds for equal is not marked.
  static bool FieldsDiffer(int nField, const CString& a, const CString& b);

  CStaticEx& Label(int nRow) { return m_labels[nRow]; }
  CStaticEx& OutlookValue(int nRow) { return m_outlook[nRow]; }
  CStaticEx& PCValue(int nRow) { return m_pc[nRow]; }
  CString OutlookText(int nRow) const { return m_outlookText[nRow]; }
  CString PCText(int nRow) const { return m_pcText[nRow]; }
  bool IsMarked(int nRow) const { return m_marked[nRow]; }

  // The y of a row's icon, in the pane's client coordinates.
  static int RowTop(int nRow) { return 8 + 23 * nRow; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  void Layout(CDC* pDC);
  void SetValue(CStaticEx& value, CString& store, const CString& text, COLORREF colour, _ALIGN_POS align);

  CContourBitmap m_icons[kRows];
  CStaticEx m_labels[kRows];
  CStaticEx m_outlook[kRows];
  CStaticEx m_pc[kRows];
  CString m_outlookText[kRows];
  CString m_pcText[kRows];
  bool m_marked[kRows]{};
  LOGFONTW m_logFont{};
  LOGFONTW m_boldFont{};
};
