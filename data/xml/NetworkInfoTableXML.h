// CNetworkInfoTableXML: one Internet connection profile of the profile table.
#pragma once

#include <afx.h>

class AFX_EXT_CLASS CNetworkInfoTableXML {
 public:
  CNetworkInfoTableXML();
  CNetworkInfoTableXML(const CNetworkInfoTableXML& item);
  ~CNetworkInfoTableXML();

  const CNetworkInfoTableXML& operator=(const CNetworkInfoTableXML& item);
  // 1 when all thirteen texts are equal without case; the ID is not compared.
  int operator==(const CNetworkInfoTableXML& item) const;

  UINT GetID() const { return m_nID; }
  LPCTSTR GetMCCMNC() const { return m_strMCCMNC; }
  LPCTSTR GetCountry() const { return m_strCountry; }
  LPCTSTR GetConnectName() const { return m_strConnectName; }
  LPCTSTR GetProviderName() const { return m_strProviderName; }
  LPCTSTR GetSecurityProtocol() const { return m_strSecurityProtocol; }
  LPCTSTR GetAPN() const { return m_strAPN; }
  LPCTSTR GetUserNameW() const { return m_strUserName; }
  LPCTSTR GetPassword() const { return m_strPassword; }
  LPCTSTR GetPrimaryDNS() const { return m_strPrimaryDNS; }
  LPCTSTR GetSecondDNS() const { return m_strSecondDNS; }
  LPCTSTR GetPhoneNumber() const { return m_strPhoneNumber; }
  LPCTSTR GetQosMin() const { return m_strQosMin; }
  LPCTSTR GetQosRequest() const { return m_strQosRequest; }

  void SetID(UINT nID) { m_nID = nID; }
  // A null or unreadable pointer shows "Invalid ... in Network Info table"
  // and keeps the old value.
  void SetMCCMNC(LPCTSTR lpszText);
  void SetCountry(LPCTSTR lpszText);
  void SetConnectName(LPCTSTR lpszText);
  void SetProviderName(LPCTSTR lpszText);
  void SetSecurityProtocol(LPCTSTR lpszText);
  void SetAPN(LPCTSTR lpszText);
  void SetUserName(LPCTSTR lpszText);
  // A non-empty password also replaces a stored one that could not be read
  // (below).
  void SetPassword(LPCTSTR lpszText);
  void SetPrimaryDNS(LPCTSTR lpszText);
  void SetSecondDNS(LPCTSTR lpszText);
  void SetPhoneNumber(LPCTSTR lpszText);
  void SetQosMin(LPCTSTR lpszText);
  void SetQosRequest(LPCTSTR lpszText);

  // The protected form of a password that this user's key cannot turn back
  // (a table of another user): the password reads as empty, and the stored
  // form is written back unchanged, unless a new password is set.
  LPCTSTR GetUnreadablePassword() const { return m_strUnreadablePassword; }
  void SetUnreadablePassword(LPCTSTR lpszProtected) { m_strUnreadablePassword = lpszProtected; }

 private:
  UINT m_nID;
  CString m_strMCCMNC;
  CString m_strCountry;
  CString m_strConnectName;
  CString m_strProviderName;
  CString m_strSecurityProtocol;
  CString m_strAPN;
  CString m_strUserName;
  CString m_strPassword;
  CString m_strPrimaryDNS;
  CString m_strSecondDNS;
  CString m_strPhoneNumber;
  CString m_strQosMin;
  CString m_strQosRequest;
  CString m_strUnreadablePassword;
};
