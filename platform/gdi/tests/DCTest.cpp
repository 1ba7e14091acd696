/*
 * Checks device contexts through plain GDI calls: the state a new memory DC starts with, what may
 * be deleted while selected, saving and restoring, and how origins and clipping interact. The last
 * test draws through DCs bound to a tav::Surface and reads the surface memory directly. Drawing is
 * judged by reading pixels back, singly or as rows of characters built with kLegend. Objects still
 * selected must leave their DC before they are deleted, which fixes the order of the closing lines
 * in the tests.
 */
#include <gtest/gtest.h>

#include "Pixels.h"
#include "tav/surface.h"
#include "win/gdi.h"

namespace {

const COLORREF W = RGB(255, 255, 255), K = RGB(0, 0, 0), R = RGB(255, 0, 0), B = RGB(0, 0, 255);
const std::map<COLORREF, char> kLegend = {{W, '.'}, {K, 'k'}, {R, 'r'}, {B, 'b'}};

TEST(DeviceContext, FreshMemoryDCHasTheWindowsDefaults) {
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_TRUE(dc);
  EXPECT_EQ(GetTextColor(dc), K);
  EXPECT_EQ(GetBkColor(dc), W);
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
  EXPECT_EQ(GetMapMode(dc), MM_TEXT);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
  BITMAP bm{};
  // GetObject returns the number of bytes written, so this equality proves the fields read below
  // were filled in.
  ASSERT_EQ(GetObject(GetCurrentObject(dc, OBJ_BITMAP), sizeof bm, &bm), (int)sizeof bm);
  EXPECT_EQ(bm.bmWidth, 1);
  EXPECT_EQ(bm.bmHeight, 1);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  // The classic trap: a bitmap compatible with a fresh memory DC is monochrome.
  HBITMAP mono = CreateCompatibleBitmap(dc, 8, 8);
  ASSERT_EQ(GetObject(mono, sizeof bm, &bm), (int)sizeof bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  HBITMAP colour = CreateCompatibleBitmap(nullptr, 8, 8);
  GetObject(colour, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  // Eight pixels of 32 bits make 256 bits, or 32 bytes a row.
  EXPECT_EQ(bm.bmWidthBytes, 32);
  DeleteObject(mono);
  DeleteObject(colour);
  EXPECT_EQ(GetObjectType(dc), (DWORD)OBJ_MEMDC);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc));
}

TEST(DeviceContext, SelectedBitmapCannotBeDeletedOrSharedAndObjectsOutliveSelection) {
  HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(nullptr, 4, 4);
  // The previous bitmap is kept because selecting it back is what later frees bmp for deletion.
  HGDIOBJ old = SelectObject(a, bmp);
  EXPECT_TRUE(old);
  EXPECT_EQ(SelectObject(b, bmp), nullptr);  // one DC at a time
  EXPECT_FALSE(DeleteObject(bmp));
  // A brush deleted while selected stays usable until it is deselected.
  HBRUSH br = CreateSolidBrush(R);
  HGDIOBJ oldBrush = SelectObject(a, br);
  EXPECT_TRUE(DeleteObject(br));
  EXPECT_TRUE(PatBlt(a, 0, 0, 4, 4, PATCOPY));
  EXPECT_EQ(GetPixel(a, 1, 1), R);
  SelectObject(a, oldBrush);
  EXPECT_EQ(GetObjectType(br), 0u);  // now gone
  SelectObject(a, old);
  EXPECT_TRUE(DeleteObject(bmp));
  DeleteDC(a);
  DeleteDC(b);
}

TEST(DeviceContext, SaveAndRestore) {
  tavtest::Canvas c(4, 4);
  HDC dc = c.dc();
  int s1 = SaveDC(dc);
  SetTextColor(dc, R);
  SetWindowOrgEx(dc, 5, 5, nullptr);
  // With the window origin at (5, 5), logical (5, 5)-(6, 6) is device (0, 0)-(1, 1), so a single
  // pixel stays drawable until the restore.
  IntersectClipRect(dc, 5, 5, 6, 6);
  HBRUSH br = CreateSolidBrush(B);
  SelectObject(dc, br);
  int s2 = SaveDC(dc);
  EXPECT_EQ(s2, s1 + 1);
  SetTextColor(dc, B);
  // -1 names the most recent save, s2. Restoring pops it and leaves s1 on the stack.
  EXPECT_TRUE(RestoreDC(dc, -1));
  EXPECT_EQ(GetTextColor(dc), R);
  // Going back to s1 undoes the text colour, origin, clip and brush in one step, so br is no
  // longer selected when it is deleted below.
  EXPECT_TRUE(RestoreDC(dc, s1));
  EXPECT_EQ(GetTextColor(dc), K);
  POINT org;
  GetWindowOrgEx(dc, &org);
  EXPECT_EQ(org.x, 0);
  RECT box;
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 4);
  EXPECT_FALSE(RestoreDC(dc, 5));
  DeleteObject(br);
}

