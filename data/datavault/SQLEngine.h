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
// lock, and the lists follow the file at EndTransaction.
#pragma once

#include <DatavaultSingleTone.h>
#include <Entryvault.h>
#include <afx.h>

#include <array>
#include <memory>
#include <mutex>
#include <set>
#include <string>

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

  // Opens the file, making it when missing. A file that cannot be read as
  // this program's database is renamed aside (and logged), and a new one
  // takes its place. 0 only when no database could be opened at all.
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
  OpenResult TryOpen(const std::string& nativePath, std::string& reason);
  bool KeepAside(const std::string& nativePath, std::string& asidePath);
  void DropSimLeftovers();
  void CloseLocked();

  bool BeginWrite();
  bool EndWrite(bool bOk);
  // Whether the lists wait for EndTransaction; marks the lists then.
  bool Deferred(unsigned bits);
  bool Refresh(unsigned bits);
  bool RefreshOne(unsigned bit);
  bool Failed(const char* what);

  bool StoreMessage(CMessageItem& item, int bNewMessage);
  bool StoreContact(CPhoneBookItem& item);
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
  unsigned m_nDirty = 0;  // lists to refresh at EndTransaction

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
