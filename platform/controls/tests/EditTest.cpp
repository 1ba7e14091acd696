/*
 * Drives edit controls through window messages and injected keys and clicks, then checks their
 * text, selection, clipboard traffic and the notifications their parent receives. Each test hosts
 * its windows in its own Parent, whose recorded codes are cleared before a step so that the next
 * check sees that step alone. Two helpers put text on the system clipboard and read it back. As
 * the clipboard and the focus are shared beyond one window, tests set both before relying on them.
 * Clipboard handles, the system caret and input contexts are tested directly too.
 */
#include <gtest/gtest.h>

#include "support/ControlTest.h"

using namespace ctltest;

namespace {

// Passes two DWORDs for the edit to fill, as the packed return value of EM_GETSEL has only 16 bits
// for each end.
std::pair<DWORD, DWORD> Sel(HWND e) {
  DWORD a = 0, b = 0;
  SendMessageW(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  return {a, b};
}

// Replaces the clipboard's contents with s. ASSERT_TRUE needs a void function and returns from
// this helper only, so the calling test runs on after a failure here.
void SetClipboardText(const std::u16string& s) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // One extra unit holds the terminator, and each WCHAR takes two bytes: "before" needs (6 + 1) *
  // 2 = 14.
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, (s.size() + 1) * 2);
  auto* p = static_cast<WCHAR*>(GlobalLock(g));
  std::copy(s.begin(), s.end(), p);
  p[s.size()] = 0;
  GlobalUnlock(g);
  // On success the clipboard takes over the block, so it must not be freed here.
  SetClipboardData(CF_UNICODETEXT, g);
  CloseClipboard();
}

// Returns a marker when the clipboard can't be opened, so that failure differs from a clipboard
// without text, which gives an empty string.
std::u16string ClipboardText() {
  if (!OpenClipboard(nullptr)) return u"<closed>";
  std::u16string s;
  // The comma keeps the unlock under the same condition as the copy. The text is copied before the
  // unlock because the handle belongs to the clipboard.
  if (HGLOBAL g = GetClipboardData(CF_UNICODETEXT)) s = static_cast<const WCHAR*>(GlobalLock(g)), GlobalUnlock(g);
  CloseClipboard();
  return s;
}

}  // namespace

TEST(Edit, TypingNotifiesUpdateThenChangeAndHonoursTheLimit) {
  Parent p;
  HWND e = p.Add(WC_EDIT, u"", ES_AUTOHSCROLL | WS_BORDER, 10, 10, 120, 22, 5);
  SetFocus(e);
  Pump();
  EXPECT_EQ(p.Codes(WM_COMMAND), std::vector<UINT>{EN_SETFOCUS});
  p.Clear();
  SendMessageW(e, EM_LIMITTEXT, 5, 0);
  Type(u"ab");
  // Each typed character gives its own pair, with the update before the change.
  EXPECT_EQ(p.Codes(WM_COMMAND), (std::vector<UINT>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}));
  // Any Unicode text, beyond the BMP too.
  Type(u"\u00e9\U0001F600");
  // The limit counts UTF-16 units: "ab" is 2, the accented letter 1 and the emoji a surrogate pair
  // of 2, which fills the 5 exactly.
  EXPECT_EQ(Text(e), u"ab\u00e9\U0001F600");
  p.Clear();
  Type(u"z");
  // With the text full, a refused character reports EN_MAXTEXT and neither an update nor a change.
  EXPECT_EQ(p.Codes(WM_COMMAND), std::vector<UINT>{EN_MAXTEXT});
  EXPECT_EQ(SendMessageW(e, EM_GETLIMITTEXT, 0, 0), 5);
  SetFocus(p.hwnd());
  Pump();
  EXPECT_EQ(p.Codes(WM_COMMAND).back(), (UINT)EN_KILLFOCUS);
}

