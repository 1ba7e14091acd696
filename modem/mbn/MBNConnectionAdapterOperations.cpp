// The operations: PIN requests, subscriber data, service centre, connect and
// disconnect, SMS send and read, network selection and the error texts.
#include "MBNConnectionAdapter.h"

#include <ATConnectionAdapter.h>
#include <NetworkInfoTableXML.h>

#include "MBNState.h"

using namespace mbnstate;

namespace {

int MbnMode() {
  CommonFlagAdapter flags;
  return flags.EnableMBNMode();
}

// "a:b" split at the first colon; b empty without one.
void SplitAtColon(LPCTSTR lpszText, CString& strFirst, CString& strSecond) {
  CString s(lpszText ? lpszText : _T(""));
  int n = s.Find(_T(':'));
  strFirst = n < 0 ? s : s.Left(n);
  strSecond = n < 0 ? CString() : s.Mid(n + 1);
}

CString XmlText(LPCTSTR lpszText) {
  CString out;
  for (LPCTSTR p = lpszText ? lpszText : _T(""); *p; ++p) {
    switch (*p) {
      case '&': out += _T("&amp;"); break;
      case '<': out += _T("&lt;"); break;
      case '>': out += _T("&gt;"); break;
      case '"': out += _T("&quot;"); break;
      case '\'': out += _T("&apos;"); break;
      default: out += *p; break;
    }
  }
  return out;
}

}  // namespace

CString MBNErrorText(long lResult) {
  struct Row {
    unsigned long code;
    const TCHAR* text;
  };
  static const Row rows[] = {
      {0x00000000, _T("The operation was successful.")},
      {0x8054820A, _T("There is no SIM in the device.")},
      {0x80548202, _T("There is a bad SIM in the device.")},
      {0x80548210, _T("A PIN is required for the operation to complete.")},
      {0x80070032, _T("Either the SMS operation or the particular SMS format is not supported by the device.")},
      {0x80548224, _T("SMS memory failure.")},
      {0x80548226, _T("Unknown or incomplete SMS service center address.")},
      {0x80548209, _T("Cellular service is not activated on the device.")},
      {0x80070057, _T("The device detected invalid parameters in the send request.")},
      {0x80548225, _T("There was a network timeout.")},
      {0x8054820D, _T("The device is not registered to any network.")},
      {0x80548223, _T("The CDMA device does not support the language.")},
      {0x80548220, _T("The CDMA device does not support the requested encoding.")},
      {0x80548228, _T("The requested SMS operation is not allowed by the SIM.")},
      {0x80548229, _T("The device/SIM memory is full.")},
      {0x80548207, _T("The provider is not visible. This applies only to manual registration mode.")},
      {0x80548204, _T("The connection access string is not correct.")},
      {0x80070056, _T("The name or password using in the connection profile is not correct.")},
      {0x8054820B, _T("An active voice call is in progress.")},
      {0x80548205, _T("There is already an Mobile Broadband context active. The Mobile Broadband service does not ")
                   _T("currently support multiple active contexts.")},
      {0x80548208, _T("The device radio is off.")},
      {0x80548206, _T("No active attached packet service is available.")},
      {0x8000000A, _T("The activation state not available.")},
      {0x8001010E, _T("COM Threading error => RPC_E_WRONG_THREAD error")},
      {0x8001010D, _T("COM Threading error => RPC_E_CANTCALLOUT_ININPUTSYNCCALL error")},
  };
  unsigned long code = static_cast<unsigned long>(static_cast<uint32_t>(lResult));
  for (const Row& r : rows)
    if (r.code == code) return r.text;
  CString s;
  s.Format(_T("Unknown error occurred. => 0x%x"), (unsigned)code);
  return s;
}

CString MBNConnectionAdapter::MB_CheckError(long lResult) {
  if (!MbnMode()) return CString();
  return MBNErrorText(lResult);
}

CString MBNConnectionAdapter::SwapIccIdPairs(LPCTSTR lpszIccID) {
  CString s(lpszIccID ? lpszIccID : _T("")), out;
  for (int i = 0; i + 1 < s.GetLength(); i += 2) {
    out += s[i + 1];
    out += s[i];
  }
  return out;
}

