// The chat bubbles: the hint group, a bubble's caption, state line, icon,
// text with its long-word breaks and time line, the state replaced later,
// the scroll rule that keeps a new bubble in view, and the chat colours.
#include <gtest/gtest.h>

#include "GlobalFunction.h"
#include "MyTaskPanel.h"
#include "support/DialogFixture.h"

namespace {

using namespace chatpanel;

// The panel is a parentless popup placed at 252 x 280, and the scroll and pixel tests below
// compute with that height of 280. A failed ASSERT in SetUp skips the test body, yet TearDown
// still runs, so it has to cope with a panel that was not created; DestroyWindow does nothing
// without a window.
class BubblePanelTest : public dlgtest::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(panel.Create(WS_POPUP | WS_VISIBLE, CRect(0, 0, 252, 280), nullptr, 0));
    SetUpPanel(panel);
  }
  void TearDown() override {
    panel.DestroyWindow();
    DialogTest::TearDown();
  }
  static CString S(UINT id) { return CGlobalFunction::GetStringFromResource(id); }
  // The data is allocated here and handed to the panel through AddBubble, after which the test
  // must not delete it. The time is fixed at 13:05, so the time line can be compared literally as
  // the afternoon word and 01:05.
  tagMessage_Data* Message(int id, int direction, const CString& text, const CString& name = u"Anna") {
    auto* d = new tagMessage_Data;
    d->nID = id;
    d->nDirection = direction;
    d->strMessage = text;
    d->strDisplayName = name;
    d->time = COleDateTime(2026, 12, 31, 13, 5, 0);
    return d;
  }
  CMyTaskPanel panel;
};

TEST_F(BubblePanelTest, TheHintGroupAndABubbleOfEachDirection) {
  CXTPTaskPanelGroup* hint = panel.FindGroup(0);
  ASSERT_NE(hint, nullptr);
  EXPECT_FALSE(hint->IsCaptionVisible());
  EXPECT_EQ(hint->GetAt(0)->GetCaption(), S(512));
  EXPECT_EQ(hint->GetInnerMargins(), CRect(5, 10, 5, 10));
  EXPECT_EQ(panel.GetImageManager()->GetCount(), 2) << "the strip 11260 in icons of 36 x 42";
  EXPECT_EQ(panel.GetMargins(), CRect(5, 5, 5, 5));
  EXPECT_EQ(panel.GetGroupSpacing(), 5);

  CString state;
  struct Case {
    int direction;
    CString caption;
    UINT stateText, word;
    int icon;
    BOOL special;
  } cases[] = {{0, u"Anna", 520, 523, 0, FALSE}, {1, S(677), 522, 524, 1, TRUE}};
  // Bubble ids start at 1 because group 0 is the hint group.
  int id = 1;
  for (const Case& c : cases) {
    CMyTaskPanelGroup* g = AddBubble(panel, Message(id, c.direction, u"Hi\r\nthere"));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetID(), id);
    EXPECT_EQ(g->GetMessageData()->nID, id);
    EXPECT_EQ(g->GetCaption(), c.caption);
    EXPECT_EQ(g->GetInnerMargins(), CRect(12, 10, 12, 5));
    EXPECT_EQ(g->GetIconSize(), CSize(36, 42));
    EXPECT_EQ(g->IsSpecialGroup(), c.special);
    ASSERT_EQ(g->GetItemCount(), 3);
    // String 518 is a format with one place for the state word, so the expected line is built from
    // two resources and holds in whichever language is loaded.
    state.Format(S(518), (LPCTSTR)S(c.stateText));
    EXPECT_EQ(g->GetAt(0)->GetCaption(), state);
    EXPECT_TRUE(g->GetAt(0)->IsBold());
    EXPECT_EQ(g->GetAt(1)->GetID(), 5205);
    EXPECT_EQ(g->GetAt(1)->GetIconIndex(), c.icon);
    EXPECT_EQ(g->GetAt(1)->GetType(), xtpTaskItemTypeText);
    // The CR LF of the message has become a single LF in the item's caption.
    EXPECT_EQ(g->GetAt(1)->GetCaption(), CString(u"Hi\nthere"));
    EXPECT_EQ(g->GetAt(2)->GetCaption(), S(c.word) + u" : 2026/12/31 " + S(191) + u" 01:05");
    ++id;
  }
  // The state line replaced after the send, the failure in bold.
  SetBubbleState(panel, 1, 526, TRUE);
  state.Format(S(518), (LPCTSTR)S(526));
  EXPECT_EQ(panel.FindGroup(1)->GetAt(0)->GetCaption(), state);
  EXPECT_TRUE(panel.FindGroup(1)->GetAt(0)->IsBold());
}

// The count restarts after the character that was moved down. For sixteen + q + sixteen + r the
// first break falls before q, the next sixteen are counted from the character after q, and the
// second break falls before r. The second line therefore holds 17 characters, q and the sixteen
// after it.
TEST(BubbleText, ALongRunBreaksInFrontOfItsSeventeenthCharacter) {
  const CString sixteen = u"abcdefghijklmnop";
  struct Case {
    const char* what;
    CString in, out;
  } cases[] = {
      {"short words stay", u"hello world", u"hello world"},
      {"16 characters stay", sixteen, sixteen},
      {"the 17th goes to a new line", sixteen + u"q", sixteen + u"\nq"},
      {"the new run starts after the 17th", sixteen + u"q" + sixteen + u"r",
       sixteen + u"\nq" + sixteen + u"\nr"},
      {"a space ends a run", u"abcdefghij abcdefghij", u"abcdefghij abcdefghij"},
      {"a line break ends a run", u"abcdefghij\r\nabcdefghij", u"abcdefghij\nabcdefghij"},
      {"Greek counts characters", u"αβγδεζηθικλμνξοπρ", u"αβγδεζηθικλμνξοπ\nρ"},
      {"CJK counts characters", u"一二三四五六七八九十一二三四五六七", u"一二三四五六七八九十一二三四五六\n七"},
      // Sixteen emoji of two UTF-16 units each: the 17th is broken off whole.
      {"emoji are one character", CString(u"😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀"),
       CString(u"😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀\n😀")},
  };
  for (const Case& c : cases) EXPECT_EQ(BreakLongWords(c.in), c.out) << c.what;
}

