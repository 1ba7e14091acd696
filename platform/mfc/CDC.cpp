// CDC: the framework's device context over an HDC, with the handle maps
// behind FromHandle.
#include <mutex>
#include <string>
#include <unordered_map>

#include "afxwin.h"

IMPLEMENT_DYNCREATE(CDC, CObject)

namespace {

// The mutex is never freed, so a CDC destroyed during static teardown can still lock it.
std::mutex& PermanentLock() {
  static auto* m = new std::mutex();
  return *m;
}
// Maps each attached HDC to its CDC for the whole process. Hold PermanentLock around every use.
std::unordered_map<HDC, CDC*>& Permanent() {
  static auto* m = new std::unordered_map<HDC, CDC*>();
  return *m;
}

// Wrappers that FromHandle made for handles no CDC is attached to. There is one set per thread, so
// it needs no lock, and the set is freed when its thread ends.
struct Temps {
  std::unordered_map<HDC, CDC*> map;
  void Clear() {
    for (auto& [h, dc] : map) {
      // With the handle cleared first, ~CDC finds nothing to delete and the real DC lives on.
      dc->m_hDC = dc->m_hAttribDC = nullptr;  // not ours to delete
      delete dc;
    }
    map.clear();
  }
  ~Temps() { Clear(); }
};
thread_local Temps tTemps;

// Computes v * num / den, rounding halves away from zero; den must not be negative. Scale(5, 1, 2)
// gives (5 + 1) / 2 = 3 and Scale(-5, 1, 2) gives -3. The product is 64-bit so that large
// coordinates don't overflow, and a zero den returns v unchanged.
int Scale(int v, int num, int den) {
  if (den == 0) return v;
  long long p = (long long)v * num;
  return (int)((p >= 0 ? p + den / 2 : p - den / 2) / den);
}

// Wraps the handle GDI returned as a framework object. The cast is unchecked, so T must fit the
// kind of object that was selected or queried.
template <class T>
T* Old(HGDIOBJ h) {
  return static_cast<T*>(CGdiObject::FromHandle(h));
}

}  // namespace

// Frees the handle with ::DeleteDC, which suits created DCs only. A DC obtained from BeginPaint,
// GetDC or GetWindowDC must be detached before this runs, as the destructors of the window DC
// classes do.
CDC::~CDC() {
  if (m_hDC) ::DeleteDC(Detach());
}

// An attached CDC is preferred; otherwise the calling thread's temporary wrapper is found or made.
// A temporary pointer is good only until DeleteTempMap runs on that thread, so don't store it.
CDC* CDC::FromHandle(HDC h) {
  if (!h) return nullptr;
  {
    std::lock_guard<std::mutex> g(PermanentLock());
    auto it = Permanent().find(h);
    if (it != Permanent().end()) return it->second;
  }
  // The reference points at the map slot itself: a new key starts as null and is filled in place
  // below.
  CDC*& dc = tTemps.map[h];
  if (!dc) {
    dc = new CDC();
    dc->m_hDC = dc->m_hAttribDC = h;
  }
  return dc;
}

void CDC::DeleteTempMap() { tTemps.Clear(); }

// A null handle is refused and leaves the object as it was. This is how CreateDC and
// CreateCompatibleDC turn a failed GDI call into FALSE.
BOOL CDC::Attach(HDC h) {
  if (!h) return FALSE;
  if (m_hDC) Detach();
  m_hDC = m_hAttribDC = h;
  std::lock_guard<std::mutex> g(PermanentLock());
  Permanent()[h] = this;
  return TRUE;
}

// Gives up the handle without deleting it; the caller becomes responsible for freeing it. Returns
// null if nothing was attached.
HDC CDC::Detach() {
  HDC h = m_hDC;
  if (h) {
    std::lock_guard<std::mutex> g(PermanentLock());
    auto it = Permanent().find(h);
    // Another CDC may have attached the same handle since and taken over the entry, so it is
    // erased only while it still names this object.
    if (it != Permanent().end() && it->second == this) Permanent().erase(it);
  }
  m_hDC = m_hAttribDC = nullptr;
  return h;
}

