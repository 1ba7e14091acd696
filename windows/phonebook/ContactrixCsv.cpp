/*
 * Converts contacts to CSV rows and files and turns such files back into contacts. On the way out
 * CsvRowOf builds a row of fixed column order, and WriteCsvFile saves the quoted UTF-8 text that
 * CsvFileBytes makes of the table. On the way in ReadCsvFile loads the bytes, DecodeCsvBytes finds
 * their encoding and ParseCsvText splits them into rows of equal width. BuildImportRecords then
 * picks the cells of one row by the chosen mapping, and ContactFromImportRecords fills a contact
 * from them. Phone numbers and birthdays have a written form of their own, so both directions must
 * be changed together.
 */
#include "ContactrixCsv.h"

#include <windows.h>

#include "GlobalFunction.h"

namespace contactrix {

namespace {

// String ids of the column titles, in the order in which CsvRowOf lists its values. A field added
// to one must be added at the same place in the other, or titles and values no longer match.
const UINT kHeaderText[CSV_FIELD_COUNT] = {226, 370, 361, 362, 363, 364, 365, 366, 367, 368, 416};

CString Text(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

// The first call measures and the second converts. The length is passed explicitly, so no
// terminating zero ends up in the result.
std::string ToUtf8(const CString& s) {
  if (s.IsEmpty()) return std::string();
  int n = ::WideCharToMultiByte(CP_UTF8, 0, s, s.GetLength(), nullptr, 0, nullptr, nullptr);
  std::string out((size_t)std::max(n, 0), '\0');
  if (n > 0) ::WideCharToMultiByte(CP_UTF8, 0, s, s.GetLength(), out.data(), n, nullptr, nullptr);
  return out;
}

// Returns false when the bytes can't be decoded under the given flags. Empty input counts as
// success and is handled first, because MultiByteToWideChar fails on a length of 0.
bool Decode(const char* bytes, size_t size, UINT page, DWORD flags, std::u16string& out) {
  out.clear();
  if (!size) return true;
  int n = ::MultiByteToWideChar(page, flags, bytes, (int)size, nullptr, 0);
  if (n <= 0) return false;
  out.resize((size_t)n);
  ::MultiByteToWideChar(page, flags, bytes, (int)size, reinterpret_cast<LPWSTR>(out.data()), n);
  return true;
}

// Reads pairs of bytes from the given position and ignores an odd last byte: FF FE 41 00 42 read
// from 2 gives the letter A, and the lone 42 is dropped.
std::u16string FromUtf16(const std::string& bytes, size_t from, bool bigEndian) {
  std::u16string out;
  out.reserve((bytes.size() - from) / 2);
  for (size_t i = from; i + 1 < bytes.size(); i += 2) {
    unsigned char a = (unsigned char)bytes[i], b = (unsigned char)bytes[i + 1];
    out.push_back(bigEndian ? char16_t(a << 8 | b) : char16_t(b << 8 | a));
  }
  return out;
}

// Each field is put in quotes and a quote inside it is doubled, so commas and line breaks within a
// value stay part of it. Working byte by byte is possible because a quote byte does not occur
// inside a longer UTF-8 sequence.
void AppendField(std::string& out, const CString& value) {
  out.push_back('"');
  for (char c : ToUtf8(value)) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

// An empty value is written as one space. BuildImportRecords trims its cells, so the space reads
// as empty again.
CString Value(const CString& s) { return s.IsEmpty() ? CString(_T(" ")) : s; }

}  // namespace

CsvRow CsvHeader() {
  CsvRow row;
  for (UINT id : kHeaderText) row.push_back(Text(id));
  return row;
}

// Writes a plus as # and a real # as ##, so that the two can be told apart on reading: +49170
// becomes #49170, and *100# becomes *100##.
CString NumberToCsv(const CString& number) {
  CString out;
  for (int i = 0; i < number.GetLength(); ++i) {
    const WCHAR c = number[i];
    if (c == _T('+')) out += _T('#');
    else if (c == _T('#')) out += _T("##");
    else out += c;
  }
  return out;
}

// The pair has to be tested before the single sign, otherwise ## would turn into two pluses.
// #49170 gives +49170 again and *100## gives *100#.
CString NumberFromCsv(const CString& value) {
  CString out;
  for (int i = 0; i < value.GetLength(); ++i) {
    const WCHAR c = value[i];
    if (c != _T('#')) {
      out += c;
    } else if (i + 1 < value.GetLength() && value[i + 1] == _T('#')) {
      out += _T('#');
      ++i;
    } else {
      out += _T('+');
    }
  }
  return out;
}

CString CsvGroupName(const CPhoneBookItem& contact, const GroupList* groups) {
  if (contact.GetGroupIndex() != 0 && groups) {
    for (POSITION p = groups->GetHeadPosition(); p;) {
      const CPBGroupItem& g = groups->GetNext(p);
      // The index alone does not identify a group; the storage position must match as well. A
      // group that matches but has an empty name ends the search, and the contact gets the text
      // 433 like one without a group.
      if (g.GetGroupIndex() == contact.GetGroupIndex() &&
          g.GetGroupStoragePosition() == contact.GetStoragePosition()) {
        if (*g.GetGroupName()) return g.GetGroupName();
        break;
      }
    }
  }
  return Text(433);
}

CsvRow CsvRowOf(const CPhoneBookItem& contact, const GroupList* groups) {
  CString birthday;
  // Month and day are joined by #, so 31 December is 12#31. An unset birthday becomes 0#0, which
  // the import does not accept as a date and therefore leaves unset.
  birthday.Format(_T("%d#%d"), (int)contact.GetBirthDayMonth(), (int)contact.GetBirthDayDay());
  return {Value(contact.GetName()),
          Value(CsvGroupName(contact, groups)),
          Value(NumberToCsv(contact.GetCellPhoneNumber())),
          Value(NumberToCsv(contact.GetOfficeNumber())),
          Value(NumberToCsv(contact.GetHomeNumber())),
          Value(NumberToCsv(contact.GetETCNumber())),
          Value(NumberToCsv(contact.GetFaxNumber())),
          Value(contact.GetEmail()),
          birthday,
          Value(contact.GetMemo()),
          Value(contact.GetPictureName())};
}

std::string CsvFileBytes(const CsvTable& rows) {
  // The mark tells spreadsheet programs that the file is UTF-8.
  std::string out = "\xEF\xBB\xBF";
  for (const CsvRow& row : rows) {
    for (size_t i = 0; i < row.size(); ++i) {
      if (i) out.push_back(',');
      AppendField(out, row[i]);
    }
    out += "\r\n";
  }
  return out;
}

bool WriteCsvFile(const CString& path, const CsvTable& rows) {
  const std::string bytes = CsvFileBytes(rows);
  HANDLE h = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    CGlobalFunction::DebugAndLogPrint(_T("[PB][CSV][ERROR] cannot create %s (%u)"), (LPCTSTR)path,
                                      (unsigned)::GetLastError());
    return false;
  }
  size_t done = 0;
  bool ok = true;
  while (ok && done < bytes.size()) {
    DWORD wrote = 0;
    // Writes at most 1 MiB at a time, which also keeps the length within a DWORD. A chunk written
    // only in part counts as a failure and ends the loop.
    const DWORD chunk = (DWORD)std::min<size_t>(bytes.size() - done, 1 << 20);
    ok = ::WriteFile(h, bytes.data() + done, chunk, &wrote, nullptr) && wrote == chunk;
    done += wrote;
  }
  // CloseHandle comes first in the expression so that the handle is closed after a failed write
  // too; its own failure also makes the result false.
  ok = ::CloseHandle(h) && ok;
  if (!ok) CGlobalFunction::DebugAndLogPrint(_T("[PB][CSV][ERROR] writing %s failed"), (LPCTSTR)path);
  return ok;
}

// The marks are tried first, then zero bytes in the second and fourth place, then strict UTF-8.
// Windows-1252 has to come last because it takes nearly any bytes: a lone E9 is invalid UTF-8 and
// is then read as é. The result is false when the text contains a zero character, which
// ReadCsvFile reports as binary.
bool DecodeCsvBytes(const std::string& bytes, std::u16string& text) {
  auto starts = [&](const char* mark, size_t n) { return bytes.size() >= n && bytes.compare(0, n, mark, n) == 0; };
  if (starts("\xFF\xFE", 2) || starts("\xFE\xFF", 2)) {
    text = FromUtf16(bytes, 2, bytes[0] == '\xFE');
  } else if (starts("\xEF\xBB\xBF", 3)) {
    Decode(bytes.data() + 3, bytes.size() - 3, CP_UTF8, 0, text);
  } else if (bytes.size() >= 4 && bytes.size() % 2 == 0 && bytes[0] && !bytes[1] && bytes[2] && !bytes[3]) {
    // UTF-16 without its mark, as some programs write it.
    text = FromUtf16(bytes, 0, false);
  } else if (!Decode(bytes.data(), bytes.size(), CP_UTF8, MB_ERR_INVALID_CHARS, text)) {
    Decode(bytes.data(), bytes.size(), 1252, 0, text);
  }
  return text.find(u'\0') == std::u16string::npos;
}

// Walks the text once, with quoted telling whether commas and line breaks are data. The line a,"b
// ""c"", d" gives two fields: a, and b "c", d.
CsvTable ParseCsvText(const std::u16string& text) {
  CsvTable rows;
  CsvRow row;
  std::u16string field;
  bool quoted = false;     // inside a quoted section
  bool wasQuoted = false;  // the field began with a quote
  bool any = false;        // the line holds something
  size_t widest = 0;
  auto endField = [&] {
    row.push_back(CString(field.c_str(), (int)field.size()));
    field.clear();
    wasQuoted = false;
  };
  auto endRow = [&] {
    // Blank lines produce no row. A line holding just "" does count, because the opening quote has
    // set any although the field is empty.
    if (any || !field.empty()) {
      endField();
      widest = std::max(widest, row.size());
      rows.push_back(std::move(row));
    }
    row.clear();
    field.clear();
    any = false;
    wasQuoted = false;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (quoted) {
      if (c != u'"') {
        field.push_back(c);
      } else if (i + 1 < text.size() && text[i + 1] == u'"') {
        field.push_back(u'"');
        ++i;
      } else {
        quoted = false;
      }
      continue;
    }
    // A quote opens a section only at the start of a field; further on it is an ordinary
    // character, so 5" disk keeps its quote.
    if (c == u'"' && field.empty() && !wasQuoted) {
      quoted = wasQuoted = any = true;
    } else if (c == u',') {
      endField();
      any = true;
    } else if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      endRow();
    } else {
      field.push_back(c);
      any = true;
    }
  }
  // Takes in the last line when the text ends without a line break.
  endRow();
  // Short rows are filled up with empty cells, so each column of the widest row exists in the
  // others too.
  for (CsvRow& r : rows) r.resize(widest);
  return rows;
}

CsvReadResult ReadCsvFile(const CString& path, CsvTable& rows) {
  rows.clear();
  HANDLE h = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
  if (h == INVALID_HANDLE_VALUE)
    return ::GetLastError() == ERROR_SHARING_VIOLATION ? CsvReadResult::Locked : CsvReadResult::Unreadable;
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(h, &size)) {
    ::CloseHandle(h);
    return CsvReadResult::Unreadable;
  }
  // The size is checked before the buffer is allocated, so an oversized file costs no memory.
  if ((unsigned long long)size.QuadPart > kCsvMaxBytes) {
    ::CloseHandle(h);
    return CsvReadResult::TooLarge;
  }
  std::string bytes((size_t)size.QuadPart, '\0');
  size_t got = 0;
  while (got < bytes.size()) {
    DWORD n = 0;
    if (!::ReadFile(h, bytes.data() + got, (DWORD)(bytes.size() - got), &n, nullptr) || n == 0) break;
    got += n;
  }
  ::CloseHandle(h);
  bytes.resize(got);
  std::u16string text;
  if (!DecodeCsvBytes(bytes, text)) return CsvReadResult::Binary;
  rows = ParseCsvText(text);
  return CsvReadResult::Ok;
}