TEST(Edit, SelectionReplaceAndUndo) {
  Parent p;
  HWND e = p.Add(WC_EDIT, u"hello world", ES_AUTOHSCROLL, 10, 10, 200, 22, 5);
  SendMessageW(e, EM_SETSEL, 6, 11);
  EXPECT_EQ(Sel(e), std::make_pair(DWORD(6), DWORD(11)));
  // Null pointers are allowed: the result still packs the start in the low word and the end in the
  // high word.
  EXPECT_EQ(SendMessageW(e, EM_GETSEL, 0, 0), MAKELRESULT(6, 11));
  p.Clear();
  // TRUE makes the replacement undoable, which the undo steps below depend on.
  SendMessageW(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"there"));
  EXPECT_EQ(Text(e), u"hello there");
  // The caret ends up after the inserted text: 6 kept characters plus 5 new ones is 11.
  EXPECT_EQ(Sel(e), std::make_pair(DWORD(11), DWORD(11)));
  EXPECT_EQ(p.Codes(WM_COMMAND), (std::vector<UINT>{EN_UPDATE, EN_CHANGE}));
  EXPECT_TRUE(SendMessageW(e, EM_CANUNDO, 0, 0));
  SendMessageW(e, EM_UNDO, 0, 0);
  EXPECT_EQ(Text(e), u"hello world");
  SendMessageW(e, EM_UNDO, 0, 0);
  EXPECT_EQ(Text(e), u"hello there") << "undo of an undo redoes";
  // Reversed and out-of-range selections.
  SendMessageW(e, EM_SETSEL, 5, 2);
  // The ends come back in ascending order, whichever was given first.
  EXPECT_EQ(Sel(e), std::make_pair(DWORD(2), DWORD(5)));
  SendMessageW(e, EM_SETSEL, 0, -1);
  EXPECT_EQ(Sel(e), std::make_pair(DWORD(0), DWORD(11)));
  // A start of -1 drops the selection. Only the equality of both ends is checked, not where the
  // caret lands.
  SendMessageW(e, EM_SETSEL, static_cast<WPARAM>(-1), 0);
  EXPECT_EQ(Sel(e).first, Sel(e).second);
  // WM_SETTEXT also notifies, and empties the undo.
  p.Clear();
  SetWindowTextW(e, u"new");
  EXPECT_EQ(p.Codes(WM_COMMAND), (std::vector<UINT>{EN_UPDATE, EN_CHANGE}));
  EXPECT_FALSE(SendMessageW(e, EM_CANUNDO, 0, 0));
  EXPECT_FALSE(SendMessageW(e, EM_GETMODIFY, 0, 0));
}

TEST(Edit, KeyboardEditing) {
  Parent p;
  HWND e = p.Add(WC_EDIT, u"", ES_AUTOHSCROLL, 10, 10, 200, 22, 5);
  SetFocus(e);
  Type(u"one two");
  KeyWith(VK_CONTROL, VK_LEFT);
  // From the end at 7, the caret goes back to the start of "two", index 4.
  EXPECT_EQ(Sel(e).first, 4u);
  KeyWith(VK_SHIFT, VK_END);
  // Shift keeps 4 as the anchor while End moves the other end to 7, so the next typed character
  // replaces "two".
  EXPECT_EQ(Sel(e), std::make_pair(DWORD(4), DWORD(7)));
  Type(u"X");
  EXPECT_EQ(Text(e), u"one X");
  Key(VK_HOME);
  Key(VK_DELETE);
  EXPECT_EQ(Text(e), u"ne X");
  Key(VK_END);
  // Backspace is sent as a character, whereas Delete above is a key.
  Type(u"\b");
  EXPECT_EQ(Text(e), u"ne ");
  EXPECT_TRUE(SendMessageW(e, EM_GETMODIFY, 0, 0));
}

TEST(Edit, ReadOnlyNumberAndPassword) {
  Parent p;
  HWND ro = p.Add(WC_EDIT, u"fixed", ES_READONLY, 10, 10, 100, 22, 1);
  SetFocus(ro);
  Type(u"x");
  EXPECT_EQ(Text(ro), u"fixed");
  // Lifting the read-only state must also clear the style bit, which callers can read.
  SendMessageW(ro, EM_SETREADONLY, FALSE, 0);
  EXPECT_FALSE(GetWindowLongW(ro, GWL_STYLE) & ES_READONLY);
  HWND num = p.Add(WC_EDIT, u"", ES_NUMBER, 10, 40, 100, 22, 2);
  SetFocus(num);
  Type(u"1a2-3");
  // The filter works per character: the letter and the dash are dropped while the digits around
  // them stay.
  EXPECT_EQ(Text(num), u"123");
  HWND pw = p.Add(WC_EDIT, u"secret", ES_PASSWORD, 10, 70, 100, 22, 3);
  EXPECT_EQ(SendMessageW(pw, EM_GETPASSWORDCHAR, 0, 0), u'*');
  // Known text goes in first, so a refused copy shows as that text left untouched.
  SetClipboardText(u"before");
  SendMessageW(pw, EM_SETSEL, 0, -1);
  SendMessageW(pw, WM_COPY, 0, 0);
  EXPECT_EQ(ClipboardText(), u"before") << "a password never reaches the clipboard";
}

