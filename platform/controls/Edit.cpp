// The "Edit" class: single-line and multi-line edits with selection, caret,
// word wrap (through the word-break procedure), scrolling, text limit,
// read-only and password modes, ES_NUMBER, one level of undo and the
// clipboard. Changes notify the parent EN_UPDATE, then EN_CHANGE.
#include "ControlsInternal.h"

#include <algorithm>

namespace tav::controls {
namespace {

constexpr int kDefaultLimit = 32767;

struct Line {
  int start;  // index of the first character
  int len;    // characters shown (no line break)
};

struct Edit {
  u16 text;
  int anchor = 0;  // selection: anchor and caret ends
  int caret = 0;
  int limit = kDefaultLimit;
  bool modified = false;
  WCHAR passwordChar = 0;
  EDITWORDBREAKPROCW wordBreak = nullptr;
  bool hasRect = false;
  RECT fmt{};  // formatting rectangle when set by EM_SETRECT
  int leftMargin = 1, rightMargin = 1;
  int firstLine = 0;  // multi-line: first visible line
  int xOffset = 0;    // pixels scrolled to the left
  // Undo: the text and selection before the last change.
  bool canUndo = false;
  u16 undoText;
  int undoAnchor = 0, undoCaret = 0;
  bool typing = false;  // the last change was typed, so the next typed character joins it
  bool mouseSelecting = false;
  std::vector<Line> lines;
  bool layoutValid = false;
};

Edit* E(HWND h) { return StateOf<Edit>(h); }
bool Multi(HWND h) { return StyleOf(h) & ES_MULTILINE; }
int SelMin(Edit* e) { return std::min(e->anchor, e->caret); }
int SelMax(Edit* e) { return std::max(e->anchor, e->caret); }

using TextDC = MeasureDC;

RECT FormatRect(HWND h, Edit* e) {
  if (e->hasRect) return e->fmt;
  RECT r;
  GetClientRect(h, &r);
  r.left += e->leftMargin;
  r.right -= e->rightMargin;
  if (Multi(h) || BorderWidth(h)) r.top += 1;
  if (r.right < r.left) r.right = r.left;
  return r;
}

// What is shown for a part of the text (password characters in password mode).
u16 Shown(Edit* e, int start, int len) {
  if (e->passwordChar) return u16(static_cast<size_t>(len), e->passwordChar);
  return e->text.substr(static_cast<size_t>(start), static_cast<size_t>(len));
}

int Width(HDC dc, Edit* e, int start, int len) {
  if (len <= 0) return 0;
  u16 s = Shown(e, start, len);
  // Tabs advance to the next multiple of eight average characters.
  if (s.find(u'\t') == u16::npos) return TextWidth(dc, s);
  int x = 0;
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  int tab = std::max(1, static_cast<int>(tm.tmAveCharWidth) * 8);
  size_t from = 0;
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == u'\t') {
      x += TextWidth(dc, s.substr(from, i - from));
      if (i < s.size()) x = (x / tab + 1) * tab;
      from = i + 1;
    }
  }
  return x;
}

bool IsDelimiter(Edit* e, int i) {
  if (e->wordBreak) return e->wordBreak(e->text.data(), i, static_cast<int>(e->text.size()), WB_ISDELIMITER) != 0;
  char16_t c = e->text[static_cast<size_t>(i)];
  return c == u' ' || c == u'\t';
}

