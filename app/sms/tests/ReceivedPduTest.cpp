// The pure parts of the incoming road: PDUs read into their kinds and
// fields, the long-message table, the spam rules.
#include <gtest/gtest.h>

#include <GlobalFunction.h>

#include "LongMessageTable.h"
#include "ReceivedPdu.h"
#include "SmsPdus.h"
#include "SpamRules.h"

using namespace smstest;

namespace {

CString W(const std::string& s) { return CString(std::u16string(s.begin(), s.end()).c_str()); }

// One PDU to build and the reading expected of it; refBits 0 means that no concatenation element
// may be reported.
struct PduCase {
  const char* name;
  PduSpec spec;
  ReceivedPdu::Kind kind;
  std::u16string text;
  int refBits, ref, total, seq;
};

TEST(ReceivedPdu, KindsAndFieldsOfDeliveredMessages) {
  auto spec = [](std::u16string text, bool ucs2 = false) {
    PduSpec s;
    s.text = std::move(text);
    s.ucs2 = ucs2;
    return s;
  };
  auto part = [&](int bits, int ref, int total, int seq, std::u16string text = u"part") {
    PduSpec s = spec(std::move(text));
    s.refBits = bits;
    s.ref = ref;
    s.total = total;
    s.seq = seq;
    return s;
  };
  PduSpec noUdhi = spec(u"\u0500\u03A9 plain", true);  // user data that begins "050003"
  PduSpec port = spec(u"wap text");
  port.rawHeader = "06020482A682A7";
  PduSpec other = spec(u"picture");
  other.rawHeader = "0A0A0800000000000000";  // only some other element
  // These three headers name a part that cannot be placed: parts count from 1, so 0 is none, 4
  // lies beyond a total of 3, and 16 parts exceed kMaxLongMessageParts, which is 15. The text is
  // still readable, so each is filed as a message of its own.
  PduSpec zeroSeq = part(8, 5, 3, 0, u"zero");
  PduSpec beyond = part(8, 5, 3, 4, u"beyond");
  PduSpec tooMany = part(8, 5, 16, 2, u"sixteen");
  PduSpec headerClear = part(8, 5, 2, 1, u"clear");
  headerClear.udhi = false;
  PduSpec extraFirst = spec(u"after");
  extraFirst.rawHeader = "0B0403FFFFFF0804BEEF0302";  // another element, then a 16-bit concatenation
  const PduCase cases[] = {
      {"7-bit", spec(u"Hello there"), ReceivedPdu::kSingle, u"Hello there", 0, 0, 0, 0},
      {"GSM extension", spec(u"[1€]{x}~^\\|"), ReceivedPdu::kSingle, u"[1€]{x}~^\\|", 0, 0, 0, 0},
      {"UCS2 scripts and emoji", spec(u"Γειά Привет 你好 \U0001F600", true), ReceivedPdu::kSingle,
       u"Γειά Привет 你好 \U0001F600", 0, 0, 0, 0},
      {"050003 text without UDHI", noUdhi, ReceivedPdu::kSingle, u"\u0500\u03A9 plain", 0, 0, 0, 0},
      {"8-bit part", part(8, 200, 3, 2), ReceivedPdu::kPart, u"part", 8, 200, 3, 2},
      {"16-bit part", part(16, 0x1234, 9, 9), ReceivedPdu::kPart, u"part", 16, 0x1234, 9, 9},
      {"other element first", extraFirst, ReceivedPdu::kPart, u"after", 16, 0xBEEF, 3, 2},
      {"port header", port, ReceivedPdu::kSingle, u"wap text", 0, 0, 0, 0},
      {"unsupported header", other, ReceivedPdu::kUnsupported, u"picture", 0, 0, 0, 0},
      {"sequence 0 filed alone", zeroSeq, ReceivedPdu::kSingle, u"zero", 0, 0, 0, 0},
      {"sequence beyond total", beyond, ReceivedPdu::kSingle, u"beyond", 0, 0, 0, 0},
      {"more parts than the table", tooMany, ReceivedPdu::kSingle, u"sixteen", 0, 0, 0, 0},
  };
  for (const PduCase& c : cases) {
    SCOPED_TRACE(c.name);
    ReceivedPdu r = ReadReceivedPdu(W(BuildDeliver(c.spec)), false);
    EXPECT_EQ(r.kind, c.kind);
    if (c.kind != ReceivedPdu::kUnsupported) EXPECT_EQ(std::u16string((LPCTSTR)r.text), c.text);
    // For a rejected element these stay 0 too, so a message filed alone carries no half-read
    // reference, total or sequence.
    EXPECT_EQ(r.referenceBits, c.refBits);
    EXPECT_EQ(r.reference, c.ref);
    EXPECT_EQ(r.total, c.total);
    EXPECT_EQ(r.sequence, c.seq);
    EXPECT_EQ(r.number, _T("+4917012345678"));
  }
  // The header indicator decides: without it the same octets are text.
  ReceivedPdu clear = ReadReceivedPdu(W(BuildDeliver(headerClear)), false);
  // The text is not compared, because the header octets now count as characters in front of
  // "clear".
  EXPECT_EQ(clear.kind, ReceivedPdu::kSingle);
  EXPECT_EQ(clear.referenceBits, 0);
}

TEST(ReceivedPdu, SendersClassesReportsAndBadInput) {
  PduSpec alpha;
  alpha.from = "Tavrino";
  alpha.text = u"Your code";
  ReceivedPdu a = ReadReceivedPdu(W(BuildDeliver(alpha)), false);
  EXPECT_EQ(a.kind, ReceivedPdu::kSingle);
  EXPECT_EQ(a.alphanumeric, 1);
  EXPECT_EQ(a.number, _T("Tavrino"));

  PduSpec national;
  // Without a plus AddressField writes type 81 instead of 91, and the number must come back
  // without one.
  national.from = "01701234567";
  EXPECT_EQ(ReadReceivedPdu(W(BuildDeliver(national)), false).number, _T("01701234567"));

  PduSpec class2;
  // 0x12 is the class flag 0x10 plus 2 in the low bits. The next spec keeps the 2 but drops the
  // flag, so its class must read as 0.
  class2.dcs = 0x12;
  class2.text = u"to the SIM";
  EXPECT_EQ(ReadReceivedPdu(W(BuildDeliver(class2)), false).messageClass, 2);
  PduSpec noClass;
  noClass.dcs = 0x02;  // class bits without the class flag
  EXPECT_EQ(ReadReceivedPdu(W(BuildDeliver(noClass)), false).messageClass, 0);

  ReceivedPdu report = ReadReceivedPdu(W(BuildStatusReport(7, "+4917099887766", 0)), true);
  EXPECT_EQ(report.kind, ReceivedPdu::kStatusReport);
  EXPECT_EQ(report.text, _T("Delivery Report"));
  EXPECT_EQ(report.number, _T("+4917099887766"));

  for (const char* bad : {"07919471060040", "0791947106004004", "ZZ11", "07919471060040040C91947110325476000062102110000000FF41"}) {
    SCOPED_TRACE(bad);
    ReceivedPdu r = ReadReceivedPdu(W(bad), false);
    EXPECT_EQ(r.kind, ReceivedPdu::kBad);
    EXPECT_FALSE(r.problem.IsEmpty());
  }
}

TEST(ReceivedPdu, ReadAnswersGiveTheirPdu) {
  bool response = false;
  EXPECT_EQ(PduOfReceivedText(_T("\r\n+CMGR: 0,,24\r\n0791ABCD\r\n\r\nOK\r\n"), response), _T("0791ABCD"));
  EXPECT_TRUE(response);
  // The answer holds "CMGR" but not "+CMGR", and must give no PDU rather than be returned as the
  // text itself.
  EXPECT_EQ(PduOfReceivedText(_T("\r\n+CMS ERROR: 321 CMGR\r\n"), response), _T(""));
  EXPECT_EQ(PduOfReceivedText(_T("  0791ABCD\r\n"), response), _T("0791ABCD"));
  // The variable is shared by the calls, so the function must write false and not only true.
  EXPECT_FALSE(response);
}

TEST(LongMessageTable, PartsJoinInOrderPerSenderAndReference) {
  CLongMessageTable table;
  LongMessage done;
  // Adds one part with an 8-bit reference and tells whether it completed its message, which is
  // then in done. The index marks the part's place in the store, so that the order of Storages()
  // can be checked.
  auto add = [&](const char* number, int ref, int total, int seq, const char* text, int index, ULONGLONG now = 1) {
    LongMessagePart p;
    p.text = W(text);
    p.storage = {SmsStorage::kModem, index};
    return table.Add(W(number), 8, ref, total, seq, p, 0, 0, 0, "", now, done);
  };
  // Two senders on one reference, out of order and interleaved.
  EXPECT_FALSE(add("+491", 7, 3, 2, "B", 2));
  EXPECT_FALSE(add("+492", 7, 2, 2, "y", 3));
  EXPECT_FALSE(add("+491", 7, 3, 3, "C", 4));
  EXPECT_FALSE(add("+491", 7, 3, 3, "C", 5));  // repeated: its copy is deleted too
  // Sequence 1 comes last and completes 3 of 3; the repeated C must not have counted as the
  // missing part.
  EXPECT_TRUE(add("+491", 7, 3, 1, "A", 6));
  EXPECT_EQ(done.Text(), _T("ABC"));
  EXPECT_EQ(done.number, _T("+491"));
  EXPECT_EQ(done.FirstStorage().index, 6);
  std::vector<int> indexes;
  for (const SmsStorage& s : done.Storages()) indexes.push_back(s.index);
  // Parts come in sequence order, A from 6, B from 2 and C from 4, then the copy of C from 5, so
  // that each store entry can be deleted.
  EXPECT_EQ(indexes, (std::vector<int>{6, 2, 4, 5}));
  EXPECT_EQ(table.Size(), 1u);
  EXPECT_TRUE(add("+492", 7, 2, 1, "x", 8));
  EXPECT_EQ(done.Text(), _T("xy"));
  EXPECT_TRUE(table.Empty());

  // Waiting messages come out by age.
  add("+493", 1, 3, 1, "old", 9, 100);
  add("+494", 1, 3, 2, "new", 10, 500);
  EXPECT_EQ(table.OldestArrival(), 100u);
  // The limit 200 takes the message that arrived at 100 and leaves the one from 500; a message
  // taken out is returned with the parts it has.
  auto due = table.TakeWaitingSince(200);
  ASSERT_EQ(due.size(), 1u);
  EXPECT_EQ(due[0].Text(), _T("old"));
  EXPECT_EQ(table.Size(), 1u);
}

TEST(SpamRules, WholeNumbersAndNonEmptySentences) {
  struct Case {
    const char* sender;
    std::vector<CString> list;
    bool spam;
  } numbers[] = {
      {"+4917012345", {_T("+4917012345")}, true},
      {"+4917012345", {_T("017012345")}, true},     // national form with the trunk 0
      {"+4917012345", {_T("0049 17012345")}, true},  // 00 for +
      {"+4917012345", {_T("17012345")}, true},       // without the dialling code
      {"+4917012345", {_T("")}, false},              // a blank entry matches nothing
      {"+4917012345", {_T("  ")}, false},
      {"+4917012345", {_T("123")}, false},           // part of the number only
      {"+4917012345", {_T("+49170123456")}, false},
      {"Tavrino", {_T("Tavrino")}, true},
      {"Tavrino", {_T("Tav")}, false},
  };
  for (const Case& c : numbers) {
    SCOPED_TRACE(c.sender);
    // For the entry "0049 17012345" the space is dropped and 00 becomes +, which gives the
    // sender's own form +4917012345.
    EXPECT_EQ(IsSpamNumber(W(c.sender), c.list), c.spam);
  }
  // The blank entry ahead of the match must neither match nor end the search; the text is compared
  // in lower case, so "WON a" is found by "won a".
  EXPECT_TRUE(IsSpamText(_T("You WON a prize"), {_T(""), _T("won a")}));
  EXPECT_FALSE(IsSpamText(_T("Lunch at noon?"), {_T(""), _T("   "), _T("won a")}));
  EXPECT_FALSE(IsSpamText(_T(""), {_T("x")}));
}

}  // namespace
