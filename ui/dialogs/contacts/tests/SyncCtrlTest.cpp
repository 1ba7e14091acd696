// The sync grid driven by messages and injected input: rows and their
// accessors, selection rules, sorting with reselection, the check-box
// column, the in-place editors and their rectangles, scrolling, the
// messages to the parent, painting and printing against pixels, and the
// cells' thumbnails.
#include "SyncCtrl.h"

#include <tav/user.h>

#include "DialogFixture.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using dlgtest::DialogTest;

// The texts of the first three columns and the row data. Add() gives the fourth column an empty
// cell, which the check tests use.
struct Row {
  const char16_t* name;
  const char16_t* winner;
  const char16_t* note;
  DWORD data;
};

// A grid of 340 x 200 pixels on a recording parent. Its columns start at 0, 100, 180 and 270 and
// end at 310, and many click points and rectangles below are worked out from these numbers.
class GridTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    ASSERT_TRUE(grid.Create(CSyncCtrl::kClassName, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 340, 200), &parent, 77));
    choices.AddTail(CString(u"Outlook"));
    choices.AddTail(CString(u"Phone"));
    choices.AddTail(CString(u"Skip"));
    grid.InsertColumn(0, u"Name", -1, 100, HDF_LEFT, CSyncColumn::KIND_TEXT, nullptr);
    grid.InsertColumn(1, u"Winner", -1, 80, HDF_LEFT, CSyncColumn::KIND_COMBO, &choices);
    grid.InsertColumn(2, u"Note", -1, 90, HDF_LEFT, CSyncColumn::KIND_EDIT, nullptr);
    grid.InsertColumn(3, u"", -1, 40, HDF_CENTER, CSyncColumn::KIND_TEXT, nullptr);
  }
  // One test's message box hook writes to a local variable of that test, so the hook has to go
  // before anything else can call it.
  void TearDown() override {
    tav::SetMessageBoxHook(nullptr);
    if (grid.GetSafeHwnd()) grid.DestroyWindow();
    DialogTest::TearDown();
  }
  // The row data is set in a second step, because AddRowItems takes cells only; until then it is
  // -1. Returns the index of the new row.
  int Add(const Row& r) {
    CSyncCtrlItem cells[4] = {CSyncCtrlItem(r.name), CSyncCtrlItem(r.winner), CSyncCtrlItem(r.note),
                              CSyncCtrlItem(u"")};
    int at = grid.AddRowItems(cells, 4, true);
    grid.SetRowItemData(at, r.data);
    return at;
  }
  void AddMany(std::initializer_list<Row> rows) {
    for (const Row& r : rows) Add(r);
  }
  CString Name(int row) { return grid.GetCtrlItem(row, 0)->m_strText; }
  std::vector<CString> Names() {
    std::vector<CString> out;
    for (int r = 0; r < grid.GetRowCount(); ++r) out.push_back(Name(r));
    return out;
  }
  // Turns the selected row numbers into names, so that a comparison still holds after the rows
  // have changed places.
  std::vector<CString> SelectedNames() {
    std::vector<CString> out;
    CDWordArray* sel = grid.GetMultiSelectIndex();
    for (INT_PTR i = 0; i < sel->GetSize(); ++i) out.push_back(Name(static_cast<int>(sel->GetAt(i))));
    return out;
  }
  // A client point in the middle of a cell.
  CPoint CellPoint(int row, int col) {
    // Row 2, column 1 gives x = 100 + 40 and y = 18 + 40 + 10. The 18-pixel header and 20-pixel
    // rows are the default heights. Vertical scrolling is allowed for, sideways scrolling is not.
    int x = 0;
    for (int c = 0; c < col; ++c) x += grid.GetColumnWidth(c);
    return CPoint(x + grid.GetColumnWidth(col) / 2, 18 + 20 * (row - grid.GetFirstVisibleRow()) + 10);
  }
  void ClickCell(int row, int col, bool twice = false) {
    CPoint p = CellPoint(row, col);
    Click(grid, p.x, p.y, twice);
  }
  // The key is pumped through before the action, so that the grid already sees it held down, and
  // again after the release, so that it does not colour the next step.
  void WithKey(UINT vk, const std::function<void()>& f) {
    tav::InjectKey(vk, true);
    Pump();
    f();
    tav::InjectKey(vk, false);
    Pump();
  }
  // A click on the parent beside the grid, so that the next click on the
  // same spot is not taken for the second half of a double click.
  void Apart() { Click(parent, 450, 350); }
  // The editor window open on the grid, by its id.
  CWnd* Editor(int id) { return CWnd::FromHandlePermanent(::GetDlgItem(grid.GetSafeHwnd(), id)); }

  CSyncCtrl grid;
  CStringList choices;
};

// Row order, name order and data order all differ, so a mix-up of any two shows. The names also
// mix cases and a non-ASCII letter for the sort.
const std::initializer_list<Row> kPeople = {
    {u"Mara", u"Outlook", u"office", 30}, {u"anna", u"Phone", u"", 10}, {u"Zoë", u"Skip", u"home", 20},
    {u"Ben", u"Outlook", u"", 40}};

// ---- the window class and the rows ----

TEST(SyncGridClass, TheFirstGridRegistersTheClassAndTheLastTakesItAway) {
  WNDCLASSW wc{};
  // The count covers the whole process. A grid still alive from elsewhere would keep the class
  // registered and spoil the checks that follow.
  ASSERT_EQ(CSyncCtrl::LiveGridCount(), 0);
  EXPECT_FALSE(::GetClassInfoW(AfxGetInstanceHandle(), CSyncCtrl::kClassName, &wc));
  {
    auto* a = new CSyncCtrl;
    EXPECT_TRUE(::GetClassInfoW(AfxGetInstanceHandle(), CSyncCtrl::kClassName, &wc));
    // Without CS_DBLCLKS Windows sends a second plain click in place of a double click. The null
    // brush below means that Windows does not erase the background before the grid paints.
    EXPECT_EQ(wc.style & CS_DBLCLKS, static_cast<UINT>(CS_DBLCLKS));
    EXPECT_EQ(wc.hbrBackground, nullptr);
    CSyncCtrl b(5);
    EXPECT_EQ(CSyncCtrl::LiveGridCount(), 2);
    // The grid that registered the class goes first. The class has to stay for the other one, so
    // it hangs on the count and not on the first object.
    delete a;
    EXPECT_TRUE(::GetClassInfoW(AfxGetInstanceHandle(), CSyncCtrl::kClassName, &wc));
  }
  EXPECT_EQ(CSyncCtrl::LiveGridCount(), 0);
  EXPECT_FALSE(::GetClassInfoW(AfxGetInstanceHandle(), CSyncCtrl::kClassName, &wc));
}

