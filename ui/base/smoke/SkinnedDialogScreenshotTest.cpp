// The skinned windows on a real X server (Xvfb): a dialog with caption, menu
// bar, borders, page and panel, and a message box. Screenshots of the server
// are compared with the skin bitmaps of Resource.dll, the window outline must
// cut the X window, and clicks sent through X (xdotool) must land on the
// elements where they are drawn.
#include "BaseDialog.h"
#include "MessageBoxDialog.h"

#include <afxwin.h>
#include <gtest/gtest.h>
#include <tav/user.h>

#include "ScreenshotSupport.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

using tavtest::RunProgram;

using namespace shots;

class SkinnedApp : public CWinApp {
 public:
  SkinnedApp() : CWinApp(_T("Dashpoint")) { SetRegistryKey(_T("Tavrino Connection Manager")); }
};

// A dialog with every part of the frame, a white panel on its page and the
// menu items it is asked to open recorded.
class PanelDialog : public CBaseDialog {
 public:
  PanelDialog() : CBaseDialog(nullptr) {}
  std::vector<WPARAM> menus;
  int closes = 0;

 protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    if (message == WM_TRACK_MAIN_MENU) {
      menus.push_back(wParam);
      return TRUE;
    }
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) ++closes;
    if (message == WM_PAINT) {
      CPaintDC dc(this);
      RoundPaint(&dc, -1, -1, -1, -1, TRUE);
      if (pResult) *pResult = 0;
      return TRUE;
    }
    return CBaseDialog::OnWndMsg(message, wParam, lParam, pResult);
  }
};

class SkinnedScreenshot : public SkinnedXvfbTest {
 protected:
  void SetUp() override {
    SkinnedXvfbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    CBaseDialog::SetFadeSleep([](DWORD) {});
  }
  void TearDown() override {
    tav::SetModalDialogHook(nullptr);
    CBaseDialog::SetFadeSleep(nullptr);
    SkinnedXvfbTest::TearDown();
  }
  SkinnedApp app_;
};

