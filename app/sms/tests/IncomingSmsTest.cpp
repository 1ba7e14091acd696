// Incoming messages through the modem simulator: announced with "+CMTI",
// read with "+CMGR", filed once and deleted from the store afterwards; long
// messages in any order with either header size; what cannot be filed
// stays in the store.
#include <GlobalFunction.h>
#include <MessageTable.h>

#include <algorithm>
#include <map>
#include <set>

#include "SmsFixture.h"

using namespace smstest;

namespace {

// Widens each byte to one UTF-16 unit without decoding, so it suits ASCII only, such as PDU hex
// and digits.
CString W(const std::string& s) { return CString(std::u16string(s.begin(), s.end()).c_str()); }
std::u16string U(const std::string& s) { return std::u16string(s.begin(), s.end()); }

class IncomingSms : public SmsFixture {
 protected:
  std::u16string TextOf(const CMessageItem& item) { return std::u16string(item.GetMainMessage()); }
  // Counts the lines of Sent() that begin with the prefix: rfind from position 0 can match nowhere
  // else.
  int Count(const std::string& prefix) {
    int n = 0;
    for (const std::string& line : Sent()) n += line.rfind(prefix, 0) == 0;
    return n;
  }
};

TEST_F(IncomingSms, EachKindOfMessageIsFiledOnceAndLeavesTheStore) {
  ASSERT_NO_FATAL_FAILURE(StartSmsModem());
  struct Case {
    const char* name;
    PduSpec spec;
    CString number;
    int noReply;
  };
  auto spec = [](std::string from, std::u16string text, bool ucs2 = false) {
    PduSpec s;
    s.from = std::move(from);
    s.text = std::move(text);
    s.ucs2 = ucs2;
    return s;
  };
  // U+0500 and U+03A9 go out as the octets 05 00 03 A9, which look like the start of an 8-bit
  // concatenation element. The spec sets no header, so the PDU carries no header flag and all of
  // it must be filed as text.
  PduSpec noUdhi = spec("+4917011111111", u"\u0500\u03A9 begins like a header", true);
  const Case cases[] = {
      {"international 7-bit", spec("+4917012345678", u"See you at 8"), _T("+4917012345678"), 0},
      {"national", spec("01701234567", u"Call me"), _T("01701234567"), 0},
      {"extension characters", spec("+4917012345679", u"Price: 5€ [net] {ok} ~ ^ | \\"), _T("+4917012345679"), 0},
      {"Greek Cyrillic CJK emoji", spec("+306912345678", u"Καλημέρα Здравствуйте 早上好 \U0001F44B\U0001F600", true),
       _T("+306912345678"), 0},
      {"alphanumeric sender", spec("Tavrino", u"Your code is 4711"), _T("Tavrino"), 1},
      {"050003 text without header indicator", noUdhi, _T("+4917011111111"), 0},
  };
  size_t n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Deliver(BuildDeliver(c.spec)));
    // Each case waits for its own message before the next is delivered, so Stored().back() is the
    // one just sent.
    ASSERT_TRUE(PumpUntilStored(++n));
    CMessageItem item = Stored().back();
    EXPECT_EQ(TextOf(item), c.spec.text);
    EXPECT_EQ(CString(item.GetSendOrReceivedPhoneNumber()), c.number);
    EXPECT_EQ((int)item.GetNoReplay(), c.noReply);
    EXPECT_EQ(item.GetMessageStoredPosition(), MESSAGE_STORED_POSITION_INBOX);
    EXPECT_EQ(item.GetStoragePosition(), STORAGE_POSITION_PC);
    EXPECT_EQ((int)item.GetReadOrNotStatus(), 0);
    EXPECT_NE(item.GetSendOrReceivedTimeHigh(), 0u);
  }
  Settle();
  EXPECT_EQ(Stored().size(), n);
  EXPECT_EQ(m_host.announced.size(), n);
  EXPECT_EQ(StoreCount("ME"), 0);
  // Neither a text nor a whole number reached the log.
  for (const CString& line : Log()) {
    EXPECT_LT(line.Find(_T("See you at 8")), 0);
    EXPECT_LT(line.Find(_T("4917012345678")), 0);
    EXPECT_LT(line.Find(_T("0791947106004034")), 0);
  }
}

