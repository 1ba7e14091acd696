// CWinThread: a thread with a message loop (user-interface threads and the
// application's main thread), and AfxBeginThread for workers.
#pragma once

#include "../windows.h"
#include "CCmdTarget.h"

class CWnd;
class CException;

typedef UINT (*AFX_THREADPROC)(LPVOID);

class TAVAPI CWinThread : public CCmdTarget {
  DECLARE_DYNAMIC(CWinThread)
 public:
  CWinThread();
  CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
  ~CWinThread() override;

  CWnd* m_pMainWnd = nullptr;
  CWnd* m_pActiveWnd = nullptr;
  BOOL m_bAutoDelete = TRUE;
  HANDLE m_hThread = nullptr;
  DWORD m_nThreadID = 0;
  MSG m_msgCur{};
  AFX_THREADPROC m_pfnThreadProc = nullptr;
  LPVOID m_pThreadParams = nullptr;

  BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
  operator HANDLE() const { return m_hThread; }
  int GetThreadPriority();
  BOOL SetThreadPriority(int nPriority);
  DWORD SuspendThread();
  DWORD ResumeThread();
  BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);
  virtual CWnd* GetMainWnd();

  virtual BOOL InitInstance();
  virtual int ExitInstance();
  virtual int Run();
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  virtual BOOL PumpMessage();
  virtual BOOL OnIdle(LONG lCount);
  virtual BOOL IsIdleMessage(MSG* pMsg);
  virtual void Delete();
  virtual LRESULT ProcessWndProcException(CException* e, const MSG* pMsg);
  virtual BOOL ProcessMessageFilter(int code, LPMSG lpMsg);

  // Runs the thread's body (InitInstance and Run, or the worker function).
  UINT RunThreadBody();
};

TAVAPI CWinThread* AFXAPI AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam,
                                         int nPriority = 0, UINT nStackSize = 0, DWORD dwCreateFlags = 0,
                                         LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
TAVAPI CWinThread* AFXAPI AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority = 0, UINT nStackSize = 0,
                                         DWORD dwCreateFlags = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
TAVAPI void AFXAPI AfxEndThread(UINT nExitCode, BOOL bDelete = TRUE);
TAVAPI CWinThread* AFXAPI AfxGetThread();
// One message of the calling thread: get, pre-translate, translate, dispatch.
// FALSE on WM_QUIT.
TAVAPI BOOL AFXAPI AfxPumpMessage();
TAVAPI BOOL AFXAPI AfxIsIdleMessage(MSG* pMsg);
