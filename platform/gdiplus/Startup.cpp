// GdiplusStartup and GdiplusShutdown: a count of live tokens.
#include "GpImage.h"

#include <atomic>
#include <mutex>
#include <set>

namespace {

std::mutex& TokenLock() {
  static std::mutex* m = new std::mutex;
  return *m;
}
std::set<ULONG_PTR>& Tokens() {
  static auto* s = new std::set<ULONG_PTR>;
  return *s;
}
std::atomic<int> g_live{0};
ULONG_PTR g_next = 1;

Gdiplus::Status WINAPI NoHook(ULONG_PTR* token) {
  if (token) *token = 0;
  return Gdiplus::Ok;
}
void WINAPI NoUnhook(ULONG_PTR) {}

}  // namespace

namespace tav::gdiplus {
bool Started() { return g_live.load() > 0; }
}  // namespace tav::gdiplus

namespace Gdiplus {

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output) {
  if (!token || !input) return InvalidParameter;
  if (input->GdiplusVersion != 1) return UnsupportedGdiplusVersion;
  if (input->SuppressBackgroundThread && !output) return InvalidParameter;
  if (output) {
    output->NotificationHook = NoHook;
    output->NotificationUnhook = NoUnhook;
  }
  std::lock_guard<std::mutex> lk(TokenLock());
  *token = g_next++;
  Tokens().insert(*token);
  ++g_live;
  return Ok;
}

void GdiplusShutdown(ULONG_PTR token) {
  std::lock_guard<std::mutex> lk(TokenLock());
  if (Tokens().erase(token)) --g_live;
}

}  // namespace Gdiplus
