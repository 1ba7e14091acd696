// The toolkit's tracked context menus: the platform's pop-up menu.
#include "toolkit/CommandBars.h"

UINT CXTPCommandBars::TrackPopupMenu(CMenu* pMenu, UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT rcExclude,
                                     CWnd* pWndOwner, CXTPCommandBars*) {
  if (!pMenu) return 0;
  CWnd* owner = pWndOwner ? pWndOwner : pWnd;
  return TrackPopupMenu(pMenu->m_hMenu, nFlags, x, y, owner, rcExclude);
}

UINT CXTPCommandBars::TrackPopupMenu(HMENU hMenu, UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT rcExclude) {
  if (!hMenu || !pWnd || !pWnd->GetSafeHwnd()) return 0;
  return static_cast<UINT>(::TrackPopupMenu(hMenu, nFlags, x, y, 0, pWnd->GetSafeHwnd(), rcExclude));
}
