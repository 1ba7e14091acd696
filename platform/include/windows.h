// The Win32 API of the platform. Each area of platform/ supplies its own
// header under win/; this umbrella includes those that exist.
#pragma once

#include "win/types.h"
#if __has_include("win/kernel.h")
#include "win/kernel.h"
#endif
#if __has_include("win/memory.h")
#include "win/memory.h"
#endif
#if __has_include("win/sync.h")
#include "win/sync.h"
#endif
#if __has_include("win/thread.h")
#include "win/thread.h"
#endif
#if __has_include("win/time.h")
#include "win/time.h"
#endif
#if __has_include("win/module.h")
#include "win/module.h"
#endif
#if __has_include("win/process.h")
#include "win/process.h"
#endif
#if __has_include("win/codepage.h")
#include "win/codepage.h"
#endif
#if __has_include("win/file.h")
#include "win/file.h"
#endif
#if __has_include("win/registry.h")
#include "win/registry.h"
#endif
#if __has_include("win/shell.h")
#include "win/shell.h"
#endif
#if __has_include("win/locale.h")
#include "win/locale.h"
#endif
#if __has_include("win/resources.h")
#include "win/resources.h"
#endif
#if __has_include("win/user.h")
#include "win/user.h"
#endif
#if __has_include("win/gdi.h")
#include "win/gdi.h"
#endif
#if __has_include("win/imagelist.h")
#include "win/imagelist.h"
#endif
#if __has_include("win/controls.h")
#include "win/controls.h"
#endif
#if __has_include("win/menu.h")
#include "win/menu.h"
#endif
#if __has_include("win/clipboard.h")
#include "win/clipboard.h"
#endif
#if __has_include("win/commdlg.h")
#include "win/commdlg.h"
#endif
#if __has_include("win/commctrl.h")
#include "win/commctrl.h"
#endif
#if __has_include("win/comm.h")
#include "win/comm.h"
#endif
#if __has_include("win/devices.h")
#include "win/devices.h"
#endif
#if __has_include("win/com.h")
#include "win/com.h"
#endif
#if __has_include("win/stream.h")
#include "win/stream.h"
#endif
#if __has_include("win/dpapi.h")
#include "win/dpapi.h"
#endif
#if __has_include("win/sound.h")
#include "win/sound.h"
#endif
