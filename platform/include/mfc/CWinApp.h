// CWinApp: for now only the application's name and its settings in the
// registry (HKEY_CURRENT_USER\Software\<registry key>\<profile name>\<section>).
//
// Layout, for whoever adds the thread and message-loop side: the settings part
// is the block of members below marked "settings", implemented in
// platform/mfc/CWinApp.cpp; AfxGetApp() returns the object the constructor
// registered. Making CWinApp derive from CWinThread and adding InitInstance,
// Run, ExitInstance and the window members means adding the base and new
// members here and in a file of your own; the settings block needs nothing
// from them. The three name members are heap copies (malloc), as in MFC, so a
// program may free and replace them.
#pragma once

#include "../windows.h"
#include "CString.h"
#include "CWinThread.h"

class CDocument;

// String ids of the application's title and of the status bar's idle message.
#define AFX_IDS_APP_TITLE 0xE000
#define AFX_IDS_IDLEMESSAGE 0xE001

// What the command line asks of the application (ParseCommandLine fills it).
class TAVAPI CCommandLineInfo {
 public:
  enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, FileNothing = -1 };
  CCommandLineInfo() = default;
  virtual ~CCommandLineInfo() = default;
  // One argument: a flag ("/x" or "-x", without its sign) or a parameter.
  virtual void ParseParam(const TCHAR* pszParam, BOOL bFlag, BOOL bLast);
  BOOL m_bShowSplash = TRUE;
  BOOL m_bRunEmbedded = FALSE;
  BOOL m_bRunAutomated = FALSE;
  int m_nShellCommand = FileNew;
  CString m_strFileName;
};

class TAVAPI CWinApp : public CWinThread {
  DECLARE_DYNAMIC(CWinApp)
 public:
  explicit CWinApp(LPCTSTR appName = nullptr);
  ~CWinApp() override;
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // ---- settings ------------------------------------------------------------
  // The application's name: the constructor's argument, else the title string
  // (AFX_IDS_APP_TITLE) of the resources, else the program's file name.
  LPCTSTR m_pszAppName = nullptr;
  // Null until SetRegistryKey; while null the profile functions below return
  // their defaults and write nothing (there is no INI-file fallback).
  LPCTSTR m_pszRegistryKey = nullptr;
  LPCTSTR m_pszProfileName = nullptr;

  // HKCU\Software\<registry key>\<profile name>, created when missing; null
  // without a registry key. The caller closes it.
  HKEY GetAppRegistryKey();
  // The section's key below it, created when missing.
  HKEY GetSectionKey(LPCTSTR section);

  UINT GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue);
  BOOL WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value);
  CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue = nullptr);
  // A null value deletes the entry; a null entry deletes the whole section.
  BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value);

 protected:
  // Settings go to the registry under key; the profile name becomes the
  // application's name.
  void SetRegistryKey(LPCTSTR key);
  void SetRegistryKey(UINT keyStringId);
  // (end of settings)

 public:
  // ---- application and message loop (platform/mfc/CWinAppRun.cpp) ----
  HINSTANCE m_hInstance = nullptr;
  LPTSTR m_lpCmdLine = nullptr;
  int m_nCmdShow = SW_SHOWNORMAL;
  LPCTSTR m_pszHelpFilePath = nullptr;
  LPCTSTR m_pszExeName = nullptr;
  int m_nWaitCursorCount = 0;
  HCURSOR m_hcurWaitCursorRestore = nullptr;

  BOOL InitInstance() override;
  int ExitInstance() override;
  int Run() override;
  BOOL OnIdle(LONG lCount) override;
  virtual void DoWaitCursor(int nCode);  // 1 begin, -1 end, 0 restore
  virtual int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt);
  // Help for a context id (CWnd::OnHelp comes here): the HTML help file
  // m_pszHelpFilePath at that context; nothing without a help file.
  virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = 0x0001 /* HELP_CONTEXT */);
  HCURSOR LoadCursor(LPCTSTR lpszResourceName) const;
  HCURSOR LoadCursor(UINT nIDResource) const;
  HCURSOR LoadStandardCursor(LPCTSTR lpszCursorName) const;
  HICON LoadIcon(LPCTSTR lpszResourceName) const;
  HICON LoadIcon(UINT nIDResource) const;
  HICON LoadStandardIcon(LPCTSTR lpszIconName) const;
  void AddDocTemplate(class CDocTemplate* pTemplate);
  virtual void OnFileNew();
  virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
  // The arguments of the program's command line, one by one.
  void ParseCommandLine(CCommandLineInfo& rCmdInfo);
  // Carries out a parsed command: a new document (FileNew) or the named file
  // (FileOpen). FALSE when that made no main window.
  BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
  class CDocTemplate* m_pDocTemplate = nullptr;
  // Runs the application as a program's main would: InitInstance, then Run
  // when it succeeded, else ExitInstance. Returns the exit code.
  int RunApplication();
};

TAVAPI CWinApp* AfxGetApp();
// The program's entry into the framework: the application object's
// InitInstance, then its message loop (Run), else ExitInstance. The command
// line is the process's (GetCommandLine). Returns the exit code.
TAVAPI int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
// OLE for the calling thread; TRUE on success.
TAVAPI BOOL AFXAPI AfxOleInit();
// Controls hosted as COM objects: nothing to do here.
inline void AfxEnableControlContainer() {}
TAVAPI LPCTSTR AfxGetAppName();