TEST_F(IncomingSms, LongMessagesJoinInAnyOrderInterleavedWithBothHeaderSizes) {
  ASSERT_NO_FATAL_FAILURE(StartSmsModem());
  // Parts stay in the store until their message is filed, so there must be room for the 17
  // deliveries together.
  ASSERT_TRUE(Ctl("store ME capacity 60"));
  const std::u16string a = u"Part one of nine, then the second, the third, the fourth, the fifth, sixth, seventh, eighth, last.";
  const std::u16string b = u"Ein zweiter Absender mit derselben Nummer der Verkettung.";
  const std::u16string c = u"Ελληνικά και кириллица и 中文 in 16-bit \U0001F600 parts";
  // 98 characters cut at 11 give eight full parts and a last one of 10.
  auto pa = LongParts("+4917012345678", a, 8, 42, false, 11);  // 9 parts
  auto pb = LongParts("+4917087654321", b, 8, 42, false, 20);  // the same reference, another sender
  // 46 UTF-16 units cut at 12 give four parts; the emoji sits at units 38 and 39, inside the
  // fourth, so no surrogate pair is split.
  auto pc = LongParts("+306912345678", c, 16, 0xA1B2, true, 12);
  ASSERT_EQ(pa.size(), 9u);
  // Out of order and interleaved, with a part sent twice.
  std::vector<std::string> order = {pa[8], pb[1], pc[2], pa[0], pa[4], pc[0], pb[0], pa[2], pa[2], pa[1],
                                    pc[1], pa[3], pa[5], pb[2], pa[7], pc[3], pa[6]};
  for (const std::string& pdu : order) ASSERT_TRUE(Deliver(pdu));
  ASSERT_TRUE(PumpUntilStored(3, 20000));
  Settle(500);
  std::map<std::u16string, std::u16string> byNumber;
  // Keyed by sender because the messages finish in another order than they are declared: b
  // completes with delivery 14, c with 16 and a with 17.
  for (const CMessageItem& item : Stored()) byNumber[std::u16string(item.GetSendOrReceivedPhoneNumber())] = TextOf(item);
  EXPECT_EQ(byNumber.size(), 3u);
  EXPECT_EQ(byNumber[u"+4917012345678"], a);
  EXPECT_EQ(byNumber[u"+4917087654321"], b);
  EXPECT_EQ(byNumber[u"+306912345678"], c);
  EXPECT_TRUE(m_sms->Waiting().Empty());
  // Every part, the repeated one too, is gone from the store, each after its message was filed.
  EXPECT_EQ(StoreCount("ME"), 0);
  // 9 + 3 + 4 parts and one repeat make 17 deletions, one for each delivery.
  EXPECT_EQ(Count("AT+CMGD="), (int)order.size());
}

TEST_F(IncomingSms, APartThatNeverComesIsFiledAsFarAsItCameAfterTheWait) {
  ASSERT_NO_FATAL_FAILURE(StartSmsModem());
  // Cut at 15, the text gives two parts of 15 characters each; only the first is delivered.
  auto parts = LongParts("+4917012345678", u"first half and the second half", 8, 9, false, 15);
  ASSERT_EQ(parts.size(), 2u);
  ASSERT_TRUE(Deliver(parts[0]));
  ASSERT_TRUE(PumpUntil([&] { return m_sms->Waiting().Size() == 1; }));
  Settle();
  EXPECT_TRUE(Stored().empty());
  EXPECT_EQ(StoreCount("ME"), 1);  // kept until its message is filed
  // FileOverdue is handed a later time instead of the test waiting for it. The part arrived some
  // 300 ms ago, the length of Settle, so a time 1000 ms short of the full wait still leaves it
  // held.
  m_sms->FileOverdue(GetTickCount64() + m_sms->GetLongMessageWait() - 1000);
  EXPECT_TRUE(Stored().empty());
  m_sms->FileOverdue(GetTickCount64() + m_sms->GetLongMessageWait());
  ASSERT_EQ(Stored().size(), 1u);
  EXPECT_EQ(TextOf(Stored()[0]), u"first half and ");
  // The message is filed by the time FileOverdue returns, but its deletion from the store is
  // waited for by pumping.
  EXPECT_TRUE(PumpUntil([&] { return StoreCount("ME") == 0; }));
  EXPECT_TRUE(LogHas(_T("filed with 1 of 2 parts")));
}

