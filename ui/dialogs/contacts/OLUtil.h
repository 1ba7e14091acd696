// COLUtil: the engine of the contact synchronisation with the desktop address
// book: the folder list in "data.ini" and the cleaning of the texts taken from
// the address book. Static members only; one run at a time.
#pragma once

#include <afxcmn.h>
#include <afxwin.h>
#include <tav/outlook.h>

#include "CustomSyncParam.h"

#include <memory>
#include <vector>

class COLUtil {
 public:
  COLUtil() {}
  COLUtil(const COLUtil&) {}
  COLUtil& operator=(const COLUtil&) { return *this; }
  virtual ~COLUtil();

  // ---- texts taken from the address book ----
  // "," removed, cut to 18 characters.
  static CString GetUserNameW(const outlook::Text& text);
  // Every "," and blank removed.
  static CString GetUserNameW(const CString& text);
  // Blanks removed, cut before the first ","; empty: the unassigned group's
  // name, else cut to 18 characters.
  static CString GetGroupName(const outlook::Text& text);
  // "," and blanks removed; empty: the unassigned group's name.
  static CString GetGroupName(const CString& text);
  // CR, LF and "," become blanks and blanks go; with bRemoveHyphen only the
  // dialable characters stay. The cut to 32 comes after the filtering, so a
  // formatted number keeps every digit that fits.
  static CString GetNumber(const outlook::Text& text, bool bRemoveHyphen);
  // An address longer than 66 characters or without "@" becomes empty and is
  // counted in GetRejectedEMailCount.
  static CString GetEMail(const outlook::Text& text);
  // The address as GetEMail gives it, without counting a rejection.
  static CString CleanEMail(const CString& text);
  // CR, LF and "," become blanks; cut to 100 characters without splitting a
  // character that takes two UTF-16 units.
  static CString GetMemo(const outlook::Text& text);
  // "%d/%d" of month and day of an OLE date; -1/-1 when it cannot convert.
  static CString GetBirthday(DATE date);
  // 1 when not empty and only 0-9, "P" and "T".
  static int CheckNumber(const CString& text);
  // Keeps only 0-9, "P", "T", "*", "#" and "+", in order, in place.
  static LPTSTR RemoveHyphen(LPTSTR text);
  // CR, LF and "," become blanks; with bRemoveBlank the blanks go too.
  static void RemoveExtraChar(CString& text, BOOL bRemoveBlank);

  static int GetRejectedEMailCount();
  static void ResetRejectedEMailCount();

  // ---- the state file ----
  // The full path of "data.ini" in the data directory.
  static CString GetStateFilePath();
  // Creates the file with its byte-order mark and section line when it does
  // not exist; FALSE when it cannot be made.
  static BOOL CreateINIFileUTF16_LE(const CString& path);
  // One value of a section; the default when the file, section or key is
  // missing. The value is read whole, however long.
  static CString ReadProfileString(const CString& path, LPCTSTR section, LPCTSTR key, LPCTSTR def);
  // Sets one value (replacing the key in place, or adding it at the end of
  // its section); the file is replaced whole and is readable by its owner only.
  static BOOL WriteProfileString(const CString& path, LPCTSTR section, LPCTSTR key, LPCTSTR value);
  // The folder paths listed in the file: OL_CNT of them, keys beyond it
  // ignored. An empty list when there is no file or OL_CNT is below 1.
  static std::vector<CString> ReadSyncFolders(const CString& path);
  // OL_CNT and OL_SYNC0.. for every path; FALSE when a write failed.
  static BOOL WriteSyncFolders(const CString& path, const std::vector<CString>& folders);

