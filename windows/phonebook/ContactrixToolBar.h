// CContactrixToolBar: the band across the top of the phone-book window: six
// image buttons with captions under them and, at the right end, the search
// box with its label and button. Every press goes to the parent frame as a
// message; the search itself runs in the frame.
#pragma once

#include <afxwin.h>

#include "controls/HoverButton.h"
#include "controls/PBEditControl.h"
#include "controls/StaticEx.h"
#include "drawing/ContourBitmap.h"

class AFX_EXT_CLASS CContactrixToolBar : public CWnd {
  DECLARE_DYNAMIC(CContactrixToolBar)
 public:
  enum { kButtons = 6 };
  enum { IDC_SEARCH_BOX = 5021, IDC_SEARCH_BUTTON = 5024, IDC_SEARCH_LABEL = 5238 };
  // Button ids in placement order, and their captions' ids.
  static const UINT kButtonIds[kButtons];
  static const UINT kCaptionIds[kButtons];

  CContactrixToolBar();
  ~CContactrixToolBar() override;

  // The height of the tiled middle background: the band's height.
  int GetBandHeight() { return m_middle.GetSize().cy; }
  CHoverButtonString& Button(int i) { return m_buttons[i]; }
  CStaticEx& Caption(int i) { return m_captions[i]; }
  CPBEditControl& SearchBox() { return m_box; }
  CHoverButtonString& SearchButton() { return m_btnSearch; }
  CStaticEx& SearchLabel() { return m_label; }
  // The slot width chosen for button i at the last layout.
  int SlotWidth(int i) const { return m_slotWidth[i]; }

  // Enter in the search box asks for the search.
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  CContourBitmap m_left, m_middle, m_right;
  CHoverButtonString m_buttons[kButtons];
  CStaticEx m_captions[kButtons];
  CStaticEx m_label;
  CHoverButtonString m_btnSearch;
  CPBEditControl m_box;
  CFont m_boxFont;
  LOGFONTW m_captionFont{};
  int m_slotWidth[kButtons] = {};
};
