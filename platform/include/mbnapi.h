// The Mobile Broadband interfaces: the modem's interface with its
// registration, signal, PINs and SMS, its packet-data connection and the
// connection profiles, and the event interfaces the service calls back on.
//
// The three managers come from CoCreateInstance. Registration, signal, PIN
// manager and SMS are further interfaces of the IMbnInterface object
// (QueryInterface). Events reach sinks advised at the connection points of
// the interface manager (interface, signal, PIN, SMS and registration
// events) and of the connection manager (connection events), always on the
// thread that created the manager, from its message loop, as a
// single-threaded apartment delivers them.
#pragma once

#include "ocidl.h"
#include "win/com.h"
#include "win/safearray.h"

// ---- results ------------------------------------------------------------------
#define E_MBN_CONTEXT_NOT_ACTIVATED _HRESULT_TYPEDEF_(0x80548201L)
// The E_MBN codes are failure HRESULTs that share the upper half 0x8054, so FAILED() is true for
// them and the lower half tells them apart. Compare the whole value, as another facility may use
// the same lower half.
#define E_MBN_BAD_SIM _HRESULT_TYPEDEF_(0x80548202L)
#define E_MBN_DATA_CLASS_NOT_AVAILABLE _HRESULT_TYPEDEF_(0x80548203L)
#define E_MBN_INVALID_ACCESS_STRING _HRESULT_TYPEDEF_(0x80548204L)
#define E_MBN_MAX_ACTIVATED_CONTEXTS _HRESULT_TYPEDEF_(0x80548205L)
#define E_MBN_PACKET_SVC_DETACHED _HRESULT_TYPEDEF_(0x80548206L)
#define E_MBN_PROVIDER_NOT_VISIBLE _HRESULT_TYPEDEF_(0x80548207L)
#define E_MBN_RADIO_POWER_OFF _HRESULT_TYPEDEF_(0x80548208L)
#define E_MBN_SERVICE_NOT_ACTIVATED _HRESULT_TYPEDEF_(0x80548209L)
#define E_MBN_SIM_NOT_INSERTED _HRESULT_TYPEDEF_(0x8054820AL)
#define E_MBN_VOICE_CALL_IN_PROGRESS _HRESULT_TYPEDEF_(0x8054820BL)
#define E_MBN_INVALID_CACHE _HRESULT_TYPEDEF_(0x8054820CL)
#define E_MBN_NOT_REGISTERED _HRESULT_TYPEDEF_(0x8054820DL)
#define E_MBN_PROVIDERS_NOT_FOUND _HRESULT_TYPEDEF_(0x8054820EL)
#define E_MBN_PIN_NOT_SUPPORTED _HRESULT_TYPEDEF_(0x8054820FL)
#define E_MBN_PIN_REQUIRED _HRESULT_TYPEDEF_(0x80548210L)
#define E_MBN_PIN_DISABLED _HRESULT_TYPEDEF_(0x80548211L)
#define E_MBN_FAILURE _HRESULT_TYPEDEF_(0x80548212L)
// The SMS results start at 0x80548220, apart from the general ones that end at 0x80548212.
#define E_MBN_SMS_ENCODING_NOT_SUPPORTED _HRESULT_TYPEDEF_(0x80548220L)
#define E_MBN_SMS_FILTER_NOT_SUPPORTED _HRESULT_TYPEDEF_(0x80548221L)
#define E_MBN_SMS_INVALID_MEMORY_INDEX _HRESULT_TYPEDEF_(0x80548222L)
#define E_MBN_SMS_LANG_NOT_SUPPORTED _HRESULT_TYPEDEF_(0x80548223L)
#define E_MBN_SMS_MEMORY_FAILURE _HRESULT_TYPEDEF_(0x80548224L)
#define E_MBN_SMS_NETWORK_TIMEOUT _HRESULT_TYPEDEF_(0x80548225L)
#define E_MBN_SMS_UNKNOWN_SMSC_ADDRESS _HRESULT_TYPEDEF_(0x80548226L)
#define E_MBN_SMS_FORMAT_NOT_SUPPORTED _HRESULT_TYPEDEF_(0x80548227L)
#define E_MBN_SMS_OPERATION_NOT_ALLOWED _HRESULT_TYPEDEF_(0x80548228L)
#define E_MBN_SMS_MEMORY_FULL _HRESULT_TYPEDEF_(0x80548229L)
// Results of the system that the service passes on.
#define E_PENDING _HRESULT_TYPEDEF_(0x8000000AL)
#define RPC_E_CANTCALLOUT_ININPUTSYNCCALL _HRESULT_TYPEDEF_(0x8001010DL)
// COM returns this when an interface pointer is used from a thread outside its apartment. Calls
// therefore belong on the thread that created the manager, where the events arrive too.
#define RPC_E_WRONG_THREAD _HRESULT_TYPEDEF_(0x8001010EL)
// A Win32 error wrapped as an HRESULT: 0x8007 in the upper half and the error number in the lower.
// 0x32 is error 50, and 0x56 and 0x48F below are errors 86 and 1167.
#define HRESULT_NOT_SUPPORTED _HRESULT_TYPEDEF_(0x80070032L)          // ERROR_NOT_SUPPORTED
#define HRESULT_INVALID_PASSWORD _HRESULT_TYPEDEF_(0x80070056L)       // ERROR_INVALID_PASSWORD
#define HRESULT_DEVICE_NOT_CONNECTED _HRESULT_TYPEDEF_(0x8007048FL)   // ERROR_DEVICE_NOT_CONNECTED

