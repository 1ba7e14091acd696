/*
 * Tests the preview, which shows each message as a card in a scrolling view. Most tests queue
 * messages and fill the view, then read the cards by index: their lines, text board, position and
 * marks. Clicks are injected at screen positions and pumped, so they pass through the real window
 * handling, and the parent records the notices that result. Icons are checked through the static
 * IconOf without a window, and card positions are computed from the measured card size.
 */
#include "MessagePreviewItem.h"
#include "MessagePreviewListControl.h"

#include <tav/user.h>

#include "MessageTable.h"
#include "support/ListFixture.h"

namespace {

using listtest::ListTest;

// Each message has the same number, no time and counts as read, so the tests vary text, type and
// folder.
CMessageItem Message(const char16_t* text, _MESSAGE_TYPE type = MESSAGE_TYPE_RECEIVED,
                     _MESSAGE_STORED_POSITION where = MESSAGE_STORED_POSITION_INBOX) {
  CMessageItem m;
  m.SetSendOrReceivedPhoneNumber(u"0690000001");
  m.SetMainMessage(text);
  m.SetMessageType(type);
  m.SetMessageStoredPosition(where);
  m.SetReadOrNotStatus(1);
  return m;
}

class Preview : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    if (HasFatalFailure()) return;
    // The size matters: the wrapping test counts on 400 pixels holding two cards in a row, and the
    // scrolling test subtracts the height of 250.
    ASSERT_TRUE(view.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 250), &parent, 300));
  }
  // Empties the queue first, so a test can refill the view with another number of cards, including
  // none.
  void Fill(int n, int folder = 6) {
    messages.RemoveAll();
    for (int i = 0; i < n; ++i) {
      CMessageItem m = Message(u"hello");
      messages.AddTail(m);
    }
    view.SetDisplayCurrentItemList(folder, messages, nullptr);
  }
  void ClickCard(int id, UINT modifier = 0) {
    CMessagePreviewItem* card = view.Card(id);
    // Leaves just this helper on failure; the test that called it continues.
    ASSERT_NE(card, nullptr);
    // The key goes down and is pumped before the click, so the card sees it held, and is released
    // afterwards so that the next click is a plain one.
    if (modifier) tav::InjectKey(modifier, true);
    tav::PumpPendingMessages();
    CPoint p = ScreenPoint(*card, 60, 5);
    tav::InjectClick(p.x, p.y);
    tav::PumpPendingMessages();
    if (modifier) tav::InjectKey(modifier, false);
    tav::PumpPendingMessages();
  }
  // Walks the cards by index, so the result is in ascending order whatever order they were marked
  // in.
  std::vector<int> Marked() {
    std::vector<int> out;
    for (int i = 0; i < view.GetCurrentItemCount(); ++i)
      if (view.Card(i)->IsMarked()) out.push_back(i);
    return out;
  }
  CMessagePreviewListControl view;
  CList<CMessageItem, CMessageItem&> messages;
};

CString LineText(CStaticEx& s) {
  CString t;
  s.GetString(t);
  return t;
}

