#include "DragDropText.h"

#include "GlobalFunction.h"

#include <cstring>

namespace listcraft {

CString DragText(UINT nMarkerId, int nSourceId) {
  CString text;
  text.Format(u"%s:%d", (LPCTSTR)CGlobalFunction::GetStringFromResource(nMarkerId), nSourceId);
  return text;
}

HGLOBAL MakeDragTextBlock(UINT nMarkerId, int nSourceId) {
  CString text = DragText(nMarkerId, nSourceId);
  SIZE_T bytes = (SIZE_T)(text.GetLength() + 1) * 2;
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, bytes);
  if (!block) return nullptr;
  void* p = ::GlobalLock(block);
  if (!p) {
    ::GlobalFree(block);
    return nullptr;
  }
  std::memcpy(p, (LPCTSTR)text, (size_t)text.GetLength() * 2);
  ::GlobalUnlock(block);
  return block;
}

DROPEFFECT RunDragWithText(UINT nMarkerId, int nSourceId) {
  HGLOBAL block = MakeDragTextBlock(nMarkerId, nSourceId);
  if (!block) return DROPEFFECT_NONE;
  COleDataSource source;
  FORMATETC fmt{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  source.CacheGlobalData(CF_TEXT, block, &fmt);
  return source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
}

bool ParseDragText(const void* pData, SIZE_T nBytes, UINT nMarkerId, int& nSourceId) {
  if (!pData || nBytes < 2) return false;
  const auto* chars = static_cast<const WCHAR*>(pData);
  size_t n = 0, max = nBytes / 2;
  while (n < max && chars[n] != 0) ++n;
  CString text(chars, (int)n);
  CString marker = CGlobalFunction::GetStringFromResource(nMarkerId);
  if (marker.IsEmpty() || text.GetLength() <= marker.GetLength() + 1) return false;
  if (text.Left(marker.GetLength()) != marker || text[marker.GetLength()] != u':') return false;
  CString number = text.Mid(marker.GetLength() + 1);
  int sign = 1, at = 0, value = 0;
  if (number[0] == u'-') {
    sign = -1;
    at = 1;
  }
  if (at >= number.GetLength()) return false;
  for (; at < number.GetLength(); ++at) {
    WCHAR c = number[at];
    if (c < u'0' || c > u'9' || value > 100000000) return false;
    value = value * 10 + (c - u'0');
  }
  nSourceId = sign * value;
  return true;
}

}  // namespace listcraft
