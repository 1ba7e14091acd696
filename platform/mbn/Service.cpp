// The managers, the apartments' event delivery and the service's classes.
#include "Service.h"

#include <tav/path.h>
#include <win/user.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace tav::mbn {

std::atomic<Service*> Service::instance_{nullptr};

namespace {

constexpr UINT kDeliverMessage = WM_APP + 0x3B1;
constexpr const char* kProfileNamespace = "http://www.microsoft.com/networking/WWAN/profile/v1";
constexpr HRESULT kNotFound = _HRESULT_TYPEDEF_(0x80070490L);  // ERROR_NOT_FOUND

LRESULT CALLBACK ApartmentProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == kDeliverMessage) {
    Service::Get().DeliverNext(GetCurrentThreadId());
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

const char16_t* ApartmentClass() {
  static const char16_t* name = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ApartmentProc;
    wc.lpszClassName = u"TavMbnApartment";
    RegisterClassExW(&wc);
    return u"TavMbnApartment";
  }();
  return name;
}

const xmlNode* Child(const xmlNode* parent, const char* name) {
  for (const xmlNode* n = parent ? parent->children : nullptr; n; n = n->next)
    if (n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0) return n;
  return nullptr;
}

std::string Text(const xmlNode* n) {
  if (!n) return std::string();
  xmlChar* t = xmlNodeGetContent(n);
  std::string s = t ? reinterpret_cast<const char*>(t) : "";
  xmlFree(t);
  return s;
}

}  // namespace

bool ParseProfile(const std::u16string& xml, ProfileData& data) {
  std::string utf8 = tav::Utf16ToUtf8(xml.data(), xml.size());
  // The declaration may name UTF-16; the text is handed over as UTF-8.
  xmlDocPtr doc = xmlReadMemory(utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8",
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) return false;
  const xmlNode* root = xmlDocGetRootElement(doc);
  bool ok = root && std::strcmp(reinterpret_cast<const char*>(root->name), "MBNProfile") == 0 && root->ns &&
            root->ns->href && std::strcmp(reinterpret_cast<const char*>(root->ns->href), kProfileNamespace) == 0;
  const xmlNode* context = ok ? Child(root, "Context") : nullptr;
  if (ok && Child(root, "Name") && context && Child(context, "AccessString")) {
    data.name = Text(Child(root, "Name"));
    data.subscriberId = Text(Child(root, "SubscriberID"));
    data.simIccId = Text(Child(root, "SimIccID"));
    data.accessString = Text(Child(context, "AccessString"));
    const xmlNode* cred = Child(context, "UserLogonCred");
    data.userName = Text(Child(cred, "UserName"));
    data.password = Text(Child(cred, "Password"));
  } else {
    ok = false;
  }
  xmlFreeDoc(doc);
  return ok;
}

// ---- managers -----------------------------------------------------------------------

// The connection points of a manager, one for each of its event interfaces.
class PointContainer : public IConnectionPointContainer {
 public:
  HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override {
    if (points) *points = nullptr;
    return E_NOTIMPL;
  }
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override {
    if (!point) return E_POINTER;
    *point = Point(iid);
    if (!*point) return CONNECT_E_NOCONNECTION;
    (*point)->AddRef();
    return S_OK;
  }
  ConnectionPointObj* Point(const IID& iid) {
    for (auto& p : points_)
      if (p->iid() == iid) return p.get();
    return nullptr;
  }

 protected:
  explicit PointContainer(std::initializer_list<const IID*> iids) {
    for (const IID* iid : iids) points_.push_back(std::make_unique<ConnectionPointObj>(this, *iid));
  }
  void DropPoints() { points_.clear(); }

 private:
  std::vector<std::unique_ptr<ConnectionPointObj>> points_;
};

// The objects as a SAFEARRAY of IUnknown (asUnknown gives each one's);
// the list's references are released either way.
template <class T, class AsUnknown>
HRESULT UnknownArray(const std::vector<T*>& list, SAFEARRAY** out, AsUnknown asUnknown) {
  SAFEARRAY* psa = SafeArrayCreateVector(VT_UNKNOWN, 0, static_cast<ULONG>(list.size()));
  for (LONG i = 0; i < static_cast<LONG>(list.size()); ++i) {
    if (psa) SafeArrayPutElement(psa, &i, asUnknown(list[static_cast<size_t>(i)]));
    list[static_cast<size_t>(i)]->Release();
  }
  if (!psa) return E_OUTOFMEMORY;
  *out = psa;
  return S_OK;
}

