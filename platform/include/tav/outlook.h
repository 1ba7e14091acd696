// The part of the Outlook object model that the contact synchronisation uses,
// over the desktop's address books. Each address book is a contacts folder
// under a top-level folder per account; EntryID is the book's UID and, for a
// contact, "book UID/contact UID". Calls that fail throw outlook::Error, a
// refused access outlook::AccessDenied.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace outlook {

// A text property as the address book hands it out. It is its own type so
// that the cleaning of address-book texts and of the system's own texts are
// different overloads.
struct Text {
  std::u16string value;
  Text() = default;
  explicit Text(std::u16string v) : value(std::move(v)) {}
  explicit Text(const char16_t* v) : value(v ? v : u"") {}
  bool empty() const { return value.empty(); }
};

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& what) : std::runtime_error(what) {}
};
class AccessDenied : public Error {
 public:
  explicit AccessDenied(const std::string& what) : Error(what) {}
};

enum { olMailItem = 0, olContactItem = 2, olFolderContacts = 10 };

// One contact as the service stores it. Field mapping to the vCard:
// FileAs X-EVOLUTION-FILE-AS, FirstName/LastName N, the numbers TEL with the
// types CELL, HOME (voice), WORK (voice), OTHER and WORK+FAX, Email1Address
// the first EMAIL, Body NOTE, Categories CATEGORIES (joined with ",").
struct ContactData {
  std::u16string uid;
  std::u16string fileAs, firstName, lastName;
  std::u16string mobile, home, business, other, businessFax;
  std::u16string email1, body, categories;
};

// What an address-book service offers the object model.
class Backend {
 public:
  struct Book {
    std::u16string uid;
    std::u16string store;  // the account's display name
    std::u16string name;
  };
  virtual ~Backend() = default;
  virtual std::vector<Book> Books() = 0;
  virtual std::u16string DefaultBook() = 0;
  virtual std::vector<ContactData> Contacts(const std::u16string& book) = 0;
  // Adds (empty uid, which is then set) or replaces the contact.
  virtual void Save(const std::u16string& book, ContactData& contact) = 0;
  virtual void Remove(const std::u16string& book, const std::u16string& uid) = 0;
};

// A backend kept in memory: for the tests of callers and benchmarks.
class MemoryBackend : public Backend {
 public:
  struct Entry {
    Book book;
    std::vector<ContactData> contacts;
  };
  std::vector<Entry> books;
  std::u16string defaultBook;
  // Makes every later call fail as given (nullptr: none).
  std::function<void()> failure;
  int nextUid = 1;

  Entry& Add(const std::u16string& uid, const std::u16string& store, const std::u16string& name);
  Entry* Find(const std::u16string& uid);
  std::vector<Book> Books() override;
  std::u16string DefaultBook() override;
  std::vector<ContactData> Contacts(const std::u16string& book) override;
  void Save(const std::u16string& book, ContactData& contact) override;
  void Remove(const std::u16string& book, const std::u16string& uid) override;
};

class Folder;
class Folders;
class Items;
class ContactItem;
class NameSpace;
struct Session;

class ContactItem {
 public:
  ContactItem(std::shared_ptr<Session> s, std::u16string book, ContactData data);
  Text FileAs() const { return Text(m_data.fileAs); }
  Text FirstName() const { return Text(m_data.firstName); }
  Text LastName() const { return Text(m_data.lastName); }
  Text MobileTelephoneNumber() const { return Text(m_data.mobile); }
  Text HomeTelephoneNumber() const { return Text(m_data.home); }
  Text BusinessTelephoneNumber() const { return Text(m_data.business); }
  Text OtherTelephoneNumber() const { return Text(m_data.other); }
  Text BusinessFaxNumber() const { return Text(m_data.businessFax); }
  Text Email1Address() const { return Text(m_data.email1); }
  Text Body() const { return Text(m_data.body); }
  Text Categories() const { return Text(m_data.categories); }
  std::u16string EntryID() const;