TEST_F(GridTest, RowsAreCopiedAndTheAccessorsAnswerOutOfRangeAsDocumented) {
  // With no rows at all the answer is 0. Once there are rows, a row whose data was never set
  // answers -1.
  EXPECT_EQ(grid.GetRowItemData(0), 0u);  // no rows yet
  CSyncCtrlItem cells[5] = {CSyncCtrlItem(u"a"), CSyncCtrlItem(u"b"), CSyncCtrlItem(u"c"), CSyncCtrlItem(u"d"),
                            CSyncCtrlItem(u"extra")};
  EXPECT_EQ(grid.AddRowItems(cells, 5, true), 0);
  cells[0].m_strText = u"changed";
  EXPECT_EQ(Name(0), u"a");  // a copy
  EXPECT_EQ(grid.GetRowItems(0, nullptr, 0), 4);  // no more cells than columns
  EXPECT_EQ(grid.GetRowItemData(0), static_cast<DWORD>(-1));
  AddMany({{u"x", u"", u"", 7}});
  EXPECT_EQ(grid.InsertRowItems(1, cells, 2, true), 1);
  // A negative position inserts nothing and returns 0; the list of names below has no extra row at
  // its top. A position past the end appends, so 99 becomes 3.
  EXPECT_EQ(grid.InsertRowItems(-1, cells, 2, true), 0);
  EXPECT_EQ(grid.InsertRowItems(99, cells, 2, true), 3);
  EXPECT_EQ(Names(), (std::vector<CString>{u"a", u"changed", u"x", u"changed"}));

  struct Case {
    int row;
    DWORD want;
  } data[] = {{-1, static_cast<DWORD>(-1)}, {2, 7}, {3, static_cast<DWORD>(-1)}, {50, static_cast<DWORD>(-1)}};
  for (const Case& c : data) EXPECT_EQ(grid.GetRowItemData(c.row), c.want) << c.row;
  // The index 50 in the table above also gave the last row's data, which was still -1 then.
  // Setting it to 9 makes that visible.
  grid.SetRowItemData(3, 9);
  EXPECT_EQ(grid.GetRowItemData(50), 9u);  // past the end: the last row's
  EXPECT_EQ(grid.GetIndexWithData(7), 2);
  EXPECT_EQ(grid.GetIndexWithData(1234), -1);
  // The answer is yes or no and not a position: "x" stands in row 2, yet the result is 1. Case
  // matters.
  EXPECT_EQ(grid.FindStringExact(u"x", 0), 1);
  EXPECT_EQ(grid.FindStringExact(u"X", 0), 0);

  EXPECT_EQ(grid.GetCtrlItem(-1, 0), nullptr);
  EXPECT_EQ(grid.GetCtrlItem(1, 3), nullptr);  // that row has two cells
  EXPECT_EQ(grid.GetRowItems(-1, nullptr, 0), 0);
  // With four rows 4 is the first index out of range. Deleting there returns 0 and removes
  // nothing.
  EXPECT_EQ(grid.DeleteRow(4, true), 0);
  EXPECT_EQ(grid.DeleteRow(-1, true), 0);
  // MFC throws its exceptions as pointers, and the catcher has to release them with Delete().
  auto throwsInvalidArg = [](const std::function<void()>& f) {
    try {
      f();
    } catch (CInvalidArgException* e) {
      e->Delete();
      return true;
    }
    return false;
  };
  // An index equal to the count throws, while -1 is answered quietly with null or 0. The two ends
  // of the range are not treated alike.
  EXPECT_TRUE(throwsInvalidArg([&] { grid.GetCtrlItem(4, 0); }));
  EXPECT_TRUE(throwsInvalidArg([&] { grid.GetSelectObArrayData(4); }));
  EXPECT_TRUE(throwsInvalidArg([&] { grid.SetRowItemData(4, 1); }));
  EXPECT_TRUE(throwsInvalidArg([&] { grid.GetColumnWidth(4); }));
  EXPECT_EQ(grid.GetColumnWidth(-1), 0);

  CSyncCtrlItem out[2];
  // The return value is the number of cells in the row, 4, although only the two that fit are
  // copied.
  EXPECT_EQ(grid.GetRowItems(2, out, 2), 4);
  EXPECT_EQ(out[0].m_strText, u"x");
  // The row takes on the number of cells it is given: it had four and now has one. The result is
  // the row's index.
  EXPECT_EQ(grid.ModifyRowItems(2, cells, 1, true), 2);
  EXPECT_EQ(grid.GetRowItemData(2), 7u);  // row data survives
  EXPECT_EQ(grid.GetRowItems(2, nullptr, 0), 1);

  // A row is selected first, so that the checks after RemoveAll show the selection going along
  // with the rows.
  grid.SetRowSelected(1);
  grid.RemoveAll(true);
  EXPECT_EQ(grid.GetRowCount(), 0);
  EXPECT_EQ(grid.GetSelectedRowCount(), 0);
  EXPECT_EQ(grid.GetSelectRowIndex(), -1);
  EXPECT_EQ(grid.GetSelectedItemData(), static_cast<DWORD>(-1));
}

TEST_F(GridTest, ColourOfARowGoesToEveryCellAndAnEmptyRowIsReported) {
  AddMany({{u"a", u"b", u"c", 1}});
  grid.SetColorText(0, RGB(1, 2, 3));
  for (int c = 0; c < 4; ++c) EXPECT_EQ(grid.GetCtrlItem(0, c)->m_crText, RGB(1, 2, 3));
  std::vector<std::u16string> shown;
  tav::SetMessageBoxHook([&](HWND, LPCWSTR text, LPCWSTR, UINT) {
    shown.push_back(text);
    return IDOK;
  });
  // A row without any cells is allowed. Colouring it has nothing to work on, and the grid reports
  // that in a message box, which the hook catches.
  grid.AddRowItems(nullptr, 0, true);
  grid.SetColorText(1, RGB(9, 9, 9));
  EXPECT_EQ(shown, (std::vector<std::u16string>{u"Error!!  ReportCtrl is empty!!"}));
  grid.ChangeCheckMark(0, 1);  // no check-mark column: nothing
  // The mark goes into the column named here. Before this call the same ChangeCheckMark does
  // nothing.
  grid.SetCheckMark(3);
  grid.ChangeCheckMark(0, 1);
  EXPECT_EQ(grid.GetCtrlItem(0, 3)->m_nCheckMark, 1);
}

// ---- sorting ----

