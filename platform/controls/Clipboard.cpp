// The clipboard of the process. One window (or thread) has it open at a time;
// the data are global memory blocks owned by the clipboard. CF_TEXT and
// CF_UNICODETEXT stand in for each other, converted in the ANSI code page.
// On a real display the text is shared with the desktop: a text set here is
// offered to other programs when the clipboard closes, and a text another
// program copied later is taken in when the clipboard opens.
#include "ControlsInternal.h"
#include "tav/display.h"

#include <algorithm>

#include <map>
#include <mutex>

namespace {

// Keeps a table of format-to-handle pairs behind a mutex and builds the Win32 clipboard calls on
// it. A writer opens, empties, sets data and closes; a reader opens, gets data and closes.
// Emptying, setting, getting and closing succeed only on the thread that opened, while the query
// calls need no open clipboard. Handles in data and synthesized belong to this state and are freed
// when replaced or emptied. Desktop text enters in OpenClipboard and leaves in CloseClipboard.
struct ClipboardState {
  std::mutex m;
  bool open = false;
  // Access is tied to the thread, not to the window, so a null openWindow is still a valid open.
  DWORD openThread = 0;
  HWND openWindow = nullptr;
  // The window that last emptied the clipboard; it gets WM_DESTROYCLIPBOARD when the next
  // EmptyClipboard drops its data.
  HWND owner = nullptr;
  bool emptied = false;  // EmptyClipboard was called while open
  bool textSet = false;  // a text was set while open
  std::map<UINT, HANDLE> data;
  std::map<UINT, HANDLE> synthesized;  // conversions made on request
  DWORD sequence = 1;
  std::map<std::u16string, UINT> registered;
  UINT nextFormat = 0xC000;
};

ClipboardState& S() {
  // Never deleted, so clipboard calls made while other statics are being destroyed still find a
  // live mutex.
  static ClipboardState* s = new ClipboardState;
  return *s;
}

bool OpenedByCaller(ClipboardState& s) { return s.open && s.openThread == GetCurrentThreadId(); }

void FreeAll(std::map<UINT, HANDLE>& m) {
  for (auto& [f, h] : m)
    if (h) GlobalFree(h);
  m.clear();
}

// Returns a new block that the caller must free or store, or null. A wanted format other than
// CF_UNICODETEXT gives ANSI text. Both scans stop at the block's size as well as at a zero,
// because a block may lack a terminator: three bytes "abc" give n = 3 and an output of 4 WCHARs.
HGLOBAL Convert(UINT want, HANDLE from) {
  SIZE_T size = GlobalSize(from);
  auto* p = static_cast<const BYTE*>(GlobalLock(from));
  if (!p) return nullptr;
  HGLOBAL out = nullptr;
  if (want == CF_UNICODETEXT) {
    int n = 0;
    while (static_cast<SIZE_T>(n) < size && p[n]) ++n;
    int wn = MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<LPCSTR>(p), n, nullptr, 0);
    out = GlobalAlloc(GMEM_MOVEABLE, (static_cast<SIZE_T>(wn) + 1) * sizeof(WCHAR));
    if (out) {
      auto* w = static_cast<WCHAR*>(GlobalLock(out));
      MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<LPCSTR>(p), n, w, wn);
      w[wn] = 0;
      GlobalUnlock(out);
    }
  } else {
    // Dividing by the unit size ignores an odd last byte: a 7-byte block is read as at most 3
    // units.
    auto* w = reinterpret_cast<const WCHAR*>(p);
    int n = 0;
    while (static_cast<SIZE_T>(n) < size / sizeof(WCHAR) && w[n]) ++n;
    int an = WideCharToMultiByte(CP_ACP, 0, w, n, nullptr, 0, nullptr, nullptr);
    out = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(an) + 1);
    if (out) {
      auto* a = static_cast<char*>(GlobalLock(out));
      WideCharToMultiByte(CP_ACP, 0, w, n, a, an, nullptr, nullptr);
      a[an] = 0;
      GlobalUnlock(out);
    }
  }
  GlobalUnlock(from);
  return out;
}

