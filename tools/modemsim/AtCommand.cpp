#include "AtCommand.h"

#include "AtText.h"

#include <cctype>

namespace modemsim {

const std::string& AtCommand::Arg(size_t i) const {
  static const std::string empty;
  return i < args.size() ? args[i].text : empty;
}

bool AtCommand::ArgInt(size_t i, int& value) const {
  return i < args.size() && !args[i].quoted && ParseInt(args[i].text, value);
}

namespace {

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-'; }

// Parameters up to the ';' that ends the command (or the end of the line).
bool ParseArgs(const std::string& s, size_t& i, std::vector<AtArg>& args, std::string* error) {
  AtArg cur;
  std::string raw;
  bool inQuote = false, any = false;
  auto flush = [&] {
    if (!cur.quoted) cur.text = Trim(raw);
    args.push_back(cur);
    cur = AtArg();
    raw.clear();
  };
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (inQuote) {
      if (c == '"') inQuote = false;
      else cur.text.push_back(c);
      continue;
    }
    if (c == ';') break;
    any = true;
    if (c == '"') {
      if (cur.quoted || !Trim(raw).empty()) {
        if (error) *error = "quote inside a parameter";
        return false;
      }
      cur.quoted = true;
      inQuote = true;
    } else if (c == ',') {
      flush();
    } else if (cur.quoted) {
      if (c != ' ') {
        if (error) *error = "text after a closing quote";
        return false;
      }
    } else {
      raw.push_back(c);
    }
  }
  if (inQuote) {
    if (error) *error = "unterminated quote";
    return false;
  }
  if (any) flush();
  return true;
}

}  // namespace

bool ParseCommandLine(const std::string& s, std::vector<AtCommand>& out, std::string* error) {
  out.clear();
  size_t i = 0;
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  while (i < s.size()) {
    char c = s[i];
    if (c == ' ' || c == ';') {
      ++i;
      continue;
    }
    AtCommand cmd;
    size_t start = i;
    if (c == '+' || c == '%' || c == '*' || c == '^' || c == '$') {
      ++i;
      size_t n = i;
      while (i < s.size() && IsNameChar(s[i])) ++i;
      if (i == n) return fail("command name missing");
      cmd.name = std::string(1, c) + Upper(s.substr(n, i - n));
      if (s.compare(i, 2, "=?") == 0) {
        cmd.kind = AtCommand::Kind::Test;
        i += 2;
      } else if (i < s.size() && s[i] == '?') {
        cmd.kind = AtCommand::Kind::Query;
        ++i;
      } else if (i < s.size() && s[i] == '=') {
        cmd.kind = AtCommand::Kind::Set;
        ++i;
        if (!ParseArgs(s, i, cmd.args, error)) return false;
      }
      // Anything else before the ';' is not part of a well-formed command.
      while (i < s.size() && s[i] == ' ') ++i;
      if (i < s.size() && s[i] != ';') return fail("unexpected text after " + cmd.name);
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '&') {
      // Basic commands: a letter (or '&' and a letter) and an optional number;
      // S-registers as "Sn=v" or "Sn?".
      std::string name;
      if (c == '&') {
        if (i + 1 >= s.size() || !std::isalpha(static_cast<unsigned char>(s[i + 1]))) return fail("bad & command");
        name = "&" + Upper(std::string(1, s[i + 1]));
        i += 2;
      } else {
        name = Upper(std::string(1, c));
        ++i;
      }
      if (name == "S") {
        size_t n = i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        if (n == i) return fail("S register number missing");
        name += s.substr(n, i - n);
        if (i < s.size() && s[i] == '?') {
          cmd.kind = AtCommand::Kind::Query;
          ++i;
        } else if (i < s.size() && s[i] == '=') {
          cmd.kind = AtCommand::Kind::Set;
          ++i;
          size_t v = i;
          while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
          cmd.args.push_back({s.substr(v, i - v), false});
        }
      } else if (name == "D") {
        // Dialling takes the rest of the line.
        cmd.kind = AtCommand::Kind::Set;
        cmd.args.push_back({s.substr(i), false});
        i = s.size();
      } else {
        size_t n = i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        if (n != i) {
          cmd.kind = AtCommand::Kind::Set;
          cmd.args.push_back({s.substr(n, i - n), false});
        }
      }
      cmd.name = name;
    } else {
      return fail(std::string("unexpected character '") + c + "'");
    }
    cmd.text = s.substr(start, i - start);
    out.push_back(std::move(cmd));
  }
  return true;
}

}  // namespace modemsim
