// Invalidation and painting: update areas, WM_PAINT generation, BeginPaint,
// window and client DCs, scrolling, LockWindowUpdate and layered updates.
//
// Update areas are kept as bounding rectangles in client coordinates: a paint
// covers at least what was invalidated, which is all a window can rely on.
#include "GdiShim.h"
#include "Internal.h"
#include "tav/user.h"

#include <algorithm>
#include <unordered_map>

namespace tav::user {

namespace {

// Tracks what must be redrawn in the windows and turns it into paint messages. Invalidation merges
// rectangles into a window's update area, and this function keeps the owning queue's paintCount in
// step and wakes its thread. FindPaintWindow later picks a window for WM_PAINT, while UpdateWindow
// and RedrawWindow can send the message at once; BeginPaint takes the area, clears it and hands
// out a clipped DC. Window state is changed under the user lock, with the queue mutex taken inside
// it and not the other way round. Handles are looked up again after messages are sent, since a
// window procedure may destroy windows.
void SetPending(Window* w, bool update, bool internal) {
  bool before = w->updatePending || w->internalPaint;
  w->updatePending = update;
  w->internalPaint = internal;
  bool after = w->updatePending || w->internalPaint;
  // The count moves only when the window goes between idle and pending. Invalidating a pending
  // window again must not count it twice, or paintCount would stay above zero after the paint.
  if (before == after) return;
  std::lock_guard<std::mutex> l(w->queue->m);
  w->queue->paintCount += after ? 1 : -1;
  if (after) w->queue->Wake(QS_PAINT);
}

// rcClient is in the parent's coordinates, so the box is rebased to start at 0,0.
RECT ClientBox(Window* w) { return {0, 0, w->rcClient.right - w->rcClient.left, w->rcClient.bottom - w->rcClient.top}; }

void AddUpdate(Window* w, const RECT& r, bool erase) {
  RECT c = ClientBox(w), x;
  // Parts outside the client area are dropped, and a rectangle that misses it entirely leaves the
  // window untouched, with no erase request either.
  if (!IntersectRect(&x, &r, &c)) return;
  RECT u;
  // The union may cover more than was asked: {0,0,10,10} and {90,90,100,100} become {0,0,100,100}.
  if (w->updatePending) UnionRect(&u, &w->update, &x);
  else u = x;
  w->update = u;
  if (erase) w->erasePending = true;
  SetPending(w, true, w->internalPaint);
}

// Locking a window also holds back its descendants, hence the climb through the parents. Their
// update areas still accumulate; only the painting is withheld.
bool LockedByUpdateLock(Window* w) {
  HWND locked = Input().lockUpdate;
  if (!locked) return false;
  for (Window* a = w; a; a = a->parent)
    if (a->hwnd == locked) return true;
  return false;
}

// Invalidates r (client coordinates of w) in w and, with children, in the
// children it overlaps.
void InvalidateTree(Window* w, const RECT* r, bool erase, bool frame, bool children) {
  RECT box = r ? *r : ClientBox(w);
  AddUpdate(w, box, erase);
  if (frame) {
    w->ncPaintPending = true;
    // The internal paint flag makes the window eligible for FindPaintIn even when its client area
    // has nothing to update. SendNcPaintIfPending clears it again.
    SetPending(w, w->updatePending, true);
  }
  if (!children) return;
  for (Window* c : w->children) {
    RECT cr = c->rcWindow, x;
    if (!IntersectRect(&x, &cr, &box)) continue;
    // Into the child's client coordinates.
    OffsetRect(&x, -c->rcClient.left, -c->rcClient.top);
    // The offset uses the client origin, so overlap with the child's frame turns negative. With
    // box {0,0,50,50}, a child window at 10,10 and its client area at 12,12, x becomes
    // {-2,-2,38,38}, which AddUpdate clips to start at 0,0.
    InvalidateTree(c, &x, erase, frame && r == nullptr, true);
  }
}

// A null r drops the whole update area along with the erase and internal paint requests. The
// pending frame flag is left alone.
void ValidateIn(Window* w, const RECT* r) {
  if (!r) {
    w->update = {};
    w->erasePending = false;
    SetPending(w, false, false);
    return;
  }
  if (!w->updatePending) return;
  RECT rest;
  // SubtractRect shrinks the area only if the rest is still a rectangle. Taking {0,0,100,40} from
  // {0,0,100,100} leaves {0,40,100,100}, but taking {20,20,40,40} changes nothing. It returns
  // FALSE when nothing is left.
  if (!SubtractRect(&rest, &w->update, r)) {
    w->update = {};
    w->erasePending = false;
    SetPending(w, false, w->internalPaint && false);
  } else {
    w->update = rest;
  }
}

// Searches depth first, parent before children and topmost child first. A hidden window rules out
// its whole subtree. A window of another thread is not returned, but its children are still
// searched. Once the filter window is met, filterHit carries the match down to its descendants.
Window* FindPaintIn(Window* w, HWND filter, DWORD tid, bool filterHit) {
  if (!(w->style & WS_VISIBLE)) return nullptr;
  bool inFilter = filterHit || !filter || w->hwnd == filter;
  if (w->tid == tid && inFilter && (w->updatePending || w->internalPaint) && !LockedByUpdateLock(w)) return w;
  for (Window* c : w->children)
    if (Window* f = FindPaintIn(c, filter, tid, inFilter)) return f;
  return nullptr;
}

void SendNcPaintIfPending(HWND hwnd) {
  bool pending;
  {
    Guard g(Lock());
    Window* w = Get(hwnd);
    if (!w) return;
    pending = w->ncPaintPending;
    // Cleared before the message goes out, so a nested paint from the WM_NCPAINT handler does not
    // send it again.
    w->ncPaintPending = false;
    // Without a client update the window stops being pending here, so a window with just its frame
    // to draw gets no WM_PAINT from FindPaintWindow.
    if (pending && !w->updatePending) SetPending(w, false, false);
    else if (pending) SetPending(w, true, false);
  }
  if (pending) SendMessageW(hwnd, WM_NCPAINT, 1, 0);
}

}  // namespace

void InvalidateWhole(Window* w, bool erase, bool frame) { InvalidateTree(w, nullptr, erase, frame, true); }

bool FindPaintWindow(const std::shared_ptr<Queue>& q, HWND filter, HWND* out) {
  {
    std::lock_guard<std::mutex> l(q->m);
    // A cheap way out before walking the window tree. The queue mutex is released before the user
    // lock is taken, as the lock order demands.
    if (q->paintCount <= 0) return false;
  }
  HWND found = nullptr;
  {
    Guard g(Lock());
    for (Window* w : TopLevels())
      if (Window* f = FindPaintIn(w, filter, q->tid, false)) {
        found = f->hwnd;
        break;
      }
  }
  if (!found) return false;
  SendNcPaintIfPending(found);
  Guard g(Lock());
  // The WM_NCPAINT handler may have destroyed or validated the window, so the handle is resolved
  // and its state tested again before it is reported.
  Window* w = Get(found);
  if (!w || !(w->updatePending || w->internalPaint)) return false;
  *out = found;
  return true;
}


}  // namespace tav::user

