// The synchronisation runs between the folders of "data.ini" and the PC phone
// book. A run never writes the database itself: it hands lists of contacts to
// the main window with SendMessage and the main program stores or removes
// them on its own thread. The address book is written directly.
#include "OLUtil.h"

#include <tav/path.h>

#include "GlobalFunction.h"
#include "MessageTable.h"
#include "PhoneBookItem.h"
#include "RoutelayAdapter.h"
#include "SQLEngine.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// The phone book holds at most this many contacts.
const int kMaxContacts = 20000;
// The two directions that write the address book handle at most this many
// folders in one run; a longer list fails the run before anything changes.
const int kMaxFolders = 20;

enum : UINT {
  IDS_PHONE_BOOK = 134,
  IDS_UNASSIGNED_GROUP = 219,
  IDS_TOO_MANY_FOLDERS = 597,
  IDS_DELETING = 604,
  IDS_PHONE_BOOK_FULL = 605,
  IDS_PLEASE_WAIT = 606,
  IDS_STOPPED = 607,
  IDS_FAILED = 608,
  IDS_COMPLETED = 609,
  IDS_NOT_AVAILABLE = 610,
  IDS_TO_PHONE_BOOK = 611,
  IDS_ACCESS_DENIED = 613,
  IDS_EMAIL_REJECTED = 614,
  IDS_TO_ADDRESS_BOOK = 615,
};

