// CFrameWnd, CView, CDocument and the document templates.
#include "afxwin.h"
#include "mfc/resources.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)
IMPLEMENT_DYNAMIC(CView, CWnd)
IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

const RECT CFrameWnd::rectDefault = {CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_CLOSE()
  ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;

CWnd* CFrameWnd::GetMessageBar() { return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE); }
CFrameWnd::~CFrameWnd() = default;

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursorW(nullptr, IDC_ARROW), nullptr, nullptr);
  if (cs.style & FWS_ADDTOTITLE) cs.style |= FWS_PREFIXTITLE;
  return TRUE;
}

BOOL CFrameWnd::Create(LPCTSTR cls, LPCTSTR name, DWORD style, const RECT& r, CWnd* parent, LPCTSTR menuName,
                       DWORD ex, CCreateContext* ctx) {
  HMENU menu = nullptr;
  if (menuName) menu = ::LoadMenuW(AfxFindResourceHandle(menuName, RT_MENU), menuName);
  m_strTitle = name ? name : u"";
  m_pCreateContext = ctx;
  // rectDefault leaves place and size to the system.
  bool byDefault = r.left == CW_USEDEFAULT;
  int cx = byDefault ? CW_USEDEFAULT : r.right - r.left;
  int cy = byDefault ? CW_USEDEFAULT : r.bottom - r.top;
  // The frame flags sit in the class-specific low word; the window gets none.
  BOOL ok = CreateEx(ex, cls, name, style & ~(FWS_ADDTOTITLE | FWS_PREFIXTITLE | FWS_SNAPTOBARS), r.left, r.top, cx,
                     cy, tav::HwndOf(parent), menu, ctx);
  // A frame whose window failed after it existed is gone with it.
  if (ok) m_pCreateContext = nullptr;
  return ok;
}

BOOL CFrameWnd::LoadFrame(UINT id, DWORD style, CWnd* parent, CCreateContext* ctx) {
  m_nIDHelp = id;
  CString title;
  title.LoadString(id);
  int nl = title.Find(u'\n');
  if (nl >= 0) title = title.Left(nl);
  if (title.IsEmpty() && AfxGetApp() && AfxGetApp()->m_pszAppName) title = AfxGetApp()->m_pszAppName;
  return Create(nullptr, title.GetString(), style, rectDefault, parent, nullptr, 0, ctx);
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  auto* ctx = static_cast<CCreateContext*>(lpcs->lpCreateParams);
  if (!ctx) ctx = m_pCreateContext;
  if (!OnCreateClient(lpcs, ctx)) return -1;
  RecalcLayout();
  return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* ctx) {
  if (ctx && ctx->m_pNewViewClass) return CreateView(ctx) != nullptr;
  return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* ctx, UINT nID) {
  CObject* o = ctx->m_pNewViewClass->CreateObject();
  auto* view = dynamic_cast<CWnd*>(o);
  if (!view) {
    delete o;
    return nullptr;
  }
  RECT r{0, 0, 0, 0};
  if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, r, this, nID, ctx)) return nullptr;
  if (auto* v = dynamic_cast<CView*>(view)) {
    if (!m_pViewActive) m_pViewActive = v;
  }
  return view;
}