using namespace tav::user;

extern "C" {

BOOL InvalidateRect(HWND hwnd, const RECT* r, BOOL erase) {
  Guard g(Lock());
  if (!hwnd) {
    for (Window* w : TopLevels()) InvalidateTree(w, nullptr, erase, true, true);
    return TRUE;
  }
  Window* w = GetOrFail(hwnd);
  if (!w) return FALSE;
  // Children are included unless the window has WS_CLIPCHILDREN, as without that style its
  // painting may draw over them.
  InvalidateTree(w, r, erase, false, !(w->style & WS_CLIPCHILDREN));
  return TRUE;
}

// A region is reduced to its bounding box, so more may be invalidated than the region covers. A
// null region means the whole client area.
BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
  RECT box;
  if (rgn && tav::user::gdi::RgnBox(rgn, &box)) return InvalidateRect(hwnd, &box, erase);
  return InvalidateRect(hwnd, nullptr, erase);
}

BOOL ValidateRect(HWND hwnd, const RECT* r) {
  Guard g(Lock());
  Window* w = GetOrFail(hwnd);
  if (!w) return FALSE;
  ValidateIn(w, r);
  return TRUE;
}

BOOL ValidateRgn(HWND hwnd, HRGN rgn) {
  RECT box;
  if (rgn && tav::user::gdi::RgnBox(rgn, &box)) return ValidateRect(hwnd, &box);
  return ValidateRect(hwnd, nullptr);
}

