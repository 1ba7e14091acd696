#include "NetworkInfoTableXML.h"

#include <afxwin.h>

namespace {

void ShowBox(LPCTSTR lpszText) { AfxMessageBox(lpszText, MB_OK, 0); }

int IsBadText(LPCTSTR p) { return p == nullptr || IsBadStringPtrW(p, (UINT_PTR)-1); }

void SetChecked(CString& strField, LPCTSTR lpszText, LPCTSTR lpszComplaint) {
  if (IsBadText(lpszText)) {
    ShowBox(lpszComplaint);
    return;
  }
  strField = lpszText;
}

}  // namespace

CNetworkInfoTableXML::CNetworkInfoTableXML() : m_nID(0) {}

CNetworkInfoTableXML::CNetworkInfoTableXML(const CNetworkInfoTableXML& item) : m_nID(0) { *this = item; }

CNetworkInfoTableXML::~CNetworkInfoTableXML() {}

const CNetworkInfoTableXML& CNetworkInfoTableXML::operator=(const CNetworkInfoTableXML& item) {
  m_nID = item.m_nID;
  m_strMCCMNC = item.m_strMCCMNC;
  m_strCountry = item.m_strCountry;
  m_strConnectName = item.m_strConnectName;
  m_strProviderName = item.m_strProviderName;
  m_strSecurityProtocol = item.m_strSecurityProtocol;
  m_strAPN = item.m_strAPN;
  m_strUserName = item.m_strUserName;
  m_strPassword = item.m_strPassword;
  m_strPrimaryDNS = item.m_strPrimaryDNS;
  m_strSecondDNS = item.m_strSecondDNS;
  m_strPhoneNumber = item.m_strPhoneNumber;
  m_strQosMin = item.m_strQosMin;
  m_strQosRequest = item.m_strQosRequest;
  m_strUnreadablePassword = item.m_strUnreadablePassword;
  return *this;
}

int CNetworkInfoTableXML::operator==(const CNetworkInfoTableXML& item) const {
  const CString* mine[] = {&m_strMCCMNC, &m_strCountry, &m_strConnectName, &m_strProviderName,
                           &m_strSecurityProtocol, &m_strAPN, &m_strUserName, &m_strPassword,
                           &m_strPrimaryDNS, &m_strSecondDNS, &m_strPhoneNumber, &m_strQosMin,
                           &m_strQosRequest};
  const CString* theirs[] = {&item.m_strMCCMNC, &item.m_strCountry, &item.m_strConnectName,
                             &item.m_strProviderName, &item.m_strSecurityProtocol, &item.m_strAPN,
                             &item.m_strUserName, &item.m_strPassword, &item.m_strPrimaryDNS,
                             &item.m_strSecondDNS, &item.m_strPhoneNumber, &item.m_strQosMin,
                             &item.m_strQosRequest};
  for (size_t i = 0; i < sizeof mine / sizeof mine[0]; ++i)
    if (mine[i]->CompareNoCase(*theirs[i]) != 0) return 0;
  return 1;
}

void CNetworkInfoTableXML::SetMCCMNC(LPCTSTR p) { SetChecked(m_strMCCMNC, p, _T("Invalid MCC/MNC in Network Info table")); }
void CNetworkInfoTableXML::SetCountry(LPCTSTR p) { SetChecked(m_strCountry, p, _T("Invalid Contry Name in Network Info table")); }
void CNetworkInfoTableXML::SetConnectName(LPCTSTR p) {
  SetChecked(m_strConnectName, p, _T("Invalid Connect Name in Network Info table"));
}
void CNetworkInfoTableXML::SetProviderName(LPCTSTR p) {
  SetChecked(m_strProviderName, p, _T("Invalid Privider Name in Network Info table"));
}
void CNetworkInfoTableXML::SetSecurityProtocol(LPCTSTR p) {
  SetChecked(m_strSecurityProtocol, p, _T("Invalid SecurityProtocol in Network Info table"));
}
void CNetworkInfoTableXML::SetAPN(LPCTSTR p) { SetChecked(m_strAPN, p, _T("Invalid APN in Network Info table")); }
void CNetworkInfoTableXML::SetUserName(LPCTSTR p) { SetChecked(m_strUserName, p, _T("Invalid User Name in Network Info table")); }
void CNetworkInfoTableXML::SetPassword(LPCTSTR p) {
  if (IsBadText(p)) {
    ShowBox(_T("Invalid Password in Network Info table"));
    return;
  }
  m_strPassword = p;
  // An empty text is what a form shows for a password it cannot read: only
  // a new password replaces the stored one.
  if (*p) m_strUnreadablePassword.Empty();
}
void CNetworkInfoTableXML::SetPrimaryDNS(LPCTSTR p) {
  SetChecked(m_strPrimaryDNS, p, _T("Invalid Primary DNS in Network Info table"));
}
void CNetworkInfoTableXML::SetSecondDNS(LPCTSTR p) { SetChecked(m_strSecondDNS, p, _T("Invalid Second DNS in Network Info table")); }
void CNetworkInfoTableXML::SetPhoneNumber(LPCTSTR p) {
  SetChecked(m_strPhoneNumber, p, _T("Invalid Phone Number in Network Info table"));
}
void CNetworkInfoTableXML::SetQosMin(LPCTSTR p) { SetChecked(m_strQosMin, p, _T("Invalid Qos Min in Network Info table")); }
void CNetworkInfoTableXML::SetQosRequest(LPCTSTR p) {
  SetChecked(m_strQosRequest, p, _T("Invalid Qos Requset in Network Info table"));
}
