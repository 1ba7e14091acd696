// MFC window, GDI and application classes of the platform.
#pragma once

#include "afx.h"
#include "mfc/gdi.h"
#include "mfc/CWnd.h"
#include "mfc/CDialog.h"
#include "mfc/CWinApp.h"
#include "mfc/CWinAppEx.h"
#include "mfc/CFrameWnd.h"
#include "mfc/controls.h"
#include "mfc/CMenu.h"
