// Keeps the children of a resizable window in proportion as it changes size.
#pragma once

#include <afxwin.h>

struct CRPItemState {
  HWND hwnd = nullptr;
  int rLeft = 0, rTop = 0, rWidth = 0, rHeight = 0;  // remainders, in part units
  int pLeft = 0, pTop = 0, pWidth = 0, pHeight = 0;  // parts
};

class CResizeArray : public CArray<CRPItemState, const CRPItemState&> {};

struct CResizeInfo {
  int id;  // 0 or less ends a table
  int left, top, width, height;
};

class AFX_EXT_CLASS CResizeCtrl {
 public:
  CResizeCtrl();
  CResizeCtrl(HWND hwnd, BOOL enable = TRUE, int maxPart = 100);
  CResizeCtrl(CWnd* wnd, BOOL enable = TRUE, int maxPart = 100);
  CResizeCtrl(const CResizeCtrl& other);
  CResizeCtrl& operator=(const CResizeCtrl& other);
  virtual ~CResizeCtrl();

  BOOL Create(HWND hwnd, BOOL enable = TRUE, int maxPart = 100);
  BOOL Create(CWnd* wnd, BOOL enable = TRUE, int maxPart = 100);

  BOOL Add(HWND hwnd, int left, int top, int width, int height);
  BOOL Add(CWnd* wnd, int left, int top, int width, int height);
  BOOL Add(int id, int left, int top, int width, int height);
  BOOL Add(const CResizeInfo* table);
  BOOL Remove(HWND hwnd);
  BOOL Remove(CWnd* wnd);
  BOOL Remove(int id);

  BOOL SetEnabled(BOOL enable);
  BOOL GetEnabled() const { return m_enabled; }
  BOOL SetGripEnabled(BOOL enable);
  BOOL GetGripEnabled() const { return m_gripEnabled; }
  void SetMinimumTrackingSize(CSize size);
  void SetMinimumTrackingSize();
  CSize GetMinimumTrackingSize() const { return CSize(m_minTrackWidth, m_minTrackHeight); }
  void SetMaximumTrackingSize(CSize size);
  CSize GetMaximumTrackingSize() const { return CSize(m_maxTrackWidth, m_maxTrackHeight); }
  BOOL GetWindowRect(RECT* rect) const;

 private:
  static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  BOOL ProcessMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
  void Resize(int cx, int cy);
  void ChangeStyle(BOOL addSizingBorder);
  static void CalcValue(int part, int delta, int maxPart, int& value, int& remainder, bool clampAtZero);
  void GetGripRect(RECT& rect, BOOL invalidate);
  void CopyFrom(const CResizeCtrl& other);

  BOOL m_hadSizingBorder = FALSE;
  WNDPROC m_prevWndProc = nullptr;
  BOOL m_enabled = FALSE;
  int m_maxPart = 100;
  HWND m_hwnd = nullptr;
  int m_lastWidth = 0, m_lastHeight = 0;
  CResizeArray* m_items = nullptr;
  int m_maxTrackWidth = -1, m_maxTrackHeight = -1;
  int m_minTrackWidth = -1, m_minTrackHeight = -1;
  BOOL m_inResize = FALSE;
  int m_hitCode = 0;
  int m_dragX = 0, m_dragY = 0;
  BOOL m_inMove = FALSE;
  RECT m_gripRect{};
  BOOL m_gripEnabled = FALSE;
  RECT m_windowRect{};
};
