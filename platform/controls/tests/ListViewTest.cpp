/*
 * Tests a list view's data, selection, drawing, editing, scrolling and response to style changes.
 * Most tests build a Report, a parent with a three-column list, add rows and then act by message
 * or injected input. Results are read back from the control, from the parent's recorded
 * notifications or from pixels of an off-screen canvas. Where a test needs the parent to reply, it
 * installs an answer callback that returns true for the messages it handles and puts the reply in
 * the result argument.
 */
#include <gtest/gtest.h>

#include "support/ControlTest.h"
#include "Pixels.h"

using namespace ctltest;

namespace {

// Fixture with three columns of 80 pixels each, so their edges lie at 0, 80, 160 and 240. Tests
// rely on those numbers for click and pixel positions.
struct Report {
  Parent p;
  HWND lv;
  explicit Report(DWORD style = 0, DWORD ex = LVS_EX_FULLROWSELECT) {
    // LVS_SHOWSELALWAYS keeps the selection drawn when the focus is elsewhere.
    lv = p.Add(WC_LISTVIEW, u"", LVS_REPORT | LVS_SHOWSELALWAYS | style, 10, 10, 300, 200, 50);
    ListView_SetExtendedListViewStyle(lv, ex);
    const char16_t* names[] = {u"Name", u"Number", u"Date"};
    for (int c = 0; c < 3; ++c) {
      LVCOLUMNW col{};
      col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
      col.pszText = const_cast<LPWSTR>(names[c]);
      col.cx = 80;
      col.fmt = c == 1 ? LVCFMT_RIGHT : LVCFMT_LEFT;
      ListView_InsertColumn(lv, c, &col);
    }
  }
  // Appends a row by using the current count as its index, and returns the index the control
  // reports. The second column needs its own call, as an insert sets only the item itself.
  int Add(const std::u16string& name, const std::u16string& number, LPARAM data) {
    LVITEMW it{};
    it.mask = LVIF_TEXT | LVIF_PARAM;
    it.iItem = ListView_GetItemCount(lv);
    it.pszText = const_cast<LPWSTR>(name.c_str());
    it.lParam = data;
    int i = ListView_InsertItem(lv, &it);
    ListView_SetItemText(lv, i, 1, number.c_str());
    return i;
  }
  // Reads a cell through a zeroed buffer, so a cell never set gives an empty string. Texts are
  // limited to 127 units.
  std::u16string Cell(int i, int sub) {
    WCHAR buf[128] = {};
    ListView_GetItemText(lv, i, sub, buf, 128);
    return buf;
  }
  RECT Row(int i) {
    RECT r;
    ListView_GetItemRect(lv, i, &r, LVIR_BOUNDS);
    return r;
  }
  // Clicks three pixels below the row's top. The default x of 20 lies in the first column.
  void ClickRow(int i, int x = 20) { Click(lv, x, Row(i).top + 3); }
  std::vector<int> Selected() {
    std::vector<int> out;
    // Starts before the first row at -1 and continues after each hit, so the indexes come out
    // ascending. A result of -1 ends the walk.
    for (int i = ListView_GetNextItem(lv, -1, LVNI_SELECTED); i >= 0; i = ListView_GetNextItem(lv, i, LVNI_SELECTED))
      out.push_back(i);
    return out;
  }
};

// With sort = 1 a smaller a gives 1 and so goes after b, which puts larger values first; sort = -1
// would reverse that. Equal values give 0.
int CALLBACK ByDataDescending(LPARAM a, LPARAM b, LPARAM sort) { return sort * (a < b ? 1 : a > b ? -1 : 0); }

}  // namespace

