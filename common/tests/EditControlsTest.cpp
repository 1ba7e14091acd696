/*
 * Drives the edit controls with injected keys and clipboard data, then checks the text, focus and
 * notifications that result. The helpers queue input through tav and pump it until the queue is
 * empty, so a check can follow straight after a call. The Edits fixture selects English, opens a
 * host window that records how in-place edits ended, and collects message-box texts through a
 * hook. Derived fixtures put a list, a tree or a single field under that host. Their Open
 * functions give an in-place editor its text before Create, and keys go to whichever window then
 * has the focus.
 */
#include <gtest/gtest.h>

#include "controls/EditItem.h"
#include "controls/EditItemForTree.h"
#include "controls/MessageEdit.h"
#include "controls/MyEdit.h"
#include "controls/PBEditControl.h"
#include "support/TestLanguage.h"
#include "tav/user.h"

#include <string>

namespace {

// What the list's or tree's parent was told when an in-place edit ended.
struct EndNote {
  UINT code = 0;
  WPARAM id = 0;
  HWND from = nullptr;
  UINT_PTR idFrom = 0;
  UINT mask = 0;
  // -1 is no valid row or column, so a note from a tree keeps these defaults and cannot be taken
  // for one about row 0.
  int item = -1, subItem = -1;
  HTREEITEM treeItem = nullptr;
  // Kept apart from the text, because a cancelled edit (null pointer) and an edit ended with an
  // empty string both leave text empty.
  bool nullText = false;
  CString text;
  int length = -1;
};

class Host : public CWnd {
 public:
  BOOL Make() {
    return CreateEx(0, AfxRegisterWndClass(0), u"host", WS_POPUP | WS_VISIBLE, 50, 50, 400, 300, nullptr, nullptr);
  }
  std::vector<EndNote> notes;
  // The notification structure belongs to the sender and may be gone after the call, so the fields
  // and the text are copied here. Other notification codes pass unrecorded, which keeps
  // notes.size() equal to the number of edits ended.
  LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
    if (msg == WM_NOTIFY) {
      auto* hdr = reinterpret_cast<NMHDR*>(l);
      EndNote n;
      n.code = hdr->code;
      n.id = w;
      n.from = hdr->hwndFrom;
      n.idFrom = hdr->idFrom;
      if (hdr->code == LVN_ENDLABELEDITW) {
        auto* info = reinterpret_cast<NMLVDISPINFOW*>(l);
        n.mask = info->item.mask;
        n.item = info->item.iItem;
        n.subItem = info->item.iSubItem;
        n.nullText = info->item.pszText == nullptr;
        if (info->item.pszText) n.text = info->item.pszText;
        n.length = info->item.cchTextMax;
        notes.push_back(n);
      } else if (hdr->code == TVN_ENDLABELEDITW) {
        auto* info = reinterpret_cast<NMTVDISPINFOW*>(l);
        n.mask = info->item.mask;
        n.treeItem = info->item.hItem;
        n.nullText = info->item.pszText == nullptr;
        if (info->item.pszText) n.text = info->item.pszText;
        n.length = info->item.cchTextMax;
        notes.push_back(n);
      }
    }
    return CWnd::WindowProc(msg, w, l);
  }
};

// Delivers queued input the way the program's loop does: PreTranslateMessage first.
void Pump() {
  // PM_NOREMOVE leaves the message for AfxPumpMessage to fetch and dispatch. Peeking first
  // matters, as AfxPumpMessage would wait for input on an empty queue.
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE)) AfxPumpMessage();
}

void Type(const std::u16string& text) {
  tav::InjectText(text.c_str());
  Pump();
}

void Stroke(UINT vk) {
  tav::InjectKeyStroke(vk);
  Pump();
}

// Control goes down before the stroke and up after it, all queued in that order before a single
// Pump. Without the release, later strokes would count as Ctrl combinations.
void WithCtrl(UINT vk) {
  tav::InjectKey(VK_CONTROL, true);
  tav::InjectKeyStroke(vk);
  tav::InjectKey(VK_CONTROL, false);
  Pump();
}

