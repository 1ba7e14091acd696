// The pre-start and the start-up sequence against the modem simulator: the
// commands in their order, mandatory and ignored steps, the radio and SIM
// checks with their retries, the reading start and the end of reading.
#include <AtChannel.h>
#include <GlobalFunction.h>
#include <MessageTable.h>

#include "support/FakeFrame.h"
#include "support/StartupFixture.h"

using namespace startuptest;
using namespace connstate;

namespace {

class StartupTest : public StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    AtChannel::Process().m_dwMandatoryRetryPause = 10;
    m_frame = std::make_unique<FakeFrame>(*m_facade);
  }
  void TearDown() override {
    AtChannel::Process().m_dwMandatoryRetryPause = AtChannel::kMandatoryRetryPause;
    AtChannel::Process().m_dwATCommandTimeout = AtChannel::kATCommandTimeout;
    AtChannel::Process().m_dwLateAnswerGrace = AtChannel::kLateAnswerGrace;
    m_frame.reset();
    StartupFixture::TearDown();
  }
  // The commands of the sequence, without the checks before it.
  std::vector<std::string> From(const std::string& first) {
    auto sent = Sent();
    auto it = std::find(sent.begin(), sent.end(), first);
    return std::vector<std::string>(it, sent.end());
  }
  std::unique_ptr<FakeFrame> m_frame;
};

TEST_F(StartupTest, ThePreStartSendsTheFixedSequenceAndStartsReading) {
  StartModem();
  m_facade->SetUSIMIsInsertedOrNot(1);
  m_frame->m_sequence.PreStart();
  std::vector<std::string> want = {
      "AT+CFUN?",          "AT%ISIMINIT",    "AT+CFUN=1",  "AT+CFUN=1,2",  "AT+CFUN?",
      "AT+CFUN=1",         "AT+CNMI=0,0,0,1,0", "AT*TGCOUNT=6,1,5,1", "AT+CSCS=\"UCS2\"", "AT+CMGF=0",
      "AT+CMEE=2",         "ATE0",           "AT%NWSTATE=0", "AT+CREG=0",  "AT+CPBS=\"SM\"",
  };
  EXPECT_EQ(Sent(), want);
  EXPECT_EQ(m_frame->m_state.Get(), UI_READING_SIM);
  EXPECT_EQ(m_frame->m_phoneBookReads, 1);
  EXPECT_EQ(m_facade->GetStartProcessingState(), 1);
  EXPECT_EQ(m_facade->HasTheUSIMReadingBeenCompleted(), 0);
  EXPECT_EQ(m_frame->m_timers.count(TIMER_PRESTART), 0u);
  EXPECT_TRUE(LogHas(u"[CM][STATE] USIM Data reading start~!!"));
}

TEST_F(StartupTest, AFailedMandatoryStepEndsTheSequenceAndAnIgnoredOneDoesNot) {
  StartModem();
  ASSERT_TRUE(Ctl("answer AT*TGCOUNT=6,1,5,1 => ERROR"));
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(Ctl("answer once AT+CMEE=2 => ERROR"));
  m_frame->m_sequence.PreStart();
  auto sent = From("AT+CMEE=2");
  // Five tries of the mandatory one, nothing after it.
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "AT+CMEE=2"), 5);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "ATE0"), 0);
  EXPECT_EQ(m_frame->m_phoneBookReads, 0);
  EXPECT_EQ(m_frame->m_timers[TIMER_PRESTART], 1000u);
  EXPECT_EQ(m_frame->m_waitCursor, 0);
  EXPECT_NE(m_frame->m_state.Get(), UI_READING_SIM);
  // The pre-start again, with the modem answering, goes through.
  m_frame->m_sequence.OnTimer(TIMER_PRESTART);
  EXPECT_EQ(m_frame->m_state.Get(), UI_READING_SIM);
}

