// The framework's GDI classes: CDC and its window DCs, the GDI objects
// (CGdiObject, CPen, CBrush, CFont, CBitmap, CRgn) and CImageList. Each
// object wraps one handle; FromHandle gives the attached (permanent) object
// of a handle or a temporary one that the thread keeps until DeleteTempMap.
#pragma once

#include "../win/gdi.h"
#include "../win/imagelist.h"
#include "../win/user.h"
#include "CObject.h"
#include "CRect.h"
#include "CString.h"

// Wraps GDI and image list handles in C++ objects, so that drawing code passes objects around and
// the handle is taken out at the call. The pen, brush, font, bitmap and region classes add no data
// of their own: they share the handle field of their base and differ in how they create it and in
// the type they cast it to. A device context holds two handles, one to draw on and one to ask for
// attributes, and the inline getters choose between them. Many overloads just unpack a point,
// rectangle, size or string and forward to the method that takes plain values. An object needs a
// handle, created or attached, before it is selected into a device context.
class CWnd;
class CDC;

// Calls on a null object (pDC->GetSafeHdc()) are an idiom of the framework;
// the barrier keeps the compiler from assuming that this is never null.
template <class T>
inline const T* TavSafeThis(const T* p) {
  // Emits no instruction, but "+r" tells the compiler that p may have changed here, so a later
  // null test on the result has to stay. It helps non-virtual methods only: a virtual call on a
  // null pointer reads the vtable before any test can run.
  asm("" : "+r"(p));
  return p;
}

// ---- GDI objects ----

class TAVAPI CGdiObject : public CObject {
  // Creation by runtime class needs a default constructor, which this class has; the typed classes
  // below declare only the dynamic type information.
  DECLARE_DYNCREATE(CGdiObject)
 public:
  // The only state of the object. Null means that it holds no handle, and the typed conversions in
  // the derived classes read this same field.
  HGDIOBJ m_hObject = nullptr;

  CGdiObject() = default;
  ~CGdiObject() override;
  // A copy would put one handle into two objects, and deleting it through one would leave the
  // other with a dead handle.
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  // Gives a null handle for a null object as well as for an empty one, so the two cases look the
  // same to the caller.
  operator HGDIOBJ() const { return TavSafeThis(this) ? m_hObject : nullptr; }
  HGDIOBJ GetSafeHandle() const { return TavSafeThis(this) ? m_hObject : nullptr; }

  // The attached object of h, or a temporary of the class its kind calls for.
  static CGdiObject* PASCAL FromHandle(HGDIOBJ h);
  // Ends the life of the temporaries, so a pointer that FromHandle returned for an unattached
  // handle must not be kept past this call. Keep the handle and ask again instead.
  static void PASCAL DeleteTempMap();
  BOOL Attach(HGDIOBJ h);
  HGDIOBJ Detach();
  BOOL DeleteObject();

  // The typed getters, such as GetLogPen and GetBitmap, come through here with the size of their
  // struct as count. They hand back this int, not a BOOL.
  int GetObject(int count, LPVOID out) const;
  UINT GetObjectType() const;
  BOOL CreateStockObject(int index);
  BOOL UnrealizeObject();
  // Compares handles, not contents: two pens of the same style and colour are unequal, while two
  // empty objects are equal. The operand is a reference, so the allowance for null objects doesn't
  // extend to it.
  BOOL operator==(const CGdiObject& o) const { return o.m_hObject == m_hObject; }
  BOOL operator!=(const CGdiObject& o) const { return o.m_hObject != m_hObject; }
};

class TAVAPI CPen : public CGdiObject {
  DECLARE_DYNAMIC(CPen)
 public:
  CPen() = default;
  // A plain 0 as the third argument fits COLORREF and the LOGBRUSH pointer of the next constructor
  // equally well, and the call is ambiguous. RGB(0, 0, 0) has the type COLORREF and picks this
  // one.
  CPen(int style, int width, COLORREF color);
  CPen(int style, int width, const LOGBRUSH* lb, int styleCount = 0, const DWORD* styles = nullptr);
  // The cast is not checked. It relies on the base method making an object of the class that fits
  // the handle's kind, so h must really be a pen; the same holds for FromHandle in the other typed
  // classes.
  static CPen* PASCAL FromHandle(HPEN h) { return static_cast<CPen*>(CGdiObject::FromHandle(h)); }
  operator HPEN() const { return (HPEN)(TavSafeThis(this) ? m_hObject : nullptr); }

