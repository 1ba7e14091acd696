// CSmsdeskToolBar: the band across the top of the SMS window: the
// new-message and spam-settings buttons with their captions on the left and
// the search box with its button on the right, over a tiled background.
// Clicks and Enter become messages to the window; the search runs there.
#pragma once

#include <afxwin.h>

#include "controls/HoverButton.h"
#include "controls/PBEditControl.h"
#include "controls/StaticEx.h"
#include "drawing/ContourBitmap.h"

class AFX_EXT_CLASS CSmsdeskToolBar : public CWnd {
  DECLARE_DYNAMIC(CSmsdeskToolBar)
 public:
  enum {
    IDC_NEW_MESSAGE = 5022,
    IDC_SPAM = 5023,
    IDC_SEARCH_BUTTON = 5024,
    IDC_SEARCH_BOX = 5025,
    IDC_NEW_CAPTION = 5055,
    IDC_SPAM_CAPTION = 5056,
    IDC_SEARCH_LABEL = 5238,
  };

  CSmsdeskToolBar();
  ~CSmsdeskToolBar() override;

  // The height of the left background bitmap: the band's height.
  int GetBandHeight() { return m_left.GetSize().cy; }
  CHoverButtonString& NewButton() { return m_btnNew; }
  CHoverButtonString& SpamButton() { return m_btnSpam; }
  CHoverButtonString& SearchButton() { return m_btnSearch; }
  CPBEditControl& SearchBox() { return m_box; }
  CStaticEx& NewCaption() { return m_capNew; }
  CStaticEx& SpamCaption() { return m_capSpam; }
  int CaptionWidth(int i) const { return m_width[i]; }

 // Enter in the search box searches.
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  CContourBitmap m_left, m_tile, m_right;
  CHoverButtonString m_btnNew, m_btnSpam, m_btnSearch;
  CStaticEx m_capNew, m_capSpam, m_label;
  CPBEditControl m_box;
  CFont m_boxFont;
  LOGFONTW m_captionFont{};
  int m_width[2] = {};
};