void Layout(HWND h, Edit* e) {
  if (e->layoutValid) return;
  e->lines.clear();
  const int n = static_cast<int>(e->text.size());
  if (!Multi(h)) {
    e->lines.push_back({0, n});
    e->layoutValid = true;
    return;
  }
  bool wrap = !(StyleOf(h) & (ES_AUTOHSCROLL | WS_HSCROLL));
  RECT fr = FormatRect(h, e);
  int width = fr.right - fr.left;
  TextDC t(h);
  int i = 0;
  while (true) {
    int end = i;
    while (end < n && e->text[end] != u'\r' && e->text[end] != u'\n') ++end;
    // [i, end) is a hard line; wrap it into soft lines.
    int s = i;
    if (wrap && width > 0) {
      while (s < end) {
        // The longest prefix that fits: probe growing lengths first, so that
        // a long line costs about what its soft lines hold, not its whole
        // rest measured once per soft line.
        int good = s, bad = -1, goodW = 0, badW = 0;
        for (int probe = 32;; probe *= 2) {
          const int to = std::min(end, s + probe);
          const int w = Width(t.dc(), e, s, to - s);
          if (w > width) {
            bad = to;
            badW = w;
            break;
          }
          good = to;
          goodW = w;
          if (to == end) break;
        }
        if (bad < 0) break;  // the rest fits on one line
        // Between a prefix that fits (good) and one that does not (bad): guess
        // by the widths measured so far, which lands within a character or
        // two of the answer, instead of halving.
        while (bad - good > 1) {
          int guess = good + (int)((long long)(width - goodW) * (bad - good) / std::max(1, badW - goodW));
          guess = std::clamp(guess, good + 1, bad - 1);
          const int w = Width(t.dc(), e, s, guess - s);
          if (w <= width) {
            good = guess;
            goodW = w;
          } else {
            bad = guess;
            badW = w;
          }
        }
        const int fit = std::max(good, s + 1);
        // Break after the last delimiter inside the fitting part, when there is one.
        int brk = -1;
        for (int k = fit - 1; k > s; --k)
          if (IsDelimiter(e, k)) {
            brk = k + 1;
            break;
          }
        if (e->wordBreak) {
          // Every delimiter is a break point: break at the character that no longer fits.
          brk = fit;
        }
        if (brk <= s) brk = fit;
        e->lines.push_back({s, brk - s});
        s = brk;
        if (!e->wordBreak)
          while (s < end && e->text[s] == u' ') ++s;
      }
    }
    e->lines.push_back({s, end - s});
    if (end >= n) break;
    if (e->text[end] == u'\r' && end + 1 < n && e->text[end + 1] == u'\n') end += 2;
    else ++end;
    i = end;
  }
  e->layoutValid = true;
}

int LineOf(HWND h, Edit* e, int pos) {
  Layout(h, e);
  for (int k = static_cast<int>(e->lines.size()) - 1; k >= 0; --k)
    if (pos >= e->lines[k].start) return k;
  return 0;
}

int LineHeightOf(HWND h) {
  TextDC t(h);
  return LineHeight(t.dc());
}

int VisibleLines(HWND h, Edit* e) {
  RECT fr = FormatRect(h, e);
  return std::max(1, static_cast<int>((fr.bottom - fr.top) / std::max(1, LineHeightOf(h))));
}

// Client position of the character at pos (its left edge, the top of its line).
POINT PosFromChar(HWND h, Edit* e, int pos) {
  Layout(h, e);
  RECT fr = FormatRect(h, e);
  int line = LineOf(h, e, pos);
  const Line& L = e->lines[static_cast<size_t>(line)];
  TextDC t(h);
  int lh = LineHeight(t.dc());
  int x = Width(t.dc(), e, L.start, std::min(pos, L.start + L.len) - L.start);
  int lineWidth = Width(t.dc(), e, L.start, L.len);
  int left = fr.left;
  DWORD st = StyleOf(h);
  int avail = fr.right - fr.left;
  if ((st & ES_CENTER) && lineWidth < avail) left += (avail - lineWidth) / 2;
  else if ((st & ES_RIGHT) && lineWidth < avail) left += avail - lineWidth;
  return POINT{left + x - e->xOffset, fr.top + (line - e->firstLine) * lh};
}

int CharFromPos(HWND h, Edit* e, POINT p) {
  Layout(h, e);
  RECT fr = FormatRect(h, e);
  TextDC t(h);
  int lh = LineHeight(t.dc());
  int line = e->firstLine + (p.y < fr.top ? -1 : (p.y - fr.top) / std::max(1, lh));
  line = std::clamp(line, 0, static_cast<int>(e->lines.size()) - 1);
  const Line& L = e->lines[static_cast<size_t>(line)];
  POINT origin = PosFromChar(h, e, L.start);
  int best = L.start;
  int prev = origin.x;
  for (int i = 1; i <= L.len; ++i) {
    int x = origin.x + Width(t.dc(), e, L.start, i);
    if (p.x < (prev + x) / 2) break;
    best = L.start + i;
    prev = x;
  }
  return best;
}

// The thread's system caret follows the caret of the edit that has the focus.
void PlaceSystemCaret(HWND h, Edit* e) {
  if (GetFocus() != h) return;
  POINT p = PosFromChar(h, e, e->caret);
  SetCaretPos(p.x, p.y);
}