CString Str(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

// The application of the run under way: new contacts are made through it.
std::shared_ptr<outlook::Application> g_app;
// Set by the folder-level runs when they end on a failure that the run's
// result must report (a missing folder, too many folders).
bool g_failed = false;

CSQLEngine* Engine() { return CDatavaultSingleTone<CSQLEngine>::GetSingleTone(); }

CWnd* BoxOwner() { return COLUtil::m_pTarget ? COLUtil::m_pTarget : AfxGetMainWnd(); }

void SendToMain(UINT msg, CPhoneBookItemList* list) {
  if (CWnd* main = AfxGetMainWnd()) main->SendMessage(msg, (WPARAM)list, 0);
}

void ShowPhoneBookFull() {
  CString text;
  text.Format(Str(IDS_PHONE_BOOK_FULL), kMaxContacts);
  RoutelayAdapter::MessageBoxWithTimer(BoxOwner(), text, nullptr, 48);
}

void ShowAccessDenied() {
  AfxMessageBox(Str(IDS_ACCESS_DENIED), MB_ICONEXCLAMATION);
  COLUtil::m_bAccessDenied = 1;
}

// A log line saying what made the run fail.
void LogNotAvailable(const CString& what) {
  CString line;
  line.Format(Str(IDS_NOT_AVAILABLE), (LPCTSTR)what);
  COLUtil::CBLog(_T("\r\n") + line, 100);
  g_failed = true;
}

CString FromUtf8(const char* s) {
  std::string bytes(s ? s : "");
  std::u16string w = tav::Utf8ToUtf16(bytes.data(), bytes.size());
  return CString(w.c_str(), (int)w.size());
}

// Names are compared without regard to case; equal keys are equal names.
std::u16string NameKey(LPCTSTR name) {
  CString k(name);
  k.MakeLower();
  return k.str();
}

// A PC contact written to the address book comes back cleaned and cut (the
// name to 18 characters, numbers to their dialable 32, an e-mail over 66
// dropped, the memo to 100). Both sides are compared in that form, so a
// contact that went out long is known again when it comes back; a side that
// was read from the address book is already in it.
CString NameAsRead(LPCTSTR name) { return COLUtil::GetUserNameW(outlook::Text(CString(name).str())); }
CString NumberAsRead(LPCTSTR number) { return COLUtil::GetNumber(outlook::Text(CString(number).str()), true); }
CString EMailAsRead(LPCTSTR email) { return COLUtil::CleanEMail(email); }
CString MemoAsRead(LPCTSTR memo) { return COLUtil::GetMemo(outlook::Text(CString(memo).str())); }

// The key of a name as the address book holds it.
std::u16string ReadNameKey(LPCTSTR name) { return NameKey(NameAsRead(name)); }

enum class ReadEnd { All, Limit, Stopped, Denied };

// Reads the contacts of one folder that have a name and a number into the
// list. limitBase >= 0: the walk ends with the full-phone-book box once
// limitBase + count reaches the limit. Running numbers of the log start after
// logBase. A refused access ends the walk after its box; any other failure
// of the address book is thrown.
ReadEnd ReadFolder(outlook::Folder& folder, int logBase, int limitBase, CPhoneBookItemList& list, int& count) {
  COLUtil::ResetRejectedEMailCount();
  ReadEnd end = ReadEnd::All;
  try {
    std::shared_ptr<outlook::Items> items = folder.Items();
    long total = items->Count();
    std::shared_ptr<outlook::ContactItem> item = items->GetFirst();
    for (long step = 0; step < total && item; ++step, item = items->GetNext()) {
      if (limitBase >= 0 && limitBase + count >= kMaxContacts) {
        ShowPhoneBookFull();
        end = ReadEnd::Limit;
        break;
      }
      if (COLUtil::IsStop()) {
        end = ReadEnd::Stopped;
        break;
      }
      CString name = COLUtil::GetUserNameW(item->FileAs());
      if (name.IsEmpty()) continue;
      if (COLUtil::GetNumber(item->MobileTelephoneNumber(), true).IsEmpty() &&
          COLUtil::GetNumber(item->HomeTelephoneNumber(), true).IsEmpty() &&
          COLUtil::GetNumber(item->BusinessTelephoneNumber(), true).IsEmpty() &&
          COLUtil::GetNumber(item->OtherTelephoneNumber(), true).IsEmpty() &&
          COLUtil::GetNumber(item->BusinessFaxNumber(), true).IsEmpty())
        continue;
      CPhoneBookItem pb;
      CString group = Str(IDS_UNASSIGNED_GROUP);
      if (!COLUtil::OlToDMContactSync(name, group, *item, pb)) throw outlook::Error("a contact could not be read");
      COLUtil::LogMove(IDS_TO_PHONE_BOOK, logBase + count + 1);
      list.AddTail(pb);
      ++count;
      ++COLUtil::m_nCntOLToDMLog;
    }
  } catch (const outlook::AccessDenied&) {
    ShowAccessDenied();
    end = ReadEnd::Denied;
  }
  if (int rejected = COLUtil::GetRejectedEMailCount(); rejected > 0) {
    CString text;
    text.Format(Str(IDS_EMAIL_REJECTED), rejected);
    AfxMessageBox(text, MB_OK);
  }
  return end;
}

// Opens every listed folder; false (after a log line naming it) when one is
// missing or the list is longer than the table of the writing directions.
bool OpenFolders(const CString* paths, int count, outlook::NameSpace& ns,
                 std::vector<std::shared_ptr<outlook::Folder>>& out) {
  if (count > kMaxFolders) {
    CString line;
    line.Format(Str(IDS_TOO_MANY_FOLDERS), kMaxFolders);
    COLUtil::CBLog(_T("\r\n") + line, 100);
    g_failed = true;
    return false;
  }
  out.clear();
  for (int i = 0; i < count; ++i) {
    std::shared_ptr<outlook::Folder> f = COLUtil::GetFolder(paths[i], ns);
    if (!f) {
      LogNotAvailable(paths[i]);
      return false;
    }
    out.push_back(f);
  }
  return true;
}

// A new contact of the default folder, moved into the first listed folder
// when that is another one.
std::shared_ptr<outlook::ContactItem> NewContact(outlook::NameSpace& ns, outlook::Folder& first) {
  if (!g_app) throw outlook::Error("the address book is not started");
  std::shared_ptr<outlook::ContactItem> c = g_app->CreateItem(outlook::olContactItem);
  if (ns.GetDefaultFolder(outlook::olFolderContacts)->EntryID() != first.EntryID()) c->Move(first);
  return c;
}

// The list without entries equal to an earlier one: a contact that paired
// with several of the other side is taken once.
void KeepFirstOfEqual(CPhoneBookItemList& list) {
  CPhoneBookItemList kept;
  for (POSITION p = list.GetHeadPosition(); p;) {
    CPhoneBookItem& item = list.GetNext(p);
    bool seen = false;
    for (POSITION q = kept.GetHeadPosition(); q && !seen;) seen = kept.GetNext(q) == item;
    if (!seen) kept.AddTail(item);
  }
  list.RemoveAll();
  list.AddTail(&kept);
}

long ItemCount(outlook::Folder& folder) {
  try {
    return folder.Items()->Count();
  } catch (const outlook::AccessDenied&) {
    return 0;  // the walk says so
  }
}

}  // namespace

