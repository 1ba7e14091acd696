// Phone-number rules: checks, the dialling-code tables, comparison and the
// international form.
#include <gtest/gtest.h>

#include <string>

#include "GlobalFunction.h"

namespace {

using G = CGlobalFunction;

TEST(DiallingCodes, TablesKeepTheirOrderAndPlusForm) {
  ASSERT_EQ(G::DIALLING_CODE_COUNT, 210);
  EXPECT_EQ(CString(G::DiallingCodeTable[0]), u"1");
  EXPECT_EQ(CString(G::DiallingCodeTable[1]), u"1+246");
  EXPECT_EQ(CString(G::DiallingCodeTable[10]), u"7");
  EXPECT_EQ(CString(G::DiallingCodeTable[23]), u"42");
  EXPECT_EQ(CString(G::DiallingCodeTable[24]), u"42");
  EXPECT_EQ(CString(G::DiallingCodeTable[209]), u"994");
  for (int i = 0; i < G::DIALLING_CODE_COUNT; ++i)
    EXPECT_EQ(CString(G::DiallingCodeTableWithPlus[i]), CString(u"+") + G::DiallingCodeTable[i]) << i;
}

TEST(PhoneNumber, NumberOnlyAndDisplayCopy) {
  struct Case {
    const char16_t* text;
    int result;
  } cases[] = {{u"+49-170*1", 1}, {u"", 1}, {u"0123456789", 1}, {u"12#", 0},
               {u"12 3", 0},      {u"abc", 0}, {u"\uFF11", 0}};
  for (const Case& c : cases) EXPECT_EQ(G::IsNumberOnlyString(c.text), c.result);

  LPCTSTR first = G::InsertHypenInTheNumber(u"01701234567");
  EXPECT_EQ(CString(first), u"01701234567");
  LPCTSTR second = G::InsertHypenInTheNumber(u"+4930");
  EXPECT_EQ(CString(second), u"+4930");
  EXPECT_EQ(CString(G::InsertHypenInTheNumber(nullptr)), u"");
}

TEST(PhoneNumber, CompareMatchesTheSamePartyOnly) {
  struct Case {
    const char16_t* first;
    const char16_t* second;
    int result;
  } cases[] = {
      {u"0170-1234567", u"01701234567", 1},
      {u"1234;", u"1234", 1},
      {u"Vodafone", u"VODAFONE", 1},
      // National and international forms of one number.
      {u"+447911123456", u"07911123456", 1},
      {u"00447911123456", u"+447911123456", 1},
      {u"+447911123456", u"447911123456", 1},
      {u"+491701234567", u"0170-1234567", 1},
      {u"+8613812345678", u"13812345678", 1},
      {u"+6834002", u"6834002", 1},
      // A number inside another belongs to someone else.
      {u"1234", u"99123499", 0},
      {u"99123499", u"1234", 0},
      {u"1234", u"991234", 0},
      {u"5551234", u"+12125551234", 0},
      {u"+33612345678", u"+34612345678", 0},
      {u"12345", u"12346", 0},
      {u"", u"123", 0},
      {u"123", u"", 0},
      {u";-", u"1", 0},
      {nullptr, u"1", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(G::ComaprePhoneNumber(c.first, c.second), c.result)
        << (const char*)CStringA(c.first) << " / " << (const char*)CStringA(c.second);
    EXPECT_EQ(G::ComaprePhoneNumber(c.second, c.first), c.result);
  }
}

TEST(PhoneNumber, SameSubscriberStripsCodeAndTrunkZero) {
  struct Case {
    const char16_t* first;
    const char16_t* second;
    int result;
  } cases[] = {
      {u"+447911123456", u"07911123456", 1},
      {u"00447911123456", u"07911123456", 1},
      {u"+44-7911;123456", u"7911123456", 1},
      {u"+12465551234", u"2465551234", 1},  // "1" stands before "1+246"
      {u"+49301234", u"0301234", 1},
      {u"+33123", u"+34123", 0},
      {u"abc", u"ABC", 0},  // exact, not ignoring case
      {u"", u"", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(G::IsTheSamePhoneNumber(c.first, c.second), c.result);
}

TEST(PhoneNumber, FullFormAddsThePlusOnlyToInternationalNumbers) {
  struct Case {
    const char16_t* number;
    const char16_t* full;
  } cases[] = {
      {u"0049301234", u"+49301234"},
      {u"49301234", u"+49301234"},
      {u"4917012345678", u"+4917012345678"},
      {u"0301234", u"0301234"},
      {u"+49301234", u"+49301234"},
      {u"00", u"+"},
      {u"", u""},
      // Short codes and local numbers stay as they are.
      {u"1234", u"1234"},
      {u"88888", u"88888"},
      {u"3301234", u"3301234"},
      // So do texts that are not numbers and numbers too long for E.164.
      {u"7Eleven", u"7Eleven"},
      {u"4930-1234567", u"4930-1234567"},
      {u"4930123456789012", u"4930123456789012"},
      {u"*100#", u"*100#"},
  };
  for (const Case& c : cases) EXPECT_EQ(G::MakeFullPhoneNumber(c.number), c.full) << (const char*)CStringA(c.number);
}

TEST(PhoneNumber, OnlyNumberDropsTheDiallingCode) {
  struct Case {
    const char16_t* number;
    const char16_t* rest;
  } cases[] = {
      {u"+49301234", u"301234"},
      {u"+12465551234", u"2465551234"},
      {u"+3531234", u"1234"},
      {u"0301234", u"0301234"},
      {u"+999", u"+999"},
      {u"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(G::GetOnlyPhoneNumber(c.number), c.rest);
}

}  // namespace