class InterfaceManagerObj : public RefCounted, public IMbnInterfaceManager, public PointContainer {
 public:
  InterfaceManagerObj()
      : PointContainer({&__uuidof(IMbnInterfaceManagerEvents), &__uuidof(IMbnInterfaceEvents),
                        &__uuidof(IMbnSignalEvents), &__uuidof(IMbnPinManagerEvents), &__uuidof(IMbnPinEvents),
                        &__uuidof(IMbnSmsEvents), &__uuidof(IMbnRegistrationEvents)}) {
    Service::Get().AddManager(this);
  }
  ~InterfaceManagerObj() override {
    Service::Get().RemoveManager(this);
    DropPoints();
  }
  TAV_MBN_REFCOUNT
  HRESULT QueryInterface(REFIID iid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IMbnInterfaceManager)) return Give<IMbnInterfaceManager>(this, ppv);
    if (iid == __uuidof(IConnectionPointContainer)) return Give<IConnectionPointContainer>(this, ppv);
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT GetInterface(LPCWSTR id, IMbnInterface** out) override {
    if (!id || !out) return E_POINTER;
    *out = nullptr;
    if (WrongThread()) return RPC_E_WRONG_THREAD;
    InterfaceObj* itf = Service::Get().Find(id);
    if (!itf) return kNotFound;
    *out = itf;
    return S_OK;
  }
  HRESULT GetInterfaces(SAFEARRAY** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (WrongThread()) return RPC_E_WRONG_THREAD;
    std::vector<InterfaceObj*> list = Service::Get().Interfaces();
    if (list.empty()) return kNotFound;
    return UnknownArray(list, out,
                        [](InterfaceObj* itf) { return static_cast<IUnknown*>(static_cast<IMbnInterface*>(itf)); });
  }
};

class ConnectionManagerObj : public RefCounted, public IMbnConnectionManager, public PointContainer {
 public:
  ConnectionManagerObj() : PointContainer({&__uuidof(IMbnConnectionManagerEvents), &__uuidof(IMbnConnectionEvents)}) {
    Service::Get().AddManager(this);
  }
  ~ConnectionManagerObj() override {
    Service::Get().RemoveManager(this);
    DropPoints();
  }
  TAV_MBN_REFCOUNT
  HRESULT QueryInterface(REFIID iid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IMbnConnectionManager))
      return Give<IMbnConnectionManager>(this, ppv);
    if (iid == __uuidof(IConnectionPointContainer)) return Give<IConnectionPointContainer>(this, ppv);
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT GetConnection(LPCWSTR id, IMbnConnection** out) override {
    if (!id || !out) return E_POINTER;
    *out = nullptr;
    if (WrongThread()) return RPC_E_WRONG_THREAD;
    for (InterfaceObj* itf : Service::Get().Interfaces()) {
      IMbnConnection* c = nullptr;
      if (!*out && SUCCEEDED(itf->GetConnection(&c))) {
        BSTR cid = nullptr;
        if (SUCCEEDED(c->get_ConnectionID(&cid)) && std::u16string(cid) == id) *out = c;
        else c->Release();
        SysFreeString(cid);
      }
      itf->Release();
    }
    return *out ? S_OK : kNotFound;
  }
  HRESULT GetConnections(SAFEARRAY** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (WrongThread()) return RPC_E_WRONG_THREAD;
    std::vector<IMbnConnection*> conns;
    for (InterfaceObj* itf : Service::Get().Interfaces()) {
      IMbnConnection* c = nullptr;
      if (SUCCEEDED(itf->GetConnection(&c))) conns.push_back(c);
      itf->Release();
    }
    if (conns.empty()) return kNotFound;
    return UnknownArray(conns, out, [](IMbnConnection* c) { return static_cast<IUnknown*>(c); });
  }
};