TEST_F(StartupTest, ARadioSwitchedOffShowsWirelessWanOffAndTriesAgainInFiveSeconds) {
  StartModem();
  ASSERT_TRUE(Ctl("radio off"));
  m_frame->m_sequence.PreStart();
  EXPECT_EQ(m_frame->m_timers[TIMER_PRESTART], 5000u);
  EXPECT_EQ(m_facade->GetRFMode(), 0);
  ASSERT_FALSE(m_frame->m_labels.empty());
  EXPECT_EQ(m_frame->m_labels.back(), CString(u"Wireless WAN Off"));
  for (const std::string& line : Sent()) EXPECT_NE(line, "AT+CSCS=\"UCS2\"");
  ASSERT_TRUE(Ctl("radio on"));
  m_frame->m_sequence.OnTimer(TIMER_PRESTART);
  EXPECT_EQ(m_frame->m_state.Get(), UI_READING_SIM);
  EXPECT_EQ(m_facade->GetRFMode(), 1);
}

TEST_F(StartupTest, ASimNotReadyOrLockedIsAskedAgainAfterASecond) {
  StartModem();
  ASSERT_TRUE(Ctl("answer once AT%ISIMINIT => %ISIMINIT: 1,0,0 | OK"));
  m_frame->m_sequence.PreStart();
  EXPECT_EQ(m_frame->m_timers[TIMER_PRESTART], 1000u);
  EXPECT_EQ(m_frame->m_phoneBookReads, 0);
  EXPECT_TRUE(LogHas(u"[SIM][STATE] Sim state check : %ISIMINIT: 1,0,0"));
  // The PIN check says stop: no radio or SIM check, the same retry.
  m_frame->m_timers.clear();
  m_frame->m_pinOk = false;
  ASSERT_TRUE(m_sim->Ok("history clear"));
  m_frame->m_sequence.OnTimer(TIMER_PRESTART);
  EXPECT_EQ(m_frame->m_timers[TIMER_PRESTART], 1000u);
  EXPECT_TRUE(Sent().empty());
  m_frame->m_pinOk = true;
  m_frame->m_sequence.OnTimer(TIMER_PRESTART);
  EXPECT_EQ(m_frame->m_state.Get(), UI_READING_SIM);
}

TEST_F(StartupTest, ARadioThatNeverAnswersHasItsPortReopenedThreeTimesThenGoesOn) {
  StartModem();
  AtChannel::Process().m_dwATCommandTimeout = 200;
  AtChannel::Process().m_dwLateAnswerGrace = 20;
  // The first radio check answers; every later "CFUN?" stays silent.
  ASSERT_TRUE(Ctl("answer once AT+CFUN? => +CFUN: 1 | OK"));
  ASSERT_TRUE(Ctl("after AT%ISIMINIT => fault silence count=1000 on=AT+CFUN?"));
  m_frame->m_sequence.PreStart();
  auto sent = From("AT+CFUN=1,2");
  // One try, then two polls, per round: three reopenings and a last try.
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "AT+CFUN?"), 3 * 3 + 1);
  EXPECT_TRUE(LogHas(u"port reopened (3)"));
  EXPECT_TRUE(m_facade->IsTheATPortConnected());
  // It went on with the sequence.
  EXPECT_NE(std::find(sent.begin(), sent.end(), "AT+CNMI=0,0,0,1,0"), sent.end());
}

TEST_F(StartupTest, TheEndOfReadingAsksTheNetworkAndCompletesTheStart) {
  StartModem();
  ASSERT_TRUE(Ctl("pb fill 20"));
  ASSERT_TRUE(Ctl("store SM clear"));
  ASSERT_TRUE(Ctl("store SM text 1 +491701111111 hello"));
  SimReaderContext ctx = Context();
  ctx.hNotify = nullptr;  // the fake frame is told directly below
  m_frame->m_reader = &ctx;
  m_facade->SetUSIMIsInsertedOrNot(1);
  m_frame->m_sequence.PreStart();
  ASSERT_EQ(m_frame->m_state.Get(), UI_READING_SIM);
  EXPECT_EQ(SimContacts().size(), 20u);
  m_frame->m_sequence.OnPhoneBookReadDone(1, 0);
  EXPECT_EQ(m_frame->m_messageReads, 1);
  EXPECT_EQ(SimMessages().size(), 1u);
  m_frame->m_sequence.OnSimReadComplete(0, 1);
  EXPECT_TRUE(LogHas(u"[CM][STATE] Initialize completed."));
  EXPECT_EQ(m_facade->GetStartProcessingState(), 0);
  EXPECT_EQ(m_facade->HasTheUSIMReadingBeenCompleted(), 1);
  EXPECT_EQ(CString(m_facade->GetMccMnc()).IsEmpty(), false);
  EXPECT_EQ(m_frame->m_state.Get(), UI_INITIALIZED);  // left Reading Sim directly
  EXPECT_EQ(m_frame->m_timers[TIMER_REGISTRATION], 100u);
  EXPECT_EQ(m_frame->m_toView.size(), 1u);
  EXPECT_EQ(m_frame->m_simFullBoxes, 0);
  auto sent = From("AT%NWSTATE=1");
  for (const char* c : {"AT+CREG=1", "AT*TUNSOL=\"SM\",1", "AT%NWSTATE", "AT+CREG?", "AT+CNMI=2,1,0,1,0"})
    EXPECT_NE(std::find(sent.begin(), sent.end(), c), sent.end()) << c;
  // The registration timer brings the state in service with the network's name.
  m_frame->m_state.OnTimer(TIMER_REGISTRATION);
  EXPECT_EQ(m_frame->m_state.Get(), UI_IN_SERVICE);
}

