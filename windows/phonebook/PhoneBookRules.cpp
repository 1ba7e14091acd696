/*
 * Free functions that work out where a contact or group belongs and check or build values for the
 * window; they keep no state and read only their arguments. A folder id and the pair of storage
 * and group index are two forms of one place: FolderOfContact turns the pair into an id,
 * PlaceNewContact goes back, and FolderListsContact compares them. All three use the same roots,
 * so a change of numbering must reach them together with IsSimFolder.
 */
#include "PhoneBookRules.h"

namespace contactrix {

bool IsSimFolder(int folderId) {
  return (folderId >= PB_GROUP_SIM_ROOT && folderId < PB_GROUP_PC_ROOT) || folderId == PB_GROUP_SIM_UNASSIGNED;
}

// The no-group marks are folder ids themselves and pass unchanged. Other indexes are moved up by
// the storage's root: PC group 2 becomes 10002, SIM group 2 becomes 3.
int FolderOfContact(_STORAGE_POSITION storage, int groupIndex) {
  if (storage == STORAGE_POSITION_USIM)
    return groupIndex == PB_GROUP_SIM_UNASSIGNED ? PB_GROUP_SIM_UNASSIGNED : groupIndex + PB_GROUP_SIM_ROOT;
  return groupIndex == PB_GROUP_PC_UNASSIGNED ? PB_GROUP_PC_UNASSIGNED : groupIndex + PB_GROUP_PC_ROOT;
}

int FolderOfContact(const CPhoneBookItem& contact) {
  return FolderOfContact(contact.GetStoragePosition(), contact.GetGroupIndex());
}

Placement PlaceNewContact(int folderId) {
  if (IsSimFolder(folderId))
    return {STORAGE_POSITION_USIM,
            folderId == PB_GROUP_SIM_UNASSIGNED ? PB_GROUP_SIM_UNASSIGNED : folderId - PB_GROUP_SIM_ROOT};
  if (folderId >= PB_GROUP_PC_ROOT) return {STORAGE_POSITION_PC, folderId - PB_GROUP_PC_ROOT};
  // Ids of neither storage's range fall back to the PC without a group.
  return {STORAGE_POSITION_PC, PB_GROUP_PC_UNASSIGNED};
}

bool FolderListsContact(int folderId, const CPhoneBookItem& c) {
  const bool sim = c.GetStoragePosition() == STORAGE_POSITION_USIM;
  const int g = c.GetGroupIndex();
  switch (folderId) {
    case PB_GROUP_ALL: return true;
    case PB_GROUP_SIM_ROOT: return sim;
    case PB_GROUP_PC_ROOT: return !sim;
    // The unassigned folders belong to one storage each: a PC contact
    // carrying the SIM's "no group" mark is not a SIM contact.
    case PB_GROUP_SIM_UNASSIGNED: return sim && g == PB_GROUP_SIM_UNASSIGNED;
    case PB_GROUP_PC_UNASSIGNED: return !sim && g == PB_GROUP_PC_UNASSIGNED;
    case PB_GROUP_SEARCH: return false;
    default: break;
  }
  // The switch has taken the roots, so the strict comparisons leave real groups: folder 3 lists
  // SIM contacts with index 2.
  if (folderId > PB_GROUP_SIM_ROOT && folderId < PB_GROUP_PC_ROOT) return sim && g == folderId - PB_GROUP_SIM_ROOT;
  if (folderId > PB_GROUP_PC_ROOT) return !sim && g == folderId - PB_GROUP_PC_ROOT;
  return true;
}

bool IsSelectableFolder(int folderId, int simGroupCapacity) {
  if (folderId == PB_GROUP_PC_UNASSIGNED || folderId >= PB_GROUP_PC_ROOT) return true;
  // SIM group n has id n + 1: a capacity of 10 lets ids up to 11 pass.
  return folderId <= simGroupCapacity + 1;
}

bool IsGroupNameTaken(const CString& name, _STORAGE_POSITION storage, const GroupList* groups,
                      const CString& noGroupName) {
  if (!noGroupName.IsEmpty() && name.CompareNoCase(noGroupName) == 0) return true;
  if (!groups) return false;
  for (POSITION pos = groups->GetHeadPosition(); pos;) {
    const CPBGroupItem& g = groups->GetNext(pos);
    if (g.GetGroupStoragePosition() == storage && name.CompareNoCase(g.GetGroupName()) == 0) return true;
  }
  return false;
}

CString MakeGroupName(const CString& base, int groupNumber, _STORAGE_POSITION storage, const GroupList* groups) {
  // Trimming comes before the check, so the name tested is the name returned. With "Group02"
  // taken, number 2 and base "Group" give "Group03".
  for (int n = groupNumber;; ++n) {
    CString name;
    name.Format(u"%s%02d", (LPCTSTR)base, n);
    name.Trim();
    if (!IsGroupNameTaken(name, storage, groups, CString())) return name;
  }
}

namespace {
bool InLower(LPCTSTR text, const CString& keyword) {
  CString s(text);
  s.MakeLower();
  return s.Find(keyword) >= 0;
}
bool In(LPCTSTR text, const CString& keyword) { return CString(text).Find(keyword) >= 0; }
}  // namespace

bool MatchesKeyword(const CPhoneBookItem& c, const CString& k) {
  return InLower(c.GetName(), k) || In(c.GetCellPhoneNumber(), k) || In(c.GetOfficeNumber(), k) ||
         In(c.GetHomeNumber(), k) || In(c.GetETCNumber(), k) || In(c.GetFaxNumber(), k) || InLower(c.GetEmail(), k);
}

int ToolBarSlotWidth(int language, int slot, int textWidth) {
  static const int kKorean[6] = {96, 100, 48, 94, 94, 84};
  static const int kGreek[6] = {100, 100, 100, 67, 75, 100};
  // The check guards the table indexes; other slots use the caption's width, up to 100.
  if (slot >= 0 && slot < 6) {
    if (language == LANGUAGE_ID_KOREAN) return kKorean[slot];
    if (language == LANGUAGE_ID_GREEK) return kGreek[slot];
    if (language == LANGUAGE_ID_CHINESE_SIMPLIFIED || language == LANGUAGE_ID_CHINESE_TRADITIONAL) return 80;
  }
  return textWidth > 100 ? 100 : textWidth;
}

CSize FitPhoto(int w, int h) {
  if (w <= 0 || h <= 0) return CSize(0, 0);
  if (w <= 164 && h <= 110) return CSize(w, h);
  // Tall images are bound by height: 200 by 150 would need 123 rows at full width, so it becomes
  // 146 by 110.
  if (h * 164 / w > 110) return CSize(w * 110 / h, 110);
  return CSize(164, h * 164 / w);
}

bool IsSafePhotoName(const CString& name) {
  if (name.IsEmpty() || name == u"." || name.Find(u"..") >= 0) return false;
  return name.FindOneOf(u"/\\:") < 0;
}

int DaysOfMonthEntry(int m) {
  switch (m) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    // The entry carries no year, so February keeps its leap day.
    case 2: return 29;
    default: return 30;
  }
}

bool HasNoNumber(const CPhoneBookItem& c) {
  return !*c.GetCellPhoneNumber() && !*c.GetOfficeNumber() && !*c.GetHomeNumber() && !*c.GetETCNumber() &&
         !*c.GetFaxNumber();
}

}  // namespace contactrix
