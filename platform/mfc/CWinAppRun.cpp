// CWinApp: the application's main thread, wait cursor, message boxes and the
// document template of the main program.
#include "afxwin.h"
#include "mfc/resources.h"

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

int CWinApp::Run() {
  if (!m_pMainWnd) {
    // No main window: nothing would end the loop.
    return ExitInstance();
  }
  return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG lCount) { return CWinThread::OnIdle(lCount); }

int CWinApp::RunApplication() {
  if (!InitInstance()) return ExitInstance();
  return Run();
}

void CWinApp::DoWaitCursor(int code) {
  if (code > 0) {
    if (m_nWaitCursorCount++ == 0) m_hcurWaitCursorRestore = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    else ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
  } else if (code < 0) {
    if (m_nWaitCursorCount > 0 && --m_nWaitCursorCount == 0)
      ::SetCursor(m_hcurWaitCursorRestore ? m_hcurWaitCursorRestore : ::LoadCursorW(nullptr, IDC_ARROW));
  } else if (m_nWaitCursorCount > 0) {
    ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
  }
}

int CWinApp::DoMessageBox(LPCTSTR prompt, UINT type, UINT) {
  CWnd* main = AfxGetMainWnd();
  HWND owner = main ? tav::HwndOf(main) : nullptr;
  if (owner && !::IsWindowEnabled(owner)) owner = ::GetActiveWindow();
  if (!(type & MB_ICONMASK)) {
    UINT t = type & MB_TYPEMASK;
    if (t == MB_OK || t == MB_OKCANCEL) type |= MB_ICONEXCLAMATION;
    else if (t == MB_YESNO || t == MB_YESNOCANCEL) type |= MB_ICONEXCLAMATION;
  }
  return ::MessageBoxW(owner, prompt, m_pszAppName ? m_pszAppName : u"", type);
}

HCURSOR CWinApp::LoadCursor(LPCTSTR name) const { return ::LoadCursorW(AfxGetResourceHandle(), name); }
HCURSOR CWinApp::LoadCursor(UINT id) const { return ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCE(id)); }
HCURSOR CWinApp::LoadStandardCursor(LPCTSTR name) const { return ::LoadCursorW(nullptr, name); }
HICON CWinApp::LoadIcon(LPCTSTR name) const { return ::LoadIconW(AfxGetResourceHandle(), name); }
HICON CWinApp::LoadIcon(UINT id) const { return ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCE(id)); }
HICON CWinApp::LoadStandardIcon(LPCTSTR name) const { return ::LoadIconW(nullptr, name); }

void CWinApp::AddDocTemplate(CDocTemplate* t) { m_pDocTemplate = t; }

void CWinApp::OnFileNew() {
  if (m_pDocTemplate) m_pDocTemplate->OpenDocumentFile(nullptr);
}
