// CFileDialog over the platform's file dialogs.
#include "afxdlgs.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

CFileDialog::CFileDialog(BOOL open, LPCTSTR defExt, LPCTSTR fileName, DWORD flags, LPCTSTR filter, CWnd* parent,
                         DWORD, BOOL)
    : m_bOpenFileDialog(open) {
  file_.assign(4096, 0);
  title_.assign(260, 0);
  if (fileName) {
    size_t n = std::min<size_t>(std::char_traits<char16_t>::length(fileName), file_.size() - 1);
    std::copy_n(fileName, n, file_.data());
  }
  if (filter) {
    // "A|*.a|B|*.b||" becomes "A\0*.a\0B\0*.b\0\0".
    for (const char16_t* p = filter; *p; ++p) filter_.push_back(*p == u'|' ? u'\0' : *p);
    filter_.push_back(0);
    filter_.push_back(0);
  }
  if (defExt) defExt_ = defExt;
  m_ofn.lStructSize = sizeof m_ofn;
  m_ofn.lpstrFile = file_.data();
  m_ofn.nMaxFile = static_cast<DWORD>(file_.size());
  m_ofn.lpstrFileTitle = title_.data();
  m_ofn.nMaxFileTitle = static_cast<DWORD>(title_.size());
  m_ofn.lpstrFilter = filter_.empty() ? nullptr : filter_.data();
  m_ofn.nFilterIndex = 1;
  m_ofn.lpstrDefExt = defExt ? defExt_.GetString() : nullptr;
  m_ofn.Flags = flags | OFN_EXPLORER | OFN_ENABLESIZING;
  m_pParentWnd = parent;
}

INT_PTR CFileDialog::DoModal() {
  m_ofn.hwndOwner = tav::HwndOf(m_pParentWnd ? m_pParentWnd : AfxGetMainWnd());
  BOOL ok = m_bOpenFileDialog ? GetOpenFileNameW(&m_ofn) : GetSaveFileNameW(&m_ofn);
  return ok ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const { return CString(m_ofn.lpstrFile); }

CString CFileDialog::GetFileName() const {
  CString p = GetPathName();
  return p.Mid(p.ReverseFind(u'\\') + 1);
}

CString CFileDialog::GetFileExt() const {
  CString n = GetFileName();
  int dot = n.ReverseFind(u'.');
  return dot < 0 ? CString() : n.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const {
  CString n = GetFileName();
  int dot = n.ReverseFind(u'.');
  return dot < 0 ? n : n.Left(dot);
}

CString CFileDialog::GetFolderPath() const {
  CString p = GetPathName();
  int slash = p.ReverseFind(u'\\');
  return slash < 0 ? CString() : p.Left(slash);
}
