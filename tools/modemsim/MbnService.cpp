/*
 * Presents the simulated modem as a Mobile Broadband device, driven by text commands and watched
 * through a numbered event log. Command is the entry point: it first calls Diff, which compares
 * the modem with the last snapshot and logs the changes, then passes the words to the method for
 * that operation. Requests reply with a number straight away, and their result follows as an event
 * carrying that number. Clients read events by sequence number and may wait for new ones, which
 * Poll delivers. Methods that change the modem and report it themselves also adjust last_, so that
 * Diff does not report it twice.
 */
#include "MbnService.h"

#include "Control.h"
#include "Modem.h"

#include <sstream>

namespace modemsim {

namespace {

// Completion statuses, as the Mobile Broadband service reports them.
const char* kOk = "0";
const char* kFailure = "80548212";        // the operation failed (wrong code, not allowed)
const char* kSimMissing = "8054820A";
const char* kGone = "8007048F";           // the device is not connected
const char* kNotRegistered = "8054820D";
const char* kBadAccessString = "80548204";
const char* kBadPassword = "80070056";
const char* kBadIndex = "80548222";
const char* kRadioOff = "80548208";

// A lone "-" stands for the empty string. Both letter cases work: "4a6F" gives 4*16+10 = 74 and
// 6*16+15 = 111, the text "Jo". An odd length or a bad digit returns false, and out may then hold
// the bytes decoded so far.
bool FromHex(const std::string& hex, std::string& out) {
  if (hex == "-") {
    out.clear();
    return true;
  }
  if (hex.size() % 2) return false;
  out.clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    int v = 0;
    for (int k = 0; k < 2; ++k) {
      char c = hex[i + k];
      int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (d < 0) return false;
      v = v * 16 + d;
    }
    out.push_back(static_cast<char>(v));
  }
  return true;
}

// The extra technology is tested first because it is the more specific one: "3G" with "HSDPA"
// gives 8, not 4. Names are compared without regard to case, and an unknown one gives 0.
int DataClassOf(const Network& n) {
  std::string t = Upper(n.technology), x = Upper(n.extraTechnology);
  if (x == "HSDPA") return 8;
  if (x == "HSUPA" || x == "HSPA" || x == "HSPA+") return 16;
  if (t == "EDGE") return 2;
  if (t == "3G" || t == "UMTS") return 4;
  if (t == "2G" || t == "GSM" || t == "GPRS") return 1;
  return 0;
}

int RegisterStateOf(int creg) {
  switch (creg) {
    case 0: return 1;  // deregistered
    case 1: return 3;  // home
    case 2: return 2;  // searching
    case 3: return 6;  // denied
    case 5: return 4;  // roaming
    default: return 0;
  }
}

// The device's message list status as the service names it.
int MessageStatusOf(int cmgl) {
  switch (cmgl) {
    case 0: return 0;  // new
    case 1: return 1;  // old
    case 2: return 2;  // draft
    default: return 3; // sent
  }
}

}  // namespace

MbnService::MbnService(Modem& modem, const PortControl& port)
    : m_(modem), port_(port), life_(std::make_shared<bool>(true)) {}

// Polling timers hold a weak pointer to this flag, so one that fires after the service is gone
// does nothing.
MbnService::~MbnService() { *life_ = false; }

int MbnService::ReadyState() const {
  // A value fixed by "mbn ready" wins over the real state of the SIM; a negative one means none is
  // fixed.
  if (fixedReady_ >= 0) return fixedReady_;
  if (m_.SimInitialising()) return 0;
  switch (m_.sim.State()) {
    case SimCard::Lock::Ready: return 1;
    case SimCard::Lock::Absent: return 2;
    case SimCard::Lock::Blocked: return 3;
    case SimCard::Lock::SimPuk: return 7;
    default: return 6;  // locked by the PIN or a personalisation code
  }
}