TEST_F(Preview, ACardShowsTitlePartyAndDateByMessageType) {
  CMessageItem sent = Message(u"on my way", MESSAGE_TYPE_SENT, MESSAGE_STORED_POSITION_SENT);
  // Of type sent, like the one above: the folder alone turns the title into "Draft".
  CMessageItem draft = Message(u"later", MESSAGE_TYPE_SENT, MESSAGE_STORED_POSITION_DRAFTS);
  CMessageItem spam = Message(u"win!", MESSAGE_TYPE_RECEIVED, MESSAGE_STORED_POSITION_SPAM);
  messages.AddTail(sent);
  messages.AddTail(draft);
  messages.AddTail(spam);
  view.SetDisplayCurrentItemList(5, messages, nullptr);
  ASSERT_EQ(view.GetCurrentItemCount(), 3);
  EXPECT_EQ(LineText(view.Card(0)->TitleLine()), CString(u"Sent message"));
  EXPECT_EQ(LineText(view.Card(0)->PartyLine()), CString(u"To:0690000001")) << "no contact: the number";
  EXPECT_EQ(LineText(view.Card(1)->TitleLine()), CString(u"Draft"));
  EXPECT_EQ(LineText(view.Card(2)->TitleLine()), CString(u"Spam message"));
  EXPECT_EQ(LineText(view.Card(2)->PartyLine()), CString(u"From:0690000001"));
  EXPECT_EQ(LineText(view.Card(0)->DateLine()), CString()) << "no time";

  CPhoneBookItem anna;
  anna.SetName(u"Anna");
  // The messages hold 0690000001 and the contact +30690000001, so the name is found only if +30
  // and the leading 0 are matched.
  anna.SetCellPhoneNumber(u"+30690000001");
  CList<CPhoneBookItem*, CPhoneBookItem*> contacts;
  contacts.AddTail(&anna);
  view.SetDisplayCurrentItemList(5, messages, &contacts);
  EXPECT_EQ(LineText(view.Card(0)->PartyLine()), CString(u"To:Anna"));

  // A card that was never created as a window still takes message data and composes its lines.
  CMessagePreviewItem loose;
  loose.SetMsgItemData(spam, 9, u"");
  EXPECT_EQ(LineText(loose.PartyLine()), CString(u"From:")) << "an empty party name leaves the colon";
}

TEST_F(Preview, TheBoardShowsItsScrollBarFromSixLinesAndWidens) {
  // Five lines is the largest count that fits without a scroll bar. From six on the bar appears
  // and the board grows by 8 pixels, from 116 to 124.
  CMessageItem five = Message(u"1\n2\n3\n4\n5"), six = Message(u"1\n2\n3\n4\n5\n6");
  messages.AddTail(five);
  messages.AddTail(six);
  view.SetDisplayCurrentItemList(6, messages, nullptr);
  CRect b0, b1;
  view.Card(0)->Board().GetWindowRect(&b0);
  view.Card(1)->Board().GetWindowRect(&b1);
  EXPECT_FALSE(view.Card(0)->BoardScrollBarShown());
  EXPECT_EQ(b0.Width(), 116);
  EXPECT_TRUE(view.Card(1)->BoardScrollBarShown());
  EXPECT_EQ(b1.Width(), 124);
  CString text;
  view.Card(0)->Board().GetWindowText(text);
  EXPECT_EQ(text, CString(u"1\r\n2\r\n3\r\n4\r\n5")) << "line feeds become CR LF";
}

