// The process-wide objects the program's classes refer to, for the tests
// that link them without the program's own main: the log, and an
// application object with the program's name and registry key, so the
// tests read and write the program's settings.
#include <afxwin.h>

#include "QVStatusLog.h"

CQVStatusLog g_StatusLog;

namespace {

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp(u"Dashpoint") { SetRegistryKey(u"Tavrino Connection Manager"); }
};

TestApp g_testApp;

}  // namespace