class ConnectionProfileObj : public RefCounted, public IMbnConnectionProfile {
 public:
  ConnectionProfileObj(std::u16string interfaceId, std::u16string name, std::u16string xml)
      : interfaceId_(std::move(interfaceId)), name_(std::move(name)), xml_(std::move(xml)) {}
  TAV_MBN_REFCOUNT
  HRESULT QueryInterface(REFIID iid, void** ppv) override { return QueryOne<IMbnConnectionProfile>(this, iid, ppv); }
  HRESULT GetProfileXmlData(BSTR* data) override { return OutBstr(data, xml_); }
  HRESULT UpdateProfile(LPCWSTR data) override {
    if (!data) return E_POINTER;
    ProfileData parsed;
    if (!ParseProfile(data, parsed) || tav::Utf8ToUtf16(parsed.name.data(), parsed.name.size()) != name_)
      return E_INVALIDARG;
    xml_ = data;
    Service::Get().StoreProfile(interfaceId_, name_, xml_);
    return S_OK;
  }
  HRESULT Delete() override {
    Service::Get().DeleteProfile(interfaceId_, name_);
    return S_OK;
  }

 private:
  std::u16string interfaceId_, name_, xml_;
};

class ConnectionProfileManagerObj : public RefCounted, public IMbnConnectionProfileManager {
 public:
  TAV_MBN_REFCOUNT
  HRESULT QueryInterface(REFIID iid, void** ppv) override {
    return QueryOne<IMbnConnectionProfileManager>(this, iid, ppv);
  }
  HRESULT GetConnectionProfiles(IMbnInterface* itf, SAFEARRAY** out) override {
    if (!itf || !out) return E_POINTER;
    *out = nullptr;
    BSTR id = nullptr;
    HRESULT hr = itf->get_InterfaceID(&id);
    if (FAILED(hr)) return hr;
    std::u16string iid(id);
    SysFreeString(id);
    std::vector<std::u16string> names = Service::Get().StoredProfiles(iid);
    if (names.empty()) return kNotFound;
    SAFEARRAY* psa = SafeArrayCreateVector(VT_UNKNOWN, 0, static_cast<ULONG>(names.size()));
    if (!psa) return E_OUTOFMEMORY;
    for (LONG i = 0; i < static_cast<LONG>(names.size()); ++i) {
      std::u16string xml;
      Service::Get().StoredProfile(iid, names[static_cast<size_t>(i)], xml);
      auto* p = new ConnectionProfileObj(iid, names[static_cast<size_t>(i)], xml);
      SafeArrayPutElement(psa, &i, static_cast<IUnknown*>(static_cast<IMbnConnectionProfile*>(p)));
      p->Release();
    }
    *out = psa;
    return S_OK;
  }
  HRESULT GetConnectionProfile(IMbnInterface* itf, LPCWSTR name, IMbnConnectionProfile** out) override {
    if (!itf || !name || !out) return E_POINTER;
    *out = nullptr;
    BSTR id = nullptr;
    HRESULT hr = itf->get_InterfaceID(&id);
    if (FAILED(hr)) return hr;
    std::u16string iid(id);
    SysFreeString(id);
    std::u16string xml;
    if (!Service::Get().StoredProfile(iid, name, xml)) return kNotFound;
    *out = new ConnectionProfileObj(iid, name, xml);
    return S_OK;
  }
  // The profile is kept for every present interface.
  HRESULT CreateConnectionProfile(LPCWSTR data) override {
    if (!data) return E_POINTER;
    ProfileData parsed;
    if (!ParseProfile(data, parsed) || parsed.name.empty()) return E_INVALIDARG;
    std::u16string name = tav::Utf8ToUtf16(parsed.name.data(), parsed.name.size());
    std::vector<InterfaceObj*> list = Service::Get().Interfaces();
    for (InterfaceObj* itf : list) {
      Service::Get().StoreProfile(itf->id(), name, data);
      itf->Release();
    }
    return list.empty() ? kNotFound : S_OK;
  }
};

// ---- the service -------------------------------------------------------------------------

Service& Service::Get() {
  // Lives as long as the process; its event threads are stopped at exit.
  static Service* service = [] {
    auto* s = new Service;
    instance_ = s;
    return s;
  }();
  return *service;
}

Service::Service() : backend_(MakeSimulatorBackend()) {
  backend_->SetEventSink([this](const std::u16string& id, const Event& e) { OnEvent(id, e); });
}

Service::~Service() { backend_->Stop(); }

void Service::StopAtExit() {
  if (Service* s = instance_.load()) s->backend_->Stop();
}

