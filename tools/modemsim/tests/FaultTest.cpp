// Faults on command, pacing and latency, on the manual clock: what goes out
// when, and that the dialogue goes on correctly afterwards.
#include "support/ModemFixture.h"

namespace modemsim::testing {
namespace {

class Timed : public ModemFixture {
 public:
  Timed() {
    StartUp();
    Take();
  }
  // Sends a line and collects the pieces as the clock runs for ms.
  std::vector<std::pair<long long, std::string>> Pieces(const std::string& line, int ms) {
    std::vector<std::pair<long long, std::string>> pieces;
    size_t seen = 0;
    modem.Receive(line + "\r");
    for (int t = 0; t <= ms; ++t) {
      if (t) Advance(1);
      else clock.RunDue();
      if (out.size() > seen) {
        pieces.push_back({clock.Now().count(), out.substr(seen)});
        seen = out.size();
      }
    }
    out.clear();
    return pieces;
  }
};

std::string Joined(const std::vector<std::pair<long long, std::string>>& p) {
  std::string s;
  for (auto& [t, b] : p) s += b;
  return s;
}

TEST(Faults, ChunkedAnswerKeepsItsBytes) {
  Timed f;
  f.Ctl("fault chunk size=3 gap=10");
  auto p = f.Pieces("AT+CPIN?", 200);
  EXPECT_EQ(Joined(p), Info("+CPIN: READY"));
  ASSERT_EQ(p.size(), (Info("+CPIN: READY").size() + 2) / 3);
  EXPECT_EQ(p[0].second, "\r\n+");
  EXPECT_EQ(p[1].first - p[0].first, 10);
  // Used up: the next answer comes whole.
  EXPECT_EQ(f.Pieces("AT+CPIN?", 5).size(), 1u);
}

TEST(Faults, SplitAnswerSeparatesTheFinalResult) {
  Timed f;
  f.Ctl("fault split gap=50 on=AT%IPDPACT?");
  // Another command is not affected.
  EXPECT_EQ(f.Pieces("AT+CSQ", 100).size(), 1u);
  auto p = f.Pieces("AT%IPDPACT?", 100);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].second, "\r\n%IPDPACT: 1,0,0\r\n");
  EXPECT_EQ(p[1].second, "\r\nOK\r\n");
  EXPECT_EQ(p[1].first - p[0].first, 50);
  // Without information lines the final result itself is cut.
  f.Ctl("fault split gap=5");
  p = f.Pieces("AT", 20);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(Joined(p), Ok());
}

TEST(Faults, ResultInsideAnAnswer) {
  Timed f;
  f.Ctl("pb fill 2");
  f.Ctl("fault inject on=AT+CPBR text=+CMTI: \"ME\",1");
  EXPECT_EQ(Escape(f.Say("AT+CPBR=1,10")),
            Escape("\r\n+CPBR: 1,\"+491710000000\",145,\"Contact 1\",0,\"\",\"\",129,\"\",\"\"\r\n"
                   "\r\n+CMTI: \"ME\",1\r\n"
                   "+CPBR: 2,\"+491710000001\",145,\"Contact 2\",0,\"\",\"\",129,\"\",\"\"\r\n\r\nOK\r\n"));
  f.Ctl("fault inject text=*TGCOUNT: 1,10,20");
  EXPECT_EQ(Escape(f.Say("AT+CSQ")), Escape("\r\n+CSQ: 25,99\r\n\r\n*TGCOUNT: 1,10,20\r\n\r\nOK\r\n"));
  f.Ctl("fault inject text=%NWSTATE: 1,26201,3G,NONE");
  EXPECT_EQ(Escape(f.Say("AT")), Escape("\r\n%NWSTATE: 1,26201,3G,NONE\r\n\r\nOK\r\n"));
}

TEST(Faults, SilenceAndErrorThenNormalAgain) {
  Timed f;
  f.Ctl("fault silence count=2");
  EXPECT_EQ(f.Say("AT+CPIN?"), "");
  f.Advance(60000);
  EXPECT_EQ(f.Take(), "");
  EXPECT_EQ(f.Say("AT+CPIN?"), "");
  EXPECT_EQ(f.Say("AT+CPIN?"), Info("+CPIN: READY"));
  // "ERROR" in place of the answer, and the command is not carried out.
  f.Ctl("fault error on=AT+CFUN");
  EXPECT_EQ(f.Say("AT+CFUN=4"), "\r\nERROR\r\n");
  EXPECT_EQ(f.Say("AT+CFUN?"), Info("+CFUN: 1"));
  f.Ctl("fault error count=forever on=AT+CSQ");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(f.Say("AT+CSQ"), "\r\nERROR\r\n");
  f.Ctl("fault clear");
  EXPECT_EQ(f.Say("AT+CSQ"), Info("+CSQ: 25,99"));
  std::string reply;
  f.control.Run("fault nonsense", [&](const std::string& r) { reply = r; });
  EXPECT_EQ(reply, "ERROR unknown fault nonsense");
}

