// The contact object model: folders by account, items walked and written,
// and the same over the desktop address-book service on a private bus.
#include <tav/outlook.h>

#include <gtest/gtest.h>

#include "AddressBookService.h"
#include "TestRoot.h"

#include <algorithm>
#include <memory>

namespace {

using namespace outlook;

// Checks the contact object model twice: against an in-memory backend whose records the tests
// inspect directly, and against a real address-book service where a write is proved by reading it
// back. Both groups enter through Open, which gives an application and a logged-on namespace, and
// find a folder by account and book name with Book. The memory fixture installs a backend factory
// and clears it afterwards, so the desktop tests get the default backend. The desktop tests share
// one service, and the test that stops it stands last.
struct Tree {
  std::shared_ptr<Application> app;
  std::shared_ptr<NameSpace> ns;
};

Tree Open() {
  Tree t;
  std::string why;
  t.app = Application::Create(&why);
  // Both pointers stay null when no backend can be had, so a test asserts on app or ns before it
  // goes on.
  if (!t.app) return t;
  t.ns = t.app->GetNamespace(u"MAPI");
  t.ns->Logon();
  return t;
}

// Collections count from 1, as in Outlook, hence both loops run from 1 through Count(). Gives null
// when the account or the book is missing.
std::shared_ptr<Folder> Book(NameSpace& ns, const std::u16string& store, const std::u16string& name) {
  auto tops = ns.Folders();
  for (long i = 1; i <= tops->Count(); ++i) {
    auto top = tops->Item(i);
    if (top->Name().value != store) continue;
    auto books = top->Folders();
    for (long j = 1; j <= books->Count(); ++j)
      if (books->Item(j)->Name().value == name) return books->Item(j);
  }
  return nullptr;
}

// The cursor of GetFirst and GetNext lives in the items object, so one object is kept for the
// whole walk. Sorting makes the result independent of the backend's order.
std::vector<std::u16string> Names(const Folder& f) {
  std::vector<std::u16string> out;
  auto items = f.Items();
  for (auto c = items->GetFirst(); c; c = items->GetNext()) out.push_back(c->FileAs().value);
  std::sort(out.begin(), out.end());
  return out;
}

class MemoryModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    backend = std::make_shared<MemoryBackend>();
    backend->Add(u"b1", u"On This Computer", u"Personal").contacts.push_back({u"x1", u"Ελένη", u"Ελένη"});
    backend->Add(u"b2", u"On This Computer", u"Work");
    backend->Add(u"b3", u"Google", u"联系人");
    // The factory hands out the fixture's own backend, so a test sees in it what the model wrote.
    Application::SetBackendFactory([this](std::string*) { return backend; });
  }
  // The factory captures this, so it must be gone before the fixture is destroyed.
  void TearDown() override { Application::SetBackendFactory(nullptr); }
  std::shared_ptr<MemoryBackend> backend;
};

TEST_F(MemoryModelTest, BooksStandUnderOneTopPerAccount) {
  Tree t = Open();
  ASSERT_TRUE(t.ns);
  auto tops = t.ns->Folders();
  // Three books give two tops: b1 and b2 share an account name, b3 has its own.
  ASSERT_EQ(2, tops->Count());
  EXPECT_EQ(u"On This Computer", tops->Item(1)->Name().value);
  EXPECT_EQ(olMailItem, tops->Item(1)->DefaultItemType());
  // A top only groups books: it reports the mail type and has no items to give.
  EXPECT_THROW(tops->Item(1)->Items(), Error);
  EXPECT_THROW(tops->Item(3), Error);
  auto books = tops->Item(1)->Folders();
  ASSERT_EQ(2, books->Count());
  EXPECT_EQ(u"Work", books->Item(2)->Name().value);
  EXPECT_EQ(olContactItem, books->Item(2)->DefaultItemType());
  EXPECT_EQ(u"b2", books->Item(2)->EntryID());
  EXPECT_EQ(0, books->Item(2)->Folders()->Count());
  EXPECT_EQ(u"联系人", tops->Item(2)->Folders()->Item(1)->Name().value);
  EXPECT_EQ(u"b1", t.ns->GetDefaultFolder(olFolderContacts)->EntryID());
}

TEST_F(MemoryModelTest, CreateSaveMoveAndDelete) {
  Tree t = Open();
  auto c = t.app->CreateItem(olContactItem);
  c->PutFirstName(u"王小明");
  c->PutFileAs(u"王小明");
  c->PutMobileTelephoneNumber(u"+86 10 1234");
  c->Save();
  // The seeded contact plus the new one: Save without a chosen folder writes to the default book,
  // b1.
  EXPECT_EQ(2u, backend->Find(u"b1")->contacts.size());
  auto work = Book(*t.ns, u"On This Computer", u"Work");
  c->Move(*work);
  EXPECT_EQ(1u, backend->Find(u"b1")->contacts.size());
  ASSERT_EQ(1u, backend->Find(u"b2")->contacts.size());
  EXPECT_EQ(u"+86 10 1234", backend->Find(u"b2")->contacts[0].mobile);

  auto items = work->Items();
  ASSERT_EQ(1, items->Count());
  auto again = items->Item(1);
  // The moved object carries the identity the contact has in its new book, so c stays usable after
  // Move.
  EXPECT_EQ(c->EntryID(), again->EntryID());
  again->PutHomeTelephoneNumber(u"555");
  again->Save();
  EXPECT_EQ(u"555", backend->Find(u"b2")->contacts[0].home);
  again->Delete();
  EXPECT_TRUE(backend->Find(u"b2")->contacts.empty());
  EXPECT_THROW(items->Item(1)->Delete(), Error);  // already gone
}

