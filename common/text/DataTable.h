// DataTable: the rows of text fields that CSVParser reads and writes. Fields
// are 8-bit text; the column count is the size of the widest row inserted.
#pragma once

#include <afx.h>

#include <string>
#include <vector>

class AFX_EXT_CLASS DataTable {
 public:
  typedef std::vector<std::string> Row;

  DataTable();
  DataTable(const DataTable& other);
  DataTable& operator=(const DataTable& other);
  ~DataTable();

  int GetNumOfRows() const;
  int GetNumOfCols() const;
  bool IsEmpty() const;

  // Appends a copy of the row; a wider row raises the column count.
  void InsertRow(Row& row);
  // The row at index, which must be below the row count.
  Row& operator[](int index);
  const Row& operator[](int index) const;
  void RemoveAll();

 private:
  std::vector<Row> m_rows;
  int m_nCols;
};