TEST(ListView, ColumnsItemsSubItemsAndData) {
  Report r;
  EXPECT_EQ(Header_GetItemCount(ListView_GetHeader(r.lv)), 3);
  r.Add(u"Anna", u"+100", 7);
  r.Add(u"Boris", u"200", 8);
  EXPECT_EQ(ListView_GetItemCount(r.lv), 2);
  EXPECT_EQ(r.Cell(1, 0), u"Boris");
  EXPECT_EQ(r.Cell(0, 1), u"+100");
  EXPECT_EQ(r.Cell(0, 2), u"");
  LVITEMW it{};
  it.mask = LVIF_PARAM;
  it.iItem = 1;
  ASSERT_TRUE(ListView_GetItem(r.lv, &it));
  EXPECT_EQ(it.lParam, 8);
  LVFINDINFOW fi{};
  fi.flags = LVFI_PARAM;
  fi.lParam = 8;
  // The search starts from the top at -1 and matches the stored data value, not the text.
  EXPECT_EQ(SendMessageW(r.lv, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&fi)), 1);
  // Insert in the middle: indexes move.
  LVITEMW mid{};
  mid.mask = LVIF_TEXT;
  mid.iItem = 1;
  mid.pszText = const_cast<LPWSTR>(u"Ala");
  // Boris moves from 1 to 2, and back to 1 once the first row is deleted.
  EXPECT_EQ(ListView_InsertItem(r.lv, &mid), 1);
  EXPECT_EQ(r.Cell(2, 0), u"Boris");
  EXPECT_TRUE(ListView_DeleteItem(r.lv, 0));
  EXPECT_EQ(r.Cell(0, 0), u"Ala");
  EXPECT_EQ(SendMessageW(r.lv, LVM_GETCOLUMNWIDTH, 1, 0), 80);
  auto codes = r.p.Codes(WM_NOTIFY);
  // Two rows come from Add and one from the insert in the middle.
  EXPECT_EQ(std::count(codes.begin(), codes.end(), LVN_INSERTITEM), 3);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), LVN_DELETEITEM), 1);
}

