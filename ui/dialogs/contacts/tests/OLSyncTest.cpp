// The synchronisation runs over an address book kept in memory, against a
// real database engine behind a stand-in main window.
#include "OLUtil.h"

#include "MessageTable.h"
#include "SyncFixture.h"

#include <tav/user.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

using synctest::SyncTest;

// An address book in memory whose books can refuse access or fail.
class Books : public outlook::MemoryBackend {
 public:
  // Both hold the entry id of a book, "p" or "w" in this fixture, not its name or folder path.
  // They are compared anew on each read, so a change between two runs takes effect in the next
  // one.
  std::u16string denied, broken;
  // Counted down only when the broken book itself is read, because the name is tested first. With
  // 1, the first read finds 1 and answers, leaving 0, and the second read throws. With 0 the first
  // read throws already.
  int brokenAfter = 0;  // calls the broken book still answers
  // The two exception types matter more than their texts: the tests expect a refusal to raise
  // m_bAccessDenied and box 613, and a plain Error to do neither.
  std::vector<outlook::ContactData> Contacts(const std::u16string& book) override {
    if (book == denied) throw outlook::AccessDenied("permission denied");
    if (book == broken && brokenAfter-- <= 0) throw outlook::Error("the book's file is gone");
    return MemoryBackend::Contacts(book);
  }
};

const char16_t* const kPersonal = u"On This Computer=>Personal";
const char16_t* const kWork = u"On This Computer=>Work";

// Joins the PC phone book of the base fixture to two books in memory. The tests fill both sides,
// name the folders with ListFolders, call Run and then compare both sides with the counters, log
// lines and boxes.
class OLSyncTest : public SyncTest {
 protected:
  void SetUp() override {
    SyncTest::SetUp();
    books = std::make_shared<Books>();
    books->Add(u"p", u"On This Computer", u"Personal");
    books->Add(u"w", u"On This Computer", u"Work");
    // The factory returns the same object each time, so contacts and failures that a test sets on
    // it are what the next run sees. It captures this and must not outlive the fixture, hence the
    // reset in TearDown.
    outlook::Application::SetBackendFactory([this](std::string*) { return books; });
  }
  void TearDown() override {
    outlook::Application::SetBackendFactory(nullptr);
    SyncTest::TearDown();
  }

  // The reference points into the vector of the book, so a further contact added to that book can
  // invalidate it. Use it at once or copy what is needed later.
  outlook::ContactData& AddOL(const char16_t* book, const char16_t* name, const char16_t* mobile,
                              const char16_t* home = u"", const char16_t* email = u"", const char16_t* body = u"") {
    outlook::ContactData d;
    d.fileAs = name;
    d.firstName = name;
    d.mobile = mobile;
    d.home = home;
    d.email1 = email;
    d.body = body;
    books->Save(book, d);
    return books->Find(book)->contacts.back();
  }
  // The argument is the entry id. The result of Find is used unchecked, so the id must be one that
  // was added.
  std::vector<outlook::ContactData>& OL(const char16_t* book) { return books->Find(book)->contacts; }
  size_t OLCount() { return OL(u"p").size() + OL(u"w").size(); }
  // Keeps the order in which PC() lists the contacts, and several tests compare that order as well
  // as the names.
  std::vector<CString> PCNames() {
    std::vector<CString> out;
    for (const CPhoneBookItem& c : PC()) out.push_back(c.GetName());
    return out;
  }

  std::shared_ptr<Books> books;
};

