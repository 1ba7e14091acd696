#include "RoutelayState.h"

namespace routelay {

CWnd* g_pTargetWnd = nullptr;
std::atomic<int> g_nLongMsgRef{1};

}  // namespace routelay
