// CTextWriter: writes text line by line in one of the four encodings of
// CTextBase, beginning with the encoding's byte-order mark.
#pragma once

#include "text/TextBase.h"

class AFX_EXT_CLASS CTextWriter : public CTextBase {
 public:
  // Creates the file (or empties it) and owns it.
  CTextWriter(LPCTSTR path, enTextEncoder encoding = ASCII);
  // Writes into the caller's open file, which stays the caller's.
  CTextWriter(CFile* file, enTextEncoder encoding = ASCII);
  ~CTextWriter() override;

  void Write(const char* text);
  void Write(const WCHAR* text);
  void Write(const std::string& text);
  void Write(const std::u16string& text);

  CTextWriter& operator<<(const char* text);
  CTextWriter& operator<<(const WCHAR* text);
  CTextWriter& operator<<(const std::string& text);
  CTextWriter& operator<<(const std::u16string& text);
  CTextWriter& operator<<(char ch);
  CTextWriter& operator<<(WCHAR ch);

  // CR and LF, each as one character of the encoding.
  void WriteEndl();

  // Writes out the buffer, then closes as the base does.
  void Close() override;

 private:
  void WriteMark();
  void WriteNarrow(const char* text, size_t n);
  void WriteWide(const WCHAR* text, size_t n);
  void PutUnit(char32_t ch);
  void PutByte(BYTE b);
  void Flush();

  // The first half of a surrogate pair whose second half has not come yet.
  WCHAR m_pendingHigh;
};
