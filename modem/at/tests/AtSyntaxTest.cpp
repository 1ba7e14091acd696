// The byte-stream rules as tables: lines at every split point, final
// results, answer ownership and masking.
#include <gtest/gtest.h>

#include "AtSyntax.h"

namespace {

std::vector<std::string> Texts(const std::vector<CAtLineReader::Line>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(l.text);
  return out;
}

TEST(AtLineReader, SameLinesAndBytesAtEverySplit) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"\r\n+CSQ: 20,99\r\n\r\nOK\r\n", {"+CSQ: 20,99", "OK"}},
      {"AT+CPIN?\r\r\n+CPIN: READY\r\n\r\nOK\r\n", {"AT+CPIN?", "+CPIN: READY", "OK"}},
      {"\n+CMTI: \"SM\",3\n", {"+CMTI: \"SM\",3"}},
      {"\r\n+CDS: 25\r\n07911326040000F0\r\n", {"+CDS: 25", "07911326040000F0"}},
      {"\r\r\r\nRING\r\r\n", {"RING"}},
  };
  for (const Case& c : cases) {
    for (size_t split = 0; split <= c.bytes.size(); ++split) {
      SCOPED_TRACE(c.bytes + " split at " + std::to_string(split));
      CAtLineReader reader;
      std::vector<CAtLineReader::Line> lines;
      reader.Feed(c.bytes.data(), split, lines);
      reader.Feed(c.bytes.data() + split, c.bytes.size() - split, lines);
      EXPECT_EQ(Texts(lines), c.lines);
      std::string raw;
      for (const auto& l : lines) raw += l.raw;
      // Every byte belongs to a line, except blank line ends after the last.
      EXPECT_EQ(c.bytes.compare(0, raw.size(), raw), 0);
      EXPECT_LE(c.bytes.size() - raw.size(), 2u);
    }
  }
}

TEST(AtLineReader, PromptAndEndlessGarbage) {
  CAtLineReader reader;
  std::vector<CAtLineReader::Line> lines;
  // With or without the blank: some modems leave it out.
  reader.Feed("\r\n>", 3, lines);
  EXPECT_TRUE(reader.PromptWaiting());
  reader.Feed(" ", 1, lines);
  EXPECT_TRUE(reader.PromptWaiting());
  EXPECT_EQ(reader.TakePrompt(), "\r\n> ");
  EXPECT_TRUE(lines.empty());
  reader.Feed("\r\n>>", 4, lines);
  EXPECT_FALSE(reader.PromptWaiting());
  reader.Reset();

  std::string garbage(CAtLineReader::kMaxLine + 10, 'x');
  reader.Feed(garbage.data(), garbage.size(), lines);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].cut);
  EXPECT_EQ(lines[0].text.size(), CAtLineReader::kMaxLine);
}

TEST(AtResults, FinalResultsAndNames) {
  struct Case {
    const char* line;
    bool final;
    bool error;
    const char* name;
  } cases[] = {
      {"OK", true, false, ""},
      {" OK ", true, false, ""},
      {"ERROR", true, true, ""},
      {"+CME ERROR: SIM PUK required", true, true, ""},
      {"+CMS ERROR: 500", true, true, ""},
      {"+COPS: 0,0,\"OK\"", false, false, "COPS"},
      {"OK NET", false, false, ""},
      {"NOK", false, false, ""},
      {"%IPDPACT: 1,1,0", false, false, "IPDPACT"},
      {"IPDPACT: 1,1,0", false, false, "IPDPACT"},
      {"*TGCOUNT: 1,2,3", false, false, "TGCOUNT"},
      {"07911326040000F0", false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(AtIsFinalResult(c.line), c.final);
    EXPECT_EQ(AtIsErrorResult(c.line), c.error);
    EXPECT_EQ(AtResultName(c.line), c.name);
  }
}

TEST(AtResults, AnswerLinesBelongToQueriesNotToSetCommands) {
  struct Case {
    const char* command;
    const char* line;
    bool owns;
  } cases[] = {
      {"AT%IPDPACT?", "%IPDPACT: 1,1,0", true},
      {"AT%IPDPACT=1,1", "%IPDPACT: 1,1,0", false},
      {"AT+COPS=?", "+COPS: (2,\"A\",\"A\",\"00101\",2)", true},
      {"AT%NWSTATE", "%NWSTATE: -70,00101,3G,HSPA", true},
      {"AT+CSQ", "+CREG: 1", false},
      {"AT*TENGMODE=1,1", "*TENGMODE: 1,2", false},
      {"0011000B91", "+CMGS: 4", false},
      {"at+creg?", "+CREG: 0,1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " / " + c.line);
    EXPECT_EQ(CAtCommandForm::Of(c.command).Owns(c.line), c.owns);
  }
  EXPECT_TRUE(AtIsEcho("AT*TGCOUNT=6,1,5,1"));
  EXPECT_FALSE(AtIsEcho("*TGCOUNT: 1,2,3"));
}

TEST(AtMask, CodesBecomeAsterisks) {
  struct Case {
    const TCHAR* text;
    const TCHAR* masked;
  } cases[] = {
      {_T("AT+CPIN=\"1234\""), _T("AT+CPIN=\"****\"")},
      {_T("AT+CPIN=\"12345678\",\"0000\""), _T("AT+CPIN=\"****\",\"****\"")},
      {_T("AT+CPIN?"), _T("AT+CPIN?")},
      {_T("AT+CPWD=\"SC\",\"1111\",\"2222\""), _T("AT+CPWD=\"SC\",\"****\",\"****\"")},
      {_T("AT+CLCK=\"SC\",1,\"1234\""), _T("AT+CLCK=\"SC\",1,\"****\"")},
      {_T("AT+CLCK=\"PN\",0,\"12345678\""), _T("AT+CLCK=\"PN\",0,\"****\"")},
      {_T("AT+CLCK=\"SC\",2"), _T("AT+CLCK=\"SC\",2")},
      {_T("AT%ILOCKERASE=\"87654321\""), _T("AT%ILOCKERASE=\"****\"")},
      {_T("AT%IPDPCFG=1,0,1,\"user\",\"secret\""), _T("AT%IPDPCFG=1,0,1,\"****\",\"****\"")},
      {_T("at+cpin=1234"), _T("at+cpin=****")},
      // In an answer with echo: only the echoed command's line.
      {_T("AT+CPIN=\"9999\"\r\r\n+CME ERROR: 16\r\n"), _T("AT+CPIN=\"****\"\r\r\n+CME ERROR: 16\r\n")},
      {_T("+CPBR: 1,\"1234\",129,\"PIN\""), _T("+CPBR: 1,\"1234\",129,\"PIN\"")},
  };
  for (const Case& c : cases) EXPECT_EQ(AtMaskSecrets(c.text), CString(c.masked));
}

}  // namespace