TEST(Edit, ClipboardCutCopyPaste) {
  Parent p;
  HWND e = p.Add(WC_EDIT, u"abcdef", ES_AUTOHSCROLL, 10, 10, 200, 22, 5);
  SetFocus(e);
  SendMessageW(e, EM_SETSEL, 1, 3);
  Type(u"\x03");  // Ctrl+C
  EXPECT_EQ(ClipboardText(), u"bc");
  // Copying left the range 1 to 3 selected, so the cut removes the same "bc".
  SendMessageW(e, WM_CUT, 0, 0);
  EXPECT_EQ(Text(e), u"adef");
  // The caret goes to the end of "adef", so the paste appends.
  SendMessageW(e, EM_SETSEL, 4, 4);
  p.Clear();
  Type(u"\x16");  // Ctrl+V
  EXPECT_EQ(Text(e), u"adefbc");
  EXPECT_EQ(p.Codes(WM_COMMAND), (std::vector<UINT>{EN_UPDATE, EN_CHANGE}));
  // A single-line edit pastes the first line only.
  SetClipboardText(u"x1\r\nx2");
  // The caret stands after the last paste, at 6. "x1" goes in there, and the line break and what
  // follows it are dropped.
  SendMessageW(e, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(e), u"adefbcx1");
}

// Keyboard clipboard commands reach a subclassed edit as clipboard messages,
// so a filter on WM_PASTE or WM_CUT also covers the keys.
namespace {
// The procedure that Recording replaced. It must be set before Recording forwards a message, and
// it is put back when the test ends.
WNDPROC g_editProc = nullptr;
std::vector<UINT> g_clipboardMsgs;
// Notes clipboard messages in order of arrival, before refusing a paste, so refused pastes are
// counted too. The rest goes on to the saved procedure.
LRESULT CALLBACK Recording(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_COPY || m == WM_CUT || m == WM_PASTE) g_clipboardMsgs.push_back(m);
  if (m == WM_PASTE) return 0;  // refused, as a filtering edit would
  return CallWindowProcW(g_editProc, h, m, w, l);
}
}  // namespace

TEST(Edit, ClipboardKeysSendClipboardMessages) {
  Parent p;
  HWND e = p.Add(WC_EDIT, u"abcdef", ES_AUTOHSCROLL, 10, 10, 200, 22, 5);
  g_editProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(e, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Recording)));
  g_clipboardMsgs.clear();
  SetFocus(e);
  SetClipboardText(u"zz");
  SendMessageW(e, EM_SETSEL, 0, 2);
  Type(u"\x03");        // Ctrl+C
  KeyWith(VK_CONTROL, VK_INSERT);
  Type(u"\x16");        // Ctrl+V
  KeyWith(VK_SHIFT, VK_INSERT);
  // The copies left "ab" on the clipboard and "ab" selected. Two accepted pastes would give
  // "ababcdef": the first replaces like with like, the second inserts.
  EXPECT_EQ(Text(e), u"abcdef") << "both pastes were refused by the subclass";
  // The refused pastes left the range 0 to 2 selected, so this cuts "ab".
  Type(u"\x18");        // Ctrl+X
  EXPECT_EQ(Text(e), u"cdef");
  SendMessageW(e, EM_SETSEL, 0, 1);
  KeyWith(VK_SHIFT, VK_DELETE);
  EXPECT_EQ(Text(e), u"def");
  EXPECT_EQ(ClipboardText(), u"c");
  // One message for each of the six key commands, in the order typed: both key forms of copy,
  // paste and cut.
  EXPECT_EQ(g_clipboardMsgs, (std::vector<UINT>{WM_COPY, WM_COPY, WM_PASTE, WM_PASTE, WM_CUT, WM_CUT}));
  SetWindowLongPtrW(e, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_editProc));
}

