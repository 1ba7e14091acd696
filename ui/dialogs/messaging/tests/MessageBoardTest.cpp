// The message text board: the length rules (GSM 7-bit with its double
// characters, UCS2, 15 parts) checked against the connection facade's own
// split, the counter, the cut-back of overflowing text and the board's
// editing rules.
#include <codec/SmsCodec.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GlobalFunction.h"
#include "MessageBoardContainer.h"
#include "MessageTable.h"
#include "SmsLengthRules.h"
#include "support/DialogFixture.h"

namespace {

CString Rep(const char16_t* piece, int n) {
  CString s;
  for (int i = 0; i < n; ++i) s += piece;
  return s;
}

CString Page() { return CGlobalFunction::GetStringFromResource(674); }

CString Counter(const char* numbers) {
  CString s(numbers);
  return s.Find(u'(') < 0 ? s : s.Left(s.GetLength() - 1) + u" " + Page() + u")";
}

// A text whose every part ends one septet early because a double character
// starts the next one: 15 parts of "{" and 150 letters.
CString DoublesOnEveryBoundary(int parts) { return Rep(u"{" + CString(Rep(u"a", 150)), parts); }

struct Case {
  const char* name;
  CString text;
  const char* counter;  // "(page)" is filled in
};

TEST(SmsLength, CountsAndCountersAgreeWithTheFacadesSplit) {
  const CString cyr(u"\x0416");
  const std::vector<Case> cases = {
      {"empty", u"", "0/160"},
      {"160 letters", Rep(u"a", 160), "160/160"},
      {"161 letters", Rep(u"a", 161), "1/146 (2/15)"},
      {"306 letters", Rep(u"a", 306), "146/146 (2/15)"},
      {"307 letters", Rep(u"a", 307), "1/153 (3/15)"},
      {"2295 letters", Rep(u"a", 2295), "153/153 (15/15)"},
      {"a brace counts two", u"{", "2/160"},
      {"nine doubles", u"{}[]|\\^~\x20AC", "18/160"},
      {"CR LF counts one", u"a\r\nb", "3/160"},
      {"one Cyrillic letter", cyr, "1/70"},
      {"70 UCS2", Rep(cyr, 70), "70/70"},
      {"71 UCS2", Rep(cyr, 71), "1/64 (2/15)"},
      {"135 UCS2", Rep(cyr, 135), "1/67 (3/15)"},
      {"a brace in UCS2 counts one", u"{" + cyr, "2/70"},
      // The double character cannot be split: part 1 carries 152 septets.
      {"double on the first boundary", Rep(u"a", 152) + u"{" + Rep(u"a", 10), "5/146 (2/15)"},
      {"doubles on every boundary", DoublesOnEveryBoundary(3), "152/153 (3/15)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const smslength::Count n = smslength::Measure(c.text);
    const CString sent = smslength::AsSent(c.text);
    EXPECT_TRUE(n.fits);
    EXPECT_EQ(n.parts, CSmsCodec::CalPageCount(sent));
    std::vector<std::u16string> parts;
    EXPECT_EQ(CSmsCodec::SplitSmsText(sent, parts), 1);
    BOOL over = 7;
    EXPECT_EQ(smslength::CounterText(n.gsm, (UINT)n.count, Page(), over), Counter(c.counter));
    EXPECT_EQ(over, n.parts > 1 ? FALSE : 7) << "the flag is only touched from two parts on";
  }
}

TEST(SmsLength, ATextThatNeedsASixteenthPartIsCutWhereTheFacadeStops) {
  // Weighted by characters the text is 2295 septets; the facade needs 16
  // parts for it because every part ends a septet early.
  const CString text = DoublesOnEveryBoundary(15) + Rep(u"a", 15);
  const smslength::Count n = smslength::Measure(text);
  EXPECT_FALSE(n.fits);
  std::vector<std::u16string> parts;
  EXPECT_EQ(CSmsCodec::SplitSmsText(smslength::AsSent(text), parts), 0);
  const int keep = smslength::FittingPrefix(text);
  EXPECT_EQ(keep, 15 * 151 + 1);
  const CString kept = text.Left(keep);
  EXPECT_EQ(CSmsCodec::SplitSmsText(smslength::AsSent(kept), parts), 1);
  EXPECT_EQ(parts.size(), 15u);
  EXPECT_FALSE(smslength::Measure(text.Left(keep + 1)).fits) << "the longest prefix that fits";

  // Line breaks: a CR LF is one character sent and never cut in two.
  CString broken = Rep(u"a\r\n", 1200);
  const int cut = smslength::FittingPrefix(broken);
  EXPECT_NE(cut % 3, 2) << "not between a CR and its LF";
  EXPECT_TRUE(smslength::Measure(broken.Left(cut)).fits);
  // UCS2: the halves of a surrogate pair stay together.
  CString wide = Rep(u"\x0416", 1004) + u"\xD83D\xDE00";
  EXPECT_FALSE(smslength::Measure(wide).fits);
  EXPECT_EQ(smslength::FittingPrefix(wide), 1004);
}

TEST(SmsLength, CountersBeyondFifteenPartsRaiseTheOverLimitFlag) {
  BOOL over = 0;
  EXPECT_EQ(smslength::CounterText(true, 2296, Page(), over), Counter("153/153 (15/15)"));
  EXPECT_EQ(over, TRUE);
  EXPECT_EQ(smslength::CounterText(false, 1006, Page(), over), Counter("67/67 (15/15)"));
  EXPECT_EQ(over, TRUE);
  smslength::CounterText(true, 161, Page(), over);
  EXPECT_EQ(over, FALSE);
}

class BoardTest : public dlgtest::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(board.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &owner, 5037));
  }
  CString Text() {
    CString t;
    board.GetEditor().GetWindowText(t);
    return t;
  }
  std::pair<int, int> Sel() {
    int a = 0, b = 0;
    board.GetEditor().GetSel(a, b);
    return {a, b};
  }
  CMessageBoardContainer board;
};

