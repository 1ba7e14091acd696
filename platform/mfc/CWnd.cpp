// CWnd: handle map, creation hook, message dispatch, routing, reflection,
// modal loop, data exchange and the thin wrappers of the window calls.
#include "afxwin.h"
#include "tav/user.h"

#include <mutex>
#include <unordered_map>

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

#define WF_CONTINUEMODAL 0x0080
#define WF_TEMPORARY 0x8000

namespace {

std::mutex g_mapMutex;
std::unordered_map<HWND, CWnd*>& Permanent() {
  static auto* m = new std::unordered_map<HWND, CWnd*>;
  return *m;
}

struct ThreadState {
  std::unordered_map<HWND, CWnd*> temps;
  CWnd* creating = nullptr;
  MSG current{};
};
thread_local ThreadState t_state;

void AddPermanent(HWND h, CWnd* w) {
  std::lock_guard<std::mutex> l(g_mapMutex);
  Permanent()[h] = w;
}

void RemovePermanent(HWND h) {
  std::lock_guard<std::mutex> l(g_mapMutex);
  Permanent().erase(h);
}

void OnWindowFreed(HWND h) {
  // A temporary object of a window that went is of no use any more.
  auto& temps = t_state.temps;
  auto it = temps.find(h);
  if (it != temps.end()) {
    it->second->m_hWnd = nullptr;
    delete it->second;
    temps.erase(it);
  }
}

void CreationHook(HWND hwnd, const CREATESTRUCTW*) {
  CWnd* w = t_state.creating;
  if (!w) return;
  t_state.creating = nullptr;
  w->Attach(hwnd);
  // Subclass: every message, WM_NCCREATE included, reaches the object.
  WNDPROC old = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
  if (old != AfxWndProc) {
    w->m_pfnSuper = old;
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
  }
}

void InstallHooks() {
  static bool once = [] {
    tav::SetWindowFreedHook(OnWindowFreed);
    return true;
  }();
  (void)once;
  tav::SetWindowCreationHook(CreationHook);
}

}  // namespace

void AfxHookWindowCreate(CWnd* pWnd) {
  InstallHooks();
  t_state.creating = pWnd;
}

BOOL AfxUnhookWindowCreate() {
  bool pending = t_state.creating != nullptr;
  t_state.creating = nullptr;
  return !pending;
}

extern "C" LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* w = CWnd::FromHandlePermanent(hwnd);
  if (!w) return DefWindowProcW(hwnd, message, wParam, lParam);
  MSG saved = t_state.current;
  t_state.current = MSG{hwnd, message, wParam, lParam, 0, {}};
  LRESULT r = w->WindowProc(message, wParam, lParam);
  t_state.current = saved;
  if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(hwnd) == w) {
    // The handler did not run CWnd::OnNcDestroy: detach here.
    WNDPROC super = w->m_pfnSuper;
    w->Detach();
    if (super) SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(super));
    CWinThread* t = AfxGetThread();
    if (t && t->m_pMainWnd == w) {
      ::PostQuitMessage(0);
      t->m_pMainWnd = nullptr;
    }
    w->PostNcDestroy();
  }
  return r;
}

LPCTSTR AfxRegisterWndClass(UINT style, HCURSOR cursor, HBRUSH background, HICON icon) {
  static std::mutex m;
  static std::unordered_map<std::u16string, bool>* names = new std::unordered_map<std::u16string, bool>;
  char buf[96];
  snprintf(buf, sizeof buf, "Afx:%x:%lx:%lx:%lx", style, (unsigned long)(uintptr_t)cursor,
           (unsigned long)(uintptr_t)background, (unsigned long)(uintptr_t)icon);
  std::u16string name(buf, buf + strlen(buf));
  std::lock_guard<std::mutex> l(m);
  auto it = names->find(name);
  if (it == names->end()) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = style;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = name.c_str();
    RegisterClassExW(&wc);
    it = names->emplace(name, true).first;
  }
  return it->first.c_str();
}

BOOL AfxRegisterClass(WNDCLASS* wc) {
  if (!wc) return FALSE;
  WNDCLASSW existing{};
  if (::GetClassInfoW(wc->hInstance, wc->lpszClassName, &existing)) return TRUE;
  return ::RegisterClassW(wc) != 0;
}

HINSTANCE AfxGetInstanceHandle() {
  CWinApp* app = AfxGetApp();
  if (app && app->m_hInstance) return app->m_hInstance;
  return ::GetModuleHandleW(nullptr);
}

static LPCTSTR DefaultWndClass() { return AfxRegisterWndClass(CS_DBLCLKS, LoadCursorW(nullptr, IDC_ARROW)); }

CWnd* AfxGetMainWnd() {
  // A thread without a main window of its own (a worker) sees the application's.
  CWinThread* t = AfxGetThread();
  if (CWnd* w = t ? t->GetMainWnd() : nullptr) return w;
  CWinApp* app = AfxGetApp();
  return app ? app->m_pMainWnd : nullptr;
}

