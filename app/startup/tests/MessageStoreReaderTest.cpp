// The message-store reader against the modem simulator: SIM messages copied
// (long ones joined by sender and reference in part order), modem-memory
// messages handed on and deleted, the end reports, and a log without texts.
#include <MessageTable.h>

#include <map>
#include <thread>

#include "support/StartupFixture.h"

using namespace startuptest;

namespace {

// Runs the reader against the simulator's SIM and modem-memory stores, then compares the database,
// the posted reports and the log. Record numbers in the tests are the simulator's, counted from 1
// in the order of the Add calls.
class MessageReader : public StartupFixture {
 protected:
  // Runs the reader to its end on the test's own thread; the unplug test starts a thread instead
  // because it has to act midway.
  int Run() {
    SimReaderContext ctx = Context();
    return RunMessageStoreReader(ctx);
  }
  // A failed ASSERT leaves only this helper, not the test that called it.
  void Add(const std::string& store, int stat, const std::string& pdu) {
    ASSERT_TRUE(Ctl("store " + store + " add " + std::to_string(stat) + " " + pdu));
  }
  // Keyed by text, so two messages with the same text would hide one another; the check inside
  // reports that as a failure.
  std::map<CString, CMessageItem> ByText() {
    std::map<CString, CMessageItem> out;
    for (auto& m : SimMessages()) {
      EXPECT_EQ(out.count(m.GetMainMessage()), 0u) << CStringA(m.GetMainMessage()).GetString();
      out[m.GetMainMessage()] = m;
    }
    return out;
  }
};

// Joining needs both keys. Reference 7 is used by two senders, and Anna also sends under 9, so
// neither sender nor reference alone would sort the parts correctly.
TEST_F(MessageReader, InterleavedAndOutOfOrderPartsJoinBySenderAndReference) {
  StartModem();
  ASSERT_TRUE(Ctl("store SM clear"));
  const std::string anna = "+491701111111", bernd = "+491702222222";
  // Two long messages with the same reference from two senders, a third
  // from Anna, their parts mixed and out of order, with single ones between.
  Add("SM", 1, DeliverPdu(anna, u"two-", 7, 3, 2));                    // 1
  // The last three arguments are reference, number of parts and part number: this is part 1 of 2
  // under reference 7.
  Add("SM", 1, DeliverPdu(bernd, u"B one ", 7, 2, 1));                 // 2
  Add("SM", 1, DeliverPdu(anna, u"Single from Anna"));                 // 3
  Add("SM", 1, DeliverPdu(anna, u"one-", 7, 3, 1));                    // 4
  Add("SM", 1, DeliverPdu(anna, u"X2", 9, 2, 2));                      // 5
  Add("SM", 1, DeliverPdu(bernd, u"B two", 7, 2, 2));                  // 6
  Add("SM", 1, DeliverPdu(anna, u"three", 7, 3, 3));                   // 7
  Add("SM", 3, SubmitPdu("+491703333333", u"Sent without validity"));  // 8
  Add("SM", 1, StatusReportPdu(42, "+491703333333", 0));               // 9
  Add("SM", 1, DeliverPdu(anna, u"X1 ", 9, 2, 1));                     // 10
  Add("SM", 1, DeliverPdu(bernd, u"lost part ", 11, 3, 1));            // 11: parts 2 and 3 never come
  EXPECT_EQ(Run(), READER_END_0);
  auto reports = ReportsOf(WM_SIM_READ_COMPLETE);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].wParam, 0u);
  EXPECT_EQ(reports[0].lParam, 1);

  auto m = ByText();
  // Eleven records become seven messages: seven of them are parts of the three complete long ones,
  // and the other four stand alone.
  ASSERT_EQ(m.size(), 7u);
  ASSERT_TRUE(m.count(u"one-two-three"));
  // The indexes follow the part order, not the record order: part 1 lies in record 4, part 2 in
  // record 1 and part 3 in record 7.
  EXPECT_EQ(CString(m[u"one-two-three"].GetIndexArray()), CString(u"4,1,7"));
  // The message as a whole carries the record of its first part, not the lowest one.
  EXPECT_EQ(m[u"one-two-three"].GetUSIMIndex(), 4);
  EXPECT_EQ(CString(m[u"one-two-three"].GetSendOrReceivedPhoneNumber()), CString(anna.c_str()));
  ASSERT_TRUE(m.count(u"B one B two"));
  EXPECT_EQ(CString(m[u"B one B two"].GetIndexArray()), CString(u"2,6"));
  ASSERT_TRUE(m.count(u"X1 X2"));
  EXPECT_EQ(CString(m[u"X1 X2"].GetIndexArray()), CString(u"10,5"));
  // An incomplete message isn't dropped; it is stored with the one part that came.
  ASSERT_TRUE(m.count(u"lost part "));  // kept with the part found
  EXPECT_EQ(CString(m[u"lost part "].GetIndexArray()), CString(u"11"));
  ASSERT_TRUE(m.count(u"Single from Anna"));
  EXPECT_EQ(m[u"Single from Anna"].GetMessageType(), MESSAGE_TYPE_RECEIVED);
  EXPECT_EQ(m[u"Single from Anna"].GetMessageStoredPosition(), MESSAGE_STORED_POSITION_INBOX);
  // The records were added with status 1, which is stored as the read status.
  EXPECT_EQ(m[u"Single from Anna"].GetReadOrNotStatus(), 1u);
  EXPECT_NE(m[u"Single from Anna"].GetSendOrReceivedTimeHigh(), 0u);

  // The sent one, without validity period: in the sent folder, time 0.
  ASSERT_TRUE(m.count(u"Sent without validity"));
  const CMessageItem& sent = m[u"Sent without validity"];
  EXPECT_EQ(sent.GetMessageType(), MESSAGE_TYPE_SENT);
  EXPECT_EQ(sent.GetMessageStoredPosition(), MESSAGE_STORED_POSITION_SENT);
  EXPECT_EQ(sent.GetSendOrReceivedTimeHigh(), 0u);
  EXPECT_EQ(sent.GetSendOrReceivedTimeLow(), 0u);
  EXPECT_EQ(CString(sent.GetSendOrReceivedPhoneNumber()), CString(u"+491703333333"));

  // The status report is read as one: a delivery report for its recipient.
  ASSERT_TRUE(m.count(u"Delivery Report"));
  EXPECT_EQ(m[u"Delivery Report"].GetMessageType(), MESSAGE_TYPE_RECEIVED);
  EXPECT_EQ(CString(m[u"Delivery Report"].GetSendOrReceivedPhoneNumber()), CString(u"+491703333333"));
  EXPECT_EQ(m[u"Delivery Report"].GetUSIMIndex(), 9);

  // The log holds no text of any message.
  for (const char16_t* text : {u"two-", u"Single from Anna", u"Sent without validity", u"B one"})
    EXPECT_FALSE(LogHas(text)) << CStringA(text).GetString();
}

