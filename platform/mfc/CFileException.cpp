#include <afx.h>

#include <cerrno>

IMPLEMENT_DYNAMIC(CFileException, CException)

CFileException::CFileException(int cause, LONG lOsError, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName) {}

void CFileException::Clear() {
  m_cause = none;
  m_lOsError = -1;
  m_strFileName.Empty();
}

int CFileException::OsErrorToException(LONG lOsError) {
  switch (lOsError) {
    case NO_ERROR: return none;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_HANDLE:
    case ERROR_NO_MORE_FILES: return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_NOT_SAME_DEVICE:
    case ERROR_BUFFER_OVERFLOW:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY: return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
    case ERROR_BUSY: return accessDenied;
    case ERROR_BAD_FORMAT: return invalidFile;
    case ERROR_CURRENT_DIRECTORY:
    case ERROR_DIR_NOT_EMPTY: return removeCurrentDir;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK: return badSeek;
    case ERROR_NOT_READY:
    case ERROR_GEN_FAILURE:
    case ERROR_OPERATION_ABORTED:
    case ERROR_IO_INCOMPLETE:
    case ERROR_IO_PENDING: return hardIO;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_LOCK_VIOLATION: return lockViolation;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL: return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    default: return genericException;
  }
}

void CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName) {
  throw new CFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

void CFileException::ThrowErrno(int nErrno, LPCTSTR lpszFileName) {
  int cause;
  switch (nErrno) {
    case 0: cause = none; break;
    case ENOENT: cause = fileNotFound; break;
    case ENOTDIR:
    case ENAMETOOLONG: cause = badPath; break;
    case EMFILE:
    case ENFILE: cause = tooManyOpenFiles; break;
    case EACCES:
    case EPERM:
    case EEXIST:
    case EROFS: cause = accessDenied; break;
    case EBADF: cause = invalidFile; break;
    case ENOSPC: cause = diskFull; break;
    case ESPIPE: cause = badSeek; break;
    case EIO: cause = hardIO; break;
    default: cause = genericException; break;
  }
  throw new CFileException(cause, nErrno, lpszFileName);
}

BOOL CFileException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  if (pnHelpContext) *pnHelpContext = 0;
  if (!lpszError || nMaxError == 0) return FALSE;
  static const char16_t* const texts[] = {
      u"No error occurred.",
      u"An unexpected error occurred while accessing %1.",
      u"%1 was not found.",
      u"%1 contains an incorrect path.",
      u"%1 could not be opened because there are too many open files.",
      u"Access to %1 was denied.",
      u"An incorrect file handle was associated with %1.",
      u"%1 could not be removed because it is the current directory.",
      u"%1 could not be created because the directory is full.",
      u"Seek failed on %1.",
      u"A hardware I/O error was reported while accessing %1.",
      u"A sharing violation occurred while accessing %1.",
      u"A locking violation occurred while accessing %1.",
      u"Disk full while accessing %1.",
      u"An attempt was made to access %1 past its end.",
  };
  const char16_t* text = (m_cause >= 0 && m_cause <= endOfFile) ? texts[m_cause] : texts[genericException];
  CString name = m_strFileName.IsEmpty() ? CString(u"an unnamed file") : m_strFileName;
  CString out(text);
  out.Replace(u"%1", name.GetString());
  UINT i = 0;
  for (; i < (UINT)out.GetLength() && i + 1 < nMaxError; ++i) lpszError[i] = out[(int)i];
  lpszError[i] = 0;
  return TRUE;
}

void AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName) {
  throw new CFileException(cause, lOsError, lpszFileName);
}
