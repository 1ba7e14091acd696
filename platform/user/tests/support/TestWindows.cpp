/*
 * Gives tests windows whose messages go to a lambda, and records messages for windows that have
 * logging on. Make registers the class once, parks the handler in a thread-local and creates the
 * window; Proc claims it at WM_NCCREATE and from then on looks it up by window handle. The handler
 * map, the logged set and the log are shared between threads and guarded by one mutex. The last
 * part packs dialog templates into bytes.
 */
#include "TestWindows.h"

#include <map>
#include <mutex>
#include <set>

namespace wintest {

namespace {
std::mutex g_m;
std::map<HWND, Handler> g_handlers;
std::set<HWND> g_logged;
std::vector<Entry> g_log;
// CreateWindowExW sends messages before it returns the handle, so Make cannot file the handler
// under it in time. It waits here until WM_NCCREATE.
thread_local Handler t_pending;

LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  // Copied under the lock and called outside it: a handler may send messages or destroy windows,
  // which re-enters Proc and would deadlock on this non-recursive mutex.
  Handler handler;
  {
    std::lock_guard<std::mutex> lk(g_m);
    if (msg == WM_NCCREATE && t_pending) {
      g_handlers[h] = t_pending;
      t_pending = nullptr;
    }
    auto it = g_handlers.find(h);
    if (it != g_handlers.end()) handler = it->second;
    if (g_logged.count(h)) g_log.push_back({h, msg, w, l});
  }
  if (handler) {
    bool handled = false;
    LRESULT r = handler(h, msg, w, l, handled);
    if (handled) return r;
  }
  if (msg == WM_NCDESTROY) {
    std::lock_guard<std::mutex> lk(g_m);
    g_handlers.erase(h);
    g_logged.erase(h);
  }
  return DefWindowProcW(h, msg, w, l);
}

void Register() {
  static bool done = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = u"TavTestWindow";
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    return RegisterClassExW(&wc) != 0;
  }();
  (void)done;
}
}  // namespace

HWND Make(DWORD style, int x, int y, int cx, int cy, HWND parent, Handler h, DWORD ex, int id) {
  Register();
  t_pending = h;
  HWND hwnd = CreateWindowExW(ex, u"TavTestWindow", u"test", style, x, y, cx, cy, parent,
                              reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
  // If creation fails before WM_NCCREATE, the handler is still parked and would otherwise go to
  // the next window of this thread.
  t_pending = nullptr;
  return hwnd;
}

std::vector<Entry>& Log() { return g_log; }
void ClearLog() {
  std::lock_guard<std::mutex> lk(g_m);
  g_log.clear();
}

std::vector<UINT> Messages(HWND hwnd, std::initializer_list<UINT> which) {
  std::lock_guard<std::mutex> lk(g_m);
  std::vector<UINT> out;
  for (auto& e : g_log)
    if (e.hwnd == hwnd && std::find(which.begin(), which.end(), e.msg) != which.end()) out.push_back(e.msg);
  return out;
}

void SetLogging(HWND hwnd, bool on) {
  std::lock_guard<std::mutex> lk(g_m);
  if (on) g_logged.insert(hwnd);
  else g_logged.erase(hwnd);
}

bool PumpUntil(const std::function<bool()>& done, DWORD ms) { return tav::PumpMessagesUntil(done, ms); }

static void Put(std::vector<BYTE>& v, const void* p, size_t n) {
  auto* b = static_cast<const BYTE*>(p);
  v.insert(v.end(), b, b + n);
}
static void PutW(std::vector<BYTE>& v, WORD w) { Put(v, &w, 2); }
static void PutS(std::vector<BYTE>& v, const std::u16string& s) {
  for (char16_t c : s) PutW(v, c);
  PutW(v, 0);
}
static void Align4(std::vector<BYTE>& v) {
  while (v.size() % 4) v.push_back(0);
}

std::vector<BYTE> DialogTemplateBytes(DWORD style, short cx, short cy, const std::u16string& caption,
                                      const std::vector<Item>& items) {
  std::vector<BYTE> v;
  DLGTEMPLATE t{style, 0, static_cast<WORD>(items.size()), 10, 10, cx, cy};
  Put(v, &t, sizeof t);
  PutW(v, 0);  // menu
  PutW(v, 0);  // class
  PutS(v, caption);
  for (auto& it : items) {
    // Each item header has to start on a multiple of four bytes, so 26 bytes so far are padded to
    // 28.
    Align4(v);
    DLGITEMTEMPLATE d{static_cast<DWORD>(it.style | WS_CHILD), 0, it.x, it.y, it.cx, it.cy, static_cast<WORD>(it.id)};
    Put(v, &d, sizeof d);
    PutS(v, it.cls);
    PutS(v, it.text);
    PutW(v, 0);
  }
  return v;
}

}  // namespace wintest
