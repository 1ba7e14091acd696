// Geometry: SetWindowPos and its messages, deferred positioning, minimise and
// restore, the non-client area, coordinate mapping, the screen and its work
// area, focus and activation, and system commands.
#include <gtest/gtest.h>

#include <cstddef>

#include "support/TestWindows.h"

using namespace wintest;

namespace {

// Tests window placement through the public windowing calls, comparing rectangles, recorded
// messages and system metrics with fixed expectations. Tests of message traffic switch on logging
// for a window, clear the shared log just before the action, and read it back filtered by window
// and message. Handlers given to Make see a message first, and leaving their bool false lets the
// default handling go on. WindowRect supplies screen coordinates, so expected child positions must
// include the parent's origin. The tests count on a 1280 by 1024 screen.
RECT WindowRect(HWND h) {
  RECT r;
  GetWindowRect(h, &r);
  return r;
}

TEST(Geometry, SetWindowPosSendsPosMessagesEvenWithoutChangeAndSizeOnlyOnChange) {
  HWND w = Make(WS_OVERLAPPEDWINDOW, 10, 10, 200, 100);
  SetLogging(w, true);
  ClearLog();
  // With all four flags set nothing can change, yet the changing and changed pair must still be
  // sent.
  SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // WM_SIZE and WM_MOVE are in the filter so that their absence is checked too.
  EXPECT_EQ(Messages(w, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}),
            (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}));
  ClearLog();
  // SWP_NOSIZE makes the zero width and height irrelevant, so the window keeps 200 by 100 and only
  // the move is reported.
  SetWindowPos(w, nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(Messages(w, {WM_SIZE, WM_MOVE}), (std::vector<UINT>{WM_MOVE}));
  ClearLog();
  SetWindowPos(w, nullptr, 0, 0, 250, 120, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(Messages(w, {WM_SIZE, WM_MOVE}), (std::vector<UINT>{WM_SIZE}));
  RECT r = WindowRect(w);
  // The left edge still comes from the earlier move to 30, because the resize passed SWP_NOMOVE.
  EXPECT_EQ(r.left, 30);
  EXPECT_EQ(r.right - r.left, 250);
  DestroyWindow(w);
}

TEST(Geometry, WindowPosChangingCanChangeTheOutcome) {
  HWND w = Make(WS_POPUP, 0, 0, 100, 100, nullptr, [](HWND, UINT m, WPARAM, LPARAM l, bool&) -> LRESULT {
    if (m == WM_WINDOWPOSCHANGING) {
      // lParam points at the live WINDOWPOS, so an edit here changes what is applied afterwards.
      // cx means nothing under SWP_NOSIZE, hence the flag test first. A request for 400 by 80
      // becomes 150 by 80.
      auto* wp = reinterpret_cast<WINDOWPOS*>(l);
      if (!(wp->flags & SWP_NOSIZE) && wp->cx > 150) wp->cx = 150;  // a width limit
    }
    return 0;
  });
  SetWindowPos(w, nullptr, 0, 0, 400, 80, SWP_NOZORDER | SWP_NOMOVE);
  RECT r = WindowRect(w);
  EXPECT_EQ(r.right - r.left, 150);
  EXPECT_EQ(r.bottom - r.top, 80);
  DestroyWindow(w);
}

TEST(Geometry, DeferredPositioningMovesAllWindowsAtTheEnd) {
  HWND parent = Make(WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
  HWND a = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent);
  HWND b = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent);
  // The count is only a starting size for the batch, not a limit.
  HDWP d = BeginDeferWindowPos(2);
  ASSERT_TRUE(d);
  // Each call may return a different handle, so the result must replace the old one before the
  // next use.
  d = DeferWindowPos(d, a, nullptr, 5, 6, 50, 60, SWP_NOZORDER);
  d = DeferWindowPos(d, b, nullptr, 100, 110, 20, 30, SWP_NOZORDER);
  ASSERT_TRUE(d);
  // Nothing moved yet.
  RECT ra = WindowRect(a);
  EXPECT_EQ(ra.right - ra.left, 10);
  ASSERT_TRUE(EndDeferWindowPos(d));
  ra = WindowRect(a);
  RECT rb = WindowRect(b);
  // Child positions are relative to the parent's client area. The parent is a frameless popup at
  // 0,0, so here they equal screen coordinates.
  EXPECT_EQ(ra.left, 5);
  EXPECT_EQ(ra.bottom - ra.top, 60);
  EXPECT_EQ(rb.left, 100);
  EXPECT_EQ(rb.top, 110);
  // Destroying the parent takes both children with it.
  DestroyWindow(parent);
}

