#pragma once
#include "afxwin.h"
#if __has_include("mfc/ole.h")
#include "mfc/ole.h"
#endif