void Service::Join() {
  DWORD t = GetCurrentThreadId();
  bool create = false;
  {
    std::lock_guard<std::mutex> lock(lock_);
    Apartment& a = apartments_[t];
    ++a.managers;
    create = a.window == nullptr;
  }
  if (create) {
    HWND w = CreateWindowExW(0, ApartmentClass(), u"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    std::lock_guard<std::mutex> lock(lock_);
    apartments_[t].window = w;
  }
}

void Service::Leave() {
  std::lock_guard<std::mutex> lock(lock_);
  auto it = apartments_.find(GetCurrentThreadId());
  if (it == apartments_.end()) return;
  // The window stays for the thread's next managers; queued events go.
  if (--it->second.managers <= 0) {
    it->second.managers = 0;
    it->second.queue.clear();
  }
}

void Service::AddManager(InterfaceManagerObj* m) {
  Join();
  interfaceManagers_.push_back(m);
}

void Service::RemoveManager(InterfaceManagerObj* m) {
  interfaceManagers_.erase(std::remove(interfaceManagers_.begin(), interfaceManagers_.end(), m),
                           interfaceManagers_.end());
  Leave();
  DropInterfacesIfIdle();
}

void Service::AddManager(ConnectionManagerObj* m) {
  Join();
  connectionManagers_.push_back(m);
}

void Service::RemoveManager(ConnectionManagerObj* m) {
  connectionManagers_.erase(std::remove(connectionManagers_.begin(), connectionManagers_.end(), m),
                            connectionManagers_.end());
  Leave();
  DropInterfacesIfIdle();
}

void Service::DropInterfacesIfIdle() {
  if (!interfaceManagers_.empty() || !connectionManagers_.empty()) return;
  std::map<std::u16string, InterfaceObj*> gone;
  gone.swap(interfaces_);
  for (auto& [id, itf] : gone) static_cast<IMbnInterface*>(itf)->Release();
  // No apartment listens: the event threads stop until the next manager looks.
  backend_->Stop();
}

InterfaceObj* Service::Adopt(const std::shared_ptr<Device>& d) {
  auto it = interfaces_.find(d->Id());
  if (it != interfaces_.end() && it->second->device() == d && !it->second->removed()) return it->second;
  if (it != interfaces_.end()) {
    it->second->MarkRemoved();
    static_cast<IMbnInterface*>(it->second)->Release();
    interfaces_.erase(it);
  }
  auto* itf = new InterfaceObj(d);
  interfaces_[d->Id()] = itf;
  return itf;
}

std::vector<InterfaceObj*> Service::Interfaces() {
  std::vector<InterfaceObj*> out;
  for (auto& d : backend_->Devices()) {
    InterfaceObj* itf = Adopt(d);
    static_cast<IMbnInterface*>(itf)->AddRef();
    out.push_back(itf);
  }
  return out;
}

InterfaceObj* Service::Find(const std::u16string& id) {
  auto it = interfaces_.find(id);
  if (it == interfaces_.end() || it->second->removed()) {
    for (InterfaceObj* itf : Interfaces()) static_cast<IMbnInterface*>(itf)->Release();
    it = interfaces_.find(id);
  }
  if (it == interfaces_.end() || it->second->removed()) return nullptr;
  static_cast<IMbnInterface*>(it->second)->AddRef();
  return it->second;
}

bool Service::StoredProfile(const std::u16string& interfaceId, const std::u16string& name, std::u16string& xml) {
  auto it = profiles_.find(interfaceId);
  if (it == profiles_.end()) return false;
  auto p = it->second.find(name);
  if (p == it->second.end()) return false;
  xml = p->second;
  return true;
}

std::vector<std::u16string> Service::StoredProfiles(const std::u16string& interfaceId) {
  std::vector<std::u16string> out;
  auto it = profiles_.find(interfaceId);
  if (it != profiles_.end())
    for (auto& [name, xml] : it->second) out.push_back(name);
  return out;
}

void Service::StoreProfile(const std::u16string& interfaceId, const std::u16string& name, const std::u16string& xml) {
  profiles_[interfaceId][name] = xml;
}

void Service::DeleteProfile(const std::u16string& interfaceId, const std::u16string& name) {
  auto it = profiles_.find(interfaceId);
  if (it != profiles_.end()) it->second.erase(name);
}

void Service::OnEvent(const std::u16string& deviceId, const Event& e) {
  std::lock_guard<std::mutex> lock(lock_);
  for (auto& [thread, a] : apartments_) {
    if (a.managers <= 0 || !a.window) continue;
    a.queue.emplace_back(deviceId, e);
    PostMessageW(a.window, kDeliverMessage, 0, 0);
  }
}

void Service::DeliverNext(DWORD thread) {
  std::pair<std::u16string, Event> next;
  {
    std::lock_guard<std::mutex> lock(lock_);
    auto it = apartments_.find(thread);
    if (it == apartments_.end() || it->second.queue.empty()) return;
    next = std::move(it->second.queue.front());
    it->second.queue.pop_front();
  }
  Deliver(next.first, next.second);
}

template <class I, class F>
void Service::Fire(bool connectionManagers, F call) {
  std::vector<IUnknown*> sinks;
  auto collect = [&](ConnectionPointObj* cp) {
    if (!cp) return;
    for (IUnknown* s : cp->Sinks()) sinks.push_back(s);
  };
  if (connectionManagers) {
    for (ConnectionManagerObj* m : connectionManagers_)
      if (!m->WrongThread()) collect(m->Point(__uuidof(I)));
  } else {
    for (InterfaceManagerObj* m : interfaceManagers_)
      if (!m->WrongThread()) collect(m->Point(__uuidof(I)));
  }
  for (IUnknown* s : sinks) {
    call(static_cast<I*>(s));
    s->Release();
  }
}

void Service::Deliver(const std::u16string& id, const Event& e) {
  if (e.kind == Event::Removal) {
    auto it = interfaces_.find(id);
    if (it == interfaces_.end()) return;
    InterfaceObj* itf = it->second;  // the registry's reference is now ours
    interfaces_.erase(it);
    itf->MarkRemoved();
    Fire<IMbnInterfaceManagerEvents>(false, [&](auto* s) { s->OnInterfaceRemoval(itf); });
    static_cast<IMbnInterface*>(itf)->Release();
    return;
  }
  InterfaceObj* itf = Find(id);
  if (!itf) return;
  IMbnInterface* asItf = itf;
  switch (e.kind) {
    case Event::Arrival:
      Fire<IMbnInterfaceManagerEvents>(false, [&](auto* s) { s->OnInterfaceArrival(asItf); });
      break;
    case Event::ReadyState:
      Fire<IMbnInterfaceEvents>(false, [&](auto* s) { s->OnReadyStateChange(asItf); });
      break;
    case Event::ConnectionArrival:
    case Event::ConnectionRemoval:
    case Event::ConnectState:
    case Event::ConnectComplete:
    case Event::DisconnectComplete: {
      ConnectionObj* c = itf->Connection();
      if (e.kind == Event::ConnectionArrival)
        Fire<IMbnConnectionManagerEvents>(true, [&](auto* s) { s->OnConnectionArrival(c); });
      else if (e.kind == Event::ConnectionRemoval)
        Fire<IMbnConnectionManagerEvents>(true, [&](auto* s) { s->OnConnectionRemoval(c); });
      else if (e.kind == Event::ConnectState)
        Fire<IMbnConnectionEvents>(true, [&](auto* s) { s->OnConnectStateChange(c); });
      else if (e.kind == Event::ConnectComplete)
        Fire<IMbnConnectionEvents>(true, [&](auto* s) { s->OnConnectComplete(c, e.request, e.status); });
      else
        Fire<IMbnConnectionEvents>(true, [&](auto* s) { s->OnDisconnectComplete(c, e.request, e.status); });
      c->Release();
      break;
    }
    case Event::RegisterState:
      Fire<IMbnRegistrationEvents>(false, [&](auto* s) { s->OnRegisterStateChange(itf); });
      break;
    case Event::PacketService:
      Fire<IMbnRegistrationEvents>(false, [&](auto* s) { s->OnPacketServiceStateChange(itf); });
      break;
    case Event::RegisterModeComplete:
      Fire<IMbnRegistrationEvents>(false, [&](auto* s) { s->OnSetRegisterModeComplete(itf, e.request, e.status); });
      break;
    case Event::Signal:
      Fire<IMbnSignalEvents>(false, [&](auto* s) { s->OnSignalStateChange(itf); });
      break;
    case Event::PinStateComplete:
      Fire<IMbnPinManagerEvents>(false, [&](auto* s) { s->OnGetPinStateComplete(itf, e.pin, e.request, e.status); });
      break;
    case Event::PinEnableComplete:
    case Event::PinDisableComplete:
    case Event::PinEnterComplete:
    case Event::PinChangeComplete:
    case Event::PinUnblockComplete: {
      PinObj* pin = itf->NewPin(e.pin.pinType == MBN_PIN_TYPE_NONE ? MBN_PIN_TYPE_PIN1 : e.pin.pinType);
      MBN_PIN_INFO info = e.pin;
      Fire<IMbnPinEvents>(false, [&](auto* s) {
        MBN_PIN_INFO copy = info;  // a sink may write to it
        switch (e.kind) {
          case Event::PinEnableComplete: s->OnEnableComplete(pin, &copy, e.request, e.status); break;
          case Event::PinDisableComplete: s->OnDisableComplete(pin, &copy, e.request, e.status); break;
          case Event::PinEnterComplete: s->OnEnterComplete(pin, &copy, e.request, e.status); break;
          case Event::PinChangeComplete: s->OnChangeComplete(pin, &copy, e.request, e.status); break;
          default: s->OnUnblockComplete(pin, &copy, e.request, e.status); break;
        }
      });
      pin->Release();
      break;
    }
    case Event::SmsReadComplete:
    case Event::SmsClass0: {
      SAFEARRAY* psa = SafeArrayCreateVector(VT_UNKNOWN, 0, static_cast<ULONG>(e.messages.size()));
      for (LONG i = 0; psa && i < static_cast<LONG>(e.messages.size()); ++i) {
        auto* m = new SmsReadMsgPduObj(e.messages[static_cast<size_t>(i)]);
        SafeArrayPutElement(psa, &i, static_cast<IUnknown*>(static_cast<IMbnSmsReadMsgPdu*>(m)));
        m->Release();
      }
      if (e.kind == Event::SmsReadComplete)
        Fire<IMbnSmsEvents>(false, [&](auto* s) {
          s->OnSmsReadComplete(itf, MBN_SMS_FORMAT_PDU, psa, VARIANT_FALSE, e.request, e.status);
        });
      else
        Fire<IMbnSmsEvents>(false, [&](auto* s) { s->OnSmsNewClass0Message(itf, MBN_SMS_FORMAT_PDU, psa); });
      SafeArrayDestroy(psa);
      break;
    }
    case Event::SmsSendComplete:
      Fire<IMbnSmsEvents>(false, [&](auto* s) { s->OnSmsSendComplete(itf, e.request, e.status); });
      break;
    case Event::SmsDeleteComplete:
      Fire<IMbnSmsEvents>(false, [&](auto* s) { s->OnSmsDeleteComplete(itf, e.request, e.status); });
      break;
    case Event::SmsStatus:
      itf->smsStatusFlag_ = MBN_SMS_FLAG_NEW_MESSAGE;
      Fire<IMbnSmsEvents>(false, [&](auto* s) { s->OnSmsStatusChange(itf); });
      break;
    case Event::Removal:
      break;
  }
  asItf->Release();
}

namespace {

struct Registrar {
  Registrar() {
    TavRegisterComClass(CLSID_MbnInterfaceManager, u"Mbnapi.MbnInterfaceManager", [] {
      return static_cast<IUnknown*>(static_cast<IMbnInterfaceManager*>(new InterfaceManagerObj));
    });
    TavRegisterComClass(CLSID_MbnConnectionManager, u"Mbnapi.MbnConnectionManager", [] {
      return static_cast<IUnknown*>(static_cast<IMbnConnectionManager*>(new ConnectionManagerObj));
    });
    TavRegisterComClass(CLSID_MbnConnectionProfileManager, u"Mbnapi.MbnConnectionProfileManager", [] {
      return static_cast<IUnknown*>(static_cast<IMbnConnectionProfileManager*>(new ConnectionProfileManagerObj));
    });
  }
} g_registrar;

// Event threads still running at exit are stopped before the libraries go.
struct Stopper {
  ~Stopper() { Service::StopAtExit(); }
} g_stopper;

}  // namespace

}  // namespace tav::mbn
