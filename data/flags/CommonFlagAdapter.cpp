#include "CommonFlagAdapter.h"

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>

#include "GlobalFunction.h"

namespace {

// Every distinct text a flag has held, kept for the life of the process so
// that a pointer once handed out never dangles. The set stays small: the
// texts are operator names, versions, numbers and codes.
class TextPool {
 public:
  const TCHAR* Intern(const std::u16string& text) {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_texts.insert(text).first->c_str();
  }

 private:
  std::mutex m_lock;
  std::unordered_set<std::u16string> m_texts;
};

TextPool& Pool() {
  static TextPool* pool = new TextPool;  // never destroyed: pointers outlive exit handlers
  return *pool;
}

class TextFlag {
 public:
  const TCHAR* Get() const {
    const TCHAR* p = m_text.load(std::memory_order_acquire);
    return p ? p : u"";
  }
  // Stores the text; true when it differs from the one stored before.
  bool Set(const std::u16string& text) {
    const TCHAR* interned = Pool().Intern(text);
    const TCHAR* old = m_text.exchange(interned, std::memory_order_acq_rel);
    return std::u16string_view(old ? old : u"") != text;
  }

 private:
  std::atomic<const TCHAR*> m_text{nullptr};
};

// The flags, with their start values.
std::atomic<int> g_nMBNMode{-1};
TextFlag g_strCurrentNetworkName;
std::atomic<int> g_nStartProcessingState{0};
std::atomic<int> g_bNeedToInitializeCM{0};
std::atomic<int> g_bModemConnected{0};
std::atomic<int> g_bNetworkDeviceConnected{0};
std::atomic<int> g_bRoaming{0};
std::atomic<int> g_nRSSI{-1};
TextFlag g_strModemNumber;
std::atomic<int> g_bInternetConnected{0};
std::atomic<int> g_bConnectingOrDisconnecting{0};
std::atomic<int> g_bInternetConnecting{0};
TextFlag g_strHWVersion;
TextFlag g_strSWVersion;
TextFlag g_strMccMnc;
TextFlag g_strMccMncFromAir;
TextFlag g_strOldMccMnc;
TextFlag g_strSMSCAddress;
std::atomic<BYTE> g_nPinStatus{0};
std::atomic<BYTE> g_nPinRetries{3};
std::atomic<int> g_bUSIMInserted{1};
std::atomic<int> g_bMessageSending{0};
std::atomic<int> g_bCanConnectAnotherAPN{0};
std::atomic<int> g_bUSIMReadingCompleted{0};
std::atomic<int> g_bBandChanging{0};
std::atomic<int> g_bLockCheckRF{0};
std::atomic<int> g_nUSIMPBMaxCount{0};
std::atomic<int> g_nUSIMMSGMaxCount{0};
std::atomic<int> g_nUSIMPBGroupMaxCount{0};
std::atomic<int> g_nUSIMPBGroupUsedCount{0};
std::atomic<int> g_nUSIMMSGUsedCount{0};
std::atomic<int> g_bInternetAlreadyConnectedOrDisconnected{0};
std::atomic<int> g_bProgramClosing{0};
std::atomic<int> g_eRequest{EN_REQUEST_NONE};
std::atomic<int> g_bSendingLongMessage{0};
std::atomic<int> g_bCancelSendingLongMessage{0};
std::atomic<int> g_nRFMode{1};
std::atomic<int> g_nCloseMode{0};

std::u16string Text(LPCTSTR p) { return p ? std::u16string(p) : std::u16string(); }

// Stores the value and logs one of two texts, only on a change.
void StoreAndLog(std::atomic<int>& flag, int value, LPCTSTR whenOne, LPCTSTR otherwise) {
  if (flag.exchange(value) != value) CGlobalFunction::DebugAndLogPrint(_T("%s"), value == 1 ? whenOne : otherwise);
}

void StoreAndLogCount(std::atomic<int>& flag, int value, LPCTSTR format) {
  if (flag.exchange(value) != value) CGlobalFunction::DebugAndLogPrint(format, value);
}

void StoreAndLogText(TextFlag& flag, LPCTSTR value, LPCTSTR format) {
  if (!value) return;
  // The text of this write, not the flag: another thread may have written since.
  if (flag.Set(Text(value))) CGlobalFunction::DebugAndLogPrint(format, value);
}

}  // namespace

int CommonFlagAdapter::EnableMBNMode() {
  int mode = g_nMBNMode.load();
  if (mode < 0) {
    int fresh = CGlobalFunction::GetOSVersion() == OS_VERSION_WIN7 ? 1 : 0;
    // The first answer wins, also when two threads ask at once.
    g_nMBNMode.compare_exchange_strong(mode, fresh);
    mode = g_nMBNMode.load();
  }
  return mode;
}

