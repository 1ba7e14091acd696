// CSVParser: reads a comma-separated file into a DataTable and writes one
// back. Imported fields are the raw text between the separating commas,
// quotes and doubled quotes included; the importers strip them. Exported
// fields are always quoted, with inner quotes doubled; lines end in CR LF.
#pragma once

#include <afx.h>

#include <string>
#include <vector>

#include "text/DataTable.h"

class AFX_EXT_CLASS CSVParser {
 public:
  typedef DataTable::Row Row;

  static const char CR;
  static const char LF;
  static const char NIL;
  static const char comma;
  static const char quote;
  static const std::string emptyField;
  static const Row emptyRecord;

  CSVParser();
  CSVParser(const CSVParser& other);
  CSVParser& operator=(const CSVParser& other);
  ~CSVParser();

  int GetNumOfRecords() const;
  int GetNumOfFields() const;
  Row& operator[](int index);

  // Replaces the table by the file's records; a file that cannot be opened
  // leaves the table empty with the system error (a sharing violation when
  // another program holds it) as the last error.
  void Importing(const CString& path);
  void Importing(std::vector<Row>& rows);  // does nothing

  // Fields of the record being built; the wide form converts to the thread's
  // ANSI code page (a text that does not convert becomes an empty field).
  void InsertField(const CString& field);
  void InsertField(const std::string& field);
  void MakeRecord();

  // Writes the table, every row as wide as the widest (shorter rows get
  // empty fields). Returns false, logged, when the file cannot be written.
  bool Exporting(const CString& path);

  // target takes its field from source once ChangeColMapping runs; both
  // must be below the field count.
  bool ColumnMapping(int target, int source);
  // Rebuilds every row by the map (unmapped targets empty) and drops the
  // map. Without a map the table is left as it is (logged).
  void ChangeColMapping();
  void ClearTable();

 private:
  void Trim(std::string& field);
  void TrimEndQuote(std::string& field);
  void ReplaceDoubleQuoteToQuote(std::string& field);

  DataTable m_table;
  Row m_record;
  int m_nFields;
  std::vector<int> m_colMap;  // empty while there is no map
};
