// Start-up and shut-down of the Mobile Broadband layer: the library state,
// the choice of the modem's interface, the nine sinks and their advises.
#include "MBNConnectionAdapter.h"

#include <ATConnectionAdapter.h>

#include "MBNState.h"

namespace mbnstate {

CWnd* m_TargetWnd = nullptr;
IMbnInterfaceManagerPtr m_InterfaceMgr;
IMbnConnectionManagerPtr m_ConnectionMgr;
IMbnConnectionProfileManagerPtr m_ProfileMgr;
IMbnInterfacePtr m_MbnInterface;
IMbnConnectionPtr m_MbnConnection;
IMbnRegistrationPtr m_MbnRegistration;
IMbnSignalPtr m_MbnSignal;
IMbnPinManagerPtr m_PinMgr;
IMbnPinPtr m_MbnPin;
IMbnSmsPtr m_MbnSms;
IMbnSmsConfigurationPtr m_SmsConfig;

// The four arrays share one index, 0 to 8, the slot order in which SetTargetWndForMBN creates the
// sinks. A connection point together with a nonzero cookie marks a slot as advised.
MBEventSinkBase* g_pSinks[kSinkCount] = {};
IID g_EventIIDs[kSinkCount] = {};
IConnectionPointPtr g_ConnectionPoints[kSinkCount];
DWORD g_dwCookies[kSinkCount] = {};
// Becomes 1 after all nine advises have succeeded; UnadviseAll sets it back to 0.
int AdviseDone = 0;

CString m_InterfaceID;
MBN_READY_STATE m_ReadyState = MBN_READY_STATE_OFF;
MBN_REGISTER_STATE m_RegisterState = MBN_REGISTER_STATE_NONE;
MBN_ACTIVATION_STATE m_ActivationState = MBN_ACTIVATION_STATE_NONE;
ULONG m_DataClass = 0;
MBN_PIN_TYPE m_PinType = MBN_PIN_TYPE_NONE;
ULONG m_MaxMessageIndex = 0;
// Set to 1 when start-up finds no SIM or a locked or blocked device. While it is 1, start-up
// leaves out registration, signal, connection and SMS; the dispatcher clears it at the next
// connection arrival.
int m_CheckingPin = 0;
CString SubscriberID;
CString SimIccID;
int g_bInitialised = 0;

// Takes ownership of the string: it is copied and then freed, so the caller must not use or free
// it afterwards. Null gives an empty text, and SysFreeString accepts null.
CString TakeBstr(BSTR b) {
  CString s(b ? (LPCTSTR)b : _T(""));
  SysFreeString(b);
  return s;
}

// Translates the index carried by an interface-updated notification into a slot of g_pSinks, whose
// order differs. Index 3, for example, gives slot 0, the network connection sink. An index outside
// 0 to 8 gives null, as does a slot whose sink has been released.
MBEventSinkBase* SinkOfIndex(int nIndex) {
  // Creation order: network connection, Internet connection, signal, PIN
  // manager, PIN, SMS, registration, device connection, interface events.
  static const int kOrderOfIndex[kSinkCount] = {7, 8, 1, 0, 4, 3, 6, 2, 5};
  if (nIndex < 0 || nIndex >= kSinkCount) return nullptr;
  return g_pSinks[kOrderOfIndex[nIndex]];
}

// Works from any state, also with no slot or only some slots advised, and a second call does
// nothing more. The managers and sinks may be released only after it, because a connection point
// holds its own reference to the sink until Unadvise.
void UnadviseAll() {
  for (int i = 0; i < kSinkCount; ++i) {
    if (g_ConnectionPoints[i] && g_dwCookies[i]) g_ConnectionPoints[i]->Unadvise(g_dwCookies[i]);
    g_dwCookies[i] = 0;
    g_ConnectionPoints[i] = nullptr;
  }
  AdviseDone = 0;
}

}  // namespace mbnstate

using namespace mbnstate;

