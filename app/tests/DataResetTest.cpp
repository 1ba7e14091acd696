// The stored-data reset: every choice of stores with and without a SIM,
// against the database engine and the modem simulator, through the
// document's deletion; what is not chosen stays.
#include <gtest/gtest.h>

#include <GlobalFunction.h>
#include <afxole.h>

#include <string>
#include <vector>

#include "DashpointDoc.h"
#include "MainFrmDataReset.h"
#include "ShippedResources.h"
#include "StartupFixture.h"

namespace {

// Stands in for the program's side of a reset. Each call is only recorded, except Delete, which
// also runs the document's real deletion so that the counts read afterwards come from the
// database.
class RecordingHost : public IDataResetHost {
 public:
  bool answer = true;
  std::vector<CString> asked;
  std::vector<UINT> boxes;
  std::vector<int> deleted;
  // progress is a balance, not a count: begin adds one and end takes one, so 0 after the run means
  // every begin had its end. blink starts at -1 to tell "never called" from 0 and 1.
  int progress = 0, refreshes = 0, applied = 0, blink = -1;
  bool pcMessagesRefresh = false;
  // Borrowed from the fixture. It must be set before the run, because Delete uses it without a
  // check.
  CDashpointDoc* doc = nullptr;

  bool Ask(const CString& t) override {
    asked.push_back(t);
    return answer;
  }
  void Box(UINT id) override { boxes.push_back(id); }
  void ProgressBegin() override { ++progress; }
  void ProgressEnd() override { --progress; }
  void Delete(int f) override {
    deleted.push_back(f);
    doc->ResetStoredData(f);
  }
  void Blink(int b) override { blink = b; }
  void RefreshWindows(bool pc) override {
    ++refreshes;
    pcMessagesRefresh = pc;
  }
  void ApplyDone() override { ++applied; }
};

class DataReset : public startuptest::StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    ASSERT_TRUE(m_res.Load());
    StartModem();
    m_doc = std::make_unique<CDashpointDoc>();
  }
  void TearDown() override {
    // The document goes before the base class tears down its part, the reverse of the order in
    // SetUp.
    m_doc.reset();
    StartupFixture::TearDown();
  }
  // Three contacts and two messages on the SIM, read as the start reads
  // them; two contacts and two messages (one unread) on the PC.
  void Fill() {
    // The previous case may have deleted anything, so all four stores are emptied first and every
    // case starts from the same counts.
    for (auto remove : {&CSQLEngine::RemoveAllUSIMSideMSGItems, &CSQLEngine::RemoveAllUSIMSidePBItems,
                        &CSQLEngine::RemoveAllPCSideMSGItems, &CSQLEngine::RemoveAllPCSidePBItems})
      (m_engine.get()->*remove)();
    ASSERT_TRUE(Ctl("pb clear") && Ctl("pb fill 3") && Ctl("store SM clear"));
    ASSERT_TRUE(Ctl("store SM text 1 +4917011111 First") && Ctl("store SM text 1 +4917022222 Second"));
    // Both flags are set again here because an earlier case may have left them off.
    m_facade->SetModemIsConnectedOrNot(1);
    m_facade->SetUSIMIsInsertedOrNot(1);
    SimReaderContext ctx = Context();
    RunSimPhoneBookReader(ctx);
    LoadSmsFromSM(ctx);
    for (int i = 0; i < 2; ++i) {
      CPhoneBookItem c;
      c.SetName(i ? u"Pc Two" : u"Pc One");
      c.SetCellPhoneNumber(i ? u"+4930222" : u"+4930111");
      c.SetStoragePosition(STORAGE_POSITION_PC);
      ASSERT_TRUE(m_engine->InsertNewPhonebookItem(c));
      CMessageItem m;
      m.SetSendOrReceivedPhoneNumber(u"+4930333");
      m.SetMainMessage(i ? u"pc read" : u"pc unread");
      m.SetStoragePosition(STORAGE_POSITION_PC);
      m.SetMessageStoredPosition(MESSAGE_STORED_POSITION_INBOX);
      m.SetReadOrNotStatus(i ? 1 : 0);
      ASSERT_TRUE(m_engine->InsertNewMessageItem(m, 1));
    }
    for (int kind : {0, 1, 2, 3}) m_engine->RefreshCurrentItemList(kind);
    StoredDataCounts c = CountStoredData(*m_engine);
    ASSERT_EQ(c.simContacts, 3);
    ASSERT_EQ(c.pcContacts, 2);
    ASSERT_EQ(c.simMessages[0] + c.simMessages[1], 2);
    ASSERT_EQ(c.pcMessages[0] + c.pcMessages[1], 2);
    // Cleared last, so that the commands the filling itself caused are not taken for those of the
    // reset.
    ASSERT_TRUE(Ctl("history clear"));
  }
  // rfind with position 0 matches only at the start of a line, so this asks whether a command with
  // one of the two prefixes was sent since Fill cleared the history.
  bool SimCommandsSent() {
    for (const auto& line : m_sim->History())
      if (line.rfind("AT%IPBD", 0) == 0 || line.rfind("AT+CMGD=", 0) == 0) return true;
    return false;
  }

  tavtest::ShippedResources m_res;
  std::unique_ptr<CDashpointDoc> m_doc;
};

