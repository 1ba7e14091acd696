// The simulator's PDUs: long texts it delivers are cut where the codec cuts
// them, and it reads back every SMS-SUBMIT the codec writes.
#include <gtest/gtest.h>

#include <codec/SmsCodec.h>

#include <string>

#include "SmsPdu.h"

namespace {

using modemsim::BuildDeliverPdus;
using modemsim::DeliverOptions;

std::u16string Joined(const std::vector<std::string>& pdus, bool& pairKept) {
  std::u16string text;
  pairKept = true;
  for (const std::string& pdu : pdus) {
    CSmsCodec::SmsMessage m;
    EXPECT_EQ(CSmsCodec::DecodeSmsPdu(pdu, m), 1) << pdu;
    EXPECT_EQ(m.header.referenceBits, pdus.size() > 1 ? 8 : 0) << pdu;
    if (!m.text.empty() && m.text.back() >= 0xD800 && m.text.back() < 0xDC00) pairKept = false;
    text += m.text;
  }
  return text;
}

TEST(SimulatorPdus, LongTextsAreCutBetweenCharacters) {
  DeliverOptions o;
  o.when = 1767225600;
  o.reference = 9;
  // 40 emoji are 80 UTF-16 units: a cut after 67 units would split a pair.
  std::string emoji;
  for (int i = 0; i < 40; ++i) emoji += "\xF0\x9F\x98\x80";
  std::u16string wide;
  for (int i = 0; i < 40; ++i) wide += u"\U0001F600";
  for (const std::string& prefix : {std::string(), std::string("x")}) {
    auto pdus = BuildDeliverPdus("+4917012345", prefix + emoji, o);
    ASSERT_EQ(pdus.size(), 2u);
    bool pairKept = false;
    EXPECT_EQ(Joined(pdus, pairKept), std::u16string(prefix.begin(), prefix.end()) + wide);
    EXPECT_TRUE(pairKept) << prefix;
  }
  std::string lines;
  for (int i = 0; i < 80; ++i) lines += "ab\r\n";  // 320 septets as written
  auto pdus = BuildDeliverPdus("+4917012345", lines, o);
  ASSERT_EQ(pdus.size(), 3u);
  bool pairKept = false;
  EXPECT_EQ(Joined(pdus, pairKept), std::u16string(lines.begin(), lines.end()));
}

TEST(SimulatorPdus, SendersOfEveryKind) {
  DeliverOptions o;
  o.when = 1767225600;
  struct Case {
    const char* from;
    const char* address;  // as it stands in the PDU
    const char* number;   // as it is read back
  } cases[] = {
      {"+4917012345", "0A919471103254", "+4917012345"},
      {"1912345", "0781912143F5", "1912345"},
      {"Vodafone", "0ED0D637396C7EBBCB", "Vodafone"},
      {"Info", "07D049B7F90D", "Info"},
  };
  for (const Case& c : cases) {
    auto pdus = BuildDeliverPdus(c.from, "hi", o);
    ASSERT_EQ(pdus.size(), 1u) << c.from;
    EXPECT_NE(pdus[0].find("04" + std::string(c.address) + "0000"), std::string::npos) << pdus[0];
    CSmsCodec::SmsMessage m;
    ASSERT_EQ(CSmsCodec::DecodeSmsPdu(pdus[0], m), 1) << pdus[0];
    EXPECT_EQ(std::string(m.number.begin(), m.number.end()), c.number);
  }
  for (const char* refused : {"", "TwelveLetter", "a\u00e9", "+49abc"})
    EXPECT_TRUE(BuildDeliverPdus(refused, "hi", o).empty()) << refused;
}

TEST(SimulatorPdus, ReadsTheSubmitsTheCodecWrites) {
  struct Case {
    const char16_t* number;
    const char* destination;
    int report;
  } cases[] = {
      {u"+4917012345", "+4917012345", 0}, {u"0301234567", "0301234567", 1}, {u"*100#", "*100#", 0},
      {u"0049301234", "+49301234", 1},    {u"1912345", "1912345", 0},
  };
  for (const Case& c : cases) {
    std::string pdu;
    ASSERT_GT(CSmsCodec::EncodeSmsSubmit(pdu, u"hello", c.number, 0, 0, 0, c.report), 0);
    modemsim::SubmitInfo info;
    ASSERT_TRUE(modemsim::ParseSubmit(pdu, info)) << pdu;
    EXPECT_EQ(info.destination, c.destination);
    EXPECT_EQ(info.statusReportRequested, c.report != 0);
  }
  modemsim::SubmitInfo info;
  // A DELIVER, a cut SUBMIT and text that is not hex are refused.
  EXPECT_FALSE(modemsim::ParseSubmit("00040A91947110325400006221122143550005EE37683E06", info));
  EXPECT_FALSE(modemsim::ParseSubmit("00110005811A00FB0000FF05E8329B", info));
  EXPECT_FALSE(modemsim::ParseSubmit("0011zz", info));
}

}  // namespace
