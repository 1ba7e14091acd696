/*
 * Exercises list boxes and combo boxes through messages, injected clicks and keys. Contents are
 * set by message, the user's part is played by input, and the parent's recorded codes tell the two
 * apart. Click positions are worked out from the item height the control reports, so they don't
 * depend on the font. The combo box tests also reach the control's inner windows, its list through
 * the mouse capture and its edit through the focus.
 */
#include <gtest/gtest.h>

#include "support/ControlTest.h"

using namespace ctltest;

namespace {
// Copies an item's text into a zeroed buffer of 256 units, terminator included, so item texts must
// be shorter. An index the control rejects gives an empty string.
std::u16string ItemText(HWND lb, int i, UINT msg = LB_GETTEXT) {
  WCHAR buf[256] = {};
  SendMessageW(lb, msg, i, reinterpret_cast<LPARAM>(buf));
  return buf;
}
}  // namespace

TEST(ListBox, SortedStringsDataAndFind) {
  Parent p;
  HWND lb = p.Add(WC_LISTBOX, u"", LBS_SORT | LBS_NOTIFY | WS_VSCROLL, 10, 10, 150, 100, 7);
  for (auto s : {u"pear", u"Apple", u"banana"}) SendMessageW(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  EXPECT_EQ(ItemText(lb, 0), u"Apple");
  EXPECT_EQ(ItemText(lb, 2), u"pear");
  // LB_INSERTSTRING ignores the sort order. The list is now Apple, zz, banana, pear.
  EXPECT_EQ(SendMessageW(lb, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>(u"zz")), 1) << "insert keeps its place";
  SendMessageW(lb, LB_SETITEMDATA, 1, 42);
  EXPECT_EQ(SendMessageW(lb, LB_GETITEMDATA, 1, 0), 42);
  // Starting from -1 searches from the top. The match is by prefix and ignores case, so "BAN"
  // finds banana at 2.
  EXPECT_EQ(SendMessageW(lb, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"BAN")), 2);
  // The exact search needs the whole string, so a prefix fails.
  EXPECT_EQ(SendMessageW(lb, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"ban")), LB_ERR);
  EXPECT_EQ(SendMessageW(lb, LB_GETTEXTLEN, 3, 0), 4);
  EXPECT_EQ(SendMessageW(lb, LB_GETTEXTLEN, 9, 0), LB_ERR);
  // Deleting returns the number of items left: 4 - 1 = 3.
  EXPECT_EQ(SendMessageW(lb, LB_DELETESTRING, 0, 0), 3);
  EXPECT_EQ(SendMessageW(lb, LB_GETCOUNT, 0, 0), 3);

  // Names beyond ASCII sort without regard to case too.
  HWND greek = p.Add(WC_LISTBOX, u"", LBS_SORT, 10, 120, 150, 100, 8);
  for (auto s : {u"Γιώργος", u"βασίλης", u"Αλέξης"}) SendMessageW(greek, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  EXPECT_EQ(ItemText(greek, 0), u"Αλέξης");
  EXPECT_EQ(ItemText(greek, 1), u"βασίλης");
  EXPECT_EQ(ItemText(greek, 2), u"Γιώργος");
  // The unaccented capitals match the first three letters of the lower-case name.
  EXPECT_EQ(SendMessageW(greek, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"ΒΑΣ")), 1);
}