// The clipboard's text as UTF-16, from either text format.
bool TextOf(ClipboardState& s, std::u16string* out) {
  auto it = s.data.find(CF_UNICODETEXT);
  HGLOBAL conv = nullptr;
  HANDLE h = it != s.data.end() ? it->second : nullptr;
  // No usable Unicode block, so one is made from CF_TEXT. It is temporary and not cached in
  // synthesized, hence the GlobalFree on each later way out.
  if (!h) {
    auto a = s.data.find(CF_TEXT);
    if (a == s.data.end() || !a->second) return false;
    h = conv = Convert(CF_UNICODETEXT, a->second);
    if (!h) return false;
  }
  SIZE_T n = GlobalSize(h) / sizeof(WCHAR);
  auto* w = static_cast<const WCHAR*>(GlobalLock(h));
  if (!w) {
    if (conv) GlobalFree(conv);
    return false;
  }
  SIZE_T len = 0;
  while (len < n && w[len]) ++len;
  out->assign(w, len);
  GlobalUnlock(h);
  if (conv) GlobalFree(conv);
  return true;
}

// Takes in the text another program of the desktop copied after us.
void ImportDesktopText(ClipboardState& s, const std::u16string& text) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(WCHAR));
  if (!h) return;
  auto* w = static_cast<WCHAR*>(GlobalLock(h));
  std::copy(text.begin(), text.end(), w);
  w[text.size()] = 0;
  GlobalUnlock(h);
  // The old blocks go only after the new one is filled, so a failed allocation leaves the previous
  // contents in place.
  FreeAll(s.data);
  FreeAll(s.synthesized);
  s.data[CF_UNICODETEXT] = h;
  // No window of this process supplied the text, so the next EmptyClipboard has nobody to notify.
  s.owner = nullptr;
  ++s.sequence;
}

}  // namespace

