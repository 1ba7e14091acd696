// The interface, connection, PIN and message objects of the service.
#include "Objects.h"

#include "Service.h"

#include <tav/path.h>

#include <cstring>
#include <mutex>

namespace tav::mbn {

std::atomic<LONG> g_liveObjects{0};

// The length is passed explicitly, so an empty text still yields an allocated, empty BSTR. The
// caller owns the result and frees it with SysFreeString.
BSTR ToBstr(const std::string& utf8) {
  std::u16string w = tav::Utf8ToUtf16(utf8.data(), utf8.size());
  return SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
}

BSTR ToBstr(const std::u16string& text) { return SysAllocStringLen(text.data(), static_cast<UINT>(text.size())); }

// A null text becomes an empty string. SetRegisterMode relies on this for automatic mode without a
// provider, and PinObj::Op for operations that have no new code.
std::string FromWide(LPCWSTR text) {
  if (!text) return std::string();
  return tav::Utf16ToUtf8(text, std::char_traits<char16_t>::length(text));
}

namespace {

// What an interface call needs of the ready state.
HRESULT NeedsSim(const DeviceState& s) {
  // INITIALIZED is the one state that passes. A locked and a blocked device give the same
  // E_MBN_PIN_REQUIRED, so a client has to read the ready state to tell them apart.
  switch (s.ready) {
    case MBN_READY_STATE_INITIALIZED: return S_OK;
    case MBN_READY_STATE_SIM_NOT_INSERTED: return E_MBN_SIM_NOT_INSERTED;
    case MBN_READY_STATE_BAD_SIM: return E_MBN_BAD_SIM;
    case MBN_READY_STATE_DEVICE_LOCKED:
    case MBN_READY_STATE_DEVICE_BLOCKED: return E_MBN_PIN_REQUIRED;
    case MBN_READY_STATE_OFF: return E_MBN_RADIO_POWER_OFF;
    case MBN_READY_STATE_NOT_ACTIVATED: return E_MBN_SERVICE_NOT_ACTIVATED;
    default: return E_MBN_FAILURE;
  }
}

// Answers from a copy of the state made at construction. It needs neither the device nor the
// interface object afterwards, and later changes of the SIM do not show in it.
class SubscriberInformationObj : public RefCounted, public IMbnSubscriberInformation {
 public:
  explicit SubscriberInformationObj(const DeviceState& s) : s_(s) {}
  TAV_MBN_REFCOUNT
  HRESULT QueryInterface(REFIID iid, void** ppv) override {
    return QueryOne<IMbnSubscriberInformation>(this, iid, ppv);
  }
  HRESULT get_SubscriberID(BSTR* v) override { return OutBstr(v, s_.subscriberId); }
  HRESULT get_SimIccID(BSTR* v) override { return OutBstr(v, s_.simIccId); }
  HRESULT get_TelephoneNumbers(SAFEARRAY** v) override {
    if (!v) return E_POINTER;
    SAFEARRAY* psa = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(s_.telephoneNumbers.size()));
    if (!psa) return E_OUTOFMEMORY;
    // SafeArrayPutElement copies the BSTR, so the local one is freed on each pass. With no numbers
    // the loop does not run and the caller gets an empty array with S_OK. The caller destroys the
    // array.
    for (LONG i = 0; i < static_cast<LONG>(s_.telephoneNumbers.size()); ++i) {
      BSTR b = ToBstr(s_.telephoneNumbers[static_cast<size_t>(i)]);
      SafeArrayPutElement(psa, &i, b);
      SysFreeString(b);
    }
    *v = psa;
    return S_OK;
  }