TEST(ListView, ClickSelectsAndNotifiesInOrder) {
  Report r;
  for (int i = 0; i < 5; ++i) r.Add(u"item", u"1", i);
  r.p.Clear();
  r.ClickRow(2);
  EXPECT_EQ(r.Selected(), std::vector<int>{2});
  EXPECT_EQ(ListView_GetNextItem(r.lv, -1, LVNI_FOCUSED), 2);
  auto codes = r.p.Codes(WM_NOTIFY);
  // The focus arrives first, then the change is announced before it is made, and the click is
  // reported last.
  std::vector<UINT> want{NM_SETFOCUS, LVN_ITEMCHANGING, LVN_ITEMCHANGED, NM_CLICK};
  EXPECT_EQ(codes, want);
  // Ctrl adds, Shift extends from the mark.
  tav::InjectKey(VK_CONTROL, true);
  r.ClickRow(4);
  tav::InjectKey(VK_CONTROL, false);
  Pump();
  EXPECT_EQ(r.Selected(), (std::vector<int>{2, 4}));
  tav::InjectKey(VK_SHIFT, true);
  r.ClickRow(1);
  tav::InjectKey(VK_SHIFT, false);
  Pump();
  // The Ctrl click moved the mark to row 4, so Shift selects from 4 back to 1.
  EXPECT_EQ(r.Selected(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(ListView_GetSelectedCount(r.lv), 4u);
  // A click on empty space below the rows clears the selection.
  Click(r.lv, 20, 190);
  EXPECT_TRUE(r.Selected().empty());
  // Keyboard.
  r.ClickRow(0);
  // The click puts the focus on row 0; each Down moves the selection with it, to 1 and then 2.
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(r.Selected(), std::vector<int>{2});
  Key(VK_END);
  EXPECT_EQ(r.Selected(), std::vector<int>{4});
}

TEST(ListView, SingleSelectionAndVetoedChanges) {
  Report r(LVS_SINGLESEL);
  for (int i = 0; i < 3; ++i) r.Add(u"x", u"", i);
  ListView_SetItemState(r.lv, 0, LVIS_SELECTED, LVIS_SELECTED);
  ListView_SetItemState(r.lv, 2, LVIS_SELECTED, LVIS_SELECTED);
  // With single selection, selecting row 2 by message also clears row 0.
  EXPECT_EQ(r.Selected(), std::vector<int>{2});
  // The parent may refuse a change in LVN_ITEMCHANGING.
  r.p.answer = [](HWND, UINT msg, WPARAM, LPARAM l, LRESULT& res) {
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(l)->code == LVN_ITEMCHANGING) {
      auto* nm = reinterpret_cast<NMLISTVIEW*>(l);
      // Only changes to row 1 are refused; the others fall through and are left unanswered.
      if (nm->iItem == 1) {
        // A TRUE result for LVN_ITEMCHANGING forbids the change, and returning true marks the
        // message as answered.
        res = TRUE;
        return true;
      }
    }
    return false;
  };
  r.ClickRow(1);
  EXPECT_EQ(ListView_GetItemState(r.lv, 1, LVIS_SELECTED), 0u);
}

TEST(ListView, CheckBoxesToggleByClickAndSpace) {
  Report r(0, LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
  r.Add(u"a", u"", 0);
  r.Add(u"b", u"", 1);
  EXPECT_FALSE(ListView_GetCheckState(r.lv, 0));
  LVHITTESTINFO hi{};
  // Six pixels from the left lies on the check box, which the hit test reports as the state icon.
  hi.pt = POINT{6, r.Row(0).top + 5};
  ListView_SubItemHitTest(r.lv, &hi);
  EXPECT_EQ(hi.flags, (UINT)LVHT_ONITEMSTATEICON);
  r.p.Clear();
  Click(r.lv, 6, r.Row(0).top + 5);
  EXPECT_TRUE(ListView_GetCheckState(r.lv, 0));
  bool sawCheckChange = false;
  // The notes are scanned for an item change, because a toggled box is a change of item state.
  for (auto& n : r.p.notes) sawCheckChange |= n.code == LVN_ITEMCHANGED;
  EXPECT_TRUE(sawCheckChange);
  // At x = 60 the click misses the check box, so it only selects and focuses the row that Space
  // then toggles.
  r.ClickRow(1, 60);
  Key(VK_SPACE);
  EXPECT_TRUE(ListView_GetCheckState(r.lv, 1));
  ListView_SetCheckState(r.lv, 1, FALSE);
  EXPECT_FALSE(ListView_GetCheckState(r.lv, 1));
}

TEST(ListView, HitTestsAndRectangles) {
  // No extended styles, so full-row selection is off.
  Report r(0, 0);
  r.Add(u"first", u"1", 0);
  r.Add(u"second", u"2", 1);
  RECT row1 = r.Row(1);
  LVHITTESTINFO hi{};
  hi.pt = POINT{100, row1.top + 2};  // in the second column
  // x = 100 lies in column 1, which spans 80 to 160. The sub-item test finds the row there even
  // though the plain one below doesn't.
  EXPECT_EQ(ListView_SubItemHitTest(r.lv, &hi), 1);
  EXPECT_EQ(hi.iSubItem, 1);
  // Without full-row select only the first column hits the row.
  LVHITTESTINFO plain{};
  plain.pt = hi.pt;
  EXPECT_EQ(ListView_HitTest(r.lv, &plain), -1);
  plain.pt = POINT{10, row1.top + 2};
  EXPECT_EQ(ListView_HitTest(r.lv, &plain), 1);
  EXPECT_TRUE(plain.flags & LVHT_ONITEM);
  // Near the bottom of the 200-pixel control, well below the two rows.
  plain.pt = POINT{10, 195};
  EXPECT_EQ(ListView_HitTest(r.lv, &plain), -1);
  EXPECT_EQ(plain.flags, (UINT)LVHT_NOWHERE);
  RECT sub;
  ListView_GetSubItemRect(r.lv, 1, 2, LVIR_BOUNDS, &sub);
  // Column 2 begins after two columns of 80 and ends at 160 + 80 = 240.
  EXPECT_EQ(sub.left, 160);
  EXPECT_EQ(sub.right, 240);
  EXPECT_EQ(sub.top, row1.top);
}

TEST(ListView, SortWithACallbackKeepsDataWithRows) {
  Report r;
  r.Add(u"one", u"", 1);
  r.Add(u"three", u"", 3);
  r.Add(u"two", u"", 2);
  // Marks the row with data 3, which the sort moves from index 1 to index 0.
  ListView_SetItemState(r.lv, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ListView_SortItems(r.lv, ByDataDescending, 1);
  EXPECT_EQ(r.Cell(0, 0), u"three");
  EXPECT_EQ(r.Cell(1, 0), u"two");
  EXPECT_EQ(r.Cell(2, 0), u"one");
  EXPECT_EQ(r.Selected(), std::vector<int>{0}) << "the state goes with its item";
  EXPECT_EQ(ListView_GetNextItem(r.lv, -1, LVNI_FOCUSED), 0);
}

TEST(ListView, CustomDrawPerCellAndPixels) {
  Report r(0, 0);
  r.Add(u"", u"", 0);
  std::vector<std::pair<DWORD, int>> stages;
  // Answers custom draw stage by stage: each reply decides whether the control sends the next,
  // finer stage. Other messages are left to default handling.
  r.p.answer = [&](HWND, UINT msg, WPARAM, LPARAM l, LRESULT& res) {
    if (msg != WM_NOTIFY || reinterpret_cast<NMHDR*>(l)->code != NM_CUSTOMDRAW) return false;
    auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(l);
    stages.push_back({cd->nmcd.dwDrawStage, cd->iSubItem});
    switch (cd->nmcd.dwDrawStage) {
      case CDDS_PREPAINT: res = CDRF_NOTIFYITEMDRAW; return true;
      // Without this reply the cells would get no calls of their own.
      case CDDS_ITEMPREPAINT: res = CDRF_NOTIFYSUBITEMDRAW; return true;
      case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
        if (cd->iSubItem == 1) {
          // The colour is set in the structure, and the control uses it when it paints this cell.
          cd->clrTextBk = RGB(255, 0, 0);
          res = CDRF_NEWFONT;
        } else if (cd->iSubItem == 2) {
          // This cell is painted here, and the reply keeps the control from drawing over it.
          FillRect(cd->nmcd.hdc, &cd->nmcd.rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
          res = CDRF_SKIPDEFAULT;
        } else {
          res = CDRF_DODEFAULT;
        }
        return true;
    }
    return false;
  };
  RECT rc;
  GetClientRect(r.lv, &rc);
  tavtest::Canvas canvas(rc.right, rc.bottom);
  SendMessageW(r.lv, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
  // One call for the whole control, one for the row, then one per column from left to right.
  std::vector<std::pair<DWORD, int>> want{{CDDS_PREPAINT, 0},
                                          {CDDS_ITEMPREPAINT, 0},
                                          {CDDS_ITEMPREPAINT | CDDS_SUBITEM, 0},
                                          {CDDS_ITEMPREPAINT | CDDS_SUBITEM, 1},
                                          {CDDS_ITEMPREPAINT | CDDS_SUBITEM, 2}};
  EXPECT_EQ(stages, want);
  RECT row = r.Row(0);
  int y = (row.top + row.bottom) / 2;
  // The three x values lie mid-column: 120 in the coloured cell, 200 in the one painted black, and
  // 40 in the one left at its default.
  EXPECT_EQ(canvas.at(120, y), RGB(255, 0, 0));
  EXPECT_EQ(canvas.at(200, y), RGB(0, 0, 0));
  EXPECT_EQ(canvas.at(40, y), GetSysColor(COLOR_WINDOW));
}

TEST(ListView, OwnerDataAsksForTexts) {
  Parent p;
  HWND lv = p.Add(WC_LISTVIEW, u"", LVS_REPORT | LVS_OWNERDATA, 0, 0, 200, 150, 3);
  LVCOLUMNW col{};
  col.mask = LVCF_WIDTH;
  col.cx = 100;
  ListView_InsertColumn(lv, 0, &col);
  // Supplies text on demand, as a list with LVS_OWNERDATA stores none. The text is written into
  // the buffer the request provides.
  p.answer = [](HWND, UINT msg, WPARAM, LPARAM l, LRESULT&) {
    if (msg != WM_NOTIFY || reinterpret_cast<NMHDR*>(l)->code != LVN_GETDISPINFOW) return false;
    auto* di = reinterpret_cast<NMLVDISPINFOW*>(l);
    if (di->item.mask & LVIF_TEXT) {
      // Uses the last digit of the index: row 123 gives 123 % 10 = 3, hence "row 3".
      std::u16string s = u"row " + std::u16string(1, static_cast<char16_t>(u'0' + di->item.iItem % 10));
      std::copy(s.begin(), s.end(), di->item.pszText);
      di->item.pszText[s.size()] = 0;
    }
    return true;
  };
  SendMessageW(lv, LVM_SETITEMCOUNT, 1000, 0);
  EXPECT_EQ(ListView_GetItemCount(lv), 1000);
  WCHAR buf[32];
  ListView_GetItemText(lv, 123, 0, buf, 32);
  EXPECT_EQ(std::u16string(buf), u"row 3");
  ListView_SetItemState(lv, 5, LVIS_SELECTED, LVIS_SELECTED);
  // The control itself keeps the selection, though the rows' texts come from the parent.
  EXPECT_EQ(ListView_GetNextItem(lv, -1, LVNI_SELECTED), 5);
}

TEST(ListView, LabelEditingAndBeginDrag) {
  Report r(LVS_EDITLABELS);
  r.Add(u"old", u"", 0);
  r.Add(u"other", u"", 1);
  // A marker that differs from both outcomes, so an edit that never ends is noticed.
  std::u16string ended = u"<none>";
  r.p.answer = [&](HWND, UINT msg, WPARAM, LPARAM l, LRESULT& res) {
    if (msg != WM_NOTIFY || reinterpret_cast<NMHDR*>(l)->code != LVN_ENDLABELEDITW) return false;
    auto* di = reinterpret_cast<NMLVDISPINFOW*>(l);
    // A null text pointer means that the edit was cancelled.
    ended = di->item.pszText ? di->item.pszText : u"<cancel>";
    // TRUE accepts the new text; the control then stores it in the item.
    res = TRUE;
    return true;
  };
  HWND edit = ListView_EditLabel(r.lv, 0);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(GetFocus(), edit);
  // Selects the old label so that typing replaces it.
  SendMessageW(edit, EM_SETSEL, 0, -1);
  Type(u"new");
  Key(VK_RETURN);
  EXPECT_EQ(ended, u"new");
  EXPECT_EQ(r.Cell(0, 0), u"new");
  // The edit window exists only while the label is being edited.
  EXPECT_FALSE(IsWindow(edit));
  edit = ListView_EditLabel(r.lv, 0);
  Type(u"zzz");
  Key(VK_ESCAPE);
  EXPECT_EQ(ended, u"<cancel>");
  EXPECT_EQ(r.Cell(0, 0), u"new");
  auto codes = r.p.Codes(WM_NOTIFY);
  EXPECT_NE(std::find(codes.begin(), codes.end(), LVN_BEGINLABELEDITW), codes.end());
  // Dragging an item by more than the drag distance begins a drag.
  r.p.Clear();
  POINT a = Screen(r.lv, 20, r.Row(1).top + 3);
  tav::InjectMouseMove(a.x, a.y);
  tav::InjectMouseButton(tav::MouseButton::Left, true);
  // A move of 20 pixels each way with the button down goes past the drag distance.
  tav::InjectMouseMove(a.x + 20, a.y + 20);
  tav::InjectMouseButton(tav::MouseButton::Left, false);
  Pump();
  codes = r.p.Codes(WM_NOTIFY);
  EXPECT_NE(std::find(codes.begin(), codes.end(), LVN_BEGINDRAG), codes.end());
  EXPECT_EQ(std::find(codes.begin(), codes.end(), NM_CLICK), codes.end()) << "a drag is not a click";
}

TEST(ListView, ColumnClickAndDoubleClick) {
  Report r;
  r.Add(u"a", u"", 0);
  HWND header = ListView_GetHeader(r.lv);
  RECT hr;
  // The rectangle is in the header's own coordinates, so the click goes to the header window.
  Header_GetItemRect(header, 1, &hr);
  r.p.Clear();
  Click(header, hr.left + 20, 5);
  std::vector<NMLISTVIEW> clicks;
  bool found = false;
  // The header is the window clicked, but the parent hears of it as a list view notification.
  for (auto& n : r.p.notes) found |= n.code == LVN_COLUMNCLICK;
  EXPECT_TRUE(found);
  r.p.Clear();
  RECT row = r.Row(0);
  DoubleClick(r.lv, 20, row.top + 3);
  auto codes = r.p.Codes(WM_NOTIFY);
  EXPECT_NE(std::find(codes.begin(), codes.end(), NM_DBLCLK), codes.end());
  EXPECT_NE(std::find(codes.begin(), codes.end(), LVN_ITEMACTIVATE), codes.end());
}

TEST(ListView, ScrollingAndEnsureVisible) {
  Report r;
  for (int i = 0; i < 100; ++i) r.Add(u"row", u"", i);
  int page = static_cast<int>(SendMessageW(r.lv, LVM_GETCOUNTPERPAGE, 0, 0));
  EXPECT_GT(page, 3);
  EXPECT_TRUE(GetWindowLongW(r.lv, GWL_STYLE) & WS_VSCROLL);
  ListView_EnsureVisible(r.lv, 50, FALSE);
  int top = static_cast<int>(SendMessageW(r.lv, LVM_GETTOPINDEX, 0, 0));
  EXPECT_LE(top, 50);
  // Row 50 must fall in the visible range from top to top + page - 1.
  EXPECT_GT(top + page, 50);
  SendMessageW(r.lv, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(SendMessageW(r.lv, LVM_GETTOPINDEX, 0, 0), 0);
  SendMessageW(r.lv, WM_VSCROLL, SB_PAGEDOWN, 0);
  // One page down from row 0 makes the page size the new top index, and the scroll position counts
  // rows in the same way.
  EXPECT_EQ(SendMessageW(r.lv, LVM_GETTOPINDEX, 0, 0), page);
  EXPECT_EQ(GetScrollPos(r.lv, SB_VERT), page);
  ListView_DeleteAllItems(r.lv);
  EXPECT_EQ(ListView_GetItemCount(r.lv), 0);
  // The style bit follows the need for a scroll bar, so emptying the list removes it.
  EXPECT_FALSE(GetWindowLongW(r.lv, GWL_STYLE) & WS_VSCROLL);
}

// With redrawing off, filling the list neither paints nor moves the scroll
// bars; turning it back on does both at once.
TEST(ListView, SetRedrawHoldsPaintingAndScrollBarsUntilTurnedOn) {
  Report r;
  // Paints what is pending first, so that an update region found later comes from the steps below.
  UpdateWindow(r.lv);
  SendMessageW(r.lv, WM_SETREDRAW, FALSE, 0);
  for (int i = 0; i < 100; ++i) r.Add(u"row", u"", i);
  RECT upd;
  EXPECT_FALSE(GetUpdateRect(r.lv, &upd, FALSE));
  EXPECT_FALSE(GetWindowLongW(r.lv, GWL_STYLE) & WS_VSCROLL);
  // The rows are stored at once; only painting and scroll bars wait.
  EXPECT_EQ(ListView_GetItemCount(r.lv), 100);
  SendMessageW(r.lv, WM_SETREDRAW, TRUE, 0);
  EXPECT_TRUE(GetUpdateRect(r.lv, &upd, FALSE));
  EXPECT_TRUE(GetWindowLongW(r.lv, GWL_STYLE) & WS_VSCROLL);
  // Clears the update region again, so the last check sees only the new change.
  UpdateWindow(r.lv);
  // Painting is back: a change paints again.
  ListView_SetItemText(r.lv, 0, 1, u"x");
  EXPECT_TRUE(GetUpdateRect(r.lv, &upd, FALSE));
}

// The row height is kept between items but follows a new font and new
// image lists.
TEST(ListView, RowHeightFollowsFontAndImageLists) {
  Report r;
  r.Add(u"a", u"", 0);
  r.Add(u"b", u"", 1);
  // Measures the distance between two row tops, which is why two rows are needed.
  auto height = [&] { return r.Row(1).top - r.Row(0).top; };
  int plain = height();
  EXPECT_GT(plain, 0);
  // A negative height asks for a character height of 30 pixels instead of a cell height.
  HFONT big = CreateFontW(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Arial");
  SendMessageW(r.lv, WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE);
  int tall = height();
  EXPECT_GT(tall, plain + 10);
  SendMessageW(r.lv, WM_SETFONT, 0, TRUE);
  // Setting a null font must bring back the first height, not keep the tall one.
  EXPECT_EQ(height(), plain);
  HIMAGELIST il = ImageList_Create(16, 48, ILC_COLOR32, 1, 1);
  ListView_SetImageList(r.lv, il, LVSIL_SMALL);
  // The images are 48 high, more than the text needs, so they set the row height.
  EXPECT_EQ(height(), 48) << "a row is as high as its images";
  ListView_SetImageList(r.lv, nullptr, LVSIL_SMALL);
  EXPECT_EQ(height(), plain);
  HIMAGELIST states = ImageList_Create(16, 40, ILC_COLOR32, 1, 1);
  ListView_SetImageList(r.lv, states, LVSIL_STATE);
  // State images count as well, here with a height of 40.
  EXPECT_EQ(height(), 40);
  ListView_SetImageList(r.lv, nullptr, LVSIL_STATE);
  EXPECT_EQ(height(), plain);
  // Both lists were detached from the control above before being destroyed, and the font was
  // replaced before its deletion.
  ImageList_Destroy(il);
  ImageList_Destroy(states);
  DeleteObject(big);
}

// Style bits changed after creation take effect.
TEST(ListView, StyleChangesAfterCreationTakeEffect) {
  Report r;
  for (int i = 0; i < 3; ++i) r.Add(u"row", u"", i);
  ListView_SetItemState(r.lv, 0, LVIS_SELECTED, LVIS_SELECTED);
  ListView_SetItemState(r.lv, 1, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(r.Selected(), (std::vector<int>{0, 1}));
  // The current style is read and extended, so the other bits stay as they are.
  SetWindowLongW(r.lv, GWL_STYLE, GetWindowLongW(r.lv, GWL_STYLE) | LVS_SINGLESEL);
  ListView_SetItemState(r.lv, 2, LVIS_SELECTED, LVIS_SELECTED);
  // The two rows selected earlier are cleared once a new one is selected under the new style.
  EXPECT_EQ(r.Selected(), (std::vector<int>{2}));
  // The view type is a field of several bits, so the old value is masked out before the new one is
  // set.
  SetWindowLongW(r.lv, GWL_STYLE, (GetWindowLongW(r.lv, GWL_STYLE) & ~LVS_TYPEMASK) | LVS_LIST);
  // The header and its columns outlive the change of view; the window is only hidden.
  EXPECT_EQ(Header_GetItemCount(ListView_GetHeader(r.lv)), 3);
  EXPECT_FALSE(IsWindowVisible(ListView_GetHeader(r.lv)));  // no header outside the report view
}