TEST(ListBox, UserSelectionNotifiesButCodeDoesNot) {
  Parent p;
  HWND lb = p.Add(WC_LISTBOX, u"", LBS_NOTIFY, 10, 10, 150, 100, 7);
  for (auto s : {u"a", u"b", u"c"}) SendMessageW(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SendMessageW(lb, LB_SETCURSEL, 1, 0);
  // A selection made by message stays silent, although LBS_NOTIFY is set.
  EXPECT_TRUE(p.Codes(WM_COMMAND).empty());
  int ih = static_cast<int>(SendMessageW(lb, LB_GETITEMHEIGHT, 0, 0));
  // Two pixels into the third row, which is index 2.
  Click(lb, 5, 2 * ih + 2);
  EXPECT_EQ(SendMessageW(lb, LB_GETCURSEL, 0, 0), 2);
  auto codes = p.Codes(WM_COMMAND);
  // The click gives the list the focus first, then changes the selection.
  EXPECT_EQ(codes, (std::vector<UINT>{LBN_SETFOCUS, LBN_SELCHANGE}));
  p.Clear();
  Key(VK_UP);
  EXPECT_EQ(SendMessageW(lb, LB_GETCURSEL, 0, 0), 1);
  Key(VK_HOME);
  EXPECT_EQ(SendMessageW(lb, LB_GETCURSEL, 0, 0), 0);
  // One notification per key, since each of them moved the selection: 2 to 1, then 1 to 0.
  EXPECT_EQ(p.Codes(WM_COMMAND), (std::vector<UINT>{LBN_SELCHANGE, LBN_SELCHANGE}));
  p.Clear();
  DoubleClick(lb, 5, 2);
  EXPECT_EQ(p.Codes(WM_COMMAND).back(), (UINT)LBN_DBLCLK);
}

TEST(ListBox, ExtendedSelectionWithShiftAndControl) {
  Parent p;
  HWND lb = p.Add(WC_LISTBOX, u"", LBS_EXTENDEDSEL | LBS_NOTIFY, 10, 10, 150, 200, 7);
  for (auto s : {u"a", u"b", u"c", u"d", u"e"}) SendMessageW(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  int ih = static_cast<int>(SendMessageW(lb, LB_GETITEMHEIGHT, 0, 0));
  // A plain click on row 1 sets the anchor that the Shift click extends from.
  Click(lb, 5, ih + 1);
  tav::InjectKey(VK_SHIFT, true);
  // Shift selects from the anchor to row 3, giving rows 1, 2 and 3.
  Click(lb, 5, 3 * ih + 1);
  tav::InjectKey(VK_SHIFT, false);
  Pump();
  int sel[8];
  // wParam is the room in the array; the result is the number of indexes written.
  int n = static_cast<int>(SendMessageW(lb, LB_GETSELITEMS, 8, reinterpret_cast<LPARAM>(sel)));
  ASSERT_EQ(n, 3);
  EXPECT_EQ(sel[0], 1);
  EXPECT_EQ(sel[2], 3);
  tav::InjectKey(VK_CONTROL, true);
  Click(lb, 5, 2 * ih + 1);
  tav::InjectKey(VK_CONTROL, false);
  Pump();
  // A Ctrl click on a selected row takes it out, leaving 1 and 3, yet the caret still moves to
  // that row.
  EXPECT_EQ(SendMessageW(lb, LB_GETSELCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageW(lb, LB_GETSEL, 2, 0), 0);
  EXPECT_EQ(SendMessageW(lb, LB_GETCARETINDEX, 0, 0), 2);
}

TEST(ComboBox, DropDownListByMouseAndKeyboard) {
  Parent p;
  HWND cb = p.Add(WC_COMBOBOX, u"", CBS_DROPDOWNLIST | WS_VSCROLL, 10, 10, 120, 150, 9);
  for (auto s : {u"one", u"two", u"three"}) SendMessageW(cb, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  RECT r;
  GetWindowRect(cb, &r);
  // The height of 150 passed at creation covers the open list, not the closed box.
  EXPECT_LT(r.bottom - r.top, 40) << "the box keeps the selection field's height";
  EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), CB_ERR);
  Click(cb, 20, 5);
  EXPECT_TRUE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(p.Codes(WM_COMMAND), (std::vector<UINT>{CBN_SETFOCUS, CBN_DROPDOWN}));
  // Choose the second item in the list below the box.
  HWND list = GetCapture();
  // The open list holds the mouse capture, which is how the test finds its window.
  ASSERT_NE(list, nullptr);
  int ih = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  p.Clear();
  Click(list, 5, ih + 2);
  EXPECT_FALSE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), 1);
  // The choice is confirmed first, then the list closes, and the selection change comes last.
  EXPECT_EQ(p.Codes(WM_COMMAND), (std::vector<UINT>{CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
  EXPECT_EQ(Text(cb), u"two");
  p.Clear();
  // With the list closed, Down moves straight from item 1 to item 2.
  Key(VK_DOWN);
  EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(p.Codes(WM_COMMAND).front(), (UINT)CBN_SELCHANGE);
  // A click outside the open list cancels it.
  Click(cb, 20, 5);
  p.Clear();
  Click(p.hwnd(), 300, 250);
  EXPECT_FALSE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), 2);
  // Cancelling keeps item 2 and reports no selection change.
  EXPECT_EQ(p.Codes(WM_COMMAND), (std::vector<UINT>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
  WCHAR buf[16];
  // The result is the length of "one" without its terminator.
  EXPECT_EQ(SendMessageW(cb, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(buf)), 3);
}

// Its scroll bar style is the list's: the box's client is the whole box.
TEST(ComboBox, ScrollBarStyleBelongsToTheList) {
  Parent p;
  HWND cb = p.Add(WC_COMBOBOX, u"", CBS_DROPDOWNLIST | WS_VSCROLL, 10, 10, 120, 150, 9);
  SetWindowPos(cb, nullptr, 20, 40, 160, 200, SWP_NOZORDER);
  RECT client;
  GetClientRect(cb, &client);
  // The client width equals the full window width of 160, with nothing taken off for a scroll bar
  // or border.
  EXPECT_EQ(client.right, 160);
}

TEST(ComboBox, DropDownHasAnEdit) {
  Parent p;
  HWND cb = p.Add(WC_COMBOBOX, u"", CBS_DROPDOWN, 10, 10, 120, 150, 9);
  SendMessageW(cb, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"alpha"));
  SetFocus(cb);
  Pump();
  HWND edit = GetFocus();
  // The combo box hands the focus on to its child edit.
  ASSERT_NE(edit, cb);
  EXPECT_EQ(GetParent(edit), cb);
  p.Clear();
  Type(u"x");
  EXPECT_EQ(p.Codes(WM_COMMAND), (std::vector<UINT>{CBN_EDITUPDATE, CBN_EDITCHANGE}));
  EXPECT_EQ(Text(cb), u"x");
  // Selecting an item replaces what was typed with the item's text.
  SendMessageW(cb, CB_SETCURSEL, 0, 0);
  EXPECT_EQ(Text(cb), u"alpha");
}

TEST(ComboBox, AHeightGivenLaterIsTheListsAndTheFieldStays) {
  Parent p;
  HWND cb = p.Add(WC_COMBOBOX, u"", CBS_DROPDOWNLIST | WS_VSCROLL, 10, 10, 120, 150, 9);
  RECT before;
  GetWindowRect(cb, &before);
  SetWindowPos(cb, nullptr, 10, 8, 99, 210, SWP_NOZORDER | SWP_NOACTIVATE);
  RECT after;
  GetWindowRect(cb, &after);
  EXPECT_EQ(after.right - after.left, 99);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top) << "the field keeps its height";
  RECT dropped;
  // Asks for the rectangle of the box with its list open, which has the full 210 given above.
  SendMessageW(cb, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  EXPECT_EQ(dropped.bottom - dropped.top, 210) << "the rest is the list's";
}