 private:
  DeviceState s_;
};

// A detached copy of the settings: put_ServiceCenterAddress changes this object alone and sends
// nothing to the device.
class SmsConfigurationObj : public RefCounted, public IMbnSmsConfiguration {
 public:
  explicit SmsConfigurationObj(const DeviceState& s)
      : address_(tav::Utf8ToUtf16(s.serviceCenter.data(), s.serviceCenter.size())), max_(s.maxMessageIndex) {}
  TAV_MBN_REFCOUNT
  HRESULT QueryInterface(REFIID iid, void** ppv) override { return QueryOne<IMbnSmsConfiguration>(this, iid, ppv); }
  HRESULT get_ServiceCenterAddress(BSTR* v) override { return OutBstr(v, address_); }
  HRESULT put_ServiceCenterAddress(LPCWSTR v) override {
    if (!v || !*v) return E_INVALIDARG;
    // Accepts digits, with a plus sign in the first position only: "+123" passes, "12+3" is
    // refused. The whole text is checked before the assignment, so a refused address leaves the
    // old one in place.
    for (const char16_t* p = v; *p; ++p)
      if (!(*p == '+' && p == v) && !(*p >= '0' && *p <= '9')) return E_INVALIDARG;
    address_ = v;
    return S_OK;
  }
  HRESULT get_MaxMessageIndex(ULONG* v) override { return Out(v, max_); }
  HRESULT get_CdmaShortMsgSize(ULONG* v) override { return Out(v, 0); }
  HRESULT get_SmsFormat(MBN_SMS_FORMAT* v) override { return Out(v, MBN_SMS_FORMAT_PDU); }
  HRESULT put_SmsFormat(MBN_SMS_FORMAT v) override { return v == MBN_SMS_FORMAT_PDU ? S_OK : HRESULT_NOT_SUPPORTED; }

 private:
  std::u16string address_;
  ULONG max_;
};

}  // namespace

// ---- the interface ------------------------------------------------------------

InterfaceObj::InterfaceObj(std::shared_ptr<Device> device) : device_(std::move(device)), id_(device_->Id()) {}

// A client may still hold the connection when the interface object dies. Detach clears its plain
// back pointer first, so later calls on it report a missing device instead of following a dangling
// pointer.
InterfaceObj::~InterfaceObj() {
  if (connection_) {
    connection_->Detach();
    connection_->Release();
  }
}

// IUnknown is answered through the IMbnInterface base whichever interface the client asks from.
// COM compares objects by that pointer, so it has to stay the same for one object.
HRESULT InterfaceObj::QueryInterface(REFIID iid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (iid == __uuidof(IUnknown) || iid == __uuidof(IMbnInterface)) return Give<IMbnInterface>(this, ppv);
  if (iid == __uuidof(IMbnRegistration)) return Give<IMbnRegistration>(this, ppv);
  if (iid == __uuidof(IMbnSignal)) return Give<IMbnSignal>(this, ppv);
  if (iid == __uuidof(IMbnPinManager)) return Give<IMbnPinManager>(this, ppv);
  if (iid == __uuidof(IMbnSms)) return Give<IMbnSms>(this, ppv);
  *ppv = nullptr;
  return E_NOINTERFACE;
}

// The thread is checked first, so removed_ is read only on the right thread. A caller on a wrong
// thread gets RPC_E_WRONG_THREAD even when the device is gone.
HRESULT InterfaceObj::Usable() const {
  if (WrongThread()) return RPC_E_WRONG_THREAD;
  if (removed_) return HRESULT_DEVICE_NOT_CONNECTED;
  return S_OK;
}

// Asks the device anew on each call and keeps nothing, so two getters called in a row can reflect
// different states. On failure the contents of s must not be used.
HRESULT InterfaceObj::State(DeviceState& s) {
  HRESULT hr = Usable();
  if (FAILED(hr)) return hr;
  return device_->Query(s);
}

// Made on first use and then shared by later calls. The reference from new stays with connection_
// until the destructor releases it; the AddRef here is the caller's, who must release it.
ConnectionObj* InterfaceObj::Connection() {
  if (!connection_) connection_ = new ConnectionObj(this);
  connection_->AddRef();
  return connection_;
}

// The new object comes with one reference, which belongs to the caller: GetPin hands it to the
// client, GetPinList releases it.
PinObj* InterfaceObj::NewPin(MBN_PIN_TYPE type) { return new PinObj(this, type); }

HRESULT InterfaceObj::get_InterfaceID(BSTR* v) {
  if (!v) return E_POINTER;
  // Removal is deliberately not tested: the id was copied at construction, so a client can still
  // learn which device an object stood for after it went away.
  if (WrongThread()) return RPC_E_WRONG_THREAD;
  *v = ToBstr(id_);
  return S_OK;
}