// Direction 1 takes contacts from the address book to the PC, and type 1 adds them to what is
// there. Of four contacts one has no number and one no name, so two arrive and make three with the
// contact already present.
TEST_F(OLSyncTest, AddressBookToPcTakesNamedContactsWithANumberFromEveryFolder) {
  AddOL(u"p", u"Γιώργος Παπαδόπουλος", u"+30 210-1234567", u"", u"g@example.gr", u"Φίλος");
  AddOL(u"p", u"No Number", u"");
  AddOL(u"p", u"", u"0301111");
  AddOL(u"w", u"王小明", u"", u"010-88886666");
  AddPC(u"Already", u"0300");
  ListFolders({kPersonal, kWork});

  EXPECT_EQ(1, Run(1, 1));
  std::vector<CPhoneBookItem> pc = PC();
  ASSERT_EQ(3u, pc.size());
  const CPhoneBookItem* greek = PCNamed(u"Γιώργος Παπαδόπουλ", pc);  // names are cut to 18
  ASSERT_NE(nullptr, greek);
  // The number arrives cleaned: the space and the hyphen go and the leading plus stays.
  EXPECT_EQ(CString(u"+302101234567"), greek->GetCellPhoneNumber());
  EXPECT_EQ(CString(u"g@example.gr"), greek->GetEmail());
  const CPhoneBookItem* cjk = PCNamed(u"王小明", pc);
  ASSERT_NE(nullptr, cjk);
  EXPECT_EQ(CString(u"01088886666"), cjk->GetHomeNumber());
  // Counts the contacts stored, not the four that were read.
  EXPECT_EQ(2, COLUtil::m_nCntOLToDM);
  EXPECT_TRUE(Logged(611));
  EXPECT_EQ(CString(Str(609) + u" " + Str(606)), log.back());
  EXPECT_EQ(4u, OLCount());  // the address book is untouched
  EXPECT_TRUE(boxes.empty());

  // An address the phone book cannot take is left out, and the box says how
  // many were.
  books->Find(u"w")->contacts.clear();
  // The book was emptied just before, so this is the only contact the run over kWork can read. It
  // has a usable number, so only its e-mail address is at issue.
  AddOL(u"w", u"Bad Mail", u"5", u"", u"not an address");
  EXPECT_EQ(1, Run(1, 1, 1, kWork));
  ASSERT_EQ(1u, boxes.size());
  CString want;
  want.Format(Str(614), 1);
  EXPECT_EQ(want, boxes[0]);
  std::vector<CPhoneBookItem> after = PC();
  ASSERT_NE(nullptr, PCNamed(u"Bad Mail", after));
  // The contact is still stored; a bad address costs it just that field.
  EXPECT_EQ(CString(), PCNamed(u"Bad Mail", after)->GetEmail());

  // Another direction moves nothing.
  int before = saves + wipes + removals;
  // The result is 1 here too, so it does not show that anything was moved.
  EXPECT_EQ(1, Run(4));
  EXPECT_EQ(before, saves + wipes + removals);
}

TEST_F(OLSyncTest, AnImportStopsAtTheLimitOfThePhoneBook) {
  CPhoneBookItemList many;
  // 19990 contacts leave ten places below the limit of 20000, fewer than the fifty that the first
  // folder offers.
  for (int i = 0; i < 19990; ++i) {
    CPhoneBookItem c;
    c.SetStoragePosition(STORAGE_POSITION_PC);
    c.SetGroupIndex(-1);
    CString name;
    name.Format(u"P%05d", i);
    c.SetName(name);
    c.SetCellPhoneNumber(u"1");
    c.SetBirthDay(0, 0);
    many.AddTail(c);
  }
  ASSERT_TRUE(engine->InsertNewPhonebookItemList(many));
  for (int i = 0; i < 50; ++i) {
    // Builds fifty different names: i = 0 gives NAa, 25 gives NZa, 26 gives NAb and 49 gives NXb.
    // Equal names could be taken for the same contact and blur the count.
    std::u16string name = u"N" + std::u16string(1, (char16_t)(u'A' + i % 26)) + std::u16string(1, (char16_t)(u'a' + i / 26));
    AddOL(u"p", name.c_str(), u"2");
  }
  AddOL(u"w", u"Never", u"3");
  ListFolders({kPersonal, kWork});

  EXPECT_EQ(1, Run(1, 1));
  // 19990 + 10 = 20000: the run fills the phone book exactly and still reports 1. Neither the
  // other forty nor the contact in the second folder gets in.
  EXPECT_EQ(10, COLUtil::m_nCntOLToDM);
  EXPECT_EQ(20000, engine->GetPhonebookItemCount(STORAGE_POSITION_ALL));
  EXPECT_TRUE(Boxed(605));
  // A full phone book takes nothing.
  boxes.clear();
  // With no place left at the start the result is 0, unlike the run above that stopped on the way.
  EXPECT_EQ(0, Run(1, 1));
  EXPECT_TRUE(Boxed(605));
  EXPECT_EQ(20000, engine->GetPhonebookItemCount(STORAGE_POSITION_ALL));
}

