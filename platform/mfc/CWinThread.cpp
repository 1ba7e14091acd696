// CWinThread: message loop with idle processing, pre-translation through the
// window tree, and threads started by AfxBeginThread.
#include "afxwin.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

// The framework objects made for handles on the fly (windows, DCs, GDI
// objects) that nobody keeps once the thread is idle.
static void DeleteTemporaryObjects() {
  CWnd::DeleteTempMap();
  CDC::DeleteTempMap();
  CGdiObject::DeleteTempMap();
  CImageList::DeleteTempMap();
}

namespace {
thread_local CWinThread* t_thread = nullptr;

DWORD WINAPI ThreadEntry(LPVOID p) {
  auto* t = static_cast<CWinThread*>(p);
  t_thread = t;
  t->m_nThreadID = GetCurrentThreadId();
  // The thread's queue exists from the start, so messages posted to it are kept.
  MSG m;
  PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);
  UINT code = t->RunThreadBody();
  DeleteTemporaryObjects();
  if (t->m_bAutoDelete) t->Delete();
  t_thread = nullptr;
  return code;
}
}  // namespace

// A thread object made here belongs to the thread it will run (set in
// ThreadEntry); only the application object stands for the thread that made it.
CWinThread::CWinThread() { m_nThreadID = GetCurrentThreadId(); }

CWinThread::CWinThread(AFX_THREADPROC fn, LPVOID param) : m_pfnThreadProc(fn), m_pThreadParams(param) {}

CWinThread::~CWinThread() {
  if (m_hThread) CloseHandle(m_hThread);
  if (t_thread == this) t_thread = nullptr;
}

CWinThread* AfxGetThread() {
  if (t_thread) return t_thread;
  // The application object is the main thread's, and no other thread's.
  CWinApp* app = AfxGetApp();
  return app && app->m_nThreadID == GetCurrentThreadId() ? app : nullptr;
}

BOOL CWinThread::CreateThread(DWORD flags, UINT stack, LPSECURITY_ATTRIBUTES sa) {
  DWORD id = 0;
  m_hThread = ::CreateThread(sa, stack, ThreadEntry, this, flags, &id);
  if (!m_hThread) return FALSE;
  m_nThreadID = id;
  return TRUE;
}

UINT CWinThread::RunThreadBody() {
  if (m_pfnThreadProc) return m_pfnThreadProc(m_pThreadParams);
  if (!InitInstance()) return static_cast<UINT>(ExitInstance());
  return static_cast<UINT>(Run());
}

int CWinThread::GetThreadPriority() { return ::GetThreadPriority(m_hThread); }
BOOL CWinThread::SetThreadPriority(int p) { return ::SetThreadPriority(m_hThread, p); }
DWORD CWinThread::SuspendThread() { return ::SuspendThread(m_hThread); }
DWORD CWinThread::ResumeThread() { return ::ResumeThread(m_hThread); }
BOOL CWinThread::PostThreadMessage(UINT m, WPARAM w, LPARAM l) { return ::PostThreadMessageW(m_nThreadID, m, w, l); }
CWnd* CWinThread::GetMainWnd() { return m_pActiveWnd ? m_pActiveWnd : m_pMainWnd; }

BOOL CWinThread::InitInstance() { return FALSE; }

int CWinThread::ExitInstance() {
  int code = static_cast<int>(m_msgCur.wParam);
  return code;
}

void CWinThread::Delete() {
  if (m_bAutoDelete) delete this;
}

LRESULT CWinThread::ProcessWndProcException(CException*, const MSG*) { return 0; }
BOOL CWinThread::ProcessMessageFilter(int, LPMSG) { return FALSE; }

BOOL CWinThread::IsIdleMessage(MSG* m) { return AfxIsIdleMessage(m); }