TEST_F(Preview, CardIconsByTypeFolderStorageAndReadState) {
  // The order differs from the list rows. An unread spam message gets the folder's 6 here but 4
  // there, and a draft type gets 7 even in the inbox. STORAGE_POSITION_ALL does not count as USIM
  // for a sent message, which gets 1 instead of 3. A message without a type has no icon, -1.
  struct Case {
    _MESSAGE_TYPE type;
    _MESSAGE_STORED_POSITION where;
    _STORAGE_POSITION storage;
    UINT read;
    int icon;
  } cases[] = {
      {MESSAGE_TYPE_SENT, MESSAGE_STORED_POSITION_DRAFTS, STORAGE_POSITION_PC, 1, 7},
      {MESSAGE_TYPE_SENT, MESSAGE_STORED_POSITION_TRASH, STORAGE_POSITION_PC, 1, 9},
      {MESSAGE_TYPE_SENT, MESSAGE_STORED_POSITION_SENT, STORAGE_POSITION_USIM, 1, 3},
      {MESSAGE_TYPE_SENT, MESSAGE_STORED_POSITION_SENT, STORAGE_POSITION_ALL, 1, 1},
      {MESSAGE_TYPE_RECEIVED, MESSAGE_STORED_POSITION_SPAM, STORAGE_POSITION_PC, 0, 6},
      {MESSAGE_TYPE_RECEIVED, MESSAGE_STORED_POSITION_RESERVED, STORAGE_POSITION_PC, 1, 8},
      {MESSAGE_TYPE_RECEIVED, MESSAGE_STORED_POSITION_INBOX, STORAGE_POSITION_USIM, 1, 2},
      {MESSAGE_TYPE_RECEIVED, MESSAGE_STORED_POSITION_INBOX, STORAGE_POSITION_USIM, 0, 4},
      {MESSAGE_TYPE_RECEIVED, MESSAGE_STORED_POSITION_INBOX, STORAGE_POSITION_PC, 1, 0},
      {MESSAGE_TYPE_DRAFT, MESSAGE_STORED_POSITION_INBOX, STORAGE_POSITION_PC, 1, 7},
      {MESSAGE_TYPE_NONE, MESSAGE_STORED_POSITION_INBOX, STORAGE_POSITION_PC, 1, -1},
  };
  for (const Case& c : cases) {
    CMessageItem m = Message(u"x", c.type, c.where);
    m.SetStoragePosition(c.storage);
    m.SetReadOrNotStatus(c.read);
    EXPECT_EQ(CMessagePreviewItem::IconOf(m), c.icon) << c.type << "/" << c.where << "/" << c.storage << "/" << c.read;
  }
}

TEST_F(Preview, CardsWrapWithTheWidthAndANarrowViewPutsEachOnARowOfItsOwn) {
  Fill(3);
  CRect r0, r1, r2;
  // Card rectangles come in screen coordinates and are converted to the view's, so they can be
  // compared with the layout's margins.
  auto at = [&](int id) {
    CRect r;
    view.Card(id)->GetWindowRect(&r);
    view.ScreenToClient(&r);
    return r;
  };
  r0 = at(0), r1 = at(1), r2 = at(2);
  int w = r0.Width(), h = r0.Height();
  ASSERT_GT(w, 0);
  EXPECT_EQ(r0.TopLeft(), CPoint(35, 20));
  // Cards are 35 pixels apart sideways and 20 downwards, with the same distances at the left and
  // top edges.
  EXPECT_EQ(r1.TopLeft(), CPoint(35 + w + 35, 20));
  EXPECT_EQ(r2.TopLeft(), CPoint(35, 20 + h + 20)) << "400 wide holds two cards";
  // Three cards make two rows: the top margin, then a card height and a gap of 20 for each row.
  EXPECT_EQ(view.GetContentHeight(), 20 + h + 20 + h + 20);

  // The first card would need 35 + w pixels, more than the w + 20 given. It wraps as well, which
  // leaves the first row empty and puts card 1 at 20 + 2 * (h + 20).
  view.MoveWindow(0, 0, w + 20, 250);
  r0 = at(0), r1 = at(1);
  EXPECT_EQ(r0.TopLeft(), CPoint(35, 20 + h + 20)) << "too narrow: even the first starts a row";
  EXPECT_EQ(r1.TopLeft(), CPoint(35, 20 + 2 * (h + 20)));

  Fill(0);
  int lo = -1, hi = -1;
  ::GetScrollRange(view.GetSafeHwnd(), SB_VERT, &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 40) << "an empty view";
}

