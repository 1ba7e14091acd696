// The UI toolkit's pop-up control: a small window near the task bar (or at a
// given place) made of items, each a rectangle with a background, a text, an
// icon or a button, that fades in, stays for a while, fades out and tells
// its parent about clicks, its state and its moves.
#pragma once

#include "../afxwin.h"

#include <memory>
#include <vector>

// The message the parent gets: wParam the notification, lParam its argument.
#define XTPWM_POPUPCONTROL_NOTIFY 0x274D
#define XTP_PCN_ITEMCLICK 1     // lParam: the CXTPPopupItem*
#define XTP_PCN_STATECHANGED 2  // lParam: the CXTPPopupControl*
#define XTP_PCN_POSCHANGED 3    // lParam: the CXTPPopupControl*

enum XTPPopupAnimation {
  xtpPopupAnimationNone = 0,
  xtpPopupAnimationFade = 1,
};

enum XTPPopupLocation {
  xtpPopupLocationNearTaskBar = 0,
  xtpPopupLocationCenter = 1,
};

enum XTPPopupState {
  xtpPopupStateClosed = 0,
  xtpPopupStateExpanding = 1,
  xtpPopupStateShow = 2,
  xtpPopupStateCollapsing = 3,
};

enum XTPPopupPaintTheme {
  xtpPopupThemeOffice2000 = 0,
  xtpPopupThemeCustom = 8,
};

class CXTPPopupControl;

class TAVAPI CXTPPopupItem {
 public:
  // A rectangle in the control; a background of clrBackground to clrBorder
  // (top to bottom) when they are given, with the caption drawn in it.
  explicit CXTPPopupItem(LPRECT rcItem = nullptr, LPCTSTR lpszCaption = nullptr, COLORREF clrBackground = (COLORREF)-1,
                         COLORREF clrBorder = (COLORREF)-1);
  virtual ~CXTPPopupItem();

  void SetID(int nID) { m_nID = nID; }
  int GetID() const { return m_nID; }
  void SetCaption(LPCTSTR lpszCaption) { m_strCaption = lpszCaption ? lpszCaption : _T(""); }
  CString GetCaption() const { return m_strCaption; }
  void SetTextColor(COLORREF clr) { m_clrText = clr; }
  COLORREF GetTextColor() const { return m_clrText; }
  // DrawText flags.
  void SetTextAlignment(UINT nFlags) { m_nAlign = nFlags; }
  UINT GetTextAlignment() const { return m_nAlign; }
  void SetBold(BOOL bBold) { m_bBold = bBold; }
  BOOL IsBold() const { return m_bBold; }
  // A button: clicks on it are reported; a button with an empty caption closes the control.
  void SetButton(BOOL bButton) { m_bButton = bButton; }
  BOOL IsButton() const { return m_bButton; }
  // The item draws the icon (owned by the caller) at its top left.
  void SetIcon(HICON hIcon) { m_hIcon = hIcon; }
  HICON GetIcon() const { return m_hIcon; }
  // States of a button image strip from a bitmap of the resource chain.
  void SetIcons(UINT nIDBitmap, COLORREF clrTransparent, int nStates);
  CRect GetRect() const { return m_rcItem; }
  void SetRect(const CRect& rc) { m_rcItem = rc; }
  // The item's height fitted to its text at its width (word-wrapped).
  void CalculateHeight();
  CXTPPopupControl* GetPopupControl() const { return m_pControl; }

  virtual void Draw(CDC* pDC);

 private:
  friend class CXTPPopupControl;
  CXTPPopupControl* m_pControl = nullptr;
  CRect m_rcItem;
  CString m_strCaption;
  COLORREF m_clrBackground;
  COLORREF m_clrBorder;
  COLORREF m_clrText = RGB(0, 0, 0);
  UINT m_nAlign = DT_LEFT | DT_TOP | DT_SINGLELINE;
  BOOL m_bBold = FALSE;
  BOOL m_bButton = FALSE;
  HICON m_hIcon = nullptr;
  HBITMAP m_hButtonBitmap = nullptr;
  int m_nButtonStates = 0;
  int m_nID = 0;
};

class TAVAPI CXTPPopupControl : public CWnd {
  DECLARE_DYNAMIC(CXTPPopupControl)
 public:
  static const UINT_PTR kAnimationTimer = 1;
  static const UINT_PTR kShowTimer = 2;

  CXTPPopupControl();
  ~CXTPPopupControl() override;

  // The control owns the items from here.
  CXTPPopupItem* AddItem(CXTPPopupItem* pItem);
  void RemoveAllItems();
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  CXTPPopupItem* GetItem(int nIndex) const;

  void SetTheme(int nTheme) { m_nTheme = nTheme; }
  void SetPopupAnimation(XTPPopupAnimation animation) { m_animation = animation; }
  // How long the control stays once shown (0: until closed), and how long a fade takes.
  void SetShowDelay(UINT nMs) { m_nShowDelay = nMs; }
  void SetAnimateDelay(UINT nMs) { m_nAnimateDelay = nMs; }
  // The opacity once faded in (255 opaque).
  void SetTransparency(BYTE alpha) { m_nTransparency = alpha; }
  BYTE GetTransparency() const { return m_nTransparency; }
  void SetPopupSize(CSize size) { m_size = size; }
  CSize GetPopupSize() const { return m_size; }
  void SetPopupLocation(XTPPopupLocation location) { m_location = location; }
  // The bottom-right corner; (-1, -1) lets the location decide.
  void SetPopupPos(CPoint pt) { m_ptPopup = pt; }
  CPoint GetPopupPos() const { return m_ptPopup; }
  XTPPopupState GetPopupState() const { return m_state; }
  BYTE GetCurrentAlpha() const { return m_nAlpha; }

  // Shows the control (parent gets its notifications); FALSE when it cannot.
  BOOL Show(CWnd* pParent);
  // Fades out (or closes at once without animation).
  void Hide();
  // Closes at once.
  void Close();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void SetState(XTPPopupState state);
  void Notify(WPARAM code, LPARAM arg);
  void Paint(CDC* pDC);
  void Step();

  std::vector<std::unique_ptr<CXTPPopupItem>> m_items;
  CWnd* m_pParent = nullptr;
  int m_nTheme = xtpPopupThemeOffice2000;
  XTPPopupAnimation m_animation = xtpPopupAnimationFade;
  UINT m_nShowDelay = 5000;
  UINT m_nAnimateDelay = 500;
  BYTE m_nTransparency = 255;
  BYTE m_nAlpha = 0;
  CSize m_size{170, 130};
  XTPPopupLocation m_location = xtpPopupLocationNearTaskBar;
  CPoint m_ptPopup{-1, -1};
  XTPPopupState m_state = xtpPopupStateClosed;
  DWORD m_dwStepStart = 0;
  CXTPPopupItem* m_pPressed = nullptr;
};
