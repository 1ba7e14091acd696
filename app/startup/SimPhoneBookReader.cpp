// The SIM phone-book reader: group capacity and names, the entry range and
// field limits, then the entries in ranges of ten, into the database as
// SIM-side items.
#include <GlobalFunction.h>
#include <MessageTable.h>

#include "SimReaders.h"

namespace {

bool Has(const CString& text, LPCTSTR what) { return text.Find(what) >= 0; }

CString Lower(CString s) {
  s.MakeLower();
  return s;
}

// The text between the first two double quotes (or the field as it stands).
CString Unquoted(const CString& field) {
  int open = field.Find('"');
  if (open < 0) return field;
  int close = field.Find('"', open + 1);
  return close < 0 ? field.Mid(open + 1) : field.Mid(open + 1, close - open - 1);
}

CString DecodedText(const CString& field) {
  CString hex = Unquoted(field);
  hex.Trim();
  hex.MakeUpper();
  return hex.IsEmpty() ? CString() : CGlobalFunction::UntiCodeValueToString(hex);
}

// The numbers of a "(a-b)" range; false without one.
bool ParseRange(const CString& text, int& first, int& last) {
  int open = text.Find('('), dash = text.Find('-', open + 1), close = text.Find(')', open + 1);
  if (open < 0 || dash < 0 || close < dash) return false;
  CString a = text.Mid(open + 1, dash - open - 1), b = text.Mid(dash + 1, close - dash - 1);
  a.Trim();
  b.Trim();
  if (a.IsEmpty() || b.IsEmpty()) return false;
  first = _ttoi(a);
  last = _ttoi(b);
  return true;
}

void EndReport(const SimReaderContext& ctx, int wParam) {
  if (ctx.hNotify) ::SendMessage(ctx.hNotify, WM_MAINFRAME_PB_READ_DONE, (WPARAM)wParam, 0);
}

// A failure on a port that has gone counts as the port not open.
DS_ERROR Closed(ATConnectionAdapter& at, DS_ERROR r) {
  return r != error_S_OK && !at.IsTheATPortConnected() ? error_S_CLOSE : r;
}

int Stopped() {
  CGlobalFunction::DebugAndLogPrint(_T("[PB][THREAD] return by CLOSEING or DEVICEREMOVE.\n"));
  return READER_STOPPED;
}

}  // namespace

bool SimReaderContext::StopAsked() const {
  if (pStop && pStop->load()) return true;
  if (stopRequested && stopRequested()) return true;
  return pFlags && !pFlags->IsTheModemConnectedOrNot();
}

void SimReaderContext::Wait(DWORD ms) const {
  // Keeps the thread's own windows (a port window on it) served meanwhile.
  ULONGLONG end = ::GetTickCount64() + ms;
  for (;;) {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    ULONGLONG now = ::GetTickCount64();
    if (now >= end) return;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, (DWORD)(end - now), QS_ALLINPUT);
  }
}

int FindSimGroupIndexByName(const CString& name) {
  CSQLEngine* pEngine = CSQLEngine::GetSingleTone();
  if (!pEngine || name.IsEmpty()) return -3;
  CPBGroupItemList* pList = pEngine->GetCurrentPBGroupItemList();
  for (POSITION pos = pList->GetHeadPosition(); pos;) {
    CPBGroupItem& g = pList->GetNext(pos);
    if (g.GetGroupStoragePosition() == STORAGE_POSITION_USIM && name == g.GetGroupName()) return g.GetGroupIndex();
  }
  return -3;
}