BOOL AfxIsIdleMessage(MSG* m) {
  // Mouse moves that do not move, and the timers and paints that keep
  // coming, do not restart idle processing.
  static thread_local POINT last{-1, -1};
  static thread_local UINT lastMsg = 0;
  if (m->message == WM_MOUSEMOVE || m->message == WM_NCMOUSEMOVE) {
    if (m->message == lastMsg && m->pt.x == last.x && m->pt.y == last.y) return FALSE;
    last = m->pt;
    lastMsg = m->message;
    return TRUE;
  }
  return m->message != WM_PAINT && m->message != 0x0118 /* WM_SYSTIMER */;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
  if (!pMsg->hwnd) return FALSE;  // thread messages go to the thread's message map
  CWnd* main = GetMainWnd();
  if (CWnd::WalkPreTranslateTree(main ? tav::HwndOf(main) : nullptr, pMsg)) return TRUE;
  // A modeless dialog owned elsewhere still gets the dialog keys.
  return FALSE;
}

BOOL CWinThread::OnIdle(LONG lCount) {
  if (lCount <= 0) {
    CWnd* main = m_pMainWnd;
    if (main && main->m_hWnd && main->IsWindowVisible()) main->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
  }
  if (lCount >= 1) DeleteTemporaryObjects();
  return lCount < 1;
}

static BOOL PumpOne(CWinThread* t) {
  MSG& m = t->m_msgCur;
  if (!::GetMessageW(&m, nullptr, 0, 0)) return FALSE;
  if (!m.hwnd && t) {
    // Thread messages: the thread object's message map (ON_THREAD_MESSAGE).
    AFX_MSGCALL c{};
    c.message = m.message;
    c.wParam = m.wParam;
    c.lParam = m.lParam;
    if (CCmdTarget::DispatchToMap(t, t->GetMessageMap(), m.message, c)) return TRUE;
  }
  if (!t->PreTranslateMessage(&m)) {
    ::TranslateMessage(&m);
    ::DispatchMessageW(&m);
  }
  return TRUE;
}

BOOL CWinThread::PumpMessage() { return PumpOne(this); }

BOOL AfxPumpMessage() {
  CWinThread* t = AfxGetThread();
  if (t) return t->PumpMessage();
  MSG m;
  if (!::GetMessageW(&m, nullptr, 0, 0)) {
    // Without a thread object the quit is put back here, for the loop outside.
    ::PostQuitMessage(static_cast<int>(m.wParam));
    return FALSE;
  }
  if (!CWnd::WalkPreTranslateTree(nullptr, &m)) {
    ::TranslateMessage(&m);
    ::DispatchMessageW(&m);
  }
  return TRUE;
}

int CWinThread::Run() {
  bool idle = true;
  LONG idleCount = 0;
  for (;;) {
    while (idle && !::PeekMessageW(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!OnIdle(idleCount++)) idle = false;
    }
    do {
      if (!PumpMessage()) return ExitInstance();
      if (IsIdleMessage(&m_msgCur)) {
        idle = true;
        idleCount = 0;
      }
    } while (::PeekMessageW(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
  }
}

CWinThread* AfxBeginThread(AFX_THREADPROC fn, LPVOID param, int priority, UINT stack, DWORD flags,
                           LPSECURITY_ATTRIBUTES sa) {
  auto* t = new CWinThread(fn, param);
  if (!t->CreateThread(flags | CREATE_SUSPENDED, stack, sa)) {
    delete t;
    return nullptr;
  }
  t->SetThreadPriority(priority);
  if (!(flags & CREATE_SUSPENDED)) t->ResumeThread();
  return t;
}

CWinThread* AfxBeginThread(CRuntimeClass* cls, int priority, UINT stack, DWORD flags, LPSECURITY_ATTRIBUTES sa) {
  CObject* o = cls ? cls->CreateObject() : nullptr;
  auto* t = dynamic_cast<CWinThread*>(o);
  if (!t) {
    delete o;
    return nullptr;
  }
  if (!t->CreateThread(flags | CREATE_SUSPENDED, stack, sa)) {
    delete t;
    return nullptr;
  }
  t->SetThreadPriority(priority);
  if (!(flags & CREATE_SUSPENDED)) t->ResumeThread();
  return t;
}

void AfxEndThread(UINT code, BOOL) { ExitThread(code); }
