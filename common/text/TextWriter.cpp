#include "text/TextWriter.h"

#include "text/File_U.h"
#include "GlobalFunction.h"

namespace {
bool IsHigh(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
constexpr char32_t kReplacement = 0xFFFD;
}  // namespace

CTextWriter::CTextWriter(LPCTSTR path, enTextEncoder encoding)
    : CTextBase(encoding, nullptr, false), m_pendingHigh(0) {
  CFile_U* file = new CFile_U;
  CFileException error;
  if (file->Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite, &error)) {
    m_pFile = file;
    m_bOwnFile = true;
    WriteMark();
  } else {
    delete file;
    CGlobalFunction::DebugAndLogPrint(_T("[FILE][ERROR] Cannot create %s (error %d)"), path ? path : _T(""),
                                      (int)error.m_lOsError);
  }
}

CTextWriter::CTextWriter(CFile* file, enTextEncoder encoding)
    : CTextBase(encoding, file, false), m_pendingHigh(0) {
  if (m_pFile) WriteMark();
}

CTextWriter::~CTextWriter() { Close(); }

void CTextWriter::WriteMark() {
  switch (m_encoding) {
    case UNI16_BE: PutByte(0xFE); PutByte(0xFF); break;
    case UNI16_LE: PutByte(0xFF); PutByte(0xFE); break;
    case UTF_8: PutByte(0xEF); PutByte(0xBB); PutByte(0xBF); break;
    default: break;
  }
}

void CTextWriter::Write(const char* text) { WriteNarrow(text, text ? std::char_traits<char>::length(text) : 0); }

void CTextWriter::Write(const WCHAR* text) { WriteWide(text, text ? std::char_traits<WCHAR>::length(text) : 0); }

void CTextWriter::Write(const std::string& text) { WriteNarrow(text.data(), text.size()); }

void CTextWriter::Write(const std::u16string& text) { WriteWide(text.data(), text.size()); }

CTextWriter& CTextWriter::operator<<(const char* text) {
  Write(text);
  return *this;
}

CTextWriter& CTextWriter::operator<<(const WCHAR* text) {
  Write(text);
  return *this;
}

CTextWriter& CTextWriter::operator<<(const std::string& text) {
  Write(text);
  return *this;
}

CTextWriter& CTextWriter::operator<<(const std::u16string& text) {
  Write(text);
  return *this;
}

CTextWriter& CTextWriter::operator<<(char ch) {
  WriteNarrow(&ch, 1);
  return *this;
}

CTextWriter& CTextWriter::operator<<(WCHAR ch) {
  WriteWide(&ch, 1);
  return *this;
}

void CTextWriter::WriteEndl() {
  if (m_encoding == ASCII) {
    PutByte('\r');
    PutByte('\n');
  } else {
    PutUnit(u'\r');
    PutUnit(u'\n');
  }
}

void CTextWriter::WriteNarrow(const char* text, size_t n) {
  if (!m_pFile || n == 0) return;
  if (m_encoding == ASCII) {
    for (size_t i = 0; i < n; ++i) PutByte((BYTE)text[i]);
    return;
  }
  std::u16string wide;
  CharToWstring(text, n, wide);
  WriteWide(wide.data(), wide.size());
}

void CTextWriter::WriteWide(const WCHAR* text, size_t n) {
  if (!m_pFile || n == 0) return;
  if (m_encoding == ASCII) {
    std::string narrow;
    WcharToString(text, n, narrow);
    for (char c : narrow) PutByte((BYTE)c);
    return;
  }
  for (size_t i = 0; i < n; ++i) PutUnit(text[i]);
}

// One UTF-16 unit in the encoding. UTF-8 joins a surrogate pair into one
// four-byte sequence (a half without its partner becomes U+FFFD), so that
// characters beyond the Basic Multilingual Plane are proper UTF-8.
void CTextWriter::PutUnit(char32_t ch) {
  switch (m_encoding) {
    case UNI16_BE:
      PutByte((BYTE)(ch >> 8));
      PutByte((BYTE)ch);
      return;
    case UNI16_LE:
      PutByte((BYTE)ch);
      PutByte((BYTE)(ch >> 8));
      return;
    default:
      break;
  }
  if (m_pendingHigh) {
    char32_t high = m_pendingHigh;
    m_pendingHigh = 0;
    if (IsLow(ch)) {
      ch = 0x10000 + ((high - 0xD800) << 10) + (ch - 0xDC00);
    } else {
      PutUnit(kReplacement);
    }
  }
  if (IsHigh(ch)) {
    m_pendingHigh = (WCHAR)ch;
    return;
  }
  if (IsLow(ch)) ch = kReplacement;
  if (ch < 0x80) {
    PutByte((BYTE)ch);
  } else if (ch < 0x800) {
    PutByte((BYTE)(0xC0 | (ch >> 6)));
    PutByte((BYTE)(0x80 | (ch & 0x3F)));
  } else if (ch < 0x10000) {
    PutByte((BYTE)(0xE0 | (ch >> 12)));
    PutByte((BYTE)(0x80 | ((ch >> 6) & 0x3F)));
    PutByte((BYTE)(0x80 | (ch & 0x3F)));
  } else {
    PutByte((BYTE)(0xF0 | (ch >> 18)));
    PutByte((BYTE)(0x80 | ((ch >> 12) & 0x3F)));
    PutByte((BYTE)(0x80 | ((ch >> 6) & 0x3F)));
    PutByte((BYTE)(0x80 | (ch & 0x3F)));
  }
}

void CTextWriter::PutByte(BYTE b) {
  if (m_nBufferPos + 1 >= (int)sizeof(m_buffer)) Flush();
  m_buffer[++m_nBufferPos] = b;
}

void CTextWriter::Flush() {
  if (m_nBufferPos < 0) return;
  const UINT n = (UINT)(m_nBufferPos + 1);
  m_nBufferPos = -1;
  if (!m_pFile) return;
  try {
    m_pFile->Write(m_buffer, n);
  } catch (CException* e) {
    CGlobalFunction::DebugAndLogPrint(_T("[FILE][ERROR] Text file write failed: %u bytes lost"), n);
    e->Delete();
  }
}

void CTextWriter::Close() {
  if (m_pendingHigh) {
    m_pendingHigh = 0;
    if (m_encoding == UTF_8) PutUnit(kReplacement);
  }
  Flush();
  CTextBase::Close();
}
