// Whole SMS PDUs as networks and phones send them: senders of every kind,
// user-data headers of every size, 8-bit data and the reserved codings; and
// every SMS-SUBMIT the codec writes, read back. The PDUs of the tables were
// packed by an independent implementation.
#include <gtest/gtest.h>

#include <tav/kernel.h>

#include <string>
#include <vector>

#include "GlobalFunction.h"
#include "support/SmsErrorLines.h"

namespace {

using G = CGlobalFunction;
using Codec = CSmsCodec;

using codectest::ErrorLines;

std::string Narrow(const std::u16string& s) {
  std::string r;
  for (char16_t c : s) {
    if (c < 0x80) {
      r.push_back((char)c);
    } else {
      char b[12];
      std::snprintf(b, sizeof b, "\\u%04X", (unsigned)c);
      r += b;
    }
  }
  return r;
}

std::u16string Repeat(const char16_t* piece, int n) {
  std::u16string r;
  for (int i = 0; i < n; ++i) r += piece;
  return r;
}

// Stands for "no message class". It cannot be 0, because class 0 is a real class and one of the
// cases has it.
constexpr int kNone = -1;

struct DeliverCase {
  const char* name;
  const char* pdu;
  const char16_t* number;
  int typeOfAddress;
  // Set to 1 when the sender is packed 7-bit text, as with the type 0xD0, and not semi-octet
  // digits.
  int alphanumeric;
  Codec::EEncodeMethod coding;
  int messageClass;
  // The concatenation element: reference bits 0 when there is none.
  int referenceBits, reference, total, sequence;
  // Counts the header with its own length octet: 05 00 03 2A 02 01 gives 6. In 7-bit text those 48
  // bits take up 7 septets with one fill bit, so the length octet 0x12 (18) is 7 plus the 11
  // characters of "hello world".
  int headerOctets;
  const char16_t* text;
};

// The first entry read in order: 07 91 9471016700F0 is the service centre, 04 the first octet, 07
// the number of digits, 81 the type and 912143F5 the number with its digits swapped in pairs and F
// as filler, 1912345. Then come 00 and 00 for protocol and coding, seven octets of time stamp, the
// length 02 and C834. There H (0x48) takes the low bit of i (0x69) as its top bit, giving C8, and
// the rest of i is 34.
const DeliverCase kDeliver[] = {
    // Senders. A national number whose first digits are 1 and 9 keeps them:
    // the type of address is an octet of its own.
    {"national", "07919471016700F0040781912143F500006221122143550002C834", u"1912345", 0x81, 0,
     Codec::ENCODE_7BIT, kNone, 0, 0, 0, 0, 0, u"Hi"},
    {"international", "07919471016700F0040B919171551532F400006221122143550005C8329BFD06", u"+19175551234", 0x91,
     0, Codec::ENCODE_7BIT, kNone, 0, 0, 0, 0, 0, u"Hello"},
    {"international India", "07919471016700F0040B911989214365F700006221122143550002EF35", u"+91981234567", 0x91,
     0, Codec::ENCODE_7BIT, kNone, 0, 0, 0, 0, 0, u"ok"},
    {"national plan", "07919471016700F00407A1198921F300006221122143550002EF35", u"9198123", 0xA1, 0,
     Codec::ENCODE_7BIT, kNone, 0, 0, 0, 0, 0, u"ok"},
    {"alphanumeric", "07919471016700F0040ED0D637396C7EBBCB0000622112214355000449B7F90D", u"Vodafone", 0xD0, 1,
     Codec::ENCODE_7BIT, kNone, 0, 0, 0, 0, 0, u"Info"},
    {"short code", "07919471016700F00405818888F800006221122143550009C337B90C8AC96634", u"88888", 0x81, 0,
     Codec::ENCODE_7BIT, kNone, 0, 0, 0, 0, 0, u"Code 1234"},
    {"service code", "07919471016700F00405811A00FB00006221122143550007C2303BEC1E9701", u"*100#", 0x81, 0,
     Codec::ENCODE_7BIT, kNone, 0, 0, 0, 0, 0, u"Balance"},
    // Reserved type of number 111 and abbreviated 110 are digits, not text.
    {"reserved type", "07919471016700F00405F12143F50000622112214355000178", u"12345", 0xF1, 0,
     Codec::ENCODE_7BIT, kNone, 0, 0, 0, 0, 0, u"x"},
    {"abbreviated type", "07919471016700F00405E12143F50000622112214355000178", u"12345", 0xE1, 0,
     Codec::ENCODE_7BIT, kNone, 0, 0, 0, 0, 0, u"x"},
    // A published example, and a PDU without a service centre, in lower case.
    {"published", "07911326040000F0040B911346610089F60000208062917314080CC8F71D14969741F977FD07", u"+31641600986",
     0x91, 0, Codec::ENCODE_7BIT, kNone, 0, 0, 0, 0, 0, u"How are you?"},
    {"no service centre", "00040A91947110325400006221122143550005EE37683E06", u"+4917012345", 0x91, 0,
     Codec::ENCODE_7BIT, kNone, 0, 0, 0, 0, 0, u"no sc"},
    {"lower case", "07919471016700f0040a91947110325400006221122143550005ecf7bd2c07", u"+4917012345", 0x91, 0,
     Codec::ENCODE_7BIT, kNone, 0, 0, 0, 0, 0, u"lower"},
    // Concatenation headers of both sizes, in both codings.
    {"8-bit reference, 7-bit",
     "07919471016700F0440A919471103254000062211221435500120500032A0201D06536FB0DBABFE56C32", u"+4917012345", 0x91,
     0, Codec::ENCODE_7BIT, kNone, 8, 0x2A, 2, 1, 6, u"hello world"},
    {"16-bit reference, 7-bit",
     "07919471016700F0440A91947110325400006221122143550013060804BEEF0302E8329BFD06DDDF723619", u"+4917012345",
     0x91, 0, Codec::ENCODE_7BIT, kNone, 16, 0xBEEF, 3, 2, 7, u"hello world"},
    {"8-bit reference, UCS2",
     "07919471016700F0440A919471103254000862211221435500160500032A02010047007200FC00DF006500204E2D6587",
     u"+4917012345", 0x91, 0, Codec::ENCODE_UCS2, kNone, 8, 0x2A, 2, 1, 6, u"Gr\u00FC\u00DFe \u4E2D\u6587"},
    {"16-bit reference, UCS2",
     "07919471016700F0440A91947110325400086221122143550017060804BEEF03020047007200FC00DF006500204E2D6587",
     u"+4917012345", 0x91, 0, Codec::ENCODE_UCS2, kNone, 16, 0xBEEF, 3, 2, 7, u"Gr\u00FC\u00DFe \u4E2D\u6587"},
    // Headers with two elements: concatenation and an application port.
    {"two elements, 7-bit",
     "07919471016700F0440A919471103254000062211221435500130B00037B020205040B8423F000D0EF7619", u"+4917012345",
     0x91, 0, Codec::ENCODE_7BIT, kNone, 8, 0x7B, 2, 2, 12, u"@home"},
    {"two elements, UCS2",
     "07919471016700F0440A919471103254000862211221435500110C05040B8423F008040102020203A920AC", u"+4917012345",
     0x91, 0, Codec::ENCODE_UCS2, kNone, 16, 0x0102, 2, 2, 13, u"\u03A9\u20AC"},
    // A sequence number whose bits make an escape in the fill septet.
    {"escape in the fill", "07919471016700F0440A9194711032540000622112214355000E0500036F0303363CFCC6B72903",
     u"+4917012345", 0x91, 0, Codec::ENCODE_7BIT, kNone, 8, 0x6F, 3, 3, 6, u"[x]\u20AC"},
    // 8-bit data is shown as hex, header or not; it is never read as 7-bit.
    {"8-bit with port", "07919471016700F0440A9194711032540004622112214355000B0605040B8423F00106AB00",
     u"+4917012345", 0x91, 0, Codec::ENCODE_8BIT, kNone, 0, 0, 0, 0, 7, u"0106AB00"},
    {"8-bit", "07919471016700F0040A91947110325400046221122143550005001BFF7F80", u"+4917012345", 0x91, 0,
     Codec::ENCODE_8BIT, kNone, 0, 0, 0, 0, 0, u"001BFF7F80"},
    {"8-bit class 1", "07919471016700F0040A91947110325400F56221122143550002CAFE", u"+4917012345", 0x91, 0,
     Codec::ENCODE_8BIT, 1, 0, 0, 0, 0, 0, u"CAFE"},
    {"compressed", "07919471016700F0040A919471103254002062211221435500021122", u"+4917012345", 0x91, 0,
     Codec::ENCODE_8BIT, kNone, 0, 0, 0, 0, 0, u"1122"},
    // Reserved alphabet and reserved coding groups read as the default alphabet.
    {"reserved alphabet", "07919471016700F0040A919471103254000C622112214355000361F118", u"+4917012345", 0x91, 0,
     Codec::ENCODE_7BIT, kNone, 0, 0, 0, 0, 0, u"abc"},
    {"reserved group 8", "07919471016700F0040A9194711032540080622112214355000361F118", u"+4917012345", 0x91, 0,
     Codec::ENCODE_7BIT, kNone, 0, 0, 0, 0, 0, u"abc"},
    {"reserved group B", "07919471016700F0040A91947110325400B8622112214355000361F118", u"+4917012345", 0x91, 0,
     Codec::ENCODE_7BIT, kNone, 0, 0, 0, 0, 0, u"abc"},
    // Message waiting groups and classes.
    {"waiting, UCS2", "07919471016700F0040A91947110325400E062211221435500024E2D", u"+4917012345", 0x91, 0,
     Codec::ENCODE_UCS2, kNone, 0, 0, 0, 0, 0, u"\u4E2D"},
    {"waiting, 7-bit", "07919471016700F0040A91947110325400D06221122143550002F636", u"+4917012345", 0x91, 0,
     Codec::ENCODE_7BIT, kNone, 0, 0, 0, 0, 0, u"vm"},
    {"class 2", "07919471016700F0040A91947110325400126221122143550003F3741B", u"+4917012345", 0x91, 0,
     Codec::ENCODE_7BIT, 2, 0, 0, 0, 0, 0, u"sim"},
    {"class 0, UCS2", "07919471016700F0040A919471103254001862211221435500024E2D", u"+4917012345", 0x91, 0,
     Codec::ENCODE_UCS2, 0, 0, 0, 0, 0, 0, u"\u4E2D"},
    // Line breaks and a surrogate pair are written as they stand.
    {"CR LF", "07919471016700F0040A91947110325400006221122143550004E186420C", u"+4917012345", 0x91, 0,
     Codec::ENCODE_7BIT, kNone, 0, 0, 0, 0, 0, u"a\r\nb"},
    {"surrogate pair", "07919471016700F0040A919471103254000862211221435500080078D83DDE000079", u"+4917012345",
     0x91, 0, Codec::ENCODE_UCS2, kNone, 0, 0, 0, 0, 0, u"x\U0001F600y"},
};

TEST(SmsPduTable, DeliverPdusDecodeToNumberCodingHeaderAndText) {
  ErrorLines errors;
  for (const DeliverCase& c : kDeliver) {
    SCOPED_TRACE(c.name);
    Codec::SmsMessage m;
    ASSERT_EQ(Codec::DecodeSmsPdu(c.pdu, m), 1);
    EXPECT_EQ(m.messageType, 0);
    const std::string pdu = c.pdu;
    // The service centre is not in the table but told from the PDU's start. No 0791 means none,
    // 07911 is the published example, and the rest share one centre.
    const char* centre = pdu.compare(0, 4, "0791") ? "" : pdu[4] == '1' ? "+31624000000" : "+49171076000";
    EXPECT_EQ(Narrow(m.serviceCentre), centre);
    EXPECT_EQ(Narrow(m.number), Narrow(c.number));
    EXPECT_EQ(m.typeOfAddress, c.typeOfAddress);
    EXPECT_EQ(m.alphanumeric, c.alphanumeric);
    EXPECT_EQ(m.coding, c.coding);
    EXPECT_EQ(m.messageClass, c.messageClass);
    EXPECT_EQ(m.header.octets, c.headerOctets);
    EXPECT_EQ(m.header.referenceBits, c.referenceBits);
    // Without a concatenation element the table only holds zeros as fillers, so they are not
    // compared.
    if (c.referenceBits) {
      EXPECT_EQ(m.header.reference, c.reference);
      EXPECT_EQ(m.header.total, c.total);
      EXPECT_EQ(m.header.sequence, c.sequence);
    }
    EXPECT_EQ(Narrow(m.text), Narrow(c.text));
    // The time stamp is kept as it stands in the PDU, with its digits still swapped in pairs.
    EXPECT_EQ(m.timeStamp, std::string(c.name) == "published" ? "20806291731408" : "62211221435500");
    EXPECT_EQ(errors.Take(), 0);
  }
}

TEST(SmsPduTable, StatusReportAndMalformedPdus) {
  ErrorLines errors;
  Codec::SmsMessage m;
  // First octet 06 has the type bits 10, a status report. The reference 2A follows, then the
  // number, two time stamps and the status 00.
  ASSERT_EQ(Codec::DecodeSmsPdu("07919471016700F0062A0A919471103254622112214355006221122143550000", m), 1);
  EXPECT_EQ(m.messageType, 2);
  EXPECT_EQ(m.messageReference, 0x2A);
  EXPECT_EQ(Narrow(m.number), "+4917012345");
  EXPECT_EQ(m.status, 0);
  EXPECT_EQ(errors.Take(), 0);

  // Every cut of a PDU is reported, and what was decoded of the text is a
  // prefix of the whole.
  for (const DeliverCase& c : kDeliver) {
    const std::string pdu = c.pdu;
    // The cut moves by one hex digit, so it also falls inside octets. Cut 0 is the empty string,
    // which must be refused and reported as well.
    for (size_t cut = 0; cut < pdu.size(); ++cut) {
      Codec::SmsMessage part;
      EXPECT_EQ(Codec::DecodeSmsPdu(pdu.substr(0, cut), part), 0) << c.name << " cut at " << cut;
      EXPECT_GE(errors.Take(), 1) << c.name << " cut at " << cut;
      const std::u16string whole = c.text;
      if (c.coding != Codec::ENCODE_8BIT) {
        // Comparing the first part.text.size() characters of the whole is a prefix test, and an
        // empty partial text passes it.
        EXPECT_EQ(whole.compare(0, part.text.size(), part.text), 0) << c.name << " cut at " << cut;
      }
    }
  }

  // How some of these break: first octet 07 has the type bits 11. The header of length 0x20 claims
  // 32 octets where two follow. The element 00 05 wants 5 octets when its header of 5 has 3 left
  // after the element's own two. Two septets fit in 2 octets, but 5 are there. An address of 0x30
  // digits would need 24 octets.
  struct Bad {
    const char* why;
    const char* pdu;
  } bad[] = {
      {"reserved message type", "07919471016700F0070A91947110325400006221122143550005EE37683E06"},
      {"header longer than the data", "07919471016700F0440A91947110325400006221122143550012200003"},
      {"element beyond its header", "07919471016700F0440A919471103254000862211221435500080500052A020100410042"},
      {"user data beyond its length", "07919471016700F0040A91947110325400006221122143550002C8329BFD06"},
      {"not hex", "07919471016700F0040A91947110325400006221122143550005C832XXFD06"},
      {"address too long", "07919471016700F00430919471103254000062211221435500"},
  };
  for (const Bad& b : bad) {
    Codec::SmsMessage part;
    EXPECT_EQ(Codec::DecodeSmsPdu(b.pdu, part), 0) << b.why;
    EXPECT_GE(errors.Take(), 1) << b.why;
  }
}

// A part of a long message as another phone may send it, cut wherever it
// cuts: the 16-bit reference, the part's text as it stands.
std::string DeliverPart(const std::u16string& part, bool ucs2, int total, int sequence) {
  // The encoders return the length octet as two hex digits followed by the packed text. The flag 0
  // keeps them from leaving room for a header, which is added by hand below.
  std::string ud;
  if (ucs2)
    G::EncodeUCS2(ud, part.c_str(), 0);
  else
    G::Encode7bit(ud, part.c_str(), 0);
  // Room for the 7-octet header: 8 septets or 7 octets more in the length,
  // and the text packed from the septet after it (no fill bits).
  const int length = std::stoi(ud.substr(0, 2), nullptr, 16) + (ucs2 ? 7 : 8);
  char head[32];
  // The header is 06 08 04, the reference BEEF, the total and the sequence. Its 7 octets are 56
  // bits, exactly 8 septets, so text packed without a header can follow unchanged.
  std::snprintf(head, sizeof head, "%02X060804BEEF%02X%02X", length, total, sequence);
  // The leading 00 means no service centre. In 44 the bit 0x40 announces the user-data header, and
  // the coding octet is 08 for UCS2 or 00 for the default alphabet.
  return "00440A91947110325400" + std::string(ucs2 ? "08" : "00") + "62211221435500" + head + ud.substr(2);
}

TEST(SmsPduTable, ReceivedPartsJoinWhereverTheSenderCut) {
  // A line break and a surrogate pair on every cut, the pair even split
  // between two parts: each part decodes to what it holds, and the parts
  // join to the text.
  ErrorLines errors;
  // In the UCS2 text cuts 3 and 9 fall inside a surrogate pair and cut 6 between CR and LF. In the
  // 7-bit text cuts 3 and 7 separate CR from LF.
  for (int cut = 1; cut < 10; ++cut) {
    for (int ucs2 = 0; ucs2 < 2; ++ucs2) {
      const std::u16string text = ucs2 ? u"ab\U0001F600c\r\nd\U0001F601e" : u"ab\r\ncd\r\nef\r\ng";
      const std::u16string parts[] = {text.substr(0, cut), text.substr(cut)};
      std::u16string joined;
      for (int i = 0; i < 2; ++i) {
        Codec::SmsMessage m;
        const std::string pdu = DeliverPart(parts[i], ucs2 != 0, 2, i + 1);
        ASSERT_EQ(Codec::DecodeSmsPdu(pdu, m), 1) << pdu;
        EXPECT_EQ(m.header.referenceBits, 16);
        EXPECT_EQ(m.header.reference, 0xBEEF);
        EXPECT_EQ(m.header.sequence, i + 1);
        EXPECT_EQ(Narrow(m.text), Narrow(parts[i])) << pdu;
        joined += m.text;
      }
      EXPECT_EQ(Narrow(joined), Narrow(text)) << cut;
    }
  }
  EXPECT_EQ(errors.Take(), 0);
}

TEST(SmsPduTable, HeaderFlagSkipsHeadersOfEverySize) {
  // The caller of the header flag drops 7 characters of 7-bit text and
  // nothing of UCS2, whatever the header holds.
  struct Case {
    const char* userData;
    int ucs2;
    const char16_t* text;
  } cases[] = {
      {"120500032A0201D06536FB0DBABFE56C32", 0, u"hello world"},
      {"13060804BEEF0302E8329BFD06DDDF723619", 0, u"hello world"},
      {"130B00037B020205040B8423F000D0EF7619", 0, u"@home"},
      // Headers shorter than the usual six octets.
      {"0B0401020000A0CB6CF61B", 0, u"hello"},
      {"070000BACC66BF01", 0, u"hello"},
      {"09040102000000410042", 1, u"AB"},
      {"170500032A02010047007200FC00DF006500204E2D6587", 1, u"Gr\u00FC\u00DFe \u4E2D\u6587"},
      {"17060804BEEF03020047007200FC00DF006500204E2D6587", 1, u"Gr\u00FC\u00DFe \u4E2D\u6587"},
      {"110C05040B8423F008040102020203A920AC", 1, u"\u03A9\u20AC"},
  };
  ErrorLines errors;
  for (const Case& c : cases) {
    std::u16string out;
    if (c.ucs2) {
      // The flag 1 says that a header comes first. DecodeUCS2 leaves it out of the result, so
      // nothing is erased afterwards.
      G::DecodeUCS2(c.userData, out, 1);
    } else {
      G::Decode7bit(c.userData, out, 1);
      // Seven characters stand before the text however much room the header took. In the case of
      // length 0x0B its 5 octets fill only 6 septets, 6 + 5 letters = 11, and still 7 have to be
      // erased.
      ASSERT_GE(out.size(), 7u) << c.userData;
      out.erase(0, 7);
    }
    EXPECT_EQ(Narrow(out), Narrow(c.text)) << c.userData;
    EXPECT_EQ(errors.Take(), 0) << c.userData;
  }
}

TEST(SmsPduTable, SemiOctetNumbers) {
  struct Case {
    const char16_t* number;
    const char* semi;
    // The count leaves out the "+", and -1 means refused. An odd number is filled up with F and
    // each pair is swapped, with * as A and # as B: *100# is A1 00 BF, written 1A00FB.
    int digits;
  } cases[] = {
      {u"+12345", "2143F5", 5},
      {u"19175551234", "9171551532F4", 11},
      {u"*100#", "1A00FB", 5},
      {u"#31#0301", "3BB13010", 8},
      {u"", "", 0},
      // Letters and other characters are refused.
      {u"12a", "", -1},
      {u"0800 123", "", -1},
      {u"1+2", "", -1},
      {u"+", "", 0},
  };
  for (const Case& c : cases) {
    // The old content shows that a refusal empties the output instead of leaving it as it was.
    std::string out = "stale";
    EXPECT_EQ(G::EncodePDUNumber(c.number, out), c.digits) << Narrow(c.number);
    EXPECT_EQ(out, c.semi) << Narrow(c.number);
  }
  struct Back {
    const char* semi;
    const char16_t* number;
  } back[] = {
      {"9121436587", u"1912345678"},  // a leading 91 is digits
      {"9171551532F4", u"19175551234"},
      {"1A00FB", u"*100#"},
      {"1a00fb", u"*100#"},
      {"2143F5", u"12345"},
      {"", u""},
  };
  for (const Back& b : back) {
    EXPECT_EQ(Narrow(G::DecodePDUNumber(std::string(b.semi))), Narrow(b.number)) << b.semi;
    // The CString overload has to agree with the one for std::string.
    EXPECT_EQ(Narrow(G::DecodePDUNumber(CString(b.semi)).str()), Narrow(b.number)) << b.semi;
  }
  // The destination's type follows the number: international only for "+"
  // and "00" numbers.
  struct Address {
    const char16_t* number;
    const char* address;
  } addresses[] = {
      {u"+4917012345", "0A919471103254"}, {u"0049301234", "089194032143"}, {u"0301234567", "0A813010325476"},
      {u"88888", "05818888F8"},           {u"*100#", "05811A00FB"},        {u"+3801234", "0791831032F4"},
      {u"0170-123;45", "098110072143F5"},
  };
  for (const Address& a : addresses) {
    std::string out;
    EXPECT_GT(Codec::EncodePDUAddress(a.number, out), 0) << Narrow(a.number);
    EXPECT_EQ(out, a.address) << Narrow(a.number);
  }
  // A prefix with no digits after it is refused here, although EncodePDUNumber takes a bare "+" as
  // an empty number and returns 0.
  for (const char16_t* refused : {u"", u"+", u"00", u"Vodafone", u"12a"}) {
    std::string out = "stale";
    EXPECT_EQ(Codec::EncodePDUAddress(refused, out), -1) << Narrow(refused);
    EXPECT_EQ(out, "");
  }
}

TEST(SmsPduTable, AlphanumericSenderNeedsAllThreeTypeBits) {
  // The type of number is the three bits under 0x70, and only 101 is text. D0, 50 and D1 have it.
  // F0 and F1 contain the same two set bits but are 111, so testing for those bits alone would
  // misread them.
  struct Case {
    const char16_t* type;
    int result;
  } cases[] = {{u"D0", 1}, {u"50", 1}, {u"D1", 1}, {u"F0", 0}, {u"F1", 0}, {u"91", 0}, {u"81", 0}, {u"E1", 0}};
  for (const Case& c : cases) {
    // Made anew for each case, because the call rewrites it when the sender is text. 0E counts 14
    // semi-octets, which are 7 octets or 56 bits, and so the 8 letters.
    CString address(u"0ED637396C7EBBCB");
    EXPECT_EQ(G::CheckSenderNumIsAlphabet(c.type, address), c.result) << Narrow(c.type);
    EXPECT_EQ(address, c.result ? u"Vodafone" : u"0ED637396C7EBBCB");
  }
}

TEST(SmsPduTable, EncodersRefuseWhatDoesNotFitOneMessage) {
  ErrorLines errors;
  struct Case {
    std::u16string text;
    // The result counts septets for 7-bit and octets for UCS2. The 7-bit count includes the
    // header's 7 septets, 153 + 7 = 160, but the UCS2 count does not include its 6 octets: 67 x 2
    // = 134. A "{" takes two septets, an escape and a code, so 80 of them fill a message.
    int header, ucs2, result;
  } cases[] = {
      {std::u16string(160, u'a'), 0, 0, 160},
      {std::u16string(161, u'a'), 0, 0, -1},
      {std::u16string(80, u'{'), 0, 0, 160},
      {std::u16string(80, u'{') + u"a", 0, 0, -1},
      {std::u16string(153, u'a'), 1, 0, 160},
      {std::u16string(154, u'a'), 1, 0, -1},
      {std::u16string(70, u'\u4E2D'), 0, 1, 140},
      {std::u16string(71, u'\u4E2D'), 0, 1, -1},
      {std::u16string(67, u'\u4E2D'), 1, 1, 134},
      {std::u16string(68, u'\u4E2D'), 1, 1, -1},
      {std::u16string(300, u'a'), 0, 0, -1},  // the length octet would wrap
  };
  for (const Case& c : cases) {
    std::string out = "stale";
    int r = c.ucs2 ? G::EncodeUCS2(out, c.text.c_str(), c.header) : G::Encode7bit(out, c.text.c_str(), c.header);
    EXPECT_EQ(r, c.result) << c.text.size() << " header " << c.header;
    if (r < 0) {
      EXPECT_EQ(out, "");
    }
    // Exactly one line is logged for a refusal and none for a success. Take also starts the count
    // afresh for the next case.
    EXPECT_EQ(errors.Take(), r < 0 ? 1 : 0);
  }
  std::string pdu;
  // Text and number are refused with codes of their own, and in both cases the PDU is left empty.
  EXPECT_EQ(Codec::EncodeSmsSubmit(pdu, std::u16string(161, u'a').c_str(), u"+4917012345", 0, 0, 0, 0),
            Codec::SMS_TOO_LONG);
  EXPECT_EQ(pdu, "");
  EXPECT_EQ(Codec::EncodeSmsSubmit(pdu, u"hi", u"12a", 0, 0, 0, 0), Codec::SMS_BAD_NUMBER);
  EXPECT_EQ(pdu, "");
}

TEST(SmsPduTable, PartsCountWhatIsWritten) {
  // A line break is two characters on the air.
  struct Case {
    std::u16string text;
    int pages;
  } cases[] = {
      {std::u16string(158, u'a') + u"\r\n", 1},
      {std::u16string(159, u'a') + u"\r\n", 2},
      {std::u16string(68, u'\u4E2D') + u"\r\n", 1},
      {std::u16string(69, u'\u4E2D') + u"\r\n", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(G::CalPageCount(c.text.c_str()), c.pages) << c.text.size();

  EXPECT_EQ(Codec::GetWrittenSize(u"a\r\nb", Codec::ENCODE_7BIT), 4);
  EXPECT_EQ(Codec::GetWrittenSize(u"a{b", Codec::ENCODE_7BIT), 4);
  // UCS2 is counted in octets: a, CR, LF and the two halves of the pair are 5 units of 2.
  EXPECT_EQ(Codec::GetWrittenSize(u"a\r\n\U0001F600", Codec::ENCODE_UCS2), 10);
  // A cut never separates the halves of a surrogate pair.
  EXPECT_EQ(Codec::FitSmsPart(u"ab\U0001F600", Codec::ENCODE_UCS2, 6), 2);
  // The limit is in written units, septets or octets, but the result counts UTF-16 units of the
  // text. Eight octets hold a, b and both halves, so the result is 4; with 6 the pair would be
  // split, so it stays out.
  EXPECT_EQ(Codec::FitSmsPart(u"ab\U0001F600", Codec::ENCODE_UCS2, 8), 4);
  // The brace needs two septets after the two letters, so it fits into 4 but not into 3.
  EXPECT_EQ(Codec::FitSmsPart(u"ab{", Codec::ENCODE_7BIT, 3), 2);
  EXPECT_EQ(Codec::FitSmsPart(u"ab{", Codec::ENCODE_7BIT, 4), 3);
}

// Decodes a submit PDU and checks the head the codec writes.
void ExpectSubmit(const std::string& pdu, int result, const std::u16string& number, int type, int statusReport,
                  int total, int sequence, int reference, std::u16string& text) {
  // A failed ASSERT leaves only this function. The caller goes on with its text still empty, so
  // its own comparison then fails as well, unless the expected text is empty too.
  ASSERT_GT(result, 0) << pdu;
  // The result is the number of octets without the service centre part, which is the single octet
  // 00 here, hence the minus one.
  EXPECT_EQ((size_t)result, pdu.size() / 2 - 1) << pdu;
  for (char ch : pdu) ASSERT_FALSE(ch >= 'a' && ch <= 'f') << pdu;
  Codec::SmsMessage m;
  ASSERT_EQ(Codec::DecodeSmsPdu(pdu, m), 1) << pdu;
  EXPECT_EQ(pdu.substr(0, 2), "00");
  EXPECT_EQ(m.messageType, 1);
  // SMS-SUBMIT with a relative validity period, the header indicator for a
  // part, the report request when asked.
  EXPECT_EQ(m.firstOctet, 0x11 | (total ? 0x40 : 0) | (statusReport ? 0x20 : 0)) << pdu;
  EXPECT_EQ(m.statusReport, statusReport);
  EXPECT_EQ(m.validity, 0xFF) << pdu;
  EXPECT_EQ(Narrow(m.number), Narrow(number)) << pdu;
  EXPECT_EQ(m.typeOfAddress, type) << pdu;
  if (total) {
    EXPECT_EQ(m.header.referenceBits, 8) << pdu;
    // The element has an 8-bit reference, so only the low octet of the given number comes back:
    // 300 is read as 44.
    EXPECT_EQ(m.header.reference, reference & 0xFF);
    EXPECT_EQ(m.header.total, total);
    EXPECT_EQ(m.header.sequence, sequence);
  } else {
    EXPECT_EQ(m.header.octets, 0) << pdu;
  }
  text = m.text;
}

TEST(SmsPduTable, EverySubmitDecodesBackToItsTextAndNumber) {
  // What was given and what is read back can differ: a number starting with 00 is sent as
  // international, so it returns with "+" and type 0x91.
  struct Number {
    const char16_t* given;
    const char16_t* decoded;
    int type;
  } numbers[] = {
      {u"+4917012345", u"+4917012345", 0x91}, {u"0301234567", u"0301234567", 0x81},
      {u"88888", u"88888", 0x81},             {u"0049301234", u"+49301234", 0x91},
      {u"*100#", u"*100#", 0x81},             {u"+19175551234", u"+19175551234", 0x91},
      {u"1912345", u"1912345", 0x81},         {u"+3801234567", u"+3801234567", 0x91},
  };
  std::u16string alphabet;
  // Code 0x1B is the escape to the extension table and no character of its own, so it is left out.
  for (int code = 0; code < 0x80; ++code)
    if (code != 0x1B) alphabet.push_back(G::SevenBitToChar(0, code));
  alphabet += u"^{}\\[~]|\u20AC";
  // Several of these fill a message exactly: 160 letters, 80 euro signs of two septets each, 70
  // UCS2 units, and 35 surrogate pairs, which are also 70 units.
  const std::u16string texts[] = {
      u"",
      u"hello",
      u"line one\r\nline two\r\n",
      alphabet.substr(0, 80),
      std::u16string(160, u'x'),
      std::u16string(80, u'\u20AC'),
      u"Gr\u00FC\u00DFe \u4E2D\u6587 \U0001F600",
      std::u16string(70, u'\u4E2D'),
      Repeat(u"\U0001F600", 35),
  };
  for (const Number& n : numbers) {
    for (const std::u16string& t : texts) {
      for (int report = 0; report < 2; ++report) {
        std::string pdu;
        std::u16string back;
        // A total of 0 asks for a single message without a header. No coding is passed in, so the
        // codec has to choose it from the text.
        const int r = Codec::EncodeSmsSubmit(pdu, t.c_str(), n.given, 0, 0, 0, report);
        ExpectSubmit(pdu, r, n.decoded, n.type, report, 0, 0, 0, back);
        EXPECT_EQ(Narrow(back), Narrow(t)) << pdu;
      }
    }
  }
}

// Splits a long text, writes every part, and reads the parts back.
void SplitAndJoin(const std::u16string& text, int reference) {
  std::vector<std::u16string> parts;
  ASSERT_EQ(Codec::SplitSmsText(text.c_str(), parts), 1) << Narrow(text);
  ASSERT_GE(parts.size(), 2u) << Narrow(text);
  std::u16string joined;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::u16string& p = parts[i];
    ASSERT_FALSE(p.empty());
    // A part must not end on the first half of a surrogate pair. The last unit is enough to tell.
    EXPECT_FALSE(p.back() >= 0xD800 && p.back() < 0xDC00) << "part " << i << " of " << Narrow(text);
    std::string pdu;
    std::u16string back;
    // Sequence numbers start at 1, so the index is raised by one.
    const int r = Codec::EncodeSmsSubmit(pdu, p.c_str(), u"+4917012345", (int)parts.size(), (int)i + 1, reference, 0);
    ExpectSubmit(pdu, r, u"+4917012345", 0x91, 0, (int)parts.size(), (int)i + 1, reference, back);
    EXPECT_EQ(Narrow(back), Narrow(p)) << pdu;
    joined += back;
  }
  EXPECT_EQ(Narrow(joined), Narrow(text));
}

TEST(SmsPduTable, LongTextsSplitWithoutBreakingCharacters) {
  // A line break, an extension character and a surrogate pair on every
  // position around each cut.
  for (int at = 140; at < 170; ++at) {
    std::u16string crlf(340, u'a');
    crlf.replace(at, 2, u"\r\n");
    // A 7-bit part holds 153 septets. The second break lies one part further on, so it sweeps
    // around the second cut at 306 while the first sweeps around 153.
    crlf.replace(at + 153, 2, u"\r\n");
    SplitAndJoin(crlf, 7);
    std::u16string ext(340, u'b');
    ext[at] = u'\u20AC';
    // Two extension characters side by side take 4 septets, and the cut may fall between them but
    // not inside either one.
    ext[at + 1] = u'{';
    SplitAndJoin(ext, 300);
  }
  for (int at = 55; at < 80; ++at) {
    std::u16string wide(150, u'\u4E2D');
    wide.replace(at, 2, u"\U0001F600");
    // A UCS2 part holds 67 units, so this pair moves around the second cut, at 134, as the first
    // does around 67.
    wide.replace(at + 67, 2, u"\U0001F600");
    SplitAndJoin(wide, 1);
    std::u16string crlf(150, u'\u4E2D');
    crlf.replace(at, 2, u"\r\n");
    SplitAndJoin(crlf, 2);
  }
  // As 67 is odd, a part of nothing but pairs has to stop at 66 units, which is 33 pairs. The 100
  // pairs make three such parts and a last one with a single pair.
  SplitAndJoin(Repeat(u"\U0001F600", 100), 3);

  // Beyond 15 parts the rest is left out, and the result says so.
  std::vector<std::u16string> parts;
  EXPECT_EQ(Codec::SplitSmsText(std::u16string(15 * 153 + 1, u'a').c_str(), parts), 0);
  EXPECT_EQ(parts.size(), 15u);
  EXPECT_EQ(Codec::SplitSmsText(std::u16string(15 * 153, u'a').c_str(), parts), 1);
  EXPECT_EQ(parts.size(), 15u);
  // The 160 characters stay in one part, since a single message needs no header and may use the
  // full length. An empty text also gives one part, so there is still a message to send.
  EXPECT_EQ(Codec::SplitSmsText(std::u16string(160, u'a').c_str(), parts), 1);
  EXPECT_EQ(parts.size(), 1u);
  EXPECT_EQ(Codec::SplitSmsText(u"", parts), 1);
  EXPECT_EQ(parts.size(), 1u);
}

}  // namespace

// A PDU that cannot be read is logged by its size only: its digits are the
// message itself.
TEST(SmsPduTable, AMalformedPduLeavesOnlyItsSizeInTheLog) {
  std::vector<std::u16string> lines;
  // The hook holds a reference to lines, so it is removed before the ASSERT below, which may leave
  // the function early.
  TavSetDebugOutputHook([&](const char16_t* text) { lines.emplace_back(text); });
  const std::string pdu = "0791947101670000040C91947110325462000022112214355000FF48656C6C6F";
  CSmsCodec::SmsMessage m;
  // Dropping 6 hex digits takes away three octets of user data, and the length octet FF promises
  // far more than remains.
  EXPECT_EQ(CSmsCodec::DecodeSmsPdu(pdu.substr(0, pdu.size() - 6), m), 0);
  TavSetDebugOutputHook(nullptr);
  ASSERT_FALSE(lines.empty()) << "the refusal is logged";
  // The searched digits are the sender's type and number as they stand in the PDU. No logged line
  // may contain them.
  for (const std::u16string& line : lines) EXPECT_EQ(line.find(u"91947110325462"), std::u16string::npos);
}
