// CXTFlatHeaderCtrlEx: the skinned column header of the system's lists.
#pragma once

#include <toolkit/HeaderCtrl.h>

#include "drawing/ContourBitmap.h"

class AFX_EXT_CLASS CXTFlatHeaderCtrlEx : public CXTFlatHeaderCtrl {
  DECLARE_DYNAMIC(CXTFlatHeaderCtrlEx)
 public:
  CXTFlatHeaderCtrlEx();
  ~CXTFlatHeaderCtrlEx() override;

  // Where the last paint put each column's text (by column index).
  CRect LastTextRect(int col) const;

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  void DrawItemBackground(DRAWITEMSTRUCT* dis);
  void DrawItemText(DRAWITEMSTRUCT* dis);
  void DrawItemSortArrow(DRAWITEMSTRUCT* dis, int ascending);

  CFont m_font;
  int m_arrowMargin = 10;
  int m_textInset = 6;
  int m_textTop = 0;
  int m_arrowWidth = 8;
  int m_arrowHeight = 7;
  COLORREF m_textColor = RGB(88, 101, 145);
  COLORREF m_shadow, m_light;
  CContourBitmap m_tile;
  std::map<int, CRect> m_lastText;
};
