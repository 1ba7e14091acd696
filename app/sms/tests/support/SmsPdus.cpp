/*
 * Turns a PduSpec into the hex PDU a modem would report, so tests can choose sender, alphabet and
 * header freely, contradictory ones included. BuildDeliver joins the first octet, address, coding,
 * time stamp and user data, with the header octets placed ahead of the text; LongParts cuts a text
 * and runs BuildDeliver on each piece.
 */
#include "SmsPdus.h"

#include <codec/SmsCodec.h>

#include <cstdio>

namespace smstest {

namespace {

std::string Hex2(int v) {
  char b[3];
  snprintf(b, sizeof b, "%02X", v & 0xFF);
  return b;
}

std::string AddressField(const std::string& from) {
  bool alpha = false;
  for (char c : from) alpha |= (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  if (alpha) {
    // Alphanumeric: GSM 7-bit packed, the length in semi-octets.
    std::vector<int> septets;
    for (char c : from) septets.push_back(CSmsCodec::CharToSevenBit2((WCHAR)c));
    std::string packed;
    int bits = 0, acc = 0;
    for (int s : septets) {
      acc |= s << bits;
      bits += 7;
      while (bits >= 8) {
        packed += Hex2(acc & 0xFF);
        acc >>= 8;
        bits -= 8;
      }
    }
    if (bits) packed += Hex2(acc);
    // The length counts used semi-octets, rounded up: the 7 letters of "Tavrino" take 49 bits, and
    // (49 + 3) / 4 gives 13, although 7 octets follow.
    return Hex2((int)(septets.size() * 7 + 3) / 4) + "D0" + packed;
  }
  bool intl = from[0] == '+';
  std::string digits = intl ? from.substr(1) : from;
  std::u16string wide(digits.begin(), digits.end());
  std::string semi;
  CSmsCodec::EncodePDUNumber(wide.c_str(), semi);
  return Hex2((int)digits.size()) + (intl ? "91" : "81") + semi;
}

std::vector<int> Septets(const std::u16string& text) {
  std::vector<int> out;
  for (char16_t c : text) {
    char ext = CSmsCodec::CheckExtensionChar(c);
    // 0xFF means that the character is not an extension character; the cast keeps the comparison
    // right where char is signed. An extension character costs two septets, 0x1B and its code.
    if (ext != (char)0xFF) {
      out.push_back(0x1B);
      out.push_back((unsigned char)ext);
    } else {
      out.push_back(CSmsCodec::CharToSevenBit2(c));
    }
  }
  return out;
}

std::vector<int> HeaderOctets(const PduSpec& s) {
  std::vector<int> h;
  if (!s.rawHeader.empty()) {
    for (size_t i = 0; i + 1 < s.rawHeader.size(); i += 2) h.push_back(std::stoi(s.rawHeader.substr(i, 2), nullptr, 16));
  } else if (s.refBits == 8) {
    // The first octet counts the ones after it. An 8-bit reference keeps only the low byte.
    h = {5, 0, 3, s.ref & 0xFF, s.total, s.seq};
  } else if (s.refBits == 16) {
    h = {6, 8, 4, (s.ref >> 8) & 0xFF, s.ref & 0xFF, s.total, s.seq};
  }
  return h;
}

}  // namespace

std::string BuildDeliver(const PduSpec& s) {
  std::vector<int> header = HeaderOctets(s);
  const int dcs = s.dcs >= 0 ? s.dcs : (s.ucs2 ? 0x08 : 0x00);
  const bool ucs2 = (dcs & 0x0C) == 0x08;
  std::string ud;
  int udl = 0;
  if (ucs2) {
    for (int o : header) ud += Hex2(o);
    for (char16_t c : s.text) ud += Hex2(c >> 8) + Hex2(c);
    udl = (int)ud.size() / 2;
  } else {
    std::vector<bool> bits;
    for (int o : header)
      for (int b = 0; b < 8; ++b) bits.push_back((o >> b) & 1);
    while (bits.size() % 7) bits.push_back(false);
    for (int sep : Septets(s.text))
      for (int b = 0; b < 7; ++b) bits.push_back((sep >> b) & 1);
    // The 7-bit length is in septets, header and fill included: a 6-octet header is 48 bits,
    // filled to 49, so "part" gives 7 + 4 = 11. The UCS2 length above is in octets.
    udl = (int)bits.size() / 7;
    for (size_t i = 0; i < bits.size(); i += 8) {
      int o = 0;
      for (size_t b = 0; b < 8 && i + b < bits.size(); ++b) o |= bits[i + b] << b;
      ud += Hex2(o);
    }
  }
  // With udhi false the header octets stay in the user data but the flag is left out, so a reader
  // must take them for text.
  const int first = 0x04 | (!header.empty() && s.udhi ? 0x40 : 0);
  return "0791947106004034" + Hex2(first) + AddressField(s.from) + "00" + Hex2(dcs) + s.stamp +
         Hex2(udl) + ud;
}

std::string BuildStatusReport(int reference, const std::string& recipient, int status) {
  return "0791947106004034" + Hex2(0x06) + Hex2(reference) + AddressField(recipient) + "62102110000000" +
         "62102110000500" + Hex2(status);
}

std::vector<std::string> LongParts(const std::string& from, const std::u16string& text, int refBits, int ref,
                                   bool ucs2, int partLength) {
  std::vector<std::u16string> pieces;
  for (size_t at = 0; at < text.size(); at += (size_t)partLength) pieces.push_back(text.substr(at, (size_t)partLength));
  std::vector<std::string> out;
  for (size_t i = 0; i < pieces.size(); ++i) {
    PduSpec s;
    s.from = from;
    s.text = pieces[i];
    s.ucs2 = ucs2;
    s.refBits = refBits;
    s.ref = ref;
    s.total = (int)pieces.size();
    // Sequence numbers start at 1, so the last part's equals the total.
    s.seq = (int)i + 1;
    out.push_back(BuildDeliver(s));
  }
  return out;
}

}  // namespace smstest
