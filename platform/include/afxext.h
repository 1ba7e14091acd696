#pragma once
#include "afxwin.h"
#if __has_include("mfc/CBitmapButton.h")
#include "mfc/CBitmapButton.h"
#endif
