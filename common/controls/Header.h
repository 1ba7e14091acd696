// CHeader: the skinned title band across the top of a window.
#pragma once

#include <afxwin.h>

#include "drawing/ContourBitmap.h"

class AFX_EXT_CLASS CHeader : public CWnd {
  DECLARE_DYNAMIC(CHeader)
 public:
  CHeader();
  ~CHeader() override;

  void SetHeaderImageResource(UINT left, UINT middle, UINT right);
  void SetHeaderTitle(const WCHAR* title, int iconIndex = -1);
  void SetHeaderFont(LOGFONTW& lf);
  void SetHeaderTextColor(COLORREF color) { m_textColor = color; }
  void SetIconResource(UINT imageBitmap, UINT maskBitmap, UINT iconWidth, UINT iconHeight);
  void SetLeftAlign() { m_leftAlign = 1; }
  int GetRightHeaderHeight();

  // Where the last paint put the icon (-1 when none) and the title rectangle.
  int LastIconX() const { return m_lastIconX; }
  CRect LastTitleRect() const { return m_lastTitle; }

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  CContourBitmap m_middle, m_right, m_left;
  CString m_title;
  CFont m_font;
  COLORREF m_textColor = 0;
  CImageList m_icons;
  int m_iconIndex = -1;
  int m_leftAlign = 0;
  UINT m_iconWidth = 0, m_iconHeight = 0;
  int m_lastIconX = -1;
  CRect m_lastTitle;
};
