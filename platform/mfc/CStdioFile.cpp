/*
 * Reads a file as lines of UTF-16 text through a buffer, and turns text back into bytes on
 * writing. ReadLine consumes m_buf from m_bufPos on, with FillBuffer adding more, and both
 * ReadString forms build on it; m_pending keeps the tail of a line too long for the caller's
 * array. The underlying file pointer thus runs ahead of what has been consumed, so writes, Seek
 * and SetLength first go through DropReadBuffer, which moves it back. Writes are not held here but
 * go straight to CFile.
 */
#include <afx.h>

#include <cstring>

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

CStdioFile::CStdioFile() = default;

// A constructor cannot return failure, so a failed Open is rethrown as a file exception with the
// same cause.
CStdioFile::CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags) {
  CFileException e;
  if (!CStdioFile::Open(lpszFileName, nOpenFlags, &e))
    AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CStdioFile::~CStdioFile() = default;

BOOL CStdioFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  m_buf.clear();
  m_bufPos = 0;
  m_pending.clear();
  // The two type flags matter to this class alone and are masked out before the base sees them.
  // Text is the default: anything without typeBinary.
  if (!CFile::Open(lpszFileName, nOpenFlags & ~(UINT)(typeText | typeBinary), pError)) return FALSE;
  m_bText = !(nOpenFlags & typeBinary);
  bool create = nOpenFlags & modeCreate;
  // Append mode makes WriteRaw go to the end before every write. It is set when an existing file
  // is kept by modeNoTruncate, or opened with modeWrite and without modeCreate.
  m_bAppend = (create && (nOpenFlags & modeNoTruncate)) || (!create && (nOpenFlags & modeWrite));
  return TRUE;
}

// Drops the consumed front, then adds up to 4096 bytes behind the unread ones. False means that
// the file gave nothing more; unread bytes may still be there.
bool CStdioFile::FillBuffer() {
  if (m_bufPos > 0) {
    m_buf.erase(0, m_bufPos);
    m_bufPos = 0;
  }
  char chunk[4096];
  UINT n = CFile::Read(chunk, sizeof chunk);
  m_buf.append(chunk, n);
  return n > 0;
}

// Yields one line with its LF still on it, or without one for a last line that has none. False
// means the end was reached with nothing read.
bool CStdioFile::ReadLine(std::u16string& line) {
  line.clear();
  if (m_bText) {
    // The whole line is gathered as bytes before conversion, so a multi-byte character or a CR LF
    // pair split between two refills is still seen in one piece.
    std::string bytes;
    for (;;) {
      size_t nl = m_buf.find('\n', m_bufPos);
      if (nl != std::string::npos) {
        bytes.append(m_buf, m_bufPos, nl + 1 - m_bufPos);
        m_bufPos = nl + 1;
        break;
      }
      bytes.append(m_buf, m_bufPos, std::string::npos);
      m_buf.clear();
      m_bufPos = 0;
      if (!FillBuffer()) break;
    }
    if (bytes.empty()) return false;
    // CR LF reads as LF.
    std::string text;
    text.reserve(bytes.size());
    // A CR goes only when an LF follows directly: "a\r\r\n" becomes "a\r\n".
    for (size_t i = 0; i < bytes.size(); ++i)
      if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) text += bytes[i];
    int n = MultiByteToWideChar(CP_ACP, 0, text.data(), (int)text.size(), nullptr, 0);
    line.resize((size_t)n);
    if (n) MultiByteToWideChar(CP_ACP, 0, text.data(), (int)text.size(), reinterpret_cast<LPWSTR>(line.data()), n);
    return true;
  }
  for (;;) {
    // A unit needs two bytes. If a refill brings just one, the loop tries again; an odd byte at
    // the end of the file yields no unit.
    if (m_buf.size() - m_bufPos < 2 && !FillBuffer()) break;
    if (m_buf.size() - m_bufPos < 2) continue;
    // Low byte first, as WriteString stores it. The unsigned casts stop a byte such as 0xE9 from
    // being sign-extended into the high half.
    char16_t c = (char16_t)((unsigned char)m_buf[m_bufPos] | ((unsigned char)m_buf[m_bufPos + 1] << 8));
    m_bufPos += 2;
    line += c;
    if (c == u'\n') break;
  }
  return !line.empty();
}

BOOL CStdioFile::ReadString(CString& rString) {
  rString.Empty();
  std::u16string line;
  if (!m_pending.empty()) {
    line.swap(m_pending);
  } else if (!ReadLine(line)) {
    return FALSE;
  }
  // This form removes the line end, while the array form below keeps it when it fits.
  if (!line.empty() && line.back() == u'\n') line.pop_back();
  rString = CString(line.c_str(), (int)line.size());
  return TRUE;
}

