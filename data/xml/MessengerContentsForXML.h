// CMessengerContentsForXML: one entry of a saved chat conversation.
#pragma once

#include <afx.h>

class AFX_EXT_CLASS CMessengerContentsForXML {
 public:
  CMessengerContentsForXML() {}
  CMessengerContentsForXML(const CMessengerContentsForXML& item) { *this = item; }
  ~CMessengerContentsForXML() {}

  CMessengerContentsForXML& operator=(const CMessengerContentsForXML& item) {
    m_strTitle = item.m_strTitle;
    m_strNumber = item.m_strNumber;
    m_strDateTime = item.m_strDateTime;
    m_strMessage = item.m_strMessage;
    return *this;
  }

  LPCTSTR GetTitle() const { return m_strTitle; }
  LPCTSTR GetNumber() const { return m_strNumber; }
  LPCTSTR GetDateTime() const { return m_strDateTime; }
  LPCTSTR GetMessageW() const { return m_strMessage; }
  // Stored unchanged.
  void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle; }
  void SetNumber(LPCTSTR lpszNumber) { m_strNumber = lpszNumber; }
  void SetDateTime(LPCTSTR lpszDateTime) { m_strDateTime = lpszDateTime; }
  void SetMessage(LPCTSTR lpszMessage) { m_strMessage = lpszMessage; }

 private:
  CString m_strTitle;
  CString m_strNumber;
  CString m_strDateTime;
  CString m_strMessage;
};
