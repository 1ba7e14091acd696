// The rules of the SMS window that need no window: which messages a folder
// lists, the kind the list reports for a message, the time sort, the copies
// built by drags and by the move commands, the SIM slot count, the button
// states, user-folder names, spam registration and the keyword search.
#pragma once

#include <afxwin.h>

#include "FolderIds.h"
#include "MessageItem.h"
#include "MsgGroupItem.h"

namespace smsdesk {

typedef CList<CMessageItem, CMessageItem&> MessageList;
typedef CList<CMsgGroupItem, CMsgGroupItem&> FolderList;

// Whether folder folderId lists the stored message (the search folder lists
// its own copies and is not asked).
bool FolderListsMessage(int folderId, const CMessageItem& m);

// The kind the list pane reports with a selection (the frame's buttons read it).
enum Kind { kReceived = 0, kSent = 1, kDraft = 2, kSpam = 3, kReserved = 4, kTrash = 5, kNoMessage = 6 };
int KindOf(const CMessageItem* m);

// The unread rule of the new-message icon: an unread PC message in the
// inbox, the drafts, the reserved folder or a user folder.
bool HasUnread(const MessageList* all);

// Oldest first keeping the order of equal times; newest first is its exact
// reverse, so equal times swap places on every newest-first sort.
void SortByTime(MessageList& list, bool oldestFirst);

// The stored position a folder id stands for: user folder k (>= 13) is
// k - 5, the unassigned folder (0) 6; -1 for the others.
int StoredPositionOfFolder(int folderId);
// The folder a PC message's stored position belongs to (6: 0, >= 8: +5), -1 none.
int UserFolderOfStored(int stored);

// The changed copy a drag from folder source onto folder target makes;
// simMove is set when the copy goes onto the SIM.
CMessageItem DropCopy(int source, int target, const CMessageItem& m, bool& simMove);

// The move commands of the list's context menu.
enum MoveCommand : UINT {
  kMoveToPcInbox = 32791,
  kMoveToUserFolder = 32792,
  kMoveToPcSent = 32795,
  kMoveToSimInbox = 32796,
  kMoveToOtherUserFolder = 32802,
  kMoveToSimSent = 32798,
  kMoveToSim = 32800,
  kMoveToPc = 32801,
};
// The changed copy of a move command; userFolder is the chosen folder id
// for the two user-folder moves.
CMessageItem MoveCopy(UINT command, const CMessageItem& m, int userFolder);

// SIM slots a message takes: the parts its text is sent in (a UCS2 text
// needs more parts than a GSM one of the same length).
int SimSlotsOf(const CMessageItem& m);
int SimSlotsOf(const MessageList& list);
// Whether a receivers text names more than one number (one trailing ';' aside).
bool HasSeveralReceivers(const CString& receivers);
// The first receiver: the text up to the first ';'.
CString FirstReceiver(const CString& receivers);

// The frame's bottom buttons.
struct FolderButtons {
  bool reply, forward, remove;  // shown
  UINT forwardTitle;            // 184 forward, 181 send
};
FolderButtons ButtonsForFolder(int folderId);
struct SelectionButtons {
  bool reply, forward, remove;  // enabled
  UINT forwardTitle;            // 0: left as it is
};
SelectionButtons ButtonsForSelection(int count, int kind, bool modemConnected);
// The compose dialog's mode for the forward button (181 on the button: send).
int ForwardMode(int folderId, bool buttonSaysSend);
// The compose dialog's mode for opening a message.
int OpenMode(const CMessageItem& m);

// User folders: the default name of a new folder ("%s%d" of base and
// index, raised while a folder of that name exists, letter case aside) and
// whether a name is taken by any folder (the edited one included).
CString DefaultFolderName(const CString& base, int groupIndex, const FolderList* folders);
bool FolderNameTaken(const CString& name, const FolderList* folders);

// Spam registration of the selection: the first receiver of each message
// whose cleaned form ("-" removed, blanks trimmed) is longer than 3, once
// each; tooShort counts the others.
void SpamNumbersOf(const MessageList& selection, CList<CString, CString&>& numbers, int& tooShort);
// The confirmation after registering: text 503 with the number, or with
// text 502 of the count and the first number (order by language).
CString SpamConfirmation(const CList<CString, CString&>& numbers, int language, const CString& fmt503,
                         const CString& fmt502);

// The search: lower-cased text containing the lower-cased keyword, or the
// raw receivers text containing it, in the list's order.
void Search(const MessageList& all, const CString& keyword, MessageList& out);

// The tool bar's caption widths by language; textWidth is the caption's own.
int CaptionWidth(int language, int caption, int textWidth);

}  // namespace smsdesk