// ---- CWnd ----

CWnd::CWnd() = default;
CWnd::CWnd(HWND hwnd) { m_hWnd = hwnd; }

// A marker object standing for a special window handle; never in the maps.
CWnd::CWnd(MarkerTag, HWND special) {
  m_hWnd = special;
  m_nFlags |= WF_TEMPORARY;
}
const CWnd CWnd::wndTop(MarkerTag{}, HWND_TOP);
const CWnd CWnd::wndBottom(MarkerTag{}, HWND_BOTTOM);
const CWnd CWnd::wndTopMost(MarkerTag{}, HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(MarkerTag{}, HWND_NOTOPMOST);

CWnd::~CWnd() {
  if (m_hWnd && !(m_nFlags & WF_TEMPORARY) && FromHandlePermanent(m_hWnd) == this) {
    // A live window loses its object: destroy it (as the framework does).
    HWND h = m_hWnd;
    if (!(m_nFlags & WF_TEMPORARY)) {
      ::DestroyWindow(h);
      if (m_hWnd) Detach();
    }
  }
}

const AFX_MSGMAP* CWnd::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, 0, nullptr, nullptr}};
  static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, entries};
  return &map;
}
const AFX_MSGMAP* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  if (!hwnd) return nullptr;
  std::lock_guard<std::mutex> l(g_mapMutex);
  auto it = Permanent().find(hwnd);
  return it == Permanent().end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  if (CWnd* w = FromHandlePermanent(hwnd)) return w;
  if (!::IsWindow(hwnd)) return nullptr;
  InstallHooks();
  auto& temps = t_state.temps;
  auto it = temps.find(hwnd);
  if (it != temps.end()) return it->second;
  CWnd* w = new CWnd;
  w->m_hWnd = hwnd;
  w->m_nFlags |= WF_TEMPORARY;
  temps[hwnd] = w;
  return w;
}

void CWnd::DeleteTempMap() {
  auto& temps = t_state.temps;
  for (auto& [h, w] : temps) {
    w->m_hWnd = nullptr;
    delete w;
  }
  temps.clear();
}

BOOL CWnd::Attach(HWND hwnd) {
  if (!hwnd || m_hWnd) return FALSE;
  InstallHooks();
  m_hWnd = hwnd;
  AddPermanent(hwnd, this);
  // A temporary object of the same window gives way.
  auto it = t_state.temps.find(hwnd);
  if (it != t_state.temps.end()) {
    it->second->m_hWnd = nullptr;
    delete it->second;
    t_state.temps.erase(it);
  }
  return TRUE;
}

HWND CWnd::Detach() {
  HWND h = m_hWnd;
  if (h && FromHandlePermanent(h) == this) RemovePermanent(h);
  m_hWnd = nullptr;
  return h;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
  if (!Attach(hwnd)) return FALSE;
  PreSubclassWindow();
  WNDPROC old = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  if (old != AfxWndProc) m_pfnSuper = old;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  HWND h = ::GetDlgItem(tav::HwndOf(pParent), static_cast<int>(nID));
  return h ? SubclassWindow(h) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  if (m_pfnSuper) SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  m_pfnSuper = nullptr;
  return Detach();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) cs.lpszClass = DefaultWndClass();
  return TRUE;
}

void CWnd::PreSubclassWindow() {}
void CWnd::PostNcDestroy() {}

void CWnd::CalcWindowRect(LPRECT r, UINT) {
  ::AdjustWindowRectEx(r, GetStyle(), FALSE, GetExStyle() & ~WS_EX_CLIENTEDGE);
  if (GetExStyle() & WS_EX_CLIENTEDGE) InflateRect(r, GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYEDGE));
}

BOOL CWnd::CreateEx(DWORD ex, LPCTSTR cls, LPCTSTR name, DWORD style, int x, int y, int cx, int cy, HWND parent,
                    HMENU menu, LPVOID param) {
  CREATESTRUCT cs{};
  cs.dwExStyle = ex;
  cs.lpszClass = cls;
  cs.lpszName = name;
  cs.style = static_cast<LONG>(style);
  cs.x = x;
  cs.y = y;
  cs.cx = cx;
  cs.cy = cy;
  cs.hwndParent = parent;
  cs.hMenu = menu;
  cs.lpCreateParams = param;
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  AfxHookWindowCreate(this);
  HWND h = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                             cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  AfxUnhookWindowCreate();
  if (!h) {
    // Creation failed after the window existed: the object was detached by WM_NCDESTROY.
    return FALSE;
  }
  return TRUE;
}

BOOL CWnd::CreateEx(DWORD ex, LPCTSTR cls, LPCTSTR name, DWORD style, const RECT& r, CWnd* parent, UINT nID,
                    LPVOID param) {
  return CreateEx(ex, cls, name, style, r.left, r.top, r.right - r.left, r.bottom - r.top, tav::HwndOf(parent),
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), param);
}

