#include <gtest/gtest.h>

#include "support/ControlTest.h"
#include "Pixels.h"

using namespace ctltest;

TEST(Button, ClickNotifiesOnReleaseInsideOnly) {
  Parent p;
  HWND b = p.Add(WC_BUTTON, u"OK", BS_PUSHBUTTON, 10, 10, 80, 24, 100);
  Click(b, 5, 5);
  EXPECT_EQ(p.Codes(WM_COMMAND), std::vector<UINT>{BN_CLICKED});
  EXPECT_EQ(GetFocus(), b);
  // Pressed inside, released outside: no click, and the button is up again.
  p.Clear();
  POINT in = Screen(b, 5, 5), out = Screen(b, 200, 200);
  tav::InjectMouseMove(in.x, in.y);
  tav::InjectMouseButton(tav::MouseButton::Left, true);
  Pump();
  EXPECT_TRUE(SendMessageW(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
  tav::InjectMouseMove(out.x, out.y);
  tav::InjectMouseButton(tav::MouseButton::Left, false);
  Pump();
  EXPECT_TRUE(p.Codes(WM_COMMAND).empty());
  EXPECT_FALSE(SendMessageW(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
  EXPECT_EQ(GetCapture(), nullptr);
  // Space presses it from the keyboard; BM_CLICK from code.
  Key(VK_SPACE);
  SendMessageW(b, BM_CLICK, 0, 0);
  EXPECT_EQ(p.Codes(WM_COMMAND), (std::vector<UINT>{BN_CLICKED, BN_CLICKED}));
}

TEST(Button, AutoCheckBoxesAndRadioGroups) {
  Parent p;
  HWND check = p.Add(WC_BUTTON, u"Check", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 10, 100, 20, 1);
  HWND three = p.Add(WC_BUTTON, u"Three", BS_AUTO3STATE, 10, 40, 100, 20, 2);
  HWND r1 = p.Add(WC_BUTTON, u"A", BS_AUTORADIOBUTTON | WS_GROUP, 10, 70, 100, 20, 3);
  HWND r2 = p.Add(WC_BUTTON, u"B", BS_AUTORADIOBUTTON, 10, 100, 100, 20, 4);
  HWND r3 = p.Add(WC_BUTTON, u"C", BS_AUTORADIOBUTTON, 10, 130, 100, 20, 5);
  HWND other = p.Add(WC_BUTTON, u"D", BS_AUTORADIOBUTTON | WS_GROUP, 10, 160, 100, 20, 6);
  Click(check, 3, 3);
  EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_CHECKED);
  Click(check, 3, 3);
  EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  for (UINT want : {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}) {
    Click(three, 3, 3);
    EXPECT_EQ(SendMessageW(three, BM_GETCHECK, 0, 0), want);
  }
  SendMessageW(other, BM_SETCHECK, BST_CHECKED, 0);
  Click(r1, 3, 3);
  Click(r3, 3, 3);
  EXPECT_EQ(IsDlgButtonChecked(p.hwnd(), 3), BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(p.hwnd(), 5), BST_CHECKED);
  EXPECT_EQ(SendMessageW(r2, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageW(other, BM_GETCHECK, 0, 0), BST_CHECKED) << "another group keeps its check";
  // A plain check box never checks itself.
  HWND manual = p.Add(WC_BUTTON, u"M", BS_CHECKBOX, 200, 10, 100, 20, 7);
  Click(manual, 3, 3);
  EXPECT_EQ(SendMessageW(manual, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(p.notes.back().id, 7u);
}

TEST(Button, OwnerDrawGetsDrawItemWithStates) {
  Parent p;
  std::vector<DRAWITEMSTRUCT> draws;
  p.answer = [&](HWND, UINT msg, WPARAM, LPARAM l, LRESULT& r) {
    if (msg != WM_DRAWITEM) return false;
    auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(l);
    draws.push_back(*d);
    FillRect(d->hDC, &d->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    r = TRUE;
    return true;
  };
  HWND b = p.Add(WC_BUTTON, u"", BS_OWNERDRAW, 10, 10, 40, 20, 9);
  UpdateWindow(b);
  ASSERT_FALSE(draws.empty());
  EXPECT_EQ(draws.back().CtlType, static_cast<UINT>(ODT_BUTTON));
  EXPECT_EQ(draws.back().CtlID, 9u);
  EXPECT_EQ(draws.back().itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
  EXPECT_EQ(draws.back().rcItem.right, 40);
  EXPECT_EQ(draws.back().hwndItem, b);
  draws.clear();
  POINT in = Screen(b, 5, 5);
  tav::InjectMouseMove(in.x, in.y);
  tav::InjectMouseButton(tav::MouseButton::Left, true);
  Pump();
  bool sawSelected = false;
  for (auto& d : draws) sawSelected |= (d.itemState & ODS_SELECTED) && (d.itemState & ODS_FOCUS);
  EXPECT_TRUE(sawSelected);
  tav::InjectMouseButton(tav::MouseButton::Left, false);
  Pump();
  EXPECT_EQ(p.Codes(WM_COMMAND), std::vector<UINT>{BN_CLICKED});
  tavtest::Canvas canvas(40, 20);
  SendMessageW(b, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
  EXPECT_EQ(canvas.at(20, 10), RGB(0, 0, 0));
  // A double click of an owner-drawn button is its own notification.
  p.Clear();
  DoubleClick(b, 5, 5);
  auto codes = p.Codes(WM_COMMAND);
  EXPECT_NE(std::find(codes.begin(), codes.end(), (UINT)BN_DOUBLECLICKED), codes.end());
}

TEST(Static, NotifyOnlyWithSsNotify) {
  Parent p;
  HWND plain = p.Add(WC_STATIC, u"label", SS_LEFT, 10, 10, 100, 20, 1);
  HWND notify = p.Add(WC_STATIC, u"link", SS_NOTIFY, 10, 40, 100, 20, 2);
  Click(plain, 5, 5);
  EXPECT_TRUE(p.notes.empty()) << "a plain static is transparent to the mouse";
  Click(notify, 5, 5);
  EXPECT_EQ(p.Codes(WM_COMMAND), std::vector<UINT>{STN_CLICKED});
  EXPECT_EQ(SendMessageW(plain, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST(Static, CenteredBitmapFillsTheRestWithItsCornerColour) {
  Parent p;
  HWND s = p.Add(WC_STATIC, u"", SS_BITMAP | SS_CENTERIMAGE, 10, 10, 20, 20, 1);
  HBITMAP bmp = CreateBitmap(4, 4, 1, 32, nullptr);
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, bmp);
  RECT all{0, 0, 4, 4}, mid{1, 1, 3, 3};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), blue = CreateSolidBrush(RGB(0, 0, 255));
  FillRect(mem, &all, red);
  FillRect(mem, &mid, blue);
  SelectObject(mem, old);
  DeleteDC(mem);
  SendMessageW(s, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bmp));
  EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessageW(s, STM_GETIMAGE, IMAGE_BITMAP, 0)), bmp);
  tavtest::Canvas canvas(20, 20, RGB(0, 255, 0));
  SendMessageW(s, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
  EXPECT_EQ(canvas.at(10, 10), RGB(0, 0, 255));  // centre of the bitmap
  EXPECT_EQ(canvas.at(1, 1), RGB(255, 0, 0));    // filled with the corner colour
  DeleteObject(red);
  DeleteObject(blue);
  DeleteObject(bmp);
}

// Width of the dark (text) pixels, leaving out the grey frames and boxes.
static int InkWidth(const tavtest::Canvas& c) {
  int l = c.width(), r = -1;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      COLORREF p = c.at(x, y);
      if (GetRValue(p) < 96 && GetGValue(p) < 96 && GetBValue(p) < 96) l = std::min(l, x), r = std::max(r, x);
    }
  return r < l ? 0 : r - l + 1;
}

// A parent that selects a font of its own while answering WM_CTLCOLOR*: the
// control must have put its own font in the DC before asking (the handler
// sees it), and statics and buttons then draw in the parent's font.
TEST(Static, FontSelectedByTheCtlColorAnswerIsTheOneDrawn) {
  struct Case {
    const char16_t* cls;
    DWORD style;
    UINT msg;
    bool drawsParentFont;
  } cases[] = {
      {WC_STATIC, SS_LEFT, WM_CTLCOLORSTATIC, true},
      {WC_STATIC, SS_CENTER, WM_CTLCOLORSTATIC, true},
      {WC_BUTTON, BS_AUTOCHECKBOX, WM_CTLCOLORSTATIC, true},
      {WC_BUTTON, BS_GROUPBOX, WM_CTLCOLORSTATIC, true},
      {WC_BUTTON, BS_PUSHBUTTON, WM_CTLCOLORBTN, true},
      // The edit keeps its own font: its caret and selection are measured in it.
      {WC_EDIT, ES_LEFT, WM_CTLCOLOREDIT, false},
  };
  HFONT own = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Tahoma");
  HFONT big = CreateFontW(-22, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Tahoma");
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << "style 0x" << k.style << " msg 0x" << k.msg);
    Parent p;
    HWND c = p.Add(k.cls, u"Wide", k.style | WS_VISIBLE, 10, 10, 200, 40, 7);
    SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(own), FALSE);
    bool swap = false;
    HGDIOBJ seen = nullptr;
    p.answer = [&](HWND, UINT msg, WPARAM w, LPARAM, LRESULT& r) {
      if (msg != k.msg) return false;
      HDC dc = reinterpret_cast<HDC>(w);
      seen = GetCurrentObject(dc, OBJ_FONT);
      if (swap) SelectObject(dc, big);
      SetTextColor(dc, RGB(0, 0, 0));
      SetBkMode(dc, TRANSPARENT);
      r = reinterpret_cast<LRESULT>(white);
      return true;
    };
    auto width = [&] {
      tavtest::Canvas canvas(200, 40);
      SendMessageW(c, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
      return InkWidth(canvas);
    };
    int plain = width();
    EXPECT_EQ(seen, own) << "the handler is asked with the control's font selected";
    swap = true;
    int swapped = width();
    EXPECT_EQ(seen, own);
    if (k.drawsParentFont) EXPECT_GT(swapped, plain + 10);
    else EXPECT_EQ(swapped, plain);
  }
  DeleteObject(white);
  DeleteObject(big);
  DeleteObject(own);
}

// The ellipsis styles keep a static's text on one line, each cut in its own way.
TEST(Static, EllipsisStylesKeepTheTextOnOneLine) {
  Parent p;
  HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Tahoma");
  tavtest::Canvas probe(1, 1);
  SelectObject(probe.dc(), font);
  TEXTMETRICW tm{};
  GetTextMetricsW(probe.dc(), &tm);
  SelectObject(probe.dc(), GetStockObject(SYSTEM_FONT));
  // The dark pixels of the static's client area, and the lowest row holding one.
  auto paint = [&](DWORD style, int& lowest) {
    HWND s = p.Add(WC_STATIC, u"Connected to the mobile network of the home operator", style, 10, 10, 120, 60, 1);
    SendMessageW(s, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    tavtest::Canvas canvas(120, 60);
    SendMessageW(s, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
    DestroyWindow(s);
    std::vector<bool> dark;
    lowest = -1;
    for (int y = 0; y < canvas.height(); ++y)
      for (int x = 0; x < canvas.width(); ++x) {
        COLORREF c = canvas.at(x, y);
        dark.push_back(GetRValue(c) < 96 && GetGValue(c) < 96 && GetBValue(c) < 96);
        if (dark.back()) lowest = y;
      }
    return dark;
  };
  struct Case {
    DWORD style;
    bool oneLine;
  } cases[] = {{SS_LEFT, false},
               {SS_LEFT | SS_ENDELLIPSIS, true},
               {SS_LEFT | SS_WORDELLIPSIS, true},
               {SS_CENTER | SS_PATHELLIPSIS, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << "style 0x" << k.style);
    int lowest = -1;
    paint(k.style, lowest);
    ASSERT_GE(lowest, 0);
    if (k.oneLine) EXPECT_LT(lowest, tm.tmHeight);
    else EXPECT_GE(lowest, tm.tmHeight);
  }
  int a, b;
  EXPECT_NE(paint(SS_LEFT | SS_ENDELLIPSIS, a), paint(SS_LEFT | SS_WORDELLIPSIS, b));
  DeleteObject(font);
}
