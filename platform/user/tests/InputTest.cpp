// Mouse input: the non-client hit test, caption drags through the system move
// loop, capture, regions and click-through windows in hit testing, and mouse
// tracking with hover and leave.
#include <gtest/gtest.h>

#include "support/TestWindows.h"

using namespace wintest;

namespace {

// Feeds synthetic mouse and key input to real windows, pumps the queue, and checks hit codes,
// positions, capture and what the handlers saw. Injection points are screen coordinates, usually
// worked out from WindowRect, while handlers receive client coordinates for ordinary mouse
// messages. A handler answers a message itself by setting its bool; otherwise the default handling
// runs, including the system move loop. Button, key and capture state is shared between windows,
// so presses are paired with releases before a test ends.
RECT WindowRect(HWND h) {
  RECT r;
  GetWindowRect(h, &r);
  return r;
}

// Sends the question straight to the window, so the real mouse position plays no part. The point
// is in screen coordinates, packed as two 16-bit halves.
LRESULT Hit(HWND h, int x, int y) { return SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(x, y)); }

TEST(HitTest, DefaultAnswersOfAFramedWindow) {
  HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  ASSERT_TRUE(w);
  RECT wr = WindowRect(w), cr;
  GetClientRect(w, &cr);
  // The client centre is converted to screen coordinates so that the case doesn't depend on the
  // frame's thickness.
  POINT c{cr.right / 2, cr.bottom / 2};
  ClientToScreen(w, &c);
  // The window spans 100 to 400 across and 100 to 300 down. Right and bottom are exclusive, so
  // right - 1 = 399 is the last column inside, and left - 5 = 95 is outside. A point on two edges
  // must answer with the corner code.
  struct Case {
    int x, y;
    LRESULT hit;
  } cases[] = {
      {c.x, c.y, HTCLIENT},
      {wr.left + 150, wr.top + 14, HTCAPTION},
      {wr.right - 10, wr.top + 14, HTCLOSE},
      {wr.left + 1, wr.top + 100, HTLEFT},
      {wr.right - 1, wr.top + 100, HTRIGHT},
      {wr.left + 150, wr.bottom - 1, HTBOTTOM},
      {wr.left + 150, wr.top + 1, HTTOP},
      {wr.right - 1, wr.bottom - 1, HTBOTTOMRIGHT},
      {wr.left + 1, wr.top + 1, HTTOPLEFT},
      {wr.left - 5, wr.top + 50, HTNOWHERE},
  };
  for (auto& k : cases) EXPECT_EQ(Hit(w, k.x, k.y), k.hit) << k.x << "," << k.y;
  DestroyWindow(w);
}

TEST(HitTest, WindowFromPointSkipsRegionsTransparentAnswersAndClickThroughLayers) {
  HWND below = Make(WS_POPUP | WS_VISIBLE, 0, 0, 400, 400);
  // A round window: its bounding box corners are not part of it.
  HWND round = Make(WS_POPUP | WS_VISIBLE, 100, 100, 100, 100);
  // The region is relative to the window's corner. The system owns it after this call, so the test
  // must not delete it.
  SetWindowRgn(round, CreateEllipticRgn(0, 0, 100, 100), FALSE);
  EXPECT_EQ(WindowFromPoint(POINT{150, 150}), round);
  // This is 2,2 inside the window, about 68 from the centre at 50,50, and the radius is 50.
  EXPECT_EQ(WindowFromPoint(POINT{102, 102}), below);
  // GetWindowRgn copies into an existing region, so an empty one is made first. This copy belongs
  // to the test and is deleted below.
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_NE(GetWindowRgn(round, copy), 0);
  EXPECT_TRUE(PtInRegion(copy, 50, 50));
  EXPECT_FALSE(PtInRegion(copy, 2, 2));
  DeleteObject(copy);

  // A layered, transparent window lets the mouse through to what is below.
  HWND glass = Make(WS_POPUP | WS_VISIBLE, 250, 250, 100, 100, nullptr, nullptr, WS_EX_LAYERED | WS_EX_TRANSPARENT);
  SetLayeredWindowAttributes(glass, 0, 128, LWA_ALPHA);
  EXPECT_EQ(WindowFromPoint(POINT{300, 300}), below);
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(glass, nullptr, &alpha, &flags));
  EXPECT_EQ(alpha, 128);
  // LWA_ALPHA alone: the colour key of 0 passed above must not count as set.
  EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA));

  // A child answering HTTRANSPARENT gives the point to its parent.
  HWND label = Make(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, below, [](HWND, UINT m, WPARAM, LPARAM, bool& h) -> LRESULT {
    if (m != WM_NCHITTEST) return 0;
    h = true;
    return HTTRANSPARENT;
  });
  ASSERT_TRUE(label);
  // 20,20 lies inside the label, which covers 10 to 60 both ways, so only its answer can pass the
  // point on.
  EXPECT_EQ(WindowFromPoint(POINT{20, 20}), below);

  // The label is a child of below and goes with it.
  DestroyWindow(round);
  DestroyWindow(glass);
  DestroyWindow(below);
}

