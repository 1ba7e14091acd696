// The COM objects of the Mobile Broadband service, over a Device of the
// back end. They live in the apartment (thread) that created the managers;
// the managers and the interface, connection and PIN requests answer
// RPC_E_WRONG_THREAD on any other thread.
#pragma once

#include "Backend.h"

#include <tav/mbn.h>
#include <win/thread.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tav::mbn {

extern std::atomic<LONG> g_liveObjects;

// Reference counting for one object with several interfaces.
class RefCounted {
 public:
  RefCounted() : thread_(GetCurrentThreadId()) { ++g_liveObjects; }
  virtual ~RefCounted() { --g_liveObjects; }
  ULONG Add() { return ++refs_; }
  ULONG Drop() {
    ULONG n = --refs_;
    if (n == 0) delete this;
    return n;
  }
  bool WrongThread() const { return GetCurrentThreadId() != thread_; }

 private:
  std::atomic<ULONG> refs_{1};
  DWORD thread_;
};

#define TAV_MBN_REFCOUNT                          \
  ULONG AddRef() override { return Add(); }       \
  ULONG Release() override { return Drop(); }

class ConnectionObj;
class PinObj;

// The modem's interface, with its registration, signal, PIN manager and SMS.
class InterfaceObj : public RefCounted,
                     public IMbnInterface,
                     public IMbnRegistration,
                     public IMbnSignal,
                     public IMbnPinManager,
                     public IMbnSms {
 public:
  explicit InterfaceObj(std::shared_ptr<Device> device);
  ~InterfaceObj() override;
  TAV_MBN_REFCOUNT
  HRESULT QueryInterface(REFIID iid, void** ppv) override;

  const std::shared_ptr<Device>& device() const { return device_; }
  const std::u16string& id() const { return id_; }
  void MarkRemoved() { removed_ = true; }
  bool removed() const { return removed_; }
  // The connection object (created on first use), with a reference.
  ConnectionObj* Connection();
  PinObj* NewPin(MBN_PIN_TYPE type);
  // The state now, or a failure (removed, wrong thread, service gone).
  HRESULT State(DeviceState& s);
  // A read of the state now: field(state) into *out; E_POINTER when out is
  // null, or State's failure.
  template <class T, class Field>
  HRESULT FromState(T* out, Field field) {
    if (!out) return E_POINTER;
    DeviceState s;
    HRESULT hr = State(s);
    if (FAILED(hr)) return hr;
    *out = field(s);
    return S_OK;
  }

  // IMbnInterface
  HRESULT get_InterfaceID(BSTR* interfaceID) override;
  HRESULT GetInterfaceCapability(MBN_INTERFACE_CAPS* caps) override;
  HRESULT GetSubscriberInformation(IMbnSubscriberInformation** info) override;
  HRESULT GetReadyState(MBN_READY_STATE* state) override;
  HRESULT InEmergencyMode(VARIANT_BOOL* emergency) override;
  HRESULT GetHomeProvider(MBN_PROVIDER* provider) override;
  HRESULT GetPreferredProviders(SAFEARRAY** providers) override;
  HRESULT SetPreferredProviders(SAFEARRAY* providers, ULONG* requestID) override;
  HRESULT GetVisibleProviders(ULONG* age, SAFEARRAY** providers) override;
  HRESULT ScanNetwork(ULONG* requestID) override;
  HRESULT GetConnection(IMbnConnection** connection) override;
  // IMbnRegistration
  HRESULT GetRegisterState(MBN_REGISTER_STATE* state) override;
  HRESULT GetRegisterMode(MBN_REGISTER_MODE* mode) override;
  HRESULT GetProviderID(BSTR* providerID) override;
  HRESULT GetProviderName(BSTR* providerName) override;
  HRESULT GetRoamingText(BSTR* roamingText) override;
  HRESULT GetAvailableDataClasses(ULONG* dataClasses) override;
  HRESULT GetCurrentDataClass(ULONG* dataClass) override;
  HRESULT GetRegistrationNetworkError(ULONG* networkError) override;
  HRESULT GetPacketAttachNetworkError(ULONG* networkError) override;
  HRESULT SetRegisterMode(MBN_REGISTER_MODE mode, LPCWSTR providerID, ULONG dataClass, ULONG* requestID) override;
  // IMbnSignal
  HRESULT GetSignalStrength(ULONG* signalStrength) override;
  HRESULT GetSignalError(ULONG* signalError) override;
  // IMbnPinManager
  HRESULT GetPinList(SAFEARRAY** pinList) override;
  HRESULT GetPin(MBN_PIN_TYPE pinType, IMbnPin** pin) override;
  HRESULT GetPinState(ULONG* requestID) override;
  // IMbnSms
  HRESULT GetSmsConfiguration(IMbnSmsConfiguration** configuration) override;
  HRESULT SetSmsConfiguration(IMbnSmsConfiguration* configuration, ULONG* requestID) override;
  HRESULT SmsSendPdu(LPCWSTR pduData, BYTE size, ULONG* requestID) override;
  HRESULT SmsRead(MBN_SMS_FILTER* filter, MBN_SMS_FORMAT format, ULONG* requestID) override;
  HRESULT SmsDelete(MBN_SMS_FILTER* filter, ULONG* requestID) override;
  HRESULT GetSmsStatus(MBN_SMS_STATUS_INFO* status) override;

 private:
  HRESULT Usable() const;
  // A fixed answer while the interface is usable.
  template <class T, class V>
  HRESULT WhenUsable(T* out, V value) const {
    if (!out) return E_POINTER;
    HRESULT hr = Usable();
    if (FAILED(hr)) return hr;
    *out = value;
    return S_OK;
  }
  std::shared_ptr<Device> device_;
  std::u16string id_;
  bool removed_ = false;
  ConnectionObj* connection_ = nullptr;
  ULONG smsStatusFlag_ = 0;
  friend class Service;
};

