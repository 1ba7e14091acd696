// The main frame base on a real X server (Xvfb): the caption with its three
// buttons and the four status icons, compared with the skin bitmaps of
// Resource.dll in screenshots of the server; the outline cuts the X window;
// clicks sent through X (xdotool) hover, maximise onto the work area, restore
// and close where the buttons are drawn.
#include "BaseFrame.h"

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

constexpr int kWidth = 257, kHeight = 327;

class FrameApp : public CWinApp {
 public:
  FrameApp() : CWinApp(_T("Dashpoint")) {}
};

// A main window with a white client area; it deletes itself when destroyed.
class WhiteFrame : public CBaseFrame {
 public:
  bool* destroyed = nullptr;

 protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    if (message == WM_PAINT) {
      CPaintDC dc(this);
      CRect rc;
      GetClientRect(&rc);
      dc.FillSolidRect(&rc, RGB(255, 255, 255));
      if (pResult) *pResult = 0;
      return TRUE;
    }
    return CBaseFrame::OnWndMsg(message, wParam, lParam, pResult);
  }
  void PostNcDestroy() override {
    if (destroyed) *destroyed = true;
    CBaseFrame::PostNcDestroy();
  }
};

class MainFrameScreenshot : public SkinnedXvfbTest {
 protected:
  void SetUp() override {
    SkinnedXvfbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    CBaseFrame::SetFadeSleep([](DWORD) {});
  }
  void TearDown() override {
    CBaseFrame::SetFadeSleep(nullptr);
    SkinnedXvfbTest::TearDown();
  }
  FrameApp app_;
};