BOOL GetUpdateRect(HWND hwnd, LPRECT r, BOOL) {
  Guard g(Lock());
  Window* w = GetOrFail(hwnd);
  if (!w) return FALSE;
  if (r) *r = w->updatePending ? w->update : RECT{0, 0, 0, 0};
  return w->updatePending && !IsRectEmpty(&w->update);
}

int GetUpdateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
  RECT r;
  BOOL any = GetUpdateRect(hwnd, &r, erase);
  return any ? 2 : 1;
}

BOOL UpdateWindow(HWND hwnd) {
  bool pending;
  {
    Guard g(Lock());
    Window* w = GetOrFail(hwnd);
    if (!w) return FALSE;
    // State is read under the lock and the messages are sent after it is released. A hidden or
    // locked window keeps its update area for later, and the call still returns TRUE.
    pending = (w->updatePending || w->internalPaint) && EffectivelyVisible(w) && !LockedByUpdateLock(w);
  }
  if (pending) {
    SendNcPaintIfPending(hwnd);
    SendMessageW(hwnd, WM_PAINT, 0, 0);
  }
  return TRUE;
}

static void PaintNow(HWND hwnd, bool children, bool eraseOnly) {
  bool pending;
  // Handles are kept rather than pointers, because painting the parent may destroy children. A
  // dead handle makes the recursive call return at once.
  std::vector<HWND> kids;
  {
    Guard g(Lock());
    Window* w = Get(hwnd);
    if (!w || !EffectivelyVisible(w)) return;
    pending = (w->updatePending || w->internalPaint || w->ncPaintPending) && !LockedByUpdateLock(w);
    if (children)
      for (Window* c : w->children) kids.push_back(c->hwnd);
  }
  if (pending) {
    SendNcPaintIfPending(hwnd);
    if (eraseOnly) {
      bool erase;
      {
        Guard g(Lock());
        Window* w = Get(hwnd);
        erase = w && w->erasePending;
        // Just the erase request is consumed here. The update area stays, so a WM_PAINT still
        // follows later.
        if (w) w->erasePending = false;
      }
      if (erase) {
        HDC dc = GetDC(hwnd);
        SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        ReleaseDC(hwnd, dc);
      }
    } else {
      SendMessageW(hwnd, WM_PAINT, 0, 0);
    }
  }
  for (HWND c : kids) PaintNow(c, true, eraseOnly);
}