namespace {

CString g_strExpectedManufacturer = _T("Tavrino");

// Asks the flag anew at each call and caches nothing here.
int MbnMode() {
  CommonFlagAdapter flags;
  return flags.EnableMBNMode();
}

// Gives up the library's own reference to each sink. Callers run UnadviseAll first, so the
// connection points have dropped theirs by then. The slot is emptied before Release, so
// SinkOfIndex cannot hand out a sink that is on its way out.
void ReleaseSinks() {
  // Released in the order internet connection, signal, PIN manager, PIN,
  // SMS, network connection, registration, device connection, interface.
  static const int kReleaseOrder[kSinkCount] = {1, 2, 3, 4, 5, 0, 6, 7, 8};
  for (int i : kReleaseOrder) {
    if (!g_pSinks[i]) continue;
    IUnknown* p = g_pSinks[i]->Unknown();
    g_pSinks[i] = nullptr;
    p->Release();
  }
}

}  // namespace

MBNConnectionAdapter::MBNConnectionAdapter() {}

// Since the state is shared by the process, the end of one object lets go of the sinks and advises
// for all other objects as well.
MBNConnectionAdapter::~MBNConnectionAdapter() { ReleaseAllInterface(); }

void MBNConnectionAdapter::SetExpectedManufacturer(LPCTSTR lpszName) {
  if (lpszName) g_strExpectedManufacturer = lpszName;
}

CString MBNConnectionAdapter::GetExpectedManufacturer() { return g_strExpectedManufacturer; }

CWnd* MBNConnectionAdapter::GetTargetWndForMBN() { return m_TargetWnd; }

int MBNConnectionAdapter::IsAdviseDone() { return AdviseDone; }

// The window is stored in AT mode too; the rest is for MBN mode. The managers are released here,
// so events flow again only after MB_InitModem has created new ones and MB_RegisterForNotification
// has advised the new sinks.
void MBNConnectionAdapter::SetTargetWndForMBN(CWnd* pTargetWnd) {
  if (!pTargetWnd) return;
  m_TargetWnd = pTargetWnd;
  if (!MbnMode()) return;
  MB_DeInitInterfaceMgr();
  // Sinks of an earlier call are let go first, so none stays advised or alive.
  UnadviseAll();
  ReleaseSinks();
  g_pSinks[0] = new MB_NetworkConnectionCheck(MB_NotificationDispatcher);
  g_pSinks[1] = new MB_InternetConnectionCheck(MB_NotificationDispatcher, pTargetWnd);
  g_pSinks[2] = new MB_SignalStrengthCheck(MB_NotificationDispatcher);
  g_pSinks[3] = new MB_PinManagerEventCheck(MB_NotificationDispatcher);
  g_pSinks[4] = new MB_PinEventCheck(MB_NotificationDispatcher);
  g_pSinks[5] = new MB_SmsEventCheck(MB_NotificationDispatcher, pTargetWnd);
  g_pSinks[6] = new MB_RegistrationCheck(MB_NotificationDispatcher);
  g_pSinks[7] = new MB_DeviceConnectionCheck(MB_NotificationDispatcher);
  g_pSinks[8] = new MB_InterfaceEventsCheck(MB_NotificationDispatcher);
  // Each entry must be the event interface that the sink in the same slot implements. The first
  // two belong to the connection manager and the other seven to the interface manager;
  // MB_RegisterForNotification relies on that split at index 2.
  const IID iids[kSinkCount] = {__uuidof(IMbnConnectionManagerEvents), __uuidof(IMbnConnectionEvents),
                                __uuidof(IMbnSignalEvents),            __uuidof(IMbnPinManagerEvents),
                                __uuidof(IMbnPinEvents),               __uuidof(IMbnSmsEvents),
                                __uuidof(IMbnRegistrationEvents),      __uuidof(IMbnInterfaceManagerEvents),
                                __uuidof(IMbnInterfaceEvents)};
  for (int i = 0; i < kSinkCount; ++i) g_EventIIDs[i] = iids[i];
  m_PinType = MBN_PIN_TYPE_NONE;
  m_DataClass = 0;
  m_InterfaceID.Empty();
  SubscriberID.Empty();
  SimIccID.Empty();
  m_MaxMessageIndex = 0;
  m_CheckingPin = 0;
  m_RegisterState = MBN_REGISTER_STATE_NONE;
  m_ReadyState = MBN_READY_STATE_OFF;
  m_ActivationState = MBN_ACTIVATION_STATE_NONE;
}

