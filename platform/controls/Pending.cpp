// Classes still to come.
#include "ControlsInternal.h"
namespace tav::controls {
// Every function here has an empty body, so calling one registers no window class.
void RegisterHeader() {}
void RegisterListView() {}
void RegisterTreeView() {}
void RegisterTrackBar() {}
void RegisterProgress() {}
void RegisterUpDown() {}
void RegisterToolTips() {}
void RegisterStatusBar() {}
void RegisterMenuClass() {}
}