TEST_F(DataReset, EachChoiceDeletesItsStoresAndNothingElse) {
  struct Case {
    const char* what;
    // A sum of bits: 1 SIM contacts, 2 SIM messages, 4 PC contacts, 8 PC messages. So 12 is both
    // PC stores and 15 is everything.
    int flags;
    bool sim, connected, answer;
    UINT question;  // 0: none asked
    std::vector<UINT> boxes;
    // 0 when the reset ran, 1 when it was refused or answered No. The four numbers after it are
    // what the database must still hold.
    int result;
    int simContacts, simMessages, pcContacts, pcMessages;
    bool simCommands;
  } cases[] = {
      {"everything", 15, true, true, true, 549, {670}, 0, 0, 0, 0, 0, true},
      {"everything without a SIM is the PC's side", 15, false, true, true, 641, {6110}, 0, 3, 2, 0, 0, false},
      {"SIM contacts", 1, true, true, true, 550, {670}, 0, 0, 2, 2, 2, true},
      {"SIM messages", 2, true, true, true, 551, {670}, 0, 3, 0, 2, 2, true},
      {"PC contacts", 4, true, true, true, 550, {670}, 0, 3, 2, 0, 2, false},
      {"PC messages", 8, true, true, true, 551, {670}, 0, 3, 2, 2, 0, false},
      {"PC contacts without a SIM", 4, false, false, true, 550, {670}, 0, 3, 2, 0, 2, false},
      {"SIM contacts without a SIM", 1, false, true, true, 0, {601}, 1, 3, 2, 2, 2, false},
      {"SIM messages while the modem starts", 2, true, false, true, 0, {496}, 1, 3, 2, 2, 2, false},
      {"answered No", 12, true, true, false, 641, {}, 1, 3, 2, 2, 2, false},
  };
  for (const auto& c : cases) {
    Fill();
    // An ASSERT inside Fill leaves only Fill, so the test has to stop here itself or it would go
    // on with half-filled stores.
    if (HasFatalFailure()) return;
    // The case's flags come after Fill, which needs both on to read the SIM and would overwrite
    // them.
    m_facade->SetUSIMIsInsertedOrNot(c.sim);
    m_facade->SetModemIsConnectedOrNot(c.connected);
    RecordingHost host;
    host.answer = c.answer;
    host.doc = m_doc.get();
    EXPECT_EQ(RunStoredDataReset(c.flags, *m_facade, *m_engine, host), c.result) << c.what;
    EXPECT_EQ(host.asked.size(), c.question ? 1u : 0u) << c.what;
    if (c.question && !host.asked.empty()) {
      // The resource text still has placeholders where the asked text has counts, so only the
      // first twelve characters are compared.
      CString form = CGlobalFunction::GetStringFromResource(c.question);
      EXPECT_EQ(host.asked[0].Left(12), form.Left(12)) << c.what << ": " << CStringA(host.asked[0]).GetString();
    }
    EXPECT_EQ(host.boxes, c.boxes) << c.what;
    StoredDataCounts after = CountStoredData(*m_engine);
    EXPECT_EQ(after.simContacts, c.simContacts) << c.what;
    EXPECT_EQ(after.simMessages[0] + after.simMessages[1], c.simMessages) << c.what;
    EXPECT_EQ(after.pcContacts, c.pcContacts) << c.what;
    EXPECT_EQ(after.pcMessages[0] + after.pcMessages[1], c.pcMessages) << c.what;
    EXPECT_EQ(SimCommandsSent(), c.simCommands) << c.what;
    EXPECT_EQ(host.progress, 0) << c.what << ": the progress dialog stayed";
    bool ran = c.result == 0;
    EXPECT_EQ(host.applied, ran ? 1 : 0) << c.what;
    EXPECT_EQ(host.refreshes, ran ? 1 : 0) << c.what;
    // The unread message is one of the two on the PC, so the icon must keep blinking while they
    // stay and stop once they are deleted.
    if (ran) EXPECT_EQ(host.blink, c.pcMessages > 0 ? 1 : 0) << c.what << ": the PC's unread message";
  }
}

TEST(DataResetQuestion, TheTextNamesTheStoresAndTheirCounts) {
  tavtest::ShippedResources res;
  ASSERT_TRUE(res.Load());
  StoredDataCounts c;
  // The counts are chosen so that the sums show which stores were added: 2 + 1 = 3 SIM messages, 4
  // + 5 = 9 PC messages, 7 SIM and 11 PC contacts.
  c.simMessages[0] = 2;
  c.simMessages[1] = 1;
  c.pcMessages[0] = 4;
  c.pcMessages[1] = 5;
  c.simContacts = 7;
  c.pcContacts = 11;
  auto Fmt = [](UINT id, auto... args) {
    CString t;
    t.Format(CGlobalFunction::GetStringFromResource(id), args...);
    return t;
  };
  EXPECT_EQ(StoredDataQuestion(1, c), Fmt(550, u"USIM", u"USIM", 7));
  // 5 is 1 + 4, contacts in both places: 7 + 11 = 18. 10 in the next check is 2 + 8, messages in
  // both: 3 + 9 = 12.
  EXPECT_EQ(StoredDataQuestion(5, c), Fmt(550, u"PC,USIM", u"PC,USIM", 18));
  EXPECT_EQ(StoredDataQuestion(10, c), Fmt(551, u"PC,USIM", u"PC,USIM", 12));
  // 6 is 2 + 4, which mixes the kinds: the text gives messages first (3 on the SIM), then contacts
  // (11 on the PC).
  EXPECT_EQ(StoredDataQuestion(6, c), Fmt(641, 3, 11));
  // 11 is 1 + 2 + 8: all 12 messages but only the SIM's 7 contacts.
  EXPECT_EQ(StoredDataQuestion(11, c), Fmt(641, 12, 7));
  EXPECT_EQ(StoredDataQuestion(15, c), Fmt(549, 12, 18));
  EXPECT_TRUE(StoredDataQuestion(0, c).IsEmpty());
}

}  // namespace