long MBNConnectionAdapter::MB_InitApp() {
  MbnMode();
  return 0;
}

void MBNConnectionAdapter::MB_DeInitApp() {
  if (MbnMode()) MBN_LOG(_T("[MBN][STATE] ******* MB_DeInitApp *******"));
}

// Stops at the first manager that cannot be created and returns its result. In AT mode it returns
// 0, the same value as S_OK, without creating anything.
long MBNConnectionAdapter::MB_InitInterfaceMgr() {
  if (!MbnMode()) return 0;
  if (m_InterfaceMgr) MB_DeInitInterfaceMgr();
  HRESULT hr = m_InterfaceMgr.CreateInstance(CLSID_MbnInterfaceManager, nullptr, CLSCTX_ALL);
  if (FAILED(hr)) return hr;
  hr = m_ConnectionMgr.CreateInstance(CLSID_MbnConnectionManager, nullptr, CLSCTX_ALL);
  if (FAILED(hr)) return hr;
  return m_ProfileMgr.CreateInstance(CLSID_MbnConnectionProfileManager, nullptr, CLSCTX_ALL);
}

// Lets go of the managers and of every interface obtained through them, so nothing from an earlier
// start-up is mixed with the next. The cached values, such as m_ReadyState and m_InterfaceID, keep
// their last contents.
void MBNConnectionAdapter::MB_DeInitInterfaceMgr() {
  if (!MbnMode()) return;
  // Sinks advised at the managers let go of them before the managers go.
  UnadviseAll();
  m_MbnInterface = nullptr;
  m_MbnConnection = nullptr;
  m_InterfaceMgr = nullptr;
  m_ConnectionMgr = nullptr;
  m_ProfileMgr = nullptr;
  m_PinMgr = nullptr;
  m_MbnSms = nullptr;
  m_SmsConfig = nullptr;
  m_MbnPin = nullptr;
  m_MbnRegistration = nullptr;
  m_MbnSignal = nullptr;
  MBN_LOG(_T("[MBN][STATE] ******* MB_DeInitInterfaceMgr *******"));
}

void MBNConnectionAdapter::MB_DeInitModem() {
  if (!MbnMode()) return;
  MBN_LOG(_T("[MBN][STATE] ******* MB_DeInitModem *******"));
  if (m_InterfaceMgr) MB_DeInitInterfaceMgr();
  if (g_bInitialised) MBN_LOG(_T("[MBN][STATE] ******* MB_DeInitApp *******"));
}

