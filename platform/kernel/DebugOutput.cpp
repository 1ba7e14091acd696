/*
 * Delivers debug strings to stderr, if an environment variable enables that, and to a hook the
 * program may install. The narrow entry point converts its text and passes it to the wide one.
 */
#include "KernelText.h"

#include <tav/kernel.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

std::mutex& HookLock() {
  static std::mutex* m = new std::mutex;
  return *m;
}

std::shared_ptr<std::function<void(const char16_t*)>>& Hook() {
  // Allocated once and not destroyed, so output during static destruction still finds it.
  static auto* h = new std::shared_ptr<std::function<void(const char16_t*)>>;
  return *h;
}

bool ToStderr() {
  // Evaluated on the first call only; later changes to the variable have no effect.
  static const bool on = [] {
    const char* v = std::getenv("TAV_DEBUG_OUTPUT");
    return v && std::strcmp(v, "1") == 0;
  }();
  return on;
}

}  // namespace

void TavSetDebugOutputHook(std::function<void(const char16_t*)> hook) {
  std::lock_guard lk(HookLock());
  if (hook)
    Hook() = std::make_shared<std::function<void(const char16_t*)>>(std::move(hook));
  else
    Hook().reset();
}

extern "C" void OutputDebugStringW(LPCWSTR text) {
  if (!text) return;
  if (ToStderr()) {
    std::string s = tav::text::ToUtf8(text);
    if (s.empty() || s.back() != '\n') s += '\n';
    fwrite(s.data(), 1, s.size(), stderr);
  }
  std::shared_ptr<std::function<void(const char16_t*)>> hook;
  {
    std::lock_guard lk(HookLock());
    // The copy keeps the hook alive if another thread replaces it, and lets it run without the
    // lock.
    hook = Hook();
  }
  if (hook) (*hook)(text);
}

extern "C" void OutputDebugStringA(LPCSTR text) {
  if (!text) return;
  // The ANSI code page of the platform is UTF-8.
  std::u16string w = tav::text::FromUtf8(text);
  OutputDebugStringW(w.c_str());
}