TEST_F(IncomingSms, ClassTwoStaysOnTheSimAsItsCopyAndReportsAreFiled) {
  ASSERT_NO_FATAL_FAILURE(StartSmsModem());
  PduSpec s;
  // 0x12 is the class flag 0x10 with class 2 in the low two bits; the alphabet bits are clear, so
  // the text is 7-bit.
  s.dcs = 0x12;
  s.text = u"Stored on the SIM";
  ASSERT_TRUE(Deliver(BuildDeliver(s), true));
  ASSERT_TRUE(PumpUntilStored(1));
  CMessageItem item = Stored()[0];
  EXPECT_EQ(item.GetStoragePosition(), STORAGE_POSITION_USIM);
  EXPECT_EQ(item.GetUSIMIndex(), 1);
  EXPECT_EQ(item.GetMessageClass(), 2);
  EXPECT_TRUE(LogHas(_T("[SMS] Receive Class2 Message")));
  Settle();
  EXPECT_EQ(StoreCount("SM"), 1);
  // The store was switched to the SIM for the read, once.
  EXPECT_EQ(Count("AT+CPMS=\"SM\",\"SM\",\"ME\""), 1);

  // A status report: "+CDS" with the PDU; nothing to delete.
  const size_t deletes = (size_t)Count("AT+CMGD=");
  // The doubled backslashes put the escapes themselves into the control command, which therefore
  // stays on one line.
  ASSERT_TRUE(Ctl("raw \\r\\n+CDS: 25\\r\\n" + BuildStatusReport(3, "+4917099887766", 0) + "\\r\\n"));
  ASSERT_TRUE(PumpUntilStored(2));
  EXPECT_EQ(std::u16string(Stored().back().GetMainMessage()), u"Delivery Report");
  EXPECT_EQ(CString(Stored().back().GetSendOrReceivedPhoneNumber()), _T("+4917099887766"));
  EXPECT_EQ((size_t)Count("AT+CMGD="), deletes);
}

TEST_F(IncomingSms, WhatCannotBeFiledStaysInTheStore) {
  ASSERT_NO_FATAL_FAILURE(StartSmsModem());
  // A PDU that cannot be read, and a database that refuses the message.
  ASSERT_TRUE(Deliver("0791947106004034040C9194711032"));
  Settle(800);
  EXPECT_TRUE(Stored().empty());
  EXPECT_EQ(StoreCount("ME"), 1);
  EXPECT_TRUE(LogHas(_T("cannot be read")));
  m_host.refuseStore = 1;
  PduSpec s;
  s.text = u"keep me";
  ASSERT_TRUE(Deliver(BuildDeliver(s)));
  Settle(800);
  // The unreadable PDU and the refused message: neither may be deleted, as neither reached the
  // database.
  EXPECT_EQ(StoreCount("ME"), 2);
  EXPECT_EQ(Count("AT+CMGD="), 0);
  EXPECT_TRUE(m_host.announced.empty());
  // Reports during the start-up are left to the store readers.
  m_host.refuseStore = 0;
  // The database accepts messages again, so only the start-up flag can keep this one from being
  // filed.
  m_host.startProcessing = 1;
  ASSERT_TRUE(Deliver(BuildDeliver(s)));
  Settle(500);
  EXPECT_EQ(StoreCount("ME"), 3);
  EXPECT_TRUE(Stored().empty());
}

