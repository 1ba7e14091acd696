// MFC window, GDI and application classes of the platform.
#pragma once

#include "afx.h"
#if __has_include("mfc/gdi.h")
#include "mfc/gdi.h"
#endif
#if __has_include("mfc/CWnd.h")
#include "mfc/CWnd.h"
#endif
#if __has_include("mfc/CDialog.h")
#include "mfc/CDialog.h"
#endif
#if __has_include("mfc/CWinApp.h")
#include "mfc/CWinApp.h"
#endif
#if __has_include("mfc/CWinAppEx.h")
#include "mfc/CWinAppEx.h"
#endif
#if __has_include("mfc/CFrameWnd.h")
#include "mfc/CFrameWnd.h"
#endif
#if __has_include("mfc/controls.h")
#include "mfc/controls.h"
#endif
#if __has_include("mfc/CMenu.h")
#include "mfc/CMenu.h"
#endif