// Creates the managers afresh, lists the interfaces and leaves the choice to
// MB_FindConnectionInterfaceForModem. m_InterfaceID is replaced only when that search has run: a
// failed search empties it, while an earlier exit leaves the previous id in place.
CString MBNConnectionAdapter::MB_InitModem() {
  if (!MbnMode()) return CString();
  MBN_LOG(_T("[MBN][STATE] ######## MB_InitModem Start ########"));
  CommonFlagAdapter flags;
  // Tested before any manager is created, so a start-up requested while the program closes leaves
  // nothing behind to release.
  if (flags.GetCloseMode() == 1) {
    MBN_LOG(_T("[MBN][STATE] MB_InitModem Canceled because CM closing."));
    return CString();
  }
  g_bInitialised = 1;
  if (m_InterfaceMgr) MB_DeInitInterfaceMgr();
  // The chain stops at the first failure. Managers created before it stay held until the next
  // start-up or shut-down releases them.
  if (FAILED(m_InterfaceMgr.CreateInstance(CLSID_MbnInterfaceManager, nullptr, CLSCTX_ALL)) ||
      FAILED(m_ConnectionMgr.CreateInstance(CLSID_MbnConnectionManager, nullptr, CLSCTX_ALL)) ||
      FAILED(m_ProfileMgr.CreateInstance(CLSID_MbnConnectionProfileManager, nullptr, CLSCTX_ALL)))
    return CString();
  SAFEARRAY* psaInterfaces = nullptr;
  if (FAILED(m_InterfaceMgr->GetInterfaces(&psaInterfaces))) {
    MBN_LOG(_T("[MBN][ERROR] Error occured at GetInterfaces()"));
    return CString();
  }
  CString strID = MB_FindConnectionInterfaceForModem(psaInterfaces, 1);
  // Destroying the array releases the references it holds; the chosen interface survives because
  // m_MbnInterface has its own.
  SafeArrayDestroy(psaInterfaces);
  m_InterfaceID = strID;
  return strID;
}

namespace {

// The manufacturer of the interface's capabilities, or false when they
// cannot be read; the capabilities' texts are handed back.
bool ReadCaps(IMbnInterface* pInterface, MBN_INTERFACE_CAPS& caps) {
  // Zeroed first, so that text fields the call does not fill are null and FreeCaps can pass them
  // to SysFreeString.
  memset(&caps, 0, sizeof caps);
  return pInterface && SUCCEEDED(pInterface->GetInterfaceCapability(&caps));
}

// The caller of GetInterfaceCapability owns these strings. Zeroing the structure afterwards keeps
// a second call from freeing them twice.
void FreeCaps(MBN_INTERFACE_CAPS& caps) {
  SysFreeString(caps.customDataClass);
  SysFreeString(caps.customBandClass);
  SysFreeString(caps.deviceID);
  SysFreeString(caps.manufacturer);
  SysFreeString(caps.model);
  SysFreeString(caps.firmwareInfo);
  memset(&caps, 0, sizeof caps);
}

// States not listed, such as MBN_READY_STATE_INITIALIZED, give null, and the caller then logs no
// state line.
const TCHAR* ReadyStateText(MBN_READY_STATE e) {
  switch (e) {
    case MBN_READY_STATE_OFF: return _T("MBN_READY_STATE_OFF: The mobile broadband device stack is off.");
    case MBN_READY_STATE_SIM_NOT_INSERTED: return _T("MBN_READY_STATE_SIM_NOT_INSERTED: The SIM is not inserted.");
    case MBN_READY_STATE_BAD_SIM:
      return _T("MBN_READY_STATE_BAD_SIM: The SIM is invalid(PIN Unblock Key retrials have exceeded the limit).");
    case MBN_READY_STATE_FAILURE: return _T("MBN_READY_STATE_FAILURE:  General device failure.");
    case MBN_READY_STATE_NOT_ACTIVATED:
      return _T("MBN_READY_STATE_NOT_ACTIVATED: The subscription is not activated.");
    case MBN_READY_STATE_DEVICE_LOCKED:
      return _T("MBN_READY_STATE_DEVICE_LOCKED: The device is locked by a PIN or password which is preventing the ")
             _T("device from initializing and registering onto the network.");
    case MBN_READY_STATE_DEVICE_BLOCKED:
      return _T("MBN_READY_STATE_DEVICE_BLOCKED: The device is blocked by a PIN or password which is preventing the ")
             _T("device from initializing and registering onto the network.");
    default: return nullptr;
  }
}

}  // namespace

