// The MFC core of the platform: strings, collections, time, files, CObject.
// Each part lives under mfc/; this umbrella includes them all.
#pragma once

#include "windows.h"
#include "tchar.h"
#include "mfc/CObject.h"
#include "mfc/CRect.h"
#include "mfc/CString.h"
#include "mfc/collections.h"
#include "mfc/time.h"
#include "mfc/CFile.h"
#include "mfc/CFileFind.h"
#include "mfc/sync.h"
#include "mfc/CWinThread.h"
#include "mfc/resources.h"
#include "mfc/CWinApp.h"
