// Random and malformed input for every decoder of the PDU codec. Run under
// the sanitizer build, an over-read or overflow aborts the test; the checks
// here hold the results to their documented bounds.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "GlobalFunction.h"

namespace {

using G = CGlobalFunction;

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
    ASSERT_LE(seven.size(), octets * 8 / 7 + 1) << hex;
    ASSERT_GE(read, 0);
    ASSERT_LE((size_t)read, octets) << hex;

    std::u16string ucs2;
    int bytes = G::DecodeUCS2(hex, ucs2, header);
    ASSERT_LE(ucs2.size(), octets / 2) << hex;
    ASSERT_EQ((size_t)bytes, 2 * ucs2.size()) << hex;
  }
}

TEST(PduFuzz, CutUserDataDecodesToAPrefixOfTheWhole) {
  Fuzz fuzz(2);
  for (int round = 0; round < kRounds / 4; ++round) {
    const std::u16string text = fuzz.Text(160);
    std::u16string gsm;
    for (char16_t c : text)
      if (G::GetGSMCodeSize(std::u16string(1, c).c_str()) > 0) gsm.push_back(c);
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
