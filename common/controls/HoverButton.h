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

// What the three hover buttons share: the hover-and-leave tracking of the
// mouse, the tool tip, the button's own cursor and the strip of state images
// side by side.
class AFX_EXT_CLASS CHoverButtonBase : public CBitmapButton {
  DECLARE_DYNAMIC(CHoverButtonBase)
 public:
  ~CHoverButtonBase() override;

  // Id 0 leaves no cursor of its own (the default cursor) and returns 1;
  // otherwise loads the cursor resource and returns 0 when it did not load.
  int SetBtnCursor(int resourceId = 0, int repaint = TRUE);
  // Creates the tool tip when needed and relays every message to it.
  BOOL PreTranslateMessage(MSG* msg) override;

  // For tests and callers that read the state.
  int IsHovered() const { return m_hovered; }
  CToolTipCtrl& ToolTip() { return m_toolTip; }

 protected:
  CHoverButtonBase() = default;

  void InitToolTip();
  void ActivateTooltip(int activate);
  // Sets the text of tool 1 over the client rectangle (added when the tool
  // tip has none yet) and activates or deactivates the tool tip.
  void ShowToolTip(const CString& text, int activate);
  // hovered := the value, tracking := 0, repaint with erase.
  void SetHoverState(int hovered);
  void UseArrowCursor();

  // Replaces the strip by a bitmap resource of count images.
  void LoadStrip(UINT resourceId, int count);
  // One image of the strip at the top-left of a W x H button: stretched
  // when wide enough, else a three-slice whose middle is one column
  // stretched; leftExtra widens the left slice.
  void PaintStrip(CDC* dc, int image, int W, int H, int leftExtra = 0);

  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnMouseHover(UINT flags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnSetFocus(CWnd* old);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 protected:
  int m_hovered = 0;
  int m_tracking = 0;
  HCURSOR m_cursor = nullptr;
  bool m_ownCursor = false;
  CContourBitmap m_strip;
  int m_imageCount = 3;
  COLORREF m_transparent = RGB(255, 0, 255);
  CToolTipCtrl m_toolTip;
};

// What the two titled buttons share on top: the title with its fonts and
// colours, the size computed from the strip and the title, and the title's
// drawing.
class AFX_EXT_CLASS CHoverTitleButton : public CHoverButtonBase {
  DECLARE_DYNAMIC(CHoverTitleButton)
 public:
  void SetTextColor(COLORREF color) { m_textColor = color; }
  void SetHighListTextColor(COLORREF color) { m_highColor = color; }
  void SetLeftAlignText(UINT offset) {
    m_leftAlign = 1;
    m_leftOffset = (int)offset;
  }
  void SetMaxWidth(int width) { m_maxWidth = width; }
  // An empty text (or a null pointer) does nothing.
  void SetToolTipText(CString text, int activate = TRUE);
  void SetToolTipText(CString* text, int activate = TRUE);
  CSize GetButtonSize() const { return CSize(m_width, m_height); }

 protected:
  CHoverTitleButton();

  // Loads the strip of count images and sizes the button to one image, or
  // to the title (plus titleExtra) and 10 pixels, at most the maximum width;
  // a title cut by the maximum width becomes the tool tip.
  void LoadSizedStrip(UINT resourceId, COLORREF transparent, int count, int titleExtra);
  // Pressed and hovered looks: bold in the normal colour when the highlight
  // colour is 0xFFFFFFFF, else the normal font in the highlight colour.
  CFont* HighFont() { return m_highColor == 0xFFFFFFFF ? &m_boldFont : &m_font; }
  COLORREF HighColor() const { return m_highColor == 0xFFFFFFFF ? m_textColor : m_highColor; }
  // What one state of the button shows.
  struct Look {
    enBtnStatus image;
    CFont* font;
    COLORREF color;
  };
  // Draws the item through a memory DC over the client rectangle: the
  // background bitmap at (0, 0) when one is given, the look's strip image,
  // then the title in the item rectangle narrowed by textInset on each side.
  void DrawLook(LPDRAWITEMSTRUCT dis, const Look& look, int textInset, CBitmap* background = nullptr);
  // One strip image over the button (a left-aligned title of the toggle
  // button widens the left slice).
  void DrawButton(CDC* dc, CRect rect, enBtnStatus image);
  // The title in one line, vertically centred, centred or from the left
  // offset; Greek texts also get an end ellipsis.
  void DrawTitle(CDC* dc, CRect rect, CFont* font, COLORREF color);