TEST(Faults, FloodBarePromptAndIgnoredCommand) {
  Timed f;
  // The results go out while the command runs, before its answer.
  f.Ctl("fault flood lines=3 on=AT+CSQ text=+CMTI: \"SM\",1");
  EXPECT_EQ(Escape(f.Say("AT+CSQ")), Escape("\r\n+CMTI: \"SM\",1\r\n\r\n+CMTI: \"SM\",1\r\n\r\n+CMTI: \"SM\",1\r\n" +
                                            Info("+CSQ: 25,99")));
  EXPECT_EQ(f.Say("AT+CMGF=0"), Ok());
  f.Ctl("fault bare-prompt on=AT+CMGS");
  EXPECT_EQ(f.Say("AT+CMGS=20"), "\r\n>");
  f.modem.Receive("\x1b");
  f.Take();
  EXPECT_EQ(f.Say("AT+CMGS=20"), "\r\n> ");
  f.modem.Receive("\x1b");
  f.Take();
  // Answered OK and not carried out.
  f.Ctl("fault ignore on=AT+CSCS");
  EXPECT_EQ(f.Say("AT+CSCS=\"UCS2\""), Ok());
  EXPECT_EQ(f.Say("AT+CSCS?"), Info("+CSCS: \"IRA\""));
  std::string reply;
  f.control.Run("fault flood", [&](const std::string& r) { reply = r; });
  EXPECT_EQ(reply, "ERROR flood needs text=...");
}

TEST(Faults, PortVanishesHalfwayThroughTheAnswer) {
  Timed f;
  f.Ctl("pb fill 3");
  f.Ctl("fault vanish on=AT+CPBR");
  std::string half = f.Say("AT+CPBR=1,10");
  EXPECT_EQ(f.unplugs, 0);
  f.Advance(20);
  EXPECT_EQ(f.unplugs, 1);
  EXPECT_EQ(half.find("OK"), std::string::npos);
  EXPECT_EQ(half.compare(0, 9, "\r\n+CPBR: "), 0);
}

TEST(Faults, LatencyAndPacingAtTheLineRate) {
  Timed f;
  f.Ctl("latency 40");
  auto p = f.Pieces("AT+CPIN?", 100);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].first, 40);
  f.Ctl("latency 0");
  // 115200 baud: 11520 bytes a second; 1152 bytes take 100 ms.
  f.Ctl("pace 115200");
  f.Ctl("pb fill 20");
  std::string expect;
  {
    ModemFixture plain;
    plain.StartUp();
    plain.Ctl("pb fill 20");
    expect = plain.Say("AT+CPBR=1,20");
  }
  long long start = f.clock.Now().count();
  auto paced = f.Pieces("AT+CPBR=1,20", 2000);
  EXPECT_EQ(Joined(paced), expect);
  long long took = paced.back().first - start;
  long long bound = static_cast<long long>(expect.size()) * 1000 / 11520;
  EXPECT_GE(took, bound - 15);
  EXPECT_LE(took, bound + 15);
}

TEST(Faults, LatencyForOneCommand) {
  Timed f;
  f.Ctl("latency 500 on=AT+COPS=?");
  EXPECT_EQ(f.Pieces("AT+CSQ", 10).size(), 1u);
  auto p = f.Pieces("AT+COPS=?", 600);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].first - (f.clock.Now().count() - 600), 500);
}

TEST(Faults, PortModeSwitchTakesThePortAwayAndBack) {
  Timed f;
  EXPECT_EQ(f.Say("AT%MODE=2"), Ok());
  f.Advance(200);
  EXPECT_EQ(f.unplugs, 1);
  f.Advance(3000);
  // Back with its power-on defaults: echo on.
  EXPECT_EQ(f.Say("AT"), "AT\r\r\nOK\r\n");
  EXPECT_EQ(f.Say("AT%MODE=2"), "AT%MODE=2\r\r\nOK\r\n");
  f.Advance(5000);
  EXPECT_EQ(f.unplugs, 1);
}

TEST(Faults, CommandsQueueBehindASlowAnswer) {
  Timed f;
  f.Ctl("latency 30");
  f.modem.Receive("AT+CFUN?\rAT+CSQ\r");
  f.clock.RunDue();
  EXPECT_EQ(f.Take(), "");
  f.Advance(30);
  EXPECT_EQ(f.Take(), Info("+CFUN: 1"));
  f.Advance(30);
  EXPECT_EQ(f.Take(), Info("+CSQ: 25,99"));
}

}  // namespace
}  // namespace modemsim::testing
