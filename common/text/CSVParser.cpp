#include "text/CSVParser.h"

#include <windows.h>

#include "GlobalFunction.h"

const char CSVParser::CR = '\r';
const char CSVParser::LF = '\n';
const char CSVParser::NIL = '\0';
const char CSVParser::comma = ',';
const char CSVParser::quote = '"';
const std::string CSVParser::emptyField;
const CSVParser::Row CSVParser::emptyRecord;

namespace {

// Widest row an import takes: far beyond any phone book's columns, and a
// bound on what a hostile file can make the table hold.
constexpr size_t kMaxFields = 1024;

// Text in the code page the importers convert from.
std::string ToAnsi(const std::u16string& wide) {
  if (wide.empty()) return std::string();
  int n = WideCharToMultiByte(CP_THREAD_ACP, 0, wide.data(), (int)wide.size(), nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? n : 0, '\0');
  if (n > 0) WideCharToMultiByte(CP_THREAD_ACP, 0, wide.data(), (int)wide.size(), out.data(), n, nullptr, nullptr);
  return out;
}

// The file's text as a text-mode read gives it (CR LF becomes LF), in 8-bit
// text. A file that starts with a byte-order mark is read by it: UTF-8
// without the mark, UTF-16 of either order turned into 8-bit text first, so
// that it is split at its characters, not its bytes.
bool ReadTextFile(const CString& path, std::string& text) {
  HANDLE h = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  std::string raw;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(h, buffer, sizeof(buffer), &got, nullptr) && got > 0) raw.append(buffer, got);
  CloseHandle(h);
  auto starts = [&](const char* mark, size_t n) { return raw.size() >= n && raw.compare(0, n, mark, n) == 0; };
  if (starts("\xFF\xFE", 2) || starts("\xFE\xFF", 2)) {
    const bool little = raw[0] == '\xFF';
    std::u16string wide;
    wide.reserve(raw.size() / 2);
    for (size_t i = 2; i + 1 < raw.size(); i += 2) {
      unsigned char lo = (unsigned char)raw[little ? i : i + 1], hi = (unsigned char)raw[little ? i + 1 : i];
      wide.push_back(char16_t(lo | hi << 8));
    }
    raw = ToAnsi(wide);
  } else if (starts("\xEF\xBB\xBF", 3)) {
    raw.erase(0, 3);
    if (GetACP() != CP_UTF8) {
      int n = MultiByteToWideChar(CP_UTF8, 0, raw.data(), (int)raw.size(), nullptr, 0);
      std::u16string wide(n > 0 ? n : 0, u'\0');
      if (n > 0) MultiByteToWideChar(CP_UTF8, 0, raw.data(), (int)raw.size(), wide.data(), n);
      raw = ToAnsi(wide);
    }
  }
  text.clear();
  text.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i)
    if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')) text.push_back(raw[i]);
  return true;
}

// The next record from pos: up to a CR or LF outside quotes, which is not
// part of it. A double quote opens a quoted section only at the start of a
// field (as RFC 4180 and spreadsheet programs read it); inside an unquoted
// field it is an ordinary character. The character after a closing quote
// belongs to the record whatever it is; a line end there still ends the
// record, and a second quote reopens the section (a doubled quote).
std::string NextRecord(const std::string& text, size_t& pos) {
  std::string record;
  bool inQuote = false;
  bool afterClose = false;
  bool fieldStart = true;
  while (pos < text.size()) {
    char c = text[pos++];
    if (inQuote) {
      record.push_back(c);
      if (c == CSVParser::quote) {
        inQuote = false;
        afterClose = true;
      }
      continue;
    }
    const bool lineEnd = c == CSVParser::LF || c == CSVParser::CR;
    if (afterClose) {
      afterClose = false;
      record.push_back(c);
      if (c == CSVParser::quote) inQuote = true;
      fieldStart = c == CSVParser::comma;
      if (lineEnd) break;
      continue;
    }
    if (lineEnd) break;
    record.push_back(c);
    if (c == CSVParser::quote && fieldStart) inQuote = true;
    fieldStart = c == CSVParser::comma;
  }
  return record;
}