// The mapping holds column numbers as text, one per field. The name counts from 0, while the other
// fields count from 1 and use 0 for no column. With 0, 0, 2 for name, group and cell number, the
// name comes from the first column, the group is recorded as empty and the number comes from the
// second column. A row without a name gives false and no records.
bool BuildImportRecords(const CsvRow& row, const CStringArray& mapping, CImportRecordList& records) {
  records.RemoveAll();
  auto entry = [&](int f) { return f < mapping.GetSize() ? _wtoi(mapping[f]) : -1; };
  auto cell = [&](int column) {
    CString v = column >= 0 && column < (int)row.size() ? row[(size_t)column] : CString();
    v.Trim();
    return v;
  };
  const CString name = cell(entry(CSV_NAME));
  if (name.IsEmpty()) return false;
  _PBITEM_PROCESSED_BY_MAPPING r;
  r.nField = CSV_NAME;
  r.strValue = name;
  records.AddTail(r);
  for (int f = CSV_GROUP; f < CSV_FIELD_COUNT; ++f) {
    const int m = entry(f);
    if (m < 0 || (m == 0 && f != CSV_GROUP)) continue;
    const CString value = m == 0 ? CString() : cell(m - 1);
    // Empty cells are left out, except for the group: its record is kept so that the reader of the
    // records gets an empty group name.
    if (value.IsEmpty() && f != CSV_GROUP) continue;
    r.nField = f;
    r.strValue = value;
    records.AddTail(r);
  }
  return true;
}