CString MBNConnectionAdapter::BuildConnectionProfile(LPCTSTR lpszSubscriberID, LPCTSTR lpszSimIccID, LPCTSTR lpszAPN,
                                                     LPCTSTR lpszUserName, LPCTSTR lpszPassword) {
  CString strUser(lpszUserName ? lpszUserName : _T("")), strPassword(lpszPassword ? lpszPassword : _T(""));
  bool bCredentials = !strUser.IsEmpty() || !strPassword.IsEmpty();
  CString xml = _T("<?xml version=\"1.0\"?>");
  xml += _T("<MBNProfile xmlns=\"http://www.microsoft.com/networking/WWAN/profile/v1\">");
  xml += _T("<Name>A</Name><IsDefault>true</IsDefault><ProfileCreationType>UserProvisioned</ProfileCreationType>");
  xml += _T("<SubscriberID>") + XmlText(lpszSubscriberID) + _T("</SubscriberID>");
  xml += _T("<SimIccID>") + XmlText(lpszSimIccID) + _T("</SimIccID>");
  xml += _T("<AutoConnectOnInternet>true</AutoConnectOnInternet><ConnectionMode>auto-home</ConnectionMode>");
  xml += _T("<Context><AccessString>") + XmlText(lpszAPN) + _T("</AccessString>");
  // An APN that asks for a login gets the profile's credentials.
  if (bCredentials)
    xml += _T("<UserLogonCred><UserName>") + XmlText(strUser) + _T("</UserName><Password>") + XmlText(strPassword) +
           _T("</Password></UserLogonCred>");
  xml += _T("<Compression>DISABLE</Compression><AuthProtocol>");
  xml += bCredentials ? _T("PAP") : _T("NONE");
  xml += _T("</AuthProtocol></Context></MBNProfile>");
  return xml;
}

int mbnstate::GetPinTypeAndState() {
  MBN_LOG(_T("[MBN][STATE] MB_GetPinTypeAndState Start."));
  if (!m_PinMgr && m_MbnInterface) m_PinMgr = IMbnPinManagerPtr(m_MbnInterface.GetInterfacePtr());
  HRESULT hr = E_POINTER;
  if (!m_PinMgr) {
    MBN_LOG(_T("[MBN][ERROR] MB_GetPinTypeAndState - Failed to get m_PinMgr interface."));
  } else {
    SAFEARRAY* psaPins = nullptr;
    hr = m_PinMgr->GetPinList(&psaPins);
    if (FAILED(hr)) {
      MBN_LOG(_T("[MBN][ERROR] Failed to get PIN list."));
    } else {
      LONG lLower = 0, lUpper = -1;
      SafeArrayGetLBound(psaPins, 1, &lLower);
      SafeArrayGetUBound(psaPins, 1, &lUpper);
      if (lUpper >= lLower) {
        IUnknown* pUnknown = nullptr;
        if (SUCCEEDED(SafeArrayGetElement(psaPins, &lLower, &pUnknown)) && pUnknown) {
          IMbnPinPtr pPin(pUnknown);
          pUnknown->Release();
          if (pPin && SUCCEEDED(pPin->get_PinType(&m_PinType)))
            MBN_LOG(_T("[MBN][PIN][INFO] Supported PIN Type: %d"), (int)m_PinType);
        }
      }
      SafeArrayDestroy(psaPins);
      ULONG ulRequest = 0;
      hr = m_PinMgr->GetPinState(&ulRequest);
      if (FAILED(hr)) MBN_LOG(_T("[MBN][PIN][ERROR]Failed to get PIN state."));
    }
  }
  MBN_LOG(_T("[MBN][STATE] MB_GetPinTypeAndState End."));
  return SUCCEEDED(hr) ? 1 : 0;
}

int MBNConnectionAdapter::MB_GetPinTypeAndState() {
  if (!MbnMode()) return 0;
  return GetPinTypeAndState();
}