void WithShift(UINT vk) {
  tav::InjectKey(VK_SHIFT, true);
  tav::InjectKeyStroke(vk);
  tav::InjectKey(VK_SHIFT, false);
  Pump();
}

// SetClipboardData wants movable memory and takes over the handle, so the caller does not free the
// block.
HGLOBAL Block(const void* bytes, size_t size) {
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, size);
  memcpy(GlobalLock(g), bytes, size);
  GlobalUnlock(g);
  return g;
}

// The clipboard as a Windows program in an 8-bit code page leaves it: the
// Unicode text, and an 8-bit form where characters outside the page are '?'.
void SetClipboard(const CString& text, const char* eightBit = nullptr) {
  // A failed ASSERT returns from this helper alone; the calling test goes on with the old
  // clipboard.
  ASSERT_TRUE(OpenClipboard(nullptr));
  // Emptying drops the formats of an earlier call, so a text set without an 8-bit form is not
  // paired with a stale CF_TEXT.
  EmptyClipboard();
  // The size counts the terminating null: a text of one character takes 2 * 2 = 4 bytes.
  SetClipboardData(CF_UNICODETEXT, Block(text.GetString(), (size_t)(text.GetLength() + 1) * sizeof(WCHAR)));
  if (eightBit) SetClipboardData(CF_TEXT, Block(eightBit, strlen(eightBit) + 1));
  CloseClipboard();
}

CString TextOf(const CWnd& w) {
  CString t;
  w.GetWindowText(t);
  return t;
}

class Edits : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tavtest::UseLanguage(LANGUAGE_ID_ENGLISH));
    ASSERT_TRUE(host.Make());
    host.SetActiveWindow();
    // The hook answers IDOK at once, so a refused paste does not stop the test at a modal box. It
    // captures this, hence TearDown removes it while the fixture is still alive.
    tav::SetMessageBoxHook([this](HWND, LPCWSTR text, LPCWSTR, UINT) {
      boxes.push_back(text);
      return IDOK;
    });
  }
  void TearDown() override {
    tav::SetMessageBoxHook(nullptr);
    // A failed Make leaves no handle to destroy. Destroying the host takes its child windows with
    // it, before the control objects held by the derived fixtures are destructed.
    if (host.m_hWnd) host.DestroyWindow();
  }
  Host host;
  std::vector<CString> boxes;
};

// ---- list-cell editor ----

class ListCell : public Edits {
 protected:
  void SetUp() override {
    Edits::SetUp();
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(10, 10, 390, 290), &host, 5030));
  }
  // Opens the editor as a list does, over row 3, column 1.
  void Open(const CString& text = u"") {
    // Row and column come back in the end note. The list holds no rows at all, so here they are
    // plain numbers that the editor has to carry.
    edit.SetItemData(3, 1, text);
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(20, 20, 200, 40), &list, 5034));
    // Create has to bring the focus with it: nothing here calls SetFocus, and typed keys reach the
    // focused window.
    ASSERT_EQ(GetFocus(), edit.GetSafeHwnd());
  }
  CListCtrl list;
  CEditItem edit;
};

