/*
 * Tests the custom list control through its real window: painted pixels, sorting, item data, check
 * boxes, context menus and column widths. The fixture creates a list in a parent that records the
 * messages it receives; a test then calls Columns, fills rows and reads back pixels, texts or
 * recorded messages. Columns has to come before Rows, since rows are written into existing
 * columns. Pixel checks depend on the default layout of 100 pixel columns, in which the first and
 * third are white and the second is striped.
 */
#include "CustomListCtrl.h"

#include <tav/user.h>

#include "MessageTable.h"
#include "support/ListFixture.h"

namespace {

using listtest::ListTest;

const COLORREF kWhite = RGB(255, 255, 255), kStripe = RGB(0xF5, 0xF5, 0xF5), kGrid = RGB(0xE5, 0xE5, 0xE5);

// A list whose menu hook records the rows it was asked for.
class MenuList : public CCustomListCtrl {
 public:
  std::vector<int> menuRows;

 protected:
  void ContextMenu(int nItem, CPoint) override { menuRows.push_back(nItem); }
};

class CustomList : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    // A failed ASSERT in the base SetUp leaves only that function, so without this check the list
    // would be created on a broken fixture.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(MakeList(list));
  }
  // The column array stays in cols afterwards, so a test can initialize a second list from it.
  void Columns(int n = 3, int width = 100) {
    cols.resize(n);
    for (int i = 0; i < n; ++i) {
      cols[i].nColumn = i;
      cols[i].strHeading.Format(u"Col %d", i);
      cols[i].nFormat = LVCFMT_LEFT;
      cols[i].nWidth = width;
    }
    list.Initialize(cols.data(), (UINT)n, 0, 0, 0, 0, 0);
  }
  // Column 0 must be written first because that call creates the row; column 1 then fills the same
  // row. Both get the same text, so sorting by either column gives the same order, while the third
  // column stays empty for background checks.
  void Rows(std::initializer_list<const char16_t*> first) {
    UINT r = 0;
    for (const char16_t* t : first) {
      list.InsertListCtrlItem(r, 0, t, 0xFFFFFFFF);
      list.InsertListCtrlItem(r, 1, t, 0xFFFFFFFF);
      ++r;
    }
  }
  std::vector<CString> Column0() {
    std::vector<CString> out;
    for (int i = 0; i < list.GetItemCount(); ++i) out.push_back(list.GetItemText(i, 0));
    return out;
  }
  // Sends the notification to the parent, where a header click would arrive, instead of calling
  // the list's handler directly.
  void ClickHeader(int col) {
    NMLISTVIEW nm{};
    nm.hdr.hwndFrom = list.GetSafeHwnd();
    nm.hdr.idFrom = 100;
    nm.hdr.code = LVN_COLUMNCLICK;
    nm.iItem = -1;
    nm.iSubItem = col;
    parent.SendMessage(WM_NOTIFY, 100, (LPARAM)&nm);
  }
  MenuList list;
  std::vector<_COLUMN_CONTENTS> cols;
};

TEST_F(CustomList, EmptyListPaintsStripesAndGridLinesEveryNineteenPixelsBelowTheHeader) {
  Columns();
  int hh = HeaderHeight(list);
  ASSERT_GT(hh, 0);
  // Eight pixels below the header is still above the first grid line at 19, so this reads plain
  // column background.
  int mid = hh + 8;
  EXPECT_EQ(PixelAt(list, 50, mid), kWhite) << "first column";
  EXPECT_EQ(PixelAt(list, 150, mid), kStripe) << "second column";
  EXPECT_EQ(PixelAt(list, 250, mid), kWhite) << "third column";
  for (int line = 1; line <= 3; ++line) {
    int y = hh + line * 19;
    SCOPED_TRACE(testing::Message() << "line " << line << " at y " << y);
    EXPECT_EQ(PixelAt(list, 50, y), kGrid);
    EXPECT_EQ(PixelAt(list, 150, y), kGrid);
    EXPECT_EQ(PixelAt(list, 2, y), kWhite) << "lines start at x = 4";
    // The pixel above must differ, or a thick band of grid colour would pass as a line.
    EXPECT_NE(PixelAt(list, 50, y - 1), kGrid);
  }
}

