// Small text helpers of the AT server: the character sets of "+CSCS",
// hexadecimal UCS2, escapes for control and scenario lines.
#pragma once

#include <string>
#include <vector>

namespace modemsim {

enum class Charset { Ira, Gsm, Ucs2 };

std::string Upper(std::string s);
std::string Trim(const std::string& s);
bool StartsWith(const std::string& s, const std::string& prefix);
bool StartsWithNoCase(const std::string& s, const std::string& prefix);
std::vector<std::string> SplitWords(const std::string& s);

// UTF-8 text as 4 upper-case hex digits per UTF-16 unit, and back. Decoding
// fails (false) on a length that is not a multiple of 4 or a non-hex digit.
std::string Utf8ToUcs2Hex(const std::string& utf8);
bool Ucs2HexToUtf8(const std::string& hex, std::string& utf8);

// A text parameter or result as the terminal's character set shows it.
std::string EncodeText(Charset cs, const std::string& utf8);
bool DecodeText(Charset cs, const std::string& wire, std::string& utf8);

// "\r", "\n", "\x1A", "\\" and "\"" escapes as used in control and scenario
// lines; unknown escapes stay as they are.
std::string Unescape(const std::string& s);
// Bytes shown with those escapes (control replies stay on one line).
std::string Escape(const std::string& s);

bool ParseInt(const std::string& s, int& value);

}  // namespace modemsim
