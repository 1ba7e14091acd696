// CFrameWnd, CView, CDocument and the single-document template of the main
// program: the frame holds the view, commands go view, document, frame,
// application.
#pragma once

#include "CWnd.h"
#include "collections.h"

// Declares the document/view side of the framework: a frame window, views, documents and the
// templates that tie them together. A template holds three runtime classes and a resource id, and
// its OpenDocumentFile is the entry point that derived templates supply. CCreateContext carries
// the view class, document and template into window creation, where the frame's OnCreateClient and
// CreateView accept it. Afterwards the objects refer to each other through raw pointers: frame to
// active view, view to document, document to its views and its template. Those links have to be
// kept in step whenever one of the objects goes away.
class CView;
class CDocument;
class CDocTemplate;
struct CPrintInfo;

// The default child id in CreateView, so a view created without an explicit id can be looked up in
// the frame by this number.
#define AFX_IDW_PANE_FIRST 0xE900
// Framework commands.
#define ID_APP_EXIT 0xE141
// These bits share the style DWORD with the WS_ flags and sit in its low word, which Windows
// leaves to the window class. LoadFrame's default therefore combines to 0x00CF0000 | 0x8000 =
// 0x00CF8000 without a clash.
#define FWS_ADDTOTITLE 0x00008000L
#define FWS_PREFIXTITLE 0x00004000L
#define FWS_SNAPTOBARS 0x00002000L

// Plain pointers with no destructor, so the context owns nothing it names. Each member starts
// null, and a creator fills in just what it knows.
struct CCreateContext {
  CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
  CView* m_pLastView = nullptr;
  class CFrameWnd* m_pCurrentFrame = nullptr;
};

class TAVAPI CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)
 public:
  // Bound by reference as Create's default rectangle, so it needs static storage that outlives the
  // call.
  static const RECT rectDefault;
  CFrameWnd();
  ~CFrameWnd() override;

  virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                      const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr,
                      DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
  virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                         CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
  CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
  virtual void RecalcLayout(BOOL bNotify = TRUE);
  virtual void ActivateFrame(int nCmdShow = -1);
  void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
  CView* GetActiveView() const;
  void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
  virtual CDocument* GetActiveDocument();
  // A plain frame is its own active frame; being virtual, a derived frame that contains others can
  // answer with one of them.
  virtual CFrameWnd* GetActiveFrame() { return this; }
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void PostNcDestroy() override;
  virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
  // The status bar (the descendant with the status-bar id and a framework object), or null.
  virtual CWnd* GetMessageBar();
  void SetMessageText(LPCTSTR lpszText) {}
  void SetMessageText(UINT nID) {}
  virtual void BeginModalState();
  virtual void EndModalState();
  // A count instead of a flag lets modal states nest: at 2, dropping one level leaves 1 and the
  // frame still reads as modal.
  BOOL InModalState() const { return m_cModalStack > 0; }

  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnClose();
  afx_msg void OnSetFocus(CWnd* pOldWnd);

  UINT m_nIDHelp = 0;
  CView* m_pViewActive = nullptr;
  int m_cModalStack = 0;
  BOOL m_bAutoMenuEnable = TRUE;
  CString m_strTitle;

 protected:
  CCreateContext* m_pCreateContext = nullptr;
  DECLARE_MESSAGE_MAP()
};

class TAVAPI CView : public CWnd {
  DECLARE_DYNAMIC(CView)
 public:
  CView();
  ~CView() override;
  CDocument* GetDocument() const { return m_pDocument; }
  // Pure virtual, so CView can't be instantiated; a concrete view has to supply its drawing.
  virtual void OnDraw(CDC* pDC) = 0;
  virtual void OnInitialUpdate();
  virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
  virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {}
  // Called before every OnDraw of a paint.
  virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) {}
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  void PostNcDestroy() override;
  // The CWnd:: qualifier is essential: this function hides the base one of the same name, and an
  // unqualified call would recurse forever.
  CFrameWnd* GetParentFrame() const { return CWnd::GetParentFrame(); }

  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);

  // Null until the view is attached to a document, so GetDocument can return null and callers that
  // run early must check.
  CDocument* m_pDocument = nullptr;

 protected:
  DECLARE_MESSAGE_MAP()
};

