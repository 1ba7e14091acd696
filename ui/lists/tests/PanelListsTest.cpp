// The grey-panel lists: the detail list and the receiver list.
#include "DetailViewListCtrl.h"
#include "ReceiverListControl.h"

#include <tav/user.h>

#include "support/ListFixture.h"

namespace {

using listtest::ListTest;

// Pixels are compared exactly, so this has to equal the grey that the lists paint.
const COLORREF kPanel = RGB(0xEB, 0xEB, 0xEB);

// Builds columns numbered from 0 with headings C0, C1 and so on; the widths fix the x positions
// that the tests sample and click.
std::vector<_COLUMN_CONTENTS> Columns(std::initializer_list<int> widths) {
  std::vector<_COLUMN_CONTENTS> cols;
  int i = 0;
  for (int w : widths) {
    _COLUMN_CONTENTS c;
    // Taken before the heading's i++ moves the counter on, so number and heading agree.
    c.nColumn = i;
    c.strHeading.Format(u"C%d", i++);
    c.nWidth = w;
    cols.push_back(c);
  }
  return cols;
}

// Reads the expected colour from the bitmap resource itself, so the tests follow the artwork
// instead of repeating colour values. A bitmap that cannot be loaded gives CLR_INVALID.
COLORREF BitmapPixel(UINT id, int x, int y) {
  CBitmap bmp;
  if (!bmp.LoadBitmap(id)) return CLR_INVALID;
  CDC mem;
  mem.CreateCompatibleDC(nullptr);
  CBitmap* old = mem.SelectObject(&bmp);
  COLORREF c = mem.GetPixel(x, y);
  // The bitmap must be out of the device context before either is destroyed.
  mem.SelectObject(old);
  return c;
}

class DetailList : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(MakeList(list));
    // Initialize is left to the tests, because one of them has to enable the check boxes before
    // it.
    cols = Columns({120, 120});
  }
  CDetailViewListCtrl list;
  std::vector<_COLUMN_CONTENTS> cols;
};

TEST_F(DetailList, CellsLieOnTheBarInTheGreyPanel) {
  list.Initialize(cols.data(), 2);
  list.InsertCommonItem(0, 0, u"From", 7);
  list.InsertCommonItem(0, 1, u"0690000001", 7);
  CRect r;
  list.GetItemRect(0, &r, LVIR_BOUNDS);
  int y = r.top + 10;
  EXPECT_EQ(PixelAt(list, 60, r.bottom + 30), kPanel) << "below the rows";
  EXPECT_EQ(PixelAt(list, 300, y), kPanel) << "right of the columns";
  EXPECT_EQ(PixelAt(list, 100, y), BitmapPixel(11101, 4, 9)) << "the cell bar";
  // Above the text, the caps of the bar, which starts one pixel below the row.
  EXPECT_EQ(PixelAt(list, 0, r.top + 3), BitmapPixel(11102, 0, 2)) << "the left cap";
  EXPECT_EQ(PixelAt(list, 119, r.top + 3), BitmapPixel(11103, 2, 2)) << "the right cap";
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(PixelAt(list, 100, y), BitmapPixel(11101, 4, 9)) << "a selected row looks like any other";
  EXPECT_EQ(list.GetItemData(0), 7u);
}

TEST_F(DetailList, PuttingATextUnchecksTheRowAndAHeaderClickSortsLeavingNoneSelected) {
  list.EnableCheckBox(true);
  list.Initialize(cols.data(), 2);
  list.InsertCommonItem(0, 0, u"b", 0);
  list.InsertCommonItem(1, 0, u"a", 0);
  list.SetAllChecked();
  // Writing to another column of row 0 is enough to clear its check mark, while row 1 keeps its
  // own.
  list.InsertCommonItem(0, 1, u"x", 0);
  EXPECT_FALSE(list.GetCheck(0));
  EXPECT_TRUE(list.GetCheck(1));
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  // A hand-made header click, sent to the parent as the control would send it.
  NMLISTVIEW nm{};
  nm.hdr.hwndFrom = list.GetSafeHwnd();
  nm.hdr.idFrom = 100;
  nm.hdr.code = LVN_COLUMNCLICK;
  nm.iSubItem = 0;
  parent.SendMessage(WM_NOTIFY, 100, (LPARAM)&nm);  // descending first
  nm.iSubItem = 0;
  parent.SendMessage(WM_NOTIFY, 100, (LPARAM)&nm);
  // The rows began as b, a, which is already descending, so the first click leaves them in place
  // and the second brings a to the top.
  EXPECT_EQ(list.GetItemText(0, 0), CString(u"a"));
  EXPECT_EQ(list.GetSelectedCount(), 0u);
  EXPECT_TRUE(parent.sent.empty()) << "nothing goes to the parent";
  // Nothing is asserted afterwards: a null text just has to be survived.
  list.InsertCommonItem(0, 1, nullptr, 0);
}

