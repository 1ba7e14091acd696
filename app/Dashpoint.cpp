/*
 * Starts and ends the program and hands over from an old process to a new one at a restart.
 * InitInstance first settles whether this process may run, then prepares the window class, OLE,
 * GDI+ and the resource libraries, and only then lets the document template create document, frame
 * and view, which need those resources. A restart works through a named mutex: the old process
 * creates it owned, launches the new one and gives it back at the end of ExitInstance, which ends
 * the wait in the new process. The handle kept in this namespace tells whether this process is the
 * one holding it.
 */
#include "Dashpoint.h"

#include <afxole.h>
#include <commctrl.h>
#include <gdiplus.h>
#include <toolkit/SkinManager.h>

#include <tav/user.h>

#include <clocale>

#include "DashpointDoc.h"
#include "DashpointView.h"
#include "GlobalFunction.h"
#include "MainFrm.h"
#include "MessageBoxDialog.h"
#include "QVStatusLog.h"
#include "Resource.h"
#include "RoutelayAdapter.h"

namespace {

// The restart mutex while this process holds it.
HANDLE g_hRestartMutex = nullptr;

// The index is the language id, so the order must not change: id 1 is German, id 20 Russian. Entry
// 0 is null because its texts come from Resource.dll. A new entry also needs the limit of 20
// raised in MapLanguageID and LanguageLibraryName.
const LPCTSTR kLanguageLibraries[] = {
    nullptr,
    _T("LexipackGerman.dll"),
    _T("LexipackFrench.dll"),
    _T("LexipackSpanish.dll"),
    _T("LexipackItalian.dll"),
    _T("LexipackDutch.dll"),
    _T("LexipackSwedish.dll"),
    _T("LexipackDanish.dll"),
    _T("LexipackPortuguese.dll"),
    _T("LexipackFinnish.dll"),
    _T("LexipackNorwegian.dll"),
    _T("LexipackTurkish.dll"),
    _T("LexipackGreek.dll"),
    _T("LexipackCzech.dll"),
    _T("LexipackHungarian.dll"),
    _T("LexipackPolish.dll"),
    _T("LexipackSlobak.dll"),
    _T("LexipackCroatian.dll"),
    _T("LexipackLatinSpanish.dll"),
    _T("LexipackLatinPortuguese.dll"),
    _T("LexipackRussian.dll"),
};

}  // namespace

// CreateMutexW opens the mutex when it exists and creates it otherwise. In the second case nobody
// is restarting, and the new, unowned mutex is closed again at once.
void WaitForRestartMutex() {
  HANDLE h = CreateMutexW(nullptr, FALSE, DASHPOINT_RESTART_MUTEX);
  // Read directly after the call, before another API call can replace the value.
  DWORD err = GetLastError();
  if (!h) return;
  if (err == ERROR_ALREADY_EXISTS || err == ERROR_ACCESS_DENIED) {
    // The old process holds it until its user-interface thread ends.
    WaitForSingleObject(h, INFINITE);
    // The successful wait made this thread the owner, so it gives the mutex back before closing
    // the handle. The wait also ends when the old process dies without releasing.
    ReleaseMutex(h);
  }
  CloseHandle(h);
}