void MBNConnectionAdapter::RequestToMBN(int nCode, long lArgument) {
  if (!MbnMode()) return;
  LPCTSTR lpszText = reinterpret_cast<LPCTSTR>(lArgument);
  ULONG ulRequest = 0;
  switch (nCode) {
    case MBN_REQUEST_ENTER_PIN:
      m_CheckingPin = 1;
      if (!m_MbnPin || !lpszText || FAILED(m_MbnPin->Enter(lpszText, &ulRequest)))
        MBN_LOG(_T("[MBN][ERROR] Failed to enter PIN."));
      break;
    case MBN_REQUEST_PUK_UNBLOCK: {
      m_CheckingPin = 1;
      CString strPuk, strPin, strResponse;
      SplitAtColon(lpszText, strPuk, strPin);
      ATConnectionAdapter at;
      if (at.NamPukUnlock(strPuk, strPin, strResponse) == error_S_OK) {
        MB_NotificationDispatcher(MBN_NOTIFY_UNBLOCK_SUCCEEDED, 0);
      } else {
        CommonFlagAdapter flags;
        MB_NotificationDispatcher(MBN_NOTIFY_UNBLOCK_FAILED, (ULONG_PTR)(LONG_PTR)(flags.GetPinRetries() - 1));
      }
      break;
    }
    case MBN_REQUEST_ENABLE_PIN:
      if (!m_MbnPin || !lpszText || FAILED(m_MbnPin->Enable(lpszText, &ulRequest)))
        MBN_LOG(_T("[MBN][ERROR]Failed to enable PIN."));
      break;
    case MBN_REQUEST_DISABLE_PIN:
      m_CheckingPin = 1;
      if (!m_MbnPin || !lpszText || FAILED(m_MbnPin->Disable(lpszText, &ulRequest)))
        MBN_LOG(_T("[MBN][ERROR] Failed to disable PIN."));
      break;
    case MBN_REQUEST_CHANGE_PIN: {
      m_CheckingPin = 1;
      CString strOld, strNew;
      SplitAtColon(lpszText, strOld, strNew);
      if (!m_MbnPin || !lpszText || FAILED(m_MbnPin->Change(strOld, strNew, &ulRequest)))
        MBN_LOG(_T("[MBN][ERROR] Failed to change PIN."));
      break;
    }
    case MBN_REQUEST_SET_SMS_STORAGE: {
      LPCTSTR lpszBody = lArgument == 1   ? _T("CPMS=\"ME\",\"ME\",\"ME\"")
                         : lArgument == 0 ? _T("CPMS=\"SM\",\"SM\",\"ME\"")
                                          : nullptr;
      if (!lpszBody) break;
      ATConnectionAdapter at;
      CString strResponse;
      at.SendATCommand(lpszBody, strResponse, AT_PREFIX_PLUS);
      break;
    }
    default: break;
  }
}

void mbnstate::GetSubscriberInfo(bool bStorePhoneNumber) {
  IMbnSubscriberInformationPtr pInfo;
  if (!m_MbnInterface || FAILED(m_MbnInterface->GetSubscriberInformation(&pInfo)) || !pInfo) {
    MBN_LOG(_T("[MBN][ERROR] Failed to get SubscriberInformation."));
    return;
  }
  CString strPhone;
  SAFEARRAY* psaNumbers = nullptr;
  if (FAILED(pInfo->get_TelephoneNumbers(&psaNumbers)) || !psaNumbers) {
    MBN_LOG(_T("[MBN][ERROR] Failed to get telephone number."));
  } else {
    LONG lLower = 0, lUpper = -1;
    SafeArrayGetLBound(psaNumbers, 1, &lLower);
    SafeArrayGetUBound(psaNumbers, 1, &lUpper);
    if (lUpper >= lLower) {
      BSTR bstr = nullptr;
      if (SUCCEEDED(SafeArrayGetElement(psaNumbers, &lUpper, &bstr))) strPhone = TakeBstr(bstr);
    }
    SafeArrayDestroy(psaNumbers);
  }
  MBN_LOG(_T("[MBN][INFO] Phone Number : %s"), (LPCTSTR)strPhone);
  if (bStorePhoneNumber) {
    CommonFlagAdapter flags;
    flags.SetCurrentModemNumber(strPhone);
  }
  BSTR bstr = nullptr;
  SubscriberID = SUCCEEDED(pInfo->get_SubscriberID(&bstr)) ? TakeBstr(bstr) : CString();
  bstr = nullptr;
  SimIccID = SUCCEEDED(pInfo->get_SimIccID(&bstr)) ? MBNConnectionAdapter::SwapIccIdPairs(TakeBstr(bstr)) : CString();
}

void MBNConnectionAdapter::MB_GetSubscriberInfo() {
  if (!MbnMode()) return;
  GetSubscriberInfo(false);
}

void MBNConnectionAdapter::MB_GetPhoneNumber() {
  if (!MbnMode()) return;
  GetSubscriberInfo(true);
}