LPCTSTR CommonFlagAdapter::GetCurrentNetworkName() { return g_strCurrentNetworkName.Get(); }

void CommonFlagAdapter::SetCurrentNetworkName(LPCTSTR lpszName) {
  if (!lpszName) return;
  std::u16string name;
  for (const TCHAR* p = lpszName; *p; ++p)
    if (*p != u'"' && *p != u'\'') name += *p;
  g_strCurrentNetworkName.Set(name);
  CGlobalFunction::DebugAndLogPrint(_T("[CM][INFO] Network name : %s"), name.empty() ? _T("Empty") : name.c_str());
  // A name of zeros is the modem's placeholder, not an operator.
  if (name.find(u"00000") != std::u16string::npos) g_strCurrentNetworkName.Set(u"");
}

int CommonFlagAdapter::GetStartProcessingState() { return g_nStartProcessingState; }
void CommonFlagAdapter::SetStartProcessingState(int nState) {
  StoreAndLog(g_nStartProcessingState, nState, _T("[CM][STATE] StartProcessing : TRUE"),
              _T("[CM][STATE] StartProcessing : FALSE"));
}

int CommonFlagAdapter::DoesItNeedToInitializeCM() { return g_bNeedToInitializeCM; }
void CommonFlagAdapter::SetDoesItNeedToInitializeCM(int bNeed) { g_bNeedToInitializeCM = bNeed; }

int CommonFlagAdapter::IsTheModemConnectedOrNot() { return g_bModemConnected; }
void CommonFlagAdapter::SetModemIsConnectedOrNot(int bConnected) {
  StoreAndLog(g_bModemConnected, bConnected, _T("[CM][STATE] Modem connected"), _T("[CM][STATE] Modem disconnected"));
}

int CommonFlagAdapter::IsTheNetworkDeviceConnectedOrNot() { return g_bNetworkDeviceConnected; }
void CommonFlagAdapter::SetNetworkDeviceConnectedOrNot(int bConnected) {
  StoreAndLog(g_bNetworkDeviceConnected, bConnected, _T("[CM][STATE] Device connected"),
              _T("[CM][STATE] Device disconnected"));
}

int CommonFlagAdapter::GetCurrentRoamingStatus() { return g_bRoaming; }
void CommonFlagAdapter::SetCurrentRoamingStatus(int bRoaming) {
  StoreAndLog(g_bRoaming, bRoaming, _T("[CM][STATE] Roaming Status : TRUE"), _T("[CM][STATE] Roaming Status : FALSE"));
}

int CommonFlagAdapter::GetRSSIValue() { return g_nRSSI; }
void CommonFlagAdapter::SetRSSIValue(int nRSSI) { g_nRSSI = nRSSI; }

LPCTSTR CommonFlagAdapter::GetCurrentModemNumber() { return g_strModemNumber.Get(); }
void CommonFlagAdapter::SetCurrentModemNumber(LPCTSTR lpszNumber) {
  StoreAndLogText(g_strModemNumber, lpszNumber, _T("[CM][INFO] Modem Number : %s"));
}

int CommonFlagAdapter::IsTheWirelessInternetConnectedOrNot() { return g_bInternetConnected; }
void CommonFlagAdapter::SetWirelessInternetConnectedOrNot(int bConnected) {
  StoreAndLog(g_bInternetConnected, bConnected, _T("[CM][STATE] Internet connected"),
              _T("[CM][STATE] Internet disconnected"));
}

int CommonFlagAdapter::IsTheInternetConnectingOrDisconnectingStatus() { return g_bConnectingOrDisconnecting; }
void CommonFlagAdapter::SetInternetConnectingOrDisconnectingStatus(int bStatus) {
  StoreAndLog(g_bConnectingOrDisconnecting, bStatus,
              _T("[CM][STATE] Internet Connectiong or Disconnectiong status : TRUE"),
              _T("[CM][STATE] Internet Connectiong or Disconnectiong status : FALSE"));
}

int CommonFlagAdapter::IsTheInternetConnecting() { return g_bInternetConnecting; }
void CommonFlagAdapter::SetInternetConnecting(int bConnecting) {
  StoreAndLog(g_bInternetConnecting, bConnecting, _T("[CM][STATE] Internet Connectiong Status: TRUE"),
              _T("[CM][STATE] Internet Connectiong Status : FALSE"));
}

