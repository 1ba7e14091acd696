// CFileCustomDlg: the file dialog with which the phone-book window picks a
// contact's picture before the photo editor opens on it.
#pragma once

#include <afxdlgs.h>

class AFX_EXT_CLASS CFileCustomDlg : public CFileDialog {
  DECLARE_DYNAMIC(CFileCustomDlg)
 public:
  CFileCustomDlg(BOOL bOpen, const WCHAR* pszDefExt, const WCHAR* pszFileName, DWORD dwFlags, const WCHAR* pszFilter,
                 CWnd* pParent);
  ~CFileCustomDlg() override;
};
