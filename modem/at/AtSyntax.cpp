/*
 * Cuts received bytes into lines, tells what kind of line each is, and masks codes in text for the
 * log. The line reader keeps its state between calls of Feed, so a line, a CR LF pair or a prompt
 * may be split over chunks; the other functions hold no state. CAtCommandForm::Of takes name and
 * kind from a command, and Owns and WaitsForPrompt decide from those two alone.
 */
#include "AtSyntax.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

bool StartsWithNoCase(const std::string& s, const char* prefix) {
  for (size_t i = 0; prefix[i]; ++i)
    if (i >= s.size() || std::toupper((unsigned char)s[i]) != std::toupper((unsigned char)prefix[i])) return false;
  return true;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && StartsWithNoCase(a, b.c_str());
}

bool IsResultPrefix(char c) { return c == '+' || c == '%' || c == '*' || c == '$' || c == '^'; }

}  // namespace

// ---- lines ----

void CAtLineReader::Feed(const char* pData, size_t nLength, std::vector<Line>& lines) {
  for (size_t i = 0; i < nLength; ++i) {
    char c = pData[i];
    // Stored before anything is decided about the byte, which keeps the raw bytes of the lines
    // complete. "\r\nOK\r\n" in one call gives one line with the text "OK" and all six bytes as
    // raw.
    m_raw.push_back(c);
    // If the chunk ended between CR and LF and the caller passes an empty vector, the LF stays in
    // m_raw and goes with the next line.
    if (c == '\n' && m_bAfterCR) {
      m_bAfterCR = false;
      // The LF of a CR LF pair belongs to the line the CR ended.
      if (!lines.empty() && m_raw.size() == 1) {
        lines.back().raw.push_back(c);
        m_raw.clear();
      }
      continue;
    }
    m_bAfterCR = c == '\r';
    if (c == '\r' || c == '\n') {
      if (m_text.empty()) continue;  // a blank line: its bytes go with the next line
      lines.push_back({std::move(m_text), std::move(m_raw), false, m_bForeign});
      // A moved-from string has an unspecified value, so both are cleared before the next byte.
      m_text.clear();
      m_raw.clear();
      m_bForeign = false;
      continue;
    }
    m_text.push_back(c);
    if (m_text.size() >= kMaxLine) {
      lines.push_back({std::move(m_text), std::move(m_raw), true, m_bForeign});
      m_text.clear();
      m_raw.clear();
      m_bForeign = false;
    }
  }
}

// A prompt has no line end, so Feed does not deliver it as a line; it has to be looked for after
// feeding.
bool CAtLineReader::PromptWaiting() const { return !m_bForeign && (m_text == "> " || m_text == ">"); }

std::string CAtLineReader::TakePrompt() {
  std::string raw = std::move(m_raw);
  m_raw.clear();
  m_text.clear();
  m_bAfterCR = false;
  m_bForeign = false;
  return raw;
}

void CAtLineReader::Reset() {
  m_text.clear();
  m_raw.clear();
  m_bAfterCR = false;
  m_bForeign = false;
}

// ---- results ----

bool AtIsErrorResult(const std::string& line) {
  std::string t = Trim(line);
  // "ERROR" has to match exactly, while the other two match by their beginning and in either case,
  // because a number or text follows.
  return t == "ERROR" || StartsWithNoCase(t, "+CME ERROR") || StartsWithNoCase(t, "+CMS ERROR");
}

bool AtIsFinalResult(const std::string& line) { return Trim(line) == "OK" || AtIsErrorResult(line); }

std::string AtResultName(const std::string& line) {
  std::string t = Trim(line);
  size_t b = 0;
  while (b < t.size() && IsResultPrefix(t[b])) ++b;
  size_t colon = t.find(':', b);
  // A name needs a colon with only letters, digits or underscores before it: "RING: 1" gives
  // "RING", but "Call from: 5" gives nothing because of the blank.
  if (colon == std::string::npos || colon == b) return {};
  for (size_t i = b; i < colon; ++i)
    if (!std::isalnum((unsigned char)t[i]) && t[i] != '_') return {};
  return t.substr(b, colon - b);
}

bool AtIsEcho(const std::string& line) { return StartsWithNoCase(Trim(line), "AT"); }

