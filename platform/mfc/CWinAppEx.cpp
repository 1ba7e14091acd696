// CWinAppEx and its tool-tip manager.
#include "afxwin.h"

IMPLEMENT_DYNAMIC(CWinAppEx, CWinApp)

CWinAppEx::CWinAppEx(BOOL) {}
CWinAppEx::~CWinAppEx() { delete m_pTooltipManager; }

BOOL CWinAppEx::InitContextMenuManager() {
  m_bContextMenuManager = TRUE;
  return TRUE;
}

BOOL CWinAppEx::InitKeyboardManager() {
  m_bKeyboardManager = TRUE;
  return TRUE;
}

BOOL CWinAppEx::InitTooltipManager() {
  // A repeated call keeps the existing manager and the parameters already set in it.
  if (!m_pTooltipManager) m_pTooltipManager = new CTooltipManager;
  return TRUE;
}

// types is a bit mask, so one call can fill several slots: 0x6 sets slots 1 and 2. Null params
// reset them to default values.
void CTooltipManager::SetTooltipParams(UINT types, CRuntimeClass* cls, CMFCToolTipInfo* params) {
  for (int i = 0; i < 16; ++i) {
    if (!(types & (1u << i))) continue;
    m_slots[i].cls = cls;
    m_slots[i].info = params ? *params : CMFCToolTipInfo{};
  }
}

// The lowest set bit wins, and a type with none of the 16 bits falls back to slot 0.
static int SlotOf(UINT type) {
  for (int i = 0; i < 16; ++i)
    if (type & (1u << i)) return i;
  return 0;
}

CRuntimeClass* CTooltipManager::GetTooltipClass(UINT type) const { return m_slots[SlotOf(type)].cls; }
const CMFCToolTipInfo& CTooltipManager::GetTooltipParams(UINT type) const { return m_slots[SlotOf(type)].info; }