int COLUtil::OutlookSync(int nDirection, int nType, int nPriority, LPCWSTR pszFolder, LogFunc pLog, IsStopFunc pIsStop) {
  m_nCntDMToOL = m_nCntOLToDM = m_nCntOLToDMLog = m_nCntConflict = m_nTotalCnt = 0;
  m_bAccessDenied = 0;
  m_CBLogFunc = pLog;
  m_CBIsStopFunc = pIsStop;
  g_failed = false;

  std::string why;
  std::shared_ptr<outlook::Application> app = outlook::Application::Create(&why);
  if (!app) {
    RoutelayAdapter::MessageBoxWithTimer(BoxOwner(), Str(IDS_FAILED), nullptr, 48);
    return -3;
  }
  g_app = app;
  std::shared_ptr<outlook::NameSpace> ns;
  auto logOff = [&] {
    try {
      if (ns) ns->Logoff();
    } catch (const outlook::Error&) {
    }
    g_app.reset();
  };
  auto end = [&](UINT id) {
    CString line;
    line.Format(_T("%s %s"), (LPCTSTR)Str(IsStop() ? IDS_STOPPED : id), (LPCTSTR)Str(IDS_PLEASE_WAIT));
    CBLog(line, 100);
  };

  try {
    ns = app->GetNamespace(u"MAPI");
    ns->Logon();

    std::vector<CString> paths;
    if (pszFolder && *pszFolder) {
      paths.push_back(pszFolder);
    } else {
      CString ini = GetStateFilePath();
      if (_ttoi(ReadProfileString(ini, _T("CONFIG"), _T("OL_CNT"), _T("0"))) < 1) {
        logOff();
        return 2;
      }
      for (const CString& p : ReadSyncFolders(ini)) {
        bool twice = false;
        for (const CString& q : paths) twice = twice || q == p;
        if (!twice) paths.push_back(p);
      }
    }
    // Every folder must be there: a run over part of the list would report
    // success for folders it never saw.
    std::vector<std::shared_ptr<outlook::Folder>> folders;
    for (const CString& p : paths) {
      std::shared_ptr<outlook::Folder> f = GetFolder(p, *ns);
      if (!f) {
        LogNotAvailable(p);
        logOff();
        end(IDS_FAILED);
        return 0;
      }
      folders.push_back(f);
    }

    CSQLEngine* engine = Engine();
    if (!engine && (nDirection >= 1 && nDirection <= 3)) throw outlook::Error("the phone book is not open");

    if (nDirection == 2) {
      DMToOLContactSync(paths.data(), (int)paths.size(), *ns, 0);
    } else if (nDirection == 1) {
      bool replace = nType == 0;
      // A replacement keeps the SIM side only; it is counted as what stays.
      int n = engine->GetPhonebookItemCount(replace ? STORAGE_POSITION_USIM : STORAGE_POSITION_ALL);
      if (n >= kMaxContacts) {
        ShowPhoneBookFull();
        logOff();
        return 0;
      }
      for (auto& f : folders) m_nTotalCnt += (int)ItemCount(*f);
      if (!replace) {
        for (const CString& p : paths) {
          m_nCntOLToDM += OlToDMContactSync(p, *ns, n);
          if (n + m_nCntOLToDM >= kMaxContacts - 1 || m_bAccessDenied || IsStop()) break;
        }
      } else {
        // Everything is read before the PC phone book is emptied, so a stop,
        // a refusal or an error leaves it as it was.
        CPhoneBookItemList all;
        int count = 0;
        ReadEnd how = ReadEnd::All;
        for (auto& f : folders) {
          how = ReadFolder(*f, 0, n, all, count);
          if (how != ReadEnd::All || n + count >= kMaxContacts - 1) break;
        }
        if (how == ReadEnd::All || how == ReadEnd::Limit) {
          CString line;
          line.Format(Str(IDS_DELETING), (LPCTSTR)Str(IDS_PHONE_BOOK));
          CBLog(line, 0);
          SendToMain(WM_REMOVE_PC_PHONEBOOK, nullptr);
          SendToMain(WM_SAVE_OUTLOOK_CONTACTS, &all);
          m_nCntOLToDM = count;
        }
      }
    } else if (nDirection == 3) {
      for (auto& f : folders) m_nTotalCnt += (int)ItemCount(*f);
      CPhoneBookItemList pcItems;
      engine->GetAllPhoneBookItemList(pcItems);
      TwoWaySync(paths.data(), (int)paths.size(), nPriority, *ns, pcItems);
    }

    logOff();
    end(g_failed || m_bAccessDenied ? IDS_FAILED : IDS_COMPLETED);
    return g_failed ? 0 : 1;
  } catch (const outlook::AccessDenied&) {
    ShowAccessDenied();
    logOff();
    end(IDS_FAILED);
    return 1;
  } catch (const outlook::Error& e) {
    LogNotAvailable(FromUtf8(e.what()));
    logOff();
    end(IDS_FAILED);
    return 0;
  }
}

