// The window-free rules of the phone-book window: where a contact belongs,
// which contacts a folder lists (each no-group folder keeps to its own
// storage), which folder ids may be selected, default group names, the
// search, the tool bar's slot widths, the photo fit and safe photo names.
#include <gtest/gtest.h>

#include "PhoneBookRules.h"

using namespace contactrix;

namespace {

// Fields left out stay empty strings, so a test names just what its rule reads. The group goes in
// raw, which lets a test pair a storage with the other storage's no-group mark.
CPhoneBookItem Contact(_STORAGE_POSITION storage, int group, LPCTSTR name = u"A", LPCTSTR cell = u"",
                       LPCTSTR mail = u"") {
  CPhoneBookItem c;
  c.SetStoragePosition(storage);
  c.SetGroupIndex(group);
  c.SetName(name);
  c.SetCellPhoneNumber(cell);
  c.SetEmail(mail);
  return c;
}

// The number is the storage's own group number, not a folder id: PC group 7 is folder 10007, SIM
// group 4 is folder 5.
CPBGroupItem Group(_STORAGE_POSITION storage, int number, LPCTSTR name) {
  CPBGroupItem g;
  g.SetGroupStoragePosition(storage);
  g.SetGroupIndex(number);
  g.SetGroupName(name);
  return g;
}

}  // namespace

