// Rows of coloured text runs: CColorString, CMultiColorStatic and the
// scrolling CBannerStatic.
#pragma once

#include <afxcmn.h>

#include <vector>

#include "drawing/ContourBitmap.h"

class AFX_EXT_CLASS CColorString {
 public:
  CColorString();
  CColorString(const CColorString& other);
  CColorString(const WCHAR* text, const DWORD& colorAndStyle, const DWORD& backColor);
  CColorString(const CString& text, const DWORD& colorAndStyle, const DWORD& backColor);
  CColorString& operator=(const CColorString& other);
  ~CColorString();

  void SetStyle(const DWORD& style) { m_style = style; }
  DWORD GetStyle() const { return m_style; }
  void SetColor(const DWORD& color) { m_style = (m_style & 0xFF000000u) | (color & 0x00FFFFFFu); }
  DWORD GetColor() const { return m_style & 0x00FFFFFFu; }
  void SetBold(const int& on) { SetBit(24, on); }
  int GetBold() const { return (m_style >> 24) & 1; }
  void SetItalic(const int& on) { SetBit(25, on); }
  int GetItalic() const { return (m_style >> 25) & 1; }
  void SetUnderlined(const int& on) { SetBit(26, on); }
  int GetUnderlined() const { return (m_style >> 26) & 1; }
  void SetBackColor(const DWORD& color);
  DWORD GetBackColor() const { return m_back; }

  CString m_text;

 private:
  void SetBit(int bit, int on) { m_style = on ? (m_style | (1u << bit)) : (m_style & ~(1u << bit)); }
  DWORD m_style = 0;
  DWORD m_back = 0;
};

class AFX_EXT_CLASS CMultiColorStatic : public CStatic {
  DECLARE_DYNAMIC(CMultiColorStatic)
 public:
  CMultiColorStatic();
  ~CMultiColorStatic() override;

  void PreSubclassWindow() override;
  virtual int SetString(const int& index, const CColorString& run);
  virtual CColorString GetString(const int& index);
  virtual int AddString(const WCHAR* text, const DWORD& colorAndStyle, const DWORD& backColor);
  virtual int AddString(const CColorString& run);
  virtual int RemoveString(const int& index);
  virtual void RemoveAllStrings();

  int GetNumStrings() const { return (int)m_runs.size(); }
  void SetBackColor(const COLORREF& color);
  COLORREF GetBackColor() const { return m_backColor; }
  void SetWindowTextW(const WCHAR* text);
  void GetWindowTextW(CString& text);
  int GetWindowTextW(WCHAR* buffer, int maxCount);
  void SetAutoSize(const bool& on) { m_autoSize = on; }
  bool GetAutoSize() const { return m_autoSize; }

 protected:
  void CalculateWindowText();
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 protected:
  void Repaint() {
    if (GetSafeHwnd()) Invalidate();
  }

  std::vector<CColorString*> m_runs;
  COLORREF m_backColor;
  CBrush m_backBrush;
  CFont m_font;
  CRect m_client;
  CString m_windowText;
  bool m_autoSize = true;
};

class AFX_EXT_CLASS CBannerStatic : public CMultiColorStatic {
  DECLARE_DYNAMIC(CBannerStatic)
 public:
  static const int MAXSPEED = 1000;
  static const int MAXSPEED_MODIFIER = 10000;
  static const int TIMERRESOLUTION = 100;
  static const int STEPHEIGHT = 250;
  static const UINT_PTR kBlinkTimer = 0x10000;

  using ItemClickProc = void (*)(HWND parent, int index, HWND banner);

  CBannerStatic();
  ~CBannerStatic() override;

  void PreSubclassWindow() override;
  void SetScrollSpeed(const int& speed);
  int GetScrollSpeed() const { return m_speed; }
  void SetWrapText(const int& wrap) { m_wrap = wrap; }
  int GetWrapText() const { return m_wrap; }
  void SetItemCursor(const UINT& resourceId);
  void SetItemClickProc(ItemClickProc proc) { m_clickProc = proc; }
  void SetBannerBlink(int on) { m_blink = on; }
  void LoadBitmapW(UINT resourceId);
  void RefreshBannerTextPosition();

 protected:
  void SetScrollDelay(UINT ms) { m_delay = ms; }
  UINT GetScrollDelay() const { return m_delay; }
  int GetScrollSize() const { return m_speed <= 0 ? 1 : -1; }
  void CalculateScrollParameters();
  int FindStringFromPoint(CPoint point);
  LPARAM MakeParentPoint(CPoint point);
  void ScrollBanner();
  static void CALLBACK TimerProc(UINT id, UINT msg, DWORD_PTR user, DWORD_PTR, DWORD_PTR);

  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnPaint();
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnDestroy();
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 protected:
  void StartTimer();
  void StopTimer();

  int m_speed = 0;
  int m_wrap = 1;
  UINT m_timerId = 0;
  int m_position = 0;
  int m_totalWidth = 0;
  UINT m_delay = 100;
  std::vector<int> m_starts;
  HCURSOR m_itemCursor = nullptr, m_defaultCursor = nullptr;
  bool m_ownItemCursor = false;
  CPoint m_mouse{0, 0};
  int m_blink = 0;
  ItemClickProc m_clickProc = nullptr;
  int m_bitmapMode = 0;
  CContourBitmap m_bitmap;
};
