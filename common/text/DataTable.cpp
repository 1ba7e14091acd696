#include "text/DataTable.h"

DataTable::DataTable() : m_nCols(0) {}

DataTable::DataTable(const DataTable& other) : m_rows(other.m_rows), m_nCols(other.m_nCols) {}

DataTable& DataTable::operator=(const DataTable& other) {
  m_rows = other.m_rows;
  m_nCols = other.m_nCols;
  return *this;
}

DataTable::~DataTable() {}

int DataTable::GetNumOfRows() const { return (int)m_rows.size(); }

int DataTable::GetNumOfCols() const { return m_nCols; }

bool DataTable::IsEmpty() const { return m_rows.empty(); }

void DataTable::InsertRow(Row& row) {
  m_rows.push_back(row);
  if ((int)row.size() > m_nCols) m_nCols = (int)row.size();
}

DataTable::Row& DataTable::operator[](int index) { return m_rows[index]; }

const DataTable::Row& DataTable::operator[](int index) const { return m_rows[index]; }

void DataTable::RemoveAll() {
  m_rows.clear();
  m_nCols = 0;
}