HRESULT InterfaceObj::GetInterfaceCapability(MBN_INTERFACE_CAPS* caps) {
  if (!caps) return E_POINTER;
  DeviceState s;
  HRESULT hr = State(s);
  if (FAILED(hr)) return hr;
  // Fields not set below read as zero. The old contents are overwritten without being freed, so
  // the caller must not pass a structure that still owns strings. The four strings set here become
  // the caller's.
  std::memset(caps, 0, sizeof *caps);
  caps->cellularClass = MBN_CELLULAR_CLASS_GSM;
  caps->voiceClass = MBN_VOICE_CLASS_NO_VOICE;
  caps->dataClass = MBN_DATA_CLASS_GPRS | MBN_DATA_CLASS_EDGE | MBN_DATA_CLASS_UMTS | MBN_DATA_CLASS_HSDPA |
                    MBN_DATA_CLASS_HSUPA;
  caps->smsCaps = 0x3;  // PDU receive and send
  caps->deviceID = ToBstr(s.deviceId);
  caps->manufacturer = ToBstr(s.manufacturer);
  caps->model = ToBstr(s.model);
  caps->firmwareInfo = ToBstr(s.firmware);
  return S_OK;
}

HRESULT InterfaceObj::GetSubscriberInformation(IMbnSubscriberInformation** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  DeviceState s;
  HRESULT hr = State(s);
  // Runs only after a successful query, because s holds just its defaults otherwise. The first
  // failure is the one the client sees.
  if (SUCCEEDED(hr)) hr = NeedsSim(s);
  if (FAILED(hr)) return hr;
  *info = new SubscriberInformationObj(s);
  return S_OK;
}

HRESULT InterfaceObj::GetReadyState(MBN_READY_STATE* state) {
  return FromState(state, [](const DeviceState& s) { return static_cast<MBN_READY_STATE>(s.ready); });
}

HRESULT InterfaceObj::InEmergencyMode(VARIANT_BOOL* emergency) { return WhenUsable(emergency, VARIANT_FALSE); }

HRESULT InterfaceObj::GetHomeProvider(MBN_PROVIDER* provider) {
  if (!provider) return E_POINTER;
  DeviceState s;
  HRESULT hr = State(s);
  if (FAILED(hr)) return hr;
  // NeedsSim is not used here: a home provider that is known is reported even while the SIM is
  // locked. With no id, a missing SIM has its own code and the other ready states give
  // E_MBN_PIN_REQUIRED.
  if (s.homeId.empty()) return s.ready == MBN_READY_STATE_SIM_NOT_INSERTED ? E_MBN_SIM_NOT_INSERTED : E_MBN_PIN_REQUIRED;
  provider->providerID = ToBstr(s.homeId);
  provider->providerName = ToBstr(s.homeName);
  provider->providerState = MBN_PROVIDER_STATE_HOME;
  provider->dataClass = s.dataClass;
  return S_OK;
}

HRESULT InterfaceObj::GetPreferredProviders(SAFEARRAY** providers) { return E_NOTIMPL; }
HRESULT InterfaceObj::SetPreferredProviders(SAFEARRAY*, ULONG*) { return E_NOTIMPL; }
HRESULT InterfaceObj::GetVisibleProviders(ULONG*, SAFEARRAY**) { return E_NOTIMPL; }
HRESULT InterfaceObj::ScanNetwork(ULONG*) { return E_NOTIMPL; }

HRESULT InterfaceObj::GetConnection(IMbnConnection** connection) {
  if (!connection) return E_POINTER;
  *connection = nullptr;
  DeviceState s;
  HRESULT hr = State(s);
  if (SUCCEEDED(hr)) hr = NeedsSim(s);
  if (FAILED(hr)) return hr;
  *connection = Connection();
  return S_OK;
}

HRESULT InterfaceObj::GetRegisterState(MBN_REGISTER_STATE* state) {
  return FromState(state, [](const DeviceState& s) { return static_cast<MBN_REGISTER_STATE>(s.registerState); });
}

HRESULT InterfaceObj::GetRegisterMode(MBN_REGISTER_MODE* mode) {
  return WhenUsable(mode, MBN_REGISTER_MODE_AUTOMATIC);
}

HRESULT InterfaceObj::GetProviderID(BSTR* v) {
  if (!v) return E_POINTER;
  DeviceState s;
  HRESULT hr = State(s);
  if (FAILED(hr)) return hr;
  if (s.providerId.empty()) return E_MBN_NOT_REGISTERED;
  *v = ToBstr(s.providerId);
  return S_OK;
}

