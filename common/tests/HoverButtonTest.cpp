/*
 * Exercises the owner-drawn buttons CHoverButtonString and CHoverButtonToggle and compares the
 * pixels they paint. Host is their parent: it records the messages they send and can hand a toggle
 * button a background bitmap. The fixture provides strips of state images and Draw, which calls
 * DrawItem on an off-screen canvas, so a state can be drawn without waiting for a paint message.
 * The usual order is Create, then title, width and mode, then LoadBitmapW, which settles the
 * button's size, and then Draw. The last tests switch the language, on which font height and text
 * layout depend, and return to English.
 */
#include <gtest/gtest.h>

#include "controls/HoverButton.h"
#include "ImageFixtures.h"
#include "Pixels.h"
#include "support/TestLanguage.h"
#include "TestPacks.h"
#include "tav/user.h"

namespace {

const COLORREF R = RGB(255, 0, 0), G = RGB(0, 255, 0), B = RGB(0, 0, 255), Y = RGB(255, 255, 0),
               M = RGB(255, 0, 255), W = RGB(255, 255, 255);


// Strips of 20 x 8 images: normal red, hover green, pressed blue, disabled
// yellow; the top-left pixel of each is the key colour.
std::vector<uint8_t> Strip(int images) {
  // x / 20 picks the image: x = 45 lies in image 2 and is blue. With four colours listed, a strip
  // can have at most four images.
  const COLORREF colours[] = {R, G, B, Y};
  return tavtest::MakeBmp(20 * images, 8, [&](int x, int y) { return (x % 20 == 0 && y == 0) ? M : colours[x / 20]; });
}

class Host : public CWnd {
 public:
  BOOL Make() {
    return CreateEx(0, AfxRegisterWndClass(0), u"host", WS_POPUP | WS_VISIBLE, 50, 50, 300, 200, nullptr, nullptr);
  }
  int killFocus = 0, drawnAsks = 0;
  // Starts at 1, so that a target of 0 sent by a button could be told from no message at all.
  WPARAM killFocusTarget = 1, drawnFrom = 0;
  HBITMAP background = nullptr;  // the next answer to a toggle button; handed over
  LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
    if (msg == WM_BUTTON_KILL_FOCUS) {
      ++killFocus;
      killFocusTarget = w;
      return 0;
    }
    if (msg == WM_TOGGLE_BUTTON_DRAWN) {
      ++drawnAsks;
      drawnFrom = w;
      // The bitmap is given away once and then forgotten, because the button becomes its owner. A
      // second request gets 0 instead of a handle that may be gone.
      HBITMAP answer = background;
      background = nullptr;
      return (LRESULT)answer;
    }
    return CWnd::WindowProc(msg, w, l);
  }
};

class HoverButtons : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // 501 has no disabled image; 502 has one as its fourth.
    pack_ = tavtest::MakePack("hover", {{501, "BITMAP", Strip(3)}, {502, "BITMAP", Strip(4)}});
  }
  void SetUp() override {
    ASSERT_TRUE(pack_);
    old_ = AfxGetResourceHandle();
    AfxSetResourceHandle(pack_);
    ASSERT_TRUE(host.Make());
  }
  void TearDown() override {
    host.DestroyWindow();
    AfxSetResourceHandle(old_);
  }
  // Draws the button's item into a canvas of its size, with the given state.
  template <class Button>
  std::unique_ptr<tavtest::Canvas> Draw(Button& b, UINT state) {
    CRect rc;
    b.GetClientRect(&rc);
    // The canvas starts white, so a pixel the button leaves unpainted reads as W.
    auto canvas = std::make_unique<tavtest::Canvas>(rc.Width(), rc.Height(), W);
    // Filled by hand as the system would for WM_DRAWITEM; only itemState differs between calls, so
    // it plays pressed and disabled without input.
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.hwndItem = b.GetSafeHwnd();
    dis.hDC = canvas->dc();
    dis.rcItem = rc;
    dis.itemState = state;
    b.DrawItem(&dis);
    return canvas;
  }
  static HMODULE pack_;
  HINSTANCE old_ = nullptr;
  Host host;
};
HMODULE HoverButtons::pack_ = nullptr;

