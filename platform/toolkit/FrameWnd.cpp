#include "toolkit/FrameWnd.h"

IMPLEMENT_DYNCREATE(CXTPFrameWnd, CFrameWnd)

CXTPFrameWnd::CXTPFrameWnd() = default;
CXTPFrameWnd::~CXTPFrameWnd() = default;
