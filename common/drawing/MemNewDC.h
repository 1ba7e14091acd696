// CMemNewDC: a memory DC over a rectangle of a target DC for flicker-free
// painting; everything drawn into it reaches the target when it goes. On a
// printing DC it draws on the target directly.
#pragma once

#include <afxwin.h>

class AFX_EXT_CLASS CMemNewDC : public CDC {
 public:
  // pRect in the target's logical units; null takes the target's clip box.
  // With bCopyFirst the buffer starts with the target's pixels, otherwise
  // with the target's background colour.
  CMemNewDC(CDC* pDC, const CRect* pRect = nullptr, int bCopyFirst = FALSE);
  ~CMemNewDC() override;

  CMemNewDC* operator->() { return this; }
  operator CMemNewDC*() { return this; }

 private:
  CBitmap m_bitmap;
  CBitmap* m_oldBitmap = nullptr;
  CDC* m_pDC = nullptr;
  CRect m_rect;
  BOOL m_bMemDC = FALSE;
};
