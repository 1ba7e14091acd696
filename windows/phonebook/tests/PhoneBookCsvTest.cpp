// The phone book's CSV files: numbers, fields and encodings as written and
// read, the export of the window's contacts, and imports through the field
// mapping into a fake main view that stores rows as the main program does,
// with the counters, the cancel and the files that are refused.
#include <tav/path.h>
#include <tav/user.h>

#include "ContactrixCsv.h"
#include "GlobalFunction.h"
#include "ImportFiledMapDlg.h"
#include "MessageBoxDialog.h"
#include "MessageTable.h"
#include "PhoneBookFixture.h"
#include "TestRoot.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace contactrix;
using pbtest::PhoneBookTest;

// Converts in two passes: the first call only measures, the second fills a buffer of exactly that
// size. The length is passed explicitly, so no terminator is counted or written. For an empty
// string the API returns 0, the second call is skipped and the result is an empty std::string.
std::string Utf8(const CString& s) {
  int n = ::WideCharToMultiByte(CP_UTF8, 0, s, s.GetLength(), nullptr, 0, nullptr, nullptr);
  std::string out((size_t)std::max(n, 0), '\0');
  if (n > 0) ::WideCharToMultiByte(CP_UTF8, 0, s, s.GetLength(), out.data(), n, nullptr, nullptr);
  return out;
}

std::u16string U16(const char16_t* s) { return std::u16string(s); }

// Pins both directions of the number escape. A stored '+' becomes one '#' and a stored '#' becomes
// two, so "+1#+2" is written as "#1###2". Reading must take a pair of hashes before a single one:
// in "###" the first two give '#' and the third gives '+', which restores "+1#+2".
TEST(CsvNumbers, RoundTripKeepsPlusAndOwnHash) {
  struct Case {
    const char16_t* stored;
    const char16_t* file;
  } cases[] = {
      {u"+4917011111", u"#4917011111"}, {u"*31#0301234", u"*31##0301234"}, {u"#", u"##"},
      {u"##", u"####"},                 {u"+1#+2", u"#1###2"},             {u"", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumberToCsv(c.stored), CString(c.file)) << (const char*)Utf8(c.stored).c_str();
    EXPECT_EQ(NumberFromCsv(c.file), CString(c.stored)) << (const char*)Utf8(c.stored).c_str();
  }
  // Files of earlier versions wrote every '+' as a single '#'.
  EXPECT_EQ(NumberFromCsv(u"#49#30"), CString(u"+49+30"));
}

// One text holds the awkward cases together: a comma, doubled quotes and a line end inside quotes,
// a blank line, mixed CRLF and LF, and a last row without a line end. The blank line yields no
// row, hence three rows and not four. A quote that does not open its field, as in 5'11", stays an
// ordinary character.
TEST(CsvText, SplitsQuotedFieldsThatHoldCommasQuotesAndLineEnds) {
  const CsvTable rows = ParseCsvText(
      U16(u"\"a,b\",\"say \"\"hi\"\"\",plain\r\n\r\n\"line 1\r\nline 2\",5'11\",\"\"\nlast"));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (CsvRow{u"a,b", u"say \"hi\"", u"plain"}));
  EXPECT_EQ(rows[1], (CsvRow{u"line 1\r\nline 2", u"5'11\"", u""}));
  // Every row as wide as the widest.
  EXPECT_EQ(rows[2], (CsvRow{u"last", u"", u""}));
}

// The table covers marked UTF-8 and UTF-16 in both byte orders, then bytes without a mark.
// Unmarked bytes count as UTF-8 when they are valid as such, and nulls after the letters give
// little-endian UTF-16. A lone FC is not valid UTF-8, so that input falls back to Windows-1252,
// where 80 is the euro sign.
TEST(CsvText, DecodesByMarkOrByValidity) {
  struct Case {
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"\xEF\xBB\xBFM\xC3\xBCller,\xF0\x9F\x98\x80", u"Müller,😀"},
      {"M\xC3\xBCller,\xE7\x8E\x8B", u"Müller,王"},
      {std::string("\xFF\xFEM\0\xFC\0", 6), u"Mü"},
      {std::string("\xFE\xFF\0M\0\xFC", 6), u"Mü"},
      {std::string("M\0\xFC\0", 4), u"Mü"},
      {"M\xFCller \x80", u"Müller €"},  // Windows-1252
  };
  for (const Case& c : cases) {
    std::u16string text;
    EXPECT_TRUE(DecodeCsvBytes(c.bytes, text));
    EXPECT_EQ(text, c.text);
  }
  std::u16string text;
  // The explicit length of 8 keeps the embedded nulls in the input. Built from the literal alone,
  // the string would end after four bytes and the refusal would be tested on different data.
  EXPECT_FALSE(DecodeCsvBytes(std::string("PK\x03\x04\0\0\x08\0", 8), text));
}

