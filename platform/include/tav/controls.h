// Platform-only services of the controls for tests: answering pop-up menus
// and the file and folder dialogs without a user.
#pragma once

#include "../win/menu.h"

#include <functional>

namespace tav {

// Called on the menu's thread each time a pop-up menu window opens (the
// root and every sub-menu), before its loop reads input: a test injects the
// keys or clicks that choose an item.
using PopupMenuHook = std::function<void(HWND popup, HMENU menu)>;
TAVAPI void SetPopupMenuHook(PopupMenuHook hook);

}  // namespace tav