// ---- constants and records ------------------------------------------------------
enum MBN_READY_STATE {
  MBN_READY_STATE_OFF = 0,
  MBN_READY_STATE_INITIALIZED = 1,
  MBN_READY_STATE_SIM_NOT_INSERTED = 2,
  MBN_READY_STATE_BAD_SIM = 3,
  MBN_READY_STATE_FAILURE = 4,
  MBN_READY_STATE_NOT_ACTIVATED = 5,
  // LOCKED means that a PIN is needed, BLOCKED that the PIN tries are used up and the PUK is
  // needed. IMbnPinManager::GetPinState tells which PIN it is.
  MBN_READY_STATE_DEVICE_LOCKED = 6,
  MBN_READY_STATE_DEVICE_BLOCKED = 7,
};

// HOME, ROAMING and PARTNER (3 to 5) mean registered. A test for >= MBN_REGISTER_STATE_HOME would
// also let DENIED (6) through.
enum MBN_REGISTER_STATE {
  MBN_REGISTER_STATE_NONE = 0,
  MBN_REGISTER_STATE_DEREGISTERED = 1,
  MBN_REGISTER_STATE_SEARCHING = 2,
  MBN_REGISTER_STATE_HOME = 3,
  MBN_REGISTER_STATE_ROAMING = 4,
  MBN_REGISTER_STATE_PARTNER = 5,
  MBN_REGISTER_STATE_DENIED = 6,
};

enum MBN_REGISTER_MODE {
  MBN_REGISTER_MODE_NONE = 0,
  MBN_REGISTER_MODE_AUTOMATIC = 1,
  MBN_REGISTER_MODE_MANUAL = 2,
};

// The numbers do not follow the course of a connection: ACTIVATED (1) comes before ACTIVATING (2).
// Compare for equality and not by order.
enum MBN_ACTIVATION_STATE {
  MBN_ACTIVATION_STATE_NONE = 0,
  MBN_ACTIVATION_STATE_ACTIVATED = 1,
  MBN_ACTIVATION_STATE_ACTIVATING = 2,
  MBN_ACTIVATION_STATE_DEACTIVATED = 3,
  MBN_ACTIVATION_STATE_DEACTIVATING = 4,
};

// Bits that may be set together: HSDPA with HSUPA is 0x8 | 0x10 = 0x18. To show the best class,
// test with & from LTE downwards.
enum MBN_DATA_CLASS {
  MBN_DATA_CLASS_NONE = 0,
  MBN_DATA_CLASS_GPRS = 0x1,
  MBN_DATA_CLASS_EDGE = 0x2,
  MBN_DATA_CLASS_UMTS = 0x4,
  MBN_DATA_CLASS_HSDPA = 0x8,
  MBN_DATA_CLASS_HSUPA = 0x10,
  MBN_DATA_CLASS_LTE = 0x20,
  // The cast is there because the top bit does not fit a positive int, so as an int this is
  // negative and a comparison by size puts it below NONE. The ULONG fields that carry data classes
  // are to be tested with &.
  MBN_DATA_CLASS_CUSTOM = (int)0x80000000,
};

enum MBN_CELLULAR_CLASS {
  MBN_CELLULAR_CLASS_NONE = 0,
  MBN_CELLULAR_CLASS_GSM = 1,
  MBN_CELLULAR_CLASS_CDMA = 2,
};

enum MBN_VOICE_CLASS {
  MBN_VOICE_CLASS_NONE = 0,
  MBN_VOICE_CLASS_NO_VOICE = 1,
  MBN_VOICE_CLASS_SEPARATE_VOICE_DATA = 2,
  MBN_VOICE_CLASS_SIMULTANEOUS_VOICE_DATA = 3,
};

enum MBN_VOICE_CALL_STATE {
  MBN_VOICE_CALL_STATE_NONE = 0,
  MBN_VOICE_CALL_STATE_IN_PROGRESS = 1,
  MBN_VOICE_CALL_STATE_HANGUP = 2,
};

enum MBN_PIN_TYPE {
  MBN_PIN_TYPE_NONE = 0,
  MBN_PIN_TYPE_CUSTOM = 1,
  // The value is not the digit in the name: PIN1 is 2 and PIN2 is 3.
  MBN_PIN_TYPE_PIN1 = 2,
  MBN_PIN_TYPE_PIN2 = 3,
  MBN_PIN_TYPE_DEVICE_SIM_PIN = 4,
  MBN_PIN_TYPE_DEVICE_FIRST_SIM_PIN = 5,
  MBN_PIN_TYPE_NETWORK_PIN = 6,
  MBN_PIN_TYPE_NETWORK_SUBSET_PIN = 7,
  MBN_PIN_TYPE_SVC_PROVIDER_PIN = 8,
  MBN_PIN_TYPE_CORPORATE_PIN = 9,
  MBN_PIN_TYPE_SUBSIDY_LOCK = 10,
};