void CFrameWnd::RecalcLayout(BOOL) {
  RECT r;
  GetClientRect(&r);
  if (HWND pane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST))
    ::SetWindowPos(pane, nullptr, 0, 0, r.right, r.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CFrameWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (type != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnClose() {
  CDocument* doc = GetActiveDocument();
  if (doc && !doc->CanCloseFrame(this)) return;
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd == this && doc && doc->m_bAutoDelete) {
    doc->OnCloseDocument();  // destroys the frame with its views
    return;
  }
  DestroyWindow();
}

void CFrameWnd::OnSetFocus(CWnd* old) {
  if (m_pViewActive && m_pViewActive->m_hWnd) m_pViewActive->SetFocus();
  else CWnd::OnSetFocus(old);
}

void CFrameWnd::ActivateFrame(int cmd) {
  if (cmd == -1) cmd = IsIconic() ? SW_RESTORE : (IsWindowVisible() ? SW_SHOW : SW_SHOWNORMAL);
  ShowWindow(cmd);
  if (IsWindowVisible()) BringWindowToTop();
}

void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL visible) {
  if (!m_pViewActive) {
    if (HWND pane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST))
      m_pViewActive = dynamic_cast<CView*>(CWnd::FromHandlePermanent(pane));
  }
  SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
  if (visible) {
    int cmd = -1;
    if (AfxGetApp() && AfxGetApp()->m_pMainWnd == this) cmd = AfxGetApp()->m_nCmdShow;
    ActivateFrame(cmd);
    if (m_pViewActive) m_pViewActive->OnActivateView(TRUE, m_pViewActive, m_pViewActive);
  }
  OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL) {}

CView* CFrameWnd::GetActiveView() const { return m_pViewActive; }

void CFrameWnd::SetActiveView(CView* v, BOOL notify) {
  CView* old = m_pViewActive;
  if (old == v) return;
  m_pViewActive = v;
  if (notify) {
    if (old) old->OnActivateView(FALSE, v, old);
    if (v) v->OnActivateView(TRUE, v, old);
  }
}

CDocument* CFrameWnd::GetActiveDocument() { return m_pViewActive ? m_pViewActive->GetDocument() : nullptr; }

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* info) {
  // The view (and through it the document) first, then the frame, then the application.
  if (m_pViewActive && m_pViewActive->m_hWnd && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, info)) return TRUE;
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, info)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app && app->OnCmdMsg(nID, nCode, pExtra, info);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) { return CWnd::PreTranslateMessage(pMsg); }

void CFrameWnd::PostNcDestroy() { delete this; }

void CFrameWnd::BeginModalState() {
  if (m_cModalStack++ == 0) EnableWindow(FALSE);
}

void CFrameWnd::EndModalState() {
  if (m_cModalStack > 0 && --m_cModalStack == 0) EnableWindow(TRUE);
}

// ---- CView ----

BEGIN_MESSAGE_MAP(CView, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_MOUSEACTIVATE()
  TAV_ON_MSG(WM_INITIALUPDATE, (self->OnInitialUpdate(), 0))
END_MESSAGE_MAP()

CView::CView() = default;
CView::~CView() {
  if (m_pDocument) m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursorW(nullptr, IDC_ARROW), nullptr, nullptr);
  return TRUE;
}

int CView::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  auto* ctx = static_cast<CCreateContext*>(lpcs->lpCreateParams);
  if (ctx && ctx->m_pCurrentDoc) ctx->m_pCurrentDoc->AddView(this);
  return 0;
}

void CView::OnDestroy() {
  if (CFrameWnd* f = GetParentFrame())
    if (f->GetActiveView() == this) f->SetActiveView(nullptr, FALSE);
  CWnd::OnDestroy();
}

void CView::PostNcDestroy() { delete this; }

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

int CView::OnMouseActivate(CWnd* desktop, UINT hit, UINT msg) {
  int r = CWnd::OnMouseActivate(desktop, hit, msg);
  if (CFrameWnd* f = GetParentFrame()) f->SetActiveView(this);
  return r;
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* info) {
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, info)) return TRUE;
  return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, info);
}

// ---- CDocument ----

CDocument::CDocument() = default;

CDocument::~CDocument() {
  POSITION p = GetFirstViewPosition();
  while (p) GetNextView(p)->m_pDocument = nullptr;
  if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR t) { m_strTitle = t ? t : u""; }

void CDocument::AddView(CView* v) {
  m_viewList.AddTail(v);
  v->m_pDocument = this;
  OnChangedViewList();
}

void CDocument::RemoveView(CView* v) {
  if (POSITION p = m_viewList.Find(v)) m_viewList.RemoveAt(p);
  v->m_pDocument = nullptr;
  OnChangedViewList();
}

