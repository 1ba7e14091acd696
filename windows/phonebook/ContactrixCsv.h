// The phone book's CSV files: the eleven fields of an exported row, the
// file as written (UTF-8 with a byte-order mark, every field quoted, CR LF
// row ends) and as read back (UTF-8, UTF-16 or Windows-1252, quoted fields
// that may span lines), and the records an imported row becomes.
#pragma once

#include <afxwin.h>

#include "PhoneBookRules.h"

#include <string>
#include <vector>

// One field of an imported row as the main view is given it: the field
// number (0 name ... 10 photo name, the export's order) and its value.
struct _PBITEM_PROCESSED_BY_MAPPING {
  int nField = 0;
  CString strValue;
};
typedef CList<_PBITEM_PROCESSED_BY_MAPPING, _PBITEM_PROCESSED_BY_MAPPING&> CImportRecordList;

namespace contactrix {

enum CsvField {
  CSV_NAME,
  CSV_GROUP,
  CSV_CELL,
  CSV_OFFICE,
  CSV_HOME,
  CSV_OTHER,
  CSV_FAX,
  CSV_EMAIL,
  CSV_BIRTHDAY,
  CSV_MEMO,
  CSV_PHOTO,
  CSV_FIELD_COUNT
};

typedef std::vector<CString> CsvRow;
typedef std::vector<CsvRow> CsvTable;

// The header texts of the eleven fields in the interface language.
CsvRow CsvHeader();
// A number as the file holds it: '+' is written '#' (spreadsheet programs
// take a leading '+' for a formula) and the number's own '#' is doubled, so
// that NumberFromCsv gives back exactly the stored number.
CString NumberToCsv(const CString& number);
CString NumberFromCsv(const CString& value);
// The group column of a contact: the name of its group on its storage, or
// the unassigned text when it has none (or the group has no name).
CString CsvGroupName(const CPhoneBookItem& contact, const GroupList* groups);
// The eleven values of a contact; an empty value is one space.
CsvRow CsvRowOf(const CPhoneBookItem& contact, const GroupList* groups);
// The bytes of a file with these rows.
std::string CsvFileBytes(const CsvTable& rows);
// Writes the rows to path, created or truncated; false when any of it
// could not be written.
bool WriteCsvFile(const CString& path, const CsvTable& rows);

enum class CsvReadResult { Ok, Locked, Unreadable, TooLarge, Binary };
// Files above this size are refused before anything is read into the table.
constexpr unsigned long long kCsvMaxBytes = 16ull * 1024 * 1024;
// The rows of a file's text: fields split at commas outside quotes, the
// enclosing quotes removed and doubled quotes made single; a quoted field
// keeps its commas and line ends. Every row is padded to the widest; lines
// that hold nothing are skipped.
CsvTable ParseCsvText(const std::u16string& text);
// The text of a file's bytes: by its byte-order mark (UTF-8, UTF-16 of
// either order), else UTF-8 when the bytes are valid UTF-8, else
// Windows-1252. False for binary data (a NUL character).
bool DecodeCsvBytes(const std::string& bytes, std::u16string& text);
CsvReadResult ReadCsvFile(const CString& path, CsvTable& rows);

// The records of one row by the field mapping (one decimal index per field,
// as the mapping dialog leaves it). False, with no records, when the mapped
// name is empty.
bool BuildImportRecords(const CsvRow& row, const CStringArray& mapping, CImportRecordList& records);
// A contact from the records of one row, as it is to be stored: numbers
// back from the file's form, the birthday from month#day. groupName gets
// the group column (empty when there is none).
void ContactFromImportRecords(const CImportRecordList& records, CPhoneBookItem& contact, CString& groupName);

}  // namespace contactrix
