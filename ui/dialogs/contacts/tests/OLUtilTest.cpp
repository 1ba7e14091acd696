// The synchronisation engine's text cleaning and its state file "data.ini".
#include "OLUtil.h"

#include <tav/path.h>
#include <tav/user.h>

#include "DialogFixture.h"
#include "GlobalFunction.h"
#include "PhoneBookItem.h"
#include "TestRoot.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

namespace {

using dlgtest::DialogTest;
using outlook::Text;

class OLUtilTest : public DialogTest {};

// Builds texts of a known length, so that the tests can hit the limits to the character.
CString Repeat(const char16_t* piece, int times) {
  CString s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

// GetUserNameW and GetGroupName treat a Text and a CString differently, so the type passed decides
// which rules are tested.
Text T(const CString& s) { return Text(s.str()); }

TEST_F(OLUtilTest, NumbersKeepDialableCharactersInOrderAndEveryDigitThatFits) {
  // removeHyphen affects hyphens only: spaces, brackets, commas, line breaks and other letters go
  // either way, while plus, star, hash, P and T stay.
  struct Case {
    const char16_t* in;
    bool removeHyphen;
    const char16_t* out;
  } cases[] = {
      {u"+49 (30) 123-456", true, u"+4930123456"},
      {u"*31#,\r\n5P2T9", true, u"*31#5P2T9"},
      {u"030-12 34", false, u"030-1234"},
      {u"", true, u""},
      {u"(-) x", true, u""},
  };
  for (const Case& c : cases) EXPECT_EQ(CString(c.out), COLUtil::GetNumber(Text(c.in), c.removeHyphen)) << (const char*)tav::NativePath(c.in).c_str();

  // 40 characters of which 30 are digits: filtering comes before the cut, so
  // no digit is lost; 40 digits are cut to 32.
  CString formatted = Repeat(u"12-34 ", 6) + u"123-4";  // 24 + 4 digits
  // Cutting to 32 characters before filtering would leave 22 digits, five groups of four and a 12.
  // All 28 come out because the hyphens and spaces are removed first.
  EXPECT_EQ(CString(Repeat(u"1234", 6) + u"1234"), COLUtil::GetNumber(T(formatted), true));
  EXPECT_EQ(Repeat(u"1234567890", 4).Left(32), COLUtil::GetNumber(T(Repeat(u"1234567890", 4)), true));
}

TEST_F(OLUtilTest, RemoveHyphenFiltersInPlace) {
  // An array and not a pointer to a literal, since the text is changed in the caller's own buffer.
  // The return value is that same buffer.
  TCHAR buf[] = u"a+1-2 (3)*#PTx";
  EXPECT_EQ(buf, COLUtil::RemoveHyphen(buf));
  EXPECT_EQ(CString(u"+123*#PT"), CString(buf));
  EXPECT_EQ(nullptr, COLUtil::RemoveHyphen(nullptr));
}

TEST_F(OLUtilTest, CheckNumberAcceptsOnlyDigitsPAndT) {
  EXPECT_EQ(1, COLUtil::CheckNumber(u"0123P4T"));
  EXPECT_EQ(0, COLUtil::CheckNumber(u""));
  // Stricter than the filter in GetNumber: a leading plus, which GetNumber keeps, already makes
  // the number unacceptable here. An empty text is refused too.
  EXPECT_EQ(0, COLUtil::CheckNumber(u"+123"));
  EXPECT_EQ(0, COLUtil::CheckNumber(u"12 3"));
}

TEST_F(OLUtilTest, NamesAndGroups) {
  // Only the comma goes and the space behind it stays, so the two parts of the name remain apart.
  EXPECT_EQ(CString(u"Papadopoulos Eleni"), COLUtil::GetUserNameW(Text(u"Papadopoulos, Eleni")));
  EXPECT_EQ(CString(u"ABCDEFGHIJKLMNOPQR"), COLUtil::GetUserNameW(Text(u"ABCDEFGHIJKLMNOPQRSTUVWXY")));
  EXPECT_EQ(CString(u"Γιώργος Παπαδόπουλ"), COLUtil::GetUserNameW(Text(u"Γιώργος Παπαδόπουλος")));
  // A character outside the basic plane is not split by the cut.
  CString wide = Repeat(u"a", 17) + u"\U0002000B" + u"b";
  // The wide character takes units 18 and 19. A cut at 18 would keep one half of it, so the name
  // ends after 17.
  EXPECT_EQ(Repeat(u"a", 17), COLUtil::GetUserNameW(T(wide)));
  // The overload for CString removes the space along with the comma, unlike the one for Text
  // above. The two are not interchangeable.
  EXPECT_EQ(CString(u"SmithJohn"), COLUtil::GetUserNameW(CString(u"Smith, John")));

  CString unassigned = Str(219);
  // If the text were missing, the comparisons with it below would also pass for a function that
  // returns nothing.
  ASSERT_FALSE(unassigned.IsEmpty());
  // From a Text only the part before the first comma counts, without its spaces.
  EXPECT_EQ(CString(u"Family"), COLUtil::GetGroupName(Text(u" Fam ily,Work")));
  // The first part is blank and the name behind the comma is not used in its place, so the group
  // counts as unassigned.
  EXPECT_EQ(unassigned, COLUtil::GetGroupName(Text(u" ,Work")));
  EXPECT_EQ(CString(u"ABCDEFGHIJKLMNOPQR"), COLUtil::GetGroupName(Text(u"ABCDEFGHIJKLMNOPQRSTU")));
  // The overload for CString joins all the parts instead of taking the first; only separators are
  // dropped.
  EXPECT_EQ(CString(u"WorkFriends"), COLUtil::GetGroupName(CString(u"Work, Friends")));
  EXPECT_EQ(unassigned, COLUtil::GetGroupName(CString(u" , ")));
}

TEST_F(OLUtilTest, EMailOfBadFormatIsDroppedAndCounted) {
  // The counter is static and carries over from earlier calls, so it has to be cleared before
  // rejections are counted.
  COLUtil::ResetRejectedEMailCount();
  // 60 + 6 = 66 characters, the longest address that is still accepted. One more letter in front
  // makes 67, and the address is dropped whole, not cut.
  CString at66 = Repeat(u"a", 60) + u"@b.org";
  ASSERT_EQ(66, at66.GetLength());
  EXPECT_EQ(at66, COLUtil::GetEMail(T(at66)));
  EXPECT_EQ(CString(u"x@y.z"), COLUtil::GetEMail(Text(u" x@y.z\r\n")));
  // A contact without an address is normal and must not count as a rejection, which is why the
  // counter is still 0 after this.
  EXPECT_EQ(CString(), COLUtil::GetEMail(Text(u"")));
  EXPECT_EQ(0, COLUtil::GetRejectedEMailCount());
  EXPECT_EQ(CString(), COLUtil::GetEMail(T(u"a" + at66)));
  EXPECT_EQ(CString(), COLUtil::GetEMail(Text(u"no-at-sign.org")));
  EXPECT_EQ(2, COLUtil::GetRejectedEMailCount());
}

TEST_F(OLUtilTest, MemoIsCutByCharacters) {
  // Carriage return and line feed become one space each, hence the two spaces in the result. A
  // comma becomes a space as well.
  EXPECT_EQ(CString(u"line one  line two a b"), COLUtil::GetMemo(Text(u"line one\r\nline two a,b")));
  EXPECT_EQ(100, COLUtil::GetMemo(T(Repeat(u"x", 150))).GetLength());
  // Greek and CJK characters have a high lower byte but are one unit each:
  // all 100 arrive.
  EXPECT_EQ(Repeat(u"λ", 100), COLUtil::GetMemo(T(Repeat(u"λ", 150))));
  EXPECT_EQ(Repeat(u"中", 100), COLUtil::GetMemo(T(Repeat(u"中", 150))));
  // A pair of units that would be split at 100 is left out whole.
  CString pairAtEnd = Repeat(u"x", 99) + u"\U0001F600" + u"tail";
  // The pair would take units 100 and 101, so the memo ends at 99 and not with half a character.
  EXPECT_EQ(Repeat(u"x", 99), COLUtil::GetMemo(T(pairAtEnd)));
}

TEST_F(OLUtilTest, BirthdayGivesMonthAndDay) {
  // Day 0 is 30 December 1899, so 2.0 falls on 1 January 1900.
  EXPECT_EQ(CString(u"1/1"), COLUtil::GetBirthday(2.0));       // 1 January 1900
  // The fraction is the time of day, .75 being 18:00, and must not push the date on to the next
  // day.
  EXPECT_EQ(CString(u"2/29"), COLUtil::GetBirthday(45351.75));  // 29 February 2024, evening
  // Before day 0 the whole part counts backwards while the fraction still runs forwards through
  // the day. Rounding -1.5 down to -2 would give the 28th.
  EXPECT_EQ(CString(u"12/29"), COLUtil::GetBirthday(-1.5));     // 29 December 1899, noon
  // A value that is no date, or lies far outside the range of dates, gives -1/-1 and not an
  // arbitrary day.
  EXPECT_EQ(CString(u"-1/-1"), COLUtil::GetBirthday(std::nan("")));
  EXPECT_EQ(CString(u"-1/-1"), COLUtil::GetBirthday(1e9));
}

// ---- the state file ----

class StateFileTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // Each test starts with an empty folder, so a state file left by another test cannot be read
    // by mistake.
    dir = tavtest::FreshDir("statefile");
    // The same file is named twice: path in the form the code under test expects, native for the
    // standard streams and system calls of the test.
    path = CString(tav::SystemPath(dir + "/data.ini").c_str());
    native = dir + "/data.ini";
  }
  // Reads in binary mode, because the tests compare the mark, line ends and zero bytes exactly.
  std::string Bytes() const {
    std::ifstream f(native, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  // Writes the low byte first by arithmetic, so the expected bytes do not depend on the byte order
  // of the machine.
  static std::string Utf16Le(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) {
      out.push_back((char)(c & 0xFF));
      out.push_back((char)(c >> 8));
    }
    return out;
  }
  std::string dir, native;
  CString path;
};

TEST_F(StateFileTest, CreatedFileHoldsMarkAndSectionLineOnly) {
  ASSERT_TRUE(COLUtil::CreateINIFileUTF16_LE(path));
  std::u16string first = u"[CONFIG]";
  // A zero unit follows the section line in the file, so the expected text needs one too. It is
  // appended separately, since a literal would end there.
  first.push_back(0);
  EXPECT_EQ("\xFF\xFE" + Utf16Le(first), Bytes());
  // An existing file is left as it is.
  ASSERT_TRUE(COLUtil::WriteProfileString(path, u"CONFIG", u"OL_CNT", u"0"));
  // Taken after a key has been written, so that a second creation that started the file afresh
  // would be noticed.
  std::string before = Bytes();
  ASSERT_TRUE(COLUtil::CreateINIFileUTF16_LE(path));
  EXPECT_EQ(before, Bytes());
  EXPECT_TRUE(COLUtil::ReadSyncFolders(path).empty());
}

TEST_F(StateFileTest, FolderListRoundTripsWithLongAndNonLatinPaths) {
  CString longPath = u"On This Computer=>" + Repeat(u"Κατάλογος επαφών ", 8) + u"end";
  // Guards the test itself: the path must be long enough to show that no short buffer cuts it.
  ASSERT_GE(longPath.GetLength(), 100);
  std::vector<CString> folders = {u"On This Computer=>Personal", longPath, u"Google=>联系人"};
  ASSERT_TRUE(COLUtil::WriteSyncFolders(path, folders));
  EXPECT_EQ(folders, COLUtil::ReadSyncFolders(path));

  std::string bytes = Bytes();
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ("\xFF\xFE", bytes.substr(0, 2));
  // Checks the layout as other readers of the file would see it: the count comes first, the
  // folders are numbered from 0, there are no spaces around the equals sign, and lines end with CR
  // LF.
  EXPECT_NE(std::string::npos, bytes.find(Utf16Le(u"\r\nOL_CNT=3\r\nOL_SYNC0=On This Computer=>Personal\r\n")));

  struct stat st;
  ASSERT_EQ(0, ::stat(native.c_str(), &st));
  // The owner alone may read and write the file.
  EXPECT_EQ(0600u, st.st_mode & 0777u);

  // A shorter list rewrites the count in place; the old keys stay but are
  // not read.
  ASSERT_TRUE(COLUtil::WriteSyncFolders(path, {u"Google=>联系人"}));
  EXPECT_EQ(std::vector<CString>{u"Google=>联系人"}, COLUtil::ReadSyncFolders(path));
  // The count decides how many keys are read. With OL_CNT at 1 this leftover key remains in the
  // file but no longer belongs to the list.
  EXPECT_EQ(longPath, COLUtil::ReadProfileString(path, u"CONFIG", u"OL_SYNC1", u""));
  // Section and key are found without regard to case.
  EXPECT_EQ(CString(u"1"), COLUtil::ReadProfileString(path, u"config", u"ol_cnt", u"0"));
}

TEST_F(StateFileTest, MissingOrForeignContentReadsAsNoFolders) {
  EXPECT_TRUE(COLUtil::ReadSyncFolders(path).empty());
  {
    std::ofstream f(native, std::ios::binary);
    // Plain 8-bit text without a mark, with a count in another section, text behind the section
    // name and a negative count.
    f << "[OTHER]\r\nOL_CNT=2\r\nOL_SYNC0=x\r\n[CONFIG]junk\r\nOL_CNT = -1\r\n";
  }
  // The count of 2 belongs to another section and must not be used, and a count of -1 yields an
  // empty list.
  EXPECT_TRUE(COLUtil::ReadSyncFolders(path).empty());
  EXPECT_EQ(CString(u"x"), COLUtil::ReadProfileString(path, u"OTHER", u"OL_SYNC0", u""));
  // The key exists under OTHER only, so the look-up in CONFIG has to fall back to the default.
  EXPECT_EQ(CString(u"dflt"), COLUtil::ReadProfileString(path, u"CONFIG", u"OL_SYNC0", u"dflt"));
}

TEST_F(StateFileTest, FailedWriteIsReportedAndLeavesTheFile) {
  ASSERT_TRUE(COLUtil::WriteSyncFolders(path, {u"A=>B"}));
  std::string before = Bytes();
  // The new file is written beside the old one first; a folder in its place
  // makes that write fail whatever the rights of the test.
  ASSERT_EQ(0, ::mkdir((native + ".tmp").c_str(), 0700));
  EXPECT_FALSE(COLUtil::WriteSyncFolders(path, {u"C=>D", u"E=>F"}));
  // A single value is written by way of the temporary file as well, so it fails in the same
  // manner.
  EXPECT_FALSE(COLUtil::WriteProfileString(path, u"CONFIG", u"OL_CNT", u"7"));
  ::rmdir((native + ".tmp").c_str());
  // The old list must survive byte for byte; neither of the two failed writes may have touched the
  // file.
  EXPECT_EQ(before, Bytes());
}

TEST_F(StateFileTest, DefaultPathIsInTheDataFolder) {
  CString p = COLUtil::GetStateFilePath();
  // The folder name already ends with its separator, so the file name is simply appended.
  EXPECT_EQ(CGlobalFunction::GetDataDir(TRUE) + u"data.ini", p);
}

}  // namespace

