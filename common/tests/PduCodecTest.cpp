// The SMS PDU codec: GSM 7-bit alphabet and packing, UCS2 user data,
// semi-octet numbers, lengths and hex helpers, on real user data and on
// malformed input from the network.
#include <gtest/gtest.h>

#include <tav/kernel.h>

#include <string>

#include "GlobalFunction.h"
#include "codec/SmsCodec.h"
#include "support/SmsErrorLines.h"

namespace {

using G = CGlobalFunction;

using codectest::ErrorLines;

std::u16string Repeat(char16_t c, int n) { return std::u16string(n, c); }

std::u16string Decode7(const std::string& ud, int header = 0) {
  std::u16string out = u"stale";
  G::Decode7bit(ud, out, header);
  return out;
}

std::u16string DecodeU(const std::string& ud, int header = 0) {
  std::u16string out = u"stale";
  G::DecodeUCS2(ud, out, header);
  return out;
}

// Every character of the default alphabet and the extension table.
std::u16string WholeAlphabet() {
  std::u16string s;
  for (int code = 0; code < 0x80; ++code)
    if (code != 0x1B) s.push_back(G::SevenBitToChar(0, code));
  s += u"^{}\\[~]|\u20AC";
  return s;
}

TEST(GsmAlphabet, CodeSizeCountsSeptets) {
  struct Case {
    const char16_t* text;
    int size;
  } cases[] = {
      {u"Hello", 5},
      {u"a{b", 4},                 // the brace is an escape and its code
      {u"5\u20AC", 3},             // so is the euro sign
      {u"^{}\\[~]|\u20AC", 18},    // all nine double characters
      {u"\u20AF", -1},             // the next currency sign is not GSM
      {u"abc\u4E2D", -1},          // nor is a Chinese character
      {u"`", -1},                  // 0x60 is inverted question mark in GSM
      {u"", 0},
      {u"a\uFFFCb", 2},            // the object replacement character is free
      {u"\r\n", 2},
      {u"@\u00A3$\u00A5\u0394\u03A3\u00E0", 7},
  };
  for (const Case& c : cases) EXPECT_EQ(G::GetGSMCodeSize(c.text), c.size) << (const char*)CStringA(c.text);
  EXPECT_EQ(G::GetGSMCodeSize(nullptr), 0);
  EXPECT_EQ(G::GetGSMCodeSize(WholeAlphabet().c_str()), 127 + 18);
}

TEST(GsmAlphabet, DefaultAndExtensionTablesMapBothWays) {
  // The 127 default codes (all but the escape) decode to distinct
  // characters that encode back to the same code.
  std::u16string seen;
  for (int code = 0; code < 0x80; ++code) {
    if (code == 0x1B) continue;
    WCHAR ch = G::SevenBitToChar(0, code);
    EXPECT_EQ(G::CharToSevenBit2(ch), code) << code;
    EXPECT_EQ(seen.find(ch), std::u16string::npos) << code;
    seen.push_back(ch);
  }
  struct Ext {
    char16_t ch;
    int code;
  } ext[] = {{u'^', 0x14}, {u'{', 0x28}, {u'}', 0x29}, {u'\\', 0x2F}, {u'[', 0x3C},
             {u'~', 0x3D}, {u']', 0x3E}, {u'|', 0x40}, {u'\u20AC', 0x65}};
  for (const Ext& e : ext) {
    EXPECT_EQ(G::CheckExtensionChar(e.ch), (char)e.code);
    EXPECT_EQ(G::SevenBitToChar(1, e.code), e.ch);
  }
  EXPECT_EQ(G::CheckExtensionChar(u'a'), (char)0xFF);
  EXPECT_EQ(G::CheckExtensionChar(u'@'), (char)0xFF);
  // Codes outside the tables give the character of their value.
  EXPECT_EQ(G::SevenBitToChar(1, 0x41), u'A');
  EXPECT_EQ(G::SevenBitToChar(1, 0x0A), u'\n');
  EXPECT_EQ(G::SevenBitToChar(0, 0x1B), 0x1B);
  EXPECT_EQ(G::SevenBitToChar(0, 0x00), u'@');
  EXPECT_EQ(G::SevenBitToChar(0, 0x24), u'\u00A4');
  EXPECT_EQ(G::SevenBitToChar(0, 0x7F), u'\u00E0');
  // Characters without a default code keep their low byte.
  EXPECT_EQ(G::CharToSevenBit2(u'\u4E2D'), 0x2D);
  EXPECT_EQ(G::CharToSevenBit2(u'{'), '{');
}

TEST(GsmAlphabet, IdentityRangesAndEightBitMapping) {
  for (int c = 0; c < 0x100; ++c) {
    bool identity = c == 0x0A || c == 0x0D || (c >= 0x20 && c <= 0x23) || (c >= 0x25 && c <= 0x3F) ||
                    (c >= 0x41 && c <= 0x5A) || (c >= 0x61 && c <= 0x7A);
    EXPECT_EQ(G::CheckIsGSM7BitCode((WCHAR)c), identity ? 1 : 0) << c;
  }
  EXPECT_EQ(G::CheckIsGSM7BitCode(u'\u0394'), 0);
  struct Case {
    int in, out;
  } cases[] = {
      {0xA3, 0x01}, {0x24, 0x02}, {0x40, 0x00}, {0x5F, 0x11}, {0xE0, 0x7F}, {0xA4, 0x24},
      {0xE9, 0x05}, {0xC4, 0x5B},
      // Greek capitals by their low byte; Sigma's is the pound sign's.
      {0x93, 0x13}, {0x94, 0x10}, {0x98, 0x19}, {0x9B, 0x14}, {0x9E, 0x1A}, {0xA0, 0x16},
      {0xA6, 0x12}, {0xA8, 0x17}, {0xA9, 0x15},
      // Unchanged.
      {0x41, 0x41}, {0xFF, 0xFF}, {0x60, 0x60}, {0x7B, 0x7B},
  };
  for (const Case& c : cases) EXPECT_EQ(G::CharToSevenBit((BYTE)c.in), c.out) << std::hex << c.in;
}

TEST(SevenBit, EncodesKnownUserData) {
  struct Case {
    const char16_t* text;
    int header;
    const char* hex;
    int result;
  } cases[] = {
      {u"hello", 0, "05e8329bfd06", 5},
      {u"hellohello", 0, "0ae8329bfd4697d9ec37", 10},
      {u"How are you?", 0, "0cc8f71d14969741f977fd07", 12},
      {u"1234567", 0, "0731d98c56b3dd00", 7},  // seven septets fill seven octets
      {u"12345678", 0, "0831d98c56b3dd70", 8},  // the eighth fills the last bits
      {u"a[b", 0, "04e10d4f0c", 4},
      {u"\u20AC5", 0, "039b720d", 3},
      {u"", 0, "00", 0},
      {u"he\uFFFCllo", 0, "05e8329bfd06", 5},
      // With the header: the length counts 7 septets more, the first
      // septet stands alone behind the fill bit, doubled.
      {u"hello", 1, "0cd06536fb0d", 12},
      {u"ABCDEFG", 1, "0e82c221b1683c02", 14},
      {u"", 1, "0700", 7},
  };
  for (const Case& c : cases) {
    std::string out = "stale";
    EXPECT_EQ(G::Encode7bit(out, c.text, c.header), c.result) << c.hex;
    EXPECT_EQ(out, c.hex);
  }
}

TEST(SevenBit, DecodesKnownUserData) {
  struct Case {
    const char* hex;
    int header;
    const char16_t* text;
  } cases[] = {
      {"05e8329bfd06", 0, u"hello"},
      {"05E8329BFD06", 0, u"hello"},
      {"0cc8f71d14969741f977fd07", 0, u"How are you?"},
      {"0731d98c56b3dd00", 0, u"1234567"},  // no '@' from the fill bits
      {"0831d98c56b3dd70", 0, u"12345678"},
      {"04e10d4f0c", 0, u"a[b"},
      {"039b720d", 0, u"\u20AC5"},
      {"029b20", 0, u"A"},  // an escape before a code outside the table
      {"00", 0, u""},
      // A concatenated part: the 6 header octets become placeholders, the
      // seventh septet (header bits and fill bit) stands before the text.
      {"0c0500032a0201d06536fb0d", 1, u"333333@hello"},
      {"0e0500032a020182c221b1683c02", 1, u"333333@ABCDEFG"},
      // The fixed header is skipped: 7 octets, 8 septets of the length.
      {"0d06020482a682a7e8329bfd06", 0, u"hello"},
      {"0f06020482A682A731d98c56b3dd00", 0, u"1234567"},
  };
  ErrorLines errors;
  for (const Case& c : cases) {
    EXPECT_EQ(Decode7(c.hex, c.header), c.text) << c.hex;
    EXPECT_EQ(errors.Take(), 0) << c.hex;
  }
  std::u16string out;
  EXPECT_EQ(G::Decode7bit("05e8329bfd06", out, 0), 5);
  EXPECT_EQ(G::Decode7bit("0d06020482a682a7e8329bfd06", out, 0), 12);
}

TEST(SevenBit, RoundTripsEveryLengthAndCharacter) {
  const std::u16string alphabet = WholeAlphabet();
  for (int length = 0; length <= 160; ++length) {
    // As many characters as fit in length septets.
    std::u16string text;
    for (int i = 0;; ++i) {
      std::u16string longer = text + alphabet[(i * 37 + length) % alphabet.size()];
      if (G::GetGSMCodeSize(longer.c_str()) > length) break;
      text = longer;
    }
    std::string hex;
    ASSERT_GE(G::Encode7bit(hex, text.c_str(), 0), 0) << length;
    EXPECT_EQ(Decode7(hex), text) << length;
    if (G::GetGSMCodeSize(text.c_str()) > 153) continue;

    // A part of a long message: the caller puts the header after the length.
    G::Encode7bit(hex, text.c_str(), 1);
    hex.insert(2, "050003170302");
    std::u16string decoded = Decode7(hex, 1);
    ASSERT_GE(decoded.size(), 7u) << length;
    EXPECT_EQ(decoded.substr(0, 6), u"333333");
    EXPECT_EQ(decoded.substr(7), text) << length;
  }
}

TEST(SevenBit, HeaderSeptetsNeverEscapeTheText) {
  // Sequence number 0x6F puts 0x1B into the septet that holds the fill bit;
  // it must not turn the first character of the text into an extension.
  std::string hex;
  G::Encode7bit(hex, u"(abc", 1);
  hex.insert(2, "05000317036f");
  std::u16string decoded = Decode7(hex, 1);
  EXPECT_EQ(decoded.substr(7), u"(abc");
}

TEST(SevenBit, MalformedUserDataGivesTheTextUpToWhereTheDataEnds) {
  struct Case {
    const char* hex;
    int header;
    const char16_t* text;
  } cases[] = {
      {"", 0, u""},
      {"0", 0, u""},
      {"zz", 0, u""},
      {"05", 0, u""},
      {"05e832", 0, u"he"},            // two octets hold two septets
      {"05e8329bfd0", 0, u"hell"},     // an odd trailing digit is dropped
      {"05e8329bXXfd06", 0, u"hel"},   // a pair that is not hex ends the data
      {"FFe8329bfd06", 0, u"hello"},   // a length beyond the data
      {"05e8329bfd0600", 0, u"hello"},  // data beyond the length
      {"02e8329bfd06", 0, u"he"},      // data beyond the length is not text
      {"011b", 0, u""},                // an escape with nothing after it
      {"0506020482a682a7", 0, u""},    // a length shorter than the header
      {"0c0500", 1, u"33"},             // the header itself cut short
      {"020500032a0201", 1, u"33"},
  };
  ErrorLines errors;
  for (const Case& c : cases) {
    EXPECT_EQ(Decode7(c.hex, c.header), c.text) << c.hex;
    EXPECT_EQ(errors.Take(), 1) << c.hex;
  }
}

TEST(Ucs2, EncodesWithTheOctetCount) {
  struct Case {
    const char16_t* text;
    int header;
    const char* hex;
    int result;
  } cases[] = {
      {u"AB", 0, "0400410042", 4},
      {u"AB", 1, "0a00410042", 4},
      {u"", 0, "00", 0},
      {u"\u4E2D\u6587", 0, "044e2d6587", 4},
      {u"\u20AC", 0, "0220ac", 2},
      {u"\U0001F600", 0, "04d83dde00", 4},  // a surrogate pair is two units
  };
  for (const Case& c : cases) {
    std::string out = "stale";
    EXPECT_EQ(G::EncodeUCS2(out, c.text, c.header), c.result) << c.hex;
    EXPECT_EQ(out, c.hex);
  }
}

TEST(Ucs2, DecodesAfterTheHeaders) {
  struct Case {
    const char* hex;
    int header;
    const char16_t* text;
    int result;
  } cases[] = {
      {"0400410042", 0, u"AB", 4},
      {"044E2D6587", 0, u"\u4E2D\u6587", 4},
      {"044e2d6587", 0, u"\u4E2D\u6587", 4},
      {"0a0500032a020100410042", 1, u"AB", 4},    // text from the 15th digit
      {"0b06020482A682A700410042", 0, u"AB", 4},  // text from the 17th digit
      {"00", 0, u"", 0},
  };
  ErrorLines errors;
  for (const Case& c : cases) {
    std::u16string out = u"stale";
    EXPECT_EQ(G::DecodeUCS2(c.hex, out, c.header), c.result) << c.hex;
    EXPECT_EQ(out, c.text) << c.hex;
    EXPECT_EQ(errors.Take(), 0) << c.hex;
  }
  for (const char16_t* text : {u"", u"A", u"Gr\u00FC\u00DFe \u4E2D", u"\U0001F600x"}) {
    std::string hex;
    G::EncodeUCS2(hex, text, 0);
    EXPECT_EQ(DecodeU(hex), text);
  }
}

TEST(Ucs2, MalformedUserDataGivesTheTextUpToWhereTheDataEnds) {
  struct Case {
    const char* hex;
    int header;
    const char16_t* text;
    int result;
  } cases[] = {
      {"", 0, u"", 0},
      {"g4", 0, u"", 0},
      {"04004100", 0, u"A", 2},
      {"040041004", 0, u"A", 2},
      {"0400zz0042", 0, u"", 0},
      {"FF0041", 0, u"A", 2},
      {"040041", 1, u"", 0},            // the length is shorter than the header
      {"0a050003", 1, u"", 0},          // the data ends inside the header
      {"0206020482A682A7", 0, u"", 0},
      {"0300410042", 0, u"A", 2},  // an odd count reads whole characters
      {"020041004200", 0, u"A", 2},
  };
  ErrorLines errors;
  for (const Case& c : cases) {
    std::u16string out = u"stale";
    EXPECT_EQ(G::DecodeUCS2(c.hex, out, c.header), c.result) << c.hex;
    EXPECT_EQ(out, c.text) << c.hex;
    EXPECT_EQ(errors.Take(), 1) << c.hex;
  }
}

TEST(PduNumber, EncodesAndDecodesSemiOctets) {
  struct Case {
    const char16_t* number;
    const char* semi;
    int digits;
  } cases[] = {
      {u"+12345", "2143F5", 5},
      {u"12345", "2143F5", 5},
      {u"+491701234567", "947110325476", 12},
      {u"", "", 0},
      {u"*#1", "BAF1", 3},  // '*' and '#' as their semi-octet codes
  };
  for (const Case& c : cases) {
    std::string out = "stale";
    EXPECT_EQ(G::EncodePDUNumber(c.number, out), c.digits);
    EXPECT_EQ(out, c.semi);
  }
  struct Back {
    const char* semi;
    const char16_t* number;
  } back[] = {
      {"2143F5", u"12345"},       {"2143f5", u"12345"},  {"912143F5", u"1912345"},
      {"947110325476", u"491701234567"}, {"", u""},       {"214", u"124"},
      {"F", u""},                 {"91", u"19"},
  };
  for (const Back& b : back) {
    EXPECT_EQ(G::DecodePDUNumber(std::string(b.semi)), b.number) << b.semi;
    EXPECT_EQ(G::DecodePDUNumber(CString(b.semi)), b.number) << b.semi;
  }
}

TEST(PduNumber, AlphanumericSenderIsDecodedAsSeptets) {
  struct Case {
    const char16_t* type;
    const char16_t* address;
    int result;
    const char16_t* after;
  } cases[] = {
      {u"D0", u"0Ed637396c7ebbcb", 1, u"Vodafone"},  // 14 semi-octets, 8 septets
      {u"D0", u"0Dd432bbbc7eb701", 1, u"Telekom"},   // 13 semi-octets, 7 septets
      {u"d0", u"0ED637396C7EBBCB", 1, u"Vodafone"},
      {u"91", u"0Ed637396c7ebbcb", 0, u"0Ed637396c7ebbcb"},
      {u"81", u"0B2143F5", 0, u"0B2143F5"},
      // Malformed: the text up to where the data ends.
      {u"D0", u"0Ed637", 1, u"Vo"},
      {u"D0", u"", 1, u""},
      {u"D0", u"0E", 1, u""},
      {u"Z0", u"0Ed637396c7ebbcb", 0, u"0Ed637396c7ebbcb"},
      {u"", u"0Ed637396c7ebbcb", 0, u"0Ed637396c7ebbcb"},
  };
  for (const Case& c : cases) {
    CString address(c.address);
    EXPECT_EQ(G::CheckSenderNumIsAlphabet(c.type, address), c.result) << (const char*)CStringA(c.address);
    EXPECT_EQ(address, c.after);
  }
}

TEST(MessageLength, PartCutAndPageCount) {
  EXPECT_EQ(G::GSMDoulbeByteChecker(Repeat(u'a', 160).c_str()), 153);
  EXPECT_EQ(G::GSMDoulbeByteChecker((Repeat(u'a', 152) + u"{").c_str()), 152);
  EXPECT_EQ(G::GSMDoulbeByteChecker((Repeat(u'{', 76) + u"ab").c_str()), 77);
  EXPECT_EQ(G::GSMDoulbeByteChecker(u"short"), 5);
  EXPECT_EQ(G::GSMDoulbeByteChecker(u""), 0);

  struct Case {
    std::u16string text;
    int pages;
  } cases[] = {
      {Repeat(u'a', 160), 1},
      {Repeat(u'a', 161), 2},
      {Repeat(u'a', 306), 2},
      {Repeat(u'a', 307), 3},
      {Repeat(u'{', 80), 1},  // 160 septets
      {Repeat(u'{', 81), 2},
      {Repeat(u'a', 158) + u"\r\n", 1},  // CR LF is written as two
      {Repeat(u'a', 159) + u"\r\n", 2},
      {Repeat(u'\u4E2D', 70), 1},
      {Repeat(u'\u4E2D', 71), 2},
      {Repeat(u'\u4E2D', 134), 2},
      {Repeat(u'\u4E2D', 135), 3},
      {Repeat(u'a', 5000), 15},
      {Repeat(u'\u4E2D', 2000), 15},
      {u"", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(G::CalPageCount(c.text.c_str()), c.pages) << c.text.size();
}

TEST(HexHelpers, DigitsAndValues) {
  struct One {
    const char16_t* text;
    int value;
  } ones[] = {{u"F", 15}, {u"A5", 10}, {u"f", 0}, {u"7", 7}, {u"a", 0},
              {u"12", 12}, {u"", 0}, {u" 42", 42}, {u"-3", -3}};
  for (const One& o : ones) EXPECT_EQ(G::StringToInt(CString(o.text)), o.value) << (const char*)CStringA(o.text);

  struct Counted {
    const char16_t* text;
    int count, value;
  } counted[] = {
      {u"1F", 2, 31}, {u"ff", 2, 0},     {u"1c", 2, 16},  {u"00FF", 4, 255}, {u"00FF", 2, 0},
      {u"AB", 0, 0},  {u"AB", -1, 0},
      {u"AB", 5, 171},  // a count beyond the text reads the digits there are
      {u"", 3, 0},
      {u"FFFFFFFF", 8, -1},
  };
  for (const Counted& c : counted)
    EXPECT_EQ(G::StringToInt(CString(c.text), c.count), c.value) << (const char*)CStringA(c.text) << c.count;

  EXPECT_EQ(G::StringToUCS2(u"A"), u"0041");
  EXPECT_EQ(G::StringToUCS2(u"\u4E2Dx"), u"4E2D");
  EXPECT_EQ(G::StringToUCS2(u""), u"0000");

  char hi = 0, lo = 0;
  G::ConvertHexToStr(0xAB, hi, lo);
  EXPECT_EQ(hi, 'a');
  EXPECT_EQ(lo, 'b');
  G::ConvertHexToStr(0x05, hi, lo);
  EXPECT_EQ(hi, '0');
  EXPECT_EQ(lo, '5');
}

TEST(HexHelpers, UnicodeValuesToText) {
  EXPECT_EQ(G::UntiCodeValueToString(u"004100420043"), u"ABC");
  EXPECT_EQ(G::UntiCodeValueToString(u"4E2D6587"), u"\u4E2D\u6587");
  EXPECT_EQ(G::UntiCodeValueToString(u"0041000000420043"), u"A");  // a zero group ends
  EXPECT_EQ(G::UntiCodeValueToString(u"00410042004"), u"AB");      // a partial group is dropped
  EXPECT_EQ(G::UntiCodeValueToString(u""), u"");
  std::u16string many;
  for (int i = 0; i < 300; ++i) many += u"0058";
  EXPECT_EQ(G::UntiCodeValueToString(many.c_str()).str(), Repeat(u'X', 255));
}

TEST(TimeStamp, SwapsDigitsAndReadsTheZone) {
  struct Case {
    const char* stamp;
    const char16_t* text;
  } cases[] = {
      {"99309251619523", u"2099 03/29 15:16:59 GMT+8"},
      {"99309251619522", u"2099 03/29 15:16:59 GMT+5"},  // +5:30, whole hours
      {"9930925161950A", u"2099 03/29 15:16:59 GMT-5"},
      {"10101000000000", u"2001 01/01 00:00:00 GMT+0"},
      {"9930925161952", u""},
      {"993092516195zz", u""},
      {"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(G::ParseTimeStamp(c.stamp), c.text) << c.stamp;
}

TEST(TimeStamp, BecomesTheLocalFileTimeOfItsDigits) {
  struct Case {
    const char* stamp;
    bool ok;
    WORD year, month, day, hour, minute, second;
  } cases[] = {
      {"99309251619523", true, 2099, 3, 29, 15, 16, 59},  // the zone is not applied
      {"106021907050", true, 2001, 6, 12, 9, 7, 5},
      {"10101000000000", true, 2001, 1, 1, 0, 0, 0},
      {"9930925161952", true, 2099, 3, 29, 15, 16, 59},  // 12 digits are enough
      {"99312251619523", false},                          // month 13
      {"9930925161", false},                              // too short
      {"99309A5161952", false},                           // not a digit
      {"9930925161:023", false},                          // not a digit, yet a time
      {"", false},
  };
  for (const Case& c : cases) {
    UINT high = 7, low = 7;
    ASSERT_EQ(CSmsCodec::TimeStampToFileTime(c.stamp, high, low), c.ok) << c.stamp;
    if (!c.ok) {
      EXPECT_EQ(high, 7u) << c.stamp;
      continue;
    }
    FILETIME ft{low, high};
    SYSTEMTIME st{};
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &st)) << c.stamp;
    EXPECT_EQ(st.wYear, c.year) << c.stamp;
    EXPECT_EQ(st.wMonth, c.month) << c.stamp;
    EXPECT_EQ(st.wDay, c.day) << c.stamp;
    EXPECT_EQ(st.wHour, c.hour) << c.stamp;
    EXPECT_EQ(st.wMinute, c.minute) << c.stamp;
    EXPECT_EQ(st.wSecond, c.second) << c.stamp;
  }
}

TEST(Compose, AssemblesTheSubmitHead) {
  std::string out;
  int octets = G::Compose(out, u"hi", u"+4917012345", u"+491710760000", G::ENCODE_7BIT);
  EXPECT_EQ(out, "0791947101670000" "1100" "0a" "91" "9471103254" "00" "00" "ff");
  EXPECT_EQ(octets, 12);
  // Without a service centre the last one set is used.
  octets = G::Compose(out, u"hi", u"123", u"", G::ENCODE_UCS2);
  EXPECT_EQ(out, "0791947101670000" "1100" "03" "81" "21F3" "00" "08" "ff");
  EXPECT_EQ(octets, 9);
}

}  // namespace
