// CWinAppEx: the application class with the framework's context-menu,
// keyboard and tool-tip managers. Menus, accelerators and tool tips are the
// controls' own here, so the managers only keep what the program sets.
#pragma once

#include "CWinApp.h"

// Tool-tip kinds of SetTooltipParams.
#define AFX_TOOLTIP_TYPE_DEFAULT 0x0001
#define AFX_TOOLTIP_TYPE_TOOLBAR 0x0002
#define AFX_TOOLTIP_TYPE_TAB 0x0004
#define AFX_TOOLTIP_TYPE_MINIFRAME 0x0008
#define AFX_TOOLTIP_TYPE_DOCKBAR 0x0010
#define AFX_TOOLTIP_TYPE_EDIT 0x0020
#define AFX_TOOLTIP_TYPE_BUTTON 0x0040
#define AFX_TOOLTIP_TYPE_TOOLBOX 0x0080
#define AFX_TOOLTIP_TYPE_PLANNER 0x0100
#define AFX_TOOLTIP_TYPE_RIBBON 0x0200
#define AFX_TOOLTIP_TYPE_CAPTIONBAR 0x0400
#define AFX_TOOLTIP_TYPE_ALL 0xFFFF

// How the framework's tool tips look.
struct CMFCToolTipInfo {
  BOOL m_bBoldLabel = TRUE;
  BOOL m_bDrawDescription = TRUE;
  BOOL m_bDrawIcon = TRUE;
  BOOL m_bRoundedCorners = FALSE;
  BOOL m_bDrawSeparator = FALSE;
  BOOL m_bVislManagerTheme = FALSE;
  BOOL m_bBalloonTooltip = FALSE;
  int m_nMaxDescrWidth = 200;
  COLORREF m_clrFill = (COLORREF)-1;
  COLORREF m_clrFillGradient = (COLORREF)-1;
  COLORREF m_clrText = (COLORREF)-1;
  COLORREF m_clrBorder = (COLORREF)-1;
};

class TAVAPI CTooltipManager {
 public:
  // The tool-tip class and look for the given kinds.
  void SetTooltipParams(UINT nTypes, CRuntimeClass* pRTC = nullptr, CMFCToolTipInfo* pParams = nullptr);
  // The class set for a kind (null: the plain tool tip), and its look.
  CRuntimeClass* GetTooltipClass(UINT nType) const;
  const CMFCToolTipInfo& GetTooltipParams(UINT nType) const;

 private:
  struct Slot {
    CRuntimeClass* cls = nullptr;
    CMFCToolTipInfo info;
  };
  Slot m_slots[16];
};

class TAVAPI CWinAppEx : public CWinApp {
  DECLARE_DYNAMIC(CWinAppEx)
 public:
  explicit CWinAppEx(BOOL bResourceSmartUpdate = FALSE);
  ~CWinAppEx() override;
  BOOL InitContextMenuManager();
  BOOL InitKeyboardManager();
  BOOL InitTooltipManager();
  BOOL InitMouseManager() { return TRUE; }
  BOOL InitShellManager() { return TRUE; }
  // Null until InitTooltipManager.
  CTooltipManager* GetTooltipManager() { return m_pTooltipManager; }
  BOOL m_bContextMenuManager = FALSE;
  BOOL m_bKeyboardManager = FALSE;

 private:
  CTooltipManager* m_pTooltipManager = nullptr;
};