TEST_F(OLSyncTest, RunsWithoutAddressBookOrFolderListEndEarly) {
  // A result of 2 means there are no folders to work on, whether the list is absent or, as in the
  // next run, empty.
  EXPECT_EQ(2, Run(1, 1));  // no data.ini
  ListFolders({});
  EXPECT_EQ(2, Run(3));
  outlook::Application::SetBackendFactory([](std::string*) { return std::shared_ptr<outlook::Backend>(); });
  // The folder list is still empty here, yet the result is -3 and not 2, so the address book
  // service is looked for before the list is judged.
  EXPECT_EQ(-3, Run(1, 1));
  EXPECT_TRUE(Boxed(608));
  EXPECT_EQ(0, saves + wipes + removals);
}

TEST_F(OLSyncTest, AMissingFolderFailsTheRunAndChangesNothing) {
  AddOL(u"p", u"Anna", u"111");
  AddPC(u"Bert", u"222");
  // The first folder exists and holds a contact. A run that began moving before it had found all
  // its folders would show up in the counters below.
  ListFolders({kPersonal, u"On This Computer=>Gone"});
  for (int direction : {1, 2, 3}) {
    for (int type : {0, 1}) {
      // Emptied for each run, so that the messages found below come from this combination of
      // direction and type and not from the one before.
      log.clear();
      EXPECT_EQ(0, Run(direction, type, 1)) << direction;
      EXPECT_TRUE(Logged(610)) << direction;
      EXPECT_EQ(CString(Str(608) + u" " + Str(606)), log.back()) << direction;
    }
  }
  EXPECT_EQ(0, saves + wipes + removals);
  EXPECT_EQ(std::vector<CString>{u"Bert"}, PCNames());
  ASSERT_EQ(1u, OLCount());
}

TEST_F(OLSyncTest, ReplacingReadsEverythingBeforeThePcPhoneBookIsEmptied) {
  AddOL(u"p", u"Anna", u"111");
  AddOL(u"w", u"Carl", u"333");
  AddPC(u"Bert", u"222");
  // Lies on the USIM and not in the PC storage, so emptying the PC phone book must leave it alone.
  AddPC(u"SimOnly", u"444", u"", u"", u"", STORAGE_POSITION_USIM);
  ListFolders({kPersonal, kWork});

  // Each case spoils the run in its own way. The two failing books are the second folder, so Anna
  // has already been read when the error comes, and emptying the PC too early would lose Bert for
  // good.
  struct Case {
    const char* what;
    std::function<void()> spoil;
    bool denied;
  } cases[] = {
      {"refused", [&] { books->denied = u"w"; }, true},
      {"failed", [&] { books->broken = u"w"; }, false},
      {"stopped", [&] { stopAfter = 1; }, false},
  };
  for (Case& c : cases) {
    // All four settings go back before spoil runs. Otherwise the refusal of the first case would
    // still be in force in the second and hide what that case is about.
    books->denied.clear();
    books->broken.clear();
    stopAfter = -1;
    stopCalls = 0;
    boxes.clear();
    c.spoil();
    Run(1, 0);
    EXPECT_EQ(0, wipes) << c.what;
    EXPECT_EQ(0, saves) << c.what;
    EXPECT_EQ((std::vector<CString>{u"Bert", u"SimOnly"}), PCNames()) << c.what;
    // Only the refusal may set the flag and show the box. A failed read and a stop by the user
    // must not be reported as missing permission.
    EXPECT_EQ(c.denied ? 1 : 0, COLUtil::m_bAccessDenied) << c.what;
    EXPECT_EQ(c.denied, Boxed(613)) << c.what;
  }

  books->denied.clear();
  books->broken.clear();
  stopAfter = -1;
  log.clear();
  EXPECT_EQ(1, Run(1, 0));
  EXPECT_EQ(1, wipes);
  // Bert is gone with the wipe, the USIM contact stays, and the new ones follow in folder order.
  EXPECT_EQ((std::vector<CString>{u"SimOnly", u"Anna", u"Carl"}), PCNames());
  EXPECT_EQ(2, COLUtil::m_nCntOLToDM);
  EXPECT_TRUE(Logged(604));
}

