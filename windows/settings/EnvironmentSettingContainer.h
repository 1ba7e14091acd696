// CEnvironmentSettingContainer: the base of the settings window's pages. A
// page stores what it shows with SaveSettings and shows the stored settings
// again with LoadSettings; the board hands it the owner window (the main
// view) each time it shows it. The helpers below build the controls that
// every page shares: the page font, grey labels and the bullet.
#pragma once

#include <afxwin.h>

#include "controls/StaticEx.h"
#include "drawing/ContourBitmap.h"

class RoutelayAdapter;

class AFX_EXT_CLASS CEnvironmentSettingContainer : public CWnd {
 public:
  // SaveSettings results the settings window understands.
  enum { kSaved = 0, kStayOpen = 1 };

  CEnvironmentSettingContainer();
  ~CEnvironmentSettingContainer() override;

  virtual int SaveSettings() = 0;
  virtual void LoadSettings() = 0;

  void SetOwnerWnd(CWnd* pOwner) { m_pOwnerWnd = pOwner; }
  CWnd* GetOwnerWnd() const { return m_pOwnerWnd; }

  // Creates the page as a hidden child of the board.
  BOOL CreatePage(CWnd* pParent, UINT nID);

  // The colours of the pages.
  static constexpr COLORREF kGrey = RGB(82, 82, 82);
  static constexpr COLORREF kWhite = RGB(255, 255, 255);
  static constexpr COLORREF kMagenta = RGB(255, 0, 255);
  static constexpr COLORREF kBlueText = RGB(88, 107, 173);

  // The connection facade, null when the program has none.
  static RoutelayAdapter* Modem();
  static int ModemConnected();
  static int SimInserted();
  static CString Text(UINT nID);

 protected:
  // WM_ENABLE_APPLY_BUTTON to the board, which passes it to the window.
  LRESULT EnableApply(BOOL bEnable);
  // The application's main window (the main frame), or null.
  static CWnd* MainWindow();
  LRESULT SendToMain(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

  // Height 12 in the interface face (string 138).
  void MakePageFont(CFont& font) const;
  static void PageFontDescription(LOGFONTW& lf);
  // A CStaticEx label, grey on white, with its text and alignment.
  void MakeLabel(CStaticEx& label, UINT nID, const CString& text, _ALIGN_POS align, BOOL bVisible = TRUE,
                 COLORREF text_colour = kGrey);
  // A visible automatic check box with the page font.
  void MakeCheck(CButton& box, UINT nID, const CString& text, CFont& font, BOOL bVisible = TRUE);
  // A skinned push button with its title and the 11049 strip.
  void MakeButton(class CHoverButtonString& button, UINT nID, UINT nTitle, UINT nStrip = 11049);
  void Place(CWnd& wnd, int x, int y, int cx, int cy);
  void PlaceAt(CWnd& wnd, int x, int y);  // keeps the size

  // Fills the client white and draws the bullet at each point (its left
  // edge at 24 minus its width).
  void PaintWhiteWithBullets(CDC* pDC, std::initializer_list<int> bulletTops);

  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

 protected:
  CWnd* m_pOwnerWnd = nullptr;
  CContourBitmap m_bmpBullet;
  CBrush m_whiteBrush;
};