MbnService::Snapshot MbnService::Take() const {
  Snapshot s;
  s.valid = true;
  // The port callbacks are optional: without plugged the device counts as present, and without
  // path the path is empty.
  s.present = !port_.plugged || port_.plugged();
  s.path = port_.path ? port_.path() : std::string();
  s.ready = ReadyState();
  // Registration counts only with a ready SIM. With a locked card the result is 1, deregistered,
  // whatever the network says.
  s.reg = s.ready == 1 ? RegisterStateOf(m_.net.registration) : 1;
  if (const Operator* op = m_.net.Serving(); op && m_.net.Registered()) {
    s.providerId = op->numeric;
    s.providerName = op->longName;
  }
  s.dataClass = m_.net.Registered() ? DataClassOf(m_.net) : 0;
  s.rssi = m_.net.Rssi();
  // Packet state 1 is active and 2 is activating; any other value is reported as 3.
  s.activation = m_.pdp.state == 1 ? 1 : m_.pdp.state == 2 ? 2 : 3;
  if (MessageStore* st = const_cast<Modem&>(m_).Store(m_.prefStores[0])) s.smsCount = st->used();
  return s;
}

void MbnService::Emit(const std::string& event) {
  // Numbers start at 1 and are not reused, so a client can name the last event it saw. Just the
  // newest 2000 are kept; a client further behind misses the older ones.
  events_.emplace_back(++seq_, event);
  while (events_.size() > 2000) events_.pop_front();
}

// Compares the modem with the last snapshot and logs an event for each difference. Changes made
// and undone between two calls go unnoticed.
void MbnService::Diff() {
  Snapshot now = Take();
  Snapshot was = last_;
  last_ = now;
  // The first call has nothing to compare with and just records the starting point.
  if (!was.valid) return;
  // A new path while the device stays present counts as both gone and back, so clients see a
  // removal followed by an arrival.
  bool gone = was.present && (!now.present || now.path != was.path);
  bool back = now.present && (!was.present || now.path != was.path);
  if (gone) {
    // An open connect request is completed before the removal is logged, so its client is not left
    // waiting. The new generation makes the delayed activation in Connect return without effect.
    if (pendingConnect_) {
      Emit("connect " + std::to_string(pendingConnect_) + " " + kGone);
      pendingConnect_ = 0;
      ++generation_;
    }
    if (was.ready == 1) Emit("conn-removal");
    Emit("removal");
  }
  if (back) {
    Emit("arrival");
    if (now.ready == 1) Emit("conn-arrival");
    // After an arrival the remaining fields are not compared; a client has to read the state of
    // the returned device afresh.
    return;
  }
  if (!now.present) return;
  if (now.ready != was.ready) {
    Emit("ready " + std::to_string(now.ready));
    if (now.ready == 1) Emit("conn-arrival");
    else if (was.ready == 1) Emit("conn-removal");
  }
  if (now.reg != was.reg || now.providerId != was.providerId || now.providerName != was.providerName)
    Emit("register");
  if (now.dataClass != was.dataClass) Emit("packet");
  if (now.rssi != was.rssi) Emit("signal " + std::to_string(now.rssi));
  // Held back while a connect request is open, since the "connect" event reports that outcome.
  if (now.activation != was.activation && !pendingConnect_) Emit("connstate " + std::to_string(now.activation));
  // Only growth is reported; a falling count produces no event.
  if (now.smsCount > was.smsCount) Emit("sms-status");
}

// Writes the state as key=value lines. The closing seq is the number of the last event logged, so
// a client can go on with "mbn events" from there without a gap.
std::string MbnService::State() const {
  const DeviceInfo& d = m_.device;
  const SimCard& sim = m_.sim;
  Snapshot s = Take();
  std::ostringstream o;
  o << "present=" << (s.present ? 1 : 0) << "\n";
  o << "path=" << s.path << "\n";
  o << "manufacturer=" << d.manufacturer << "\nmodel=" << d.model << "\nfirmware=" << d.firmware << "\n";
  o << "deviceId=" << d.imei << "\n";
  o << "ready=" << s.ready << "\n";
  o << PinInfo();
  o << "pinMode=" << (sim.pinEnabled ? 1 : 2) << "\n";
  // The first five digits of the IMSI are taken as the home network code and looked up among the
  // known operators. The name stays empty if none matches.
  std::string home = sim.imsi.substr(0, 5), homeName;
  for (const Operator& op : m_.net.operators)
    if (op.numeric == home) {
      homeName = op.longName;
      break;
    }
  o << "homeId=" << (sim.present ? home : "") << "\nhomeName=" << (sim.present ? homeName : "") << "\n";
  o << "register=" << s.reg << "\nproviderId=" << s.providerId << "\nproviderName=" << s.providerName << "\n";
  o << "dataClass=" << s.dataClass << "\nrssi=" << s.rssi << "\nactivation=" << s.activation << "\n";
  o << "subscriberId=" << (sim.present ? sim.imsi : "") << "\niccid=" << (sim.present ? sim.iccid : "") << "\n";
  o << "number=" << sim.ownNumber << "\n";
  o << "smsc=" << sim.serviceCentre << "\n";
  MessageStore* st = const_cast<Modem&>(m_).Store(m_.prefStores[0]);
  o << "smsStore=" << m_.prefStores[0] << "\nmaxIndex=" << (st ? st->capacity() : 0) << "\n";
  o << "seq=" << seq_;
  return o.str();
}

