// Target window, port path, and opening and closing the AT port.
#include <GlobalFunction.h>
#include <CommonFlagAdapter.h>

#include "ATConnectionAdapter.h"
#include "ATState.h"

using namespace atstate;

void AtDispatchUnsolicitedResult(LPCTSTR lpszLine, BOOL bAnswerLine);

namespace {

bool Readable(LPCTSTR psz) { return psz && !::IsBadStringPtrW(psz, (UINT_PTR)-1); }

}  // namespace

ATConnectionAdapter::ATConnectionAdapter() { CreateCommandLock(); }

ATConnectionAdapter::~ATConnectionAdapter() { DeleteCommandLock(); }

void ATConnectionAdapter::SetTargetWndForAT(CWnd* pTargetWnd) {
  if (!pTargetWnd) return;
  g_pTargetWnd = pTargetWnd;
  CPortConnection& port = PortWindow();
  if (port.GetSafeHwnd()) return;  // made once; notifications follow the new target
  RECT rect = {0, 0, 0, 0};
  if (!port.Create(nullptr, nullptr, WS_CHILD, rect, pTargetWnd, 1)) {
    CGlobalFunction::DebugAndLogPrint(_T("[AT][ERROR] ****** Create PortConnection Window failed ********"));
    return;
  }
  g_dwPortThread = ::GetCurrentThreadId();
  port.SetDispatcher(&AtDispatchUnsolicitedResult);
}

CWnd* ATConnectionAdapter::GetTargetWndForAT() { return g_pTargetWnd; }

void ATConnectionAdapter::SetTargetPortSymbolicLinkName(LPCTSTR lpszPath) {
  if (Readable(lpszPath)) g_strPortPath = lpszPath;
}

CString ATConnectionAdapter::GetTargetPortSymbolicLinkName() { return g_strPortPath; }

void ATConnectionAdapter::SetNetworkDeviceClassGUID(LPCTSTR lpszGUID) {
  if (Readable(lpszGUID)) g_strNetworkDeviceClassGUID = lpszGUID;
}

CString ATConnectionAdapter::GetNetworDeviceClassGUID() { return g_strNetworkDeviceClassGUID; }

void ATConnectionAdapter::SetLock(int nMode) { g_nLockMode = nMode; }

int ATConnectionAdapter::ConnectATPort(LPCTSTR lpszPath) {
  CommonFlagAdapter flags;
  if (Readable(lpszPath)) g_strPortPath = lpszPath;
  CGlobalFunction::DebugAndLogPrint(_T("[CM][INFO] SymbolicLink = %s"), (LPCTSTR)g_strPortPath);
  CPortConnection& port = PortWindow();
  if (port.m_bPortOpened && port.Serial().IsOpen()) {
    port.Serial().Close();
    port.m_bPortOpened = 0;
  }
  if (!g_strPortPath.IsEmpty()) {
    bool bOpened = false;
    for (int nTry = 0; nTry < 4 && !bOpened; ++nTry) {
      LONG lError = port.Serial().Open(g_strPortPath, port.GetSafeHwnd(), 0, 0, 0, 0);
      if (lError == ERROR_SUCCESS) bOpened = true;
      else CGlobalFunction::DebugAndLogPrint(_T("** OpenPort failed. ErrorNum = %d **"), (int)lError);
    }
    if (bOpened) {
      port.m_bPortOpened = 1;
      flags.SetModemIsConnectedOrNot(1);
      CGlobalFunction::DebugAndLogPrint(_T("[CM][STATE] Connect AT port success."));
    } else {
      flags.SetModemIsConnectedOrNot(0);
      CGlobalFunction::DebugAndLogPrint(_T("[CM][ERROR] Connect AT port failed."));
    }
  }
  return flags.IsTheModemConnectedOrNot();
}

int ATConnectionAdapter::DisconnectATPort(int nAttempts) {
  CommonFlagAdapter flags;
  if (!flags.IsTheModemConnectedOrNot()) {
    CGlobalFunction::DebugAndLogPrint(_T("[AT][STATE] **** DisconnectATPort success"));
    return 1;
  }
  CGlobalFunction::DebugAndLogPrint(_T("[AT][STATE]**** DisconnectATPort - SymbolicLink = %s"),
                                    (LPCTSTR)g_strPortPath);
  CPortConnection& port = PortWindow();
  bool bClosed = false;
  for (int nTry = 0; nTry < nAttempts && !bClosed; ++nTry) {
    port.m_bPortOpened = 0;
    if (!port.Serial().IsOpen() || port.Serial().Close() == ERROR_SUCCESS) bClosed = true;
    else ::Sleep(500);
  }
  if (!bClosed) {
    CGlobalFunction::DebugAndLogPrint(_T("[AT][ERROR]**** DisconnectATPort fail"));
    return 0;
  }
  flags.SetModemIsConnectedOrNot(0);
  CGlobalFunction::DebugAndLogPrint(_T("[AT][STATE] **** DisconnectATPort success"));
  return 1;
}

int ATConnectionAdapter::IsTheATPortConnected() {
  CPortConnection& port = PortWindow();
  return port.m_bPortOpened && port.Serial().IsOpen() ? 1 : 0;
}
