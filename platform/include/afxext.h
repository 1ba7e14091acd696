#pragma once
#include "afxwin.h"
#include "mfc/CBitmapButton.h"
