#include <gtest/gtest.h>

#include "ImageFixtures.h"
#include "TestPacks.h"
#include "toolkit/HeaderCtrl.h"

namespace {

class Host : public CWnd {
 public:
  BOOL Make() {
    return CreateEx(0, AfxRegisterWndClass(0), u"host", WS_POPUP | WS_VISIBLE, 50, 50, 300, 200, nullptr, nullptr);
  }
};

TEST(CXTHeaderCtrl, SortStateAndFrozenColumns) {
  CXTHeaderCtrl h;
  EXPECT_EQ(h.GetSortedCol(), -1);
  EXPECT_EQ(h.SetSortImage(2, FALSE), -1);
  BOOL asc = TRUE;
  EXPECT_EQ(h.GetSortedCol(&asc), 2);
  EXPECT_FALSE(asc);
  EXPECT_TRUE(h.HasSortArrow());
  h.FreezeColumn(0);
  h.FreezeColumn(3);
  EXPECT_TRUE(h.IsColFrozen(3));
  h.ThawAllColumns();
  EXPECT_FALSE(h.IsColFrozen(0));
  EXPECT_FALSE(h.SetBitmap(1, 54321));  // no such bitmap
  EXPECT_EQ(h.GetColumnBitmap(1), nullptr);
}

// A column bitmap stands before the text, vertically centred, with its
// mask colour showing the header face; removing it shows the face again.
TEST(CXTHeaderCtrl, ColumnBitmapDrawnBeforeTheTextWithItsMaskTransparent) {
  const COLORREF R = RGB(255, 0, 0), M = RGB(0, 255, 0);
  HMODULE pack = tavtest::MakePack("xtheader", {{701, "BITMAP", tavtest::MakeBmp(8, 6, [&](int x, int) { return x < 4 ? R : M; })}});
  ASSERT_TRUE(pack);
  HINSTANCE old = AfxGetResourceHandle();
  AfxSetResourceHandle(pack);
  Host host;
  ASSERT_TRUE(host.Make());
  CXTHeaderCtrl h;
  ASSERT_TRUE(h.Create(WS_CHILD | WS_VISIBLE | HDS_HORZ, CRect(0, 0, 200, 20), &host, 3));
  HDITEMW item{};
  item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
  item.pszText = const_cast<WCHAR*>(u"Name");
  item.cxy = 100;
  item.fmt = HDF_LEFT;
  h.InsertItem(0, &item);
  h.InsertItem(1, &item);
  auto at = [&](int x, int y) {
    h.UpdateWindow();
    HDC dc = ::GetDC(h.GetSafeHwnd());
    COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(h.GetSafeHwnd(), dc);
    return c;
  };
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  // Where the text of a column without bitmap starts.
  auto firstInk = [&](int from, int to) {
    h.UpdateWindow();
    HDC dc = ::GetDC(h.GetSafeHwnd());
    int found = -1;
    for (int x = from; x < to && found < 0; ++x)
      for (int y = 2; y < 18 && found < 0; ++y)
        if (::GetPixel(dc, x, y) != face) found = x;
    ::ReleaseDC(h.GetSafeHwnd(), dc);
    return found;
  };
  int plainText = firstInk(100, 198) - 100;

  ASSERT_TRUE(h.SetBitmap(0, 701, FALSE, M));
  EXPECT_EQ(h.GetColumnBitmap(0) != nullptr, true);
  EXPECT_EQ(at(6, 7), R);
  EXPECT_EQ(at(9, 12), R);
  EXPECT_EQ(at(6, 6), face);
  EXPECT_EQ(at(6, 13), face);
  EXPECT_EQ(at(11, 9), face) << "the mask colour is transparent";
  EXPECT_EQ(firstInk(10, 98), plainText + 8 + 3) << "the text follows the bitmap";
  item.mask = HDI_FORMAT;
  h.GetItem(0, &item);
  EXPECT_TRUE(item.fmt & HDF_BITMAP);
  EXPECT_TRUE(item.fmt & HDF_STRING);

  ASSERT_TRUE(h.SetBitmap(0, 0, TRUE));
  EXPECT_EQ(h.GetColumnBitmap(0), nullptr);
  h.Invalidate();
  EXPECT_NE(at(6, 7), R);
  EXPECT_NE(at(9, 12), R);
  EXPECT_EQ(firstInk(0, 98), plainText);
  host.DestroyWindow();
  AfxSetResourceHandle(old);
}

TEST(CXTSortClass, SortsByTextOrNumberAndKeepsItemData) {
  Host host;
  ASSERT_TRUE(host.Make());
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 200, 100), &host, 4));
  list.InsertColumn(0, u"n", LVCFMT_LEFT, 50);
  list.InsertColumn(1, u"t", LVCFMT_LEFT, 50);
  const struct { const WCHAR* n; const WCHAR* t; } rows[] = {{u"10", u"beta"}, {u"9", u"Alpha"}, {u"100", u"gamma"}};
  for (int i = 0; i < 3; ++i) {
    list.InsertItem(i, rows[i].n);
    list.SetItemText(i, 1, rows[i].t);
    list.SetItemData(i, 1000 + i);
  }
  CXTSortClass(&list, 0).Sort(TRUE, CXTSortClass::SORT_INT);
  EXPECT_EQ(list.GetItemText(0, 0), CString(u"9"));
  EXPECT_EQ(list.GetItemText(2, 0), CString(u"100"));
  EXPECT_EQ(list.GetItemData(0), 1001u);
  CXTSortClass(&list, 1).Sort(FALSE, CXTSortClass::SORT_STRING);
  EXPECT_EQ(list.GetItemText(0, 1), CString(u"gamma"));
  EXPECT_EQ(list.GetItemText(2, 1), CString(u"Alpha"));
  EXPECT_EQ(list.GetItemData(2), 1001u);
  host.DestroyWindow();
}

}  // namespace