  BOOL CreatePen(int style, int width, COLORREF color);
  BOOL CreatePen(int style, int width, const LOGBRUSH* lb, int styleCount = 0, const DWORD* styles = nullptr);
  BOOL CreatePenIndirect(LPLOGPEN lp);
  int GetLogPen(LOGPEN* lp) { return GetObject(sizeof(LOGPEN), lp); }
  // The size passed covers the struct as declared, which has room for one style entry. For a pen
  // with a longer dash array, call GetObject with a larger buffer and its size.
  int GetExtLogPen(EXTLOGPEN* lp) { return GetObject(sizeof(EXTLOGPEN), lp); }
};

class CBitmap;

class TAVAPI CBrush : public CGdiObject {
  DECLARE_DYNAMIC(CBrush)
 public:
  CBrush() = default;
  // COLORREF is a plain integer type; without explicit, a number passed where a CBrush is expected
  // could silently create a brush.
  explicit CBrush(COLORREF color);
  CBrush(int hatch, COLORREF color);
  explicit CBrush(CBitmap* bitmap);
  static CBrush* PASCAL FromHandle(HBRUSH h) { return static_cast<CBrush*>(CGdiObject::FromHandle(h)); }
  operator HBRUSH() const { return (HBRUSH)(TavSafeThis(this) ? m_hObject : nullptr); }

  BOOL CreateSolidBrush(COLORREF color);
  BOOL CreateHatchBrush(int index, COLORREF color);
  BOOL CreateBrushIndirect(const LOGBRUSH* lb);
  BOOL CreatePatternBrush(CBitmap* bitmap);
  BOOL CreateDIBPatternBrush(const void* packedDib, UINT usage);
  BOOL CreateSysColorBrush(int index);
  int GetLogBrush(LOGBRUSH* lb) { return GetObject(sizeof(LOGBRUSH), lb); }
};

// Declares no constructor that takes font data, so a font is made in two steps: an empty object,
// then one of the Create methods, whose result tells whether it worked.
class TAVAPI CFont : public CGdiObject {
  DECLARE_DYNAMIC(CFont)
 public:
  static CFont* PASCAL FromHandle(HFONT h) { return static_cast<CFont*>(CGdiObject::FromHandle(h)); }
  operator HFONT() const { return (HFONT)(TavSafeThis(this) ? m_hObject : nullptr); }

  BOOL CreateFontIndirect(const LOGFONT* lf);
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                  BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                  BYTE pitchAndFamily, LPCTSTR face);
  // Point size in tenths of a point; the height follows the DC's (or the
  // screen's) vertical resolution.
  BOOL CreatePointFont(int pointSize, LPCTSTR face, CDC* dc = nullptr);
  BOOL CreatePointFontIndirect(const LOGFONT* lf, CDC* dc = nullptr);
  int GetLogFont(LOGFONT* lf) { return GetObject(sizeof(LOGFONT), lf); }
};

class TAVAPI CBitmap : public CGdiObject {
  DECLARE_DYNAMIC(CBitmap)
 public:
  static CBitmap* PASCAL FromHandle(HBITMAP h) { return static_cast<CBitmap*>(CGdiObject::FromHandle(h)); }
  operator HBITMAP() const { return (HBITMAP)(TavSafeThis(this) ? m_hObject : nullptr); }

  // From the framework's resource chain.
  BOOL LoadBitmap(LPCTSTR name);
  // The id travels as a pointer value, 101 becoming the pointer 101, and the name overload does
  // the work. MAKEINTRESOURCE keeps 16 bits, so 65537 would turn into 1.
  BOOL LoadBitmap(UINT id) { return LoadBitmap(MAKEINTRESOURCE(id)); }
  BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
  BOOL CreateBitmapIndirect(LPBITMAP bm);
  BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
  BOOL CreateDiscardableBitmap(CDC* dc, int width, int height);
  // Fills in the size and format of the bitmap, not a copy of its pixels; GetBitmapBits is the
  // call that takes a buffer for those.
  int GetBitmap(BITMAP* bm) { return GetObject(sizeof(BITMAP), bm); }
  DWORD SetBitmapBits(DWORD count, const void* bits);
  DWORD GetBitmapBits(DWORD count, LPVOID bits) const;
  CSize SetBitmapDimension(int width, int height);
  CSize GetBitmapDimension() const;
};

