// The chat window's text rules: the length limit of the message box, the
// proposed file name of a saved conversation, the style sheet's language
// word and what the log shows of a phone number.
#pragma once

#include <afxwin.h>

namespace chatrules {

// What the message box's limit becomes after a change of its text.
struct Limit {
  int single = 160;  // one message: 160 GSM characters, else 70
  int limit = 320;   // the box's new limit
  int cutTo = -1;    // characters to keep, -1 when the text stays whole
};
// The nine characters that take two GSM places.
AFX_EXT_CLASS bool IsDoubleGsm(WCHAR c);
AFX_EXT_CLASS Limit MessageLimit(const CString& text);

// Text 531 with the name and the time, the hour counted 0 to 23 so that
// saves twelve hours apart do not get the same name.
AFX_EXT_CLASS CString ProposedFileName(LPCTSTR lpszFormat, LPCTSTR lpszName, const SYSTEMTIME& now);

// The word of the style sheet's file for an interface language id.
AFX_EXT_CLASS LPCTSTR StyleSheetLanguage(int nLanguageId);

// A phone number as the log shows it: its last four digits, the rest as '*'.
AFX_EXT_CLASS CString LogNumber(LPCTSTR lpszNumber);

}  // namespace chatrules