  bool m_leftSliceFollowsTitle = false;

  int m_width = 0, m_height = 0;
  CString m_title;
  CFont m_font, m_boldFont;
  COLORREF m_textColor = RGB(81, 81, 81);
  COLORREF m_highColor = RGB(81, 81, 81);
  int m_leftAlign = 0;
  int m_leftOffset = 0;
  int m_maxWidth = -1;
};

class AFX_EXT_CLASS CHoverButtonString : public CHoverTitleButton {
  DECLARE_DYNAMIC(CHoverButtonString)
 public:
  CHoverButtonString();
  ~CHoverButtonString() override;

  BOOL LoadBitmapW(UINT resourceId, COLORREF transparent = RGB(255, 0, 255));
  void DisableModeCanBeDescribed() { m_disabledImage = 1; }
  void SetMainTitle(const WCHAR* title);
  void SetMainTitleEx();
  void GetMainTitle(CString& title) const { title = m_title; }
  void SetCheckState(int hovered) { SetHoverState(hovered); }
  void Select(int selected);
  void GetCursorPosLBtnDown(CPoint* point);

  BOOL PreTranslateMessage(MSG* msg) override;
  void DrawItem(LPDRAWITEMSTRUCT dis) override;

 protected:
  afx_msg void OnMouseHover(UINT flags, CPoint point);
  afx_msg void OnKillFocus(CWnd* next);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  COLORREF m_disabledColor = RGB(195, 195, 195);
  int m_selected = 0;
  int m_disabledImage = 0;
  CPoint m_pressPoint{0, 0};
};

class AFX_EXT_CLASS CHoverButtonToggle : public CHoverTitleButton {
  DECLARE_DYNAMIC(CHoverButtonToggle)
 public:
  CHoverButtonToggle();
  ~CHoverButtonToggle() override;

  BOOL LoadBitmapW(UINT resourceId, COLORREF transparent = RGB(255, 0, 255));
  void SetMainTitle(const WCHAR* title) { m_title = title; }
  using CHoverTitleButton::SetToolTipText;
  void SetToolTipText(int stringId, int activate = TRUE);
  void SetToggle();
  void SetChecked(int checked);
  int GetToggleStatus() const { return m_toggled; }
  void SetTransMode(int on) { m_transMode = on; }

  BOOL PreTranslateMessage(MSG* msg) override;
  void DrawItem(LPDRAWITEMSTRUCT dis) override;

 private:
  int m_toggled = 0;
  int m_transMode = 0;
  CBitmap m_background;
};

// Shows the animation of its status while the mouse is away, and the hover or
// pressed image of its state bitmap while the mouse is over it; connecting
// and disconnecting animate whatever the mouse does.
class AFX_EXT_CLASS CHoverButtonWIthANIGif : public CHoverButtonBase {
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
  void SetCheckState(int hovered) { SetHoverState(hovered); }
  CSize GetButtonSize() const { return CSize(m_imageWidth, m_imageHeight); }
  // An empty text (or a null pointer) deactivates the tool tip.
  void SetToolTipText(CString text, int activate = TRUE);
  void SetToolTipText(CString* text, int activate = TRUE);

  // For tests and callers that read the state.
  int IsAnimating() const { return m_animating; }
  CGdiAni* GetCurrentAnimation() const { return m_current; }

 protected:
  afx_msg void OnMouseLeave();
  afx_msg void OnMouseHover(UINT flags, CPoint point);
  afx_msg void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  void UpdateAnimateMode();
  void RestartAnimation();
  void Leave();
  bool CursorInside();
  bool StableStatus() const { return m_status == 0 || m_status == 2 || m_status == 4; }

  int m_imageWidth = 0, m_imageHeight = 0;
  CGdiAni m_animations[5];
  CGdiAni* m_current = nullptr;
  int m_animating = 1;
  UINT m_status = 11293;
  int m_enabled = 1;
};
