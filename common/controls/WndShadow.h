// CWndShadow: a soft drop shadow behind a top-level window, drawn as a
// layered pop-up that follows its parent by subclassing the parent's window
// procedure.
#pragma once

#include <afxwin.h>

#include <map>

class AFX_EXT_CLASS CWndShadow {
 public:
  typedef BOOL(WINAPI* pfnUpdateLayeredWindow)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*,
                                               DWORD);
  typedef HRESULT(WINAPI* pfnDwmIsCompositionEnabled)(BOOL*);

  CWndShadow();
  CWndShadow(const CWndShadow& other) = default;
  CWndShadow& operator=(const CWndShadow& other) = default;
  // Gives the parent its own window procedure back and takes the shadow
  // away, so that a parent outliving this object never reaches it.
  virtual ~CWndShadow();

  // Once per process; false when already done or when layered windows are
  // not available. Create does nothing until it has succeeded.
  static bool Initialize(HINSTANCE hInstance);
  // Creates and shows the shadow of a top-level window. Again for the same
  // parent it only shows it again.
  void Create(HWND hParentWnd);

  bool SetSize(int NewSize = 0);            // -20..20
  bool SetSharpness(unsigned int NewSharpness = 5);  // 0..20
  bool SetDarkness(unsigned int NewDarkness = 200);  // 0..255
  bool SetPosition(int NewXOffset = 5, int NewYOffset = 5);  // each -20..20
  bool SetColor(COLORREF NewColor = 0);

 protected:
  enum ShadowStatus : BYTE {
    SS_ENABLED = 1,
    SS_VISABLE = 2,
    SS_PARENTVISIBLE = 4,
    SS_DISABLEDBYAERO = 8,
  };

  void Update(HWND hParent);
  void Show(HWND hParent);
  // Draws the shadow of hParent (window rectangle rcParent) into a bottom-up
  // 32-bpp picture of (width + 2 size) x (height + 2 size) pixels.
  void MakeShadow(UINT32* pShadBits, HWND hParent, RECT* rcParent);
  static LRESULT CALLBACK ParentProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  static DWORD PreMultiply(COLORREF cl, unsigned char nAlpha) {
    return (GetRValue(cl) * (DWORD)nAlpha / 255) << 16 | (GetGValue(cl) * (DWORD)nAlpha / 255) << 8 |
           (GetBValue(cl) * (DWORD)nAlpha / 255);
  }
  // The parent this object shadows now (null when none).
  HWND ShadowedParent() const;
  // Leaves the parent it shadows: its procedure back, the shadow window gone.
  void Release();

  HWND m_hWnd;
  WNDPROC m_OriParentProc;
  BYTE m_Status;
  unsigned char m_nDarkness;
  unsigned char m_nSharpness;
  signed char m_nSize;
  signed char m_nxOffset;
  signed char m_nyOffset;
  LPARAM m_WndSize;
  bool m_bUpdate;
  COLORREF m_Color;

  static pfnUpdateLayeredWindow s_UpdateLayeredWindow;
  static bool s_bHasDWM;
  static pfnDwmIsCompositionEnabled s_DwmIsCompositionEnabled;
  static HINSTANCE s_hInstance;
  // Never destroyed: shadows that outlive static destruction still find it.
  static std::map<HWND, CWndShadow*>& s_Shadowmap;
};
