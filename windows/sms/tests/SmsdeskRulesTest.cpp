// The SMS window's rules without a window: folder filters, message kinds,
// the time sort, the drag and move tables, SIM slots, the button tables,
// folder names, spam registration and the search.
#include <gtest/gtest.h>

#include <tuple>
#include <utility>

#include "LanguageID.h"
#include "SmsdeskRules.h"

using namespace smsdesk;

namespace {

// Builds a message with just the fields that the rules below look at, so that a table row can be
// turned into one call. The stored position comes in as a plain int and is cast here, which lets
// the tables hold bare numbers. The read status is not set; a test that depends on it sets it
// itself.
CMessageItem Msg(_STORAGE_POSITION storage, int stored, _MESSAGE_TYPE type = MESSAGE_TYPE_RECEIVED,
                 LPCTSTR text = u"hello", LPCTSTR number = u"0301234567", UINT high = 0, UINT low = 0) {
  CMessageItem m;
  m.SetStoragePosition(storage);
  m.SetMessageStoredPosition((_MESSAGE_STORED_POSITION)stored);
  m.SetMessageType(type);
  m.SetMainMessage(text);
  m.SetSendOrReceivedPhoneNumber(number);
  m.SetSendOrReceivedTime(high, low, 1);
  return m;
}

constexpr auto PC = STORAGE_POSITION_PC;
constexpr auto SIM = STORAGE_POSITION_USIM;

}  // namespace