TEST(MoveLoop, CaptionDragMovesTheWindow) {
  // Two windows: one with a real caption, one skinned that answers HTCAPTION
  // for the top strip of its client area.
  HWND framed = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  HWND skinned = Make(WS_POPUP | WS_VISIBLE, 500, 500, 200, 100, nullptr,
                      [](HWND h, UINT m, WPARAM, LPARAM l, bool& handled) -> LRESULT {
                        if (m != WM_NCHITTEST) return 0;
                        // The GET_X and GET_Y macros keep the sign, which LOWORD and HIWORD would
                        // lose for points left of or above the origin.
                        POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
                        // Hit test points arrive in screen coordinates, but the caption strip is
                        // the top 20 client rows.
                        ScreenToClient(h, &p);
                        handled = true;
                        return p.y < 20 ? HTCAPTION : HTCLIENT;
                      });
  for (HWND w : {framed, skinned}) {
    SetLogging(w, true);
    ClearLog();
    RECT before = WindowRect(w);
    // 12 rows down lies in the caption of both windows: in the framed one's title bar and above
    // the skinned one's limit of 20.
    POINT grab{before.left + 60, before.top + 12};
    tav::InjectMouseMove(grab.x, grab.y);
    tav::InjectMouseButton(tav::MouseButton::Left, true);
    tav::InjectMouseMove(grab.x + 20, grab.y + 10);
    tav::InjectMouseMove(grab.x + 40, grab.y + 30);
    tav::InjectMouseButton(tav::MouseButton::Left, false);
    // The press starts a loop that takes further input until the release, so the whole drag is
    // queued before pumping.
    tav::PumpPendingMessages();
    RECT after = WindowRect(w);
    // The result follows the last mouse position relative to the grab, not the sum of the moves:
    // 40 and 30, not 60 and 40.
    EXPECT_EQ(after.left, before.left + 40);
    EXPECT_EQ(after.top, before.top + 30);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    EXPECT_EQ(Messages(w, {WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}),
              (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}));
    EXPECT_EQ(GetCapture(), nullptr);
    SetLogging(w, false);
  }
  DestroyWindow(framed);
  DestroyWindow(skinned);
}

TEST(MoveLoop, EscapePutsTheWindowBack) {
  HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  RECT before = WindowRect(w);
  tav::InjectMouseMove(before.left + 60, before.top + 12);
  tav::InjectMouseButton(tav::MouseButton::Left, true);
  tav::InjectMouseMove(before.left + 160, before.top + 112);
  // Escape comes while the button is still down and the window is 100 pixels away in both
  // directions.
  tav::InjectKeyStroke(VK_ESCAPE);
  tav::PumpPendingMessages();
  // Released only after the loop has handled Escape, so that the button doesn't stay down for
  // later input.
  tav::InjectMouseButton(tav::MouseButton::Left, false);
  tav::PumpPendingMessages();
  RECT after = WindowRect(w);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  DestroyWindow(w);
}