  // ---- folders and contacts ----
  // The folder at a "=>" path of exact names from the account down, or null
  // (also when walking the path fails).
  static std::shared_ptr<outlook::Folder> GetFolder(const CString& path, outlook::NameSpace& ns);
  // The first folder of the collection with that exact name, or null.
  static std::shared_ptr<outlook::Folder> GetFolder(const CString& name, outlook::Folders& folders);
  // True when the address book can be reached and the folder exists; says
  // so in a message box when the service cannot be started.
  static bool IsValidFolderName(const CString& path);
  // Fills the item from the contact; 0 when reading it failed (refused or
  // any other error), else 1. An empty group becomes the unassigned group.
  static int OlToDMContactSync(const CString& name, CString& group, outlook::ContactItem& contact, CPhoneBookItem& item);
  // Writes the item into the contact and saves it; 0 without a contact.
  // Failures of the address book are thrown to the caller.
  static int DMToOLContactSync(const CString& name, const CString& group, const CPhoneBookItem& item,
                               outlook::ContactItem* contact);
  // "\r\n", the text, "(%02d%s)" of the running number and "entries", at the
  // percent of the number in m_nTotalCnt; nothing while m_nTotalCnt is 0.
  static void LogMove(UINT textId, int number);

  // ---- the folder tree ----
  // The text of the hidden child that gives a folder with unloaded
  // subfolders its expand button.
  static const TCHAR* const kFolderPlaceholder;
  // Clears the tree and inserts the account folders; when the service cannot
  // be started the tree stays as it was (with bShowError, a box says so).
  static void InitFolder(CTreeCtrl& tree, bool bShowError);
  // Inserts under hParent the subfolders of the folder at the path; nType -1
  // takes every type, else only folders of that item type.
  static void SubFolders(CTreeCtrl& tree, const CString& path, HTREEITEM hParent, int nType);
  // Inserts every subfolder of the folder, depth first.
  static void EnumFolders(CTreeCtrl& tree, outlook::Folder& folder, HTREEITEM hParent);
  static HTREEITEM InsertData(CTreeCtrl& tree, HTREEITEM hParent, const CString& text, int nImage);
  // The "=>" path of the item's texts from the top (the selected item when
  // none is given; empty without a selection).
  static CString GetListString(CTreeCtrl& tree);
  static CString GetListString(CTreeCtrl& tree, HTREEITEM hItem);

  typedef void (*LogFunc)(LPCTSTR text, int percent);
  typedef int (*IsStopFunc)();

  // ---- synchronisation runs (one at a time, on the sync worker) ----
  // nDirection 1 address book to PC, 2 PC to address book, 3 both ways;
  // nType (direction 1) 1 adds, 0 replaces the PC phone book; nPriority
  // (direction 3) 0 the user decides, 1 the PC wins, 2 the address book wins.
  // pszFolder, when given, is the one folder path used instead of "data.ini".
  // 1 the run ended, 0 a full phone book or an address-book error, 2 no
  // folder configured, -3 the address book cannot be started.
  static int OutlookSync(int nDirection, int nType, int nPriority, LPCWSTR pszFolder, LogFunc pLog,
                         IsStopFunc pIsStop);
  // One folder into the PC phone book, which holds nCount contacts; the
  // number of contacts handed over.
  static int OlToDMContactSync(const CString& folder, outlook::NameSpace& ns, int nCount);
  // The PC phone book into the listed folders.
  static void DMToOLContactSync(const CString* folders, int nCount, outlook::NameSpace& ns, int nUnused);
  static void TwoWaySync(const CString* folders, int nCount, int nPriority, outlook::NameSpace& ns,
                         CPhoneBookItemList& pcItems);
  // 0 the same contact, 1 the names differ, 2 same name, another field differs.
  static int IsTheSamePhoneBookItem(const CPhoneBookItem& a, const CPhoneBookItem& b);
  // 1 with m_nFindOutlookIndex set when an entry of the list has the name
  // (case ignored), else 0.
  static int NewFindUser(const CString& name, const CString& unused, CPhoneBookItemList& list);

  // ---- run callbacks ----
  static void CBLog(LPCTSTR text, int percent);
  static int IsStop();

  static CString m_csFolderSep;
  static CWnd* m_pTarget;
  static LogFunc m_CBLogFunc;
  static IsStopFunc m_CBIsStopFunc;
  static int m_nCntOLToDM;
  static int m_nCntDMToOL;
  static int m_nCntOLToDMLog;
  static int m_nCntConflict;
  static int m_nTotalCnt;
  static int m_bAccessDenied;
  static int m_nFindOutlookIndex;
};