void MBNConnectionAdapter::MB_GetServiceCenterAddress() {
  if (!MbnMode() || !m_MbnSms || !m_SmsConfig) return;
  BSTR bstr = nullptr;
  CString strAddress = SUCCEEDED(m_SmsConfig->get_ServiceCenterAddress(&bstr)) ? TakeBstr(bstr) : CString();
  m_SmsConfig->get_MaxMessageIndex(&m_MaxMessageIndex);
  MBN_LOG(_T("[MBN][SMS][INFO] Service Center Address: %s"), (LPCTSTR)strAddress);
  MBN_LOG(_T("[MBN][SMS][INFO] Max Message Index: %d"), (int)m_MaxMessageIndex);
  CommonFlagAdapter flags;
  flags.SetSMSCAddress(strAddress);
}

int MBNConnectionAdapter::MB_SetServiceCenterAddress(LPCTSTR lpszAddress) {
  if (!MbnMode() || !m_MbnSms || !m_SmsConfig || !lpszAddress || !*lpszAddress) return 0;
  if (FAILED(m_SmsConfig->put_ServiceCenterAddress(lpszAddress))) {
    MBN_LOG(_T("[SIM][ERROR] Change Service Center Address failed."));
    return 0;
  }
  ATConnectionAdapter at;
  if (at.ModifyCenterAddress(lpszAddress) == 1) return 1;
  MBN_LOG(_T("[AT][ERROR] Change Service Center Address failed."));
  return 0;
}

int MBNConnectionAdapter::MB_ConnectToInternet(int nConnect, CNetworkInfoTableXML* pProfile) {
  if (!MbnMode()) return 0;
  MBN_LOG(nConnect ? _T("[MBN][INTERNET][STATE] Connect to internet.") : _T("[MBN][INTERNET][STATE] Disconnect to internet."));
  if (!m_MbnInterface || !m_MbnConnection) {
    MBN_LOG(_T("[MBN][INTERNET][ERROR] Failed to connect to internet. There is no interface."));
    return 0;
  }
  ULONG ulRequest = 0;
  if (!nConnect) {
    m_MbnConnection->Disconnect(&ulRequest);
    return 1;
  }
  BSTR bstr = nullptr;
  if (SUCCEEDED(m_MbnConnection->GetConnectionState(&m_ActivationState, &bstr))) SysFreeString(bstr);
  switch (m_ActivationState) {
    case MBN_ACTIVATION_STATE_ACTIVATED:
      MBN_LOG(_T("[MBN][INTERNET][STATE] The connection has been established."));
      return 1;
    case MBN_ACTIVATION_STATE_ACTIVATING:
      MBN_LOG(_T("[MBN][INTERNET][STATE] The device is establishing the connection."));
      return 1;
    case MBN_ACTIVATION_STATE_DEACTIVATED: break;
    case MBN_ACTIVATION_STATE_DEACTIVATING:
      MBN_LOG(_T("[MBN][INTERNET][STATE] The device is in the process of disconnection."));
      return 1;
    default:
      MBN_LOG(_T("[MBN][INTERNET][STATE] The connection state is unknown."));
      return 1;
  }
  if (SubscriberID.IsEmpty() || SimIccID.IsEmpty()) {
    MBN_LOG(_T("[MBN][INTERNET][ERROR] Subscriber ID or SimIccID is empty. \tSubscriberID : %s\tSimIccID : %s"),
            (LPCTSTR)SubscriberID, (LPCTSTR)SimIccID);
    GetSubscriberInfo(false);
  }
  LPCTSTR lpszAPN = pProfile ? pProfile->GetAPN() : _T("");
  MBN_LOG(_T("[MBN][INTERNET][INFO] APN : %s\tSubscriberID : %s\tSimIccID : %s"), lpszAPN, (LPCTSTR)SubscriberID,
          (LPCTSTR)SimIccID);
  LPCTSTR lpszUser = pProfile ? pProfile->GetUserNameW() : _T("");
  LPCTSTR lpszPassword = pProfile ? pProfile->GetPassword() : _T("");
  CString strProfile = BuildConnectionProfile(SubscriberID, SimIccID, lpszAPN, lpszUser, lpszPassword);
  HRESULT hr = m_MbnConnection->Connect(MBN_CONNECTION_MODE_TMP_PROFILE, strProfile, &ulRequest);
  if (hr == S_OK) return 1;
  if (hr == E_INVALIDARG) {
    MBN_LOG(_T("[MBN][INTERNET][ERROR] An invalid profile name was specified or the strProfile argument is not ")
            _T("compliant to XML profile schema."));
    return 0;
  }
  MBN_LOG(_T("[MBN][INTERNET][ERROR] Unknown problem is occurred while CM is trying to connect to the internet. 0x%x"),
          (unsigned)hr);
  // The logged profile never shows the password.
  CString strShown = BuildConnectionProfile(SubscriberID, SimIccID, lpszAPN, lpszUser,
                                            lpszPassword && *lpszPassword ? _T("********") : _T(""));
  MBN_LOG(_T("[MBN][INTERNET][ERROR] Profile: %s"), (LPCTSTR)strShown);
  return 0;
}