// Each row puts one message at a storage and stored position and asks whether the folder lists it.
// The position alone does not decide: 6 on the PC belongs to folder 0, while 6 on the SIM does
// not. Folder 1 takes SIM positions 0 and 1 together; folder 3 takes only the 1 and folder 4 only
// the 0. Folder 12 accepts position 6 from either storage, but 8 only from the PC.
TEST(SmsdeskRules, FolderFilterTable) {
  struct Case {
    int folder;
    _STORAGE_POSITION storage;
    int stored;
    bool listed;
  } cases[] = {
      {0, PC, 6, true},   {0, SIM, 6, false}, {1, SIM, 0, true},  {1, SIM, 1, true},   {1, PC, 0, false},
      {2, PC, 9, true},   {2, SIM, 0, false}, {3, SIM, 1, true},  {3, PC, 1, false},   {4, SIM, 0, true},
      {4, SIM, 1, false}, {5, PC, 1, true},   {6, PC, 0, true},   {6, SIM, 0, false},  {8, PC, 2, true},
      {9, PC, 3, true},   {9, PC, 0, false},  {11, PC, 0, false},
      // The user-folder root lists user folders and the unassigned ones together.
      {12, PC, 8, true},  {12, PC, 6, true},  {12, SIM, 6, true}, {12, PC, 7, false},  {12, SIM, 8, false},
      {13, PC, 8, true},  {14, PC, 9, true},  {14, PC, 8, false}, {7, PC, 2, true},    {10, PC, 5, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FolderListsMessage(c.folder, Msg(c.storage, c.stored)), c.listed)
        << "folder " << c.folder << " storage " << c.storage << " stored " << c.stored;
}

// For positions 2 to 5 the stored position settles the kind and the type is not asked: 5 is kTrash
// for a sent and for a received message alike. Elsewhere the type counts, but a draft type does
// not make a kDraft: {8, MESSAGE_TYPE_DRAFT} is expected as kReceived, and only position 2 gives
// kDraft.
TEST(SmsdeskRules, KindTable) {
  struct Case {
    int stored;
    _MESSAGE_TYPE type;
    int kind;
  } cases[] = {{0, MESSAGE_TYPE_RECEIVED, kReceived}, {1, MESSAGE_TYPE_SENT, kSent},     {9, MESSAGE_TYPE_SENT, kSent},
               {2, MESSAGE_TYPE_SENT, kDraft},        {3, MESSAGE_TYPE_RECEIVED, kSpam}, {4, MESSAGE_TYPE_RECEIVED, kReserved},
               {5, MESSAGE_TYPE_SENT, kTrash},        {5, MESSAGE_TYPE_RECEIVED, kTrash}, {8, MESSAGE_TYPE_DRAFT, kReceived}};
  for (const Case& c : cases) {
    CMessageItem m = Msg(PC, c.stored, c.type);
    EXPECT_EQ(KindOf(&m), c.kind) << "stored " << c.stored << " type " << c.type;
  }
  // Null is a permitted argument and has a kind of its own, for which the selection table further
  // down expects no button to be enabled.
  EXPECT_EQ(KindOf(nullptr), kNoMessage);
}

// An unread status is not enough to make a list count as unread. A message on the SIM, or one at
// PC position 1 or 3, is expected to be passed over even with status 0.
TEST(SmsdeskRules, UnreadRule) {
  MessageList list;
  CMessageItem read = Msg(PC, 0);
  read.SetReadOrNotStatus(1);
  list.AddTail(read);
  EXPECT_FALSE(HasUnread(&list));
  for (auto [storage, stored, unread] : {std::tuple{SIM, 0, false}, std::tuple{PC, 1, false}, std::tuple{PC, 3, false},
                                         std::tuple{PC, 0, true}, std::tuple{PC, 2, true}, std::tuple{PC, 6, true},
                                         std::tuple{PC, 9, true}}) {
    // Each case gets a fresh list, because one unread message left over from an earlier row would
    // answer for all later ones.
    MessageList one;
    CMessageItem m = Msg(storage, stored);
    m.SetReadOrNotStatus(0);
    one.AddTail(m);
    EXPECT_EQ(HasUnread(&one), unread) << "storage " << storage << " stored " << stored;
  }
}

TEST(SmsdeskRules, TimeSortIsStableOldestFirstAndItsReverseNewestFirst) {
  MessageList list;
  // b1 and b2 share the time 20, so their order after a sort shows how ties are treated.
  for (auto [text, low] : {std::pair{u"b1", 20u}, std::pair{u"a", 10u}, std::pair{u"b2", 20u}, std::pair{u"c", 30u}}) {
    CMessageItem m = Msg(PC, 0, MESSAGE_TYPE_RECEIVED, text, u"1", 1, low);
    list.AddTail(m);
  }
  // A later high half outweighs any low half.
  CMessageItem later = Msg(PC, 0, MESSAGE_TYPE_RECEIVED, u"z", u"1", 2, 0);
  list.AddTail(later);
  // Joins the texts in list order, each followed by a blank, so that one string comparison checks
  // the whole order.
  auto order = [&] {
    CString s;
    for (POSITION p = list.GetHeadPosition(); p;) s += CString(list.GetNext(p).GetMainMessage()) + u" ";
    return s;
  };
  SortByTime(list, true);
  EXPECT_EQ(order(), CString(u"a b1 b2 c z "));
  // False gives the stable ascending order read backwards, not a stable descending sort. From "a
  // b1 b2 c z" the ties therefore come out as b2 before b1.
  SortByTime(list, false);
  EXPECT_EQ(order(), CString(u"z c b2 b1 a "));
  // Newest first again: the equal times swap places once more.
  SortByTime(list, false);
  // The list went in as "z c b2 b1 a". Sorted stably upwards it is "a b2 b1 c z", and reversed it
  // is "z c b1 b2 a". Repeating the same sort is thus not neutral for equal times.
  EXPECT_EQ(order(), CString(u"z c b1 b2 a "));
}

// The type, not the folder dropped on, picks the SIM position: a sent message dropped on folder 4
// gets position 1, which the filter table lists under folder 3. Since each message starts at SIM,
// 8, a row ending in SIM, 8, false expects an untouched copy. In a row such as 5 to 3, which ends
// in SIM, 8, true, only the flag shows that the drop was recognised.
TEST(SmsdeskRules, DragAndDropTable) {
  struct Case {
    int source, target;
    _MESSAGE_TYPE type;
    _STORAGE_POSITION storage;  // of the copy
    int stored;                 // of the copy
    bool simMove;
  } cases[] = {
      {13, 4, MESSAGE_TYPE_SENT, SIM, 1, true},  // a sent message lands in the SIM sent folder
      {0, 1, MESSAGE_TYPE_RECEIVED, SIM, 0, true},
      {12, 3, MESSAGE_TYPE_DRAFT, SIM, 8, false},  // other types unchanged
      {13, 6, MESSAGE_TYPE_SENT, PC, 1, false},
      {13, 9, MESSAGE_TYPE_RECEIVED, PC, 3, false},
      {0, 2, MESSAGE_TYPE_RECEIVED, PC, 0, false},
      {0, 14, MESSAGE_TYPE_RECEIVED, PC, 9, false},
      {13, 14, MESSAGE_TYPE_RECEIVED, PC, 9, false},
      {12, 13, MESSAGE_TYPE_RECEIVED, PC, 8, false},
      {3, 5, MESSAGE_TYPE_SENT, PC, 8, false},  // storage only: the stored position stays
      {3, 14, MESSAGE_TYPE_SENT, PC, 9, false},
      {4, 6, MESSAGE_TYPE_RECEIVED, PC, 8, false},
      {4, 9, MESSAGE_TYPE_RECEIVED, PC, 3, false},
      {5, 3, MESSAGE_TYPE_SENT, SIM, 8, true},
      {6, 4, MESSAGE_TYPE_RECEIVED, SIM, 8, true},
      {6, 9, MESSAGE_TYPE_RECEIVED, PC, 3, false},
      {9, 6, MESSAGE_TYPE_RECEIVED, PC, 0, false},  // out of spam, back into the inbox
      {9, 4, MESSAGE_TYPE_RECEIVED, SIM, 0, true},
      {9, 13, MESSAGE_TYPE_RECEIVED, PC, 8, false},
      {1, 6, MESSAGE_TYPE_RECEIVED, SIM, 8, false},  // from a root, the drafts or the results: unchanged
      {2, 13, MESSAGE_TYPE_RECEIVED, SIM, 8, false},
      {8, 6, MESSAGE_TYPE_SENT, SIM, 8, false},
      {11, 6, MESSAGE_TYPE_RECEIVED, SIM, 8, false},
      {4, 5, MESSAGE_TYPE_RECEIVED, SIM, 8, false},  // a pair not listed
  };
  for (const Case& c : cases) {
    // The source message starts on the SIM at stored position 8 so that
    // every field the table changes shows.
    bool sim = false;
    // The flag is an output by reference. It starts as false for each row, so a true can only come
    // from this call.
    const CMessageItem copy = DropCopy(c.source, c.target, Msg(SIM, 8, c.type), sim);
    SCOPED_TRACE(testing::Message() << c.source << " -> " << c.target);
    EXPECT_EQ(copy.GetStoragePosition(), c.storage);
    EXPECT_EQ((int)copy.GetMessageStoredPosition(), c.stored);
    EXPECT_EQ(sim, c.simMove);
  }
}

// The commands that name an inbox or sent folder ignore the type, while kMoveToPc and kMoveToSim
// choose the position by it: received 0, sent 1. A draft goes to PC position 2 and becomes a sent
// type, even under kMoveToSim. The folder matters only for the user-folder commands: 14 gives 9,
// 13 gives 8 and 0 gives 6, yet a draft sent to 14 still ends at 2.
TEST(SmsdeskRules, MoveCommandTable) {
  struct Case {
    UINT command;
    _MESSAGE_TYPE type;
    int folder;
    _STORAGE_POSITION storage;
    int stored;
    _MESSAGE_TYPE typeAfter;
  } cases[] = {
      {kMoveToPcInbox, MESSAGE_TYPE_SENT, 0, PC, 0, MESSAGE_TYPE_SENT},
      {kMoveToPcSent, MESSAGE_TYPE_RECEIVED, 0, PC, 1, MESSAGE_TYPE_RECEIVED},
      {kMoveToPc, MESSAGE_TYPE_RECEIVED, 0, PC, 0, MESSAGE_TYPE_RECEIVED},
      {kMoveToPc, MESSAGE_TYPE_SENT, 0, PC, 1, MESSAGE_TYPE_SENT},
      {kMoveToPc, MESSAGE_TYPE_DRAFT, 0, PC, 2, MESSAGE_TYPE_SENT},
      {kMoveToUserFolder, MESSAGE_TYPE_RECEIVED, 14, PC, 9, MESSAGE_TYPE_RECEIVED},
      {kMoveToUserFolder, MESSAGE_TYPE_RECEIVED, 0, PC, 6, MESSAGE_TYPE_RECEIVED},
      {kMoveToOtherUserFolder, MESSAGE_TYPE_DRAFT, 14, PC, 2, MESSAGE_TYPE_SENT},
      {kMoveToOtherUserFolder, MESSAGE_TYPE_SENT, 13, PC, 8, MESSAGE_TYPE_SENT},
      {kMoveToSimInbox, MESSAGE_TYPE_SENT, 0, SIM, 0, MESSAGE_TYPE_SENT},
      {kMoveToSimSent, MESSAGE_TYPE_RECEIVED, 0, SIM, 1, MESSAGE_TYPE_RECEIVED},
      {kMoveToSim, MESSAGE_TYPE_RECEIVED, 0, SIM, 0, MESSAGE_TYPE_RECEIVED},
      {kMoveToSim, MESSAGE_TYPE_SENT, 0, SIM, 1, MESSAGE_TYPE_SENT},
      {kMoveToSim, MESSAGE_TYPE_DRAFT, 0, PC, 2, MESSAGE_TYPE_SENT},
  };
  for (const Case& c : cases) {
    // Position 10 is expected in no row, so a command that failed to set the stored position would
    // show up in each case.
    const CMessageItem copy = MoveCopy(c.command, Msg(SIM, 10, c.type), c.folder);
    SCOPED_TRACE(testing::Message() << "command " << c.command << " type " << c.type);
    EXPECT_EQ(copy.GetStoragePosition(), c.storage);
    EXPECT_EQ((int)copy.GetMessageStoredPosition(), c.stored);
    EXPECT_EQ(copy.GetMessageType(), c.typeAfter);
  }
}

// A single SMS part holds 160 GSM characters or 70 UCS2 ones. A text split over several parts
// loses room in each to the header that joins them, leaving 153 or 67. So 161 letters need two
// slots, and 80 Cyrillic ones need 67 + 13, also two. An empty text still takes one slot.
TEST(SmsdeskRules, SimSlotsCountTheParts) {
  const CString gsm160(u'a', 160), gsm161(u'a', 161), gsm200(u'a', 200);
  // 70 Cyrillic letters fit one UCS2 part; 80 need two, though they are far
  // under 160 characters.
  const CString ucs70(u'\x0416', 70), ucs80(u'\x0416', 80);
  struct Case {
    CString text;
    int slots;
  } cases[] = {{u"", 1}, {gsm160, 1}, {gsm161, 2}, {gsm200, 2}, {ucs70, 1}, {ucs80, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(SimSlotsOf(Msg(PC, 0, MESSAGE_TYPE_RECEIVED, c.text)), c.slots) << c.text.GetLength();
  MessageList both;
  CMessageItem a = Msg(PC, 0, MESSAGE_TYPE_RECEIVED, gsm200), b = Msg(PC, 0, MESSAGE_TYPE_RECEIVED, ucs80);
  both.AddTail(a);
  both.AddTail(b);
  // The list overload adds up the slots of its messages: 2 for the 200 GSM letters and 2 for the
  // 80 Cyrillic ones.
  EXPECT_EQ(SimSlotsOf(both), 4);
}

// One closing semicolon ends a single receiver and does not make it several. Anything after the
// first semicolon does, even an empty entry as in "0301;;".
TEST(SmsdeskRules, ReceiversText) {
  EXPECT_FALSE(HasSeveralReceivers(u"0301;"));
  EXPECT_FALSE(HasSeveralReceivers(u"0301"));
  EXPECT_TRUE(HasSeveralReceivers(u"0301;0302"));
  EXPECT_TRUE(HasSeveralReceivers(u"0301;;"));
  EXPECT_EQ(FirstReceiver(u"0301;0302;"), CString(u"0301"));
  EXPECT_EQ(FirstReceiver(u"0301"), CString(u"0301"));
}

// The folder table gives the buttons by folder alone, the selection table by count, kind and
// connection. They agree on drafts: folder 8 lists position 2, whose kind is kDraft, and both
// expect the title 181. Folder -1 is accepted too, with all three buttons off and the title 184.
TEST(SmsdeskRules, ButtonTables) {
  struct FolderCase {
    int folder;
    bool reply, forward, remove;
    UINT title;
  } folders[] = {{3, false, true, true, 184},  {5, false, true, true, 184},   {8, false, true, true, 181},
                 {9, false, false, true, 184}, {-1, false, false, false, 184}, {1, true, true, true, 184},
                 {13, true, true, true, 184}};
  for (const FolderCase& c : folders) {
    const FolderButtons b = ButtonsForFolder(c.folder);
    EXPECT_EQ(b.reply, c.reply) << c.folder;
    EXPECT_EQ(b.forward, c.forward) << c.folder;
    EXPECT_EQ(b.remove, c.remove) << c.folder;
    EXPECT_EQ(b.forwardTitle, c.title) << c.folder;
  }
  // Without a connection reply and forward go off, but remove stays, since kReceived and kSent can
  // still be deleted. With no message or with two the title is 0, and two messages can only be
  // removed.
  struct SelectionCase {
    int count, kind;
    bool connected, reply, forward, remove;
    UINT title;
  } selections[] = {
      {0, kReceived, true, false, false, false, 0},  {2, kReceived, true, false, false, true, 0},
      {1, kReceived, true, true, true, true, 184},   {1, kReceived, false, false, false, true, 184},
      {1, kSent, true, false, true, true, 184},      {1, kSent, false, false, false, true, 184},
      {1, kDraft, true, false, true, true, 181},     {1, kSpam, true, false, false, true, 184},
      {1, kReserved, true, false, false, false, 184}, {1, kTrash, true, false, false, false, 184},
      {1, kNoMessage, true, false, false, false, 184},
  };
  for (const SelectionCase& c : selections) {
    const SelectionButtons b = ButtonsForSelection(c.count, c.kind, c.connected);
    SCOPED_TRACE(testing::Message() << c.count << " of kind " << c.kind << " connected " << c.connected);
    EXPECT_EQ(b.reply, c.reply);
    EXPECT_EQ(b.forward, c.forward);
    EXPECT_EQ(b.remove, c.remove);
    EXPECT_EQ(b.forwardTitle, c.title);
  }
  // Folder 8 gives 5 even with the flag false, and folder 6 gives 4 even with it true. Of the
  // folders tried here, the flag decides only for folder 2.
  EXPECT_EQ(ForwardMode(8, false), 5);
  EXPECT_EQ(ForwardMode(2, true), 5);
  EXPECT_EQ(ForwardMode(2, false), 4);
  EXPECT_EQ(ForwardMode(6, true), 4);
  // Position 2 outranks the type: a sent type opens with 5 there, but with 2 at position 1.
  EXPECT_EQ(OpenMode(Msg(PC, 2, MESSAGE_TYPE_SENT)), 5);
  EXPECT_EQ(OpenMode(Msg(PC, 1, MESSAGE_TYPE_SENT)), 2);
  EXPECT_EQ(OpenMode(Msg(PC, 0, MESSAGE_TYPE_RECEIVED)), 1);
}

TEST(SmsdeskRules, FolderNamesIgnoreCase) {
  FolderList folders;
  for (auto [index, name] : {std::pair{1, u"user folder2"}, std::pair{2, u"Work"}}) {
    CMsgGroupItem g;
    g.SetGroupIndex(index);
    g.SetGroupName(name);
    folders.AddTail(g);
  }
  EXPECT_EQ(DefaultFolderName(u"User Folder", 1, &folders), CString(u"User Folder1"));
  // The name a new folder would get is taken in other letter case: the next number.
  EXPECT_EQ(DefaultFolderName(u"User Folder", 2, &folders), CString(u"User Folder3"));
  // A null list means that no name is taken, so the number asked for is used as it is.
  EXPECT_EQ(DefaultFolderName(u"User Folder", 3, nullptr), CString(u"User Folder3"));
  EXPECT_TRUE(FolderNameTaken(u"WORK", &folders));
  // The whole name is compared, so "Work" does not block "Works".
  EXPECT_FALSE(FolderNameTaken(u"Works", &folders));
}

// Of the six messages two are too short, and "0301234;5" repeats "0301234" once its first receiver
// is cut out, which leaves three numbers in selection order. Length is judged without the dash, so
// " 12-34" passes with four digits. Duplicates are judged on the text as taken, so "0301234 " with
// its blank is an entry of its own.
TEST(SmsdeskRules, SpamRegistrationOfTheSelection) {
  MessageList selection;
  for (LPCTSTR number : {u"12-3", u" 12-34;0999", u"0301234", u"0301234;5", u"abc", u"0301234 "}) {
    CMessageItem m = Msg(PC, 0, MESSAGE_TYPE_RECEIVED, u"x", number);
    selection.AddTail(m);
  }
  CList<CString, CString&> numbers;
  int tooShort = 0;
  SpamNumbersOf(selection, numbers, tooShort);
  // "12-3" has three characters left once its dash is gone; so has "abc".
  EXPECT_EQ(tooShort, 2);
  // Fatal on purpose: with fewer entries the FindIndex calls below would hand GetAt a null
  // position.
  ASSERT_EQ(numbers.GetCount(), 3);
  // The first receiver is kept as taken, not cleaned; an equal text once.
  EXPECT_EQ(numbers.GetAt(numbers.FindIndex(0)), CString(u" 12-34"));
  EXPECT_EQ(numbers.GetAt(numbers.FindIndex(1)), CString(u"0301234"));
  EXPECT_EQ(numbers.GetAt(numbers.FindIndex(2)), CString(u"0301234 "));

  const CString one = u"%s is spam.", several = u"%d more besides %s";
  CList<CString, CString&> single;
  // This list type takes its elements as CString&, so AddTail needs a named variable and not a
  // literal.
  CString n = u"0301";
  single.AddTail(n);
  EXPECT_EQ(SpamConfirmation(single, LANGUAGE_ID_ENGLISH, one, several), CString(u"0301 is spam."));
  // Two steps: the pattern for several gets the count less one and the first number, and the
  // result fills the %s of the other pattern. Three numbers give "2 more besides  12-34", where
  // the double blank is the number's own leading one.
  EXPECT_EQ(SpamConfirmation(numbers, LANGUAGE_ID_ENGLISH, one, several), CString(u"2 more besides  12-34 is spam."));
  // Languages that name the number first take the arguments the other way round.
  EXPECT_EQ(SpamConfirmation(numbers, LANGUAGE_ID_KOREAN, one, u"%s and %d more"),
            CString(u" 12-34 and 2 more is spam."));
}

// Letter case is ignored in the text, so "WORLD" finds both "Hello World" and "WORLD cup". The
// receivers are searched as written: "+49" matches only the number stored with that prefix.
TEST(SmsdeskRules, SearchLowerCasedTextOrRawReceivers) {
  MessageList all, out;
  for (auto [text, number] : {std::pair{u"Hello World", u"0301234567"}, std::pair{u"nothing", u"0309999"},
                              std::pair{u"WORLD cup", u"+49301"}}) {
    CMessageItem m = Msg(PC, 0, MESSAGE_TYPE_RECEIVED, text, number);
    all.AddTail(m);
  }
  Search(all, u"WORLD", out);
  ASSERT_EQ(out.GetCount(), 2);
  EXPECT_EQ(CString(out.GetHead().GetMainMessage()), CString(u"Hello World"));
  // The result list is reused without being emptied here, so Search has to clear it first.
  // Otherwise this count would be 3, not 1.
  Search(all, u"1234", out);
  ASSERT_EQ(out.GetCount(), 1);
  EXPECT_EQ(CString(out.GetHead().GetMainMessage()), CString(u"Hello World"));
  Search(all, u"+49", out);
  EXPECT_EQ(out.GetCount(), 1);
  Search(all, u"absent", out);
  EXPECT_EQ(out.GetCount(), 0);
}

// The measured text width counts only in the last two rows: English keeps its 63, and German is
// held to 100 instead of 140. The other rows expect fixed widths, and for Korean the caption
// number picks between 84 and 100.
TEST(SmsdeskRules, CaptionWidthsByLanguage) {
  struct Case {
    int language, caption, text, width;
  } cases[] = {{LANGUAGE_ID_CHINESE_SIMPLIFIED, 0, 30, 80}, {LANGUAGE_ID_CHINESE_TRADITIONAL, 1, 130, 80},
               {LANGUAGE_ID_KOREAN, 0, 20, 84},            {LANGUAGE_ID_KOREAN, 1, 20, 100},
               {LANGUAGE_ID_GREEK, 0, 20, 100},             {LANGUAGE_ID_ENGLISH, 0, 63, 63},
               {LANGUAGE_ID_GERMAN, 1, 140, 100}};
  for (const Case& c : cases) EXPECT_EQ(CaptionWidth(c.language, c.caption, c.text), c.width) << c.language;
}
