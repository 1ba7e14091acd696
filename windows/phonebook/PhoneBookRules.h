// The rules of the phone-book window that need no window: folder ids and
// where a contact belongs, which contacts a folder lists, default group
// names, which folder ids may be selected, the search, the tool bar's slot
// widths, the photo fit and the photo names that may be opened.
#pragma once

#include <afxwin.h>

#include "FolderIds.h"
#include "LanguageID.h"
#include "PBGroupItem.h"
#include "PhoneBookItem.h"

namespace contactrix {

typedef CList<CPhoneBookItem, CPhoneBookItem&> ContactList;
typedef CList<CPBGroupItem, CPBGroupItem&> GroupList;

// 1 to 9999 and -3 are the SIM's folders; every other id is the PC's.
bool IsSimFolder(int folderId);
// The folder of a contact: its storage and group index.
int FolderOfContact(_STORAGE_POSITION storage, int groupIndex);
int FolderOfContact(const CPhoneBookItem& contact);
// Where a new contact started in a folder goes.
struct Placement {
  _STORAGE_POSITION storage;
  int groupIndex;
};
Placement PlaceNewContact(int folderId);
// Whether folder folderId lists the contact (the search folder lists its
// own copies and no stored contact). Unknown ids list every contact.
bool FolderListsContact(int folderId, const CPhoneBookItem& contact);
// Whether a selection report for the folder id may be taken: a SIM group
// up to the SIM's group capacity + 1; every PC group, as the PC keeps as
// many groups as it is given.
bool IsSelectableFolder(int folderId, int simGroupCapacity);
// The first "<base>NN" (NN the group number upwards, two digits at least)
// that no group of the storage carries, letter case aside.
CString MakeGroupName(const CString& base, int groupNumber, _STORAGE_POSITION storage, const GroupList* groups);
// Whether a name is taken on the storage (another group's name, or the
// no-group folder's name), letter case aside.
bool IsGroupNameTaken(const CString& name, _STORAGE_POSITION storage, const GroupList* groups,
                      const CString& noGroupName);
// The search: the keyword (already lower case) in the lower-cased name or
// e-mail, or in any number as stored.
bool MatchesKeyword(const CPhoneBookItem& contact, const CString& lowerKeyword);
// The width of tool bar slot 0 to 5 for a language and the caption's width.
int ToolBarSlotWidth(int language, int slot, int textWidth);
// The size an image takes inside the photo frame (164 by 110 at most).
CSize FitPhoto(int width, int height);
// A photo name that names a file in the photo folder itself: not empty,
// no path separator, no "..", no drive colon.
bool IsSafePhotoName(const CString& name);
// The days of a month entry (0 blank, 1 to 12).
int DaysOfMonthEntry(int monthEntry);
// Whether every number of the contact is empty.
bool HasNoNumber(const CPhoneBookItem& contact);

}  // namespace contactrix