TEST_F(GridTest, SortingOrdersKindsBeforeTextsAndTextsByCodeUnits) {
  // The constructor with a number sets the cell's kind, the one with a text sets its text. Each
  // row has one cell only, fewer than the grid has columns.
  CSyncCtrlItem r[][1] = {{CSyncCtrlItem(u"b")}, {CSyncCtrlItem(3)}, {CSyncCtrlItem(u"B")},
                          {CSyncCtrlItem(1)},    {CSyncCtrlItem(u"a")}, {CSyncCtrlItem(u"Ä")}};
  for (auto& row : r) grid.AddRowItems(row, 1, false);
  grid.SortList(0, 0);
  std::vector<std::u16string> got;
  for (int i = 0; i < grid.GetRowCount(); ++i) {
    CSyncCtrlItem* c = grid.GetCtrlItem(i, 0);
    // A cell with a kind is written as its digit, so that one list can show both sorts.
    got.push_back(c->m_nKind >= 0 ? std::u16string(1, u'0' + c->m_nKind) : std::u16string(c->m_strText));
  }
  // Kinds come first, by number. The texts follow by code unit: B is 0x42, a is 0x61, b is 0x62
  // and Ä is 0xC4, so capitals stand before small letters and accented ones after both.
  EXPECT_EQ(got, (std::vector<std::u16string>{u"1", u"3", u"B", u"a", u"b", u"Ä"}));
  // The first argument is the direction, 1 for descending, and the second the column. The whole
  // order turns round, kinds included, so kind 1 is now last.
  grid.SortList(1, 0);
  EXPECT_EQ(Name(0), u"Ä");
  EXPECT_EQ(grid.GetCtrlItem(5, 0)->m_nKind, 1);
  EXPECT_EQ(grid.GetCurrentSortCol(), 0);
  EXPECT_EQ(grid.GetCurrentSortMethod(), 1);
}

TEST_F(GridTest, HeaderClicksSortAscendingThenFlipAndRowsKeepTheirData) {
  AddMany(kPeople);
  CRect item;
  grid.GetHeaderCtrl()->GetItemRect(0, &item);
  struct Step {
    int order;
    std::vector<CString> names;
  } steps[] = {{0, {u"Ben", u"Mara", u"Zoë", u"anna"}}, {1, {u"anna", u"Zoë", u"Mara", u"Ben"}},
               {0, {u"Ben", u"Mara", u"Zoë", u"anna"}}};
  for (const Step& s : steps) {
    // The same heading is clicked three times at the same point. Without a click elsewhere in
    // between, two of them could be taken for a double click.
    Apart();
    Click(*grid.GetHeaderCtrl(), item.CenterPoint().x, item.CenterPoint().y);
    EXPECT_EQ(grid.GetCurrentSortMethod(), s.order);
    EXPECT_EQ(Names(), s.names);
  }
  BOOL ascending = FALSE;
  EXPECT_EQ(grid.GetHeaderCtrl()->GetSortedCol(&ascending), 0);
  EXPECT_TRUE(ascending);
  // Rows are swapped with their row data.
  EXPECT_EQ(grid.GetRowItemData(0), 40u);
  EXPECT_EQ(grid.GetRowItemData(3), 10u);
  // Another column starts ascending again.
  grid.GetHeaderCtrl()->GetItemRect(2, &item);
  Click(*grid.GetHeaderCtrl(), item.CenterPoint().x, item.CenterPoint().y);
  EXPECT_EQ(grid.GetCurrentSortCol(), 2);
  EXPECT_EQ(grid.GetCurrentSortMethod(), 0);
}

TEST_F(GridTest, SortingKeepsEachSelectedRowSelectedAlsoWhenRowsShareTheirData) {
  struct Case {
    const char* what;
    std::vector<DWORD> data;  // of Mara, anna, Zoë, Ben
  } cases[] = {{"distinct data", {30, 10, 20, 40}}, {"new rows all -1", {DWORD(-1), DWORD(-1), DWORD(-1), DWORD(-1)}},
               {"two share", {5, 5, 7, 5}}};
  for (const Case& c : cases) {
    // Clears the rows and the selection of the case before. Multiple selection stays on from the
    // first case onwards.
    grid.RemoveAll(true);
    AddMany(kPeople);
    // Rows with equal data are the hard case: looking the selected rows up again by their data
    // after the sort would select the wrong ones, so the selection has to follow the rows
    // themselves.
    for (int r = 0; r < 4; ++r) grid.SetRowItemData(r, c.data[r]);
    grid.SetMultiselectOn(true);
    ClickCell(0, 0);                                   // Mara
    WithKey(VK_CONTROL, [&] { ClickCell(2, 0); });     // and Zoë
    ASSERT_EQ(SelectedNames(), (std::vector<CString>{u"Mara", u"Zoë"})) << c.what;
    grid.SortList(0, 0);  // Ben, Mara, Zoë, anna
    EXPECT_EQ(SelectedNames(), (std::vector<CString>{u"Mara", u"Zoë"})) << c.what;
    // Zoë was clicked last and was the current row, and she stays current at her new place.
    EXPECT_EQ(Name(grid.GetSelectRowIndex()), u"Zoë") << c.what;
    CDWordArray* data = grid.GetMultiSelectData();
    ASSERT_EQ(data->GetSize(), 2) << c.what;
    // The data values come back in rising order, whatever the order of the rows.
    EXPECT_LE(data->GetAt(0), data->GetAt(1)) << c.what;
  }
}

// ---- selection ----

TEST_F(GridTest, SelectionStepsWithAndWithoutModifiers) {
  AddMany(kPeople);
  // Single selection: a click selects only its row.
  ClickCell(1, 0);
  ClickCell(3, 0);
  EXPECT_EQ(SelectedNames(), (std::vector<CString>{u"Ben"}));
  grid.SetMultiselectOn(true);
  ClickCell(0, 0);
  // Shift selects everything from the current row to the clicked one, here rows 0 to 2.
  WithKey(VK_SHIFT, [&] { ClickCell(2, 0); });
  EXPECT_EQ(SelectedNames(), (std::vector<CString>{u"Mara", u"anna", u"Zoë"}));
  // Control on a selected row takes it away; the last remaining one is current.
  WithKey(VK_CONTROL, [&] { ClickCell(2, 0); });
  EXPECT_EQ(SelectedNames(), (std::vector<CString>{u"Mara", u"anna"}));
  EXPECT_EQ(grid.GetSelectRowIndex(), 1);
  WithKey(VK_CONTROL, [&] { ClickCell(3, 0); });
  EXPECT_EQ(SelectedNames(), (std::vector<CString>{u"Mara", u"anna", u"Ben"}));
  CDWordArray* data = grid.GetMultiSelectData();
  ASSERT_EQ(data->GetSize(), 3);
  // The rows hold 30, 10 and 40 in this order; the array gives them sorted, so its positions do
  // not match those of GetMultiSelectIndex().
  EXPECT_EQ(data->GetAt(0), 10u);
  EXPECT_EQ(data->GetAt(1), 30u);
  EXPECT_EQ(data->GetAt(2), 40u);
  // A plain click on another row starts over.
  ClickCell(2, 0);
  EXPECT_EQ(SelectedNames(), (std::vector<CString>{u"Zoë"}));
  // Control-A selects all, the last row current.
  grid.SetFocus();
  WithKey(VK_CONTROL, [&] { tav::InjectKeyStroke('A'); Pump(); });
  EXPECT_EQ(grid.GetSelectedRowCount(), 4);
  EXPECT_EQ(grid.GetSelectRowIndex(), 3);
  grid.ClearSelect();
  EXPECT_EQ(grid.GetSelectedRowCount(), 0);
  EXPECT_EQ(grid.GetSelectRowIndex(), -1);
  // Clearing leaves no current row, but the grid still remembers the one that was current.
  EXPECT_EQ(grid.GetReleasedRow(), 3);
}