TEST_F(ListCell, EnterSendsTheTextEscapeANullTextAndBothCloseTheEditor) {
  // A new editor starts in number mode, which the tests below rely on; without this call the
  // letters would be dropped.
  edit.SetNumberOnlyInEditItem(0);
  Open(u"Anna");
  EXPECT_TRUE(edit.GetStyle() & ES_AUTOHSCROLL);
  Type(u"Maria ");  // at the start: the caret opens there with nothing selected
  Stroke(VK_RETURN);
  ASSERT_EQ(host.notes.size(), 1u);
  const EndNote& n = host.notes[0];
  EXPECT_EQ(n.code, (UINT)LVN_ENDLABELEDITW);
  // Two ids are in play: WPARAM carries the list's control id, 5030, while idFrom carries the
  // editor's, 5034, although hwndFrom is the list.
  EXPECT_EQ(n.id, 5030u);
  EXPECT_EQ(n.from, list.GetSafeHwnd());
  EXPECT_EQ(n.idFrom, 5034u);
  EXPECT_EQ(n.mask, (UINT)LVIF_TEXT);
  EXPECT_EQ(n.item, 3);
  EXPECT_EQ(n.subItem, 1);
  EXPECT_FALSE(n.nullText);
  EXPECT_EQ(n.text, CString(u"Maria Anna"));
  // 5 letters, a blank and 4 letters make 10; the terminating null is not counted.
  EXPECT_EQ(n.length, 10);
  // The window is gone but the object stays usable, so Open can create it again below.
  EXPECT_EQ(edit.m_hWnd, nullptr);
  EXPECT_EQ(GetFocus(), list.GetSafeHwnd());

  Open(u"Anna");
  Type(u"x");
  Stroke(VK_ESCAPE);
  ASSERT_EQ(host.notes.size(), 2u);
  EXPECT_TRUE(host.notes[1].nullText);
  EXPECT_EQ(edit.m_hWnd, nullptr);

  // The same editor opened again after an Escape is not cancelled from the start.
  Open(u"Anna");
  // Losing the focus ends the edit as Enter does: the text is sent, here unchanged.
  list.SetFocus();
  Pump();
  ASSERT_EQ(host.notes.size(), 3u);
  EXPECT_FALSE(host.notes[2].nullText);
  EXPECT_EQ(host.notes[2].text, CString(u"Anna"));
}