HRESULT InterfaceObj::GetProviderName(BSTR* v) {
  if (!v) return E_POINTER;
  DeviceState s;
  HRESULT hr = State(s);
  if (FAILED(hr)) return hr;
  // The id, not the name, decides whether the device is registered. A network with an id but no
  // name gives an empty text and S_OK.
  if (s.providerId.empty()) return E_MBN_NOT_REGISTERED;
  *v = ToBstr(s.providerName);
  return S_OK;
}

HRESULT InterfaceObj::GetRoamingText(BSTR* v) {
  if (!v) return E_POINTER;
  HRESULT hr = Usable();
  if (FAILED(hr)) return hr;
  *v = ToBstr(std::string());
  return S_OK;
}

HRESULT InterfaceObj::GetAvailableDataClasses(ULONG* v) {
  return WhenUsable(v, MBN_DATA_CLASS_GPRS | MBN_DATA_CLASS_EDGE | MBN_DATA_CLASS_UMTS | MBN_DATA_CLASS_HSDPA |
                          MBN_DATA_CLASS_HSUPA);
}

HRESULT InterfaceObj::GetCurrentDataClass(ULONG* v) {
  return FromState(v, [](const DeviceState& s) { return s.dataClass; });
}

// The zero is written before the check, so *v is set even when the call fails for a wrong thread
// or a removed device. GetPacketAttachNetworkError and GetSignalError work the same way.
HRESULT InterfaceObj::GetRegistrationNetworkError(ULONG* v) {
  if (!v) return E_POINTER;
  *v = 0;
  return Usable();
}

HRESULT InterfaceObj::GetPacketAttachNetworkError(ULONG* v) {
  if (!v) return E_POINTER;
  *v = 0;
  return Usable();
}

HRESULT InterfaceObj::SetRegisterMode(MBN_REGISTER_MODE mode, LPCWSTR providerID, ULONG, ULONG* requestID) {
  if (!requestID) return E_POINTER;
  if (mode != MBN_REGISTER_MODE_AUTOMATIC && mode != MBN_REGISTER_MODE_MANUAL) return E_INVALIDARG;
  // Manual mode needs a provider to register with; in automatic mode the id may be null and
  // reaches the device as an empty string. The data class argument is ignored. The outcome comes
  // later as a RegisterModeComplete event with the same request id.
  if (mode == MBN_REGISTER_MODE_MANUAL && (!providerID || !*providerID)) return E_INVALIDARG;
  HRESULT hr = Usable();
  if (FAILED(hr)) return hr;
  return device_->SetRegisterMode(mode, FromWide(providerID), *requestID);
}

HRESULT InterfaceObj::GetSignalStrength(ULONG* v) {
  return FromState(v, [](const DeviceState& s) { return s.signal; });
}

HRESULT InterfaceObj::GetSignalError(ULONG* v) {
  if (!v) return E_POINTER;
  *v = 0;
  return Usable();
}

HRESULT InterfaceObj::GetPinList(SAFEARRAY** pinList) {
  if (!pinList) return E_POINTER;
  *pinList = nullptr;
  DeviceState s;
  HRESULT hr = State(s);
  if (FAILED(hr)) return hr;
  if (s.ready == MBN_READY_STATE_SIM_NOT_INSERTED) return E_MBN_SIM_NOT_INSERTED;
  SAFEARRAY* psa = SafeArrayCreateVector(VT_UNKNOWN, 0, 1);
  if (!psa) return E_OUTOFMEMORY;
  // A state without a PIN type counts as PIN1, so the list has exactly one entry whenever a SIM is
  // present. GetPin uses the same rule, and the two must agree.
  PinObj* pin = NewPin(s.pin.pinType == MBN_PIN_TYPE_NONE ? MBN_PIN_TYPE_PIN1 : s.pin.pinType);
  LONG i = 0;
  // For VT_UNKNOWN the interface pointer itself is passed, not its address. The array takes its
  // own reference, so after the Release below it is the sole owner of the PIN object.
  SafeArrayPutElement(psa, &i, static_cast<IUnknown*>(static_cast<IMbnPin*>(pin)));
  pin->Release();
  *pinList = psa;
  return S_OK;
}

