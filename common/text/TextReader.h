// CTextReader: reads a text file line by line, in the encoding its
// byte-order mark names (8-bit text in the code page when it has none).
#pragma once

#include "text/TextBase.h"

class AFX_EXT_CLASS CTextReader : public CTextBase {
 public:
  // Opens the file for reading (others may read, not write) and owns it; a
  // file that cannot be opened is at end of file at once.
  explicit CTextReader(LPCTSTR path);
  // Reads from the caller's open file, which stays the caller's.
  explicit CTextReader(CFile* file);
  ~CTextReader() override;

  // The next line without its line end (CR LF, CR or LF); false at the end.
  bool ReadLine(std::string& line);
  bool ReadLine(std::u16string& line);
  bool ReadLine(CString& line);

  // The rest of the file, the lines joined by the separator; false when no
  // file is open.
  bool Read(std::string& text, const std::string& separator);
  bool Read(std::u16string& text, const std::u16string& separator);
  bool Read(CString& text, const CString& separator);

  bool Eof() const { return m_bEndOfFile; }

 private:
  void ReadMark();
  bool Fill();
  bool NextByte(BYTE& b);
  bool PeekByte(BYTE& b);
  // The next unit: a byte for 8-bit text, a UTF-16 unit otherwise.
  bool NextUnit(char16_t& unit);
  bool NextUtf8(char16_t& unit);
  // The next line in units, without its line end.
  bool ReadUnits(std::u16string& units);

  bool m_bPending;  // the character that ended the previous line
  WCHAR m_pendingChar;
  bool m_bFirstLine;
  WCHAR m_pendingLow;  // second half of a character beyond the BMP
};
