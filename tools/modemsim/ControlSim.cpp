// The SIM: its state and codes, the phone book and its groups.
#include "Control.h"
#include "ControlText.h"

namespace modemsim {

// Sets one property of the SIM: w[1] names it and w[2] holds the value, as in "sim pin 1234". The
// size check comes first because the branches below read w[2] without testing for it.
std::string Control::CmdSim(Cmd& c) {
  int a = 0;
  int b = 0;
  bool flag = false;
  if (c.w.size() < 3) return "ERROR usage: sim WHAT VALUE";
  SimCard& s = m_.sim;
  const std::string& what = c.w[1];
  if (what == "state") {
    const std::string& st = c.w[2];
    s.present = st != "absent";
    // The word is turned into flags and counters, not stored itself: "puk" is a PIN counter of 0
    // with PUK tries left, "blocked" is both counters at 0. "absent" clears only the presence flag
    // and keeps codes and counters.
    if (st == "ready") s.pinEnabled = true, s.pinVerified = true, s.pinRetries = s.pinMaxRetries, s.pukRetries = s.pukMaxRetries;
    else if (st == "unlocked") s.pinEnabled = false, s.pinRetries = s.pinMaxRetries, s.pukRetries = s.pukMaxRetries;
    else if (st == "pin") s.pinEnabled = true, s.pinVerified = false, s.pinRetries = s.pinMaxRetries;
    else if (st == "puk") s.pinEnabled = true, s.pinVerified = false, s.pinRetries = 0, s.pukRetries = s.pukMaxRetries;
    else if (st == "blocked") s.pinRetries = 0, s.pukRetries = 0;
    else if (st != "absent") return "ERROR state is ready|unlocked|pin|puk|blocked|absent";
    // Registration is updated after a change to presence, locks or counters; the branches that
    // just store a code or number leave it out.
    m_.UpdateRegistration();
    return "OK";
  }
  if (what == "pin") return s.pin = c.w[2], "OK";
  if (what == "puk") return s.puk = c.w[2], "OK";
  if (what == "master") return s.masterCode = c.w[2], "OK";
  if (what == "imsi") return s.imsi = c.w[2], "OK";
  if (what == "init") {
    if (!c.Int(2, a) || a < 0) return "ERROR usage: sim init MS";
    m_.simInitMillis = a;
    return "OK";
  }
  if (what == "smsc") return s.serviceCentre = c.w[2], "OK";
  if (what == "own") {
    s.ownNumber = c.w[2] == "none" ? "" : c.w[2];
    s.ownName = c.w.size() > 3 ? c.w[3] : "";
    return "OK";
  }
  if (what == "retries") {
    // Both numbers are parsed before either is stored, so a bad one leaves the counters as they
    // were.
    if (!c.Int(2, a) || !c.Int(3, b)) return "ERROR usage: sim retries PIN PUK";
    s.pinRetries = a;
    s.pukRetries = b;
    m_.UpdateRegistration();
    return "OK";
  }
  if (what == "perso") {
    // Only locks already in the map can be set. "sim perso pn on 1234" looks up "PN", activates it
    // and stores "1234"; without a CODE the earlier code stays.
    auto it = s.perso.find(Upper(c.w[2]));
    if (it == s.perso.end() || c.w.size() < 4 || !OnOff(c.w[3], flag)) return "ERROR usage: sim perso PS|PN|PU|PP|PC on|off [CODE]";
    it->second.active = flag;
    if (c.w.size() > 4) it->second.code = c.w[4];
    m_.UpdateRegistration();
    return "OK";
  }
  return "ERROR unknown sim setting " + what;
}

std::string Control::CmdPb(Cmd& c) {
  int a = 0;
  bool flag = false;
  SimCard& s = m_.sim;
  if (c.w.size() >= 2 && c.w[1] == "clear") return s.phoneBook.clear(), "OK";
  if (c.w.size() >= 3 && c.w[1] == "fill" && c.Int(2, a)) {
    // Stops at the capacity however many are asked for. With pbFirst 1, "pb fill 3" writes indexes
    // 1 to 3, "Contact 1" to "Contact 3", over entries already there; entries at other indexes
    // stay.
    for (int i = 0; i < a && i < s.pbCapacity; ++i) {
      PhoneBookEntry e;
      e.index = s.pbFirst + i;
      e.number = "+4917" + std::to_string(10000000 + i);
      e.type = 145;
      e.name = "Contact " + std::to_string(i + 1);
      // Every third entry, from the first one on, gets the name of the group with the lowest key.
      if (!s.groups.empty() && i % 3 == 0) e.group = s.groups.begin()->second;
      s.phoneBook[e.index] = e;
    }
    return "OK";
  }
  if (c.w.size() >= 3 && c.w[1] == "capacity" && c.Int(2, a)) return s.pbCapacity = a, "OK";
  if (c.w.size() >= 3 && c.w[1] == "first" && c.Int(2, a) && a >= 0) return s.pbFirst = a, "OK";
  if (c.w.size() >= 3 && c.w[1] == "groups" && OnOff(c.w[2], flag)) return s.groupsSupported = flag, "OK";
  if (c.w.size() >= 3 && c.w[1] == "extended" && OnOff(c.w[2], flag)) return s.extendedPhoneBook = flag, "OK";
  if (c.w.size() >= 5 && c.w[1] == "add" && c.Int(2, a)) {
    PhoneBookEntry e;
    e.index = a;
    e.number = c.w[3];
    // The number type follows the leading plus: "+49170" gives 145, "0170" gives 129.
    e.type = c.w[3][0] == '+' ? 145 : 129;
    e.name = c.w[4];
    e.group = c.w.size() > 5 ? c.w[5] : "";
    e.email = c.w.size() > 6 ? c.w[6] : "";
    s.phoneBook[a] = e;
    return "OK";
  }
  return "ERROR usage: pb add|fill|clear|capacity|first|groups|extended";
}

std::string Control::CmdGroup(Cmd& c) {
  int a = 0;
  if (c.w.size() >= 3 && c.w[1] == "del" && c.Int(2, a)) return m_.sim.groups.erase(a), "OK";
  // The name may hold blanks: "group 2 Close friends" stores "Close friends" under 2, replacing an
  // earlier name.
  if (c.w.size() >= 3 && c.Int(1, a)) return m_.sim.groups[a] = Rest(c.w, 2), "OK";
  return "ERROR usage: group K NAME | group del K";
}

void Control::AddSimCommands() {
  table_["sim"] = &Control::CmdSim;
  table_["pb"] = &Control::CmdPb;
  table_["group"] = &Control::CmdGroup;
}

}  // namespace modemsim