// Hours 0 to 11 go with string 190 and 12 to 23 with string 191. Only hours above 12 are reduced,
// so 13 is shown as 01 and 23 as 11, while 0 stays 00 and 12 stays 12.
TEST_F(BubblePanelTest, TheEntryTimeIsOnATwelveHourClockWhereZeroAndTwelveStay) {
  struct Case {
    int hour;
    UINT half;
    const char16_t* shown;
  } cases[] = {{0, 190, u"00"}, {9, 190, u"09"}, {11, 190, u"11"}, {12, 191, u"12"}, {13, 191, u"01"}, {23, 191, u"11"}};
  for (const Case& c : cases) {
    CString want;
    want.Format(u"2026/03/04 %s %s:07", (LPCTSTR)S(c.half), c.shown);
    EXPECT_EQ(FormatEntryTime(COleDateTime(2026, 3, 4, c.hour, 7, 0)), want) << c.hour;
  }
  COleDateTime bad;
  bad.SetStatus(COleDateTime::invalid);
  CString want;
  // The getters of an invalid COleDateTime return -1, and each of these goes into the text as it
  // is; the half of the day comes out as string 191.
  want.Format(u"-1/-1/-1 %s -1:-1", (LPCTSTR)S(191));
  EXPECT_EQ(FormatEntryTime(bad), want);
}

TEST_F(BubblePanelTest, ANewBubbleScrollsIntoViewButNotPastItsTop) {
  panel.SetAnimation(0);
  for (int i = 1; i <= 6; ++i) AddBubble(panel, Message(i, i % 2, u"message"));
  CXTPTaskPanelGroup* last = panel.FindGroup(6);
  // 280 is the panel's height from SetUp and 5 its bottom margin. If the last bubble ended at 500,
  // the offset would be 225 and the bubble's lower edge would be drawn at 275.
  EXPECT_EQ(panel.GetScrollOffset(), last->GetTargetRect().bottom + 5 - 280) << "the newest bubble shown with 5 pixels under it";
  // A bubble taller than the panel shows its top.
  CString tall;
  for (int i = 0; i < 40; ++i) tall += u"line\r\n";
  CXTPTaskPanelGroup* big = AddBubble(panel, Message(7, 0, tall));
  ASSERT_GT(big->GetTargetRect().Height(), 280);
  // When top and bottom can't both be shown the top wins, so reading starts at the first line.
  // Scrolling by the bottom edge would have hidden it.
  EXPECT_EQ(panel.GetScrollOffset(), big->GetTargetRect().top);
  // Back up to a bubble above the visible part.
  panel.EnsureVisibleRect(panel.FindGroup(1)->GetTargetRect());
  EXPECT_EQ(panel.GetScrollOffset(), panel.FindGroup(1)->GetTargetRect().top);
  // Removing bubbles frees their data with them (checked by the sanitiser build).
  for (int i = 1; i <= 7; ++i) EXPECT_TRUE(panel.RemoveGroup(i));
}

TEST_F(BubblePanelTest, ABluePanelWithLightBubbles) {
  AddBubble(panel, Message(1, 0, u"hello"));
  AddBubble(panel, Message(2, 1, u"hi"));
  panel.SetAnimation(0);
  panel.SetScrollOffset(0);
  EXPECT_EQ(panel.GetPaintManager()->m_nCaptionHeight, 20);
  const COLORREF light = RGB(214, 235, 255);
  EXPECT_EQ(PixelAt(panel, 1, 1), RGB(85, 103, 179)) << "the panel's gradient starts at the top";
  EXPECT_EQ(PixelAt(panel, 1, 279), RGB(73, 90, 172)) << "and ends at the bottom";
  for (int id : {1, 2}) {
    // Each bubble with its top at the panel's top.
    panel.SetScrollOffset(panel.FindGroup(id)->GetTargetRect().top);
    // The rectangles are in the coordinates of the scrolled content, while PixelAt reads the
    // window. With a bubble at 120 the offset is 120 and dy is -120, which moves its top to 0.
    const int dy = -panel.GetScrollOffset();
    CRect box = panel.FindGroup(id)->GetTargetRect();
    box.OffsetRect(0, dy);
    // A box taller than the panel would put the pixel read next outside the window.
    ASSERT_LE(box.Height(), 280);
    // Four pixels from the right and bottom edges lies within the inner margins of 12 and 5, so
    // the background is read and not a letter.
    EXPECT_EQ(PixelAt(panel, box.right - 4, box.bottom - 4), light) << id;
    CRect cap = panel.FindGroup(id)->GetCaptionRect();
    cap.OffsetRect(0, dy);
    EXPECT_EQ(PixelAt(panel, cap.right - 6, cap.CenterPoint().y), RGB(96, 112, 189)) << id;
  }
}

}  // namespace