void ScrollCaretIntoView(HWND h, Edit* e) {
  struct Follow {
    HWND h;
    Edit* e;
    ~Follow() { PlaceSystemCaret(h, e); }
  } follow{h, e};
  Layout(h, e);
  RECT fr = FormatRect(h, e);
  if (Multi(h)) {
    int line = LineOf(h, e, e->caret);
    int vis = VisibleLines(h, e);
    if (line < e->firstLine) e->firstLine = line;
    else if (line >= e->firstLine + vis) e->firstLine = line - vis + 1;
  }
  DWORD st = StyleOf(h);
  if ((st & ES_AUTOHSCROLL) || !Multi(h)) {
    int saved = e->xOffset;
    e->xOffset = 0;
    POINT p = PosFromChar(h, e, e->caret);
    e->xOffset = saved;
    int x = p.x - fr.left;  // caret offset from the start of the line, unscrolled
    int width = fr.right - fr.left;
    if (x - e->xOffset > width - 1) e->xOffset = x - width + 1 + width / 4;
    if (x - e->xOffset < 0) e->xOffset = std::max(0, x - width / 4);
    if (e->xOffset > 0) {
      // Nothing to scroll when the whole text fits.
      TextDC t(h);
      int line = LineOf(h, e, e->caret);
      const Line& L = e->lines[static_cast<size_t>(line)];
      if (Width(t.dc(), e, L.start, L.len) <= width) e->xOffset = 0;
    }
  }
}

void Changed(HWND h, Edit* e) {
  e->layoutValid = false;
  e->modified = true;
  ScrollCaretIntoView(h, e);
}

void SaveUndo(Edit* e) {
  e->canUndo = true;
  e->undoText = e->text;
  e->undoAnchor = e->anchor;
  e->undoCaret = e->caret;
}

// Replaces the selection with s; honours the text limit. Returns false when
// nothing could be inserted because of the limit (and s was not empty).
bool ReplaceSelection(HWND h, Edit* e, u16 s, bool undoable, bool typed) {
  if (!Multi(h)) {
    size_t brk = s.find_first_of(u"\r\n");
    if (brk != u16::npos) s.resize(brk);
  }
  int a = SelMin(e), b = SelMax(e);
  int room = e->limit - (static_cast<int>(e->text.size()) - (b - a));
  bool cut = false;
  if (room < static_cast<int>(s.size())) {
    s.resize(static_cast<size_t>(std::max(0, room)));
    cut = true;
  }
  if (cut && s.empty() && a == b) {
    NotifyCommand(h, EN_MAXTEXT);
    return false;
  }
  if (undoable && !(typed && e->typing)) SaveUndo(e);
  e->typing = typed;
  e->text.replace(static_cast<size_t>(a), static_cast<size_t>(b - a), s);
  e->anchor = e->caret = a + static_cast<int>(s.size());
  Changed(h, e);
  if (cut) NotifyCommand(h, EN_MAXTEXT);
  return true;
}

void AfterChange(HWND h) {
  NotifyCommand(h, EN_UPDATE);
  if (!IsWindow(h)) return;
  InvalidateRect(h, nullptr, TRUE);
  NotifyCommand(h, EN_CHANGE);
}

void SetSelection(HWND h, Edit* e, int anchor, int caret) {
  int n = static_cast<int>(e->text.size());
  e->anchor = std::clamp(anchor, 0, n);
  e->caret = std::clamp(caret, 0, n);
  e->typing = false;
  ScrollCaretIntoView(h, e);
  InvalidateRect(h, nullptr, TRUE);
}

bool ReadOnly(HWND h) { return StyleOf(h) & ES_READONLY; }

void Copy(HWND h, Edit* e) {
  if (e->passwordChar || SelMin(e) == SelMax(e)) return;
  u16 s = e->text.substr(static_cast<size_t>(SelMin(e)), static_cast<size_t>(SelMax(e) - SelMin(e)));
  if (!OpenClipboard(h)) return;
  EmptyClipboard();
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, (s.size() + 1) * sizeof(WCHAR));
  if (g) {
    auto* p = static_cast<WCHAR*>(GlobalLock(g));
    std::copy(s.begin(), s.end(), p);
    p[s.size()] = 0;
    GlobalUnlock(g);
    SetClipboardData(CF_UNICODETEXT, g);
  }
  CloseClipboard();
}

void Paste(HWND h, Edit* e) {
  if (ReadOnly(h)) return;
  if (!OpenClipboard(h)) return;
  u16 s;
  if (HGLOBAL g = GetClipboardData(CF_UNICODETEXT)) {
    if (auto* p = static_cast<const WCHAR*>(GlobalLock(g))) {
      size_t max = GlobalSize(g) / sizeof(WCHAR);
      size_t n = 0;
      while (n < max && p[n]) ++n;
      s.assign(p, n);
      GlobalUnlock(g);
    }
  }
  CloseClipboard();
  if (s.empty()) return;
  if (ReplaceSelection(h, e, s, true, false)) AfterChange(h);
}

