#include "controls/EditInput.h"

#include "GlobalFunction.h"

namespace editinput {

bool ReadClipboardText(HWND owner, CString& text) {
  text.Empty();
  if (!::IsClipboardFormatAvailable(CF_UNICODETEXT) && !::IsClipboardFormatAvailable(CF_TEXT)) return false;
  if (!::OpenClipboard(owner)) return false;
  bool got = false;
  // The wide form: an 8-bit form loses every character outside the code page.
  if (HANDLE h = ::GetClipboardData(CF_UNICODETEXT)) {
    if (auto* p = static_cast<const WCHAR*>(::GlobalLock(h))) {
      SIZE_T max = ::GlobalSize(h) / sizeof(WCHAR);
      int n = 0;
      while ((SIZE_T)n < max && p[n]) ++n;
      text = CString(p, n);
      ::GlobalUnlock(h);
      got = true;
    }
  }
  ::CloseClipboard();
  return got;
}

bool IsPhoneChar(WCHAR ch) {
  return (ch >= u'0' && ch <= u'9') || ch == u'#' || ch == u'*' || ch == u'+' || ch == u'-';
}

bool IsChineseUI() {
  _LANGUAGE_ID_FOR_RESOURCE id = CGlobalFunction::GetLanguageResouceID();
  return id == LANGUAGE_ID_CHINESE_SIMPLIFIED || id == LANGUAGE_ID_CHINESE_TRADITIONAL;
}

CString TypeThrough(const CString& text, int start, int end, const CString& input, const CharLimit& limitFor) {
  start = std::max(0, std::min(start, text.GetLength()));
  end = std::max(start, std::min(end, text.GetLength()));
  CString current = text.Left(start) + text.Mid(end);
  int caret = start;
  for (int i = 0; i < input.GetLength(); ++i) {
    WCHAR ch = input[i];
    int limit = limitFor(ch, current, caret);
    if (limit < 0 || current.GetLength() + 1 > limit) continue;
    current.Insert(caret, ch);
    ++caret;
  }
  return current.Mid(start, caret - start);
}

bool PasteTyped(CEdit& edit, const CharLimit& limitFor) {
  CString clip;
  if (!ReadClipboardText(edit.m_hWnd, clip) || clip.IsEmpty()) return false;
  CString text;
  edit.GetWindowText(text);
  int start = 0, end = 0;
  edit.GetSel(start, end);
  CString typed = TypeThrough(text, start, end, clip, [&](WCHAR ch, const CString& t, int caret) {
    if (ch == VK_BACK || ch == 3 || ch == 22) return -1;
    return limitFor(ch, t, caret);
  });
  if (typed.IsEmpty()) return false;
  edit.SetLimitText(0);  // the characters were checked against the limit already
  edit.ReplaceSel(typed, TRUE);
  return true;
}

}  // namespace editinput
