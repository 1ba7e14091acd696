// The answers and reports of the modem read into states, types and names.
#include <gtest/gtest.h>

#include "StatusParsers.h"

using namespace connstate;

// Feeds literal modem answers and unsolicited reports to the parsing and mapping functions, with
// no modem, fixture or shared state, so the tests can run in any order. Text is first read into a
// number or a struct, and that value is then mapped to a UI state or a network type. Where a table
// of cases is walked, a failed check goes on to the next row or streams its input, so a new form
// of answer usually needs just one more row.
TEST(StatusParsers, RegistrationTextsGiveTheLastStatus) {
  struct Case {
    const char16_t* text;
    int status;
  } cases[] = {
      {u"\r\n+CREG: 1\r\n", 1},                      // report
      {u"\r\n+CREG: 0,5\r\n\r\nOK\r\n", 5},          // answer: mode then status
      {u"+CREG: 2,1,\"00C3\",\"0010\"\r\n", 1},      // answer with the cell
      {u"+CREG: 2\r\n+CREG: 1,3\r\n", 3},            // the last one wins
      {u"+CREG: 4", 4},
      {u"\r\nOK\r\n", -1},                           // nothing to read
      {u"+CREG:", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseCregStatus(c.text), c.status) << CStringA(c.text).GetString();
}

TEST(StatusParsers, RegistrationStatusToState) {
  struct Case {
    int status, state;
    bool roaming, again;
  } cases[] = {
      {0, UI_INVALID_SERVICE, false, false}, {1, UI_IN_SERVICE, false, false}, {2, UI_SEARCHING, false, false},
      {3, UI_LIMITED_SERVICE, false, false}, {4, -1, false, true},            {5, UI_IN_SERVICE, true, false},
      {7, -1, false, false},                 {-1, -1, false, false},
  };
  // State -1 has two meanings that only askAgain separates: status 4 gives no state but wants
  // another query, while the unknown 7 and the parser's own -1 want nothing at all.
  for (const Case& c : cases) {
    RegistrationMapping m = MapRegistrationStatus(c.status);
    EXPECT_EQ(m.state, c.state) << c.status;
    EXPECT_EQ(m.roaming, c.roaming) << c.status;
    EXPECT_EQ(m.askAgain, c.again) << c.status;
  }
  // ParseCregStatus reads 1 from the second text, but this parser gives -1 for it. A report that
  // comes in during a query is therefore not taken for the answer to that query.
  EXPECT_EQ(ParseRegistrationAnswer(u"\r\n+CREG: 0,5\r\n\r\nOK\r\n"), 5);
  EXPECT_EQ(ParseRegistrationAnswer(u"\r\n+CREG: 1\r\n"), -1);
}

TEST(StatusParsers, NetworkStateReportsAndAnswers) {
  struct Case {
    const char16_t* text;
    int fields, signal;
    const char16_t* mccMnc;
    // The report and the query are typed by separate functions, and the expected values differ in
    // one row: HSDPA without 3G is disconnected as a report but HSPA as a query.
    int reportType, queryType;
  } cases[] = {
      {u"%NWSTATE: 23,26201,3G,HSDPA", 4, 23, u"26201", NET_HSPA, NET_HSPA},
      {u"\r\n%NWSTATE: 18,26201,3G,NONE\r\n\r\nOK\r\n", 4, 18, u"26201", NET_3G, NET_3G},
      {u"%NWSTATE: 9,26202,EDGE,NONE", 4, 9, u"26202", NET_EDGE, NET_EDGE},
      {u"%NWSTATE: 9,26202,2G,NONE", 4, 9, u"26202", NET_2G, NET_2G},
      {u"%NWSTATE: -1,26201,NONE,NONE", 4, -1, u"26201", NET_DISCONNECTED, NET_DISCONNECTED},
      {u"%NWSTATE: 20,26201,3G-HSUPA,NONE", 4, 20, u"26201", NET_HSPA, NET_HSPA},
      {u"%NWSTATE: 20,26201,HSDPA,NONE", 4, 20, u"26201", NET_DISCONNECTED, NET_HSPA},  // no "3G"
      {u"%NWSTATE: 20,26201,LTE,NONE", 4, 20, u"26201", NET_DISCONNECTED, NET_DISCONNECTED},
      {u"%NWSTATE: 20", 1, 20, u"", NET_DISCONNECTED, NET_DISCONNECTED},
  };
  for (const Case& c : cases) {
    NwState s;
    // Missing trailing fields are not a failure: "%NWSTATE: 20" still parses, with fields 1,
    // signal 20 and an empty network code. Callers have to look at fields to know what was read.
    ASSERT_TRUE(ParseNwState(c.text, s)) << CStringA(c.text).GetString();
    EXPECT_EQ(s.fields, c.fields) << CStringA(c.text).GetString();
    EXPECT_EQ(s.signal, c.signal) << CStringA(c.text).GetString();
    EXPECT_EQ(s.mccMnc, CString(c.mccMnc));
    EXPECT_EQ(NetworkTypeOfReport(s), c.reportType) << CStringA(c.text).GetString();
    EXPECT_EQ(NetworkTypeOfQuery(s), c.queryType) << CStringA(c.text).GetString();
  }
  NwState s;
  EXPECT_FALSE(ParseNwState(u"+CREG: 1", s));
}

// These register states are numbered differently from the +CREG ones: 1 means no service here but
// in service there, so the two mappings can't stand in for each other.
TEST(StatusParsers, MobileBroadbandRegisterStates) {
  struct Case {
    int reg, state;
    bool roaming;
  } cases[] = {{1, UI_INVALID_SERVICE, false}, {2, UI_SEARCHING, false}, {3, UI_IN_SERVICE, false},
               {4, UI_IN_SERVICE, true},       {5, UI_IN_SERVICE, true}, {0, UI_LIMITED_SERVICE, false}};
  for (const Case& c : cases) {
    // Starts as the opposite of the expected value, so a mapping that forgets to write its output
    // fails in every row, also where false is expected.
    bool roaming = !c.roaming;
    EXPECT_EQ(MapMbnRegisterState(c.reg, roaming), c.state) << c.reg;
    EXPECT_EQ(roaming, c.roaming) << c.reg;
  }
}

TEST(StatusParsers, ProfileKeysAndNetworkNames) {
  EXPECT_EQ(ProfileKeyOfMccMnc(u"26201"), CString(u"262-01"));
  EXPECT_EQ(ProfileKeyOfMccMnc(u"310260"), CString(u"310-260"));
  // The key is not just the code split after three digits: 24412 becomes 244-3, not 244-12.
  EXPECT_EQ(ProfileKeyOfMccMnc(u"24412"), CString(u"244-3"));
  // The MNC's length by the MCC's own rule.
  EXPECT_EQ(ProfileTableCodeOfAir(u"732101"), CString(u"732101"));
  // The country code alone does not settle the length: under 722, "722341" loses its last digit
  // while "722070" keeps all six.
  EXPECT_EQ(ProfileTableCodeOfAir(u"722341"), CString(u"72234"));
  EXPECT_EQ(ProfileTableCodeOfAir(u"722070"), CString(u"722070"));
  EXPECT_EQ(ProfileTableCodeOfAir(u"26201"), CString(u"26201"));
  // The quoted name is UCS2 in hex, four digits a character: 0054 is T, 006F is o, and so on.
  EXPECT_EQ(ServiceProviderName(u"\r\n*TSPN: \"0054006F006E00690061\"\r\n\r\nOK\r\n"), CString(u"Tonia"));
  EXPECT_EQ(ServiceProviderName(u"\r\n*TSPN: \"\"\r\n\r\nOK\r\n"), CString());
  EXPECT_EQ(ServiceProviderName(u"\r\nOK\r\n"), CString());
}

TEST(StatusParsers, SimReadinessAndRadio) {
  EXPECT_TRUE(IsSimInitReady(u"\r\n%ISIMINIT: 1,1,1\r\n\r\nOK\r\n"));
  EXPECT_TRUE(IsSimInitReady(u"%ISIMINIT: 1, 1, 1"));
  EXPECT_FALSE(IsSimInitReady(u"%ISIMINIT: 1,0,0"));
  EXPECT_FALSE(IsSimInitReady(u"%ISIMINIT: 0,0,0"));
  EXPECT_FALSE(IsSimInitReady(u"%ISIMINIT: 1,1,"));
  EXPECT_FALSE(IsSimInitReady(u"ERROR"));
  EXPECT_TRUE(IsRadioOffAnswer(u"\r\n+CFUN: 4\r\n\r\nOK\r\n"));
  EXPECT_FALSE(IsRadioOffAnswer(u"\r\n+CFUN: 1\r\n\r\nOK\r\n"));
}

TEST(StatusParsers, StorageInfoAnswersFreeAndTotal) {
  // 3 of 30 messages used: 27 free.
  EXPECT_EQ(StorageInfo(1, u"\r\n+CPMS: 3,30,3,30,1,100\r\n\r\nOK\r\n", 0, 0), (27 << 16) | 30);
  // The answer gives used before total, so 250 - 240 leaves 10 free for the high word.
  EXPECT_EQ(StorageInfo(2, u"\r\n+CPBS: \"SM\",240,250\r\n\r\nOK\r\n", 0, 0), (10 << 16) | 250);
  // Kind 3 ignores the text and takes total and used from the last two arguments: 10 - 4 = 6 free.
  EXPECT_EQ(StorageInfo(3, CString(), 10, 4), (6 << 16) | 10);
  // The first pair of numbers counts, not the second with its 0 used. Free is 0, so just the total
  // remains, which keeps a full store apart from the 0 of an unreadable answer.
  EXPECT_EQ(StorageInfo(1, u"\r\n+CPMS: 30,30,0,30,0,100\r\n", 0, 0), 30);  // full
  EXPECT_EQ(StorageInfo(1, u"ERROR", 0, 0), 0);
  EXPECT_EQ(StorageInfo(2, u"\r\n+CPBS: \"SM\"\r\n", 0, 0), 0);
  EXPECT_EQ(StorageInfo(4, u"+CPMS: 1,2", 0, 0), 0);
}
