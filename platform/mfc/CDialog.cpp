// CDialog.
#include "afxwin.h"
#include "mfc/resources.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  TAV_ON_MSG(WM_INITDIALOG, self->OnInitDialog())
  TAV_ON_MSG(WM_SETFONT, self->HandleSetFont(c_.wParam, c_.lParam))
  ON_COMMAND(IDOK, &CDialog::OnOK)
  ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

namespace {
// Returning FALSE leaves each message to the dialog manager's default handling. The dialog's own
// handlers are reached through its message map instead.
INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
}  // namespace

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) {
  m_lpszTemplateName = MAKEINTRESOURCE(nIDTemplate);
  m_nIDHelp = nIDTemplate;
  m_pParentWnd = pParentWnd;
}

CDialog::CDialog(LPCTSTR name, CWnd* pParentWnd) {
  m_lpszTemplateName = name;
  m_pParentWnd = pParentWnd;
}

CDialog::~CDialog() {
  // The window is destroyed only while the permanent map still ties it to this object.
  if (m_hWnd && FromHandlePermanent(m_hWnd) == this) DestroyWindow();
}

// Takes the first source that is set: the parsed copy, then the binary template, then the named
// resource. Fails if there is none.
bool CDialog::LoadTemplate(tav::DialogTemplate& t) const {
  if (m_pParsedTemplate) {
    t = *m_pParsedTemplate;
    return true;
  }
  if (m_lpDialogTemplate) return tav::ParseBinaryDialogTemplate(m_lpDialogTemplate, t);
  if (!m_lpszTemplateName) return false;
  HINSTANCE inst = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
  return tav::LoadDialogTemplate(inst, m_lpszTemplateName, t);
}

BOOL CDialog::CreateFromTemplate(const tav::DialogTemplate& tmpl, CWnd* parent, bool modal) {
  tav::DialogTemplate t = tmpl;
  // A modal dialog starts hidden, so OnInitDialog can fill it unseen; MLF_SHOWONIDLE in DoModal
  // shows it later.
  if (modal) t.style &= ~WS_VISIBLE;
  HWND owner = parent ? tav::HwndOf(parent) : nullptr;
  HINSTANCE inst = m_lpszTemplateName ? AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG) : AfxGetResourceHandle();
  // The hook binds this object to the window while it is being created, so WM_INITDIALOG already
  // reaches the message map. It must be removed straight after the call.
  AfxHookWindowCreate(this);
  HWND h = tav::CreateDialogFromTemplate(inst, t, owner, AfxDlgProc, 0);
  AfxUnhookWindowCreate();
  if (!h) {
    // The hook may have attached a window before creation failed; dropping the handle lets the
    // object be used again.
    if (m_hWnd) Detach();
    return FALSE;
  }
  return TRUE;
}

BOOL CDialog::Create(LPCTSTR name, CWnd* parent) {
  m_lpszTemplateName = name;
  // A numeric template ID doubles as the help ID unless one was set earlier.
  if (IS_INTRESOURCE(name) && !m_nIDHelp) m_nIDHelp = LOWORD(reinterpret_cast<ULONG_PTR>(name));
  if (!parent) parent = AfxGetMainWnd();
  m_pParentWnd = parent;
  tav::DialogTemplate t;
  if (!LoadTemplate(t)) return FALSE;
  return CreateFromTemplate(t, parent, false);
}

BOOL CDialog::Create(UINT id, CWnd* parent) { return Create(MAKEINTRESOURCE(id), parent); }

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE tmpl, CWnd* parent) {
  tav::DialogTemplate t;
  if (!tav::ParseBinaryDialogTemplate(tmpl, t)) return FALSE;
  return CreateIndirect(t, parent);
}

BOOL CDialog::CreateIndirect(const tav::DialogTemplate& t, CWnd* parent) {
  if (!parent) parent = AfxGetMainWnd();
  m_pParentWnd = parent;
  return CreateFromTemplate(t, parent, false);
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE tmpl, CWnd* parent) {
  // Only the pointer is kept, so the template must stay alive until DoModal has parsed it. The
  // overload for parsed templates stores its own copy.
  m_lpDialogTemplate = tmpl;
  m_pParentWnd = parent;
  return TRUE;
}

BOOL CDialog::InitModalIndirect(const tav::DialogTemplate& t, CWnd* parent) {
  m_pParsedTemplate = std::make_unique<tav::DialogTemplate>(t);
  m_pParentWnd = parent;
  return TRUE;
}

