// CMemDCEx: the double-buffer DC compiled into every library that paints.
// Like CMemNewDC, but the buffer always starts with the target's background
// colour, and on a right-to-left target the rectangle is used as it is.
#pragma once

#include <afxwin.h>

class CMemDCEx : public CDC {
 public:
  explicit CMemDCEx(CDC* pDC, const CRect* pRect = nullptr) : m_pDC(pDC) {
    if (!pDC) return;
    m_bMemDC = !pDC->IsPrinting();
    if (pRect) m_rect = *pRect;
    else pDC->GetClipBox(&m_rect);
    if (m_bMemDC) {
      bool rtl = (pDC->GetLayout() & LAYOUT_RTL) != 0;
      CreateCompatibleDC(pDC);
      if (!rtl) pDC->LPtoDP(&m_rect);
      m_bitmap.CreateCompatibleBitmap(pDC, m_rect.Width(), m_rect.Height());
      m_oldBitmap = SelectObject(&m_bitmap);
      SetMapMode(pDC->GetMapMode());
      SetWindowExt(pDC->GetWindowExt());
      SetViewportExt(pDC->GetViewportExt());
      if (!rtl) pDC->DPtoLP(&m_rect);
      SetWindowOrg(m_rect.left, m_rect.top);
    } else {
      m_bPrinting = pDC->m_bPrinting;
      m_hDC = pDC->m_hDC;
      m_hAttribDC = pDC->m_hAttribDC;
    }
    FillSolidRect(m_rect, pDC->GetBkColor());
  }

  ~CMemDCEx() override {
    if (!m_pDC) return;
    if (m_bMemDC) {
      m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top,
                    SRCCOPY);
      SelectObject(m_oldBitmap);
    } else {
      m_hDC = m_hAttribDC = nullptr;
    }
  }

 private:
  CBitmap m_bitmap;
  CBitmap* m_oldBitmap = nullptr;
  CDC* m_pDC = nullptr;
  CRect m_rect;
  BOOL m_bMemDC = FALSE;
};