LPCTSTR CommonFlagAdapter::GetCurrentHWVersion() { return g_strHWVersion.Get(); }
void CommonFlagAdapter::SetCurrentHWVersion(LPCTSTR lpszVersion) {
  StoreAndLogText(g_strHWVersion, lpszVersion, _T("[CM][INFO] H/W Version : %s"));
}

LPCTSTR CommonFlagAdapter::GetCurrentSWVersion() { return g_strSWVersion.Get(); }
void CommonFlagAdapter::SetCurrentSWVersion(LPCTSTR lpszVersion) {
  StoreAndLogText(g_strSWVersion, lpszVersion, _T("[CM][INFO] Firmware Version = %s"));
}

LPCTSTR CommonFlagAdapter::GetMccMnc() { return g_strMccMnc.Get(); }
void CommonFlagAdapter::SetMccMnc(LPCTSTR lpszMccMnc) {
  StoreAndLogText(g_strMccMnc, lpszMccMnc, _T("[CM][INFO] MCC & MNC = %s"));
}

LPCTSTR CommonFlagAdapter::GetMccMncFromAir() { return g_strMccMncFromAir.Get(); }
void CommonFlagAdapter::SetMccMncFromAir(LPCTSTR lpszMccMnc) {
  StoreAndLogText(g_strMccMncFromAir, lpszMccMnc, _T("[CM][INFO] MCC & MNC From Air= %s"));
}

LPCTSTR CommonFlagAdapter::GetOldMccMnc() { return g_strOldMccMnc.Get(); }
void CommonFlagAdapter::SetOldMccMnc(LPCTSTR lpszMccMnc) {
  if (lpszMccMnc) g_strOldMccMnc.Set(Text(lpszMccMnc));
}

LPCTSTR CommonFlagAdapter::GetSMSCAddress() { return g_strSMSCAddress.Get(); }
void CommonFlagAdapter::SetSMSCAddress(LPCTSTR lpszAddress) {
  StoreAndLogText(g_strSMSCAddress, lpszAddress, _T("[CM][INFO] SMSC Address : %s"));
}

BYTE CommonFlagAdapter::GetPinStatus() { return g_nPinStatus; }
void CommonFlagAdapter::SetPinStatus(BYTE nStatus) { g_nPinStatus = nStatus; }

BYTE CommonFlagAdapter::GetPinRetries() { return g_nPinRetries; }
void CommonFlagAdapter::SetPinRetries(BYTE nRetries) {
  if (nRetries == 255) nRetries = 3;
  if (g_nPinRetries.exchange(nRetries) != nRetries)
    CGlobalFunction::DebugAndLogPrint(_T("[PIN][INFO] Pin retry count : %d"), (int)nRetries);
}

int CommonFlagAdapter::IsTheUSIMInserted() { return g_bUSIMInserted; }
void CommonFlagAdapter::SetUSIMIsInsertedOrNot(int bInserted) {
  StoreAndLog(g_bUSIMInserted, bInserted, _T("[CM][STATE] Inserted SIM Card."), _T("[CM][STATE] Not inserted SIM Card."));
}

int CommonFlagAdapter::IsMessageToBeSendingNow() { return g_bMessageSending; }
void CommonFlagAdapter::SetMessageIsToBeSendingNow(int bSending) { g_bMessageSending = bSending; }

int CommonFlagAdapter::CanWeConnectAnotherAPN() { return g_bCanConnectAnotherAPN; }
void CommonFlagAdapter::SetCanWeConnectAnotherAPN(int bCan) {
  StoreAndLog(g_bCanConnectAnotherAPN, bCan, _T("[CM][STATE] Can connect to other APN : TRUE"),
              _T("[CM][STATE] Can connect to other APN : FALSE"));
}

int CommonFlagAdapter::HasTheUSIMReadingBeenCompleted() { return g_bUSIMReadingCompleted; }
void CommonFlagAdapter::SetUsimReadingHasBeenCompleted(int bCompleted) {
  StoreAndLog(g_bUSIMReadingCompleted, bCompleted, _T("[CM][STATE] USIM reading completed : TRUE"),
              _T("[CM][STATE] USIM reading completed : FALSE"));
}

int CommonFlagAdapter::IsBandChanging() { return g_bBandChanging; }
void CommonFlagAdapter::SetBandChanging(int bChanging) {
  StoreAndLog(g_bBandChanging, bChanging, _T("[CM][STATE] Network status changing : TRUE"),
              _T("[CM][STATE] Network status changing : FALSE"));
}

