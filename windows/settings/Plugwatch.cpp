/*
 * Starts and stops the helper program together with its autostart entry. Every step works from one
 * full path, NativePath, so the installed check, the process search and the entry all mean the
 * same file.
 */
#include "Plugwatch.h"

#include <tav/process.h>
#include <tav/roots.h>
#include <windows.h>

#include "GlobalFunction.h"

namespace {

std::filesystem::path NativePath() { return tav::ProgramDir() / "Plugwatch"; }

}  // namespace

CString CPlugwatch::Path() { return CString(tav::ToWindowsPath(NativePath()).c_str()); }

BOOL CPlugwatch::IsInstalled() {
  // The error_code overload does not throw; a path that cannot be examined counts as not
  // installed.
  std::error_code ec;
  return std::filesystem::is_regular_file(NativePath(), ec) ? TRUE : FALSE;
}

BOOL CPlugwatch::IsRunning() { return tav::ProcessesRunning(NativePath()).empty() ? FALSE : TRUE; }

int CPlugwatch::Enable() {
  const CString path = Path();
  if (!IsInstalled()) {
    CGlobalFunction::DebugAndLogPrint(_T("[SETTINGS][ERROR] Plugwatch is not installed: %s"), (LPCTSTR)path);
    return 0;
  }
  // A failed entry is only logged, and the helper is still started for the present session.
  if (!tav::WriteAutostartEntry(kAutostartId, "Plugwatch", NativePath()))
    CGlobalFunction::DebugAndLogPrint(_T("[SETTINGS][ERROR] The autostart entry could not be written."));
  if (IsRunning()) return 1;
  // The quotes keep a path with spaces together as one argument.
  CString command = _T("\"") + path + _T("\"");
  STARTUPINFO si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // CreateProcess may write to its command line, so it gets the string's own buffer, which is
  // released on both outcomes.
  if (!::CreateProcess(path, command.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    command.ReleaseBuffer();
    CGlobalFunction::DebugAndLogPrint(_T("[SETTINGS][ERROR] Plugwatch could not be started: %s"), (LPCTSTR)path);
    return 0;
  }
  // Closing the two handles below does not end the helper; it only gives up this program's
  // references to it.
  command.ReleaseBuffer();
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  CGlobalFunction::DebugAndLogPrint(_T("[SETTINGS][STATE] Plugwatch started."));
  return 1;
}

int CPlugwatch::Disable() {
  int ended = 0;
  // Only processes for which EndProcess reports success are counted.
  for (int pid : tav::ProcessesRunning(NativePath()))
    if (tav::EndProcess(pid)) ++ended;
  if (!tav::RemoveAutostartEntry(kAutostartId))
    CGlobalFunction::DebugAndLogPrint(_T("[SETTINGS][ERROR] The autostart entry could not be removed."));
  if (ended) CGlobalFunction::DebugAndLogPrint(_T("[SETTINGS][STATE] Plugwatch stopped."));
  return ended;
}