LPTSTR CStdioFile::ReadString(LPTSTR lpsz, UINT nMax) {
  if (!lpsz) AfxThrowInvalidArgException();
  if (nMax == 0) return lpsz;
  std::u16string line;
  if (!m_pending.empty()) {
    line.swap(m_pending);
  } else if (!ReadLine(line)) {
    return nullptr;
  }
  // nMax counts the terminator. With nMax 4, the line "hello\n" returns "hel" and leaves "lo\n" in
  // m_pending for the next ReadString.
  size_t n = std::min<size_t>(line.size(), nMax - 1);
  std::memcpy(lpsz, line.data(), n * sizeof(TCHAR));
  lpsz[n] = 0;
  if (n < line.size()) m_pending = line.substr(n);
  return lpsz;
}

void CStdioFile::WriteString(LPCTSTR lpsz) {
  if (!lpsz) AfxThrowInvalidArgException();
  size_t len = 0;
  while (lpsz[len]) ++len;
  if (!len) return;
  if (!m_bText) {
    std::string bytes;
    bytes.reserve(len * 2);
    for (size_t i = 0; i < len; ++i) {
      bytes += (char)(lpsz[i] & 0xFF);
      bytes += (char)(lpsz[i] >> 8);
    }
    WriteRaw(bytes.data(), bytes.size());
    return;
  }
  int n = WideCharToMultiByte(CP_ACP, 0, lpsz, (int)len, nullptr, 0, nullptr, nullptr);
  std::string narrow((size_t)n, '\0');
  if (n) WideCharToMultiByte(CP_ACP, 0, lpsz, (int)len, narrow.data(), n, nullptr, nullptr);
  // LF is written as CR LF.
  std::string out;
  out.reserve(narrow.size() + 16);
  for (char c : narrow) {
    if (c == '\n') out += '\r';
    out += c;
  }
  WriteRaw(out.data(), out.size());
}

void CStdioFile::DropReadBuffer() {
  // If 4096 bytes were read and 100 consumed, the file pointer moves back 3996. A tail in
  // m_pending already counts as consumed, so it is lost and not sought back over.
  size_t unread = m_buf.size() - m_bufPos;
  m_buf.clear();
  m_bufPos = 0;
  m_pending.clear();
  if (unread) CFile::Seek(-(LONGLONG)unread, current);
}

void CStdioFile::WriteRaw(const void* data, size_t size) {
  // This must come before the write, which would otherwise land behind the bytes read ahead.
  DropReadBuffer();
  if (m_bAppend) CFile::Seek(0, end);
  const char* p = static_cast<const char*>(data);
  while (size) {
    // CFile::Write takes a UINT count, so a larger size_t goes out in pieces of at most 1 GiB.
    UINT chunk = (UINT)std::min<size_t>(size, 1u << 30);
    CFile::Write(p, chunk);
    p += chunk;
    size -= chunk;
  }
}

// Buffered bytes are handed out first. The file pointer stands just behind them, so the remainder
// can be read directly from the file without a gap.
UINT CStdioFile::Read(void* lpBuf, UINT nCount) {
  if (nCount == 0) return 0;
  if (!lpBuf) AfxThrowInvalidArgException();
  m_pending.clear();
  UINT done = 0;
  size_t buffered = m_buf.size() - m_bufPos;
  if (buffered) {
    done = (UINT)std::min<size_t>(buffered, nCount);
    std::memcpy(lpBuf, m_buf.data() + m_bufPos, done);
    m_bufPos += done;
  }
  if (done < nCount) done += CFile::Read(static_cast<char*>(lpBuf) + done, nCount - done);
  return done;
}

void CStdioFile::Write(const void* lpBuf, UINT nCount) {
  if (nCount == 0) return;
  if (!lpBuf) AfxThrowInvalidArgException();
  WriteRaw(lpBuf, nCount);
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom) {
  DropReadBuffer();
  return CFile::Seek(lOff, nFrom);
}

// Reports the place the caller has consumed up to, not the file pointer that has read ahead.
ULONGLONG CStdioFile::GetPosition() const { return CFile::GetPosition() - (m_buf.size() - m_bufPos); }

ULONGLONG CStdioFile::GetLength() const { return CFile::GetLength(); }

void CStdioFile::SetLength(ULONGLONG dwNewLen) {
  DropReadBuffer();
  CFile::SetLength(dwNewLen);
}

void CStdioFile::Flush() { CFile::Flush(); }

void CStdioFile::Close() {
  m_buf.clear();
  m_bufPos = 0;
  m_pending.clear();
  CFile::Close();
}

void CStdioFile::Abort() {
  m_buf.clear();
  m_bufPos = 0;
  m_pending.clear();
  CFile::Abort();
}
