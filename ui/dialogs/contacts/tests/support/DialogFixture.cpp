/*
 * Installs the global hooks the dialog tests rely on, clears them afterwards, and supplies helpers
 * for pumping, painting and clicking. A message box's text is recorded while its hook runs, but
 * its IDOK is only posted, so it is handled after the hook has returned. The hook captures the
 * running test, so TearDown must clear it before that test object goes away.
 */
#include "DialogFixture.h"

#include <tav/user.h>

#include "BaseDialog.h"
#include "GlobalFunction.h"
#include "MessageBoxDialog.h"

namespace dlgtest {

void DialogTest::SetUp() {
  ASSERT_TRUE(loaded) << "Resource.dll of the build is missing";
  CBaseDialog::SetFadeSleep([](DWORD) {});
  tav::SetModalDialogHook([this](HWND d) {
    if (auto* box = dynamic_cast<CMessageBoxDialog*>(CWnd::FromHandlePermanent(d))) {
      boxes.push_back(box->GetMessageW());
      ::PostMessageW(d, WM_COMMAND, IDOK, 0);
    }
  });
  ASSERT_TRUE(parent.Make());
}

void DialogTest::TearDown() {
  tav::SetModalDialogHook(nullptr);
  CBaseDialog::SetFadeSleep(nullptr);
  if (parent.GetSafeHwnd()) parent.DestroyWindow();
}

CString DialogTest::Str(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

void DialogTest::Pump() {
  MSG m;
  // PM_NOREMOVE leaves the message for AfxPumpMessage, which would block on an empty queue; the
  // cap ends the loop when handlers keep posting.
  for (int i = 0; i < 1000 && ::PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE); ++i) AfxPumpMessage();
}

COLORREF DialogTest::PixelAt(CWnd& wnd, int x, int y) {
  wnd.Invalidate();
  wnd.UpdateWindow();
  HDC dc = ::GetDC(wnd.GetSafeHwnd());
  COLORREF c = ::GetPixel(dc, x, y);
  ::ReleaseDC(wnd.GetSafeHwnd(), dc);
  return c;
}

CRect DialogTest::PlaceOf(CWnd& child) {
  CRect r;
  child.GetWindowRect(&r);
  if (CWnd* p = child.GetParent()) p->ScreenToClient(&r);
  return r;
}

void DialogTest::Click(CWnd& wnd, int x, int y, bool twice) {
  CPoint p(x, y);
  wnd.ClientToScreen(&p);
  tav::InjectClick(p.x, p.y);
  if (twice) tav::InjectClick(p.x, p.y);
  Pump();
}

int DialogTest::ResultOf(CWnd& dialog) { return dialog.m_nModalResult; }

}  // namespace dlgtest
