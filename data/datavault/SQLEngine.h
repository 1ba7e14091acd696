// CSQLEngine: the database engine. It keeps messages, contacts, contact
// groups, message folders and the two spam lists in "CoreData.db" and hands
// out the current list of each kind. The main program owns the one object;
// every module reaches it through CDatavaultSingleTone<CSQLEngine>.
//
// The lists live as long as the engine, at one address, in the order their
// items were stored. Every insert, replacement and removal changes the file in
// one transaction and then the current list in place; a refresh brings a list
// back in line with the file, touching only the items that differ. Calls come
// from the window thread and from the SIM reader threads: writers take the
// engine's lock, and a list may be walked without it while a reader appends.
// Between BeginTransaction and EndTransaction the calling thread holds the
// lock; the changes of the calls in between reach the lists at EndTransaction
// when the file kept them, and never when it dropped them.
//
// Other connections (another process, a second session) may use the file at
// the same time: writers wait for each other up to the busy timeout, and
// every connection holds a shared lock on "<file>-lock" while it is open. A
// file is put aside as damaged only when it is, and only while no other
// connection has it open; the SIM-side records of a session that did not
// close are dropped only when no other session runs.
#pragma once

#include <DatavaultSingleTone.h>
#include <Entryvault.h>
#include <afx.h>

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace datavault {
class Connection;
class Statement;
}  // namespace datavault

typedef CList<CMessageItem, CMessageItem&> CMessageItemList;
typedef CList<CPhoneBookItem, CPhoneBookItem&> CPhoneBookItemList;
typedef CList<CMsgGroupItem, CMsgGroupItem&> CMsgGroupItemList;
typedef CList<CPBGroupItem, CPBGroupItem&> CPBGroupItemList;
typedef CList<CString, CString&> CSpamItemList;

class AFX_EXT_CLASS CSQLEngine : public CDatavaultSingleTone<CSQLEngine> {
 public:
  // Results of ReplaceMessageItemList and ReplacePhonebookItemList (moves).
  enum {
    REPLACE_DONE = 0,
    REPLACE_SOME_EXIST = 1,  // equal items are there already; those were not moved
    REPLACE_FAILED = 2,
  };

  CSQLEngine();
  ~CSQLEngine();

  // Opens the file, making it (owner only) when missing. A file that is
  // damaged (not a database, another program's, a newer version's, or one
  // that fails the integrity check) is renamed aside (and logged), and a new
  // one takes its place. Any other failure (no rights, read-only, locked
  // longer than the busy timeout, a full disk) is logged as what it is and
  // leaves the file alone; the result is then 0.
  BOOL OpenDataBase(LPCTSTR lpszPath);
  // Closes the file; the lists keep their items.
  BOOL CloseDataBase();
  BOOL IsDataBaseOpen() const;

  // Re-reads one list (an _ITEM_TYPE: 0, 1, 2, 3, 5 or 6).
  BOOL RefreshCurrentItemList(int nItemType);
  CMessageItemList* GetCurrentMessageItemList() { return &m_listMessage; }
  CPhoneBookItemList* GetCurrentPhoneBookItemList() { return &m_listPhoneBook; }
  CMsgGroupItemList* GetCurrentMsgGroupItemList() { return &m_listMsgGroup; }
  CPBGroupItemList* GetCurrentPBGroupItemList() { return &m_listPBGroup; }
  CSpamItemList* GetCurrentSpamNumberItemList() { return &m_listSpamNumber; }
  CSpamItemList* GetCurrentSpamSentenceItemList() { return &m_listSpamSentence; }