// Works in stages: choose the interface by manufacturer, read the ready state and home provider,
// then, for a full run, collect the dependent interfaces, and last read the id and versions. A
// missing home provider, connection or SMS interface is only logged. A failure at the ready state,
// registration, signal, PIN manager or interface id ends the call with an empty text. From the
// match on, caps owns strings that each exit must free.
CString MBNConnectionAdapter::MB_FindConnectionInterfaceForModem(SAFEARRAY* psaInterfaces, int nFull) {
  if (!MbnMode()) return CString();
  CommonFlagAdapter flags;
  MBN_INTERFACE_CAPS caps;
  bool bFound = false;
  if (psaInterfaces && nFull) {
    // These defaults describe an empty range, so the loop does not run if the bounds cannot be
    // read.
    LONG lLower = 0, lUpper = -1;
    SafeArrayGetLBound(psaInterfaces, 1, &lLower);
    SafeArrayGetUBound(psaInterfaces, 1, &lUpper);
    for (LONG i = lLower; i <= lUpper && !bFound; ++i) {
      m_MbnInterface = nullptr;
      IUnknown* pUnknown = nullptr;
      // SafeArrayGetElement returns a counted reference, which is released once the smart pointer
      // has queried its own. An element or capability that cannot be read ends the whole search;
      // it is not skipped.
      if (FAILED(SafeArrayGetElement(psaInterfaces, &i, &pUnknown)) || !pUnknown) {
        MBN_LOG(_T("[MBN][ERROR] SafeArrayGetElement for m_MbnInterface failed."));
        return CString();
      }
      m_MbnInterface = IMbnInterfacePtr(pUnknown);
      pUnknown->Release();
      if (!ReadCaps(m_MbnInterface, caps)) {
        MBN_LOG(_T("[MBN][ERROR] GetInterfaceCapability in MB_FindConnectionInterfaceForModem failed."));
        return CString();
      }
      // The whole name must match, ignoring case: with the default, "TAVRINO" is accepted and
      // "Tavrino Ltd" is not. A match ends the loop with m_MbnInterface on that interface and caps
      // still filled for the steps below.
      bFound = CString(caps.manufacturer ? (LPCTSTR)caps.manufacturer : _T("")).CompareNoCase(g_strExpectedManufacturer) == 0;
      if (!bFound) FreeCaps(caps);
    }
  } else {
    // Checks the interface already held; ReadCaps returns false when there is none.
    if (!ReadCaps(m_MbnInterface, caps)) {
      MBN_LOG(_T("[MBN][ERROR] GetInterfaceCapability in MB_FindConnectionInterfaceForModem failed."));
      return CString();
    }
    bFound = CString(caps.manufacturer ? (LPCTSTR)caps.manufacturer : _T("")).CompareNoCase(g_strExpectedManufacturer) == 0;
    if (!bFound) FreeCaps(caps);
  }
  if (!bFound) {
    MBN_LOG(_T("[MBN][ERROR] Can't find a modem interface."));
    return CString();
  }
  MBN_LOG(_T("[MBN][STATE] Find Manufacture succeeded! - %s"), (LPCTSTR)g_strExpectedManufacturer);

  CString strResult;
  // Used by the failure exits after a match: frees the capability strings and gives the empty
  // result.
  auto fail = [&]() {
    FreeCaps(caps);
    return CString();
  };
  if (FAILED(m_MbnInterface->GetReadyState(&m_ReadyState))) {
    MBN_LOG(_T("[MBN][ERROR] Failed to get ready state."));
    return fail();
  }
  // A SIM is assumed present, and only the SIM_NOT_INSERTED case below takes that back; a bad or
  // locked SIM still counts as inserted.
  flags.SetUSIMIsInsertedOrNot(1);
  if (const TCHAR* text = ReadyStateText(m_ReadyState))
    MBN_LOG(_T("[MBN][STATE] ######## In MB_FindConnectionInterfaceForModem MBN_READY_STATE = %s"), text);
  switch (m_ReadyState) {
    case MBN_READY_STATE_SIM_NOT_INSERTED:
      flags.SetUSIMIsInsertedOrNot(0);
      m_CheckingPin = 1;
      break;
    // A general device failure ends start-up here. Locked and blocked devices go on, because the
    // PIN manager taken further down is needed to deal with them.
    case MBN_READY_STATE_FAILURE: return fail();
    case MBN_READY_STATE_DEVICE_LOCKED:
    case MBN_READY_STATE_DEVICE_BLOCKED: m_CheckingPin = 1; break;
    default: break;
  }

  MBN_PROVIDER home{};
  if (FAILED(m_MbnInterface->GetHomeProvider(&home))) {
    MBN_LOG(_T("[MBN][ERROR] Failed to get home provider information."));
  } else {
    // Both strings of the provider structure belong to the caller: TakeBstr frees the id and the
    // next line frees the unused name.
    CString strMccMnc = TakeBstr(home.providerID);
    SysFreeString(home.providerName);
    flags.SetMccMnc(strMccMnc);
    // SendMessage returns only after the window has handled the message, so the handler runs in
    // the middle of start-up. The network code is stored before it, ready for the handler to read.
    if (HWND hwnd = m_TargetWnd ? m_TargetWnd->GetSafeHwnd() : nullptr)
      ::SendMessage(hwnd, WM_MBN_HOME_PROVIDER_FOUND, 0, 0);
  }

  // Left out while a PIN or SIM is awaited. On a locked device, for example, m_CheckingPin is 1,
  // so these interfaces are not queried here; the dispatcher's Refresh can take them over later,
  // when the sinks report them.
  if (nFull && !m_CheckingPin) {
    Sleep(100);
    ATConnectionAdapter at;
    CString strResponse;
    // Selects the device's own memory as the store for reading, writing and receiving messages.
    // Its outcome does not affect the rest of start-up.
    at.SendATCommand(_T("CPMS=\"ME\",\"ME\",\"ME\""), strResponse, AT_PREFIX_PLUS);

    // The smart pointer queries the modem's interface for this one and stays null when it is not
    // supported, hence the test that follows. Signal, SMS and PIN manager are obtained in the same
    // way.
    m_MbnRegistration = IMbnRegistrationPtr(m_MbnInterface.GetInterfacePtr());
    if (!m_MbnRegistration) {
      MBN_LOG(_T("[MBN][ERROR] Failed to get IMbnRegistration intereface."));
      return fail();
    }
    m_MbnRegistration->GetRegisterState(&m_RegisterState);
    m_MbnRegistration->GetCurrentDataClass(&m_DataClass);
    BSTR bstr = nullptr;
    CString strName;
    if (SUCCEEDED(m_MbnRegistration->GetProviderName(&bstr))) strName = TakeBstr(bstr);
    flags.SetCurrentNetworkName(strName);
    // Falls back to the provider's numeric id when the name is missing or empty, so the network
    // can still be shown as something.
    if (CString(flags.GetCurrentNetworkName()).IsEmpty()) {
      bstr = nullptr;
      if (SUCCEEDED(m_MbnRegistration->GetProviderID(&bstr))) flags.SetCurrentNetworkName(TakeBstr(bstr));
    }
    MBN_LOG(_T("[MBN][INFO] Provider name: %s"), flags.GetCurrentNetworkName());

    m_MbnSignal = IMbnSignalPtr(m_MbnInterface.GetInterfacePtr());
    if (!m_MbnSignal) {
      MBN_LOG(_T("[MBN][ERROR] Failed to get IMbnSignal intereface."));
      return fail();
    }
    m_MbnConnection = nullptr;
    // No connection object is normal for a device not registered to a network, so start-up carries
    // on.
    if (FAILED(m_MbnInterface->GetConnection(&m_MbnConnection)) || !m_MbnConnection) {
      MBN_LOG(_T("[MBN][ERROR] Either there is no available connection or the device is not registered to a network."));
    } else {
      bstr = nullptr;
      if (SUCCEEDED(m_MbnConnection->GetConnectionState(&m_ActivationState, &bstr))) SysFreeString(bstr);
      // An activated connection sets the flag to 1; any other state leaves the flag as it was.
      if (m_ActivationState == MBN_ACTIVATION_STATE_ACTIVATED) flags.SetWirelessInternetConnectedOrNot(1);
    }
    m_MbnSms = IMbnSmsPtr(m_MbnInterface.GetInterfacePtr());
    if (!m_MbnSms) {
      MBN_LOG(_T("[MBN][SMS][ERROR] Failed to get IMBnSms."));
    } else {
      m_SmsConfig = nullptr;
      if (SUCCEEDED(m_MbnSms->GetSmsConfiguration(&m_SmsConfig)) && m_SmsConfig)
        MBN_LOG(_T("[MBN][SMS][STATE] Succeeded to get SmsConfiguration."));
      else
        MBN_LOG(_T("[MBN][SMS][ERROR] Failed to get SmsConfiguration."));
    }
  }
  // Taken even while m_CheckingPin is 1, unlike the block above, since unlocking the device goes
  // through this interface.
  if (nFull) {
    m_PinMgr = IMbnPinManagerPtr(m_MbnInterface.GetInterfacePtr());
    if (!m_PinMgr) {
      MBN_LOG(_T("[MBN][ERROR] Failed to get IMBnPinManager interface."));
      return fail();
    }
  }
  BSTR bstrID = nullptr;
  if (FAILED(m_MbnInterface->get_InterfaceID(&bstrID))) {
    MBN_LOG(_T("[MBN][ERROR] Failed to get modem's interfaces ID."));
    return fail();
  }
  strResult = TakeBstr(bstrID);
  MB_GetSubscriberInfo();

  flags.SetCurrentSWVersion(caps.firmwareInfo ? (LPCTSTR)caps.firmwareInfo : _T(""));
  {
    ATConnectionAdapter at;
    CString strHW;
    // The hardware version is asked by AT command because the interface capabilities carry only
    // the firmware's. If the command fails, the stored version is kept.
    if (at.GetHWVersion(strHW) == error_S_OK) flags.SetCurrentHWVersion(strHW);
  }
  MBN_LOG(_T("[MBN][INFO] Firmware version: %s, Hardware Version: %s"), flags.GetCurrentSWVersion(),
          flags.GetCurrentHWVersion());
  MBN_LOG(_T("[MBN][INFO] DeviceId \t\t%s"), caps.deviceID ? (LPCTSTR)caps.deviceID : _T(""));
  MBN_LOG(_T("[MBN][INFO] Manufacturer \t\t%s"), caps.manufacturer ? (LPCTSTR)caps.manufacturer : _T(""));
  MBN_LOG(_T("[MBN][INFO] Model \t\t\t%s"), caps.model ? (LPCTSTR)caps.model : _T(""));
  FreeCaps(caps);
  return strResult;
}