TEST_F(MessageReader, EmptyRecordsAreSkippedAndAFullSimIsReported) {
  StartModem();
  ASSERT_TRUE(Ctl("store SM clear"));
  ASSERT_TRUE(Ctl("store SM capacity 5"));
  // Sender and text both change with i, so the five can't be taken for duplicates or parts of one
  // message.
  for (int i = 0; i < 5; ++i) Add("SM", 1, DeliverPdu("+4917012345" + std::to_string(i), u"Message " + std::u16string(1, u'A' + i)));
  // The modem memory is emptied so that the result depends on the SIM store alone.
  ASSERT_TRUE(Ctl("store ME clear"));
  // A full SIM changes both the return value and wParam of the report; the other complete runs end
  // with READER_END_0.
  EXPECT_EQ(Run(), READER_END_1);
  auto reports = ReportsOf(WM_SIM_READ_COMPLETE);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].wParam, 1u);  // full
  EXPECT_EQ(SimMessages().size(), 5u);
  EXPECT_EQ(m_facade->GetUSIMMSGMaxCount(), 5);
  EXPECT_EQ(m_facade->GetUSIMMSGUsedCount(), 5);
}

// The number of messages doesn't say which records hold them, so the reader has to ask for every
// record up to the capacity instead of stopping after the third message.
TEST_F(MessageReader, ASimWithThreeMessagesInTwentyRecordsReadsAllTwenty) {
  StartModem();
  ASSERT_TRUE(Ctl("store SM clear"));
  ASSERT_TRUE(Ctl("store SM capacity 20"));
  ASSERT_TRUE(Ctl("store SM text 1 +491701111111 first"));
  ASSERT_TRUE(Ctl("store SM text 1 +491701111111 second"));
  ASSERT_TRUE(Ctl("store SM text 1 +491701111111 third"));
  EXPECT_EQ(Run(), READER_END_0);
  // Counts the sent lines that begin with the read command; rfind with position 0 matches only at
  // the start.
  int reads = 0;
  for (const std::string& line : Sent())
    if (line.rfind("AT+CMGR=", 0) == 0) ++reads;
  EXPECT_EQ(reads, 20);
  EXPECT_EQ(SimMessages().size(), 3u);
}