// The order of the three lines matters: Pin keeps just the values, by position. A card waiting for
// its PIN with 3 tries left gives "1 2 3" in the event.
std::string MbnService::PinInfo() const {
  const SimCard& sim = m_.sim;
  int state = 0, attempts = sim.pinRetries;
  switch (sim.State()) {
    case SimCard::Lock::SimPin: state = 1; break;
    // With the PUK asked for, the tries left are those of the PUK, not the used-up PIN counter.
    case SimCard::Lock::SimPuk: state = 2; attempts = sim.pukRetries; break;
    case SimCard::Lock::Blocked: state = 2; attempts = 0; break;
    default: break;
  }
  return "pinState=" + std::to_string(state) + "\npinType=2\nattempts=" + std::to_string(attempts) + "\n";
}

std::string MbnService::EventsAfter(std::uint64_t seq) const {
  std::string out;
  int n = 0;
  for (const auto& [s, e] : events_) {
    // Strictly later than seq, so passing the last number seen repeats nothing. A reply holds at
    // most 100 events; with 250 waiting, a client asks three times, each time with the last number
    // it got.
    if (s <= seq) continue;
    if (!out.empty()) out += "\n";
    out += std::to_string(s) + " " + e;
    if (++n == 100) break;
  }
  return out;
}

// Answers the waiting event requests that have news or are past their deadline, then sets itself
// up again 20 ms later as long as some remain. An expired wait gets a plain "OK".
void MbnService::Poll(unsigned token) {
  Diff();
  long long now = m_.scheduler().Now().count();
  for (auto it = waiters_.begin(); it != waiters_.end();) {
    std::string ev = EventsAfter(it->after);
    if (!ev.empty() || now >= it->deadline) {
      // Moved out first, because erasing the waiter destroys its function.
      ReplyFn fn = std::move(it->fn);
      it = waiters_.erase(it);
      fn(ev.empty() ? "OK" : "OK " + Escape(ev));
    } else {
      ++it;
    }
  }
  if (!waiters_.empty()) {
    std::weak_ptr<bool> life = life_;
    m_.scheduler().After(Millis(20), [this, life, token] {
      if (auto l = life.lock(); l && *l) Poll(token);
    });
  }
}

// A scripted failure works once. Without one, status is left alone, so callers put their own
// result there first and the script overrides it.
bool MbnService::TakeFailure(const std::string& op, std::string& status) {
  auto it = fail_.find(op);
  if (it == fail_.end()) return false;
  status = it->second;
  fail_.erase(it);
  return true;
}

// A request number, or empty with the refusal set.
std::string MbnService::Request(const std::string& op, std::string& refusal) {
  if (port_.plugged && !port_.plugged()) {
    refusal = kGone;
    return "";
  }
  // A scripted refusal also works once. Unlike a scripted failure it stops the operation before it
  // starts: no request number is given out and no event follows.
  auto it = refuse_.find(op);
  if (it != refuse_.end()) {
    refusal = it->second;
    refuse_.erase(it);
    return "";
  }
  return std::to_string(nextRequest_++);
}