BOOL CWnd::Create(LPCTSTR cls, LPCTSTR name, DWORD style, const RECT& r, CWnd* parent, UINT nID, void* ctx) {
  return CreateEx(0, cls, name, style | WS_CHILD, r, parent, nID, ctx);
}

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  return ::DestroyWindow(m_hWnd);
}

const MSG* CWnd::GetCurrentMessage() { return &t_state.current; }

LRESULT CWnd::Default() {
  const MSG& m = t_state.current;
  return DefWindowProc(m.message, m.wParam, m.lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper) return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT r = 0;
  if (!OnWndMsg(message, wParam, lParam, &r)) r = DefWindowProc(message, wParam, lParam);
  return r;
}

static bool IsReflectable(UINT m) {
  switch (m) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case 0x0039:  // WM_COMPAREITEM
    case WM_HSCROLL:
    case WM_VSCROLL:
      return true;
  }
  return false;
}

// The control a reflectable message comes from.
static HWND ReflectSource(UINT m, WPARAM w, LPARAM l, HWND self) {
  switch (m) {
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case 0x0039: return ::GetDlgItem(self, static_cast<int>(w));
  }
  return reinterpret_cast<HWND>(l);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT dummy = 0;
  if (!pResult) pResult = &dummy;
  if (message == WM_COMMAND) {
    if (OnCommand(wParam, lParam)) {
      *pResult = 1;
      return TRUE;
    }
    return FALSE;
  }
  if (message == WM_NOTIFY) {
    LRESULT r = 0;
    if (OnNotify(wParam, lParam, &r)) {
      *pResult = r;
      return TRUE;
    }
    return FALSE;
  }
  AFX_MSGCALL c{};
  c.message = message;
  c.wParam = wParam;
  c.lParam = lParam;
  if (CCmdTarget::DispatchToMap(this, GetMessageMap(), message, c)) {
    *pResult = c.result;
    return TRUE;
  }
  // Messages from controls go back to the control first.
  if (IsReflectable(message) && message < WM_REFLECT_BASE) {
    HWND src = ReflectSource(message, wParam, lParam, m_hWnd);
    if (src && src != m_hWnd && ReflectLastMsg(src, pResult)) return TRUE;
  }
  return FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT nID = LOWORD(wParam);
  HWND ctl = reinterpret_cast<HWND>(lParam);
  int nCode = HIWORD(wParam);
  if (ctl) {
    if (ctl != m_hWnd && ReflectLastMsg(ctl)) return TRUE;
  } else if (nCode == 1) {
    nCode = CN_COMMAND;  // accelerators
  }
  return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (!hdr) return FALSE;
  if (hdr->hwndFrom && hdr->hwndFrom != m_hWnd && ReflectLastMsg(hdr->hwndFrom, pResult)) return TRUE;
  AFX_NOTIFY n{pResult, hdr};
  return OnCmdMsg(static_cast<UINT>(hdr->idFrom), static_cast<int>(MAKELONG(hdr->code, WM_NOTIFY)), &n, nullptr);
}

BOOL CWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CWnd::ReflectLastMsg(HWND child, LRESULT* pResult) {
  CWnd* w = FromHandlePermanent(child);
  if (!w) return FALSE;
  const MSG& m = t_state.current;
  return w->OnChildNotify(m.message, m.wParam, m.lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  AFX_MSGCALL c{};
  c.wParam = wParam;
  c.lParam = lParam;
  switch (message) {
    case WM_COMMAND: {
      c.nCode = HIWORD(wParam);
      c.nID = LOWORD(wParam);
      bool ex = true;
      bool found = CCmdTarget::DispatchToMap(this, GetMessageMap(), WM_REFLECT_BASE + WM_COMMAND, c, &ex);
      if (found && pResult) *pResult = 1;
      return found;
    }
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<NMHDR*>(lParam);
      LRESULT r = 0;
      c.nCode = hdr ? hdr->code : 0;
      c.pExtra = hdr;
      c.pNotifyResult = pResult ? pResult : &r;
      return CCmdTarget::DispatchToMap(this, GetMessageMap(), WM_REFLECT_BASE + WM_NOTIFY, c);
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
      c.lParam = static_cast<LPARAM>(message - WM_CTLCOLORMSGBOX);
      LRESULT r = 0;
      if (!OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLORSTATIC, wParam, c.lParam, &r) || !r) return FALSE;
      if (pResult) *pResult = r;
      return TRUE;
    }
  }
  if (IsReflectable(message)) return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
  return FALSE;
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* pMsg) {
  for (HWND h = pMsg->hwnd; h; h = ::GetParent(h)) {
    CWnd* w = FromHandlePermanent(h);
    if (w && w->PreTranslateMessage(pMsg)) return TRUE;
    if (h == stop) break;
    if (!(::GetWindowLongW(h, GWL_STYLE) & WS_CHILD)) break;
  }
  return FALSE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessageW(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessageW(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::SendNotifyMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendNotifyMessageW(m_hWnd, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) {
  for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    if (!bOnlyPerm || FromHandlePermanent(c)) ::SendMessageW(c, message, wParam, lParam);
    if (bDeep && ::GetWindow(c, GW_CHILD)) {
      CWnd tmp(c);
      tmp.SendMessageToDescendants(message, wParam, lParam, bDeep, bOnlyPerm);
      tmp.m_hWnd = nullptr;
    }
  }
}

// ---- modal loop ----

BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) != 0; }

