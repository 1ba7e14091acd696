// _NETWORK_MODE_SETTING: one operator found by the network search. The main
// frame fills a list of these from the modem's operator scan; the settings
// window's network page reads that list through a pointer and never changes it.
#pragma once

#include <afxtempl.h>

struct _NETWORK_MODE_SETTING {
  CString strOperatorName;  // short name of the entry, or its long name when the short one is empty
  CString strMCC;           // first 3 characters of the numeric operator code
  CString strMNC;           // the rest of the numeric operator code: 2 or 3 digits, as the modem gave them
  int nStatus = 0;          // 1 available, 2 current, 3 forbidden, 0 unknown
  int nAct = 0;             // first digit of the access-technology field
  int nReserved = 0;        // not filled by the search and not read
};

// The main frame's list of search results (block size 10).
typedef CList<_NETWORK_MODE_SETTING, _NETWORK_MODE_SETTING&> CNetworkModeSettingList;
