// Reading a phone-book CSV file of 10,000 rows and turning every row into
// the records and the contact the main view stores, in rows per second
// (the window's own pause between rows aside).
#include <benchmark/benchmark.h>

#include "ContactrixCsv.h"
#include "ShippedResources.h"

#include <tav/path.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// Generates a phone book, writes it once to a temporary CSV file, then times reading that file
// back and converting its rows. The File fixture also supplies the field mapping the conversion
// needs, so it must exist before the timed loop starts.
constexpr int kRows = 10000;

struct File {
  File() {
    pack.Load();
    // The quotes and the comma inside two of the names make the writer and the reader deal with
    // CSV quoting.
    const char16_t* first[] = {u"Anna", u"Γιώργος", u"王", u"Zoë", u"Μαρία \"M\"", u"李", u"Jürgen, Jr."};
    contactrix::CsvTable rows{contactrix::CsvHeader()};
    for (int i = 0; i < kRows; ++i) {
      CPhoneBookItem c;
      CString name, number;
      name.Format(u"%s Person %05d", first[i % 7], i);
      number.Format(u"+4915112%05d", i);
      c.SetName(name);
      c.SetCellPhoneNumber(number);
      c.SetEmail(u"person@example.org");
      // Every third contact gets a memo with a line break, so a record is not the same as a line
      // of the file.
      c.SetMemo(i % 3 ? u"" : u"first line\r\nsecond line");
      c.SetBirthDay(1 + i % 12, 1 + i % 28);
      rows.push_back(contactrix::CsvRowOf(c, nullptr));
    }
    native = (std::filesystem::temp_directory_path() / "tav_bench_phonebook.csv").string();
    const std::string bytes = contactrix::CsvFileBytes(rows);
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read.
    std::ofstream(native, std::ios::binary) << bytes;
    path = CString(tav::SystemPath(native).c_str());
    for (int f = 0; f < contactrix::CSV_FIELD_COUNT; ++f) {
      CString entry;
      // Field 0 maps to "0", field 1 to "2" and field 2 to "3"; the value 1 is left out.
      entry.Format(u"%d", f == 0 ? 0 : f + 1);
      mapping.Add(entry);
    }
  }
  ~File() { std::remove(native.c_str()); }
  tavtest::ShippedResources pack;
  std::string native;
  CString path;
  CStringArray mapping;
};

void BM_ImportCsvRows(benchmark::State& state) {
  static File file;
  int64_t rows = 0;
  for (auto _ : state) {
    contactrix::CsvTable table;
    if (contactrix::ReadCsvFile(file.path, table) != contactrix::CsvReadResult::Ok) {
      state.SkipWithError("the CSV file could not be read");
      return;
    }
    CImportRecordList records(10);
    CPhoneBookItem contact;
    CString group;
    // Row 0 is the header, so counting starts at 1.
    for (size_t r = 1; r < table.size(); ++r) {
      if (contactrix::BuildImportRecords(table[r], file.mapping, records))
        contactrix::ContactFromImportRecords(records, contact, group);
      ++rows;
    }
    benchmark::DoNotOptimize(contact);
  }
  state.counters["rows_per_second"] = benchmark::Counter((double)rows, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ImportCsvRows)->Unit(benchmark::kMillisecond);

}  // namespace
