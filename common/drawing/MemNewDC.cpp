#include "drawing/MemNewDC.h"

CMemNewDC::CMemNewDC(CDC* pDC, const CRect* pRect, int bCopyFirst) : m_pDC(pDC) {
  if (!pDC) return;
  m_bMemDC = !pDC->IsPrinting();
  if (pRect) m_rect = *pRect;
  else pDC->GetClipBox(&m_rect);
  if (m_bMemDC) {
    CreateCompatibleDC(pDC);
    pDC->LPtoDP(&m_rect);
    m_bitmap.CreateCompatibleBitmap(pDC, m_rect.Width(), m_rect.Height());
    m_oldBitmap = SelectObject(&m_bitmap);
    SetMapMode(pDC->GetMapMode());
    SetWindowExt(pDC->GetWindowExt());
    SetViewportExt(pDC->GetViewportExt());
    pDC->DPtoLP(&m_rect);
    SetWindowOrg(m_rect.left, m_rect.top);
  } else {
    m_bPrinting = pDC->m_bPrinting;
    m_hDC = pDC->m_hDC;
    m_hAttribDC = pDC->m_hAttribDC;
  }
  if (bCopyFirst) BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), pDC, m_rect.left, m_rect.top,
                         SRCCOPY);
  else FillSolidRect(m_rect, pDC->GetBkColor());
}

CMemNewDC::~CMemNewDC() {
  if (!m_pDC) return;
  if (m_bMemDC) {
    m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top, SRCCOPY);
    SelectObject(m_oldBitmap);
  } else {
    // The target's handles are only borrowed.
    m_hDC = m_hAttribDC = nullptr;
  }
}