BOOL RedrawWindow(HWND hwnd, const RECT* update, HRGN rgn, UINT flags) {
  if (!hwnd) {
    std::vector<HWND> tops;
    {
      Guard g(Lock());
      for (Window* w : TopLevels()) tops.push_back(w->hwnd);
    }
    // The handles were copied first because these calls may send paint messages, and handlers can
    // change the list of top-level windows.
    for (HWND h : tops) RedrawWindow(h, nullptr, nullptr, flags);
    return TRUE;
  }
  RECT box;
  const RECT* area = update;
  if (!area && rgn && tav::user::gdi::RgnBox(rgn, &box)) area = &box;
  {
    Guard g(Lock());
    Window* w = GetOrFail(hwnd);
    if (!w) return FALSE;
    // RDW_ALLCHILDREN wins over RDW_NOCHILDREN. With neither, WS_CLIPCHILDREN decides, as in
    // InvalidateRect.
    bool children = (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(w->style & WS_CLIPCHILDREN));
    if (flags & RDW_INVALIDATE) {
      InvalidateTree(w, area, (flags & RDW_ERASE) != 0, (flags & RDW_FRAME) != 0, children);
    }
    if (flags & RDW_INTERNALPAINT) SetPending(w, w->updatePending, true);
    if (flags & RDW_VALIDATE) {
      ValidateIn(w, area);
      if (flags & RDW_NOFRAME) w->ncPaintPending = false;
      if (flags & RDW_NOINTERNALPAINT) SetPending(w, w->updatePending, false);
    }
    if (flags & RDW_NOERASE) w->erasePending = false;
  }
  // Runs last, so it sees the state left by the flags above. It goes down to children only with
  // RDW_ALLCHILDREN, even if children were invalidated by default. RDW_UPDATENOW takes precedence
  // over RDW_ERASENOW.
  if (flags & RDW_UPDATENOW) PaintNow(hwnd, (flags & RDW_ALLCHILDREN) != 0, false);
  else if (flags & RDW_ERASENOW) PaintNow(hwnd, (flags & RDW_ALLCHILDREN) != 0, true);
  return TRUE;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
  if (!ps) return nullptr;
  *ps = {};
  SendNcPaintIfPending(hwnd);
  RECT upd;
  bool erase;
  {
    Guard g(Lock());
    Window* w = GetOrFail(hwnd);
    if (!w) return nullptr;
    upd = w->updatePending ? w->update : RECT{0, 0, 0, 0};
    erase = w->erasePending;
    w->erasePending = false;
    // The area is saved and cleared before the erase message and the caller's drawing, so anything
    // invalidated during the paint stays pending and brings another WM_PAINT. A window procedure
    // that never gets here or validates otherwise would keep being asked to paint.
    ValidateIn(w, nullptr);
  }
  HDC dc = MakeWindowDC(hwnd, false, &upd);
  ps->hdc = dc;
  ps->rcPaint = upd;
  ps->fErase = TRUE;
  // A zero reply to WM_ERASEBKGND means the background was not erased, so fErase tells the painter
  // to do it.
  if (erase && !IsRectEmpty(&upd)) ps->fErase = SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
  return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (!ps) return FALSE;
  ReleaseDC(hwnd, ps->hdc);
  tav::user::NotifyTopLevelChanged(nullptr);
  return TRUE;
}

HDC GetDCEx(HWND hwnd, HRGN, DWORD flags) { return MakeWindowDC(hwnd, (flags & DCX_WINDOW) != 0, nullptr); }

HDC GetDC(HWND hwnd) { return GetDCEx(hwnd, nullptr, DCX_CACHE); }

HDC GetWindowDC(HWND hwnd) { return GetDCEx(hwnd, nullptr, DCX_WINDOW | DCX_CACHE); }

int ReleaseDC(HWND, HDC dc) { return EndWindowDC(dc) ? 1 : 0; }

HWND WindowFromDC(HDC dc) { return WindowOfDC(dc); }