std::string MbnService::Pin(const std::vector<std::string>& w) {
  std::string refusal;
  // Reading the PIN state shares the name "pin" with the PIN operations, so a refusal or failure
  // scripted for "pin" hits whichever comes first.
  std::string req = Request("pin", refusal);
  if (req.empty()) return "ERROR " + refusal;
  if (w[1] == "pin-state") {
    std::string info = PinInfo(), status = kOk;
    TakeFailure("pin", status);
    std::istringstream in(info);
    std::string line, args;
    while (std::getline(in, line)) args += " " + line.substr(line.find('=') + 1);
    Emit("pin-state " + req + " " + status + args);
    return "OK " + req;
  }
  if (w.size() < 4) return "ERROR usage: mbn pin enter|enable|disable|change|unblock HEXCODE [HEXNEW]";
  const std::string& op = w[2];
  std::string code, fresh;
  if (!FromHex(w[3], code) || (w.size() > 4 && !FromHex(w[4], fresh))) return "ERROR bad hex";
  SimCard& sim = m_.sim;
  int cme = 0;
  if (op == "enter") cme = sim.EnterPin(code);
  else if (op == "enable") cme = sim.SetPinLock(true, code);
  else if (op == "disable") cme = sim.SetPinLock(false, code);
  else if (op == "change" && w.size() > 4) cme = sim.ChangePin(code, fresh);
  else if (op == "unblock" && w.size() > 4) cme = sim.EnterPuk(code, fresh);
  else return "ERROR unknown pin operation " + op;
  m_.UpdateRegistration();
  // A refused code blocks at once: the device is blocked before the request
  // completes. A code taken is completed first; the device settles after.
  if (cme != 0) Diff();
  // The lock state is read after the attempt. A scripted failure can replace this status, but what
  // the attempt did to the card stands.
  std::string status = cme == 0 ? kOk : sim.State() == SimCard::Lock::Absent ? kSimMissing : kFailure;
  TakeFailure("pin", status);
  std::istringstream in(PinInfo());
  std::string line, args;
  while (std::getline(in, line)) args += " " + line.substr(line.find('=') + 1);
  Emit("pin " + op + " " + req + " " + status + args);
  return "OK " + req;
}

std::string MbnService::Connect(const std::vector<std::string>& w) {
  std::string refusal;
  if (w[1] == "disconnect") {
    std::string req = Request("disconnect", refusal);
    if (req.empty()) return "ERROR " + refusal;
    // There must be an active context or an open connect request; otherwise the disconnect
    // completes as failed.
    std::string status = m_.pdp.state == 0 && !pendingConnect_ ? kFailure : kOk;
    TakeFailure("disconnect", status);
    if (status == std::string(kOk)) {
      // Disconnecting cancels an open connect: its request is completed as failed before the
      // "disconnect" event, and the new generation disarms its delayed activation.
      if (pendingConnect_) {
        Emit("connect " + std::to_string(pendingConnect_) + " " + kFailure);
        pendingConnect_ = 0;
        ++generation_;
      }
      m_.PacketStateChanged(0, 0);
      // Recorded as already seen, so the next Diff does not add a "connstate" event to the
      // "disconnect" one.
      last_.activation = 3;
    }
    Emit("disconnect " + req + " " + status);
    return "OK " + req;
  }
  if (w.size() < 5) return "ERROR usage: mbn connect HEXAPN HEXUSER HEXPASSWORD";
  std::string apn, user, password;
  // Decoded before Request is called, so a malformed command uses up neither a request number nor
  // a scripted refusal.
  if (!FromHex(w[2], apn) || !FromHex(w[3], user) || !FromHex(w[4], password)) return "ERROR bad hex";
  std::string req = Request("connect", refusal);
  if (req.empty()) return "ERROR " + refusal;
  lastApn_ = apn;
  lastUser_ = user;
  lastPassword_ = password;
  // With a context already active the request succeeds at once and the context keeps its settings;
  // only the values for "last-connect" are replaced.
  if (m_.pdp.state == 1) {
    Emit("connect " + req + " 0");
    return "OK " + req;
  }
  m_.pdp.apn = apn;
  m_.pdp.user = user;
  m_.pdp.password = password;
  m_.pdp.state = 2;
  last_.activation = 2;
  pendingConnect_ = static_cast<unsigned>(std::stoul(req));
  // Ties the delayed step to this request. If this is generation 5 and a disconnect raises it to
  // 6, the callback finds 5 != 6 and returns.
  unsigned gen = ++generation_;
  m_.Later(Millis(m_.pdp.activationMillis), [this, gen] {
    if (gen != generation_ || !pendingConnect_) return;
    std::string status = kOk;
    // The first obstacle decides the status: radio, registration, access string, credentials, then
    // the failure set on the modem. With the radio off, a wrong password is not reported.
    if (m_.cfun != 1) status = kRadioOff;
    else if (!m_.net.Registered()) status = kNotRegistered;
    else if (m_.pdp.apn.empty()) status = kBadAccessString;
    else if (authRequired_ && (m_.pdp.user != authUser_ || m_.pdp.password != authPassword_)) status = kBadPassword;
    else if (m_.pdp.failNextActivation) status = kFailure;
    // Cleared after each attempt, even when an earlier check had already decided the status.
    m_.pdp.failNextActivation = false;
    TakeFailure("connect", status);
    unsigned r = pendingConnect_;
    pendingConnect_ = 0;
    bool ok = status == std::string(kOk);
    m_.PacketStateChanged(ok ? 1 : 0, ok ? 0 : 30);
    last_.activation = ok ? 1 : 3;
    Emit("connect " + std::to_string(r) + " " + status);
  });
  return "OK " + req;
}

