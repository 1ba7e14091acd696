// CDashpointDoc: the program's one document. It opens the database, loads
// the Internet profile table and the chat history, holds the profile used
// for the next connect and the SIM reader threads, and clears SIM-side or
// PC-side data on request.
#pragma once

#include <afxwin.h>

#include "NetworkInfoTableXML.h"
#include "XMLEngine.h"

class CDashpointDoc : public CDocument {
  DECLARE_DYNCREATE(CDashpointDoc)
 public:
  CDashpointDoc();
  ~CDashpointDoc() override;

  BOOL OnNewDocument() override;

  // 1-based position in the profile list; 0 and the list unchanged when out of range.
  int SelectCurrentProfile(int nPosition);
  // The IDs ("%d") of the profiles one of whose MCC-MNC alternatives (split
  // at ':') equals the text; a match on the last alternative also gives the
  // provider name. 0 with the single entry "999" when none matches.
  int FindProfilesByMccMnc(LPCTSTR lpszMccMnc, CStringList& listIDs, CString& strProviderName);
  void ClearSimSideData();
  // Bits: 1 SIM phone book, 2 SIM messages, 4 PC phone book, 8 PC messages.
  void ResetStoredData(int nMask);
  // Asks the reader threads to stop and waits up to 12 s for each.
  void StopReaderThreads();

  CList<CNetworkInfoTableXML, CNetworkInfoTableXML&>& GetProfileList() { return m_listProfile; }
  CNetworkInfoTableXML& GetCurrentProfile() { return m_currentProfile; }
  CXMLEngine& GetChatHistoryEngine() { return m_xmlChatHistory; }
  CXMLEngine& GetProfileTableEngine() { return m_xmlProfileTable; }
  const CString& GetProfileTablePath() const { return m_strProfileTablePath; }
  int IsStopRequested() const { return m_bStop; }
  BOOL IsDatabaseOpen() const { return m_bDatabaseOpen; }

  CString m_strLongMessageIndexes[256];
  HANDLE m_hPhoneBookReader = nullptr;
  HANDLE m_hMessageReader = nullptr;

 private:
  CList<CNetworkInfoTableXML, CNetworkInfoTableXML&> m_listProfile;
  int m_bStop = 0;
  CString m_strProfileTablePath;
  CXMLEngine m_xmlChatHistory;
  CXMLEngine m_xmlProfileTable;
  CNetworkInfoTableXML m_currentProfile;
  BOOL m_bDatabaseOpen = FALSE;
};