void CWnd::EndModalLoop(int nResult) {
  m_nModalResult = nResult;
  if (m_nFlags & WF_CONTINUEMODAL) {
    m_nFlags &= ~WF_CONTINUEMODAL;
    PostMessage(WM_NULL);
  }
}

int CWnd::RunModalLoop(DWORD dwFlags) {
  bool idle = true;
  LONG idleCount = 0;
  bool showIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
  bool announced = false;
  HWND parent = ::GetParent(m_hWnd);
  HWND self = m_hWnd;
  m_nFlags |= WF_CONTINUEMODAL;
  auto announce = [&] {
    if (announced) return;
    announced = true;
    tav::NotifyModalDialogShown(self);
  };
  if (!showIdle) announce();
  MSG msg;
  for (;;) {
    while (idle && !::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (showIdle) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
        showIdle = false;
        announce();
      }
      if (!(dwFlags & MLF_NOIDLEMSG) && parent && idleCount == 0)
        ::SendMessageW(parent, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(self));
      if ((dwFlags & MLF_NOKICKIDLE) || !::SendMessageW(self, WM_KICKIDLE, MSGF_DIALOGBOX, idleCount++)) idle = false;
      if (!::IsWindow(self) || !ContinueModal()) goto done;
    }
    do {
      if (!::IsWindow(self) || !ContinueModal()) goto done;
      if (!AfxPumpMessage()) {
        // WM_QUIT ends the modal loop and goes on to the loops outside it, code and all.
        if (CWinThread* t = AfxGetThread()) ::PostQuitMessage(static_cast<int>(t->m_msgCur.wParam));
        m_nFlags &= ~WF_CONTINUEMODAL;
        return -1;
      }
      if (showIdle && AfxGetThread() && (AfxGetThread()->m_msgCur.message == 0x0118 /* WM_SYSTIMER */ ||
                                         AfxGetThread()->m_msgCur.message == WM_SYSKEYDOWN)) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
        showIdle = false;
        announce();
      }
      if (!::IsWindow(self) || !ContinueModal()) goto done;
      if (AfxIsIdleMessage(&msg)) {
        idle = true;
        idleCount = 0;
      }
    } while (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
  }
done:
  m_nFlags &= ~WF_CONTINUEMODAL;
  return m_nModalResult;
}

// ---- data exchange ----

void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (CUserException&) {
    return FALSE;
  }
  return TRUE;
}

CDataExchange::CDataExchange(CWnd* dlg, BOOL save) : m_bSaveAndValidate(save), m_pDlgWnd(dlg) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
  HWND h = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
  m_hWndLastControl = h;
  m_bEditLastControl = FALSE;
  return h;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
  HWND h = PrepareCtrl(nIDC);
  m_bEditLastControl = TRUE;
  return h;
}

void CDataExchange::Fail() {
  m_bFailed = TRUE;
  if (m_bSaveAndValidate && m_hWndLastControl) {
    ::SetFocus(m_hWndLastControl);
    if (m_bEditLastControl) ::SendMessageW(m_hWndLastControl, EM_SETSEL, 0, -1);
  }
  throw CUserException();
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  HWND h = pDX->PrepareEditCtrl(nIDC);
  if (!h) return;
  if (pDX->m_bSaveAndValidate) {
    int n = ::GetWindowTextLengthW(h);
    std::u16string buf(static_cast<size_t>(n) + 1, u'\0');
    ::GetWindowTextW(h, buf.data(), n + 1);
    value = buf.c_str();
  } else {
    ::SetWindowTextW(h, value.GetString());
  }
}

