// The SIM: its PIN and PUK with their attempts, the SIM lock facility, the
// personalisation (network and operator) locks of the modem, the phone book
// with its groups, the own-number record, IMSI and service centre.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace modemsim {

struct PhoneBookEntry {
  int index = 0;
  std::string number;
  int type = 129;  // 145 international, 129 national
  std::string name;
  std::string group;  // group name, empty for none
  std::string secondNumber;
  std::string secondText;
  std::string email;
};

class SimCard {
 public:
  // What "+CPIN?" reports, in the order a modem asks for codes: the SIM's
  // own PIN or PUK first, then the modem's personalisation locks.
  enum class Lock { Ready, SimPin, SimPuk, Blocked, Absent, PhSim, PhNet, PhNetSub, PhSp, PhCorp };

  // ---- codes -------------------------------------------------------------
  std::string pin = "1234";
  std::string puk = "12345678";
  int pinRetries = 3;
  int pukRetries = 10;
  int pinMaxRetries = 3;
  int pukMaxRetries = 10;
  bool present = true;
  bool pinEnabled = false;  // the "SC" lock: the PIN is asked at power-on
  bool pinVerified = false; // the PIN was given since power-on

  struct Perso {
    std::string code;
    bool active = false;
    int retries = 5;
  };
  // "PS", "PN", "PU", "PP", "PC"
  std::map<std::string, Perso> perso{{"PS", {"00000000"}}, {"PN", {"11111111"}}, {"PU", {"22222222"}},
                                     {"PP", {"33333333"}}, {"PC", {"44444444"}}};
  std::string masterCode = "87654321";  // clears every personalisation lock

  Lock State() const;
  static const char* CpinText(Lock lock);  // "READY", "SIM PIN", ...
  // The "+CME ERROR" a command gets while the SIM is not ready; 0 when ready.
  int BlockingError() const;

  // Each returns 0 or the "+CME ERROR" code.
  int EnterPin(const std::string& code);
  int EnterPuk(const std::string& pukCode, const std::string& newPin);
  int ChangePin(const std::string& oldPin, const std::string& newPin);
  int SetPinLock(bool on, const std::string& code);
  int UnlockPerso(const std::string& facility, const std::string& code);
  int ClearAllPerso(const std::string& master);
  // Power cycle: the PIN must be given again when the lock is on.
  void PowerOn() { pinVerified = false; }

  // ---- phone book --------------------------------------------------------
  int pbFirst = 1;
  int pbCapacity = 250;
  int numberLength = 40;
  int nameLength = 14;
  int groupLength = 16;
  int secondTextLength = 14;
  int emailLength = 40;
  bool extendedPhoneBook = true;  // groups, second number and e-mail in "+CPBR"
  std::map<int, PhoneBookEntry> phoneBook;
  int groupCapacity = 10;
  bool groupsSupported = true;
  std::map<int, std::string> groups;  // group number (1..capacity) -> name

  int FreePhoneBookIndex() const;  // 0 when full

  // ---- files and identities ----------------------------------------------
  std::string imsi = "262011234567890";
  std::string iccid = "89490200001234567890";
  std::string serviceCentre = "+491720000000";
  int serviceCentreType = 145;
  // The MSISDN record (EF 6F40): the alpha identifier bytes and the number.
  int msisdnAlphaLength = 14;
  std::string ownName = "";
  std::string ownNumber = "+491701234567";
  // The record as the SIM stores it (hex text, alpha + 14 bytes).
  std::string MsisdnRecord() const;
  // Takes a record written by "+CRSM" UPDATE RECORD; false when malformed.
  bool SetMsisdnRecord(const std::string& hex);
  // The 15-byte GET RESPONSE of the MSISDN file (record length at byte 14).
  std::string MsisdnFileInfo() const;
};

}  // namespace modemsim