// Finds the window to disable. The climb past child windows matters because disabling only a child
// would leave its top-level window open to input.
HWND CDialog::PreModal() {
  HWND parent = m_pParentWnd ? tav::HwndOf(m_pParentWnd) : nullptr;
  if (!parent)
    if (CWnd* main = AfxGetMainWnd()) parent = tav::HwndOf(main);
  while (parent && (::GetWindowLongW(parent, GWL_STYLE) & WS_CHILD)) parent = ::GetParent(parent);
  m_hWndTop = parent;
  return parent;
}

void CDialog::PostModal() { m_hWndTop = nullptr; }

// Returns the value given to EndDialog, or -1 if the template can't be loaded or the window can't
// be created.
INT_PTR CDialog::DoModal() {
  tav::DialogTemplate t;
  if (!LoadTemplate(t)) return -1;
  HWND parent = PreModal();
  bool enableParent = false;
  // An owner that was already disabled is left so afterwards; otherwise a nested dialog would
  // re-enable a window that an outer one still blocks.
  if (parent && ::IsWindowEnabled(parent)) {
    ::EnableWindow(parent, FALSE);
    enableParent = true;
  }
  m_bModal = TRUE;
  m_nModalResult = -1;
  m_nFlags |= 0x0080;  // continue modal: EndDialog during OnInitDialog is kept
  if (CreateFromTemplate(t, CWnd::FromHandle(parent), true)) {
    // The flag is tested again because OnInitDialog may have ended the dialog during creation, in
    // which case there is no loop to run.
    if (m_nFlags & 0x0080) RunModalLoop(MLF_SHOWONIDLE);
    if (m_hWnd) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                               SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
  }
  // The owner is enabled before the dialog is destroyed. In the other order Windows would find it
  // disabled and could activate another application's window.
  if (enableParent) ::EnableWindow(parent, TRUE);
  if (parent && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(parent);
  if (m_hWnd) DestroyWindow();
  m_bModal = FALSE;
  PostModal();
  return m_nModalResult;
}

void CDialog::EndDialog(int nResult) {
  if (m_nFlags & 0x0080) EndModalLoop(nResult);
  else m_nModalResult = nResult;
  if (m_hWnd) ::EndDialog(m_hWnd, nResult);
}

// The template's font reaches the dialog before its controls exist; the
// dialog keeps it (default handling) and derived dialogs see it in OnSetFont.
LRESULT CDialog::HandleSetFont(WPARAM font, LPARAM redraw) {
  // Default handling stores the font first, so OnSetFont sees a dialog that already has it.
  LRESULT r = Default();
  if (font) OnSetFont(CFont::FromHandle(reinterpret_cast<HFONT>(font)));
  (void)redraw;
  return r;
}

BOOL CDialog::OnInitDialog() {
  if (!UpdateData(FALSE)) return FALSE;
  return TRUE;
}

void CDialog::OnOK() {
  // If the exchange or validation of a field fails, the dialog stays open for the user to correct
  // it.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  // The base class looks first. After that only keyboard messages for this dialog or its children
  // go to IsDialogMessageW, which also dispatches what it processes, so TRUE means the caller must
  // not dispatch again.
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  // Keys go through the dialog manager (tab, arrows, Enter, Esc).
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hWnd &&
      (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd)))
    return ::IsDialogMessageW(m_hWnd, pMsg);
  return FALSE;
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  // Commands a dialog does not handle go to its owner's chain only for the frame.
  return FALSE;
}

// With a last argument of 0, the third argument is a direction: 0 for next, 1 for previous.
// GotoDlgCtrl passes 1 last, which makes the third a window handle.
void CDialog::NextDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
void CDialog::PrevDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
void CDialog::GotoDlgCtrl(CWnd* c) { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(tav::HwndOf(c)), 1); }
void CDialog::SetDefID(UINT id) { ::SendMessageW(m_hWnd, DM_SETDEFID, id, 0); }
// The ID is in the low word; the high word holds DC_HASDEFID when there is a default button.
DWORD CDialog::GetDefID() const { return static_cast<DWORD>(::SendMessageW(m_hWnd, DM_GETDEFID, 0, 0)); }
void CDialog::MapDialogRect(LPRECT r) const { ::MapDialogRect(m_hWnd, r); }