// The limit of 20 leaves out a leading '+' and the hyphens, so 20 digits with 2 hyphens give 22
// characters. A read receipt lowers it to 14. Refused characters vanish without ending the input:
// "12 ab#*(3)" still gets its 3.
TEST_F(ListCell, NumberModeTypesOnlyNumberCharactersUpToTheLimit) {
  struct Case {
    const char* name;
    int readReceipt;
    std::u16string typed;
    std::u16string expected;
  } cases[] = {
      {"twenty digits", 0, u"1234567890123456789012345", u"12345678901234567890"},
      {"a leading plus is free", 0, u"+1234567890123456789012345", u"+12345678901234567890"},
      {"letters and blanks dropped", 0, u"12 ab#*(3)", u"12#*3"},
      {"each hyphen makes room", 0, u"123-456-78901234567890123", u"123-456-78901234567890"},
      {"read receipt: fourteen", 1, u"1234567890123456789", u"12345678901234"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set anew for each case, because the editor object is shared and would otherwise keep the
    // previous case's limit.
    edit.SetReadReceiveConfirm(c.readReceipt);
    Open();
    Type(c.typed);
    EXPECT_EQ(std::u16string(TextOf(edit).GetString()), c.expected);
    // The next round creates the same object again, which needs the old window gone.
    edit.DestroyWindow();
  }
}

// The caret opens at the start, so if Ctrl+A selected nothing the result would be "90171-555".
TEST_F(ListCell, CtrlAThenTypingReplacesTheWholeNumber) {
  Open(u"0171-555");
  WithCtrl('A');
  Type(u"9");
  EXPECT_EQ(TextOf(edit), CString(u"9"));
}

// A removed '-' gives its room back, however it went; the old limit would
// take a sixth digit here.
TEST_F(ListCell, PhoneBookLimitFollowsTheHyphensInTheText) {
  // Each function takes the '-' out of "12-345" by another route and must leave "12345". Keys,
  // direct calls and undo all change the text differently, so a limit adjusted for Backspace and
  // Delete alone would fail the other cases.
  struct Case {
    const char* name;
    void (*remove)(CEditItem&);
  } cases[] = {
      {"backspace", [](CEditItem& e) { e.SetSel(3, 3); Stroke(VK_BACK); }},
      {"delete key", [](CEditItem& e) { e.SetSel(2, 2); Stroke(VK_DELETE); }},
      {"cut", [](CEditItem& e) { e.SetSel(2, 3); e.Cut(); }},
      {"set text", [](CEditItem& e) { e.SetWindowText(u"12345"); }},
      {"typed over", [](CEditItem& e) {
         // Once the '-' is gone, five digits already fill the limit, so the 9 finds no place and
         // "12345" remains.
         e.SetSel(2, 3);
         Type(u"9");
         // Where the digit cannot go, the selected '-' still goes.
         ASSERT_NE(TextOf(e), CString(u"129345"));
       }},
      {"undo", [](CEditItem& e) {
         // The '-' is typed as the last change, so that this is what Undo takes back.
         e.SetWindowText(u"12345");
         e.SetSel(5, 5);
         Type(u"-");
         ASSERT_EQ(TextOf(e), CString(u"12345-"));
         e.Undo();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With a limit of 5, "12-345" fits as 5 digits plus 1 hyphen. After the hyphen goes, the room
    // is 5 characters again and the 6 below is refused.
    edit.SetPhoneBookEdit(1, 5);
    Open();
    Type(u"12-345");
    ASSERT_EQ(TextOf(edit), CString(u"12-345")) << "a hyphen takes no digit's place";
    c.remove(edit);
    ASSERT_EQ(TextOf(edit), CString(u"12345"));
    Type(u"6");
    EXPECT_EQ(TextOf(edit), CString(u"12345"));
    edit.DestroyWindow();
  }
  // Pasting over the hyphen is held to the limit too.
  edit.SetPhoneBookEdit(1, 5);
  Open(u"12-345");
  SetClipboard(u"9");
  // Replacing the '-' would give 129345, six digits for a limit of five. Unlike typing over it,
  // the refused paste leaves the selected '-' in place.
  edit.SetSel(2, 3);
  WithCtrl('V');
  EXPECT_EQ(TextOf(edit), CString(u"12-345"));
}

// What passes the filter goes in at the selection: "x9y" at position 1 of "0123" gives "09123". If
// nothing passes, the selection must not be deleted either, or "abc" over positions 1 to 3 would
// leave "03".
TEST_F(ListCell, PasteInNumberModeIsFilteredLikeTyping) {
  struct Case {
    const char* name;
    std::u16string before;
    int selStart, selEnd;
    CString clip;
    std::u16string expected;
  } cases[] = {
      {"letters and blanks dropped", u"", 0, 0, u"+49 (170) abc-12", u"+49170-12"},
      {"held to the limit", u"", 0, 0, u"1234567890123456789012345", u"12345678901234567890"},
      {"into the middle", u"0123", 1, 1, u"x9y", u"09123"},
      {"over a selection", u"0123", 1, 3, u"77", u"0773"},
      {"nothing valid leaves the selection", u"0123", 1, 3, u"abc", u"0123"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.before.c_str());
    SetClipboard(c.clip);
    // Open leaves the caret at the start, so the case's selection is set afterwards.
    edit.SetSel(c.selStart, c.selEnd);
    WithCtrl('V');
    EXPECT_EQ(std::u16string(TextOf(edit).GetString()), c.expected);
    edit.DestroyWindow();
  }
  // Shift+Insert takes the same filter.
  Open();
  SetClipboard(u"12ab");
  WithShift(VK_INSERT);
  EXPECT_EQ(TextOf(edit), CString(u"12"));
  // Without number mode any text is pasted, whole.
  edit.DestroyWindow();
  edit.SetNumberOnlyInEditItem(0);
  Open();
  // Both clipboard formats are offered; question marks in the result would mean that the 8-bit one
  // was read.
  SetClipboard(u"Γιώργος", "G?????");
  WithCtrl('V');
  EXPECT_EQ(TextOf(edit), CString(u"Γιώργος"));
}

// ---- tree-item editor ----

class TreeItem : public Edits {
 protected:
  void SetUp() override {
    Edits::SetUp();
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 170, 290), &host, 5040));
    item = tree.InsertItem(u"Family");
  }
  // The editor is made with new and deletes itself when its edit ends, so callers neither delete
  // it nor use the pointer after Enter or Escape. Create is checked with EXPECT because ASSERT
  // cannot be used in a function that returns a value.
  CEditItemForTree* Open(const CString& text, int numberOnly = 0) {
    auto* e = new CEditItemForTree(item, text);
    e->SetNumberOnlyInEditItem(numberOnly);
    EXPECT_TRUE(e->Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(20, 4, 70, 24), &tree, 5041));
    return e;
  }
  CTreeCtrl tree;
  HTREEITEM item = nullptr;
};