TEST_F(HoverButtons, SizeFollowsStripTitleAndMaximum) {
  CHoverButtonString plain;
  ASSERT_TRUE(plain.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 90, 40), &host, 11));
  EXPECT_EQ(plain.LoadBitmapW(501), 1);
  EXPECT_EQ(plain.GetButtonSize(), CSize(20, 8));
  CRect wr;
  plain.GetWindowRect(&wr);
  host.ScreenToClient(&wr);
  // The button was created 80 x 30 and shrinks to one image, 60 / 3 = 20 wide and 8 high, with its
  // top left corner in place.
  EXPECT_EQ(wr, CRect(10, 10, 30, 18));  // resized, not moved

  CHoverButtonString titled;
  ASSERT_TRUE(titled.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 50, 10, 60), &host, 12));
  titled.SetMainTitle(u"A rather long title");
  CString t;
  titled.GetWindowText(t);
  EXPECT_EQ(t, CString(u"A rather long title"));
  titled.LoadBitmapW(501);
  int grown = titled.GetButtonSize().cx;
  EXPECT_GT(grown, 30);  // title width + 10
  // The title fits, so there is no tooltip to show it. The handle is tested first because the
  // tooltip window may not exist.
  EXPECT_FALSE(titled.ToolTip().GetSafeHwnd() && titled.ToolTip().GetToolCount() > 0);

  CHoverButtonString cut;
  ASSERT_TRUE(cut.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 70, 10, 80), &host, 13));
  cut.SetMainTitle(u"A rather long title");
  // Set before the strip is loaded, so the width is capped at 25. The title is then cut, and the
  // tooltip carries it in full.
  cut.SetMaxWidth(25);
  cut.LoadBitmapW(501);
  EXPECT_EQ(cut.GetButtonSize().cx, 25);
  ASSERT_TRUE(cut.ToolTip().GetSafeHwnd());
  EXPECT_EQ(cut.ToolTip().GetToolCount(), 1);
  CString tip;
  cut.ToolTip().GetText(tip, &cut, 1);
  EXPECT_EQ(tip, CString(u"A rather long title"));
}

TEST_F(HoverButtons, StateImagesByHoverPressAndDisable) {
  CHoverButtonString b;
  ASSERT_TRUE(b.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 30, 18), &host, 11));
  b.LoadBitmapW(501);
  EXPECT_EQ(Draw(b, 0)->at(10, 4), R);
  EXPECT_EQ(Draw(b, 0)->at(0, 0), W) << "the key colour is transparent";
  // Sent directly, so the test depends neither on a real mouse nor on the hover time.
  b.SendMessage(WM_MOUSEHOVER, 0, MAKELPARAM(3, 3));
  EXPECT_TRUE(b.IsHovered());
  EXPECT_EQ(Draw(b, 0)->at(10, 4), G);
  // The button is still hovered here, so this shows that pressed wins over hover.
  EXPECT_EQ(Draw(b, ODS_SELECTED)->at(10, 4), B);
  // No fourth image announced: a disabled button still shows image 0... once the mouse is gone.
  b.SendMessage(WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(b.IsHovered());
  EXPECT_EQ(Draw(b, ODS_DISABLED)->at(10, 4), R);
  // Select gives the hover image with no mouse over the button.
  b.Select(TRUE);
  EXPECT_EQ(Draw(b, 0)->at(10, 4), G);
  b.SetCheckState(0);

  CHoverButtonString d;
  ASSERT_TRUE(d.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(40, 10, 60, 18), &host, 12));
  // Called before the load, because the strip is divided by the number of images: 80 / 4 = 20.
  // Counted as three images it would not give 20.
  d.DisableModeCanBeDescribed();
  d.LoadBitmapW(502);
  EXPECT_EQ(d.GetButtonSize(), CSize(20, 8));
  EXPECT_EQ(Draw(d, ODS_DISABLED)->at(10, 4), Y);
}

TEST_F(HoverButtons, NarrowImageIsSlicedIntoAWiderButton) {
  // Image columns: key, then 19 red ones; column 6 stretched over the middle.
  CHoverButtonString b;
  ASSERT_TRUE(b.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 30, 18), &host, 11));
  // The title makes the button wider than its 20 pixel image, so the image has to be stretched.
  b.SetMainTitle(u"wide title to widen it");
  b.LoadBitmapW(501);
  auto c = Draw(b, 0);
  ASSERT_GT(c->width(), 20);
  // The key pixel stays a single pixel in the corner: the left part is copied as it is, and x = 1
  // is already red.
  EXPECT_EQ(c->at(0, 0), W);
  EXPECT_EQ(c->at(1, 0), R);
  EXPECT_EQ(c->at(c->width() - 1, 0), R);
  EXPECT_EQ(c->at(c->width() / 2, 0), R);
}

