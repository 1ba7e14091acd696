// The stored-data reset of the settings window's initialisation page: the
// SIM's and the PC's contacts and messages, in any combination, counted,
// confirmed and deleted under a progress dialog. The flow runs against
// IDataResetHost, so it can be driven without a whole frame.
#pragma once

#include <afxwin.h>

class CSQLEngine;
class CommonFlagAdapter;

// Bits of WM_INITIALIZE_DATA's wParam.
enum StoredDataKinds : int {
  DATA_SIM_CONTACTS = 1,
  DATA_SIM_MESSAGES = 2,
  DATA_PC_CONTACTS = 4,
  DATA_PC_MESSAGES = 8,
};

// What the engine's current lists hold, by store (messages also by type).
struct StoredDataCounts {
  int simMessages[2] = {0, 0};
  int pcMessages[2] = {0, 0};
  int simContacts = 0;
  int pcContacts = 0;
};

StoredDataCounts CountStoredData(CSQLEngine& engine);
// The confirmation text of a choice of 1 to 15; empty for any other.
CString StoredDataQuestion(int nFlags, const StoredDataCounts& counts);

class IDataResetHost {
 public:
  virtual ~IDataResetHost() = default;
  // The yes/no question; true for Yes.
  virtual bool Ask(const CString& strText) = 0;
  // The timed box over the settings window (or the frame).
  virtual void Box(UINT nTextId) = 0;
  virtual void ProgressBegin() = 0;
  virtual void ProgressEnd() = 0;
  // The document deletes the chosen stores.
  virtual void Delete(int nFlags) = 0;
  // WM_MESSAGE_ICON_BLINK to the frame.
  virtual void Blink(int bUnread) = 0;
  // The open SMS and phone-book windows reload; with bPcMessages the SMS
  // window also drops its user folders.
  virtual void RefreshWindows(bool bPcMessages) = 0;
  // WM_ENABLE_APPLY_BUTTON (0) to the settings window.
  virtual void ApplyDone() = 0;
};

// The whole reset; 1 when nothing was deleted, 0 after a deletion.
int RunStoredDataReset(int nFlags, CommonFlagAdapter& flags, CSQLEngine& engine, IDataResetHost& host);
