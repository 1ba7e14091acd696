// Test windows whose procedure is a lambda, and a log of the messages they get.
#pragma once

#include "tav/user.h"
#include "windows.h"

#include <functional>
#include <string>
#include <vector>

namespace wintest {

using Handler = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM, bool& handled)>;

// Creates a window of the test class; the handler sees every message first and
// the rest goes to DefWindowProc.
HWND Make(DWORD style, int x, int y, int cx, int cy, HWND parent = nullptr, Handler h = nullptr, DWORD ex = 0,
          int id = 0);

// Messages received by windows made with Log = true, in order.
struct Entry {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};
std::vector<Entry>& Log();
void ClearLog();
// Only the given messages of the log, in order.
std::vector<UINT> Messages(HWND hwnd, std::initializer_list<UINT> which);
void SetLogging(HWND hwnd, bool on);

// Pumps the calling thread until done() or the time-out (ms).
bool PumpUntil(const std::function<bool()>& done, DWORD ms = 2000);

// An in-memory dialog template builder.
struct Item {
  std::u16string cls;
  int id;
  std::u16string text;
  DWORD style;
  short x, y, cx, cy;
};
std::vector<BYTE> DialogTemplateBytes(DWORD style, short cx, short cy, const std::u16string& caption,
                                      const std::vector<Item>& items);

}  // namespace wintest