  // Inserts give the stored item its database index (and a SIM entry its SIM
  // index when it had none) in the caller's item as well.
  // bNewMessage: 1 for a new message, 0 for a copy read from the SIM, which
  // takes the long-message bookkeeping below.
  BOOL InsertNewMessageItem(CMessageItem& item, int bNewMessage);
  BOOL InsertNewPhonebookItem(CPhoneBookItem& item);
  BOOL InsertNewPhonebookItemList(CPhoneBookItemList& list);
  // The second argument is the callers' 1; it changes nothing.
  BOOL InsertNewPBGroupItem(CPBGroupItem& item, int nFlag = 1);
  BOOL InsertNewPBGroupItemList(CPBGroupItemList& list);
  BOOL InsertNewMSGGroupItem(CMsgGroupItem& item);
  BOOL InsertNewSpamNumberItem(LPCTSTR lpszNumber);
  BOOL InsertNewSpamSentenceItem(LPCTSTR lpszSentence);

  // Everything between the two is one change of the file: it is kept whole
  // at EndTransaction, or dropped whole when a call in it failed.
  BOOL BeginTransaction();
  BOOL EndTransaction();

  // Items are found by their database index; an item without one (index
  // below 1) by the first equal item of the current list.
  BOOL ReplaceMessageItem(CMessageItem& oldItem, CMessageItem& newItem);
  // The lists are pairs in step. REPLACE_SOME_EXIST when a changed message
  // equals another stored one (that pair is left), REPLACE_FAILED when a
  // message is not stored or the file could not be written.
  int ReplaceMessageItemList(CMessageItemList& oldList, CMessageItemList& newList);
  BOOL ReplacePBGroupItem(CPBGroupItem& oldItem, CPBGroupItem& newItem);
  // A new contact marked as a copy is stored beside the old one. A contact
  // that comes to the SIM takes a free SIM index; one that leaves the SIM
  // frees its index. bGroupMove: contacts move between groups (a group is
  // being deleted): 0 done, -1 failed; otherwise the REPLACE_ results.
  int ReplacePhonebookItemList(CPhoneBookItemList& oldList, CPhoneBookItemList& newList, int bGroupMove);
  // Renames the folder with the item's database index.
  BOOL ReplaceMSGGroupItem(CMsgGroupItem& item);

  BOOL RemoveMessageItemList(CMessageItemList& list);
  BOOL RemovePhoneBookItemList(CPhoneBookItemList& list);
  BOOL RemovePBGroupItemList(CPBGroupItemList& list);
  BOOL RemoveMSGGroupItem(CMsgGroupItem& item);
  BOOL RemovePBGroupItem(CPBGroupItem& item);
  BOOL RemoveAllSpamNumberItem();
  BOOL RemoveAllSpamSentenceItem();
  BOOL RemoveAllUSIMSideMSGItems();
  BOOL RemoveAllUSIMSidePBItems();
  BOOL RemoveAllUSIMSidePBGroupItems();
  // The PC side is everything not on the SIM.
  BOOL RemoveAllPCSideMSGItems();
  BOOL RemoveAllPCSideMSGGroupItems();
  BOOL RemoveAllPCSidePBItems();
  BOOL RemoveAllPCSidePBGroupItems();

  // Outlook synchronisation.
  BOOL SavePhoneBookItemListFromOutlook(CPhoneBookItemList& list);
  // 1 while the phone-book window replaces an edited contact.
  void SetPBItemIsModified(int bModified);
  int IsPBItemModified() const { return m_bPBItemModified; }
  // Empties the list, then fills it with every stored contact in order.
  BOOL GetAllPhoneBookItemList(CPhoneBookItemList& list);
  // Stored contacts on the PC, on the SIM, or both (STORAGE_POSITION_ALL).
  int GetPhonebookItemCount(_STORAGE_POSITION eStorage);

  // SIM bookkeeping of the readers. The index arrays hold the SIM slots in
  // use (contacts, contact groups); a contact or group that comes to the SIM
  // without a slot takes the lowest free one. Per concatenation reference
  // (0 to 255): whether the long message being read is incomplete, and its
  // part count and user-data length; a SIM long message stored with flag 0
  // carries them into the file.
  void InitializeAllIndexArrays();
  void SetPBArrayIndex(int nUSIMIndex, int bUsed);
  void SetPBGroupArrayIndex(int nUSIMIndex, int bUsed);
  void SetBrokenMessageIndex(int nReference, int bBroken);
  void IncreamentLongMSGRefIndex(int nReference, int nLength);
  int IsPBArrayIndexUsed(int nUSIMIndex) const;
  int IsPBGroupArrayIndexUsed(int nUSIMIndex) const;