TEST(Geometry, MinimiseAndRestoreKeepTheNormalRectangle) {
  HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 60, 300, 200);
  std::vector<WPARAM> sizes;
  SetLogging(w, true);
  ClearLog();
  RECT before = WindowRect(w);
  ShowWindow(w, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(w));
  // The length member must be filled in before the call; it comes first in the structure.
  WINDOWPLACEMENT wp{sizeof wp};
  ASSERT_TRUE(GetWindowPlacement(w, &wp));
  // The normal rectangle must survive while the window is iconic, since restoring depends on it.
  EXPECT_EQ(wp.rcNormalPosition.left, before.left);
  EXPECT_EQ(wp.rcNormalPosition.right, before.right);
  SendMessageW(w, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsIconic(w));
  RECT after = WindowRect(w);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.bottom, before.bottom);
  // Collected before the window is maximised below, so exactly one minimise and one restore are
  // expected.
  for (auto& e : Log())
    if (e.hwnd == w && e.msg == WM_SIZE) sizes.push_back(e.wParam);
  EXPECT_EQ(sizes, (std::vector<WPARAM>{SIZE_MINIMIZED, SIZE_RESTORED}));
  // Maximised windows fill the work area.
  ShowWindow(w, SW_MAXIMIZE);
  RECT c;
  GetClientRect(w, &c);
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_TRUE(IsZoomed(w));
  EXPECT_LE(c.bottom, work.bottom - work.top);
  // Just under the 1280 pixel screen width, which leaves room for a frame.
  EXPECT_GT(c.right, 1200);
  DestroyWindow(w);
}

TEST(NonClient, DefaultClientAreaAgreesWithAdjustWindowRectEx) {
  struct Case {
    DWORD style, ex;
  } cases[] = {
      {WS_OVERLAPPEDWINDOW, 0},
      {WS_POPUP | WS_CAPTION | WS_SYSMENU, 0},
      {WS_POPUP | WS_BORDER, 0},
      {WS_POPUP, WS_EX_CLIENTEDGE},
      {WS_POPUP | WS_CAPTION | DS_MODALFRAME, WS_EX_DLGMODALFRAME},
      {WS_POPUP, WS_EX_TOOLWINDOW},
  };
  // A round trip: the real client size goes back through AdjustWindowRectEx, which must arrive at
  // the 300 by 200 the window was created with.
  for (auto& k : cases) {
    HWND w = Make(k.style, 0, 0, 300, 200, nullptr, nullptr, k.ex);
    RECT c;
    GetClientRect(w, &c);
    RECT adj{0, 0, c.right, c.bottom};
    AdjustWindowRectEx(&adj, k.style, FALSE, k.ex);
    // The adjusted left and top can be negative, so only the differences are compared.
    EXPECT_EQ(adj.right - adj.left, 300) << std::hex << k.style << " " << k.ex;
    EXPECT_EQ(adj.bottom - adj.top, 200) << std::hex << k.style << " " << k.ex;
    DestroyWindow(w);
  }
}