void ParseCpbrResponse(CPhoneBookItemList& list, const CString& response) {
  CSQLEngine* pEngine = CSQLEngine::GetSingleTone();
  for (int at = response.Find(_T("+CPBR")); at >= 0; at = response.Find(_T("+CPBR"), at + 1)) {
    int colon = response.Find(':', at);
    if (colon < 0) break;
    CString rest = response.Mid(colon + 1);
    int end = rest.FindOneOf(_T("\r\n"));
    CString line = end < 0 ? rest : rest.Left(end);
    CStringArray f;
    CGlobalFunction::TokenizeToArray(line, f, _T(","), 0);
    int n = (int)f.GetSize();
    // An entry needs its index and number; the fields after them are read
    // as far as the SIM gave them, whatever its format.
    if (n < 2 || f[0].IsEmpty()) continue;
    int index = _ttoi(f[0]);
    if (index < 0) continue;
    CPhoneBookItem item;
    item.SetUSIMIndex(index);
    item.SetStoragePosition(STORAGE_POSITION_USIM);
    item.SetCellPhoneNumber(Unquoted(f[1]));
    if (n > 3) item.SetName(DecodedText(f[3]));
    item.SetGroupIndex(n > 5 ? FindSimGroupIndexByName(DecodedText(f[5])) : -3);
    if (n > 6) item.SetOfficeNumber(Unquoted(f[6]));
    if (n > 9) item.SetEmail(DecodedText(f[9]));
    item.SetHomeNumber(_T(""));
    item.SetETCNumber(_T(""));
    item.SetFaxNumber(_T(""));
    item.SetMemo(_T(""));
    item.SetBirthDay(0, 0);
    if (pEngine) pEngine->SetPBArrayIndex(index, 1);
    list.AddTail(item);
  }
}

