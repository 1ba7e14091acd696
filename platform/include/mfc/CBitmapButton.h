// CBitmapButton: an owner-drawn push button showing one of up to four
// bitmaps (up, down, focused, disabled).
#pragma once

#include "controls.h"
#include "gdi.h"

class TAVAPI CBitmapButton : public CButton {
  DECLARE_DYNAMIC(CBitmapButton)
 public:
  CBitmapButton() = default;
  BOOL LoadBitmaps(LPCTSTR up, LPCTSTR down = nullptr, LPCTSTR focus = nullptr, LPCTSTR disabled = nullptr);
  BOOL LoadBitmaps(UINT up, UINT down = 0, UINT focus = 0, UINT disabled = 0);
  // Resizes the button to the up bitmap.
  void SizeToContent();
  void DrawItem(LPDRAWITEMSTRUCT dis) override;

 protected:
  CBitmap m_bitmap, m_bitmapSel, m_bitmapFocus, m_bitmapDisabled;
};