TEST(NonClient, ASkinnedWindowTakesTheWholeWindowAsClient) {
  HWND w = Make(WS_OVERLAPPEDWINDOW, 0, 0, 257, 327, nullptr, [](HWND, UINT m, WPARAM, LPARAM, bool& h) -> LRESULT {
    if (m != WM_NCCALCSIZE) return 0;
    // On entry the rectangle is the proposed window, on return it is the client area. Marking the
    // message handled keeps the default code from subtracting a frame.
    h = true;  // the proposed rectangle stays as it is: no frame
    return 0;
  });
  RECT c;
  GetClientRect(w, &c);
  EXPECT_EQ(c.right, 257);
  EXPECT_EQ(c.bottom, 327);
  POINT p{0, 0};
  ClientToScreen(w, &p);
  // Client and window origins coincide only when no border or caption was taken off.
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  DestroyWindow(w);
}

TEST(Geometry, CoordinatesMapThroughNestedChildren) {
  HWND top = Make(WS_POPUP | WS_VISIBLE, 100, 200, 400, 400);
  HWND mid = Make(WS_CHILD | WS_VISIBLE, 10, 20, 200, 200, top);
  HWND leaf = Make(WS_CHILD | WS_VISIBLE, 5, 6, 50, 50, mid);
  POINT p{1, 2};
  // The leaf's origin is 100+10+5 = 115 across and 200+20+6 = 226 down; adding the point 1,2 gives
  // 116,228.
  ClientToScreen(leaf, &p);
  EXPECT_EQ(p.x, 116);
  EXPECT_EQ(p.y, 228);
  ScreenToClient(top, &p);
  EXPECT_EQ(p.x, 16);
  EXPECT_EQ(p.y, 28);
  POINT q[2] = {{0, 0}, {3, 4}};
  // Between leaf and mid only the leaf's offset 5,6 counts, so 3,4 becomes 8,10.
  MapWindowPoints(leaf, mid, q, 2);
  EXPECT_EQ(q[0].x, 5);
  EXPECT_EQ(q[1].y, 10);
  // WindowFromPoint takes screen coordinates and goes down to the deepest window;
  // ChildWindowFromPoint takes the parent's client coordinates and stops at direct children.
  EXPECT_EQ(WindowFromPoint(POINT{116, 228}), leaf);
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{16, 28}), mid);
  DestroyWindow(top);
}

TEST(Geometry, ScreenMonitorAndWorkArea) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1024);
  RECT work;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  // 40 of the 1024 rows at the bottom lie outside the work area.
  EXPECT_EQ(work.bottom, 984);
  HWND w = Make(WS_POPUP, 10, 10, 10, 10);
  MONITORINFO mi{sizeof mi};
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(w, MONITOR_DEFAULTTONEAREST), &mi));
  EXPECT_EQ(mi.rcMonitor.right, 1280);
  EXPECT_EQ(mi.rcWork.bottom, 984);
  EXPECT_TRUE(mi.dwFlags & MONITORINFOF_PRIMARY);
  DestroyWindow(w);
}

TEST(Geometry, NonClientMetricsForBothStructureSizes) {
  NONCLIENTMETRICSW m{};
  m.cbSize = sizeof(m);
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(m), &m, 0));
  EXPECT_EQ(m.cbSize, sizeof(m));
  EXPECT_EQ(m.iCaptionHeight, GetSystemMetrics(SM_CYSIZE));
  // A negative height asks for a character height rather than a cell height.
  EXPECT_LT(m.lfCaptionFont.lfHeight, 0);
  EXPECT_NE(m.lfCaptionFont.lfFaceName[0], 0);
  // The older, shorter structure is filled without its last field.
  NONCLIENTMETRICSW old{};
  old.cbSize = offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth);
  // A marker past the declared size: it must survive the call, which shows that nothing is written
  // beyond cbSize.
  old.iPaddedBorderWidth = 77;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, old.cbSize, &old, 0));
  EXPECT_EQ(old.iPaddedBorderWidth, 77);
  EXPECT_EQ(old.iScrollWidth, m.iScrollWidth);
  NONCLIENTMETRICSW bad{};
  // A size matching neither layout must be refused, as must a null buffer.
  bad.cbSize = 12;
  EXPECT_FALSE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, 12, &bad, 0));
  EXPECT_FALSE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, 0, nullptr, 0));
}