// ENTER asks for the PIN through IMbnPin::Enter; UNBLOCK asks for the PUK and a new PIN through
// IMbnPin::Unblock.
enum MBN_PIN_STATE {
  MBN_PIN_STATE_NONE = 0,
  MBN_PIN_STATE_ENTER = 1,
  MBN_PIN_STATE_UNBLOCK = 2,
};

// There is no name for 0, so a variable set to zero holds neither mode until get_PinMode has
// succeeded.
enum MBN_PIN_MODE {
  MBN_PIN_MODE_ENABLED = 1,
  MBN_PIN_MODE_DISABLED = 2,
};

enum MBN_PIN_FORMAT {
  MBN_PIN_FORMAT_NONE = 0,
  MBN_PIN_FORMAT_NUMERIC = 1,
  MBN_PIN_FORMAT_ALPHANUMERIC = 2,
};

enum MBN_CONNECTION_MODE {
  MBN_CONNECTION_MODE_PROFILE = 0,
  MBN_CONNECTION_MODE_TMP_PROFILE = 1,
};

// A choice of one and not a set of bits, in spite of the name: OLD (3) is not INDEX | NEW. INDEX
// picks the single message whose number is in MBN_SMS_FILTER::messageIndex.
enum MBN_SMS_FLAG {
  MBN_SMS_FLAG_ALL = 0,
  MBN_SMS_FLAG_INDEX = 1,
  MBN_SMS_FLAG_NEW = 2,
  MBN_SMS_FLAG_OLD = 3,
  MBN_SMS_FLAG_SENT = 4,
  MBN_SMS_FLAG_DRAFT = 5,
};

enum MBN_SMS_FORMAT {
  MBN_SMS_FORMAT_NONE = 0,
  MBN_SMS_FORMAT_PDU = 1,
  MBN_SMS_FORMAT_TEXT = 2,
};

// The state stored with a message, numbered differently from the filter: NEW is 0 here and 2 in
// MBN_SMS_FLAG, and DRAFT and SENT are in the opposite order. Convert by name and do not cast.
enum MBN_MSG_STATUS {
  MBN_MSG_STATUS_NEW = 0,
  MBN_MSG_STATUS_OLD = 1,
  MBN_MSG_STATUS_DRAFT = 2,
  MBN_MSG_STATUS_SENT = 3,
};

// These are bits, although the names begin like those of MBN_SMS_FLAG. A full store and a new
// message together give 1 | 2 = 3.
enum MBN_SMS_STATUS_FLAG {
  MBN_SMS_FLAG_NONE = 0,
  MBN_SMS_FLAG_MESSAGE_STORE_FULL = 1,
  MBN_SMS_FLAG_NEW_MESSAGE = 2,
};

// Bits for MBN_PROVIDER::providerState: the home network on which the device is registered has at
// least 0x1 | 0x10 = 0x11.
enum MBN_PROVIDER_STATE {
  MBN_PROVIDER_STATE_NONE = 0,
  MBN_PROVIDER_STATE_HOME = 1,
  MBN_PROVIDER_STATE_FORBIDDEN = 2,
  MBN_PROVIDER_STATE_PREFERRED = 4,
  MBN_PROVIDER_STATE_VISIBLE = 8,
  MBN_PROVIDER_STATE_REGISTERED = 0x10,
};

// The signal strength as "+CSQ" gives it: 0..31, or this when unknown.
enum MBN_SIGNAL_CONSTANTS {
  MBN_RSSI_DEFAULT = (int)0xFFFFFFFF,
  MBN_RSSI_DISABLE = 0,
  // Test for this before using the number as a scale, since 99 would pass for a very strong
  // signal. The known values run in steps of 2 dBm from -113, so 20 is -113 + 40 = -73 dBm.
  MBN_RSSI_UNKNOWN = 99,
};

typedef struct MBN_PIN_INFO {
  MBN_PIN_STATE pinState;
  MBN_PIN_TYPE pinType;
  // A wrong PIN costs one of these tries, and a SIM blocks when they run out. Look here before
  // sending a stored PIN again.
  ULONG attemptsRemaining;
} MBN_PIN_INFO;

// The texts are the receiver's to free.
typedef struct MBN_PROVIDER {
  // The country and network code as digits. Keep it as text: a code such as "00101" would lose its
  // leading zeros as a number, and the length may be five or six digits.
  BSTR providerID;
  // Holds MBN_PROVIDER_STATE bits, as dataClass below holds MBN_DATA_CLASS bits; both are ULONG
  // because a combination is no single enum value.
  ULONG providerState;
  BSTR providerName;
  ULONG dataClass;
} MBN_PROVIDER;