TEST_F(OLSyncTest, AReadErrorIsReportedAsWhatHappened) {
  AddOL(u"p", u"Anna", u"111");
  ListFolders({kPersonal, kWork});

  // The run asks each book for its contacts twice, once to count and once to read. Letting the
  // first call through puts the error in the middle of the reading.
  books->broken = u"w";
  books->brokenAfter = 1;  // counted, then fails when read
  EXPECT_EQ(0, Run(1, 1));
  EXPECT_FALSE(Boxed(613));
  EXPECT_EQ(0, COLUtil::m_bAccessDenied);
  bool named = false;
  // The text of the exception must reach the log, in whichever line, so that the user learns the
  // actual cause.
  for (const CString& l : log) named = named || l.Find(u"the book's file is gone") >= 0;
  EXPECT_TRUE(named);
  EXPECT_EQ(CString(Str(608) + u" " + Str(606)), log.back());

  // A refusal says so, keeps what the folders before gave, and reads no more.
  books->broken.clear();
  books->denied = u"w";
  boxes.clear();
  // A refusal ends with 1 where the read error above ended with 0. A caller has to look at
  // m_bAccessDenied to tell a refused run from a complete one.
  EXPECT_EQ(1, Run(1, 1));
  EXPECT_TRUE(Boxed(613));
  EXPECT_EQ(1, COLUtil::m_bAccessDenied);
}

TEST_F(OLSyncTest, PcToAddressBookFillsEmptyFieldsAndCreatesNewNamesInTheFirstFolder) {
  outlook::ContactData& eva = AddOL(u"p", u"Eva", u"555", u"", u"");
  // Set through the reference before another contact is added to the book. The uid is copied,
  // since it is compared after the run.
  eva.body = u"keep me";
  std::u16string evaUid = eva.uid;
  // Two PC contacts of that name fill different fields; both fills stay.
  AddPC(u"EVA", u"999", u"0301234", u"", u"other memo");
  // Brings only an e-mail address. If the second fill started from the contact as it was before
  // the first, the home number just put there would be lost.
  AddPC(u"eva", u"", u"", u"eva@example.org");
  AddPC(u"Δημήτρης", u"6971234567");
  ListFolders({kWork, kPersonal});  // the default book is not the first listed

  EXPECT_EQ(1, Run(2));
  ASSERT_EQ(1u, OL(u"p").size());
  const outlook::ContactData& e = OL(u"p")[0];
  EXPECT_EQ(evaUid, e.uid);
  // The 999 of the PC contact is dropped because the field already has a value; the memo is
  // treated in the same way below.
  EXPECT_EQ(u"555", e.mobile);  // never overwritten
  EXPECT_EQ(u"0301234", e.home);
  EXPECT_EQ(u"eva@example.org", e.email1);
  EXPECT_EQ(u"keep me", e.body);
  // The new name goes to the first folder of the list, here Work, although Personal is the default
  // book.
  ASSERT_EQ(1u, OL(u"w").size());
  EXPECT_EQ(u"Δημήτρης", OL(u"w")[0].fileAs);
  EXPECT_EQ(u"6971234567", OL(u"w")[0].mobile);
  // Two fills of Eva and one new contact: the counter counts PC contacts that gave something, not
  // contacts changed in the address book.
  EXPECT_EQ(3, COLUtil::m_nCntDMToOL);
  EXPECT_EQ(0, saves + wipes + removals);

  // A second run finds both and has nothing to put.
  EXPECT_EQ(1, Run(2));
  // The number 999 still differs from 555, but a filled field is no reason to write, so nothing is
  // counted.
  EXPECT_EQ(0, COLUtil::m_nCntDMToOL);
  EXPECT_EQ(2u, OLCount());
}