TEST_F(GridTest, AClickBelowTheLastRowClearsTheSelectionAndReportsRowMinusOne) {
  AddMany(kPeople);
  ClickCell(1, 0);
  ASSERT_EQ(grid.GetSelectRowIndex(), 1);
  parent.Clear();
  // This is y = 143, where row 6 would be, and there are only four rows.
  Click(grid, 50, 18 + 20 * 6 + 5);
  EXPECT_EQ(grid.GetSelectRowIndex(), -1);
  EXPECT_EQ(grid.GetSelectedRowCount(), 0);
  auto sent = parent.Of(WM_SYNC_ITEM_SELECT);
  ASSERT_EQ(sent.size(), 1u);
  // WPARAM is unsigned, so the -1 has to be cast back before it is compared.
  EXPECT_EQ(static_cast<int>(sent[0].wParam), -1);
  EXPECT_EQ(sent[0].lParam, reinterpret_cast<LPARAM>(&grid));
}

// ---- messages to the parent ----

TEST_F(GridTest, ClicksKeysAndTheControlIdReachTheParent) {
  AddMany(kPeople);
  struct Seen {
    UINT msg;
    WPARAM w;
    CPoint pt;
  };
  std::vector<Seen> seen;
  // Until a control id is set, lParam of a select or double click is the grid itself, and reading
  // it as a point would be wrong. The right click is read as a point from the start. The point
  // (-99, -99) marks a message without one.
  bool pointsFollow = false;  // lParam points to the click point
  parent.answer = [&](UINT m, WPARAM w, LPARAM l) -> LRESULT {
    CPoint pt(-99, -99);
    bool clicked = m == WM_SYNC_ITEM_SELECT || m == WM_SYNC_ITEM_DBLCLK || m == WM_SYNC_ITEM_RCLICK;
    if (clicked && (pointsFollow || m == WM_SYNC_ITEM_RCLICK) && l) pt = *reinterpret_cast<POINT*>(l);
    seen.push_back({m, w, pt});
    return 0;
  };
  // A plain text cell: the row and the grid.
  ClickCell(2, 0);
  ASSERT_EQ(parent.Of(WM_SYNC_ITEM_SELECT).size(), 1u);
  EXPECT_EQ(parent.Of(WM_SYNC_ITEM_SELECT)[0].wParam, 2u);
  EXPECT_EQ(parent.Of(WM_SYNC_ITEM_SELECT)[0].lParam, reinterpret_cast<LPARAM>(&grid));
  ClickCell(1, 0, true);
  EXPECT_EQ(parent.Of(WM_SYNC_ITEM_DBLCLK).size(), 1u);
  EXPECT_EQ(parent.Of(WM_SYNC_ITEM_DBLCLK)[0].wParam, 1u);

  // With a control id every click names it and the point; no editor opens.
  grid.SetCtrlID(555);
  pointsFollow = true;
  seen.clear();
  parent.Clear();
  // Column 2 is the edit column and column 1, clicked further down, the drop-down column. Without
  // a control id these clicks would open an editor.
  CPoint p = CellPoint(0, 2);
  Click(grid, p.x, p.y);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].msg, static_cast<UINT>(WM_SYNC_ITEM_SELECT));
  EXPECT_EQ(seen[0].w, 555u);
  EXPECT_EQ(seen[0].pt, p);
  EXPECT_EQ(Editor(CSyncCtrl::IDC_SYNC_EDIT), nullptr);
  p = CellPoint(0, 1);
  Click(grid, p.x, p.y);
  EXPECT_EQ(Editor(CSyncCtrl::IDC_SYNC_COMBO), nullptr);

  // Right button: the current row's message with the point.
  seen.clear();
  // A left click at y = 40 makes row 1 current, (40 - 18) / 20 = 1. Its own messages are then
  // dropped, so that the right click's message is the first one seen.
  Click(grid, 30, 40);
  seen.clear();
  CPoint rp(33, 44);
  // Injected clicks take screen coordinates, while the grid reports the point in its own client
  // coordinates, so the expected point is the one before the conversion.
  grid.ClientToScreen(&rp);
  tav::InjectClick(rp.x, rp.y, tav::MouseButton::Right);
  Pump();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen[0].msg, static_cast<UINT>(WM_SYNC_ITEM_RCLICK));
  EXPECT_EQ(seen[0].w, 555u);
  EXPECT_EQ(seen[0].pt, CPoint(33, 44));

  // Delete and releasing Control.
  parent.Clear();
  grid.SetFocus();
  tav::InjectKeyStroke(VK_DELETE);
  Pump();
  ASSERT_EQ(parent.Of(WM_SYNC_DELETE_KEY).size(), 1u);
  EXPECT_EQ(parent.Of(WM_SYNC_DELETE_KEY)[0].wParam, 555u);
  tav::InjectKeyStroke(VK_CONTROL);
  Pump();
  EXPECT_EQ(parent.Of(WM_SYNC_CONTROL_KEY_UP).size(), 1u);
  EXPECT_EQ(grid.GetRowCount(), 4);  // Delete only asks the parent
}

// ---- the check-box column ----

TEST_F(GridTest, OnlyASingleClickInsideTheCentredBoxTogglesTheCheck) {
  AddMany(kPeople);
  grid.SetCheckBoxCol(3);
  // Column 3 spans 270..310; the 13-pixel box is 283..297, ends excluded.
  struct Case {
    int x;
    bool twice;
    int want;
  } cases[] = {{290, false, 1}, {290, false, 0}, {284, false, 1}, {283, false, 1},
               {296, false, 0}, {297, false, 0}, {275, false, 0}, {290, true, 1}};
  // The cases run one after the other on the same cell, so each expected value builds on the last:
  // 290 sets and clears, 284 sets, 283 misses and leaves it set, 296 clears, and 297 and 275 miss
  // and leave it clear.
  for (const Case& c : cases) {
    Apart();
    parent.Clear();
    Click(grid, c.x, 18 + 20 + 10, c.twice);
    EXPECT_EQ(grid.GetCtrlItem(1, 3)->m_nCheck, c.want) << c.x << (c.twice ? " twice" : "");
    if (c.twice) {
      // The first click of the pair toggled; the double click does not.
      EXPECT_EQ(parent.Of(WM_SYNC_CHECK_CHANGED).size(), 1u);
    }
  }
  Apart();
  parent.Clear();
  Click(grid, 290, 18 + 20 + 10);
  auto sent = parent.Of(WM_SYNC_CHECK_CHANGED);
  ASSERT_EQ(sent.size(), 1u);
  // The message carries the row in wParam and the state after the click in lParam.
  EXPECT_EQ(sent[0].wParam, 1u);
  EXPECT_EQ(sent[0].lParam, grid.GetCtrlItem(1, 3)->m_nCheck);
}

// ---- the editors ----

