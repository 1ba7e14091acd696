#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <tav/user.h>

#include "Entryvault.h"

namespace {

// Answers the message boxes of the setters and keeps their texts.
class BoxCapture {
 public:
  BoxCapture() {
    tav::SetMessageBoxHook([this](HWND, LPCWSTR text, LPCWSTR, UINT type) {
      m_texts.push_back(text ? text : u"");
      m_types.push_back(type);
      return IDOK;
    });
  }
  ~BoxCapture() { tav::SetMessageBoxHook(nullptr); }
  std::vector<std::u16string> m_texts;
  std::vector<UINT> m_types;
};

std::u16string S(LPCTSTR p) { return p ? std::u16string(p) : u"<null>"; }

TEST(MessageItemTest, NewItemHasTheDefaults) {
  CMessageItem m;
  EXPECT_EQ(-1, m.GetIndex());
  EXPECT_EQ(-1, m.GetUSIMIndex());
  EXPECT_EQ(MESSAGE_TYPE_NONE, m.GetMessageType());
  EXPECT_EQ(-1, (int)m.GetMessageStoredPosition());
  EXPECT_EQ(STORAGE_POSITION_ALL, m.GetStoragePosition());
  EXPECT_EQ(u"", S(m.GetIndexArray()));
  EXPECT_EQ(u"", S(m.GetMainMessage()));
  EXPECT_EQ(u"", S(m.GetSendOrReceivedPhoneNumber()));
  EXPECT_EQ(0u, m.GetSendOrReceivedTimeHigh() | m.GetSendOrReceivedTimeLow() | m.GetReadOrNotStatus() |
                    m.GetDuplicateRecvMsg() | m.GetReference() | m.GetNoReplay());
  EXPECT_EQ(0, m.GetMessageClass());
  EXPECT_EQ(0, m.IsDuplicatePass());
  EXPECT_EQ(0, m.IsValidMsg());
  m.SetSendOrReceivedPhoneNumber(u"010");
  EXPECT_EQ(1, m.IsValidMsg());
}

CMessageItem Sample() {
  CMessageItem m;
  m.SetMainMessage(u"Hello World");
  m.SetSendOrReceivedPhoneNumber(u"+82abc");
  m.SetMessageType(MESSAGE_TYPE_RECEIVED);
  m.SetIndexArray(u"3,4,x");
  m.SetMessageStoredPosition((_MESSAGE_STORED_POSITION)(MESSAGE_STORED_POSITION_USER_FOLDER_BASE + 2));
  m.SetStoragePosition(STORAGE_POSITION_USIM);
  m.SetReference(9);
  m.SetSendOrReceivedTime(100, 200, 0);
  m.SetMessageClass(2);
  return m;
}

TEST(MessageItemTest, CopiesKeepEveryFieldAndComparisonsFollowTheRule) {
  CMessageItem a = Sample();
  CMessageItem copy(a), assigned;
  assigned = a;
  for (const CMessageItem* c : {&copy, &assigned}) {
    EXPECT_EQ(2, c->GetMessageClass());
    EXPECT_EQ(u"3,4,x", S(c->GetIndexArray()));
    EXPECT_EQ(1, *c == a);
  }
  struct Case {
    const char* what;
    void (*change)(CMessageItem&);
    int equal;
    int equalApartFromTime;
  } cases[] = {
      {"text case", [](CMessageItem& m) { m.SetMainMessage(u"hello WORLD"); }, 1, 1},
      {"number case", [](CMessageItem& m) { m.SetSendOrReceivedPhoneNumber(u"+82ABC"); }, 1, 1},
      {"index array case", [](CMessageItem& m) { m.SetIndexArray(u"3,4,X"); }, 0, 0},
      {"text", [](CMessageItem& m) { m.SetMainMessage(u"Hello"); }, 0, 0},
      {"type", [](CMessageItem& m) { m.SetMessageType(MESSAGE_TYPE_SENT); }, 0, 0},
      {"folder", [](CMessageItem& m) { m.SetMessageStoredPosition(MESSAGE_STORED_POSITION_TRASH); }, 0, 0},
      {"read", [](CMessageItem& m) { m.SetReadOrNotStatus(1); }, 0, 0},
      {"storage", [](CMessageItem& m) { m.SetStoragePosition(STORAGE_POSITION_PC); }, 0, 0},
      {"reference", [](CMessageItem& m) { m.SetReference(10); }, 0, 0},
      {"no reply", [](CMessageItem& m) { m.SetNoReply(1); }, 0, 0},
      {"time high", [](CMessageItem& m) { m.SetSendOrReceivedTimeHigh(101); }, 0, 1},
      {"time low", [](CMessageItem& m) { m.SetSendOrReceviedTimeLow(201); }, 0, 1},
      {"index", [](CMessageItem& m) { m.SetIndex(5); }, 1, 1},
      {"SIM index", [](CMessageItem& m) { m.SetUSIMIndex(5); }, 1, 1},
      {"duplicate", [](CMessageItem& m) { m.SetDuplicateRecvMsg(1); }, 1, 1},
      {"duplicate pass", [](CMessageItem& m) { m.SetDuplicatePass(); }, 1, 1},
      {"class", [](CMessageItem& m) { m.SetMessageClass(1); }, 1, 1},
  };
  for (const Case& c : cases) {
    CMessageItem b = a;
    c.change(b);
    EXPECT_EQ(c.equal, b == a) << c.what;
    EXPECT_EQ(c.equalApartFromTime, b += a) << c.what;
    EXPECT_EQ(u"Hello World", S(a.GetMainMessage())) << "operator+= changed nothing";
  }
}

TEST(MessageItemTest, MainMessageKeepsLineBreaksAsLF) {
  struct Case {
    const char16_t* in;
    const char16_t* stored;
  } cases[] = {{u"a\r\nb\r\nc", u"a\nb\nc"}, {u"a\rb\nc", u"a\rb\nc"}, {u"\r\r\n\n", u"\r\n\n"}, {u"", u""}};
  for (const Case& c : cases) {
    CMessageItem m;
    m.SetMainMessage(c.in);
    EXPECT_EQ(std::u16string(c.stored), S(m.GetMainMessage()));
  }
}

TEST(MessageItemTest, BadTextPointersShowABoxAndKeepTheOldText) {
  BoxCapture boxes;
  CMessageItem m;
  m.SetMainMessage(u"kept");
  m.SetSendOrReceivedPhoneNumber(u"010");
  m.SetMainMessage(nullptr);
  m.SetSendOrReceivedPhoneNumber(nullptr);
  // Never mapped in a process: the setter must not read it.
  m.SetMainMessage(reinterpret_cast<LPCTSTR>(uintptr_t{0x1000}));
  EXPECT_EQ(u"kept", S(m.GetMainMessage()));
  EXPECT_EQ(u"010", S(m.GetSendOrReceivedPhoneNumber()));
  EXPECT_EQ((std::vector<std::u16string>{u"Invalid SMS Main Message", u"Invalid SMS Send Or Received PhoneNumber",
                                         u"Invalid SMS Main Message"}),
            boxes.m_texts);
  EXPECT_EQ((std::vector<UINT>{MB_OK, MB_OK, MB_OK}), boxes.m_types);
  // The index array takes what it is given, without a box.
  m.SetIndexArray(u"");
  EXPECT_EQ(3u, boxes.m_texts.size());
}

TEST(MessageItemTest, TimeHalvesAreWrittenOnlyWhenNonZeroUnlessForced) {
  CMessageItem m;
  m.SetSendOrReceivedTime(7, 8, 0);
  m.SetSendOrReceivedTime(0, 5, 0);
  EXPECT_EQ(7u, m.GetSendOrReceivedTimeHigh());
  EXPECT_EQ(5u, m.GetSendOrReceivedTimeLow());
  m.SetSendOrReceivedTimeHigh(0);
  m.SetSendOrReceviedTimeLow(0);
  EXPECT_EQ(7u, m.GetSendOrReceivedTimeHigh());
  EXPECT_EQ(5u, m.GetSendOrReceivedTimeLow());
  m.SetSendOrReceivedTime(0, 0, 1);
  EXPECT_EQ(0u, m.GetSendOrReceivedTimeHigh());
  EXPECT_EQ(0u, m.GetSendOrReceivedTimeLow());
}

TEST(MessageItemTest, IndexArrayConvertsBothWays) {
  CArray<int, int> in, out;
  in.Add(3);
  in.Add(4);
  in.Add(5);
  CMessageItem m;
  m.SetIndexArray(in);
  EXPECT_EQ(u"3,4,5", S(m.GetIndexArray()));
  m.GetIndexArray(out);
  ASSERT_EQ(3, out.GetSize());
  EXPECT_EQ(3, out[0]);
  EXPECT_EQ(5, out[2]);

  struct Case {
    const char16_t* text;
    std::vector<int> values;
  } cases[] = {{u"", {}}, {u"12", {12}}, {u" 1 , 2 ,3 ", {1, 2, 3}}, {u"1,,x,4", {1, 0, 0, 4}}, {u"7,", {7, 0}}};
  for (const Case& c : cases) {
    m.SetIndexArray(c.text);
    out.Add(99);  // emptied first
    m.GetIndexArray(out);
    std::vector<int> got(out.GetData(), out.GetData() + out.GetSize());
    EXPECT_EQ(c.values, got) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
  }
  CArray<int, int> none;
  m.SetIndexArray(none);
  EXPECT_EQ(u"", S(m.GetIndexArray()));
}

TEST(PhoneBookItemTest, CopiesDropDashesFromTheFiveNumbersOnly) {
  CPhoneBookItem p;
  EXPECT_EQ(-1, p.GetIndex());
  EXPECT_EQ(STORAGE_POSITION_ALL, p.GetStoragePosition());
  EXPECT_EQ(0, p.GetGroupIndex());
  p.SetName(u"Kim-Lee");
  p.SetCellPhoneNumber(u"010-1234-5678");
  p.SetOfficeNumber(u"02-1");
  p.SetHomeNumber(u"03-1");
  p.SetETCNumber(u"04-1");
  p.SetFaxNumber(u"05-1");
  p.SetEmail(u"a-b@c");
  p.SetMemo(u"x-y");
  EXPECT_EQ(u"010-1234-5678", S(p.GetCellPhoneNumber()));
  CPhoneBookItem copy(p), assigned;
  assigned = p;
  for (const CPhoneBookItem* c : {&copy, &assigned}) {
    EXPECT_EQ(u"01012345678", S(c->GetCellPhoneNumber()));
    EXPECT_EQ(u"021", S(c->GetOfficeNumber()));
    EXPECT_EQ(u"031", S(c->GetHomeNumber()));
    EXPECT_EQ(u"041", S(c->GetETCNumber()));
    EXPECT_EQ(u"051", S(c->GetFaxNumber()));
    EXPECT_EQ(u"Kim-Lee", S(c->GetName()));
    EXPECT_EQ(u"a-b@c", S(c->GetEmail()));
    EXPECT_EQ(u"x-y", S(c->GetMemo()));
  }
  // Dashes make numbers differ until both are copies.
  CPhoneBookItem q;
  q.SetName(u"Kim-Lee");
  q.SetCellPhoneNumber(u"0101234-5678");
  q.SetOfficeNumber(u"021");
  q.SetHomeNumber(u"031");
  q.SetETCNumber(u"041");
  q.SetFaxNumber(u"051");
  q.SetEmail(u"a-b@c");
  q.SetMemo(u"x-y");
  EXPECT_EQ(0, q == p);
  EXPECT_EQ(1, CPhoneBookItem(q) == CPhoneBookItem(p));
}

TEST(PhoneBookItemTest, ComparisonRule) {
  CPhoneBookItem base;
  base.SetName(u"Anna");
  base.SetCellPhoneNumber(u"010abc");
  base.SetPictureName(u"Anna.JPG");
  base.SetEmail(u"anna@x");
  struct Case {
    const char* what;
    void (*change)(CPhoneBookItem&);
    int equal;
  } cases[] = {
      {"name case", [](CPhoneBookItem& p) { p.SetName(u"anna"); }, 0},
      {"number case", [](CPhoneBookItem& p) { p.SetCellPhoneNumber(u"010ABC"); }, 1},
      {"picture case", [](CPhoneBookItem& p) { p.SetPictureName(u"anna.jpg"); }, 1},
      {"email case", [](CPhoneBookItem& p) { p.SetEmail(u"Anna@x"); }, 0},
      {"memo", [](CPhoneBookItem& p) { p.SetMemo(u"m"); }, 0},
      {"storage", [](CPhoneBookItem& p) { p.SetStoragePosition(STORAGE_POSITION_PC); }, 0},
      {"group", [](CPhoneBookItem& p) { p.SetGroupIndex(2); }, 0},
      {"birthday", [](CPhoneBookItem& p) { p.SetBirthDay_Day(3); }, 0},
      {"index", [](CPhoneBookItem& p) { p.SetIndex(4); }, 1},
      {"SIM index", [](CPhoneBookItem& p) { p.SetUSIMIndex(4); }, 1},
      {"copy mark", [](CPhoneBookItem& p) { p.SetCopy(1); }, 1},
  };
  for (const Case& c : cases) {
    CPhoneBookItem b = base;
    c.change(b);
    EXPECT_EQ(c.equal, b == base) << c.what;
  }
}

TEST(PhoneBookItemTest, StorageClearsTheCopyMarkAndBirthdayKeepsUnknownHalves) {
  CPhoneBookItem p;
  p.SetCopy(1);
  p.SetStoragePosition(STORAGE_POSITION_USIM);
  EXPECT_EQ(0, p.IsCopy());
  p.SetCopy(1);
  EXPECT_EQ(1, p.IsCopy());
  p.SetBirthDay(5, 6);
  p.SetBirthDay(0xFFFFFFFFu, 12);
  UINT month = 0, day = 0;
  p.GetBirthDay(month, day);
  EXPECT_EQ(5u, month);
  EXPECT_EQ(12u, day);
  p.SetBirthDay_Month(0xFFFFFFFFu);
  p.SetBirthDay_Day(0xFFFFFFFFu);
  EXPECT_EQ(5u, p.GetBirthDayMonth());
  EXPECT_EQ(12u, p.GetBirthDayDay());
}

TEST(PhoneBookItemTest, BadTextPointersShowTheirBoxes) {
  BoxCapture boxes;
  CPhoneBookItem p;
  p.SetName(u"kept");
  void (CPhoneBookItem::*setters[])(LPCTSTR) = {
      &CPhoneBookItem::SetName,     &CPhoneBookItem::SetCellPhoneNumber, &CPhoneBookItem::SetOfficeNumber,
      &CPhoneBookItem::SetHomeNumber, &CPhoneBookItem::SetETCNumber,    &CPhoneBookItem::SetFaxNumber,
      &CPhoneBookItem::SetEmail,    &CPhoneBookItem::SetMemo,            &CPhoneBookItem::SetPictureName};
  for (auto setter : setters) (p.*setter)(nullptr);
  EXPECT_EQ(u"kept", S(p.GetName()));
  EXPECT_EQ((std::vector<std::u16string>{u"Invalid PhoneBook Name", u"Invalid PhoneBook Cell PhoneNumber",
                                         u"Invalid PhoneBook Office Number", u"Invalid PhoneBook Home Number",
                                         u"Invalid PhoneBook ETC Number", u"Invalid PhoneBook FAX Number",
                                         u"Invalid PhoneBook Email", u"Invalid PhoneBook Memo",
                                         u"Invalid PhoneBook Picture"}),
            boxes.m_texts);
}

TEST(GroupItemTest, FoldersCompareByNameAndGroupsByStorageNameAndNumber) {
  BoxCapture boxes;
  CMsgGroupItem a, b;
  EXPECT_EQ(0, a.GetIndex());
  EXPECT_EQ(-1, a.GetGroupIndex());
  a.SetGroupName(u"Work");
  b.SetGroupName(u"WORK");
  a.SetGroupIndex(1);
  b.SetGroupIndex(2);
  EXPECT_EQ(1, a == b);
  a.SetGroupName(nullptr);
  EXPECT_EQ(u"Work", S(a.GetGroupName()));
  CMsgGroupItem c(a);
  EXPECT_EQ(1, c.GetGroupIndex());

  CPBGroupItem sim, pc;
  EXPECT_EQ(STORAGE_POSITION_ALL, sim.GetGroupStoragePosition());
  sim.SetGroupName(u"Family");
  pc.SetGroupName(u"family");
  sim.SetGroupIndex(3);
  pc.SetGroupIndex(3);
  sim.SetGroupStoragePosition(STORAGE_POSITION_USIM);
  pc.SetGroupStoragePosition(STORAGE_POSITION_PC);
  EXPECT_EQ(0, sim == pc);
  pc.SetGroupStoragePosition(STORAGE_POSITION_USIM);
  pc.SetIndex(9);
  EXPECT_EQ(1, sim == pc);
  pc.SetGroupIndex(4);
  EXPECT_EQ(0, sim == pc);
  sim.SetGroupName(nullptr);
  EXPECT_EQ(u"Family", S(sim.GetGroupName()));
  EXPECT_TRUE(boxes.m_texts.empty());
}

}  // namespace
