// The synchronisation runs end to end: the desktop's address-book service on
// a private bus (started here, shared by the tests of this program) and the
// PC phone book of a real database engine. Whatever a run does, no contact
// is lost or doubled on either side.
#include "OLUtil.h"

#include <libebook/libebook.h>

#include "AddressBookService.h"
#include "MessageTable.h"
#include "SyncFixture.h"
#include "TestRoot.h"

#include <algorithm>
#include <map>
#include <string>

namespace {

using synctest::SyncTest;

const char16_t* const kPersonal = u"On This Computer=>Personal";
const char16_t* const kWork = u"On This Computer=>Work";
const char16_t* const kOld = u"On This Computer=>Old";

// One contact as either side holds it: name and numbers without hyphens.
struct Seen {
  std::u16string name, mobile, home, business, email, memo;
  bool operator<(const Seen& o) const {
    return std::tie(name, mobile, home, business, email, memo) <
           std::tie(o.name, o.mobile, o.home, o.business, o.email, o.memo);
  }
  bool operator==(const Seen& o) const { return !(*this < o) && !(o < *this); }
};

std::u16string Plain(const std::u16string& s) {
  std::u16string out;
  for (char16_t c : s)
    if (c != u'-' && c != u' ') out.push_back(c);
  return out;
}

class OLSyncServiceTest : public SyncTest {
 protected:
  static void SetUpTestSuite() {
    static const char* const extra[] = {"Work", "Old", nullptr};
    service = new tavtest::AddressBookService;
    reason = service->Start(tavtest::FreshDir("eds"), extra);
  }
  static void TearDownTestSuite() {
    delete service;
    service = nullptr;
  }
  void SetUp() override {
    if (!reason.empty()) GTEST_SKIP() << "no private address-book service: " << reason;
    SyncTest::SetUp();
    app_ = outlook::Application::Create();
    ASSERT_TRUE(app_) << "the service did not answer";
    ns = app_->GetNamespace(u"MAPI");
    ns->Logon();
    for (const char16_t* path : {kPersonal, kWork}) {
      auto f = COLUtil::GetFolder(path, *ns);
      ASSERT_TRUE(f) << "an address book of the service is missing";
      auto items = f->Items();
      for (long i = 1; i <= items->Count(); ++i) items->Item(i)->Delete();
    }
  }
  void TearDown() override {
    if (!reason.empty() && !app_) return;
    ns.reset();
    app_.reset();
    SyncTest::TearDown();
  }