class ConnectionObj : public RefCounted, public IMbnConnection {
 public:
  explicit ConnectionObj(InterfaceObj* owner);
  ~ConnectionObj() override;
  TAV_MBN_REFCOUNT
  HRESULT QueryInterface(REFIID iid, void** ppv) override;
  // The interface is going away: later calls fail.
  void Detach();

  HRESULT get_ConnectionID(BSTR* connectionID) override;
  HRESULT get_InterfaceID(BSTR* interfaceID) override;
  HRESULT Connect(MBN_CONNECTION_MODE mode, LPCWSTR profile, ULONG* requestID) override;
  HRESULT Disconnect(ULONG* requestID) override;
  HRESULT GetConnectionState(MBN_ACTIVATION_STATE* state, BSTR* profileName) override;
  HRESULT GetVoiceCallState(MBN_VOICE_CALL_STATE* state) override;
  HRESULT GetActivationNetworkError(ULONG* networkError) override;

 private:
  InterfaceObj* owner_;  // weak: the interface holds this object
  std::shared_ptr<Device> device_;
  std::u16string interfaceId_;
  std::u16string profileName_;
};

class PinObj : public RefCounted, public IMbnPin {
 public:
  PinObj(InterfaceObj* owner, MBN_PIN_TYPE type);
  ~PinObj() override;
  TAV_MBN_REFCOUNT
  HRESULT QueryInterface(REFIID iid, void** ppv) override;

  HRESULT get_PinType(MBN_PIN_TYPE* pinType) override;
  HRESULT get_PinFormat(MBN_PIN_FORMAT* pinFormat) override;
  HRESULT get_PinLengthMin(ULONG* length) override;
  HRESULT get_PinLengthMax(ULONG* length) override;
  HRESULT get_PinMode(MBN_PIN_MODE* pinMode) override;
  HRESULT Enable(LPCWSTR pin, ULONG* requestID) override;
  HRESULT Disable(LPCWSTR pin, ULONG* requestID) override;
  HRESULT Enter(LPCWSTR pin, ULONG* requestID) override;
  HRESULT Change(LPCWSTR pin, LPCWSTR newPin, ULONG* requestID) override;
  HRESULT Unblock(LPCWSTR puk, LPCWSTR newPin, ULONG* requestID) override;
  HRESULT GetPinManager(IMbnPinManager** pinManager) override;

 private:
  HRESULT Op(Device::PinOp op, LPCWSTR code, LPCWSTR newCode, ULONG* requestID);
  InterfaceObj* owner_;  // held
  MBN_PIN_TYPE type_;
};

// One stored SMS handed to a read-complete event.
class SmsReadMsgPduObj : public RefCounted, public IMbnSmsReadMsgPdu {
 public:
  explicit SmsReadMsgPduObj(const StoredSms& sms) : sms_(sms) {}
  TAV_MBN_REFCOUNT
  HRESULT QueryInterface(REFIID iid, void** ppv) override;
  HRESULT get_Index(ULONG* index) override;
  HRESULT get_Status(MBN_MSG_STATUS* status) override;
  HRESULT get_PduData(BSTR* pduData) override;
  HRESULT get_Message(SAFEARRAY** message) override;

 private:
  StoredSms sms_;
};

// A connection point whose lifetime is that of its container: AddRef and
// Release go to the container, which owns it.
class ConnectionPointObj : public IConnectionPoint {
 public:
  ConnectionPointObj(IConnectionPointContainer* container, const IID& iid) : container_(container), iid_(iid) {}
  ~ConnectionPointObj();
  HRESULT QueryInterface(REFIID iid, void** ppv) override;
  ULONG AddRef() override { return container_->AddRef(); }
  ULONG Release() override { return container_->Release(); }
  HRESULT GetConnectionInterface(IID* iid) override;
  HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
  HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
  HRESULT Unadvise(DWORD cookie) override;
  HRESULT EnumConnections(IEnumConnections** connections) override;

  const IID& iid() const { return iid_; }
  // The advised sinks (each with a reference the caller releases).
  std::vector<IUnknown*> Sinks() const;

 private:
  IConnectionPointContainer* container_;
  IID iid_;
  std::map<DWORD, IUnknown*> sinks_;
  DWORD next_ = 1;
};

// Texts between the service's UTF-8 and the API's BSTRs.
BSTR ToBstr(const std::string& utf8);
BSTR ToBstr(const std::u16string& text);
std::string FromWide(LPCWSTR text);

// Hands out self as interface I, with a reference for the caller.
template <class I, class T>
HRESULT Give(T* self, void** ppv) {
  *ppv = static_cast<I*>(self);
  self->AddRef();
  return S_OK;
}

// QueryInterface of an object that is IUnknown and I only.
template <class I, class T>
HRESULT QueryOne(T* self, REFIID iid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (iid == __uuidof(IUnknown) || iid == __uuidof(I)) return Give<I>(self, ppv);
  *ppv = nullptr;
  return E_NOINTERFACE;
}

// A property read: value into *out, E_POINTER when out is null.
template <class T, class V>
HRESULT Out(T* out, const V& value) {
  if (!out) return E_POINTER;
  *out = static_cast<T>(value);
  return S_OK;
}

// The same for a text, as a new BSTR the caller frees (made only when out
// is not null).
template <class Text>
HRESULT OutBstr(BSTR* out, const Text& text) {
  if (!out) return E_POINTER;
  *out = ToBstr(text);
  return S_OK;
}

}  // namespace tav::mbn