// All or nothing: first each slot must hold a sink that answers, then the old advises are dropped,
// then all nine are advised. The sinks come from SetTargetWndForMBN and the managers from
// MB_InitModem, so both must have run. A failure in the first two checks leaves earlier advises
// untouched.
void MBNConnectionAdapter::MB_RegisterForNotification() {
  if (!MbnMode()) return;
  MBN_LOG(_T("[MBN][STATE] MB_RegisterForNotification Begin."));
  for (MBEventSinkBase* p : g_pSinks)
    if (!p) {
      MBN_LOG(_T("[MBN][ERROR] Error occurred during registering notifications: new EventCheck variable."));
      return;
    }
  // Each sink must answer for itself: one failure is enough to stop.
  for (MBEventSinkBase* p : g_pSinks) {
    IUnknown* pUnknown = nullptr;
    HRESULT hr = p->Unknown()->QueryInterface(__uuidof(IUnknown), reinterpret_cast<void**>(&pUnknown));
    if (FAILED(hr) || !pUnknown) {
      MBN_LOG(_T("[MBN][ERROR] Error occurred during registering notifications: QueryInterface."));
      return;
    }
    pUnknown->Release();
  }
  // A repeated registration lets go of the earlier advises (perhaps on
  // managers of an earlier start-up) before it advises again.
  UnadviseAll();
  for (int i = 0; i < kSinkCount; ++i) {
    IConnectionPointContainerPtr pContainer;
    // Slots 0 and 1 are advised at the connection manager, 2 to 8 at the interface manager. A
    // missing manager leaves pContainer null, so without a start-up the loop fails at index 0.
    IUnknown* pOwner = i < 2 ? static_cast<IUnknown*>(m_ConnectionMgr.GetInterfacePtr())
                             : static_cast<IUnknown*>(m_InterfaceMgr.GetInterfacePtr());
    if (pOwner) pContainer = IConnectionPointContainerPtr(pOwner);
    IConnectionPointPtr pPoint;
    if (!pContainer || FAILED(pContainer->FindConnectionPoint(g_EventIIDs[i], &pPoint)) || !pPoint) {
      MBN_LOG(_T("[MBN][ERROR] Error occurred during registering notifications: FindConnectionPoint(%d)"), i);
      UnadviseAll();
      return;
    }
    DWORD dwCookie = 0;
    if (FAILED(pPoint->Advise(g_pSinks[i]->Unknown(), &dwCookie))) {
      MBN_LOG(_T("[MBN][ERROR] Error occurred during registering notifications: Advise(%d)"), i);
      // Nothing stays half-registered: the sinks advised so far are unadvised, in order.
      UnadviseAll();
      return;
    }
    // Recorded only after Advise has succeeded, so UnadviseAll undoes exactly what was done: a
    // failure at index 4 takes back 0 to 3.
    g_ConnectionPoints[i] = pPoint;
    g_dwCookies[i] = dwCookie;
  }
  AdviseDone = 1;
  MBN_LOG(_T("[MBN][STATE]  MB_RegisterForNotification End - AdviseDone =  %d"), AdviseDone);
}

