// The command-line parser and the byte-stream framing: command names,
// kinds and parameters as modems write them, whatever the chunking.
#include <gtest/gtest.h>

#include "AtCommand.h"
#include "AtLineParser.h"

#include <algorithm>

namespace modemsim {
namespace {

using K = AtCommand::Kind;

std::string Show(const std::vector<AtCommand>& cmds) {
  std::string s;
  for (auto& c : cmds) {
    s += c.name;
    s += c.kind == K::Execute ? "" : c.kind == K::Set ? "=" : c.kind == K::Query ? "?" : "=?";
    for (size_t i = 0; i < c.args.size(); ++i)
      s += (i ? "," : "") + (c.args[i].quoted ? "<" + c.args[i].text + ">" : c.args[i].text);
    s += ";";
  }
  return s;
}

TEST(CommandLine, ParsesNamesKindsAndParameters) {
  struct {
    const char* line;
    const char* parsed;  // nullptr: a syntax error
  } cases[] = {
      {"", ""},
      {"E0", "E=0;"},
      {"E0V1", "E=0;V=1;"},
      {"Z", "Z;"},
      {"&W", "&W;"},
      {"S0=1", "S0=1;"},
      {"S0?", "S0?;"},
      {"+CPIN?", "+CPIN?;"},
      {"+cpin?", "+CPIN?;"},
      {"+CPBR=?", "+CPBR=?;"},
      {"+CPBR=1,10", "+CPBR=1,10;"},
      {"%IPBGRP=3,1,\"0041\"", "%IPBGRP=3,1,<0041>;"},
      {"*TGCOUNT=6,1,5,1", "*TGCOUNT=6,1,5,1;"},
      {"+CPMS=\"SM\",\"SM\",\"ME\"", "+CPMS=<SM>,<SM>,<ME>;"},
      {"+CPBW=,\"123\",129,\"A,B;C\"", "+CPBW=,<123>,129,<A,B;C>;"},
      {"+CPBW= 5 , \"1\" ", "+CPBW=5,<1>;"},
      {"+CLCK=\"SC\",1,\"\"", "+CLCK=<SC>,1,<>;"},
      {"+CMGF=0;+CNMI=2,1,0,1,0", "+CMGF=0;+CNMI=2,1,0,1,0;"},
      {"E0;+CMEE=2", "E=0;+CMEE=2;"},
      {"%NWSTATE", "%NWSTATE;"},
      {"+CPIN=\"1234", nullptr},
      {"+CPIN=\"12\"34", nullptr},
      {"+CPIN=12\"34\"", nullptr},
      {"+", nullptr},
      {"+CSQ junk", nullptr},
      {"#", nullptr},
  };
  for (auto& c : cases) {
    std::vector<AtCommand> cmds;
    bool ok = ParseCommandLine(c.line, cmds);
    if (!c.parsed) {
      EXPECT_FALSE(ok) << c.line;
      continue;
    }
    ASSERT_TRUE(ok) << c.line;
    EXPECT_EQ(Show(cmds), c.parsed) << c.line;
  }
}

TEST(LineParser, FramesLinesAndTextWhateverTheChunking) {
  // Segments between which the server would have prompted for text.
  struct Segment {
    std::string bytes;
    bool textMode;
  } segments[] = {
      {"AT+CPIN?\r\nnoise\rxxAT+CMGS=5\r", false},
      {"0011\r\n22\x1A", true},
      {"at\x08\x08" "AT\rA/", false},
      {"00\x1B", true},
  };
  for (size_t chunk : {1u, 2u, 3u, 7u, 100u}) {
    std::vector<std::string> events;
    AtLineParser p({[&](const std::string& l) { events.push_back("line:" + l); },
                    [&](const std::string& t) { events.push_back("text:" + t); }, [&] { events.push_back("cancel"); },
                    [&] { events.push_back("overflow"); }, [&] { events.push_back("repeat"); }});
    for (auto& seg : segments) {
      if (seg.textMode) p.EnterTextMode();
      for (size_t i = 0; i < seg.bytes.size(); i += chunk)
        p.Feed(seg.bytes.data() + i, std::min(chunk, seg.bytes.size() - i));
    }
    EXPECT_EQ(events, (std::vector<std::string>{"line:+CPIN?", "line:+CMGS=5", "text:001122", "line:", "repeat",
                                                 "cancel"}))
        << "chunk " << chunk;
  }
}

TEST(LineParser, OverlongLineIsRefusedAndTheNextOneWorks) {
  std::vector<std::string> events;
  AtLineParser p({[&](const std::string& l) { events.push_back("line:" + l); }, nullptr, nullptr,
                  [&] { events.push_back("overflow"); }, nullptr});
  std::string big = "AT+" + std::string(AtLineParser::kMaxLine + 10, 'X') + "\rAT\r";
  p.Feed(big.data(), big.size());
  EXPECT_EQ(events, (std::vector<std::string>{"overflow", "line:"}));
}

}  // namespace
}  // namespace modemsim