TEST_F(OLSyncTest, TwoWayPrioritiesResolveSameNamePairs) {
  // Priority 1 lets the PC win a pair of the same name, priority 2 the address book. Both sides
  // are emptied at the start of each pass, so the second does not build on the first.
  for (int priority : {1, 2}) {
    SCOPED_TRACE(priority);
    books->Find(u"p")->contacts.clear();
    books->Find(u"w")->contacts.clear();
    for (const CPhoneBookItem& c : PC()) {
      CPhoneBookItemList one;
      CPhoneBookItem copy = c;
      one.AddTail(copy);
      engine->RemovePhoneBookItemList(one);
    }
    engine->RefreshCurrentItemList(1);
    // Differs from its PC partner in the memo and in the case of the name. Names pair without
    // regard to case, so this is one contact in conflict and not two.
    AddOL(u"p", u"Hana", u"100", u"", u"", u"from the address book");
    AddOL(u"w", u"Only There", u"200");
    AddOL(u"p", u"Same", u"300-1");
    AddPC(u"hana", u"100", u"", u"", u"from the PC");
    AddPC(u"Only Here", u"400");
    AddPC(u"Same", u"3001");  // hyphens do not count
    ListFolders({kPersonal, kWork});

    EXPECT_EQ(1, Run(3, 1, priority));
    std::vector<CPhoneBookItem> pc = PC();
    // Hana, Same, Only There and Only Here: each side ends with the same four, and a pair counts
    // once.
    EXPECT_EQ(4u, pc.size());
    EXPECT_EQ(4u, OLCount());
    ASSERT_NE(nullptr, PCNamed(u"Only There", pc));
    bool inOL = false;
    for (auto& c : OL(u"p")) inOL = inOL || c.fileAs == u"Only Here";
    EXPECT_TRUE(inOL);
    std::u16string want = priority == 1 ? u"from the PC" : u"from the address book";
    int hanaOL = 0;
    for (auto& c : OL(u"p"))
      if (CString(c.fileAs.c_str()).CompareNoCase(u"hana") == 0) {
        ++hanaOL;
        EXPECT_EQ(want, c.body);
      }
    // The losing version has to be replaced. If the winner were merely added, two contacts of that
    // name would be left.
    EXPECT_EQ(1, hanaOL);
    int hanaPC = 0;
    for (auto& c : pc)
      if (CString(c.GetName()).CompareNoCase(u"hana") == 0) {
        ++hanaPC;
        EXPECT_EQ(CString(want.c_str()), c.GetMemo());
      }
    EXPECT_EQ(1, hanaPC);

    // In step now: a second run changes nothing.
    int before = saves + removals;
    EXPECT_EQ(1, Run(3, 1, priority));
    EXPECT_EQ(before, saves + removals);
    EXPECT_EQ(4u, PC().size());
    EXPECT_EQ(4u, OLCount());
  }
}

