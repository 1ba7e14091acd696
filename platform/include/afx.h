// The MFC core of the platform: strings, collections, time, files, CObject.
// Each part lives under mfc/; this umbrella includes those that exist.
#pragma once

#include "windows.h"
#include "tchar.h"
#if __has_include("mfc/CObject.h")
#include "mfc/CObject.h"
#endif
#if __has_include("mfc/CRect.h")
#include "mfc/CRect.h"
#endif
#if __has_include("mfc/CString.h")
#include "mfc/CString.h"
#endif
#if __has_include("mfc/collections.h")
#include "mfc/collections.h"
#endif
#if __has_include("mfc/time.h")
#include "mfc/time.h"
#endif
#if __has_include("mfc/CFile.h")
#include "mfc/CFile.h"
#endif
#if __has_include("mfc/CFileFind.h")
#include "mfc/CFileFind.h"
#endif
#if __has_include("mfc/sync.h")
#include "mfc/sync.h"
#endif
#if __has_include("mfc/CWinThread.h")
#include "mfc/CWinThread.h"
#endif
#if __has_include("mfc/resources.h")
#include "mfc/resources.h"
#endif
#if __has_include("mfc/CWinApp.h")
#include "mfc/CWinApp.h"
#endif