TEST_F(MemoryModelTest, FailuresAreThrownAndAnUnreachableServiceIsReported) {
  Tree t = Open();
  t.ns->Logoff();
  EXPECT_THROW(t.ns->Folders(), Error);
  // Logging on again makes sure the next throw comes from the backend's failure hook and not from
  // the missing logon.
  t.ns->Logon();
  backend->failure = [] { throw AccessDenied("refused"); };
  // The exact type is expected, so a refusal stays distinguishable from a general Error.
  EXPECT_THROW(t.ns->Folders(), AccessDenied);
  backend->failure = nullptr;
  EXPECT_THROW(t.app->GetNamespace(u"OTHER"), Error);
  EXPECT_THROW(t.app->CreateItem(olMailItem), Error);

  Application::SetBackendFactory([](std::string* why) {
    *why = "no service";
    return std::shared_ptr<Backend>();
  });
  std::string why;
  EXPECT_EQ(nullptr, Application::Create(&why));
  EXPECT_EQ("no service", why);
}

// ---- the desktop service on a private bus ----

class DesktopBookTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static const char* const extra[] = {"Work", nullptr};
    service = new tavtest::AddressBookService;
    // The list of extra books ends with a null. A failed start leaves its reason here, and SetUp
    // then skips the tests instead of failing them.
    reason = service->Start(tavtest::FreshDir("eds"), extra);
  }
  static void TearDownTestSuite() {
    delete service;
    service = nullptr;
  }
  void SetUp() override {
    if (!reason.empty()) GTEST_SKIP() << "no private address-book service: " << reason;
  }
  static tavtest::AddressBookService* service;
  static std::string reason;
};
tavtest::AddressBookService* DesktopBookTest::service = nullptr;
std::string DesktopBookTest::reason;

TEST_F(DesktopBookTest, ContactsRoundTripThroughTheServiceAndMoveBetweenBooks) {
  Tree t = Open();
  ASSERT_TRUE(t.app) << "the service did not answer";
  auto personal = Book(*t.ns, u"On This Computer", u"Personal");
  auto work = Book(*t.ns, u"On This Computer", u"Work");
  ASSERT_TRUE(personal);
  ASSERT_TRUE(work);
  EXPECT_EQ(personal->EntryID(), t.ns->GetDefaultFolder(olFolderContacts)->EntryID());

  auto c = t.app->CreateItem(olContactItem);
  c->PutFirstName(u"Γιώργος");
  c->PutLastName(u"");
  c->PutFileAs(u"Γιώργος");
  c->PutMobileTelephoneNumber(u"+30 210 1234567");
  c->PutHomeTelephoneNumber(u"210-111");
  c->PutBusinessTelephoneNumber(u"210-222");
  c->PutOtherTelephoneNumber(u"210-333");
  c->PutBusinessFaxNumber(u"210-444");
  c->PutEmail1Address(u"g@example.gr");
  c->PutBody(u"σημείωση 备注");
  c->PutCategories(u"Family,Work");
  c->Save();
  ASSERT_FALSE(c->EntryID().empty());

  auto items = personal->Items();
  // Exactly one item is expected because the service began in a fresh directory with an empty
  // Personal book.
  ASSERT_EQ(1, items->Count());
  auto back = items->GetFirst();
  EXPECT_EQ(u"Γιώργος", back->FileAs().value);
  EXPECT_EQ(u"Γιώργος", back->FirstName().value);
  EXPECT_EQ(u"+30 210 1234567", back->MobileTelephoneNumber().value);
  EXPECT_EQ(u"210-111", back->HomeTelephoneNumber().value);
  EXPECT_EQ(u"210-222", back->BusinessTelephoneNumber().value);
  EXPECT_EQ(u"210-333", back->OtherTelephoneNumber().value);
  EXPECT_EQ(u"210-444", back->BusinessFaxNumber().value);
  EXPECT_EQ(u"g@example.gr", back->Email1Address().value);
  EXPECT_EQ(u"σημείωση 备注", back->Body().value);
  EXPECT_EQ(u"Family,Work", back->Categories().value);
  EXPECT_EQ(nullptr, items->GetNext());

  back->PutHomeTelephoneNumber(u"");
  back->Save();
  // A new Items() call reads the book again, so this checks what was stored and not the edited
  // object. Writing an empty string removes the number.
  EXPECT_TRUE(personal->Items()->Item(1)->HomeTelephoneNumber().empty());

  back->Move(*work);
  EXPECT_EQ(0, personal->Items()->Count());
  EXPECT_EQ(std::vector<std::u16string>{u"Γιώργος"}, Names(*work));
  work->Items()->Item(1)->Delete();
  EXPECT_EQ(0, work->Items()->Count());
}

TEST_F(DesktopBookTest, AStoppedServiceIsAnError) {
  Tree t = Open();
  ASSERT_TRUE(t.app);
  auto personal = Book(*t.ns, u"On This Computer", u"Personal");
  ASSERT_TRUE(personal);
  service->Stop();
  // A non-empty reason makes SetUp skip whichever desktop test would run after this one, as the
  // shared service is gone.
  reason = "stopped by an earlier test";
  auto c = t.app->CreateItem(olContactItem);
  c->PutFileAs(u"x");
  // Either call may be the one to notice the lost service; the test passes when one of them throws
  // Error.
  EXPECT_THROW(
      {
        c->Save();
        personal->Items();
      },
      Error);
}

}  // namespace