int COLUtil::OlToDMContactSync(const CString& folder, outlook::NameSpace& ns, int nCount) {
  std::shared_ptr<outlook::Folder> f = GetFolder(folder, ns);
  if (!f) return 0;
  m_bAccessDenied = 0;
  CPhoneBookItemList list;
  int count = 0;
  ReadFolder(*f, m_nCntOLToDM, m_nCntOLToDM + nCount, list, count);
  SendToMain(WM_SAVE_OUTLOOK_CONTACTS, &list);
  return count;
}

void COLUtil::DMToOLContactSync(const CString* folders, int nCount, outlook::NameSpace& ns, int) {
  std::vector<std::shared_ptr<outlook::Folder>> opened;
  if (!OpenFolders(folders, nCount, ns, opened) || opened.empty()) return;
  CSQLEngine* engine = Engine();
  if (!engine) return;
  m_nTotalCnt = engine->GetPhonebookItemCount(STORAGE_POSITION_ALL);

  // The address-book side, found by name. The contacts are kept, so a
  // contact filled twice in one run keeps both fills.
  std::unordered_map<std::u16string, size_t> firstByName;
  std::vector<std::shared_ptr<outlook::ContactItem>> contacts;
  try {
    for (auto& f : opened) {
      std::shared_ptr<outlook::Items> items = f->Items();
      for (long i = 1; i <= items->Count(); ++i) {
        std::shared_ptr<outlook::ContactItem> c = items->Item(i);
        firstByName.emplace(NameKey(GetUserNameW(c->FileAs())), contacts.size());
        contacts.push_back(c);
      }
    }
  } catch (const outlook::AccessDenied&) {
    // Without the whole index, contacts that are there would be made again.
    ShowAccessDenied();
    return;
  }

  CPhoneBookItemList pcItems;
  pcItems.AddTail(engine->GetCurrentPhoneBookItemList());
  for (POSITION p = pcItems.GetHeadPosition(); p;) {
    CPhoneBookItem& pc = pcItems.GetNext(p);
    if (IsStop()) return;
    auto found = firstByName.find(ReadNameKey(pc.GetName()));
    if (found == firstByName.end()) {
      std::shared_ptr<outlook::ContactItem> c = NewContact(ns, *opened[0]);
      DMToOLContactSync(pc.GetName(), CString(), pc, c.get());
      ++m_nCntDMToOL;
      continue;
    }
    m_nFindOutlookIndex = (int)found->second;
    outlook::ContactItem& c = *contacts[found->second];
    bool put = false;
    auto fill = [&](const outlook::Text& have, LPCTSTR mine, void (outlook::ContactItem::*set)(const std::u16string&)) {
      if (!have.empty() || !mine || !*mine) return;
      (c.*set)(CString(mine).str());
      put = true;
    };
    fill(outlook::Text(GetNumber(c.MobileTelephoneNumber(), false).str()), pc.GetCellPhoneNumber(),
         &outlook::ContactItem::PutMobileTelephoneNumber);
    fill(outlook::Text(GetNumber(c.BusinessTelephoneNumber(), false).str()), pc.GetOfficeNumber(),
         &outlook::ContactItem::PutBusinessTelephoneNumber);
    fill(outlook::Text(GetNumber(c.HomeTelephoneNumber(), false).str()), pc.GetHomeNumber(),
         &outlook::ContactItem::PutHomeTelephoneNumber);
    fill(outlook::Text(GetNumber(c.OtherTelephoneNumber(), false).str()), pc.GetETCNumber(),
         &outlook::ContactItem::PutOtherTelephoneNumber);
    fill(outlook::Text(GetNumber(c.BusinessFaxNumber(), false).str()), pc.GetFaxNumber(),
         &outlook::ContactItem::PutBusinessFaxNumber);
    // An address too long for the phone book reads as empty; when it is the
    // PC's own, written by an earlier run, there is nothing to put.
    if (c.Email1Address().value != CString(pc.GetEmail()).str())
      fill(outlook::Text(GetEMail(c.Email1Address()).str()), pc.GetEmail(), &outlook::ContactItem::PutEmail1Address);
    if (put) {
      c.Save();
      ++m_nCntDMToOL;
      LogMove(IDS_TO_ADDRESS_BOOK, m_nCntDMToOL);
    }
  }
}