TEST_F(GridTest, EditorRectanglesFollowTheHeaderAndRowHeights) {
  // Twelve rows are more than the grid can show, so it can scroll down the three lines that one of
  // the cases needs.
  for (int i = 0; i < 12; ++i) Add({u"p", u"Phone", u"n", DWORD(i)});
  struct Case {
    // The top is header + row height * (line - first): 18 + 20 * (5 - 3) = 58. The edit box stands
    // two pixels left of its column, 180..270 becoming 178..268, except in column 0, which starts
    // at 0. The drop-down box keeps the column's right edge and reaches 78 pixels below the row to
    // hold its list.
    int header, row, first, line, col;
    CRect edit, combo;
  } cases[] = {
      {18, 20, 0, 0, 2, CRect(178, 18, 268, 38), CRect(178, 18, 270, 116)},
      {18, 20, 0, 5, 2, CRect(178, 118, 268, 138), CRect(178, 118, 270, 216)},
      {18, 20, 0, 5, 1, CRect(98, 118, 178, 138), CRect(98, 118, 180, 216)},
      {18, 20, 3, 5, 2, CRect(178, 58, 268, 78), CRect(178, 58, 270, 156)},
      {24, 24, 0, 3, 2, CRect(178, 96, 268, 120), CRect(178, 96, 270, 198)},
      {18, 20, 0, 2, 0, CRect(0, 58, 100, 78), CRect(-2, 58, 100, 156)},
  };
  for (const Case& c : cases) {
    grid.SetRowHeight(c.row, c.header);
    // Back to the top first, since the case before may have left the grid scrolled; then one line
    // down at a time to the wanted first row.
    grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    for (int i = 0; i < c.first; ++i) grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    ASSERT_EQ(grid.GetFirstVisibleRow(), c.first);
    EXPECT_EQ(grid.EditRect(c.line, c.col), c.edit) << c.header << " " << c.line << " " << c.col;
    EXPECT_EQ(grid.ComboRect(c.line, c.col), c.combo) << c.header << " " << c.line << " " << c.col;
  }
  // The edit box opened by a click stands on its row's band.
  grid.SetRowHeight(18, 18);
  grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
  // This is y = 117. With rows of 20 pixels the same point would be in row 4, so the click also
  // shows that the new height is used for finding the row.
  Click(grid, 200, 18 + 18 * 5 + 9);  // row 5 at 18-pixel rows
  CWnd* edit = Editor(CSyncCtrl::IDC_SYNC_EDIT);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(PlaceOf(*edit), CRect(178, 18 + 18 * 5, 268, 18 + 18 * 6));
}

TEST_F(GridTest, ScrolledSidewaysClicksAndEditorsFollowTheColumnsInView) {
  AddMany(kPeople);
  grid.InsertColumn(4, u"More", -1, 120, HDF_LEFT, CSyncColumn::KIND_TEXT, nullptr);  // 430 in 340
  ASSERT_TRUE(grid.GetStyle() & WS_HSCROLL);
  // One step hides the whole first column: sideways scrolling goes by columns, not by pixels.
  grid.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), 0);
  ASSERT_EQ(grid.GetFirstVisibleCol(), 1);
  // The edit column (2) now stands right after the 80-pixel drop-down column.
  EXPECT_EQ(grid.EditRect(0, 2), CRect(78, 18, 168, 38));
  // x = 120 is in column 2 now, which covers 80 to 170. Unscrolled it would be in column 1.
  Click(grid, 120, 18 + 10);
  EXPECT_EQ(grid.GetCurrentCol(), 2);
  CWnd* edit = Editor(CSyncCtrl::IDC_SYNC_EDIT);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(PlaceOf(*edit), CRect(78, 18, 168, 38));
  // The edit keeps the columns out of view.
  parent.answer = [](UINT, WPARAM, LPARAM) -> LRESULT { return 1; };
  // The parent answers 1, so the change is accepted and the row is built anew. It has to keep all
  // five cells, including the name that is scrolled out of view.
  tav::InjectText(u"x");
  tav::InjectKeyStroke(VK_RETURN);
  Pump();
  EXPECT_EQ(grid.GetRowItems(0, nullptr, 0), 5);
  EXPECT_EQ(Name(0), u"Mara");
  EXPECT_EQ(grid.GetCtrlItem(0, 2)->m_strText, u"x");
}

TEST_F(GridTest, TheEditBoxWidensWithItsTextUpToTheGridsWidth) {
  AddMany(kPeople);
  ClickCell(1, 2);
  CWnd* edit = Editor(CSyncCtrl::IDC_SYNC_EDIT);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(PlaceOf(*edit).Width(), 90);
  tav::InjectText(u"a rather longer note");
  Pump();
  const int wider = PlaceOf(*edit).Width();
  // The width depends on the font, so the checks only compare: wider than the column, then wider
  // still, but no wider than the client area.
  EXPECT_GT(wider, 90);
  tav::InjectText(u" that goes on and on well past the grid's own right edge");
  Pump();
  CRect cr;
  grid.GetClientRect(&cr);
  EXPECT_GT(PlaceOf(*edit).Width(), wider);
  EXPECT_LE(PlaceOf(*edit).Width(), cr.Width());
  // Escape closes the box without a change, so no editor is left open at the end.
  tav::InjectKeyStroke(VK_ESCAPE);
  Pump();
}

TEST_F(GridTest, AClickOnThePartlyShownRowBelowThePageScrollsOneLine) {
  for (int i = 0; i < 12; ++i) Add({u"r", u"", u"", DWORD(i)});
  CRect cr;
  grid.GetClientRect(&cr);
  // Whole rows only. At the full client height of 200 this is (200 - 18) / 20 = 9, and they end at
  // 198, which leaves two pixels of row 9 to click on.
  const int perPage = (cr.Height() - 18) / 20;
  ASSERT_LT(18 + 20 * perPage, cr.Height());  // a part of the next row shows
  Click(grid, 50, 18 + 20 * perPage + 1);
  EXPECT_EQ(grid.GetSelectRowIndex(), perPage);
  EXPECT_EQ(grid.GetFirstVisibleRow(), 1);
  // The view now starts at row 1, so the topmost band is row 1 and not row 0.
  Click(grid, 50, 18 + 10);  // a whole row: no scrolling
  EXPECT_EQ(grid.GetSelectRowIndex(), 1);
  EXPECT_EQ(grid.GetFirstVisibleRow(), 1);
}