HRESULT InterfaceObj::GetPin(MBN_PIN_TYPE pinType, IMbnPin** pin) {
  if (!pin) return E_POINTER;
  *pin = nullptr;
  DeviceState s;
  HRESULT hr = State(s);
  if (FAILED(hr)) return hr;
  if (s.ready == MBN_READY_STATE_SIM_NOT_INSERTED) return E_MBN_SIM_NOT_INSERTED;
  MBN_PIN_TYPE own = s.pin.pinType == MBN_PIN_TYPE_NONE ? MBN_PIN_TYPE_PIN1 : s.pin.pinType;
  // Only the PIN the device currently reports can be had: with PIN1 in the state, a request for
  // PIN2 ends here.
  if (pinType != own) return E_MBN_PIN_NOT_SUPPORTED;
  *pin = NewPin(own);
  return S_OK;
}

HRESULT InterfaceObj::GetPinState(ULONG* requestID) {
  if (!requestID) return E_POINTER;
  HRESULT hr = Usable();
  if (FAILED(hr)) return hr;
  return device_->PinState(*requestID);
}

HRESULT InterfaceObj::GetSmsConfiguration(IMbnSmsConfiguration** configuration) {
  if (!configuration) return E_POINTER;
  *configuration = nullptr;
  DeviceState s;
  HRESULT hr = State(s);
  if (SUCCEEDED(hr)) hr = NeedsSim(s);
  if (FAILED(hr)) return hr;
  *configuration = new SmsConfigurationObj(s);
  return S_OK;
}

// The device keeps its service-centre address on the SIM; the program
// writes it there over the AT port.
HRESULT InterfaceObj::SetSmsConfiguration(IMbnSmsConfiguration*, ULONG*) { return E_NOTIMPL; }

HRESULT InterfaceObj::SmsSendPdu(LPCWSTR pduData, BYTE size, ULONG* requestID) {
  if (!pduData || !requestID) return E_POINTER;
  HRESULT hr = Usable();
  if (FAILED(hr)) return hr;
  std::string pdu = FromWide(pduData);
  // Two hex digits make an octet, so an odd length is malformed. Four digits are the least that
  // hold the address length and one more octet.
  if (pdu.size() % 2 || pdu.size() < 4) return E_INVALIDARG;
  // The octets after the service-centre address must be the size given.
  unsigned sca = static_cast<unsigned>(std::strtoul(pdu.substr(0, 2).c_str(), nullptr, 16));
  // The first octet counts the address octets after it. With "07" and 20 octets in all, 20 - 1 - 7
  // leaves 12, which must equal size. The first test guards the second: the arithmetic is unsigned
  // and would wrap if the text were shorter than the address it announces.
  if (pdu.size() / 2 < 1 + sca || pdu.size() / 2 - 1 - sca != size) return E_INVALIDARG;
  return device_->SmsSend(pdu, *requestID);
}

HRESULT InterfaceObj::SmsRead(MBN_SMS_FILTER* filter, MBN_SMS_FORMAT format, ULONG* requestID) {
  if (!filter || !requestID) return E_POINTER;
  if (format != MBN_SMS_FORMAT_PDU) return HRESULT_NOT_SUPPORTED;
  // The range test relies on the flags being consecutive from ALL to DRAFT. messageIndex is passed
  // on unchecked whatever the flag; the messages arrive later with SmsReadComplete.
  if (filter->flag < MBN_SMS_FLAG_ALL || filter->flag > MBN_SMS_FLAG_DRAFT) return E_INVALIDARG;
  HRESULT hr = Usable();
  if (FAILED(hr)) return hr;
  return device_->SmsRead(filter->flag, filter->messageIndex, *requestID);
}

HRESULT InterfaceObj::SmsDelete(MBN_SMS_FILTER* filter, ULONG* requestID) {
  if (!filter || !requestID) return E_POINTER;
  if (filter->flag < MBN_SMS_FLAG_ALL || filter->flag > MBN_SMS_FLAG_DRAFT) return E_INVALIDARG;
  HRESULT hr = Usable();
  if (FAILED(hr)) return hr;
  return device_->SmsDelete(filter->flag, filter->messageIndex, *requestID);
}

