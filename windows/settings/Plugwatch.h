// Plugwatch: the outside helper that starts the program when the modem is
// plugged in. It lives in the program folder; it is started only from there,
// by its full path, and only when it is installed and not yet running, and
// only that instance is ever stopped. Starting it at login is the desktop's
// autostart entry "Q470PNP", written and removed with the auto-start option.
#pragma once

#include <afx.h>

class AFX_EXT_CLASS CPlugwatch {
 public:
  static constexpr const char* kAutostartId = "Q470PNP";

  // The helper's path in the program folder (Windows form).
  static CString Path();
  static BOOL IsInstalled();
  static BOOL IsRunning();
  // Auto-start on: the autostart entry, and the helper started unless it
  // runs already. 1 when it runs afterwards; a missing helper is logged.
  static int Enable();
  // Auto-start off: the helper of the program folder is asked to end and
  // the autostart entry removed. A program of the same name elsewhere is
  // left alone. The number of processes asked to end.
  static int Disable();
};