template <class T>
static void DdxNumber(CDataExchange* pDX, int nIDC, T& value, bool isSigned) {
  HWND h = pDX->PrepareEditCtrl(nIDC);
  if (!h) return;
  if (pDX->m_bSaveAndValidate) {
    BOOL ok = FALSE;
    UINT v = ::GetDlgItemInt(pDX->m_pDlgWnd->m_hWnd, nIDC, &ok, isSigned);
    if (!ok) {
      AfxMessageBox(u"Please enter an integer.", MB_ICONEXCLAMATION);
      pDX->Fail();
    }
    value = static_cast<T>(isSigned ? static_cast<T>(static_cast<int>(v)) : static_cast<T>(v));
  } else {
    ::SetDlgItemInt(pDX->m_pDlgWnd->m_hWnd, nIDC, static_cast<UINT>(value), isSigned);
  }
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) { DdxNumber(pDX, nIDC, value, true); }
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { DdxNumber(pDX, nIDC, value, false); }
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) { DdxNumber(pDX, nIDC, value, true); }

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (!h) return;
  if (pDX->m_bSaveAndValidate) value = static_cast<int>(::SendMessageW(h, BM_GETCHECK, 0, 0));
  else ::SendMessageW(h, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  HWND first = pDX->PrepareCtrl(nIDC);
  if (!first) return;
  if (pDX->m_bSaveAndValidate) value = -1;
  int i = 0;
  HWND dlg = pDX->m_pDlgWnd->m_hWnd;
  HWND h = first;
  do {
    if (::SendMessageW(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
      if (pDX->m_bSaveAndValidate) {
        if (::SendMessageW(h, BM_GETCHECK, 0, 0)) value = i;
      } else {
        ::SendMessageW(h, BM_SETCHECK, i == value, 0);
      }
      ++i;
    }
    h = ::GetWindow(h, GW_HWNDNEXT);
  } while (h && !(::GetWindowLongW(h, GWL_STYLE) & WS_GROUP));
  (void)dlg;
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& control) {
  if (control.m_hWnd) return;
  HWND h = pDX->PrepareCtrl(nIDC);
  if (h) control.SubclassWindow(h);
}

void DDV_MaxChars(CDataExchange* pDX, CString const& value, int nChars) {
  if (pDX->m_bSaveAndValidate && value.GetLength() > nChars) {
    AfxMessageBox(u"Too many characters.", MB_ICONEXCLAMATION);
    pDX->Fail();
  } else if (!pDX->m_bSaveAndValidate && pDX->m_hWndLastControl && pDX->m_bEditLastControl) {
    ::SendMessageW(pDX->m_hWndLastControl, 0x00C5 /* EM_LIMITTEXT */, static_cast<WPARAM>(nChars), 0);
  }
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
  if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal)) {
    AfxMessageBox(u"Please enter a number in the allowed range.", MB_ICONEXCLAMATION);
    pDX->Fail();
  }
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
  if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal)) {
    AfxMessageBox(u"Please enter a number in the allowed range.", MB_ICONEXCLAMATION);
    pDX->Fail();
  }
}

// ---- message boxes ----

int AfxMessageBox(LPCTSTR text, UINT type, UINT help) {
  if (CWinApp* app = AfxGetApp()) return app->DoMessageBox(text, type, help);
  return ::MessageBoxW(nullptr, text, u"", type);
}

int AfxMessageBox(UINT id, UINT type, UINT help) {
  CString s;
  s.LoadString(id);
  return AfxMessageBox(s.GetString(), type, help == static_cast<UINT>(-1) ? id : help);
}

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type) {
  if (!caption) caption = AfxGetApp() && AfxGetApp()->m_pszAppName ? AfxGetApp()->m_pszAppName : u"";
  return ::MessageBoxW(m_hWnd, text, caption, type);
}

// ---- wrappers ----

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_EXSTYLE)); }

BOOL CWnd::ModifyStyle(HWND h, DWORD remove, DWORD add, UINT flags) {
  DWORD st = static_cast<DWORD>(::GetWindowLongW(h, GWL_STYLE));
  DWORD ns = (st & ~remove) | add;
  if (st == ns) return FALSE;
  ::SetWindowLongW(h, GWL_STYLE, static_cast<LONG>(ns));
  if (flags) ::SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
  return TRUE;
}

BOOL CWnd::ModifyStyleEx(HWND h, DWORD remove, DWORD add, UINT flags) {
  DWORD st = static_cast<DWORD>(::GetWindowLongW(h, GWL_EXSTYLE));
  DWORD ns = (st & ~remove) | add;
  if (st == ns) return FALSE;
  ::SetWindowLongW(h, GWL_EXSTYLE, static_cast<LONG>(ns));
  if (flags) ::SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
  return TRUE;
}