int CommonFlagAdapter::GetLockCheckRF() { return g_bLockCheckRF; }
void CommonFlagAdapter::SetLockCheckRF(int bLock) { g_bLockCheckRF = bLock; }

int CommonFlagAdapter::GetUSIMPBMaxCount() { return g_nUSIMPBMaxCount; }
void CommonFlagAdapter::SetUSIMPBMaxCount(int nCount) {
  StoreAndLogCount(g_nUSIMPBMaxCount, nCount, _T("[SIM][INFO] USIM Phonebook Max count : %d"));
}

int CommonFlagAdapter::GetUSIMMSGMaxCount() { return g_nUSIMMSGMaxCount; }
void CommonFlagAdapter::SetUSIMMSGMaxCount(int nCount) {
  StoreAndLogCount(g_nUSIMMSGMaxCount, nCount, _T("[SIM][INFO] USIM SMS Max count : %d"));
}

int CommonFlagAdapter::GetUSIMPBGroupMaxCount() { return g_nUSIMPBGroupMaxCount; }
void CommonFlagAdapter::SetUSIMPBGroupMaxCount(int nCount) {
  StoreAndLogCount(g_nUSIMPBGroupMaxCount, nCount, _T("[PB][INFO] USIM Phonebook Group Max count : %d"));
}

int CommonFlagAdapter::GetUSIMPBGroupUsedCount() { return g_nUSIMPBGroupUsedCount; }
void CommonFlagAdapter::SetUSIMPBGroupUsedCount(int nCount) {
  StoreAndLogCount(g_nUSIMPBGroupUsedCount, nCount, _T("[PB][INFO] USIM Phonebook Group Used count : %d"));
}

int CommonFlagAdapter::GetUSIMMSGUsedCount() { return g_nUSIMMSGUsedCount; }
void CommonFlagAdapter::SetUSIMMSGUsedCount(int nCount) {
  StoreAndLogCount(g_nUSIMMSGUsedCount, nCount, _T("[SIM][INFO] USIM SMS Used count : %d"));
}

int CommonFlagAdapter::InternetHasAlreadyBeenConnectedOrDisconnected() {
  return g_bInternetAlreadyConnectedOrDisconnected;
}
void CommonFlagAdapter::SetInternetHasAlreadyBeenConnectedOrDisconnected(int bDone) {
  g_bInternetAlreadyConnectedOrDisconnected = bDone;
}

int CommonFlagAdapter::IsProgramIsClosingNow() { return g_bProgramClosing; }
void CommonFlagAdapter::SetProgramIsClosingNow(int bClosing) { g_bProgramClosing = bClosing; }

enRequest CommonFlagAdapter::GetEnRequest() { return (enRequest)g_eRequest.load(); }
void CommonFlagAdapter::SetEnRequest(enRequest eRequest) { g_eRequest = (int)eRequest; }

int CommonFlagAdapter::GetIsSendingLongMessage() { return g_bSendingLongMessage; }
void CommonFlagAdapter::SetIsSendingLongMessage(int bSending) { g_bSendingLongMessage = bSending; }

int CommonFlagAdapter::GetIsCancelSendingLongMessage() { return g_bCancelSendingLongMessage; }
void CommonFlagAdapter::SetIsCancelSendingLongMessage(int bCancel) { g_bCancelSendingLongMessage = bCancel; }

int CommonFlagAdapter::GetRFMode() { return g_nRFMode; }
void CommonFlagAdapter::SetRFMode(int nMode) {
  if (g_nRFMode.exchange(nMode) != nMode)
    CGlobalFunction::DebugAndLogPrint(_T("[CM][STATE] RF mode : %s"), nMode == 1 ? _T("On") : _T("Off"));
}

int CommonFlagAdapter::GetCloseMode() { return g_nCloseMode; }
void CommonFlagAdapter::SetCloseMode(int nMode) {
  if (g_nCloseMode.exchange(nMode) != nMode)
    CGlobalFunction::DebugAndLogPrint(_T("[CM][STATE] Close Mode mode : %s"),
                                      nMode == 1 ? _T("Closing") : _T("Not Closing"));
}

int CommonFlagAdapter::ConvertSignalStrengthToRSSILevel(ULONG ulSignal) {
  if (ulSignal >= 4 && ulSignal <= 11) return 1;
  if (ulSignal >= 12 && ulSignal <= 17) return 2;
  if (ulSignal >= 18 && ulSignal <= 23) return 3;
  if (ulSignal >= 24 && ulSignal <= 29) return 4;
  if (ulSignal == 30 || ulSignal == 31) return 5;
  return -1;
}
