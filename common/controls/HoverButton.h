// Skinned push buttons drawn from a strip of state images, and the button
// that plays an animated GIF while the mouse is away from it.
#pragma once

#include <afxcmn.h>
#include <afxext.h>

#include "drawing/ContourBitmap.h"
#include "drawing/GdiAni.h"

#include "MessageTable.h"

enum enBtnStatus { BTN_NORMAL = 0, BTN_HOVER = 1, BTN_PRESSED = 2, BTN_DISABLED = 3 };

// The interface fonts of the buttons: normal and bold at the language's height.
void HoverButtonFonts(CFont& normal, CFont& bold);

class AFX_EXT_CLASS CHoverButtonString : public CBitmapButton {
  DECLARE_DYNAMIC(CHoverButtonString)
 public:
  CHoverButtonString();
  ~CHoverButtonString() override;

  BOOL LoadBitmapW(UINT resourceId, COLORREF transparent = RGB(255, 0, 255));
  void DisableModeCanBeDescribed() { m_disabledImage = 1; }
  void SetMainTitle(const WCHAR* title);
  void SetMainTitleEx();
  void GetMainTitle(CString& title) const { title = m_title; }
  void SetTextColor(COLORREF color) { m_textColor = color; }
  void SetHighListTextColor(COLORREF color) { m_highColor = color; }
  void SetLeftAlignText(UINT offset) {
    m_leftAlign = 1;
    m_leftOffset = (int)offset;
  }
  void SetMaxWidth(int width) { m_maxWidth = width; }
  void SetToolTipText(CString text, int activate = TRUE);
  void SetToolTipText(CString* text, int activate = TRUE);
  void SetCheckState(int hovered);
  void Select(int selected);
  CSize GetButtonSize() const { return CSize(m_width, m_height); }
  void GetCursorPosLBtnDown(CPoint* point);
  int SetBtnCursor(int resourceId = 0, int repaint = TRUE);

  BOOL PreTranslateMessage(MSG* msg) override;
  void DrawItem(LPDRAWITEMSTRUCT dis) override;

  // For tests and callers that read the state.
  int IsHovered() const { return m_hovered; }
  CToolTipCtrl& ToolTip() { return m_toolTip; }

 protected:
  void InitToolTip();
  void ActivateTooltip(int activate);

  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnMouseHover(UINT flags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnSetFocus(CWnd* old);
  afx_msg void OnKillFocus(CWnd* next);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void CalcSize();
  void DrawButton(CDC* dc, CRect rect, enBtnStatus image);

  int m_hovered = 0;
  int m_width = 0, m_height = 0;
  CContourBitmap m_strip;
  int m_tracking = 0;
  HCURSOR m_cursor = nullptr;
  bool m_ownCursor = false;
  CString m_title;
  CFont m_font, m_boldFont;
  COLORREF m_textColor = RGB(81, 81, 81);
  COLORREF m_highColor = RGB(81, 81, 81);
  COLORREF m_transparent = RGB(255, 0, 255);
  COLORREF m_disabledColor = RGB(195, 195, 195);
  int m_selected = 0;
  int m_disabledImage = 0;
  int m_leftAlign = 0;
  int m_leftOffset = 0;
  CPoint m_pressPoint{0, 0};
  int m_imageCount = 4;
  int m_maxWidth = -1;
  CToolTipCtrl m_toolTip;
};

class AFX_EXT_CLASS CHoverButtonToggle : public CBitmapButton {
  DECLARE_DYNAMIC(CHoverButtonToggle)
 public:
  CHoverButtonToggle();
  ~CHoverButtonToggle() override;

  BOOL LoadBitmapW(UINT resourceId, COLORREF transparent = RGB(255, 0, 255));
  void SetMainTitle(const WCHAR* title) { m_title = title; }
  void SetTextColor(COLORREF color) { m_textColor = color; }
  void SetHighListTextColor(COLORREF color) { m_highColor = color; }
  void SetLeftAlignText(UINT offset) {
    m_leftAlign = 1;
    m_leftOffset = (int)offset;
  }
  void SetMaxWidth(int width) { m_maxWidth = width; }
  void SetToolTipText(CString text, int activate = TRUE);
  void SetToolTipText(CString* text, int activate = TRUE);
  void SetToolTipText(int stringId, int activate = TRUE);
  void SetToggle();
  void SetChecked(int checked);
  int GetToggleStatus() const { return m_toggled; }
  void SetTransMode(int on) { m_transMode = on; }
  CSize GetButtonSize() const { return CSize(m_width, m_height); }
  int SetBtnCursor(int resourceId = 0, int repaint = TRUE);