// The map has one entry per CSV field, in field order, and its numbers have two bases. The name
// entry is the column itself, counted from 0, because a name is required. In the other entries 0
// means no column and n means column n - 1, so the "1" for the mobile reads column 0 and the "3"
// for the memo reads column 2. A "-1" also means no column.
TEST(CsvRecords, FollowTheMappingAndLeaveOutRowsWithoutAName) {
  CStringArray map;
  // name column 1; group none; mobile column 0; office cleared; the rest none
  // except the memo (column 2).
  for (LPCTSTR v : {u"1", u"0", u"1", u"-1", u"0", u"0", u"0", u"0", u"0", u"3", u"0"}) map.Add(v);
  CImportRecordList records;
  ASSERT_TRUE(BuildImportRecords({u" #4930 ", u"  Anna  ", u"note"}, map, records));
  std::vector<std::pair<int, CString>> got;
  for (POSITION p = records.GetHeadPosition(); p;) {
    const auto& r = records.GetNext(p);
    got.push_back({r.nField, r.strValue});
  }
  // The group record is present although no column is mapped to it, with an empty value, while the
  // other unmapped fields give no record at all. Values are trimmed but still in file form: the
  // '#' turns into '+' only in ContactFromImportRecords.
  const std::vector<std::pair<int, CString>> want = {
      {CSV_NAME, u"Anna"}, {CSV_GROUP, u""}, {CSV_CELL, u"#4930"}, {CSV_MEMO, u"note"}};
  EXPECT_EQ(got, want);
  CPhoneBookItem c;
  CString group;
  ContactFromImportRecords(records, c, group);
  EXPECT_EQ(CString(c.GetCellPhoneNumber()), CString(u"+4930"));
  EXPECT_EQ(c.GetStoragePosition(), STORAGE_POSITION_PC);
  // A name of spaces is empty once trimmed, so the row is refused. The list still held the four
  // records of the row before, and the refusal must empty it or they could be taken for this row's
  // data.
  EXPECT_FALSE(BuildImportRecords({u"0123", u"   ", u""}, map, records));
  EXPECT_TRUE(records.IsEmpty());
}

// ---- the window ---------------------------------------------------------------

