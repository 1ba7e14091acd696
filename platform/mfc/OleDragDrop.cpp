// Drag and drop inside the process: the drop targets registered on windows
// and the modal drag loop that offers a data source to them.
#include "afxole.h"

#include <cstring>
#include <mutex>

namespace {

// Guards both Targets() and g_hook. It is not recursive, so code in this file must not call out to
// targets or to the hook while holding it.
std::mutex g_mutex;
// The map is allocated once and never freed, so a target destroyed during static destruction can
// still revoke itself. Callers hold g_mutex.
std::map<HWND, COleDropTarget*>& Targets() {
  static auto* m = new std::map<HWND, COleDropTarget*>;
  return *m;
}
tav::DragDropHook g_hook;

// Returns a new movable block with the same bytes, which the caller owns, or null when the
// allocation fails. It lets a source and the clipboard each keep a handle of their own.
HGLOBAL Copy(HGLOBAL src) {
  SIZE_T n = GlobalSize(src);
  HGLOBAL dst = GlobalAlloc(GMEM_MOVEABLE, n);
  if (!dst) return nullptr;
  const void* from = GlobalLock(src);
  void* to = GlobalLock(dst);
  if (from && to && n) std::memcpy(to, from, n);
  GlobalUnlock(dst);
  GlobalUnlock(src);
  return dst;
}

// The registered target of the window under a screen point, or of its
// nearest ancestor that has one.
COleDropTarget* TargetAt(POINT screen) {
  HWND w = WindowFromPoint(screen);
  std::lock_guard<std::mutex> l(g_mutex);
  // The walk goes from the innermost window outwards, so a child's target wins over its parent's.
  for (; w; w = GetParent(w)) {
    auto it = Targets().find(w);
    if (it != Targets().end() && IsWindow(w)) return it->second;
  }
  return nullptr;
}

CPoint ClientPoint(HWND w, POINT screen) {
  POINT p = screen;
  ScreenToClient(w, &p);
  return CPoint(p);
}

// The button flag comes from the button that began the drag, not from the live state. At the drop
// that button is already up, yet targets still see MK_LBUTTON or MK_RBUTTON.
DWORD KeyState(bool right) {
  DWORD k = right ? MK_RBUTTON : MK_LBUTTON;
  if (GetKeyState(VK_SHIFT) < 0) k |= MK_SHIFT;
  if (GetKeyState(VK_CONTROL) < 0) k |= MK_CONTROL;
  return k;
}

LRESULT CALLBACK CaptureProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }

}  // namespace

void tav::SetDragDropHook(DragDropHook hook) {
  std::lock_guard<std::mutex> l(g_mutex);
  g_hook = std::move(hook);
}

// ---- data source ----

COleDataSource::~COleDataSource() { Empty(); }

// Takes ownership of the handle. Caching a second one for the same format frees the first, except
// when it is the same handle, which would otherwise stay in the map after being freed.
void COleDataSource::CacheGlobalData(CLIPFORMAT cf, HGLOBAL h, LPFORMATETC) {
  auto it = formats_.find(cf);
  if (it != formats_.end() && it->second && it->second != h) GlobalFree(it->second);
  formats_[cf] = h;
}

void COleDataSource::Empty() {
  for (auto& [cf, h] : formats_)
    if (h) GlobalFree(h);
  formats_.clear();
}

void COleDataSource::SetClipboard() {
  if (!OpenClipboard(nullptr)) return;
  EmptyClipboard();
  // The clipboard takes over the handles it is given, so it gets copies; the originals stay with
  // this source and are freed by Empty().
  for (auto& [cf, h] : formats_)
    if (h) SetClipboardData(cf, Copy(h));
  CloseClipboard();
}

