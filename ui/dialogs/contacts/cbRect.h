// cbRect: the photo editor's crop frame, a rectangle with its four corner
// points kept in step, drawn as a thin grey outline.
#pragma once

#include <afxwin.h>

class AFX_EXT_CLASS cbRect : public CRect {
 public:
  cbRect();
  cbRect(int l, int t, int r, int b);
  virtual ~cbRect();

  void SetRect(int l, int t, int r, int b);
  // Keeps the top-left corner.
  void SetSize(int w, int h);
  // The outline moved by (x, y); an empty frame draws nothing.
  void DrawOutline(CDC* pDC, int x, int y);

  CPoint m_ptTopLeft, m_ptTopRight, m_ptBottomRight, m_ptBottomLeft;

 private:
  void Rebuild();
};
