// The program Dashpoint: its process-wide objects, in the order they must be
// built (and the reverse order they are torn down), and its entry point.
#include <tav/display.h>

#include "Dashpoint.h"
#include "QVStatusLog.h"
#include "RoutelayAdapter.h"
#include "SQLEngine.h"

CQVStatusLog g_StatusLog;
CDashpointApp theApp;
RoutelayAdapter g_Routelay;
CSQLEngine g_SQLEngine;

int main() {
  // A real display when there is one; the window manager otherwise keeps
  // the windows in memory.
  tav::StartDesktopDisplay();
  return AfxWinMain(nullptr, nullptr, GetCommandLineW(), SW_SHOWNORMAL);
}
