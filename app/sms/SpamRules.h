// The spam tests of an incoming message: its sender against the spam
// numbers, its text against the spam sentences. A number is spam only when
// the whole number is one of the list (also written nationally with a
// leading 0 or internationally with 00); a sentence only when it holds some
// text. Blank entries match nothing.
#pragma once

#include <afx.h>

#include <vector>

bool IsSpamNumber(const CString& number, const std::vector<CString>& spamNumbers);
bool IsSpamText(const CString& text, const std::vector<CString>& spamSentences);