HRESULT InterfaceObj::GetSmsStatus(MBN_SMS_STATUS_INFO* status) {
  if (!status) return E_POINTER;
  HRESULT hr = Usable();
  if (FAILED(hr)) return hr;
  // The index is a fixed 0, so a client learns from the flag what happened but not which message
  // it concerns.
  status->flag = smsStatusFlag_;
  status->messageIndex = 0;
  return S_OK;
}

// ---- the connection -------------------------------------------------------------

ConnectionObj::ConnectionObj(InterfaceObj* owner)
    : owner_(owner), device_(owner->device()), interfaceId_(owner->id()) {}

ConnectionObj::~ConnectionObj() = default;

// owner_ is not counted, since the interface object holds a reference to the connection and a
// counted one back would keep both alive forever. After this call the ids still answer from their
// copies, while requests and the state query fail as not connected.
void ConnectionObj::Detach() { owner_ = nullptr; }

HRESULT ConnectionObj::QueryInterface(REFIID iid, void** ppv) { return QueryOne<IMbnConnection>(this, iid, ppv); }

// The interface id with a fixed suffix, as each interface object has a single connection.
HRESULT ConnectionObj::get_ConnectionID(BSTR* v) { return OutBstr(v, interfaceId_ + u"#0"); }

HRESULT ConnectionObj::get_InterfaceID(BSTR* v) { return OutBstr(v, interfaceId_); }

HRESULT ConnectionObj::Connect(MBN_CONNECTION_MODE mode, LPCWSTR profile, ULONG* requestID) {
  if (!profile || !requestID) return E_POINTER;
  if (WrongThread()) return RPC_E_WRONG_THREAD;
  // owner_ is tested before it is used because Detach may have cleared it. removed() covers the
  // other case, where the object lives on after its device.
  if (!owner_ || owner_->removed()) return HRESULT_DEVICE_NOT_CONNECTED;
  std::u16string xml;
  // For a temporary profile the argument is the XML itself; for a stored one it is a name, looked
  // up among the profiles of this interface.
  if (mode == MBN_CONNECTION_MODE_TMP_PROFILE) xml = profile;
  else if (mode == MBN_CONNECTION_MODE_PROFILE) {
    if (!Service::Get().StoredProfile(interfaceId_, profile, xml)) return E_INVALIDARG;
  } else {
    return E_INVALIDARG;
  }
  ProfileData data;
  if (!ParseProfile(xml, data)) return E_INVALIDARG;
  // Kept for GetConnectionState. A profile that does not parse has already returned, so it leaves
  // the earlier name untouched.
  profileName_ = tav::Utf8ToUtf16(data.name.data(), data.name.size());
  return device_->Connect(data.accessString, data.userName, data.password, *requestID);
}

HRESULT ConnectionObj::Disconnect(ULONG* requestID) {
  if (!requestID) return E_POINTER;
  if (WrongThread()) return RPC_E_WRONG_THREAD;
  if (!owner_ || owner_->removed()) return HRESULT_DEVICE_NOT_CONNECTED;
  return device_->Disconnect(*requestID);
}

HRESULT ConnectionObj::GetConnectionState(MBN_ACTIVATION_STATE* state, BSTR* profileName) {
  if (!state || !profileName) return E_POINTER;
  // Thread and removal are checked inside State, but that call needs an owner. The profile name is
  // given out only while the activation state is something other than deactivated, although
  // profileName_ keeps the last one used.
  if (!owner_) return HRESULT_DEVICE_NOT_CONNECTED;
  DeviceState s;
  HRESULT hr = owner_->State(s);
  if (FAILED(hr)) return hr;
  *state = static_cast<MBN_ACTIVATION_STATE>(s.activation);
  *profileName = ToBstr(s.activation == MBN_ACTIVATION_STATE_DEACTIVATED ? std::u16string() : profileName_);
  return S_OK;
}

HRESULT ConnectionObj::GetVoiceCallState(MBN_VOICE_CALL_STATE* state) { return Out(state, MBN_VOICE_CALL_STATE_NONE); }

HRESULT ConnectionObj::GetActivationNetworkError(ULONG* v) { return Out(v, 0); }

// ---- the PIN ------------------------------------------------------------------------

