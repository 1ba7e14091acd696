// CMenu: menus attached to framework objects, temporary objects for
// foreign menus, and pop-up tracking for a window.
#include "afxwin.h"

#include <map>
#include <memory>
#include <mutex>

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {

// One mutex guards both maps, and both are shared by all threads.
struct Maps {
  std::mutex m;
  std::map<HMENU, CMenu*> permanent;
  std::map<HMENU, std::unique_ptr<CMenu>> temporary;
};

Maps& M() {
  static Maps* m = new Maps;
  return *m;
}

}  // namespace

HMENU CMenu::GetSafeHmenu() const {
  const CMenu* self = this;
  // The compiler may assume that this is not null and drop the test below; the empty asm hides
  // where self came from, so the test stays.
  asm("" : "+r"(self));  // calls on a null object are an idiom of the framework
  return self ? self->m_hMenu : nullptr;
}

CMenu::~CMenu() { DestroyMenu(); }

CMenu* PASCAL CMenu::FromHandle(HMENU h) {
  if (!h) return nullptr;
  auto& m = M();
  std::lock_guard<std::mutex> l(m.m);
  auto p = m.permanent.find(h);
  if (p != m.permanent.end()) return p->second;
  auto& t = m.temporary[h];
  if (!t) {
    t = std::make_unique<CMenu>();
    // The handle is set directly because Attach would lock the mutex already held here and list
    // the wrapper as permanent.
    t->m_hMenu = h;
  }
  return t.get();
}

// The lock covers only the swap. With m_hMenu nulled, ~CMenu finds nothing to destroy when gone
// goes out of scope, and pointers from FromHandle to these wrappers become invalid.
void PASCAL CMenu::DeleteTempMap() {
  std::map<HMENU, std::unique_ptr<CMenu>> gone;
  {
    auto& m = M();
    std::lock_guard<std::mutex> l(m.m);
    gone.swap(m.temporary);
  }
  // Temporary objects never own their menus.
  for (auto& [h, p] : gone) p->m_hMenu = nullptr;
}

// An object that already holds a menu refuses a second one; call Detach or DestroyMenu first.
BOOL CMenu::Attach(HMENU h) {
  if (!h || m_hMenu) return FALSE;
  m_hMenu = h;
  auto& m = M();
  std::lock_guard<std::mutex> l(m.m);
  m.permanent[h] = this;
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU h = m_hMenu;
  if (h) {
    auto& m = M();
    std::lock_guard<std::mutex> l(m.m);
    auto it = m.permanent.find(h);
    if (it != m.permanent.end() && it->second == this) m.permanent.erase(it);
  }
  m_hMenu = nullptr;
  return h;
}

// The creators and loaders lean on Attach for failure: a null handle from the system comes back as
// FALSE.
BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
BOOL CMenu::LoadMenu(LPCTSTR name) { return Attach(::LoadMenuW(AfxFindResourceHandle(name, RT_MENU), name)); }
BOOL CMenu::LoadMenu(UINT id) { return LoadMenu(MAKEINTRESOURCE(id)); }
BOOL CMenu::LoadMenuIndirect(const void* t) { return Attach(::LoadMenuIndirectW(t)); }

BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  HMENU h = Detach();
  return ::DestroyMenu(h);
}

CMenu* CMenu::GetSubMenu(int pos) const { return FromHandle(::GetSubMenu(m_hMenu, pos)); }

int CMenu::GetMenuString(UINT item, CString& s, UINT flags) const {
  // The first call only measures, without the terminator: "File" gives 4, so the buffer takes 5.
  // The early zero keeps the string empty if the second call copies nothing.
  int n = ::GetMenuStringW(m_hMenu, item, nullptr, 0, flags);
  LPWSTR buf = s.GetBuffer(n + 1);
  buf[0] = 0;
  n = ::GetMenuStringW(m_hMenu, item, buf, n + 1, flags);
  s.ReleaseBuffer();
  return n;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* wnd, LPCRECT rect) {
  return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, tav::HwndOf(wnd), rect);
}

BOOL CMenu::TrackPopupMenuEx(UINT flags, int x, int y, CWnd* wnd, LPTPMPARAMS p) {
  return ::TrackPopupMenuEx(m_hMenu, flags, x, y, tav::HwndOf(wnd), p);
}