TEST_F(Preview, ClickShiftClickAndCtrlClickSelection) {
  // The parent grows first, because a child is clipped to it and the clicks have to land on
  // visible cards.
  parent.MoveWindow(0, 0, 1210, 510);
  view.MoveWindow(0, 0, 1200, 500);
  Fill(7);
  // The plain click also sets the anchor, so the shift-click on card 5 marks 2 to 5.
  ClickCard(2);
  EXPECT_EQ(Marked(), std::vector<int>{2});
  ClickCard(5, VK_SHIFT);
  EXPECT_EQ(Marked(), (std::vector<int>{2, 3, 4, 5})) << "shift marks the range from the anchor";
  ClickCard(0, VK_CONTROL);
  EXPECT_EQ(Marked(), (std::vector<int>{0, 2, 3, 4, 5})) << "ctrl keeps the others";
  ClickCard(0, VK_CONTROL);
  EXPECT_EQ(Marked(), (std::vector<int>{2, 3, 4, 5})) << "ctrl on a marked card unmarks it";
  EXPECT_EQ(view.GetCurrentSelectedItemCount(), 4);
  CList<CMessageItem, CMessageItem&> picked;
  view.GetCurrentSelectedItemList(picked);
  EXPECT_EQ(picked.GetCount(), 4);
  view.SetAllItemsSelected();
  // Marks all the cards first, so the click on empty space has something to clear.
  EXPECT_TRUE(view.IsItemSelectedAll());
  parent.Clear();
  CPoint empty = ScreenPoint(view, 600, 400);
  tav::InjectClick(empty.x, empty.y);
  tav::PumpPendingMessages();
  EXPECT_TRUE(Marked().empty()) << "a click on empty space clears the marks";
  EXPECT_FALSE(parent.Of(WM_PREVIEW_ITEM_SELECTED).empty());
}

TEST_F(Preview, APlainClickMakesTheCardCurrentAndTellsTheParentItsCategory) {
  CMessageItem draft = Message(u"later", MESSAGE_TYPE_SENT, MESSAGE_STORED_POSITION_DRAFTS);
  messages.AddTail(draft);
  view.SetDisplayCurrentItemList(8, messages, nullptr);
  CMessageItem current;
  // The view keeps this pointer and fills in the message when a card is clicked, so the variable
  // must still exist then.
  view.SetCurrentMessageTarget(&current);
  parent.Clear();
  ClickCard(0);
  auto count = parent.Of(WM_NOTIFY_SELECTED_ITEM_COUNT);
  // Fatal, because the first entry is read next.
  ASSERT_FALSE(count.empty());
  EXPECT_EQ(count[0].wParam, 1u);
  EXPECT_EQ(count[0].lParam, 2) << "a sent message in the drafts";
  EXPECT_EQ(CString(current.GetMainMessage()), CString(u"later")) << "the pane's current message";
}

TEST_F(Preview, NoDragFromADraftCard) {
  CMessageItem draft = Message(u"later", MESSAGE_TYPE_SENT, MESSAGE_STORED_POSITION_DRAFTS);
  CMessageItem inbox = Message(u"hi");
  messages.AddTail(draft);
  messages.AddTail(inbox);
  view.SetDisplayCurrentItemList(8, messages, nullptr);
  // Both cards get the same state, so the difference below comes from the folder of the message.
  for (int i : {0, 1}) view.Card(i)->SetSelectedOff(TRUE);
  parent.Clear();
  view.Card(0)->SendMessage(WM_CONTENTS_BOARD_START_DRAG, 0, 0);
  EXPECT_TRUE(parent.Of(WM_DRAG_BEGIN).empty());
  view.Card(1)->SendMessage(WM_CONTENTS_BOARD_START_DRAG, 0, 0);
  EXPECT_EQ(parent.Of(WM_DRAG_BEGIN).size(), 1u) << "forwarded by the view";
}

TEST_F(Preview, ScrollingStopsAtTheEnd) {
  // Enough cards to exceed the view's height, which the next assertion makes sure of; otherwise
  // there would be no limit to stop at.
  Fill(12);
  int limit = view.GetContentHeight() - 250;
  ASSERT_GT(limit, 0);
  // Far more pages than the content has, so the position must be held at content height minus view
  // height.
  for (int i = 0; i < 50; ++i) view.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(view.GetScrollPosition(), limit);
  view.SendMessage(WM_VSCROLL, SB_LINEUP, 0);
  // One line is 6 pixels. A position that had secretly run past the limit would not come back to
  // this value.
  EXPECT_EQ(view.GetScrollPosition(), limit - 6);
}

}  // namespace
