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
  // Registers the log that receives the file lines; a null pointer is ignored.
  static void SetLogPointer(CQVStatusLog* pLog);
  static void EnableFileLog(int bEnable);
  // Formats a message (at most 8191 characters), sends it to the debugger
  // output behind "VX_K5702: " and, when file logging is on and a log is
  // registered, appends it to that log as one line.
  static void DebugAndLogPrint(LPCTSTR lpszFormat, ...);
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