// The address book gives a PC contact back cut (name 18, numbers 32, e-mail
// over 66 dropped, memo 100); it must still be known as the same contact, or
// every run adds it again on both sides.
TEST_F(OLSyncTest, APcContactTooLongForTheAddressBookIsKnownWhenItComesBackCut) {
  // Each value exceeds one limit: 40 digits against 32, an address of more than 66 characters, and
  // a memo of 120 against 100. Every case goes over just one of them, so a failure points to the
  // field.
  const std::u16string longNumber = u"0123456789012345678901234567890123456789";
  const std::u16string longMail = u"someone.with.a.rather.long.address.indeed@mail.example-company.com.gr";
  const std::u16string longMemo(120, u'm');
  // The pointers lead into the strings above, which must therefore live as long as the cases.
  struct Case {
    const char* what;
    const char16_t *name, *cell, *email, *memo;
  } cases[] = {
      {"name", u"Αλέξανδρος Παπαδόπουλος", u"6971234567", u"", u""},
      {"number", u"Anna", longNumber.c_str(), u"", u""},
      {"e-mail", u"Bert", u"111", longMail.c_str(), u""},
      {"memo", u"Carl", u"222", u"", longMemo.c_str()},
  };
  ASSERT_GT(longMail.size(), 66u);
  ListFolders({kPersonal});
  // One case and priority; a failed assertion ends only that one.
  auto check = [&](const Case& c, int priority) {
      books->Find(u"p")->contacts.clear();
      for (const CPhoneBookItem& item : PC()) {
        CPhoneBookItemList one;
        CPhoneBookItem copy = item;
        one.AddTail(copy);
        engine->RemovePhoneBookItemList(one);
      }
      engine->RefreshCurrentItemList(1);
      AddPC(c.name, c.cell, u"", c.email, c.memo);
      ASSERT_EQ(1u, PC().size());

      EXPECT_EQ(1, Run(3, 1, priority));  // goes out whole
      ASSERT_EQ(1u, OL(u"p").size());
      // Kept to show at the end that the contact was left in place and not deleted and created
      // again under another uid.
      std::u16string uid = OL(u"p")[0].uid;
      int before = saves + removals;
      EXPECT_EQ(1, Run(3, 1, priority));  // comes back cut: in step
      EXPECT_EQ(before, saves + removals);
      for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(1, Run(2));
        // Critical for the e-mail case: the long address reads back as empty, and an empty field
        // is one that this direction fills. Without the comparison by cut form it would be written
        // again in every run.
        EXPECT_EQ(0, COLUtil::m_nCntDMToOL);
      }
      std::vector<CPhoneBookItem> pc = PC();
      ASSERT_EQ(1u, pc.size());
      ASSERT_EQ(1u, OL(u"p").size());
      EXPECT_EQ(uid, OL(u"p")[0].uid);
      // Nothing of the PC side is replaced by the cut copy.
      EXPECT_EQ(CString(c.name), pc[0].GetName());
      EXPECT_EQ(CString(c.cell), pc[0].GetCellPhoneNumber());
      EXPECT_EQ(CString(c.email), pc[0].GetEmail());
      EXPECT_EQ(CString(c.memo), pc[0].GetMemo());
  };
  for (const Case& c : cases) {
    // Priority 2 is the harder one, because there the address book wins, and a pair wrongly seen
    // as different would put the cut copy over the full PC contact.
    for (int priority : {1, 2}) {
      SCOPED_TRACE(std::string(c.what) + " " + std::to_string(priority));
      check(c, priority);
    }
  }
}

TEST_F(OLSyncTest, AContactPairedWithSeveralSameNamePcContactsIsStoredOnce) {
  AddOL(u"p", u"Ioanna", u"777");
  AddPC(u"Ioanna", u"111");
  AddPC(u"IOANNA", u"222");
  ListFolders({kPersonal});

  // The address book wins against both PC contacts. Both are removed, and its contact must be
  // stored once and not once for each pair.
  EXPECT_EQ(1, Run(3, 1, 2));
  std::vector<CPhoneBookItem> pc = PC();
  ASSERT_EQ(1u, pc.size());
  EXPECT_EQ(CString(u"777"), pc[0].GetCellPhoneNumber());
  EXPECT_EQ(1u, OLCount());
}

TEST_F(OLSyncTest, TheUserDecidesThePairsThroughTheProgressDialog) {
  AddOL(u"p", u"Kim", u"1", u"", u"", u"a");
  AddOL(u"w", u"Lee", u"2");
  AddPC(u"Kim", u"1", u"", u"", u"b");
  AddPC(u"Lee", u"3");
  ListFolders({kPersonal, kWork});

  // Priority 0 puts the question to the dialog, and winner 2 answers it in favour of the address
  // book.
  decision.winner = 2;
  EXPECT_EQ(1, Run(3, 1, 0));
  // One question covers all pairs. The two name lists run in parallel, so equal positions form a
  // pair.
  EXPECT_EQ(1, decision.calls);
  EXPECT_EQ((std::vector<CString>{u"Kim", u"Lee"}), decision.olNames);
  EXPECT_EQ((std::vector<CString>{u"Kim", u"Lee"}), decision.pcNames);
  std::vector<CPhoneBookItem> pc = PC();
  ASSERT_EQ(2u, pc.size());
  EXPECT_EQ(CString(u"a"), PCNamed(u"Kim", pc)->GetMemo());
  EXPECT_EQ(CString(u"2"), PCNamed(u"Lee", pc)->GetCellPhoneNumber());

  // Undecided pairs change nothing.
  OL(u"w")[0].mobile = u"5";
  // The earlier run left both sides equal, so the number changed just now makes the only conflict.
  // Resetting the decision also sets its call counter back to zero.
  decision = {};
  decision.winner = 0;
  int before = saves + removals;
  EXPECT_EQ(1, Run(3, 1, 0));
  EXPECT_EQ(1, decision.calls);
  EXPECT_EQ(before, saves + removals);
  EXPECT_EQ(2u, OLCount());
}

