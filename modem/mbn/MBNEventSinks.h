// The nine event sinks of the Mobile Broadband layer. Each implements one
// event interface of the API, keeps the interface that came with its last
// event, and turns each event into notifications through its callback (the
// dispatcher): first MBN_NOTIFY_INTERFACE_UPDATED with its own index, then
// the event's code. Two of them also send window messages to their target.
#pragma once

#include <afxwin.h>
#include <mbnapi.h>

#include <atomic>

#include "MBNMessages.h"

typedef void (*MBN_CALLBACK)(UINT nCode, ULONG_PTR nParam);

// The text of an API or COM result (the table of MB_CheckError).
CString MBNErrorText(long lResult);

class MBEventSinkBase {
 public:
  MBEventSinkBase(MBN_CALLBACK pCallback, CWnd* pTargetWnd) : m_pCallback(pCallback), m_pTargetWnd(pTargetWnd) {
    ++s_nLive;
  }
  virtual ~MBEventSinkBase() { --s_nLive; }
  // The sink as IUnknown, without a reference.
  virtual IUnknown* Unknown() = 0;
  // Sinks alive in the process (for leak checks).
  static int LiveSinks() { return s_nLive.load(); }

 protected:
  void Notify(UINT nCode, ULONG_PTR nParam) {
    if (m_pCallback) m_pCallback(nCode, nParam);
  }
  MBN_CALLBACK m_pCallback;
  CWnd* m_pTargetWnd;

 private:
  static std::atomic<int> s_nLive;
};

template <class Events, class Cached, int Index>
class MBEventSink : public Events, public MBEventSinkBase {
 public:
  explicit MBEventSink(MBN_CALLBACK pCallback, CWnd* pTargetWnd = nullptr) : MBEventSinkBase(pCallback, pTargetWnd) {}
  ~MBEventSink() override = default;

  HRESULT QueryInterface(REFIID iid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(Events)) {
      *ppv = static_cast<Events*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++m_nRef; }
  ULONG Release() override {
    ULONG n = --m_nRef;
    if (n == 0) delete this;
    return n;
  }
  IUnknown* Unknown() override { return static_cast<Events*>(this); }
  // The interface of the last event, or null.
  Cached* GetCached() const { return m_pCached.GetInterfacePtr(); }
  static constexpr int kIndex = Index;

 protected:
  void Cache(Cached* p) {
    if (p) m_pCached = p;
  }
  void Updated() { Notify(MBN_NOTIFY_INTERFACE_UPDATED, Index); }
  _com_ptr_t<Cached> m_pCached;

 private:
  std::atomic<ULONG> m_nRef{1};
};

class MB_DeviceConnectionCheck : public MBEventSink<IMbnInterfaceManagerEvents, IMbnInterface, MBN_UPDATED_FROM_DC> {
 public:
  using MBEventSink::MBEventSink;
  HRESULT OnInterfaceArrival(IMbnInterface* newInterface) override;
  HRESULT OnInterfaceRemoval(IMbnInterface* oldInterface) override;
};

class MB_InterfaceEventsCheck : public MBEventSink<IMbnInterfaceEvents, IMbnInterface, MBN_UPDATED_FROM_IE> {
 public:
  using MBEventSink::MBEventSink;
  HRESULT OnInterfaceCapabilityAvailable(IMbnInterface* p) override;
  HRESULT OnSubscriberInformationChange(IMbnInterface* p) override;
  HRESULT OnReadyStateChange(IMbnInterface* p) override;
  HRESULT OnEmergencyModeChange(IMbnInterface* p) override;
  HRESULT OnHomeProviderAvailable(IMbnInterface* p) override;
  HRESULT OnPreferredProvidersChange(IMbnInterface* p) override;
  HRESULT OnSetPreferredProvidersComplete(IMbnInterface* p, ULONG requestID, HRESULT status) override;
  HRESULT OnScanNetworkComplete(IMbnInterface* p, ULONG requestID, HRESULT status) override;

 private:
  HRESULT Only(IMbnInterface* p, LPCTSTR lpszLog);
};

class MB_InternetConnectionCheck : public MBEventSink<IMbnConnectionEvents, IMbnConnection, MBN_UPDATED_FROM_IC> {
 public:
  using MBEventSink::MBEventSink;
  HRESULT OnConnectComplete(IMbnConnection* connection, ULONG requestID, HRESULT status) override;
  HRESULT OnDisconnectComplete(IMbnConnection* connection, ULONG requestID, HRESULT status) override;
  HRESULT OnConnectStateChange(IMbnConnection* connection) override;
  HRESULT OnVoiceCallStateChange(IMbnConnection* connection) override;
};