  // The schema version this engine writes.
  static int GetSchemaVersion();
  // How long a write waits for another connection's write to end (10 s by
  // default); for the engines opened afterwards.
  static void SetBusyTimeout(int nMilliseconds);

 private:
  CSQLEngine(const CSQLEngine&) = delete;
  CSQLEngine& operator=(const CSQLEngine&) = delete;

  enum ListBit : unsigned {
    LIST_MESSAGE = 1,
    LIST_PHONEBOOK = 2,
    LIST_MSG_GROUP = 4,
    LIST_PB_GROUP = 8,
    LIST_SPAM_NUMBER = 16,
    LIST_SPAM_SENTENCE = 32,
  };
  struct LongMessageCount {
    int nParts = 0;
    int nLength = 0;
  };

  enum OpenResult { OPEN_OK, OPEN_UNUSABLE, OPEN_FAILED };
  OpenResult TryOpen(const std::string& nativePath, std::string& reason, bool bSole);
  static OpenResult Verdict(int rc);
  bool LockSession(const std::string& nativePath);
  bool LockExclusive(bool bKeepShared = true);
  bool LockShared();
  void UnlockSession();
  std::string ReadSessionMark();
  bool WriteSessionMark(const std::string& mark);
  int BeginImmediate();
  int Commit();
  bool FileMoved();
  bool KeepAside(const std::string& nativePath, std::string& asidePath);
  void DropSimLeftovers();
  void CloseLocked();

  bool BeginWrite();
  bool EndWrite(bool bOk);
  // Applies a change to the lists now, or, inside a transaction, when it
  // commits.
  void AfterCommit(std::function<void()> change);
  bool RefreshOne(unsigned bit);
  bool Failed(const char* what);

  bool StoreMessage(CMessageItem& item, int bNewMessage);
  bool StoreContact(CPhoneBookItem& item);
  bool InsertContacts(CPhoneBookItem* const* items, size_t count);
  bool StorePBGroup(CPBGroupItem& item);
  bool StoreSpam(unsigned bit, LPCTSTR lpszText);
  bool RemoveAllSpam(unsigned bit);
  bool RemoveWhere(unsigned bit, const char* sql, bool bSimSide);
  int FindMessageKey(CMessageItem& item);
  int FindContactKey(CPhoneBookItem& item);
  int FindPBGroupKey(CPBGroupItem& item);
  void PlaceOnSim(CPhoneBookItem& item);
  void PlaceGroupOnSim(CPBGroupItem& item);
  static int LowestFree(const std::set<int>& used);

  std::unique_ptr<datavault::Connection> m_pDb;
  mutable std::recursive_mutex m_lock;
  int m_nTxDepth = 0;     // explicit transaction nesting
  int m_nTxLocks = 0;     // locks held for explicit transactions
  bool m_bTxFailed = false;
  std::vector<std::function<void()>> m_pending;  // list changes waiting for EndTransaction
  unsigned m_nRefresh = 0;  // spam lists to read again at EndTransaction
  int m_nLockFd = -1;  // the session lock file, shared while the file is open
  std::string m_strPath;
  static int s_nBusyTimeout;

  CMessageItemList m_listMessage;
  CPhoneBookItemList m_listPhoneBook;
  CMsgGroupItemList m_listMsgGroup;
  CPBGroupItemList m_listPBGroup;
  CSpamItemList m_listSpamNumber;
  CSpamItemList m_listSpamSentence;

  std::set<int> m_setPBIndex;
  std::set<int> m_setPBGroupIndex;
  std::array<int, 256> m_arrBroken{};
  std::array<LongMessageCount, 256> m_arrLongCount{};
  int m_nLastLongReference = -1;
  int m_bPBItemModified = 0;
};
