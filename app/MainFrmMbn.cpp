/*
 * Links CMbnEvents with the main frame in both directions. Handle passes the frame's broadband,
 * connection and watchdog messages in, and the IMbnEventHost methods carry requests back out to
 * the modem facade, the frame, its view and its dialogs. No event state is kept here. A view, PIN
 * part, start-up part or engineering dialog that does not exist at the time is passed over without
 * an error.
 */
#include "MainFrmMbn.h"

#include <GlobalFunction.h>
#include <MessageTable.h>
#include <RoutelayAdapter.h>

#include "DashpointView.h"
#include "DebugDialog.h"
#include "MainFrm.h"
#include "MainFrmPin.h"
#include "MainFrmStartup.h"

namespace {

RoutelayAdapter& Modem() { return *RoutelaySingleTone<RoutelayAdapter>::GetSingleTone(); }

}  // namespace

// result is written only when the return is true; on false the message is still open for the
// frame's other handlers.
bool CFrameMbn::Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_MBN_NOTIFICATION: result = m_events.OnNotification(wParam, lParam); return true;
    case WM_INTERNET_CONNECTION_RESULT: result = m_events.OnConnectionResult(wParam, lParam); return true;
    case WM_INTERNET_REQUEST_SENT: result = m_events.OnRequestSent(); return true;
    case WM_AT_TGCOUNT_NOTIFICATION:
      if (CDashpointView* view = m_frame.GetView()) view->SendMessage(WM_AT_TGCOUNT_NOTIFICATION, wParam, lParam);
      result = 0;
      return true;
    case WM_TIMER:
      // Other timers must be reported as not handled, or their owners would never see them.
      if (wParam != TIMER_INTERNET_WATCHDOG) return false;
      m_events.OnWatchdogTick();
      result = 0;
      return true;
  }
  return false;
}

int CFrameMbn::ReadyState() { return (int)Modem().GetCurrentMBNReadyState(); }
int CFrameMbn::RegisterState() { return (int)Modem().GetCurrentMBNRegisterState(); }
int CFrameMbn::ActivationState() { return (int)Modem().GetCurrentMBNActivationState(); }
void CFrameMbn::RequestToMbn(int nCode, long lArgument) { Modem().RequestToMBN(nCode, lArgument); }

bool CFrameMbn::PostToPinDialog(UINT nMessage, WPARAM wParam, LPARAM lParam) {
  return m_frame.m_pPin && m_frame.m_pPin->PostToPinDialog(nMessage, wParam, lParam);
}

void CFrameMbn::UpdateRssi(int nSignal) { m_frame.SendMessage(WM_UPDATE_RSSI, (WPARAM)nSignal, 0); }

// Posted, unlike the signal update above: the caller goes on at once and the frame handles the
// removal later.
void CFrameMbn::PostDeviceRemoved() { m_frame.PostMessage(WM_MAINFRAME_MBN_DEVICE_REMOVED, 0, 0); }

void CFrameMbn::SetState(int nState, int bQuery) {
  if (m_frame.m_pStartup) {
    m_frame.m_pStartup->SetState(nState, bQuery);
    // Read back from the start-up part instead of copying nState, so the frame's value follows
    // what SetState made of the request.
    m_frame.m_nUIState = m_frame.m_pStartup->GetStateValue();
  }
}

void CFrameMbn::StartTimer(UINT nId, UINT nMs) { m_frame.SetTimer(nId, nMs, nullptr); }
void CFrameMbn::StopTimer(UINT nId) { m_frame.KillTimer(nId); }

void CFrameMbn::ToEngineeringDialog(UINT nMessage, LPARAM lParam) {
  if (m_frame.m_pDebugDialog && m_frame.m_pDebugDialog->GetSafeHwnd())
    m_frame.m_pDebugDialog->SendMessage(nMessage, 0, lParam);
}

void CFrameMbn::ReadSimMessagesDirectly() {
  // The message-store reader of the start-up reads the SIM's messages; the
  // end of reading follows as after the layer's own reads.
  if (m_frame.m_pStartup) m_frame.m_pStartup->StartMessageReader();
  // Sent even when there is no start-up part, so the frame gets the end of reading in either case.
  m_frame.SendMessage(WM_SIM_READ_COMPLETE, 0, 0);
}

void CFrameMbn::ViewConnectionResult(WPARAM wParam, LPARAM lParam) {
  if (CDashpointView* view = m_frame.GetView()) view->SendMessage(WM_VIEW_CONNECTION_RESULT, wParam, lParam);
}

int CFrameMbn::ContextActive() { return Modem().CheckInternetConnectedOrNot(); }

bool CFrameMbn::QueryContext(CString& strAnswer) {
  return Modem().SetMandatoryATCmdSetting(_T("IPDPACT?"), strAnswer, AT_PREFIX_PERCENT) != 0;
}
