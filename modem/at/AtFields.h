// Reading the fields of AT answers and building command lines, each in one
// place: every answer reader walks its lines with CAtFieldReader, and every
// command that carries caller text is put together by CAtCommandBuilder,
// which quotes and checks its arguments.
#pragma once

#include <afx.h>

#include <vector>

// The fields of an answer, line by line: NextLine finds the next line that
// starts with a result name ("+CPIN:"), then the fields follow in order,
// each read with the call of its kind. A read that fails leaves the position
// where it was.
class CAtFieldReader {
 public:
  explicit CAtFieldReader(const CString& answer);

  // The next line beginning with prefix (blanks before it allowed); the
  // fields start after it. Null or empty: the next non-empty line.
  bool NextLine(LPCTSTR lpszPrefix = nullptr);
  // A decimal number, blanks around it allowed.
  bool Number(int& n);
  // A field in double quotes, without them.
  bool Quoted(CString& s);
  // A field up to the next comma or closing bracket, trimmed.
  bool Unquoted(CString& s);
  // Quoted or not.
  bool Text(CString& s);
  // Passes over one field of any kind, a bracketed list included.
  bool Skip();
  // "(" and ")" around a list of fields.
  bool OpenList();
  bool CloseList();
  bool AtLineEnd() const;

 private:
  void SkipBlanks();
  // After a field: blanks and one comma.
  void EndField();

  std::vector<CString> m_lines;
  size_t m_nNext = 0;
  CString m_line;
  int m_nPos = 0;
};

// A command line: a head ("AT+CLCK=") and comma-separated arguments. An
// argument that would end the command or its quotes makes the whole command
// unsafe; the caller then sends nothing.
class CAtCommandBuilder {
 public:
  explicit CAtCommandBuilder(LPCTSTR lpszHead) : m_text(lpszHead) {}

  // In double quotes; a quote, CR, LF, Ctrl-Z or ESC is refused.
  CAtCommandBuilder& Quoted(LPCTSTR lpszText);
  CAtCommandBuilder& Number(int n);
  // As it stands (it may hold quoted fields of its own); CR, LF, Ctrl-Z or
  // ESC is refused.
  CAtCommandBuilder& Raw(LPCTSTR lpszText);

  bool IsSafe() const { return m_bSafe; }
  const CString& Text() const { return m_text; }

  // False when the text would end or change the command it goes into.
  static bool IsSafeQuoted(LPCTSTR lpszText);
  static bool IsSafeRaw(LPCTSTR lpszText);

 private:
  void Separate();
  CString m_text;
  bool m_bFirst = true;
  bool m_bSafe = true;
};