TEST_F(HoverButtons, InjectedMouseHoversAndLeaves) {
  CHoverButtonString b;
  ASSERT_TRUE(b.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 30, 18), &host, 11));
  b.LoadBitmapW(501);
  // The button covers x 10 to 29 and y 10 to 17 of the host. Injected moves take screen
  // coordinates, hence the conversion.
  CPoint inside(15, 14), outside(200, 150);
  host.ClientToScreen(&inside);
  host.ClientToScreen(&outside);
  tav::InjectMouseMove(inside.x, inside.y);
  // Hover comes as a message after the mouse has rested, so the test has to pump messages and
  // wait.
  EXPECT_TRUE(tav::PumpMessagesUntil([&] { return b.IsHovered() != 0; }, 2000));
  tav::InjectMouseMove(outside.x, outside.y);
  EXPECT_TRUE(tav::PumpMessagesUntil([&] { return b.IsHovered() == 0; }, 2000));
}

// After the mouse rests over it, the string button arms hover tracking again
// at the next move, while the toggle button keeps its leave tracking alone.
template <class Button>
DWORD TrackingAfterHoverAndMove(CWnd& host) {
  // A failed step returns ~0u, which has more bits than any expected set of flags and so fails the
  // comparison in the calling test.
  Button b;
  if (!b.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 30, 18), &host, 11)) return ~0u;
  b.LoadBitmapW(501);
  CPoint inside(15, 14);
  host.ClientToScreen(&inside);
  tav::InjectMouseMove(inside.x, inside.y);
  if (!tav::PumpMessagesUntil([&] { return b.IsHovered() != 0; }, 2000)) return ~0u;
  // The same spot in the button's own coordinates: 15 - 10 = 5 and 14 - 10 = 4. The move is sent
  // because the mouse itself is already there.
  b.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 4));
  // TME_QUERY fills the structure with the tracking in force instead of starting one.
  TRACKMOUSEEVENT q{sizeof q, TME_QUERY, nullptr, 0};
  ::TrackMouseEvent(&q);
  // Tracking that belongs to another window counts as none, and the mask drops the other flags.
  return q.hwndTrack == b.GetSafeHwnd() ? q.dwFlags & (TME_HOVER | TME_LEAVE) : 0;
}

TEST_F(HoverButtons, OnlyTheStringButtonRearmsHoverAfterAHover) {
  EXPECT_EQ(TrackingAfterHoverAndMove<CHoverButtonString>(host), (DWORD)(TME_HOVER | TME_LEAVE));
  EXPECT_EQ(TrackingAfterHoverAndMove<CHoverButtonToggle>(host), (DWORD)TME_LEAVE);
}

TEST_F(HoverButtons, LosingFocusTellsTheParent) {
  CHoverButtonString b;
  ASSERT_TRUE(b.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 30, 18), &host, 11));
  // The button needs the focus first, since only a window that has it can lose it.
  b.SetFocus();
  host.SetFocus();
  EXPECT_EQ(host.killFocus, 1);
  // The message carries a CWnd pointer, not a window handle, so the host is looked up as an object
  // for the comparison.
  EXPECT_EQ(host.killFocusTarget, (WPARAM)CWnd::FromHandle(host.GetSafeHwnd()));

  b.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 3));
  CPoint p;
  b.GetCursorPosLBtnDown(&p);
  CRect wr;
  b.GetWindowRect(&wr);
  // The click came in client coordinates but is kept in screen coordinates: (4, 3) is added to the
  // window's corner.
  EXPECT_EQ(p, CPoint(wr.left + 4, wr.top + 3));
}