class TAVAPI CRgn : public CGdiObject {
  DECLARE_DYNAMIC(CRgn)
 public:
  static CRgn* PASCAL FromHandle(HRGN h) { return static_cast<CRgn*>(CGdiObject::FromHandle(h)); }
  operator HRGN() const { return (HRGN)(TavSafeThis(this) ? m_hObject : nullptr); }

  BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
  BOOL CreateRectRgnIndirect(LPCRECT r);
  BOOL CreateEllipticRgn(int x1, int y1, int x2, int y2);
  BOOL CreateEllipticRgnIndirect(LPCRECT r);
  BOOL CreatePolygonRgn(const POINT* points, int count, int mode);
  BOOL CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3);
  BOOL CreateFromData(const XFORM* xform, int count, const RGNDATA* data);
  void SetRectRgn(int x1, int y1, int x2, int y2);
  void SetRectRgn(LPCRECT r);
  int CombineRgn(const CRgn* a, const CRgn* b, int mode);
  int CopyRgn(const CRgn* src);
  BOOL EqualRgn(const CRgn* other) const;
  int OffsetRgn(int x, int y);
  int OffsetRgn(POINT p) { return OffsetRgn(p.x, p.y); }
  int GetRgnBox(LPRECT r) const;
  BOOL PtInRegion(int x, int y) const;
  BOOL PtInRegion(POINT p) const { return PtInRegion(p.x, p.y); }
  BOOL RectInRegion(LPCRECT r) const;
  int GetRegionData(LPRGNDATA data, int count) const;
};

// ---- device contexts ----

class TAVAPI CDC : public CObject {
  DECLARE_DYNCREATE(CDC)
 public:
  HDC m_hDC = nullptr;        // output
  HDC m_hAttribDC = nullptr;  // attribute queries (the same DC except when printing)
  // Starts as FALSE and is public; IsPrinting returns it as it stands, without asking the device.
  BOOL m_bPrinting = FALSE;

  CDC() = default;
  ~CDC() override;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  // Hands out the output handle, so a CDC passed to a plain GDI function draws there and never
  // reaches m_hAttribDC.
  operator HDC() const { return TavSafeThis(this) ? m_hDC : nullptr; }
  HDC GetSafeHdc() const { return TavSafeThis(this) ? m_hDC : nullptr; }
  CWnd* GetWindow() const;
  static CDC* PASCAL FromHandle(HDC h);
  static void PASCAL DeleteTempMap();
  BOOL Attach(HDC h);
  HDC Detach();
  // Just stores the handle: the previous one is neither released nor returned, so the caller must
  // still hold it if it has to be freed. Being virtual, it lets a derived class react to the
  // change.
  virtual void SetAttribDC(HDC h) { m_hAttribDC = h; }
  // Leaves m_hAttribDC alone. A caller that wants drawing and queries on the same DC has to set
  // both.
  virtual void SetOutputDC(HDC h) { m_hDC = h; }
  virtual void ReleaseAttribDC() { m_hAttribDC = nullptr; }
  // Forgets the handle without freeing it, and the attribute DC stays set, so queries can still be
  // answered while there is nothing to draw on.
  virtual void ReleaseOutputDC() { m_hDC = nullptr; }
  BOOL IsPrinting() const { return m_bPrinting; }

  BOOL CreateDC(LPCTSTR driver, LPCTSTR device, LPCTSTR output, const void* init);
  BOOL CreateCompatibleDC(CDC* dc);
  BOOL DeleteDC();
  virtual int SaveDC();
  virtual BOOL RestoreDC(int saved);
  int GetDeviceCaps(int index) const;