// ---- folders and contacts over a memory address book ----

namespace {

// Provides a logged-on session over four books in two accounts. The tests reach the same books
// through backend, to inspect what was saved or to make calls fail.
class OLFolderTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    backend = std::make_shared<outlook::MemoryBackend>();
    backend->Add(u"p", u"On This Computer", u"Personal");
    backend->Add(u"w1", u"On This Computer", u"Work");
    backend->Add(u"w2", u"On This Computer", u"Work");  // same name: the first counts
    backend->Add(u"g", u"Google", u"Φίλοι");
    outlook::Application::SetBackendFactory([this](std::string*) { return backend; });
    // The factory has to be in place before this, because the application gets its backend from
    // it. The namespace is then logged on before a test looks for folders.
    app = outlook::Application::Create();
    ns = app->GetNamespace(u"MAPI");
    ns->Logon();
  }
  void TearDown() override {
    // The factory captures this, so it is removed before the fixture goes away.
    outlook::Application::SetBackendFactory(nullptr);
    DialogTest::TearDown();
  }
  std::shared_ptr<outlook::MemoryBackend> backend;
  std::shared_ptr<outlook::Application> app;
  std::shared_ptr<outlook::NameSpace> ns;
};

TEST_F(OLFolderTest, FolderPathsNameExactFoldersFromTheAccountDown) {
  // Account and folder must both match exactly, including case. A path has to begin with the
  // account, so the bare name of a book finds nothing.
  struct Case {
    const char16_t* path;
    const char16_t* entryId;  // null: not found
  } cases[] = {
      {u"On This Computer=>Personal", u"p"},
      {u"On This Computer=>Work", u"w1"},
      {u"Google=>Φίλοι", u"g"},
      {u"On This Computer=>personal", nullptr},
      {u"on this computer=>Personal", nullptr},
      {u"Elsewhere=>Personal", nullptr},
      {u"On This Computer=>Personal=>Sub", nullptr},
      {u"Personal", nullptr},
      {u"", nullptr},
  };
  for (const Case& c : cases) {
    auto f = COLUtil::GetFolder(CString(c.path), *ns);
    if (c.entryId) {
      ASSERT_TRUE(f) << (const char*)tav::NativePath(c.path).c_str();
      // The entry id and not the name is compared, since two books are called Work and only the id
      // tells them apart.
      EXPECT_EQ(c.entryId, f->EntryID());
    } else {
      EXPECT_FALSE(f) << (const char*)tav::NativePath(c.path).c_str();
    }
  }
  // A top-level folder is found by a path of one name.
  ASSERT_TRUE(COLUtil::GetFolder(CString(u"Google"), *ns));
  // A failing service makes the lookup answer null, not throw.
  backend->failure = [] { throw outlook::Error("gone"); };
  EXPECT_FALSE(COLUtil::GetFolder(CString(u"On This Computer=>Personal"), *ns));
  // Has to be cleared, or the valid folder name tested below would be reported as invalid.
  backend->failure = nullptr;

  std::vector<std::u16string> shown;
  // Catches the message boxes, which would otherwise wait for a user, and checks that each one
  // carries the error icon.
  tav::SetMessageBoxHook([&](HWND, LPCWSTR text, LPCWSTR, UINT type) {
    shown.push_back(text);
    EXPECT_EQ((UINT)MB_ICONERROR, type & MB_ICONMASK);
    return IDOK;
  });
  EXPECT_TRUE(COLUtil::IsValidFolderName(u"On This Computer=>Work"));
  // A folder that does not exist is only reported by the result; a box appears only when the
  // service itself cannot be started.
  EXPECT_FALSE(COLUtil::IsValidFolderName(u"On This Computer=>Nope"));
  EXPECT_TRUE(shown.empty());
  outlook::Application::SetBackendFactory([](std::string*) { return std::shared_ptr<outlook::Backend>(); });
  EXPECT_FALSE(COLUtil::IsValidFolderName(u"On This Computer=>Work"));
  // The hook refers to the local list by reference and must be gone before the test returns.
  tav::SetMessageBoxHook(nullptr);
  EXPECT_EQ(std::vector<std::u16string>{u"Unable to instantiate Outlook"}, shown);
}

