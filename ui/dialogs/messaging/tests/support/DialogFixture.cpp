#include "DialogFixture.h"

#include <gdiplus.h>
#include <tav/user.h>

#include "BaseDialog.h"
#include "MessageBoxDialog.h"
#include "PopupMenuDlg.h"

namespace dlgtest {

namespace {
void NoSleep(DWORD) {}
}  // namespace

BOOL RecordingOwner::Make(int x, int y, int w, int h) {
  return CreateEx(0, AfxRegisterWndClass(0), u"owner", WS_POPUP | WS_VISIBLE, x, y, w, h, nullptr, nullptr);
}

std::vector<Sent> RecordingOwner::Of(UINT msg) const {
  std::vector<Sent> out;
  for (const Sent& s : sent)
    if (s.msg == msg) out.push_back(s);
  return out;
}

LRESULT RecordingOwner::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN) ++clicks;
  if (message >= WM_USER && message < 0x8000) {
    sent.push_back({message, wParam, lParam});
    auto it = answers.find(message);
    return it == answers.end() ? 0 : it->second(wParam, lParam);
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void DialogTest::SetUp() {
  ASSERT_TRUE(loaded) << "Resource.dll of the build is missing";
  Gdiplus::GdiplusStartupInput in;
  ASSERT_EQ(Gdiplus::GdiplusStartup(&gdiplusToken, &in, nullptr), Gdiplus::Ok);
  CBaseDialog::SetFadeSleep(NoSleep);
  CPopupMenuDlg::SetFadeSleep(NoSleep);
  ASSERT_TRUE(owner.Make());
  AnswerBoxes(IDOK);
}

void DialogTest::TearDown() {
  tav::SetModalDialogHook(nullptr);
  tav::SetMessageBoxHook(nullptr);
  if (owner.GetSafeHwnd()) owner.DestroyWindow();
  CBaseDialog::SetFadeSleep(nullptr);
  CPopupMenuDlg::SetFadeSleep(nullptr);
  if (gdiplusToken) Gdiplus::GdiplusShutdown(gdiplusToken);
}

void DialogTest::AnswerBoxes(int answer) {
  boxAnswer = answer;
  tav::SetMessageBoxHook([this](HWND, LPCWSTR text, LPCWSTR, UINT) {
    boxes.push_back(CString(text));
    return boxAnswer;
  });
  tav::SetModalDialogHook([this](HWND d) {
    if (auto* box = dynamic_cast<CMessageBoxDialog*>(CWnd::FromHandlePermanent(d))) {
      boxes.push_back(box->GetMessageW());
      ::PostMessageW(d, WM_COMMAND, boxAnswer, 0);
      return;
    }
    if (onModal) onModal(d);
  });
}

void DialogTest::PumpFor(DWORD ms) {
  DWORD start = ::GetTickCount();
  tav::PumpMessagesUntil([&] { return ::GetTickCount() - start >= ms; }, ms + 50);
}

void DialogTest::Pump() { tav::PumpPendingMessages(); }

COLORREF DialogTest::PixelAt(CWnd& wnd, int x, int y) {
  wnd.Invalidate();
  wnd.UpdateWindow();
  HDC dc = ::GetDC(wnd.GetSafeHwnd());
  COLORREF c = ::GetPixel(dc, x, y);
  ::ReleaseDC(wnd.GetSafeHwnd(), dc);
  return c;
}

CRect DialogTest::ChildRect(CWnd& dlg, int id) {
  CRect r(0, 0, 0, 0);
  CWnd* c = dlg.GetDlgItem(id);
  if (!c) return r;
  c->GetWindowRect(&r);
  dlg.ScreenToClient(&r);
  return r;
}

CString DialogTest::TextOf(CWnd& dlg, int id) {
  CString s;
  if (CWnd* c = dlg.GetDlgItem(id)) c->GetWindowText(s);
  return s;
}

void DialogTest::SetText(CWnd& dlg, int id, const CString& text) {
  if (CWnd* c = dlg.GetDlgItem(id)) c->SetWindowText(text);
}

void DialogTest::Click(CWnd& dlg, int id) {
  CWnd* c = dlg.GetDlgItem(id);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)(c ? c->GetSafeHwnd() : nullptr));
}

}  // namespace dlgtest