BOOL CDC::CreateDC(LPCTSTR driver, LPCTSTR device, LPCTSTR output, const void* init) {
  return Attach(::CreateDCW(driver, device, output, init));
}
// A null dc asks for a memory DC compatible with the screen.
BOOL CDC::CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr)); }
BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  // Detach runs first, so the map entry is gone before Windows can hand out the same handle value
  // again.
  return ::DeleteDC(Detach());
}

// Saves both DCs when they differ and returns the output DC's level.
int CDC::SaveDC() {
  int r = 0;
  if (m_hAttribDC) r = ::SaveDC(m_hAttribDC);
  if (m_hDC && m_hDC != m_hAttribDC) r = ::SaveDC(m_hDC);
  return r;
}
// The same level goes to both DCs, so a positive value fits only while their save stacks are
// equally deep.
BOOL CDC::RestoreDC(int saved) {
  BOOL r = TRUE;
  if (m_hDC && m_hDC != m_hAttribDC) r = ::RestoreDC(m_hDC, saved);
  // The call stands left of && so that it still runs when restoring the output DC has failed.
  if (m_hAttribDC) r = ::RestoreDC(m_hAttribDC, saved) && r;
  return r;
}
int CDC::GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hAttribDC, index); }

// ---- objects ----

CPen* CDC::SelectObject(CPen* pen) { return Old<CPen>(::SelectObject(m_hDC, pen->GetSafeHandle())); }
CBrush* CDC::SelectObject(CBrush* brush) { return Old<CBrush>(::SelectObject(m_hDC, brush->GetSafeHandle())); }
CFont* CDC::SelectObject(CFont* font) { return Old<CFont>(::SelectObject(m_hDC, font->GetSafeHandle())); }
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  return Old<CBitmap>(::SelectObject(m_hDC, bitmap->GetSafeHandle()));
}
// Selecting a region sets the clip region and yields a complexity code, not a previous object,
// hence the int. GDI keeps its own copy, so the caller still owns rgn.
int CDC::SelectObject(CRgn* rgn) { return ::SelectClipRgn(m_hDC, (HRGN)rgn->GetSafeHandle()); }
CGdiObject* CDC::SelectObject(CGdiObject* obj) {
  // Regions are turned away unselected, since their result could not be wrapped as an object; the
  // CRgn overload takes them.
  if (obj && obj->GetObjectType() == OBJ_REGION) return nullptr;
  return Old<CGdiObject>(::SelectObject(m_hDC, obj->GetSafeHandle()));
}
// Works on raw handles: the previous object comes back as a handle, with no wrapper made.
HGDIOBJ CDC::SelectObject(HGDIOBJ obj) { return ::SelectObject(m_hDC, obj); }
CGdiObject* CDC::SelectStockObject(int index) {
  return Old<CGdiObject>(::SelectObject(m_hDC, ::GetStockObject(index)));
}
CPen* CDC::GetCurrentPen() const { return Old<CPen>(::GetCurrentObject(m_hDC, OBJ_PEN)); }
CBrush* CDC::GetCurrentBrush() const { return Old<CBrush>(::GetCurrentObject(m_hDC, OBJ_BRUSH)); }
CFont* CDC::GetCurrentFont() const { return Old<CFont>(::GetCurrentObject(m_hDC, OBJ_FONT)); }
CBitmap* CDC::GetCurrentBitmap() const { return Old<CBitmap>(::GetCurrentObject(m_hDC, OBJ_BITMAP)); }

// ---- attributes: set on both DCs, reported from the attribute DC ----

#define TAV_SET_BOTH(call, ...)                                        \
  decltype(::call(m_hDC, __VA_ARGS__)) r{};                            \
  if (m_hDC && m_hDC != m_hAttribDC) r = ::call(m_hDC, __VA_ARGS__);  \
  if (m_hAttribDC) r = ::call(m_hAttribDC, __VA_ARGS__);              \
  return r