// Runs its own message loop until the drop, a cancel, lost capture or WM_QUIT, and returns the
// effect performed. Everything but a completed drop gives DROPEFFECT_NONE.
DROPEFFECT COleDataSource::DoDragDrop(DWORD allowed, LPCRECT, void*) {
  // With both buttons held this is false, and the drag counts as a left one.
  bool right = GetKeyState(VK_RBUTTON) < 0 && GetKeyState(VK_LBUTTON) >= 0;
  // A drag lasts while a button is held; without one there is nothing to drop.
  if (GetKeyState(VK_LBUTTON) >= 0 && GetKeyState(VK_RBUTTON) >= 0) return DROPEFFECT_NONE;
  // A static initialiser, so the class is registered on the first drag only.
  static ATOM cls = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = CaptureProc;
    wc.lpszClassName = u"TavDragCapture";
    return RegisterClassExW(&wc);
  }();
  (void)cls;
  // An empty window that exists to hold the mouse capture, which keeps mouse messages coming to
  // this loop wherever the pointer goes.
  HWND capture = CreateWindowExW(WS_EX_TOOLWINDOW, u"TavDragCapture", u"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                 nullptr, nullptr);
  SetCapture(capture);
  tav::DragDropHook hook;
  {
    // The hook is copied under the lock and called after it is released, so it may call
    // SetDragDropHook without deadlocking.
    std::lock_guard<std::mutex> l(g_mutex);
    hook = g_hook;
  }
  if (hook) hook();
  COleDataObject data;
  data.Attach(this);
  COleDropTarget* current = nullptr;
  DROPEFFECT effect = DROPEFFECT_NONE, result = DROPEFFECT_NONE;
  // Brings current and effect up to date for a screen point. On a change of target the old one
  // gets OnDragLeave before the new one gets OnDragEnter; on the same target OnDragOver runs
  // again.
  auto over = [&](POINT screen) {
    COleDropTarget* t = TargetAt(screen);
    if (t != current) {
      if (current) current->OnDragLeave(CWnd::FromHandle(current->m_hWnd));
      current = t;
      effect = t ? t->OnDragEnter(CWnd::FromHandle(t->m_hWnd), &data, KeyState(right), ClientPoint(t->m_hWnd, screen))
                 : DROPEFFECT_NONE;
    } else if (t) {
      effect = t->OnDragOver(CWnd::FromHandle(t->m_hWnd), &data, KeyState(right), ClientPoint(t->m_hWnd, screen));
    }
    // Keeps only what the source permits. If just DROPEFFECT_COPY (1) is allowed and the target
    // answers DROPEFFECT_MOVE (2), 2 & 1 is 0 and a release here drops nothing.
    effect &= allowed;
  };
  MSG m;
  bool done = false;
  while (!done) {
    // Another window has taken the capture, so the drag ends as a cancel.
    if (GetCapture() != capture) break;
    if (!GetMessageW(&m, nullptr, 0, 0)) {
      // WM_QUIT was consumed here; posting it again lets the outer message loop see it too.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    POINT screen;
    GetCursorPos(&screen);
    switch (m.message) {
      case WM_MOUSEMOVE: over(screen); break;
      case WM_LBUTTONUP:
      case WM_RBUTTONUP:
        // Only the button that began the drag can end it: in a left drag WM_RBUTTONUP is ignored.
        // This break leaves the switch, not the loop.
        if ((m.message == WM_RBUTTONUP) != right) break;
        // Asks once more at the release point, so the effect matches the place and keys of the
        // drop itself.
        over(screen);
        if (current && effect != DROPEFFECT_NONE) {
          CWnd* w = CWnd::FromHandle(current->m_hWnd);
          CPoint p = ClientPoint(current->m_hWnd, screen);
          DROPEFFECT ex = current->OnDropEx(w, &data, effect, allowed, p);
          // -1 means OnDropEx did not handle the drop, and OnDrop is tried instead. Any other
          // value is final, DROPEFFECT_NONE included.
          if (ex != static_cast<DROPEFFECT>(-1)) result = ex;
          else result = current->OnDrop(w, &data, effect, p) ? effect : DROPEFFECT_NONE;
        } else if (current) {
          current->OnDragLeave(CWnd::FromHandle(current->m_hWnd));
        }
        // Cleared so that the code after the loop does not send OnDragLeave to a target that has
        // already had its drop or leave.
        current = nullptr;
        done = true;
        break;
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
        // Another button cancels, as Escape does.
        if (current) current->OnDragLeave(CWnd::FromHandle(current->m_hWnd));
        current = nullptr;
        done = true;
        break;
      case WM_KEYDOWN:
        if (m.wParam == VK_ESCAPE) {
          if (current) current->OnDragLeave(CWnd::FromHandle(current->m_hWnd));
          current = nullptr;
          done = true;
        } else if (current && (m.wParam == VK_CONTROL || m.wParam == VK_SHIFT)) {
          // A modifier can change the effect without any mouse movement, so the target is asked
          // again.
          over(screen);
        }
        break;
      case WM_KEYUP:
      case WM_CHAR: break;
      default:
        // Other messages still reach their windows, so painting and timers go on during the drag.
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
  }
  // Reached with a target only when the loop was left by lost capture or WM_QUIT.
  if (current) current->OnDragLeave(CWnd::FromHandle(current->m_hWnd));
  if (GetCapture() == capture) ReleaseCapture();
  DestroyWindow(capture);
  return result;
}

// ---- data object ----

BOOL COleDataObject::AttachClipboard() {
  // The source is looked at before the clipboard in the methods below, so it has to be cleared for
  // the clipboard to be used.
  source_ = nullptr;
  clipboard_ = true;
  return TRUE;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cf, LPFORMATETC) {
  if (source_) return source_->formats_.count(cf) != 0;
  if (clipboard_) return IsClipboardFormatAvailable(cf);
  return FALSE;
}

// The result is a copy that the caller must free, whether it came from the source or the
// clipboard.
HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cf, LPFORMATETC) {
  if (source_) {
    auto it = source_->formats_.find(cf);
    return it == source_->formats_.end() || !it->second ? nullptr : Copy(it->second);
  }
  if (clipboard_ && OpenClipboard(nullptr)) {
    // This handle belongs to the clipboard, so it is copied before the clipboard is closed.
    HGLOBAL h = GetClipboardData(cf);
    HGLOBAL c = h ? Copy(h) : nullptr;
    CloseClipboard();
    return c;
  }
  return nullptr;
}

// Lists the formats of an attached source only; clipboard data gives FALSE at once. Just the index
// is kept between calls, and the iterator is advanced from the beginning each time.
BOOL COleDataObject::GetNextFormat(LPFORMATETC out) {
  if (!source_ || !out || enumAt_ >= source_->formats_.size()) return FALSE;
  auto it = source_->formats_.begin();
  std::advance(it, static_cast<long>(enumAt_++));
  *out = FORMATETC{it->first, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  return TRUE;
}

// ---- drop target ----

COleDropTarget::~COleDropTarget() { Revoke(); }

BOOL COleDropTarget::Register(CWnd* wnd) {
  if (!wnd || !wnd->m_hWnd) return FALSE;
  std::lock_guard<std::mutex> l(g_mutex);
  m_hWnd = wnd->m_hWnd;
  // A later registration for the same window replaces the earlier one.
  Targets()[m_hWnd] = this;
  return TRUE;
}

void COleDropTarget::Revoke() {
  std::lock_guard<std::mutex> l(g_mutex);
  auto it = Targets().find(m_hWnd);
  // Erases the entry only while it still points here, so a target that was replaced does not
  // remove its successor. A repeated call, as from the destructor, finds nothing to erase.
  if (it != Targets().end() && it->second == this) Targets().erase(it);
  m_hWnd = nullptr;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keys, CPoint p) {
  // A derived target that overrides only OnDragOver therefore gives its effect on entry as well.
  return OnDragOver(wnd, data, keys, p);
}

DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
DROPEFFECT COleDropTarget::OnDropEx(CWnd*, COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint) {
  // The value that makes DoDragDrop fall back to OnDrop.
  return static_cast<DROPEFFECT>(-1);
}
void COleDropTarget::OnDragLeave(CWnd*) {}
DROPEFFECT COleDropTarget::OnDragScroll(CWnd*, DWORD, CPoint) { return DROPEFFECT_NONE; }
