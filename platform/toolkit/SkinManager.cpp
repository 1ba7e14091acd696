#include "toolkit/SkinManager.h"

void CXTPSkinManager::Remove(HWND hWnd, BOOL) {
  if (!hWnd) return;
  std::lock_guard<std::mutex> g(m_lock);
  m_removed.insert(hWnd);
}

BOOL CXTPSkinManager::IsSkinned(HWND hWnd) const {
  if (!hWnd || !IsWindow(hWnd)) return FALSE;
  std::lock_guard<std::mutex> g(m_lock);
  return m_removed.count(hWnd) == 0;
}

CXTPSkinManager* XTPSkinManager() {
  // Never destroyed, so windows going away during static destruction can still ask.
  static CXTPSkinManager* manager = new CXTPSkinManager;
  return manager;
}