TEST_F(CustomList, DisabledListShowsButtonFaceOnlyRightOfTheLastColumn) {
  Columns(2, 100);
  list.EnableWindow(FALSE);
  // The columns end at x = 200, so x = 300 lies in the area that no column covers.
  int y = HeaderHeight(list) + 8;
  EXPECT_EQ(PixelAt(list, 50, y), kWhite);
  EXPECT_EQ(PixelAt(list, 150, y), kStripe);
  EXPECT_EQ(PixelAt(list, 300, y), ::GetSysColor(COLOR_BTNFACE));
}

TEST_F(CustomList, RowsOfTwentyPixelsWithGridLinesAtTheirBottomAndBarsForSelectedAndCheckedRows) {
  Columns();
  Rows({u"alpha", u"beta", u"gamma"});
  CRect r0, r1;
  list.GetItemRect(0, &r0, LVIR_BOUNDS);
  list.GetItemRect(1, &r1, LVIR_BOUNDS);
  EXPECT_EQ(r0.Height(), 20);
  EXPECT_EQ(PixelAt(list, 150, r0.top + 19), kGrid);

  CBitmap selected, checked;
  ASSERT_TRUE(selected.LoadBitmap(11166));
  ASSERT_TRUE(checked.LoadBitmap(11165));
  CDC mem;
  mem.CreateCompatibleDC(nullptr);
  // The expected colours are read from the skin bitmaps at height 10, the same height at which the
  // rows are probed below, so a changed skin needs no new constants here.
  CBitmap* old = mem.SelectObject(&selected);
  COLORREF selectedMid = mem.GetPixel(3, 10);
  mem.SelectObject(&checked);
  COLORREF checkedMid = mem.GetPixel(3, 10);
  // A bitmap has to be out of the device context before it is deleted, so the original one goes
  // back in.
  mem.SelectObject(old);

  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  list.SetCheck(1, TRUE);
  // x = 250 is in the third column, which Rows leaves empty: no text can cover the bar, and the
  // plain background there is white.
  EXPECT_EQ(PixelAt(list, 250, r0.top + 10), selectedMid) << "the selected bar across the row";
  EXPECT_EQ(PixelAt(list, 250, r1.top + 10), checkedMid) << "the checked bar";
  list.SetItemState(0, 0, LVIS_SELECTED);
  EXPECT_EQ(PixelAt(list, 250, r0.top + 10), kWhite);
}

TEST_F(CustomList, TextOfAPlainRowIsGreyAndOfASelectedRowWhite) {
  Columns();
  list.InsertListCtrlItem(0, 0, u"", 0xFFFFFFFF);
  // Full block characters fill their cells, so a line through the middle hits solid text colour
  // instead of only blended glyph edges.
  list.InsertListCtrlItem(0, 1, u"\u2588\u2588\u2588\u2588", 0xFFFFFFFF);
  CRect r;
  list.GetItemRect(0, &r, LVIR_BOUNDS);
  auto darkest = [&]() {
    // Repaints at once; otherwise GetPixel could read the state from before the last change.
    list.Invalidate();
    list.UpdateWindow();
    HDC dc = ::GetDC(list.GetSafeHwnd());
    COLORREF best = kWhite;
    int bestSum = 3 * 255;
    for (int x = 100; x < 200; ++x) {
      COLORREF c = ::GetPixel(dc, x, r.top + 10);
      // The smallest sum of the three channels marks the darkest pixel; on the light stripe that
      // is the text.
      int sum = GetRValue(c) + GetGValue(c) + GetBValue(c);
      if (sum < bestSum) bestSum = sum, best = c;
    }
    ::ReleaseDC(list.GetSafeHwnd(), dc);
    return best;
  };
  EXPECT_EQ(darkest(), RGB(0x52, 0x52, 0x52));
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  HDC dc = ::GetDC(list.GetSafeHwnd());
  list.Invalidate();
  list.UpdateWindow();
  bool white = false;
  // The darkest pixel would now belong to the bar, so this looks for one white pixel inside the
  // blocks instead.
  for (int x = 106; x < 130 && !white; ++x) white = ::GetPixel(dc, x, r.top + 10) == kWhite;
  ::ReleaseDC(list.GetSafeHwnd(), dc);
  EXPECT_TRUE(white) << "white text on the selected bar";
}

