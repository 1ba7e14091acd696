#include <afx.h>

#include <cstring>

IMPLEMENT_DYNAMIC(CFileFind, CObject)

CFileFind::CFileFind() : m_hContext(nullptr), m_haveFound(false), m_haveNext(false) {
  std::memset(&m_found, 0, sizeof m_found);
  std::memset(&m_next, 0, sizeof m_next);
}

CFileFind::~CFileFind() { Close(); }

void CFileFind::Close() {
  if (m_hContext && m_hContext != INVALID_HANDLE_VALUE) ::FindClose(m_hContext);
  m_hContext = nullptr;
  m_haveFound = m_haveNext = false;
  m_strRoot.Empty();
}

BOOL CFileFind::FindFile(LPCTSTR pstrName, DWORD) {
  Close();
  CString pattern = pstrName && *pstrName ? CString(pstrName) : CString(_T("*.*"));
  m_hContext = ::FindFirstFileW(pattern, &m_next);
  if (m_hContext == INVALID_HANDLE_VALUE) {
    DWORD err = GetLastError();
    Close();
    SetLastError(err);
    return FALSE;
  }
  m_haveNext = true;

  // The root is the full path of the folder part of the pattern.
  int a = pattern.ReverseFind(u'\\'), b = pattern.ReverseFind(u'/');
  int sep = a > b ? a : b;
  CString folder = sep < 0 ? CString(_T(".")) : (sep == 0 ? pattern.Left(1) : pattern.Left(sep));
  WCHAR full[4096];
  DWORD n = GetFullPathNameW(folder, 4096, full, nullptr);
  m_strRoot = (n > 0 && n < 4096) ? CString(full, (int)n) : folder;
  if (m_strRoot.IsEmpty() || (m_strRoot[m_strRoot.GetLength() - 1] != u'\\' && m_strRoot[m_strRoot.GetLength() - 1] != u'/'))
    m_strRoot += u'\\';
  return TRUE;
}

BOOL CFileFind::FindNextFile() {
  if (!m_hContext || !m_haveNext) return FALSE;
  m_found = m_next;
  m_haveFound = true;
  m_haveNext = ::FindNextFileW(m_hContext, &m_next) != FALSE;
  return m_haveNext ? TRUE : FALSE;
}

const WIN32_FIND_DATAW* CFileFind::Found() const { return m_haveFound ? &m_found : nullptr; }

ULONGLONG CFileFind::GetLength() const {
  const WIN32_FIND_DATAW* f = Found();
  return f ? (((ULONGLONG)f->nFileSizeHigh << 32) | f->nFileSizeLow) : 0;
}

CString CFileFind::GetFileName() const {
  const WIN32_FIND_DATAW* f = Found();
  return f ? CString(f->cFileName) : CString();
}

CString CFileFind::GetFilePath() const {
  if (!Found()) return CString();
  return m_strRoot + GetFileName();
}

CString CFileFind::GetFileTitle() const {
  CString name = GetFileName();
  int dot = name.ReverseFind(u'.');
  return dot > 0 ? name.Left(dot) : name;
}

CString CFileFind::GetFileURL() const {
  if (!Found()) return CString();
  CString path = GetFilePath();
  path.Replace(u'\\', u'/');
  return CString(_T("file://")) + path;
}

CString CFileFind::GetRoot() const { return m_strRoot; }

BOOL CFileFind::GetLastWriteTime(FILETIME* p) const {
  const WIN32_FIND_DATAW* f = Found();
  if (!f || !p) return FALSE;
  *p = f->ftLastWriteTime;
  return TRUE;
}

BOOL CFileFind::GetLastAccessTime(FILETIME* p) const {
  const WIN32_FIND_DATAW* f = Found();
  if (!f || !p) return FALSE;
  *p = f->ftLastAccessTime;
  return TRUE;
}

BOOL CFileFind::GetCreationTime(FILETIME* p) const {
  const WIN32_FIND_DATAW* f = Found();
  if (!f || !p) return FALSE;
  *p = f->ftCreationTime;
  return TRUE;
}

BOOL CFileFind::GetLastWriteTime(CTime& t) const {
  FILETIME ft;
  if (!GetLastWriteTime(&ft)) return FALSE;
  t = CTime(ft);
  return TRUE;
}

BOOL CFileFind::GetLastAccessTime(CTime& t) const {
  FILETIME ft;
  if (!GetLastAccessTime(&ft)) return FALSE;
  t = CTime(ft);
  return TRUE;
}

BOOL CFileFind::GetCreationTime(CTime& t) const {
  FILETIME ft;
  if (!GetCreationTime(&ft)) return FALSE;
  t = CTime(ft);
  return TRUE;
}

BOOL CFileFind::MatchesMask(DWORD dwMask) const {
  const WIN32_FIND_DATAW* f = Found();
  return f && (f->dwFileAttributes & dwMask) ? TRUE : FALSE;
}

BOOL CFileFind::IsDots() const {
  const WIN32_FIND_DATAW* f = Found();
  if (!f || !(f->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return FALSE;
  const WCHAR* n = f->cFileName;
  return (n[0] == u'.' && n[1] == 0) || (n[0] == u'.' && n[1] == u'.' && n[2] == 0);
}
