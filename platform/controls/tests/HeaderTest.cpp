/*
 * Checks a header control's layout, hit testing, stored formats and notifications. Items are
 * inserted with known widths, so expected edges are sums of those widths in display order. Mouse
 * steps go through injected input, and the parent's recorded codes show what the header reported.
 */
#include <gtest/gtest.h>

#include "support/ControlTest.h"

using namespace ctltest;

namespace {
// The mask names the fields the header should read; the others stay zero.
void AddItem(HWND h, int i, LPCWSTR text, int width, int fmt = HDF_STRING | HDF_LEFT) {
  HDITEMW it{};
  it.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
  it.pszText = const_cast<LPWSTR>(text);
  it.cxy = width;
  it.fmt = fmt;
  Header_InsertItem(h, i, &it);
}
}  // namespace

TEST(Header, ItemsOrderAndHitTests) {
  Parent p;
  HWND h = p.Add(WC_HEADER, u"", HDS_BUTTONS | HDS_HORZ, 0, 0, 300, 20, 4);
  AddItem(h, 0, u"A", 50);
  AddItem(h, 1, u"B", 60);
  AddItem(h, 2, u"C", 70);
  RECT r;
  Header_GetItemRect(h, 2, &r);
  // Items 0 and 1 come first: 50 + 60 = 110.
  EXPECT_EQ(r.left, 110);
  // The array lists item indexes from left to right: C spans 0 to 70, A 70 to 120 and B 120 to
  // 180.
  int order[3] = {2, 0, 1};
  EXPECT_TRUE(Header_SetOrderArray(h, 3, order));
  Header_GetItemRect(h, 0, &r);
  EXPECT_EQ(r.left, 70);
  HDHITTESTINFO hi{};
  hi.pt = POINT{10, 5};
  EXPECT_EQ(SendMessageW(h, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hi)), 2);
  EXPECT_EQ(hi.flags, (UINT)HHT_ONHEADER);
  // One pixel inside C's right edge counts as its divider.
  hi.pt = POINT{69, 5};
  SendMessageW(h, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hi));
  EXPECT_EQ(hi.flags, (UINT)HHT_ONDIVIDER);
  // Sort arrows and formats are kept.
  HDITEMW it{};
  it.mask = HDI_FORMAT;
  it.fmt = HDF_STRING | HDF_SORTDOWN;
  Header_SetItem(h, 1, &it);
  HDITEMW got{};
  got.mask = HDI_FORMAT | HDI_WIDTH | HDI_ORDER;
  Header_GetItem(h, 1, &got);
  EXPECT_EQ(got.fmt, HDF_STRING | HDF_SORTDOWN);
  EXPECT_EQ(got.cxy, 60);
  // Item 1 keeps its index and width but is shown last, at position 2.
  EXPECT_EQ(got.iOrder, 2);
}

TEST(Header, ClickAndDividerDrag) {
  Parent p;
  HWND h = p.Add(WC_HEADER, u"", HDS_BUTTONS | HDS_HORZ | HDS_FULLDRAG, 0, 0, 300, 20, 4);
  AddItem(h, 0, u"A", 50);
  AddItem(h, 1, u"B", 60);
  Click(h, 80, 5);
  auto codes = p.Codes(WM_NOTIFY);
  EXPECT_NE(std::find(codes.begin(), codes.end(), HDN_ITEMCLICKW), codes.end());
  p.Clear();
  // The first divider lies at 50; dragging it 30 to the right widens item 0 to 80.
  POINT a = Screen(h, 50, 5);
  tav::InjectMouseMove(a.x, a.y);
  tav::InjectMouseButton(tav::MouseButton::Left, true);
  tav::InjectMouseMove(a.x + 30, a.y);
  tav::InjectMouseButton(tav::MouseButton::Left, false);
  Pump();
  RECT r;
  Header_GetItemRect(h, 0, &r);
  EXPECT_EQ(r.right, 80);
  codes = p.Codes(WM_NOTIFY);
  EXPECT_EQ(codes.front(), HDN_BEGINTRACKW);
  EXPECT_NE(std::find(codes.begin(), codes.end(), HDN_ENDTRACKW), codes.end());
  EXPECT_EQ(codes.back(), HDN_ITEMCHANGEDW);
}