TEST_F(CustomList, HeaderClickSortsTextColumnsClearsTheSelectionAndPostsOneDelayedSort) {
  Columns();
  Rows({u"pear", u"Apple", u"melon"});
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  parent.Clear();
  ClickHeader(0);  // ascending was the start, so the first click sorts descending
  EXPECT_EQ(Column0(), (std::vector<CString>{u"pear", u"melon", u"Apple"}));
  EXPECT_EQ(list.GetSelectedCount(), 0u);
  ClickHeader(0);
  EXPECT_EQ(Column0(), (std::vector<CString>{u"Apple", u"melon", u"pear"}));
  EXPECT_TRUE(parent.Of(WM_LIST_DELAYED_SORT).empty()) << "not before 500 ms";
  // 700 ms leaves 200 ms of slack after the delay of 500 ms.
  PumpFor(700);
  auto delayed = parent.Of(WM_LIST_DELAYED_SORT);
  ASSERT_EQ(delayed.size(), 1u) << "two clicks within 500 ms give one";
  // wParam is the order after the second click, 1 for ascending, and lParam is the column.
  EXPECT_EQ(delayed[0].wParam, 1u);
  EXPECT_EQ(delayed[0].lParam, 0);
  EXPECT_TRUE(parent.Of(WM_LIST_COLUMN_SORT).empty());
  // "Apple" was inserted as row 1 and is now row 0, still with data 1. Item data therefore can't
  // be used as the current row number.
  EXPECT_EQ(list.GetItemData(0), 1u) << "rows keep the item data of their insertion";
}

TEST_F(CustomList, TheDateColumnIsSortedByTheParent) {
  list.SetTimeDateSortPossible(1);
  Columns();
  Rows({u"b", u"a", u"c"});
  parent.Clear();
  ClickHeader(1);
  // Rows put the same texts in column 1, so a sort by the list itself would have given c, b, a
  // here.
  EXPECT_EQ(Column0(), (std::vector<CString>{u"b", u"a", u"c"})) << "the list does not reorder itself";
  auto sorts = parent.Of(WM_LIST_COLUMN_SORT);
  ASSERT_EQ(sorts.size(), 1u);
  // One click has turned the initial ascending order to descending, which is sent as 0, with
  // column 1 in lParam.
  EXPECT_EQ(sorts[0].wParam, 0u);
  EXPECT_EQ(sorts[0].lParam, 1);
  PumpFor(700);
  EXPECT_EQ(parent.Of(WM_LIST_DELAYED_SORT).size(), 1u);

  parent.Clear();
  list.ReorderingListCtrl();
  ASSERT_EQ(parent.Of(WM_LIST_COLUMN_SORT).size(), 1u) << "reordering asks the parent again";
  EXPECT_EQ(parent.Of(WM_LIST_COLUMN_SORT)[0].wParam, 0u) << "without toggling the order";
}

TEST_F(CustomList, InsertingColumnZeroOnAnExistingRowInsertsBeforeItAndKeepsTheRowNumberAsData) {
  Columns();
  list.InsertListCtrlItem(0, 0, u"first", 0xFFFFFFFF);
  list.InsertListCtrlItem(1, 0, u"second", 0xFFFFFFFF);
  list.InsertListCtrlItem(0, 0, u"before", 0xFFFFFFFF);
  EXPECT_EQ(Column0(), (std::vector<CString>{u"before", u"first", u"second"}));
  EXPECT_EQ(list.GetItemData(0), 0u);
  // "first" and "before" were both inserted at row 0, so the two rows share data 0: the data is
  // not unique. "second" keeps 1 although it is now row 2.
  EXPECT_EQ(list.GetItemData(1), 0u) << "its data is the row number it was inserted at";
  EXPECT_EQ(list.GetItemData(2), 1u);
  list.InsertListCtrlItem(0, 1, nullptr, 0xFFFFFFFF);
  EXPECT_EQ(list.GetItemText(0, 1), CString()) << "a null text changes nothing";
}

