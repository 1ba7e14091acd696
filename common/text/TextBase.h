// CTextBase: what CTextReader and CTextWriter share: the file, the encoding
// marked by a byte-order mark, a 1024-byte buffer and the code page for 8-bit
// text with its replacement character.
#pragma once

#include <afx.h>

#include <string>

class AFX_EXT_CLASS CTextBase {
 public:
  enum enTextEncoder {
    ASCII = 0,     // 8-bit text in a code page, no mark
    UNI16_BE = 1,  // UTF-16 big-endian, FE FF
    UNI16_LE = 2,  // UTF-16 little-endian, FF FE
    UTF_8 = 3,     // UTF-8, EF BB BF
  };

  CTextBase(const CTextBase&) = delete;
  CTextBase& operator=(const CTextBase&) = delete;
  virtual ~CTextBase();

  enTextEncoder GetEncoding() const { return m_encoding; }
  // A file is attached and open.
  int IsOpen() const;
  // Closes and deletes a file the object opened; a caller's file stays open.
  virtual void Close();

  void SetCodePage(unsigned codePage) { m_codePage = codePage; }
  unsigned GetCodePage() const { return m_codePage; }
  // Written for characters the code page lacks; 0 is the system default.
  void SetUnknownChar(char unknown) { m_unknownChar = unknown; }
  bool IsDataLost() const { return m_bDataLost; }
  void ResetDataLostFlag() { m_bDataLost = false; }

  static void ConvertCharToWstring(const char* from, std::u16string& to, UINT codePage = 0);
  // Uses unknownChar (when not 0) for characters the code page lacks and
  // then sets *dataLost.
  static void ConvertWcharToString(const WCHAR* from, std::string& to, UINT codePage = 0,
                                   bool* dataLost = nullptr, char unknownChar = 0);

 protected:
  CTextBase(enTextEncoder encoding, CFile* file, bool ownFile);

  void CharToWstring(const char* from, std::u16string& to) { ConvertCharToWstring(from, to, m_codePage); }
  void WcharToString(const WCHAR* from, std::string& to) {
    ConvertWcharToString(from, to, m_codePage, &m_bDataLost, m_unknownChar);
  }
  // The same on counted text, which may hold zero characters.
  void CharToWstring(const char* from, size_t n, std::u16string& to);
  void WcharToString(const WCHAR* from, size_t n, std::string& to);

  enTextEncoder m_encoding;
  CFile* m_pFile;
  bool m_bOwnFile;
  bool m_bEndOfFile;
  BYTE m_buffer[1024];
  int m_nBufferPos;  // index of the last byte used, -1 when empty
  int m_nBufferBytes;
  char m_unknownChar;
  bool m_bDataLost;
  unsigned m_codePage;
};
