#pragma once
#include "afxwin.h"
#if __has_include("mfc/CFileDialog.h")
#include "mfc/CFileDialog.h"
#endif