PinObj::PinObj(InterfaceObj* owner, MBN_PIN_TYPE type) : owner_(owner), type_(type) {
  // A PIN object keeps its interface object alive, so owner_ needs no null test in the methods
  // below. No cycle arises, as the interface object does not store the PIN objects it makes.
  static_cast<IMbnInterface*>(owner_)->AddRef();
}

PinObj::~PinObj() { static_cast<IMbnInterface*>(owner_)->Release(); }

HRESULT PinObj::QueryInterface(REFIID iid, void** ppv) { return QueryOne<IMbnPin>(this, iid, ppv); }

HRESULT PinObj::get_PinType(MBN_PIN_TYPE* v) { return Out(v, type_); }

HRESULT PinObj::get_PinFormat(MBN_PIN_FORMAT* v) { return Out(v, MBN_PIN_FORMAT_NUMERIC); }

HRESULT PinObj::get_PinLengthMin(ULONG* v) { return Out(v, 4); }

HRESULT PinObj::get_PinLengthMax(ULONG* v) { return Out(v, 8); }

HRESULT PinObj::get_PinMode(MBN_PIN_MODE* v) {
  return owner_->FromState(v, [](const DeviceState& s) { return static_cast<MBN_PIN_MODE>(s.pinMode); });
}

// The common path of the five operations. For Unblock, code is the PUK and newCode the PIN to set.
// Success means that the request was taken; whether the code was right comes with the matching
// completion event.
HRESULT PinObj::Op(Device::PinOp op, LPCWSTR code, LPCWSTR newCode, ULONG* requestID) {
  if (!code || !requestID) return E_POINTER;
  if ((op == Device::PinOp::Change || op == Device::PinOp::Unblock) && !newCode) return E_POINTER;
  if (WrongThread()) return RPC_E_WRONG_THREAD;
  if (owner_->removed()) return HRESULT_DEVICE_NOT_CONNECTED;
  return owner_->device()->Pin(op, FromWide(code), FromWide(newCode), *requestID);
}

HRESULT PinObj::Enable(LPCWSTR pin, ULONG* r) { return Op(Device::PinOp::Enable, pin, nullptr, r); }
HRESULT PinObj::Disable(LPCWSTR pin, ULONG* r) { return Op(Device::PinOp::Disable, pin, nullptr, r); }
HRESULT PinObj::Enter(LPCWSTR pin, ULONG* r) { return Op(Device::PinOp::Enter, pin, nullptr, r); }
HRESULT PinObj::Change(LPCWSTR pin, LPCWSTR n, ULONG* r) { return Op(Device::PinOp::Change, pin, n, r); }
HRESULT PinObj::Unblock(LPCWSTR puk, LPCWSTR n, ULONG* r) { return Op(Device::PinOp::Unblock, puk, n, r); }

// The manager is the owning interface object under another interface, so the client gets a counted
// pointer to it and not a new object.
HRESULT PinObj::GetPinManager(IMbnPinManager** v) {
  if (!v) return E_POINTER;
  *v = static_cast<IMbnPinManager*>(owner_);
  owner_->AddRef();
  return S_OK;
}

// ---- messages ------------------------------------------------------------------------

HRESULT SmsReadMsgPduObj::QueryInterface(REFIID iid, void** ppv) { return QueryOne<IMbnSmsReadMsgPdu>(this, iid, ppv); }

HRESULT SmsReadMsgPduObj::get_Index(ULONG* v) { return Out(v, sms_.index); }

HRESULT SmsReadMsgPduObj::get_Status(MBN_MSG_STATUS* v) { return Out(v, sms_.status); }

HRESULT SmsReadMsgPduObj::get_PduData(BSTR* v) { return OutBstr(v, sms_.pdu); }

HRESULT SmsReadMsgPduObj::get_Message(SAFEARRAY** v) {
  if (!v) return E_POINTER;
  size_t n = sms_.pdu.size() / 2;
  SAFEARRAY* psa = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(n));
  if (!psa) return E_OUTOFMEMORY;
  for (LONG i = 0; i < static_cast<LONG>(n); ++i) {
    // Each pair of hex digits becomes one byte: "0791" gives 0x07 and 0x91. The count is half the
    // text length rounded down, so a single digit left at the end is not included.
    BYTE b = static_cast<BYTE>(std::strtoul(sms_.pdu.substr(static_cast<size_t>(i) * 2, 2).c_str(), nullptr, 16));
    SafeArrayPutElement(psa, &i, &b);
  }
  *v = psa;
  return S_OK;
}