BOOL CWnd::ModifyStyle(DWORD r, DWORD a, UINT f) { return ModifyStyle(m_hWnd, r, a, f); }
BOOL CWnd::ModifyStyleEx(DWORD r, DWORD a, UINT f) { return ModifyStyleEx(m_hWnd, r, a, f); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
int CWnd::SetDlgCtrlID(int id) { return ::SetDlgCtrlID(m_hWnd, id); }
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::SetParent(CWnd* p) { return FromHandle(::SetParent(m_hWnd, tav::HwndOf(p))); }
CWnd* CWnd::GetOwner() const { return m_hWndOwner ? FromHandle(m_hWndOwner) : GetParent(); }
void CWnd::SetOwner(CWnd* p) { m_hWndOwner = tav::HwndOf(p); }
CWnd* CWnd::GetTopLevelParent() const { return FromHandle(::GetAncestor(m_hWnd, GA_ROOT)); }
CWnd* CWnd::GetParentOwner() const {
  HWND h = m_hWnd;
  while (h && (::GetWindowLongW(h, GWL_STYLE) & WS_CHILD)) h = ::GetParent(h);
  return FromHandle(h);
}
CFrameWnd* CWnd::GetParentFrame() const {
  for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h)) {
    CWnd* w = FromHandlePermanent(h);
    if (w && w->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return static_cast<CFrameWnd*>(w);
  }
  return nullptr;
}
CFrameWnd* CWnd::GetTopLevelFrame() const {
  CFrameWnd* f = (IsKindOf(RUNTIME_CLASS(CFrameWnd))) ? (CFrameWnd*)this : GetParentFrame();
  while (f && f->GetParentFrame()) f = f->GetParentFrame();
  return f;
}
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
void CWnd::GetDlgItem(int id, HWND* ph) const { *ph = ::GetDlgItem(m_hWnd, id); }
namespace {
HWND DescendantWithId(HWND parent, int id) {
  for (HWND c = ::GetWindow(parent, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
    if (::GetDlgCtrlID(c) == id) return c;
  for (HWND c = ::GetWindow(parent, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
    if (HWND found = DescendantWithId(c, id)) return found;
  return nullptr;
}
}  // namespace
CWnd* CWnd::GetDescendantWindow(int id, BOOL onlyPerm) const {
  HWND h = m_hWnd ? DescendantWithId(m_hWnd, id) : nullptr;
  if (!h) return nullptr;
  return onlyPerm ? FromHandlePermanent(h) : FromHandle(h);
}
CWnd* CWnd::GetWindow(UINT cmd) const { return FromHandle(::GetWindow(m_hWnd, cmd)); }
CWnd* CWnd::GetTopWindow() const { return FromHandle(::GetTopWindow(m_hWnd)); }
CWnd* CWnd::GetNextWindow(UINT f) const { return FromHandle(::GetWindow(m_hWnd, f)); }
CWnd* CWnd::GetNextDlgTabItem(CWnd* c, BOOL prev) const {
  return FromHandle(::GetNextDlgTabItem(m_hWnd, tav::HwndOf(c), prev));
}
CWnd* CWnd::GetNextDlgGroupItem(CWnd* c, BOOL prev) const {
  return FromHandle(::GetNextDlgGroupItem(m_hWnd, tav::HwndOf(c), prev));
}
BOOL CWnd::IsChild(const CWnd* w) const { return ::IsChild(m_hWnd, tav::HwndOf(w)); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL b) { return ::EnableWindow(m_hWnd, b); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }
BOOL CWnd::ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
BOOL CWnd::SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT f) {
  HWND a = after == (const CWnd*)HWND_TOPMOST || after == (const CWnd*)HWND_NOTOPMOST ||
                   after == (const CWnd*)HWND_BOTTOM
               ? (HWND)after
               : tav::HwndOf(after);
  return ::SetWindowPos(m_hWnd, a, x, y, cx, cy, f);
}
void CWnd::MoveWindow(int x, int y, int w, int h, BOOL r) { ::MoveWindow(m_hWnd, x, y, w, h, r); }
void CWnd::MoveWindow(LPCRECT p, BOOL r) { ::MoveWindow(m_hWnd, p->left, p->top, p->right - p->left, p->bottom - p->top, r); }
void CWnd::BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
void CWnd::CenterWindow(CWnd* alt) {
  RECT me, area;
  ::GetWindowRect(m_hWnd, &me);
  HWND center = alt ? alt->m_hWnd : ((GetStyle() & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER));
  if (GetStyle() & WS_CHILD) {
    ::GetClientRect(::GetParent(m_hWnd), &area);
    ::MapWindowPoints(::GetParent(m_hWnd), nullptr, reinterpret_cast<POINT*>(&area), 2);
  } else if (center && ::IsWindowVisible(center) && !::IsIconic(center)) {
    ::GetWindowRect(center, &area);
  } else {
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  }
  int w = me.right - me.left, h = me.bottom - me.top;
  int x = area.left + (area.right - area.left - w) / 2, y = area.top + (area.bottom - area.top - h) / 2;
  RECT work;
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  if (!(GetStyle() & WS_CHILD)) {
    if (x + w > work.right) x = work.right - w;
    if (x < work.left) x = work.left;
    if (y + h > work.bottom) y = work.bottom - h;
    if (y < work.top) y = work.top;
  }
  POINT p{x, y};
  if (GetStyle() & WS_CHILD) ::ScreenToClient(::GetParent(m_hWnd), &p);
  ::SetWindowPos(m_hWnd, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
void CWnd::GetWindowRect(LPRECT r) const { ::GetWindowRect(m_hWnd, r); }
void CWnd::GetClientRect(LPRECT r) const { ::GetClientRect(m_hWnd, r); }
void CWnd::ClientToScreen(LPPOINT p) const { ::ClientToScreen(m_hWnd, p); }
void CWnd::ClientToScreen(LPRECT r) const { ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(r), 2); }
void CWnd::ScreenToClient(LPPOINT p) const { ::ScreenToClient(m_hWnd, p); }
void CWnd::ScreenToClient(LPRECT r) const { ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(r), 2); }
void CWnd::MapWindowPoints(CWnd* to, LPRECT r) const {
  ::MapWindowPoints(m_hWnd, tav::HwndOf(to), reinterpret_cast<POINT*>(r), 2);
}
void CWnd::MapWindowPoints(CWnd* to, LPPOINT p, UINT n) const { ::MapWindowPoints(m_hWnd, tav::HwndOf(to), p, n); }
BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* p) const { return ::GetWindowPlacement(m_hWnd, p); }
BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* p) { return ::SetWindowPlacement(m_hWnd, p); }
void CWnd::MapDialogRect(LPRECT r) const { ::MapDialogRect(m_hWnd, r); }
CWnd* CWnd::WindowFromPoint(POINT p) { return FromHandle(::WindowFromPoint(p)); }
CWnd* CWnd::ChildWindowFromPoint(POINT p) const { return FromHandle(::ChildWindowFromPoint(m_hWnd, p)); }
int CWnd::SetWindowRgn(HRGN r, BOOL redraw) { return ::SetWindowRgn(m_hWnd, r, redraw); }
int CWnd::GetWindowRgn(HRGN r) const { return ::GetWindowRgn(m_hWnd, r); }
BOOL CWnd::SetLayeredWindowAttributes(COLORREF k, BYTE a, DWORD f) { return ::SetLayeredWindowAttributes(m_hWnd, k, a, f); }

void CWnd::SetWindowText(LPCTSTR s) { ::SetWindowTextW(m_hWnd, s); }
int CWnd::GetWindowText(LPTSTR buf, int n) const { return ::GetWindowTextW(m_hWnd, buf, n); }
void CWnd::GetWindowText(CString& s) const {
  int n = ::GetWindowTextLengthW(m_hWnd);
  std::u16string buf(static_cast<size_t>(n) + 1, u'\0');
  ::GetWindowTextW(m_hWnd, buf.data(), n + 1);
  s = buf.c_str();
}
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }
void CWnd::SetDlgItemText(int id, LPCTSTR s) { ::SetDlgItemTextW(m_hWnd, id, s); }
int CWnd::GetDlgItemText(int id, LPTSTR buf, int n) const { return static_cast<int>(::GetDlgItemTextW(m_hWnd, id, buf, n)); }
int CWnd::GetDlgItemText(int id, CString& s) const {
  HWND h = ::GetDlgItem(m_hWnd, id);
  s.Empty();
  if (!h) return 0;
  CWnd tmp(h);
  tmp.GetWindowText(s);
  tmp.m_hWnd = nullptr;
  return s.GetLength();
}
void CWnd::SetDlgItemInt(int id, UINT v, BOOL s) { ::SetDlgItemInt(m_hWnd, id, v, s); }
UINT CWnd::GetDlgItemInt(int id, BOOL* t, BOOL s) const { return ::GetDlgItemInt(m_hWnd, id, t, s); }
void CWnd::CheckDlgButton(int id, UINT c) { ::CheckDlgButton(m_hWnd, id, c); }
UINT CWnd::IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
void CWnd::CheckRadioButton(int a, int b, int c) { ::CheckRadioButton(m_hWnd, a, b, c); }
LRESULT CWnd::SendDlgItemMessage(int id, UINT m, WPARAM w, LPARAM l) const { return ::SendDlgItemMessageW(m_hWnd, id, m, w, l); }
HICON CWnd::SetIcon(HICON h, BOOL big) { return reinterpret_cast<HICON>(SendMessage(WM_SETICON, big, reinterpret_cast<LPARAM>(h))); }
HICON CWnd::GetIcon(BOOL big) const { return reinterpret_cast<HICON>(SendMessage(WM_GETICON, big, 0)); }
void CWnd::DrawMenuBar() { ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE); }

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
CWnd* CWnd::GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, void(CALLBACK* fn)(HWND, UINT, UINT_PTR, DWORD)) {
  return ::SetTimer(m_hWnd, id, elapse, fn);
}
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
BOOL CWnd::FlashWindow(BOOL b) { return ::FlashWindow(m_hWnd, b); }
void CWnd::NextDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
void CWnd::PrevDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
void CWnd::GotoDlgCtrl(CWnd* c) { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(tav::HwndOf(c)), 1); }

