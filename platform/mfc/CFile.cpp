#include <afx.h>

#include <tav/timeconv.h>

IMPLEMENT_DYNAMIC(CFile, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace {

CString FullPath(LPCTSTR name) {
  WCHAR buf[4096];
  DWORD n = GetFullPathNameW(name, 4096, buf, nullptr);
  if (n == 0 || n >= 4096) return CString(name);
  return CString(buf, (int)n);
}

int LastSeparator(const CString& path) {
  int a = path.ReverseFind(u'\\'), b = path.ReverseFind(u'/');
  return a > b ? a : b;
}

}  // namespace

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags) : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {
  CFileException e;
  if (!Open(lpszFileName, nOpenFlags, &e)) AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CFile::~CFile() {
  if (m_hFile != hFileNull && m_bCloseOnDelete) CloseHandle(m_hFile);
  m_hFile = hFileNull;
}

void CFile::TranslateOpenFlags(UINT nOpenFlags, DWORD& access, DWORD& share, DWORD& creation, DWORD& flags,
                               BOOL& inherit) {
  switch (nOpenFlags & 3) {
    case modeRead: access = GENERIC_READ; break;
    case modeWrite: access = GENERIC_WRITE; break;
    default: access = GENERIC_READ | GENERIC_WRITE; break;
  }
  switch (nOpenFlags & 0x70) {
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    case shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: share = 0; break;  // shareCompat and shareExclusive
  }
  inherit = (nOpenFlags & modeNoInherit) ? FALSE : TRUE;
  if (nOpenFlags & modeCreate) creation = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
  else creation = OPEN_EXISTING;
  flags = FILE_ATTRIBUTE_NORMAL;
  if (nOpenFlags & osNoBuffer) flags |= FILE_FLAG_NO_BUFFERING;
  if (nOpenFlags & osWriteThrough) flags |= FILE_FLAG_WRITE_THROUGH;
  if (nOpenFlags & osRandomAccess) flags |= FILE_FLAG_RANDOM_ACCESS;
  if (nOpenFlags & osSequentialScan) flags |= FILE_FLAG_SEQUENTIAL_SCAN;
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  if (pError) pError->Clear();
  if (m_hFile != hFileNull) Abort();
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
  m_strFileName.Empty();
  if (!lpszFileName || !*lpszFileName) {
    if (pError) {
      pError->m_lOsError = lpszFileName ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER;
      pError->m_cause = lpszFileName ? CFileException::badPath : CFileException::genericException;
    }
    return FALSE;
  }
  m_strFileName = FullPath(lpszFileName);

  DWORD access, share, creation, flags;
  BOOL inherit;
  TranslateOpenFlags(nOpenFlags, access, share, creation, flags, inherit);
  SECURITY_ATTRIBUTES sa{sizeof(SECURITY_ATTRIBUTES), nullptr, inherit};
  HANDLE h = CreateFileW(lpszFileName, access, share, &sa, creation, flags, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    DWORD err = GetLastError();
    if (pError) {
      pError->m_lOsError = (LONG)err;
      pError->m_cause = CFileException::OsErrorToException((LONG)err);
      pError->m_strFileName = lpszFileName;
    }
    m_strFileName.Empty();
    SetLastError(err);
    return FALSE;
  }
  m_hFile = h;
  m_bCloseOnDelete = TRUE;
  return TRUE;
}

void CFile::Close() {
  BOOL failed = FALSE;
  DWORD err = 0;
  if (m_hFile != hFileNull) {
    failed = !CloseHandle(m_hFile);
    err = GetLastError();
  }
  CString name = m_strFileName;
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
  m_strFileName.Empty();
  if (failed) CFileException::ThrowOsError((LONG)err, name);
}

void CFile::Abort() {
  if (m_hFile != hFileNull) CloseHandle(m_hFile);
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
  m_strFileName.Empty();
}

CFile* CFile::Duplicate() const {
  if (m_hFile == hFileNull) return nullptr;
  HANDLE dup;
  if (!DuplicateHandle(GetCurrentProcess(), m_hFile, GetCurrentProcess(), &dup, 0, FALSE, DUPLICATE_SAME_ACCESS))
    CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
  CFile* f = new CFile(dup);
  f->m_bCloseOnDelete = m_bCloseOnDelete;
  f->m_strFileName = m_strFileName;
  return f;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
  if (nCount == 0) return 0;
  if (!lpBuf) AfxThrowInvalidArgException();
  DWORD done = 0;
  if (!ReadFile(m_hFile, lpBuf, nCount, &done, nullptr))
    CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
  return done;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
  if (nCount == 0) return;
  if (!lpBuf) AfxThrowInvalidArgException();
  DWORD done = 0;
  if (!WriteFile(m_hFile, lpBuf, nCount, &done, nullptr))
    CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
  if (done != nCount) AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
  LARGE_INTEGER d, pos;
  d.QuadPart = lOff;
  DWORD method = nFrom == begin ? FILE_BEGIN : nFrom == current ? FILE_CURRENT : nFrom == end ? FILE_END : 99;
  if (method == 99) AfxThrowInvalidArgException();
  if (!SetFilePointerEx(m_hFile, d, &pos, method)) CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
  return (ULONGLONG)pos.QuadPart;
}

ULONGLONG CFile::GetPosition() const {
  LARGE_INTEGER zero{}, pos;
  if (!SetFilePointerEx(m_hFile, zero, &pos, FILE_CURRENT))
    CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
  return (ULONGLONG)pos.QuadPart;
}

ULONGLONG CFile::GetLength() const {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(m_hFile, &size)) CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
  return (ULONGLONG)size.QuadPart;
}