TEST_F(TreeItem, RenamingGrowsTheEditorToTheTreeEdgeAndReportsTheName) {
  CEditItemForTree* e = Open(u"");
  // Kept for the check after Enter, when e no longer points to a live object.
  HWND h = e->GetSafeHwnd();
  EXPECT_EQ((int)e->GetLimitText(), 15) << "the SIM's group-name length";
  CRect start;
  e->GetWindowRect(&start);
  Type(u"WWW");
  CRect grown;
  e->GetWindowRect(&grown);
  EXPECT_EQ(grown.left, start.left);
  // Three letters may already fit in the first 50 pixels, so an equal width passes; real growth is
  // asked for after the next input.
  EXPECT_GE(grown.Width(), start.Width());
  // 3 + 15 letters are typed in all, and the limit keeps 15 of them.
  Type(u"WWWWWWWWWWWWWWW");
  CRect full, treeClient;
  e->GetWindowRect(&full);
  tree.GetClientRect(&treeClient);
  // GetWindowRect answers in screen coordinates, so the tree's client area is converted before the
  // right edges are compared.
  tree.ClientToScreen(&treeClient);
  EXPECT_GT(full.Width(), start.Width());
  EXPECT_EQ(full.right, treeClient.right) << "never past the tree";
  EXPECT_EQ(TextOf(*e).GetLength(), 15);
  Stroke(VK_RETURN);
  EXPECT_FALSE(IsWindow(h));  // and the object deleted itself
  ASSERT_EQ(host.notes.size(), 1u);
  const EndNote& n = host.notes[0];
  EXPECT_EQ(n.code, (UINT)TVN_ENDLABELEDITW);
  EXPECT_EQ(n.id, 5040u);
  EXPECT_EQ(n.from, tree.GetSafeHwnd());
  EXPECT_EQ(n.mask, (UINT)TVIF_TEXT);
  EXPECT_EQ(n.treeItem, item);
  EXPECT_EQ(n.text, CString(u"WWWWWWWWWWWWWWW"));
  EXPECT_EQ(n.length, 15);
  EXPECT_EQ(GetFocus(), tree.GetSafeHwnd());

  Open(u"Friends");
  Type(u"x");
  Stroke(VK_ESCAPE);
  ASSERT_EQ(host.notes.size(), 2u);
  EXPECT_TRUE(host.notes[1].nullText);
}

TEST_F(TreeItem, NumberModeTakesOnePlusAtTheStart) {
  CEditItemForTree* e = Open(u"", 1);
  Type(u"1+2");
  EXPECT_EQ(TextOf(*e), CString(u"12")) << "no '+' after the start";
  e->SetSel(0, 0);
  Type(u"++");
  EXPECT_EQ(TextOf(*e), CString(u"+12")) << "a second '+' is refused";
  // Position 4 lies past the three characters and means the end. The a is dropped; 12, #*- and 15
  // digits make up the 20. The hyphen takes a place here, unlike in the list cell.
  e->SetSel(4, 4);
  Type(u"#*-a34567890123456789");
  EXPECT_EQ(TextOf(*e), CString(u"+12#*-345678901234567")) << "twenty after the '+'";
  e->SetSel(0, -1);
  // The whole text is selected, so the '+' lands at the start and stays. The blank, the second '+'
  // and the x are dropped.
  SetClipboard(u"+1 2+3x");
  WithCtrl('V');
  EXPECT_EQ(TextOf(*e), CString(u"+123"));
  tree.SetFocus();
  Pump();
}

// ---- number edit ----

class Number : public Edits {
 protected:
  void SetUp() override {
    Edits::SetUp();
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 300, 34), &host, 20019));
    edit.SetFocus();
  }
  CMyEdit edit;
};

