// The UI toolkit's command bars, as far as the program uses them: a context
// menu tracked at a point, with the toolkit's look left to the menu itself.
#pragma once

#include "../afxwin.h"

class TAVAPI CXTPCommandBars : public CCmdTarget {
 public:
  // Shows the pop-up menu at the screen point and runs it; the chosen
  // command goes to pWnd as WM_COMMAND, or is returned with TPM_RETURNCMD.
  // Returns the command (TPM_RETURNCMD), else non-zero when the menu was
  // shown. pMenu is the pop-up itself, not a menu bar.
  static UINT TrackPopupMenu(CMenu* pMenu, UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT rcExclude = nullptr,
                             CWnd* pWndOwner = nullptr, CXTPCommandBars* pCommandBars = nullptr);
  static UINT TrackPopupMenu(HMENU hMenu, UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT rcExclude = nullptr);
};