// By the COM rule for out parameters the six BSTR fields pass to the caller, who frees each with
// SysFreeString. That function accepts null, so clear the struct before the call and free the
// fields without a test.
typedef struct MBN_INTERFACE_CAPS {
  MBN_CELLULAR_CLASS cellularClass;
  MBN_VOICE_CLASS voiceClass;
  ULONG dataClass;
  // Names the data class behind the MBN_DATA_CLASS_CUSTOM bit of dataClass.
  BSTR customDataClass;
  ULONG gsmBandClass;
  ULONG cdmaBandClass;
  BSTR customBandClass;
  ULONG smsCaps;
  ULONG controlCaps;
  BSTR deviceID;
  BSTR manufacturer;
  BSTR model;
  BSTR firmwareInfo;
} MBN_INTERFACE_CAPS;

typedef struct MBN_SMS_FILTER {
  MBN_SMS_FLAG flag;
  // Read together with MBN_SMS_FLAG_INDEX; the other flags select by state and not by number.
  ULONG messageIndex;
} MBN_SMS_FILTER;

typedef struct MBN_SMS_STATUS_INFO {
  ULONG flag;  // MBN_SMS_STATUS_FLAG bits
  ULONG messageIndex;
} MBN_SMS_STATUS_INFO;

// ---- interfaces ----------------------------------------------------------------------
#define TAV_MBN_IID(n) \
  { 0xDCBBBAB6, 0x2000 + (n), 0x4BBB, { 0xAA, 0xEE, 0x33, 0x8E, 0x36, 0x8A, 0xF6, 0xFA } }

// Declared ahead because the interfaces refer to each other: IMbnInterface hands out an
// IMbnConnection, and IMbnPin its IMbnPinManager.
struct IMbnConnection;
struct IMbnPinManager;
struct IMbnSubscriberInformation;
struct IMbnSmsConfiguration;