// Starts from a fresh contact in the PC storage without a group, so nothing of an earlier row
// remains. The group comes back only as a name; the contact's index stays unassigned until the
// caller sets it.
void ContactFromImportRecords(const CImportRecordList& records, CPhoneBookItem& contact, CString& groupName) {
  contact = CPhoneBookItem();
  contact.SetStoragePosition(STORAGE_POSITION_PC);
  contact.SetGroupIndex(PB_GROUP_PC_UNASSIGNED);
  contact.SetBirthDay(0, 0);
  groupName.Empty();
  for (POSITION p = records.GetHeadPosition(); p;) {
    const _PBITEM_PROCESSED_BY_MAPPING& r = records.GetNext(p);
    const CString& v = r.strValue;
    switch (r.nField) {
      case CSV_NAME: contact.SetName(v); break;
      case CSV_GROUP: groupName = v; break;
      case CSV_CELL: contact.SetCellPhoneNumber(NumberFromCsv(v)); break;
      case CSV_OFFICE: contact.SetOfficeNumber(NumberFromCsv(v)); break;
      case CSV_HOME: contact.SetHomeNumber(NumberFromCsv(v)); break;
      case CSV_OTHER: contact.SetETCNumber(NumberFromCsv(v)); break;
      case CSV_FAX: contact.SetFaxNumber(NumberFromCsv(v)); break;
      case CSV_EMAIL: contact.SetEmail(v); break;
      case CSV_BIRTHDAY: {
        const int at = v.Find(_T('#'));
        // For 12#31 the sign is at 2, giving 12 and 31. Without a sign, or with one at the very
        // start, both values are 0 and the birthday stays unset.
        const int month = at > 0 ? _wtoi(v.Left(at)) : 0, day = at > 0 ? _wtoi(v.Mid(at + 1)) : 0;
        if (month >= 1 && month <= 12 && day >= 1 && day <= 31) contact.SetBirthDay((UINT)month, (UINT)day);
        break;
      }
      case CSV_MEMO: contact.SetMemo(v); break;
      case CSV_PHOTO: contact.SetPictureName(v); break;
      default: break;
    }
  }
}

}  // namespace contactrix
