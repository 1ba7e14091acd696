// What the Mobile Broadband objects need from a modem service. The COM
// objects (Objects.h) are written against these two classes only, so a
// back end over another service (the simulator's control socket here,
// ModemManager over D-Bus elsewhere) can stand behind the same interfaces.
//
// Queries answer at once from the service; requests answer S_OK with a
// request id when the service took them, and complete later as an Event.
// Events come on a thread of the back end; the service (Service.h) carries
// them to the apartments.
//
// A back end over ModemManager (org.freedesktop.ModemManager1 on the system
// bus) maps as follows: Devices() are the Modem objects (a device per
// modem, its interface id the object path made a GUID text); DeviceState
// comes from Modem (Manufacturer, Model, Revision, EquipmentIdentifier,
// State and UnlockRequired/UnlockRetries for the ready state and PIN
// information), Modem3gpp (RegistrationState, OperatorCode, OperatorName,
// Imei), Modem.Signal or Modem.SignalQuality (signal), AccessTechnologies
// (data class), Sim (Imsi, SimIdentifier, OperatorIdentifier for the home
// provider) and OwnNumbers; Pin maps to Sim.SendPin, SendPuk, EnablePin and
// ChangePin; Connect to Modem.Simple.Connect with apn, user and password
// (Disconnect to Modem.Simple.Disconnect, activation from Bearer.Connected);
// SmsRead, SmsSend and SmsDelete to Modem.Messaging List, Create plus
// Sms.Send, and Delete (PDUs from Sms.Data); SetRegisterMode to
// Modem3gpp.Register. Events are the PropertiesChanged signals of those
// objects, InterfacesAdded/InterfacesRemoved of the object manager (arrival,
// removal) and Messaging.Added; request completions are the D-Bus replies.
#pragma once

#include <mbnapi.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tav::mbn {

// Texts are UTF-8.
struct DeviceState {
  bool present = false;
  std::string manufacturer, model, firmware, deviceId;
  int ready = MBN_READY_STATE_OFF;
  MBN_PIN_INFO pin{MBN_PIN_STATE_NONE, MBN_PIN_TYPE_PIN1, 0};
  int pinMode = MBN_PIN_MODE_DISABLED;
  std::string homeId, homeName;
  int registerState = MBN_REGISTER_STATE_NONE;
  std::string providerId, providerName;
  ULONG dataClass = 0;
  ULONG signal = MBN_RSSI_UNKNOWN;
  int activation = MBN_ACTIVATION_STATE_DEACTIVATED;
  std::string subscriberId, simIccId;
  std::vector<std::string> telephoneNumbers;
  std::string serviceCenter;
  ULONG maxMessageIndex = 0;
};

struct StoredSms {
  ULONG index = 0;
  MBN_MSG_STATUS status = MBN_MSG_STATUS_NEW;
  std::string pdu;  // hex text, service-centre address first
};

struct Event {
  enum Kind {
    Removal,             // the device went away
    Arrival,             // it came (back)
    ReadyState,          // value: the new ready state
    ConnectionArrival,   // the packet-data connection became available
    ConnectionRemoval,
    RegisterState,       // registration or provider changed
    PacketService,       // data class changed
    Signal,              // value: the signal strength
    ConnectState,        // the connection's activation state changed by itself
    ConnectComplete,     // request, status
    DisconnectComplete,
    PinStateComplete,    // request, status, pin
    PinEnableComplete,   // request, status, pin (likewise the four below)
    PinDisableComplete,
    PinEnterComplete,
    PinChangeComplete,
    PinUnblockComplete,
    SmsReadComplete,     // request, status, messages
    SmsSendComplete,
    SmsDeleteComplete,
    SmsStatus,           // a message arrived in the store
    SmsClass0,           // messages
    RegisterModeComplete,
  };
  Kind kind = Removal;
  ULONG request = 0;
  HRESULT status = S_OK;
  ULONG value = 0;
  MBN_PIN_INFO pin{MBN_PIN_STATE_NONE, MBN_PIN_TYPE_NONE, 0};
  std::vector<StoredSms> messages;
};

class Device {
 public:
  virtual ~Device() = default;
  // The interface id (a GUID text), stable while the device exists.
  virtual std::u16string Id() const = 0;
  virtual HRESULT Query(DeviceState& state) = 0;

  // PIN requests on the device's PIN (its type in the state).
  enum class PinOp { Enter, Enable, Disable, Change, Unblock };
  virtual HRESULT PinState(ULONG& request) = 0;
  virtual HRESULT Pin(PinOp op, const std::string& code, const std::string& newCode, ULONG& request) = 0;
  virtual HRESULT Connect(const std::string& apn, const std::string& user, const std::string& password,
                          ULONG& request) = 0;
  virtual HRESULT Disconnect(ULONG& request) = 0;
  virtual HRESULT SmsRead(MBN_SMS_FLAG flag, ULONG index, ULONG& request) = 0;
  virtual HRESULT SmsSend(const std::string& pduHex, ULONG& request) = 0;
  virtual HRESULT SmsDelete(MBN_SMS_FLAG flag, ULONG index, ULONG& request) = 0;
  virtual HRESULT SetRegisterMode(MBN_REGISTER_MODE mode, const std::string& provider, ULONG& request) = 0;
};

class Backend {
 public:
  using EventSink = std::function<void(const std::u16string& deviceId, const Event& event)>;
  virtual ~Backend() = default;
  // Looks for devices now; the list holds the present ones. Events of every
  // device found go to the sink from then on.
  virtual std::vector<std::shared_ptr<Device>> Devices() = 0;
  virtual void SetEventSink(EventSink sink) = 0;
  // Stops the event threads; no event comes after it returns.
  virtual void Stop() = 0;
};

// The back end over the modem simulators of this root (their control sockets).
std::unique_ptr<Backend> MakeSimulatorBackend();

}  // namespace tav::mbn