TEST_F(BoardTest, NewBoardIsSizedByItsBitmapAndShowsZero) {
  CRect r;
  board.GetWindowRect(&r);
  CContourBitmap bg;
  ASSERT_TRUE(bg.LoadBitmap(11109));
  EXPECT_EQ(r.Size(), bg.GetSize());
  EXPECT_EQ(board.GetCounterText(), CString(u"0/160"));
  CRect ed;
  board.GetEditor().GetWindowRect(&ed);
  board.ScreenToClient(&ed);
  EXPECT_EQ(ed, CRect(CPoint((r.Width() - 180) / 2, 20), CSize(180, 100)));
  EXPECT_FALSE(board.IsScrollBarShown());
}

TEST_F(BoardTest, SetMessageTextTurnsLineFeedsIntoBreaksAndBlankTextIntoNothing) {
  board.SetMessageText(u"a\nb");
  EXPECT_EQ(Text(), CString(u"a\r\nb"));
  EXPECT_EQ(board.m_strStoredText, CString(u"a\r\nb"));
  EXPECT_EQ(board.GetCounterText(), CString(u"3/160"));
  board.SetMessageText(u"  \n \n");
  EXPECT_EQ(Text(), CString());
  EXPECT_EQ(board.GetCounterText(), CString(u"0/160"));
}

TEST_F(BoardTest, OverflowingTextIsCutBackWithTheCaretAtTheEnd) {
  // However it comes in: a paste past the editor's guard, a text set.
  board.GetEditor().SetWindowText(Rep(u"a", 3000));
  EXPECT_EQ(Text().GetLength(), 2295);
  EXPECT_EQ(Sel(), std::make_pair(2295, 2295));
  EXPECT_EQ(board.GetCounterText(), Counter("153/153 (15/15)"));
  EXPECT_EQ(board.GetLimit(), 2295u);

  board.SetMessageText(DoublesOnEveryBoundary(15) + Rep(u"a", 15));
  EXPECT_EQ(Text().GetLength(), 15 * 151 + 1) << "the facade would refuse a 16th part";
  EXPECT_EQ(CSmsCodec::CalPageCount(Text()), 15);

  board.SetMessageText(Rep(u"\x0416", 1100));
  EXPECT_EQ(Text().GetLength(), 1005);
  EXPECT_EQ(board.GetLimit(), 1005u);
  EXPECT_FALSE(board.IsGsm());
  EXPECT_EQ(board.GetCounterText(), Counter("67/67 (15/15)"));
}

TEST_F(BoardTest, SymbolsAreInsertedAtTheCaretAndCutToTheRoomLeft) {
  board.SetMessageText(u"hello");
  board.GetEditor().SetFocus();
  board.GetEditor().SetSel(2, 2);
  board.SendMessage(WM_ADD_SYMBOL, (WPARAM)u"&&", 0);
  EXPECT_EQ(Text(), CString(u"he&llo"));
  EXPECT_EQ(Sel(), std::make_pair(3, 3));
  board.SendMessage(WM_ADD_SYMBOL, (WPARAM)u":-)", 0);
  EXPECT_EQ(Text(), CString(u"he&:-)llo"));
  board.SendMessage(WM_ADD_SYMBOL, 0, 0);
  EXPECT_EQ(Text(), CString(u"he&:-)llo"));

  board.SetMessageText(Rep(u"a", 2293));
  board.GetEditor().SetSel(0, 0);
  board.InsertTextAtCaret(u":-))");
  EXPECT_EQ(Text().Left(3), CString(u":-a")) << "two septets of room: the piece is cut";
  EXPECT_EQ(Text().GetLength(), 2295);
  board.InsertTextAtCaret(u"x");
  EXPECT_EQ(Text().GetLength(), 2295) << "at the limit nothing is inserted";
}

TEST_F(BoardTest, ScrollBarFromSixLinesAndDoubleClicksAreSwallowed) {
  board.SetMessageText(u"1\n2\n3\n4\n5");
  EXPECT_FALSE(board.IsScrollBarShown());
  board.SetMessageText(u"1\n2\n3\n4\n5\n6");
  EXPECT_TRUE(board.IsScrollBarShown());
  board.SetMessageText(u"1");
  EXPECT_FALSE(board.IsScrollBarShown());

  MSG dbl{board.GetEditor().GetSafeHwnd(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5), 0, {}};
  EXPECT_TRUE(board.PreTranslateMessage(&dbl));
  MSG key{board.GetEditor().GetSafeHwnd(), WM_KEYDOWN, 'A', 0, 0, {}};
  EXPECT_FALSE(board.PreTranslateMessage(&key));
}

TEST_F(BoardTest, FocusMessagePutsTheCaretAfterTheLastCharacter) {
  board.SetMessageText(u"abc\ndef");
  board.GetEditor().SetSel(0, 0);
  board.SendMessage(WM_MESSAGE_BOARD_SET_FOCUS, 0, 0);
  EXPECT_EQ(::GetFocus(), board.GetEditor().GetSafeHwnd());
  EXPECT_EQ(Sel(), std::make_pair(8, 8));
}

}  // namespace
