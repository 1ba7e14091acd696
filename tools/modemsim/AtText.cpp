#include "AtText.h"

#include <tav/path.h>

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace modemsim {

std::string Upper(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

bool StartsWith(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }

bool StartsWithNoCase(const std::string& s, const std::string& p) {
  return s.size() >= p.size() && Upper(s.substr(0, p.size())) == Upper(p);
}

std::vector<std::string> SplitWords(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

std::string Utf8ToUcs2Hex(const std::string& utf8) {
  std::u16string u = tav::Utf8ToUtf16(utf8.data(), utf8.size());
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (char16_t c : u)
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(hex[(c >> shift) & 0xF]);
  return out;
}

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
}  // namespace

bool Ucs2HexToUtf8(const std::string& hex, std::string& utf8) {
  if (hex.size() % 4) return false;
  std::u16string u;
  for (size_t i = 0; i < hex.size(); i += 4) {
    int v = 0;
    for (size_t k = 0; k < 4; ++k) {
      int d = HexDigit(hex[i + k]);
      if (d < 0) return false;
      v = v * 16 + d;
    }
    u.push_back(static_cast<char16_t>(v));
  }
  utf8 = tav::Utf16ToUtf8(u.data(), u.size());
  return true;
}

std::string EncodeText(Charset cs, const std::string& utf8) {
  return cs == Charset::Ucs2 ? Utf8ToUcs2Hex(utf8) : utf8;
}

bool DecodeText(Charset cs, const std::string& wire, std::string& utf8) {
  if (cs == Charset::Ucs2) return Ucs2HexToUtf8(wire, utf8);
  utf8 = wire;
  return true;
}

std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out.push_back(s[i]);
      continue;
    }
    char n = s[++i];
    if (n == 'r') out.push_back('\r');
    else if (n == 'n') out.push_back('\n');
    else if (n == '\\') out.push_back('\\');
    else if (n == '"') out.push_back('"');
    else if (n == 'x' && i + 2 < s.size() + 0 && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2])));
      i += 2;
    } else {
      out.push_back('\\');
      out.push_back(n);
    }
  }
  return out;
}

std::string Escape(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c == '\\') out += "\\\\";
    else if (c < 0x20 || c == 0x7F) {
      out += "\\x";
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    } else out.push_back(static_cast<char>(c));
  }
  return out;
}

bool ParseInt(const std::string& s, int& value) {
  std::string t = Trim(s);
  if (t.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(t.c_str(), &end, 10);
  if (*end || v < -2147483647L || v > 2147483647L) return false;
  value = static_cast<int>(v);
  return true;
}

}  // namespace modemsim