TEST_F(GridTest, TheEditBoxEndsWithTheParentsAnswer) {
  AddMany(kPeople);
  CString told;
  int answer = 1;
  // The answer to WM_SYNC_ITEM_CHANGED decides what happens to the typed text: with 1 the grid
  // takes it over, with 0 it keeps the old one. The text is copied while the message is being
  // handled.
  parent.answer = [&](UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m != WM_SYNC_ITEM_CHANGED) return 0;
    auto* item = reinterpret_cast<LVITEMW*>(l);
    told = item->pszText;
    EXPECT_EQ(item->iItem, static_cast<int>(w));
    EXPECT_EQ(item->iSubItem, 2);
    // The field holds the length of the text, not the size of a buffer as it does when a list view
    // asks for text.
    EXPECT_EQ(item->cchTextMax, told.GetLength());
    return answer;
  };
  // Sets a check in another cell of the row, to show further down that an accepted edit loses it.
  grid.GetCtrlItem(0, 0)->m_nCheck = 1;
  ClickCell(0, 2);
  auto* edit = dynamic_cast<CSyncEditItem*>(Editor(CSyncCtrl::IDC_SYNC_EDIT));
  ASSERT_NE(edit, nullptr);
  CString shown;
  edit->GetWindowText(shown);
  EXPECT_EQ(shown, u"office");
  int a = -1, b = -1;
  edit->GetSel(a, b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 6);  // all selected, so typing replaces it
  EXPECT_EQ(::GetFocus(), edit->GetSafeHwnd());
  tav::InjectText(u"Αθήνα 北京");
  Pump();
  // Enter ends the editing: the parent is asked, the box goes away and the focus returns to the
  // grid, so that the keys work there again.
  tav::InjectKeyStroke(VK_RETURN);
  Pump();
  EXPECT_EQ(Editor(CSyncCtrl::IDC_SYNC_EDIT), nullptr);
  EXPECT_EQ(::GetFocus(), grid.GetSafeHwnd());
  EXPECT_EQ(told, u"Αθήνα 北京");
  EXPECT_EQ(grid.GetCtrlItem(0, 2)->m_strText, u"Αθήνα 北京");
  EXPECT_EQ(Name(0), u"Mara");
  // The row data is kept even so, which matters because the parent finds its record by it.
  EXPECT_EQ(grid.GetCtrlItem(0, 0)->m_nCheck, 0);  // a rebuilt row keeps texts only
  EXPECT_EQ(grid.GetRowItemData(0), 30u);

  // A refusal keeps the row; Escape sends nothing at all.
  answer = 0;
  ClickCell(1, 2);
  tav::InjectText(u"refused");
  tav::InjectKeyStroke(VK_RETURN);
  Pump();
  EXPECT_EQ(told, u"refused");
  EXPECT_EQ(grid.GetCtrlItem(1, 2)->m_strText, u"");
  parent.Clear();
  ClickCell(2, 2);
  tav::InjectText(u"dropped");
  tav::InjectKeyStroke(VK_ESCAPE);
  Pump();
  EXPECT_EQ(Editor(CSyncCtrl::IDC_SYNC_EDIT), nullptr);
  // Not even a question reaches the parent, so there is nothing for it to refuse.
  EXPECT_TRUE(parent.Of(WM_SYNC_ITEM_CHANGED).empty());
  EXPECT_EQ(grid.GetCtrlItem(2, 2)->m_strText, u"home");
}

TEST_F(GridTest, TheDropDownOpensDroppedOrClosedAndReportsTheChosenEntry) {
  AddMany(kPeople);
  LPARAM chosen = -1;
  CString told;
  parent.answer = [&](UINT m, WPARAM, LPARAM l) -> LRESULT {
    if (m == WM_SYNC_ITEM_CHANGED) {
      auto* item = reinterpret_cast<LVITEMW*>(l);
      // For a drop-down column lParam of the item holds the chosen entry's index next to its text,
      // and the mask says so. An edit box reports the text.
      EXPECT_TRUE(item->mask & LVIF_PARAM);
      chosen = item->lParam;
      told = item->pszText;
    }
    return 1;
  };
  ClickCell(0, 1);
  auto* combo = dynamic_cast<CSyncComboItem*>(Editor(CSyncCtrl::IDC_SYNC_COMBO));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(grid.GetActiveComboEditor(), combo);
  EXPECT_TRUE(combo->GetDroppedState());
  ASSERT_EQ(combo->GetCount(), 3);
  EXPECT_EQ(combo->GetCurSel(), 0);  // "Outlook", the cell's text
  // The item data is the entry's position in the list of choices, here 2 for "Skip".
  EXPECT_EQ(combo->GetItemData(2), 2u);
  auto sel = parent.Of(WM_SYNC_ITEM_SELECT);
  ASSERT_EQ(sel.size(), 1u);
  // When a drop-down box opens, the select message carries the box and not the grid, so the parent
  // can reach its entries.
  EXPECT_EQ(sel[0].lParam, reinterpret_cast<LPARAM>(combo));
  // Down moves from "Outlook" to "Phone", entry 1, and Enter takes it.
  tav::InjectKeyStroke(VK_DOWN);
  tav::InjectKeyStroke(VK_RETURN);
  Pump();
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(told, u"Phone");
  EXPECT_EQ(grid.GetCtrlItem(0, 1)->m_strText, u"Phone");
  EXPECT_EQ(Editor(CSyncCtrl::IDC_SYNC_COMBO), nullptr);
  EXPECT_EQ(grid.GetActiveComboEditor(), nullptr);

  // Select with x = -1 opens the box closed; Escape changes nothing.
  grid.Select(2, WM_SYNC_ITEM_SELECT, CPoint(-1, 0));
  combo = dynamic_cast<CSyncComboItem*>(Editor(CSyncCtrl::IDC_SYNC_COMBO));
  ASSERT_NE(combo, nullptr);
  EXPECT_FALSE(combo->GetDroppedState());
  EXPECT_EQ(combo->GetCurSel(), 2);
  // Reset to a value that no entry has, so that a message sent in spite of Escape would show. Up
  // does move the choice in the box first, so there is something to drop.
  chosen = -1;
  tav::InjectKeyStroke(VK_UP);
  tav::InjectKeyStroke(VK_ESCAPE);
  Pump();
  EXPECT_EQ(Editor(CSyncCtrl::IDC_SYNC_COMBO), nullptr);
  EXPECT_EQ(chosen, -1);
  EXPECT_EQ(grid.GetCtrlItem(2, 1)->m_strText, u"Skip");
}

// ---- scrolling ----

