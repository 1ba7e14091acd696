// CWinApp: the application's main thread, wait cursor, message boxes and the
// document template of the main program.
#include "afxwin.h"
#include "mfc/resources.h"
#include "htmlhelp.h"
#include "tav/display.h"

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BOOL CWinApp::InitInstance() { return TRUE; }

// When the loop ends, m_msgCur holds WM_QUIT, whose wParam is the code given to PostQuitMessage.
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
  // A failed start skips the loop but still goes through ExitInstance, as Run does on its own way
  // out.
  if (!InitInstance()) return ExitInstance();
  return Run();
}

// Calls nest: +1, +1, -1, -1 saves the cursor at the first call and restores it at the last. Code
// 0 shows the wait cursor again if a wait is in progress.
void CWinApp::DoWaitCursor(int code) {
  if (code > 0) {
    if (m_nWaitCursorCount++ == 0) m_hcurWaitCursorRestore = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    else ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
  } else if (code < 0) {
    // A surplus -1 is ignored, so the count does not drop below zero.
    if (m_nWaitCursorCount > 0 && --m_nWaitCursorCount == 0)
      ::SetCursor(m_hcurWaitCursorRestore ? m_hcurWaitCursorRestore : ::LoadCursorW(nullptr, IDC_ARROW));
  } else if (m_nWaitCursorCount > 0) {
    ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
  }
}

int CWinApp::DoMessageBox(LPCTSTR prompt, UINT type, UINT) {
  CWnd* main = AfxGetMainWnd();
  HWND owner = main ? tav::HwndOf(main) : nullptr;
  // A main window disabled by a modal dialog cannot serve as owner, so the active window takes its
  // place.
  if (owner && !::IsWindowEnabled(owner)) owner = ::GetActiveWindow();
  // An icon chosen by the caller is kept. Other button sets, such as MB_RETRYCANCEL, stay without
  // one.
  if (!(type & MB_ICONMASK)) {
    UINT t = type & MB_TYPEMASK;
    if (t == MB_OK || t == MB_OKCANCEL) type |= MB_ICONEXCLAMATION;
    else if (t == MB_YESNO || t == MB_YESNOCANCEL) type |= MB_ICONEXCLAMATION;
  }
  return ::MessageBoxW(owner, prompt, m_pszAppName ? m_pszAppName : u"", type);
}

// Does nothing without a help file. Command 1 opens the topic whose context number is data; other
// commands open the file itself and ignore data.
void CWinApp::WinHelp(DWORD_PTR data, UINT cmd) {
  if (!m_pszHelpFilePath || !*m_pszHelpFilePath) return;
  CWnd* main = AfxGetMainWnd();
  ::HtmlHelpW(tav::HwndOf(main), m_pszHelpFilePath, cmd == 0x0001 ? HH_HELP_CONTEXT : HH_DISPLAY_TOPIC,
              cmd == 0x0001 ? data : 0);
}

HCURSOR CWinApp::LoadCursor(LPCTSTR name) const { return ::LoadCursorW(AfxGetResourceHandle(), name); }
HCURSOR CWinApp::LoadCursor(UINT id) const { return ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCE(id)); }
// A null module selects the system's predefined cursors, while LoadCursor above searches the
// program's resources.
HCURSOR CWinApp::LoadStandardCursor(LPCTSTR name) const { return ::LoadCursorW(nullptr, name); }
HICON CWinApp::LoadIcon(LPCTSTR name) const { return ::LoadIconW(AfxGetResourceHandle(), name); }
HICON CWinApp::LoadIcon(UINT id) const { return ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCE(id)); }
HICON CWinApp::LoadStandardIcon(LPCTSTR name) const { return ::LoadIconW(nullptr, name); }

// One template is held at a time; a later call replaces the earlier one.
void CWinApp::AddDocTemplate(CDocTemplate* t) { m_pDocTemplate = t; }

CDocument* CWinApp::OpenDocumentFile(LPCTSTR name) {
  return m_pDocTemplate ? m_pDocTemplate->OpenDocumentFile(name) : nullptr;
}

// Expects flags with their leading "/" or "-" already removed, as ParseCommandLine does.
void CCommandLineInfo::ParseParam(const TCHAR* param, BOOL flag, BOOL) {
  if (flag) {
    CString f(param);
    if (f.CompareNoCase(u"Embedding") == 0 || f.CompareNoCase(u"Automation") == 0) {
      m_bRunEmbedded = f.CompareNoCase(u"Embedding") == 0;
      m_bRunAutomated = !m_bRunEmbedded;
      m_bShowSplash = FALSE;
      m_nShellCommand = FileNothing;
    } else if (f.CompareNoCase(u"Register") == 0 || f.CompareNoCase(u"Regserver") == 0) {
      m_nShellCommand = AppRegister;
    } else if (f.CompareNoCase(u"Unregister") == 0 || f.CompareNoCase(u"Unregserver") == 0) {
      m_nShellCommand = AppUnregister;
    }
    // Other flags (the program's own, such as "--Restart") change nothing here.
    return;
  }
  // Only the first file name counts. It turns FileNew into FileOpen but leaves a command set by a
  // flag, such as AppRegister, in force.
  if (m_strFileName.IsEmpty()) {
    m_strFileName = param;
    if (m_nShellCommand == FileNew) m_nShellCommand = FileOpen;
  }
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
  int n = 0;
  LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &n);
  if (!argv) return;
  for (int i = 1; i < n; ++i) {
    const char16_t* a = argv[i];
    // A lone "-" or "/" has nothing after it and is passed on as a plain parameter.
    bool flag = (a[0] == u'/' || a[0] == u'-') && a[1];
    if (flag) {
      ++a;
      if (*a == u'-') ++a;  // "--name" as well as "-name"
    }
    info.ParseParam(a, flag, i == n - 1);
  }
  ::LocalFree(argv);
}

// FALSE tells the caller to end the program. Opening or creating a document succeeds only if a
// main window exists afterwards.
BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
  switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
      OnFileNew();
      break;
    case CCommandLineInfo::FileOpen:
      if (!OpenDocumentFile(info.m_strFileName.GetString())) return FALSE;
      break;
    case CCommandLineInfo::AppRegister:
    case CCommandLineInfo::AppUnregister:
      return FALSE;  // nothing to register: the program ends
    // FileNothing, set for embedded and automated starts, comes here and needs no main window.
    default:
      return TRUE;
  }
  return m_pMainWnd != nullptr;
}

int AfxWinMain(HINSTANCE inst, HINSTANCE, LPTSTR cmdLine, int cmdShow) {
  CWinApp* app = AfxGetApp();
  // The application object must already exist, since its constructor is what registers it with
  // AfxGetApp.
  if (!app) return -1;
  // Filled in before RunApplication, so that InitInstance can read them.
  app->m_hInstance = inst;
  app->m_lpCmdLine = cmdLine ? cmdLine : ::GetCommandLineW();
  app->m_nCmdShow = cmdShow;
  // Real windows where the program has a desktop, headless otherwise.
  tav::StartDesktopDisplay();
  return app->RunApplication();
}

BOOL AfxOleInit() {
  HRESULT hr = ::OleInitialize(nullptr);
  // S_FALSE means OLE was already initialized on this thread, which counts as success.
  return SUCCEEDED(hr) || hr == S_FALSE;
}

void CWinApp::OnFileNew() {
  // A null name asks the template for a new document instead of a file.
  if (m_pDocTemplate) m_pDocTemplate->OpenDocumentFile(nullptr);
}