TEST_F(HoverButtons, ToggleShowsPressedAndAsksItsParentForBackground) {
  CHoverButtonToggle t;
  ASSERT_TRUE(t.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 30, 18), &host, 21));
  t.LoadBitmapW(501);
  EXPECT_EQ(Draw(t, 0)->at(10, 4), R);
  // The toggled state alone selects the pressed image; the drawing below passes no ODS_SELECTED.
  t.SetToggle();
  EXPECT_EQ(t.GetToggleStatus(), 1);
  EXPECT_EQ(Draw(t, 0)->at(10, 4), B);
  // Back to untoggled, so that the hover image can show.
  t.SetChecked(0);
  t.SendMessage(WM_MOUSEHOVER, 0, 0);
  EXPECT_EQ(Draw(t, 0)->at(10, 4), G);

  t.SetTransMode(TRUE);
  // Reset after the mode is set, so that only the two drawings below are counted.
  host.drawnAsks = 0;
  Draw(t, 0);
  Draw(t, 0);
  EXPECT_EQ(host.drawnAsks, 2) << "a parent that answers 0 is asked again";
}

// The parent's answer is kept: painted behind the strip at (0, 0) on every
// drawing, asked for once, and freed with the button.
TEST_F(HoverButtons, ToggleKeepsTheBackgroundItsParentGives) {
  const COLORREF kPage = RGB(20, 90, 160);
  // Declared outside the block, so the handle can still be examined after the button in the block
  // is destroyed.
  HBITMAP given = nullptr;
  {
    CHoverButtonToggle t;
    ASSERT_TRUE(t.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 30, 18), &host, 22));
    t.LoadBitmapW(501);
    t.SetTransMode(TRUE);
    given = ::CreateBitmap(20, 8, 1, 32, nullptr);
    {
      CDC dc;
      dc.CreateCompatibleDC(nullptr);
      // Selected only for the filling and taken out again before it is handed over, because a
      // bitmap can be in only one device context at a time.
      HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), given);
      dc.FillSolidRect(0, 0, 20, 8, kPage);
      ::SelectObject(dc.GetSafeHdc(), old);
    }
    ASSERT_NE(given, nullptr);
    host.background = given;
    host.drawnAsks = 0;
    auto first = Draw(t, 0);
    EXPECT_EQ(host.drawnAsks, 1);
    EXPECT_EQ(host.drawnFrom, (WPARAM)&t) << "the button object";
    // The strip leaves its key pixel unpainted, so the parent's colour must show there instead of
    // the canvas white.
    EXPECT_EQ(first->at(0, 0), kPage) << "the background through the strip's key pixel";
    EXPECT_EQ(first->at(10, 4), R);
    t.SetToggle();
    auto second = Draw(t, 0);
    EXPECT_EQ(host.drawnAsks, 1) << "kept, not asked for again";
    EXPECT_EQ(second->at(0, 0), kPage);
    EXPECT_EQ(second->at(10, 4), B);
    // GetObjectType gives 0 for a handle that is no longer an object. Here the bitmap must still
    // live, and after the block it must not.
    EXPECT_NE(::GetObjectType(given), 0u);
  }
  EXPECT_EQ(::GetObjectType(given), 0u) << "the button owns it";
}

// ---- the Greek rules ----

// Texts and packs of one language for the test, the strips of this suite
// staying the resource handle; English again afterwards.
class HoverButtonsInLanguage : public HoverButtons {
 protected:
  void Use(_LANGUAGE_ID_FOR_RESOURCE id) {
    ASSERT_TRUE(tavtest::UseLanguage(id));
    AfxSetResourceHandle(pack_);
  }
  void TearDown() override {
    // The language goes back first, so that the base class has the last word on the resource
    // handle.
    tavtest::UseLanguage(LANGUAGE_ID_ENGLISH);
    HoverButtons::TearDown();
  }
};

// Pixels in which two drawings differ.
int Differ(const tavtest::Canvas& a, const tavtest::Canvas& b) {
  // Walks over the size of a, so b has to be at least as large.
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.at(x, y) != b.at(x, y);
  return n;
}

TEST_F(HoverButtonsInLanguage, FontHeightFollowsTheLanguage) {
  const std::pair<_LANGUAGE_ID_FOR_RESOURCE, int> cases[] = {
      {LANGUAGE_ID_ENGLISH, 11}, {LANGUAGE_ID_GERMAN, 12},  {LANGUAGE_ID_SWEDISH, 12},
      {LANGUAGE_ID_GREEK, 12},   {LANGUAGE_ID_RUSSIAN, 11}, {LANGUAGE_ID_CHINESE_SIMPLIFIED, 12}};
  for (auto [id, height] : cases) {
    SCOPED_TRACE(id);
    // HoverButtonFonts goes by the language id, so the id is enough here.
    CGlobalFunction::SetLanguageResourceModuleFullPathAndID(u"", id);  // the id alone: no pack for most
    CFont normal, bold;
    HoverButtonFonts(normal, bold);
    LOGFONTW lf{};
    normal.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, height);
    bold.GetLogFont(&lf);
    // The two fonts share their height and must differ in weight, or titles would change size when
    // they turn bold.
    EXPECT_EQ(lf.lfHeight, height);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
  }
}

