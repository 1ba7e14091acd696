#include "SimCard.h"

#include "AtText.h"
#include "Reply.h"

#include <codec/SmsCodec.h>

#include <cstdio>
#include <string>

namespace modemsim {

SimCard::Lock SimCard::State() const {
  if (!present) return Lock::Absent;
  if (pukRetries <= 0) return Lock::Blocked;
  if (pinRetries <= 0) return Lock::SimPuk;
  if (pinEnabled && !pinVerified) return Lock::SimPin;
  static const std::pair<const char*, Lock> order[] = {
      {"PS", Lock::PhSim}, {"PN", Lock::PhNet}, {"PU", Lock::PhNetSub}, {"PP", Lock::PhSp}, {"PC", Lock::PhCorp}};
  for (auto& [fac, lock] : order) {
    auto it = perso.find(fac);
    if (it != perso.end() && it->second.active) return lock;
  }
  return Lock::Ready;
}

const char* SimCard::CpinText(Lock lock) {
  switch (lock) {
    case Lock::Ready: return "READY";
    case Lock::SimPin: return "SIM PIN";
    case Lock::SimPuk: return "SIM PUK";
    case Lock::PhSim: return "PH-SIM PIN";
    case Lock::PhNet: return "PH-NET PIN";
    case Lock::PhNetSub: return "PH-NETSUB PIN";
    case Lock::PhSp: return "PH-SP PIN";
    case Lock::PhCorp: return "PH-CORP PIN";
    default: return "";
  }
}

int SimCard::BlockingError() const {
  switch (State()) {
    case Lock::Ready: return 0;
    case Lock::Absent: return cme::SimNotInserted;
    case Lock::Blocked: return cme::SimFailure;
    case Lock::SimPin: return cme::SimPin;
    case Lock::SimPuk: return cme::SimPuk;
    case Lock::PhSim: return cme::PhSimPin;
    case Lock::PhNet: return cme::NetPin;
    case Lock::PhNetSub: return cme::NetSubPin;
    case Lock::PhSp: return cme::SpPin;
    case Lock::PhCorp: return cme::CorpPin;
  }
  return 0;
}

namespace {
bool ValidPin(const std::string& p) {
  if (p.size() < 4 || p.size() > 8) return false;
  for (char c : p)
    if (c < '0' || c > '9') return false;
  return true;
}
}  // namespace

int SimCard::EnterPin(const std::string& code) {
  Lock s = State();
  if (s == Lock::Absent) return cme::SimNotInserted;
  if (s == Lock::Blocked) return cme::SimFailure;
  if (s == Lock::SimPuk) return cme::SimPuk;
  if (s != Lock::SimPin) return cme::NotAllowed;
  if (code != pin) {
    --pinRetries;
    return pinRetries <= 0 ? cme::SimPuk : cme::IncorrectPassword;
  }
  pinRetries = pinMaxRetries;
  pinVerified = true;
  return 0;
}

int SimCard::EnterPuk(const std::string& pukCode, const std::string& newPin) {
  Lock s = State();
  if (s == Lock::Absent) return cme::SimNotInserted;
  if (s == Lock::Blocked) return cme::SimFailure;
  if (s != Lock::SimPuk) return cme::NotAllowed;
  if (!ValidPin(newPin)) return cme::IncorrectParameters;
  if (pukCode != puk) {
    --pukRetries;
    return pukRetries <= 0 ? cme::SimFailure : cme::IncorrectPassword;
  }
  pukRetries = pukMaxRetries;
  pinRetries = pinMaxRetries;
  pin = newPin;
  // Unblocking turns the PIN lock back on and counts as having given it.
  pinEnabled = true;
  pinVerified = true;
  return 0;
}

int SimCard::ChangePin(const std::string& oldPin, const std::string& newPin) {
  if (int e = BlockingError()) return e;
  if (!pinEnabled) return cme::NotAllowed;
  if (!ValidPin(newPin)) return cme::IncorrectParameters;
  if (oldPin != pin) {
    --pinRetries;
    return pinRetries <= 0 ? cme::SimPuk : cme::IncorrectPassword;
  }
  pinRetries = pinMaxRetries;
  pin = newPin;
  return 0;
}

int SimCard::SetPinLock(bool on, const std::string& code) {
  if (int e = BlockingError()) return e;
  if (code != pin) {
    --pinRetries;
    return pinRetries <= 0 ? cme::SimPuk : cme::IncorrectPassword;
  }
  pinRetries = pinMaxRetries;
  pinEnabled = on;
  pinVerified = true;
  return 0;
}

int SimCard::UnlockPerso(const std::string& facility, const std::string& code) {
  auto it = perso.find(facility);
  if (it == perso.end()) return cme::NotSupported;
  if (!present) return cme::SimNotInserted;
  Perso& p = it->second;
  if (!p.active) return cme::NotAllowed;
  if (p.retries <= 0) return cme::NetPuk;
  if (code != p.code) {
    --p.retries;
    return cme::IncorrectPassword;
  }
  p.active = false;
  return 0;
}

int SimCard::ClearAllPerso(const std::string& master) {
  if (master != masterCode) return cme::IncorrectPassword;
  for (auto& [f, p] : perso) {
    p.active = false;
    p.retries = 5;
  }
  return 0;
}

int SimCard::FreePhoneBookIndex() const {
  for (int i = pbFirst; i < pbFirst + pbCapacity; ++i)
    if (!phoneBook.count(i)) return i;
  return 0;
}

namespace {
std::string Hex2(int v) {
  char b[3];
  std::snprintf(b, sizeof b, "%02X", v & 0xFF);
  return b;
}
}  // namespace

std::string SimCard::MsisdnRecord() const {
  // Alpha identifier: the name's bytes, padded with FF.
  std::string rec;
  for (int i = 0; i < msisdnAlphaLength; ++i)
    rec += i < static_cast<int>(ownName.size()) ? Hex2(static_cast<unsigned char>(ownName[i])) : "FF";
  std::string digits = ownNumber;
  bool intl = !digits.empty() && digits[0] == '+';
  if (intl) digits.erase(0, 1);
  if (digits.empty()) return rec + std::string(28, 'F');
  std::u16string wide(digits.begin(), digits.end());
  std::string swapped;
  if (CSmsCodec::EncodePDUNumber(wide.c_str(), swapped) < 0) return rec + std::string(28, 'F');
  const int octets = static_cast<int>(swapped.size() / 2);
  while (swapped.size() < 20) swapped += 'F';
  rec += Hex2(octets + 1) + (intl ? "91" : "81") + swapped.substr(0, 20) + "FFFF";
  return rec;
}

bool SimCard::SetMsisdnRecord(const std::string& hex) {
  if (static_cast<int>(hex.size()) != 2 * (msisdnAlphaLength + 14)) return false;
  for (char c : hex)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  std::string alpha;
  for (int i = 0; i < msisdnAlphaLength; ++i) {
    int v = std::stoi(hex.substr(2 * i, 2), nullptr, 16);
    if (v == 0xFF) break;
    alpha.push_back(static_cast<char>(v));
  }
  std::string tail = Upper(hex.substr(2 * msisdnAlphaLength));
  int len = std::stoi(tail.substr(0, 2), nullptr, 16);
  if (len == 0xFF || len == 0) {
    ownName = alpha;
    ownNumber.clear();
    return true;
  }
  if (len < 1 || len > 11) return false;
  std::string ton = tail.substr(2, 2);
  std::string bcd = tail.substr(4, 2 * (len - 1));
  // Digits, '*' and '#' (the semi-octets A and B) and the filler F.
  for (char c : bcd)
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != 'A' && c != 'B' && c != 'F') return false;
  std::u16string decoded = CSmsCodec::DecodePDUNumber(bcd);
  std::string number(decoded.begin(), decoded.end());
  ownName = alpha;
  ownNumber = (ton == "91" ? "+" : "") + number;
  return true;
}

std::string SimCard::MsisdnFileInfo() const {
  int recLen = msisdnAlphaLength + 14;
  int records = 2;
  // RFU, file size, file id, type EF, RFU, access, status, length of the
  // rest, structure linear fixed, record length.
  return "0000" + Hex2((recLen * records) >> 8) + Hex2(recLen * records) + "6F40" + "04" + "00" + "11F044" + "01" +
         "02" + "01" + Hex2(recLen);
}

}  // namespace modemsim
