/*
 * Searches one process-wide resource module before the program's own, which also serves while none
 * is set.
 */
#include <mfc/resources.h>
#include <tav/resources.h>

#include <atomic>

namespace {

std::atomic<HINSTANCE> g_resource{nullptr};

HINSTANCE Head() {
  HINSTANCE h = g_resource;
  return h ? h : tav::ProgramModule();
}

}  // namespace

HINSTANCE AfxGetResourceHandle() { return Head(); }

void AfxSetResourceHandle(HINSTANCE resource) { g_resource = resource; }

HINSTANCE AfxFindResourceHandle(LPCTSTR name, LPCTSTR type) {
  for (HINSTANCE h : {Head(), tav::ProgramModule()})
    if (FindResourceW(h, name, type)) return h;
  // A fallback rather than a find; the string search gives null instead.
  return Head();
}

HINSTANCE AfxFindStringResourceHandle(UINT id) {
  for (HINSTANCE h : {Head(), tav::ProgramModule()}) {
    const char16_t* text = nullptr;
    // With size 0, LoadStringW stores a pointer to the text and returns its length.
    if (LoadStringW(h, id, reinterpret_cast<LPWSTR>(&text), 0) > 0) return h;
  }
  return nullptr;
}