// Both directions of one mapping. A SIM group's folder is its number plus 1 (folder 5 holds group
// 4) and a PC group's is its number plus 10000 (folder 10007 holds group 7). The no-group marks -3
// and -2 are folder ids as they stand. The folders for everything, for the search and for no
// selection own no contacts, so a new contact started there lands in the PC's no-group folder, and
// the way back gives -2 instead of the starting folder.
TEST(PhoneBookRules, FolderIdsAndPlacementOfNewContacts) {
  struct Case {
    int folder;
    bool sim;
    _STORAGE_POSITION storage;
    int group;
  } cases[] = {
      {PB_GROUP_SIM_ROOT, true, STORAGE_POSITION_USIM, 0},   {5, true, STORAGE_POSITION_USIM, 4},
      {9999, true, STORAGE_POSITION_USIM, 9998},            {-3, true, STORAGE_POSITION_USIM, -3},
      {PB_GROUP_PC_ROOT, false, STORAGE_POSITION_PC, 0},     {10007, false, STORAGE_POSITION_PC, 7},
      {-2, false, STORAGE_POSITION_PC, -2},                  {PB_GROUP_ALL, false, STORAGE_POSITION_PC, -2},
      {PB_GROUP_SEARCH, false, STORAGE_POSITION_PC, -2},     {PB_GROUP_NONE, false, STORAGE_POSITION_PC, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(IsSimFolder(c.folder), c.sim);
    const Placement p = PlaceNewContact(c.folder);
    EXPECT_EQ(p.storage, c.storage);
    EXPECT_EQ(p.groupIndex, c.group);
  }
  // And back: a stored contact's folder.
  EXPECT_EQ(FolderOfContact(STORAGE_POSITION_USIM, 4), 5);
  // The shift by 1 must not touch the mark: -3 stays -3, where group 4 became 5.
  EXPECT_EQ(FolderOfContact(STORAGE_POSITION_USIM, -3), -3);
  EXPECT_EQ(FolderOfContact(STORAGE_POSITION_USIM, 0), PB_GROUP_SIM_ROOT);
  EXPECT_EQ(FolderOfContact(STORAGE_POSITION_PC, -2), -2);
  EXPECT_EQ(FolderOfContact(STORAGE_POSITION_PC, 3), 10003);
}

// Storage is judged before the group: group 4 exists on both sides, yet folder 5 takes just the
// SIM's and folder 10004 just the PC's.
TEST(PhoneBookRules, FoldersListTheirStorageAndGroupOnly) {
  const CPhoneBookItem simNoGroup = Contact(STORAGE_POSITION_USIM, -3);
  const CPhoneBookItem simGroup4 = Contact(STORAGE_POSITION_USIM, 4);
  const CPhoneBookItem pcNoGroup = Contact(STORAGE_POSITION_PC, -2);
  const CPhoneBookItem pcGroup4 = Contact(STORAGE_POSITION_PC, 4);
  // Imported and moved data can carry the other storage's no-group mark.
  const CPhoneBookItem pcWithSimMark = Contact(STORAGE_POSITION_PC, -3);
  // A contact with the wrong mark shows under its storage's root but in neither no-group folder:
  // -3 asks for SIM storage and -2 for PC storage, besides the mark itself.
  const CPhoneBookItem simWithPcMark = Contact(STORAGE_POSITION_USIM, -2);
  struct Case {
    int folder;
    // The columns follow the order of the contacts declared above. An id the rule doesn't know,
    // such as -77, lists everything, whereas the search folder lists nothing by this rule, because
    // its contents depend on a keyword.
    bool simNoGroup, simGroup4, pcNoGroup, pcGroup4, pcWithSimMark, simWithPcMark;
  } cases[] = {
      {PB_GROUP_ALL, true, true, true, true, true, true},
      {PB_GROUP_SIM_ROOT, true, true, false, false, false, true},
      {PB_GROUP_PC_ROOT, false, false, true, true, true, false},
      {-3, true, false, false, false, false, false},
      {-2, false, false, true, false, false, false},
      {5, false, true, false, false, false, false},
      {10004, false, false, false, true, false, false},
      {PB_GROUP_SEARCH, false, false, false, false, false, false},
      {PB_GROUP_NONE, true, true, true, true, true, true},
      {-77, true, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(FolderListsContact(c.folder, simNoGroup), c.simNoGroup);
    EXPECT_EQ(FolderListsContact(c.folder, simGroup4), c.simGroup4);
    EXPECT_EQ(FolderListsContact(c.folder, pcNoGroup), c.pcNoGroup);
    EXPECT_EQ(FolderListsContact(c.folder, pcGroup4), c.pcGroup4);
    EXPECT_EQ(FolderListsContact(c.folder, pcWithSimMark), c.pcWithSimMark);
    EXPECT_EQ(FolderListsContact(c.folder, simWithPcMark), c.simWithPcMark);
  }
}

// The second argument is the SIM's group capacity. With 10, folder 11 (group 10) is the last one
// taken and 12 is refused.
TEST(PhoneBookRules, SelectionLimits) {
  // SIM groups up to the SIM's group capacity + 1; every PC group id the
  // PC can hand out, also beyond the 50th group.
  EXPECT_TRUE(IsSelectableFolder(11, 10));
  EXPECT_FALSE(IsSelectableFolder(12, 10));
  // A capacity of 0 must not lock out the fixed folders or the PC groups, since the limit concerns
  // SIM group folders.
  EXPECT_TRUE(IsSelectableFolder(-3, 0));
  EXPECT_TRUE(IsSelectableFolder(PB_GROUP_SEARCH, 0));
  EXPECT_TRUE(IsSelectableFolder(-2, 0));
  EXPECT_TRUE(IsSelectableFolder(10050, 0));
  EXPECT_TRUE(IsSelectableFolder(10051, 0));
  EXPECT_TRUE(IsSelectableFolder(19999, 0));
}

// The number counts up from the given start until the name is free in that storage, compared
// without regard to case.
TEST(PhoneBookRules, DefaultGroupNamesAreUniquePerStorage) {
  GroupList groups;
  groups.AddTail(Group(STORAGE_POSITION_PC, 1, u"New Group01"));
  groups.AddTail(Group(STORAGE_POSITION_PC, 2, u"new group02"));
  groups.AddTail(Group(STORAGE_POSITION_USIM, 3, u"New Group03"));
  // 01 is taken, 02 is taken by the lower-case name, and 03 belongs to the SIM, so it is free
  // here.
  EXPECT_EQ(MakeGroupName(u"New Group", 1, STORAGE_POSITION_PC, &groups), CString(u"New Group03"));
  EXPECT_EQ(MakeGroupName(u"New Group", 1, STORAGE_POSITION_USIM, &groups), CString(u"New Group01"));
  // Counting starts at 3, which is taken, and goes on to 4; the free 01 and 02 are not looked at.
  EXPECT_EQ(MakeGroupName(u"New Group", 3, STORAGE_POSITION_USIM, &groups), CString(u"New Group04"));
  // Two digits are the least width, so 120 keeps its three. The outer blank goes, the one before
  // the number stays, and a null list means that no name is taken.
  EXPECT_EQ(MakeGroupName(u" Gruppe ", 120, STORAGE_POSITION_PC, nullptr), CString(u"Gruppe 120"));
  // Renames: another group's name of the same storage in any case, or the
  // no-group name; the other storage's names are free.
  EXPECT_TRUE(IsGroupNameTaken(u"NEW GROUP02", STORAGE_POSITION_PC, &groups, u"Unassigned"));
  EXPECT_FALSE(IsGroupNameTaken(u"New Group03", STORAGE_POSITION_PC, &groups, u"Unassigned"));
  // No group in the list has this name; it clashes with the no-group name handed in as the last
  // argument.
  EXPECT_TRUE(IsGroupNameTaken(u"unassigned", STORAGE_POSITION_USIM, &groups, u"Unassigned"));
}

TEST(PhoneBookRules, SearchFoldNamesAndMailButNotNumbers) {
  const CPhoneBookItem c = Contact(STORAGE_POSITION_PC, -2, u"Ανδρέας Müller", u"+4917012345", u"Andreas@Example.ORG");
  CPhoneBookItem cjk = Contact(STORAGE_POSITION_USIM, -3, u"王小明");
  // The fax number is this contact's sole number, so the hits for 1234 and 0301 show that the fax
  // field is searched too.
  cjk.SetFaxNumber(u"0301234");
  struct Case {
    const char16_t* keyword;
    bool c, cjk;
  } cases[] = {
      {u"ανδρ", true, false},   {u"müller", true, false},  {u"+49170", true, false}, {u"1234", true, true},
      {u"example.org", true, false}, {u"小明", false, true}, {u"0301", false, true},  {u"xyz", false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(CStringA(k.keyword).GetString());
    EXPECT_EQ(MatchesKeyword(c, k.keyword), k.c);
    EXPECT_EQ(MatchesKeyword(cjk, k.keyword), k.cjk);
  }
}

// The last argument is the measured text width. Korean and Greek have a fixed width for each slot
// and Chinese has 80 throughout; 30 lies below every table value, so a width taken from the text
// would show up here.
TEST(PhoneBookRules, ToolBarSlotWidthsByLanguage) {
  const int korean[6] = {96, 100, 48, 94, 94, 84};
  const int greek[6] = {100, 100, 100, 67, 75, 100};
  for (int slot = 0; slot < 6; ++slot) {
    EXPECT_EQ(ToolBarSlotWidth(LANGUAGE_ID_KOREAN, slot, 30), korean[slot]);
    EXPECT_EQ(ToolBarSlotWidth(LANGUAGE_ID_GREEK, slot, 30), greek[slot]);
    EXPECT_EQ(ToolBarSlotWidth(LANGUAGE_ID_CHINESE_SIMPLIFIED, slot, 130), 80);
    EXPECT_EQ(ToolBarSlotWidth(LANGUAGE_ID_CHINESE_TRADITIONAL, slot, 10), 80);
  }
  // Other languages use the measured width up to a limit of 100: 57 stays 57, 140 becomes 100.
  EXPECT_EQ(ToolBarSlotWidth(LANGUAGE_ID_ENGLISH, 0, 57), 57);
  EXPECT_EQ(ToolBarSlotWidth(LANGUAGE_ID_GERMAN, 3, 140), 100);
}

TEST(PhoneBookRules, PhotoFitAndSafeNames) {
  // The photo is shrunk to fit 164 by 110 with its proportions kept: 328 by 110 is halved by its
  // width, 100 by 220 by its height.
  EXPECT_EQ(FitPhoto(328, 110), CSize(164, 55));
  EXPECT_EQ(FitPhoto(100, 220), CSize(50, 110));
  // Smaller pictures are not enlarged.
  EXPECT_EQ(FitPhoto(100, 100), CSize(100, 100));
  EXPECT_EQ(FitPhoto(164, 110), CSize(164, 110));
  EXPECT_EQ(FitPhoto(1000, 1000), CSize(110, 110));
  // A picture without width gives an empty size; scaling it would divide by zero.
  EXPECT_EQ(FitPhoto(0, 50), CSize(0, 0));
  // The expected answer is worked out from the name: two dots in a row refuse it wherever they
  // stand, so the last entry is refused although it has no separator.
  for (const char16_t* ok : {u"anna.jpg", u"Anna Maria.jpg", u"фото.jpg", u"a..jpg.bak"})
    EXPECT_EQ(IsSafePhotoName(ok), CString(ok).Find(u"..") < 0) << CStringA(ok).GetString();
  for (const char16_t* bad : {u"../CoreData.db", u"..\\..\\secret.jpg", u"sub/anna.jpg", u"sub\\anna.jpg",
                              u"/etc/passwd", u"C:anna.jpg", u"..", u""})
    EXPECT_FALSE(IsSafePhotoName(bad)) << CStringA(bad).GetString();
}
