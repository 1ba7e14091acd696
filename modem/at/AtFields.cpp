/*
 * Splits an answer into lines and reads their fields from left to right behind a cursor, and joins
 * command arguments with commas. NextLine has to succeed before a field can be read; a successful
 * read also passes the comma behind the field, so calls chain in field order. After a failed field
 * read the cursor has not moved and another kind can be tried. The builder appends refused text
 * too and only clears a flag that stays cleared, so IsSafe has to be asked before Text is sent.
 */
#include "AtFields.h"

namespace {

bool IsBlank(TCHAR c) { return c == ' ' || c == '\t'; }

}  // namespace

CAtFieldReader::CAtFieldReader(const CString& answer) {
  int nStart = 0;
  // Runs one step past the end so that a last line without a line end is kept. In "OK\r\n" the CR
  // closes "OK" and the LF finds an empty stretch, which is dropped.
  for (int i = 0; i <= answer.GetLength(); ++i) {
    if (i == answer.GetLength() || answer[i] == '\r' || answer[i] == '\n') {
      if (i > nStart) m_lines.push_back(answer.Mid(nStart, i - nStart));
      nStart = i + 1;
    }
  }
}

bool CAtFieldReader::NextLine(LPCTSTR lpszPrefix) {
  CString prefix = lpszPrefix ? lpszPrefix : _T("");
  // Lines passed over are used up, so results have to be asked for in the order they arrive. After
  // a failure m_line is still the line found before.
  while (m_nNext < m_lines.size()) {
    CString line = m_lines[m_nNext++];
    int nAt = 0;
    while (nAt < line.GetLength() && IsBlank(line[nAt])) ++nAt;
    if (nAt == line.GetLength()) continue;
    if (!prefix.IsEmpty() && line.Mid(nAt, prefix.GetLength()) != prefix) continue;
    m_line = line;
    m_nPos = nAt + prefix.GetLength();
    SkipBlanks();
    return true;
  }
  return false;
}

void CAtFieldReader::SkipBlanks() {
  while (m_nPos < m_line.GetLength() && IsBlank(m_line[m_nPos])) ++m_nPos;
}

// Passes one comma only, so an empty field stays visible: in "1,,2" the cursor stands on the
// second comma after the 1, where Number fails and Skip moves on.
void CAtFieldReader::EndField() {
  SkipBlanks();
  if (m_nPos < m_line.GetLength() && m_line[m_nPos] == ',') ++m_nPos;
  SkipBlanks();
}

bool CAtFieldReader::Number(int& n) {
  int i = m_nPos;
  long long value = 0;
  int nDigits = 0;
  // An eleventh digit ends this loop and then fails the check below, so the field is refused, not
  // cut short.
  while (i < m_line.GetLength() && m_line[i] >= '0' && m_line[i] <= '9' && nDigits < 10) {
    value = value * 10 + (m_line[i] - '0');
    ++i;
    ++nDigits;
  }
  if (nDigits == 0) return false;
  int j = i;
  while (j < m_line.GetLength() && IsBlank(m_line[j])) ++j;
  // "12abc" is refused as a whole, with n and the cursor untouched, so Text can still read it.
  if (j < m_line.GetLength() && m_line[j] != ',' && m_line[j] != ')') return false;
  n = (int)value;
  m_nPos = i;
  EndField();
  return true;
}

bool CAtFieldReader::Quoted(CString& s) {
  if (m_nPos >= m_line.GetLength() || m_line[m_nPos] != '"') return false;
  int nEnd = m_line.Find('"', m_nPos + 1);
  if (nEnd < 0) return false;
  s = m_line.Mid(m_nPos + 1, nEnd - m_nPos - 1);
  m_nPos = nEnd + 1;
  EndField();
  return true;
}

bool CAtFieldReader::Unquoted(CString& s) {
  // Quotes and lists are left to Quoted and OpenList. On a ")" this succeeds with an empty string
  // and does not move, so a loop over a list has to try CloseList first.
  if (m_nPos >= m_line.GetLength() || m_line[m_nPos] == '"' || m_line[m_nPos] == '(') return false;
  int i = m_nPos;
  while (i < m_line.GetLength() && m_line[i] != ',' && m_line[i] != ')') ++i;
  s = m_line.Mid(m_nPos, i - m_nPos);
  s.Trim();
  m_nPos = i;
  EndField();
  return true;
}

bool CAtFieldReader::Text(CString& s) { return Quoted(s) || Unquoted(s); }

bool CAtFieldReader::OpenList() {
  if (m_nPos >= m_line.GetLength() || m_line[m_nPos] != '(') return false;
  ++m_nPos;
  SkipBlanks();
  return true;
}

bool CAtFieldReader::CloseList() {
  if (m_nPos >= m_line.GetLength() || m_line[m_nPos] != ')') return false;
  ++m_nPos;
  EndField();
  return true;
}

bool CAtFieldReader::Skip() {
  if (m_nPos >= m_line.GetLength()) return false;
  if (m_line[m_nPos] == ',') {  // an empty field
    ++m_nPos;
    SkipBlanks();
    return true;
  }
  // Brackets inside quotes do not count: from the start of (1,"a)",(2,3)),5 the cursor ends on the
  // 5. A list that is not closed fails without moving.
  if (m_line[m_nPos] == '(') {
    int nDepth = 0;
    bool bInQuotes = false;
    int i = m_nPos;
    for (; i < m_line.GetLength(); ++i) {
      TCHAR c = m_line[i];
      if (c == '"') bInQuotes = !bInQuotes;
      if (bInQuotes) continue;
      if (c == '(') ++nDepth;
      if (c == ')' && --nDepth == 0) break;
    }
    if (i >= m_line.GetLength()) return false;
    m_nPos = i + 1;
    EndField();
    return true;
  }
  CString ignored;
  return Text(ignored);
}

bool CAtFieldReader::AtLineEnd() const { return m_nPos >= m_line.GetLength(); }

// ---- commands ----

bool CAtCommandBuilder::IsSafeRaw(LPCTSTR lpszText) {
  if (!lpszText) return true;
  for (LPCTSTR p = lpszText; *p; ++p)
    if (*p == '\r' || *p == '\n' || *p == 0x1A || *p == 0x1B) return false;
  return true;
}

bool CAtCommandBuilder::IsSafeQuoted(LPCTSTR lpszText) {
  if (!IsSafeRaw(lpszText)) return false;
  // IsSafeRaw accepts null, so p itself is tested here.
  for (LPCTSTR p = lpszText; p && *p; ++p)
    if (*p == '"') return false;
  return true;
}

void CAtCommandBuilder::Separate() {
  // The head brings its own "=", so the first argument gets no comma.
  if (!m_bFirst) m_text += _T(",");
  m_bFirst = false;
}

CAtCommandBuilder& CAtCommandBuilder::Quoted(LPCTSTR lpszText) {
  if (!IsSafeQuoted(lpszText)) m_bSafe = false;
  Separate();
  m_text += _T("\"");
  m_text += lpszText ? lpszText : _T("");
  m_text += _T("\"");
  return *this;
}

CAtCommandBuilder& CAtCommandBuilder::Number(int n) {
  Separate();
  CString s;
  s.Format(_T("%d"), n);
  m_text += s;
  return *this;
}

CAtCommandBuilder& CAtCommandBuilder::Raw(LPCTSTR lpszText) {
  if (!IsSafeRaw(lpszText)) m_bSafe = false;
  Separate();
  m_text += lpszText ? lpszText : _T("");
  return *this;
}