extern "C++" {

// Callers reach the methods by their position in the virtual table. Inserting, removing or
// reordering one here or in the interfaces below breaks callers and sinks that were not rebuilt.
struct TAVAPI IMbnInterface : IUnknown {
  // The number goes into the second field of the identifier, so 1 gives 0x2001 and the rest is
  // shared. It must stay unique in this header, or QueryInterface cannot tell two interfaces
  // apart.
  static constexpr IID tav_iid = TAV_MBN_IID(1);
  virtual HRESULT get_InterfaceID(BSTR* interfaceID) = 0;
  virtual HRESULT GetInterfaceCapability(MBN_INTERFACE_CAPS* caps) = 0;
  virtual HRESULT GetSubscriberInformation(IMbnSubscriberInformation** info) = 0;
  virtual HRESULT GetReadyState(MBN_READY_STATE* state) = 0;
  // VARIANT_TRUE is -1, so compare with VARIANT_FALSE and not with 1 or TRUE.
  virtual HRESULT InEmergencyMode(VARIANT_BOOL* emergency) = 0;
  // The caller owns both texts in the record and frees them, also when only the state is of
  // interest.
  virtual HRESULT GetHomeProvider(MBN_PROVIDER* provider) = 0;
  virtual HRESULT GetPreferredProviders(SAFEARRAY** providers) = 0;
  // The return value tells whether the request was accepted. The outcome arrives later at
  // IMbnInterfaceEvents::OnSetPreferredProvidersComplete with the same requestID, so keep the ID
  // to match them. The other methods with a requestID follow this pattern.
  virtual HRESULT SetPreferredProviders(SAFEARRAY* providers, ULONG* requestID) = 0;
  virtual HRESULT GetVisibleProviders(ULONG* age, SAFEARRAY** providers) = 0;
  // The answer comes as OnScanNetworkComplete and carries no list; fetch the networks with
  // GetVisibleProviders then.
  virtual HRESULT ScanNetwork(ULONG* requestID) = 0;
  // The returned pointer carries a reference that the caller releases, as with the other interface
  // out parameters here.
  virtual HRESULT GetConnection(IMbnConnection** connection) = 0;
};

struct TAVAPI IMbnInterfaceManager : IUnknown {
  static constexpr IID tav_iid = TAV_MBN_IID(2);
  // interfaceID is the text that get_InterfaceID returned. Keep this ID, not the pointer, to find
  // a modem again after it was removed and came back.
  virtual HRESULT GetInterface(LPCWSTR interfaceID, IMbnInterface** mbnInterface) = 0;
  // A SAFEARRAY of IMbnInterface (VT_UNKNOWN).
  virtual HRESULT GetInterfaces(SAFEARRAY** interfaces) = 0;
};

struct TAVAPI IMbnSubscriberInformation : IUnknown {
  static constexpr IID tav_iid = TAV_MBN_IID(3);
  virtual HRESULT get_SubscriberID(BSTR* subscriberID) = 0;
  // The serial number of the SIM card, too long for a 32-bit integer and therefore text.
  virtual HRESULT get_SimIccID(BSTR* simIccID) = 0;
  // A SAFEARRAY of BSTR.
  virtual HRESULT get_TelephoneNumbers(SAFEARRAY** numbers) = 0;
};

struct TAVAPI IMbnConnection : IUnknown {
  static constexpr IID tav_iid = TAV_MBN_IID(4);
  virtual HRESULT get_ConnectionID(BSTR* connectionID) = 0;
  virtual HRESULT get_InterfaceID(BSTR* interfaceID) = 0;
  // profile: a profile name (MBN_CONNECTION_MODE_PROFILE) or the XML of a
  // profile used for this connection only (MBN_CONNECTION_MODE_TMP_PROFILE).
  virtual HRESULT Connect(MBN_CONNECTION_MODE mode, LPCWSTR profile, ULONG* requestID) = 0;
  // Completion is reported by IMbnConnectionEvents::OnDisconnectComplete, so the connection may
  // still be up when this returns.
  virtual HRESULT Disconnect(ULONG* requestID) = 0;
  // The profile name is a BSTR for the caller to free. The state is a snapshot;
  // OnConnectStateChange tells when to read it again.
  virtual HRESULT GetConnectionState(MBN_ACTIVATION_STATE* state, BSTR* profileName) = 0;
  virtual HRESULT GetVoiceCallState(MBN_VOICE_CALL_STATE* state) = 0;
  // The cause given by the network when an activation failed, which is a number from the mobile
  // standards and not an HRESULT. It adds detail to the status of OnConnectComplete.
  virtual HRESULT GetActivationNetworkError(ULONG* networkError) = 0;
};

struct TAVAPI IMbnConnectionManager : IUnknown {
  static constexpr IID tav_iid = TAV_MBN_IID(5);
  virtual HRESULT GetConnection(LPCWSTR connectionID, IMbnConnection** connection) = 0;
  virtual HRESULT GetConnections(SAFEARRAY** connections) = 0;
};

struct TAVAPI IMbnConnectionProfile : IUnknown {
  static constexpr IID tav_iid = TAV_MBN_IID(6);
  virtual HRESULT GetProfileXmlData(BSTR* profileData) = 0;
  // Takes the XML of a whole profile. To change one setting, read GetProfileXmlData, edit that
  // text and pass all of it back.
  virtual HRESULT UpdateProfile(LPCWSTR profileData) = 0;
  // Removes the stored profile and not this object, whose reference still has to be released.
  virtual HRESULT Delete() = 0;
};

struct TAVAPI IMbnConnectionProfileManager : IUnknown {
  static constexpr IID tav_iid = TAV_MBN_IID(7);
  // A SAFEARRAY of IMbnConnectionProfile.
  virtual HRESULT GetConnectionProfiles(IMbnInterface* mbnInterface, SAFEARRAY** profiles) = 0;
  virtual HRESULT GetConnectionProfile(IMbnInterface* mbnInterface, LPCWSTR profileName,
                                       IMbnConnectionProfile** profile) = 0;
  // Returns no object. Find the new profile with GetConnectionProfile under the name that its XML
  // gives.
  virtual HRESULT CreateConnectionProfile(LPCWSTR profileData) = 0;
};

struct TAVAPI IMbnRegistration : IUnknown {
  static constexpr IID tav_iid = TAV_MBN_IID(8);
  virtual HRESULT GetRegisterState(MBN_REGISTER_STATE* state) = 0;
  virtual HRESULT GetRegisterMode(MBN_REGISTER_MODE* mode) = 0;
  virtual HRESULT GetProviderID(BSTR* providerID) = 0;
  virtual HRESULT GetProviderName(BSTR* providerName) = 0;
  virtual HRESULT GetRoamingText(BSTR* roamingText) = 0;
  // A set of MBN_DATA_CLASS bits: 0x27 is GPRS, EDGE, UMTS and LTE. It tells what is on offer,
  // while GetCurrentDataClass below tells what is in use.
  virtual HRESULT GetAvailableDataClasses(ULONG* dataClasses) = 0;
  virtual HRESULT GetCurrentDataClass(ULONG* dataClass) = 0;
  virtual HRESULT GetRegistrationNetworkError(ULONG* networkError) = 0;
  // Separate from the registration error, since a device can be registered with a network and
  // still be refused its packet service.
  virtual HRESULT GetPacketAttachNetworkError(ULONG* networkError) = 0;
  // providerID names the network for MBN_REGISTER_MODE_MANUAL; in automatic mode the device
  // chooses. The result comes as OnSetRegisterModeComplete.
  virtual HRESULT SetRegisterMode(MBN_REGISTER_MODE mode, LPCWSTR providerID, ULONG dataClass,
                                  ULONG* requestID) = 0;
};

struct TAVAPI IMbnSignal : IUnknown {
  static constexpr IID tav_iid = TAV_MBN_IID(9);
  // On the scale of MBN_SIGNAL_CONSTANTS, so check for MBN_RSSI_UNKNOWN (99) before drawing bars
  // or computing dBm.
  virtual HRESULT GetSignalStrength(ULONG* signalStrength) = 0;
  virtual HRESULT GetSignalError(ULONG* signalError) = 0;
};

struct TAVAPI IMbnPin : IUnknown {
  static constexpr IID tav_iid = TAV_MBN_IID(10);
  virtual HRESULT get_PinType(MBN_PIN_TYPE* pinType) = 0;
  virtual HRESULT get_PinFormat(MBN_PIN_FORMAT* pinFormat) = 0;
  // Check the length of a typed PIN against the minimum and maximum before Enter, so that a plain
  // typing slip does not cost a try.
  virtual HRESULT get_PinLengthMin(ULONG* length) = 0;
  virtual HRESULT get_PinLengthMax(ULONG* length) = 0;
  virtual HRESULT get_PinMode(MBN_PIN_MODE* pinMode) = 0;
  // Switches the request for this PIN on, and Disable switches it off. Both need the current PIN,
  // so a wrong one counts as a failed try; neither changes the PIN itself.
  virtual HRESULT Enable(LPCWSTR pin, ULONG* requestID) = 0;
  virtual HRESULT Disable(LPCWSTR pin, ULONG* requestID) = 0;
  virtual HRESULT Enter(LPCWSTR pin, ULONG* requestID) = 0;
  virtual HRESULT Change(LPCWSTR pin, LPCWSTR newPin, ULONG* requestID) = 0;
  // Takes the PUK and sets a new PIN in one step. A SIM allows few wrong PUKs and is lost for good
  // after the last, so do not repeat this call automatically.
  virtual HRESULT Unblock(LPCWSTR puk, LPCWSTR newPin, ULONG* requestID) = 0;
  virtual HRESULT GetPinManager(IMbnPinManager** pinManager) = 0;
};

struct TAVAPI IMbnPinManager : IUnknown {
  static constexpr IID tav_iid = TAV_MBN_IID(11);
  // A SAFEARRAY of IMbnPin.
  virtual HRESULT GetPinList(SAFEARRAY** pinList) = 0;
  // Gives the object for one type, on which Enter, Change and Unblock are then called. GetPinState
  // tells which type the device is waiting for.
  virtual HRESULT GetPin(MBN_PIN_TYPE pinType, IMbnPin** pin) = 0;
  // The answer comes as IMbnPinManagerEvents::OnGetPinStateComplete.
  virtual HRESULT GetPinState(ULONG* requestID) = 0;
};

// The put methods change this object alone. The device gets the values when the object is passed
// to IMbnSms::SetSmsConfiguration, whose result comes as OnSetSmsConfigurationComplete.
struct TAVAPI IMbnSmsConfiguration : IUnknown {
  static constexpr IID tav_iid = TAV_MBN_IID(12);
  virtual HRESULT get_ServiceCenterAddress(BSTR* address) = 0;
  virtual HRESULT put_ServiceCenterAddress(LPCWSTR address) = 0;
  virtual HRESULT get_MaxMessageIndex(ULONG* index) = 0;
  virtual HRESULT get_CdmaShortMsgSize(ULONG* size) = 0;
  virtual HRESULT get_SmsFormat(MBN_SMS_FORMAT* format) = 0;
  virtual HRESULT put_SmsFormat(MBN_SMS_FORMAT format) = 0;
};

struct TAVAPI IMbnSmsReadMsgPdu : IUnknown {
  static constexpr IID tav_iid = TAV_MBN_IID(13);
  virtual HRESULT get_Index(ULONG* index) = 0;
  // An MBN_MSG_STATUS, whose numbers differ from the MBN_SMS_FLAG values of a filter.
  virtual HRESULT get_Status(MBN_MSG_STATUS* status) = 0;
  // The PDU as hexadecimal text, service-centre address first.
  virtual HRESULT get_PduData(BSTR* pduData) = 0;
  virtual HRESULT get_Message(SAFEARRAY** message) = 0;
};

struct TAVAPI IMbnSms : IUnknown {
  static constexpr IID tav_iid = TAV_MBN_IID(14);
  virtual HRESULT GetSmsConfiguration(IMbnSmsConfiguration** configuration) = 0;
  virtual HRESULT SetSmsConfiguration(IMbnSmsConfiguration* configuration, ULONG* requestID) = 0;
  // pdu: hexadecimal text; size: its length in octets without the
  // service-centre address.
  virtual HRESULT SmsSendPdu(LPCWSTR pduData, BYTE size, ULONG* requestID) = 0;
  // Messages arrive through OnSmsReadComplete, perhaps in several calls with the same requestID.
  // Collect them until moreMsgs is VARIANT_FALSE.
  virtual HRESULT SmsRead(MBN_SMS_FILTER* filter, MBN_SMS_FORMAT format, ULONG* requestID) = 0;
  // A filter set to zero means MBN_SMS_FLAG_ALL and so selects the whole store. To delete one
  // message, set flag to MBN_SMS_FLAG_INDEX as well as messageIndex.
  virtual HRESULT SmsDelete(MBN_SMS_FILTER* filter, ULONG* requestID) = 0;
  virtual HRESULT GetSmsStatus(MBN_SMS_STATUS_INFO* status) = 0;
};

// ---- event interfaces -------------------------------------------------------------------
struct TAVAPI IMbnInterfaceManagerEvents : IUnknown {
  // The event interfaces are numbered from 20, apart from the 1 to 14 of the objects above.
  static constexpr IID tav_iid = TAV_MBN_IID(20);
  virtual HRESULT OnInterfaceArrival(IMbnInterface* newInterface) = 0;
  // The modem is gone, so drop the pointers held for it and for its connection. Compare by
  // interface ID to find them.
  virtual HRESULT OnInterfaceRemoval(IMbnInterface* oldInterface) = 0;
};

// Most of these events say that something changed but not to what; the handler reads the new value
// from the interface it is given.
struct TAVAPI IMbnInterfaceEvents : IUnknown {
  static constexpr IID tav_iid = TAV_MBN_IID(21);
  virtual HRESULT OnInterfaceCapabilityAvailable(IMbnInterface* mbnInterface) = 0;
  virtual HRESULT OnSubscriberInformationChange(IMbnInterface* mbnInterface) = 0;
  virtual HRESULT OnReadyStateChange(IMbnInterface* mbnInterface) = 0;
  virtual HRESULT OnEmergencyModeChange(IMbnInterface* mbnInterface) = 0;
  virtual HRESULT OnHomeProviderAvailable(IMbnInterface* mbnInterface) = 0;
  virtual HRESULT OnPreferredProvidersChange(IMbnInterface* mbnInterface) = 0;
  // status is the real outcome of the request. The S_OK that SetPreferredProviders returned
  // earlier meant just that it had started.
  virtual HRESULT OnSetPreferredProvidersComplete(IMbnInterface* mbnInterface, ULONG requestID, HRESULT status) = 0;
  virtual HRESULT OnScanNetworkComplete(IMbnInterface* mbnInterface, ULONG requestID, HRESULT status) = 0;
};

struct TAVAPI IMbnConnectionEvents : IUnknown {
  static constexpr IID tav_iid = TAV_MBN_IID(22);
  // Compare requestID with the one Connect returned before acting, as another program may have
  // asked for the connection. status holds the failure, such as E_MBN_PIN_REQUIRED.
  virtual HRESULT OnConnectComplete(IMbnConnection* connection, ULONG requestID, HRESULT status) = 0;
  virtual HRESULT OnDisconnectComplete(IMbnConnection* connection, ULONG requestID, HRESULT status) = 0;
  // Also covers changes nobody here asked for, such as the network dropping the connection, so a
  // state display should rely on this and not on the two completions above.
  virtual HRESULT OnConnectStateChange(IMbnConnection* connection) = 0;
  virtual HRESULT OnVoiceCallStateChange(IMbnConnection* connection) = 0;
};

struct TAVAPI IMbnConnectionManagerEvents : IUnknown {
  static constexpr IID tav_iid = TAV_MBN_IID(23);
  virtual HRESULT OnConnectionArrival(IMbnConnection* newConnection) = 0;
  virtual HRESULT OnConnectionRemoval(IMbnConnection* oldConnection) = 0;
};

struct TAVAPI IMbnPinEvents : IUnknown {
  static constexpr IID tav_iid = TAV_MBN_IID(24);
  virtual HRESULT OnEnableComplete(IMbnPin* pin, MBN_PIN_INFO* pinInfo, ULONG requestID, HRESULT status) = 0;
  virtual HRESULT OnDisableComplete(IMbnPin* pin, MBN_PIN_INFO* pinInfo, ULONG requestID, HRESULT status) = 0;
  // After a wrong PIN, status is a failure and pinInfo tells what comes next: the tries left, or
  // MBN_PIN_STATE_UNBLOCK when the PUK is needed.
  virtual HRESULT OnEnterComplete(IMbnPin* pin, MBN_PIN_INFO* pinInfo, ULONG requestID, HRESULT status) = 0;
  virtual HRESULT OnChangeComplete(IMbnPin* pin, MBN_PIN_INFO* pinInfo, ULONG requestID, HRESULT status) = 0;
  virtual HRESULT OnUnblockComplete(IMbnPin* pin, MBN_PIN_INFO* pinInfo, ULONG requestID, HRESULT status) = 0;
};

struct TAVAPI IMbnPinManagerEvents : IUnknown {
  static constexpr IID tav_iid = TAV_MBN_IID(25);
  // GetPinList and GetPin may answer E_PENDING until the list has been read from the device;
  // repeat the call on this event.
  virtual HRESULT OnPinListAvailable(IMbnPinManager* pinManager) = 0;
  // pinInfo comes by value here but as a pointer in IMbnPinEvents. A sink must use the same
  // signature, or it does not override this method.
  virtual HRESULT OnGetPinStateComplete(IMbnPinManager* pinManager, MBN_PIN_INFO pinInfo, ULONG requestID,
                                        HRESULT status) = 0;
};

struct TAVAPI IMbnRegistrationEvents : IUnknown {
  static constexpr IID tav_iid = TAV_MBN_IID(26);
  virtual HRESULT OnRegisterModeAvailable(IMbnRegistration* registration) = 0;
  virtual HRESULT OnRegisterStateChange(IMbnRegistration* registration) = 0;
  // Concerns the packet service and not the registration, so read GetCurrentDataClass and
  // GetPacketAttachNetworkError here.
  virtual HRESULT OnPacketServiceStateChange(IMbnRegistration* registration) = 0;
  virtual HRESULT OnSetRegisterModeComplete(IMbnRegistration* registration, ULONG requestID, HRESULT status) = 0;
};

struct TAVAPI IMbnSignalEvents : IUnknown {
  static constexpr IID tav_iid = TAV_MBN_IID(27);
  // Carries no value; the handler reads GetSignalStrength from the signal it is given.
  virtual HRESULT OnSignalStateChange(IMbnSignal* signal) = 0;
};

struct TAVAPI IMbnSmsEvents : IUnknown {
  static constexpr IID tav_iid = TAV_MBN_IID(28);
  virtual HRESULT OnSmsConfigurationChange(IMbnSms* sms) = 0;
  virtual HRESULT OnSetSmsConfigurationComplete(IMbnSms* sms, ULONG requestID, HRESULT status) = 0;
  virtual HRESULT OnSmsSendComplete(IMbnSms* sms, ULONG requestID, HRESULT status) = 0;
  // messages: a SAFEARRAY of IMbnSmsReadMsgPdu, valid during the call.
  virtual HRESULT OnSmsReadComplete(IMbnSms* sms, MBN_SMS_FORMAT format, SAFEARRAY* messages, VARIANT_BOOL moreMsgs,
                                    ULONG requestID, HRESULT status) = 0;
  // A class 0 message is meant to be shown at once and need not be in the store, so take its
  // content here instead of waiting to read it later. There is no requestID because nobody asked
  // for it.
  virtual HRESULT OnSmsNewClass0Message(IMbnSms* sms, MBN_SMS_FORMAT format, SAFEARRAY* messages) = 0;
  virtual HRESULT OnSmsDeleteComplete(IMbnSms* sms, ULONG requestID, HRESULT status) = 0;
  // Call GetSmsStatus to learn the cause: with the new-message bit set, messageIndex names the
  // message to read, and with the store-full bit set, room has to be made.
  virtual HRESULT OnSmsStatusChange(IMbnSms* sms) = 0;
};

}  // extern "C++"

