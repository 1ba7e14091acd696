// Construction, the target window, the message pump and the program-wide
// message boxes.
#include "RoutelayAdapter.h"

#include <GlobalFunction.h>
#include <MessageBoxDialog.h>

#include "RoutelayState.h"

template <>
RoutelayAdapter* RoutelaySingleTone<RoutelayAdapter>::m_pSingleTone = nullptr;

namespace {

constexpr UINT kCaptionStringId = 151;
constexpr UINT kCountdownSeconds = 4;
constexpr UINT kQuestionStyle = MB_OKCANCEL | MB_ICONQUESTION;

CString CaptionOrDefault(LPCTSTR lpszCaption) {
  // Only a null caption takes the string resource; an empty one stays empty.
  return lpszCaption ? CString(lpszCaption) : CGlobalFunction::GetStringFromResource(kCaptionStringId);
}

}  // namespace

RoutelayAdapter::RoutelayAdapter() {
  // The load returns early once the settings were read, so clearing the flag makes a new facade
  // read them again.
  routelay::g_bLongMsgRefRead = false;
  routelay::LoadLongMessageReference();
}

RoutelayAdapter::~RoutelayAdapter() { ClearSingleTone(); }

void RoutelayAdapter::SetTargetWnd(CWnd* pTargetWnd) {
  if (!pTargetWnd) return;
  routelay::g_pTargetWnd = pTargetWnd;
  // The Mobile Broadband layer gets the window only in its mode, the AT layer in either.
  if (EnableMBNMode()) MBNConnectionAdapter::SetTargetWndForMBN(pTargetWnd);
  ATConnectionAdapter::SetTargetWndForAT(pTargetWnd);
}

CWnd* RoutelayAdapter::GetTargetWndPtr() { return routelay::g_pTargetWnd; }

int RoutelayAdapter::PeekAndPump() {
  MSG msg;
  // The message is only looked at here and stays queued, because AfxPumpMessage itself takes it
  // off and dispatches it.
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
    // FALSE means WM_QUIT was taken off the queue. It is posted again with its exit code so that
    // the outer message loop ends too.
    if (!AfxPumpMessage()) {
      ::PostQuitMessage((int)msg.wParam);
      return 0;
    }
  }
  if (CWinApp* pApp = AfxGetApp()) {
    LONG lIdle = 0;
    // OnIdle gets a rising count (0, 1, 2 and so on) until it reports no more work.
    while (pApp->OnIdle(lIdle++)) {
    }
  }
  return 1;
}

int RoutelayAdapter::MessageBoxWithTimer(CWnd* pParent, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
  CMessageBoxDialog box(pParent, CString(lpszText ? lpszText : _T("")), CaptionOrDefault(lpszCaption), nType, 0);
  // The buttons stay usable during the count-down.
  box.SetTimeout(kCountdownSeconds, FALSE);
  return (int)box.DoModal();
}

int RoutelayAdapter::QuestionMessageBox(CWnd* pParent, LPCTSTR lpszText, LPCTSTR lpszCaption) {
  CMessageBoxDialog box(pParent, CString(lpszText ? lpszText : _T("")), CaptionOrDefault(lpszCaption),
                        kQuestionStyle, 0);
  return (int)box.DoModal();
}

int RoutelayAdapter::GetLongMessageReference() { return routelay::g_nLongMsgRef; }