// With one shared DC the macro makes a single call. A second call on the same DC would report the
// colour just set instead of the earlier one. With two DCs, the attribute DC is set last, so its
// previous value is the one returned. With no DC the result is zero.
COLORREF CDC::SetBkColor(COLORREF c) { TAV_SET_BOTH(SetBkColor, c); }
int CDC::SetBkMode(int mode) { TAV_SET_BOTH(SetBkMode, mode); }
COLORREF CDC::SetTextColor(COLORREF c) { TAV_SET_BOTH(SetTextColor, c); }
int CDC::SetROP2(int mode) { TAV_SET_BOTH(SetROP2, mode); }
int CDC::SetStretchBltMode(int mode) { TAV_SET_BOTH(SetStretchBltMode, mode); }
int CDC::SetPolyFillMode(int mode) { TAV_SET_BOTH(SetPolyFillMode, mode); }
UINT CDC::SetTextAlign(UINT flags) { TAV_SET_BOTH(SetTextAlign, flags); }
int CDC::SetTextCharacterExtra(int extra) { TAV_SET_BOTH(SetTextCharacterExtra, extra); }
DWORD CDC::SetLayout(DWORD layout) { TAV_SET_BOTH(SetLayout, layout); }
int CDC::SetMapMode(int mode) { TAV_SET_BOTH(SetMapMode, mode); }

// ---- coordinates ----

CPoint CDC::GetViewportOrg() const {
  POINT p{0, 0};
  ::GetViewportOrgEx(m_hAttribDC, &p);
  return p;
}
// Both DCs move together, and the returned origin is the attribute DC's former one. The other
// origin and extent setters follow the same pattern.
CPoint CDC::SetViewportOrg(int x, int y) {
  POINT p{0, 0};
  if (m_hDC && m_hDC != m_hAttribDC) ::SetViewportOrgEx(m_hDC, x, y, &p);
  if (m_hAttribDC) ::SetViewportOrgEx(m_hAttribDC, x, y, &p);
  return p;
}
// The inequality test matters most for offsets: on one shared DC, dx = 10 applied twice would
// shift the origin by 20.
CPoint CDC::OffsetViewportOrg(int dx, int dy) {
  POINT p{0, 0};
  if (m_hDC && m_hDC != m_hAttribDC) ::OffsetViewportOrgEx(m_hDC, dx, dy, &p);
  if (m_hAttribDC) ::OffsetViewportOrgEx(m_hAttribDC, dx, dy, &p);
  return p;
}
CSize CDC::GetViewportExt() const {
  SIZE s{0, 0};
  ::GetViewportExtEx(m_hAttribDC, &s);
  return s;
}
CSize CDC::SetViewportExt(int x, int y) {
  SIZE s{0, 0};
  if (m_hDC && m_hDC != m_hAttribDC) ::SetViewportExtEx(m_hDC, x, y, &s);
  if (m_hAttribDC) ::SetViewportExtEx(m_hAttribDC, x, y, &s);
  return s;
}
CPoint CDC::GetWindowOrg() const {
  POINT p{0, 0};
  ::GetWindowOrgEx(m_hAttribDC, &p);
  return p;
}
CPoint CDC::SetWindowOrg(int x, int y) {
  POINT p{0, 0};
  if (m_hDC && m_hDC != m_hAttribDC) ::SetWindowOrgEx(m_hDC, x, y, &p);
  if (m_hAttribDC) ::SetWindowOrgEx(m_hAttribDC, x, y, &p);
  return p;
}
CPoint CDC::OffsetWindowOrg(int dx, int dy) {
  POINT p{0, 0};
  if (m_hDC && m_hDC != m_hAttribDC) ::OffsetWindowOrgEx(m_hDC, dx, dy, &p);
  if (m_hAttribDC) ::OffsetWindowOrgEx(m_hAttribDC, dx, dy, &p);
  return p;
}
CSize CDC::GetWindowExt() const {
  SIZE s{0, 0};
  ::GetWindowExtEx(m_hAttribDC, &s);
  return s;
}
CSize CDC::SetWindowExt(int x, int y) {
  SIZE s{0, 0};
  if (m_hDC && m_hDC != m_hAttribDC) ::SetWindowExtEx(m_hDC, x, y, &s);
  if (m_hAttribDC) ::SetWindowExtEx(m_hAttribDC, x, y, &s);
  return s;
}
void CDC::DPtoLP(LPPOINT points, int count) const { ::DPtoLP(m_hAttribDC, points, count); }
void CDC::LPtoDP(LPPOINT points, int count) const { ::LPtoDP(m_hAttribDC, points, count); }
// Sizes scale by the extents only (no origins).
void CDC::DPtoLP(LPSIZE s) const {
  // With a window extent of 100 and a viewport extent of 200, a device width of 50 becomes 50 *
  // 100 / 200 = 25. Extents are negative when an axis is flipped; their absolute values keep a
  // size from changing sign.
  CSize win = GetWindowExt(), vp = GetViewportExt();
  s->cx = Scale(s->cx, std::abs(win.cx), std::abs(vp.cx));
  s->cy = Scale(s->cy, std::abs(win.cy), std::abs(vp.cy));
}
// Swaps the two extents of the conversion above. Rounding means a round trip may not be exact:
// with window 100 and viewport 200, 25 device units become 13 logical units, which come back as
// 26.
void CDC::LPtoDP(LPSIZE s) const {
  CSize win = GetWindowExt(), vp = GetViewportExt();
  s->cx = Scale(s->cx, std::abs(vp.cx), std::abs(win.cx));
  s->cy = Scale(s->cy, std::abs(vp.cy), std::abs(win.cy));
}
// Brush origins are read and set on the output DC alone, because that is where fills are drawn.
CPoint CDC::GetBrushOrg() const {
  POINT p{0, 0};
  ::GetBrushOrgEx(m_hDC, &p);
  return p;
}
CPoint CDC::SetBrushOrg(int x, int y) {
  POINT p{0, 0};
  ::SetBrushOrgEx(m_hDC, x, y, &p);
  return p;
}

