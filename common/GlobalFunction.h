// CGlobalFunction: the static utility class that every deliverable calls for
// logging, settings, folders, texts, the SMS PDU codec, phone numbers and
// string helpers. Its members are grouped by concern; each group is
// implemented in its own GlobalFunction<Group>.cpp.
#pragma once

#include <afx.h>

class CQVStatusLog;

class AFX_EXT_CLASS CGlobalFunction {
 public:
  CGlobalFunction() {}
  ~CGlobalFunction() {}

  // ---- logging --------------------------------------------------------------
  // (end of logging)

  // ---- settings, folders, version and shared values ------------------------
  // (end of settings)

  // ---- language and texts ---------------------------------------------------
  // (end of language)

  // ---- SMS PDU codec ----------------------------------------------------------
  // (end of PDU codec)

  // ---- phone numbers ------------------------------------------------------------
  // (end of phone numbers)

  // ---- string helpers ---------------------------------------------------------
  // (end of string helpers)

  // ---- CSV and text files ---------------------------------------------------
  // (end of files)

 private:
  CGlobalFunction(const CGlobalFunction&) = delete;
  CGlobalFunction& operator=(const CGlobalFunction&) = delete;
};
