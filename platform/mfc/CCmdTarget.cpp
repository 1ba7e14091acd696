// CCmdTarget: message-map lookup and command routing; CCmdUI; CWaitCursor.
#include "afxwin.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

CCmdTarget::CCmdTarget() = default;
CCmdTarget::~CCmdTarget() = default;

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  // The single entry has nSig 0, which ends an entry scan, and the map has no base getter, so
  // searches that climb this far stop here.
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, 0, nullptr, nullptr}};
  static const AFX_MSGMAP map = {nullptr, entries};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

// Searches from the most derived map towards the base, so a derived class's entry is found before
// a base entry for the same message. Returns true once a handler has accepted the call.
bool CCmdTarget::DispatchToMap(CCmdTarget* target, const AFX_MSGMAP* map, UINT message, AFX_MSGCALL& call,
                               bool* exResult) {
  for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e && e->nSig; ++e) {
      bool match = false;
      switch (e->nSig) {
        case tav::mm::kWindow: match = e->nMessage == message; break;
        // A registered message gets its number at run time, so the entry holds a pointer to it.
        // The zero test keeps an unregistered variable from matching message 0.
        case tav::mm::kRegistered: match = e->pnMessage && *e->pnMessage == message && message != 0; break;
        case tav::mm::kCommand:
        case tav::mm::kCommandEx:
        case tav::mm::kUpdateUI:
          // Update handlers travel as WM_COMMAND too and are told apart by nCode alone. The ID
          // range, inclusive at both ends, counts only for WM_COMMAND.
          match = e->nMessage == message && e->nCode == call.nCode &&
                  (message != WM_COMMAND || (call.nID >= e->nID && call.nID <= e->nLastID));
          break;
        case tav::mm::kNotify:
        case tav::mm::kNotifyEx:
          // Only low words are compared, because OnCmdMsg has already cut the notification code to
          // 16 bits.
          match = e->nMessage == message && LOWORD(e->nCode) == LOWORD(call.nCode) &&
                  (message != WM_NOTIFY || (call.nID >= e->nID && call.nID <= e->nLastID));
          break;
      }
      if (!match) continue;
      e->pfn(target, call);
      if (e->nSig == tav::mm::kCommandEx || e->nSig == tav::mm::kNotifyEx) {
        // FALSE from an _EX handler lets the search go on.
        if (exResult) *exResult = call.result != 0;
        if (!call.result) continue;
      }
      return true;
    }
  }
  return false;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  AFX_MSGCALL c{};
  c.nID = nID;
  UINT message = WM_COMMAND;
  // A notification arrives with WM_NOTIFY in the high word and its code in the low word:
  // 0x004EFFFE is unpacked to code 0xFFFE.
  if (HIWORD(static_cast<UINT>(nCode)) == WM_NOTIFY && static_cast<UINT>(nCode) != CN_UPDATE_COMMAND_UI) {
    message = WM_NOTIFY;
    c.nCode = LOWORD(static_cast<UINT>(nCode));
    auto* n = static_cast<AFX_NOTIFY*>(pExtra);
    c.pExtra = n ? n->pNMHDR : nullptr;
    c.pNotifyResult = n ? n->pResult : nullptr;
    // Cleared before dispatch, so a handler that sets no result leaves 0 rather than stale data.
    if (c.pNotifyResult) *c.pNotifyResult = 0;
  } else {
    c.nCode = static_cast<UINT>(nCode);
    c.pExtra = pExtra;
  }
  if (pHandlerInfo) {
    // Only asks whether a handler exists.
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
      for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e && e->nSig; ++e)
        if (e->nMessage == message && LOWORD(e->nCode) == LOWORD(c.nCode) && nID >= e->nID && nID <= e->nLastID &&
            (e->nSig == tav::mm::kCommand || e->nSig == tav::mm::kCommandEx || e->nSig == tav::mm::kNotify ||
             e->nSig == tav::mm::kNotifyEx || e->nSig == tav::mm::kUpdateUI)) {
          pHandlerInfo->pTarget = this;
          return TRUE;
        }
    return FALSE;
  }
  return DispatchToMap(this, GetMessageMap(), message, c) ? TRUE : FALSE;
}

void CCmdTarget::BeginWaitCursor() { AfxGetApp() ? AfxGetApp()->DoWaitCursor(1) : (void)SetCursor(LoadCursorW(nullptr, IDC_WAIT)); }
void CCmdTarget::EndWaitCursor() { AfxGetApp() ? AfxGetApp()->DoWaitCursor(-1) : (void)SetCursor(LoadCursorW(nullptr, IDC_ARROW)); }
void CCmdTarget::RestoreWaitCursor() { AfxGetApp() ? AfxGetApp()->DoWaitCursor(0) : (void)0; }

// ---- CCmdUI ----

void CCmdUI::Enable(BOOL bOn) {
  m_bEnabled = bOn;
  m_bEnableChanged = TRUE;
  if (m_pOther) {
    // Focus has to move on before the window is disabled, or keystrokes would stay with a control
    // that can't take them.
    if (!bOn && CWnd::GetFocus() == m_pOther) m_pOther->GetParent()->SendMessage(WM_NEXTDLGCTL, 0, FALSE);
    m_pOther->EnableWindow(bOn);
  }
}

void CCmdUI::SetCheck(int nCheck) {
  m_nCheck = nCheck;
  // BM_SETCHECK means something only to buttons, so the control is asked for its kind first.
  if (m_pOther && (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON)) m_pOther->SendMessage(BM_SETCHECK, nCheck);
}

void CCmdUI::SetRadio(BOOL bOn) { SetCheck(bOn ? 1 : 0); }

void CCmdUI::SetText(LPCTSTR lpszText) {
  if (m_pOther) m_pOther->SetWindowText(lpszText);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF) return TRUE;
  m_bEnableChanged = FALSE;
  BOOL handled = pTarget->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
  // If no update handler called Enable, the item follows the existence of a command handler. The
  // second OnCmdMsg passes info, so it only looks and does not run the command.
  if (bDisableIfNoHndler && !m_bEnableChanged) {
    AFX_CMDHANDLERINFO info{};
    BOOL has = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
    Enable(has);
  }
  return handled;
}

// ---- CWaitCursor ----

CWaitCursor::CWaitCursor() { AfxGetApp() ? AfxGetApp()->DoWaitCursor(1) : (void)SetCursor(LoadCursorW(nullptr, IDC_WAIT)); }
CWaitCursor::~CWaitCursor() { AfxGetApp() ? AfxGetApp()->DoWaitCursor(-1) : (void)SetCursor(LoadCursorW(nullptr, IDC_ARROW)); }
void CWaitCursor::Restore() { AfxGetApp() ? AfxGetApp()->DoWaitCursor(0) : (void)SetCursor(LoadCursorW(nullptr, IDC_WAIT)); }