// ---- clipping ----

int CDC::GetClipBox(LPRECT r) const { return ::GetClipBox(m_hDC, r); }
BOOL CDC::PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
BOOL CDC::RectVisible(LPCRECT r) const { return ::RectVisible(m_hDC, r); }
int CDC::SelectClipRgn(CRgn* rgn) { return ::SelectClipRgn(m_hDC, (HRGN)rgn->GetSafeHandle()); }
// The mode says how rgn combines with the current clip region, while the overload without one
// replaces it.
int CDC::SelectClipRgn(CRgn* rgn, int mode) {
  return ::ExtSelectClipRgn(m_hDC, (HRGN)rgn->GetSafeHandle(), mode);
}
int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2) { return ::ExcludeClipRect(m_hDC, x1, y1, x2, y2); }
int CDC::IntersectClipRect(int x1, int y1, int x2, int y2) { return ::IntersectClipRect(m_hDC, x1, y1, x2, y2); }
int CDC::OffsetClipRgn(int dx, int dy) { return ::OffsetClipRgn(m_hDC, dx, dy); }

// ---- lines and shapes ----

CPoint CDC::GetCurrentPosition() const {
  POINT p{0, 0};
  ::GetCurrentPositionEx(m_hAttribDC, &p);
  return p;
}
CPoint CDC::MoveTo(int x, int y) {
  POINT p{0, 0};
  if (m_hDC && m_hDC != m_hAttribDC) ::MoveToEx(m_hDC, x, y, &p);
  if (m_hAttribDC) ::MoveToEx(m_hAttribDC, x, y, &p);
  return p;
}
BOOL CDC::LineTo(int x, int y) {
  // The attribute DC draws nothing but has its position moved to the end point, because
  // GetCurrentPosition reads it from there.
  if (m_hAttribDC && m_hAttribDC != m_hDC) ::MoveToEx(m_hAttribDC, x, y, nullptr);
  return ::LineTo(m_hDC, x, y);
}
BOOL CDC::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  return ::Arc(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}
BOOL CDC::Arc(LPCRECT r, POINT s, POINT e) { return Arc(r->left, r->top, r->right, r->bottom, s.x, s.y, e.x, e.y); }
BOOL CDC::Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
BOOL CDC::PolylineTo(const POINT* points, int count) { return ::PolylineTo(m_hDC, points, (DWORD)count); }
BOOL CDC::Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
BOOL CDC::PolyPolygon(const POINT* points, const INT* counts, int polys) {
  return ::PolyPolygon(m_hDC, points, counts, polys);
}
BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
BOOL CDC::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
  return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3);
}
BOOL CDC::Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
BOOL CDC::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  return ::Pie(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}
BOOL CDC::Pie(LPCRECT r, POINT s, POINT e) { return Pie(r->left, r->top, r->right, r->bottom, s.x, s.y, e.x, e.y); }

