// CFileDialog: the framework's open and save dialogs over GetOpenFileName
// and GetSaveFileName.
#pragma once

#include "../win/commdlg.h"
#include "CDialog.h"

#include <vector>

class TAVAPI CFileDialog : public CDialog {
  DECLARE_DYNAMIC(CFileDialog)
 public:
  // The filter separates its parts with '|' and ends with "||"; both
  // layouts of the dialog (bVistaStyle) are the same dialog here.
  explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                       DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                       CWnd* pParentWnd = nullptr, DWORD dwSize = 0, BOOL bVistaStyle = TRUE);
  INT_PTR DoModal() override;

  CString GetPathName() const;
  CString GetFileName() const;
  CString GetFileExt() const;
  CString GetFileTitle() const;
  CString GetFolderPath() const;
  BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }

  OPENFILENAME m_ofn{};
  BOOL m_bOpenFileDialog;

 private:
  std::vector<WCHAR> file_;
  std::vector<WCHAR> title_;
  std::vector<WCHAR> filter_;
  CString defExt_;
};