std::string MbnService::Sms(const std::vector<std::string>& w) {
  const std::string& op = w[1];
  std::string refusal;
  MessageStore* st = m_.Store(m_.prefStores[0]);
  if (op == "sms-send") {
    if (w.size() < 3) return "ERROR usage: mbn sms-send HEXPDU";
    std::string req = Request(op, refusal);
    if (req.empty()) return "ERROR " + refusal;
    std::string status = kOk;
    // The message is recorded as sent only if no failure was scripted; its hex text is stored as
    // given.
    if (!TakeFailure(op, status)) m_.sentPdus.push_back(w[2]);
    Emit("sms-send " + req + " " + status);
    return "OK " + req;
  }
  int flag = 0, index = 0;
  if (w.size() < 4 || !ParseInt(w[2], flag) || !ParseInt(w[3], index)) return "ERROR usage: mbn " + op + " FLAG INDEX";
  std::string req = Request(op, refusal);
  if (req.empty()) return "ERROR " + refusal;
  // A card that is not ready blocks just the SIM's own store; another preferred store can still be
  // used. The request is accepted and fails through its event.
  if (m_.sim.State() != SimCard::Lock::Ready && st == m_.Store("SM")) {
    Emit(op + " " + req + " " + kSimMissing);
    return "OK " + req;
  }
  // Which stored messages the filter selects: all, by index, new, old, sent, drafts.
  auto selects = [&](int i, const StoredMessage& msg) {
    switch (flag) {
      case 0: return true;
      case 1: return i == index;
      case 2: return msg.status == 0;
      case 3: return msg.status == 1;
      case 4: return msg.status == 3;
      case 5: return msg.status == 2;
      default: return false;
    }
  };
  std::string status = kOk;
  // Only the filter by index can fail for want of a message. The others complete with an empty
  // selection.
  if (flag == 1 && (!st || !st->Find(index))) status = kBadIndex;
  bool failed = TakeFailure(op, status);
  if (op == "sms-read") {
    std::string list;
    if (st && !failed && status == std::string(kOk))
      for (auto& [i, msg] : st->slots())
        if (selects(i, msg)) list += " " + std::to_string(i) + ":" + std::to_string(MessageStatusOf(msg.status)) + ":" + msg.pdu;
    // Marked as read after the list is built, so a new message is listed with status 0 the first
    // time and 1 the next.
    if (st && !failed)
      for (auto& [i, msg] : const_cast<std::map<int, StoredMessage>&>(st->slots()))
        if (selects(i, msg) && msg.status == 0) msg.status = 1;
    Emit("sms-read " + req + " " + status + list);
    return "OK " + req;
  }
  if (op == "sms-delete") {
    if (st && !failed && status == std::string(kOk)) {
      // Indexes are collected first, because removing messages while walking the store would
      // disturb the loop.
      std::vector<int> doomed;
      for (auto& [i, msg] : st->slots())
        if (selects(i, msg)) doomed.push_back(i);
      for (int i : doomed) st->Remove(i);
      // With 5 messages stored and 2 deleted this becomes 3, so one arriving before the next Diff
      // makes 4 and is reported. Compared with the old 5 it would be missed.
      last_.smsCount = st->used();
    }
    Emit("sms-delete " + req + " " + status);
    return "OK " + req;
  }
  return "ERROR unknown sms operation " + op;
}