TEST_F(Number, TypingKeepsNumberCharactersAndTwentyAfterThePlus) {
  Type(u"+49a 170#*-");
  EXPECT_EQ(TextOf(edit), CString(u"+49170#*-"));
  // Already full: '+' and 20 digits are 21 characters, and the caret goes behind the last one.
  edit.SetWindowText(u"+12345678901234567890");
  edit.SetSel(21, 21);
  Type(u"1");
  EXPECT_EQ(TextOf(edit), CString(u"+12345678901234567890")) << "a 21st digit is refused, the '+' kept";
  int s = 0, e = 0;
  edit.GetSel(s, e);
  EXPECT_EQ(s, 21);
  // Typed into the middle, the new digit goes and the rest stays.
  edit.SetSel(5, 5);
  Type(u"9");
  EXPECT_EQ(TextOf(edit), CString(u"+12345678901234567890"));
  edit.GetSel(s, e);
  // The caret must still stand where the digit was refused; putting the old text back with
  // SetWindowText alone would move it to the start.
  EXPECT_EQ(s, 5);
  Stroke(VK_RETURN);
  EXPECT_EQ(TextOf(edit), CString(u"+12345678901234567890"));
  // Escape hands the focus to the parent window.
  Stroke(VK_ESCAPE);
  EXPECT_EQ(GetFocus(), host.GetSafeHwnd());
}

// Typing drops single characters, but a paste goes in whole or not at all: the blank in "210 555"
// rejects it with a message. A pasted '+' is accepted even behind "00".
TEST_F(Number, PasteTakesANumberWholeOrRefusesIt) {
  edit.SetWindowText(u"00");
  edit.SetSel(2, 2);
  SetClipboard(u"+30-210*#");
  WithCtrl('V');
  EXPECT_EQ(TextOf(edit), CString(u"00+30-210*#"));
  EXPECT_TRUE(boxes.empty());
  SetClipboard(u"210 555");
  WithCtrl('V');
  EXPECT_EQ(TextOf(edit), CString(u"00+30-210*#"));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], CGlobalFunction::GetStringFromResource(171));
  // Without this, a missing string resource would make both sides empty and the comparison above
  // would still pass.
  EXPECT_FALSE(boxes[0].IsEmpty());
  // A paste that makes the number too long loses what is just before the caret.
  edit.SetWindowText(u"+1234567890123456789");
  // The caret stands behind "+1234". Inserting 999 gives 22 digits, two too many, so the two in
  // front of the new caret go: one 9 remains and the digits after it are untouched.
  edit.SetSel(5, 5);
  SetClipboard(u"999");
  edit.Paste();
  EXPECT_EQ(TextOf(edit), CString(u"+12349567890123456789"));
}

