// What the library's filtered edits share: the clipboard text, the phone-number
// character set and the typing of a pasted text through an edit's own rules.
#pragma once

#include <afxwin.h>

#include <functional>

namespace editinput {

// The clipboard's text as Unicode; false when it holds none.
bool ReadClipboardText(HWND owner, CString& text);

// Digits, '#', '*', '+' and '-'.
bool IsPhoneChar(WCHAR ch);

// True while the user interface runs in one of the Chinese languages.
bool IsChineseUI();

// The length limit a character may take the text to when typed at caret into
// text, or -1 when the character is refused.
using CharLimit = std::function<int(WCHAR ch, const CString& text, int caret)>;

// Types input character by character at the selection [start, end) of text,
// as the keyboard would, and returns the characters that went in.
CString TypeThrough(const CString& text, int start, int end, const CString& input, const CharLimit& limitFor);

// Pastes the clipboard's text into edit typed through limitFor, control
// characters refused; false when nothing went in.
bool PasteTyped(CEdit& edit, const CharLimit& limitFor);

}  // namespace editinput