TEST_F(OLSyncTest, TwoWayStopOrRefusalWhileReadingChangesNothing) {
  AddOL(u"p", u"Anna", u"111");
  AddOL(u"w", u"Bert", u"222");
  AddPC(u"Carl", u"333");
  ListFolders({kPersonal, kWork});

  stopAfter = 1;
  EXPECT_EQ(1, Run(3, 1, 1));
  // A stopped run closes its log with text 607, where a completed one has 609 and a failed one
  // 608, although the result is 1 here as well.
  EXPECT_EQ(CString(Str(607) + u" " + Str(606)), log.back());
  stopAfter = -1;
  // Anna was readable in the first folder and still must not reach the PC. In direction 1 what was
  // read before a refusal is kept, but a two-way run on half an address book could take unread
  // contacts for absent ones.
  books->denied = u"w";
  EXPECT_EQ(1, Run(3, 1, 1));
  EXPECT_EQ(1, COLUtil::m_bAccessDenied);
  EXPECT_EQ(0, saves + removals);
  EXPECT_EQ(std::vector<CString>{u"Carl"}, PCNames());
  EXPECT_EQ(2u, OLCount());
}

TEST_F(OLSyncTest, MoreFoldersThanTheTableHoldsFailTheWritingDirections) {
  std::vector<CString> paths;
  // Adds 21 books, "ba" to "bu", one letter apart, each with its uid as its display name so that
  // the path can be built from it.
  for (int i = 0; i < 21; ++i) {
    std::u16string uid = u"b" + std::u16string(1, (char16_t)(u'a' + i));
    books->Add(uid, u"On This Computer", uid);
    paths.push_back(CString(u"On This Computer=>") + uid.c_str());
  }
  AddOL(u"ba", u"Anna", u"111");
  AddPC(u"Bert", u"222");
  ListFolders(paths);
  for (int direction : {2, 3}) {
    log.clear();
    EXPECT_EQ(0, Run(direction, 1, 1));
    EXPECT_TRUE(Logged(597));
  }
  EXPECT_EQ(0, saves + removals);
  EXPECT_EQ(1u, books->Find(u"ba")->contacts.size());
  // Taking contacts in reads one folder at a time and has no such bound.
  EXPECT_EQ(1, Run(1, 1));
  // Bert and the Anna who was read from the first of the 21 folders.
  EXPECT_EQ(2u, PC().size());
}