void Clear(HWND h, Edit* e) {
  if (ReadOnly(h) || SelMin(e) == SelMax(e)) return;
  ReplaceSelection(h, e, u16(), true, false);
  AfterChange(h);
}

bool IsWordChar(char16_t c) { return !(c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'); }

int WordLeft(Edit* e, int pos) {
  if (e->wordBreak) return e->wordBreak(e->text.data(), pos, static_cast<int>(e->text.size()), WB_LEFT);
  while (pos > 0 && !IsWordChar(e->text[pos - 1])) --pos;
  while (pos > 0 && IsWordChar(e->text[pos - 1])) --pos;
  return pos;
}

int WordRight(Edit* e, int pos) {
  int n = static_cast<int>(e->text.size());
  if (e->wordBreak) return e->wordBreak(e->text.data(), pos, n, WB_RIGHT);
  while (pos < n && IsWordChar(e->text[pos])) ++pos;
  while (pos < n && !IsWordChar(e->text[pos])) ++pos;
  return pos;
}

// A caret position never falls between the two halves of a line break or a
// surrogate pair.
int Step(Edit* e, int pos, int dir) {
  int n = static_cast<int>(e->text.size());
  pos += dir;
  if (pos > 0 && pos < n) {
    char16_t a = e->text[pos - 1], b = e->text[pos];
    bool split = (a == u'\r' && b == u'\n') || (a >= 0xD800 && a < 0xDC00 && b >= 0xDC00 && b < 0xE000);
    if (split) pos += dir;
  }
  return std::clamp(pos, 0, n);
}

void MoveCaret(HWND h, Edit* e, int to, bool extend) {
  if (extend) e->caret = to;
  else e->anchor = e->caret = to;
  e->typing = false;
  ScrollCaretIntoView(h, e);
  InvalidateRect(h, nullptr, TRUE);
}

void KeyDown(HWND h, Edit* e, WPARAM vk) {
  bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  int n = static_cast<int>(e->text.size());
  Layout(h, e);
  switch (vk) {
    case VK_LEFT:
      if (!shift && SelMin(e) != SelMax(e)) MoveCaret(h, e, SelMin(e), false);
      else MoveCaret(h, e, ctrl ? WordLeft(e, e->caret) : Step(e, e->caret, -1), shift);
      break;
    case VK_RIGHT:
      if (!shift && SelMin(e) != SelMax(e)) MoveCaret(h, e, SelMax(e), false);
      else MoveCaret(h, e, ctrl ? WordRight(e, e->caret) : Step(e, e->caret, 1), shift);
      break;
    case VK_HOME: {
      int to = ctrl || !Multi(h) ? 0 : e->lines[static_cast<size_t>(LineOf(h, e, e->caret))].start;
      MoveCaret(h, e, to, shift);
      break;
    }
    case VK_END: {
      int to = n;
      if (Multi(h) && !ctrl) {
        const Line& L = e->lines[static_cast<size_t>(LineOf(h, e, e->caret))];
        to = L.start + L.len;
      }
      MoveCaret(h, e, to, shift);
      break;
    }
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
      if (!Multi(h)) {
        if (vk == VK_UP) MoveCaret(h, e, Step(e, e->caret, -1), shift);
        if (vk == VK_DOWN) MoveCaret(h, e, Step(e, e->caret, 1), shift);
        break;
      }
      int line = LineOf(h, e, e->caret);
      int delta = vk == VK_UP ? -1 : vk == VK_DOWN ? 1 : (vk == VK_PRIOR ? -1 : 1) * VisibleLines(h, e);
      int target = std::clamp(line + delta, 0, static_cast<int>(e->lines.size()) - 1);
      if (target == line) break;
      POINT p = PosFromChar(h, e, e->caret);
      int lh = LineHeightOf(h);
      p.y += (target - line) * lh;
      if (target < e->firstLine) e->firstLine = target;
      else if (target >= e->firstLine + VisibleLines(h, e)) e->firstLine = target - VisibleLines(h, e) + 1;
      // Same x on the target line.
      const Line& L = e->lines[static_cast<size_t>(target)];
      TextDC t(h);
      POINT origin = PosFromChar(h, e, L.start);
      int best = L.start;
      for (int i = 1; i <= L.len; ++i) {
        int x = origin.x + Width(t.dc(), e, L.start, i);
        int prevX = origin.x + Width(t.dc(), e, L.start, i - 1);
        if (p.x < (prevX + x) / 2) break;
        best = L.start + i;
      }
      MoveCaret(h, e, best, shift);
      break;
    }
    case VK_DELETE:
      if (ReadOnly(h)) break;
      if (shift) {
        SendMessageW(h, WM_CUT, 0, 0);
        break;
      }
      if (SelMin(e) == SelMax(e)) {
        if (e->caret >= n) break;
        e->anchor = Step(e, e->caret, 1);
      }
      ReplaceSelection(h, e, u16(), true, false);
      AfterChange(h);
      break;
    case VK_INSERT:
      if (ctrl) SendMessageW(h, WM_COPY, 0, 0);
      else if (shift) SendMessageW(h, WM_PASTE, 0, 0);
      break;
  }
}

void Char(HWND h, Edit* e, WCHAR c) {
  DWORD st = StyleOf(h);
  switch (c) {
    case 1:  // Ctrl+A
      SetSelection(h, e, 0, static_cast<int>(e->text.size()));
      return;
    // The clipboard keys go through the clipboard messages, so that a
    // subclassed edit that filters WM_PASTE sees keyboard pastes too.
    case 3: SendMessageW(h, WM_COPY, 0, 0); return;  // Ctrl+C
    case 22: SendMessageW(h, WM_PASTE, 0, 0); return;  // Ctrl+V
    case 24: SendMessageW(h, WM_CUT, 0, 0); return;  // Ctrl+X
    case 26: SendMessageW(h, EM_UNDO, 0, 0); return;  // Ctrl+Z
  }
  if (ReadOnly(h)) return;
  if (c == VK_BACK) {
    if (SelMin(e) == SelMax(e)) {
      if (e->caret == 0) return;
      e->anchor = Step(e, e->caret, -1);
    }
    ReplaceSelection(h, e, u16(), true, true);
    AfterChange(h);
    return;
  }
  u16 s;
  if (c == u'\r' || c == u'\n') {
    if (!Multi(h)) return;
    s = u"\r\n";
  } else if (c == u'\t') {
    if (!Multi(h)) return;
    s = u"\t";
  } else if (c < 32) {
    return;
  } else {
    if ((st & ES_NUMBER) && !(c >= u'0' && c <= u'9')) {
      MessageBeep(0);
      return;
    }
    if ((st & ES_UPPERCASE) && c >= u'a' && c <= u'z') c = static_cast<WCHAR>(c - 32);
    if ((st & ES_LOWERCASE) && c >= u'A' && c <= u'Z') c = static_cast<WCHAR>(c + 32);
    s.assign(1, c);
  }
  if (ReplaceSelection(h, e, s, true, true)) AfterChange(h);
}

void Paint(HWND h, HDC dc) {
  Edit* e = E(h);
  Layout(h, e);
  RECT rc;
  GetClientRect(h, &rc);
  bool enabled = IsWindowEnabled(h);
  // The parent is asked with the control's font in the DC, as for the other
  // controls, but the text stays in that font whatever the answer selects:
  // caret, selection and scrolling are measured in it.
  HGDIOBJ oldFont = SelectObject(dc, ControlFont(h));
  HBRUSH br = CtlColor(h, dc, (ReadOnly(h) || !enabled) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
  SelectObject(dc, ControlFont(h));
  COLORREF textColor = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
  FillRect(dc, &rc, br ? br : GetSysColorBrush(COLOR_WINDOW));
  RECT fr = FormatRect(h, e);
  int lh = LineHeight(dc);
  bool focus = GetFocus() == h;
  bool showSel = focus || (StyleOf(h) & ES_NOHIDESEL);
  int a = SelMin(e), b = SelMax(e);
  SaveDC(dc);
  IntersectClipRect(dc, fr.left, fr.top, fr.right, fr.bottom);
  SetBkMode(dc, TRANSPARENT);
  for (int k = e->firstLine; k < static_cast<int>(e->lines.size()); ++k) {
    const Line& L = e->lines[static_cast<size_t>(k)];
    POINT p = PosFromChar(h, e, L.start);
    if (p.y >= fr.bottom) break;
    u16 s = Shown(e, L.start, L.len);
    int s0 = std::clamp(a, L.start, L.start + L.len), s1 = std::clamp(b, L.start, L.start + L.len);
    SetTextColor(dc, textColor);
    if (!s.empty()) TextOutW(dc, p.x, p.y, s.data(), static_cast<int>(s.size()));
    if (showSel && s1 > s0) {
      int x0 = p.x + Width(dc, e, L.start, s0 - L.start), x1 = p.x + Width(dc, e, L.start, s1 - L.start);
      RECT sel{x0, p.y, x1, p.y + lh};
      FillSolid(dc, sel, GetSysColor(COLOR_HIGHLIGHT));
      u16 part = Shown(e, s0, s1 - s0);
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      TextOutW(dc, x0, p.y, part.data(), static_cast<int>(part.size()));
    }
  }
  RestoreDC(dc, -1);
  if (focus && a == b) {
    POINT p = PosFromChar(h, e, e->caret);
    if (p.x >= fr.left - 1 && p.x <= fr.right && p.y >= fr.top && p.y < fr.bottom)
      FillSolid(dc, RECT{p.x, p.y, p.x + 1, p.y + lh}, textColor);
  }
  SelectObject(dc, oldFont);
}

void SetText(HWND h, Edit* e, LPCWSTR s) {
  e->text = s ? s : u"";
  if (!Multi(h)) {
    size_t brk = e->text.find_first_of(u"\r\n");
    if (brk != u16::npos) e->text.resize(brk);
  }
  e->anchor = e->caret = 0;
  e->firstLine = 0;
  e->xOffset = 0;
  e->canUndo = false;
  e->typing = false;
  e->layoutValid = false;
  e->modified = false;
}

LRESULT CALLBACK EditProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  Edit* e = E(h);
  if (!e && msg != WM_NCCREATE) return DefWindowProcW(h, msg, w, l);
  switch (msg) {
    case WM_NCCREATE: {
      e = Attach<Edit>(h);
      auto* cs = reinterpret_cast<CREATESTRUCTW*>(l);
      if (cs->style & ES_PASSWORD) e->passwordChar = u'*';
      if (cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) SetText(h, e, cs->lpszName);
      // Single-line edits never wrap; multi-line ones keep their text on the left.
      return DefWindowProcW(h, msg, w, l);
    }
    case WM_NCDESTROY:
      if (POINT p; GetCaretPos(&p) && GetFocus() == h) DestroyCaret();
      Detach<Edit>(h);
      break;
    case WM_NCCALCSIZE: return FlatNcCalcSize(h, w, l);
    case WM_NCPAINT: PaintFlatBorder(h); return 0;
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      if (Multi(h)) code |= DLGC_WANTALLKEYS;
      // A multi-line edit without ES_WANTRETURN leaves Enter to the dialog.
      if (auto* m = reinterpret_cast<MSG*>(l)) {
        if (m->message == WM_KEYDOWN && m->wParam == VK_RETURN && !(StyleOf(h) & ES_WANTRETURN)) code &= ~DLGC_WANTALLKEYS;
        if (m->message == WM_KEYDOWN && m->wParam == VK_ESCAPE && Multi(h)) code &= ~DLGC_WANTALLKEYS;
        if (m->message == WM_KEYDOWN && m->wParam == VK_TAB && Multi(h) && GetKeyState(VK_CONTROL) >= 0)
          code &= ~DLGC_WANTALLKEYS;
      }
      return code;
    }
    case WM_SETTEXT:
      SetText(h, e, reinterpret_cast<LPCWSTR>(l));
      DefWindowProcW(h, msg, w, l);
      AfterChange(h);
      return TRUE;
    case WM_GETTEXT: {
      auto* buf = reinterpret_cast<LPWSTR>(l);
      int max = static_cast<int>(w);
      if (!buf || max <= 0) return 0;
      int n = std::min(max - 1, static_cast<int>(e->text.size()));
      std::copy_n(e->text.data(), n, buf);
      buf[n] = 0;
      return n;
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(e->text.size());
    case WM_SETFONT:
      DefWindowProcW(h, msg, w, l);
      e->layoutValid = false;
      if (l) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_SIZE: e->layoutValid = false; ScrollCaretIntoView(h, e); InvalidateRect(h, nullptr, TRUE); break;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: return PaintMessage(h, msg, w, Paint);
    case WM_ENABLE: InvalidateRect(h, nullptr, TRUE); return 0;
    case WM_SETFOCUS:
      CreateCaret(h, nullptr, 1, LineHeightOf(h));
      PlaceSystemCaret(h, e);
      InvalidateRect(h, nullptr, TRUE);
      NotifyCommand(h, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      DestroyCaret();
      e->mouseSelecting = false;
      InvalidateRect(h, nullptr, TRUE);
      NotifyCommand(h, EN_KILLFOCUS);
      return 0;
    case WM_KEYDOWN: KeyDown(h, e, w); return 0;
    case WM_CHAR: Char(h, e, static_cast<WCHAR>(w)); return 0;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != h) SetFocus(h);
      if (!IsWindow(h)) return 0;
      e = E(h);
      int pos = CharFromPos(h, e, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
      MoveCaret(h, e, pos, (w & MK_SHIFT) != 0);
      e->mouseSelecting = true;
      SetCapture(h);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (e->mouseSelecting && (w & MK_LBUTTON)) {
        int pos = CharFromPos(h, e, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
        if (pos != e->caret) MoveCaret(h, e, pos, true);
      }
      return 0;
    case WM_LBUTTONUP:
      if (e->mouseSelecting) {
        e->mouseSelecting = false;
        if (GetCapture() == h) ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED: e->mouseSelecting = false; return 0;
    case WM_LBUTTONDBLCLK: {
      int pos = CharFromPos(h, e, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
      int n = static_cast<int>(e->text.size());
      int a = pos, b = pos;
      while (a > 0 && IsWordChar(e->text[a - 1])) --a;
      while (b < n && IsWordChar(e->text[b])) ++b;
      SetSelection(h, e, a, b);
      return 0;
    }
    case WM_MOUSEWHEEL:
      if (Multi(h)) {
        int lines = -GET_WHEEL_DELTA_WPARAM(w) / WHEEL_DELTA * 3;
        SendMessageW(h, EM_LINESCROLL, 0, lines);
      }
      return 0;
    case WM_CONTEXTMENU: return 0;
    case WM_COPY: Copy(h, e); return 0;
    case WM_CUT:
      if (ReadOnly(h) || e->passwordChar) return 0;
      Copy(h, e);
      Clear(h, e);
      return 0;
    case WM_PASTE: Paste(h, e); return 0;
    case WM_CLEAR: Clear(h, e); return 0;
    case WM_UNDO:
    case EM_UNDO: {
      if (!e->canUndo) return FALSE;
      // Undo is its own inverse: undoing twice redoes.
      std::swap(e->text, e->undoText);
      std::swap(e->anchor, e->undoAnchor);
      std::swap(e->caret, e->undoCaret);
      e->typing = false;
      Changed(h, e);
      AfterChange(h);
      return TRUE;
    }
    case EM_CANUNDO: return e->canUndo;
    case EM_EMPTYUNDOBUFFER: e->canUndo = false; e->typing = false; return 0;
    case EM_GETSEL: {
      DWORD a = static_cast<DWORD>(SelMin(e)), b = static_cast<DWORD>(SelMax(e));
      if (w) *reinterpret_cast<DWORD*>(w) = a;
      if (l) *reinterpret_cast<DWORD*>(l) = b;
      return MAKELRESULT(std::min<DWORD>(a, 0xFFFF), std::min<DWORD>(b, 0xFFFF));
    }
    case EM_SETSEL: {
      int n = static_cast<int>(e->text.size());
      int a = static_cast<int>(w), b = static_cast<int>(l);
      if (a == -1) {
        SetSelection(h, e, e->caret, e->caret);
        return 0;
      }
      if (a < 0 || a > n) a = n;
      if (b < 0 || b > n) b = n;
      SetSelection(h, e, a, b);
      return 0;
    }
    case EM_REPLACESEL: {
      auto* s = reinterpret_cast<LPCWSTR>(l);
      ReplaceSelection(h, e, s ? u16(s) : u16(), w != 0, false);
      AfterChange(h);
      return 0;
    }
    case EM_LIMITTEXT: e->limit = w ? static_cast<int>(std::min<WPARAM>(w, 0x7FFFFFFE)) : 0x7FFFFFFE; return 0;
    case EM_GETLIMITTEXT: return e->limit;
    case EM_GETMODIFY: return e->modified;
    case EM_SETMODIFY: e->modified = w != 0; return 0;
    case EM_SETREADONLY: {
      LONG s = GetWindowLongW(h, GWL_STYLE);
      SetWindowLongW(h, GWL_STYLE, w ? (s | ES_READONLY) : (s & ~ES_READONLY));
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case EM_SETPASSWORDCHAR:
      e->passwordChar = static_cast<WCHAR>(w);
      {
        LONG s = GetWindowLongW(h, GWL_STYLE);
        SetWindowLongW(h, GWL_STYLE, w ? (s | ES_PASSWORD) : (s & ~ES_PASSWORD));
      }
      e->layoutValid = false;
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case EM_GETPASSWORDCHAR: return e->passwordChar;
    case EM_SETWORDBREAKPROC:
      e->wordBreak = reinterpret_cast<EDITWORDBREAKPROCW>(l);
      e->layoutValid = false;
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case EM_GETWORDBREAKPROC: return reinterpret_cast<LRESULT>(e->wordBreak);
    case EM_SETRECT:
    case EM_SETRECTNP:
      if (l) {
        e->hasRect = true;
        e->fmt = *reinterpret_cast<const RECT*>(l);
      } else {
        e->hasRect = false;
      }
      e->layoutValid = false;
      if (msg == EM_SETRECT) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case EM_GETRECT:
      if (l) *reinterpret_cast<RECT*>(l) = FormatRect(h, e);
      return 0;
    case EM_SETMARGINS:
      if (w & EC_LEFTMARGIN) e->leftMargin = LOWORD(l) == EC_USEFONTINFO ? 1 : LOWORD(l);
      if (w & EC_RIGHTMARGIN) e->rightMargin = HIWORD(l) == EC_USEFONTINFO ? 1 : HIWORD(l);
      e->layoutValid = false;
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case EM_GETMARGINS: return MAKELRESULT(e->leftMargin, e->rightMargin);
    case EM_GETLINECOUNT: Layout(h, e); return static_cast<LRESULT>(e->lines.size());
    case EM_LINEINDEX: {
      Layout(h, e);
      int line = static_cast<int>(w) == -1 ? LineOf(h, e, e->caret) : static_cast<int>(w);
      if (line < 0 || line >= static_cast<int>(e->lines.size())) return -1;
      return e->lines[static_cast<size_t>(line)].start;
    }
    case EM_LINELENGTH: {
      Layout(h, e);
      int pos = static_cast<int>(w);
      if (pos == -1) {
        // The unselected characters of the lines the selection touches.
        int la = LineOf(h, e, SelMin(e)), lb = LineOf(h, e, SelMax(e));
        const Line& A = e->lines[static_cast<size_t>(la)];
        const Line& B = e->lines[static_cast<size_t>(lb)];
        return (SelMin(e) - A.start) + (B.start + B.len - SelMax(e));
      }
      return e->lines[static_cast<size_t>(LineOf(h, e, pos))].len;
    }
    case EM_LINEFROMCHAR: {
      int pos = static_cast<int>(w);
      return LineOf(h, e, pos < 0 ? SelMin(e) : pos);
    }
    case EM_GETLINE: {
      Layout(h, e);
      auto* buf = reinterpret_cast<LPWSTR>(l);
      if (!buf || static_cast<size_t>(w) >= e->lines.size()) return 0;
      int max = *reinterpret_cast<WORD*>(buf);
      const Line& L = e->lines[w];
      int n = std::min(max, L.len);
      std::copy_n(e->text.data() + L.start, n, buf);
      return n;  // not terminated, as the message defines
    }
    case EM_GETFIRSTVISIBLELINE: return Multi(h) ? e->firstLine : 0;
    case EM_LINESCROLL: {
      Layout(h, e);
      if (Multi(h)) {
        int maxFirst = std::max(0, static_cast<int>(e->lines.size()) - 1);
        e->firstLine = std::clamp(e->firstLine + static_cast<int>(l), 0, maxFirst);
      }
      e->xOffset = std::max(0, e->xOffset + static_cast<int>(w) * 8);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case EM_SCROLL: {
      if (!Multi(h)) return 0;
      int delta = 0;
      switch (w) {
        case SB_LINEUP: delta = -1; break;
        case SB_LINEDOWN: delta = 1; break;
        case SB_PAGEUP: delta = -VisibleLines(h, e); break;
        case SB_PAGEDOWN: delta = VisibleLines(h, e); break;
      }
      int before = e->firstLine;
      SendMessageW(h, EM_LINESCROLL, 0, delta);
      return MAKELRESULT(e->firstLine - before, TRUE);
    }
    case EM_SCROLLCARET: ScrollCaretIntoView(h, e); InvalidateRect(h, nullptr, TRUE); return TRUE;
    case EM_POSFROMCHAR: {
      int pos = static_cast<int>(w);
      if (pos < 0 || pos > static_cast<int>(e->text.size())) return -1;
      POINT p = PosFromChar(h, e, pos);
      return MAKELRESULT(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
    }
    case EM_CHARFROMPOS: {
      POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      int pos = CharFromPos(h, e, p);
      return MAKELRESULT(static_cast<WORD>(pos), static_cast<WORD>(LineOf(h, e, pos)));
    }
    case EM_SETTABSTOPS: return TRUE;
    case EM_FMTLINES: return w != 0;
    case EM_GETHANDLE: return 0;
  }
  return DefWindowProcW(h, msg, w, l);
}

}  // namespace

void RegisterEdit() { RegisterControlClass(WC_EDIT, EditProc, CS_DBLCLKS, LoadCursorW(nullptr, IDC_IBEAM)); }

}  // namespace tav::controls
