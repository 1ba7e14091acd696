// OLE drag and drop inside the process: data sources with global-memory
// formats, drop targets registered on windows, and the drag loop that moves
// the data between them with the drop-effect feedback.
#pragma once

#include "../win/clipboard.h"
#include "CRect.h"
#include "CWnd.h"

#include <functional>
#include <map>

typedef WORD CLIPFORMAT;
typedef DWORD DROPEFFECT;
#define DROPEFFECT_NONE 0
#define DROPEFFECT_COPY 1
#define DROPEFFECT_MOVE 2
#define DROPEFFECT_LINK 4
#define DROPEFFECT_SCROLL 0x80000000
#define DVASPECT_CONTENT 1
#define TYMED_HGLOBAL 1

typedef struct tagFORMATETC {
  CLIPFORMAT cfFormat;
  void* ptd;
  DWORD dwAspect;
  LONG lindex;
  DWORD tymed;
} FORMATETC, *LPFORMATETC;

class COleDataObject;

// The data a drag offers: formats with their global memory blocks, owned by
// the source until it is emptied or destroyed.
class TAVAPI COleDataSource : public CCmdTarget {
 public:
  COleDataSource() = default;
  ~COleDataSource() override;
  COleDataSource(const COleDataSource&) = delete;
  COleDataSource& operator=(const COleDataSource&) = delete;

  void CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC lpFormatEtc = nullptr);
  void Empty();
  // Runs the drag until the mouse button goes up (drop), Escape (cancel) or
  // another button; returns the effect of the drop, DROPEFFECT_NONE when
  // nothing took the data.
  DROPEFFECT DoDragDrop(DWORD dwEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                        LPCRECT lpRectStartDrag = nullptr, void* pDropSource = nullptr);
  // Puts the data on the clipboard (the clipboard takes copies).
  void SetClipboard();

  std::map<CLIPFORMAT, HGLOBAL> formats_;
};

// The data as a drop target sees it.
class TAVAPI COleDataObject {
 public:
  COleDataObject() = default;
  void Attach(COleDataSource* source) { source_ = source; }
  void Release() { source_ = nullptr; }
  BOOL AttachClipboard();
  BOOL IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);
  // A copy of the block, which the caller frees.
  HGLOBAL GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);
  void BeginEnumFormats() { enumAt_ = 0; }
  BOOL GetNextFormat(LPFORMATETC lpFormatEtc);

 private:
  COleDataSource* source_ = nullptr;
  bool clipboard_ = false;
  size_t enumAt_ = 0;
};

// A window that accepts drops. The drag loop calls these with points in the
// window's client coordinates.
class TAVAPI COleDropTarget : public CCmdTarget {
 public:
  COleDropTarget() = default;
  ~COleDropTarget() override;
  BOOL Register(CWnd* pWnd);
  virtual void Revoke();
  virtual DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
  virtual DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault, DROPEFFECT dropList,
                              CPoint point);
  virtual void OnDragLeave(CWnd* pWnd);
  virtual DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point);

  HWND m_hWnd = nullptr;
};

namespace tav {
// Called on the dragging thread when a drag loop starts, before it reads
// input: a test injects the moves and the button release of the drag.
using DragDropHook = std::function<void()>;
TAVAPI void SetDragDropHook(DragDropHook hook);
}  // namespace tav
