// CFile (a file handle with the framework's open flags and exceptions),
// CStdioFile (lines of text) and CFileException.
#pragma once

#include "../win/file.h"
#include "CObject.h"
#include "CString.h"
#include "time.h"

#include <string>

// ---- CFileException ----

class TAVAPI CFileException : public CException {
  DECLARE_DYNAMIC(CFileException)
 public:
  enum {
    none,
    genericException,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile
  };

  explicit CFileException(int cause = none, LONG lOsError = -1, LPCTSTR lpszArchiveName = nullptr);
  void Clear();

  // "<file> was not found." and the like; the file shows as "an unnamed
  // file" when there is none.
  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;

  // The cause that a system error code stands for.
  static int OsErrorToException(LONG lOsError);
  [[noreturn]] static void ThrowOsError(LONG lOsError, LPCTSTR lpszFileName = nullptr);
  [[noreturn]] static void ThrowErrno(int nErrno, LPCTSTR lpszFileName = nullptr);

  int m_cause;
  LONG m_lOsError;
  CString m_strFileName;
};

[[noreturn]] TAVAPI void AfxThrowFileException(int cause, LONG lOsError = -1, LPCTSTR lpszFileName = nullptr);

// ---- CFile ----

struct CFileStatus {
  CTime m_ctime;
  CTime m_mtime;
  CTime m_atime;
  ULONGLONG m_size;
  BYTE m_attribute;
  BYTE m_padding;
  TCHAR m_szFullName[MAX_PATH];
};

class TAVAPI CFile : public CObject {
  DECLARE_DYNAMIC(CFile)
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
    osNoBuffer = 0x10000,
    osWriteThrough = 0x20000,
    osRandomAccess = 0x40000,
    osSequentialScan = 0x80000,
  };
  enum Attribute { normal = 0x00, readOnly = 0x01, hidden = 0x02, system = 0x04, volume = 0x08, directory = 0x10,
                   archive = 0x20 };
  enum SeekPosition { begin = 0x0, current = 0x1, end = 0x2 };

  static const HANDLE hFileNull;

  CFile();
  explicit CFile(HANDLE hFile);
  // Opens the file or throws the CFileException that Open would have filled.
  CFile(LPCTSTR lpszFileName, UINT nOpenFlags);
  ~CFile() override;

  operator HANDLE() const { return m_hFile; }

  // The flags become CreateFile's access, share mode (exclusive unless a
  // shareDeny* flag says otherwise), creation (modeCreate: CREATE_ALWAYS, or
  // OPEN_ALWAYS with modeNoTruncate; else OPEN_EXISTING) and hints. The path
  // kept is the full path. On failure pError (when given) gets the system
  // error, its cause and the file name, and FALSE is returned.
  virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
  virtual void Close();
  // Closes without throwing.
  virtual void Abort();
  virtual CFile* Duplicate() const;

  // All of these throw CFileException on failure.
  virtual UINT Read(void* lpBuf, UINT nCount);
  virtual void Write(const void* lpBuf, UINT nCount);
  virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
  void SeekToBegin() { Seek(0, begin); }
  ULONGLONG SeekToEnd() { return Seek(0, end); }
  virtual ULONGLONG GetPosition() const;
  virtual ULONGLONG GetLength() const;
  virtual void SetLength(ULONGLONG dwNewLen);
  virtual void Flush();
  virtual void LockRange(ULONGLONG dwPos, ULONGLONG dwCount);
  virtual void UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount);

  virtual CString GetFileName() const;
  virtual CString GetFileTitle() const;
  virtual CString GetFilePath() const;
  // A null path throws CInvalidArgException.
  virtual void SetFilePath(LPCTSTR lpszNewName);

  virtual BOOL GetStatus(CFileStatus& rStatus) const;
  static BOOL GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus);
  static void Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName);
  static void Remove(LPCTSTR lpszFileName);

  HANDLE m_hFile;
  BOOL m_bCloseOnDelete;
  CString m_strFileName;

 protected:
  // CreateFile's arguments for the framework's open flags.
  static void TranslateOpenFlags(UINT nOpenFlags, DWORD& access, DWORD& share, DWORD& creation, DWORD& flags,
                                 BOOL& inherit);
};

// ---- CStdioFile ----

// Lines of text over a file. typeText (the default): bytes in the ANSI code
// page (UTF-8), CR LF read as LF and LF written as CR LF. typeBinary: UTF-16
// units as stored, no line-end translation. As in the framework, opening for
// writing without modeCreate, or with modeCreate | modeNoTruncate, appends
// every write at the end.
class TAVAPI CStdioFile : public CFile {
  DECLARE_DYNAMIC(CStdioFile)
 public:
  CStdioFile();
  CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags);
  ~CStdioFile() override;

  BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;

  // The next line without its LF (in binary mode a CR before it stays); FALSE
  // at the end of the file when nothing was read.
  virtual BOOL ReadString(CString& rString);
  // Up to nMax - 1 characters of the line, with its LF when it fits; null at
  // the end of the file.
  virtual LPTSTR ReadString(LPTSTR lpsz, UINT nMax);
  // A null text throws CInvalidArgException.
  virtual void WriteString(LPCTSTR lpsz);

  UINT Read(void* lpBuf, UINT nCount) override;
  void Write(const void* lpBuf, UINT nCount) override;
  ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
  ULONGLONG GetPosition() const override;
  ULONGLONG GetLength() const override;
  void SetLength(ULONGLONG dwNewLen) override;
  void Flush() override;
  void Close() override;
  void Abort() override;

  bool IsText() const { return m_bText; }

 private:
  bool FillBuffer();
  bool ReadLine(std::u16string& line);
  void DropReadBuffer();
  void WriteRaw(const void* data, size_t size);

  bool m_bText = true;
  bool m_bAppend = false;
  std::string m_buf;  // bytes read ahead from the file
  size_t m_bufPos = 0;
  std::u16string m_pending;  // the rest of a line that ReadString(LPTSTR, UINT) cut
};