namespace {

// CreateProcessW may write into the command line, so it gets the string's own writable buffer;
// ReleaseBuffer then makes the CString valid again.
BOOL LaunchProcess(CString& cmd) {
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  BOOL started = CreateProcessW(nullptr, cmd.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
  cmd.ReleaseBuffer();
  if (!started) return FALSE;
  // Closing these handles does not end the new process; it only drops this side's references.
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return TRUE;
}

}  // namespace

int StartRestartProcess() { return StartRestartProcessWith(LaunchProcess); }

int StartRestartProcessWith(BOOL (*launch)(CString& commandLine)) {
  // TRUE asks for ownership, but Windows grants it only when the mutex is new. For an existing one
  // the error code leads to the wait below.
  HANDLE h = CreateMutexW(nullptr, TRUE, DASHPOINT_RESTART_MUTEX);
  DWORD err = GetLastError();
  if (!h) return -1;
  if (err == ERROR_ALREADY_EXISTS || err == ERROR_ACCESS_DENIED) {
    // Another restart is under way: start nothing.
    WaitForSingleObject(h, INFINITE);
    ReleaseMutex(h);
    CloseHandle(h);
    return 0;
  }
  // Kept before the launch: the new process must find the mutex already owned, and the failure
  // path needs the handle to give it back.
  g_hRestartMutex = h;
  WCHAR path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  CString cmd = path;
  // A path with a blank has to be quoted to stay one argument: C:\My App\a.exe becomes "C:\My
  // App\a.exe" --Restart.
  if (cmd.Find(_T(' ')) >= 0) cmd = _T("\"") + cmd + _T("\"");
  cmd += _T(" --Restart");
  if (!launch(cmd)) {
    // Nobody waits for it: give it back so a later restart can run.
    ReleaseRestartMutex();
    return -1;
  }
  return 1;
}

BOOL HoldsRestartMutex() { return g_hRestartMutex != nullptr; }

// A mutex can be released only by the thread that owns it, so this must run on the thread that
// started the restart. The cleared handle makes a second call do nothing.
void ReleaseRestartMutex() {
  if (!g_hRestartMutex) return;
  // This thread owns the mutex (created owned): a zero wait only counts one
  // more ownership, so both are given back.
  if (WaitForSingleObject(g_hRestartMutex, 0) == WAIT_OBJECT_0) ReleaseMutex(g_hRestartMutex);
  ReleaseMutex(g_hRestartMutex);
  CloseHandle(g_hRestartMutex);
  g_hRestartMutex = nullptr;
}

CDashpointApp::CDashpointApp() : CWinAppEx(FALSE) {}

CDashpointApp::~CDashpointApp() = default;

// Ids 0 to 20 have a place in the library table and pass unchanged. Korean is accepted as a case
// of its own; others, such as -1, become English.
int CDashpointApp::MapLanguageID(int nStored) {
  if (nStored >= 0 && nStored <= 20) return nStored;
  if (nStored == LANGUAGE_ID_KOREAN) return nStored;
  return LANGUAGE_ID_ENGLISH;
}

LPCTSTR CDashpointApp::LanguageLibraryName(int nID) {
  if (nID < 0 || nID > 20) return nullptr;
  return kLanguageLibraries[nID];
}

void CDashpointApp::LoadResourceLibraries() {
  m_hResourceDll = LoadLibraryW(_T("Resource.dll"));
  if (!m_hResourceDll) {
    AfxMessageBox(_T("Load Failed ResourceFile"));
    // The language id keeps its default and no language path is set on this way out.
    return;
  }
  // From here on MFC looks for resources in this library, so it must happen before windows and
  // menus are created.
  AfxSetResourceHandle(m_hResourceDll);
  int stored = (int)CGlobalFunction::MyGetProfileInt(_T("Language"), _T("LanguageID"),
                                                     CGlobalFunction::DetectUILanguage());
  m_nLanguageID = MapLanguageID(stored);
  // Written back so that a detected language or a corrected id is what the next start reads.
  CGlobalFunction::MyWriteProfileInt(_T("Language"), _T("LanguageID"), m_nLanguageID);
  CString path;
  if (LPCTSTR file = LanguageLibraryName(m_nLanguageID)) {
    WCHAR module[MAX_PATH] = {};
    GetModuleFileNameW(m_hResourceDll, module, MAX_PATH);
    CString folder = module;
    int slash = folder.ReverseFind(_T('\\'));
    // Example for id 1: C:\App\Resource.dll gives the folder C:\App and the path
    // C:\App\language\LexipackGerman.dll.
    folder = slash >= 0 ? folder.Left(slash) : CString();
    path.Format(_T("%s\\language\\%s"), (LPCTSTR)folder, file);
    // Loaded only to find out whether it can be; the path is handed on below even after a failure.
    HMODULE language = LoadLibraryW(path);
    if (!language) {
      CString text;
      text.Format(_T("Load Failed Language Resource File : %s"), (LPCTSTR)path);
      AfxMessageBox(text);
    } else {
      FreeLibrary(language);  // the text lookup loads it by its path
    }
  }
  // The path is still empty here when the language has no library of its own.
  CGlobalFunction::SetLanguageResourceModuleFullPathAndID(path, static_cast<_LANGUAGE_ID_FOR_RESOURCE>(m_nLanguageID));
}

BOOL CDashpointApp::InitInstance() {
  CString cmdLine = GetCommandLineW();
  // A restarted process skips the single-instance test, because the old one may still have its
  // mutex and window and would make it quit.
  if (cmdLine.Find(_T("--Restart")) >= 0) {
    // Started by a restart: the old process still has its window; wait for it.
    WaitForRestartMutex();
  } else {
    // Kept open until the process ends.
    CreateMutexW(nullptr, FALSE, DASHPOINT_INSTANCE_MUTEX);
    BOOL existed = GetLastError() == ERROR_ALREADY_EXISTS;
    // Either sign is enough: the mutex shows a first instance that has no window yet, the window
    // one that can be brought forward.
    if (existed || FindWindowW(DASHPOINT_WINDOW_CLASS, nullptr)) {
      if (HWND first = FindWindowW(DASHPOINT_WINDOW_CLASS, nullptr))
        ::SendMessageW(first, WM_MAINFRAME_ACTIVATE_INSTANCE, 0, 0);
      // FALSE makes MFC end the program without entering the message loop.
      return FALSE;
    }
  }
  setlocale(LC_ALL, "");

  WNDCLASSW wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = DASHPOINT_WINDOW_CLASS;
  // The single-instance test above searches for a window of this class name.
  if (!AfxRegisterClass(&wc)) return FALSE;

  INITCOMMONCONTROLSEX icc{};
  icc.dwSize = sizeof icc;
  icc.dwICC = ICC_WIN95_CLASSES;
  InitCommonControlsEx(&icc);
  CWinAppEx::InitInstance();

  if (!AfxOleInit()) {
    AfxMessageBox(IDS_OLE_INIT_FAILED);
    return FALSE;
  }
  AfxEnableControlContainer();
  SetRegistryKey(DASHPOINT_WINDOW_CLASS);

  Gdiplus::GdiplusStartupInput gdiplusInput;
  Gdiplus::GdiplusStartup(&m_gdiplusToken, &gdiplusInput, nullptr);

  LoadResourceLibraries();
  // The class icon comes from the resource chain, now that it is loaded.
  if (HICON icon = ::LoadIconW(AfxFindResourceHandle(MAKEINTRESOURCE(IDR_MAINFRAME), RT_GROUP_ICON),
                               MAKEINTRESOURCE(IDR_MAINFRAME)))
    wc.hIcon = icon;

  InitContextMenuManager();
  InitKeyboardManager();
  InitTooltipManager();
  CMFCToolTipInfo tips;
  tips.m_bVislManagerTheme = TRUE;
  GetTooltipManager()->SetTooltipParams(AFX_TOOLTIP_TYPE_ALL, nullptr, &tips);

  auto* docTemplate = new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CDashpointDoc), RUNTIME_CLASS(CMainFrame),
                                             RUNTIME_CLASS(CDashpointView));
  AddDocTemplate(docTemplate);
  CCommandLineInfo cmdInfo;
  ParseCommandLine(cmdInfo);
  // FileNew makes ProcessShellCommand create the document, frame and view, and with them runs the
  // document's OnNewDocument.
  cmdInfo.m_nShellCommand = CCommandLineInfo::FileNew;  // "--Restart" is no file to open
  if (!ProcessShellCommand(cmdInfo)) return FALSE;
  if (!m_pMainWnd) return FALSE;
  // The class was registered before the icon could be loaded, so the finished window gets it by
  // message.
  if (wc.hIcon) {
    m_pMainWnd->SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(wc.hIcon));
    m_pMainWnd->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(wc.hIcon));
  }

  m_pMainWnd->ModifyStyle(0, WS_CLIPCHILDREN);
  m_pMainWnd->ShowWindow(SW_SHOW);
  m_pMainWnd->UpdateWindow();
  // From now on a second start of the program finds this window and asks
  // it to come forward.
  tav::ShareWindow(m_pMainWnd->GetSafeHwnd());
  CGlobalFunction::DebugAndLogPrint(_T("[CM][STATE] Main window shown."));

  if (RoutelayAdapter* modem = RoutelaySingleTone<RoutelayAdapter>::GetSingleTone())
    modem->SetTargetWnd(m_pMainWnd);
  return TRUE;
}

int CDashpointApp::ExitInstance() {
  CoUninitialize();
  CGlobalFunction::DebugAndLogPrint(_T("[CM][STATE] CM application ExitInstance."));
  if (m_gdiplusToken) Gdiplus::GdiplusShutdown(m_gdiplusToken);
  m_gdiplusToken = 0;
  int result = CWinAppEx::ExitInstance();
  // Comes last, so a waiting new process goes on only after the clean-up above.
  ReleaseRestartMutex();
  return result;
}

int CDashpointApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT) {
  CWnd* parent = ::GetActiveWindow() ? CWnd::FromHandle(::GetActiveWindow()) : nullptr;
  if (!parent) parent = AfxGetMainWnd();
  // 0xF0 covers the icon bits. A box without an icon gets the exclamation mark: MB_YESNO, 4,
  // becomes 0x34.
  if ((nType & 0xF0) == 0) nType |= MB_ICONEXCLAMATION;
  CMessageBoxDialog box(parent, CString(lpszPrompt), CGlobalFunction::GetStringFromResource(IDS_NOTIFICATION_CAPTION),
                        nType, 0);
  return static_cast<int>(box.DoModal());
}