void COLUtil::TwoWaySync(const CString* folders, int nCount, int nPriority, outlook::NameSpace& ns,
                         CPhoneBookItemList& pcItems) {
  std::vector<std::shared_ptr<outlook::Folder>> opened;
  if (!OpenFolders(folders, nCount, ns, opened) || opened.empty()) return;

  // 1. The address-book side, every folder. A stop or a refused access ends
  // the run before anything changes: contacts of a folder not read would be
  // made again on the other side.
  CPhoneBookItemList ol;
  for (auto& f : opened) {
    int count = 0;
    CPhoneBookItemList part;
    ReadEnd how = ReadFolder(*f, 0, -1, part, count);
    if (how != ReadEnd::All) return;
    ol.AddTail(&part);
  }

  // 2. Pairs of the same name whose other fields differ. A contact that has
  // its equal on the other side is in step and pairs with nothing.
  // Only contacts of the same name compare as anything but "names differ",
  // so each walks the PC contacts of its name, in list order.
  std::unordered_map<std::u16string, std::vector<CPhoneBookItem*>> pcByName;
  for (POSITION q = pcItems.GetHeadPosition(); q;) {
    CPhoneBookItem& pc = pcItems.GetNext(q);
    pcByName[ReadNameKey(pc.GetName())].push_back(&pc);
  }
  std::unordered_set<std::u16string> olNames;
  CPhoneBookItemList olConflict, pcConflict, newForPC;
  for (POSITION p = ol.GetHeadPosition(); p;) {
    CPhoneBookItem& o = ol.GetNext(p);
    std::u16string key = NameKey(o.GetName());
    olNames.insert(key);
    CPhoneBookItemList olPairs, pcPairs;
    bool inStep = false;
    auto same = pcByName.find(key);
    if (same == pcByName.end()) {
      newForPC.AddTail(o);
      continue;
    }
    for (size_t i = 0; i < same->second.size() && !inStep; ++i) {
      CPhoneBookItem& pc = *same->second[i];
      int r = IsTheSamePhoneBookItem(o, pc);
      if (r == 0) {
        inStep = true;
      } else if (r == 2) {
        olPairs.AddTail(o);
        pcPairs.AddTail(pc);
      }
    }
    if (inStep) continue;
    if (olPairs.IsEmpty()) {
      newForPC.AddTail(o);
    } else {
      olConflict.AddTail(&olPairs);
      pcConflict.AddTail(&pcPairs);
    }
  }

  // 3. Decide.
  CPhoneBookItemList olToDelete, pcToOutlook, pcToRemove, olToPC;
  if (!olConflict.IsEmpty()) {
    if (nPriority == 0) {
      _CUSTOM_SYNC_PARAM param = {&olToDelete, &pcToOutlook, &pcToRemove, &olToPC, &olConflict, &pcConflict};
      if (m_pTarget) m_pTarget->SendMessage(WM_CONFLICT_PB_ITEM_DIALOG, (WPARAM)&param, 0);
    } else if (nPriority == 1 || nPriority == 2) {
      POSITION q = pcConflict.GetHeadPosition();
      for (POSITION p = olConflict.GetHeadPosition(); p && q;) {
        CPhoneBookItem& o = olConflict.GetNext(p);
        CPhoneBookItem& pc = pcConflict.GetNext(q);
        if (nPriority == 1) {
          olToDelete.AddTail(o);
          pcToOutlook.AddTail(pc);
        } else {
          pcToRemove.AddTail(pc);
          olToPC.AddTail(o);
        }
      }
    }
  }
  KeepFirstOfEqual(pcToOutlook);
  KeepFirstOfEqual(pcToRemove);
  KeepFirstOfEqual(olToPC);

  // 4. The PC side.
  if (!pcToRemove.IsEmpty()) SendToMain(WM_REMOVE_PB_ITEMS, &pcToRemove);
  newForPC.AddTail(&olToPC);
  if (!newForPC.IsEmpty()) SendToMain(WM_SAVE_OUTLOOK_CONTACTS, &newForPC);

  // 5. PC contacts whose name the address book does not have.
  CPhoneBookItemList newForOutlook;
  for (POSITION p = pcItems.GetHeadPosition(); p;) {
    CPhoneBookItem& pc = pcItems.GetNext(p);
    if (!olNames.count(ReadNameKey(pc.GetName()))) newForOutlook.AddTail(pc);
  }

  // 6. The address-book versions that lost.
  if (!olToDelete.IsEmpty()) {
    for (POSITION p = olToDelete.GetHeadPosition(); p;) {
      CPhoneBookItem& d = olToDelete.GetNext(p);
      for (POSITION q = ol.GetHeadPosition(); q;) {
        POSITION at = q;
        if (ol.GetNext(q) == d) {
          ol.RemoveAt(at);
          break;
        }
      }
    }
    for (auto& f : opened) {
      std::shared_ptr<outlook::Items> items = f->Items();
      for (long i = 1; i <= items->Count(); ++i) {
        std::shared_ptr<outlook::ContactItem> c = items->Item(i);
        CPhoneBookItem read;
        CString group;
        if (!OlToDMContactSync(GetUserNameW(c->FileAs()), group, *c, read)) continue;
        for (POSITION p = olToDelete.GetHeadPosition(); p;) {
          if (IsTheSamePhoneBookItem(olToDelete.GetNext(p), read) == 0) {
            c->Delete();
            break;
          }
        }
      }
    }
  }

  // 7, 8. The address book's new contacts: names the address book does not
  // hold once the losing versions are gone.
  newForOutlook.AddTail(&pcToOutlook);
  std::unordered_set<std::u16string> remaining;
  for (POSITION q = ol.GetHeadPosition(); q;) remaining.insert(NameKey(ol.GetNext(q).GetName()));
  for (POSITION p = newForOutlook.GetHeadPosition(); p;) {
    CPhoneBookItem& pc = newForOutlook.GetNext(p);
    if (IsStop()) return;
    if (remaining.count(ReadNameKey(pc.GetName()))) continue;
    std::shared_ptr<outlook::ContactItem> c = NewContact(ns, *opened[0]);
    if (DMToOLContactSync(pc.GetName(), CString(), pc, c.get())) ++m_nCntDMToOL;
  }
}