  // ---- objects ----
  CPen* SelectObject(CPen* pen);
  // GDI expects an object to be out of every DC before it is deleted. Keep the returned old brush
  // and select it back before the new one goes away; pens, fonts and bitmaps follow the same rule.
  CBrush* SelectObject(CBrush* brush);
  virtual CFont* SelectObject(CFont* font);
  CBitmap* SelectObject(CBitmap* bitmap);
  // Returns an int where the other typed overloads return the old object: GDI copies the region
  // into the DC, so there is nothing to select back and the region can be deleted right after.
  int SelectObject(CRgn* rgn);
  CGdiObject* SelectObject(CGdiObject* obj);
  // Raw handles end up here: HPEN, HFONT and the like convert to HGDIOBJ. The result is a raw
  // handle too, with no object made for it.
  HGDIOBJ SelectObject(HGDIOBJ obj);
  virtual CGdiObject* SelectStockObject(int index);
  CPen* GetCurrentPen() const;
  CBrush* GetCurrentBrush() const;
  CFont* GetCurrentFont() const;
  CBitmap* GetCurrentBitmap() const;

  // ---- attributes ----
  COLORREF GetBkColor() const { return ::GetBkColor(m_hAttribDC); }
  virtual COLORREF SetBkColor(COLORREF c);
  // Asks m_hAttribDC, as most getters here do. A DC that was given only an output handle therefore
  // has nothing to query, and GDI answers with its failure value, 0 in this case.
  int GetBkMode() const { return ::GetBkMode(m_hAttribDC); }
  int SetBkMode(int mode);
  COLORREF GetTextColor() const { return ::GetTextColor(m_hAttribDC); }
  virtual COLORREF SetTextColor(COLORREF c);
  int GetROP2() const { return ::GetROP2(m_hAttribDC); }
  int SetROP2(int mode);
  int GetStretchBltMode() const { return ::GetStretchBltMode(m_hAttribDC); }
  int SetStretchBltMode(int mode);
  int GetPolyFillMode() const { return ::GetPolyFillMode(m_hAttribDC); }
  int SetPolyFillMode(int mode);
  UINT GetTextAlign() const { return ::GetTextAlign(m_hAttribDC); }
  UINT SetTextAlign(UINT flags);
  int GetTextCharacterExtra() const { return ::GetTextCharacterExtra(m_hAttribDC); }
  int SetTextCharacterExtra(int extra);
  // Reads the output DC, unlike the getters around it, so it still works when no attribute DC is
  // set.
  DWORD GetLayout() const { return ::GetLayout(m_hDC); }
  DWORD SetLayout(DWORD layout);
  COLORREF GetNearestColor(COLORREF c) const { return ::GetNearestColor(m_hAttribDC, c); }
  COLORREF GetDCBrushColor() const { return ::GetDCBrushColor(m_hDC); }
  // Setter and getter both use m_hDC and so agree with each other. The colour shows only while the
  // stock DC_BRUSH is selected; another brush keeps its own colour.
  COLORREF SetDCBrushColor(COLORREF c) { return ::SetDCBrushColor(m_hDC, c); }
  COLORREF GetDCPenColor() const { return ::GetDCPenColor(m_hDC); }
  COLORREF SetDCPenColor(COLORREF c) { return ::SetDCPenColor(m_hDC, c); }