TEST_F(OLFolderTest, ContactFromTheAddressBookIsCleanedAndCut) {
  outlook::ContactData d;
  d.uid = u"c1";
  d.fileAs = u"Παπαδοπούλου, Ελένη Μαρία";
  d.mobile = u"+30 (210) 123-4567";
  d.home = u"210 111\r\n";
  d.business = u"";
  d.other = u"9,9";
  d.businessFax = u"210-99-88";
  d.email1 = u"not an address";
  d.body = CString(Repeat(u"备", 120)).str();
  // Built by hand with no application behind it, which is enough for reading its fields.
  outlook::ContactItem contact(nullptr, u"p", d);

  CPhoneBookItem item;
  CString group;
  COLUtil::ResetRejectedEMailCount();
  CString name = COLUtil::GetUserNameW(contact.FileAs());
  ASSERT_EQ(1, COLUtil::OlToDMContactSync(name, group, contact, item));
  // The comma goes first and the cut follows: 12 + 1 + 5 = 18 characters, so the third name falls
  // away entirely.
  EXPECT_EQ(CString(u"Παπαδοπούλου Ελένη"), CString(item.GetName()));
  // An empty group passed in is filled with the text for unassigned contacts. The caller gets the
  // group by name through this argument, while the item itself carries the index -2.
  EXPECT_EQ(Str(219), group);
  EXPECT_EQ(-2, item.GetGroupIndex());
  EXPECT_EQ(STORAGE_POSITION_PC, item.GetStoragePosition());
  EXPECT_EQ(CString(u"+302101234567"), CString(item.GetCellPhoneNumber()));
  EXPECT_EQ(CString(u"210111"), CString(item.GetHomeNumber()));
  EXPECT_EQ(CString(), CString(item.GetOfficeNumber()));
  EXPECT_EQ(CString(u"99"), CString(item.GetETCNumber()));
  EXPECT_EQ(CString(u"2109988"), CString(item.GetFaxNumber()));
  EXPECT_EQ(CString(), CString(item.GetEmail()));
  EXPECT_EQ(1, COLUtil::GetRejectedEMailCount());
  EXPECT_EQ(Repeat(u"备", 100), CString(item.GetMemo()));

  CString given = u"Work";
  // A group that the caller has already set is kept.
  ASSERT_EQ(1, COLUtil::OlToDMContactSync(name, given, contact, item));
  EXPECT_EQ(CString(u"Work"), given);
}

