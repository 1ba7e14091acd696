// The two SIM reader threads: the phone book first, then the message
// stores. Each runs as a worker with a SimReaderContext (what the document
// gives them: its stop flag, the database engine, the facade and the window
// that takes the end reports) and reports its end with a sent message.
#pragma once

#include <ATConnectionAdapter.h>
#include <CommonFlagAdapter.h>
#include <SQLEngine.h>
#include <afxwin.h>

#include <atomic>
#include <functional>

// The pauses of the readers; tests shorten them.
struct SimReaderTiming {
  DWORD commandGap = 100;        // between two commands
  DWORD rangeGap = 50;           // between two phone-book ranges
  DWORD retryPause = 2000;       // after a failed count or group query
  DWORD rangeRetryPause = 10000; // after a failed range read
  DWORD readRetryPause = 1000;   // after a failed message read
  DWORD groupsInsertPause = 5;   // before the groups go to the database
};

struct SimReaderContext {
  std::atomic<int>* pStop = nullptr;  // set: stop at the next check
  std::function<bool()> stopRequested;  // the document's stop flag, when given
  CSQLEngine* pEngine = nullptr;
  ATConnectionAdapter* pAt = nullptr;
  CommonFlagAdapter* pFlags = nullptr;
  HWND hNotify = nullptr;  // the end reports and the modem-memory messages go here
  SimReaderTiming timing;

  bool StopAsked() const;  // the stop flag or a modem no longer connected
  void Wait(DWORD ms) const;
};

// The end of a reader.
enum SimReaderEnd {
  READER_STOPPED = -1,  // stop flag or lost modem: nothing was sent
  READER_END_0 = 0,     // end report with wParam 0
  READER_END_1 = 1,     // end report with wParam 1
};

// ---- phone book ----

// One contact per "+CPBR" line of the response, appended to the list.
void ParseCpbrResponse(CPhoneBookItemList& list, const CString& response);
// The group index of the SIM-side group of that name; -3 when none.
int FindSimGroupIndexByName(const CString& name);
// Reads groups and entries into the database; sends WM_USER+114 with the
// result to hNotify unless it stopped.
int RunSimPhoneBookReader(SimReaderContext& ctx);
// Thread function: pParam is a SimReaderContext that outlives the thread.
UINT ReadSimPhoneBook(LPVOID pParam);

// ---- message stores ----

// Copies the SIM's messages into the database; 0 after a stop or a lost port.
int LoadSmsFromSM(SimReaderContext& ctx);
// Hands every message of the modem's own memory to hNotify
// (WM_SMS_PDU_RECEIVED, lParam the index), then deletes from the modem those
// it answered non-zero (filed); the others stay.
int LoadMESMS(SimReaderContext& ctx);
// The storage counts, then both stores; sends WM_SIM_READ_COMPLETE unless it stopped.
int RunMessageStoreReader(SimReaderContext& ctx);
UINT ReadMessageStores(LPVOID pParam);
