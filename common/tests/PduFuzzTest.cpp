// Random and malformed input for every decoder of the PDU codec. Run under
// the sanitizer build, an over-read or overflow aborts the test; the checks
// here hold the results to their documented bounds.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "GlobalFunction.h"

namespace {

using G = CSmsCodec;

constexpr int kRounds = 20000;

class Fuzz {
 public:
  explicit Fuzz(unsigned seed) : rng_(seed) {}

  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  // Mostly hex digits of both cases, now and then anything else.
  std::string Hex(int maxLength) {
    static const char hex[] = "0123456789abcdefABCDEF";
    static const char junk[] = "GgXz +-\r\n\"\x80\xff";
    std::string s(Below(maxLength + 1), '0');
    const bool dirty = Below(4) == 0;
    for (char& c : s) c = (dirty && Below(16) == 0) ? junk[Below(sizeof(junk) - 1)] : hex[Below(22)];
    if (s.size() >= 2 && Below(3) == 0) {
      // A plausible length octet, so that decoding gets past it.
      static const char digits[] = "0123456789ABCDEF";
      s[0] = digits[Below(16)];
      s[1] = digits[Below(16)];
    }
    if (s.size() >= 16 && Below(8) == 0) s.replace(2, 14, "06020482A682A7");
    return s;
  }

  std::u16string Text(int maxLength) {
    std::u16string s(Below(maxLength + 1), u'a');
    for (char16_t& c : s) {
      switch (Below(4)) {
        case 0: c = G::SevenBitToChar(0, Below(0x80)); break;
        case 1: c = u"^{}\\[~]|\u20AC"[Below(9)]; break;
        case 2: c = (char16_t)(0x20 + Below(0x5F)); break;
        default: c = (char16_t)(1 + Below(0xFFFE)); break;
      }
    }
    return s;
  }