// Fields at the commas outside quotes, quotes kept; a comma at the very end
// adds no further field. Quotes count as in NextRecord.
CSVParser::Row SplitRecord(const std::string& record) {
  CSVParser::Row fields;
  std::string field;
  bool inQuote = false;
  bool afterClose = false;
  for (char c : record) {
    if (inQuote) {
      field.push_back(c);
      if (c == CSVParser::quote) {
        inQuote = false;
        afterClose = true;
      }
      continue;
    }
    if (c == CSVParser::comma) {
      fields.push_back(field);
      field.clear();
      afterClose = false;
      continue;
    }
    if (c == CSVParser::quote && (field.empty() || afterClose)) inQuote = true;
    afterClose = false;
    field.push_back(c);
  }
  if (!field.empty() || record.empty() || record.back() != CSVParser::comma) fields.push_back(field);
  return fields;
}

void AppendQuoted(std::string& out, const std::string& field) {
  out.push_back(CSVParser::quote);
  for (char c : field) {
    if (c == CSVParser::quote) out.push_back(c);
    out.push_back(c);
  }
  out.push_back(CSVParser::quote);
}

}  // namespace

CSVParser::CSVParser() : m_nFields(0) {}

CSVParser::CSVParser(const CSVParser& other)
    : m_table(other.m_table), m_record(other.m_record), m_nFields(other.m_nFields), m_colMap(other.m_colMap) {}

CSVParser& CSVParser::operator=(const CSVParser& other) {
  m_table = other.m_table;
  m_record = other.m_record;
  m_nFields = other.m_nFields;
  m_colMap = other.m_colMap;
  return *this;
}

CSVParser::~CSVParser() {}

int CSVParser::GetNumOfRecords() const { return m_table.GetNumOfRows(); }

int CSVParser::GetNumOfFields() const { return m_nFields; }

CSVParser::Row& CSVParser::operator[](int index) { return m_table[index]; }

void CSVParser::Importing(const CString& path) {
  // The rows of an earlier import go first, so that a file that cannot be
  // read shows as an empty table.
  m_table.RemoveAll();
  m_nFields = 0;
  std::string text;
  if (!ReadTextFile(path, text)) {
    DWORD error = GetLastError();
    CGlobalFunction::DebugAndLogPrint(_T("[CSV][ERROR] Cannot open %s for import (error %u)"), path.GetString(),
                                      (unsigned)error);
    SetLastError(error);
    return;
  }
  try {
    size_t pos = 0;
    int line = 0;
    while (pos < text.size()) {
      ++line;
      std::string record = NextRecord(text, pos);
      if (record.empty()) continue;
      Row fields = SplitRecord(record);
      if (fields.size() > kMaxFields) {
        // Every row is made as wide as the widest: one such row would make
        // the whole table that wide.
        CGlobalFunction::DebugAndLogPrint(
            _T("[CSV][ERROR] %s: record %d has %u fields, more than %u; the file is not imported"), path.GetString(),
            line, (unsigned)fields.size(), (unsigned)kMaxFields);
        m_table.RemoveAll();
        SetLastError(ERROR_INVALID_DATA);
        return;
      }
      m_table.InsertRow(fields);
    }
    m_nFields = m_table.GetNumOfCols();
    for (int i = 0; i < m_table.GetNumOfRows(); ++i) m_table[i].resize(m_nFields);
  } catch (const std::bad_alloc&) {
    CGlobalFunction::DebugAndLogPrint(_T("[CSV][ERROR] %s is too large to import"), path.GetString());
    m_table.RemoveAll();
    m_nFields = 0;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  }
}

void CSVParser::Importing(std::vector<Row>& rows) {}