TEST_F(OLFolderTest, ItemIntoTheAddressBookIsWrittenAndSaved) {
  CPhoneBookItem item;
  item.SetName(u"李雷");
  item.SetCellPhoneNumber(u"138-0000-1111");
  item.SetHomeNumber(u"010-1");
  item.SetOfficeNumber(u"010-2");
  item.SetFaxNumber(u"010-3");
  item.SetETCNumber(u"010-4");
  item.SetEmail(u"li@example.cn");
  item.SetMemo(u"memo, kept as it is");

  std::vector<std::pair<CString, int>> logged;
  // The callback is a lambda without captures and cannot refer to a local vector. A static pointer
  // can be used without being captured.
  static std::vector<std::pair<CString, int>>* sink;
  sink = &logged;
  COLUtil::m_CBLogFunc = [](LPCTSTR text, int percent) { sink->emplace_back(text, percent); };
  // With a total of 4 and one contact done, the callback must receive 1 * 100 / 4 = 25 percent.
  COLUtil::m_nTotalCnt = 4;
  COLUtil::m_nCntDMToOL = 1;

  // Without a contact to write to, the result is 0 and nothing is logged, as the single log entry
  // checked below confirms.
  EXPECT_EQ(0, COLUtil::DMToOLContactSync(u"李雷", u"Friends", item, nullptr));
  auto contact = app->CreateItem(outlook::olContactItem);
  // A leftover last name must be cleared, since the whole name goes into the first name.
  contact->PutLastName(u"old");
  ASSERT_EQ(1, COLUtil::DMToOLContactSync(u"李雷", u"Friends", item, contact.get()));
  // The callback and both counters are static. Left as they are, they would reach into later
  // tests, and sink would point to a vector that no longer exists.
  COLUtil::m_CBLogFunc = nullptr;
  COLUtil::m_nTotalCnt = 0;
  COLUtil::m_nCntDMToOL = 0;

  ASSERT_EQ(1u, backend->Find(u"p")->contacts.size());
  // The new contact was given no folder and lands in the first book added.
  const outlook::ContactData& d = backend->Find(u"p")->contacts[0];
  EXPECT_EQ(u"李雷", d.firstName);
  EXPECT_EQ(u"李雷", d.fileAs);
  EXPECT_EQ(u"", d.lastName);
  EXPECT_EQ(u"Friends", d.categories);
  // Numbers lose their hyphens on the way out, while the memo below keeps its comma: the cleaning
  // of memos applies only to the other direction.
  EXPECT_EQ(u"13800001111", d.mobile);
  EXPECT_EQ(u"0101", d.home);
  EXPECT_EQ(u"0102", d.business);
  EXPECT_EQ(u"0103", d.businessFax);
  EXPECT_EQ(u"0104", d.other);
  EXPECT_EQ(u"li@example.cn", d.email1);
  EXPECT_EQ(u"memo, kept as it is", d.body);

  ASSERT_EQ(1u, logged.size());
  EXPECT_EQ(25, logged[0].second);
  // The entry starts with a line break, so it can be appended to text already in the log.
  EXPECT_EQ(0, logged[0].first.Find(u"\r\n"));
  EXPECT_GE(logged[0].first.Find(u"(01"), 0);

  // A failing save goes to the caller.
  backend->failure = [] { throw outlook::AccessDenied("refused"); };
  // The exception is not turned into a result of 0, so the caller can tell a refusal from a
  // contact that was not written.
  EXPECT_THROW(COLUtil::DMToOLContactSync(u"x", u"", item, contact.get()), outlook::AccessDenied);
  backend->failure = nullptr;
}

}  // namespace

