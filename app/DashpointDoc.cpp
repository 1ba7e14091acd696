/*
 * Loads the program's stored data when the document is made and clears it again on request. The
 * database engine and the modem adapter are shared objects fetched at each use, and the code goes
 * on without them when they are null. Clearing removes the records first and then refreshes the
 * engine's current lists, which would otherwise still hold the removed items. Profiles are read
 * from an XML table into a list that the selection and the MCC-MNC search walk through.
 */
#include "DashpointDoc.h"

#include "GlobalFunction.h"
#include "RoutelayAdapter.h"
#include "SQLEngine.h"
#include "StatusParsers.h"

IMPLEMENT_DYNCREATE(CDashpointDoc, CDocument)

namespace {

CSQLEngine* Engine() { return CDatavaultSingleTone<CSQLEngine>::GetSingleTone(); }

// Item kinds of the engine's lists.
enum { kMessages = 0, kContacts = 1, kMessageFolders = 2, kContactGroups = 3, kSpamNumbers = 5, kSpamSentences = 6 };

void Refresh(int kind) {
  if (CSQLEngine* e = Engine()) e->RefreshCurrentItemList(kind);
}

// Tables copied from an older template hold an alternative as "26201"
// rather than "262-01": five or six digits are read as the MCC and its MNC,
// under the key the SIM's lookup forms as well as under the plain split.
bool MatchesMccMnc(const CString& part, const CString& wanted) {
  if (part == wanted) return true;
  // Only bare digits go further; "262-01" fails here because of its dash.
  if (part.GetLength() < 5 || part.GetLength() > 6 || part.SpanIncluding(_T("0123456789")) != part) return false;
  // The first three digits are the MCC: "26201" splits into "262-01" and "310410" into "310-410".
  return connstate::ProfileKeyOfMccMnc(part) == wanted || part.Left(3) + _T("-") + part.Mid(3) == wanted;
}

}  // namespace

CDashpointDoc::CDashpointDoc() {
  if (CSQLEngine* e = Engine()) e->InitializeAllIndexArrays();
}

CDashpointDoc::~CDashpointDoc() = default;

BOOL CDashpointDoc::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return FALSE;
  CString dataDir = CGlobalFunction::GetDataDir(TRUE);
  if (CSQLEngine* e = Engine()) {
    m_bDatabaseOpen = e->OpenDataBase(dataDir + _T("CoreData.db"));
    // A database that cannot be opened is only logged; the document is still created and the
    // program starts.
    if (!m_bDatabaseOpen) CGlobalFunction::DebugAndLogPrint(_T("[CM][ERROR] The database %sCoreData.db cannot be opened."), (LPCTSTR)dataDir);
    for (int kind : {kMessages, kContacts, kMessageFolders, kContactGroups, kSpamNumbers, kSpamSentences}) Refresh(kind);
  }
  m_xmlChatHistory.InitialMessengerContentsXML();
  m_strProfileTablePath = dataDir + _T("NetworkInfoTableData.xml");
  m_xmlProfileTable.LoadTargetNetworkInfoTableFile(m_strProfileTablePath);
  // Emptied first, so that a repeated new document does not add the profiles twice.
  m_listProfile.RemoveAll();
  m_xmlProfileTable.GetNetworkInfoTableItemList(m_listProfile);
  CGlobalFunction::DebugAndLogPrint(_T("[CM][INFO] Profiles loaded: %d"), (int)m_listProfile.GetCount());
  return TRUE;
}

int CDashpointDoc::SelectCurrentProfile(int nPosition) {
  if (nPosition < 1 || nPosition > m_listProfile.GetCount()) return 0;
  int at = 1;
  for (POSITION pos = m_listProfile.GetHeadPosition(); pos; ++at) {
    CNetworkInfoTableXML& profile = m_listProfile.GetNext(pos);
    if (at == nPosition) {
      // Assigned to a member object, so the choice does not depend on the list node staying in
      // place.
      m_currentProfile = profile;
      return 1;
    }
  }
  return 0;
}