TEST_F(SkinnedScreenshot, SkinnedDialogShowsItsSkinIsCutToItsOutlineAndIsClickedWhereDrawn) {
  PanelDialog d;
  d.VisibleMinimizeSysBtn(TRUE);
  d.VisibleMenu(TRUE);
  d.LocateTitleCenter(TRUE);  // keeps the logo clear of the menu items
  d.DisableShadowEffect();    // nothing of ours around the outline: the root shows in the cut corners
  tav::DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  t.cx = 100;
  t.cy = 100;
  t.caption = u"Phone book";
  ASSERT_TRUE(d.CreateIndirect(t));
  const int WW = 700, WH = 400;
  d.SetWindowPos(nullptr, 100, 80, WW, WH, SWP_NOZORDER | SWP_SHOWWINDOW);
  HWND h = d.GetSafeHwnd();
  // The fade-in ends opaque with the layered style gone.
  ASSERT_TRUE(tav::PumpMessagesUntil([&] { return !Layered(h); }, 5000));
  tav::PumpPendingMessages();
  CRect wr;
  d.GetWindowRect(&wr);
  ASSERT_EQ(wr, CRect(100, 80, 100 + WW, 80 + WH));
  const CaptionLayout& l = d.GetCaptionLayout();

  Skin capL(IDB_BASEDLG_CAPTION_LEFT), capM(IDB_BASEDLG_CAPTION_MIDDLE), capR(IDB_BASEDLG_CAPTION_RIGHT);
  Skin cornerL(IDB_BASEDLG_CORNER_LEFT), cornerR(IDB_BASEDLG_CORNER_RIGHT);
  Skin close(IDB_BASEDLG_CLOSE), minimise(IDB_BASEDLG_MINIMIZE);
  Skin sideL(IDB_BASEDLG_BORDER_LEFT), sideR(IDB_BASEDLG_BORDER_RIGHT);
  ASSERT_GT(capL.w, 0);
  ASSERT_EQ(capM.h, CaptionLayout::kCaptionHeight);
  ASSERT_EQ(close.w, 3 * l.closeWidth);
  auto root = [](int, int) { return kRootBlack; };
  auto captionBehind = [&](int, int y) { return capM.At(capM.w / 2, l.closeRect.top + y); };

  {
    Shot shot(Server(), "skinned-dialog");
    ASSERT_TRUE(shot.ok());
    // The caption band: its gradient down the whole 33 pixels, in a place
    // where nothing is drawn over it.
    const int cx = wr.left + WW - 120;
    for (int y = 0; y < CaptionLayout::kCaptionHeight; ++y)
      EXPECT_EQ(shot.At(cx, wr.top + y), capM.At(capM.w / 2, y)) << "caption row " << y;
    // The outline: the transparent pixels of the caption ends and the bottom
    // corners are cut out of the X window, so the root shows there.
    EXPECT_EQ(CompareBlock(shot, wr.left, wr.top, capL, 0, 0, capL.w, capL.h, root, "caption left"), 0);
    EXPECT_EQ(CompareBlock(shot, wr.right - capR.w, wr.top, capR, 0, 0, capR.w, capR.h, root, "caption right"), 0);
    EXPECT_EQ(CompareBlock(shot, wr.left, wr.bottom - cornerL.h, cornerL, 0, 0, cornerL.w, cornerL.h, root,
                           "bottom-left corner"),
              0);
    EXPECT_EQ(CompareBlock(shot, wr.right - cornerR.w, wr.bottom - cornerR.h, cornerR, 0, 0, cornerR.w, cornerR.h,
                           root, "bottom-right corner"),
              0);
    EXPECT_EQ(shot.At(wr.left - 1, wr.top + 100), kRootBlack);
    // The side borders cover the frame from the outline to the page.
    POINT origin{0, 0};
    ::ClientToScreen(h, &origin);
    CRect client;
    d.GetClientRect(&client);
    const int side = origin.x - wr.left;
    EXPECT_LE(side, sideL.w);
    EXPECT_EQ(CompareBlock(shot, wr.left, wr.top + 60, sideL, 0, 0, side, 10, root, "left border"), 0);
    EXPECT_EQ(CompareBlock(shot, wr.right - side, wr.top + 60, sideR, sideR.w - side, 0, side, 10, root,
                           "right border"),
              0);
    // The own buttons in their normal images.
    EXPECT_EQ(CompareBlock(shot, wr.left + l.closeRect.left, wr.top + l.closeRect.top, close, 0, 0, l.closeWidth,
                           l.closeHeight, captionBehind, "close button"),
              0);
    EXPECT_EQ(CompareBlock(shot, wr.left + l.minimizeRect.left, wr.top + l.minimizeRect.top, minimise, 0, 0,
                           l.minimizeWidth, l.minimizeHeight, captionBehind, "minimise button"),
              0);
    // The four menu items are written in white in their text rectangles (the
    // caption's own blue never gets that light).
    for (const RECT& m : l.menuRects)
      EXPECT_GE(shot.Bright(wr.left + m.left, wr.top + m.top, wr.left + m.right, wr.top + m.bottom, 0xC0), 8)
          << "menu item at " << m.left;
    // The page and the white panel on it, and the bar left at the bottom.
    EXPECT_EQ(shot.At(origin.x + 2, origin.y + 5), COLORREF(0xEBEBEB));
    EXPECT_EQ(shot.At(origin.x + client.Width() / 2, origin.y + client.Height() / 2), COLORREF(0xFFFFFF));
    EXPECT_EQ(shot.At(origin.x + client.Width() / 2, origin.y + client.bottom - 20), COLORREF(0xEBEBEB));
    // The bottom logo sits in that bar, 5 pixels in and 8 above the bottom.
    Skin bottomLogo(IDB_BASEDLG_BOTTOM_LOGO);
    ASSERT_GT(bottomLogo.w, 0);
    EXPECT_EQ(CompareBlock(shot, origin.x + 5, origin.y + client.bottom - bottomLogo.h - 8, bottomLogo, 0, 0,
                           bottomLogo.w, bottomLogo.h, [](int, int) { return COLORREF(0xEBEBEB); }, "bottom logo"),
              0);
  }

  // Hovering the close button shows its hover image, the third of the strip.
  POINT closeAt{wr.left + (l.closeRect.left + l.closeRect.right) / 2, wr.top + (l.closeRect.top + l.closeRect.bottom) / 2};
  ASSERT_TRUE(MoveTo(closeAt));
  ASSERT_TRUE(tav::PumpMessagesUntil([&] { return d.GetHoverElement() == kCaptionClose; }, 5000));
  tav::PumpPendingMessages();
  {
    Shot shot(Server(), "skinned-dialog-hover");
    ASSERT_TRUE(shot.ok());
    EXPECT_EQ(CompareBlock(shot, wr.left + l.closeRect.left, wr.top + l.closeRect.top, close, 2 * l.closeWidth, 0,
                           l.closeWidth, l.closeHeight, captionBehind, "hovered close button"),
              0);
  }

  // The logo and the title are centred together in the caption.
  {
    Skin logo(IDB_BASEDLG_LOGO);
    ASSERT_GT(logo.w, 0);
    CClientDC dc(&d);
    CFont* old = dc.SelectObject(d.GetFontTitle());
    const int textW = dc.GetTextExtent(CString(_T("Phone book"))).cx;
    dc.SelectObject(old);
    const int logoX = (WW - logo.w - textW - 2) / 2, logoY = (CaptionLayout::kCaptionHeight - logo.h) / 2 + 3;
    Shot shot(Server(), "skinned-dialog-title");
    ASSERT_TRUE(shot.ok());
    EXPECT_EQ(CompareBlock(shot, wr.left + logoX, wr.top + logoY, logo, 0, 0, logo.w, logo.h,
                           [](int, int) { return CLR_INVALID; }, "logo"),
              0);
    // The white title text starts after the logo and is as wide as measured.
    int first = -1, last = -1;
    for (int x = logoX + logo.w + 1; x < WW - 50; ++x)
      if (shot.Bright(wr.left + x, wr.top, wr.left + x + 1, wr.top + CaptionLayout::kCaptionHeight, 0xC0) > 0) {
        if (first < 0) first = x;
        last = x;
      }
    const int textLeft = logoX + logo.w + 4;
    EXPECT_NEAR(first, textLeft, 3);
    EXPECT_NEAR(last, textLeft + textW - 1, 3);
  }

  // A hovered menu item is written in its light blue, the others stay white.
  {
    auto hoverBlue = [](COLORREF c) {
      return std::abs(GetRValue(c) - 0x85) <= 8 && std::abs(GetGValue(c) - 0xDF) <= 8 &&
             std::abs(GetBValue(c) - 0xFD) <= 8;
    };
    auto count = [&](const Shot& shot, const RECT& m) {
      int n = 0;
      for (int y = m.top; y < m.bottom; ++y)
        for (int x = m.left; x < m.right; ++x) n += hoverBlue(shot.At(wr.left + x, wr.top + y));
      return n;
    };
    const RECT& file = l.menuRects[0];
    const RECT& help = l.menuRects[3];
    ASSERT_TRUE(MoveTo({wr.left + (file.left + file.right) / 2, wr.top + 14}));
    ASSERT_TRUE(tav::PumpMessagesUntil([&] { return d.GetHoverElement() == kCaptionMenuFile; }, 5000));
    tav::PumpPendingMessages();
    Shot shot(Server(), "skinned-dialog-menu-hover");
    ASSERT_TRUE(shot.ok());
    EXPECT_GE(count(shot, file), 8);
    EXPECT_EQ(count(shot, help), 0);
    EXPECT_GE(shot.Bright(wr.left + help.left, wr.top + help.top, wr.left + help.right, wr.top + help.bottom, 0xF0), 8);
  }

  // A click on the drawn Edit item asks for its menu.
  const RECT& edit = l.menuRects[kCaptionMenuEdit - kCaptionMenuFile];
  ASSERT_TRUE(Click({wr.left + (edit.left + edit.right) / 2, wr.top + 14}));
  EXPECT_TRUE(tav::PumpMessagesUntil([&] { return !d.menus.empty(); }, 5000));
  EXPECT_EQ(d.menus, std::vector<WPARAM>{kCaptionMenuEdit});

  // A plain click on the drawn close button closes the dialog.
  ASSERT_TRUE(Click(closeAt));
  EXPECT_TRUE(tav::PumpMessagesUntil([&] { return !d.IsWindowVisible(); }, 5000));
  EXPECT_EQ(d.closes, 1);
  {
    Shot shot(Server(), "skinned-dialog-closed");
    ASSERT_TRUE(shot.ok());
    EXPECT_EQ(shot.At(wr.left + WW / 2, wr.top + WH / 2), kRootBlack);
  }
  d.DestroyWindow();
}

