// The chat window's text rules as tables: the message box's limit (GSM or
// not, double characters, line breaks, the 69 step), the proposed file name
// on a 24-hour clock, the style sheet's language word and the masked number
// of the log.
#include <gtest/gtest.h>

#include "ChatRules.h"

namespace {

using namespace chatrules;

// A cutTo of -1 means the text stays as it is. Double characters use two places each: 157 letters
// and two euro signs are 159 characters but 161 places, so the text is cut to 158 characters,
// which take 159 places. A CR LF is two characters in one place: 158 letters, the break and one b
// make 161 characters in 160 places, hence the limit of 161.
TEST(ChatRules, TheMessageLimitFollowsTheAlphabetAndTheDoubleCharacters) {
  const CString a159(u'a', 159), a160(u'a', 160);
  struct Case {
    const char* what;
    CString text;
    int single, limit, cutTo;
  } cases[] = {
      {"empty", u"", 160, 320, -1},
      {"159 GSM characters: room to type on", a159, 160, 320, -1},
      {"160 GSM characters fill one message", a160, 160, 160, 160},
      {"161 are cut to 160", a160 + u"b", 160, 160, 160},
      {"two euro signs take four places", CString(u'a', 157) + u"€€", 160, 158, 158},
      {"a CR LF counts one", CString(u'a', 158) + u"\r\nbb", 160, 161, 161},
      {"a non-GSM character: 70", CString(u'a', 69) + u"ж", 70, 70, 70},
      {"Greek capitals are GSM", CString(u'Δ', 100), 160, 320, -1},
      {"CJK: 70, cut", CString(u'中', 75), 70, 70, 70},
      {"69 places with a double character step to 71", CString(u'a', 67) + u"[", 160, 71, -1},
  };
  for (const Case& c : cases) {
    Limit l = MessageLimit(c.text);
    EXPECT_EQ(l.single, c.single) << c.what;
    EXPECT_EQ(l.limit, c.limit) << c.what;
    EXPECT_EQ(l.cutTo, c.cutTo) << c.what;
  }
  // A cut never splits an emoji.
  CString emoji = u"a";
  // The text is one letter and 40 surrogate pairs, 81 units. 69 units hold the letter and 34 whole
  // emoji.
  for (int i = 0; i < 40; ++i) emoji += u"😀";
  Limit l = MessageLimit(emoji);
  EXPECT_EQ(l.single, 70);
  EXPECT_EQ(l.cutTo, 69) << "70 would end between the halves of an emoji";
}

TEST(ChatRules, SavesTwelveHoursApartGetDifferentNames) {
  const LPCTSTR format = u"%s_%dY%02dM%02dD_%02dH%02dM%02dS.xml";
  // The third value of SYSTEMTIME is the day of the week, so 4 is Thursday and 31 is the day.
  SYSTEMTIME am{2026, 12, 4, 31, 1, 5, 9, 0}, pm = am;
  pm.wHour = 13;
  EXPECT_EQ(ProposedFileName(format, u"Anna", am), CString(u"Anna_2026Y12M31D_01H05M09S.xml"));
  EXPECT_EQ(ProposedFileName(format, u"Anna", pm), CString(u"Anna_2026Y12M31D_13H05M09S.xml"));
}

TEST(ChatRules, StyleSheetLanguageWordsAndTheMaskedNumber) {
  struct Case {
    int id;
    const char16_t* word;
  } cases[] = {{0, u"English"},     {1, u"German"},     {3, u"Spanish"},           {18, u"Spanish"},
               {19, u"Portuguese"}, {12, u"Greek"},     {21, u"ChineseSimplified"}, {22, u"ChineseSimplified"},
               {23, u"English"},    {20, u"Russian"}};
  for (const Case& c : cases) EXPECT_EQ(CString(StyleSheetLanguage(c.id)), CString(c.word)) << c.id;
  // The last four characters stay readable and each one before them becomes a star: 13 characters
  // give nine stars and 4567. A number of three characters is left whole, and a null pointer gives
  // an empty text.
  EXPECT_EQ(LogNumber(u"+491701234567"), CString(u"*********4567"));
  EXPECT_EQ(LogNumber(u"123"), CString(u"123"));
  EXPECT_EQ(LogNumber(nullptr), CString(u""));
}

}  // namespace