// The owner's limit gains one per '-' in the number and loses it again,
// however the '-' went; the old count would take a sixth digit here.
TEST_F(Number, OwnersLimitGainsOneForEachHyphenInTheText) {
  // The same routes as for the list cell, this time against a limit given through SetLimitText.
  struct Case {
    const char* name;
    void (*remove)(CMyEdit&);
  } cases[] = {
      {"backspace", [](CMyEdit& e) { e.SetSel(3, 3); Stroke(VK_BACK); }},
      {"delete key", [](CMyEdit& e) { e.SetSel(2, 2); Stroke(VK_DELETE); }},
      {"cut", [](CMyEdit& e) { e.SetSel(2, 3); e.Cut(); }},
      {"set text", [](CMyEdit& e) { e.SetWindowText(u"12345"); }},
      {"undo", [](CMyEdit& e) {
         e.SetWindowText(u"12345");
         e.SetSel(5, 5);
         Type(u"-");
         ASSERT_EQ(TextOf(e), CString(u"12345-"));
         e.Undo();
       }},
      {"typed over", [](CMyEdit& e) {
         e.SetSel(2, 3);
         Type(u"9");
         ASSERT_NE(TextOf(e), CString(u"129345"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One window serves all the cases, so text and limit are reset here instead of by creating it
    // again.
    edit.SetWindowText(u"");
    edit.SetLimitText(5);
    Type(u"12-3456");
    ASSERT_EQ(TextOf(edit), CString(u"12-345")) << "a hyphen takes no digit's place";
    c.remove(edit);
    ASSERT_EQ(TextOf(edit), CString(u"12345"));
    Type(u"6");
    EXPECT_EQ(TextOf(edit), CString(u"12345"));
  }
  // A paste's hyphens make room for themselves; it is cut at the first digit
  // that no longer fits.
  edit.SetWindowText(u"");
  // The limit of 5 is still in force from the loop. Five digits and five hyphens fit, 10
  // characters in all; the 6 does not.
  SetClipboard(u"1-2-3-4-5-6");
  WithCtrl('V');
  EXPECT_EQ(TextOf(edit), CString(u"1-2-3-4-5-"));
  // A limit set later counts the hyphens already there.
  edit.SetWindowText(u"1-2");
  // 6 plus one hyphen gives room for 7 characters, so 3456 fits behind "1-2" and 78 is refused.
  edit.SetLimitText(6);
  edit.SetSel(3, 3);
  Type(u"345678");
  EXPECT_EQ(TextOf(edit), CString(u"1-23456"));
}

TEST_F(Number, MultiLineEditCentresItsLine) {
  CMyEdit tall;
  // Created with zero height, so the resize below is what first gives the line a height to be
  // centred in.
  ASSERT_TRUE(tall.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(10, 50, 210, 50), &host, 5199));
  tall.SetWindowText(u"12345");
  tall.SetWindowPos(nullptr, 0, 0, 200, 40, SWP_NOMOVE | SWP_NOZORDER);
  CRect client, format;
  tall.GetClientRect(&client);
  tall.GetRect(&format);
  EXPECT_EQ(format.left, 0);
  EXPECT_EQ(format.right, client.right);
  EXPECT_LT(format.Height(), client.Height());
  EXPECT_GT(format.Height(), 2);
  EXPECT_EQ(format.top, (client.Height() - format.Height()) / 2 + 1);
  // Too low to centre: the rectangle stays as it was.
  tall.SetWindowPos(nullptr, 0, 0, 200, 8, SWP_NOMOVE | SWP_NOZORDER);
  CRect after;
  tall.GetRect(&after);
  EXPECT_EQ(after, format);
}

// ---- phone-book field ----

class Field : public Edits {
 protected:
  void SetUp() override {
    Edits::SetUp();
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 300, 34), &host, 5124));
    edit.SetFocus();
  }
  CPBEditControl edit;
};

TEST_F(Field, NumberOnlyFiltersTypingAndPastes) {
  edit.SetNumberOnly(1);
  // Typed hyphens stay, while those in a pasted number are removed below.
  Type(u"0a1 +#*-");
  EXPECT_EQ(TextOf(edit), CString(u"01+#*-"));
  edit.SetWindowText(u"");
  SetClipboard(u"0170 123-45 67");
  WithCtrl('V');
  EXPECT_EQ(TextOf(edit), CString(u"01701234567")) << "spaces and hyphens go";
  EXPECT_TRUE(boxes.empty());
  SetClipboard(u"0170 CALL");
  WithCtrl('V');
  // Both paste keys meet the letters in the clipboard and are refused separately, hence two boxes.
  WithShift(VK_INSERT);
  EXPECT_EQ(TextOf(edit), CString(u"01701234567"));
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1], CGlobalFunction::GetStringFromResource(171));
  edit.SetSel(0, 0);
  Stroke(VK_DELETE);
  EXPECT_EQ(TextOf(edit), CString(u"1701234567")) << "editing keys still work";
}

TEST_F(Field, FreeTextPastesTheClipboardAsItIs) {
  edit.SetNumberOnly(0);
  edit.SetWindowText(u"Name: ");
  edit.SetSel(6, 6);
  SetClipboard(u"Σοφία Α-Β 1", "S?f?a ?-? 1");
  WithCtrl('V');
  EXPECT_EQ(TextOf(edit), CString(u"Name: Σοφία Α-Β 1"));
  Type(u"x!");
  EXPECT_EQ(TextOf(edit), CString(u"Name: Σοφία Α-Β 1x!"));
}

