/*
 * Translates between a message's storage (PC or SIM) with its stored position and the folders,
 * kinds, buttons and moved copies the SMS window works with. Nearly everything rests on one
 * numbering: position 0 is the inbox, 1 sent, 2 drafts, 3 spam, 6 unassigned, and from 8 up a user
 * folder whose id is the position plus 5. The functions share no state, and moved messages come
 * back as copies for the caller to store. For a drag onto the SIM, the window first compares
 * SimSlotsOf with the free slots and then calls DropCopy once per message.
 */
#include "SmsdeskRules.h"

#include <algorithm>
#include <vector>

#include "GlobalFunction.h"
#include "LanguageID.h"

namespace smsdesk {

namespace {

bool OnPc(const CMessageItem& m) { return m.GetStoragePosition() == STORAGE_POSITION_PC; }
bool OnSim(const CMessageItem& m) { return m.GetStoragePosition() == STORAGE_POSITION_USIM; }
int At(const CMessageItem& m) { return (int)m.GetMessageStoredPosition(); }

// Sets both halves of a message's place together, since a position means a folder only along with
// its storage: position 0 is one inbox on the PC and another on the SIM.
void Place(CMessageItem& m, _STORAGE_POSITION storage, int stored) {
  m.SetStoragePosition(storage);
  m.SetMessageStoredPosition((_MESSAGE_STORED_POSITION)stored);
}

// The unassigned folder has id 0 and is not a user folder by this test, so callers that want both
// name it separately.
bool IsUser(int id) { return id >= MSG_FOLDER_FIRST_USER; }
bool IsSimFolder(int id) { return id == MSG_FOLDER_SIM_ROOT || id == MSG_FOLDER_SIM_SENT || id == MSG_FOLDER_SIM_INBOX; }

}  // namespace

bool FolderListsMessage(int folderId, const CMessageItem& m) {
  switch (folderId) {
    case MSG_FOLDER_UNASSIGNED: return OnPc(m) && At(m) == 6;
    case MSG_FOLDER_SIM_ROOT: return OnSim(m);
    case MSG_FOLDER_PC_ROOT: return OnPc(m);
    case MSG_FOLDER_SIM_SENT: return OnSim(m) && At(m) == 1;
    case MSG_FOLDER_SIM_INBOX: return OnSim(m) && At(m) == 0;
    case MSG_FOLDER_PC_SENT: return OnPc(m) && At(m) == 1;
    case MSG_FOLDER_PC_INBOX: return OnPc(m) && At(m) == 0;
    case MSG_FOLDER_DRAFTS: return OnPc(m) && At(m) == 2;
    case MSG_FOLDER_SPAM: return OnPc(m) && At(m) == 3;
    case MSG_FOLDER_SEARCH: return false;
    // The parent of the user folders lists their messages together with the unassigned ones;
    // position 7 belongs to neither.
    case MSG_FOLDER_USER_ROOT: return (OnPc(m) && At(m) > 7) || At(m) == 6;
    // User folders end here: folder 14 lists the PC messages at position 9.
    default: return OnPc(m) && At(m) == folderId - 5;
  }
}

int KindOf(const CMessageItem* m) {
  if (!m) return kNoMessage;
  const int at = At(*m);
  // The order of the tests matters. Trash comes before the type, so a sent message in the trash is
  // kTrash. A draft is a message of the sent type at the drafts position; a sent message in a user
  // folder stays kSent.
  if (at == MESSAGE_STORED_POSITION_TRASH) return kTrash;
  if (m->GetMessageType() == MESSAGE_TYPE_SENT) return at == MESSAGE_STORED_POSITION_DRAFTS ? kDraft : kSent;
  if (at == MESSAGE_STORED_POSITION_SPAM) return kSpam;
  if (at == MESSAGE_STORED_POSITION_RESERVED) return kReserved;
  return kReceived;
}

bool HasUnread(const MessageList* all) {
  if (!all) return false;
  for (POSITION pos = all->GetHeadPosition(); pos;) {
    const CMessageItem& m = all->GetNext(pos);
    const int at = At(m);
    // A read status of 0 means unread. Positions 1, 3 and 5 are left out, so unread spam does not
    // set off the icon.
    if (m.GetReadOrNotStatus() == 0 && !OnSim(m) && (at == 0 || at == 2 || at == 4 || at >= 6)) return true;
  }
  return false;
}

// The messages are copied out, sorted and put back, because CList offers no random access.
// RemoveAll drops the old nodes, so a POSITION taken before the call is no longer valid.
void SortByTime(MessageList& list, bool oldestFirst) {
  std::vector<CMessageItem> items;
  items.reserve((size_t)list.GetCount());
  for (POSITION pos = list.GetHeadPosition(); pos;) items.push_back(list.GetNext(pos));
  auto timeOf = [](const CMessageItem& m) {
    // The two halves form one 64-bit time: high 1 with low 0 sorts after high 0 with low
    // 0xFFFFFFFF. The cast comes before the shift, as shifting a 32-bit value by 32 is undefined.
    return ((unsigned long long)m.GetSendOrReceivedTimeHigh() << 32) | (unsigned long long)m.GetSendOrReceivedTimeLow();
  };
  std::stable_sort(items.begin(), items.end(),
                   [&](const CMessageItem& a, const CMessageItem& b) { return timeOf(a) < timeOf(b); });
  if (!oldestFirst) std::reverse(items.begin(), items.end());
  list.RemoveAll();
  for (auto& m : items) list.AddTail(m);
}

int StoredPositionOfFolder(int folderId) {
  if (folderId == MSG_FOLDER_UNASSIGNED) return MESSAGE_STORED_POSITION_UNASSIGNED;
  if (IsUser(folderId)) return folderId - 5;
  return -1;
}

// The inverse of StoredPositionOfFolder: folder 14 gives position 9, and 9 gives 14 again. The
// standard positions, and 7, give -1.
int UserFolderOfStored(int stored) {
  if (stored == MESSAGE_STORED_POSITION_UNASSIGNED) return MSG_FOLDER_UNASSIGNED;
  if (stored >= 8) return stored + 5;
  return -1;
}

// A pair of folders with no rule returns the copy unchanged, so the caller still gets one copy per
// message. simMove is raised but not cleared here: the caller sets it to false once and passes it
// through the whole drag.
CMessageItem DropCopy(int source, int target, const CMessageItem& m, bool& simMove) {
  CMessageItem c(m);
  const bool fromUser = source == MSG_FOLDER_UNASSIGNED || source == MSG_FOLDER_USER_ROOT || IsUser(source);
  // This is -1 for standard targets, so it is used only behind IsUser(target).
  const int t = StoredPositionOfFolder(target);
  const _MESSAGE_TYPE type = m.GetMessageType();
  // User folders mix sent and received messages, so the type picks the place and not the exact SIM
  // folder hit: a sent message dropped on the SIM inbox still lands at position 1. Other types
  // stay where they are and do not raise simMove.
  if (fromUser && IsSimFolder(target)) {
    if (type == MESSAGE_TYPE_SENT) Place(c, STORAGE_POSITION_USIM, 1), simMove = true;
    else if (type == MESSAGE_TYPE_RECEIVED) Place(c, STORAGE_POSITION_USIM, 0), simMove = true;
    return c;
  }
  // Here too the type decides: a sent message goes to position 1 even when dropped on the inbox or
  // spam. Only a received one can reach spam, at 3.
  if (fromUser && (target == MSG_FOLDER_PC_ROOT || target == MSG_FOLDER_PC_SENT || target == MSG_FOLDER_PC_INBOX ||
                   target == MSG_FOLDER_SPAM)) {
    if (type == MESSAGE_TYPE_SENT) Place(c, STORAGE_POSITION_PC, 1);
    else if (type == MESSAGE_TYPE_RECEIVED) Place(c, STORAGE_POSITION_PC, target == MSG_FOLDER_SPAM ? 3 : 0);
    return c;
  }
  if ((source == MSG_FOLDER_UNASSIGNED || IsUser(source) || source == MSG_FOLDER_USER_ROOT) && IsUser(target)) {
    Place(c, STORAGE_POSITION_PC, t);
    return c;
  }
  // A standard source already says what its messages are, so only matching targets have a rule:
  // sent goes to sent, inbox to inbox. Where just the storage is changed, the position is already
  // right, as 0 and 1 mean the same on PC and SIM.
  switch (source) {
    case MSG_FOLDER_SIM_SENT:
      if (target == MSG_FOLDER_PC_SENT) c.SetStoragePosition(STORAGE_POSITION_PC);
      else if (IsUser(target)) Place(c, STORAGE_POSITION_PC, t);
      break;
    case MSG_FOLDER_SIM_INBOX:
      if (target == MSG_FOLDER_PC_INBOX) c.SetStoragePosition(STORAGE_POSITION_PC);
      else if (target == MSG_FOLDER_SPAM) Place(c, STORAGE_POSITION_PC, 3);
      else if (IsUser(target)) Place(c, STORAGE_POSITION_PC, t);
      break;
    case MSG_FOLDER_PC_SENT:
      if (target == MSG_FOLDER_SIM_SENT) c.SetStoragePosition(STORAGE_POSITION_USIM), simMove = true;
      else if (IsUser(target)) Place(c, STORAGE_POSITION_PC, t);
      break;
    case MSG_FOLDER_PC_INBOX:
      if (target == MSG_FOLDER_SIM_INBOX) c.SetStoragePosition(STORAGE_POSITION_USIM), simMove = true;
      else if (target == MSG_FOLDER_SPAM) Place(c, STORAGE_POSITION_PC, 3);
      else if (IsUser(target)) Place(c, STORAGE_POSITION_PC, t);
      break;
    // Spam sits at position 3, so leaving it for an inbox must set the position to 0 as well as
    // the storage.
    case MSG_FOLDER_SPAM:
      if (target == MSG_FOLDER_PC_INBOX) Place(c, STORAGE_POSITION_PC, 0);
      else if (target == MSG_FOLDER_SIM_INBOX) Place(c, STORAGE_POSITION_USIM, 0), simMove = true;
      else if (IsUser(target)) Place(c, STORAGE_POSITION_PC, t);
      break;
    // Drags out of the drafts, the search folder or the PC and SIM roots have no rule and change
    // nothing.
    default: break;
  }
  return c;
}

CMessageItem MoveCopy(UINT command, const CMessageItem& m, int userFolder) {
  CMessageItem c(m);
  const _MESSAGE_TYPE type = m.GetMessageType();
  // The unassigned folder needs its own case: its id 0 less 5 would give -5. The value is worked
  // out for every command but read only by the two user-folder moves.
  const int user = userFolder == MSG_FOLDER_UNASSIGNED ? 6 : userFolder - 5;
  switch (command) {
    case kMoveToPcInbox: Place(c, STORAGE_POSITION_PC, 0); break;
    case kMoveToPcSent: Place(c, STORAGE_POSITION_PC, 1); break;
    case kMoveToPc:
      c.SetStoragePosition(STORAGE_POSITION_PC);
      if (type == MESSAGE_TYPE_RECEIVED) c.SetMessageStoredPosition(MESSAGE_STORED_POSITION_INBOX);
      else if (type == MESSAGE_TYPE_SENT) c.SetMessageStoredPosition(MESSAGE_STORED_POSITION_SENT);
      else if (type == MESSAGE_TYPE_DRAFT) {
        c.SetMessageType(MESSAGE_TYPE_SENT);
        c.SetMessageStoredPosition(MESSAGE_STORED_POSITION_DRAFTS);
      }
      break;
    case kMoveToUserFolder: Place(c, STORAGE_POSITION_PC, user); break;
    // Unlike kMoveToUserFolder, this command sends a message of the draft type to the drafts and
    // not to the chosen folder.
    case kMoveToOtherUserFolder:
      c.SetStoragePosition(STORAGE_POSITION_PC);
      if (type == MESSAGE_TYPE_DRAFT) {
        c.SetMessageType(MESSAGE_TYPE_SENT);
        c.SetMessageStoredPosition(MESSAGE_STORED_POSITION_DRAFTS);
      } else {
        c.SetMessageStoredPosition((_MESSAGE_STORED_POSITION)user);
      }
      break;
    case kMoveToSimInbox: Place(c, STORAGE_POSITION_USIM, 0); break;
    case kMoveToSimSent: Place(c, STORAGE_POSITION_USIM, 1); break;
    // A draft is not put on the SIM: it becomes a PC draft at position 2. Any other type that is
    // not received goes to the SIM's sent folder.
    case kMoveToSim:
      if (type == MESSAGE_TYPE_RECEIVED) Place(c, STORAGE_POSITION_USIM, 0);
      else if (type == MESSAGE_TYPE_DRAFT) {
        c.SetMessageType(MESSAGE_TYPE_SENT);
        Place(c, STORAGE_POSITION_PC, 2);
      } else {
        Place(c, STORAGE_POSITION_USIM, 1);
      }
      break;
    default: break;
  }
  return c;
}

int SimSlotsOf(const CMessageItem& m) {
  const int parts = CGlobalFunction::CalPageCount(m.GetMainMessage());
  // A message with an empty text still takes up a slot, so the count does not fall below 1.
  return parts < 1 ? 1 : parts;
}

int SimSlotsOf(const MessageList& list) {
  int n = 0;
  for (POSITION pos = list.GetHeadPosition(); pos;) n += SimSlotsOf(list.GetNext(pos));
  return n;
}

bool HasSeveralReceivers(const CString& receivers) {
  CString r = receivers;
  // The length test guards the index, which would be -1 for an empty text. One trailing separator
  // is dropped: "12;" names one receiver, "12;34;" two.
  if (!r.IsEmpty() && r[r.GetLength() - 1] == u';') r = r.Left(r.GetLength() - 1);
  return r.Find(u';') >= 0;
}

CString FirstReceiver(const CString& receivers) {
  const int semi = receivers.Find(u';');
  return semi < 0 ? receivers : receivers.Left(semi);
}

FolderButtons ButtonsForFolder(int folderId) {
  switch (folderId) {
    case MSG_FOLDER_SIM_SENT:
    case MSG_FOLDER_PC_SENT: return {false, true, true, 184};
    case MSG_FOLDER_DRAFTS: return {false, true, true, 181};
    case MSG_FOLDER_SPAM: return {false, false, true, 184};
    case -1: return {false, false, false, 184};
    default: return {true, true, true, 184};
  }
}

SelectionButtons ButtonsForSelection(int count, int kind, bool connected) {
  if (count <= 0) return {false, false, false, 0};
  // Several messages can only be deleted, whatever their kind; the kind counts for exactly one.
  // Reply and forward also need the modem, while delete works without it.
  if (count > 1) return {false, false, true, 0};
  switch (kind) {
    case kReceived: return {connected, connected, true, 184};
    case kSent: return {false, connected, true, 184};
    case kDraft: return {false, connected, true, 181};
    case kSpam: return {false, false, true, 184};
    default: return {false, false, false, 184};
  }
}

int ForwardMode(int folderId, bool buttonSaysSend) {
  if (folderId == MSG_FOLDER_DRAFTS) return 5;
  // The PC root lists drafts among other messages, so the folder does not settle the mode; the
  // title now on the button does.
  if (folderId == MSG_FOLDER_PC_ROOT) return buttonSaysSend ? 5 : 4;
  return 4;
}

int OpenMode(const CMessageItem& m) {
  if (m.GetMessageType() != MESSAGE_TYPE_SENT) return 1;
  return At(m) == MESSAGE_STORED_POSITION_DRAFTS ? 5 : 2;
}

bool FolderNameTaken(const CString& name, const FolderList* folders) {
  if (!folders) return false;
  for (POSITION pos = folders->GetHeadPosition(); pos;) {
    const CMsgGroupItem& g = folders->GetNext(pos);
    if (name.CompareNoCase(g.GetGroupName()) == 0) return true;
  }
  return false;
}

CString DefaultFolderName(const CString& base, int groupIndex, const FolderList* folders) {
  // The loop has no limit of its own but ends because the folder list is finite. With base
  // "Folder", index 3 and an existing "folder3", the result is "Folder4".
  for (int i = groupIndex;; ++i) {
    CString name;
    name.Format(u"%s%d", (LPCTSTR)base, i);
    name.Trim();
    if (!FolderNameTaken(name, folders)) return name;
  }
}

void SpamNumbersOf(const MessageList& selection, CList<CString, CString&>& numbers, int& tooShort) {
  tooShort = 0;
  for (POSITION pos = selection.GetHeadPosition(); pos;) {
    CString first = FirstReceiver(selection.GetNext(pos).GetSendOrReceivedPhoneNumber());
    CString cleaned = first;
    cleaned.Remove(u'-');
    cleaned.Trim(u" ");
    // The length is taken from the cleaned form, but the number is kept as written: "12-34" counts
    // 4 and is added with its dash, "1-23" counts 3 and is too short. tooShort counts messages, so
    // a short number selected twice counts twice.
    if (cleaned.GetLength() <= 3) {
      ++tooShort;
      continue;
    }
    if (!numbers.Find(first)) numbers.AddTail(first);
  }
}

CString SpamConfirmation(const CList<CString, CString&>& numbers, int language, const CString& fmt503,
                         const CString& fmt502) {
  CString text;
  if (numbers.IsEmpty()) return text;
  const CString first = numbers.GetHead();
  if (numbers.GetCount() == 1) {
    text.Format(fmt503, (LPCTSTR)first);
    return text;
  }
  const int others = (int)numbers.GetCount() - 1;
  CString several;
  // These languages put the number before the count. The argument order must match the %s and %d
  // in that language's text 502, as Format cannot check it. With three numbers the count is 2, and
  // the finished phrase then fills the %s of text 503.
  if (language == LANGUAGE_ID_TURKISH || language == LANGUAGE_ID_HUNGARIAN ||
      language == LANGUAGE_ID_CHINESE_SIMPLIFIED || language == LANGUAGE_ID_CHINESE_TRADITIONAL ||
      language == LANGUAGE_ID_KOREAN)
    several.Format(fmt502, (LPCTSTR)first, others);
  else
    several.Format(fmt502, others, (LPCTSTR)first);
  text.Format(fmt503, (LPCTSTR)several);
  return text;
}

// out is cleared first, so it must not be the list being searched. The results are copies, which
// later changes to the stored messages do not reach.
void Search(const MessageList& all, const CString& keyword, MessageList& out) {
  out.RemoveAll();
  CString key = keyword;
  key.MakeLower();
  for (POSITION pos = all.GetHeadPosition(); pos;) {
    const CMessageItem& m = all.GetNext(pos);
    CString text = m.GetMainMessage();
    text.MakeLower();
    if (text.Find(key) >= 0 || CString(m.GetSendOrReceivedPhoneNumber()).Find(key) >= 0) {
      CMessageItem copy(m);
      out.AddTail(copy);
    }
  }
}

int CaptionWidth(int language, int caption, int textWidth) {
  switch (language) {
    case LANGUAGE_ID_CHINESE_SIMPLIFIED:
    case LANGUAGE_ID_CHINESE_TRADITIONAL: return 80;
    case LANGUAGE_ID_KOREAN: return caption == 0 ? 84 : 100;
    case LANGUAGE_ID_GREEK: return 100;
    // A caption keeps its own width up to a limit of 100: 72 stays 72 and 130 becomes 100. The
    // languages above use fixed widths and ignore textWidth.
    default: return textWidth < 100 ? textWidth : 100;
  }
}

}  // namespace smsdesk