namespace {

class OLTreeTest : public OLFolderTest {
 protected:
  void SetUp() override {
    OLFolderTest::SetUp();
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 200, 200), &parent, 1));
  }
  void TearDown() override {
    // The control is destroyed while its parent window still exists, before the base class cleans
    // up.
    tree.DestroyWindow();
    OLFolderTest::TearDown();
  }
  std::vector<CString> Children(HTREEITEM h) {
    std::vector<CString> out;
    // TVI_ROOT is not an item of its own, so the top level is entered through GetRootItem and not
    // through GetChildItem.
    HTREEITEM first = h == TVI_ROOT ? tree.GetRootItem() : tree.GetChildItem(h);
    for (HTREEITEM c = first; c; c = tree.GetNextSiblingItem(c)) out.push_back(tree.GetItemText(c));
    return out;
  }
  CTreeCtrl tree;
};

TEST_F(OLTreeTest, AccountsComeWithPlaceholdersAndExpandIntoTheirBooks) {
  // Must have disappeared after InitFolder, which rebuilds the tree and does not add to it.
  tree.InsertItem(u"stale");
  COLUtil::InitFolder(tree, true);
  ASSERT_EQ((std::vector<CString>{u"On This Computer", u"Google"}), Children(TVI_ROOT));
  HTREEITEM local = tree.GetRootItem();
  // The placeholder gives the account a child, so the tree shows a button to expand it before its
  // books have been read.
  EXPECT_EQ(std::vector<CString>{COLUtil::kFolderPlaceholder}, Children(local));

  // SubFolders only adds items, so the placeholder is removed first, as it would otherwise stay
  // among the books.
  tree.DeleteItem(tree.GetChildItem(local));
  COLUtil::SubFolders(tree, u"On This Computer", local, outlook::olContactItem);
  // Both books called Work are shown, although a path with that name leads to the first one only.
  ASSERT_EQ((std::vector<CString>{u"Personal", u"Work", u"Work"}), Children(local));
  HTREEITEM personal = tree.GetChildItem(local);
  EXPECT_TRUE(Children(personal).empty());  // no subfolders, no placeholder
  // Starts from a value that is no valid image, so that the check below cannot pass on variables
  // left unset. The item type serves as the image index.
  int image = -1, selected = -1;
  tree.GetItemImage(personal, image, selected);
  EXPECT_EQ(outlook::olContactItem, image);
  EXPECT_EQ(outlook::olContactItem, selected);
  EXPECT_EQ(CString(u"On This Computer=>Personal"), COLUtil::GetListString(tree, personal));
  // Without an item the selected one is used, and as nothing is selected yet the path is empty.
  EXPECT_EQ(CString(), COLUtil::GetListString(tree));
  tree.SelectItem(personal);
  EXPECT_EQ(CString(u"On This Computer=>Personal"), COLUtil::GetListString(tree));
  // Another item type leaves them all out.
  HTREEITEM google = tree.GetNextSiblingItem(local);
  tree.DeleteItem(tree.GetChildItem(google));
  COLUtil::SubFolders(tree, u"Google", google, outlook::olMailItem);
  EXPECT_TRUE(Children(google).empty());

  // Without the service the tree stays and the user is told.
  std::vector<std::u16string> shown;
  tav::SetMessageBoxHook([&](HWND, LPCWSTR text, LPCWSTR, UINT) {
    shown.push_back(text);
    return IDOK;
  });
  outlook::Application::SetBackendFactory([](std::string*) { return std::shared_ptr<outlook::Backend>(); });
  // The second argument decides whether a failure is shown to the user; with false the same
  // failure stays silent.
  COLUtil::InitFolder(tree, false);
  EXPECT_TRUE(shown.empty());
  COLUtil::InitFolder(tree, true);
  tav::SetMessageBoxHook(nullptr);
  EXPECT_EQ(std::vector<std::u16string>{u"Unable to instantiate Outlook"}, shown);
  // The accounts are still there after two failed calls, so the old content is cleared only once
  // the service has answered.
  EXPECT_EQ((std::vector<CString>{u"On This Computer", u"Google"}), Children(TVI_ROOT));
}

}  // namespace
