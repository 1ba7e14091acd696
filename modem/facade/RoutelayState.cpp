/*
 * Keeps the process-wide target window and long-message reference, and reads the reference again
 * until a settings key was there to read it from.
 */
#include "RoutelayState.h"

#include <GlobalFunction.h>

namespace routelay {

CWnd* g_pTargetWnd = nullptr;
std::atomic<int> g_nLongMsgRef{1};
std::atomic<bool> g_bLongMsgRefRead{false};

void LoadLongMessageReference() {
  CWinApp* pApp = AfxGetApp();
  const bool bSettings = pApp && pApp->m_pszRegistryKey;
  if (g_bLongMsgRefRead && bSettings) return;
  g_nLongMsgRef = (int)CGlobalFunction::MyGetProfileInt(_T("EnvironmentSettings"), _T("SendLongMsgRef"), 1);
  g_bLongMsgRefRead = bSettings;
}

}  // namespace routelay
