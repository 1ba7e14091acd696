// CImageList over the image lists of the GDI area.
#include <mutex>
#include <unordered_map>

#include "afxwin.h"

IMPLEMENT_DYNCREATE(CImageList, CObject)

namespace {

// The mutex is allocated once and never deleted, so an image list destroyed late in program exit
// can still lock it. Permanent() lives on in the same way.
std::mutex& PermanentLock() {
  static auto* m = new std::mutex();
  return *m;
}
// Maps each handle to the object that took it through Attach. Threads share the map, so touch it
// only while holding PermanentLock.
std::unordered_map<HIMAGELIST, CImageList*>& Permanent() {
  static auto* m = new std::unordered_map<HIMAGELIST, CImageList*>();
  return *m;
}
// Wrappers that FromHandle makes for handles without an attached object. They borrow the handle,
// so Clear nulls m_hImageList before the delete; otherwise ~CImageList would destroy the list
// itself.
struct Temps {
  std::unordered_map<HIMAGELIST, CImageList*> map;
  void Clear() {
    for (auto& [h, il] : map) {
      il->m_hImageList = nullptr;
      delete il;
    }
    map.clear();
  }
  ~Temps() { Clear(); }
};
// One map per thread, hence no lock.
thread_local Temps tTemps;

}  // namespace

CImageList::~CImageList() { DeleteImageList(); }

// An attached object wins over a temporary one. A temporary pointer lasts only until DeleteTempMap
// runs on this thread or the thread ends, so don't store it.
CImageList* CImageList::FromHandle(HIMAGELIST h) {
  if (!h) return nullptr;
  {
    std::lock_guard<std::mutex> g(PermanentLock());
    auto it = Permanent().find(h);
    if (it != Permanent().end()) return it->second;
  }
  CImageList*& il = tTemps.map[h];
  if (!il) {
    il = new CImageList();
    il->m_hImageList = h;
  }
  return il;
}

void CImageList::DeleteTempMap() { tTemps.Clear(); }

BOOL CImageList::Attach(HIMAGELIST h) {
  if (!h) return FALSE;
  if (m_hImageList) Detach();
  m_hImageList = h;
  std::lock_guard<std::mutex> g(PermanentLock());
  Permanent()[h] = this;
  return TRUE;
}

HIMAGELIST CImageList::Detach() {
  HIMAGELIST h = m_hImageList;
  if (h) {
    std::lock_guard<std::mutex> g(PermanentLock());
    auto it = Permanent().find(h);
    // If another object has attached the same handle since, the entry is its own and must stay.
    if (it != Permanent().end() && it->second == this) Permanent().erase(it);
  }
  m_hImageList = nullptr;
  return h;
}

BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  // Detach goes first, so the map entry is gone before the handle value can be reused for a new
  // list.
  return ImageList_Destroy(Detach());
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
  return Attach(ImageList_Create(cx, cy, flags, initial, grow));
}

BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF mask) {
  return Create(MAKEINTRESOURCE(bitmapId), cx, grow, mask);
}

BOOL CImageList::Create(LPCTSTR name, int cx, int grow, COLORREF mask) {
  HBITMAP bmp = ::LoadBitmapW(AfxFindResourceHandle(name, RT_BITMAP), name);
  if (!bmp) return FALSE;
  BITMAP bm{};
  ::GetObjectW(bmp, sizeof bm, &bm);
  // Without a width the cells are square: a 64 by 16 bitmap gives cx = 16 and 64 / 16 = 4 initial
  // images.
  if (cx <= 0) cx = bm.bmHeight;
  UINT flags = ILC_COLOR24 | (mask != CLR_NONE ? ILC_MASK : 0);
  BOOL ok = Create(cx, bm.bmHeight, flags, cx > 0 ? bm.bmWidth / cx : 0, grow);
  if (ok) {
    int r = mask != CLR_NONE ? ImageList_AddMasked(m_hImageList, bmp, mask) : ImageList_Add(m_hImageList, bmp, nullptr);
    if (r < 0) {
      // The new list is already attached, so a failed add must destroy it to leave the object
      // empty.
      DeleteImageList();
      ok = FALSE;
    }
  }
  ::DeleteObject(bmp);
  return ok;
}

BOOL CImageList::Create(CImageList* other) {
  return other ? Attach(ImageList_Duplicate(other->m_hImageList)) : FALSE;
}

int CImageList::Add(CBitmap* image, CBitmap* mask) {
  return ImageList_Add(m_hImageList, (HBITMAP)image->GetSafeHandle(), (HBITMAP)mask->GetSafeHandle());
}
int CImageList::Add(CBitmap* image, COLORREF mask) {
  return ImageList_AddMasked(m_hImageList, (HBITMAP)image->GetSafeHandle(), mask);
}
BOOL CImageList::Replace(int i, CBitmap* image, CBitmap* mask) {
  return ImageList_Replace(m_hImageList, i, (HBITMAP)image->GetSafeHandle(), (HBITMAP)mask->GetSafeHandle());
}
BOOL CImageList::Draw(CDC* dc, int i, POINT p, UINT style) {
  return ImageList_Draw(m_hImageList, i, dc->GetSafeHdc(), p.x, p.y, style);
}
BOOL CImageList::DrawEx(CDC* dc, int i, POINT p, SIZE sz, COLORREF bk, COLORREF fg, UINT style) {
  return ImageList_DrawEx(m_hImageList, i, dc->GetSafeHdc(), p.x, p.y, sz.cx, sz.cy, bk, fg, style);
}
