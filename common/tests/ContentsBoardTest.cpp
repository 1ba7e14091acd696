/*
 * Drives a CContentsBoard edit control inside a real parent window and checks its length cap, the
 * messages it passes to that parent, and its focus and link handling. The Board fixture creates
 * the Host window first and the board as its child; the board's notifications then arrive in
 * Host::WindowProc, which records them in order for the tests to compare. Input reaches the board
 * by direct SendMessage, through PreTranslateMessage, or as injected keystrokes pumped by the real
 * message loop, depending on the path under test. Clipboard, focus and key state are shared by the
 * whole desktop, so each test sets what it needs just before using it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "controls/ContentsBoard.h"
#include "tav/user.h"

namespace {

class Host : public CWnd {
 public:
  BOOL Make() {
    return CreateEx(0, AfxRegisterWndClass(0), u"host", WS_POPUP | WS_VISIBLE, 50, 50, 400, 300, nullptr, nullptr);
  }
  std::vector<UINT> got;
  // What the board held when the recount notice came in, which tells whether the notice was sent
  // before or after the text changed.
  CString textAtRecount;
  // Null until the fixture has created the board, so a recount arriving earlier is recorded
  // without reading a window that does not exist yet.
  CWnd* board = nullptr;
  LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
    // The range check relies on the numeric order of the message constants: a new notification
    // outside it would go unrecorded.
    if (msg >= WM_CONTENTS_BOARD_CONTEXT_MENU && msg <= WM_CONTENTS_BOARD_LBUTTON_UP) got.push_back(msg);
    if (msg == WM_CONTENTS_BOARD_RECOUNT) {
      got.push_back(msg);
      if (board) board->GetWindowText(textAtRecount);
    }
    return CWnd::WindowProc(msg, w, l);
  }
};

// CF_UNICODETEXT must end in a NUL, hence the extra character in the size. The block has to be
// movable global memory, and once SetClipboardData succeeds the system owns it, so it is not freed
// here.
void SetClipboard(const CString& text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  size_t bytes = (size_t)(text.GetLength() + 1) * sizeof(WCHAR);
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, bytes);
  memcpy(GlobalLock(g), text.GetString(), bytes);
  GlobalUnlock(g);
  SetClipboardData(CF_UNICODETEXT, g);
  CloseClipboard();
}

class Board : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.Make());
    // The host must already exist to be the parent. Destroying it in TearDown destroys this child
    // window as well.
    ASSERT_TRUE(board.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 300, 200), &host, 5));
    host.board = &board;
    board.SetFocus();
  }
  void TearDown() override { host.DestroyWindow(); }
  // A key as the message loop delivers it: through PreTranslateMessage.
  void Key(UINT vk, WCHAR ch = 0) {
    MSG m{board.GetSafeHwnd(), WM_KEYDOWN, vk, 0, 0, {}};
    // The result is ignored and WM_KEYDOWN is sent in any case. No TranslateMessage runs here, so
    // the character has to be sent by hand; a ch of 0 stands for a key that produces none.
    board.PreTranslateMessage(&m);
    board.SendMessage(WM_KEYDOWN, vk, 0);
    if (ch) board.SendMessage(WM_CHAR, ch, 0);
  }
  CString Text() {
    CString t;
    board.GetWindowText(t);
    return t;
  }
  Host host;
  CContentsBoard board;
};

// 2292 letters and three line breaks make 2298 UTF-16 units, but a break counts as one character,
// which gives a counted length of 2295. The insert positions are far enough apart that no CR LF
// pair is split.
CString FullText() {
  CString t;
  for (int i = 0; i < 2292; ++i) t += (WCHAR)(u'a' + i % 26);
  t.Insert(10, u"\r\n");
  t.Insert(20, u"\r\n");
  t.Insert(30, u"\r\n");
  return t;
}

// No SetMaxLength call is made, so this runs against the board's default cap.
TEST_F(Board, FullBoardTakesNoLetterButBackspaceAndReplacement) {
  board.SetWindowText(FullText());
  ASSERT_EQ(Text().GetLength(), 2298);
  EXPECT_EQ(CContentsBoard::CountedLength(Text()), 2295);
  board.SetSel(2298, 2298);
  Key('X', u'X');
  EXPECT_EQ(Text().GetLength(), 2298);
  Key(VK_BACK, u'\b');
  EXPECT_EQ(Text().GetLength(), 2297);
  Key('X', u'X');  // one below the cap again
  EXPECT_EQ(Text().GetLength(), 2298);
  // Two selected letters give way to one, 2298 - 2 + 1 = 2297: typing over a selection must work
  // on a full board because it frees room first.
  board.SetSel(0, 2);
  Key('Q', u'Q');
  EXPECT_EQ(Text().Left(1), CString(u"Q"));
  EXPECT_EQ(Text().GetLength(), 2297);
}

TEST_F(Board, PasteStopsAtTheCapAndIsAnnouncedFirst) {
  board.SetMaxLength(10);
  board.SetWindowText(u"abcdef");
  board.SetSel(6, 6);
  SetClipboard(u"\x03b1\x03b2\r\n\x03b3\x03b4\x03b5\x03b6");
  MSG m{board.GetSafeHwnd(), WM_KEYDOWN, 'V', 0, 0, {}};
  // Ctrl is injected and pumped so that the key state says it is down when PreTranslateMessage
  // sees the V. The V itself is not dispatched, so nothing is pasted yet and the recount must
  // still find abcdef.
  tav::InjectKey(VK_CONTROL, true);
  tav::PumpPendingMessages();
  board.PreTranslateMessage(&m);
  tav::InjectKey(VK_CONTROL, false);
  tav::PumpPendingMessages();
  ASSERT_FALSE(host.got.empty());
  EXPECT_EQ(host.got.back(), (UINT)WM_CONTENTS_BOARD_RECOUNT);
  EXPECT_EQ(host.textAtRecount, CString(u"abcdef"));
  board.SendMessage(WM_PASTE, 0, 0);
  // Four more counted characters fit: two Greek letters, the line break, one more.
  EXPECT_EQ(Text(), CString(u"abcdef\x03b1\x03b2\r\n\x03b3"));
  // The board is now full, so neither a second paste nor a character from the input method may add
  // anything.
  board.SendMessage(WM_PASTE, 0, 0);
  EXPECT_EQ(CContentsBoard::CountedLength(Text()), 10);
  board.SendMessage(0x0286 /* WM_IME_CHAR */, u'z', 0);
  EXPECT_EQ(CContentsBoard::CountedLength(Text()), 10);
}