void CDC::FillRect(LPCRECT r, CBrush* brush) { ::FillRect(m_hDC, r, (HBRUSH)brush->GetSafeHandle()); }
void CDC::FrameRect(LPCRECT r, CBrush* brush) { ::FrameRect(m_hDC, r, (HBRUSH)brush->GetSafeHandle()); }
void CDC::InvertRect(LPCRECT r) { ::InvertRect(m_hDC, r); }
void CDC::DrawFocusRect(LPCRECT r) { ::DrawFocusRect(m_hDC, r); }
// Fills by drawing an empty string with an opaque background, so no brush is needed. The DC's
// background colour is left at c afterwards.
void CDC::FillSolidRect(LPCRECT r, COLORREF c) {
  CRect n(r);
  // Lets callers pass negative widths and heights, which Draw3dRect relies on.
  n.NormalizeRect();
  ::SetBkColor(m_hDC, c);
  ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, &n, nullptr, 0, nullptr);
}
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF c) {
  CRect r(x, y, x + cx, y + cy);
  FillSolidRect(&r, c);
}
void CDC::Draw3dRect(LPCRECT r, COLORREF topLeft, COLORREF bottomRight) {
  Draw3dRect(r->left, r->top, r->right - r->left, r->bottom - r->top, topLeft, bottomRight);
}
// Draws a one-pixel frame as four solid fills. The top and left edges stop one pixel short,
// leaving the top right and bottom left corners to the bottomRight colour.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
  FillSolidRect(x, y, cx - 1, 1, topLeft);
  FillSolidRect(x, y, 1, cy - 1, topLeft);
  // A width of -1 reaches back inside the frame: with x = 10 and cx = 20 the rectangle runs from
  // 30 to 29, which is normalized to column 29, the last one inside.
  FillSolidRect(x + cx, y, -1, cy, bottomRight);
  FillSolidRect(x, y + cy, cx, -1, bottomRight);
}
BOOL CDC::DrawEdge(LPRECT r, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, r, edge, flags); }
BOOL CDC::DrawFrameControl(LPRECT r, UINT type, UINT state) { return ::DrawFrameControl(m_hDC, r, type, state); }
BOOL CDC::FillRgn(CRgn* rgn, CBrush* brush) {
  return ::FillRgn(m_hDC, (HRGN)rgn->GetSafeHandle(), (HBRUSH)brush->GetSafeHandle());
}
BOOL CDC::FrameRgn(CRgn* rgn, CBrush* brush, int w, int h) {
  return ::FrameRgn(m_hDC, (HRGN)rgn->GetSafeHandle(), (HBRUSH)brush->GetSafeHandle(), w, h);
}
BOOL CDC::InvertRgn(CRgn* rgn) { return ::InvertRgn(m_hDC, (HRGN)rgn->GetSafeHandle()); }
BOOL CDC::PaintRgn(CRgn* rgn) { return ::PaintRgn(m_hDC, (HRGN)rgn->GetSafeHandle()); }
BOOL CDC::DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }

// ---- pixels and blits ----

BOOL CDC::PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }
BOOL CDC::BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop) {
  return ::BitBlt(m_hDC, x, y, w, h, src->GetSafeHdc(), sx, sy, rop);
}
BOOL CDC::StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, DWORD rop) {
  return ::StretchBlt(m_hDC, x, y, w, h, src->GetSafeHdc(), sx, sy, sw, sh, rop);
}
BOOL CDC::MaskBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, CBitmap& mask, int mx, int my, DWORD rop) {
  return ::MaskBlt(m_hDC, x, y, w, h, src->GetSafeHdc(), sx, sy, (HBITMAP)mask.GetSafeHandle(), mx, my, rop);
}
BOOL CDC::TransparentBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, UINT transparent) {
  return ::TransparentBlt(m_hDC, x, y, w, h, src->GetSafeHdc(), sx, sy, sw, sh, transparent);
}
BOOL CDC::AlphaBlend(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, BLENDFUNCTION blend) {
  return ::AlphaBlend(m_hDC, x, y, w, h, src->GetSafeHdc(), sx, sy, sw, sh, blend);
}
BOOL CDC::GradientFill(TRIVERTEX* vertices, ULONG nVertices, void* mesh, ULONG nMesh, DWORD mode) {
  return ::GradientFill(m_hDC, vertices, nVertices, mesh, nMesh, mode);
}
COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
COLORREF CDC::SetPixel(int x, int y, COLORREF c) { return ::SetPixel(m_hDC, x, y, c); }
BOOL CDC::SetPixelV(int x, int y, COLORREF c) { return ::SetPixelV(m_hDC, x, y, c); }