TEST_F(GridTest, TheVerticalBarShowsOnlyWhenRowsOverflowAndStepsStayInRange) {
  for (int i = 0; i < 8; ++i) Add({u"r", u"", u"", DWORD(i)});
  CRect cr;
  grid.GetClientRect(&cr);
  const int perPage = (cr.Height() - 18) / 20;
  // Whether eight rows fit depends on the client height, so the bar is checked against the
  // computed page and not against a fixed answer.
  EXPECT_EQ(perPage < 8, (grid.GetStyle() & WS_VSCROLL) != 0);
  for (int i = 0; i < 12; ++i) Add({u"r", u"", u"", DWORD(i)});
  ASSERT_TRUE(grid.GetStyle() & WS_VSCROLL);
  // Read again, because the scroll bars that came with the new rows change the client area.
  grid.GetClientRect(&cr);
  // The furthest first row still fills the page. With nine rows to a page it is 20 - 9 = 11.
  const int last = 20 - (cr.Height() - 18) / 20;
  // Each step starts where the last one ended. With nine rows to a page the positions are 1, 10,
  // 11, 11, 2, 0, 0 and 0; steps past either end stay at the end.
  struct Case {
    UINT code;
    int want;
  } cases[] = {{SB_LINEDOWN, 1}, {SB_PAGEDOWN, 1 + (cr.Height() - 18) / 20}, {SB_BOTTOM, last}, {SB_LINEDOWN, last},
               {SB_PAGEUP, last - (cr.Height() - 18) / 20}, {SB_TOP, 0}, {SB_LINEUP, 0}, {SB_ENDSCROLL, 0}};
  for (const Case& c : cases) {
    grid.SendMessage(WM_VSCROLL, MAKEWPARAM(c.code, 0), 0);
    EXPECT_EQ(grid.GetFirstVisibleRow(), c.want) << c.code;
  }
  grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 4), 0);
  EXPECT_EQ(grid.GetFirstVisibleRow(), 4);
  EXPECT_EQ(::GetScrollPos(grid.GetSafeHwnd(), SB_VERT), 4);
  // One notch of 120 scrolls three rows, down for a negative value: 4 becomes 7. Two notches up
  // take it back by six, to 1.
  grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, -120), 0);
  EXPECT_EQ(grid.GetFirstVisibleRow(), 7);
  grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 240), 0);
  EXPECT_EQ(grid.GetFirstVisibleRow(), 1);
  // Keys scroll the view; the selection stays.
  ClickCell(2, 0);
  grid.SetFocus();
  tav::InjectKeyStroke(VK_END);
  Pump();
  EXPECT_EQ(grid.GetFirstVisibleRow(), last);
  EXPECT_EQ(grid.GetSelectRowIndex(), 2);
  tav::InjectKeyStroke(VK_HOME);
  Pump();
  EXPECT_EQ(grid.GetFirstVisibleRow(), 0);
}

TEST_F(GridTest, HorizontalScrollingRebuildsTheHeaderFromTheFirstVisibleColumn) {
  // Drops the columns from SetUp, so that six equal ones can take their place.
  grid.ResetColumn();
  EXPECT_EQ(grid.GetHeaderCtrl()->GetItemCount(), 0);
  for (int c = 0; c < 6; ++c) {
    CString h;
    h.Format(u"C%d", c);
    grid.InsertColumn(c, h, -1, 100, HDF_LEFT, CSyncColumn::KIND_TEXT, nullptr);
  }
  ASSERT_TRUE(grid.GetStyle() & WS_HSCROLL);  // 600 pixels in 340
  // Reads the text of the header's first item. The header holds only the columns from the first
  // visible one on, so this item changes as the grid scrolls.
  auto firstHeading = [&] {
    WCHAR buf[16] = {};
    HDITEMW hdi{};
    hdi.mask = HDI_TEXT;
    hdi.pszText = buf;
    hdi.cchTextMax = 16;
    grid.GetHeaderCtrl()->GetItem(0, &hdi);
    return CString(buf);
  };
  grid.SortList(0, 2);
  struct Case {
    // Steps follow on from each other. Columns 3 to 5 take 300 of the 340 pixels, so the page and
    // end commands stop at column 3. The thumb may go further, to the last column, and a line step
    // from there stays put.
    UINT code;
    int pos, want;
  } cases[] = {{SB_LINERIGHT, 0, 1}, {SB_LINERIGHT, 0, 2}, {SB_LINELEFT, 0, 1}, {SB_PAGERIGHT, 0, 3},
               {SB_PAGELEFT, 0, 0},  {SB_RIGHT, 0, 3},     {SB_LEFT, 0, 0},     {SB_THUMBTRACK, 5, 5},
               {SB_LINERIGHT, 0, 5}};
  for (const Case& c : cases) {
    grid.SendMessage(WM_HSCROLL, MAKEWPARAM(c.code, c.pos), 0);
    EXPECT_EQ(grid.GetFirstVisibleCol(), c.want) << c.code;
    CString want;
    want.Format(u"C%d", c.want);
    EXPECT_EQ(firstHeading(), want) << c.code;
    EXPECT_EQ(grid.GetHeaderCtrl()->GetItemCount(), 6 - c.want);
  }
  grid.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINELEFT, 0), 0);  // first visible 4
  EXPECT_EQ(grid.GetHeaderCtrl()->GetSortedCol(), -1);           // sorted column off to the left
  grid.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LEFT, 0), 0);
  // The header counts from its own first item. With column 0 in view again, both counts agree and
  // the sorted column is 2.
  EXPECT_EQ(grid.GetHeaderCtrl()->GetSortedCol(), 2);
}

// ---- painting and printing ----

TEST_F(GridTest, PaintDrawsStripesLinesAndTextsInTheSelectionColour) {
  AddMany(kPeople);
  grid.SetRowSelected(1);
  grid.Invalidate();
  // The painting has to be done before any pixel is read, so it is forced here and not left to the
  // message loop.
  grid.UpdateWindow();
  CDC* dc = grid.GetDC();
  auto at = [&](int x, int y) { return dc->GetPixel(x, y); };
  // Stripes: the second header item is grey, the first and third white.
  EXPECT_EQ(at(150, 18 + 20 * 5 + 10), RGB(0xF5, 0xF5, 0xF5));
  // These points are at y = 128, where row 5 would be. With four rows there is no text there, only
  // the stripe.
  EXPECT_EQ(at(50, 18 + 20 * 5 + 10), RGB(255, 255, 255));
  EXPECT_EQ(at(220, 18 + 20 * 5 + 10), RGB(255, 255, 255));
  // Row lines from x = 5 at each multiple of the row height.
  EXPECT_EQ(at(60, 18 + 20), RGB(0xE5, 0xE5, 0xE5));
  EXPECT_NE(at(3, 18 + 20), RGB(0xE5, 0xE5, 0xE5));
  // Texts: the selected row in orange, the others in 0x525252.
  // Anti-aliased ink: orange is red well above blue, the text grey is dark
  // and without hue.
  auto orange = [](COLORREF c) { return GetRValue(c) - GetBValue(c) > 80; };
  auto grey = [](COLORREF c) {
    return GetRValue(c) < 200 && std::abs(GetRValue(c) - GetGValue(c)) < 8 && std::abs(GetGValue(c) - GetBValue(c)) < 8;
  };
  auto count = [&](int row, const std::function<bool(COLORREF)>& is) {
    int n = 0;
    // Looks at the 100 pixels of the first column only, over the full height of one row.
    for (int y = 18 + 20 * row; y < 18 + 20 * (row + 1); ++y)
      for (int x = 0; x < 100; ++x) n += is(at(x, y));
    return n;
  };
  // The number of inked pixels depends on the font, so a few are enough. The zeros are strict: a
  // row must not show the other colour at all.
  EXPECT_GT(count(1, orange), 5);
  EXPECT_EQ(count(1, grey), 0);
  EXPECT_GT(count(0, grey), 5);
  EXPECT_EQ(count(0, orange), 0);
  grid.ReleaseDC(dc);
}