// Handles the commands that steer the simulation itself. They take effect at once and use no
// request number.
std::string MbnService::Script(const std::vector<std::string>& w) {
  const std::string& op = w[1];
  if ((op == "fail" || op == "refuse") && w.size() >= 4) {
    (op == "fail" ? fail_ : refuse_)[w[2]] = Upper(w[3]);
    return "OK";
  }
  if (op == "ready" && w.size() >= 2 + 1) {
    // "auto" skips the parsing and keeps -1, which ReadyState takes as no fixed value.
    int n = -1;
    if (w[2] != "auto" && (!ParseInt(w[2], n) || n < 0 || n > 7)) return "ERROR usage: mbn ready 0..7|auto";
    fixedReady_ = n;
    return "OK";
  }
  if (op == "device" && w.size() >= 4) {
    DeviceInfo& d = m_.device;
    if (w[2] == "manufacturer") d.manufacturer = w[3];
    else if (w[2] == "model") d.model = w[3];
    else if (w[2] == "firmware") d.firmware = w[3];
    else return "ERROR usage: mbn device manufacturer|model|firmware VALUE";
    return "OK";
  }
  if (op == "auth" && w.size() >= 3) {
    if (w[2] == "off") {
      authRequired_ = false;
      return "OK";
    }
    if (w.size() < 4) return "ERROR usage: mbn auth USER PASSWORD | off";
    authRequired_ = true;
    authUser_ = w[2];
    authPassword_ = w[3];
    return "OK";
  }
  if (op == "stored") {
    std::string list;
    if (MessageStore* st = m_.Store(m_.prefStores[0]))
      for (auto& [i, msg] : st->slots()) list += (list.empty() ? "" : " ") + std::to_string(i);
    return list.empty() ? "OK" : "OK " + list;
  }
  // The three values are joined by line breaks and escaped to fit the reply.
  if (op == "last-connect") return "OK " + Escape(lastApn_ + "\n" + lastUser_ + "\n" + lastPassword_);
  if (op == "class0" && w.size() >= 3) {
    Emit("sms-class0 0:0:" + w[2]);
    return "OK";
  }
  return "ERROR unknown mbn command " + op;
}

// Returns the reply, or sets deferred and returns an empty string; fn then delivers the reply
// later.
std::string MbnService::Command(const std::vector<std::string>& w, bool& deferred, ReplyFn fn) {
  if (w.size() < 2) return "ERROR usage: mbn state|events|pin|pin-state|connect|disconnect|sms-...|fail|refuse|...";
  // Runs before every operation, so that state and events include what has changed in the modem
  // since the last call.
  Diff();
  const std::string& op = w[1];
  if (op == "state") return "OK " + Escape(State());
  if (op == "events") {
    int after = 0, ms = 0;
    if (w.size() < 3 || !ParseInt(w[2], after) || after < 0) return "ERROR usage: mbn events SEQ [MS]";
    if (w.size() > 3 && (!ParseInt(w[3], ms) || ms < 0)) return "ERROR usage: mbn events SEQ [MS]";
    std::string ev = EventsAfter(static_cast<std::uint64_t>(after));
    if (!ev.empty() || ms == 0) return ev.empty() ? "OK" : "OK " + Escape(ev);
    deferred = true;
    unsigned token = ++nextToken_;
    // Read before the new waiter is added: one chain of timers serves all waiters, and a second is
    // started only if none is running.
    bool polling = !waiters_.empty();
    // The deadline is a point in time: at 5000 ms with a wait of 1000 it is 6000. It is checked in
    // 20 ms steps, so the reply can come slightly later.
    waiters_.push_back({static_cast<std::uint64_t>(after), m_.scheduler().Now().count() + ms, std::move(fn), token});
    if (!polling) {
      std::weak_ptr<bool> life = life_;
      m_.scheduler().After(Millis(20), [this, life, token] {
        if (auto l = life.lock(); l && *l) Poll(token);
      });
    }
    return "";
  }
  if (op == "pin" || op == "pin-state") return Pin(w);
  if (op == "connect" || op == "disconnect") return Connect(w);
  if (op == "sms-read" || op == "sms-send" || op == "sms-delete") return Sms(w);
  if (op == "register-mode") {
    std::string refusal;
    std::string req = Request(op, refusal);
    if (req.empty()) return "ERROR " + refusal;
    std::string status = kOk;
    TakeFailure(op, status);
    // Only "2" selects manual mode; any other word, or none, means automatic.
    if (status == std::string(kOk)) m_.net.manualSelection = w.size() > 2 && w[2] == "2";
    Emit("register-mode " + req + " " + status);
    return "OK " + req;
  }
  return Script(w);
}

}  // namespace modemsim