  BOOL PreTranslateMessage(MSG* msg) override;
  void DrawItem(LPDRAWITEMSTRUCT dis) override;

  int IsHovered() const { return m_hovered; }

 protected:
  void InitToolTip();
  void ActivateTooltip(int activate);

  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnMouseHover(UINT flags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnSetFocus(CWnd* old);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  void CalcSize();
  void DrawButton(CDC* dc, CRect rect, enBtnStatus image);

  int m_hovered = 0;
  int m_width = 0, m_height = 0;
  CContourBitmap m_strip;
  int m_tracking = 0;
  HCURSOR m_cursor = nullptr;
  bool m_ownCursor = false;
  CString m_title;
  CFont m_font, m_boldFont;
  COLORREF m_textColor = RGB(81, 81, 81);
  COLORREF m_highColor = RGB(81, 81, 81);
  COLORREF m_transparent = RGB(255, 0, 255);
  int m_leftAlign = 0;
  int m_leftOffset = 0;
  int m_imageCount = 3;
  int m_maxWidth = -1;
  CToolTipCtrl m_toolTip;
  int m_toggled = 0;
  int m_transMode = 0;
  CBitmap m_background;
};

// Shows the animation of its status while the mouse is away, and the hover or
// pressed image of its state bitmap while the mouse is over it; connecting
// and disconnecting animate whatever the mouse does.
class AFX_EXT_CLASS CHoverButtonWIthANIGif : public CBitmapButton {
  DECLARE_DYNAMIC(CHoverButtonWIthANIGif)
 public:
  // Frame timer and the timer that confirms an early mouse-leave.
  static const UINT_PTR kAnimationTimer = 39302;
  static const UINT_PTR kLeaveTimer = 39303;

  CHoverButtonWIthANIGif();
  ~CHoverButtonWIthANIGif() override;

  BOOL PreTranslateMessage(MSG* msg) override;
  // Creates the button and loads the five status animations.
  BOOL Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
  void DrawItem(LPDRAWITEMSTRUCT dis) override;

  BOOL LoadBitmapW(UINT resourceId);
  // Status 0 idle, 1 connecting, 2 connected, 3 disconnecting, 4 unavailable;
  // any other has no animation.
  void ChangeAnimatedGIFIcon(UINT status);
  void UpdateAnimatedGIFIcon();
  void SetButtonStatus(int enabled);
  UINT GetButtonStatus() const { return m_status; }
  void SetCheckState(int hovered);
  CSize GetButtonSize() const { return CSize(m_imageWidth, m_imageHeight); }
  void SetToolTipText(CString text, int activate = TRUE);
  void SetToolTipText(CString* text, int activate = TRUE);
  int SetBtnCursor(int resourceId = 0, int repaint = TRUE);

  // For tests and callers that read the state.
  int IsHovered() const { return m_hovered; }
  int IsAnimating() const { return m_animating; }
  CGdiAni* GetCurrentAnimation() const { return m_current; }
  CToolTipCtrl& ToolTip() { return m_toolTip; }

 protected:
  void InitToolTip();
  void ActivateTooltip(int activate);

  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnMouseHover(UINT flags, CPoint point);
  afx_msg void OnSetFocus(CWnd* old);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  void UpdateAnimateMode();
  void RestartAnimation();
  void Leave();
  bool CursorInside();
  bool StableStatus() const { return m_status == 0 || m_status == 2 || m_status == 4; }

  CToolTipCtrl m_toolTip;
  int m_hovered = 0;
  int m_imageWidth = 0, m_imageHeight = 0;
  CContourBitmap m_states;
  int m_tracking = 0;
  HCURSOR m_cursor = nullptr;
  bool m_ownCursor = false;
  CGdiAni m_animations[5];
  CGdiAni* m_current = nullptr;
  int m_animating = 1;
  UINT m_status = 11293;
  int m_enabled = 1;
};