  void PutFileAs(const std::u16string& v) { m_data.fileAs = v; }
  void PutFirstName(const std::u16string& v) { m_data.firstName = v; }
  void PutLastName(const std::u16string& v) { m_data.lastName = v; }
  void PutMobileTelephoneNumber(const std::u16string& v) { m_data.mobile = v; }
  void PutHomeTelephoneNumber(const std::u16string& v) { m_data.home = v; }
  void PutBusinessTelephoneNumber(const std::u16string& v) { m_data.business = v; }
  void PutOtherTelephoneNumber(const std::u16string& v) { m_data.other = v; }
  void PutBusinessFaxNumber(const std::u16string& v) { m_data.businessFax = v; }
  void PutEmail1Address(const std::u16string& v) { m_data.email1 = v; }
  void PutBody(const std::u16string& v) { m_data.body = v; }
  void PutCategories(const std::u16string& v) { m_data.categories = v; }

  void Save();
  // Into another folder: stored there, removed here (when it was stored).
  void Move(const Folder& folder);
  void Delete();

 private:
  std::shared_ptr<Session> m_session;
  std::u16string m_book;
  ContactData m_data;
};

class Items {
 public:
  Items(std::shared_ptr<Session> s, std::u16string book);
  long Count() const { return (long)m_contacts.size(); }
  // 1-based; out of range throws.
  std::shared_ptr<ContactItem> Item(long index) const;
  // Null at the end.
  std::shared_ptr<ContactItem> GetFirst();
  std::shared_ptr<ContactItem> GetNext();

 private:
  std::shared_ptr<Session> m_session;
  std::u16string m_book;
  std::vector<ContactData> m_contacts;
  long m_next = 0;
};

class Folders {
 public:
  explicit Folders(std::vector<std::shared_ptr<Folder>> list) : m_list(std::move(list)) {}
  long Count() const { return (long)m_list.size(); }
  // 1-based; out of range throws.
  std::shared_ptr<Folder> Item(long index) const;

 private:
  std::vector<std::shared_ptr<Folder>> m_list;
};

class Folder {
 public:
  Folder(std::shared_ptr<Session> s, std::u16string name, int type, std::u16string entryId,
         std::vector<std::shared_ptr<Folder>> children);
  Text Name() const { return Text(m_name); }
  int DefaultItemType() const { return m_type; }
  std::u16string EntryID() const { return m_entryId; }
  std::shared_ptr<outlook::Folders> Folders() const;
  // Throws for a folder that holds no contacts (an account's top).
  std::shared_ptr<outlook::Items> Items() const;

 private:
  std::shared_ptr<Session> m_session;
  std::u16string m_name;
  int m_type;
  std::u16string m_entryId;
  std::vector<std::shared_ptr<Folder>> m_children;
};

class NameSpace {
 public:
  explicit NameSpace(std::shared_ptr<Session> s) : m_session(std::move(s)) {}
  void Logon();
  void Logoff();
  // The account tops, in the order of the service; throws before Logon.
  std::shared_ptr<outlook::Folders> Folders();
  // olFolderContacts: the default address book.
  std::shared_ptr<Folder> GetDefaultFolder(int which);

 private:
  std::shared_ptr<Session> m_session;
};

class Application {
 public:
  // Null with a reason when no address-book service can be reached.
  static std::shared_ptr<Application> Create(std::string* error = nullptr);
  // Replaces how Create reaches the service (null: the desktop's service).
  static void SetBackendFactory(std::function<std::shared_ptr<Backend>(std::string*)> factory);

  explicit Application(std::shared_ptr<Backend> backend);
  // "MAPI" only; other names throw.
  std::shared_ptr<NameSpace> GetNamespace(const std::u16string& type);
  // olContactItem only: a new contact of the default book, stored on Save.
  std::shared_ptr<ContactItem> CreateItem(int type);

 private:
  std::shared_ptr<Session> m_session;
};

}  // namespace outlook
