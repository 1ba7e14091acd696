// CDashpointApp: the program's application object. Start-up with the
// single-instance rule and the restart handshake, the resource and language
// libraries, the document, frame and view, and the program-wide message box.
#pragma once

#include <afxwin.h>
#include <mfc/CWinAppEx.h>

#include "LanguageID.h"

class CQVStatusLog;

// Literal names of the named objects.
#define DASHPOINT_INSTANCE_MUTEX _T("Global\\{AF2A8C20-0EE4-4e0a-B6EF-C034B7C66DA2}")
#define DASHPOINT_RESTART_MUTEX _T("YOUR_RESTART-MUTEX_NAME")
#define DASHPOINT_WINDOW_CLASS _T("Tavrino Connection Manager")
#define DASHPOINT_VERSION _T("v4.0.0.0126")

class CDashpointApp : public CWinAppEx {
 public:
  CDashpointApp();
  ~CDashpointApp() override;

  BOOL InitInstance() override;
  int ExitInstance() override;
  int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt) override;

  // Step 9 of the start-up: Resource.dll as the resource handle, then the
  // language library of Language\LanguageID.
  void LoadResourceLibraries();
  // The language id as stored, mapped to one this program has a library for.
  static int MapLanguageID(int nStored);
  // The library file of a language id; null when its texts come from Resource.dll.
  static LPCTSTR LanguageLibraryName(int nID);

  ULONG_PTR m_gdiplusToken = 0;
  int m_nLanguageID = LANGUAGE_ID_ENGLISH;
  HMODULE m_hResourceDll = nullptr;
};

// The program's log, opened by the main frame.
extern CQVStatusLog g_StatusLog;

// The restart handshake. Restart start: owns the restart mutex and starts the
// program again with "--Restart"; 1 started, 0 when another restart is under
// way (nothing started), -1 when the new process could not be started (the
// mutex is given back).
int StartRestartProcess();
// The same with the process start given (tests): launch gets the command
// line and returns whether the process started.
int StartRestartProcessWith(BOOL (*launch)(CString& commandLine));
// The new process's wait for the old one: returns once the restart mutex is
// free (at once when nobody holds it).
void WaitForRestartMutex();
// Gives the restart mutex back when this process holds it.
void ReleaseRestartMutex();
BOOL HoldsRestartMutex();