class ReceiverList : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(MakeList(list));
    // Column 0 covers x 0 to 39, the number column 40 to 239, and the clear button starts at 240.
    // The clicks and pixel samples below depend on these widths.
    cols = Columns({40, 200, 30});
    list.Initialize(cols.data(), 3);
    list.SetImageListForImageButton(11104, 15, 18);
    // Thirty rows, more than the twenty that GetAllReceiverNumbers reads, labelled from 01 while
    // the row index starts at 0.
    for (int i = 0; i < 30; ++i) {
      CString n;
      n.Format(u"%02d", i + 1);
      list.InsertListItem(i, 0, n);
      list.InsertListItem(i, 1, u"");
      list.InsertListItem(i, 2, u"");
    }
    // Collects the text and answers at once, as a real message box would wait for a user.
    tav::SetMessageBoxHook([this](HWND, LPCWSTR text, LPCWSTR, UINT) {
      boxes.push_back(text);
      return IDOK;
    });
  }
  // Ends an edit of row's number as the in-place editor reports it.
  void EndEdit(int row, const char16_t* text) {
    // No editor has to be open for this. A null text stands for a cancelled edit, as the list-view
    // notification defines it.
    NMLVDISPINFOW info{};
    info.hdr.hwndFrom = list.GetSafeHwnd();
    info.hdr.idFrom = 100;
    info.hdr.code = LVN_ENDLABELEDITW;
    info.item.iItem = row;
    info.item.iSubItem = 1;
    // Copied because pszText is a writable pointer; the copy has to live until SendMessage
    // returns.
    CString t(text);
    info.item.pszText = text ? t.GetBuffer() : nullptr;
    parent.SendMessage(WM_NOTIFY, 100, (LPARAM)&info);
  }
  void ClickNumber(int row) {
    CRect cell;
    list.GetItemRect(row, &cell, LVIR_BOUNDS);
    // x 100 lies inside the number column.
    CPoint p = ScreenPoint(list, 100, cell.top + 8);
    tav::InjectClick(p.x, p.y);
    // Injected input is queued, so it takes effect when the messages are pumped.
    tav::PumpPendingMessages();
  }
  CString Numbers() {
    CString out;
    list.GetAllReceiverNumbers(out);
    return out;
  }
  CReceiverListControl list;
  std::vector<_COLUMN_CONTENTS> cols;
  std::vector<std::u16string> boxes;
};

TEST_F(ReceiverList, ANumberTypedWithHyphensIsStoredWithoutThemAndShownAfterABlank) {
  EndEdit(2, u"069-1234-567");
  // Each number is followed by a semicolon, the last one too, and the empty rows 0 and 1 leave no
  // trace. The blank seen in the cell is not part of the number.
  EXPECT_EQ(Numbers(), CString(u"0691234567;"));
  EXPECT_EQ(list.GetItemText(2, 1), CString(u" 0691234567"));
  EndEdit(2, u"");
  EXPECT_EQ(Numbers(), CString()) << "an empty editor empties the row";
  EXPECT_EQ(list.GetItemText(2, 1), CString());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ReceiverList, ADuplicateIsFoundByRowWhateverTheEmptyRowsBetween) {
  EndEdit(0, u"111");
  EndEdit(2, u"222");
  // Row 1 is the second number of the joined text only by counting rows:
  // a count of the numbers alone would skip "222" as row 1's own.
  EndEdit(1, u"222");
  // Fatal, since boxes[0] is read next.
  ASSERT_EQ(boxes.size(), 1u) << "the duplicate is refused";
  EXPECT_EQ(boxes[0], u"This number is already in the list.");
  EXPECT_EQ(Numbers(), CString(u"111;222;"));
  EXPECT_EQ(list.GetItemText(1, 1), CString());
}

