/*
 * Hands its arguments to the MFC file dialog unchanged; the closing TRUE asks for the Vista-style
 * dialog.
 */
#include "FileCustomDlg.h"

IMPLEMENT_DYNAMIC(CFileCustomDlg, CFileDialog)

CFileCustomDlg::CFileCustomDlg(BOOL bOpen, const WCHAR* pszDefExt, const WCHAR* pszFileName, DWORD dwFlags,
                               const WCHAR* pszFilter, CWnd* pParent)
    : CFileDialog(bOpen, pszDefExt, pszFileName, dwFlags, pszFilter, pParent, 0, TRUE) {}

CFileCustomDlg::~CFileCustomDlg() = default;
