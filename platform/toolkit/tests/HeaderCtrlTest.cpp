#include <gtest/gtest.h>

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