void CFile::SetLength(ULONGLONG dwNewLen) {
  CFile::Seek((LONGLONG)dwNewLen, begin);
  if (!SetEndOfFile(m_hFile)) CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
}

void CFile::Flush() {
  if (m_hFile == hFileNull) return;
  if (!FlushFileBuffers(m_hFile)) CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
}

void CFile::LockRange(ULONGLONG, ULONGLONG) { AfxThrowNotSupportedException(); }
void CFile::UnlockRange(ULONGLONG, ULONGLONG) { AfxThrowNotSupportedException(); }

CString CFile::GetFileName() const { return m_strFileName.Mid(LastSeparator(m_strFileName) + 1); }

CString CFile::GetFileTitle() const {
  CString name = GetFileName();
  int dot = name.ReverseFind(u'.');
  return dot > 0 ? name.Left(dot) : name;
}

CString CFile::GetFilePath() const { return m_strFileName; }

void CFile::SetFilePath(LPCTSTR lpszNewName) {
  if (!lpszNewName) AfxThrowInvalidArgException();
  m_strFileName = lpszNewName;
}

namespace {

BOOL StatusOf(LPCTSTR path, CFileStatus& st) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!path || !GetFileAttributesExW(path, GetFileExInfoStandard, &data)) return FALSE;
  st.m_size = ((ULONGLONG)data.nFileSizeHigh << 32) | data.nFileSizeLow;
  st.m_attribute = (BYTE)(data.dwFileAttributes & 0xFF);
  st.m_padding = 0;
  st.m_ctime = CTime(data.ftCreationTime);
  st.m_atime = CTime(data.ftLastAccessTime);
  st.m_mtime = CTime(data.ftLastWriteTime);
  CString full = FullPath(path);
  int n = std::min(full.GetLength(), MAX_PATH - 1);
  for (int i = 0; i < n; ++i) st.m_szFullName[i] = full[i];
  st.m_szFullName[n] = 0;
  return TRUE;
}

}  // namespace

BOOL CFile::GetStatus(CFileStatus& rStatus) const {
  if (m_hFile == hFileNull) return FALSE;
  return StatusOf(m_strFileName, rStatus);
}

BOOL CFile::GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus) { return StatusOf(lpszFileName, rStatus); }

void CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName) {
  if (!MoveFileW(lpszOldName, lpszNewName)) CFileException::ThrowOsError((LONG)GetLastError(), lpszOldName);
}

void CFile::Remove(LPCTSTR lpszFileName) {
  if (!DeleteFileW(lpszFileName)) CFileException::ThrowOsError((LONG)GetLastError(), lpszFileName);
}