class CsvWindowTest : public PhoneBookTest {
 protected:
  // The base SetUp runs first because the code below wraps the answer function it leaves in view.
  // The folder carries the name of the running test, which keeps the files of different tests
  // apart.
  void SetUp() override {
    PhoneBookTest::SetUp();
    CContactrixFrame::SetImportPause(0);
    dir = tavtest::FreshDir(std::string("csv_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Message boxes as the fixture answers them; the mapping dialog gets the
    // columns this test chose (or keeps what it offers) and OK or Cancel;
    // any other dialog (the file dialogs) is cancelled.
    tav::SetModalDialogHook([this](HWND d) {
      // The permanent lookup finds only windows that already have a C++ object. For the others it
      // gives null, both casts then give null too, and the dialog falls through to the Cancel
      // branch instead of leaving the test stuck in a modal loop.
      CWnd* w = CWnd::FromHandlePermanent(d);
      if (auto* box = dynamic_cast<CMessageBoxDialog*>(w)) {
        boxes.push_back(box->GetMessageW());
        ::PostMessageW(d, WM_COMMAND, IDOK, 0);
      } else if (auto* map = dynamic_cast<CImportFiledMapDlg*>(w)) {
        ++mappings;
        // Each pair is a field's row and the entry to select in its combo box. With mapChoice
        // empty the loop does nothing, so the import runs on the mapping the dialog proposes by
        // itself.
        for (auto [row, entry] : mapChoice) map->Combo(row).SetCurSel(entry);
        ::PostMessageW(d, WM_COMMAND, mapAnswer, 0);
      } else {
        ::PostMessageW(d, WM_COMMAND, IDCANCEL, 0);
      }
    });
    // The previous handler is copied before view.answer is overwritten and captured by value.
    // Captured by reference it would dangle once SetUp returns, and calling view.answer from
    // inside the new handler would recurse without end.
    auto base = view.answer;
    view.answer = [this, base](UINT m, WPARAM w, LPARAM l) -> LRESULT {
      // The message parameter carries a pointer to the sender's list, so the row has to be used
      // before the answer goes back. An answer of 0 means stored; 1 means left out, which the
      // window adds to the count it reports at the end.
      if (m == WM_IMPORT_PB_RECORD) return StoreRow(*reinterpret_cast<CImportRecordList*>(w));
      if (m == WM_CSV_IMPORT_REFRESH) {
        ++refreshes;
        engine->RefreshCurrentItemList(ITEM_TYPE_PHONEBOOK);
        engine->RefreshCurrentItemList(ITEM_TYPE_PB_GROUP);
        // A refresh may arrive when there is no frame or its window is already gone, hence both
        // checks before the redraw.
        if (frame && frame->GetSafeHwnd()) frame->RefreshAllItems();
        return 0;
      }
      // Recorded and then passed on to the base handler, so the test sees the order of the disable
      // and enable requests without changing how they are answered.
      if (m == WM_ENABLE_MAIN_WINDOWS) enables.push_back((int)w);
      return base(m, w, l);
    };
  }
  // The base TearDown comes first, and the folder is removed after it. The error_code overload
  // reports a failed delete through ec instead of throwing out of TearDown.
  void TearDown() override {
    PhoneBookTest::TearDown();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // What the main view does with an imported row.
  LRESULT StoreRow(const CImportRecordList& records) {
    // Counted before any refusal, so rowsSent is the number of rows that reached the view, not the
    // number stored.
    ++rowsSent;
    // The cancel is posted, not sent, so it waits in the queue while this row is still stored.
    // With cancelAfter at 2, rows 1 and 2 are kept and row 3 is never sent. Zero switches the
    // trigger off, as it does for quitAfter.
    if (cancelAfter && rowsSent == cancelAfter) frame->PostMessage(WM_CSV_IMPORT_CANCEL, 0, 0);
    if (quitAfter && rowsSent == quitAfter) ::PostQuitMessage(7);
    CPhoneBookItem c;
    CString group;
    ContactFromImportRecords(records, c, group);
    if (CString(c.GetName()).IsEmpty() || contactrix::HasNoNumber(c)) return 1;
    // Text 433 is what an export writes for a contact without a known group. Treating it like an
    // empty field keeps a round trip from creating a real group of that name.
    if (!group.IsEmpty() && group != Str(433)) {
      // Only PC groups are searched, since imported contacts are stored on the PC. A group name
      // known only on the SIM therefore gets a new PC group, numbered one above the highest PC
      // index. With PC group 1 and SIM group 2 "Φίλοι", a row naming Φίλοι finds no match, top is
      // 1, and PC group 2 is added.
      int found = 0, top = 0;
      CPBGroupItemList* groups = engine->GetCurrentPBGroupItemList();
      for (POSITION p = groups->GetHeadPosition(); p;) {
        const CPBGroupItem& g = groups->GetNext(p);
        if (g.GetGroupStoragePosition() != STORAGE_POSITION_PC) continue;
        top = std::max(top, g.GetGroupIndex());
        if (group == g.GetGroupName()) found = g.GetGroupIndex();
      }
      if (!found) {
        AddGroup(STORAGE_POSITION_PC, top + 1, group);
        found = top + 1;
      }
      c.SetGroupIndex(found);
    }
    // An equal contact is refused before the insert, which is what makes a second import of the
    // same file store nothing. The group index has to be set by now because the contact is
    // compared as it would be stored.
    CPhoneBookItemList* list = engine->GetCurrentPhoneBookItemList();
    for (POSITION p = list->GetHeadPosition(); p;)
      if (list->GetNext(p) == c) return 1;
    if (!engine->InsertNewPhonebookItem(c)) return 1;
    // The duplicate check walks the current list, so it is reloaded after each insert. Otherwise
    // two equal rows in one file could both be stored.
    engine->RefreshCurrentItemList(ITEM_TYPE_PHONEBOOK);
    return 0;
  }

  CString PathOf(const char* name) { return CString(tav::SystemPath(dir + "/" + name).c_str()); }
  // Binary mode keeps the mark and the CRLF line ends as they are on disk, so contents can be
  // compared byte for byte. A file that cannot be opened reads as an empty string.
  std::string Bytes(const CString& path) {
    std::ifstream in(tav::NativePath((LPCWSTR)path), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Write(const CString& path, const std::string& bytes) {
    // The stream is a temporary that closes at the end of this statement, so the bytes are written
    // and the file is released before an import opens it.
    std::ofstream(tav::NativePath((LPCWSTR)path), std::ios::binary) << bytes;
  }
  // The import may still be running when ImportCSVFile returns, so messages are pumped until
  // IsImporting drops to 0 or the time limit passes. The closing Pump handles what was posted at
  // the very end.
  void Import(const CString& path) {
    frame->ImportCSVFile(path);
    tav::PumpMessagesUntil([&] { return !frame->IsImporting(); }, 5000);
    Pump();
  }
  void RemoveAllContacts() {
    CPhoneBookItemList all;
    // The items are copied into a separate list, so the list handed to the engine is not the
    // engine's own current list.
    all.AddTail(engine->GetCurrentPhoneBookItemList());
    engine->RemovePhoneBookItemList(all);
    engine->RefreshCurrentItemList(ITEM_TYPE_PHONEBOOK);
  }
  bool Shown(const CString& text) { return std::find(boxes.begin(), boxes.end(), text) != boxes.end(); }
  CString Fmt(UINT id, int n) {
    CString s;
    s.Format(Str(id), n);
    return s;
  }
  // Groups are compared by name because an import may give the same group another index and
  // another storage.
  CString GroupNameOf(const CPhoneBookItem& c) { return CsvGroupName(c, engine->GetCurrentPBGroupItemList()); }

  std::string dir;
  std::vector<std::pair<int, int>> mapChoice;
  WPARAM mapAnswer = IDOK;
  int mappings = 0, rowsSent = 0, refreshes = 0, cancelAfter = 0, quitAfter = 0;
  std::vector<int> enables;
};

// The whole file is compared as bytes. It must start with the UTF-8 mark, quotes inside a name are
// doubled, '+' is written as '#', an empty field is a single space and an unset birthday is "0#0".
// The contact in the unknown group 7 gets text 433 as its group name.
TEST_F(CsvWindowTest, ExportWritesTheLocalisedHeaderAndElevenQuotedFields) {
  AddGroup(STORAGE_POSITION_USIM, 4, u"Φίλοι");
  AddContact(STORAGE_POSITION_USIM, 4, u"Γιώργος \"Γ\"", u"+306944000000");
  AddContact(STORAGE_POSITION_PC, 7, u"No Group, Inc.", u"0301");  // no group 7 exists
  Open();
  // The upper-case extension is deliberate input: the check for .csv has to ignore case, while the
  // next test sees .txt refused.
  const CString path = PathOf("out.CSV");
  ASSERT_TRUE(frame->ExportCSVFile(path, u"out.CSV"));
  std::string header = "\xEF\xBB\xBF";
  // The text ids stand in column order, one per field. Only the first goes without a leading
  // comma.
  for (UINT id : {226, 370, 361, 362, 363, 364, 365, 366, 367, 368, 416})
    header += (id == 226 ? "\"" : ",\"") + Utf8(Str(id)) + "\"";
  const std::string u433 = Utf8(Str(433));
  const std::string want = header + "\r\n" +
                           "\"Γιώργος \"\"Γ\"\"\",\"Φίλοι\",\"#306944000000\",\" \",\" \",\" \",\" \",\" \",\"0#0\",\" \","
                           "\" \"\r\n" +
                           "\"No Group, Inc.\",\"" + u433 + "\",\"0301\",\" \",\" \",\" \",\" \",\" \",\"0#0\",\" \",\" \"\r\n";
  EXPECT_EQ(Bytes(path), want);
  CString done;
  done.Format(Str(423), 2, u"out.CSV");
  EXPECT_TRUE(Shown(done));
}

TEST_F(CsvWindowTest, ExportRefusalsAndFailuresAreTold) {
  Open();
  // An empty phone book gives the header alone.
  ASSERT_TRUE(frame->ExportCSVFile(PathOf("empty.csv"), u"empty.csv"));
  const std::string onlyHeader = Bytes(PathOf("empty.csv"));
  // Counting line ends proves that the header is the only row.
  EXPECT_EQ(std::count(onlyHeader.begin(), onlyHeader.end(), '\n'), 1);
  CString zero;
  zero.Format(Str(423), 0, u"empty.csv");
  EXPECT_TRUE(Shown(zero));

  // Boxes accumulate over a test, so the list is cleared before each step that compares it as a
  // whole. The exact comparison also shows that no second message followed.
  boxes.clear();
  EXPECT_FALSE(frame->ExportCSVFile(PathOf("out.txt"), u"out.txt"));
  EXPECT_EQ(boxes, std::vector<CString>{Str(432)});
  EXPECT_FALSE(std::filesystem::exists(dir + "/out.txt"));

  // A folder that does not exist: the failure, never the success text.
  boxes.clear();
  EXPECT_FALSE(frame->ExportCSVFile(PathOf("missing/out.csv"), u"out.csv"));
  CString failed;
  failed.Format(Str(IDS_PB_EXPORT_FAILED), u"out.csv");
  EXPECT_EQ(boxes, std::vector<CString>{failed});

  // An existing file is replaced only on Yes.
  Write(PathOf("keep.csv"), "old");
  boxes.clear();
  questionAnswer = IDNO;
  // ExportTo answers -1 when nothing was written and 0 on success. The file's old content is read
  // back as well, since a refused export must not have truncated it.
  EXPECT_EQ(frame->ExportTo(PathOf("keep.csv"), u"keep.csv"), -1);
  EXPECT_EQ(boxes, std::vector<CString>{Str(439)});
  EXPECT_EQ(Bytes(PathOf("keep.csv")), "old");
  questionAnswer = IDYES;
  EXPECT_EQ(frame->ExportTo(PathOf("keep.csv"), u"keep.csv"), 0);
  EXPECT_NE(Bytes(PathOf("keep.csv")), "old");
  boxes.clear();
  EXPECT_EQ(frame->ExportTo(u"", u""), -1);
  EXPECT_EQ(boxes, std::vector<CString>{Str(440)});
  // "IDCANCEL" is the text SelectCSVExportPath returns for a cancelled dialog. ExportTo has to
  // take it as a cancel and not as a file name.
  EXPECT_EQ(frame->ExportTo(u"IDCANCEL", u""), -1);
}

// The hook cancels the dialog, so no path is chosen. What remains in GetExportPath is the
// proposal: the Documents folder with the default file name.
TEST_F(CsvWindowTest, TheSaveDialogOffersTheDocumentsFolderFirst) {
  Open();
  CString name;
  EXPECT_EQ(frame->SelectCSVExportPath(name), CString(u"IDCANCEL"));
  WCHAR docs[MAX_PATH] = {};
  ::SHGetSpecialFolderPathW(nullptr, docs, CSIDL_PERSONAL, FALSE);
  EXPECT_EQ(frame->GetExportPath(), CString(docs) + u"\\Connection Manager Phonebook.csv");
}

// The rows put into one round trip what is easily lost: quotes, commas and line ends inside
// fields, several scripts, a character outside the BMP and a 29 February. The fixed numbers "+1"
// and "#9" send both hash forms through the file for each contact.
TEST_F(CsvWindowTest, ExportThenImportGivesBackEveryField) {
  AddGroup(STORAGE_POSITION_PC, 1, u"Family, \"close\"");
  AddGroup(STORAGE_POSITION_USIM, 2, u"Φίλοι");
  struct Row {
    _STORAGE_POSITION storage;
    int group;
    const char16_t *name, *cell, *office, *mail, *memo, *photo;
    UINT month, day;
  } rows[] = {
      {STORAGE_POSITION_PC, 1, u"Anna \"Nan\" Berg", u"+4917011111", u"*31#030", u"anna@example.org",
       u"line one\r\nline two, with \"quotes\"", u"anna.jpg", 2, 29},
      {STORAGE_POSITION_PC, -2, u"王小明", u"13800000000", u"", u"", u"备注", u"", 0, 0},
      {STORAGE_POSITION_USIM, 2, u"Γιώργος 😀", u"6944000000", u"", u"", u"", u"", 0, 0},
  };
  for (const Row& r : rows) {
    CPhoneBookItem c;
    c.SetStoragePosition(r.storage);
    c.SetGroupIndex(r.group);
    c.SetName(r.name);
    c.SetCellPhoneNumber(r.cell);
    c.SetOfficeNumber(r.office);
    c.SetHomeNumber(u"040 12");
    c.SetETCNumber(u"+1");
    c.SetFaxNumber(u"#9");
    c.SetEmail(r.mail);
    c.SetMemo(r.memo);
    c.SetPictureName(r.photo);
    c.SetBirthDay(r.month, r.day);
    ASSERT_TRUE(engine->InsertNewPhonebookItem(c));
  }
  engine->RefreshCurrentItemList(ITEM_TYPE_PHONEBOOK);
  // Contacts are copied and group names resolved now, because RemoveAllContacts and the import
  // change the lists these would otherwise point into.
  std::vector<CPhoneBookItem> before;
  std::vector<CString> groupsBefore;
  for (POSITION p = engine->GetCurrentPhoneBookItemList()->GetHeadPosition(); p;) {
    before.push_back(engine->GetCurrentPhoneBookItemList()->GetNext(p));
    groupsBefore.push_back(GroupNameOf(before.back()));
  }
  Open();
  const CString path = PathOf("book.csv");
  ASSERT_TRUE(frame->ExportCSVFile(path, u"book.csv"));
  // Only the contacts go; the groups stay. The import thus finds the PC group "Family" again,
  // while the SIM group's name needs a new PC group.
  RemoveAllContacts();
  boxes.clear();
  Import(path);
  // No mapChoice is set, so this also proves that the dialog's own proposal fits the exported
  // header. The main windows must be disabled once and enabled once, in that order.
  EXPECT_EQ(mappings, 1);
  EXPECT_EQ(enables, (std::vector<int>{0, 1}));
  EXPECT_EQ(boxes, std::vector<CString>{Str(426)});
  EXPECT_EQ(frame->ProgressBox(), nullptr);
  ASSERT_EQ(DbContacts(), 3);
  for (size_t i = 0; i < before.size(); ++i) {
    const CPhoneBookItem& b = before[i];
    SCOPED_TRACE(Utf8(b.GetName()));
    const CPhoneBookItem* a = DbContact(b.GetName());
    ASSERT_NE(a, nullptr);
    // The file has no storage column, so the SIM contact comes back as a PC contact too.
    EXPECT_EQ(a->GetStoragePosition(), STORAGE_POSITION_PC);
    EXPECT_EQ(GroupNameOf(*a), groupsBefore[i]);
    for (auto get : {&CPhoneBookItem::GetCellPhoneNumber, &CPhoneBookItem::GetOfficeNumber,
                     &CPhoneBookItem::GetHomeNumber, &CPhoneBookItem::GetETCNumber, &CPhoneBookItem::GetFaxNumber,
                     &CPhoneBookItem::GetEmail, &CPhoneBookItem::GetMemo, &CPhoneBookItem::GetPictureName})
      EXPECT_EQ(CString((a->*get)()), CString((b.*get)()));
    EXPECT_EQ(a->GetBirthDayMonth(), b.GetBirthDayMonth());
    EXPECT_EQ(a->GetBirthDayDay(), b.GetBirthDayDay());
  }

  // The same file again: every row is an equal contact, left out and counted.
  boxes.clear();
  Import(path);
  EXPECT_EQ(DbContacts(), 3);
  // Text 427 with the count replaces the plain completion text 426 as soon as a row is left out.
  EXPECT_EQ(boxes, std::vector<CString>{Fmt(427, 3)});
}

TEST_F(CsvWindowTest, ImportsForeignFilesThroughTheMapping) {
  Open();
  // A Google-style export in Windows-1252 with its own header names: the
  // name is column 1, the mobile column 3, the e-mail column 2, the rest none.
  Write(PathOf("google.csv"),
        "Given Name,Name,E-mail 1 - Value,Phone 1 - Value,Notes\r\n"
        "J\xFCrgen,J\xFCrgen M\xFCller,jm@example.de,+49 170 1,\"a, b\"\r\n"
        ",,nobody@example.de,,\r\n"
        "Zo\xEB,Zo\xEB Adams,,+44 20 1,\r\n");
  // The name combo counts columns from 0, the others have "none" as entry 0 and so count from 1.
  // Name 1 is therefore column 1, mobile 4 is column 3, e-mail 3 is column 2 and memo 5 is column
  // 4.
  mapChoice = {{CSV_NAME, 1}, {CSV_GROUP, 0}, {CSV_CELL, 4}, {CSV_OFFICE, 0}, {CSV_HOME, 0}, {CSV_OTHER, 0},
               {CSV_FAX, 0},  {CSV_EMAIL, 3}, {CSV_BIRTHDAY, 0}, {CSV_MEMO, 5}, {CSV_PHOTO, 0}};
  Import(PathOf("google.csv"));
  ASSERT_EQ(DbContacts(), 2);
  const CPhoneBookItem* j = DbContact(u"Jürgen Müller");
  ASSERT_NE(j, nullptr);
  // A literal '+' in a foreign file is kept as it stands; only hashes are translated.
  EXPECT_EQ(CString(j->GetCellPhoneNumber()), CString(u"+49 170 1"));
  EXPECT_EQ(CString(j->GetEmail()), CString(u"jm@example.de"));
  EXPECT_EQ(CString(j->GetMemo()), CString(u"a, b"));
  EXPECT_EQ(j->GetGroupIndex(), PB_GROUP_PC_UNASSIGNED);
  EXPECT_NE(DbContact(u"Zoë Adams"), nullptr);
  // The row without a name never reached the view.
  EXPECT_EQ(rowsSent, 2);
  // The nameless row was dropped by the window itself, yet it is in the count of rows left out,
  // together with those the view refuses.
  EXPECT_EQ(boxes.back(), Fmt(427, 1));

  // An Outlook-style export in UTF-16 with its mark.
  std::u16string text = u"\uFEFFFirst Name,Mobile Phone,Categories\r\nΈλενα,+30 69,Οικογένεια\r\n";
  std::string bytes;
  // Writes each unit low byte first, so the leading U+FEFF becomes the bytes FF FE, the
  // little-endian mark.
  for (char16_t ch : text) bytes += {char(ch & 0xFF), char(ch >> 8)};
  Write(PathOf("outlook.csv"), bytes);
  mapChoice = {{CSV_NAME, 0}, {CSV_GROUP, 3}, {CSV_CELL, 2}, {CSV_OFFICE, 0}, {CSV_HOME, 0}, {CSV_OTHER, 0},
               {CSV_FAX, 0},  {CSV_EMAIL, 0}, {CSV_BIRTHDAY, 0}, {CSV_MEMO, 0}, {CSV_PHOTO, 0}};
  Import(PathOf("outlook.csv"));
  const CPhoneBookItem* e = DbContact(u"Έλενα");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(CString(e->GetCellPhoneNumber()), CString(u"+30 69"));
  EXPECT_EQ(GroupNameOf(*e), CString(u"Οικογένεια"));
}

// The cancel is posted while row 2 is being stored, so rows 3 to 6 must never be sent. The cancel
// text is the only message, and the view is refreshed so that the two stored contacts appear.
TEST_F(CsvWindowTest, CancelStopsBeforeTheNextRowAndKeepsWhatWasStored) {
  Open();
  std::string file = "Name,Group,Mobile\r\n";
  for (int i = 1; i <= 6; ++i) file += "Person " + std::to_string(i) + ",,0" + std::to_string(i) + "\r\n";
  Write(PathOf("six.csv"), file);
  cancelAfter = 2;
  Import(PathOf("six.csv"));
  EXPECT_EQ(DbContacts(), 2);
  EXPECT_EQ(rowsSent, 2);
  EXPECT_EQ(boxes, std::vector<CString>{Str(419)});
  EXPECT_EQ(frame->ProgressBox(), nullptr);
  EXPECT_GE(refreshes, 1);
  EXPECT_EQ(frame->IsImporting(), 0);
}

TEST_F(CsvWindowTest, AQuitDuringTheImportEndsItAndStaysQueuedForTheProgram) {
  Open();
  std::string file = "Name,Group,Mobile\r\n";
  for (int i = 1; i <= 5; ++i) file += "Person " + std::to_string(i) + ",,0" + std::to_string(i) + "\r\n";
  Write(PathOf("five.csv"), file);
  quitAfter = 2;
  // Import() is not used here, because its closing Pump would run the queue again before the check
  // for the quit message below.
  frame->ImportCSVFile(PathOf("five.csv"));
  tav::PumpMessagesUntil([&] { return !frame->IsImporting(); }, 5000);
  EXPECT_EQ(frame->IsImporting(), 0);
  EXPECT_EQ(rowsSent, 2);
  EXPECT_EQ(DbContacts(), 2);
  EXPECT_EQ(frame->ProgressBox(), nullptr);
  EXPECT_TRUE(boxes.empty());
  MSG m{};
  // The import has to put the quit back with its exit code, the 7 from StoreRow, or the program
  // would never end. Removing it here also keeps it away from any pumping during TearDown.
  ASSERT_TRUE(::PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(m.wParam, 7u);
}

TEST_F(CsvWindowTest, RefusedFilesStoreNothing) {
  Open();
  // The header row alone: the loop runs and ends with the completion text.
  Write(PathOf("header.csv"), "Name,Mobile\r\n");
  Import(PathOf("header.csv"));
  EXPECT_EQ(boxes, std::vector<CString>{Str(426)});

  struct Case {
    const char* name;
    std::string bytes;
    CString text;
    // False demands that the file is refused before the mapping dialog opens. True only leaves the
    // number of dialogs unchecked.
    bool mapped;
  } cases[] = {
      {"empty.csv", "", Str(431), true},
      {"binary.csv", std::string("PK\x03\x04\0\0\x08\0,\r\n", 11), Str(IDS_PB_CSV_BINARY), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    mappings = 0;
    Write(PathOf(c.name), c.bytes);
    Import(PathOf(c.name));
    EXPECT_EQ(boxes, std::vector<CString>{c.text});
    if (!c.mapped) EXPECT_EQ(mappings, 0);
  }
  // Larger than an import takes (sparse: no disk is used).
  {
    Write(PathOf("huge.csv"), "Name,Group,Mobile\r\nA,,1\r\n");
    // Growing the file to one byte above the limit tests the boundary itself. The message names
    // the limit in whole mebibytes: shifting right by 20 turns 10485760 bytes, for example, into
    // 10.
    std::filesystem::resize_file(dir + "/huge.csv", kCsvMaxBytes + 1);
    boxes.clear();
    Import(PathOf("huge.csv"));
    CString big;
    big.Format(Str(IDS_PB_CSV_TOO_LARGE), (int)(kCsvMaxBytes >> 20));
    EXPECT_EQ(boxes, std::vector<CString>{big});
  }
  // Held by another program.
  Write(PathOf("locked.csv"), "Name,Group,Mobile\r\nA,,1\r\n");
  // Share mode 0 makes other opens of the file fail until the handle is closed, so the handle has
  // to stay open across the import.
  HANDLE h = ::CreateFileW(PathOf("locked.csv"), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  boxes.clear();
  Import(PathOf("locked.csv"));
  ::CloseHandle(h);
  EXPECT_EQ(boxes, std::vector<CString>{Str(429)});
  // The counter is never reset in this test, so it speaks for all the files so far, the one with
  // only a header included.
  EXPECT_EQ(rowsSent, 0);
  EXPECT_EQ(DbContacts(), 0);

  // A mapping dialog that is not confirmed stores nothing either.
  mapAnswer = IDCANCEL;
  boxes.clear();
  Write(PathOf("ok.csv"), "Name,Group,Mobile\r\nA,,1\r\n");
  Import(PathOf("ok.csv"));
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(DbContacts(), 0);
}

}  // namespace
