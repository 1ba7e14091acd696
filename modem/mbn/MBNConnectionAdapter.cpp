// The Mobile Broadband layer is not wired to the service yet: every member
// reports failure (an empty text, 0 or the default state).
#include "MBNConnectionAdapter.h"

namespace {
CWnd* g_pTargetWnd = nullptr;
CString g_strExpectedManufacturer = _T("Tavrino");
}  // namespace

void MB_NotificationDispatcher(UINT, ULONG_PTR) {}

MBNConnectionAdapter::MBNConnectionAdapter() {}
MBNConnectionAdapter::~MBNConnectionAdapter() { ReleaseAllInterface(); }

void MBNConnectionAdapter::SetTargetWndForMBN(CWnd* pTargetWnd) {
  if (pTargetWnd) g_pTargetWnd = pTargetWnd;
}
CWnd* MBNConnectionAdapter::GetTargetWndForMBN() { return g_pTargetWnd; }
CString MBNConnectionAdapter::MB_InitModem() { return CString(); }
CString MBNConnectionAdapter::MB_FindConnectionInterfaceForModem(SAFEARRAY*, int) { return CString(); }
void MBNConnectionAdapter::MB_RegisterForNotification() {}
void MBNConnectionAdapter::ReleaseAllInterface() {}
void MBNConnectionAdapter::MB_DeInitInterfaceMgr() {}
int MBNConnectionAdapter::IsAdviseDone() { return 0; }
void MBNConnectionAdapter::SetExpectedManufacturer(LPCTSTR lpszName) {
  if (lpszName) g_strExpectedManufacturer = lpszName;
}
CString MBNConnectionAdapter::GetExpectedManufacturer() { return g_strExpectedManufacturer; }
CString MBNConnectionAdapter::GetCurrentMBNInterfaceGUI() { return CString(); }
MBN_READY_STATE MBNConnectionAdapter::GetCurrentMBNReadyState() { return MBN_READY_STATE_OFF; }
void MBNConnectionAdapter::SetCurrentMBNReadyState(MBN_READY_STATE) {}
MBN_REGISTER_STATE MBNConnectionAdapter::GetCurrentMBNRegisterState() { return MBN_REGISTER_STATE_NONE; }
MBN_ACTIVATION_STATE MBNConnectionAdapter::GetCurrentMBNActivationState() { return MBN_ACTIVATION_STATE_NONE; }
MBN_READY_STATE MBNConnectionAdapter::GetMBNReadyState() { return MBN_READY_STATE_OFF; }
IMbnSmsPtr MBNConnectionAdapter::GetMbnSms() { return IMbnSmsPtr(); }
void MBNConnectionAdapter::SetMbnSms(IMbnSmsPtr) {}
int MBNConnectionAdapter::IsNowCheckingPinOrNot() { return 0; }
int MBNConnectionAdapter::MB_UpdateRSSI() { return 0; }
int MBNConnectionAdapter::MB_UpdateConnectionState() { return 0; }
void MBNConnectionAdapter::MB_UpdateDataClassIcon() {}
int MBNConnectionAdapter::MB_GetPinTypeAndState() { return 0; }
void MBNConnectionAdapter::RequestToMBN(int, long) {}
void MBNConnectionAdapter::MB_GetSubscriberInfo() {}
void MBNConnectionAdapter::MB_GetPhoneNumber() {}
void MBNConnectionAdapter::MB_GetServiceCenterAddress() {}
int MBNConnectionAdapter::MB_SetServiceCenterAddress(LPCTSTR) { return 0; }
int MBNConnectionAdapter::MB_ConnectToInternet(int, CNetworkInfoTableXML*) { return 0; }
int MBNConnectionAdapter::RequestSendSMS(LPCWSTR, int, CEvent*) { return 0; }
int MBNConnectionAdapter::RequestReadSMS(MBN_SMS_FLAG, ULONG, CEvent*) { return 0; }
int MBNConnectionAdapter::MB_SelectNetwork(MBN_REGISTER_MODE, LPCTSTR, MBN_DATA_CLASS, ULONG*) { return 0; }
CString MBNConnectionAdapter::MB_CheckError(long) { return CString(); }
CString MBNConnectionAdapter::BuildConnectionProfile(LPCTSTR, LPCTSTR, LPCTSTR, LPCTSTR, LPCTSTR) { return CString(); }
CString MBNConnectionAdapter::SwapIccIdPairs(LPCTSTR) { return CString(); }
void MBNConnectionAdapter::MB_DeInitModem() {}
long MBNConnectionAdapter::MB_InitApp() { return 0; }
void MBNConnectionAdapter::MB_DeInitApp() {}
long MBNConnectionAdapter::MB_InitInterfaceMgr() { return E_NOTIMPL; }
CString MBNConnectionAdapter::MB_GetProfileData(IMbnInterface*) { return CString(); }
