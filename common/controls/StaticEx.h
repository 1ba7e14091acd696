// CStaticEx: an owner-painted label with its own colours, font, alignment,
// optional background bitmap, password mask and tooltip.
#pragma once

#include <afxcmn.h>

#include "drawing/ContourBitmap.h"

enum _ALIGN_POS {
  ALIGN_POS_LEFT = 0,
  ALIGN_POS_CENTER = 1,
  ALIGN_POS_RIGHT = 2,
  ALIGN_POS_MULTILINE = 3,
  ALIGN_POS_TOP = 4,
};

class AFX_EXT_CLASS CStaticEx : public CStatic {
  DECLARE_DYNAMIC(CStaticEx)
 public:
  CStaticEx();
  ~CStaticEx() override;

  void SetColor(COLORREF text, COLORREF background) {
    m_textColor = text;
    m_backColor = background;
  }
  void SetFont(LOGFONTW& lf);
  void SetBoldFont(int height);
  void SetString(CString text, _ALIGN_POS align = ALIGN_POS_LEFT);
  void GetString(CString& text) const { text = m_text; }
  void SetPasswordEnable(int on) { m_password = on; }
  void LoadBitmapW(UINT resourceId, COLORREF transparent = RGB(255, 0, 255));
  void LoadBitmapW(HBITMAP bitmap, COLORREF transparent = RGB(255, 0, 255));
  CSize GetSize();
  CSize GetTextPixelSize();
  void SetToolTipText(CString text, int activate = TRUE);

  BOOL PreTranslateMessage(MSG* msg) override;
  CToolTipCtrl& ToolTip() { return m_toolTip; }

 protected:
  void InitToolTip();
  void ActivateTooltip(int activate);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  void AfterBitmapLoaded(COLORREF transparent);

  COLORREF m_textColor = 0;
  COLORREF m_backColor = RGB(255, 255, 255);
  CString m_text;
  int m_password = 0;
  CContourBitmap m_bitmap;
  CFont m_font;
  COLORREF m_transparent = RGB(255, 0, 255);
  int m_noBitmap = 1;
  _ALIGN_POS m_align = ALIGN_POS_LEFT;
  CToolTipCtrl m_toolTip;
};

// The DrawText format of an alignment, -1 for none (no text is drawn).
int StaticExFormat(int align, bool bitmapMode);
