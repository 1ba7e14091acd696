// The UI toolkit's skin manager. This platform draws no skin over ordinary
// windows, so the manager only records which windows have been taken out of
// its care (windows that draw their own frame).
#pragma once

#include "../afxwin.h"

#include <atomic>
#include <mutex>
#include <set>

class TAVAPI CXTPSkinManager {
 public:
  CXTPSkinManager() = default;
  CXTPSkinManager(const CXTPSkinManager&) = delete;
  CXTPSkinManager& operator=(const CXTPSkinManager&) = delete;

  // Takes the window out of the manager's care; children are never skinned
  // here, so bChildren changes nothing.
  void Remove(HWND hWnd, BOOL bChildren = FALSE);
  // Whether the window is still in the manager's care.
  BOOL IsSkinned(HWND hWnd) const;
  // Whether dialogs opened from now on get the skin; a program turns it off
  // around common dialogs that should look as the desktop draws them.
  void EnableDialogSkinning(BOOL bEnable) { m_bDialogs = bEnable; }
  BOOL IsDialogSkinningEnabled() const { return m_bDialogs; }

 private:
  mutable std::mutex m_lock;
  std::set<HWND> m_removed;
  std::atomic<BOOL> m_bDialogs{TRUE};
};

// The program-wide skin manager.
TAVAPI CXTPSkinManager* XTPSkinManager();
