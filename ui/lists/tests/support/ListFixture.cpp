/*
 * Sets up and removes the parent window for each list test and offers helpers that measure, paint
 * and pump messages.
 */
#include "ListFixture.h"

#include <tav/user.h>

namespace listtest {

void ListTest::SetUp() {
  ASSERT_TRUE(loaded) << "Resource.dll of the build is missing";
  ASSERT_TRUE(parent.Make());
}

void ListTest::TearDown() {
  // The window may be missing when SetUp failed. Destroying it also destroys its child lists.
  if (parent.GetSafeHwnd()) parent.DestroyWindow();
  tav::SetMessageBoxHook(nullptr);
}

COLORREF ListTest::PixelAt(CWnd& wnd, int x, int y) {
  // The window is painted at once, since otherwise the pixel could show what was drawn before the
  // last change.
  wnd.Invalidate();
  wnd.UpdateWindow();
  HDC dc = ::GetDC(wnd.GetSafeHwnd());
  COLORREF c = ::GetPixel(dc, x, y);
  ::ReleaseDC(wnd.GetSafeHwnd(), dc);
  return c;
}

int ListTest::HeaderHeight(CListCtrl& list) {
  CHeaderCtrl* h = list.GetHeaderCtrl();
  if (!h) return 0;
  CRect r;
  h->GetWindowRect(&r);
  return r.Height();
}

void ListTest::PumpFor(DWORD ms) {
  DWORD start = ::GetTickCount();
  // The unsigned difference stays right when the tick count wraps to 0. The 50 ms on top let the
  // condition end the wait rather than the timeout.
  tav::PumpMessagesUntil([&] { return ::GetTickCount() - start >= ms; }, ms + 50);
}

}  // namespace listtest
