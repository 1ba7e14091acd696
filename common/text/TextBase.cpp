#include "text/TextBase.h"

#include <windows.h>

namespace {

void ToWide(const char* from, size_t n, std::u16string& to, UINT codePage) {
  to.clear();
  if (!from || n == 0) return;
  int count = MultiByteToWideChar(codePage, 0, from, (int)n, nullptr, 0);
  if (count <= 0) return;
  to.resize(count);
  count = MultiByteToWideChar(codePage, 0, from, (int)n, to.data(), count);
  to.resize(count > 0 ? count : 0);
}

void ToNarrow(const WCHAR* from, size_t n, std::string& to, UINT codePage, bool* dataLost, char unknownChar) {
  to.clear();
  if (!from || n == 0) return;
  // UTF-8 and UTF-7 take no replacement character.
  const bool replaces = codePage != CP_UTF8 && codePage != CP_UTF7;
  const char unknown[2] = {unknownChar, 0};
  LPCSTR defaultChar = replaces && unknownChar ? unknown : nullptr;
  BOOL used = FALSE;
  LPBOOL usedPtr = replaces ? &used : nullptr;
  int count = WideCharToMultiByte(codePage, 0, from, (int)n, nullptr, 0, defaultChar, usedPtr);
  if (count <= 0) return;
  to.resize(count);
  count = WideCharToMultiByte(codePage, 0, from, (int)n, to.data(), count, defaultChar, usedPtr);
  to.resize(count > 0 ? count : 0);
  if (used && dataLost) *dataLost = true;
}

}  // namespace

CTextBase::CTextBase(enTextEncoder encoding, CFile* file, bool ownFile)
    : m_encoding(encoding),
      m_pFile(file),
      m_bOwnFile(ownFile),
      m_bEndOfFile(false),
      m_buffer{},
      m_nBufferPos(-1),
      m_nBufferBytes(0),
      m_unknownChar(0),
      m_bDataLost(false),
      m_codePage(0) {}

CTextBase::~CTextBase() { CTextBase::Close(); }

int CTextBase::IsOpen() const { return m_pFile && m_pFile->m_hFile != CFile::hFileNull ? 1 : 0; }

void CTextBase::Close() {
  if (m_pFile && m_bOwnFile) {
    if (m_pFile->m_hFile != CFile::hFileNull) m_pFile->Abort();  // closing never throws here
    delete m_pFile;
  }
  m_pFile = nullptr;
  m_bOwnFile = false;
}

void CTextBase::ConvertCharToWstring(const char* from, std::u16string& to, UINT codePage) {
  ToWide(from, from ? std::char_traits<char>::length(from) : 0, to, codePage);
}

void CTextBase::ConvertWcharToString(const WCHAR* from, std::string& to, UINT codePage, bool* dataLost,
                                     char unknownChar) {
  ToNarrow(from, from ? std::char_traits<WCHAR>::length(from) : 0, to, codePage, dataLost, unknownChar);
}

void CTextBase::CharToWstring(const char* from, size_t n, std::u16string& to) { ToWide(from, n, to, m_codePage); }

void CTextBase::WcharToString(const WCHAR* from, size_t n, std::string& to) {
  ToNarrow(from, n, to, m_codePage, &m_bDataLost, m_unknownChar);
}