// ---- text ----

BOOL CDC::TextOut(int x, int y, LPCTSTR text, int count) { return ::TextOutW(m_hDC, x, y, text, count); }
BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT r, LPCTSTR text, UINT count, LPINT dx) {
  return ::ExtTextOutW(m_hDC, x, y, options, r, text, count, dx);
}
CSize CDC::TabbedTextOut(int x, int y, LPCTSTR text, int count, int nTabs, LPINT tabs, int tabOrigin) {
  // The result packs the width in the low word and the height in the high word, and CSize splits
  // them.
  return CSize((DWORD)::TabbedTextOutW(m_hDC, x, y, text, count, nTabs, tabs, tabOrigin));
}
int CDC::DrawText(LPCTSTR text, int count, LPRECT r, UINT format) {
  return ::DrawTextW(m_hDC, text, count, r, format);
}
int CDC::DrawTextEx(LPTSTR text, int count, LPRECT r, UINT format, LPDRAWTEXTPARAMS params) {
  return ::DrawTextExW(m_hDC, text, count, r, format, params);
}
int CDC::DrawTextEx(const CString& text, LPRECT r, UINT format, LPDRAWTEXTPARAMS params) {
  // DrawTextEx may write into its text (DT_MODIFYSTRING): work on a copy.
  std::u16string copy((LPCTSTR)text, (size_t)text.GetLength());
  // Windows may add up to four characters to the text when it is allowed to modify it, so the copy
  // has room for them.
  copy.append(4, u'\0');
  // With DT_MODIFYSTRING masked off, a caller's flags can't ask for shortened text back; any
  // ellipsis appears only in the drawing. The count leaves out the padding.
  return ::DrawTextExW(m_hDC, copy.data(), text.GetLength(), r, format & ~DT_MODIFYSTRING, params);
}
// Measures on the attribute DC, while GetOutputTextExtent uses the output DC. The two can differ
// when the DCs do, and GetTextMetrics and GetOutputTextMetrics are split the same way.
CSize CDC::GetTextExtent(LPCTSTR text, int count) const {
  SIZE s{0, 0};
  ::GetTextExtentPoint32W(m_hAttribDC, text, count, &s);
  return s;
}
CSize CDC::GetOutputTextExtent(LPCTSTR text, int count) const {
  SIZE s{0, 0};
  ::GetTextExtentPoint32W(m_hDC, text, count, &s);
  return s;
}
BOOL CDC::GetTextMetrics(LPTEXTMETRIC tm) const { return ::GetTextMetricsW(m_hAttribDC, tm); }
BOOL CDC::GetOutputTextMetrics(LPTEXTMETRIC tm) const { return ::GetTextMetricsW(m_hDC, tm); }
int CDC::GetTextFace(int count, LPTSTR face) const { return ::GetTextFaceW(m_hDC, count, face); }
int CDC::GetTextFace(CString& face) const {
  // One element longer than the count passed below and zero-filled, so the name is terminated even
  // if the call fails.
  TCHAR buf[LF_FACESIZE + 1] = {};
  int n = ::GetTextFaceW(m_hDC, LF_FACESIZE, buf);
  face = buf;
  return n;
}
// widths needs last - first + 1 elements: 26 for the range 65 to 90.
BOOL CDC::GetCharWidth(UINT first, UINT last, LPINT widths) const {
  return ::GetCharWidth32W(m_hAttribDC, first, last, widths);
}
