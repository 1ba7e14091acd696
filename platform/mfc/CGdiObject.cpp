// CGdiObject and the object classes over GDI handles, with the handle maps
// behind FromHandle.
#include <mutex>
#include <unordered_map>

#include "afxwin.h"

IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

namespace {

// Attached objects, for every thread; temporary ones belong to the thread
// that asked, and go with it.
std::mutex& PermanentLock() {
  static auto* m = new std::mutex();
  return *m;
}
std::unordered_map<HGDIOBJ, CGdiObject*>& Permanent() {
  static auto* m = new std::unordered_map<HGDIOBJ, CGdiObject*>();
  return *m;
}

struct TempObject {
  CGdiObject* obj;
  DWORD kind;
};
struct Temps {
  std::unordered_map<HGDIOBJ, TempObject> map;
  void Clear() {
    for (auto& [h, t] : map) {
      t.obj->m_hObject = nullptr;  // not ours to delete
      delete t.obj;
    }
    map.clear();
  }
  ~Temps() { Clear(); }
};
thread_local Temps tTemps;

CGdiObject* NewOfKind(DWORD kind) {
  switch (kind) {
    case OBJ_PEN:
    case OBJ_EXTPEN: return new CPen();
    case OBJ_BRUSH: return new CBrush();
    case OBJ_FONT: return new CFont();
    case OBJ_BITMAP: return new CBitmap();
    case OBJ_REGION: return new CRgn();
    default: return new CGdiObject();
  }
}

}  // namespace

CGdiObject::~CGdiObject() { DeleteObject(); }

CGdiObject* CGdiObject::FromHandle(HGDIOBJ h) {
  if (!h) return nullptr;
  {
    std::lock_guard<std::mutex> g(PermanentLock());
    auto it = Permanent().find(h);
    if (it != Permanent().end()) return it->second;
  }
  DWORD kind = ::GetObjectType(h);
  auto it = tTemps.map.find(h);
  if (it != tTemps.map.end()) {
    if (it->second.kind == kind) return it->second.obj;
    // The handle was freed and now names an object of another kind.
    it->second.obj->m_hObject = nullptr;
    delete it->second.obj;
    tTemps.map.erase(it);
  }
  CGdiObject* o = NewOfKind(kind);
  o->m_hObject = h;
  tTemps.map[h] = TempObject{o, kind};
  return o;
}

void CGdiObject::DeleteTempMap() { tTemps.Clear(); }

BOOL CGdiObject::Attach(HGDIOBJ h) {
  if (!h) return FALSE;
  if (m_hObject) Detach();
  m_hObject = h;
  std::lock_guard<std::mutex> g(PermanentLock());
  Permanent()[h] = this;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ h = m_hObject;
  if (h) {
    std::lock_guard<std::mutex> g(PermanentLock());
    auto it = Permanent().find(h);
    if (it != Permanent().end() && it->second == this) Permanent().erase(it);
  }
  m_hObject = nullptr;
  return h;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int count, LPVOID out) const { return ::GetObjectW(m_hObject, count, out); }
UINT CGdiObject::GetObjectType() const { return (UINT)::GetObjectType(m_hObject); }
BOOL CGdiObject::CreateStockObject(int index) { return Attach(::GetStockObject(index)); }
BOOL CGdiObject::UnrealizeObject() { return ::UnrealizeObject(m_hObject); }

// ---- CPen ----

CPen::CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
CPen::CPen(int style, int width, const LOGBRUSH* lb, int styleCount, const DWORD* styles) {
  CreatePen(style, width, lb, styleCount, styles);
}
BOOL CPen::CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
BOOL CPen::CreatePen(int style, int width, const LOGBRUSH* lb, int styleCount, const DWORD* styles) {
  return Attach(::ExtCreatePen((DWORD)style, (DWORD)width, lb, (DWORD)styleCount, styles));
}
BOOL CPen::CreatePenIndirect(LPLOGPEN lp) { return Attach(::CreatePenIndirect(lp)); }

// ---- CBrush ----

CBrush::CBrush(COLORREF color) { CreateSolidBrush(color); }
CBrush::CBrush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }
CBrush::CBrush(CBitmap* bitmap) { CreatePatternBrush(bitmap); }
BOOL CBrush::CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
BOOL CBrush::CreateHatchBrush(int index, COLORREF color) { return Attach(::CreateHatchBrush(index, color)); }
BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lb) { return Attach(::CreateBrushIndirect(lb)); }
BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) {
  return bitmap ? Attach(::CreatePatternBrush((HBITMAP)bitmap->GetSafeHandle())) : FALSE;
}
BOOL CBrush::CreateDIBPatternBrush(const void* packedDib, UINT usage) {
  return Attach(::CreateDIBPatternBrushPt(packedDib, usage));
}
BOOL CBrush::CreateSysColorBrush(int index) {
  // A brush of its own, so that deleting it is safe.
  return Attach(::CreateSolidBrush(::GetSysColor(index)));
}

// ---- CFont ----