// The sinks are gone afterwards, though the target window is kept; SetTargetWndForMBN must build
// new ones before notifications can be registered again.
void MBNConnectionAdapter::ReleaseAllInterface() {
  MBN_LOG(_T("[MBN][NOTI] *********** MBN Connection Adapter Destructor ***********"));
  m_InterfaceID.Empty();
  // Unadvised before the managers go, whether or not all nine were advised,
  // so the service calls no sink after this.
  UnadviseAll();
  MB_DeInitModem();
  ReleaseSinks();
}

// ---- cached state ----

CString MBNConnectionAdapter::GetCurrentMBNInterfaceGUI() { return m_InterfaceID; }
// Returns the value last stored by start-up, by the dispatcher or by the setter, without asking
// the device; GetMBNReadyState asks it.
MBN_READY_STATE MBNConnectionAdapter::GetCurrentMBNReadyState() { return m_ReadyState; }
void MBNConnectionAdapter::SetCurrentMBNReadyState(MBN_READY_STATE eState) { m_ReadyState = eState; }
MBN_REGISTER_STATE MBNConnectionAdapter::GetCurrentMBNRegisterState() { return m_RegisterState; }
MBN_ACTIVATION_STATE MBNConnectionAdapter::GetCurrentMBNActivationState() { return m_ActivationState; }
int MBNConnectionAdapter::IsNowCheckingPinOrNot() { return m_CheckingPin; }
IMbnSmsPtr MBNConnectionAdapter::GetMbnSms() { return m_MbnSms; }
void MBNConnectionAdapter::SetMbnSms(IMbnSmsPtr pSms) { m_MbnSms = pSms; }

// The answer is returned without updating m_ReadyState. MBN_READY_STATE_OFF can mean that the
// device stack is off or that the state could not be read.
MBN_READY_STATE MBNConnectionAdapter::GetMBNReadyState() {
  MBN_READY_STATE eState = MBN_READY_STATE_OFF;
  if (!m_MbnInterface || FAILED(m_MbnInterface->GetReadyState(&eState))) {
    MBN_LOG(_T("[MBN][ERROR] Failed to get ready state in GetMBNReadyState"));
    return MBN_READY_STATE_OFF;
  }
  return eState;
}