// Each title drawn as the button draws it, against the same button without
// a title and the text drawn over it where and how the language wants it.
TEST_F(HoverButtonsInLanguage, GreekTitlesEndInAnEllipsisAndTogglesKeepTheirTextOffTheEdges) {
  // Greek adds bit 0x8000 to the format for both kinds of button, and an offset clears the lowest
  // bit, since the text is then no longer centred. The inset of 5 applies to the Greek toggle
  // alone.
  struct Case {
    _LANGUAGE_ID_FOR_RESOURCE language;
    bool toggle;
    int leftOffset;  // 0: centred
    int inset;       // text rectangle narrower by this on each side
    UINT format;
  };
  const Case cases[] = {
      {LANGUAGE_ID_ENGLISH, false, 0, 0, 0x40025}, {LANGUAGE_ID_GREEK, false, 0, 0, 0x48025},
      {LANGUAGE_ID_GREEK, false, 3, 0, 0x48024},   {LANGUAGE_ID_ENGLISH, true, 0, 0, 0x40025},
      {LANGUAGE_ID_GREEK, true, 0, 5, 0x48025},    {LANGUAGE_ID_GREEK, true, 3, 5, 0x48024},
  };
  const CString title(u"Network search");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.language << (c.toggle ? " toggle" : " string") << " offset " << c.leftOffset);
    Use(c.language);
    CHoverButtonString s;
    CHoverButtonToggle t;
    // Create and DestroyWindow work through the common base. The setters and Draw need the real
    // type, which is why the steps below are a generic lambda.
    CButton& b = c.toggle ? static_cast<CButton&>(t) : static_cast<CButton&>(s);
    ASSERT_TRUE(b.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 30, 18), &host, 31));
    CFont normal, bold;
    HoverButtonFonts(normal, bold);
    CClientDC cdc(&host);
    // Measured in the same font that the buttons use, so that the width set below is exact.
    CFont* was = cdc.SelectObject(&normal);
    int width = cdc.GetTextExtent(title).cx;
    cdc.SelectObject(was);
    // The title fits the button, but not five pixels in from each edge.
    auto drawAndBare = [&](auto& button) {
      // Leaves 4 spare pixels around the title. An inset of 5 on both sides takes 10, so a Greek
      // toggle is 6 pixels short and has to cut its text, while the other cases show it whole.
      button.SetMaxWidth(width + 4 + c.leftOffset);
      if (c.leftOffset) button.SetLeftAlignText(c.leftOffset);
      button.SetMainTitle(title);
      button.LoadBitmapW(501);
      auto drawn = Draw(button, 0);
      // The second picture comes from the same button, so the text is the only thing missing from
      // it.
      button.SetMainTitle(u"");
      return std::make_pair(std::move(drawn), Draw(button, 0));
    };
    auto [drawn, expected] = c.toggle ? drawAndBare(t) : drawAndBare(s);
    HGDIOBJ old = ::SelectObject(expected->dc(), normal.GetSafeHandle());
    ::SetBkMode(expected->dc(), TRANSPARENT);
    ::SetTextColor(expected->dc(), RGB(81, 81, 81));
    // For the Greek toggle with offset 3 the text runs from 5 + 3 = 8 to 5 pixels before the right
    // edge; the offset moves only the left side.
    RECT r{c.inset, 0, expected->width() - c.inset, expected->height()};
    r.left += c.leftOffset;
    ::DrawTextW(expected->dc(), title.GetString(), -1, &r, c.format);
    ::SelectObject(expected->dc(), old);
    // Not one pixel may differ, so font, colour, rectangle and format must all match what the
    // button uses.
    EXPECT_EQ(Differ(*drawn, *expected), 0);
    b.DestroyWindow();
  }
}

}  // namespace
