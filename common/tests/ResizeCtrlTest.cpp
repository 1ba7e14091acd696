/*
 * Checks CResizeCtrl on live windows: a test resizes the parent or sends it messages, then reads
 * the outcome back from the system. The Resize fixture makes a thick-framed popup with one child,
 * and the object under test is a local of the test body, so it is gone before TearDown destroys
 * the windows. The four numbers given to Add are percentages of the parent's size change, taken by
 * the child's left, top, width and height. The own-sizing test brings its own window class.
 */
#include <gtest/gtest.h>

#include "controls/ResizeCtrl.h"

namespace {

LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // These limits stand for the window's own answer. They differ from the sizes the tracking test
  // sets, so a result shows which side it came from: 30 or 900 from here, 120 or 500 from the
  // object.
  if (m == WM_GETMINMAXINFO) {
    auto* mmi = (MINMAXINFO*)l;
    mmi->ptMinTrackSize = {40, 30};
    mmi->ptMaxTrackSize = {900, 700};
    return 0;
  }
  return DefWindowProcW(h, m, w, l);
}

class Resize : public ::testing::Test {
 protected:
  void SetUp() override {
    // A window class is registered once for the process, while SetUp runs again for each test, so
    // the flag has to outlive the fixture object.
    static bool registered = false;
    if (!registered) {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof wc;
      wc.lpfnWndProc = PlainProc;
      wc.lpszClassName = u"Tavrino Resize Parent";
      RegisterClassExW(&wc);
      registered = true;
    }
    parent = CreateWindowExW(0, u"Tavrino Resize Parent", u"p", WS_POPUP | WS_THICKFRAME | WS_VISIBLE, 10, 10,
                             200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(parent);
    // For a WS_CHILD window the menu argument is the control id, so Add and Remove can also reach
    // this child as 7.
    child = CreateWindowExW(0, u"Tavrino Resize Parent", u"c", WS_CHILD | WS_VISIBLE, 20, 10, 30, 20, parent,
                            (HMENU)(INT_PTR)7, nullptr, nullptr);
    ASSERT_TRUE(child);
  }
  void TearDown() override {
    if (IsWindow(parent)) DestroyWindow(parent);
  }
  // Grows the parent's window (and so its client) by dx, dy.
  void Grow(int dx, int dy) {
    RECT rc;
    GetWindowRect(parent, &rc);
    SetWindowPos(parent, nullptr, 0, 0, rc.right - rc.left + dx, rc.bottom - rc.top + dy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  RECT ChildRect() {
    RECT rc;
    GetWindowRect(child, &rc);
    // With a count of 2 the RECT is mapped as two points, which turns screen coordinates into the
    // parent's client coordinates.
    MapWindowPoints(nullptr, parent, (POINT*)&rc, 2);
    return rc;
  }
  HWND parent = nullptr, child = nullptr;
};

TEST_F(Resize, AddChecksThePartsAndTheWindow) {
  CResizeCtrl rc(parent);
  // Left and width share one axis, so their sum may not pass 100: 60 + 50 = 110 is refused, while
  // the 50 + 50 further down is accepted.
  EXPECT_FALSE(rc.Add(child, 60, 0, 50, 0));
  EXPECT_FALSE(rc.Add(child, 0, 0, 0, 101));
  EXPECT_FALSE(rc.Add(child, -1, 0, 0, 0));
  EXPECT_FALSE(rc.Add((HWND)nullptr, 0, 0, 0, 0));
  EXPECT_FALSE(rc.Add(99, 0, 0, 0, 0));  // no such control id
  EXPECT_TRUE(rc.Add(7, 50, 0, 50, 100));
  EXPECT_TRUE(rc.Remove(7));
  EXPECT_FALSE(rc.Remove(7));
  const CResizeInfo table[] = {{7, 10, 0, 0, 0}, {7, 90, 0, 20, 0}, {7, 0, 0, 0, 0}, {0, 0, 0, 0, 0}};
  // The second entry asks for 90 + 20 = 110 on the horizontal axis.
  EXPECT_FALSE(rc.Add(table));  // stops at the second entry
  EXPECT_FALSE(CResizeCtrl().Create((CWnd*)nullptr));
  EXPECT_FALSE(rc.Create(parent));  // already created
}

TEST_F(Resize, RemaindersCarryIntoLaterChanges) {
  CResizeCtrl rc(parent);
  ASSERT_TRUE(rc.Add(child, 50, 0, 0, 100));
  Grow(3, 4);
  EXPECT_EQ(ChildRect().left, 21);  // 150 units: one pixel, 50 kept
  EXPECT_EQ(ChildRect().bottom - ChildRect().top, 24);
  // The 50 units kept from before and 1 x 50 make 100, a whole pixel, with nothing left over.
  Grow(1, 0);
  EXPECT_EQ(ChildRect().left, 22);
  Grow(-3, 0);  // -150 units: truncated towards zero, -50 kept
  EXPECT_EQ(ChildRect().left, 21);
  EXPECT_EQ(ChildRect().right - ChildRect().left, 30);
}

TEST_F(Resize, ShrunkChildStaysAtWidthZero) {
  CResizeCtrl rc(parent);
  ASSERT_TRUE(rc.Add(child, 0, 0, 100, 0));
  // The width goes from 30 to -20 and is shown as 0. Growing by 10 gives -10, still 0, and by 15
  // more gives 5.
  Grow(-50, 0);
  EXPECT_EQ(ChildRect().right - ChildRect().left, 0);
  Grow(10, 0);  // the 20 pixels below zero are owed first
  EXPECT_EQ(ChildRect().right - ChildRect().left, 0);
  Grow(15, 0);
  EXPECT_EQ(ChildRect().right - ChildRect().left, 5);
}

TEST_F(Resize, EnablingTwiceChangesNothing) {
  CResizeCtrl rc(parent, FALSE);
  EXPECT_FALSE(rc.GetEnabled());
  // Read while the object is still disabled, so this is the window's own procedure, which
  // disabling has to put back.
  WNDPROC before = (WNDPROC)GetWindowLongPtrW(parent, GWLP_WNDPROC);
  EXPECT_TRUE(rc.SetEnabled(TRUE));
  WNDPROC sub = (WNDPROC)GetWindowLongPtrW(parent, GWLP_WNDPROC);
  EXPECT_NE(sub, before);
  EXPECT_EQ(GetPropW(parent, u"___CResizeCtrl___Class___"), (HANDLE)&rc);
  EXPECT_FALSE(rc.SetEnabled(TRUE));
  EXPECT_EQ((WNDPROC)GetWindowLongPtrW(parent, GWLP_WNDPROC), sub);
  EXPECT_TRUE(rc.SetEnabled(FALSE));
  EXPECT_EQ((WNDPROC)GetWindowLongPtrW(parent, GWLP_WNDPROC), before);
  EXPECT_EQ(GetPropW(parent, u"___CResizeCtrl___Class___"), nullptr);
  RECT saved;
  EXPECT_FALSE(rc.GetWindowRect(nullptr));
  EXPECT_TRUE(rc.GetWindowRect(&saved));
  EXPECT_EQ(saved.right - saved.left, 200);
}

TEST_F(Resize, TrackingSizesSetFirstWinAndSystemOnesAreKept) {
  CResizeCtrl rc(parent);
  // A -1 leaves that dimension to the window. The minimum height therefore comes out as 30 from
  // PlainProc, and the object reports it after the message has passed.
  rc.SetMinimumTrackingSize(CSize(120, -1));
  MINMAXINFO mmi{};
  SendMessageW(parent, WM_GETMINMAXINFO, 0, (LPARAM)&mmi);
  EXPECT_EQ(mmi.ptMinTrackSize.x, 120);
  EXPECT_EQ(mmi.ptMinTrackSize.y, 30);
  EXPECT_EQ(mmi.ptMaxTrackSize.x, 900);
  EXPECT_EQ(rc.GetMinimumTrackingSize(), CSize(120, 30));
  rc.SetMaximumTrackingSize(CSize(500, 400));
  SendMessageW(parent, WM_GETMINMAXINFO, 0, (LPARAM)&mmi);
  EXPECT_EQ(mmi.ptMaxTrackSize.x, 500);
  EXPECT_EQ(mmi.ptMaxTrackSize.y, 400);
}

TEST_F(Resize, GripAnswersBottomRight) {
  CResizeCtrl rc(parent);
  rc.SetGripEnabled(TRUE);
  RECT client;
  GetClientRect(parent, &client);
  POINT pt{client.right - 2, client.bottom - 2};
  ClientToScreen(parent, &pt);
  EXPECT_EQ(SendMessageW(parent, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)), HTBOTTOMRIGHT);
  pt = {client.left + 2, client.top + 2};
  ClientToScreen(parent, &pt);
  EXPECT_NE(SendMessageW(parent, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)), HTBOTTOMRIGHT);
}

// A copy owns its own item list, so both can go without a double delete, and
// the original still lays out after the copy is destroyed.
TEST_F(Resize, CopiesOwnTheirItems) {
  CResizeCtrl rc(parent);
  ASSERT_TRUE(rc.Add(child, 100, 0, 0, 0));
  {
    CResizeCtrl copy(rc);
    CResizeCtrl assigned;
    assigned = rc;
    EXPECT_FALSE(copy.Create(parent));
  }
  Grow(5, 0);
  EXPECT_EQ(ChildRect().left, 25);
}

TEST_F(Resize, WindowWithoutBorderGetsOneAndKeepsItsClient) {
  SetWindowLongW(parent, GWL_STYLE, WS_POPUP | WS_VISIBLE);
  // A style change alone does not recompute the frame. SWP_FRAMECHANGED does, so the client size
  // is measured without the old border.
  SetWindowPos(parent, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  RECT before;
  GetClientRect(parent, &before);
  {
    CResizeCtrl rc(parent);
    EXPECT_TRUE(GetWindowLongW(parent, GWL_STYLE) & WS_THICKFRAME);
    RECT now;
    GetClientRect(parent, &now);
    EXPECT_EQ(now.right, before.right);
    EXPECT_EQ(now.bottom, before.bottom);
  }
  EXPECT_FALSE(GetWindowLongW(parent, GWL_STYLE) & WS_THICKFRAME);
}

// The system's own sizing loop stays out: the object's own sizing is tested.
LRESULT CALLBACK NoSystemSizingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // DefWindowProcW would start a modal sizing loop here and the SendMessageW in the test would not
  // return.
  if (m == WM_NCLBUTTONDOWN) return 0;
  return DefWindowProcW(h, m, w, l);
}

TEST(ResizeOwnSizing, DraggedEdgesFollowTheCursorUntilRelease) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = NoSystemSizingProc;
  wc.lpszClassName = u"Tavrino Resize Own Sizing";
  RegisterClassExW(&wc);
  HWND w = CreateWindowExW(0, wc.lpszClassName, u"w", WS_POPUP | WS_VISIBLE, 100, 100, 200, 120, nullptr, nullptr,
                           nullptr, nullptr);
  ASSERT_TRUE(w);
  {
    CResizeCtrl rc(w);
    RECT start;
    GetWindowRect(w, &start);
    // Grab the bottom-right corner 2 pixels inside it.
    POINT grab{start.right - 2, start.bottom - 2};
    SendMessageW(w, WM_NCLBUTTONDOWN, HTBOTTOMRIGHT, MAKELPARAM(grab.x, grab.y));
    EXPECT_EQ(GetCapture(), w);
    POINT to{grab.x + 30, grab.y + 10};
    // The button message carries screen coordinates, but WM_MOUSEMOVE carries client ones. The
    // grab point lies 2 pixels inside the corner, and that offset must be kept: moving 30 moves
    // the edge by exactly 30.
    ScreenToClient(w, &to);
    SendMessageW(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    RECT now;
    GetWindowRect(w, &now);
    EXPECT_EQ(now.left, start.left);
    EXPECT_EQ(now.top, start.top);
    EXPECT_EQ(now.right, start.right + 30);
    EXPECT_EQ(now.bottom, start.bottom + 10);
    SendMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    EXPECT_NE(GetCapture(), w);
    POINT later{to.x + 50, to.y};
    SendMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(later.x, later.y));
    RECT after;
    GetWindowRect(w, &after);
    EXPECT_EQ(after.right, now.right) << "released: the edge stays";
  }
  DestroyWindow(w);
}

}  // namespace
