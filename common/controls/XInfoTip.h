// CXInfoTip: a small pop-up tip with an optional icon, shown after the mouse
// has rested over a registered window and hidden when it moves on.
#pragma once

#include <afxwin.h>
#include <afxtempl.h>

class AFX_EXT_CLASS CXInfoTip : public CWnd {
  DECLARE_DYNAMIC(CXInfoTip)
 public:
  struct TipToolInfo {
    CString szText;
    HICON hIcon = nullptr;
  };

  // Window timers: the rest before showing, and the poll that hides the tip
  // once the cursor has left the anchor.
  static const UINT_PTR timerShow = 100;
  static const UINT_PTR timerHide = 101;
  static const UINT kHidePoll = 500;

  CXInfoTip();
  ~CXInfoTip() override;

  BOOL Create(CWnd* parent);
  BOOL AddTool(CWnd* window, LPCTSTR text, HICON icon = nullptr);
  void UpdateTipText(LPCTSTR text, CWnd* window, HICON icon = nullptr);
  void RemoveTool(CWnd* window);
  void Show(CString text, CPoint* point = nullptr, CWnd* target = nullptr);
  void Hide();
  void SetIcon(HICON icon);
  void SetShowDelay(int delay) { m_nShowDelay = delay; }
  // The font is the caller's: it must outlive the tip's use of it.
  void SetFont(CFont* font);
  void SetExtendStyle(int balloon) { m_nBalloonStyle = balloon; }
  // Mouse messages of the registered windows: the window under the cursor
  // (RelayEvent) or the message's own window (RelayEvent2) decides.
  void RelayEvent(MSG* msg);
  void RelayEvent2(MSG* msg);

 protected:
  BOOL GetWindowRegion(CDC* dc, HRGN* region, CSize* size = nullptr);
  void Relay(MSG* msg, bool ownWindow);

  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 protected:
  CString m_szClass;
  int m_nShowDelay = 500;
  CPoint m_ptOrigin{0, 0};
  CString m_szText;
  UINT_PTR m_nTimer = 0;
  HICON m_hIcon = nullptr;
  int m_nIconWidth = 0;
  int m_nIconHeight = 0;
  CFont m_fontTahoma;
  CFont* m_pFont = nullptr;  // the font painted with: the own one or the caller's
  int m_nBalloonStyle = 0;
  CMap<HWND, HWND, TipToolInfo, TipToolInfo&> m_ToolMap;
  // The target is kept by handle: a window object from FromHandle may be a
  // temporary one that is gone by the time the show timer fires.
  HWND m_hTarget = nullptr;
};
