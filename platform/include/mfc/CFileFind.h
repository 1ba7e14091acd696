// CFileFind: walks the files that match a name with wildcards.
//
//   CFileFind finder;
//   BOOL more = finder.FindFile(_T("\\data\\*.xml"));
//   while (more) {
//     more = finder.FindNextFile();   // must come before reading the entry
//     if (finder.IsDots()) continue;
//     ... finder.GetFilePath() ...
//   }
#pragma once

#include "../win/file.h"
#include "CObject.h"
#include "CString.h"
#include "time.h"

class TAVAPI CFileFind : public CObject {
  DECLARE_DYNAMIC(CFileFind)
 public:
  CFileFind();
  ~CFileFind() override;

  // A null name searches "*.*" in the current folder. TRUE when something matched.
  virtual BOOL FindFile(LPCTSTR pstrName = nullptr, DWORD dwUnused = 0);
  // Moves to the next match; FALSE when the entry it moved to is the last one.
  virtual BOOL FindNextFile();
  void Close();

  ULONGLONG GetLength() const;
  virtual CString GetFileName() const;
  virtual CString GetFilePath() const;
  virtual CString GetFileTitle() const;
  virtual CString GetFileURL() const;
  // The folder searched, ending with '\'.
  virtual CString GetRoot() const;

  virtual BOOL GetLastWriteTime(FILETIME* pTimeStamp) const;
  virtual BOOL GetLastAccessTime(FILETIME* pTimeStamp) const;
  virtual BOOL GetCreationTime(FILETIME* pTimeStamp) const;
  virtual BOOL GetLastWriteTime(CTime& refTime) const;
  virtual BOOL GetLastAccessTime(CTime& refTime) const;
  virtual BOOL GetCreationTime(CTime& refTime) const;

  virtual BOOL MatchesMask(DWORD dwMask) const;
  virtual BOOL IsDots() const;
  BOOL IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
  BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
  BOOL IsCompressed() const { return MatchesMask(FILE_ATTRIBUTE_COMPRESSED); }
  BOOL IsSystem() const { return MatchesMask(FILE_ATTRIBUTE_SYSTEM); }
  BOOL IsHidden() const { return MatchesMask(FILE_ATTRIBUTE_HIDDEN); }
  BOOL IsTemporary() const { return MatchesMask(FILE_ATTRIBUTE_TEMPORARY); }
  BOOL IsNormal() const { return MatchesMask(FILE_ATTRIBUTE_NORMAL); }
  BOOL IsArchived() const { return MatchesMask(FILE_ATTRIBUTE_ARCHIVE); }

 private:
  const WIN32_FIND_DATAW* Found() const;

  HANDLE m_hContext;
  bool m_haveFound;
  bool m_haveNext;
  WIN32_FIND_DATAW m_found;
  WIN32_FIND_DATAW m_next;
  CString m_strRoot;
};