// Found IDs are appended and the result tests the whole list, so the list has to come in empty for
// 0 and "999" to mean no match.
int CDashpointDoc::FindProfilesByMccMnc(LPCTSTR lpszMccMnc, CStringList& listIDs, CString& strProviderName) {
  CString wanted = lpszMccMnc ? lpszMccMnc : _T("");
  for (POSITION pos = m_listProfile.GetHeadPosition(); pos;) {
    CNetworkInfoTableXML& profile = m_listProfile.GetNext(pos);
    CString all = profile.GetMCCMNC();
    int start = 0;
    bool matched = false, lastMatched = false;
    for (;;) {
      int colon = all.Find(_T(':'), start);
      CString part = colon < 0 ? all.Mid(start) : all.Mid(start, colon - start);
      bool hit = MatchesMccMnc(part, wanted);
      matched |= hit;
      if (colon < 0) {
        // With "262-01:262-06" a search for 262-06 gives the ID and the provider name, one for
        // 262-01 the ID alone. A later profile matching this way replaces the name.
        lastMatched = hit;
        break;
      }
      start = colon + 1;
    }
    if (matched) {
      CString text;
      text.Format(_T("%d"), (int)profile.GetID());  // its ID, not its place in the list
      listIDs.AddTail(text);
    }
    if (lastMatched) strProviderName = profile.GetProviderName();
  }
  if (!listIDs.IsEmpty()) return 1;
  listIDs.AddTail(_T("999"));
  return 0;
}

void CDashpointDoc::ClearSimSideData() {
  CSQLEngine* e = Engine();
  if (!e) return;
  e->RemoveAllUSIMSideMSGItems();
  Refresh(kMessages);
  e->RemoveAllUSIMSidePBItems();
  Refresh(kContacts);
  e->RemoveAllUSIMSidePBGroupItems();
  Refresh(kContactGroups);
}

void CDashpointDoc::ResetStoredData(int nMask) {
  // A mask outside 1 to 15 is refused as a whole. Mask 5, for example, is 1 + 4: the phone books
  // of SIM and PC.
  if (nMask < 1 || nMask > 15) return;
  CSQLEngine* e = Engine();
  if (!e) return;
  RoutelayAdapter* modem = RoutelaySingleTone<RoutelayAdapter>::GetSingleTone();
  if (nMask & 8) {
    e->RemoveAllPCSideMSGItems();
    e->RemoveAllPCSideMSGGroupItems();
  }
  if (nMask & 4) {
    e->RemoveAllPCSidePBItems();
    e->RemoveAllPCSidePBGroupItems();
  }
  if (nMask & 2) {
    e->RemoveAllUSIMSideMSGItems();
    // This clears the card itself; without a modem adapter only the records in the database go.
    if (modem) modem->DeleteAllMsgInUICC(modem->GetUSIMMSGMaxCount());
  }
  if (nMask & 1) {
    if (modem) {
      modem->DeleteAllPBInUICC(modem->GetUSIMPBMaxCount(), modem->GetUSIMPBGroupMaxCount());
      modem->SetUSIMPBGroupUsedCount(0);
    }
    e->RemoveAllUSIMSidePBItems();
    e->RemoveAllUSIMSidePBGroupItems();
    e->InitializeAllIndexArrays();
  }
  // Refreshed once after the removals, however many bits are set: mask 10 clears both message
  // stores and reloads the message lists a single time.
  if (nMask & (2 | 8)) {
    Refresh(kMessages);
    Refresh(kMessageFolders);
  }
  if (nMask & (1 | 4)) {
    Refresh(kContacts);
    Refresh(kContactGroups);
  }
}

void CDashpointDoc::StopReaderThreads() {
  // Set before the waits, as the readers learn of the request through this flag.
  m_bStop = 1;
  for (HANDLE* reader : {&m_hPhoneBookReader, &m_hMessageReader}) {
    if (!*reader) continue;
    // The limit holds for each reader, so two readers that do not end can keep the caller for 24
    // seconds.
    WaitForSingleObject(*reader, 12000);
    CloseHandle(*reader);
    *reader = nullptr;
  }
}