TEST_F(SkinnedScreenshot, MessageBoxShowsItsSkinIconTextAndButtonsAndAnswersTheClickedOne) {
  Skin capM(IDB_BASEDLG_CAPTION_MIDDLE), strip(IDB_BASEDLG_BUTTON), question(11051);
  ASSERT_GT(strip.w, 0);
  ASSERT_GT(question.w, 0);
  const int bw = strip.w / 4;
  bool looked = false;
  tav::SetModalDialogHook([&](HWND d) {
    // Whatever fails below, the box ends (with Yes, which the test does not expect).
    struct Answer {
      HWND d;
      bool clicked = false;
      ~Answer() {
        if (!clicked) PostMessageW(d, WM_COMMAND, IDYES, 0);
      }
    } answer{d};
    if (!tav::PumpMessagesUntil([&] { return !Layered(d); }, 5000)) return;
    tav::PumpPendingMessages();
    looked = true;
    RECT wr, yes, no;
    GetWindowRect(d, &wr);
    GetWindowRect(GetDlgItem(d, IDYES), &yes);
    GetWindowRect(GetDlgItem(d, IDNO), &no);
    Shot shot(Server(), "message-box");
    if (!shot.ok()) {
      ADD_FAILURE() << "no screenshot";
      return;
    }
    // Caption band and cut corner.
    EXPECT_EQ(shot.At(wr.right - 60, wr.top + 4), capM.At(capM.w / 2, 4));
    EXPECT_EQ(shot.At(wr.left, wr.top), kRootBlack);
    // The buttons show the normal image of the strip at their left edge (the
    // text sits in the middle); the default Yes and No alike.
    for (const RECT* b : {&yes, &no}) {
      EXPECT_EQ(b->right - b->left, bw);
      for (int y = 2; y < b->bottom - b->top - 2; ++y)
        EXPECT_EQ(shot.At(b->left + 2, b->top + y), strip.At(2, y)) << "button row " << y;
    }
    // The question icon: its picture, and where it is transparent whatever the
    // box painted behind it, never the colour key.
    HWND icon = nullptr;
    for (HWND c = GetWindow(d, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      if (GetDlgCtrlID(c) == -1 && DYNAMIC_DOWNCAST(CStaticEx, CWnd::FromHandlePermanent(c))) icon = c;
    ASSERT_NE(icon, nullptr);
    RECT ir;
    GetWindowRect(icon, &ir);
    EXPECT_EQ(CompareBlock(shot, ir.left, ir.top, question, 0, 0, question.w, question.h,
                           [](int, int) { return CLR_INVALID; }, "icon"),
              0);
    int keyed = 0;
    for (int y = ir.top; y < ir.bottom; ++y)
      for (int x = ir.left; x < ir.right; ++x) keyed += shot.At(x, y) == kMagenta;
    EXPECT_EQ(keyed, 0);
    // The message is written in dark grey beside the icon.
    int dark = 0;
    for (int y = ir.top; y < ir.bottom + 20; ++y)
      for (int x = ir.right; x < wr.right - 20; ++x) {
        COLORREF c = shot.At(x, y);
        dark += GetRValue(c) < 0x80 && GetGValue(c) < 0x80 && GetBValue(c) < 0x80;
      }
    EXPECT_GT(dark, 30) << "message text";
    // A click through X on the drawn No button answers No.
    answer.clicked = Click({(no.left + no.right) / 2, (no.top + no.bottom) / 2});
  });
  CMessageBoxDialog box(nullptr, CString(_T("Delete all messages on the SIM card?")), CString(_T("Tavrino")),
                        MB_YESNO | MB_ICONQUESTION | MB_NOSOUND, 31);
  EXPECT_EQ(box.DoModal(), IDNO);
  EXPECT_TRUE(looked);
}

}  // namespace
