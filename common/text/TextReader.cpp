#include "text/TextReader.h"

#include "text/File_U.h"
#include "GlobalFunction.h"

namespace {
constexpr char16_t kReplacement = 0xFFFD;
bool IsContinuation(BYTE b) { return (b & 0xC0) == 0x80; }
}  // namespace

CTextReader::CTextReader(LPCTSTR path)
    : CTextBase(ASCII, nullptr, false), m_bPending(false), m_pendingChar(0), m_bFirstLine(true), m_pendingLow(0) {
  CFile_U* file = new CFile_U;
  if (file->Open(path, CFile::modeRead | CFile::shareDenyWrite, nullptr)) {
    m_pFile = file;
    m_bOwnFile = true;
    ReadMark();
  } else {
    delete file;
    m_bEndOfFile = true;
  }
}

CTextReader::CTextReader(CFile* file)
    : CTextBase(ASCII, file, false), m_bPending(false), m_pendingChar(0), m_bFirstLine(true), m_pendingLow(0) {
  if (m_pFile)
    ReadMark();
  else
    m_bEndOfFile = true;
}

CTextReader::~CTextReader() {}

bool CTextReader::Fill() {
  m_nBufferPos = -1;
  m_nBufferBytes = 0;
  if (!m_pFile || m_bEndOfFile) return false;
  try {
    m_nBufferBytes = (int)m_pFile->Read(m_buffer, sizeof(m_buffer));
  } catch (CException* e) {
    CGlobalFunction::DebugAndLogPrint(_T("[FILE][ERROR] Text file read failed"));
    e->Delete();
    m_nBufferBytes = 0;
  }
  if (m_nBufferBytes <= 0) {
    m_nBufferBytes = 0;
    m_bEndOfFile = true;
    return false;
  }
  return true;
}

bool CTextReader::NextByte(BYTE& b) {
  if (m_nBufferPos + 1 >= m_nBufferBytes && !Fill()) return false;
  b = m_buffer[++m_nBufferPos];
  return true;
}

bool CTextReader::PeekByte(BYTE& b) {
  if (m_nBufferPos + 1 >= m_nBufferBytes && !Fill()) return false;
  b = m_buffer[m_nBufferPos + 1];
  return true;
}

void CTextReader::ReadMark() {
  m_encoding = ASCII;
  if (!Fill()) return;
  const BYTE* m = m_buffer;
  if (m_nBufferBytes >= 2 && m[0] == 0xFF && m[1] == 0xFE) {
    m_encoding = UNI16_LE;
    m_nBufferPos = 1;
  } else if (m_nBufferBytes >= 2 && m[0] == 0xFE && m[1] == 0xFF) {
    m_encoding = UNI16_BE;
    m_nBufferPos = 1;
  } else if (m_nBufferBytes >= 3 && m[0] == 0xEF && m[1] == 0xBB && m[2] == 0xBF) {
    m_encoding = UTF_8;
    m_nBufferPos = 2;
  }
  // Anything else is 8-bit text from the first byte.
}

bool CTextReader::NextUnit(char16_t& unit) {
  BYTE a, b;
  switch (m_encoding) {
    case ASCII:
      if (!NextByte(a)) return false;
      unit = a;
      return true;
    case UNI16_BE:
    case UNI16_LE:
      if (!NextByte(a)) return false;
      if (!NextByte(b)) {
        unit = kReplacement;  // an odd byte at the end
        return true;
      }
      unit = m_encoding == UNI16_BE ? (char16_t)((a << 8) | b) : (char16_t)((b << 8) | a);
      return true;
    default:
      return NextUtf8(unit);
  }
}

// One-, two- and three-byte sequences give one unit, four-byte sequences a
// surrogate pair. A byte that cannot start a sequence, or a sequence cut
// short, gives U+FFFD; the byte that cut it starts the next one.
bool CTextReader::NextUtf8(char16_t& unit) {
  if (m_pendingLow) {
    unit = m_pendingLow;
    m_pendingLow = 0;
    return true;
  }
  BYTE lead;
  if (!NextByte(lead)) return false;
  int more;
  char32_t value;
  if (lead < 0x80) {
    unit = lead;
    return true;
  } else if (lead >= 0xC0 && lead < 0xE0) {
    more = 1;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    more = 2;
    value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    more = 3;
    value = lead & 0x07;
  } else {
    unit = kReplacement;
    return true;
  }
  for (int i = 0; i < more; ++i) {
    BYTE next;
    if (!PeekByte(next) || !IsContinuation(next)) {
      unit = kReplacement;
      return true;
    }
    NextByte(next);
    value = (value << 6) | (next & 0x3F);
  }
  // An overlong form (C0 80 for NUL, C0 AF for '/') is no character: taken
  // as one, it would slip past checks made on the shortest form.
  static const char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
  if (value < kShortest[more]) {
    unit = kReplacement;
    return true;
  }
  if (value >= 0x10000 && value <= 0x10FFFF) {
    value -= 0x10000;
    unit = (char16_t)(0xD800 + (value >> 10));
    m_pendingLow = (WCHAR)(0xDC00 + (value & 0x3FF));
  } else if (value > 0x10FFFF) {
    unit = kReplacement;
  } else {
    unit = (char16_t)value;
  }
  return true;
}

bool CTextReader::ReadUnits(std::u16string& units) {
  units.clear();
  if (!m_pFile) return false;
  char16_t c = 0;
  bool have = false;
  if (m_bPending) {
    // CR LF is one line end: a LF right after the CR that ended the line
    // goes with it.
    m_bPending = false;
    if (m_pendingChar == u'\r') {
      if (!NextUnit(c)) return false;
      have = c != u'\n';
    }
  }
  for (;;) {
    if (!have && !NextUnit(c)) return !units.empty();
    have = false;
    if (c == u'\r' || c == u'\n') {
      m_bPending = true;
      m_pendingChar = c;
      return true;
    }
    units.push_back(c);
  }
}

bool CTextReader::ReadLine(std::u16string& line) {
  std::u16string units;
  if (!ReadUnits(units)) {
    line.clear();
    return false;
  }
  if (m_encoding == ASCII) {
    std::string bytes(units.begin(), units.end());
    CharToWstring(bytes.data(), bytes.size(), line);
  } else {
    line.swap(units);
  }
  return true;
}

bool CTextReader::ReadLine(std::string& line) {
  std::u16string units;
  if (!ReadUnits(units)) {
    line.clear();
    return false;
  }
  if (m_encoding == ASCII)
    line.assign(units.begin(), units.end());
  else
    WcharToString(units.data(), units.size(), line);
  return true;
}

bool CTextReader::ReadLine(CString& line) {
  std::u16string wide;
  bool ok = ReadLine(wide);
  line = CString(wide);
  return ok;
}

bool CTextReader::Read(std::string& text, const std::string& separator) {
  text.clear();
  if (!IsOpen()) return false;
  std::string line;
  m_bFirstLine = true;
  while (ReadLine(line)) {
    if (!m_bFirstLine) text += separator;
    m_bFirstLine = false;
    text += line;
  }
  return true;
}

bool CTextReader::Read(std::u16string& text, const std::u16string& separator) {
  text.clear();
  if (!IsOpen()) return false;
  std::u16string line;
  m_bFirstLine = true;
  while (ReadLine(line)) {
    if (!m_bFirstLine) text += separator;
    m_bFirstLine = false;
    text += line;
  }
  return true;
}

bool CTextReader::Read(CString& text, const CString& separator) {
  std::u16string wide;
  bool ok = Read(wide, separator.str());
  text = CString(wide);
  return ok;
}
