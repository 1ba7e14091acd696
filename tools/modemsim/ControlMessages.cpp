// Messages from the network and the message stores: texts and PDUs to
// deliver, status reports, stored messages, what the terminal sent.
#include "Control.h"
#include "ControlText.h"
#include "SmsPdu.h"

namespace modemsim {

// Builds a repeatable message from its number. The sender ends in two digits from 10 to 99: 0
// gives 10, 89 gives 99, and 90 starts again at 10. The times are 60 apart. Only the first PDU is
// returned, or an empty string if none could be built.
std::string GeneratedPdu(int i) {
  DeliverOptions o;
  o.when = 1767225600 + i * 60;  // fixed times keep the PDUs stable
  auto pdus = BuildDeliverPdus("+4917100000" + std::to_string(10 + i % 90), "Message number " + std::to_string(i), o);
  return pdus.empty() ? std::string() : pdus[0];
}

void FillSample(Modem& m) {
  // Replaces the group list as a whole. The contacts below overwrite entries 1 to 5 and leave
  // others alone, while the messages are added to what the stores already hold.
  m.sim.groups = {{1, "Family"}, {2, "Work"}};
  const char* names[][3] = {{"+491701111111", "Anna", "Family"},  {"+491702222222", "Bernd", "Work"},
                            {"01703333333", "Carla", ""},         {"+491704444444", "Dieter", "Work"},
                            {"+306912345678", "Ελένη", "Family"}};
  int idx = 1;
  for (auto& n : names) {
    PhoneBookEntry e;
    e.index = idx++;
    e.number = n[0];
    // A leading "+" selects type 145 and anything else 129, so of these contacts only the third
    // gets 129.
    e.type = n[0][0] == '+' ? 145 : 129;
    e.name = n[1];
    e.group = n[2];
    m.sim.phoneBook[e.index] = e;
  }
  DeliverOptions o;
  o.when = 1767225600;
  auto add = [&](MessageStore& s, int stat, const std::string& from, const std::string& text) {
    // A long text may become several PDUs; each is stored on its own with the same status.
    for (auto& p : BuildDeliverPdus(from, text, o)) s.Add({stat, p});
  };
  add(m.sm, 1, "+491701111111", "See you at eight");
  add(m.sm, 1, "+491702222222", "Meeting moved to Tuesday");
  add(m.me, 0, "+491704444444", "Welcome to Tavrino Mobile");
}


std::string Control::CmdSms(Cmd& c) {
  if (c.w.size() < 3) return "ERROR usage: sms NUMBER TEXT";
  DeliverOptions o;
  // "sms" and "sms2" share this handler, and only the command word tells them apart.
  o.classTwo = c.w[0] == "sms2";
  o.serviceCentre = m_.sim.serviceCentre;
  // Each long text its own concatenation reference.
  o.reference = smsReference_ = (smsReference_ + 1) % 256;
  // The text comes from the raw line, not from the split words, because splitting loses quotes and
  // repeated blanks.
  auto pdus = BuildDeliverPdus(c.w[1], Unescape(RawRest(c.line, 2)), o);
  if (pdus.empty()) return "ERROR bad sender number";
  std::string err;
  // Parts are delivered in order, stopping at the first failure; the ones before it remain
  // delivered. On success the reply gives the number of parts.
  for (auto& p : pdus)
    if (!m_.DeliverSms(p, o.classTwo, &err)) return "ERROR " + err;
  return "OK " + std::to_string(pdus.size());
}

std::string Control::CmdSmsPdu(Cmd& c) {
  if (c.w.size() < 2 || !IsHex(c.w[1])) return "ERROR usage: sms-pdu HEX [class2]";
  std::string err;
  // The digits are brought to upper case before delivery. A third word other than "class2" has no
  // effect.
  if (!m_.DeliverSms(Upper(c.w[1]), c.w.size() > 2 && c.w[2] == "class2", &err)) return "ERROR " + err;
  return "OK";
}

std::string Control::CmdReport(Cmd& c) {
  // Without an argument the report is for the reference before the next one: 5 gives 4, and 0
  // wraps to 255.
  int mr = m_.nextMessageRef == 0 ? 255 : m_.nextMessageRef - 1, status = 0;
  if (c.w.size() > 1 && !c.Int(1, mr)) return "ERROR bad reference";
  if (c.w.size() > 2 && !c.Int(2, status)) return "ERROR bad status";
  SubmitInfo info;
  // The recipient is read from the last sent PDU. If nothing was sent, or it cannot be parsed, a
  // fixed number stands in, so a report can be made at any time.
  std::string to = !m_.sentPdus.empty() && ParseSubmit(m_.sentPdus.back(), info) ? info.destination : "+4900";
  m_.DeliverStatusReport(BuildStatusReport(mr, to, status));
  return "OK";
}

std::string Control::CmdStore(Cmd& c) {
  int a = 0;
  // A missing or unknown store name leaves s null and ends in the usage reply, so the code below
  // can rely on it.
  MessageStore* s = c.w.size() > 1 ? m_.Store(c.w[1]) : nullptr;
  if (!s || c.w.size() < 3) return "ERROR usage: store SM|ME add|text|fill|clear|capacity ...";
  const std::string& op = c.w[2];
  if (op == "clear") return s->Clear(), "OK";
  if (op == "count") return "OK " + std::to_string(s->used());
  if (op == "capacity" && c.Int(3, a)) return s->SetCapacity(a), "OK";
  if (op == "fill" && c.Int(3, a)) {
    // Stops when the store is full and keeps what was added until then. The messages get status 1.
    for (int i = 0; i < a; ++i)
      if (!s->Add({1, GeneratedPdu(i)})) return "ERROR store full";
    return "OK";
  }
  if (op == "add" && c.Int(3, a) && c.w.size() > 4 && IsHex(c.w[4])) {
    int index = s->Add({a, Upper(c.w[4])});
    // Index 0 is taken as "no room", so real indexes must start above it.
    return index ? "OK " + std::to_string(index) : "ERROR store full";
  }
  if (op == "text" && c.Int(3, a) && c.w.size() > 5) {
    DeliverOptions o;
    o.serviceCentre = m_.sim.serviceCentre;
    auto pdus = BuildDeliverPdus(c.w[4], Unescape(RawRest(c.line, 5)), o);
    if (pdus.empty()) return "ERROR bad number";
    std::string indexes;
    for (auto& p : pdus) {
      int index = s->Add({a, p});
      if (!index) return "ERROR store full";
      // A text of two parts stored at 3 and 4 is answered with "3,4".
      indexes += (indexes.empty() ? "" : ",") + std::to_string(index);
    }
    return "OK " + indexes;
  }
  // Also reached when an operation is known but its number or PDU is missing or malformed, since
  // those checks are part of the conditions above.
  return "ERROR usage: store SM|ME add|text|fill|clear|capacity ...";
}

std::string Control::CmdSent(Cmd& c) {
  // After clearing, "report" falls back to its fixed recipient.
  if (c.w.size() > 1 && c.w[1] == "clear") return m_.sentPdus.clear(), "OK";
  std::string s;
  for (auto& p : m_.sentPdus) s += (s.empty() ? "" : "\n") + p;
  return "OK " + Escape(s);
}

void Control::AddMessageCommands() {
  table_["sms"] = &Control::CmdSms;
  table_["sms2"] = &Control::CmdSms;
  table_["sms-pdu"] = &Control::CmdSmsPdu;
  table_["report"] = &Control::CmdReport;
  table_["store"] = &Control::CmdStore;
  table_["sent"] = &Control::CmdSent;
}

}  // namespace modemsim
