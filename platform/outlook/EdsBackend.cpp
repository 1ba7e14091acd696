// The desktop's address books: Evolution Data Server's source registry and
// address-book factory, reached over the session bus through libebook.
#include <tav/outlook.h>
#include <tav/path.h>

#include <libebook/libebook.h>

#include <map>
#include <mutex>

namespace outlook {

namespace {

std::string U8(const std::u16string& s) { return tav::Utf16ToUtf8(s.data(), s.size()); }
std::u16string U16(const char* s) { return s ? tav::Utf8ToUtf16(s, std::char_traits<char>::length(s)) : std::u16string(); }

// Throws the error as the object model reports it, and frees it.
[[noreturn]] void Throw(GError* err, const char* what) {
  std::string text = std::string(what) + ": " + (err ? err->message : "unknown error");
  bool denied = err && ((err->domain == E_CLIENT_ERROR && err->code == E_CLIENT_ERROR_PERMISSION_DENIED) ||
                        (err->domain == G_IO_ERROR && err->code == G_IO_ERROR_PERMISSION_DENIED));
  if (err) g_error_free(err);
  if (denied) throw AccessDenied(text);
  throw Error(text);
}

struct Field {
  EContactField id;
  std::u16string ContactData::*member;
};
const Field kFields[] = {
    {E_CONTACT_FILE_AS, &ContactData::fileAs},
    {E_CONTACT_GIVEN_NAME, &ContactData::firstName},
    {E_CONTACT_FAMILY_NAME, &ContactData::lastName},
    {E_CONTACT_PHONE_MOBILE, &ContactData::mobile},
    {E_CONTACT_PHONE_HOME, &ContactData::home},
    {E_CONTACT_PHONE_BUSINESS, &ContactData::business},
    {E_CONTACT_PHONE_OTHER, &ContactData::other},
    {E_CONTACT_PHONE_BUSINESS_FAX, &ContactData::businessFax},
    {E_CONTACT_EMAIL_1, &ContactData::email1},
    {E_CONTACT_NOTE, &ContactData::body},
    {E_CONTACT_CATEGORIES, &ContactData::categories},
};

ContactData FromContact(EContact* c) {
  ContactData d;
  d.uid = U16((const char*)e_contact_get_const(c, E_CONTACT_UID));
  for (const Field& f : kFields) d.*f.member = U16((const char*)e_contact_get_const(c, f.id));
  return d;
}

void IntoContact(EContact* c, const ContactData& d) {
  for (const Field& f : kFields) {
    const std::u16string& v = d.*f.member;
    if (v.empty())
      e_contact_set(c, f.id, nullptr);
    else
      e_contact_set(c, f.id, U8(v).c_str());
  }
}

class EdsBackend : public Backend {
 public:
  explicit EdsBackend(ESourceRegistry* registry) : m_registry(registry) {}
  ~EdsBackend() override {
    for (auto& c : m_clients) g_object_unref(c.second);
    g_object_unref(m_registry);
  }

  std::vector<Book> Books() override {
    std::vector<Book> out;
    GList* list = e_source_registry_list_enabled(m_registry, E_SOURCE_EXTENSION_ADDRESS_BOOK);
    for (GList* l = list; l; l = l->next) {
      ESource* s = E_SOURCE(l->data);
      Book b;
      b.uid = U16(e_source_get_uid(s));
      b.name = U16(e_source_get_display_name(s));
      const char* parent = e_source_get_parent(s);
      ESource* p = parent ? e_source_registry_ref_source(m_registry, parent) : nullptr;
      b.store = p ? U16(e_source_get_display_name(p)) : b.name;
      if (p) g_object_unref(p);
      out.push_back(b);
    }
    g_list_free_full(list, g_object_unref);
    return out;
  }

  std::u16string DefaultBook() override {
    ESource* s = e_source_registry_ref_default_address_book(m_registry);
    if (!s) throw Error("there is no default address book");
    std::u16string uid = U16(e_source_get_uid(s));
    g_object_unref(s);
    return uid;
  }

  std::vector<ContactData> Contacts(const std::u16string& book) override {
    EBookClient* client = Client(book);
    GSList* contacts = nullptr;
    GError* err = nullptr;
    if (!e_book_client_get_contacts_sync(client, "", &contacts, nullptr, &err)) Throw(err, "reading the address book");
    std::vector<ContactData> out;
    for (GSList* l = contacts; l; l = l->next) out.push_back(FromContact(E_CONTACT(l->data)));
    g_slist_free_full(contacts, g_object_unref);
    return out;
  }

  void Save(const std::u16string& book, ContactData& contact) override {
    EBookClient* client = Client(book);
    GError* err = nullptr;
    if (contact.uid.empty()) {
      EContact* c = e_contact_new();
      IntoContact(c, contact);
      gchar* uid = nullptr;
      gboolean ok = e_book_client_add_contact_sync(client, c, E_BOOK_OPERATION_FLAG_NONE, &uid, nullptr, &err);
      g_object_unref(c);
      if (!ok) Throw(err, "adding a contact");
      contact.uid = U16(uid);
      g_free(uid);
      return;
    }
    EContact* c = nullptr;
    if (!e_book_client_get_contact_sync(client, U8(contact.uid).c_str(), &c, nullptr, &err)) Throw(err, "reading a contact");
    IntoContact(c, contact);
    gboolean ok = e_book_client_modify_contact_sync(client, c, E_BOOK_OPERATION_FLAG_NONE, nullptr, &err);
    g_object_unref(c);
    if (!ok) Throw(err, "saving a contact");
  }

  void Remove(const std::u16string& book, const std::u16string& uid) override {
    GError* err = nullptr;
    if (!e_book_client_remove_contact_by_uid_sync(Client(book), U8(uid).c_str(), E_BOOK_OPERATION_FLAG_NONE, nullptr, &err))
      Throw(err, "deleting a contact");
  }

 private:
  EBookClient* Client(const std::u16string& book) {
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_clients.find(book);
    if (it != m_clients.end()) return it->second;
    ESource* s = e_source_registry_ref_source(m_registry, U8(book).c_str());
    if (!s) throw Error("no such address book");
    GError* err = nullptr;
    EClient* c = e_book_client_connect_sync(s, (guint32)-1, nullptr, &err);
    g_object_unref(s);
    if (!c) Throw(err, "opening the address book");
    m_clients[book] = E_BOOK_CLIENT(c);
    return E_BOOK_CLIENT(c);
  }

  ESourceRegistry* m_registry;
  std::mutex m_lock;
  std::map<std::u16string, EBookClient*> m_clients;
};

}  // namespace

std::shared_ptr<Backend> MakeDesktopBackend(std::string* error) {
  GError* err = nullptr;
  ESourceRegistry* registry = e_source_registry_new_sync(nullptr, &err);
  if (!registry) {
    if (error) *error = std::string("the address-book service cannot be started: ") + (err ? err->message : "unknown error");
    if (err) g_error_free(err);
    return nullptr;
  }
  return std::make_shared<EdsBackend>(registry);
}

}  // namespace outlook
