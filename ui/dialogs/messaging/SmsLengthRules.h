// The length rules of an outgoing SMS while it is written: GSM 7-bit or
// UCS2, at most 15 parts, and the counter text. The parts are counted with
// the connection facade's own split, on the text as it will be sent (a CR LF
// of the editor is one line feed), so the board never takes a text that the
// facade would refuse and the counter shows the parts that will go out.
#pragma once

#include <afx.h>

namespace smslength {

constexpr int kMaxParts = 15;
constexpr int kSingle7Bit = 160, kPart7Bit = 153, kLimit7Bit = kMaxParts * kPart7Bit;  // 2295
constexpr int kSingleUCS2 = 70, kPartUCS2 = 67, kLimitUCS2 = kMaxParts * kPartUCS2;     // 1005

struct Count {
  bool gsm = true;      // the whole text fits the GSM 7-bit alphabet
  int limit = kLimit7Bit;
  // Septets (7-bit) or UTF-16 units (UCS2) as the parts carry them: every
  // part before the last counts full, so a double character pushed to the
  // next part counts the septet left empty.
  int count = 0;
  int parts = 1;
  bool fits = true;     // within 15 parts
};

// The editor's text with each CR LF as the single line feed that is sent.
CString AsSent(const CString& editorText);
Count Measure(const CString& editorText);
// Characters of the editor's text to keep so that it fits 15 parts; never
// between a CR and its LF nor between the halves of a surrogate pair.
int FittingPrefix(const CString& editorText);
// The counter for a count (at most the limit): "n/160", or from the second
// part on "in part/size (part/15 page)". overLimit becomes 1 beyond 15
// parts, 0 for 2 to 15 parts and is left alone for one part.
CString CounterText(bool gsm, unsigned n, const CString& pageWord, BOOL& overLimit);

}  // namespace smslength