int RunSimPhoneBookReader(SimReaderContext& ctx) {
  ATConnectionAdapter& at = *ctx.pAt;
  CommonFlagAdapter& flags = *ctx.pFlags;
  CSQLEngine& engine = *ctx.pEngine;
  const SimReaderTiming& t = ctx.timing;
  engine.InitializeAllIndexArrays();

  // Group capacity.
  int groupCapacity = 0;
  bool groups = true;
  for (int failures = 0;;) {
    if (ctx.StopAsked()) return Stopped();
    ctx.Wait(t.commandGap);
    CString response;
    DS_ERROR r = Closed(at, at.GetPBGRPMemoryInfo(response, 1));
    if (r == error_S_OK) {
      int first = 0;
      if (ParseRange(response, first, groupCapacity)) break;
      r = error_S_FAIL;  // an answer without its range counts as a failure
    }
    if (r == error_S_CLOSE) {
      EndReport(ctx, 0);
      return READER_END_0;
    }
    if (Has(Lower(response), _T("operation not supported")) || ++failures >= 9) {
      groups = false;
      break;
    }
    ctx.Wait(t.retryPause);
  }
  flags.SetUSIMPBGroupMaxCount(groups ? groupCapacity : 0);

  // Group names.
  CString groupAnswer;
  for (int failures = 0; groups;) {
    if (ctx.StopAsked()) return Stopped();
    ctx.Wait(t.commandGap);
    DS_ERROR r = Closed(at, at.GetPBGRPMemoryInfo(groupAnswer, 0));
    if (r == error_S_OK) break;
    if (r == error_S_CLOSE) {
      EndReport(ctx, 0);
      return READER_END_0;
    }
    if (Has(groupAnswer, _T("cannot support group")) || ++failures >= 9) {
      groups = false;
      flags.SetUSIMPBGroupMaxCount(0);
      break;
    }
    ctx.Wait(t.retryPause);
  }
  while (groups) {
    const CString& response = groupAnswer;
    CStringArray f;
    CGlobalFunction::CommaTokenizeToArray(response.Mid(std::max(0, response.Find(_T("IPBGRP")))), f);
    int used = f.GetSize() > 0 ? _ttoi(f[0].Right(2)) : 0;
    flags.SetUSIMPBGroupUsedCount(used);
    if (used < 1) break;
    CPBGroupItemList list;
    for (int k = 1; k <= groupCapacity; ++k) {
      if (ctx.StopAsked()) return Stopped();
      ctx.Wait(t.commandGap);
      CString item;
      DS_ERROR rg = Closed(at, at.GetPBGRPItem(k, item));
      if (rg == error_S_CLOSE) {
        EndReport(ctx, 0);
        return READER_END_0;
      }
      if (rg != error_S_OK || Has(item, _T("<EMPTY>"))) continue;
      int open = item.Find('"');
      if (open < 0) continue;
      CPBGroupItem g;
      g.SetGroupStoragePosition(STORAGE_POSITION_USIM);
      g.SetGroupIndex(k);
      g.SetGroupName(DecodedText(item.Mid(open)));
      CGlobalFunction::DebugAndLogPrint(_T("[PB][GROUP] PB Group Name : %s"), g.GetGroupName());
      engine.SetPBGroupArrayIndex(k, 1);
      list.AddTail(g);
    }
    ctx.Wait(t.groupsInsertPause);
    if (!list.IsEmpty()) engine.InsertNewPBGroupItemList(list);
    break;
  }

  // Entry range and field limits.
  int first = 0, last = 0;
  for (int attempt = 1;; ++attempt) {
    if (attempt > 100) {
      EndReport(ctx, 1);
      return READER_END_1;
    }
    if (ctx.StopAsked()) return Stopped();
    CString response;
    DS_ERROR r = Closed(at, at.GetPBItemRange(response));
    ctx.Wait(t.commandGap);
    CGlobalFunction::DebugAndLogPrint(_T("[PB][GROUP] PB Group Item(%d) : %s"), attempt, (LPCTSTR)response);
    if (Has(response, _T("CPBR: (0)")) || Has(response, _T("unable to get control of required module"))) {
      EndReport(ctx, 1);
      return READER_END_1;
    }
    if (r == error_S_CLOSE) {
      EndReport(ctx, 1);
      return READER_END_1;
    }
    if (r != error_S_OK || !ParseRange(response, first, last)) {
      ctx.Wait(t.retryPause);
      continue;
    }
    flags.SetUSIMPBMaxCount(last);
    CStringArray f;
    CGlobalFunction::CommaTokenizeToArray(response.Mid(std::max(0, response.Find(_T("+CPBR")))), f);
    if (f.GetSize() <= 2) {
      CGlobalFunction::DebugAndLogPrint(_T("[PB][ERROR] GetPBItemRange Tokenize Error!!!"));
      continue;
    }
    int numberLimit = _ttoi(f[1]), nameLimit = _ttoi(f[2]);
    int groupLimit = f.GetSize() > 3 ? _ttoi(f[3]) : 0;
    int secondLimit = f.GetSize() > 4 ? _ttoi(f[4]) : 0;
    int emailLimit = f.GetSize() > 5 ? _ttoi(f[5]) : 0;
    CGlobalFunction::SetUSIMFieldLimitValue(nameLimit, numberLimit, secondLimit, emailLimit, groupLimit);
    if (emailLimit == 0) CGlobalFunction::SetEmailSupport(0);
    CGlobalFunction::DebugAndLogPrint(
        _T("[PB][INFO] NameLimit : %d, NumberLimit : %d, 2ndNumberLimit : %d, EmailLimit : %d, GroupLimit %d"),
        nameLimit, numberLimit, secondLimit, emailLimit, groupLimit);
    break;
  }

  // Entries, ten at a time from the SIM's first index; the rest in one read.
  CPhoneBookItemList entries;
  const int count = last - first + 1;
  const int ranges = count > 0 ? count / 10 : 0;
  auto readRange = [&](int start, int end) -> int {
    for (int failures = 0; start <= end;) {
      if (ctx.StopAsked()) return Stopped();
      ctx.Wait(t.rangeGap);
      CString range, response;
      range.Format(_T("%d,%d"), start, end);
      DS_ERROR r = Closed(at, at.GetPBItem(range, response));
      if (r == error_S_OK) {
        ParseCpbrResponse(entries, response);
        return 1;
      }
      if (r == error_S_CLOSE) {
        // The port went: nothing of a half-read phone book is stored.
        EndReport(ctx, 0);
        return READER_END_0;
      }
      if (++failures >= 3) {
        CGlobalFunction::DebugAndLogPrint(_T("[PB][ERROR] Error occured when receiving CPBR response: %s"),
                                          (LPCTSTR)response);
        ++start;
        failures = 0;
        continue;
      }
      ctx.Wait(t.rangeRetryPause);
    }
    return 1;
  };
  for (int i = 0; i < ranges; ++i) {
    int r = readRange(first + i * 10, first + i * 10 + 9);
    if (r != 1) return r;
  }
  if (ranges * 10 < count) {
    int r = readRange(first + ranges * 10, last);
    if (r != 1) return r;
  }
  // A modem gone meanwhile has had its side of the database dropped.
  if (ctx.StopAsked()) return Stopped();
  if (!entries.IsEmpty()) engine.InsertNewPhonebookItemList(entries);
  EndReport(ctx, 1);
  return READER_END_1;
}

UINT ReadSimPhoneBook(LPVOID pParam) {
  auto* ctx = static_cast<SimReaderContext*>(pParam);
  if (!ctx || !ctx->pAt || !ctx->pEngine || !ctx->pFlags) return 0;
  RunSimPhoneBookReader(*ctx);
  return 0;
}