TEST_F(StartupTest, APhoneBookReaderFailureTellsTheViewWithoutTheNetworkQueries) {
  StartModem();
  m_facade->SetStartProcessingState(1);
  ASSERT_TRUE(m_sim->Ok("history clear"));
  m_frame->m_sequence.OnPhoneBookReadDone(0, 5);
  ASSERT_EQ(m_frame->m_toView.size(), 1u);
  EXPECT_EQ(m_frame->m_toView[0].first, 0u);
  EXPECT_EQ(m_frame->m_toView[0].second, 5);
  EXPECT_EQ(m_facade->GetStartProcessingState(), 0);
  EXPECT_EQ(m_facade->HasTheUSIMReadingBeenCompleted(), 1);
  EXPECT_EQ(m_frame->m_messageReads, 0);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(StartupTest, ASimFullFromTheReaderShowsTheBoxAfterTheStart) {
  StartModem();
  m_frame->m_sequence.OnSimReadComplete(1, 1);
  EXPECT_EQ(m_frame->m_simFullBoxes, 1);
}

// ---- the profile choice ----

class Profiles : public IProfileChoiceHost {
 public:
  std::vector<int> FindProfiles(const CString& key) override {
    keys.push_back(key);
    return matches;
  }
  void MakeCurrent(int id) override { current = id; }
  int PickProfile(const std::vector<int>& ids) override {
    ++picks;
    return ids.size() > 1 ? ids[pick] : -1;
  }
  std::vector<int> matches;
  std::vector<CString> keys;
  int current = -1, picks = 0;
  size_t pick = 1;
};

TEST_F(StartupTest, TheProfileChoiceTakesIdsNotRows) {
  Profiles p;
  CGlobalFunction::MyWriteProfileString(_T("EnvironmentSettings"), _T("NtwMccMnc"), _T(""));
  // Two matches: the picker's choice is stored by its id (7), not its row (2).
  p.matches = {3, 7};
  EXPECT_EQ(ChooseInternetProfile(-1, true, u"26201", p), 7);
  EXPECT_EQ(p.current, 7);
  EXPECT_EQ(p.picks, 1);
  EXPECT_EQ((int)CGlobalFunction::MyGetProfileInt(_T("EnvironmentSettings"), _T("InternetProfileDefault"), -1), 7);
  EXPECT_EQ(CGlobalFunction::MyGetProfileString(_T("EnvironmentSettings"), _T("NtwMccMnc"), _T("")),
            CString(u"262-01"));
  // The same SIM again: kept without asking.
  EXPECT_EQ(ChooseInternetProfile(7, true, u"26201", p), 7);
  EXPECT_EQ(p.picks, 1);
  // One match "999" takes the stored default.
  p.matches = {999};
  CGlobalFunction::MyWriteProfileInt(_T("EnvironmentSettings"), _T("InternetProfileDefault"), 4);
  EXPECT_EQ(ChooseInternetProfile(7, true, u"24412", p), 4);
  EXPECT_EQ(p.keys.back(), CString(u"244-3"));
  // Without a modem the current profile stays.
  EXPECT_EQ(ChooseInternetProfile(5, false, u"31026", p), 5);
  EXPECT_EQ(p.current, 5);
}

}  // namespace