void CDocument::OnChangedViewList() {
  // A document whose last view went (its frame was destroyed) ends with it.
  if (m_viewList.IsEmpty() && m_bAutoDelete) OnCloseDocument();
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* pHint) {
  POSITION p = GetFirstViewPosition();
  while (p) {
    CView* v = GetNextView(p);
    if (v != sender) v->OnUpdate(sender, hint, pHint);
  }
}

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.Empty();
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR path) {
  DeleteContents();
  SetPathName(path);
  SetModifiedFlag(FALSE);
  return TRUE;
}

void CDocument::OnCloseDocument() {
  BOOL autoDelete = m_bAutoDelete;
  m_bAutoDelete = FALSE;  // the views going must not delete it meanwhile
  while (POSITION p = GetFirstViewPosition()) {
    CView* v = GetNextView(p);
    CFrameWnd* f = v->GetParentFrame();
    RemoveView(v);
    if (f) f->DestroyWindow();
    else v->DestroyWindow();
  }
  m_bAutoDelete = autoDelete;
  DeleteContents();
  if (m_bAutoDelete) delete this;
}

// ---- templates ----

CDocTemplate::CDocTemplate(UINT id, CRuntimeClass* doc, CRuntimeClass* frame, CRuntimeClass* view)
    : m_nIDResource(id), m_pDocClass(doc), m_pFrameClass(frame), m_pViewClass(view) {}
CDocTemplate::~CDocTemplate() = default;

CDocument* CDocTemplate::CreateNewDocument() {
  CObject* o = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
  auto* d = dynamic_cast<CDocument*>(o);
  if (!d) {
    delete o;
    return nullptr;
  }
  AddDocument(d);
  return d;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd*) {
  CCreateContext ctx;
  ctx.m_pCurrentDoc = doc;
  ctx.m_pNewViewClass = m_pViewClass;
  ctx.m_pNewDocTemplate = this;
  CObject* o = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
  auto* f = dynamic_cast<CFrameWnd*>(o);
  if (!f) {
    delete o;
    return nullptr;
  }
  if (!f->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &ctx)) return nullptr;
  return f;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* f, CDocument* doc, BOOL visible) { f->InitialUpdateFrame(doc, visible); }

CSingleDocTemplate::CSingleDocTemplate(UINT id, CRuntimeClass* doc, CRuntimeClass* frame, CRuntimeClass* view)
    : CDocTemplate(id, doc, frame, view) {}
CSingleDocTemplate::~CSingleDocTemplate() {
  if (m_pOnlyDoc) {
    m_pOnlyDoc->m_pDocTemplate = nullptr;
  }
}

void CSingleDocTemplate::AddDocument(CDocument* d) {
  CDocTemplate::AddDocument(d);
  m_pOnlyDoc = d;
}

void CSingleDocTemplate::RemoveDocument(CDocument* d) {
  CDocTemplate::RemoveDocument(d);
  if (m_pOnlyDoc == d) m_pOnlyDoc = nullptr;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR path, BOOL visible) {
  CDocument* doc = m_pOnlyDoc;
  CFrameWnd* frame = nullptr;
  bool created = false;
  if (!doc) {
    doc = CreateNewDocument();
    created = true;
  }
  if (!doc) return nullptr;
  if (created) {
    frame = CreateNewFrame(doc, nullptr);
    if (!frame) {
      // A view made before the frame failed takes the document with it.
      if (m_pOnlyDoc == doc) delete doc;
      return nullptr;
    }
  } else if (POSITION p = doc->GetFirstViewPosition()) {
    frame = doc->GetNextView(p)->GetParentFrame();
  }
  BOOL ok = path ? doc->OnOpenDocument(path) : doc->OnNewDocument();
  if (!ok) {
    if (created && frame) frame->DestroyWindow();
    return nullptr;
  }
  if (created && frame) {
    CWinApp* app = AfxGetApp();
    if (app && !app->m_pMainWnd) app->m_pMainWnd = frame;
    InitialUpdateFrame(frame, doc, visible);
  }
  return doc;
}