void CSVParser::InsertField(const CString& field) {
  std::string narrow;
  if (!field.IsEmpty()) {
    int n = WideCharToMultiByte(CP_THREAD_ACP, 0, field, field.GetLength(), nullptr, 0, nullptr, nullptr);
    if (n > 0) {
      narrow.resize(n);
      n = WideCharToMultiByte(CP_THREAD_ACP, 0, field, field.GetLength(), narrow.data(), n, nullptr, nullptr);
      narrow.resize(n > 0 ? n : 0);
    }
  }
  m_record.push_back(narrow);
}

void CSVParser::InsertField(const std::string& field) { m_record.push_back(field); }

void CSVParser::MakeRecord() {
  m_table.InsertRow(m_record);
  m_record.clear();
}

bool CSVParser::Exporting(const CString& path) {
  std::string out;
  const int cols = m_table.GetNumOfCols();
  for (int i = 0; i < m_table.GetNumOfRows(); ++i) {
    const Row& row = m_table[i];
    // A row without fields stays an empty line; a shorter one is padded.
    const int n = row.empty() ? 0 : cols;
    for (int j = 0; j < n; ++j) {
      if (j) out.push_back(comma);
      AppendQuoted(out, j < (int)row.size() ? row[j] : emptyField);
    }
    out.push_back(CR);
    out.push_back(LF);
  }
  HANDLE h = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    CGlobalFunction::DebugAndLogPrint(_T("[CSV][ERROR] Cannot open %s for export (error %u)"), path.GetString(),
                                      (unsigned)error);
    SetLastError(error);
    return false;
  }
  DWORD written = 0;
  BOOL ok = out.empty() || (WriteFile(h, out.data(), (DWORD)out.size(), &written, nullptr) && written == out.size());
  DWORD error = GetLastError();
  CloseHandle(h);
  if (!ok) {
    CGlobalFunction::DebugAndLogPrint(_T("[CSV][ERROR] Cannot write %s (error %u)"), path.GetString(),
                                      (unsigned)error);
    SetLastError(error);
    return false;
  }
  return true;
}

bool CSVParser::ColumnMapping(int target, int source) {
  if (target < 0 || target >= m_nFields || source < 0 || source >= m_nFields) return false;
  if (m_colMap.empty()) m_colMap.assign(m_nFields, -1);
  m_colMap[target] = source;
  return true;
}

void CSVParser::ChangeColMapping() {
  if (m_colMap.empty()) {
    CGlobalFunction::DebugAndLogPrint(_T("[CSV][ERROR] Column mapping applied without a map"));
    return;
  }
  for (int i = 0; i < m_table.GetNumOfRows(); ++i) {
    Row& row = m_table[i];
    Row mapped(m_colMap.size());
    for (size_t j = 0; j < m_colMap.size(); ++j) {
      int from = m_colMap[j];
      if (from >= 0 && from < (int)row.size()) mapped[j] = row[from];
    }
    row.swap(mapped);
  }
  m_colMap.clear();
}

void CSVParser::ClearTable() {
  m_table.RemoveAll();
  m_record.clear();
  m_colMap.clear();
  m_nFields = 0;
}

void CSVParser::Trim(std::string& field) {
  static const char blanks[] = " \t\r\n\v\f";
  size_t first = field.find_first_not_of(blanks);
  if (first == std::string::npos) {
    field.clear();
    return;
  }
  field.erase(field.find_last_not_of(blanks) + 1);
  field.erase(0, first);
}

void CSVParser::TrimEndQuote(std::string& field) {
  if (field.size() >= 2 && field.front() == quote && field.back() == quote) {
    field.front() = ' ';
    field.back() = ' ';
  }
  Trim(field);
}

void CSVParser::ReplaceDoubleQuoteToQuote(std::string& field) {
  std::string r;
  r.reserve(field.size());
  for (size_t i = 0; i < field.size(); ++i) {
    r.push_back(field[i]);
    if (field[i] == quote && i + 1 < field.size() && field[i + 1] == quote) ++i;
  }
  field.swap(r);
}
