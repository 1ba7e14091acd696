#pragma once
#include "afxwin.h"
#include "mfc/CFileDialog.h"
