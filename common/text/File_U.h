// CFile_U: a CFile that opens its path exactly as given, without making it a
// full path first.
#pragma once

#include <afx.h>

class AFX_EXT_CLASS CFile_U : public CFile {
 public:
  CFile_U() {}
  ~CFile_U() override {}

  // The open flags become CreateFile's arguments as CFile turns them. On
  // failure pError (when given) gets the system error, its cause and the
  // file name, and 0 is returned; on success the handle is closed when the
  // object is deleted.
  BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
  // Keeps the path as given; a null path throws CInvalidArgException.
  void SetFilePath(LPCTSTR lpszNewName) override;
};
