// The view's answers to the data requests of the feature windows, the
// dialogs and the main frame: every change of stored data goes through
// here to the database engine or the document's XML engines, on the UI
// thread, and the engine's current list of that kind is read again. An
// answer of -1 refuses; the sender then stays as it was.
#include <CommonFlagAdapter.h>
#include <SQLEngine.h>
#include <mmsystem.h>
#include <win/memory.h>

#include "ContactrixCsv.h"
#include "ContactrixFrame.h"
#include "ConvoviewFrame.h"
#include "DashpointDoc.h"
#include "DashpointView.h"
#include "GlobalFunction.h"
#include "RoutelayAdapter.h"
#include "SendSMSProgressDialog.h"
#include "SmsdeskFrame.h"

namespace {

constexpr UINT kInsertSimText = 601;
constexpr UINT kWarningCaption = 383;
constexpr UINT kPcGroupsFullText = 387;
constexpr UINT kSimGroupsFullText = 388;
constexpr UINT kUnassignedText = 433;
constexpr UINT kChatArrivalSound = 0x2BFF;
constexpr int kMaxPcGroups = 50;
constexpr int kUnassignedPcGroup = -2;

CSQLEngine* Engine() { return CDatavaultSingleTone<CSQLEngine>::GetSingleTone(); }
CString Text(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

// A pointer the request may use: not null and readable for the item's size.
template <class T>
T* Readable(WPARAM p) {
  T* item = reinterpret_cast<T*>(p);
  return item && !IsBadReadPtr(item, sizeof(T)) ? item : nullptr;
}

CString NoBlanks(CString s) {
  s.Remove(' ');
  s.Remove('\t');
  return s;
}

bool Blank(LPCTSTR s) { return NoBlanks(s ? s : _T("")).IsEmpty(); }

// Equal ignoring case, a value of blanks only counting as empty.
bool SameField(LPCTSTR a, LPCTSTR b) {
  CString x = Blank(a) ? CString() : CString(a), y = Blank(b) ? CString() : CString(b);
  return x.CompareNoCase(y) == 0;
}

int PcGroupCount(CPBGroupItemList* groups) {
  int n = 0;
  for (POSITION pos = groups->GetHeadPosition(); pos;)
    if (groups->GetNext(pos).GetGroupStoragePosition() == STORAGE_POSITION_PC) ++n;
  return n;
}

}  // namespace

// ---- refreshes of the open windows ----

void CDashpointView::RefreshSmsWindow() {
  auto* sms = dynamic_cast<CSmsdeskFrame*>(m_pSmsWnd);
  if (!sms || !sms->GetSafeHwnd()) return;
  sms->UpdateTreeContainerCount();
  sms->RefreshListContainer();
}

void CDashpointView::RefreshPhoneBookWindow() {
  if (m_pPhoneBookWnd && m_pPhoneBookWnd->GetSafeHwnd()) static_cast<CContactrixFrame*>(m_pPhoneBookWnd)->RefreshAllItems();
}

CString CDashpointView::ChatConversationNumber() const {
  auto* chat = dynamic_cast<CConvoviewFrame*>(m_pChatWnd);
  return chat && chat->GetSafeHwnd() ? chat->GetPartnerNumber() : CString();
}

// ---- A: storing a new item ----

LRESULT CDashpointView::OnSaveItem(WPARAM wParam, LPARAM lParam) {
  CSQLEngine* engine = Engine();
  const int kind = (int)lParam;
  if (!wParam && kind != ITEM_TYPE_SPAM_NUMBER && kind != ITEM_TYPE_SPAM_SENTENCE) return -1;
  if (kind < 0 || kind > ITEM_TYPE_SPAM_SENTENCE || !engine) return 0;
  switch (kind) {
    case ITEM_TYPE_MESSAGE: {
      auto* message = Readable<CMessageItem>(wParam);
      if (!message) return -1;
      // A message the file did not keep is refused, so that its sender
      // (an incoming message still in the modem's store) keeps it.
      if (!engine->InsertNewMessageItem(*message, 1)) return -1;
      engine->RefreshCurrentItemList(ITEM_TYPE_MESSAGE);
      return 0;
    }
    case ITEM_TYPE_PHONEBOOK: {
      auto* contact = Readable<CPhoneBookItem>(wParam);
      if (!contact) return -1;
      engine->InsertNewPhonebookItem(*contact);
      engine->RefreshCurrentItemList(ITEM_TYPE_PHONEBOOK);
      return 0;
    }
    case ITEM_TYPE_MSG_GROUP: {
      auto* folder = Readable<CMsgGroupItem>(wParam);
      if (!folder) return -1;
      engine->InsertNewMSGGroupItem(*folder);
      return 0;
    }
    case ITEM_TYPE_PB_GROUP: {
      auto* group = Readable<CPBGroupItem>(wParam);
      if (!group) return -1;
      if (group->GetGroupStoragePosition() == STORAGE_POSITION_USIM) {
        if (!CommonFlagAdapter().IsTheUSIMInserted()) {
          RoutelayAdapter::MessageBoxWithTimer(this, Text(kInsertSimText), nullptr, MB_ICONEXCLAMATION);
          return -1;
        }
        CWnd* frame = MainFrame();
        const LRESULT info = frame ? frame->SendMessage(WM_GET_STORAGE_INFO, 0, 3) : 0;
        const int free = (int)((info >> 16) & 0xFFFF), total = (int)(info & 0xFFFF);
        CGlobalFunction::SetFreeCountForUSIMMoveCopy(free);
        if (free == 0) {
          CString text;
          text.Format(Text(kSimGroupsFullText), total);
          RoutelayAdapter::MessageBoxWithTimer(this, text, Text(kWarningCaption), MB_ICONEXCLAMATION);
          return -1;
        }
      } else if (group->GetGroupStoragePosition() == STORAGE_POSITION_PC) {
        if (PcGroupCount(engine->GetCurrentPBGroupItemList()) >= kMaxPcGroups) {
          CString text;
          text.Format(Text(kPcGroupsFullText), kMaxPcGroups);
          RoutelayAdapter::MessageBoxWithTimer(this, text, Text(kWarningCaption), MB_ICONEXCLAMATION);
          return -1;
        }
      } else {
        return 0;
      }
      engine->InsertNewPBGroupItem(*group, 1);
      return 0;
    }
    case ITEM_TYPE_SPAM_NUMBER:
    case ITEM_TYPE_SPAM_SENTENCE: {
      const bool numbers = kind == ITEM_TYPE_SPAM_NUMBER;
      auto insert = [&](LPCTSTR text) {
        if (numbers)
          engine->InsertNewSpamNumberItem(text);
        else
          engine->InsertNewSpamSentenceItem(text);
      };
      CSpamItemList* given = wParam ? Readable<CSpamItemList>(wParam) : nullptr;
      if (wParam && !given) return 0;
      // The editors rewrote the current list in place: it replaces the stored one.
      std::vector<CString> texts;
      CSpamItemList* source = given ? given : (numbers ? engine->GetCurrentSpamNumberItemList()
                                                       : engine->GetCurrentSpamSentenceItemList());
      for (POSITION pos = source->GetHeadPosition(); pos;) texts.push_back(source->GetNext(pos));
      engine->BeginTransaction();
      if (!given) {
        if (numbers)
          engine->RemoveAllSpamNumberItem();
        else
          engine->RemoveAllSpamSentenceItem();
      }
      for (const CString& t : texts) insert(t);
      engine->EndTransaction();
      if (given) engine->RefreshCurrentItemList(kind);
      return 0;
    }
  }
  return 0;
}

// ---- B: removing ----

LRESULT CDashpointView::OnDeleteItems(WPARAM wParam, LPARAM lParam) {
  CSQLEngine* engine = Engine();
  if (!engine || !wParam) return 0;
  switch ((int)lParam) {
    case 0:
      if (auto* list = Readable<CMessageItemList>(wParam)) {
        engine->RemoveMessageItemList(*list);
        engine->RefreshCurrentItemList(ITEM_TYPE_MESSAGE);
        RefreshSmsWindow();
      }
      break;
    case 1:
      if (auto* list = Readable<CPhoneBookItemList>(wParam)) {
        engine->RemovePhoneBookItemList(*list);
        engine->RefreshCurrentItemList(ITEM_TYPE_PHONEBOOK);
        RefreshPhoneBookWindow();
      }
      break;
    case 2:
      if (auto* folder = Readable<CMsgGroupItem>(wParam)) {
        engine->RemoveMSGGroupItem(*folder);
        RefreshSmsWindow();
      }
      break;
    case 3:
      if (auto* group = Readable<CPBGroupItem>(wParam)) {
        engine->RemovePBGroupItem(*group);
        engine->RefreshCurrentItemList(ITEM_TYPE_PB_GROUP);
        RefreshPhoneBookWindow();
      }
      break;
    case 4:
      if (auto* list = Readable<CPBGroupItemList>(wParam)) {
        engine->RemovePBGroupItemList(*list);
        engine->RefreshCurrentItemList(ITEM_TYPE_PB_GROUP);
        RefreshPhoneBookWindow();
      }
      break;
  }
  return 0;
}

// ---- replacements ----

LRESULT CDashpointView::OnReplaceMessageList(WPARAM wParam, LPARAM lParam) {
  auto* oldList = Readable<CMessageItemList>(wParam);
  auto* newList = Readable<CMessageItemList>((WPARAM)lParam);
  CSQLEngine* engine = Engine();
  if (!oldList || !newList || !engine) return -1;
  int r = engine->ReplaceMessageItemList(*oldList, *newList);
  engine->RefreshCurrentItemList(ITEM_TYPE_MESSAGE);
  return r;
}

LRESULT CDashpointView::OnReplaceMessageItem(WPARAM wParam, LPARAM lParam) {
  auto* oldItem = Readable<CMessageItem>(wParam);
  auto* newItem = Readable<CMessageItem>((WPARAM)lParam);
  CSQLEngine* engine = Engine();
  if (!oldItem || !newItem || !engine) return -1;
  engine->ReplaceMessageItem(*oldItem, *newItem);
  engine->RefreshCurrentItemList(ITEM_TYPE_MESSAGE);
  return 0;
}

LRESULT CDashpointView::OnReplacePbItemList(WPARAM wParam, LPARAM lParam) {
  auto* oldList = Readable<CPhoneBookItemList>(wParam);
  auto* newList = Readable<CPhoneBookItemList>((WPARAM)lParam);
  CSQLEngine* engine = Engine();
  if (!oldList || !newList || !engine) return -1;
  const MSG* msg = GetCurrentMessage();
  const bool groupMove = msg && msg->message == WM_REPLACE_GROUP_PB_ITEMS;
  RoutelayAdapter* modem = RoutelaySingleTone<RoutelayAdapter>::GetSingleTone();
  // New-message reports wait while contacts move to and from the SIM.
  if (!groupMove && modem) modem->EnableNotifySMS(0);
  int r = engine->ReplacePhonebookItemList(*oldList, *newList, groupMove ? 1 : 0);
  engine->RefreshCurrentItemList(ITEM_TYPE_PHONEBOOK);
  if (!groupMove && modem) modem->EnableNotifySMS(1);
  return r;
}

LRESULT CDashpointView::OnSetPbItemModified(WPARAM wParam, LPARAM) {
  if (CSQLEngine* engine = Engine()) engine->SetPBItemIsModified((int)wParam);
  return 0;
}

// ---- C: renaming and removing folders and groups ----

LRESULT CDashpointView::OnRenameMessageGroup(WPARAM wParam, LPARAM lParam) {
  CSQLEngine* engine = Engine();
  if (!engine) return 0;
  CMsgGroupItemList* folders = engine->GetCurrentMsgGroupItemList();
  for (POSITION pos = folders->GetHeadPosition(); pos;) {
    CMsgGroupItem& folder = folders->GetNext(pos);
    if (folder.GetGroupIndex() + 12 != (int)wParam) continue;
    CMsgGroupItem copy = folder;
    CString name;
    name.Format(_T("%s"), lParam ? (LPCTSTR)lParam : _T(""));
    copy.SetGroupName(name);
    engine->ReplaceMSGGroupItem(copy);
    engine->RefreshCurrentItemList(ITEM_TYPE_MSG_GROUP);
    return 0;
  }
  // No such folder: nothing is handed to the engine.
  CGlobalFunction::DebugAndLogPrint(_T("[CM][ERROR] Rename of message folder %d refused: no such folder."), (int)wParam);
  return -1;
}

LRESULT CDashpointView::OnRemoveMessageGroup(WPARAM wParam, LPARAM) {
  CSQLEngine* engine = Engine();
  if (auto* folder = Readable<CMsgGroupItem>(wParam); folder && engine) engine->RemoveMSGGroupItem(*folder);
  return 0;
}

LRESULT CDashpointView::OnRenamePbGroup(WPARAM wParam, LPARAM lParam) {
  CSQLEngine* engine = Engine();
  if (!engine) return 0;
  CPBGroupItemList* groups = engine->GetCurrentPBGroupItemList();
  for (POSITION pos = groups->GetHeadPosition(); pos;) {
    CPBGroupItem& group = groups->GetNext(pos);
    const int id = group.GetGroupIndex() + (group.GetGroupStoragePosition() == STORAGE_POSITION_USIM ? 1 : 10000);
    if (id != (int)wParam) continue;
    CPBGroupItem found = group, copy = group;
    CString name;
    name.Format(_T("%s"), lParam ? (LPCTSTR)lParam : _T(""));
    copy.SetGroupName(name);
    engine->ReplacePBGroupItem(found, copy);
    engine->RefreshCurrentItemList(ITEM_TYPE_PB_GROUP);
    return 0;
  }
  CGlobalFunction::DebugAndLogPrint(_T("[CM][ERROR] Rename of contact group %d refused: no such group."), (int)wParam);
  return -1;
}

// ---- D: one imported contact ----

LRESULT CDashpointView::OnImportPbRecord(WPARAM wParam, LPARAM) {
  CSQLEngine* engine = Engine();
  auto* record = Readable<CList<_PBITEM_PROCESSED_BY_MAPPING, _PBITEM_PROCESSED_BY_MAPPING&>>(wParam);
  if (!engine || !record) return 1;
  CPBGroupItemList* groups = engine->GetCurrentPBGroupItemList();
  CPhoneBookItem contact;
  contact.SetGroupIndex(kUnassignedPcGroup);
  bool madeGroup = false;
  CPBGroupItem newGroup;
  for (POSITION pos = record->GetHeadPosition(); pos;) {
    _PBITEM_PROCESSED_BY_MAPPING& f = record->GetNext(pos);
    const CString& v = f.strValue;
    switch (f.nField) {
      case 0: contact.SetName(v); break;
      case 1: {
        if (NoBlanks(v).IsEmpty() || v.CompareNoCase(Text(kUnassignedText)) == 0) {
          contact.SetGroupIndex(kUnassignedPcGroup);
          break;
        }
        int index = 0, highest = 0, pcGroups = 0;
        bool found = false;
        for (POSITION g = groups->GetHeadPosition(); g;) {
          CPBGroupItem& group = groups->GetNext(g);
          if (group.GetGroupStoragePosition() != STORAGE_POSITION_PC) continue;
          ++pcGroups;
          highest = std::max(highest, group.GetGroupIndex());
          if (!found && v.CompareNoCase(group.GetGroupName()) == 0) {
            index = group.GetGroupIndex();
            found = true;
          }
        }
        if (!found) {
          if (pcGroups >= kMaxPcGroups) {
            index = kUnassignedPcGroup;
          } else {
            newGroup = CPBGroupItem();
            newGroup.SetGroupIndex(highest + 1);
            newGroup.SetGroupName(v);
            newGroup.SetGroupStoragePosition(STORAGE_POSITION_PC);
            engine->InsertNewPBGroupItem(newGroup, 1);
            madeGroup = true;
            index = highest + 1;
          }
        }
        contact.SetGroupIndex(index);
        break;
      }
      case 2: case 3: case 4: case 5: case 6: {
        CString number = v;
        number.Replace(_T("#"), _T("+"));
        if (!CGlobalFunction::IsNumberOnlyString(number)) number.Empty();
        switch (f.nField) {
          case 2: contact.SetCellPhoneNumber(number); break;
          case 3: contact.SetOfficeNumber(number); break;
          case 4: contact.SetHomeNumber(number); break;
          case 5: contact.SetETCNumber(number); break;
          default: contact.SetFaxNumber(number); break;
        }
        break;
      }
      case 7: contact.SetEmail(v); break;
      case 8: {
        int hash = v.Find('#');
        int month = hash < 0 ? 0 : _ttoi(v.Left(hash));
        int day = hash < 0 ? 0 : _ttoi(v.Mid(hash + 1));
        if (hash < 0 || month < 0 || day < 0 || month > 12 || day > 31) month = day = 0;
        contact.SetBirthDay((UINT)month, (UINT)day);
        break;
      }
      case 9: contact.SetMemo(v); break;
      case 10: contact.SetPictureName(v); break;
    }
  }
  contact.SetUSIMIndex(-1);
  contact.SetStoragePosition(STORAGE_POSITION_PC);
  // A record left out takes the group it made with it.
  auto leftOut = [&](LRESULT answer) {
    if (madeGroup) {
      CPBGroupItemList* current = engine->GetCurrentPBGroupItemList();
      for (POSITION g = current->GetHeadPosition(); g;) {
        CPBGroupItem& group = current->GetNext(g);
        if (group.GetGroupStoragePosition() == STORAGE_POSITION_PC && group.GetGroupIndex() == newGroup.GetGroupIndex()) {
          CPBGroupItem made = group;
          engine->RemovePBGroupItem(made);
          break;
        }
      }
    }
    return answer;
  };
  const bool noNumber = Blank(contact.GetCellPhoneNumber()) && Blank(contact.GetOfficeNumber()) &&
                        Blank(contact.GetHomeNumber()) && Blank(contact.GetETCNumber()) && Blank(contact.GetFaxNumber());
  if (Blank(contact.GetName()) || noNumber) return leftOut(1);
  CPhoneBookItemList* contacts = engine->GetCurrentPhoneBookItemList();
  for (POSITION pos = contacts->GetHeadPosition(); pos;) {
    CPhoneBookItem& c = contacts->GetNext(pos);
    if (SameField(c.GetName(), contact.GetName()) && SameField(c.GetCellPhoneNumber(), contact.GetCellPhoneNumber()) &&
        SameField(c.GetHomeNumber(), contact.GetHomeNumber()) && SameField(c.GetOfficeNumber(), contact.GetOfficeNumber()) &&
        SameField(c.GetETCNumber(), contact.GetETCNumber()) && SameField(c.GetFaxNumber(), contact.GetFaxNumber()) &&
        SameField(c.GetEmail(), contact.GetEmail()) && SameField(c.GetMemo(), contact.GetMemo()))
      return leftOut(2);
  }
  engine->InsertNewPhonebookItem(contact);
  return 0;
}

LRESULT CDashpointView::OnReloadContacts(WPARAM, LPARAM) {
  if (CSQLEngine* engine = Engine()) engine->RefreshCurrentItemList(ITEM_TYPE_PHONEBOOK);
  RefreshPhoneBookWindow();
  return 0;
}

LRESULT CDashpointView::OnRemovePcPhoneBook(WPARAM, LPARAM) {
  if (CSQLEngine* engine = Engine()) {
    engine->RemoveAllPCSidePBItems();
    engine->RemoveAllPCSidePBGroupItems();
  }
  return 0;
}

LRESULT CDashpointView::OnRefreshMessageWindow(WPARAM, LPARAM) {
  RefreshSmsWindow();
  return 0;
}

// ---- E: Internet profiles ----

LRESULT CDashpointView::OnNetworkProfile(WPARAM wParam, LPARAM) {
  CDashpointDoc* doc = GetDocument();
  const MSG* msg = GetCurrentMessage();
  if (!doc || !msg) return 0;
  CXMLEngine& table = doc->GetProfileTableEngine();
  auto& list = doc->GetProfileList();
  if (msg->message == WM_SAVE_NETWORK_PROFILES) {
    table.SaveNetworkInfoTable(doc->GetProfileTablePath());
    table.GetNetworkInfoTableItemList(list);
    return 0;
  }
  auto* profile = Readable<CNetworkInfoTableXML>(wParam);
  if (!profile) return 0;
  switch (msg->message) {
    case WM_INSERT_NETWORK_PROFILE: {
      table.InsertNetworkInfoTableItemToXML(*profile);
      CNetworkInfoTableXML copy = *profile;
      list.AddTail(copy);
      break;
    }
    case WM_REPLACE_NETWORK_PROFILE: table.ReplaceNetworkInfoTableItemToXML(*profile); break;
    case WM_DELETE_NETWORK_PROFILE:
      table.DeleteNetworkInfoTableItemToXML(*profile);
      table.SaveNetworkInfoTable(doc->GetProfileTablePath());
      table.GetNetworkInfoTableItemList(list);
      break;
  }
  return 0;
}

// ---- F: a conversation to a file ----

LRESULT CDashpointView::OnSaveChatContents(WPARAM wParam, LPARAM lParam) {
  CDashpointDoc* doc = GetDocument();
  auto* entries = Readable<CList<CMessengerContentsForXML, CMessengerContentsForXML&>>(wParam);
  if (!doc || !entries || !lParam) return 0;
  CString path;
  path.Format(_T("%s"), (LPCTSTR)lParam);
  CXMLEngine& chat = doc->GetChatHistoryEngine();
  chat.InsertMessengerContentsList(*entries);
  chat.SaveMessengerContentsToXMLFile(path);
  return 0;
}

// ---- G: an incoming message for the chat window ----

LRESULT CDashpointView::OnChatMessage(WPARAM wParam, LPARAM) {
  auto* message = Readable<CMessageItem>(wParam);
  if (!message || !m_pChatWnd || !m_pChatWnd->GetSafeHwnd() || !m_pChatWnd->IsWindowVisible()) return 0;
  const CString partner = ChatConversationNumber();
  if (partner.IsEmpty() || !CGlobalFunction::ComaprePhoneNumber(message->GetSendOrReceivedPhoneNumber(), partner))
    return 0;
  ::PlaySound(MAKEINTRESOURCE(kChatArrivalSound), nullptr, SND_RESOURCE | SND_NOWAIT | SND_NODEFAULT | SND_ASYNC);
  m_pChatWnd->SendMessage(WM_CHAT_MESSAGE_RECEIVED, wParam, 0);
  return 1;
}

// ---- H: a message opened from its pop-up ----

LRESULT CDashpointView::OnPopupClicked(WPARAM wParam, LPARAM) {
  CSQLEngine* engine = Engine();
  if (!engine) return 0;
  CMessageItemList* list = engine->GetCurrentMessageItemList();
  const int position = (int)wParam;
  if (position < 0 || position >= (int)list->GetCount()) return 0;
  CMessageItem copy = list->GetAt(list->FindIndex(position));
  if (!m_pSmsWnd || !m_pSmsWnd->GetSafeHwnd()) OpenFeature(kSms);
  if (!m_pSmsWnd || !m_pSmsWnd->GetSafeHwnd()) return 0;
  // An open compose dialog keeps the window as it is.
  if (auto* sms = dynamic_cast<CSmsdeskFrame*>(m_pSmsWnd); sms && sms->IsSendMessageDialog()) return 0;
  m_pSmsWnd->SendMessage(WM_OPEN_MESSAGE_ITEM, (WPARAM)&copy, 0);
  return 0;
}

// ---- the sending flag ----

LRESULT CDashpointView::OnSmsSendCompleted(WPARAM, LPARAM) {
  CommonFlagAdapter().SetMessageIsToBeSendingNow(0);
  return 0;
}

LRESULT CDashpointView::OnCancelLongSms(WPARAM, LPARAM) {
  CGlobalFunction::DebugAndLogPrint(_T("[SMS][STATE] The SMS sending canceled."));
  CommonFlagAdapter flags;
  if (flags.GetIsSendingLongMessage() != 1) return 0;
  flags.SetIsCancelSendingLongMessage(1);
  return 1;
}

// ---- the sending progress box ----

namespace {

void EndBox(CWnd*& pBox) {
  auto* box = static_cast<CSendSMSProgressDialog*>(pBox);
  pBox = nullptr;
  if (!box) return;
  // Ended by its owner: the box leaves its object to be deleted here.
  box->OnEnd();
  if (box->GetSafeHwnd()) box->DestroyWindow();
  delete box;
}

}  // namespace

LRESULT CDashpointView::OnSmsSendProgress(WPARAM wParam, LPARAM lParam) {
  CommonFlagAdapter flags;
  // The records of an opening and of a new text are the view's to free.
  std::unique_ptr<SMS_SEND_PROGRESS_RECORD> record(
      wParam == 0 || wParam == 2 ? reinterpret_cast<SMS_SEND_PROGRESS_RECORD*>(lParam) : nullptr);
  switch (wParam) {
    case 0: {
      flags.SetMessageIsToBeSendingNow(1);
      if (!record || !record->pWnd || record->strText.IsEmpty()) return 0;
      EndBox(m_pSendProgress);
      auto* box = new CSendSMSProgressDialog(this);
      box->SetDialogTitle(Text(270));
      box->SetMainMessage(record->strText);
      if (!box->Create(CSendSMSProgressDialog::IDD, record->pWnd)) {
        delete box;
        return 0;
      }
      m_pSendProgress = box;
      box->ShowWindow(SW_SHOW);
      box->CenterWindow();
      box->UpdateWindow();
      return 0;
    }
    case 2:
      if (m_pSendProgress && record) static_cast<CSendSMSProgressDialog*>(m_pSendProgress)->UpdateMainMessage(record->strText);
      return 0;
    default:
      EndBox(m_pSendProgress);
      flags.SetMessageIsToBeSendingNow(0);
      return 0;
  }
}

LRESULT CDashpointView::OnProgressDialogDestroyed(WPARAM, LPARAM) {
  m_pSendProgress = nullptr;  // the box deletes itself
  return 0;
}

LRESULT CDashpointView::OnSendingSmsCanceled(WPARAM, LPARAM lParam) {
  if ((lParam & 0xFF) != 1)
    if (auto* sms = dynamic_cast<CSmsdeskFrame*>(m_pSmsWnd); sms && sms->GetSafeHwnd()) sms->CancelSendingSMS();
  CommonFlagAdapter().SetMessageIsToBeSendingNow(0);
  return 0;
}