TEST_F(CustomList, SelectionHelpersAndAllSelected) {
  Columns();
  // No rows counts as not all selected, so a caller can't take an empty list for a full selection.
  EXPECT_FALSE(list.IsItemSelectedAll()) << "an empty list";
  Rows({u"a", u"b"});
  list.SetAllItemsSelected();
  EXPECT_TRUE(list.IsItemSelectedAll());
  list.SetAllItemsUnSelected();
  EXPECT_EQ(list.GetSelectedCount(), 0u);
  list.SetAllChecked();
  EXPECT_TRUE(list.GetCheck(0) && list.GetCheck(1));
}

TEST_F(CustomList, CheckBoxClicksToggleOnlyNearTheRowStart) {
  list.EnableCheckBox(true);
  Columns();
  Rows({u"a", u"b"});
  CRect icon;
  list.GetItemRect(1, &icon, LVIR_ICON);
  CPoint atBox = ScreenPoint(list, icon.left + 5, icon.top + 8);
  tav::InjectClick(atBox.x, atBox.y);
  // Injected input is only queued; the list handles the click while messages are pumped.
  tav::PumpPendingMessages();
  EXPECT_TRUE(list.GetCheck(1));
  // Uses the row that is already checked: if the whole row toggled, this click would clear the
  // check.
  CPoint atRow = ScreenPoint(list, icon.left + 200, icon.top + 8);
  tav::InjectClick(atRow.x, atRow.y);
  tav::PumpPendingMessages();
  EXPECT_TRUE(list.GetCheck(1)) << "a click elsewhere on the row leaves the check";
}

TEST_F(CustomList, ContextMenuOnlyOnARow) {
  Columns();
  Rows({u"a", u"b"});
  CRect r;
  list.GetItemRect(1, &r, LVIR_LABEL);
  CPoint onRow(r.left + 10, r.top + 5);
  // WM_CONTEXTMENU carries screen coordinates, so the client point is converted first.
  list.ClientToScreen(&onRow);
  list.SendMessage(WM_CONTEXTMENU, (WPARAM)list.GetSafeHwnd(), MAKELPARAM(onRow.x, onRow.y));
  // Row 1 is the last row, so 60 pixels below it is empty list area.
  CPoint below(r.left + 10, r.bottom + 60);
  list.ClientToScreen(&below);
  list.SendMessage(WM_CONTEXTMENU, (WPARAM)list.GetSafeHwnd(), MAKELPARAM(below.x, below.y));
  EXPECT_EQ(list.menuRows, std::vector<int>{1});
  list.SetDisableContextMenu();
  list.SendMessage(WM_CONTEXTMENU, (WPARAM)list.GetSafeHwnd(), MAKELPARAM(onRow.x, onRow.y));
  EXPECT_EQ(list.menuRows.size(), 1u);
}

}  // namespace

// Pixels of the band [x0, x1) of row r that differ from the row's own
// background there (read at x = refX on the same line, where nothing is
// written); the grid line at the row's bottom is left out.
static int InkInBand(CListCtrl& list, const CRect& r, int x0, int x1, int refX) {
  list.Invalidate();
  list.UpdateWindow();
  HDC dc = ::GetDC(list.GetSafeHwnd());
  int n = 0;
  for (int y = r.top + 1; y < r.bottom - 2; ++y) {
    COLORREF back = ::GetPixel(dc, refX, y);
    for (int x = x0; x < x1; ++x) n += ::GetPixel(dc, x, y) != back;
  }
  ::ReleaseDC(list.GetSafeHwnd(), dc);
  return n;
}