// Ctrl+V from the keyboard, through the program's loop, keeps the cap as well.
TEST_F(Board, KeyboardPasteKeepsTheCap) {
  board.SetMaxLength(10);
  board.SetWindowText(u"abcdef");
  board.SetSel(6, 6);
  SetClipboard(u"0123456789");
  tav::InjectKey(VK_CONTROL, true);
  tav::InjectKeyStroke('V');
  tav::InjectKey(VK_CONTROL, false);
  // Peeking without removing leaves each message for AfxPumpMessage, which sends it through
  // PreTranslateMessage as in the running program. The loop ends once the queue is empty.
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE)) AfxPumpMessage();
  EXPECT_EQ(Text(), CString(u"abcdef0123"));
}

TEST_F(Board, MouseAndKeysGoToTheParent) {
  board.SetWindowText(u"hello world");
  board.SetSel(0, 0);
  board.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(40, 5));
  int s = -1, e = -1;
  board.GetSel(s, e);
  EXPECT_EQ(s, e) << "a drag selects nothing";
  board.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
  board.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  board.SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5));
  board.SendMessage(WM_CONTEXTMENU, (WPARAM)board.GetSafeHwnd(), MAKELPARAM(60, 60));
  // Comparing the whole list checks the order and also that no other recorded message slipped in
  // between.
  EXPECT_EQ(host.got, (std::vector<UINT>{WM_CONTENTS_BOARD_START_DRAG, WM_CONTENTS_BOARD_DBLCLK,
                                         WM_CONTENTS_BOARD_LBUTTON_UP, WM_CONTENTS_BOARD_RBUTTON_DOWN,
                                         WM_CONTENTS_BOARD_CONTEXT_MENU}));
  board.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  board.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(Text(), CString(u"hello world"));
  // The link prefix is matched without regard to case and only at the very start of the word, so a
  // leading blank is enough to fail.
  EXPECT_EQ(board.IsWordHyper(u"HTTP://x"), 1);
  EXPECT_EQ(board.IsWordHyper(u"mailto:a@b"), 1);
  EXPECT_EQ(board.IsWordHyper(u" http://x"), 0);
  EXPECT_EQ(board.IsWordHyper(u""), 0);
}

TEST_F(Board, DragSelectsWhenDisabledAndFocusIsReportedWhenAsked) {
  board.SetWindowText(u"hello world");
  board.DisableDragAndDrop();
  // With dragging off, the edit control selects by itself, and for that it needs the button press
  // before the move.
  board.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 5));
  board.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 5));
  board.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(60, 5));
  int s = -1, e = -1;
  board.GetSel(s, e);
  EXPECT_LT(s, e) << "without dragging the move selects text";
  EXPECT_EQ(std::count(host.got.begin(), host.got.end(), (UINT)WM_CONTENTS_BOARD_START_DRAG), 0);

  // Focus has to leave the board first, because setting it to the window that already has it sends
  // no WM_SETFOCUS.
  host.SetFocus();
  board.SetFocus();
  EXPECT_EQ(std::count(host.got.begin(), host.got.end(), (UINT)WM_CONTENTS_BOARD_FOCUSED), 0);
  board.SetFocusToParent();
  host.SetFocus();
  board.SetFocus();
  EXPECT_EQ(std::count(host.got.begin(), host.got.end(), (UINT)WM_CONTENTS_BOARD_FOCUSED), 1);
}

// Near the cap a changed composition string is refused and the edit's own
// limit closes at the current length; below it compositions pass.
TEST_F(Board, CompositionNearTheCapIsRefused) {
  board.SetMaxLength(6);
  board.SetWindowText(u"abcd");
  EXPECT_NE(board.SendMessage(WM_IME_COMPOSITION, 0, 8), -1);
  board.SetWindowText(u"ab\r\ncde");  // five counted: one below the cap
  EXPECT_EQ(board.SendMessage(WM_IME_COMPOSITION, 0, 8), -1);
  // The edit's limit is in UTF-16 units with CR and LF counted apart: a, b, CR, LF, c, d, e are
  // seven, so no further unit fits.
  EXPECT_EQ(board.GetLimitText(), 7u);
  EXPECT_NE(board.SendMessage(WM_IME_COMPOSITION, 0, 0x800), -1) << "other composition messages pass";
}

}  // namespace