TEST_F(IncomingSms, ChatSpamAndDuplicates) {
  ASSERT_NO_FATAL_FAILURE(StartSmsModem());
  // The open chat's partner: handed to the chat, deleted, not stored.
  m_host.chatNumber = _T("+4917055555555");
  PduSpec chat;
  chat.from = "+4917055555555";
  chat.text = u"for the chat";
  ASSERT_TRUE(Deliver(BuildDeliver(chat)));
  // Nothing reaches the database here, so the wait is on the chat's copy and on the emptied store.
  ASSERT_TRUE(PumpUntil([&] { return m_host.chat.size() == 1 && StoreCount("ME") == 0; }));
  EXPECT_TRUE(Stored().empty());
  m_host.chatNumber.Empty();

  // Spam by number (national entry), and a blank entry that marks nothing.
  m_engine->InsertNewSpamNumberItem(_T("017066666666"));
  m_engine->InsertNewSpamNumberItem(_T(""));
  m_engine->InsertNewSpamSentenceItem(_T(" "));
  m_engine->RefreshCurrentItemList(5);
  m_engine->RefreshCurrentItemList(6);
  PduSpec spam;
  // Without +49 the sender is 17066666666; with a leading 0 it equals the entry 017066666666.
  spam.from = "+4917066666666";
  spam.text = u"cheap offer";
  PduSpec plain;
  plain.from = "+4917077777777";
  plain.text = u"Not spam at all";
  ASSERT_TRUE(Deliver(BuildDeliver(spam)));
  ASSERT_TRUE(Deliver(BuildDeliver(plain)));
  ASSERT_TRUE(PumpUntilStored(2));
  Settle();
  std::vector<CMessageItem> stored = Stored();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].GetMessageStoredPosition(), MESSAGE_STORED_POSITION_SPAM);
  EXPECT_EQ((int)stored[0].GetReadOrNotStatus(), 1);
  EXPECT_EQ(stored[1].GetMessageStoredPosition(), MESSAGE_STORED_POSITION_INBOX);
  ASSERT_EQ(m_host.announced.size(), 1u);  // spam is not announced
  // With filtering on, spam leaves sight but is kept.
  m_host.spamFiltering = 1;
  spam.text = u"another offer";
  ASSERT_TRUE(Deliver(BuildDeliver(spam)));
  ASSERT_TRUE(PumpUntilStored(3));
  EXPECT_EQ(Stored().back().GetMessageStoredPosition(), MESSAGE_STORED_POSITION_TRASH);
  EXPECT_EQ(m_host.announced.size(), 1u);

  // A duplicate of a SIM copy replaces it and keeps the SIM copy's index.
  CMessageItem simCopy;
  // Differs from the delivered message in letter case only, "Same Text" against "same text", and
  // must still be taken for the same message. Index 17 is there to show that the replacement takes
  // it over.
  simCopy.SetMessageType(MESSAGE_TYPE_RECEIVED);
  simCopy.SetStoragePosition(STORAGE_POSITION_USIM);
  simCopy.SetUSIMIndex(17);
  simCopy.SetSendOrReceivedPhoneNumber(_T("+4917088888888"));
  simCopy.SetMainMessage(_T("Same Text"));
  ASSERT_TRUE(m_engine->InsertNewMessageItem(simCopy, 0));
  m_engine->RefreshCurrentItemList(0);
  const size_t before = Stored().size();
  PduSpec dup;
  dup.from = "+4917088888888";
  dup.text = u"same text";
  ASSERT_TRUE(Deliver(BuildDeliver(dup)));
  // A replacement leaves the number of stored messages as it was, so the second announcement is
  // the sign that it is done.
  ASSERT_TRUE(PumpUntil([&] { return m_host.announced.size() == 2; }));
  Settle();
  EXPECT_EQ(Stored().size(), before);
  CMessageItem replaced = Stored().back();
  EXPECT_EQ(TextOf(replaced), u"same text");
  EXPECT_EQ((int)replaced.GetDuplicateRecvMsg(), 1);
  EXPECT_EQ(replaced.GetStoragePosition(), STORAGE_POSITION_USIM);
  EXPECT_EQ(replaced.GetUSIMIndex(), 17);
  EXPECT_EQ(m_host.announcedDuplicate.back(), 1);
  EXPECT_EQ(StoreCount("ME"), 0);
}