// A view whose drawing is larger than its window: scroll bars over a total
// size in device units (MM_TEXT only), and a DC whose origin follows them.
class TAVAPI CScrollView : public CView {
  DECLARE_DYNAMIC(CScrollView)
 public:
  CScrollView();
  ~CScrollView() override;
  // Page and line default to a tenth and a hundredth of the total.
  void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                      const SIZE& sizeLine = sizeDefault);
  CSize GetTotalSize() const { return m_totalDev; }
  CPoint GetScrollPosition() const;
  CPoint GetDeviceScrollPosition() const { return GetScrollPosition(); }
  // Clamped into the range the bars allow.
  void ScrollToPosition(POINT pt);
  int GetMapMode() const { return m_nMapMode; }
  void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
  static const SIZE sizeDefault;

  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  // zDelta is signed: a wheel notch is 120, positive when turned away from the user and negative
  // when turned towards them.
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);

 protected:
  void UpdateBars();
  // The new position of one bar after a scroll code.
  int Step(int bar, UINT code, UINT pos) const;
  // Zero is not a Windows mapping mode (MM_TEXT is 1), so GetMapMode doesn't report MM_TEXT from
  // this initial value.
  int m_nMapMode = 0;
  CSize m_totalDev{0, 0};
  CSize m_pageDev{0, 0};
  CSize m_lineDev{0, 0};
  CPoint m_pos{0, 0};
  DECLARE_MESSAGE_MAP()
};

class TAVAPI CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)
 public:
  CDocument();
  ~CDocument() override;
  const CString& GetTitle() const { return m_strTitle; }
  virtual void SetTitle(LPCTSTR lpszTitle);
  const CString& GetPathName() const { return m_strPathName; }
  // Stores the path alone: m_strTitle is untouched, and bAddToMRU has no effect in this base
  // version.
  virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE) { m_strPathName = lpszPathName; }
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
  virtual BOOL IsModified() { return m_bModified; }
  virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }
  void AddView(CView* pView);
  void RemoveView(CView* pView);
  POSITION GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }
  // The list holds untyped pointers and the cast is unchecked, so nothing but CView pointers may
  // enter m_viewList. The call advances rPosition, which becomes null after the last view; test it
  // before each call.
  CView* GetNextView(POSITION& rPosition) const { return static_cast<CView*>(m_viewList.GetNext(rPosition)); }
  void UpdateAllViews(CView* pSender, LPARAM lHint = 0L, CObject* pHint = nullptr);
  virtual void DeleteContents() {}
  virtual BOOL OnNewDocument();
  virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
  virtual void OnCloseDocument();
  virtual void OnChangedViewList();
  virtual BOOL CanCloseFrame(CFrameWnd* pFrame) { return TRUE; }
  // The base document never objects to closing; a document with unsaved data overrides this to ask
  // the user and returns FALSE to cancel.
  virtual BOOL SaveModified() { return TRUE; }
  BOOL m_bAutoDelete = TRUE;
  CDocTemplate* m_pDocTemplate = nullptr;

 protected:
  CString m_strTitle;
  CString m_strPathName;
  BOOL m_bModified = FALSE;
  CPtrList m_viewList;
};

class TAVAPI CDocTemplate : public CCmdTarget {
  DECLARE_DYNAMIC(CDocTemplate)
 public:
  CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass);
  ~CDocTemplate() override;
  virtual CDocument* CreateNewDocument();
  virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
  virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
  virtual CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;
  // Sets the back pointer that GetDocTemplate returns. pDoc is dereferenced unchecked, so it must
  // not be null; RemoveDocument clears the same pointer.
  virtual void AddDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = this; }
  virtual void RemoveDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = nullptr; }
  UINT m_nIDResource;
  CRuntimeClass* m_pDocClass;
  CRuntimeClass* m_pFrameClass;
  CRuntimeClass* m_pViewClass;
};

class TAVAPI CSingleDocTemplate : public CDocTemplate {
  DECLARE_DYNAMIC(CSingleDocTemplate)
 public:
  CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                     CRuntimeClass* pViewClass);
  ~CSingleDocTemplate() override;
  CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
  void AddDocument(CDocument* pDoc) override;
  void RemoveDocument(CDocument* pDoc) override;
  // One slot instead of a list, so this template can track a single document at a time; null means
  // it has none.
  CDocument* m_pOnlyDoc = nullptr;
};