TEST_F(CustomList, CellTextEndsInsideItsCellWithAGapBeforeTheNextColumnSelectedOrNot) {
  Columns(3, 100);  // the middle column spans x 100..200
  // Too long for its cell: cut with an ellipsis that, without a gap, would
  // end on the cell's last pixel. The third column stays empty.
  list.InsertListCtrlItem(0, 0, u"", 0xFFFFFFFF);
  list.InsertListCtrlItem(0, 1, u"WWWWWWWWWWWWWWWWWWWWWWWW", 0xFFFFFFFF);
  list.InsertListCtrlItem(1, 0, u"", 0xFFFFFFFF);
  list.InsertListCtrlItem(1, 1, u"WWWWWWWWWWWWWWWWWWWWWWWW", 0xFFFFFFFF);
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  for (int row = 0; row < 2; ++row) {
    SCOPED_TRACE(row ? "selected row" : "plain row");
    CRect r;
    list.GetItemRect(row, &r, LVIR_BOUNDS);
    EXPECT_GT(InkInBand(list, r, 104, 190, 290), 50) << "the text is drawn";
    // In its own cell the text's background is that cell's (stripe or bar).
    EXPECT_EQ(InkInBand(list, r, 196, 200, 199), 0) << "text in the cell's last pixels";
    EXPECT_EQ(InkInBand(list, r, 200, 240, 290), 0) << "text past the cell's right edge";
    EXPECT_EQ(InkInBand(list, r, 100, 104, 100), 0) << "text on the cell's first pixels";
  }
}

TEST_F(CustomList, WithoutHorizontalScrollingTheLastColumnEndsAtTheClientEdge) {
  list.DisableHScroll();
  Columns(3, 150);  // 450 pixels in a list of 400
  CRect client;
  list.GetClientRect(&client);
  EXPECT_EQ(list.GetColumnWidth(0), 150);
  EXPECT_EQ(list.GetColumnWidth(1), 150);
  // The first two columns keep their 300 pixels and the last takes the rest: 100 in a client area
  // 400 wide.
  EXPECT_EQ(list.GetColumnWidth(2), client.Width() - 300);

  // Enough rows for a vertical scroll bar: the client narrows, and so does
  // the last column at the next paint.
  for (UINT r = 0; r < 30; ++r) list.InsertListCtrlItem(r, 0, u"row", 0xFFFFFFFF);
  list.Invalidate();
  list.UpdateWindow();
  CRect narrower;
  list.GetClientRect(&narrower);
  // Without a narrower client area the next check would only repeat the one above.
  ASSERT_LT(narrower.Width(), client.Width()) << "no vertical scroll bar appeared";
  EXPECT_EQ(list.GetColumnWidth(2), narrower.Width() - 300);

  // Without rows the bar goes, and the column grows back, never wider than
  // it was asked to be.
  list.DeleteAllItems();
  list.Invalidate();
  list.UpdateWindow();
  // The width comes back to its value before the scroll bar, not to the requested 150, because 450
  // pixels still don't fit.
  EXPECT_EQ(list.GetColumnWidth(2), client.Width() - 300);
}

TEST_F(CustomList, ColumnsThatFitOrAScrollableListKeepTheirWidths) {
  Columns(3, 150);  // horizontal scrolling stays on: nothing is fitted
  EXPECT_EQ(list.GetColumnWidth(2), 150);
  MenuList narrow;
  ASSERT_TRUE(MakeList(narrow, 400, 240));
  narrow.DisableHScroll();
  // Passes only the first two of the three prepared columns. The spare 100 pixels must not stretch
  // the last one.
  narrow.Initialize(cols.data(), 2, 0, 0, 0, 0, 0);  // 300 of 400 fit
  narrow.Invalidate();
  narrow.UpdateWindow();
  EXPECT_EQ(narrow.GetColumnWidth(1), 150);
  narrow.DestroyWindow();
}

TEST_F(CustomList, AListMadeEmptyKeepsItsLastColumnUntilItIsLaidOut) {
  MenuList later;
  ASSERT_TRUE(MakeList(later, 0, 0));
  later.DisableHScroll();
  Columns(1, 200);  // the fixture's own list, for the column array
  later.Initialize(cols.data(), 1, 0, 0, 0, 0, 0);
  // Fitting to a client width of 0 would lose the requested width, so the column keeps 200 until
  // there is room to fit it into.
  EXPECT_EQ(later.GetColumnWidth(0), 200) << "fitted into no room at all";
  // Now there is room, but less than 200, so the next paint shrinks the column to the client
  // width.
  later.MoveWindow(0, 0, 150, 100);
  later.Invalidate();
  later.UpdateWindow();
  CRect client;
  later.GetClientRect(&client);
  EXPECT_EQ(later.GetColumnWidth(0), client.Width());
  later.DestroyWindow();
}