  // ---- coordinates ----
  int GetMapMode() const { return ::GetMapMode(m_hAttribDC); }
  virtual int SetMapMode(int mode);
  CPoint GetViewportOrg() const;
  virtual CPoint SetViewportOrg(int x, int y);
  // Forwards to the virtual overload, so an override sees both forms. A derived class that
  // overrides only the int form hides this one from its callers unless it adds a using
  // declaration.
  CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
  virtual CPoint OffsetViewportOrg(int dx, int dy);
  CSize GetViewportExt() const;
  virtual CSize SetViewportExt(int x, int y);
  CSize SetViewportExt(SIZE s) { return SetViewportExt(s.cx, s.cy); }
  CPoint GetWindowOrg() const;
  CPoint SetWindowOrg(int x, int y);
  CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
  CPoint OffsetWindowOrg(int dx, int dy);
  CSize GetWindowExt() const;
  virtual CSize SetWindowExt(int x, int y);
  CSize SetWindowExt(SIZE s) { return SetWindowExt(s.cx, s.cy); }
  void DPtoLP(LPPOINT points, int count = 1) const;
  // Treats the RECT as two POINTs, which works because its four LONGs lie in the order left, top,
  // right, bottom: {10, 20, 110, 70} is converted as (10, 20) and (110, 70). In a mapping mode
  // where y grows upwards, top comes out greater than bottom, so normalize the rectangle before
  // testing points against it.
  void DPtoLP(LPRECT r) const { DPtoLP(reinterpret_cast<LPPOINT>(r), 2); }
  void DPtoLP(LPSIZE s) const;
  void LPtoDP(LPPOINT points, int count = 1) const;
  // Uses the same two-point view of the RECT and overwrites it in place; keep a copy if the
  // logical values are needed afterwards.
  void LPtoDP(LPRECT r) const { LPtoDP(reinterpret_cast<LPPOINT>(r), 2); }
  void LPtoDP(LPSIZE s) const;
  CPoint GetBrushOrg() const;
  CPoint SetBrushOrg(int x, int y);
  CPoint SetBrushOrg(POINT p) { return SetBrushOrg(p.x, p.y); }

  // ---- clipping ----
  virtual int GetClipBox(LPRECT r) const;
  virtual BOOL PtVisible(int x, int y) const;
  BOOL PtVisible(POINT p) const { return PtVisible(p.x, p.y); }
  virtual BOOL RectVisible(LPCRECT r) const;
  int SelectClipRgn(CRgn* rgn);
  int SelectClipRgn(CRgn* rgn, int mode);
  int ExcludeClipRect(int x1, int y1, int x2, int y2);
  // Reads r without a test, so null is not allowed here, nor in the other inline overloads that
  // unpack a rectangle.
  int ExcludeClipRect(LPCRECT r) { return ExcludeClipRect(r->left, r->top, r->right, r->bottom); }
  int IntersectClipRect(int x1, int y1, int x2, int y2);
  int IntersectClipRect(LPCRECT r) { return IntersectClipRect(r->left, r->top, r->right, r->bottom); }
  int OffsetClipRgn(int dx, int dy);
  int OffsetClipRgn(SIZE s) { return OffsetClipRgn(s.cx, s.cy); }

  // ---- lines and shapes ----
  CPoint GetCurrentPosition() const;
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
  BOOL LineTo(int x, int y);
  BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
  BOOL Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  BOOL Arc(LPCRECT r, POINT start, POINT end);
  BOOL Polyline(const POINT* points, int count);
  BOOL PolylineTo(const POINT* points, int count);
  BOOL Polygon(const POINT* points, int count);
  BOOL PolyPolygon(const POINT* points, const INT* counts, int polys);
  BOOL Rectangle(int x1, int y1, int x2, int y2);
  // GDI leaves out the right and bottom edges: {0, 0, 10, 10} with a pen one pixel wide covers
  // pixels 0 to 9 each way.
  BOOL Rectangle(LPCRECT r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
  BOOL RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
  // p is the full width and height of the corner ellipse, not its radius: 20 by 20 gives corners
  // with a radius of 10.
  BOOL RoundRect(LPCRECT r, POINT p) { return RoundRect(r->left, r->top, r->right, r->bottom, p.x, p.y); }
  BOOL Ellipse(int x1, int y1, int x2, int y2);
  BOOL Ellipse(LPCRECT r) { return Ellipse(r->left, r->top, r->right, r->bottom); }
  BOOL Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  BOOL Pie(LPCRECT r, POINT start, POINT end);

  void FillRect(LPCRECT r, CBrush* brush);
  void FrameRect(LPCRECT r, CBrush* brush);
  void InvertRect(LPCRECT r);
  void DrawFocusRect(LPCRECT r);
  // Fill with a colour: the background colour is set to it and stays so.
  void FillSolidRect(LPCRECT r, COLORREF c);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF c);
  void Draw3dRect(LPCRECT r, COLORREF topLeft, COLORREF bottomRight);
  void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
  BOOL DrawEdge(LPRECT r, UINT edge, UINT flags);
  BOOL DrawFrameControl(LPRECT r, UINT type, UINT state);
  BOOL FillRgn(CRgn* rgn, CBrush* brush);
  BOOL FrameRgn(CRgn* rgn, CBrush* brush, int w, int h);
  BOOL InvertRgn(CRgn* rgn);
  BOOL PaintRgn(CRgn* rgn);
  BOOL DrawIcon(int x, int y, HICON icon);
  BOOL DrawIcon(POINT p, HICON icon) { return DrawIcon(p.x, p.y, icon); }

