#include "ListFixture.h"

#include <tav/user.h>

namespace listtest {

BOOL RecordingParent::Make(int w, int h) {
  return CreateEx(0, AfxRegisterWndClass(0), u"lists", WS_POPUP | WS_VISIBLE, 40, 40, w, h, nullptr, nullptr);
}

std::vector<Sent> RecordingParent::Of(UINT msg) const {
  std::vector<Sent> out;
  for (const Sent& s : sent)
    if (s.msg == msg) out.push_back(s);
  return out;
}

LRESULT RecordingParent::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_USER && message < 0x8000) {
    sent.push_back({message, wParam, lParam});
    if (message == WM_USER + 239) return contextMenuAnswer;
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void ListTest::SetUp() {
  ASSERT_TRUE(loaded) << "Resource.dll of the build is missing";
  ASSERT_TRUE(parent.Make());
}

void ListTest::TearDown() {
  if (parent.GetSafeHwnd()) parent.DestroyWindow();
  tav::SetMessageBoxHook(nullptr);
}

COLORREF ListTest::PixelAt(CWnd& wnd, int x, int y) {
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
  tav::PumpMessagesUntil([&] { return ::GetTickCount() - start >= ms; }, ms + 50);
}

}  // namespace listtest