extern "C" {

BOOL OpenClipboard(HWND owner) {
  // Asked before the lock: the desktop may take a moment to answer.
  std::u16string desktop;
  bool foreign = tav::DesktopClipboardForeign() && tav::DesktopClipboardText(&desktop);
  auto& s = S();
  std::lock_guard<std::mutex> l(s.m);
  if (s.open && s.openThread != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // Skipped when the same thread opens again, since an import would free handles that thread may
  // already have fetched.
  if (foreign && !s.open) ImportDesktopText(s, desktop);
  s.textSet = false;
  s.open = true;
  s.openThread = GetCurrentThreadId();
  s.openWindow = owner;
  s.emptied = false;
  return TRUE;
}

BOOL CloseClipboard() {
  auto& s = S();
  std::lock_guard<std::mutex> l(s.m);
  if (!OpenedByCaller(s)) {
    SetLastError(1418 /* ERROR_CLIPBOARD_NOT_OPEN */);
    return FALSE;
  }
  s.open = false;
  s.openThread = 0;
  s.openWindow = nullptr;
  std::u16string text;
  // textSet limits the offer to sessions that set a text; opening just to read does not put our
  // text over the desktop's.
  if (s.textSet && TextOf(s, &text)) tav::DesktopClipboardOffer(text);
  s.textSet = false;
  return TRUE;
}

BOOL EmptyClipboard() {
  HWND oldOwner;
  {
    auto& s = S();
    std::lock_guard<std::mutex> l(s.m);
    if (!OpenedByCaller(s)) {
      SetLastError(1418 /* ERROR_CLIPBOARD_NOT_OPEN */);
      return FALSE;
    }
    FreeAll(s.data);
    FreeAll(s.synthesized);
    oldOwner = s.owner;
    s.owner = s.openWindow;
    s.emptied = true;
    ++s.sequence;
  }
  // Sent after the lock is released: the handler may call clipboard functions, and the mutex is
  // not recursive, so it would deadlock on this thread.
  if (oldOwner && IsWindow(oldOwner)) SendMessageW(oldOwner, WM_DESTROYCLIPBOARD, 0, 0);
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  auto& s = S();
  std::lock_guard<std::mutex> l(s.m);
  if (!OpenedByCaller(s)) {
    SetLastError(1418 /* ERROR_CLIPBOARD_NOT_OPEN */);
    return nullptr;
  }
  auto it = s.data.find(format);
  // Setting the same handle again must not free it, because it is about to be stored once more.
  if (it != s.data.end() && it->second && it->second != data) GlobalFree(it->second);
  s.data[format] = data;
  // A new text replaces the conversions made from the old one.
  if (format == CF_TEXT || format == CF_UNICODETEXT || format == CF_OEMTEXT) {
    FreeAll(s.synthesized);
    s.textSet = true;
  }
  ++s.sequence;
  return data;
}

HANDLE GetClipboardData(UINT format) {
  auto& s = S();
  std::lock_guard<std::mutex> l(s.m);
  if (!OpenedByCaller(s)) {
    SetLastError(1418 /* ERROR_CLIPBOARD_NOT_OPEN */);
    return nullptr;
  }
  auto it = s.data.find(format);
  if (it != s.data.end()) return it->second;
  // A conversion made earlier is reused, so repeated requests return the same handle and the
  // clipboard keeps owning it.
  auto sy = s.synthesized.find(format);
  if (sy != s.synthesized.end()) return sy->second;
  UINT other = 0;
  // Both byte formats are made from Unicode. A Unicode request prefers CF_TEXT and falls back to
  // CF_OEMTEXT.
  if (format == CF_TEXT || format == CF_OEMTEXT) other = CF_UNICODETEXT;
  else if (format == CF_UNICODETEXT) other = s.data.count(CF_TEXT) ? CF_TEXT : CF_OEMTEXT;
  auto src = other ? s.data.find(other) : s.data.end();
  if (src == s.data.end() || !src->second) return nullptr;
  HGLOBAL conv = Convert(format == CF_UNICODETEXT ? CF_UNICODETEXT : CF_TEXT, src->second);
  if (conv) s.synthesized[format] = conv;
  return conv;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  bool isText = format == CF_TEXT || format == CF_UNICODETEXT || format == CF_OEMTEXT;
  // Foreign text reaches data only at the next OpenClipboard, so the desktop has to be asked here
  // as well.
  if (isText && tav::DesktopClipboardForeign()) return TRUE;
  auto& s = S();
  std::lock_guard<std::mutex> l(s.m);
  if (s.data.count(format)) return TRUE;
  bool text = s.data.count(CF_TEXT) || s.data.count(CF_UNICODETEXT) || s.data.count(CF_OEMTEXT);
  return (format == CF_TEXT || format == CF_UNICODETEXT || format == CF_OEMTEXT) && text;
}

int CountClipboardFormats() {
  auto& s = S();
  std::lock_guard<std::mutex> l(s.m);
  // Conversions in synthesized are not counted, only formats that were set or imported.
  return static_cast<int>(s.data.size());
}

UINT EnumClipboardFormats(UINT format) {
  auto& s = S();
  std::lock_guard<std::mutex> l(s.m);
  // The map is sorted, so the next format is the first key above the given one. With formats 1 and
  // 13 stored, 0 gives 1, 1 gives 13, and 13 gives 0.
  auto it = format ? s.data.upper_bound(format) : s.data.begin();
  // Zero is also the failure value of this call; a cleared error tells the caller that the list
  // simply ended.
  SetLastError(NO_ERROR);
  return it == s.data.end() ? 0 : it->first;
}

HWND GetClipboardOwner() {
  auto& s = S();
  std::lock_guard<std::mutex> l(s.m);
  return s.owner;
}

HWND GetOpenClipboardWindow() {
  auto& s = S();
  std::lock_guard<std::mutex> l(s.m);
  return s.open ? s.openWindow : nullptr;
}

UINT RegisterClipboardFormatW(LPCWSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto& s = S();
  std::lock_guard<std::mutex> l(s.m);
  std::u16string key(name);
  // Names match without regard to case for a to z only, so "Html" and "HTML" share one number.
  for (auto& c : key)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  auto it = s.registered.find(key);
  if (it != s.registered.end()) return it->second;
  // New names are numbered upwards: the first gets 0xC000, the second 0xC001.
  return s.registered[key] = s.nextFormat++;
}

DWORD GetClipboardSequenceNumber() {
  auto& s = S();
  std::lock_guard<std::mutex> l(s.m);
  return s.sequence;
}

}  // extern "C"