int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN, LPRECT updateRect,
                   UINT flags) {
  // Moves are gathered under the lock and applied after it is released, since SetWindowPos can run
  // window procedures.
  std::vector<std::pair<HWND, RECT>> moves;
  RECT area;
  {
    Guard g(Lock());
    Window* w = GetOrFail(hwnd);
    if (!w) return 0;
    area = scroll ? *scroll : ClientBox(w);
    if (clip) IntersectRect(&area, &area, clip);
    // Without a scroll rectangle all children move; with one, SW_SCROLLCHILDREN is needed and just
    // those touching it move. For dy of -20, a child at top 50 goes to 30.
    if (!scroll || (flags & SW_SCROLLCHILDREN))
      for (Window* c : w->children) {
        RECT r = c->rcWindow, x;
        if (scroll && !IntersectRect(&x, &r, scroll)) continue;
        OffsetRect(&r, dx, dy);
        moves.push_back({c->hwnd, r});
      }
    // Without stored pixels the whole scrolled area is repainted.
    InvalidateTree(w, &area, (flags & SW_ERASE) != 0, false, false);
  }
  for (auto& [h, r] : moves)
    SetWindowPos(h, nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (updateRect) *updateRect = area;
  return 2;
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* rect, const RECT* clip) {
  return ScrollWindowEx(hwnd, dx, dy, rect, clip, nullptr, nullptr, SW_INVALIDATE | SW_ERASE |
                                                                        (rect ? 0 : SW_SCROLLCHILDREN)) != 0;
}

BOOL LockWindowUpdate(HWND hwnd) {
  HWND old;
  {
    Guard g(Lock());
    auto& in = Input();
    // One window at a time can hold the lock. Locking the same one again succeeds, and null
    // releases it.
    if (hwnd && in.lockUpdate && in.lockUpdate != hwnd) return FALSE;
    if (hwnd && !GetOrFail(hwnd)) return FALSE;
    old = in.lockUpdate;
    in.lockUpdate = hwnd;
  }
  // Painting was withheld during the lock, so the released window is invalidated whole, with its
  // frame and children.
  if (!hwnd && old) RedrawWindow(old, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  return TRUE;
}

BOOL UpdateLayeredWindow(HWND hwnd, HDC, POINT* ptDst, SIZE* size, HDC src, POINT* ptSrc, COLORREF key,
                         BLENDFUNCTION* blend, DWORD flags) {
  {
    Guard g(Lock());
    Window* w = GetOrFail(hwnd);
    if (!w) return FALSE;
    // Refuses windows without WS_EX_LAYERED, and those with layered attributes set that have not
    // been through this function before.
    if (!(w->exStyle & WS_EX_LAYERED) || (w->layeredFlags && !w->perPixelAlpha)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    w->perPixelAlpha = true;
    if (blend) w->alpha = blend->SourceConstantAlpha;
    if (flags & ULW_COLORKEY) w->colorKey = key;
  }
  if (ptDst || size) {
    // Position and size are independent: whichever is null keeps its current value. This comes
    // before the surface is fetched, so the copy works with the window's new size.
    RECT r;
    GetWindowRect(hwnd, &r);
    int x = ptDst ? ptDst->x : r.left, y = ptDst ? ptDst->y : r.top;
    int cx = size ? size->cx : r.right - r.left, cy = size ? size->cy : r.bottom - r.top;
    SetWindowPos(hwnd, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  }
  // The picture, alpha and all, becomes the window's pixels.
  if (src) {
    tav::Surface* from = tav::SurfaceOfDC(src);
    tav::Surface* to = tav::WindowSurface(hwnd);
    if (from && to) {
      // ptSrc is relative to the source DC, so the DC's origin on its surface is added.
      POINT o = tav::SurfaceDCOrigin(src);
      int sx = o.x + (ptSrc ? ptSrc->x : 0), sy = o.y + (ptSrc ? ptSrc->y : 0);
      for (int y = 0; y < to->height; ++y) {
        int fy = sy + y;
        // Window pixels with no source pixel keep their old value. With sx at -10, columns 0 to 9
        // are left as they were.
        if (fy < 0 || fy >= from->height) continue;
        for (int x = 0; x < to->width; ++x) {
          int fx = sx + x;
          if (fx >= 0 && fx < from->width) to->At(x, y) = from->At(fx, fy);
        }
      }
    }
  }
  tav::user::NotifyTopLevelChanged(hwnd);
  RECT all;
  GetWindowRect(hwnd, &all);
  // Moves the screen rectangle to 0,0, giving the full window area in the window's own
  // coordinates.
  OffsetRect(&all, -all.left, -all.top);
  tav::Display().TopLevelPainted(hwnd, all);
  return TRUE;
}

}  // extern "C"