BOOL CFont::CreateFontIndirect(const LOGFONT* lf) { return Attach(::CreateFontIndirectW(lf)); }
BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, LPCTSTR face) {
  return Attach(::CreateFontW(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                              outPrecision, clipPrecision, quality, pitchAndFamily, face));
}
BOOL CFont::CreatePointFont(int pointSize, LPCTSTR face, CDC* dc) {
  LOGFONT lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfHeight = pointSize;
  if (face)
    for (int i = 0; i < LF_FACESIZE - 1 && face[i]; ++i) lf.lfFaceName[i] = face[i];
  return CreatePointFontIndirect(&lf, dc);
}
BOOL CFont::CreatePointFontIndirect(const LOGFONT* in, CDC* dc) {
  if (!in) return FALSE;
  LOGFONT lf = *in;
  HDC hdc = dc ? dc->m_hAttribDC : ::CreateCompatibleDC(nullptr);
  int dpi = hdc ? ::GetDeviceCaps(hdc, LOGPIXELSY) : 96;
  POINT pt{0, (int)(((long long)dpi * lf.lfHeight + 360) / 720)};
  POINT org{0, 0};
  if (hdc) {
    ::DPtoLP(hdc, &pt, 1);
    ::DPtoLP(hdc, &org, 1);
  }
  lf.lfHeight = -std::abs(pt.y - org.y);
  if (!dc && hdc) ::DeleteDC(hdc);
  return CreateFontIndirect(&lf);
}

// ---- CBitmap ----

BOOL CBitmap::LoadBitmap(LPCTSTR name) {
  return Attach(::LoadBitmapW(AfxFindResourceHandle(name, RT_BITMAP), name));
}
BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}
BOOL CBitmap::CreateBitmapIndirect(LPBITMAP bm) { return Attach(::CreateBitmapIndirect(bm)); }
BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}
BOOL CBitmap::CreateDiscardableBitmap(CDC* dc, int width, int height) {
  return Attach(::CreateDiscardableBitmap(dc ? dc->m_hDC : nullptr, width, height));
}
DWORD CBitmap::SetBitmapBits(DWORD count, const void* bits) {
  return (DWORD)::SetBitmapBits((HBITMAP)m_hObject, count, bits);
}
DWORD CBitmap::GetBitmapBits(DWORD count, LPVOID bits) const {
  return (DWORD)::GetBitmapBits((HBITMAP)m_hObject, (LONG)count, bits);
}
CSize CBitmap::SetBitmapDimension(int width, int height) {
  SIZE old{0, 0};
  ::SetBitmapDimensionEx((HBITMAP)m_hObject, width, height, &old);
  return old;
}
CSize CBitmap::GetBitmapDimension() const {
  SIZE s{0, 0};
  ::GetBitmapDimensionEx((HBITMAP)m_hObject, &s);
  return s;
}

// ---- CRgn ----

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateRectRgn(x1, y1, x2, y2)); }
BOOL CRgn::CreateRectRgnIndirect(LPCRECT r) { return Attach(::CreateRectRgnIndirect(r)); }
BOOL CRgn::CreateEllipticRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateEllipticRgn(x1, y1, x2, y2)); }
BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT r) { return Attach(::CreateEllipticRgnIndirect(r)); }
BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int mode) {
  return Attach(::CreatePolygonRgn(points, count, mode));
}
BOOL CRgn::CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3) {
  return Attach(::CreateRoundRectRgn(x1, y1, x2, y2, x3, y3));
}
BOOL CRgn::CreateFromData(const XFORM* xform, int count, const RGNDATA* data) {
  return Attach(::ExtCreateRegion(xform, (DWORD)count, data));
}
void CRgn::SetRectRgn(int x1, int y1, int x2, int y2) { ::SetRectRgn((HRGN)m_hObject, x1, y1, x2, y2); }
void CRgn::SetRectRgn(LPCRECT r) { ::SetRectRgn((HRGN)m_hObject, r->left, r->top, r->right, r->bottom); }
int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode) {
  return ::CombineRgn((HRGN)m_hObject, (HRGN)a->GetSafeHandle(), (HRGN)b->GetSafeHandle(), mode);
}
int CRgn::CopyRgn(const CRgn* src) {
  return ::CombineRgn((HRGN)m_hObject, (HRGN)src->GetSafeHandle(), nullptr, RGN_COPY);
}
BOOL CRgn::EqualRgn(const CRgn* other) const {
  return ::EqualRgn((HRGN)m_hObject, (HRGN)other->GetSafeHandle());
}
int CRgn::OffsetRgn(int x, int y) { return ::OffsetRgn((HRGN)m_hObject, x, y); }
int CRgn::GetRgnBox(LPRECT r) const { return ::GetRgnBox((HRGN)m_hObject, r); }
BOOL CRgn::PtInRegion(int x, int y) const { return ::PtInRegion((HRGN)m_hObject, x, y); }
BOOL CRgn::RectInRegion(LPCRECT r) const { return ::RectInRegion((HRGN)m_hObject, r); }
int CRgn::GetRegionData(LPRGNDATA data, int count) const {
  return (int)::GetRegionData((HRGN)m_hObject, (DWORD)count, data);
}