// EM_REPLACESEL writes into a read-only edit, so the pastes that use it must
// not run there.
TEST_F(Edits, ReadOnlyEditsTakeNoPaste) {
  CPBEditControl field;
  ASSERT_TRUE(field.Create(WS_CHILD | WS_VISIBLE | ES_READONLY, CRect(0, 0, 200, 20), &host, 5276));
  CMyEdit number;
  ASSERT_TRUE(number.Create(WS_CHILD | WS_VISIBLE | ES_READONLY, CRect(0, 30, 200, 50), &host, 20019));
  field.SetWindowText(u"/sounds/messagearrived.wav");
  number.SetWindowText(u"123");
  // Digits pass the number filters, so an unchanged text is due to the read-only style. No box may
  // appear either, as the paste is skipped and not rejected as invalid.
  SetClipboard(u"456");
  for (CWnd* w : {(CWnd*)&field, (CWnd*)&number}) {
    w->SetFocus();
    WithCtrl('V');
    WithShift(VK_INSERT);
  }
  EXPECT_EQ(TextOf(field), CString(u"/sounds/messagearrived.wav"));
  EXPECT_EQ(TextOf(number), CString(u"123"));
  EXPECT_TRUE(boxes.empty());
}

// ---- input-method compositions ----

TEST_F(Edits, CompositionsAreRefusedOutsideChineseInterfaces) {
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(10, 10, 390, 290), &host, 5030));
  CEditItem cell;
  ASSERT_TRUE(cell.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &list, 5034));
  CMyEdit number;
  ASSERT_TRUE(number.Create(WS_CHILD | WS_VISIBLE, CRect(0, 30, 100, 50), &host, 20019));
  CPBEditControl field;
  ASSERT_TRUE(field.Create(WS_CHILD | WS_VISIBLE, CRect(0, 60, 100, 80), &host, 5124));
  field.SetNumberOnly(1);
  // TRUE from PreTranslateMessage means that the message is consumed and not dispatched. Calling
  // it directly needs no running input method.
  auto swallowed = [](CWnd& w) {
    MSG m{w.GetSafeHwnd(), WM_IME_COMPOSITION, 0, GCS_COMPSTR, 0, {}};
    return w.PreTranslateMessage(&m) != FALSE;
  };
  // The phone-book field is asked through its window procedure instead, where a result of -1 marks
  // the refusal.
  auto refused = [](CWnd& w) { return w.SendMessage(WM_IME_COMPOSITION, 0, GCS_COMPSTR) == -1; };
  EXPECT_TRUE(swallowed(cell));
  EXPECT_TRUE(swallowed(number));
  EXPECT_TRUE(refused(field));
  cell.SetPhoneBookEdit(1, 20);
  EXPECT_FALSE(swallowed(cell)) << "a phone-book cell leaves it to the edit";
  field.SetNumberOnly(0);
  EXPECT_FALSE(refused(field));
  // Number mode goes back on, so that the language alone accounts for the different answer below.
  field.SetNumberOnly(1);
  ASSERT_TRUE(tavtest::UseLanguage(LANGUAGE_ID_CHINESE_SIMPLIFIED));
  // Phone-book mode lets compositions through by itself, so it has to be off for the language to
  // be what counts.
  cell.SetPhoneBookEdit(0, 20);
  EXPECT_FALSE(swallowed(cell));
  EXPECT_FALSE(swallowed(number));
  EXPECT_FALSE(refused(field));
  ASSERT_TRUE(tavtest::UseLanguage(LANGUAGE_ID_ENGLISH));
  list.SetFocus();
  Pump();
}

// ---- chat message edit ----

TEST_F(Edits, MessageEditWrapsAtAnyCharacter) {
  CMessageEdit chat;
  ASSERT_TRUE(chat.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(10, 10, 110, 200), &host, 5202));
  // No text is passed, so the answer "delimiter" cannot depend on a character.
  EXPECT_EQ(CMessageEdit::EditWordBreakProc(nullptr, 0, 0, WB_ISDELIMITER), 1);
  chat.SetWindowText(u"ab cdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz");
  // LineIndex(1) needs a second line; without one it returns -1.
  ASSERT_GT(chat.GetLineCount(), 1);
  EXPECT_GT(chat.LineIndex(1), 3) << "the first line is filled, not broken after the blank";
  // A plain edit of the same size is the counter-check: it breaks behind "ab ", at index 3.
  CEdit plain;
  ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(120, 10, 220, 200), &host, 5203));
  plain.SetWindowText(u"ab cdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(plain.LineIndex(1), 3);
}

}  // namespace