 private:
  std::mt19937 rng_;
};

bool IsPrefix(const std::u16string& prefix, const std::u16string& of) {
  return prefix.size() <= of.size() && of.compare(0, prefix.size(), prefix) == 0;
}

TEST(PduFuzz, UserDataDecodersStayWithinTheirInput) {
  Fuzz fuzz(1);
  for (int round = 0; round < kRounds; ++round) {
    const std::string hex = fuzz.Hex(400);
    const int header = fuzz.Below(2);
    const size_t octets = hex.size() / 2;

    std::u16string seven;
    int read = G::Decode7bit(hex, seven, header);
    ASSERT_LE(seven.size(), octets * 8 / 7 + (header ? 7 : 1)) << hex;
    ASSERT_GE(read, 0);
    ASSERT_LE((size_t)read, octets) << hex;

    std::u16string ucs2;
    int bytes = G::DecodeUCS2(hex, ucs2, header);
    ASSERT_LE(ucs2.size(), octets / 2) << hex;
    ASSERT_EQ((size_t)bytes, 2 * ucs2.size()) << hex;

    std::u16string data;
    int read8 = G::Decode8bit(hex, data, header);
    ASSERT_EQ(data.size(), 2 * (size_t)read8) << hex;
    ASSERT_LE((size_t)read8, octets) << hex;

    G::SmsHeader udh;
    if (G::ReadUserDataHeader(hex, udh)) {
      ASSERT_LE((size_t)udh.octets, octets) << hex;
      ASSERT_TRUE(udh.referenceBits == 0 || (udh.sequence >= 1 && udh.sequence <= udh.total)) << hex;
    }
  }
}

// A header of random elements behind a plausible length, so that the
// decoders get into the element walk and the fill-bit arithmetic.
std::string RandomHeaderUserData(Fuzz& fuzz) {
  static const char digits[] = "0123456789ABCDEF";
  auto octet = [&](int v) {
    std::string s;
    s.push_back(digits[(v >> 4) & 0xF]);
    s.push_back(digits[v & 0xF]);
    return s;
  };
  std::string elements;
  const int count = fuzz.Below(4);
  for (int i = 0; i < count; ++i) {
    static const int ids[] = {0x00, 0x08, 0x05, 0x04, 0x24, 0x25, 0x70};
    const int id = ids[fuzz.Below(7)];
    const int length = fuzz.Below(3) == 0 ? fuzz.Below(8) : id == 0 ? 3 : id == 8 ? 4 : fuzz.Below(5);
    elements += octet(id) + octet(length);
    const int written = fuzz.Below(4) == 0 ? fuzz.Below(length + 2) : length;
    for (int k = 0; k < written; ++k) elements += octet(fuzz.Below(256));
  }
  int udhl = (int)elements.size() / 2;
  if (fuzz.Below(4) == 0) udhl = fuzz.Below(256);
  std::string body;
  const int bodyOctets = fuzz.Below(40);
  for (int k = 0; k < bodyOctets; ++k) body += octet(fuzz.Below(256));
  int udl = fuzz.Below(3) == 0 ? fuzz.Below(256) : 1 + udhl + bodyOctets + fuzz.Below(8);
  return octet(udl & 0xFF) + octet(udhl & 0xFF) + elements + body;
}

TEST(PduFuzz, HeadersOfAnySizeStayWithinTheirInput) {
  Fuzz fuzz(4);
  for (int round = 0; round < kRounds; ++round) {
    const std::string hex = RandomHeaderUserData(fuzz);
    const size_t octets = hex.size() / 2;
    std::u16string out;
    G::Decode7bit(hex, out, 1);
    // A header shorter than 6 octets still gives 7 characters to drop.
    ASSERT_LE(out.size(), octets * 8 / 7 + 7) << hex;
    G::DecodeUCS2(hex, out, 1);
    ASSERT_LE(out.size(), octets / 2) << hex;
    G::Decode8bit(hex, out, 1);
    ASSERT_LE(out.size(), 2 * octets) << hex;
    G::SmsHeader udh;
    G::ReadUserDataHeader(hex, udh);

    // The same user data behind the head of a DELIVER with the header
    // indicator, in each coding.
    static const char* const heads[] = {"00440A9194711032540000", "00440A9194711032540008",
                                        "00440A9194711032540004", "07919471016700F0440AD0D637396C7E0000"};
    std::string pdu = heads[fuzz.Below(4)];
    pdu += "62211221435500" + hex;
    G::SmsMessage m;
    G::DecodeSmsPdu(pdu, m);
    ASSERT_LE(m.text.size(), 2 * pdu.size()) << pdu;
    ASSERT_LE((size_t)m.header.octets, 256u) << pdu;
  }
}

TEST(PduFuzz, WholePdusCutAndChangedAnywhere) {
  Fuzz fuzz(5);
  std::string pdu;
  for (int round = 0; round < kRounds; ++round) {
    const std::u16string text = fuzz.Text(fuzz.Below(2) ? 70 : 200);
    std::vector<std::u16string> parts;
    G::SplitSmsText(text.c_str(), parts);
    ASSERT_FALSE(parts.empty());
    const int total = parts.size() > 1 ? (int)parts.size() : 0;
    const int sequence = total ? 1 + fuzz.Below(total) : 0;
    const std::u16string& part = parts[total ? sequence - 1 : 0];
    const int r = G::EncodeSmsSubmit(pdu, part.c_str(), u"+4917012345", total, sequence, round, round & 1);
    ASSERT_GT(r, 0);
    G::SmsMessage m;
    ASSERT_EQ(G::DecodeSmsPdu(pdu, m), 1) << pdu;
    // U+FFFC is not written in 7-bit.
    std::u16string expected = part;
    if (m.coding == G::ENCODE_7BIT) std::erase(expected, u'\uFFFC');
    ASSERT_EQ(m.text, expected) << pdu;

    // Then a cut and a changed digit anywhere.
    std::string broken = pdu.substr(0, fuzz.Below((int)pdu.size() + 1));
    if (!broken.empty()) broken[fuzz.Below((int)broken.size())] = "0123456789ABCDEFx"[fuzz.Below(17)];
    G::DecodeSmsPdu(broken, m);
    ASSERT_LE(m.text.size(), 2 * broken.size()) << broken;
  }
}

TEST(PduFuzz, CutUserDataDecodesToAPrefixOfTheWhole) {
  Fuzz fuzz(2);
  for (int round = 0; round < kRounds / 4; ++round) {
    const std::u16string text = fuzz.Text(160);
    std::u16string gsm;
    for (char16_t c : text)
      if (G::GetGSMCodeSize(std::u16string(1, c).c_str()) > 0) gsm.push_back(c);
    gsm.resize(G::FitSmsPart(gsm.c_str(), G::ENCODE_7BIT, G::kMaxSeptets));
    std::string seven, ucs2;
    G::Encode7bit(seven, gsm.c_str(), 0);
    G::EncodeUCS2(ucs2, text.substr(0, 70).c_str(), 0);
    std::u16string whole7, whole2, part;
    G::Decode7bit(seven, whole7, 0);
    G::DecodeUCS2(ucs2, whole2, 0);
    const size_t cut7 = fuzz.Below((int)seven.size() + 1);
    G::Decode7bit(seven.substr(0, cut7), part, 0);
    ASSERT_TRUE(IsPrefix(part, whole7)) << seven << " cut at " << cut7;
    const size_t cut2 = fuzz.Below((int)ucs2.size() + 1);
    G::DecodeUCS2(ucs2.substr(0, cut2), part, 0);
    ASSERT_TRUE(IsPrefix(part, whole2)) << ucs2 << " cut at " << cut2;
  }
}

TEST(PduFuzz, NumberAndHelperDecodersAcceptAnyText) {
  Fuzz fuzz(3);
  for (int round = 0; round < kRounds; ++round) {
    const std::string hex = fuzz.Hex(40);
    const CString wide(hex.c_str());

    std::u16string number = G::DecodePDUNumber(hex);
    ASSERT_LE(number.size(), hex.size());
    ASSERT_LE(G::DecodePDUNumber(wide).GetLength(), wide.GetLength());

    CString type(fuzz.Hex(3).c_str());
    CString address = wide;
    if (G::CheckSenderNumIsAlphabet(type, address) == 0) {
      ASSERT_EQ(address, wide);
    } else {
      ASSERT_LE((size_t)address.GetLength(), hex.size() / 2 * 8 / 7 + 1);
    }

    const int count = fuzz.Below(60) - 5;
    (void)G::StringToInt(wide, count);
    (void)G::StringToInt(wide);
    ASSERT_LE(G::UntiCodeValueToString(wide).GetLength(), wide.GetLength() / 4);
    std::u16string stamp = G::ParseTimeStamp(hex);
    ASSERT_TRUE(stamp.empty() || stamp.size() >= 25) << hex;
  }
}

}  // namespace
