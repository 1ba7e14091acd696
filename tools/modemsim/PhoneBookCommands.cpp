// The SIM phone book and its groups: "+CPBS", "+CPBR", "+CPBW", "%IPBGRP",
// "%IPBD". Names, groups, second texts and e-mail addresses travel in the
// terminal's character set.
#include "Modem.h"

#include <tav/path.h>

#include <cstring>

namespace modemsim {

namespace {

using K = AtCommand::Kind;

std::string Q(const std::string& s) { return "\"" + s + "\""; }

int Last(const SimCard& s) { return s.pbFirst + s.pbCapacity - 1; }

std::string EntryLine(const Modem& m, const PhoneBookEntry& e) {
  std::string s = "+CPBR: " + std::to_string(e.index) + "," + Q(e.number) + "," + std::to_string(e.type) + "," +
                  Q(m.Text(e.name));
  if (!m.sim.extendedPhoneBook) return s;
  int secondType = !e.secondNumber.empty() && e.secondNumber[0] == '+' ? 145 : 129;
  return s + ",0," + Q(m.Text(e.group)) + "," + Q(e.secondNumber) + "," + std::to_string(secondType) + "," +
         Q(m.Text(e.secondText)) + "," + Q(m.Text(e.email));
}

void Cpbr(Modem& m, const AtCommand& c, Reply& r) {
  SimCard& s = m.sim;
  if (c.kind == K::Test) {
    if (s.pbCapacity <= 0) return r.Line("+CPBR: (0)");
    std::string line = "+CPBR: (" + std::to_string(s.pbFirst) + "-" + std::to_string(Last(s)) + ")," +
                       std::to_string(s.numberLength) + "," + std::to_string(s.nameLength);
    if (s.extendedPhoneBook)
      line += "," + std::to_string(s.groupLength) + "," + std::to_string(s.secondTextLength) + "," +
              std::to_string(s.emailLength);
    return r.Line(line);
  }
  int a, b;
  if (c.kind != K::Set || !c.ArgInt(0, a)) return r.Cme(cme::IncorrectParameters);
  if (c.args.size() < 2) b = a;
  else if (!c.ArgInt(1, b)) return r.Cme(cme::IncorrectParameters);
  if (a < s.pbFirst || b > Last(s) || b < a) return r.Cme(cme::InvalidIndex);
  for (auto it = s.phoneBook.lower_bound(a); it != s.phoneBook.end() && it->first <= b; ++it)
    r.Line(EntryLine(m, it->second));
}

bool DecodeArg(Modem& m, const AtCommand& c, size_t i, std::string& out) {
  if (i >= c.args.size()) return out.clear(), true;
  return m.FromText(c.Arg(i), out);
}

void Cpbw(Modem& m, const AtCommand& c, Reply& r) {
  SimCard& s = m.sim;
  if (c.kind == K::Test) {
    return r.Line("+CPBW: (" + std::to_string(s.pbFirst) + "-" + std::to_string(Last(s)) + ")," +
                  std::to_string(s.numberLength) + ",(129,145)," + std::to_string(s.nameLength));
  }
  if (c.kind != K::Set || c.args.empty()) return r.Cme(cme::IncorrectParameters);
  int index = 0;
  if (!c.args[0].Omitted() && !c.ArgInt(0, index)) return r.Cme(cme::IncorrectParameters);
  if (c.args.size() == 1) {
    // Only an index: the entry is deleted.
    if (index < s.pbFirst || index > Last(s)) return r.Cme(cme::InvalidIndex);
    s.phoneBook.erase(index);
    return;
  }
  if (c.args[0].Omitted()) {
    index = s.FreePhoneBookIndex();
    if (!index) return r.Cme(cme::MemoryFull);
  }
  if (index < s.pbFirst || index > Last(s)) return r.Cme(cme::InvalidIndex);
  PhoneBookEntry e;
  e.index = index;
  e.number = c.Arg(1);
  if (c.args.size() > 2 && !c.args[2].Omitted() && !c.ArgInt(2, e.type)) return r.Cme(cme::IncorrectParameters);
  if (e.number.size() > static_cast<size_t>(s.numberLength)) return r.Cme(26);
  for (char ch : e.number)
    if (!std::isdigit(static_cast<unsigned char>(ch)) && !std::strchr("+*#pPwW", ch)) return r.Cme(cme::InvalidDialChars);
  if (!DecodeArg(m, c, 3, e.name) || !DecodeArg(m, c, 5, e.group) || !DecodeArg(m, c, 8, e.secondText) ||
      !DecodeArg(m, c, 9, e.email))
    return r.Cme(cme::IncorrectParameters);
  e.secondNumber = c.Arg(6);
  std::u16string name16 = tav::Utf8ToUtf16(e.name.data(), e.name.size());
  if (name16.size() > static_cast<size_t>(s.nameLength)) return r.Cme(cme::TextTooLong);
  s.phoneBook[index] = e;
}

void Ipbgrp(Modem& m, const AtCommand& c, Reply& r) {
  SimCard& s = m.sim;
  if (!s.groupsSupported) {
    if (c.kind == K::Query) return r.Cme(cme::NotSupported, "cannot support group");
    return r.Cme(cme::NotSupported);
  }
  if (c.kind == K::Test)
    return r.Line("%IPBGRP: (1-" + std::to_string(s.groupCapacity) + ")," + std::to_string(s.groupLength));
  if (c.kind == K::Query)
    return r.Line("%IPBGRP: " + std::to_string(s.groups.size()) + "," + std::to_string(s.groupCapacity));
  int k, op;
  if (c.kind != K::Set || !c.ArgInt(0, k) || !c.ArgInt(1, op)) return r.Cme(cme::IncorrectParameters);
  if (k < 1 || k > s.groupCapacity) return r.Cme(cme::InvalidIndex);
  if (op == 2) {
    auto it = s.groups.find(k);
    if (it == s.groups.end()) return r.Line("%IPBGRP: " + std::to_string(k) + ",<EMPTY>");
    return r.Line("%IPBGRP: " + std::to_string(k) + "," + Q(m.Text(it->second)));
  }
  if (op == 1) {
    std::string name;
    if (c.args.size() < 3 || !m.FromText(c.Arg(2), name) || name.empty()) return r.Cme(cme::IncorrectParameters);
    if (tav::Utf8ToUtf16(name.data(), name.size()).size() > static_cast<size_t>(s.groupLength))
      return r.Cme(cme::TextTooLong);
    s.groups[k] = name;
    return;
  }
  if (op == 0) {
    auto it = s.groups.find(k);
    if (it == s.groups.end()) return;
    for (auto& [i, e] : s.phoneBook)
      if (e.group == it->second) e.group.clear();
    s.groups.erase(it);
    return;
  }
  r.Cme(cme::IncorrectParameters);
}

}  // namespace

void AddPhoneBookCommands(CommandTable& t) {
  t.Add("+CPBS", [](Modem& m, const AtCommand& c, Reply& r) {
    if (c.kind == K::Test) return r.Line("+CPBS: (\"SM\")");
    if (c.kind == K::Query)
      return r.Line("+CPBS: \"SM\"," + std::to_string(m.sim.phoneBook.size()) + "," + std::to_string(m.sim.pbCapacity));
    if (c.kind != K::Set || Upper(c.Arg(0)) != "SM") return r.Cme(cme::NotSupported);
  }, Needs::Sim);
  t.Add("+CPBR", Cpbr, Needs::Sim);
  t.Add("+CPBW", Cpbw, Needs::Sim);
  t.Add("%IPBGRP", Ipbgrp, Needs::Sim);
  t.Add("%IPBD", [](Modem& m, const AtCommand& c, Reply& r) {
    if (c.kind != K::Execute) return r.Error();
    m.sim.phoneBook.clear();
  }, Needs::Sim);
}

}  // namespace modemsim
