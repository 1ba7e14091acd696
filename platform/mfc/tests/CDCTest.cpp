/*
 * Checks the GDI wrapper classes by drawing on small in-memory bitmaps and reading the pixels back
 * as rows of letters. MemCanvas supplies a white canvas, and its Grid turns colours into
 * characters through kLegend, so an expected picture can be written as strings. The other checks
 * concern handles: which wrapper FromHandle returns, who owns a handle after Attach and Detach,
 * and what SelectObject gives back. Objects selected into a canvas are swapped out again before
 * they go out of scope.
 */
#include <gtest/gtest.h>

#include <thread>

#include "Pixels.h"
#include "afxwin.h"

namespace {

const COLORREF W = RGB(255, 255, 255), K = RGB(0, 0, 0), R = RGB(255, 0, 0), B = RGB(0, 0, 255);
// Only these four colours have a letter, so the tests that compare grids draw in nothing else.
const std::map<COLORREF, char> kLegend = {{W, '.'}, {K, 'k'}, {R, 'r'}, {B, 'b'}};

// A memory CDC with a w x h bitmap, white.
struct MemCanvas {
  CDC dc;
  CBitmap bmp;
  CBitmap* old = nullptr;
  MemCanvas(int w, int h) {
    dc.CreateCompatibleDC(nullptr);
    bmp.CreateBitmap(w, h, 1, 32, nullptr);
    old = dc.SelectObject(&bmp);
    // A bitmap created without initial bits has undefined contents, so it is painted white before
    // use.
    dc.PatBlt(0, 0, w, h, WHITENESS);
  }
  // Runs before the members are destroyed, so the bitmap is out of the DC by the time its own
  // destructor deletes it.
  ~MemCanvas() { dc.SelectObject(old); }
  std::vector<std::string> Grid(int w, int h) { return tavtest::Grid(dc.GetSafeHdc(), RECT{0, 0, w, h}, kLegend); }
};

TEST(CDC, HandleMapsGivePermanentOrTemporaryObjects) {
  MemCanvas c(4, 4);
  // An object that owns its handle is found again by that handle, as the very same C++ object.
  EXPECT_EQ(CDC::FromHandle(c.dc.GetSafeHdc()), &c.dc);
  EXPECT_EQ(CGdiObject::FromHandle(c.bmp.GetSafeHandle()), &c.bmp);
  EXPECT_EQ(CDC::FromHandle(nullptr), nullptr);

  // The default 1x1 bitmap came back as a temporary CBitmap, the same on each call.
  ASSERT_NE(c.old, nullptr);
  EXPECT_TRUE(c.old->IsKindOf(RUNTIME_CLASS(CBitmap)));
  EXPECT_EQ(CBitmap::FromHandle((HBITMAP)c.old->GetSafeHandle()), c.old);
  BITMAP bm{};
  // Success is reported as the number of bytes filled in.
  EXPECT_EQ(c.old->GetBitmap(&bm), (int)sizeof bm);
  EXPECT_EQ(bm.bmWidth, 1);

  CFont* stock = CFont::FromHandle((HFONT)GetStockObject(DEFAULT_GUI_FONT));
  EXPECT_TRUE(stock->IsKindOf(RUNTIME_CLASS(CFont)));
  EXPECT_TRUE(CGdiObject::FromHandle(GetStockObject(BLACK_PEN))->IsKindOf(RUNTIME_CLASS(CPen)));
  // Other threads get their own temporaries.
  CGdiObject* there = nullptr;
  std::thread([&] { there = CGdiObject::FromHandle(GetStockObject(DEFAULT_GUI_FONT)); }).join();
  // Only the addresses are compared; the other thread has ended and its object must not be used.
  EXPECT_NE(there, static_cast<CGdiObject*>(stock));

  // Detach hands the handle over: the object's destruction leaves it alive.
  HBRUSH h;
  {
    CBrush brush(R);
    h = (HBRUSH)brush.Detach();
  }
  EXPECT_EQ(GetObjectType(h), (DWORD)OBJ_BRUSH);
  CBrush owner;
  owner.Attach(h);
  // Attach enters the new owner in the map, so the lookup finds it and not a temporary.
  EXPECT_EQ(CBrush::FromHandle(h), &owner);
  EXPECT_TRUE(owner.DeleteObject());
  // Zero means the handle no longer names a GDI object, which shows that DeleteObject reached it.
  EXPECT_EQ(GetObjectType(h), 0u);
}

TEST(CDC, TemporariesGoWithTheTempMapAndComeBackFresh) {
  HDC h = CreateCompatibleDC(nullptr);
  CDC* t = CDC::FromHandle(h);
  EXPECT_EQ(t->GetSafeHdc(), h);
  // The pointer t is dead from here on, which is why the next line looks the handle up again.
  CDC::DeleteTempMap();
  EXPECT_EQ(CDC::FromHandle(h)->GetSafeHdc(), h);
  CDC::DeleteTempMap();
  EXPECT_EQ(GetObjectType(h), (DWORD)OBJ_MEMDC);  // temporaries never delete their handle
  DeleteDC(h);
}

TEST(CDC, SelectObjectReturnsThePreviousObject) {
  MemCanvas c(6, 3);
  CPen pen(PS_SOLID, 1, R);
  CPen* oldPen = c.dc.SelectObject(&pen);
  ASSERT_NE(oldPen, nullptr);
  EXPECT_EQ(c.dc.GetCurrentPen(), &pen);
  c.dc.MoveTo(0, 1);
  c.dc.LineTo(5, 1);  // the end pixel is left out
  EXPECT_EQ(c.dc.SelectObject(oldPen), &pen);
  EXPECT_EQ(c.Grid(6, 3), (std::vector<std::string>{"......", "rrrrr.", "......"}));

  CBrush blue(B);
  // Right and bottom edges are excluded, so columns 1 and 2 of rows 0 and 1 turn blue.
  CRect r(1, 0, 3, 2);
  c.dc.FillRect(&r, &blue);
  CGdiObject* oldBrush = c.dc.SelectStockObject(NULL_BRUSH);
  EXPECT_TRUE(oldBrush->IsKindOf(RUNTIME_CLASS(CBrush)));
  c.dc.SelectObject(oldBrush);
  EXPECT_EQ(c.Grid(6, 3)[0], ".bb...");
}

TEST(CDC, SolidAnd3dRectsLeaveTheBackgroundColourSet) {
  MemCanvas c(5, 4);
  c.dc.SetBkColor(W);
  c.dc.FillSolidRect(1, 1, 2, 2, B);
  EXPECT_EQ(c.dc.GetBkColor(), B);
  // Left 4 and right 3 become 3 to 4, and top 3 and bottom 1 become 1 to 3: column 3 in rows 1 and
  // 2.
  c.dc.FillSolidRect(CRect(4, 3, 3, 1), R);  // reversed edges are normalised
  EXPECT_EQ(c.Grid(5, 4), (std::vector<std::string>{".....", ".bbr.", ".bbr.", "....."}));

  MemCanvas d(4, 4);
  d.dc.Draw3dRect(CRect(0, 0, 4, 4), B, K);
  // The first colour draws the top and left edges, the second the bottom and right ones. The
  // second also takes the top right and bottom left corners.
  EXPECT_EQ(d.Grid(4, 4), (std::vector<std::string>{"bbbk", "b..k", "b..k", "kkkk"}));
}

TEST(CDC, OriginsClipAndCoordinates) {
  MemCanvas c(4, 4);
  int saved = c.dc.SaveDC();
  // Returns the previous origin, here the default.
  EXPECT_EQ(c.dc.SetWindowOrg(1, 1), CPoint(0, 0));
  EXPECT_EQ(c.dc.GetWindowOrg(), CPoint(1, 1));
  CPoint p(1, 1);
  // The window origin is subtracted: 1 - 1 = 0 on both axes.
  c.dc.LPtoDP(&p);
  EXPECT_EQ(p, CPoint(0, 0));
  CRgn clip;
  clip.CreateRectRgn(0, 0, 2, 4);  // device units
  c.dc.SelectClipRgn(&clip);
  // Logical (1, 1) is device (0, 0), so the bar would cover device columns 0 to 3; the clip region
  // leaves columns 0 and 1.
  c.dc.FillSolidRect(1, 1, 4, 1, R);
  CRect box;
  EXPECT_NE(c.dc.GetClipBox(&box), ERROR);
  // The device box (0, 0, 2, 4) moved by the origin (1, 1).
  EXPECT_EQ(box, CRect(1, 1, 3, 5));  // logical units
  // Restores the origin and the clip region together, so the grid below is read in plain device
  // coordinates.
  c.dc.RestoreDC(saved);
  EXPECT_EQ(c.dc.GetWindowOrg(), CPoint(0, 0));
  EXPECT_EQ(c.Grid(4, 4), (std::vector<std::string>{"rr..", "....", "....", "...."}));

  CSize s(10, 20);
  c.dc.LPtoDP(&s);
  EXPECT_EQ(s, CSize(10, 20));  // MM_TEXT: one to one
}

TEST(CDC, BlitsBetweenFrameworkDCs) {
  MemCanvas src(3, 1), dst(3, 1);
  src.dc.SetPixel(0, 0, R);
  src.dc.SetPixel(1, 0, B);
  EXPECT_TRUE(dst.dc.BitBlt(0, 0, 3, 1, &src.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(dst.Grid(3, 1)[0], "rb.");
  dst.dc.PatBlt(0, 0, 3, 1, WHITENESS);
  // Blue is the transparent colour, so pixel 1 is skipped and keeps the white painted just before.
  EXPECT_TRUE(dst.dc.TransparentBlt(0, 0, 3, 1, &src.dc, 0, 0, 3, 1, B));
  EXPECT_EQ(dst.Grid(3, 1)[0], "r..");
  // One red source pixel is stretched over all three columns.
  EXPECT_TRUE(dst.dc.StretchBlt(0, 0, 3, 1, &src.dc, 0, 0, 1, 1, SRCCOPY));
  EXPECT_EQ(dst.Grid(3, 1)[0], "rrr");
}

TEST(CDC, TextThroughTheFramework) {
  MemCanvas c(60, 20);
  CFont font;
  ASSERT_TRUE(font.CreatePointFont(90, u"Arial"));
  LOGFONT lf{};
  font.GetLogFont(&lf);
  // The size is given in tenths of a point: 90 is 9 pt, and 9 * 96 / 72 = 12. The minus sign marks
  // an em height rather than a cell height.
  EXPECT_EQ(lf.lfHeight, -12);  // 9 pt at 96 dpi, as an em height
  CFont* old = c.dc.SelectObject(&font);
  CSize ext = c.dc.GetTextExtent(CString(u"Ab"));
  EXPECT_GT(ext.cx, 0);
  TEXTMETRIC tm{};
  EXPECT_TRUE(c.dc.GetTextMetrics(&tm));
  EXPECT_EQ(ext.cy, tm.tmHeight);
  CRect r(0, 0, 60, 20);
  CRect calc = r;
  // DT_CALCRECT measures without drawing and overwrites the rectangle, hence the copy of r.
  c.dc.DrawText(CString(u"Ab"), &calc, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(calc.Width(), ext.cx);
  c.dc.SetBkMode(TRANSPARENT);
  c.dc.SetTextColor(K);
  EXPECT_GT(c.dc.DrawText(CString(u"Ab"), &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER), 0);
  int dark = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 60; ++x) dark += c.dc.GetPixel(x, y) != W;
  // A loose bound, because the exact pixels depend on the font and its smoothing.
  EXPECT_GT(dark, 5);
  CString face;
  c.dc.GetTextFace(face);
  EXPECT_FALSE(face.IsEmpty());
  c.dc.SelectObject(old);
}

TEST(CRgn, CombineAndQuery) {
  CRgn a, b, c;
  a.CreateRectRgn(0, 0, 10, 10);
  b.CreateRectRgn(5, 5, 15, 15);
  // CombineRgn writes into an existing region, so the destination is first created empty.
  c.CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(c.CombineRgn(&a, &b, RGN_AND), SIMPLEREGION);
  CRect box;
  c.GetRgnBox(&box);
  EXPECT_EQ(box, CRect(5, 5, 10, 10));
  EXPECT_EQ(c.CombineRgn(&a, &b, RGN_XOR), COMPLEXREGION);
  // (7, 7) lies in both squares and XOR removes it; (2, 2) lies only in the first.
  EXPECT_FALSE(c.PtInRegion(7, 7));
  EXPECT_TRUE(c.PtInRegion(CPoint(2, 2)));
  CRgn copy;
  copy.CreateRectRgn(0, 0, 0, 0);
  copy.CopyRgn(&c);
  EXPECT_TRUE(copy.EqualRgn(&c));
  copy.OffsetRgn(1, 0);
  EXPECT_FALSE(copy.EqualRgn(&c));

  // With no buffer the call returns the size needed, and the second call fills a buffer of that
  // size.
  int size = c.GetRegionData(nullptr, 0);
  ASSERT_GT(size, 0);
  std::vector<char> data((size_t)size);
  EXPECT_EQ(c.GetRegionData((LPRGNDATA)data.data(), size), size);
  XFORM x2{2, 0, 0, 2, 0, 0};
  CRgn scaled;
  ASSERT_TRUE(scaled.CreateFromData(&x2, size, (const RGNDATA*)data.data()));
  scaled.GetRgnBox(&box);
  // The combined region spans 0 to 15 on each axis, and the transform doubles it.
  EXPECT_EQ(box, CRect(0, 0, 30, 30));
}

TEST(CImageList, CreateAddDraw) {
  CImageList il;
  ASSERT_TRUE(il.Create(2, 1, ILC_COLOR24 | ILC_MASK, 2, 1));
  MemCanvas strip(4, 1);
  strip.dc.SetPixel(0, 0, R);
  strip.dc.SetPixel(2, 0, B);
  strip.dc.SelectObject(strip.old);  // a bitmap goes into the list unselected
  strip.old = CBitmap::FromHandle((HBITMAP)strip.bmp.GetSafeHandle());
  // The strip is 4 wide and an image 2, so one call adds two images; the result is the index of
  // the first. White becomes the mask.
  EXPECT_EQ(il.Add(&strip.bmp, W), 0);
  EXPECT_EQ(il.GetImageCount(), 2);
  MemCanvas c(2, 1);
  c.dc.FillSolidRect(0, 0, 2, 1, K);
  EXPECT_TRUE(il.Draw(&c.dc, 1, CPoint(0, 0), ILD_TRANSPARENT));
  // Image 1 is a blue pixel and a masked one, so the black background shows through on the right.
  EXPECT_EQ(c.Grid(2, 1)[0], "bk");
  EXPECT_EQ(CImageList::FromHandle(il.GetSafeHandle()), &il);
  HIMAGELIST h = il.Detach();
  EXPECT_EQ(il.GetSafeHandle(), nullptr);
  CImageList other;
  other.Attach(h);
  EXPECT_EQ(other.GetImageCount(), 2);
}

}  // namespace
