// CBitmapSliderEx: a bitmap slider whose channel is built from a left, a
// middle and a right piece for any length, and whose thumb comes from one
// strip of images.
#pragma once

#include "controls/BitmapSlider.h"

class AFX_EXT_CLASS CBitmapSliderEx : public CBitmapSlider {
  DECLARE_DYNAMIC(CBitmapSliderEx)
 public:
  CBitmapSliderEx();
  ~CBitmapSliderEx() override;

  // With bHorizontal the slider takes the left piece's height, else its
  // width; the channel itself is built at the next size.
  BOOL SetBitmapChannelEx(UINT nLeftID, UINT nMiddleID, UINT nRightID, BOOL bHorizontal = TRUE);
  // A strip of three images of one width: normal, dragged, unused.
  BOOL SetBitmapThumbEx(UINT nThumbID);
  void SetResize(int nWidth);
  CSize GetSliderSize() const { return CSize(m_nWidth, m_nHeight); }

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 protected:

  void BuildChannel();

  CBitmap m_bmLeft;
  CBitmap m_bmMiddle;
  CBitmap m_bmRight;
  BOOL m_bResizable = FALSE;
};