TEST_F(ReceiverList, ARowsOwnNumberIsNoDuplicateAndReenteringItOnTheClickedRowIsAccepted) {
  EndEdit(0, u"111");
  EndEdit(0, u"111");
  EXPECT_TRUE(boxes.empty()) << "row 0 is not compared with itself";
  // The click makes row 3 the current edit row, which the entries below then go through, unlike
  // those for row 0 above.
  ClickNumber(3);
  EXPECT_EQ(list.GetCurrentEditItemBoxIndex(), 3);
  EndEdit(3, u"333");
  EndEdit(3, u"333");
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Numbers(), CString(u"111;333;"));
}

TEST_F(ReceiverList, OnlyTheFirstTwentyRowsAreReadAndTheClearButtonEmptiesARow) {
  // Index 24 is the row labelled 25, beyond the twenty that are read; index 5 is within them.
  EndEdit(24, u"2525");
  EndEdit(5, u"0606");
  EXPECT_EQ(Numbers(), CString(u"0606;")) << "row 25 is never returned";
  list.EraseListItem(5);
  EXPECT_EQ(Numbers(), CString());
  EXPECT_EQ(list.GetItemText(5, 1), CString());
  list.EraseListItem(6);  // an empty row stays empty
  EXPECT_EQ(list.GetItemText(6, 1), CString());
}

TEST_F(ReceiverList, AClickOnTheNumberOpensTheEditorUnlessEditingIsOff) {
  ClickNumber(1);
  ASSERT_TRUE(::IsWindow(list.ClickEditor()->GetSafeHwnd()));
  EXPECT_EQ(::GetFocus(), list.ClickEditor()->GetSafeHwnd());
  EXPECT_EQ(list.ClickEditor()->GetDlgCtrlID(), 5034);
  // Taking the focus away ends the first edit. If that editor stayed open, the last check would
  // find its window and not one opened for row 2.
  list.SetFocus();
  tav::PumpPendingMessages();
  list.DisableEditItem(false);
  ClickNumber(2);
  EXPECT_FALSE(::IsWindow(list.ClickEditor()->GetSafeHwnd())) << "editing off";
}

TEST_F(ReceiverList, TheClearButtonShowsWhetherTheRowHoldsANumber) {
  EndEdit(0, u"111");
  CRect r0, r1;
  list.GetItemRect(0, &r0, LVIR_BOUNDS);
  list.GetItemRect(1, &r1, LVIR_BOUNDS);
  // Images 0 and 1 of the strip differ where the checked box has its mark.
  COLORREF empty = BitmapPixel(11104, 1 + 6, 11), full = BitmapPixel(11104, 15 + 1 + 6, 11);
  // If both samples had the same colour, for instance because the bitmap failed to load, the two
  // checks below could not tell the images apart.
  ASSERT_NE(empty, full);
  // The button cell starts at 40 + 200 = 240, and 7 is the sample's x within one image (1 + 6). In
  // the strip the second image lies 15 pixels further right.
  EXPECT_EQ(PixelAt(list, 240 + 7, r0.top + 11), full);
  EXPECT_EQ(PixelAt(list, 240 + 7, r1.top + 11), empty);
}

}  // namespace

namespace {

// Without a column header the first row starts at the top: its corner is
// painted like every other part of the list, not left out for the hidden
// header's window.
TEST_F(ListTest, AListWithoutHeaderPaintsItsFirstRowsCorner) {
  // Uses the base fixture and a local list, because the header style has to be given at creation.
  CReceiverListControl list;
  ASSERT_TRUE(MakeList(list, 300, 200, LVS_NOCOLUMNHEADER));
  auto cols = Columns({24, 176, 18});
  list.Initialize(cols.data(), 3);
  list.InsertListItem(0, 0, u"01");
  list.InsertListItem(0, 1, u"");
  list.InsertListItem(0, 2, u"");
  CRect r0;
  list.GetItemRect(0, &r0, LVIR_BOUNDS);
  // With the row at the very top, pixel (3, 3) of the list is also pixel (3, 3) of the badge
  // bitmap.
  ASSERT_EQ(r0.top, 0);
  EXPECT_EQ(PixelAt(list, 3, 3), BitmapPixel(11108, 3, 3)) << "the row number's badge";
}

}  // namespace