TEST_F(GridTest, MultiLineCellsSplitIntoBandsAndPlainCellsShowLineBreaksAsSpaces) {
  grid.ResetColumn();
  grid.InsertColumn(0, u"Plain", -1, 150, HDF_LEFT, CSyncColumn::KIND_TEXT, nullptr);
  grid.InsertColumn(1, u"Lines", -1, 150, HDF_LEFT, CSyncColumn::KIND_MULTILINE, nullptr);
  // The row is 36 high and the header 18, so the row covers 18 to 54 and its two halves meet at
  // 36, which is where the bands below are split.
  grid.SetRowHeight(36, 18);
  CSyncCtrlItem cells[2] = {CSyncCtrlItem(u"top\r\nbottom"), CSyncCtrlItem(u"top\r\nbottom")};
  grid.AddRowItems(cells, 2, true);
  grid.Invalidate();
  grid.UpdateWindow();
  CDC* dc = grid.GetDC();
  // Counts dark pixels. The limit of 200 leaves out the white and grey stripes and the row lines,
  // whose red is 0xE5 or more.
  auto ink = [&](int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += GetRValue(dc->GetPixel(x, y)) < 200;
    return n;
  };
  // Plain: one centred line "top  bottom", nothing in the row's upper part.
  EXPECT_GT(ink(30, 150, 30, 44), 0);
  // Text split into lines would have put "top" here, so the empty strip shows that this cell is
  // drawn as one line.
  EXPECT_EQ(ink(0, 150, 19, 26), 0);
  // Multi-line: "top" in the upper band, "bottom" in the lower, each short.
  EXPECT_GT(ink(150, 200, 19, 36), 0);
  EXPECT_GT(ink(150, 200, 37, 54), 0);
  EXPECT_EQ(ink(220, 300, 19, 54), 0);
  grid.ReleaseDC(dc);
}

TEST_F(GridTest, PrintDrawScalesTheRowsTextsIntoTheTarget) {
  AddMany(kPeople);
  CRect cr;
  grid.GetClientRect(&cr);
  // The target stands for the rows alone, without the header, so its height is the client height
  // less 18.
  const int rows = cr.Height() - 18;
  CDC* screen = grid.GetDC();
  CDC mem;
  mem.CreateCompatibleDC(screen);
  CBitmap bmp;
  // Made from the screen's DC: a fresh memory DC holds a monochrome bitmap, and one compatible
  // with it would have no colours.
  bmp.CreateCompatibleBitmap(screen, cr.Width() * 2, rows * 2);
  grid.ReleaseDC(screen);
  CBitmap* old = mem.SelectObject(&bmp);
  mem.FillSolidRect(0, 0, cr.Width() * 2, rows * 2, RGB(255, 255, 255));
  // Twice the size, y upwards from the bottom edge.
  grid.PrintDraw(&mem, 0, rows * 2, cr.Width() * 2, rows * 2);
  auto ink = [&](int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += mem.GetPixel(x, y) != RGB(255, 255, 255);
    return n;
  };
  // Row r covers H - 40 * (r + 1) to H - 40 * r. Row 3 is the topmost and ends at H - 160, so the
  // empty check starts ten pixels above it.
  const int H = rows * 2;
  EXPECT_GT(ink(0, 200, H - 40, H), 20);        // row 0 at the bottom, doubled
  EXPECT_GT(ink(0, 200, H - 160, H - 120), 20);  // row 3
  EXPECT_EQ(ink(0, 400, 0, H - 170), 0);         // nothing above the rows
  EXPECT_GT(ink(200, 360, H - 40, H), 20);      // column 1 at x 200..360
  // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back before bmp
  // is destroyed.
  mem.SelectObject(old);
}

// ---- cells ----

TEST(SyncCtrlItem, CopiesOwnTheirPixelsAndCameraPicturesBecomeBottomUpRows) {
  // Two by two RGB565: white, pure red, pure green, pure blue; then mid tones.
  const uint16_t px[4] = {0xFFFF, 0xF800, 0x07E0, 0x0842};
  BYTE raw[8];
  for (int i = 0; i < 4; ++i) {
    // The camera's pixels are 16-bit values with the low byte first.
    raw[2 * i] = px[i] & 0xFF;
    raw[2 * i + 1] = px[i] >> 8;
  }
  CSyncCtrlItem cell(u"photo");
  cell.SetCAMThumbnail(raw, 8, 2, 2);
  EXPECT_EQ(cell.m_nKind, CSyncCtrlItem::KIND_THUMBNAIL);
  // Rows of 8 bytes (6 padded to 4), the top row of the picture last.
  const BYTE* b = cell.m_pThumbnail;
  // Bytes stand as blue, green, red. Each part is scaled so that its largest value becomes 255:
  // blue 2 of 31 gives 16, green 2 of 63 gives 8, red 1 of 31 gives 8. A plain shift would turn a
  // full red into 248 only.
  const BYTE want[16] = {0, 255, 0, 16, 8, 8, 0, 0,  // green, then blue 2, green 2, red 1
                         255, 255, 255, 0, 0, 255, 0, 0};
  // Skips the two padding bytes of each row, whose contents are not promised.
  for (int i = 0; i < 16; ++i)
    if (i % 8 < 6) EXPECT_EQ(b[i], want[i]) << i;
  CSyncCtrlItem copy;
  copy = cell;
  ASSERT_NE(copy.m_pThumbnail, cell.m_pThumbnail);
  // Byte 8 starts the second row and byte 13 is the red of its second pixel. A copy of width *
  // height * 3 = 12 bytes would miss the latter.
  EXPECT_EQ(copy.m_pThumbnail[8], 255);
  EXPECT_EQ(copy.m_pThumbnail[13], 255);  // the padded second row came along
  CSyncCtrlItem again(copy);
  EXPECT_EQ(again.m_strText, u"photo");
  EXPECT_EQ(again.m_nThumbWidth, 2);

  BYTE rgb[6] = {1, 2, 3, 4, 5, 6};
  CSyncCtrlItem thumb(3);
  // The cell starts with kind 3, and setting a picture overwrites that. The bytes are copied, so
  // the caller may change or drop its own array afterwards.
  thumb.SetThumbnail(rgb, 6, 2, 1);
  EXPECT_EQ(thumb.m_nKind, 10);
  rgb[0] = 9;
  EXPECT_EQ(thumb.m_pThumbnail[0], 1);
  // The pointer is kept because InitMemberVariable() sets the member to null and leaves the memory
  // alone. From then on the caller has to free it, with delete[].
  BYTE* kept = thumb.m_pThumbnail;
  thumb.InitMemberVariable();  // forgets without freeing
  EXPECT_EQ(thumb.m_pThumbnail, nullptr);
  EXPECT_EQ(thumb.m_nKind, -1);
  delete[] kept;
}

}  // namespace
