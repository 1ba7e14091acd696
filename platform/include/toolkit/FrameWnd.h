// The UI toolkit's frame window. The toolkit's command bars and docking panes
// are not used by the program, so the frame is the framework's own with the
// toolkit's name and dynamic creation.
#pragma once

#include "../afxwin.h"

class TAVAPI CXTPFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CXTPFrameWnd)
 public:
  CXTPFrameWnd();
  ~CXTPFrameWnd() override;
};