// ---- connection points ------------------------------------------------------------------

namespace {
// Counts the sinks held by all connection points together: up in Advise, down in Unadvise and in
// the destructor. A value above zero after a client is done shows a missing Unadvise.
std::atomic<LONG> g_advised{0};
// Guards g_adviseFaults, which TavMbnFailNextAdvise fills and Advise uses up.
std::mutex g_adviseFaultLock;
std::vector<std::pair<IID, HRESULT>> g_adviseFaults;
}  // namespace

ConnectionPointObj::~ConnectionPointObj() {
  // Sinks that were not unadvised still hold a reference from Advise, which is given back here.
  for (auto& [cookie, sink] : sinks_) {
    --g_advised;
    sink->Release();
  }
}

HRESULT ConnectionPointObj::QueryInterface(REFIID iid, void** ppv) {
  return QueryOne<IConnectionPoint>(this, iid, ppv);
}

HRESULT ConnectionPointObj::GetConnectionInterface(IID* iid) { return Out(iid, iid_); }

HRESULT ConnectionPointObj::GetConnectionPointContainer(IConnectionPointContainer** container) {
  if (!container) return E_POINTER;
  *container = container_;
  container_->AddRef();
  return S_OK;
}

HRESULT ConnectionPointObj::Advise(IUnknown* sink, DWORD* cookie) {
  if (!sink || !cookie) return E_POINTER;
  *cookie = 0;
  {
    // An entry for this event interface makes one call fail and is then removed, so two entries
    // fail two calls, in the order they were added. The result is copied before erase destroys it.
    // The lock ends with the block, so the sink's code below does not run under it.
    std::lock_guard<std::mutex> lock(g_adviseFaultLock);
    for (auto it = g_adviseFaults.begin(); it != g_adviseFaults.end(); ++it)
      if (it->first == iid_) {
        HRESULT hr = it->second;
        g_adviseFaults.erase(it);
        return hr;
      }
  }
  void* events = nullptr;
  // Asks for the event interface itself, so a sink that lacks it is refused now and not when an
  // event is due. The reference gained here is the one sinks_ keeps.
  if (FAILED(sink->QueryInterface(iid_, &events)) || !events) return CONNECT_E_CANNOTCONNECT;
  DWORD c = next_++;
  sinks_[c] = static_cast<IUnknown*>(events);
  ++g_advised;
  *cookie = c;
  return S_OK;
}

HRESULT ConnectionPointObj::Unadvise(DWORD cookie) {
  auto it = sinks_.find(cookie);
  if (it == sinks_.end()) return CONNECT_E_NOCONNECTION;
  IUnknown* sink = it->second;
  // The entry leaves the map before Release, because Release may run the client's code, which
  // could call back into this object and must find the map consistent.
  sinks_.erase(it);
  --g_advised;
  sink->Release();
  return S_OK;
}

HRESULT ConnectionPointObj::EnumConnections(IEnumConnections** connections) {
  if (connections) *connections = nullptr;
  return E_NOTIMPL;
}

// A snapshot with a reference on each sink, which the caller must release. A sink can therefore
// unadvise itself during delivery without upsetting the caller's loop or being destroyed under it.
std::vector<IUnknown*> ConnectionPointObj::Sinks() const {
  std::vector<IUnknown*> out;
  for (auto& [cookie, sink] : sinks_) {
    sink->AddRef();
    out.push_back(sink);
  }
  return out;
}

}  // namespace tav::mbn

LONG TavMbnAdvisedSinkCount() { return tav::mbn::g_advised.load(); }
LONG TavMbnLiveObjectCount() { return tav::mbn::g_liveObjects.load(); }
// Queues one failure for the given event interface. Connections already made are not affected, and
// the entry stays until an Advise for that interface uses it, so a test that leaves one behind
// influences the next.
void TavMbnFailNextAdvise(REFIID iid, HRESULT hr) {
  std::lock_guard<std::mutex> lock(tav::mbn::g_adviseFaultLock);
  tav::mbn::g_adviseFaults.emplace_back(iid, hr);
}