  // ---- pixels and blits ----
  BOOL PatBlt(int x, int y, int w, int h, DWORD rop);
  BOOL BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop);
  BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, DWORD rop);
  BOOL MaskBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, CBitmap& mask, int mx, int my, DWORD rop);
  BOOL TransparentBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, UINT transparent);
  BOOL AlphaBlend(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, BLENDFUNCTION blend);
  BOOL GradientFill(TRIVERTEX* vertices, ULONG nVertices, void* mesh, ULONG nMesh, DWORD mode);
  COLORREF GetPixel(int x, int y) const;
  COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }
  COLORREF SetPixel(int x, int y, COLORREF c);
  COLORREF SetPixel(POINT p, COLORREF c) { return SetPixel(p.x, p.y, c); }
  BOOL SetPixelV(int x, int y, COLORREF c);
  BOOL SetPixelV(POINT p, COLORREF c) { return SetPixelV(p.x, p.y, c); }

  // ---- text ----
  virtual BOOL TextOut(int x, int y, LPCTSTR text, int count);
  // Passes the stored length instead of looking for a terminator, so an embedded null character
  // doesn't cut the text short. The string converts to LPCTSTR, which leads to the virtual
  // overload.
  BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text, text.GetLength()); }
  virtual BOOL ExtTextOut(int x, int y, UINT options, LPCRECT r, LPCTSTR text, UINT count, LPINT dx);
  BOOL ExtTextOut(int x, int y, UINT options, LPCRECT r, const CString& text, LPINT dx) {
    // dx goes through unchanged: null means the font's own spacing, otherwise it must hold at
    // least one advance for each character of text.
    return ExtTextOut(x, y, options, r, text, (UINT)text.GetLength(), dx);
  }
  virtual CSize TabbedTextOut(int x, int y, LPCTSTR text, int count, int nTabs, LPINT tabs, int tabOrigin);
  virtual int DrawText(LPCTSTR text, int count, LPRECT r, UINT format);
  // Lends the string's own buffer through a const reference, so don't combine it with
  // DT_MODIFYSTRING, which writes to the text. With DT_CALCRECT, r is changed and nothing is
  // drawn.
  int DrawText(const CString& text, LPRECT r, UINT format) { return DrawText(text, text.GetLength(), r, format); }
  virtual int DrawTextEx(LPTSTR text, int count, LPRECT r, UINT format, LPDRAWTEXTPARAMS params);
  int DrawTextEx(const CString& text, LPRECT r, UINT format, LPDRAWTEXTPARAMS params);
  CSize GetTextExtent(LPCTSTR text, int count) const;
  CSize GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
  CSize GetOutputTextExtent(LPCTSTR text, int count) const;
  CSize GetOutputTextExtent(const CString& text) const { return GetOutputTextExtent(text, text.GetLength()); }
  BOOL GetTextMetrics(LPTEXTMETRIC tm) const;
  BOOL GetOutputTextMetrics(LPTEXTMETRIC tm) const;
  int GetTextFace(int count, LPTSTR face) const;
  int GetTextFace(CString& face) const;
  BOOL GetCharWidth(UINT first, UINT last, LPINT widths) const;
};

// The DC of a WM_PAINT: BeginPaint in the constructor, EndPaint in the destructor.
class TAVAPI CPaintDC : public CDC {
  // Only type information is declared, since there is no default constructor through which an
  // object could be created by class; a window is needed from the start.
  DECLARE_DYNAMIC(CPaintDC)
 public:
  // Must stay intact until the destructor, as EndPaint needs what BeginPaint stored here. Its
  // rcPaint is the area to redraw and can be used to skip work outside it.
  PAINTSTRUCT m_ps{};
  // Meant for the WM_PAINT handler only. BeginPaint also validates the update region; a handler
  // that never does so gets WM_PAINT again and again.
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;