// ---- classes ------------------------------------------------------------------------------
inline constexpr CLSID CLSID_MbnInterfaceManager = TAV_MBN_IID(0x100);
// Class identifiers for CoCreateInstance. They count from 0x100, so this one has 0x2101 in its
// second field and cannot meet an interface number.
inline constexpr CLSID CLSID_MbnConnectionManager = TAV_MBN_IID(0x101);
inline constexpr CLSID CLSID_MbnConnectionProfileManager = TAV_MBN_IID(0x102);

// Defines IMbnInterfacePtr, a pointer that releases its reference when it goes out of scope, and
// the lines below do the same for the other interfaces. Assigning a pointer of another interface
// type runs QueryInterface: an IMbnSignalPtr set from an IMbnInterfacePtr holds the signal
// interface of the same modem, or null when the object does not offer it. Test it before use.
_COM_SMARTPTR_TYPEDEF(IMbnInterface, __uuidof(IMbnInterface));
_COM_SMARTPTR_TYPEDEF(IMbnInterfaceManager, __uuidof(IMbnInterfaceManager));
_COM_SMARTPTR_TYPEDEF(IMbnSubscriberInformation, __uuidof(IMbnSubscriberInformation));
_COM_SMARTPTR_TYPEDEF(IMbnConnection, __uuidof(IMbnConnection));
_COM_SMARTPTR_TYPEDEF(IMbnConnectionManager, __uuidof(IMbnConnectionManager));
_COM_SMARTPTR_TYPEDEF(IMbnConnectionProfile, __uuidof(IMbnConnectionProfile));
_COM_SMARTPTR_TYPEDEF(IMbnConnectionProfileManager, __uuidof(IMbnConnectionProfileManager));
_COM_SMARTPTR_TYPEDEF(IMbnRegistration, __uuidof(IMbnRegistration));
_COM_SMARTPTR_TYPEDEF(IMbnSignal, __uuidof(IMbnSignal));
_COM_SMARTPTR_TYPEDEF(IMbnPin, __uuidof(IMbnPin));
_COM_SMARTPTR_TYPEDEF(IMbnPinManager, __uuidof(IMbnPinManager));
_COM_SMARTPTR_TYPEDEF(IMbnSmsConfiguration, __uuidof(IMbnSmsConfiguration));
_COM_SMARTPTR_TYPEDEF(IMbnSmsReadMsgPdu, __uuidof(IMbnSmsReadMsgPdu));
_COM_SMARTPTR_TYPEDEF(IMbnSms, __uuidof(IMbnSms));
