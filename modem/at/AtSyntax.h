// The syntax of the AT byte stream: lines, the message-text prompt, final
// result codes, which answer lines belong to a command, and the codes that a
// log line must not show. Plain functions and a small line assembler, so that
// the engine stays thin and these rules are tested by tables.
#pragma once

#include <afx.h>

#include <string>
#include <vector>

// Lines out of the received bytes, whatever the chunking. A line ends at CR,
// LF or CR LF; empty lines are skipped. Each line carries the raw bytes it
// consumed (the blank line ends before it, its text and its end), so the
// bytes of all lines together are the bytes received.
class CAtLineReader {
 public:
  // A line longer than this without an end is cut here (garbage on the line).
  static constexpr size_t kMaxLine = 8192;

  struct Line {
    std::string text;  // without the line end
    std::string raw;
    bool cut = false;      // ended by kMaxLine, not by a line end
    bool foreign = false;  // begun before the command now waiting went out
  };

  void Feed(const char* pData, size_t nLength, std::vector<Line>& lines);
  // The line begun so far belongs to no command written after this call;
  // blank line ends waiting for a line are dropped.
  void MarkPendingForeign() {
    m_bForeign = !m_text.empty();
    if (!m_bForeign) m_raw.clear();
  }
  // True when the bytes since the last line are the prompt for message text:
  // ">" at the start of a line, with or without the blank after it.
  bool PromptWaiting() const;
  // Takes the prompt's bytes.
  std::string TakePrompt();
  void Reset();

 private:
  std::string m_text;     // the line begun
  std::string m_raw;      // bytes since the last line
  bool m_bAfterCR = false;  // an LF right after a CR ends no new line
  bool m_bForeign = false;  // the line begun is older than the command waiting
};

// "OK", "ERROR", "+CME ERROR: ..." or "+CMS ERROR: ..." as a whole line.
bool AtIsFinalResult(const std::string& line);
bool AtIsErrorResult(const std::string& line);
// The name of a result line, "+CREG: 1" -> "CREG", "%IPDPACT: 1,1,0" ->
// "IPDPACT"; empty for a line that is no result.
std::string AtResultName(const std::string& line);

// What a command line asks, for telling its answer lines from unsolicited
// results of the same name.
struct CAtCommandForm {
  enum Kind { None, Action, Query, Test, Set };
  std::string name;  // "AT%IPDPACT?" -> "IPDPACT"
  Kind kind = None;

  static CAtCommandForm Of(const std::string& command);
  // The command's own answer line: its name, and the command does not set
  // anything (a set command's results of the same name are reports that it
  // turned on, like "%IPDPACT: 1,1,0" after "AT%IPDPACT=1,1").
  bool Owns(const std::string& line) const;
  // The command ends on the prompt for message text ("AT+CMGS=<n>",
  // "AT+CMGW=<n>"); only such a command is ended by it.
  bool WaitsForPrompt() const;
};

// True for a line that is a command echoed by the modem.
bool AtIsEcho(const std::string& line);

// The text with every PIN, PUK, unlock code and password of the commands
// that carry them replaced by asterisks, wherever the command appears (in a
// command or in an echo inside an answer).
CString AtMaskSecrets(const CString& text);
