// The command engine against a scripted modem on a pseudo-terminal: answers,
// chunking, final results, prompts, time-outs, lost ports, nesting, the lock
// and the mandatory retries.
#include <atomic>
#include <thread>

#include <CommonFlagAdapter.h>

#include "support/AtFixture.h"

using namespace attest;

namespace {

class CommandEngine : public AtFixture {};

std::string Bytes(const CString& s) {
  std::string out;
  for (int i = 0; i < s.GetLength(); ++i) out.push_back((char)s[i]);
  return out;
}

struct Dialogue {
  const char* name;
  Answer answer;
  DS_ERROR result;
  std::string response;
};

// One command, the modem's answer in pieces, and what the caller gets.
TEST_F(CommandEngine, DialoguesCompleteOnTheFinalResultLineWhateverTheChunking) {
  const Dialogue cases[] = {
      {"one piece", Ok("+CSQ: 20,99"), error_S_OK, "\r\n+CSQ: 20,99\r\n\r\nOK\r\n"},
      {"byte by byte", {{"\r"}, {"\n", 5}, {"+CSQ: 2", 5}, {"0,99\r\n\r\nO", 5}, {"K", 5}, {"\r\n", 5}},
       error_S_OK, "\r\n+CSQ: 20,99\r\n\r\nOK\r\n"},
      {"OK inside data", {{"\r\n+COPS: 0,0,\"OK\"\r\n", 0}, {"\r\n+COPS: 0,0,\"NOK OK\"\r\n", 20}, {"\r\nOK\r\n", 20}},
       error_S_OK, "\r\n+COPS: 0,0,\"OK\"\r\n\r\n+COPS: 0,0,\"NOK OK\"\r\n\r\nOK\r\n"},
      {"ERROR inside data", Ok("+COPS: 0,0,\"ERRORNET\""), error_S_OK, "\r\n+COPS: 0,0,\"ERRORNET\"\r\n\r\nOK\r\n"},
      {"error result", {{"\r\n+CME ERROR: SIM not inserted\r\n"}}, error_S_FAIL,
       "\r\n+CME ERROR: SIM not inserted\r\n"},
      {"plain error", {{"\r\nERR", 0}, {"OR\r\n", 10}}, error_S_FAIL, "\r\nERROR\r\n"},
      {"echo before the answer", {{"AT+CSQ\r"}, {"\r\n+CSQ: 9,99\r\n\r\nOK\r\n", 10}}, error_S_OK,
       "AT+CSQ\r\r\n+CSQ: 9,99\r\n\r\nOK\r\n"},
      {"bare line ends", {{"\n+CSQ: 1,99\n\nOK\n"}}, error_S_OK, "\n+CSQ: 1,99\n\nOK\n"},
      {"a prompt ends only a command that waits for one", {{"\r\n> "}, {"\r\n+CSQ: 5,99\r\n\r\nOK\r\n", 20}},
       error_S_OK, "\r\n> \r\n+CSQ: 5,99\r\n\r\nOK\r\n"},
  };
  for (const Dialogue& d : cases) {
    SCOPED_TRACE(d.name);
    Connect([&](const std::string&) { return d.answer; });
    CString response;
    EXPECT_EQ(m_at.SendCommandAndReceive(_T("AT+CSQ"), response, 3000), d.result);
    EXPECT_EQ(Bytes(response), d.response);
    EXPECT_EQ(m_modem->Commands(), std::vector<std::string>{"AT+CSQ"});
    m_at.DisconnectATPort(1);
  }
}

TEST_F(CommandEngine, RepliesCarryOutcomeLinesFinalResultAndErrorNumber) {
  Connect([](const std::string& c) {
    if (c == "AT+CPBR=1,2") return Answer{{"AT+CPBR=1,2\r\r\n+CPBR: 1,\"1\",129,\"A\"\r\n+CPBR: 2,\"2\",129,\"B\"\r\n\r\nOK\r\n"}};
    if (c == "AT+CPIN?") return Answer{{"\r\n+CME ERROR: 11\r\n"}};
    if (c == "AT+CMGR=1") return Answer{{"\r\n+CMS ERROR: 321\r\n"}};
    return Answer{{"\r\n+CME ERROR: SIM not inserted\r\n"}};
  });
  AtReply r = Channel().Send(_T("AT+CPBR=1,2"), 3000, false);
  EXPECT_EQ(r.outcome, AtOutcome::Answered);
  EXPECT_EQ(r.lines, (std::vector<std::string>{"+CPBR: 1,\"1\",129,\"A\"", "+CPBR: 2,\"2\",129,\"B\""}));
  EXPECT_EQ(r.final, "OK");
  EXPECT_EQ(r.cme, -1);
  r = Channel().Send(_T("AT+CPIN?"), 3000, false);
  EXPECT_EQ(r.outcome, AtOutcome::AnsweredError);
  EXPECT_TRUE(r.lines.empty());
  EXPECT_EQ(r.final, "+CME ERROR: 11");
  EXPECT_EQ(r.cme, 11);
  EXPECT_EQ(r.cms, -1);
  r = Channel().Send(_T("AT+CMGR=1"), 3000, false);
  EXPECT_EQ(r.cms, 321);
  r = Channel().Send(_T("AT+CSQ"), 3000, false);
  EXPECT_EQ(r.outcome, AtOutcome::AnsweredError);
  EXPECT_EQ(r.cme, -1);  // the verbose form has no number
  EXPECT_EQ(r.final, "+CME ERROR: SIM not inserted");
}

TEST_F(CommandEngine, PrefixesAndTheRawForm) {
  Connect([](const std::string&) { return Ok(); });
  CString response;
  const char* expected[] = {"AT+CFUN=1", "AT%CFUN=1", "AT*CFUN=1", "ATCFUN=1", "CFUN=1"};
  for (int prefix = 0; prefix <= 4; ++prefix) EXPECT_EQ(m_at.SendATCommand(_T("CFUN=1"), response, prefix), error_S_OK);
  std::vector<std::string> got = m_modem->Commands();
  ASSERT_EQ(got.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(got[i], expected[i]);
}

TEST_F(CommandEngine, TimeoutReturnsTimeoutAndAnEmptyAnswer) {
  Connect([](const std::string& c) { return c == "AT+SILENT" ? Answer{} : Ok(); });
  CString response = _T("old");
  EXPECT_EQ(m_at.SendCommandAndReceive(_T("AT+SILENT"), response, 100), error_S_TIMEOUT);
  EXPECT_TRUE(response.IsEmpty());
  EXPECT_EQ(m_at.SendCommand(_T("AT+SILENT"), 50), error_S_TIMEOUT);
  Channel().m_dwATCommandTimeout = 80;
  EXPECT_EQ(m_at.SendATCommand(_T("SILENT"), response, 0), error_S_TIMEOUT);
  // A late partial answer does not spoil the next command.
  m_modem->Send("\r\n+SILENT: 1");
  EXPECT_EQ(m_at.SendCommandAndReceive(_T("AT"), response, 3000), error_S_OK);
  EXPECT_EQ(Bytes(response), "OK\r\n");
}

TEST_F(CommandEngine, LostPortEndsTheWaitWithClose) {
  Connect([](const std::string&) { return Answer{{"\r\n+COPS: (2,\"A\"", 0}, {"", 20, true}}; });
  CString response = _T("old");
  ULONGLONG start = GetTickCount64();
  EXPECT_EQ(m_at.SendCommandAndReceive(_T("AT+COPS=?"), response, 30000), error_S_CLOSE);
  EXPECT_LT(GetTickCount64() - start, 10000u);  // not the time-out
  EXPECT_TRUE(response.IsEmpty());
  // The handle stays until the layer above closes the port; commands fail.
  EXPECT_EQ(m_at.IsTheATPortConnected(), 1);
  EXPECT_EQ(m_at.SendCommand(_T("AT"), 1000), error_S_FAIL);
  EXPECT_EQ(m_at.DisconnectATPort(1), 1);
  EXPECT_EQ(m_at.SendCommandAndReceive(_T("AT"), response, 1000), error_S_CLOSE);
  EXPECT_EQ(m_at.SendATCommand(_T("CSQ"), response, 0), error_S_CLOSE);
}

TEST_F(CommandEngine, PortClosedByAHandlerDuringTheWait) {
  Connect([](const std::string&) { return Answer{}; });
  DuringNextWait([this] { m_at.DisconnectATPort(1); });
  CString response;
  EXPECT_EQ(m_at.SendCommandAndReceive(_T("AT+CSQ"), response, 20000), error_S_CLOSE);
  bool logged = false;
  for (const CString& l : Log()) logged |= l.Find(_T("SERIAL_FAIL_READ")) >= 0;
  EXPECT_TRUE(logged);
}

TEST_F(CommandEngine, NestedCommandOnTheSameThreadGetsItsOwnAnswer) {
  Connect([](const std::string& c) {
    if (c == "AT+COPS=?") return Answer{{"\r\n+COPS: (2,\"Net\",\"N\",\"00101\",2),,(0-4),(0-2)\r\n\r\nOK\r\n", 80}};
    return Ok("+CSQ: 17,99");
  });
  CString inner;
  DS_ERROR innerResult = 99;
  DuringNextWait([&] { innerResult = m_at.SendCommandAndReceive(_T("AT+CSQ"), inner, 5000); });
  CString outer;
  EXPECT_EQ(m_at.SendCommandAndReceive(_T("AT+COPS=?"), outer, 5000), error_S_OK);
  EXPECT_EQ(innerResult, error_S_OK);
  EXPECT_EQ(Bytes(inner), "\r\n+CSQ: 17,99\r\n\r\nOK\r\n");
  EXPECT_EQ(Bytes(outer), "\r\n+COPS: (2,\"Net\",\"N\",\"00101\",2),,(0-4),(0-2)\r\n\r\nOK\r\n");
}

TEST_F(CommandEngine, LockModeZeroRefusesOtherCommandsWhileOneRuns) {
  Connect([](const std::string& c) { return c == "AT+COPS=0" ? Answer{{"\r\nOK\r\n", 80}} : Ok(); });
  ATConnectionAdapter::SetLock(0);
  DS_ERROR refused = 99;
  CString innerResponse = _T("untouched");
  DuringNextWait([&] { refused = m_at.SendCommandAndReceive(_T("AT+CSQ"), innerResponse, 1000); });
  CString response;
  EXPECT_EQ(m_at.SendCommandAndReceive(_T("AT+COPS=0"), response, 5000), error_S_OK);
  ATConnectionAdapter::SetLock(1);
  EXPECT_EQ(refused, error_S_FAIL);
  EXPECT_EQ(innerResponse, _T("untouched"));
  EXPECT_EQ(m_modem->Commands(), std::vector<std::string>{"AT+COPS=0"});
  bool warned = false;
  for (const CString& l : Log())
    warned |= l.Find(_T("[AT][WARNING] AT Command canceled. [CURRENT] : AT+CSQ")) == 0 && l.Find(_T("AT+COPS=0")) > 0;
  EXPECT_TRUE(warned);
}

TEST_F(CommandEngine, CommandsOfTwoThreadsEachGetTheirAnswer) {
  Connect([](const std::string& c) {
    if (c == "AT+CPBR=1,10") return Answer{{"\r\n+CPBR: 1,\"123\",129,\"A\"\r\n", 30}, {"\r\nOK\r\n", 30}};
    return Ok("+CSQ: 5,99");
  });
  std::atomic<bool> started{false};
  CString workerResponse;
  DS_ERROR workerResult = 99;
  std::thread worker([&] {
    ATConnectionAdapter at;
    started = true;
    workerResult = at.SendCommandAndReceive(_T("AT+CPBR=1,10"), workerResponse, 5000);
  });
  while (!started) SwitchToThread();
  Sleep(10);
  // This thread owns the port window: while it waits for the lock the
  // worker's answer is still read.
  CString response;
  EXPECT_EQ(m_at.SendCommandAndReceive(_T("AT+CSQ"), response, 5000), error_S_OK);
  worker.join();
  EXPECT_EQ(workerResult, error_S_OK);
  EXPECT_EQ(Bytes(workerResponse), "\r\n+CPBR: 1,\"123\",129,\"A\"\r\n\r\nOK\r\n");
  EXPECT_EQ(Bytes(response), "\r\n+CSQ: 5,99\r\n\r\nOK\r\n");
}

TEST_F(CommandEngine, LongAnswerIsReadWholeUpToItsBoundAndReportedAsFailurePastIt) {
  // A full message store is far beyond the line buffer: it comes whole.
  std::string store;
  for (int i = 1; i <= 100; ++i)
    store += "+CMGL: " + std::to_string(i) + ",1,,160\r\n" + std::string(346, 'A') + "\r\n";
  std::string big;
  for (int i = 0; big.size() <= AtChannel::kMaxAnswer + 5000; ++i)
    big += "+CPBR: " + std::to_string(i) + ",\"0123456789012345678901234567890123456789\"\r\n";
  Connect([&](const std::string& c) {
    if (c == "AT+CMGL=4") return Answer{{"\r\n" + store.substr(0, 9000)}, {store.substr(9000), 10}, {"\r\nOK\r\n", 10}};
    if (c == "AT+CPBR=1,99999") return Answer{{"\r\n" + big.substr(0, 9000)}, {big.substr(9000), 10}, {"\r\nOK\r\n", 10}};
    return Ok();
  });
  CString response;
  EXPECT_EQ(m_at.SendCommandAndReceive(_T("AT+CMGL=4"), response, 10000), error_S_OK);
  EXPECT_TRUE(Bytes(response) == "\r\n" + store + "\r\nOK\r\n") << response.GetLength();
  EXPECT_EQ(m_at.SendCommandAndReceive(_T("AT+CPBR=1,99999"), response, 20000), error_S_FAIL);
  EXPECT_EQ(response.GetLength(), (int)AtChannel::kMaxAnswer);
  EXPECT_TRUE(Bytes(response) == ("\r\n" + big).substr(0, AtChannel::kMaxAnswer));
  // The framing survived: the next command gets its own answer.
  EXPECT_EQ(m_at.SendCommandAndReceive(_T("AT"), response, 3000), error_S_OK);
  EXPECT_EQ(Bytes(response), "\r\nOK\r\n");
}

TEST_F(CommandEngine, PromptCompletesAndTheTextGoesWithCtrlZ) {
  Connect([](const std::string& c) {
    if (c == "AT+CMGS=23") return Answer{{"\r\n> "}};
    if (c == "AT+CMGS=99") return Answer{{"\r\n+CMS ERROR: 304\r\n"}};
    return Ok("+CMGS: 7");
  });
  EXPECT_EQ(m_at.SendCommand(_T("AT+CMGS=23"), 3000), error_S_OK);
  CString response;
  EXPECT_EQ(m_at.SendCommandAndReceive(_T("0011000B910000"), response, 3000, TRUE), error_S_OK);
  EXPECT_EQ(Bytes(response), "\r\n+CMGS: 7\r\n\r\nOK\r\n");
  // An error in place of the prompt is a failure, so no text follows it.
  EXPECT_EQ(m_at.SendCommand(_T("AT+CMGS=99"), 3000), error_S_FAIL);
  std::vector<std::string> got = m_modem->Commands();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[1], "0011000B910000");
}

TEST_F(CommandEngine, CodesNeverReachTheLog) {
  Connect([](const std::string& c) {
    // Echo on: the answer repeats the command with its codes.
    return Answer{{c + "\r\r\n+CME ERROR: incorrect password\r\n"}};
  });
  CString response;
  EXPECT_EQ(m_at.SendCommandAndReceive(_T("AT+CPIN=\"1234\""), response, 3000), error_S_FAIL);
  EXPECT_EQ(m_at.SendCommandAndReceive(_T("AT+CPIN=\"87654321\",\"4321\""), response, 3000), error_S_FAIL);
  EXPECT_EQ(m_at.SendCommandAndReceive(_T("AT+CLCK=\"SC\",1,\"5678\""), response, 3000), error_S_FAIL);
  EXPECT_EQ(m_at.SetMandatoryATCmdSetting(_T("CFUN=1;+CPWD=\"SC\",\"1111\",\"2222\""), response, 0), 0);
  EXPECT_GE(response.Find(_T("1111")), 0);  // the caller still gets the answer
  bool sawCommand = false;
  for (const CString& l : Log()) {
    for (const TCHAR* code : {_T("1234"), _T("87654321"), _T("4321"), _T("5678"), _T("1111"), _T("2222")})
      EXPECT_LT(l.Find(code), 0) << "log line: " << Bytes(l);
    sawCommand |= l.Find(_T("AT+CPIN=\"****\"")) >= 0;
  }
  EXPECT_TRUE(sawCommand);
}

TEST_F(CommandEngine, MandatoryCommandsRetryAndGiveUp) {
  // Long enough for every answer that does come, also on a loaded machine.
  Channel().m_dwATCommandTimeout = 250;
  Channel().m_dwMandatoryRetryPause = 1;
  Channel().m_dwLateAnswerGrace = 1;
  int n = 0;
  Connect([&](const std::string& c) {
    ++n;
    if (c == "AT+CFUN=1,2") return Answer{{"\r\nERROR\r\n"}};
    if (c == "AT+CMEE=2") return n < 5 ? Answer{} : Answer{{"\r\nERROR\r\n"}};
    if (c == "AT+CNMI=2,1,0,1,0") return n < 3 ? Answer{{"\r\nERROR\r\n"}} : Ok();
    return Answer{};  // never answered
  });
  CString response;
  // "CFUN=1" (also "CFUN=1,2") is never retried.
  EXPECT_EQ(m_at.SetMandatoryATCmdSetting(_T("CFUN=1,2"), response, 0), 0);
  EXPECT_EQ(m_modem->Commands().size(), 1u);
  // Errors are retried until success.
  n = 0;
  EXPECT_EQ(m_at.SetMandatoryATCmdSetting(_T("CNMI=2,1,0,1,0"), response, 0), 1);
  EXPECT_EQ(n, 3);
  // Four time-outs and one error: given up, the port stays open.
  n = 0;
  EXPECT_EQ(m_at.SetMandatoryATCmdSetting(_T("CMEE=2"), response, 0), 0);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(m_at.IsTheATPortConnected(), 1);
  // Five time-outs: the port is closed.
  n = 0;
  EXPECT_EQ(m_at.SetMandatoryATCmdSetting(_T("CREG=0"), response, 0), 0);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(m_at.IsTheATPortConnected(), 0);
  CommonFlagAdapter flags;
  EXPECT_EQ(flags.IsTheModemConnectedOrNot(), 0);
}

TEST_F(CommandEngine, ConnectAndDisconnect) {
  Connect([](const std::string&) { return Ok(); });
  CommonFlagAdapter flags;
  EXPECT_EQ(flags.IsTheModemConnectedOrNot(), 1);
  EXPECT_EQ(m_at.IsTheATPortConnected(), 1);
  // On an open port: closed and opened again.
  EXPECT_EQ(m_at.ConnectATPort(nullptr), 1);
  EXPECT_EQ(m_at.IsTheATPortConnected(), 1);
  CString response;
  EXPECT_EQ(m_at.SendCommandAndReceive(_T("AT"), response, 3000), error_S_OK);
  // No attempts: not closed.
  EXPECT_EQ(m_at.DisconnectATPort(0), 0);
  EXPECT_EQ(m_at.DisconnectATPort(1), 1);
  EXPECT_EQ(m_at.IsTheATPortConnected(), 0);
  EXPECT_EQ(flags.IsTheModemConnectedOrNot(), 0);
  EXPECT_EQ(m_at.DisconnectATPort(1), 1);  // nothing to do
  // Four failed opens.
  EXPECT_EQ(m_at.ConnectATPort(_T("/dev/ttyNoSuchModem0")), 0);
  EXPECT_EQ(flags.IsTheModemConnectedOrNot(), 0);
  int failures = 0;
  for (const CString& l : Log()) failures += l.Find(_T("** OpenPort failed. ErrorNum = 2 **")) == 0;
  EXPECT_EQ(failures, 4);
  EXPECT_EQ(ATConnectionAdapter::GetTargetPortSymbolicLinkName(), _T("/dev/ttyNoSuchModem0"));
}

TEST_F(CommandEngine, CommandTooLongIsRefused) {
  Connect([](const std::string&) { return Ok(); });
  CString huge(_T('A'), 1100);
  CString response = _T("untouched");
  EXPECT_EQ(m_at.SendCommandAndReceive(huge, response, 1000), error_S_FAIL);
  EXPECT_EQ(response, _T("untouched"));
  EXPECT_TRUE(m_modem->Commands().empty());
}

}  // namespace