TEST(Edit, MultiLineWrapsAtWordsOrAtTheWordBreakProc) {
  Parent p;
  // At 60 pixels wide, the text below can't fit on one line.
  HWND e = p.Add(WC_EDIT, u"", ES_MULTILINE | ES_AUTOVSCROLL, 10, 10, 60, 200, 5);
  SetWindowTextW(e, u"aaaa bbbb cccc dddd");
  int lines = static_cast<int>(SendMessageW(e, EM_GETLINECOUNT, 0, 0));
  EXPECT_GT(lines, 1);
  // Gives the index of the second line's first character. The space before it therefore belongs to
  // the line above.
  int second = static_cast<int>(SendMessageW(e, EM_LINEINDEX, 1, 0));
  EXPECT_EQ(u"aaaa bbbb cccc dddd"[second - 1], u' ') << "lines break after a space";
  // Every character a delimiter: lines wrap at any character.
  static auto always = [](LPWSTR, int, int, int) { return 1; };
  // The unary plus turns the captureless lambda into a plain function pointer, which the cast
  // needs.
  SendMessageW(e, EM_SETWORDBREAKPROC, 0, reinterpret_cast<LPARAM>(+always));
  SetWindowTextW(e, u"abcdefghijklmnopqrstuvwxyz");
  EXPECT_GT(SendMessageW(e, EM_GETLINECOUNT, 0, 0), 1);
  // Hard breaks.
  SendMessageW(e, EM_SETWORDBREAKPROC, 0, 0);
  SetWindowTextW(e, u"a\r\nb\r\nc");
  EXPECT_EQ(SendMessageW(e, EM_GETLINECOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageW(e, EM_LINEINDEX, 2, 0), 6);
  EXPECT_EQ(SendMessageW(e, EM_LINEFROMCHAR, 4, 0), 1);
  EXPECT_EQ(SendMessageW(e, EM_LINELENGTH, 3, 0), 1);
  // Enter in a multi-line edit is a line break.
  SetFocus(e);
  SendMessageW(e, EM_SETSEL, 1, 1);
  SendMessageW(e, WM_CHAR, VK_RETURN, 0);
  // The caret stood after "a", so Enter adds a second break there and leaves an empty line.
  EXPECT_EQ(Text(e), u"a\r\n\r\nb\r\nc");
  // The formatting rectangle.
  RECT r{0, 5, 50, 25};
  SendMessageW(e, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&r));
  RECT got{};
  SendMessageW(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&got));
  EXPECT_TRUE(EqualRect(&r, &got));
}

TEST(Edit, MouseSetsCaretAndDoubleClickSelectsAWord) {
  Parent p;
  HWND e = p.Add(WC_EDIT, u"word another", ES_AUTOHSCROLL, 10, 10, 200, 22, 5);
  Click(e, 1, 5);
  EXPECT_EQ(GetFocus(), e);
  EXPECT_EQ(Sel(e), std::make_pair(DWORD(0), DWORD(0)));
  // Index 6 lies inside "another", which runs from 5 to 12, so the double click must widen to both
  // ends of the word.
  LRESULT pos = SendMessageW(e, EM_POSFROMCHAR, 6, 0);
  DoubleClick(e, LOWORD(pos), 5);
  EXPECT_EQ(Sel(e), std::make_pair(DWORD(5), DWORD(12)));
  EXPECT_EQ(LOWORD(SendMessageW(e, EM_CHARFROMPOS, 0, pos)), 6);
}

TEST(Clipboard, TextFormatsConvertAndOwnership) {
  Parent p;
  ASSERT_TRUE(OpenClipboard(p.hwnd()));
  ASSERT_TRUE(EmptyClipboard());
  // Three letters, a two-byte UTF-8 sequence and the terminator make 6 bytes.
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, 6);
  memcpy(GlobalLock(g), "caf\xC3\xA9", 6);
  GlobalUnlock(g);
  EXPECT_EQ(SetClipboardData(CF_TEXT, g), g);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  // Only CF_TEXT was stored, so the clipboard derives this format from it, reading the bytes as
  // UTF-8.
  HGLOBAL w = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(GlobalLock(w))), u"caf\u00e9");
  GlobalUnlock(w);
  // The owner is the window that had the clipboard open when it was emptied.
  EXPECT_EQ(GetClipboardOwner(), p.hwnd());
  EXPECT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard());
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr) << "only while open";
  // The block is still valid after closing, since the clipboard holds it now.
  EXPECT_GE(GlobalSize(g), 6u);
  EXPECT_EQ(GlobalFree(GlobalAlloc(GPTR, 0)), nullptr);
}