class MB_NetworkConnectionCheck
    : public MBEventSink<IMbnConnectionManagerEvents, IMbnConnection, MBN_UPDATED_FROM_NC> {
 public:
  using MBEventSink::MBEventSink;
  HRESULT OnConnectionArrival(IMbnConnection* newConnection) override;
  HRESULT OnConnectionRemoval(IMbnConnection* oldConnection) override;
};

class MB_PinEventCheck : public MBEventSink<IMbnPinEvents, IMbnPin, MBN_UPDATED_FROM_PE> {
 public:
  using MBEventSink::MBEventSink;
  HRESULT OnEnableComplete(IMbnPin* pin, MBN_PIN_INFO* pinInfo, ULONG requestID, HRESULT status) override;
  HRESULT OnDisableComplete(IMbnPin* pin, MBN_PIN_INFO* pinInfo, ULONG requestID, HRESULT status) override;
  HRESULT OnEnterComplete(IMbnPin* pin, MBN_PIN_INFO* pinInfo, ULONG requestID, HRESULT status) override;
  HRESULT OnChangeComplete(IMbnPin* pin, MBN_PIN_INFO* pinInfo, ULONG requestID, HRESULT status) override;
  HRESULT OnUnblockComplete(IMbnPin* pin, MBN_PIN_INFO* pinInfo, ULONG requestID, HRESULT status) override;

 private:
  HRESULT Complete(IMbnPin* pin, MBN_PIN_INFO* pinInfo, HRESULT status, LPCTSTR lpszName, UINT nCode);
};

class MB_PinManagerEventCheck : public MBEventSink<IMbnPinManagerEvents, IMbnPinManager, MBN_UPDATED_FROM_PME> {
 public:
  using MBEventSink::MBEventSink;
  HRESULT OnPinListAvailable(IMbnPinManager* pinManager) override;
  HRESULT OnGetPinStateComplete(IMbnPinManager* pinManager, MBN_PIN_INFO pinInfo, ULONG requestID,
                                HRESULT status) override;
};

class MB_RegistrationCheck : public MBEventSink<IMbnRegistrationEvents, IMbnRegistration, MBN_UPDATED_FROM_RC> {
 public:
  using MBEventSink::MBEventSink;
  HRESULT OnRegisterModeAvailable(IMbnRegistration* registration) override;
  HRESULT OnRegisterStateChange(IMbnRegistration* registration) override;
  HRESULT OnPacketServiceStateChange(IMbnRegistration* registration) override;
  HRESULT OnSetRegisterModeComplete(IMbnRegistration* registration, ULONG requestID, HRESULT status) override;

 private:
  HRESULT Changed(IMbnRegistration* registration, LPCTSTR lpszName, UINT nCode);
};

class MB_SignalStrengthCheck : public MBEventSink<IMbnSignalEvents, IMbnSignal, MBN_UPDATED_FROM_SS> {
 public:
  using MBEventSink::MBEventSink;
  HRESULT OnSignalStateChange(IMbnSignal* signal) override;
};

class MB_SmsEventCheck : public MBEventSink<IMbnSmsEvents, IMbnSms, MBN_UPDATED_FROM_SE> {
 public:
  using MBEventSink::MBEventSink;
  HRESULT OnSmsConfigurationChange(IMbnSms* sms) override;
  HRESULT OnSetSmsConfigurationComplete(IMbnSms* sms, ULONG requestID, HRESULT status) override;
  HRESULT OnSmsSendComplete(IMbnSms* sms, ULONG requestID, HRESULT status) override;
  HRESULT OnSmsReadComplete(IMbnSms* sms, MBN_SMS_FORMAT format, SAFEARRAY* messages, VARIANT_BOOL moreMsgs,
                            ULONG requestID, HRESULT status) override;
  HRESULT OnSmsNewClass0Message(IMbnSms* sms, MBN_SMS_FORMAT format, SAFEARRAY* messages) override;
  HRESULT OnSmsDeleteComplete(IMbnSms* sms, ULONG requestID, HRESULT status) override;
  HRESULT OnSmsStatusChange(IMbnSms* sms) override;

 private:
  void DeliverMessages(IMbnSms* sms, SAFEARRAY* messages, bool bClass0);
};