void CWnd::Invalidate(BOOL e) { ::InvalidateRect(m_hWnd, nullptr, e); }
void CWnd::InvalidateRect(LPCRECT r, BOOL e) { ::InvalidateRect(m_hWnd, r, e); }
void CWnd::ValidateRect(LPCRECT r) { ::ValidateRect(m_hWnd, r); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
BOOL CWnd::GetUpdateRect(LPRECT r, BOOL e) { return ::GetUpdateRect(m_hWnd, r, e); }
void CWnd::SetRedraw(BOOL b) { SendMessage(WM_SETREDRAW, b, 0); }
BOOL CWnd::LockWindowUpdate() { return ::LockWindowUpdate(m_hWnd); }
void CWnd::UnlockWindowUpdate() { ::LockWindowUpdate(nullptr); }
void CWnd::ScrollWindow(int x, int y, LPCRECT r, LPCRECT c) { ::ScrollWindow(m_hWnd, x, y, r, c); }
void CWnd::OnHelp() {
  // The help context of the nearest dialog or frame with a help id, from this
  // window outwards (parents, then the owner).
  UINT id = 0;
  for (HWND h = m_hWnd; h && !id; h = ::GetParent(h)) {
    CWnd* w = FromHandlePermanent(h);
    if (auto* d = dynamic_cast<CDialog*>(w)) id = d->m_nIDHelp;
    else if (auto* f = dynamic_cast<CFrameWnd*>(w)) id = f->m_nIDHelp;
  }
  if (CWinApp* app = AfxGetApp()) app->WinHelp(id ? 0x20000 /* HID_BASE_RESOURCE */ + id : 0, id ? 0x0001 : 0x0003);
}

// ---- default handlers ----
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() {
  HWND h = m_hWnd;
  WNDPROC super = m_pfnSuper;
  Default();
  // The object leaves the window; PostNcDestroy may delete it.
  if (FromHandlePermanent(h) == this) {
    Detach();
    if (super) SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(super));
    CWinThread* t = AfxGetThread();
    if (t && t->m_pMainWnd == this) {
      // The main window's end is the thread's end.
      ::PostQuitMessage(0);
      t->m_pMainWnd = nullptr;
    }
    PostNcDestroy();
  }
}
void CWnd::OnClose() { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnNcPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT) {
  LRESULT r = 0;
  if (pWnd && pWnd->m_hWnd != m_hWnd && ReflectLastMsg(pWnd->m_hWnd, &r) && r) return reinterpret_cast<HBRUSH>(r);
  return reinterpret_cast<HBRUSH>(Default());
}
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
LRESULT CWnd::OnNcHitTest(POINT) { return Default(); }
void CWnd::OnNcLButtonDown(UINT, POINT) { Default(); }
void CWnd::OnNcLButtonUp(UINT, POINT) { Default(); }
void CWnd::OnNcLButtonDblClk(UINT, POINT) { Default(); }
void CWnd::OnNcRButtonDown(UINT, POINT) { Default(); }
void CWnd::OnNcMouseMove(UINT, POINT) { Default(); }
void CWnd::OnNcMouseLeave() { Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return static_cast<BOOL>(Default()); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnLButtonDown(UINT, POINT) { Default(); }
void CWnd::OnLButtonUp(UINT, POINT) { Default(); }
void CWnd::OnLButtonDblClk(UINT, POINT) { Default(); }
void CWnd::OnRButtonDown(UINT, POINT) { Default(); }
void CWnd::OnRButtonUp(UINT, POINT) { Default(); }
void CWnd::OnRButtonDblClk(UINT, POINT) { Default(); }
void CWnd::OnMButtonDown(UINT, POINT) { Default(); }
void CWnd::OnMButtonUp(UINT, POINT) { Default(); }
void CWnd::OnMouseMove(UINT, POINT) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, POINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnMouseHover(UINT, POINT) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnContextMenu(CWnd*, POINT) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar* sb) {
  if (sb && ReflectLastMsg(reinterpret_cast<CWnd*>(sb)->m_hWnd)) return;
  Default();
}
void CWnd::OnVScroll(UINT, UINT, CScrollBar* sb) {
  if (sb && ReflectLastMsg(reinterpret_cast<CWnd*>(sb)->m_hWnd)) return;
  Default();
}
void CWnd::OnDrawItem(int id, LPDRAWITEMSTRUCT) {
  if (HWND c = ::GetDlgItem(m_hWnd, id))
    if (ReflectLastMsg(c)) return;
  Default();
}
void CWnd::OnMeasureItem(int id, LPMEASUREITEMSTRUCT) {
  if (HWND c = ::GetDlgItem(m_hWnd, id))
    if (ReflectLastMsg(c)) return;
  Default();
}
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
void CWnd::OnEnable(BOOL) { Default(); }
BOOL CWnd::OnDeviceChange(UINT, DWORD_PTR) { return static_cast<BOOL>(Default()); }
UINT CWnd::OnPowerBroadcast(UINT, LPARAM) { return static_cast<UINT>(Default()); }
BOOL CWnd::OnQueryEndSession() { return static_cast<BOOL>(Default()); }
void CWnd::OnEndSession(BOOL) { Default(); }
void CWnd::OnSettingChange(UINT, LPCTSTR) { Default(); }
BOOL CWnd::OnCopyData(CWnd*, COPYDATASTRUCT*) { return static_cast<BOOL>(Default()); }
void CWnd::OnSizing(UINT, LPRECT) { Default(); }
void CWnd::OnMoving(UINT, LPRECT) { Default(); }
void CWnd::OnEnterSizeMove() { Default(); }
void CWnd::OnExitSizeMove() { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
void CWnd::OnMenuSelect(UINT, UINT, HMENU) { Default(); }
BOOL CWnd::OnHelpInfo(HELPINFO*) { return static_cast<BOOL>(Default()); }
void CWnd::OnStyleChanged(int, LPSTYLESTRUCT) { Default(); }