TEST(Edit, TheSystemCaretFollowsTheFocusedEditsCaret) {
  Parent p;
  HWND e = p.Add(WC_EDIT, u"abc\r\ndef", ES_MULTILINE | ES_AUTOVSCROLL | WS_BORDER, 10, 10, 160, 80, 5);
  POINT at{};
  EXPECT_FALSE(GetCaretPos(&at)) << "no caret before the edit has the focus";
  SetFocus(e);
  Pump();
  // Covers the text's start, the inside of a line, the start of the second line (5, after the two
  // break characters) and the end of the text.
  for (int pos : {0, 2, 5, 8}) {
    SendMessageW(e, EM_SETSEL, pos, pos);
    ASSERT_TRUE(GetCaretPos(&at));
    const LRESULT expected = SendMessageW(e, EM_POSFROMCHAR, pos, 0);
    // Coordinates are packed as 16-bit words and may be negative, so they are sign-extended before
    // comparing.
    EXPECT_EQ(at.x, (short)LOWORD(expected)) << pos;
    EXPECT_EQ(at.y, (short)HIWORD(expected)) << pos;
    // The caret's place maps back to the same character.
    EXPECT_EQ(LOWORD(SendMessageW(e, EM_CHARFROMPOS, 0, MAKELPARAM(at.x, at.y))), pos) << pos;
  }
  SetFocus(p.hwnd());
  Pump();
  EXPECT_FALSE(GetCaretPos(&at)) << "the caret goes with the focus";
}

TEST(InputContext, ModesAreKeptPerWindowAndTheFontsCharsetIsReported) {
  Parent p;
  HWND a = p.Add(WC_EDIT, u"", 0, 10, 10, 60, 20, 5);
  HWND b = p.Add(WC_EDIT, u"", 0, 10, 40, 60, 20, 6);
  HIMC ca = ImmGetContext(a);
  ASSERT_NE(ca, nullptr);
  // Starting at 99 shows that the call really writes the zeros.
  DWORD conv = 99, sent = 99;
  ASSERT_TRUE(ImmGetConversionStatus(ca, &conv, &sent));
  EXPECT_EQ(conv, 0u);
  EXPECT_EQ(sent, 0u);
  ASSERT_TRUE(ImmSetConversionStatus(ca, IME_CMODE_NATIVE, IME_SMODE_PLAURALCLAUSE));
  // The context is released and fetched again to show that the modes outlive a single use of it.
  ASSERT_TRUE(ImmReleaseContext(a, ca));
  ca = ImmGetContext(a);
  ASSERT_TRUE(ImmGetConversionStatus(ca, &conv, &sent));
  EXPECT_EQ(conv, (DWORD)IME_CMODE_NATIVE);
  EXPECT_EQ(sent, (DWORD)IME_SMODE_PLAURALCLAUSE);
  HIMC cb = ImmGetContext(b);
  ASSERT_TRUE(ImmGetConversionStatus(cb, &conv, &sent));
  EXPECT_EQ(conv, 0u) << "another window keeps its own modes";
  EXPECT_EQ(ImmGetContext(nullptr), nullptr);

  HDC dc = GetDC(a);
  LOGFONTW lf{};
  lf.lfHeight = -12;
  lf.lfCharSet = HANGUL_CHARSET;
  HFONT f = CreateFontIndirectW(&lf);
  HGDIOBJ old = SelectObject(dc, f);
  FONTSIGNATURE sig;
  EXPECT_EQ(GetTextCharsetInfo(dc, &sig, 0), HANGUL_CHARSET);
  // The font must leave the device context before it can be deleted.
  SelectObject(dc, old);
  DeleteObject(f);
  ReleaseDC(a, dc);
  EXPECT_EQ(GetTextCharsetInfo(nullptr, nullptr, 0), DEFAULT_CHARSET);
}
