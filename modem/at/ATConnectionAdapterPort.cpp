// Target window, port path, and opening and closing the AT port: each
// member forwards to the process's channel.
#include <GlobalFunction.h>
#include <CommonFlagAdapter.h>

#include "ATConnectionAdapter.h"
#include "AtChannel.h"

namespace {

bool Readable(LPCTSTR psz) { return psz && !::IsBadStringPtrW(psz, (UINT_PTR)-1); }

}  // namespace

// The channel owns the command lock; the class holds nothing of its own.
ATConnectionAdapter::ATConnectionAdapter() {}

ATConnectionAdapter::~ATConnectionAdapter() {}

void ATConnectionAdapter::SetTargetWndForAT(CWnd* pTargetWnd) {
  if (!pTargetWnd) return;
  AtChannel& channel = AtChannel::Process();
  channel.SetTarget(pTargetWnd);
  if (channel.HasPortWindow()) return;  // made once; notifications follow the new target
  if (!channel.CreatePortWindow(pTargetWnd)) {
    CGlobalFunction::DebugAndLogPrint(_T("[AT][ERROR] ****** Create PortConnection Window failed ********"));
    return;
  }
  channel.Dispatcher().Install();
}

CWnd* ATConnectionAdapter::GetTargetWndForAT() { return AtChannel::Process().Target(); }

void ATConnectionAdapter::SetTargetPortSymbolicLinkName(LPCTSTR lpszPath) {
  if (Readable(lpszPath)) AtChannel::Process().m_strPortPath = lpszPath;
}

CString ATConnectionAdapter::GetTargetPortSymbolicLinkName() { return AtChannel::Process().m_strPortPath; }

void ATConnectionAdapter::SetNetworkDeviceClassGUID(LPCTSTR lpszGUID) {
  if (Readable(lpszGUID)) AtChannel::Process().m_strNetworkDeviceClassGUID = lpszGUID;
}

CString ATConnectionAdapter::GetNetworDeviceClassGUID() { return AtChannel::Process().m_strNetworkDeviceClassGUID; }

void ATConnectionAdapter::SetLock(int nMode) { AtChannel::Process().SetLockMode(nMode); }

int ATConnectionAdapter::ConnectATPort(LPCTSTR lpszPath) {
  AtChannel& channel = AtChannel::Process();
  CommonFlagAdapter flags;
  if (Readable(lpszPath)) channel.m_strPortPath = lpszPath;
  CGlobalFunction::DebugAndLogPrint(_T("[CM][INFO] SymbolicLink = %s"), (LPCTSTR)channel.m_strPortPath);
  if (channel.IsPortOpen()) channel.ClosePort();
  if (!channel.m_strPortPath.IsEmpty()) {
    bool bOpened = false;
    for (int nTry = 0; nTry < 4 && !bOpened; ++nTry) {
      LONG lError = channel.OpenPort(channel.m_strPortPath);
      if (lError == ERROR_SUCCESS) bOpened = true;
      else CGlobalFunction::DebugAndLogPrint(_T("** OpenPort failed. ErrorNum = %d **"), (int)lError);
    }
    if (bOpened) {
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
  AtChannel& channel = AtChannel::Process();
  CGlobalFunction::DebugAndLogPrint(_T("[AT][STATE]**** DisconnectATPort - SymbolicLink = %s"),
                                    (LPCTSTR)channel.m_strPortPath);
  bool bClosed = false;
  for (int nTry = 0; nTry < nAttempts && !bClosed; ++nTry) {
    channel.ClearPortOpened();
    if (channel.ClosePort() == ERROR_SUCCESS) bClosed = true;
    else channel.Pause(500);
  }
  if (!bClosed) {
    CGlobalFunction::DebugAndLogPrint(_T("[AT][ERROR]**** DisconnectATPort fail"));
    return 0;
  }
  flags.SetModemIsConnectedOrNot(0);
  CGlobalFunction::DebugAndLogPrint(_T("[AT][STATE] **** DisconnectATPort success"));
  return 1;
}

int ATConnectionAdapter::IsTheATPortConnected() { return AtChannel::Process().IsPortOpen() ? 1 : 0; }
