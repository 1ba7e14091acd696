// The framework's resource handle and resource chain. The chain is headed by
// the resource handle (the program sets it to "Resource.dll"), followed by
// the program's own module.
#pragma once

#include "../win/resources.h"

TAVAPI HINSTANCE AfxGetResourceHandle();
TAVAPI void AfxSetResourceHandle(HINSTANCE resource);
// The first module of the chain that holds the resource; the resource handle
// when none does.
TAVAPI HINSTANCE AfxFindResourceHandle(LPCTSTR name, LPCTSTR type);
// The first module of the chain that holds string id; null when none does.
TAVAPI HINSTANCE AfxFindStringResourceHandle(UINT id);
