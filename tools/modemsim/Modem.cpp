/*
 * Runs the AT dialogue: received bytes go to the line parser, each finished line joins a queue,
 * and one line at a time passes through faults, overrides or the command table to an answer. Emit
 * marks the modem busy until that answer has gone through the line, then the next queued line
 * starts. A command that prompts switches the parser to text mode, and the text goes to the
 * handler it left behind. Scheduled work remembers generation_, so PortLost cancels it by raising
 * the number.
 */
#include "Modem.h"

#include <cstdio>

namespace modemsim {

Modem::Modem(Scheduler& scheduler, Sink out)
    : sched_(scheduler),
      out_(scheduler, std::move(out)),
      parser_({[this](const std::string& l) { OnLine(l); }, [this](const std::string& t) { OnText(t); },
               [this] {
                 // ESC ends message text without sending it.
                 textHandler_ = nullptr;
                 Emit(Frame("OK"), {}, Millis(0), false);
               },
               [this] { Emit(Frame("ERROR"), {}, Millis(0), false); },
               [this] {
                 // Repeats the previous line; with none received yet, or after a bare "AT",
                 // lastLine_ is empty and nothing is run or answered.
                 if (!lastLine_.empty()) OnLine(lastLine_);
               }}) {
  AddBasicCommands(table_);
  AddSimCommands(table_);
  AddPhoneBookCommands(table_);
  AddSmsCommands(table_);
  AddNetworkCommands(table_);
  AddPacketCommands(table_);
}

Modem::~Modem() { ++generation_; }

void Modem::Later(Millis delay, std::function<void()> fn) {
  unsigned gen = generation_;
  sched_.After(delay, [this, gen, fn = std::move(fn)] {
    if (gen == generation_) fn();
  });
}

void Modem::SetCommandLatency(const std::string& prefix, Millis ms) {
  // An entry for the same prefix in any case is replaced, since Execute adds up all matching
  // entries and a duplicate would count twice.
  for (auto& [p, l] : commandLatency_)
    if (Upper(p) == Upper(prefix)) {
      l = ms;
      return;
    }
  commandLatency_.push_back({prefix, ms});
}

void Modem::Receive(const char* data, size_t n) {
  // The echo is written before parsing, so it comes ahead of any answer the same bytes cause.
  if (term.echo && n) out_.Write(std::string(data, n));
  parser_.Feed(data, n);
}

void Modem::OnLine(const std::string& afterAt) {
  lastLine_ = afterAt;
  pendingLines_.push_back(afterAt);
  ProcessQueue();
}

void Modem::ProcessQueue() {
  while (!busy_ && !pendingLines_.empty() && !parser_.InTextMode()) {
    std::string l = pendingLines_.front();
    // Taken off the queue before it runs, because the end of its answer calls ProcessQueue again
    // and must not find the same line.
    pendingLines_.pop_front();
    Execute(l);
  }
}

MessageStore* Modem::Store(const std::string& name) {
  std::string n = Upper(name);
  if (n == "SM") return &sm;
  if (n == "ME" || n == "MT") return &me;
  return nullptr;
}

std::string Modem::Frame(const std::string& result) const {
  if (term.quiet) return {};
  if (!term.verbose) {
    // Numeric results: the code and a carriage return.
    if (result == "OK") return "0\r";
    if (result == "ERROR") return "4\r";
    return result + "\r\n";
  }
  return "\r\n" + result + "\r\n";
}

// Information lines bypass Frame, so quiet mode drops only the result. In verbose form "+CSQ: 5"
// with OK becomes "\r\n+CSQ: 5\r\n\r\nOK\r\n".
std::string Modem::Format(const Reply& r) const {
  std::string s;
  if (!r.info().empty()) {
    std::string body;
    for (size_t i = 0; i < r.info().size(); ++i) body += (i ? "\r\n" : "") + r.info()[i];
    s += term.verbose ? "\r\n" + body + "\r\n" : body + "\r\n";
  }
  switch (r.final()) {
    case Reply::Final::Ok: return s + Frame("OK");
    case Reply::Final::Error: return s + Frame("ERROR");
    case Reply::Final::Prompt: return s + "\r\n> ";
    case Reply::Final::None: return s;
    case Reply::Final::Cme:
    case Reply::Final::Cms: {
      const char* family = r.final() == Reply::Final::Cme ? "+CME ERROR: " : "+CMS ERROR: ";
      // Mode 0 hides the code behind a plain ERROR, 1 gives the number, and other values give
      // words, with the reply's own text before the standard one.
      if (term.cmee == 0) return s + Frame("ERROR");
      if (term.cmee == 1) return s + Frame(family + std::to_string(r.code()));
      std::string text = !r.errorText().empty() ? r.errorText()
                                                : (r.final() == Reply::Final::Cme ? CmeText(r.code()) : CmsText(r.code()));
      return s + Frame(family + text);
    }
  }
  return s;
}

void Modem::Execute(const std::string& afterAt) {
  std::string line = "AT" + afterAt;
  history_.push_back(line);
  if (onCommand) onCommand(line);
  std::vector<Fault> faults = faults_.Take(line);
  bool silent = false, error = false, ignore = false;
  for (auto& f : faults) {
    if (f.kind == Fault::Kind::Silence) silent = true;
    if (f.kind == Fault::Kind::Error) error = true;
    if (f.kind == Fault::Kind::Ignore) ignore = true;
    // Unsolicited results that arrive while the command runs, before its answer.
    if (f.kind == Fault::Kind::Flood)
      for (int i = 0; i < f.lines; ++i) out_.Write("\r\n" + f.text + "\r\n");
  }
  // Leaves before Emit, so the modem does not become busy and the next queued line can run; the
  // line is still in the history.
  if (silent) return;
  Millis delay = latency_;
  // Every matching prefix adds its time: with "AT+C" at 100 ms and "AT+COPS" at 2000 ms,
  // "AT+COPS=?" waits 2100 ms on top of the general latency.
  for (auto& [prefix, extra] : commandLatency_)
    if (StartsWithNoCase(line, prefix)) delay += extra;

  // The first match wins, ahead of the error and ignore faults. Its bytes go out unframed, though
  // the other faults still shape them.
  for (auto it = overrides_.begin(); it != overrides_.end(); ++it) {
    bool hit = !it->match.empty() && it->match.back() == '*'
                   ? StartsWithNoCase(line, it->match.substr(0, it->match.size() - 1))
                   : Upper(line) == Upper(it->match);
    if (!hit) continue;
    // Copied first because the entry may be erased next. A count of 2 answers twice and is then
    // removed; -1 is left alone.
    std::string answer = it->answer;
    if (it->count > 0 && --it->count == 0) overrides_.erase(it);
    Emit(answer, faults, delay, false);
    return;
  }
  if (error) {
    Emit(Frame("ERROR"), faults, delay, false);
    return;
  }
  if (ignore) {
    Emit(Frame("OK"), faults, delay, false);
    return;
  }

  Reply reply;
  // While this is set, Raw collects what the handler announces in afterAnswer_, and Emit sends it
  // behind the answer.
  executing_ = true;
  RunCommands(afterAt, reply);
  executing_ = false;
  bool prompt = reply.final() == Reply::Final::Prompt;
  if (prompt) {
    textHandler_ = reply.TakeTextHandler();
    // Text mode also holds back ProcessQueue, so lines already queued wait until the message text
    // has ended.
    parser_.EnterTextMode();
  }
  Emit(Format(reply), faults, delay + reply.delay(), prompt);
}

void Modem::RunCommands(const std::string& afterAt, Reply& reply) {
  std::vector<AtCommand> cmds;
  if (!ParseCommandLine(afterAt, cmds)) {
    reply.Error();
    return;
  }
  for (auto& cmd : cmds) {
    const CommandEntry* e = table_.Find(cmd.name);
    if (!e) {
      reply.Error();
      return;
    }
    if (e->needs != Needs::Nothing) {
      // A SIM still starting up is reported as busy before its lock state is looked at. The error
      // family follows what the command needs: CME for the SIM, CMS otherwise.
      if (SimInitialising()) {
        if (e->needs == Needs::Sim) reply.Cme(cme::SimBusy);
        else reply.Cms(cms::SimBusy);
        return;
      }
      if (int err = sim.BlockingError()) {
        if (e->needs == Needs::Sim) reply.Cme(err);
        else
          reply.Cms(err == cme::SimPin   ? cms::SimPin
                    : err == cme::SimPuk ? cms::SimPuk
                    : err == cme::SimNotInserted ? cms::SimNotInserted
                                                 : cms::NotAllowed);
        return;
      }
    }
    e->handler(*this, cmd, reply);
    // One reply serves the whole line; a failure, a prompt or an answer without a final result
    // ends it, and the commands after it do not run.
    if (reply.Failed() || reply.final() == Reply::Final::Prompt || reply.final() == Reply::Final::None) return;
  }
}

void Modem::OnText(const std::string& text) {
  // Moved out and cleared so that one prompt accepts one text; text without a waiting handler gets
  // ERROR.
  auto handler = std::move(textHandler_);
  textHandler_ = nullptr;
  Reply reply;
  executing_ = true;
  if (handler) handler(*this, text, reply);
  else reply.Error();
  executing_ = false;
  Emit(Format(reply), faults_.Take("\x1A"), latency_ + reply.delay(), false);
}

void Modem::Emit(const std::string& answer, const std::vector<Fault>& faults, Millis delay, bool prompt) {
  busy_ = true;
  std::vector<std::string> after;
  // Takes the held announcements now, so they belong to this answer even when it is sent after a
  // delay.
  after.swap(afterAnswer_);
  unsigned gen = generation_;
  auto send = [this, answer, faults, after, gen] {
    if (gen != generation_) return;
    std::string text = answer;
    size_t chunk = 0;
    // A negative gap means no split was asked for, so a split with a gap of 0 still takes effect.
    Millis chunkGap(0), splitGap(-1);
    bool vanish = false;
    Millis vanishAfter(0);
    for (auto& f : faults) {
      if (f.kind == Fault::Kind::Chunk) chunk = f.size, chunkGap = f.gap;
      if (f.kind == Fault::Kind::Split) splitGap = f.gap;
      if (f.kind == Fault::Kind::Vanish) vanish = true, vanishAfter = f.gap;
      if (f.kind == Fault::Kind::BarePrompt && text.size() >= 4 && text.compare(text.size() - 4, 4, "\r\n> ") == 0)
        text.pop_back();
      if (f.kind == Fault::Kind::Inject) {
        // After the first information line, else before the final result.
        std::string urc = "\r\n" + f.text + "\r\n";
        size_t at = std::string::npos;
        if (text.size() > 2 && text.compare(0, 2, "\r\n") == 0) {
          // In "\r\n+CSQ: 5\r\n\r\nOK\r\n" the line ends at 9 and the insert goes in at 11; a lone
          // "\r\nOK\r\n" has nothing after its first line, so the insert goes in front.
          size_t end = text.find("\r\n", 2);
          if (end != std::string::npos && end + 2 < text.size()) at = end + 2;
        }
        if (at == std::string::npos) at = 0;
        text.insert(at, urc);
      }
    }
    // Where a split or a vanishing port cuts the answer: before the final
    // result line when there is information before it, else in its middle.
    size_t cut = text.size() / 2;
    // The search starts before the closing line end, so it finds the one that opens the final
    // result. A lone "\r\nOK\r\n" only yields position 0 and is cut in its middle, at 3.
    size_t last = text.rfind("\r\n", text.size() >= 3 ? text.size() - 3 : 0);
    if (last != std::string::npos && last > 0) cut = last;
    if (vanish) {
      // The terminal gets a moment to read what came before the port dies.
      out_.Write(text.substr(0, cut), chunk, chunkGap);
      out_.Pause(vanishAfter);
      out_.Then([this] {
        if (onVanish) onVanish();
      });
      // busy_ stays set on this path and the held announcements are dropped; PortLost clears the
      // flag.
      return;
    }
    if (splitGap.count() >= 0 && cut > 0 && cut < text.size()) {
      out_.Write(text.substr(0, cut), chunk, chunkGap);
      out_.Pause(splitGap);
      out_.Write(text.substr(cut), chunk, chunkGap);
    } else {
      out_.Write(text, chunk, chunkGap);
    }
    for (auto& a : after) out_.Write(a);
    out_.Then([this, gen] {
      if (gen != generation_) return;
      busy_ = false;
      ProcessQueue();
    });
  };
  if (delay.count() > 0) sched_.After(delay, send);
  else send();
}

void Modem::Unsolicited(const std::string& line) { Raw("\r\n" + line + "\r\n"); }

void Modem::Raw(const std::string& bytes) {
  if (executing_) afterAnswer_.push_back(bytes);
  else out_.Write(bytes);
}

// Raising generation_ comes with clearing busy_ by hand, since the callback that would have
// cleared it is now stale and the queue would stay blocked.
void Modem::PortLost() {
  ++generation_;
  out_.Reset();
  pendingLines_.clear();
  busy_ = false;
  executing_ = false;
  afterAnswer_.clear();
  textHandler_ = nullptr;
  // The tokens can start over because the generation check already stops the old report chains.
  tgTimer_ = engTimer_ = 0;
  // A fresh parser forgets a half-received line and leaves text mode.
  parser_ = AtLineParser({[this](const std::string& l) { OnLine(l); }, [this](const std::string& t) { OnText(t); },
                          [this] {
                            textHandler_ = nullptr;
                            Emit(Frame("OK"), {}, Millis(0), false);
                          },
                          [this] { Emit(Frame("ERROR"), {}, Millis(0), false); },
                          [this] {
                            if (!lastLine_.empty()) OnLine(lastLine_);
                          }});
}

void Modem::PowerCycle() {
  // A modem plugged in again starts with its defaults; the SIM asks for its
  // PIN again and any connection is gone.
  term = TerminalSettings();
  sim.PowerOn();
  pdp.state = 0;
  pdp.pendingActivation = 0;
  pdp.uplink = pdp.downlink = 0;
  cfun = 1;
  prefStores[0] = prefStores[1] = "SM";
  prefStores[2] = "ME";
  bufferedIndications_.clear();
  // With 3000 ms at time 10000 the SIM is busy until 13000; with 0 it is ready at once.
  simReadyAt_ = sched_.Now() + Millis(simInitMillis);
}

}  // namespace modemsim
