// The compose dialog's detail pane (names from the contacts, the party and
// time lines) and the symbol picker (tables, selection, insert and double
// click, its life beside the receiver panel).
#include <gtest/gtest.h>

#include "ComposeFixture.h"
#include "DetailViewListViewContainer.h"
#include "MessageTable.h"
#include "SelectSymbolDialog.h"
#include "tav/user.h"

namespace {

using dlgtest::ComposeTest;

// Tests two child windows of the compose dialog, mostly apart from the dialog itself. DetailPane
// creates the pane directly on the fixture's owner window, hands messages to FillMessageDetail and
// reads back the texts and grid cells. SymbolPicker opens a modeless picker, sends mouse messages
// to its grid and checks the selection, some drawn pixels and the WM_ADD_SYMBOL messages the owner
// receives. The last test opens the real dialog modally and follows one symbol from the picker
// into the editor.
class DetailPane : public ComposeTest {
 protected:
  void SetUp() override {
    ComposeTest::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so this one has to stop
    // by itself.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(pane.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 252, 220), &owner, 5050));
    // Anna's number is stored with a hyphen while the messages carry it without one, so finding
    // her shows that punctuation is left out of the comparison. Faxi has a fax number only.
    CPhoneBookItem a, b;
    a.SetName(u"Anna");
    a.SetCellPhoneNumber(u"0170-111");
    b.SetName(u"Faxi");
    b.SetFaxNumber(u"0170222");
    contacts.AddTail(a);
    contacts.AddTail(b);
    pane.SetPhoneBookItemListPointer(&contacts);
  }
  // Stores a fixed date and time in the message, high half first. The day of week is passed as 0
  // because SystemTimeToFileTime ignores it.
  static void At(CMessageItem& m, WORD y, WORD mo, WORD d, WORD h, WORD mi) {
    SYSTEMTIME st{y, mo, 0, d, h, mi, 0, 0};
    FILETIME ft{};
    ::SystemTimeToFileTime(&st, &ft);
    m.SetSendOrReceivedTime(ft.dwHighDateTime, ft.dwLowDateTime, 1);
  }
  CString Cell(int row, int col) { return pane.GetNumberList().GetItemText(row, col); }
  CDetailViewListViewContainer pane;
  CList<CPhoneBookItem, CPhoneBookItem&> contacts;
};

TEST_F(DetailPane, AReceivedMessageNamesItsSenderFromTheCellNumber) {
  CMessageItem m = Received(u"0170111", u"hi");
  At(m, 2026, 3, 4, 0, 5);
  pane.FillMessageDetail(&m);
  EXPECT_EQ(pane.GetTitleText(), Str(194));
  EXPECT_EQ(pane.GetIconBitmap(), 11118u);
  EXPECT_EQ(pane.GetPartyText(), Str(196) + u" : Anna");
  EXPECT_EQ(Cell(0, 0), CString(u"Anna"));
  EXPECT_EQ(Cell(0, 1), CString(u"0170111"));
  // One number still gives 20 rows: the grid is filled up with blank ones.
  EXPECT_EQ(pane.GetNumberList().GetItemCount(), 20);
  EXPECT_EQ(Cell(1, 1), CString());
  EXPECT_EQ(pane.GetTimeText(), Str(197) + u" : 2026 03/04 " + Str(190) + u" 12:05") << "0 h shows as 12";

  CMessageItem fax = Received(u"0170222", u"");
  At(fax, 2026, 3, 4, 13, 30);
  pane.FillMessageDetail(&fax);
  EXPECT_EQ(pane.GetPartyText(), Str(196) + u" : 0170222") << "a fax number gives no name";
  EXPECT_EQ(Cell(0, 0), CString());
  EXPECT_EQ(pane.GetTimeText(), Str(197) + u" : 2026 03/04 " + Str(191) + u" 01:30");

  // At is not called for this message, so the time line must end after its label.
  CMessageItem none = Received(u"555", u"");
  pane.FillMessageDetail(&none);
  EXPECT_EQ(pane.GetTimeText(), Str(197) + u" : ");
}

TEST_F(DetailPane, ASentMessageCountsItsFurtherReceiversWithTheLastNamedOne) {
  // Each number ends with a semicolon, the last one too, and that must not count as a fourth
  // receiver.
  CMessageItem m = Outgoing(u"1;2;0170111;", u"x", MESSAGE_STORED_POSITION_SENT);
  pane.FillMessageDetail(&m);
  CString who;
  // Of the three receivers the last is named and the other two are counted, hence 2 and Anna.
  who.Format(Str(192), 2, u"Anna");
  EXPECT_EQ(pane.GetPartyText(), Str(193) + u" : " + who);
  EXPECT_EQ(pane.GetTitleText(), Str(195));
  EXPECT_EQ(pane.GetIconBitmap(), 11117u);
  EXPECT_EQ(Cell(2, 0), CString(u"Anna"));

  // The message type is still the sent one; the drafts folder alone changes the title. The single
  // receiver is in no contact, so the number itself is shown.
  CMessageItem draft = Outgoing(u"1;", u"x", MESSAGE_STORED_POSITION_DRAFTS);
  pane.FillMessageDetail(&draft);
  EXPECT_EQ(pane.GetTitleText(), Str(275));
  EXPECT_EQ(pane.GetPartyText(), Str(193) + u" : 1");

  CString many;
  // Numbers 100 to 124 are more than the 20 rows a short list is filled up to, so the grid must
  // grow to 25.
  for (int i = 0; i < 25; ++i) many.AppendFormat(u"%d;", 100 + i);
  CMessageItem wide = Outgoing(many, u"x", MESSAGE_STORED_POSITION_SENT);
  pane.FillMessageDetail(&wide);
  EXPECT_EQ(pane.GetNumberList().GetItemCount(), 25);
}

class SymbolPicker : public ComposeTest {
 protected:
  void SetUp() override {
    ComposeTest::SetUp();
    if (HasFatalFailure()) return;
    picker = new CSelectSymbolDialog(&owner);
    ASSERT_TRUE(picker->Create(CSelectSymbolDialog::IDD, &owner));
    grid = picker->GetGrid();
    ASSERT_NE(grid, nullptr);
  }
  void TearDown() override {
    if (picker && ::IsWindow(hwndOf())) picker->DestroyWindow();
    ComposeTest::TearDown();
  }
  // The picker deletes itself when it closes, so its pointer may be used only while the owner has
  // not yet been told of its destruction.
  HWND hwndOf() { return owner.Of(WM_SYMBOL_DIALOG_DESTROYED).empty() ? picker->GetSafeHwnd() : nullptr; }
  void ClickGrid(int x, int y) { grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
  void DoubleClickGrid(int x, int y) {
    ClickGrid(x, y);
    grid->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
  }
  // Returns the inserted texts in the order sent. The map is keyed by a message's position in
  // owner.sent, so clearing that list midway would mix up the texts.
  std::vector<CString> Inserted() {
    std::vector<CString> out;
    for (auto& s : owner.sent)
      if (s.msg == WM_ADD_SYMBOL) out.push_back(inserted[&s - &owner.sent[0]]);
    return out;
  }
  void RecordInserts() {
    owner.answers[WM_ADD_SYMBOL] = [this](WPARAM w, LPARAM) -> LRESULT {
      // Copies the text while the message is being handled, and marks a null pointer so that it
      // differs from an empty text. The key relies on the owner having logged the message before
      // it calls this answer.
      inserted[owner.sent.size() - 1] = w ? CString(reinterpret_cast<const WCHAR*>(w)) : CString(u"<null>");
      return 0;
    };
  }
  CSelectSymbolDialog* picker = nullptr;
  CSymbolListWnd* grid = nullptr;
  std::map<size_t, CString> inserted;
};

TEST_F(SymbolPicker, TablesCellsAndSelection) {
  CRect rc;
  picker->GetWindowRect(&rc);
  EXPECT_EQ(rc.Size(), CSize(295, 270));
  EXPECT_EQ(picker->GetCombo().GetCount(), 3);
  EXPECT_EQ(picker->GetCombo().GetCurSel(), 0);
  EXPECT_EQ(grid->GetCount(), 19);
  EXPECT_EQ(grid->GetColumns(), 3);
  EXPECT_EQ(grid->GetCellWidth(), 80);
  // Cell 4 is row 1, column 1: left is 80 + 10 = 90 and top is 18 + 5 = 23, with a cell 80 wide
  // and 18 high.
  EXPECT_EQ(grid->CellRect(4), CRect(90, 23, 170, 41));
  ClickGrid(95, 25);
  EXPECT_EQ(grid->GetSelectedSymbol(), CString(u":-D"));
  ClickGrid(85, 25);  // the 10-pixel gap between columns
  EXPECT_EQ(grid->GetSelectedIndex(), -1);
  ClickGrid(95, 20);  // the 5-pixel gap between rows
  EXPECT_EQ(grid->GetSelectedIndex(), -1);
  ClickGrid(0, 0);
  grid->SetGroup(0);
  EXPECT_EQ(grid->GetSelectedIndex(), 0) << "the table already shown keeps the selection";
  picker->GetCombo().SetCurSel(1);
  // SetCurSel sends no CBN_SELCHANGE, so the test sends the notification a user's choice would
  // cause.
  picker->SendMessage(WM_COMMAND, MAKEWPARAM(CSelectSymbolDialog::IDC_GROUP_COMBO, CBN_SELCHANGE),
                      (LPARAM)picker->GetCombo().GetSafeHwnd());
  EXPECT_EQ(grid->GetGroup(), 1);
  EXPECT_EQ(grid->GetSelectedIndex(), -1);
  EXPECT_EQ(grid->GetCount(), 17);
  ClickGrid(grid->CellRect(7).left + 1, grid->CellRect(7).top + 1);
  EXPECT_EQ(grid->GetSelectedSymbol(), CString(u"\\\\_/"));
  EXPECT_EQ(grid->GetSelectedSymbol().GetLength(), 4);
  grid->SetGroup(2);
  EXPECT_EQ(grid->GetColumns(), 2);
  // Two columns of 125 and a gap of 10 fill the same 260 pixels as three of 80 with two gaps.
  EXPECT_EQ(grid->GetCellWidth(), 125);
  EXPECT_EQ(grid->GetCount(), 8);
  // The selected cell is drawn in the selection colour.
  picker->ShowWindow(SW_SHOW);
  ClickGrid(5, 5);
  // The three points lie in the selected cell, in the cell below it, and in the gap that runs from
  // 125 to 135.
  EXPECT_EQ(PixelAt(*grid, 3, 3), RGB(49, 106, 197));
  EXPECT_EQ(PixelAt(*grid, 3, 26), RGB(250, 250, 250));
  EXPECT_EQ(PixelAt(*grid, 128, 3), RGB(235, 235, 235));
}

TEST_F(SymbolPicker, InsertEnterAndDoubleClick) {
  RecordInserts();
  picker->OnInsertSymbol();  // nothing selected: an empty text still goes
  DoubleClickGrid(85, 5);    // a gap: nothing
  DoubleClickGrid(5, 5);     // ":-)"
  MSG enter{picker->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  // Called directly, because SendMessage does not pass through PreTranslateMessage.
  EXPECT_TRUE(picker->PreTranslateMessage(&enter));
  EXPECT_EQ(Inserted(), (std::vector<CString>{u"", u":-)", u":-)"}));
  EXPECT_TRUE(::IsWindow(picker->GetSafeHwnd())) << "Enter does not close the picker";
  EXPECT_EQ(grid->GetSelectedIndex(), 0);
  picker->SendMessage(WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(owner.Of(WM_SYMBOL_DIALOG_DESTROYED).size(), 1u);
  picker = nullptr;  // it deleted itself
}

TEST_F(ComposeTest, TheSymbolButtonKeepsOnePickerBesideTheDialog) {
  CSendMessageDialog dlg(&owner);
  Run<CSendMessageDialog>(dlg, [&](CSendMessageDialog& d) {
    CSendMessageListControlContainer& panel = d.GetReceiverPanel();
    Click(panel, CSendMessageListControlContainer::IDC_SYMBOL_BUTTON);
    CSelectSymbolDialog* first = panel.GetSymbolDialog();
    ASSERT_NE(first, nullptr);
    CRect dr, pr;
    d.GetWindowRect(&dr);
    first->GetWindowRect(&pr);
    // Beside the dialog the picker is 300 wide, not the 295 it has when created alone.
    EXPECT_EQ(pr, CRect(CPoint(dr.left + 252, dr.top + 20), CSize(300, 270)));
    Click(panel, CSendMessageListControlContainer::IDC_SYMBOL_BUTTON);
    EXPECT_EQ(panel.GetSymbolDialog(), first);
    // A picked symbol reaches the text through the panel and the dialog.
    first->GetGrid()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    first->OnInsertSymbol();
    CString text;
    d.GetBoard().GetEditor().GetWindowText(text);
    EXPECT_EQ(text, CString(u":-)"));
    first->SendMessage(WM_COMMAND, IDCANCEL, 0);
    // The panel must drop its pointer when the picker closes, or the next click would find a
    // deleted window instead of opening a new one.
    EXPECT_EQ(panel.GetSymbolDialog(), nullptr);
    Click(panel, CSendMessageListControlContainer::IDC_SYMBOL_BUTTON);
    EXPECT_NE(panel.GetSymbolDialog(), nullptr) << "a new picker after the old one closed";
  });
}

}  // namespace