TEST_F(IncomingSms, HandedOverPdusAnswerWhetherTheSenderMayDeleteThem) {
  // OnSmsPduReceived is called directly, with no modem: 1 tells the caller it may delete its copy,
  // 0 that it must keep it.
  PduSpec s;
  s.text = u"from the Mobile Broadband layer";
  EXPECT_EQ(m_sms->OnSmsPduReceived(W(BuildDeliver(s)), 4), 1);
  EXPECT_EQ(Stored().size(), 1u);
  EXPECT_EQ(m_sms->OnSmsPduReceived(_T("0791947106004034040C9194711032547600"), 5), 0);
  m_host.refuseStore = 1;
  s.text = u"refused";
  std::string pdu = BuildDeliver(s);
  EXPECT_EQ(m_sms->OnSmsPduReceived(W(pdu), 6), 0);
  m_host.refuseStore = 0;
  // A part is taken; at closing it is filed as far as it came.
  auto parts = LongParts("+4917012345678", u"only the first part arrives here", 16, 300, true, 10);
  std::string first = parts[0];
  EXPECT_EQ(m_sms->OnSmsPduReceived(W(first), 7), 1);
  // Still one: the part is held for the rest of its message, and answered with 1 all the same.
  EXPECT_EQ(Stored().size(), 1u);
  m_sms->FileHeldAtClose();
  ASSERT_EQ(Stored().size(), 2u);
  EXPECT_EQ(TextOf(Stored().back()), u"only the f");
}

TEST_F(IncomingSms, AStormOfFiveHundredIsFiledWithoutLossOrDuplicate) {
  ASSERT_NO_FATAL_FAILURE(StartSmsModem());
  ASSERT_TRUE(Ctl("store ME capacity 600"));
  // Reports held back by the modem, then let go at once.
  CString response;
  ASSERT_EQ(m_facade->SendATCommand(_T("CNMI=0,1,0,1,0"), response, AT_PREFIX_PLUS), error_S_OK);
  const int kCount = 500;
  for (int i = 0; i < kCount; ++i) {
    PduSpec s;
    // Adding to 1000000 keeps seven digits for each i, so the 500 senders are distinct and of one
    // length.
    s.from = "+49170" + std::to_string(1000000 + i);
    s.text = u"Storm message " + U(std::to_string(i));
    ASSERT_TRUE(Deliver(BuildDeliver(s)));
  }
  ASSERT_EQ(m_facade->SendATCommand(_T("CNMI=2,1,0,1,0"), response, AT_PREFIX_PLUS), error_S_OK);
  ASSERT_TRUE(PumpUntilStored(kCount, 120000));
  EXPECT_TRUE(PumpUntil([&] { return StoreCount("ME") == 0; }, 60000));
  // PumpUntilStored returns as soon as the count is reached; surplus copies get this time to show
  // up.
  Settle(300);
  std::vector<CMessageItem> stored = Stored();
  EXPECT_EQ(stored.size(), (size_t)kCount);
  std::set<std::u16string> texts;
  for (const CMessageItem& item : stored) texts.insert(TextOf(item));
  // 500 items with 500 distinct texts mean that each message was filed exactly once; a loss made
  // up by a duplicate would leave fewer texts.
  EXPECT_EQ(texts.size(), (size_t)kCount);
}

}  // namespace