CAtCommandForm CAtCommandForm::Of(const std::string& command) {
  CAtCommandForm f;
  std::string t = Trim(command);
  if (!StartsWithNoCase(t, "AT")) return f;
  size_t i = 2;
  while (i < t.size() && IsResultPrefix(t[i])) ++i;
  size_t b = i;
  while (i < t.size() && (std::isalnum((unsigned char)t[i]) || t[i] == '_')) ++i;
  f.name = t.substr(b, i - b);
  if (f.name.empty()) return f;
  // "=?" is tested before "=", or a test command would count as Set. Only the first command of a
  // line is looked at: "AT+CREG?;+CSQ" is a Query named CREG.
  if (i >= t.size() || t[i] == ';' || t[i] == '\r') f.kind = Action;
  else if (t[i] == '?') f.kind = Query;
  else if (t.compare(i, 2, "=?") == 0) f.kind = Test;
  else if (t[i] == '=') f.kind = Set;
  else f.kind = Action;
  return f;
}

bool CAtCommandForm::Owns(const std::string& line) const {
  // A bare "AT" has an empty name and would otherwise match every line without a result name.
  if (name.empty() || kind == Set || kind == None) return false;
  return EqualNoCase(AtResultName(line), name);
}

bool CAtCommandForm::WaitsForPrompt() const {
  return kind == Set && (EqualNoCase(name, "CMGS") || EqualNoCase(name, "CMGW"));
}

// ---- secrets ----

namespace {

// Commands that carry a code, and the first of their fields that is one.
struct SecretCommand {
  // Has to be in capitals: FindNoCase folds only the searched text, so a small letter here would
  // not match.
  const char16_t* name;  // with its '='
  int firstSecretField;
};
// Fields count from 0, and everything from the given field to the end of the line is masked, not
// just one field.
const SecretCommand kSecretCommands[] = {
    {u"CPIN=", 0},     // PIN, or PUK and new PIN
    {u"CPWD=", 1},     // facility, old and new PIN
    {u"CLCK=", 2},     // facility, mode, code
    {u"ILOCKERASE=", 0},  // the master key of the network locks
    {u"IPDPCFG=", 3},  // context, auth, type, user name, password: neither is logged
};

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? (char16_t)(c - u'a' + u'A') : c; }

size_t FindNoCase(const std::u16string& s, const char16_t* what, size_t from) {
  size_t n = std::char_traits<char16_t>::length(what);
  for (size_t i = from; i + n <= s.size(); ++i) {
    size_t k = 0;
    while (k < n && Upper(s[i + k]) == what[k]) ++k;
    if (k == n) return i;
  }
  return std::u16string::npos;
}

}  // namespace

CString AtMaskSecrets(const CString& text) {
  std::u16string s(static_cast<LPCTSTR>(text), (size_t)text.GetLength());
  for (const SecretCommand& cmd : kSecretCommands) {
    size_t at = 0;
    // AT+CLCK="SC",0,"1234" becomes AT+CLCK="SC",0,"****": fields 0 and 1 lie before the first
    // secret one.
    while ((at = FindNoCase(s, cmd.name, at)) != std::u16string::npos) {
      size_t i = at + std::char_traits<char16_t>::length(cmd.name);
      int field = 0;
      // Walk the fields to the end of the line; quotes keep commas inside.
      while (i < s.size() && s[i] != u'\r' && s[i] != u'\n') {
        size_t end = i;
        bool quoted = s[i] == u'"';
        if (quoted) {
          end = s.find(u'"', i + 1);
          // Without a closing quote the field reaches to the end of the text, so later lines are
          // masked along with it.
          end = end == std::u16string::npos ? s.size() : end + 1;
        }
        while (end < s.size() && s[end] != u',' && s[end] != u'\r' && s[end] != u'\n') ++end;
        if (field >= cmd.firstSecretField && end > i) {
          std::u16string masked = quoted ? u"\"****\"" : u"****";
          s.replace(i, end - i, masked);
          // The mask may differ in length from the code, so the end is worked out again; the old
          // one would point to the wrong place in s.
          end = i + masked.size();
        }
        ++field;
        i = end;
        if (i < s.size() && s[i] == u',') ++i;
        else break;
      }
      // The search goes on behind the fields just walked, so a repeated command, such as an echo,
      // is masked too.
      at = i;
    }
  }
  return CString(s.c_str());
}
