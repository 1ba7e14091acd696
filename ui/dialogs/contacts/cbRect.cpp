/*
 * A rectangle that caches its corner points for drawing. Each setter here ends in Rebuild, while
 * changing the inherited edges directly leaves the corners as they were.
 */
#include "cbRect.h"

cbRect::cbRect() : CRect(0, 0, 0, 0) { Rebuild(); }

cbRect::cbRect(int l, int t, int r, int b) : CRect(l, t, r, b) { Rebuild(); }

cbRect::~cbRect() = default;

void cbRect::SetRect(int l, int t, int r, int b) {
  CRect::SetRect(l, t, r, b);
  Rebuild();
}

void cbRect::SetSize(int w, int h) {
  right = left + w;
  bottom = top + h;
  Rebuild();
}

void cbRect::Rebuild() {
  m_ptTopLeft = CPoint(left, top);
  m_ptTopRight = CPoint(right, top);
  m_ptBottomRight = CPoint(right, bottom);
  m_ptBottomLeft = CPoint(left, bottom);
}

void cbRect::DrawOutline(CDC* pDC, int x, int y) {
  if (!pDC || IsRectEmpty()) return;
  CPen pen;
  pen.CreatePen(PS_SOLID, 1, RGB(0x7F, 0x7F, 0x7F));
  CPen* old = pDC->SelectObject(&pen);
  // The first corner is repeated to close the outline; a 100x80 frame from the origin, drawn at
  // (10, 5), reaches (110, 85).
  const CPoint corners[] = {m_ptTopLeft, m_ptTopRight, m_ptBottomRight, m_ptBottomLeft, m_ptTopLeft};
  pDC->MoveTo(corners[0].x + x, corners[0].y + y);
  for (int i = 1; i < 5; ++i) pDC->LineTo(corners[i].x + x, corners[i].y + y);
  // The pen must be deselected before its destructor deletes it.
  pDC->SelectObject(old);
}