TEST(Geometry, IconTitleFontIsAUsableFont) {
  LOGFONTW lf{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof lf, &lf, 0));
  EXPECT_LT(lf.lfHeight, 0);
  EXPECT_NE(lf.lfFaceName[0], 0);
  HFONT f = CreateFontIndirectW(&lf);
  EXPECT_NE(f, nullptr);
  DeleteObject(f);
  EXPECT_FALSE(SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof lf, nullptr, 0));
}

TEST(Focus, FocusAndActivationMessagesNameTheOtherWindow) {
  HWND a = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND b = Make(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
  HWND ca = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, a);
  SetActiveWindow(a);
  // Focus starts on the child, so the loss must be reported by ca and not by its activated parent.
  SetFocus(ca);
  SetLogging(a, true);
  SetLogging(b, true);
  SetLogging(ca, true);
  ClearLog();
  // Activation alone must also move the focus to b; there is no SetFocus call for it.
  SetActiveWindow(b);
  EXPECT_EQ(GetActiveWindow(), b);
  EXPECT_EQ(GetFocus(), b);
  std::vector<Entry> seen;
  for (auto& e : Log())
    if (e.msg == WM_ACTIVATE || e.msg == WM_KILLFOCUS || e.msg == WM_SETFOCUS || e.msg == WM_NCACTIVATE)
      seen.push_back(e);
  ASSERT_FALSE(seen.empty());
  bool aInactive = false, bActive = false, caLost = false, bGot = false;
  for (auto& e : seen) {
    // The low word of wParam holds the activation state, and lParam names the window on the other
    // side of the change.
    if (e.hwnd == a && e.msg == WM_ACTIVATE && LOWORD(e.wParam) == WA_INACTIVE &&
        reinterpret_cast<HWND>(e.lParam) == b)
      aInactive = true;
    if (e.hwnd == b && e.msg == WM_ACTIVATE && LOWORD(e.wParam) != WA_INACTIVE && reinterpret_cast<HWND>(e.lParam) == a)
      bActive = true;
    // For focus messages the other window is in wParam: the loser is told who gains, the winner
    // who lost.
    if (e.hwnd == ca && e.msg == WM_KILLFOCUS && reinterpret_cast<HWND>(e.wParam) == b) caLost = true;
    if (e.hwnd == b && e.msg == WM_SETFOCUS && reinterpret_cast<HWND>(e.wParam) == ca) bGot = true;
  }
  EXPECT_TRUE(aInactive);
  EXPECT_TRUE(bActive);
  EXPECT_TRUE(caLost);
  EXPECT_TRUE(bGot);
  DestroyWindow(a);
  DestroyWindow(b);
}

TEST(SysCommand, CloseMinimiseAndRestore) {
  bool closed = false;
  HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                [&](HWND, UINT m, WPARAM, LPARAM, bool&) -> LRESULT {
                  // Only noted, not marked handled, so the default handling still destroys the
                  // window. That is why the test ends without DestroyWindow.
                  if (m == WM_CLOSE) closed = true;
                  return 0;
                });
  SendMessageW(w, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(w));
  SendMessageW(w, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsIconic(w));
  // The close button of the caption: a click there is SC_CLOSE, then WM_CLOSE.
  RECT r = WindowRect(w);
  // For a 200 by 100 window at 0,0 this clicks at 190,14.
  tav::InjectClick(r.right - 10, r.top + 14);
  tav::PumpPendingMessages();
  EXPECT_TRUE(closed);
  EXPECT_FALSE(IsWindow(w));
}

}  // namespace

TEST(Geometry, TheWheelScrollsThreeLinesANotch) {
  // Starts at zero so that a call reporting success without writing a value would fail the check.
  UINT lines = 0;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
  EXPECT_EQ(lines, 3u);
}