TEST_F(MainFrameScreenshot, CaptionShowsButtonsAndStatusIconsAndTheButtonsActWhereDrawn) {
  auto* f = new WhiteFrame;
  bool destroyed = false;
  f->destroyed = &destroyed;
  CRect place(100, 80, 100 + kWidth, 80 + kHeight);
  ASSERT_TRUE(f->Create(nullptr, u"Tavrino", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE,
                        place));
  HWND h = f->GetSafeHwnd();
  // The fade-in (timer 2) ends opaque.
  ASSERT_TRUE(tav::PumpMessagesUntil([&] { return !Layered(h); }, 5000));
  // The modem's state: signal level 4, 3G, roaming, a new message.
  f->UpdateRSSILevelUI(4);
  f->SetCurrentNetTypeForIcon(NET_CONNECT_TYPE_3G);
  f->UpdateRoamingStatusUI(TRUE);
  f->SetCurrentMessageIconStatus(TRUE);
  ASSERT_TRUE(tav::PumpMessagesUntil(
      [&] { return f->GetNetTypeFrameID() == 11143u && f->GetNewMessageIconID() == IDB_BASEFRAME_NEWMESSAGE_LIT; },
      5000));
  // Stop the blinking there: the shot must see the lit icon.
  KillTimer(h, IDT_BASEFRAME_NEWMESSAGE);
  KillTimer(h, IDT_BASEFRAME_NETTYPE);
  f->RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  tav::PumpPendingMessages();
  CRect wr;
  f->GetWindowRect(&wr);
  ASSERT_EQ(wr, place);
  const FrameCaptionLayout& l = f->GetCaptionLayout();

  Skin capL(IDB_BASEFRAME_CAPTION_LEFT), capM(IDB_BASEFRAME_CAPTION_MIDDLE), capR(IDB_BASEFRAME_CAPTION_RIGHT);
  Skin max(IDB_BASEFRAME_MAXIMIZE), min(IDB_BASEFRAME_MINIMIZE), close(IDB_BASEFRAME_CLOSE);
  Skin signal(IDB_BASEFRAME_SIGNAL_1 + 3), net(11143), roaming(IDB_BASEFRAME_ROAMING_ON),
      message(IDB_BASEFRAME_NEWMESSAGE_LIT);
  ASSERT_EQ(capM.h, 33);
  ASSERT_EQ(close.w, 3 * (l.closeRect.right - l.closeRect.left));
  auto root = [](int, int) { return kRootBlack; };
  // Behind a caption piece starting at row y0: the caption middle's row.
  auto caption = [&](int y0) { return [&capM, y0](int, int y) { return capM.At(capM.w / 2, y0 + y); }; };
  // The buttons (in one image of their strips) and the icons, left to right,
  // in window coordinates.
  struct Piece {
    const Skin* skin;
    int x, y;
    bool button;
    const char* what;
  };
  const int iconY = (33 - signal.h) / 2;
  const int signalX = 13 + 13, netX = signalX + signal.w + 7, roamX = netX + net.w + 3,
            msgX = roamX + roaming.w + 10;
  const Piece pieces[] = {
      {&signal, signalX, iconY, false, "signal icon"},
      {&net, netX, iconY, false, "network-type icon"},
      {&roaming, roamX, iconY + 2, false, "roaming icon"},
      {&message, msgX, iconY + 2, false, "new-message icon"},
      {&max, l.maximizeRect.left, l.maximizeRect.top, true, "maximise button"},
      {&min, l.minimizeRect.left, l.minimizeRect.top, true, "minimise button"},
      {&close, l.closeRect.left, l.closeRect.top, true, "close button"},
  };
  auto expectCaption = [&](const Shot& shot, const CRect& at) {
    for (const Piece& p : pieces) {
      const int w = p.button ? p.skin->w / 3 : p.skin->w;
      EXPECT_EQ(CompareBlock(shot, at.left + p.x, at.top + p.y, *p.skin, 0, w, caption(p.y), p.what), 0);
    }
  };

  {
    Shot shot(Server(), "main-frame");
    ASSERT_TRUE(shot.ok());
    expectCaption(shot, wr);
    // Between the icons and the buttons: the caption band, all 33 rows of it.
    for (int y = 0; y < 33; ++y) EXPECT_EQ(shot.At(wr.left + 160, wr.top + y), capM.At(capM.w / 2, y)) << y;
    // The rounded caption ends are cut out of the X window.
    EXPECT_EQ(CompareBlock(shot, wr.left, wr.top, capL, 0, capL.w, root, "caption left"), 0);
    EXPECT_EQ(CompareBlock(shot, wr.right - capR.w, wr.top, capR, 0, capR.w, root, "caption right"), 0);
    // The white client starts below the caption.
    EXPECT_EQ(shot.At(wr.left + kWidth / 2, wr.top + 33), COLORREF(0xFFFFFF));
    EXPECT_EQ(shot.At(wr.left + kWidth / 2, wr.top + 32), capM.At(capM.w / 2, 32));
  }

  // Hovering the maximise button shows its hover image (the strip's third).
  const POINT maxAt{wr.left + (l.maximizeRect.left + l.maximizeRect.right) / 2,
                    wr.top + (l.maximizeRect.top + l.maximizeRect.bottom) / 2};
  ASSERT_TRUE(MoveTo(maxAt));
  ASSERT_TRUE(tav::PumpMessagesUntil([&] { return f->GetHoverElement() == kCaptionMaximize; }, 5000));
  tav::PumpPendingMessages();
  {
    Shot shot(Server(), "main-frame-hover");
    ASSERT_TRUE(shot.ok());
    EXPECT_EQ(CompareBlock(shot, wr.left + l.maximizeRect.left, wr.top + l.maximizeRect.top, max, 2 * (max.w / 3),
                           max.w / 3, caption(l.maximizeRect.top), "hovered maximise button"),
              0);
  }

  // A click on the drawn maximise button fills the work area; the caption
  // and its buttons follow the new width.
  RECT work;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
  ASSERT_TRUE(Click(maxAt));
  ASSERT_TRUE(tav::PumpMessagesUntil([&] { return f->IsZoomed(); }, 5000));
  tav::PumpPendingMessages();
  f->GetWindowRect(&wr);
  EXPECT_EQ(wr, CRect(work));
  {
    Shot shot(Server(), "main-frame-maximised");
    ASSERT_TRUE(shot.ok());
    EXPECT_EQ(CompareBlock(shot, wr.left + l.closeRect.left, wr.top + l.closeRect.top, close, 0, close.w / 3,
                           caption(l.closeRect.top), "close button, maximised"),
              0);
    EXPECT_EQ(shot.At(wr.left + wr.Width() / 2, wr.top + 16), capM.At(capM.w / 2, 16));
  }

  // The same button restores the window.
  const POINT restoreAt{wr.left + (l.maximizeRect.left + l.maximizeRect.right) / 2,
                        wr.top + (l.maximizeRect.top + l.maximizeRect.bottom) / 2};
  ASSERT_TRUE(Click(restoreAt));
  ASSERT_TRUE(tav::PumpMessagesUntil([&] { return !f->IsZoomed(); }, 5000));
  f->GetWindowRect(&wr);
  EXPECT_EQ(wr, place);

  // A click on the drawn close button fades the window out and closes it.
  ASSERT_TRUE(Click({wr.left + (l.closeRect.left + l.closeRect.right) / 2,
                     wr.top + (l.closeRect.top + l.closeRect.bottom) / 2}));
  EXPECT_TRUE(tav::PumpMessagesUntil([&] { return destroyed; }, 5000));
  if (!destroyed) f->DestroyWindow();
  {
    Shot shot(Server(), "main-frame-closed");
    ASSERT_TRUE(shot.ok());
    EXPECT_EQ(shot.At(place.left + kWidth / 2, place.top + kHeight / 2), kRootBlack);
  }
}

}  // namespace