int MBNConnectionAdapter::RequestSendSMS(LPCWSTR lpszPdu, int nSize, CEvent*) {
  if (!MbnMode()) return 0;
  if (!m_MbnSms || !lpszPdu) return 0;
  ULONG ulRequest = 0;
  HRESULT hr = m_MbnSms->SmsSendPdu(lpszPdu, (BYTE)nSize, &ulRequest);
  if (SUCCEEDED(hr)) {
    MBN_LOG(_T("[MBN][SMS] ****** RequestSendSMS Success***** "));
    return 1;
  }
  MBN_LOG(_T("[MBN][SMS][ERROR] Error : %s"), (LPCTSTR)MBNErrorText(hr));
  return 0;
}

int MBNConnectionAdapter::RequestReadSMS(MBN_SMS_FLAG eFlag, ULONG ulIndex, CEvent*) {
  if (!MbnMode()) return 0;
  if (eFlag == MBN_SMS_FLAG_INDEX)
    MBN_LOG(_T("[MBN][SMS] RequestReadSMS MBN_SMS_FLAG_INDEX: Index = %d"), (int)ulIndex);
  else if (eFlag == MBN_SMS_FLAG_NEW)
    MBN_LOG(_T("[MBN][SMS] RequestReadSMS MBN_SMS_FLAG_NEW "));
  else
    MBN_LOG(_T("[MBN][SMS] RequestReadSMS Flag =  "));
  if (!m_MbnSms) return 0;
  MBN_SMS_FILTER filter{eFlag, ulIndex};
  ULONG ulRequest = 0;
  HRESULT hr = m_MbnSms->SmsRead(&filter, MBN_SMS_FORMAT_PDU, &ulRequest);
  if (SUCCEEDED(hr)) return 1;
  MBN_LOG(_T("[MBN][SMS][ERROR] : %s"), (LPCTSTR)MBNErrorText(hr));
  return 0;
}

int MBNConnectionAdapter::MB_SelectNetwork(MBN_REGISTER_MODE eMode, LPCTSTR lpszProviderID, MBN_DATA_CLASS eDataClass,
                                           ULONG* pulRequestID) {
  if (!m_MbnRegistration) return 0;
  ULONG ulRequest = 0;
  HRESULT hr = m_MbnRegistration->SetRegisterMode(eMode, lpszProviderID ? lpszProviderID : _T(""), (ULONG)eDataClass,
                                                  pulRequestID ? pulRequestID : &ulRequest);
  return SUCCEEDED(hr) ? 1 : 0;
}

CString MBNConnectionAdapter::MB_GetProfileData(IMbnInterface* pInterface) {
  if (!m_ProfileMgr || !pInterface) return CString();
  SAFEARRAY* psaProfiles = nullptr;
  if (FAILED(m_ProfileMgr->GetConnectionProfiles(pInterface, &psaProfiles)) || !psaProfiles) return CString();
  CString strXml;
  LONG lLower = 0, lUpper = -1;
  SafeArrayGetLBound(psaProfiles, 1, &lLower);
  SafeArrayGetUBound(psaProfiles, 1, &lUpper);
  if (lUpper >= lLower) {
    IUnknown* pUnknown = nullptr;
    if (SUCCEEDED(SafeArrayGetElement(psaProfiles, &lUpper, &pUnknown)) && pUnknown) {
      IMbnConnectionProfilePtr pProfile(pUnknown);
      pUnknown->Release();
      BSTR bstr = nullptr;
      if (pProfile && SUCCEEDED(pProfile->GetProfileXmlData(&bstr))) strXml = TakeBstr(bstr);
    }
  }
  SafeArrayDestroy(psaProfiles);
  return strXml;
}
