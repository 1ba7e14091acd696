// The object model over a Backend: folders and items are snapshots taken when
// they are asked for, writes go straight to the service.
#include <tav/outlook.h>

#include <algorithm>
#include <mutex>

namespace outlook {

struct Session {
  std::shared_ptr<Backend> backend;
  bool loggedOn = false;
  Backend& Use() {
    if (!loggedOn) throw Error("the address book is not logged on");
    return *backend;
  }
};

std::shared_ptr<Backend> MakeDesktopBackend(std::string* error);  // EdsBackend.cpp

namespace {
std::mutex g_factoryLock;
std::function<std::shared_ptr<Backend>(std::string*)> g_factory;

std::u16string BookOf(const std::u16string& entryId) {
  size_t slash = entryId.find(u'/');
  return slash == std::u16string::npos ? entryId : entryId.substr(0, slash);
}
}  // namespace

// ---- memory backend ----

MemoryBackend::Entry& MemoryBackend::Add(const std::u16string& uid, const std::u16string& store,
                                         const std::u16string& name) {
  books.push_back({{uid, store, name}, {}});
  if (defaultBook.empty()) defaultBook = uid;
  return books.back();
}

MemoryBackend::Entry* MemoryBackend::Find(const std::u16string& uid) {
  for (Entry& e : books)
    if (e.book.uid == uid) return &e;
  return nullptr;
}

std::vector<Backend::Book> MemoryBackend::Books() {
  if (failure) failure();
  std::vector<Book> out;
  for (const Entry& e : books) out.push_back(e.book);
  return out;
}

std::u16string MemoryBackend::DefaultBook() {
  if (failure) failure();
  return defaultBook;
}

std::vector<ContactData> MemoryBackend::Contacts(const std::u16string& book) {
  if (failure) failure();
  Entry* e = Find(book);
  if (!e) throw Error("no such address book");
  return e->contacts;
}

void MemoryBackend::Save(const std::u16string& book, ContactData& contact) {
  if (failure) failure();
  Entry* e = Find(book);
  if (!e) throw Error("no such address book");
  if (contact.uid.empty()) {
    std::string n = std::to_string(nextUid++);
    contact.uid = u"c" + std::u16string(n.begin(), n.end());
    e->contacts.push_back(contact);
    return;
  }
  for (ContactData& c : e->contacts)
    if (c.uid == contact.uid) {
      c = contact;
      return;
    }
  e->contacts.push_back(contact);
}

void MemoryBackend::Remove(const std::u16string& book, const std::u16string& uid) {
  if (failure) failure();
  Entry* e = Find(book);
  if (!e) throw Error("no such address book");
  auto it = std::find_if(e->contacts.begin(), e->contacts.end(), [&](const ContactData& c) { return c.uid == uid; });
  if (it == e->contacts.end()) throw Error("no such contact");
  e->contacts.erase(it);
}

// ---- contacts ----

ContactItem::ContactItem(std::shared_ptr<Session> s, std::u16string book, ContactData data)
    : m_session(std::move(s)), m_book(std::move(book)), m_data(std::move(data)) {}

std::u16string ContactItem::EntryID() const { return m_data.uid.empty() ? std::u16string() : m_book + u"/" + m_data.uid; }

void ContactItem::Save() { m_session->Use().Save(m_book, m_data); }

void ContactItem::Move(const Folder& folder) {
  std::u16string target = BookOf(folder.EntryID());
  if (folder.DefaultItemType() != olContactItem) throw Error("the folder holds no contacts");
  if (target == m_book) return;
  Backend& b = m_session->Use();
  ContactData moved = m_data;
  moved.uid.clear();
  b.Save(target, moved);
  if (!m_data.uid.empty()) b.Remove(m_book, m_data.uid);
  m_book = target;
  m_data = moved;
}

void ContactItem::Delete() {
  if (m_data.uid.empty()) return;
  m_session->Use().Remove(m_book, m_data.uid);
  m_data.uid.clear();
}

// ---- items ----

Items::Items(std::shared_ptr<Session> s, std::u16string book) : m_session(std::move(s)), m_book(std::move(book)) {
  m_contacts = m_session->Use().Contacts(m_book);
}

std::shared_ptr<ContactItem> Items::Item(long index) const {
  if (index < 1 || index > Count()) throw Error("item index out of range");
  return std::make_shared<ContactItem>(m_session, m_book, m_contacts[(size_t)index - 1]);
}

std::shared_ptr<ContactItem> Items::GetFirst() {
  m_next = 0;
  return GetNext();
}

std::shared_ptr<ContactItem> Items::GetNext() {
  if (m_next >= Count()) return nullptr;
  return std::make_shared<ContactItem>(m_session, m_book, m_contacts[(size_t)m_next++]);
}

// ---- folders ----

std::shared_ptr<Folder> Folders::Item(long index) const {
  if (index < 1 || index > Count()) throw Error("folder index out of range");
  return m_list[(size_t)index - 1];
}

Folder::Folder(std::shared_ptr<Session> s, std::u16string name, int type, std::u16string entryId,
               std::vector<std::shared_ptr<Folder>> children)
    : m_session(std::move(s)), m_name(std::move(name)), m_type(type), m_entryId(std::move(entryId)),
      m_children(std::move(children)) {}

std::shared_ptr<outlook::Folders> Folder::Folders() const { return std::make_shared<outlook::Folders>(m_children); }

std::shared_ptr<outlook::Items> Folder::Items() const {
  if (m_type != olContactItem) throw Error("the folder holds no contacts");
  return std::make_shared<outlook::Items>(m_session, m_entryId);
}

// ---- namespace ----

void NameSpace::Logon() { m_session->loggedOn = true; }
void NameSpace::Logoff() { m_session->loggedOn = false; }

std::shared_ptr<outlook::Folders> NameSpace::Folders() {
  std::vector<Backend::Book> books = m_session->Use().Books();
  // One top per account, in the order its first book came.
  std::vector<std::pair<std::u16string, std::vector<std::shared_ptr<Folder>>>> stores;
  for (const Backend::Book& b : books) {
    auto it = std::find_if(stores.begin(), stores.end(), [&](const auto& s) { return s.first == b.store; });
    if (it == stores.end()) {
      stores.push_back({b.store, {}});
      it = stores.end() - 1;
    }
    it->second.push_back(std::make_shared<Folder>(m_session, b.name, olContactItem, b.uid, std::vector<std::shared_ptr<Folder>>{}));
  }
  std::vector<std::shared_ptr<Folder>> tops;
  for (auto& s : stores)
    tops.push_back(std::make_shared<Folder>(m_session, s.first, olMailItem, u"store:" + s.first, std::move(s.second)));
  return std::make_shared<outlook::Folders>(std::move(tops));
}

std::shared_ptr<Folder> NameSpace::GetDefaultFolder(int which) {
  if (which != olFolderContacts) throw Error("only the contacts folder is known");
  Backend& b = m_session->Use();
  std::u16string uid = b.DefaultBook();
  for (const Backend::Book& book : b.Books())
    if (book.uid == uid) return std::make_shared<Folder>(m_session, book.name, olContactItem, book.uid, std::vector<std::shared_ptr<Folder>>{});
  throw Error("there is no default address book");
}

// ---- application ----

void Application::SetBackendFactory(std::function<std::shared_ptr<Backend>(std::string*)> factory) {
  std::lock_guard<std::mutex> lock(g_factoryLock);
  g_factory = std::move(factory);
}

std::shared_ptr<Application> Application::Create(std::string* error) {
  std::function<std::shared_ptr<Backend>(std::string*)> factory;
  {
    std::lock_guard<std::mutex> lock(g_factoryLock);
    factory = g_factory;
  }
  std::string why;
  std::shared_ptr<Backend> backend = factory ? factory(&why) : MakeDesktopBackend(&why);
  if (!backend) {
    if (error) *error = why.empty() ? "the address-book service cannot be reached" : why;
    return nullptr;
  }
  return std::make_shared<Application>(std::move(backend));
}

Application::Application(std::shared_ptr<Backend> backend) : m_session(std::make_shared<Session>()) {
  m_session->backend = std::move(backend);
}

std::shared_ptr<NameSpace> Application::GetNamespace(const std::u16string& type) {
  if (type != u"MAPI") throw Error("unknown namespace");
  return std::make_shared<NameSpace>(m_session);
}

std::shared_ptr<ContactItem> Application::CreateItem(int type) {
  if (type != olContactItem) throw Error("only contact items can be created");
  return std::make_shared<ContactItem>(m_session, m_session->Use().DefaultBook(), ContactData{});
}

}  // namespace outlook
