// PDUs as the network delivers them, built for the tests: SMS-DELIVER in
// GSM 7-bit (extension characters escaped) or UCS2, from any sender, with
// an 8- or 16-bit concatenation header or any header given; status reports.
#pragma once

#include <string>
#include <vector>

namespace smstest {

struct PduSpec {
  std::string from = "+4917012345678";
  std::u16string text;
  bool ucs2 = false;
  int dcs = -1;  // -1: 0x00 or 0x08 by ucs2
  int refBits = 0;  // 8 or 16 for a part
  int ref = 0, total = 0, seq = 0;
  std::string rawHeader;  // header octets in hex (length octet first), instead of one built here
  bool udhi = true;       // the header indicator when there is a header
  std::string stamp = "62102110000000";
};
std::string BuildDeliver(const PduSpec& spec);
std::string BuildStatusReport(int reference, const std::string& recipient, int status);
// The parts of a long text as the network cuts them.
std::vector<std::string> LongParts(const std::string& from, const std::u16string& text, int refBits, int ref,
                                   bool ucs2, int partLength);

}  // namespace smstest