TEST_F(MessageReader, ModemMemoryMessagesAreHandedOnAndDeleted) {
  StartModem();
  ASSERT_TRUE(Ctl("store SM clear"));
  ASSERT_TRUE(Ctl("store ME clear"));
  ASSERT_TRUE(Ctl("store ME text 0 +491704444444 Welcome"));
  ASSERT_TRUE(Ctl("store ME text 0 +491704444445 Again"));
  EXPECT_EQ(Run(), READER_END_0);
  auto handed = ReportsOf(WM_SMS_PDU_RECEIVED);
  ASSERT_EQ(handed.size(), 2u);
  // Here lParam is the record's index in the modem memory, 1 and then 2, so they were handed on in
  // store order.
  EXPECT_EQ(handed[0].lParam, 1);
  EXPECT_EQ(handed[1].lParam, 2);
  // The whole answer is handed on, its header included, not just the PDU.
  EXPECT_GE(handed[0].text.Find(u"+CMGR"), 0);
  EXPECT_EQ(m_sim->Control("store ME count"), "OK 0");
  EXPECT_TRUE(SimMessages().empty());  // filed by the decoder, not here
  // The SIM store is selected again at the end.
  auto sent = Sent();
  ASSERT_FALSE(sent.empty());
  // Overwritten at each match, so it ends up holding the last store selection. Leaving the modem
  // memory selected would send later message commands to the wrong store.
  std::string lastCpms;
  for (auto& l : sent)
    if (l.rfind("AT+CPMS=", 0) == 0) lastCpms = l;
  EXPECT_EQ(lastCpms, "AT+CPMS=\"SM\",\"SM\",\"ME\"");
}

TEST_F(MessageReader, ModemMemoryMessagesTheDecoderDidNotFileStay) {
  StartModem();
  ASSERT_TRUE(Ctl("store SM clear"));
  ASSERT_TRUE(Ctl("store ME clear"));
  ASSERT_TRUE(Ctl("store ME text 0 +491704444444 Welcome"));
  // The receiver of the PDU now answers 0, meaning not filed. Deleting the record then would lose
  // the message, so it must stay and no delete command may go out.
  SetPduAnswer(0);
  EXPECT_EQ(Run(), READER_END_0);
  EXPECT_EQ(ReportsOf(WM_SMS_PDU_RECEIVED).size(), 1u);
  EXPECT_EQ(m_sim->Control("store ME count"), "OK 1");
  for (const std::string& line : Sent()) EXPECT_NE(line.rfind("AT+CMGD=", 0), 0u) << line;
}

TEST_F(MessageReader, AModemUnpluggedWhileReadingStoresNothingAndReportsNothing) {
  StartModem();
  ASSERT_TRUE(Ctl("store SM clear"));
  ASSERT_TRUE(Ctl("store SM fill 20"));
  SimReaderContext ctx = Context();
  // The value -2 marks the reader as still running. It is atomic because the reader's thread
  // writes it while this one polls.
  std::atomic<int> result{-2};
  std::thread t([&] { result = RunMessageStoreReader(ctx); });
  // Waiting for record 10 of 20 puts the unplugging in the middle, with some messages already
  // read.
  EXPECT_TRUE(PumpUntil([&] { return m_sim->WaitForCommand("AT+CMGR=10", 1); }, 30000));
  // The flag is cleared before the port goes, so a reader whose command fails already finds the
  // modem marked as gone.
  m_facade->SetModemIsConnectedOrNot(0);
  m_sim->Unplug();
  EXPECT_TRUE(PumpUntil([&] { return result != -2; }, 30000));
  t.join();
  EXPECT_EQ(result, READER_STOPPED);
  EXPECT_TRUE(ReportsOf(WM_SIM_READ_COMPLETE).empty());
  // Messages read before the unplugging are missing too: nothing reaches the database from a
  // broken run.
  EXPECT_TRUE(SimMessages().empty());
  EXPECT_TRUE(LogHas(u"[SMS][THREAD] return by CLOSING or DEVICEREMOVE."));
}

TEST_F(MessageReader, GarbageRecordsAreLoggedBySizeAndSkipped) {
  StartModem();
  ASSERT_TRUE(Ctl("store SM clear"));
  // One bad record must not end the run, so a readable one follows it.
  Add("SM", 1, "0004");                                       // cut short after the first octet
  Add("SM", 1, DeliverPdu("+491701111111", u"Readable"));
  EXPECT_EQ(Run(), READER_END_0);
  auto m = ByText();
  EXPECT_EQ(m.size(), 1u);
  EXPECT_TRUE(m.count(u"Readable"));
  // The log gives the length of the bad record, four hex digits, in place of its content.
  EXPECT_TRUE(LogHas(u"(4 hex digits)"));
}

}  // namespace
