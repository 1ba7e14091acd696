// The system caret: one per thread, as the edit controls keep it. It is a
// position and an owner only; the edits draw their own caret.
#include <windows.h>

namespace {

struct Caret {
  HWND owner = nullptr;
  POINT pos{0, 0};
  SIZE size{0, 0};
  int hidden = 1;
};

thread_local Caret t_caret;

bool Owned(HWND hwnd) { return t_caret.owner && (!hwnd || hwnd == t_caret.owner); }

}  // namespace

BOOL CreateCaret(HWND hwnd, HBITMAP, int width, int height) {
  if (!IsWindow(hwnd)) return FALSE;
  t_caret = Caret{};
  t_caret.owner = hwnd;
  t_caret.size = SIZE{width, height};
  return TRUE;
}

BOOL DestroyCaret() {
  if (!t_caret.owner) return FALSE;
  t_caret = Caret{};
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  if (!t_caret.owner) return FALSE;
  t_caret.pos = POINT{x, y};
  return TRUE;
}

BOOL GetCaretPos(LPPOINT point) {
  if (!point || !t_caret.owner) return FALSE;
  *point = t_caret.pos;
  return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
  if (!Owned(hwnd)) return FALSE;
  if (t_caret.hidden > 0) --t_caret.hidden;
  return TRUE;
}

BOOL HideCaret(HWND hwnd) {
  if (!Owned(hwnd)) return FALSE;
  ++t_caret.hidden;
  return TRUE;
}