 protected:
  // EndPaint needs the window as well as m_ps, so the handle is kept here and doesn't depend on
  // the CWnd object still being there.
  HWND m_hWnd = nullptr;
};

// GetDC of a window's client area, released in the destructor.
class TAVAPI CClientDC : public CDC {
  DECLARE_DYNAMIC(CClientDC)
 public:
  explicit CClientDC(CWnd* wnd);
  ~CClientDC() override;

 protected:
  // Kept because ReleaseDC takes the window together with the DC. Give the object a short scope,
  // so that the DC goes back soon.
  HWND m_hWnd = nullptr;
};

// GetWindowDC of a whole window (non-client area included).
class TAVAPI CWindowDC : public CDC {
  DECLARE_DYNAMIC(CWindowDC)
 public:
  // Coordinates start at the top left corner of the whole window, not of its client area, so
  // client positions have to be shifted before drawing.
  explicit CWindowDC(CWnd* wnd);
  ~CWindowDC() override;

 protected:
  HWND m_hWnd = nullptr;
};

// ---- image lists ----

class TAVAPI CImageList : public CObject {
  DECLARE_DYNCREATE(CImageList)
 public:
  // Null until a list is created or attached. The inline calls below pass it on without a test
  // and, unlike the handle conversions, can't be used on a null object.
  HIMAGELIST m_hImageList = nullptr;

  CImageList() = default;
  ~CImageList() override;
  // Two objects with one list could each destroy it; Create with another CImageList is the
  // declared way to start from an existing list.
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  operator HIMAGELIST() const { return TavSafeThis(this) ? m_hImageList : nullptr; }
  HIMAGELIST GetSafeHandle() const { return TavSafeThis(this) ? m_hImageList : nullptr; }
  static CImageList* PASCAL FromHandle(HIMAGELIST h);
  static void PASCAL DeleteTempMap();
  BOOL Attach(HIMAGELIST h);
  HIMAGELIST Detach();
  BOOL DeleteImageList();

  BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
  // From a bitmap of the resource chain cut into images cx wide, with mask
  // as the transparent colour (CLR_NONE: no mask).
  BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);
  BOOL Create(LPCTSTR bitmapName, int cx, int grow, COLORREF mask);
  BOOL Create(CImageList* other);

  int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
  // Growing the list only makes room: the new entries have no defined picture until Replace fills
  // them.
  BOOL SetImageCount(UINT count) { return ImageList_SetImageCount(m_hImageList, count); }
  COLORREF SetBkColor(COLORREF c) { return ImageList_SetBkColor(m_hImageList, c); }
  COLORREF GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }
  // The bitmaps reported in info belong to the list, so the caller must not delete them.
  BOOL GetImageInfo(int i, IMAGEINFO* info) const { return ImageList_GetImageInfo(m_hImageList, i, info); }

  int Add(CBitmap* image, CBitmap* mask);
  int Add(CBitmap* image, COLORREF mask);
  // Index -1 tells ImageList_ReplaceIcon to append. It returns the new index, or -1 on failure,
  // and copies the picture, so the icon remains the caller's to destroy.
  int Add(HICON icon) { return ImageList_ReplaceIcon(m_hImageList, -1, icon); }
  // Later images move down: after removing 1 from 0, 1, 2 the old 2 is found at 1. Remove several
  // from the highest index down; -1 empties the list.
  BOOL Remove(int i) { return ImageList_Remove(m_hImageList, i); }
  BOOL Replace(int i, CBitmap* image, CBitmap* mask);
  // Passing -1 for i appends instead of replacing, so an index from a failed lookup would quietly
  // grow the list.
  int Replace(int i, HICON icon) { return ImageList_ReplaceIcon(m_hImageList, i, icon); }
  // Creates a new icon on each call, which the caller must free with DestroyIcon; the image itself
  // stays in the list.
  HICON ExtractIcon(int i) { return ImageList_GetIcon(m_hImageList, i, ILD_NORMAL); }
  BOOL Draw(CDC* dc, int i, POINT p, UINT style);
  BOOL DrawEx(CDC* dc, int i, POINT p, SIZE sz, COLORREF bk, COLORREF fg, UINT style);
};
