// The state of the Mobile Broadband layer: one copy per process, shared by
// every MBNConnectionAdapter object, the sinks and the dispatcher. Used on
// the user-interface thread only.
#pragma once

#include "MBNConnectionAdapter.h"
#include "MBNEventSinks.h"

#include <CommonFlagAdapter.h>
#include <GlobalFunction.h>

namespace mbnstate {

extern CWnd* m_TargetWnd;
extern IMbnInterfaceManagerPtr m_InterfaceMgr;
extern IMbnConnectionManagerPtr m_ConnectionMgr;
extern IMbnConnectionProfileManagerPtr m_ProfileMgr;
extern IMbnInterfacePtr m_MbnInterface;
extern IMbnConnectionPtr m_MbnConnection;
extern IMbnRegistrationPtr m_MbnRegistration;
extern IMbnSignalPtr m_MbnSignal;
extern IMbnPinManagerPtr m_PinMgr;
extern IMbnPinPtr m_MbnPin;
extern IMbnSmsPtr m_MbnSms;
extern IMbnSmsConfigurationPtr m_SmsConfig;

// The nine sinks in creation and advise order (kSinkOrder).
constexpr int kSinkCount = 9;
extern MBEventSinkBase* g_pSinks[kSinkCount];
extern IID g_EventIIDs[kSinkCount];
extern IConnectionPointPtr g_ConnectionPoints[kSinkCount];
extern DWORD g_dwCookies[kSinkCount];
extern int AdviseDone;

extern CString m_InterfaceID;
extern MBN_READY_STATE m_ReadyState;
extern MBN_REGISTER_STATE m_RegisterState;
extern MBN_ACTIVATION_STATE m_ActivationState;
extern ULONG m_DataClass;
extern MBN_PIN_TYPE m_PinType;
extern ULONG m_MaxMessageIndex;
extern int m_CheckingPin;
extern CString SubscriberID;
extern CString SimIccID;
extern int g_bInitialised;  // MB_InitModem has run (read by the de-initialisation log)

// The sink whose events carry notification 726 with this index.
MBEventSinkBase* SinkOfIndex(int nIndex);
// Unadvises every advised sink, in sink order, and releases the points.
void UnadviseAll();
// MB_GetPinTypeAndState and MB_GetSubscriberInfo, also for the dispatcher.
int GetPinTypeAndState();
void GetSubscriberInfo(bool bStorePhoneNumber);
// The text of a BSTR, freeing it.
CString TakeBstr(BSTR b);

}  // namespace mbnstate

// Shortcut for the layer's log lines.
#define MBN_LOG CGlobalFunction::DebugAndLogPrint
