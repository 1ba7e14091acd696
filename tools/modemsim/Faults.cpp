/*
 * Turns the words of a fault command into a Fault, writes one back as text, and picks the faults
 * that apply to a command line. Parse checks the words and fills the struct, FaultPlan holds such
 * structs in the order they were added, and Take hands out copies while counting down the stored
 * ones. Carrying out a fault is left to the caller of Take.
 */
#include "Faults.h"

#include "AtText.h"

namespace modemsim {

namespace {
const char* KindName(Fault::Kind k) {
  switch (k) {
    case Fault::Kind::Chunk: return "chunk";
    case Fault::Kind::Split: return "split";
    case Fault::Kind::Inject: return "inject";
    case Fault::Kind::Silence: return "silence";
    case Fault::Kind::Error: return "error";
    case Fault::Kind::Vanish: return "vanish";
    case Fault::Kind::Flood: return "flood";
    case Fault::Kind::BarePrompt: return "bare-prompt";
    case Fault::Kind::Ignore: return "ignore";
  }
  return "?";
}
}  // namespace

// fault <kind> [size=N] [gap=MS] [lines=N] [count=N|forever] [on=PREFIX] [text=ESCAPED]
bool Fault::Parse(const std::vector<std::string>& w, Fault& f, std::string* error) {
  // Lets each check below report and return in one step; the error pointer may be null.
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (w.empty()) return fail("fault kind missing");
  static const std::pair<const char*, Kind> kinds[] = {{"chunk", Kind::Chunk},     {"split", Kind::Split},
                                                       {"inject", Kind::Inject},   {"silence", Kind::Silence},
                                                       {"error", Kind::Error},     {"vanish", Kind::Vanish},
                                                       {"flood", Kind::Flood},     {"bare-prompt", Kind::BarePrompt},
                                                       {"ignore", Kind::Ignore}};
  bool known = false;
  for (auto& [n, k] : kinds)
    if (w[0] == n) f.kind = k, known = true;
  if (!known) return fail("unknown fault " + w[0]);
  for (size_t i = 1; i < w.size(); ++i) {
    // Split at the first equals sign only, so a value may contain more of them: "on=AT+CPBR=1"
    // gives the key "on" and the value "AT+CPBR=1".
    auto eq = w[i].find('=');
    if (eq == std::string::npos) return fail("expected key=value: " + w[i]);
    std::string key = w[i].substr(0, eq), value = w[i].substr(eq + 1);
    int n = 0;
    // A number that is malformed or out of range fails its condition and falls through the chain
    // to "bad fault option".
    if (key == "size" && ParseInt(value, n) && n > 0) f.size = static_cast<size_t>(n);
    else if (key == "gap" && ParseInt(value, n) && n >= 0) f.gap = Millis(n);
    else if (key == "lines" && ParseInt(value, n) && n > 0) f.lines = n;
    else if (key == "count" && value == "forever") f.count = -1;
    else if (key == "count" && ParseInt(value, n) && n > 0) f.count = n;
    else if (key == "on") f.match = value;
    else if (key == "text") {
      // The text runs to the end of the line: it may hold blanks.
      std::string rest = value;
      // The words were split at blanks, so they are joined again with one blank each. This makes
      // text the last option: "text=RING count=2" is all text.
      for (size_t k = i + 1; k < w.size(); ++k) rest += " " + w[k];
      f.text = Unescape(rest);
      break;
    } else return fail("bad fault option " + w[i]);
  }
  // Checked after the loop, since the options may come in any order before the text.
  if ((f.kind == Kind::Inject || f.kind == Kind::Flood) && f.text.empty()) return fail(w[0] + " needs text=...");
  return true;
}

// Writes the options in the form Parse reads, with text last because Parse takes everything after
// it as text. Size, gap and lines appear just for the kinds listed here.
std::string Fault::Describe() const {
  std::string s = KindName(kind);
  if (kind == Kind::Chunk) s += " size=" + std::to_string(size);
  if (kind == Kind::Chunk || kind == Kind::Split) s += " gap=" + std::to_string(gap.count());
  if (kind == Kind::Flood) s += " lines=" + std::to_string(lines);
  s += count < 0 ? " count=forever" : " count=" + std::to_string(count);
  if (!match.empty()) s += " on=" + match;
  if (!text.empty()) s += " text=" + Escape(text);
  return s;
}

// Several faults can match one line; they come out in the order they were added. An empty pattern
// matches any line.
std::vector<Fault> FaultPlan::Take(const std::string& line) {
  std::vector<Fault> out;
  for (auto it = faults_.begin(); it != faults_.end();) {
    if (it->match.empty() || StartsWithNoCase(line, it->match)) {
      out.push_back(*it);
      // A count of 2 drops to 1 on the first match and to 0 on the second, which removes the
      // fault. A count of -1 fails the first test and stays for ever. The copy handed out keeps
      // the count from before this step.
      if (it->count > 0 && --it->count == 0) {
        it = faults_.erase(it);
        continue;
      }
    }
    ++it;
  }
  return out;
}

}  // namespace modemsim
