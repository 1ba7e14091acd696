// _COLUMN_CONTENTS: one column of a list, as the callers of the lists'
// Initialize describe it in an array.
#pragma once

#include <afxcmn.h>

struct _COLUMN_CONTENTS {
  int nColumn = 0;             // handed to the insert-column operation
  CString strHeading;          // column title
  int nFormat = LVCFMT_LEFT;   // also the alignment of the painted texts
  int nWidth = 0;              // pixels
  UINT nHeaderBitmapId = 0;    // bitmap in the header item; 0 = none
  COLORREF crMask = 0;         // transparent colour of that bitmap
};