  void AddOL(const char16_t* path, const char16_t* name, const char16_t* mobile, const char16_t* home = u"",
             const char16_t* business = u"", const char16_t* memo = u"", const char16_t* categories = u"") {
    auto c = app_->CreateItem(outlook::olContactItem);
    auto f = COLUtil::GetFolder(path, *ns);
    ASSERT_TRUE(f);
    if (ns->GetDefaultFolder(outlook::olFolderContacts)->EntryID() != f->EntryID()) c->Move(*f);
    c->PutFirstName(name);
    c->PutFileAs(name);
    c->PutMobileTelephoneNumber(mobile);
    c->PutHomeTelephoneNumber(home);
    c->PutBusinessTelephoneNumber(business);
    c->PutBody(memo);
    c->PutCategories(categories);
    c->Save();
  }
  std::vector<Seen> OL(const char16_t* path = nullptr) {
    std::vector<Seen> out;
    for (const char16_t* p : {kPersonal, kWork}) {
      if (path && std::u16string(path) != p) continue;
      auto items = COLUtil::GetFolder(p, *ns)->Items();
      for (long i = 1; i <= items->Count(); ++i) {
        auto c = items->Item(i);
        out.push_back({c->FileAs().value, Plain(c->MobileTelephoneNumber().value), Plain(c->HomeTelephoneNumber().value),
                       Plain(c->BusinessTelephoneNumber().value), c->Email1Address().value, c->Body().value});
      }
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  std::vector<Seen> PCSeen() {
    std::vector<Seen> out;
    for (const CPhoneBookItem& c : PC())
      out.push_back({CString(c.GetName()).str(), Plain(CString(c.GetCellPhoneNumber()).str()),
                     Plain(CString(c.GetHomeNumber()).str()), Plain(CString(c.GetOfficeNumber()).str()),
                     CString(c.GetEmail()).str(), CString(c.GetMemo()).str()});
    std::sort(out.begin(), out.end());
    return out;
  }
  // The sample: Greek and CJK names, several numbers, categories, and a
  // name in both books with other numbers.
  void Sample() {
    AddOL(kPersonal, u"Γιώργος Νικολάου", u"+30 697-1234567", u"210-1111", u"210-2222", u"φίλος", u"Family,Work");
    AddOL(kPersonal, u"Alex", u"0170-1");
    AddOL(kWork, u"王小明", u"139-1234-5678", u"", u"010-8888", u"同事", u"Work");
    AddOL(kWork, u"Alex", u"0170-2");
    AddOL(kWork, u"No Number", u"");
    AddPC(u"Ελένη", u"6970000001");
    AddPC(u"佐藤", u"0901234");
  }

  static tavtest::AddressBookService* service;
  static std::string reason;
  std::shared_ptr<outlook::Application> app_;
  std::shared_ptr<outlook::NameSpace> ns;
};
tavtest::AddressBookService* OLSyncServiceTest::service = nullptr;
std::string OLSyncServiceTest::reason;

TEST_F(OLSyncServiceTest, EachDirectionCopiesEveryContactOnceAndThenTheSidesAreInStep) {
  Sample();
  ListFolders({kPersonal, kWork});
  std::vector<Seen> ol = OL();
  ASSERT_EQ(5u, ol.size());

  EXPECT_EQ(1, Run(1, 1));
  EXPECT_EQ(4, COLUtil::m_nCntOLToDM);  // not the one without a number
  std::vector<Seen> pc = PCSeen();
  ASSERT_EQ(6u, pc.size());
  EXPECT_EQ(2, std::count_if(pc.begin(), pc.end(), [](const Seen& s) { return s.name == u"Alex"; }));

  EXPECT_EQ(1, Run(2));
  EXPECT_EQ(2, COLUtil::m_nCntDMToOL);  // the two PC-only names
  std::vector<Seen> personal = OL(kPersonal);
  EXPECT_EQ(4u, personal.size());
  EXPECT_EQ(7u, OL().size());

  // Both sides hold the same contacts now: nothing moves either way.
  std::vector<Seen> olBefore = OL(), pcBefore = PCSeen();
  for (int priority : {1, 2}) {
    EXPECT_EQ(1, Run(3, 1, priority));
    EXPECT_EQ(0, COLUtil::m_nCntDMToOL);
    EXPECT_EQ(olBefore, OL());
    EXPECT_EQ(pcBefore, PCSeen());
  }
  EXPECT_EQ(0, decision.calls);

  // Replacing the PC phone book with the address book's contacts.
  EXPECT_EQ(1, Run(1, 0));
  EXPECT_EQ(1, wipes);
  std::vector<Seen> named;
  for (const Seen& s : OL())
    if (s.name != u"No Number") named.push_back(s);
  EXPECT_EQ(named.size(), PCSeen().size());
}

TEST_F(OLSyncServiceTest, ConflictsAreResolvedEitherWay) {
  struct Case {
    int priority, winner;
    const char16_t* memo;  // the memo both sides hold afterwards
  } cases[] = {
      {1, 0, u"from the PC"},
      {2, 0, u"from the address book"},
      {0, 1, u"from the PC"},
      {0, 2, u"from the address book"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.priority * 10 + c.winner);
    for (const char16_t* path : {kPersonal, kWork}) {
      auto items = COLUtil::GetFolder(path, *ns)->Items();
      for (long i = 1; i <= items->Count(); ++i) items->Item(i)->Delete();
    }
    for (const CPhoneBookItem& p : PC()) {
      CPhoneBookItemList one;
      CPhoneBookItem copy = p;
      one.AddTail(copy);
      engine->RemovePhoneBookItemList(one);
    }
    engine->RefreshCurrentItemList(1);
    AddOL(kWork, u"Ιωάννα", u"6971111111", u"", u"", u"from the address book");
    AddOL(kPersonal, u"Kim", u"555");
    AddPC(u"ιωάννα", u"6971111111", u"", u"", u"from the PC");
    AddPC(u"Kim", u"555");
    ListFolders({kPersonal, kWork});
    decision = {};
    decision.winner = c.winner;

    EXPECT_EQ(1, Run(3, 1, c.priority));
    EXPECT_EQ(c.priority == 0 ? 1 : 0, decision.calls);
    std::vector<Seen> ol = OL(), pc = PCSeen();
    ASSERT_EQ(2u, ol.size());
    ASSERT_EQ(2u, pc.size());
    int seen = 0;
    for (auto* side : {&ol, &pc})
      for (const Seen& s : *side)
        if (CString(s.name.c_str()).CompareNoCase(u"Ιωάννα") == 0) {
          ++seen;
          EXPECT_EQ(c.memo, s.memo);
        }
    EXPECT_EQ(2, seen);
  }
}

TEST_F(OLSyncServiceTest, AFolderRemovedBetweenRunsFailsEveryDirectionAndChangesNothing) {
  Sample();
  ListFolders({kPersonal, kOld});
  ASSERT_TRUE(COLUtil::GetFolder(kOld, *ns));
  EXPECT_EQ(1, Run(3, 1, 1));
  std::vector<Seen> ol = OL(), pc = PCSeen();

  // The book goes, as another program would remove it.
  GError* err = nullptr;
  ESourceRegistry* registry = e_source_registry_new_sync(nullptr, &err);
  ASSERT_TRUE(registry) << (err ? err->message : "");
  bool removed = false;
  GList* sources = e_source_registry_list_sources(registry, E_SOURCE_EXTENSION_ADDRESS_BOOK);
  for (GList* l = sources; l; l = l->next) {
    ESource* s = E_SOURCE(l->data);
    if (std::string(e_source_get_display_name(s)) == "Old") removed = e_source_remove_sync(s, nullptr, &err);
  }
  g_list_free_full(sources, g_object_unref);
  g_object_unref(registry);
  ASSERT_TRUE(removed) << (err ? err->message : "");
  // A new connection sees the registry as it is now.
  for (int i = 0; i < 100; ++i) {
    auto fresh = outlook::Application::Create();
    ASSERT_TRUE(fresh);
    auto n = fresh->GetNamespace(u"MAPI");
    n->Logon();
    if (!COLUtil::GetFolder(kOld, *n)) break;
    g_usleep(20000);
  }

  for (int direction : {1, 2, 3}) {
    log.clear();
    EXPECT_EQ(0, Run(direction, 0, 1)) << direction;
    EXPECT_TRUE(Logged(610)) << direction;
  }
  EXPECT_EQ(ol, OL());
  EXPECT_EQ(pc, PCSeen());
}

TEST_F(OLSyncServiceTest, CancelMidRunKeepsWhatIsDoneAndTheNextRunDoublesNothing) {
  Sample();
  ListFolders({kPersonal, kWork});
  std::vector<Seen> pc = PCSeen();

  // A replacing import stopped while reading leaves the PC phone book alone.
  stopAfter = 2;
  EXPECT_EQ(1, Run(1, 0));
  EXPECT_EQ(CString(Str(607) + u" " + Str(606)), log.back());
  EXPECT_EQ(0, wipes);
  EXPECT_EQ(pc, PCSeen());

  // Stopped while writing to the address book: what was written stays, and
  // the next run takes up the rest without doubles.
  stopCalls = 0;
  stopAfter = 6;  // five contacts read, then the first write
  EXPECT_EQ(1, Run(3, 1, 1));
  std::vector<Seen> ol = OL();
  EXPECT_LE(ol.size(), 7u);
  stopAfter = -1;
  EXPECT_EQ(1, Run(3, 1, 1));
  ol = OL();
  pc = PCSeen();
  EXPECT_EQ(7u, ol.size());
  EXPECT_EQ(6u, pc.size());
  EXPECT_EQ(std::unique(ol.begin(), ol.end()), ol.end());
}

// Last: the service does not come back for the tests after it.
TEST_F(OLSyncServiceTest, TheServiceStoppedMidRunFailsTheRunAndLeavesThePcPhoneBookAlone) {
  Sample();
  ListFolders({kPersonal, kWork});
  std::vector<Seen> pc = PCSeen();
  midRunAt = 2;
  midRun = [] {
    service->Stop();
    reason = "stopped by an earlier test";
  };
  EXPECT_EQ(0, Run(1, 0));
  EXPECT_EQ(CString(Str(608) + u" " + Str(606)), log.back());
  EXPECT_EQ(0, wipes);
  EXPECT_EQ(pc, PCSeen());
  EXPECT_EQ(0, Run(3, 1, 1) > 0 ? 1 : 0);
  EXPECT_EQ(pc, PCSeen());
}

}  // namespace
