// CSV import into raw fields, export in the quoted format, column mapping.
#include <gtest/gtest.h>
#include <windows.h>

#include <TestRoot.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "text/CSVParser.h"

namespace {

// A row is compared as plain byte strings, quotes included, because the import does not strip the
// quoting.
typedef std::vector<std::string> Row;

class CSVParserTest : public ::testing::Test {
 protected:
  // The folder takes its name from the running test, so several tests can use in.csv or out.csv
  // without meeting each other's files.
  void SetUp() override { dir_ = tavtest::FreshDir(::testing::UnitTest::GetInstance()->current_test_info()->name()); }

  // The stream is a temporary and closes at the end of its statement, so the bytes are on disk and
  // the handle is released before the path reaches the parser. Binary mode keeps CR LF pairs and
  // NUL bytes exactly as the test wrote them.
  CString Write(const std::string& name, const std::string& bytes) {
    std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return CString(path.c_str());
  }

  CString PathOf(const std::string& name) { return CString((dir_ + "/" + name).c_str()); }

  // Binary mode keeps CR LF visible to the comparison. A file that cannot be opened reads as an
  // empty string, so an export that wrote nothing shows up as a mismatch.
  std::string Read(const CString& path) {
    std::ifstream in(CStringA(path).GetString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  static std::vector<Row> Rows(CSVParser& csv) {
    std::vector<Row> rows;
    for (int i = 0; i < csv.GetNumOfRecords(); ++i) rows.push_back(csv[i]);
    return rows;
  }

  std::string dir_;
};

// Quotes and doubled quotes stay in the field, while a CR is dropped even inside a quoted part:
// the bytes "x, y CR LF z" come back as one field holding a single line feed. Rows shorter than
// the widest one are filled with empty fields.
TEST_F(CSVParserTest, ImportKeepsRawFieldsAndPadsRows) {
  // The file is a std::string because the UTF-16 cases contain NUL bytes; they pass an explicit
  // length, since a plain literal would end at its first NUL.
  struct Case {
    const char* name;
    std::string file;
    std::vector<Row> rows;
  } cases[] = {
      {"short row padded", "a,b\r\nc\r\n", {{"a", "b"}, {"c", ""}}},
      {"quoted comma and line break", "\"x, y\r\nz\",w\r\n", {{"\"x, y\nz\"", "w"}}},
      {"doubled quotes kept", "\"say \"\"hi\"\"\",x\n", {{"\"say \"\"hi\"\"\"", "x"}}},
      // The character after a closing quote belongs to the record, the line
      // feed that ends it too.
      {"quoted last field keeps its line feed", "a,\"b\"\r\nc,d", {{"a", "\"b\"\n"}, {"c", "d"}}},
      {"empty lines give no row", "a\n\n\r\nb\n", {{"a"}, {"b"}}},
      {"no final line break", "a,\"b\"", {{"a", "\"b\""}}},
      {"comma at the end adds no field", "a,b,\n", {{"a", "b"}}},
      {"empty fields between commas", "a,,b\n", {{"a", "", "b"}}},
      {"lone CR ends a record", "a\rb\r\rc", {{"a"}, {"b"}, {"c"}}},
      {"open quote runs to the end", "a,\"bc\nd", {{"a", "\"bc\nd"}}},
      {"empty file", "", {}},
      // A quote opens a quoted part only at the start of a field.
      {"quote inside an unquoted field", "O\"Brien,111\nSmith,222\n", {{"O\"Brien", "111"}, {"Smith", "222"}}},
      {"quotes amid a field", "a,b\"c,d\"e\nf\n", {{"a", "b\"c", "d\"e"}, {"f", "", ""}}},
      // Read by their byte-order mark.
      {"UTF-8 mark", "\xEF\xBB\xBFname,tel\n", {{"name", "tel"}}},
      {"UTF-16 little-endian", std::string("\xFF\xFEn\0,\0\xC4\0\r\0\n\0\"\0a\0,\0b\0\"\0", 22),
       {{"n", "\xC3\x84"}, {"\"a,b\"", ""}}},
      {"UTF-16 big-endian", std::string("\xFE\xFF\0n\0,\0\xC4\0\n\0x", 12), {{"n", "\xC3\x84"}, {"x", ""}}},
  };
  for (const Case& c : cases) {
    CSVParser csv;
    csv.Importing(Write("in.csv", c.file));
    EXPECT_EQ(Rows(csv), c.rows) << c.name;
    // Padding makes all rows equally wide, so the first row's size stands for the table's. With no
    // rows there is no first row to ask, and the width must be 0.
    EXPECT_EQ(csv.GetNumOfFields(), c.rows.empty() ? 0 : (int)c.rows[0].size()) << c.name;
  }
}

// One very wide row would make every row as wide: a file with a row beyond
// the bound is refused whole and reported; a wide row within it imports.
TEST_F(CSVParserTest, RowWiderThanTheBoundRefusesTheFile) {
  // 100000 commas followed by x make 100001 fields. Padding all 1002 rows of this file to that
  // width would take about 100 million strings, which is why the import has to give up instead of
  // filling up.
  std::string wide(100000, ',');
  std::string file = "a,b\n" + wide + "x\n";
  for (int i = 0; i < 1000; ++i) file += "c,d\n";
  CSVParser csv;
  // Cleared first, so that the code read below can only come from the import and not from an
  // earlier call.
  SetLastError(0);
  csv.Importing(Write("wide.csv", file));
  EXPECT_EQ(csv.GetNumOfRecords(), 0);
  EXPECT_EQ(csv.GetNumOfFields(), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_DATA);

  // 1023 commas separate 1024 fields, so the last one has index 1023. The same parser object is
  // used again, which shows that a refused file does not block the next import.
  std::string within(1023, ',');
  csv.Importing(Write("within.csv", "a\n" + within + "\"z\"\n"));
  // ASSERT rather than EXPECT, because the lines below index row 1 and would read past the end of
  // a shorter table.
  ASSERT_EQ(csv.GetNumOfRecords(), 2);
  EXPECT_EQ(csv.GetNumOfFields(), 1024);
  EXPECT_EQ(csv[1][1023], "\"z\"\n");  // a quoted last field keeps its line feed
  EXPECT_EQ(csv[0][1023], "");
}

// A good file is imported first so that there are rows to lose: a failed import must not leave the
// old table standing as if it came from the new file.
TEST_F(CSVParserTest, UnreadableFileLeavesTheTableEmptyWithTheSystemError) {
  CSVParser csv;
  CString good = Write("good.csv", "a,b\n");
  csv.Importing(good);
  ASSERT_EQ(csv.GetNumOfRecords(), 1);

  csv.Importing(PathOf("missing.csv"));
  EXPECT_EQ(csv.GetNumOfRecords(), 0);  // the earlier rows are gone too
  EXPECT_EQ(csv.GetNumOfFields(), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);

  // Held without sharing by another opener: a sharing violation.
  HANDLE h = CreateFileW(good, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  csv.Importing(good);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_SHARING_VIOLATION);
  EXPECT_EQ(csv.GetNumOfRecords(), 0);
  // The handle has to stay open until after the import, as its share mode of 0 is what makes the
  // existing file unreadable.
  CloseHandle(h);
}

// Inserted fields gather in a pending row until MakeRecord closes it. On export each inner quote
// is doubled and the field is wrapped in quotes, so a"b" is written as "a""b""" and an empty field
// as a bare pair of quotes.
TEST_F(CSVParserTest, ExportQuotesEveryFieldAndEndsLinesWithCrLf) {
  CSVParser csv;
  csv.InsertField(CString(u"a\"b\""));
  csv.InsertField(std::string("x"));
  csv.MakeRecord();
  csv.InsertField(CString(u"K\u00F6ln"));  // the thread's ANSI code page, UTF-8
  csv.InsertField(CString(u""));
  csv.MakeRecord();
  CString path = PathOf("out.csv");
  EXPECT_TRUE(csv.Exporting(path));
  EXPECT_EQ(Read(path), "\"a\"\"b\"\"\",\"x\"\r\n\"K\xC3\xB6ln\",\"\"\r\n");
}

// The table is three columns wide because of its first row, so z is followed by two empty quoted
// fields. The row without fields is the exception: it is written as a lone CR LF and not padded.
TEST_F(CSVParserTest, ExportPadsShortRowsInsteadOfReadingPastThem) {
  CSVParser csv;
  for (const char* f : {"a", "b", "c"}) csv.InsertField(std::string(f));
  csv.MakeRecord();
  csv.InsertField(std::string("z"));
  csv.MakeRecord();
  csv.MakeRecord();  // a row without fields
  CString path = PathOf("out.csv");
  EXPECT_TRUE(csv.Exporting(path));
  EXPECT_EQ(Read(path), "\"a\",\"b\",\"c\"\r\n\"z\",\"\",\"\"\r\n\r\n");
}

TEST_F(CSVParserTest, ExportThatCannotOpenItsFileReportsIt) {
  CSVParser csv;
  csv.InsertField(std::string("a"));
  csv.MakeRecord();
  // The export does not create missing folders. Windows reports a missing folder as path not
  // found, and keeps file not found for a missing last name.
  EXPECT_FALSE(csv.Exporting(PathOf("no/such/folder/out.csv")));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
  // The table is still there for another try.
  EXPECT_TRUE(csv.Exporting(PathOf("out.csv")));
  EXPECT_EQ(Read(PathOf("out.csv")), "\"a\"\r\n");
}

// Import is not the inverse of export: the fields return with their quotes and doubled quotes, the
// line break inside a field loses its CR, and the last quoted field gains the line feed that ended
// the record. Code that wants the plain text must undo this itself.
TEST_F(CSVParserTest, ExportThenImportGivesTheRawQuotedFields) {
  CSVParser out;
  out.InsertField(std::string("Name, First"));
  out.InsertField(std::string("line1\r\nline2"));
  out.InsertField(std::string("say \"hi\""));
  out.MakeRecord();
  CString path = PathOf("round.csv");
  ASSERT_TRUE(out.Exporting(path));
  CSVParser in;
  in.Importing(path);
  ASSERT_EQ(in.GetNumOfRecords(), 1);
  EXPECT_EQ(in[0], (Row{"\"Name, First\"", "\"line1\nline2\"", "\"say \"\"hi\"\"\"\n"}));
}

// ColumnMapping only notes which source column fills a target column; ChangeColMapping then
// rebuilds the rows and uses the map up. Here target 0 takes column 2 and target 1 takes column 0,
// so n,p,m becomes m,n and an empty field, because target 2 was never mapped.
TEST_F(CSVParserTest, ColumnMappingRebuildsRows) {
  CSVParser csv;
  csv.Importing(Write("in.csv", "n,p,m\nn2,p2,m2\n"));
  ASSERT_EQ(csv.GetNumOfFields(), 3);
  struct Case {
    int target, source;
    bool ok;
  } cases[] = {{0, 2, true}, {1, 0, true}, {3, 0, false}, {-1, 0, false}, {0, 3, false}, {0, -1, false}};
  // Both indexes must lie in 0 to 2. The last two refused calls name target 0 again, yet it keeps
  // source 2, so a refusal does not disturb a pair already accepted.
  for (const Case& c : cases) EXPECT_EQ(csv.ColumnMapping(c.target, c.source), c.ok) << c.target << "," << c.source;

  CSVParser copy(csv);  // the map is copied, not shared
  csv.ChangeColMapping();
  EXPECT_EQ(Rows(csv), (std::vector<Row>{{"m", "n", ""}, {"m2", "n2", ""}}));

  // The map is gone: a second rebuild leaves the table as it is.
  csv.ChangeColMapping();
  EXPECT_EQ(Rows(csv), (std::vector<Row>{{"m", "n", ""}, {"m2", "n2", ""}}));

  // Rebuilt only after the original has used up its own map, so the same result proves that the
  // copy still held one.
  copy.ChangeColMapping();
  EXPECT_EQ(Rows(copy), Rows(csv));
}

// Without a map, rebuilding must not be taken as "no column is wanted", which would blank out the
// fields. Both an empty and a filled table are tried.
TEST_F(CSVParserTest, ChangeColMappingWithoutAMapLeavesTheTable) {
  CSVParser fresh;
  fresh.ChangeColMapping();
  EXPECT_EQ(fresh.GetNumOfRecords(), 0);

  CSVParser csv;
  csv.Importing(Write("in.csv", "a,b\n"));
  csv.ChangeColMapping();
  EXPECT_EQ(Rows(csv), (std::vector<Row>{{"a", "b"}}));
}

TEST_F(CSVParserTest, ClearAndCopy) {
  CSVParser csv;
  csv.Importing(Write("in.csv", "a,b\n"));
  // Left without MakeRecord on purpose: the field is not yet in the table, and the assignment
  // below has to carry it along with the finished rows.
  csv.InsertField(std::string("pending"));
  CSVParser copy;
  copy = csv;
  csv.ClearTable();
  EXPECT_EQ(csv.GetNumOfRecords(), 0);
  EXPECT_EQ(csv.GetNumOfFields(), 0);
  // A cleared table has no columns, so even column 0 is out of range.
  EXPECT_FALSE(csv.ColumnMapping(0, 0));
  csv.MakeRecord();  // the pending field went with the table
  EXPECT_EQ(Rows(csv), (std::vector<Row>{{}}));

  EXPECT_EQ(copy.GetNumOfFields(), 2);
  copy.MakeRecord();
  // The pending row stays one field long beside a row of two. Rows built by hand are not padded in
  // memory, only on export.
  EXPECT_EQ(Rows(copy), (std::vector<Row>{{"a", "b"}, {"pending"}}));

  DataTable table;
  EXPECT_TRUE(table.IsEmpty());
  Row wide{"1", "2", "3"}, narrow{"x"};
  // The narrow row goes in first, so the width of 3 shows that the count grows with a later, wider
  // row and is not fixed by the first.
  table.InsertRow(narrow);
  table.InsertRow(wide);
  EXPECT_EQ(table.GetNumOfCols(), 3);
  DataTable other(table);
  table.RemoveAll();
  EXPECT_EQ(table.GetNumOfCols(), 0);
  EXPECT_EQ(other.GetNumOfRows(), 2);
  EXPECT_EQ(other[1], wide);
}

TEST_F(CSVParserTest, RandomBytesImportIntoRectangularRows) {
  // The fixed seed gives the same 300 files on every run, so a failure can be repeated.
  std::mt19937 rng(7);
  const char alphabet[] = "ab,\"\r\n \x00\xff";
  for (int round = 0; round < 300; ++round) {
    std::string bytes(rng() % 200, 'a');
    // sizeof counts the whole array, including the NUL in its middle, and the 1 taken off is the
    // literal's own terminator.
    for (char& c : bytes) c = alphabet[rng() % (sizeof(alphabet) - 1)];
    CSVParser csv;
    csv.Importing(Write("random.csv", bytes));
    size_t total = 0;
    for (int i = 0; i < csv.GetNumOfRecords(); ++i) {
      ASSERT_EQ((int)csv[i].size(), csv.GetNumOfFields());
      for (const std::string& f : csv[i]) total += f.size();
    }
    // Separators are dropped and padding adds only empty strings, so the fields together cannot
    // hold more bytes than the file did. A larger total would mean that bytes were duplicated or
    // read from beyond the input.
    ASSERT_LE(total, bytes.size());
    ASSERT_TRUE(csv.Exporting(PathOf("again.csv")));
  }
}

}  // namespace