int COLUtil::IsTheSamePhoneBookItem(const CPhoneBookItem& a, const CPhoneBookItem& b) {
  bool sameName = NameAsRead(a.GetName()).CompareNoCase(NameAsRead(b.GetName())) == 0;
  auto sameNumber = [](LPCTSTR x, LPCTSTR y) { return NumberAsRead(x).CompareNoCase(NumberAsRead(y)) == 0; };
  if (sameName && sameNumber(a.GetCellPhoneNumber(), b.GetCellPhoneNumber()) &&
      sameNumber(a.GetHomeNumber(), b.GetHomeNumber()) && sameNumber(a.GetOfficeNumber(), b.GetOfficeNumber()) &&
      sameNumber(a.GetETCNumber(), b.GetETCNumber()) && sameNumber(a.GetFaxNumber(), b.GetFaxNumber()) &&
      EMailAsRead(a.GetEmail()).CompareNoCase(EMailAsRead(b.GetEmail())) == 0 &&
      MemoAsRead(a.GetMemo()).CompareNoCase(MemoAsRead(b.GetMemo())) == 0)
    return 0;
  return sameName ? 2 : 1;
}

int COLUtil::NewFindUser(const CString& name, const CString&, CPhoneBookItemList& list) {
  CString want = NameAsRead(name);
  for (POSITION p = list.GetHeadPosition(); p;) {
    CPhoneBookItem& item = list.GetNext(p);
    if (want.CompareNoCase(NameAsRead(item.GetName())) == 0) {
      m_nFindOutlookIndex = item.GetUSIMIndex();
      return 1;
    }
  }
  return 0;
}