TEST(Capture, CapturedMouseGetsSignedClientCoordinatesAndChangesAreAnnounced) {
  std::vector<POINT> moves;
  std::vector<HWND> captureLostTo;
  auto handler = [&](HWND, UINT m, WPARAM, LPARAM l, bool&) -> LRESULT {
    if (m == WM_MOUSEMOVE) moves.push_back(POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
    // lParam names the window that takes the capture over.
    if (m == WM_CAPTURECHANGED) captureLostTo.push_back(reinterpret_cast<HWND>(l));
    return 0;
  };
  HWND a = Make(WS_POPUP | WS_VISIBLE, 200, 200, 100, 100, nullptr, handler);
  HWND b = Make(WS_POPUP | WS_VISIBLE, 600, 600, 100, 100);
  SetCapture(a);
  EXPECT_EQ(GetCapture(), a);
  tav::InjectMouseMove(150, 170);  // left of and above a, over nothing
  tav::InjectMouseMove(650, 650);  // over b, still a's
  tav::PumpPendingMessages();
  // Must stop the test on failure, since both entries are indexed below.
  ASSERT_EQ(moves.size(), 2u);
  // Relative to a at 200,200: 150 - 200 = -50 and 170 - 200 = -30. The second move gives 650 - 200
  // = 450.
  EXPECT_EQ(moves[0].x, -50);
  EXPECT_EQ(moves[0].y, -30);
  EXPECT_EQ(moves[1].x, 450);
  SetCapture(b);
  // The notice is sent during SetCapture itself, so no pumping is needed before the check.
  EXPECT_EQ(captureLostTo, (std::vector<HWND>{b}));
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
  // Without capture the move goes to the window under the mouse.
  moves.clear();
  tav::InjectMouseMove(650, 650);
  tav::PumpPendingMessages();
  EXPECT_TRUE(moves.empty());
  DestroyWindow(a);
  DestroyWindow(b);
}

TEST(TrackMouse, HoverAfterTheHoverTimeAndLeaveWhenTheMouseGoes) {
  int hovers = 0, leaves = 0;
  HWND w = Make(WS_POPUP | WS_VISIBLE, 300, 300, 100, 100, nullptr, [&](HWND, UINT m, WPARAM, LPARAM, bool&) -> LRESULT {
    if (m == WM_MOUSEHOVER) ++hovers;
    if (m == WM_MOUSELEAVE) ++leaves;
    return 0;
  });
  HWND other = Make(WS_POPUP | WS_VISIBLE, 600, 300, 100, 100);
  // The mouse must be inside before tracking starts, otherwise the leave would be reported
  // straight away.
  tav::InjectMouseMove(350, 350);
  tav::PumpPendingMessages();
  // Asks for both notices, with a hover time of 20 milliseconds.
  TRACKMOUSEEVENT tme{sizeof tme, TME_HOVER | TME_LEAVE, w, 20};
  ASSERT_TRUE(TrackMouseEvent(&tme));
  // Waits for the condition instead of a fixed delay, so a slow machine only takes longer.
  EXPECT_TRUE(PumpUntil([&] { return hovers == 1; }, 2000));
  EXPECT_EQ(leaves, 0);
  // Hover is one-shot; leave still tracked.
  tav::InjectMouseMove(650, 350);
  EXPECT_TRUE(PumpUntil([&] { return leaves == 1; }, 2000));
  EXPECT_EQ(hovers, 1);
  // Tracking ended with the leave: coming back and going again says nothing.
  tav::InjectMouseMove(350, 350);
  tav::InjectMouseMove(650, 350);
  tav::PumpPendingMessages();
  EXPECT_EQ(leaves, 1);
  // Asking to track leave while the mouse is outside answers at once.
  tav::InjectMouseMove(650, 350);
  tav::PumpPendingMessages();
  // The hover time of 0 has no effect, as TME_HOVER isn't requested.
  TRACKMOUSEEVENT away{sizeof away, TME_LEAVE, w, 0};
  ASSERT_TRUE(TrackMouseEvent(&away));
  EXPECT_TRUE(PumpUntil([&] { return leaves == 2; }, 2000));
  DestroyWindow(w);
  DestroyWindow(other);
}

}  // namespace