TEST_F(OLSyncTest, ComparisonAndNameLookUp) {
  auto item = [](LPCTSTR name, LPCTSTR cell, LPCTSTR fax, LPCTSTR memo) {
    CPhoneBookItem c;
    c.SetName(name);
    c.SetCellPhoneNumber(cell);
    c.SetFaxNumber(fax);
    c.SetMemo(memo);
    return c;
  };
  // The results are 0 for the same contact, 1 for another name and 2 for the same name with
  // different content. Case does not count in names and memos, nor do hyphens in numbers.
  struct Case {
    CPhoneBookItem a, b;
    int result;
  } cases[] = {
      {item(u"Ann", u"1-2", u"03-44", u"Memo"), item(u"ANN", u"12", u"0344", u"memo"), 0},
      {item(u"Ann", u"12", u"", u""), item(u"Anne", u"12", u"", u""), 1},
      {item(u"Ann", u"12", u"", u""), item(u"Ann", u"13", u"", u""), 2},
      {item(u"Ann", u"12", u"1", u""), item(u"Ann", u"12", u"", u""), 2},
      {item(u"Ann", u"12", u"", u"x"), item(u"Ann", u"12", u"", u"y"), 2},
      // The PC side as the address book reads it back: cut and cleaned.
      {item(u"Alexandros Papadopoulos", u"(030) 12 34", u"", u"a,b"),
       item(u"Alexandros Papadop", u"0301234", u"", u"a b"), 0},
      {item(u"Alexandros Papadopoulos", u"12", u"", u""), item(u"Alexandros Papadop", u"13", u"", u""), 2},
  };
  // The order of arguments matters: the first is the PC side, which may be longer than the address
  // book keeps, and the second is the form read back from there.
  for (const Case& c : cases) EXPECT_EQ(c.result, COLUtil::IsTheSamePhoneBookItem(c.a, c.b));

  CPhoneBookItemList list;
  CPhoneBookItem x = item(u"Zoe", u"", u"", u"");
  // This index is what a successful look-up leaves in m_nFindOutlookIndex, so the two contacts get
  // different values.
  x.SetUSIMIndex(7);
  list.AddTail(x);
  // A static member that earlier runs may have set; it starts from a value that no contact in the
  // list has.
  COLUtil::m_nFindOutlookIndex = -1;
  // The beginning of a name is not a match. Only the whole name counts, with case ignored.
  EXPECT_EQ(0, COLUtil::NewFindUser(u"Zo", u"", list));
  EXPECT_EQ(1, COLUtil::NewFindUser(u"zOE", u"", list));
  EXPECT_EQ(7, COLUtil::m_nFindOutlookIndex);
  // A name longer than the address book keeps is found by its cut form.
  CPhoneBookItem cut = item(u"Alexandros Papadop", u"", u"", u"");
  cut.SetUSIMIndex(9);
  list.AddTail(cut);
  EXPECT_EQ(1, COLUtil::NewFindUser(u"Alexandros Papadopoulos", u"", list));
  EXPECT_EQ(9, COLUtil::m_nFindOutlookIndex);
}

// The run as the progress dialog starts it: on a worker, with every
// database change and the conflict question answered on the window thread
// while the worker waits.
TEST_F(OLSyncTest, ARunOnAWorkerReachesTheWindowsOnTheirThread) {
  AddOL(u"p", u"Kim", u"1", u"", u"", u"a");
  AddOL(u"w", u"Νέος", u"2");
  AddPC(u"Kim", u"1", u"", u"", u"b");
  AddPC(u"Only Here", u"3");
  ListFolders({kPersonal, kWork});
  const std::thread::id ui = std::this_thread::get_id();
  std::vector<std::thread::id> answeredOn;
  // The original answer is kept and called by the wrapper, so the database works as before and
  // only the thread is recorded in addition.
  auto database = mainWnd.answer;
  mainWnd.answer = [&](UINT m, WPARAM w, LPARAM l) {
    answeredOn.push_back(std::this_thread::get_id());
    return database(m, w, l);
  };
  auto conflicts = target.answer;
  target.answer = [&](UINT m, WPARAM w, LPARAM l) {
    answeredOn.push_back(std::this_thread::get_id());
    return conflicts(m, w, l);
  };
  decision.winner = 2;

  // A value that the run does not return, so the pump can tell that the worker is still busy.
  std::atomic<int> result{-100};
  std::thread worker([&] { result = Run(3, 1, 0); });
  // This thread has to keep handling messages while the worker runs, for the worker waits for the
  // answers. Joining first would leave each waiting for the other.
  tav::PumpMessagesUntil([&] { return result != -100; }, 10000);
  worker.join();
  EXPECT_EQ(1, result.load());
  EXPECT_EQ(1, decision.calls);
  // Makes sure that the loop below has something to check; over an empty list it would pass
  // without proving anything.
  ASSERT_GE(answeredOn.size(), 3u);  // the question, a removal, a store
  for (std::thread::id id : answeredOn) EXPECT_EQ(ui, id);
  std::vector<CPhoneBookItem> pc = PC();
  // Kim, Only Here and the new contact from the second folder.
  ASSERT_EQ(3u, pc.size());
  EXPECT_EQ(CString(u"a"), PCNamed(u"Kim", pc)->GetMemo());
  EXPECT_EQ(3u, OLCount());
}

}  // namespace
