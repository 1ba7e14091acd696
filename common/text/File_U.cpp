#include "text/File_U.h"

BOOL CFile_U::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  if (pError) pError->Clear();
  m_bCloseOnDelete = FALSE;
  m_hFile = hFileNull;
  m_strFileName.Empty();
  if (!lpszFileName) {
    if (pError) {
      pError->m_cause = CFileException::badPath;
      pError->m_lOsError = ERROR_INVALID_PARAMETER;
    }
    return FALSE;
  }
  SetFilePath(lpszFileName);

  DWORD access = 0, share = 0, creation = 0, flags = 0;
  BOOL inherit = FALSE;
  TranslateOpenFlags(nOpenFlags, access, share, creation, flags, inherit);
  SECURITY_ATTRIBUTES sa;
  sa.nLength = sizeof(sa);
  sa.lpSecurityDescriptor = nullptr;
  sa.bInheritHandle = inherit;
  HANDLE h = CreateFileW(lpszFileName, access, share, &sa, creation, flags, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    if (pError) {
      LONG error = (LONG)GetLastError();
      pError->m_lOsError = error;
      pError->m_cause = CFileException::OsErrorToException(error);
      pError->m_strFileName = lpszFileName;
    }
    return FALSE;
  }
  m_hFile = h;
  m_bCloseOnDelete = TRUE;
  return TRUE;
}

void CFile_U::SetFilePath(LPCTSTR lpszNewName) {
  if (!lpszNewName) AfxThrowInvalidArgException();
  m_strFileName = lpszNewName;
}
