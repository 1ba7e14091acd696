// Faults the modem plays on command: each applies to the next commands
// (all, or those whose line starts with a pattern) a number of times.
#pragma once

#include "Scheduler.h"

#include <string>
#include <vector>

namespace modemsim {

struct Fault {
  enum class Kind {
    Chunk,    // the answer in pieces of `size` bytes, `gap` apart
    Split,    // the answer cut before its final result, `gap` apart
    Inject,   // `text` (an unsolicited result) inside the answer
    Silence,  // no answer at all
    Error,    // "ERROR" instead of the answer; the command is not carried out
    Vanish,   // the port disappears halfway through the answer
    Flood,    // `lines` copies of `text` as unsolicited results while the command runs
    BarePrompt,  // the prompt for message text without its blank: CR LF ">"
    Ignore,   // "OK" without carrying the command out (a modem that ignores it)
  };
  Kind kind = Kind::Error;
  int count = 1;       // times it applies; -1 for ever
  std::string match;   // command line prefix ("AT+CPBR"), case-insensitive; empty: any
  size_t size = 1;
  int lines = 1;
  Millis gap{20};
  std::string text;

  static bool Parse(const std::vector<std::string>& words, Fault& out, std::string* error);
  std::string Describe() const;
};

class FaultPlan {
 public:
  void Add(Fault f) { faults_.push_back(std::move(f)); }
  void Clear() { faults_.clear(); }
  // The faults for this command line ("AT..."), used up by one.
  std::vector<Fault> Take(const std::string& line);
  const std::vector<Fault>& pending() const { return faults_; }

 private:
  std::vector<Fault> faults_;
};

}  // namespace modemsim