namespace {

TEST(MoveLoop, AClickWithoutMovingIsNoDragAndTheReleaseReachesTheWindow) {
  // A skinned caption: it captures the mouse on the press, lets the default
  // handling run, and acts on the release.
  int ups = 0;
  HWND w = Make(WS_POPUP | WS_VISIBLE, 300, 300, 200, 100, nullptr,
                [&](HWND h, UINT m, WPARAM, LPARAM l, bool& handled) -> LRESULT {
                  if (m == WM_NCHITTEST) {
                    POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
                    ScreenToClient(h, &p);
                    handled = true;
                    return p.y < 20 ? HTCAPTION : HTCLIENT;
                  }
                  // Left unhandled so that the default code still sees the press and can decide
                  // whether a drag begins. With the capture held, the release over the caption
                  // strip arrives as WM_LBUTTONUP instead of a non-client message.
                  if (m == WM_NCLBUTTONDOWN) SetCapture(h);
                  if (m == WM_LBUTTONUP) {
                    ++ups;
                    // Gives back the capture taken on the press; the test expects none at the end.
                    ReleaseCapture();
                  }
                  return 0;
                });
  SetLogging(w, true);
  ClearLog();
  RECT before = WindowRect(w);
  // Client row 10 is inside the 20-row strip, so the press counts as a caption press.
  tav::InjectMouseMove(before.left + 50, before.top + 10);
  tav::InjectMouseButton(tav::MouseButton::Left, true);
  tav::InjectMouseMove(before.left + 51, before.top + 11);  // within the drag threshold
  tav::InjectMouseButton(tav::MouseButton::Left, false);
  tav::PumpPendingMessages();
  RECT after = WindowRect(w);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  EXPECT_EQ(ups, 1);
  // WM_ENTERSIZEMOVE must not be sent for a mere press, or a click would look like a drag.
  EXPECT_TRUE(Messages(w, {WM_ENTERSIZEMOVE}).empty());
  EXPECT_EQ(GetCapture(), nullptr);
  SetLogging(w, false);
  DestroyWindow(w);
}

}  // namespace

namespace {

TEST(Keys, MouseMessagesCarryTheKeyStatesAndKeysGoToTheFocus) {
  std::vector<WPARAM> moveFlags;
  std::vector<UINT> keys;
  HWND w = Make(WS_POPUP | WS_VISIBLE, 400, 400, 100, 100, nullptr,
                [&](HWND, UINT m, WPARAM wp, LPARAM, bool&) -> LRESULT {
                  if (m == WM_MOUSEMOVE) moveFlags.push_back(wp);
                  if (m == WM_KEYDOWN) keys.push_back(static_cast<UINT>(wp));
                  return 0;
                });
  SetActiveWindow(w);
  // Keys go to the focus window and not to the one under the mouse, so w needs the focus.
  SetFocus(w);
  tav::InjectMouseMove(450, 450);
  tav::InjectKey(VK_SHIFT, true);
  tav::InjectMouseButton(tav::MouseButton::Left, true);
  tav::InjectMouseMove(455, 455);
  tav::PumpPendingMessages();
  // GetKeyState follows the messages already taken from the queue, so it is read after pumping. A
  // key that is down sets the top bit, which makes the value negative.
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  tav::InjectMouseButton(tav::MouseButton::Left, false);
  tav::InjectKey(VK_SHIFT, false);
  tav::InjectKeyStroke('A');
  tav::PumpPendingMessages();
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  ASSERT_EQ(moveFlags.size(), 2u);
  // The first move came before Shift and the button went down, the second while both were held.
  EXPECT_EQ(moveFlags[0], 0u);
  EXPECT_EQ(moveFlags[1], static_cast<WPARAM>(MK_LBUTTON | MK_SHIFT));
  // Releases arrive as WM_KEYUP and aren't recorded, which leaves one entry for each key.
  EXPECT_EQ(keys, (std::vector<UINT>{VK_SHIFT, 'A'}));
  DestroyWindow(w);
}

}  // namespace