TEST(DeviceContext, OriginsAndClipping) {
  tavtest::Canvas c(6, 4);
  HDC dc = c.dc();
  SetViewportOrgEx(dc, 1, 0, nullptr);
  SetWindowOrgEx(dc, 0, -1, nullptr);
  POINT p{0, 0};
  // Device = logical - window origin + viewport origin: x is 0 - 0 + 1 = 1 and y is 0 - (-1) + 0 =
  // 1.
  LPtoDP(dc, &p, 1);
  EXPECT_EQ(p.x, 1);
  EXPECT_EQ(p.y, 1);
  DPtoLP(dc, &p, 1);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  ExcludeClipRect(dc, 1, 0, 2, 2);  // logical: device (2, 1)-(3, 3)
  RECT box;
  // The hole makes the region complex, yet the box still spans the whole canvas: device (0, 0) is
  // logical (-1, -1).
  EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
  EXPECT_EQ(box.left, -1);  // logical units
  EXPECT_EQ(box.top, -1);
  HBRUSH red = CreateSolidBrush(R);
  // In device units this is (0, 0)-(6, 4), the full canvas, so the white pixels left in column 2
  // can only come from the exclusion.
  RECT all{-1, -1, 5, 3};
  FillRect(dc, &all, red);
  EXPECT_EQ(tavtest::Grid(c, kLegend), (std::vector<std::string>{"rrrrrr", "rr.rrr", "rr.rrr", "rrrrrr"}));
  // Clip regions are in device units, unaffected by the origins.
  HRGN clip = CreateRectRgn(0, 0, 1, 1);
  // Selecting a region replaces the earlier exclusion rather than adding to it. The blue fill then
  // reaches device pixel (0, 0) alone.
  SelectClipRgn(dc, clip);
  HBRUSH blue = CreateSolidBrush(B);
  FillRect(dc, &all, blue);
  EXPECT_EQ(c.at(0, 0), B);
  EXPECT_EQ(c.at(1, 0), R);
  // Logical (1, 1) is device (2, 2), outside the one-pixel clip.
  EXPECT_FALSE(PtVisible(dc, 1, 1));
  EXPECT_EQ(GetPixel(dc, 2, 2), CLR_INVALID);  // outside the clip
  SelectClipRgn(dc, nullptr);
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  DeleteObject(clip);
  DeleteObject(red);
  DeleteObject(blue);
}

TEST(Surface, DCsDrawAtTheirOriginInsideTheirClip) {
  tav::Surface* s = tav::CreateSurface(8, 4);
  ASSERT_TRUE(s);
  HRGN vis = CreateRectRgn(2, 0, 8, 4);  // surface pixels
  HWND fake = reinterpret_cast<HWND>(0x1234);
  HDC dc = tav::CreateSurfaceDC(s, POINT{1, 1}, vis, fake);
  EXPECT_EQ(tav::SurfaceDCOwner(dc), fake);
  RECT box;
  GetClipBox(dc, &box);
  // The visible region (2, 0)-(8, 4) less the DC origin (1, 1) gives (1, -1)-(7, 3) in the DC's
  // own coordinates.
  EXPECT_EQ((std::vector<LONG>{box.left, box.top, box.right, box.bottom}), (std::vector<LONG>{1, -1, 7, 3}));
  HBRUSH red = CreateSolidBrush(R);
  RECT r{0, 0, 3, 2};
  FillRect(dc, &r, red);  // surface (1,1)-(4,3), clipped at x = 2
  // Surface pixels hold red in bits 16 to 23, the reverse of COLORREF, so red reads as 0xFF0000
  // here. The mask drops the top byte.
  auto px = [&](int x, int y) { return s->At(x, y) & 0xFFFFFF; };
  EXPECT_EQ(px(1, 1), 0u);
  EXPECT_EQ(px(2, 1), 0xFF0000u);
  EXPECT_EQ(px(3, 2), 0xFF0000u);
  EXPECT_EQ(px(4, 1), 0u);
  // Re-targeting keeps the DC's objects but moves and re-clips it.
  SelectObject(dc, red);
  tav::RetargetSurfaceDC(dc, s, POINT{5, 0}, nullptr);
  // Logical (0, 0) now lands on surface (5, 0), and the red found there shows that the selected
  // brush survived the move.
  PatBlt(dc, 0, 0, 1, 1, PATCOPY);
  EXPECT_EQ(px(5, 0), 0xFF0000u);
  tav::ResetSurfaceDC(dc);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  // Growing the surface widens what the DC can reach.
  ASSERT_TRUE(tav::ResizeSurface(s, 12, 4));
  EXPECT_EQ(px(5, 0), 0xFF0000u);
  // The reset put the white brush back but kept the origin at x = 5, so this paints surface x = 5
  // + 6 = 11, beyond the old width of 8.
  PatBlt(dc, 6, 0, 1, 1, PATCOPY);
  EXPECT_EQ(px(11, 0), 0xFFFFFFu);
  std::string path = tavtest::SavePng(dc, "surface");
  EXPECT_EQ(tavtest::ComparePng(dc, path), 0);
  DeleteDC(dc);
  DeleteObject(red);
  DeleteObject(vis);
  tav::DestroySurface(s);
}

}  // namespace
