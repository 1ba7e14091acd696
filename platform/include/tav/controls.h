// Platform-only services of the controls: answering pop-up menus and the
// file and folder dialogs without a user in tests, and the header's
// transparent column bitmaps for the toolkit's header.
#pragma once

#include "../win/commctrl.h"
#include "../win/menu.h"

#include <functional>

// Header item wParam draws its HDF_BITMAP bitmap with the colour in lParam
// (a COLORREF) left transparent; CLR_NONE draws it opaque again.
#define HDM_TAV_SETBITMAPKEY (HDM_FIRST + 0x70)

namespace tav {

// Called on the menu's thread each time a pop-up menu window opens (the
// root and every sub-menu), before its loop reads input: a test injects the
// keys or clicks that choose an item.
using PopupMenuHook = std::function<void(HWND popup, HMENU menu)>;
TAVAPI void SetPopupMenuHook(PopupMenuHook hook);

// Tracks a window's own window menu for it: like TrackPopupMenu with
// TPM_RETURNCMD, but WM_INITMENU and WM_INITMENUPOPUP tell the owner it is the
// window menu. Returns the chosen command, or 0.
TAVAPI UINT TrackWindowMenu(HMENU menu, UINT flags, int x, int y, HWND owner);

}  // namespace tav
