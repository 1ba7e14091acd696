// The drag-and-drop text of the program's lists and trees: the marker text
// (245 for messages, 442 for contacts), a colon and the source folder or
// group id, as UTF-16 under CF_TEXT. The text carries no item: the dragged
// items are the source list's selection, which its parent takes on
// WM_DRAG_BEGIN.
#pragma once

#include <afxole.h>

namespace listcraft {

enum : UINT { kMessageDragMarker = 245, kContactDragMarker = 442 };

// The text "%s:%d" of the marker and the id.
CString DragText(UINT nMarkerId, int nSourceId);
// A global block (GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE) of
// (length + 1) * 2 bytes holding that text and its terminating zero; the
// caller owns it. Null when no memory could be had.
HGLOBAL MakeDragTextBlock(UINT nMarkerId, int nSourceId);
// Offers the block under CF_TEXT and runs the modal drag with copy and move
// allowed; the effect of the drop.
DROPEFFECT RunDragWithText(UINT nMarkerId, int nSourceId);

// Reads a drag text from a block of the given size, never past it: true and
// the source id when it is this program's text for that marker.
bool ParseDragText(const void* pData, SIZE_T nBytes, UINT nMarkerId, int& nSourceId);

}  // namespace listcraft
