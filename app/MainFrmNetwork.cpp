// The main frame's network search and selection, network mode and band.
#include "MainFrmNetwork.h"

#include <GlobalFunction.h>
#include <MessageTable.h>
#include <RoutelayAdapter.h>

#include <vector>

#include "ConnectionState.h"
#include "ProgressDialog.h"
#include "StatusParsers.h"

namespace {

constexpr UINT kSearchingText = 598;
constexpr UINT kRegisteringText = 577;
constexpr UINT kSelectionFailedText = 659;
constexpr UINT kModeChangedText = 660;
constexpr UINT kWriteFailedText = 391;
constexpr UINT kTitleText = 151;
// SearchThread pauses only between scans, so ten attempts have at most nine pauses.
constexpr int kScanAttempts = 10;

CString Text(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

// The selection worker's end: wParam 1 success, 0 failure.
UINT SelectionDoneMessage() {
  // The number is only known at run time and cannot be a case label, which is why Handle compares
  // it after its switch.
  static const UINT id = ::RegisterWindowMessageW(u"TavrinoNetworkSelectionDone");
  return id;
}

// One bracketed group of the answer: its fields, and whether any was quoted.
struct Group {
  std::vector<CString> fields;
  // Tells operator entries, which carry quoted names, from range groups such as (0,1,2).
  bool named = false;
};

CString Unquoted(CString s) {
  s.Trim();
  // The length test keeps a single quote character from being taken as both the opening and the
  // closing one.
  if (s.GetLength() >= 2 && s[0] == u'"' && s[s.GetLength() - 1] == u'"') s = s.Mid(1, s.GetLength() - 2);
  return s;
}

// The groups of the first "+COPS:" line, up to the first empty element (the
// gap before the range groups). False when a group is not closed.
bool ReadGroups(const CString& answer, std::vector<Group>& groups, std::vector<CString>& texts) {
  int at = answer.Find(_T("+COPS:"));
  if (at < 0) return false;
  int i = at + 6;
  const int n = answer.GetLength();
  bool lastWasComma = false;
  // For example, +COPS: (2,"Op","Op","00101",7),,(0,1) gives one group of five fields; the second
  // comma then ends the loop before the range group.
  while (i < n) {
    TCHAR c = answer[i];
    if (c == u'\r' || c == u'\n') break;
    // Spaces leave lastWasComma as it is, so ", ," ends the entries just as ",," does.
    if (c == u' ') {
      ++i;
      continue;
    }
    if (c == u',') {
      if (lastWasComma) break;  // ",,": the operator entries end here
      lastWasComma = true;
      ++i;
      continue;
    }
    lastWasComma = false;
    if (c != u'(') {
      ++i;
      continue;
    }
    Group g;
    CString field;
    bool quoted = false, closed = false;
    int start = ++i;
    for (; i < n; ++i) {
      TCHAR d = answer[i];
      if (d == u'"') {
        // Between quotes, commas and brackets belong to the name. The quotes stay in the field and
        // are removed later by Unquoted.
        quoted = !quoted;
        g.named = true;
        field += d;
      } else if (!quoted && d == u',') {
        g.fields.push_back(field);
        field.Empty();
      } else if (!quoted && d == u')') {
        g.fields.push_back(field);
        closed = true;
        break;
      } else if (!quoted && (d == u'\r' || d == u'\n')) {
        // A line end outside quotes leaves the group unclosed, and the whole answer is then
        // refused.
        break;
      } else {
        field += d;
      }
    }
    if (!closed) return false;
    texts.push_back(answer.Mid(start, i - start));
    ++i;
    groups.push_back(std::move(g));
  }
  return true;
}

}  // namespace

// The list is emptied first and again on a malformed entry, so after false it holds nothing. True
// with an empty list is possible, when the answer has no operator entries.
bool ParseOperatorList(const CString& strAnswer, CNetworkModeSettingList& list) {
  list.RemoveAll();
  std::vector<Group> groups;
  std::vector<CString> texts;
  if (!ReadGroups(strAnswer, groups, texts)) return false;
  std::vector<CString> names;
  for (size_t k = 0; k < groups.size(); ++k) {
    const Group& g = groups[k];
    if (!g.named) break;  // a range group: no operator entries after it
    if (g.fields.size() != 5) {
      CGlobalFunction::DebugAndLogPrint(_T("[NETWORK][ERROR] Network info - %d. has %d fields: %s"), (int)k,
                                        (int)g.fields.size(), (LPCTSTR)texts[k]);
      list.RemoveAll();
      return false;
    }
    CGlobalFunction::DebugAndLogPrint(_T("[NETWORK][INFO] Network info - %d. %s"), (int)k, (LPCTSTR)texts[k]);
    CString status = g.fields[0];
    status.Trim();
    _NETWORK_MODE_SETTING r;
    r.nStatus = status.IsEmpty() ? 0 : _ttoi(status.Right(1));
    r.strOperatorName = Unquoted(g.fields[2]);
    // The short name is preferred; the long one in field 1 stands in when it is empty.
    if (r.strOperatorName.IsEmpty()) r.strOperatorName = Unquoted(g.fields[1]);
    bool taken = false;
    for (const auto& name : names) taken |= name == r.strOperatorName;
    // The first entry of a name wins. If "Op" comes with access technology 2 and then 7, only the
    // one with 2 is listed, and a selection uses that value. Row numbers count the entries kept,
    // not those in the answer.
    if (taken) continue;
    names.push_back(r.strOperatorName);
    CString code = Unquoted(g.fields[3]);
    r.strMCC = code.Left(3);
    // "00101" splits into 001 and 01, "310410" into 310 and 410.
    r.strMNC = code.Mid(3);  // 2 or 3 digits, as given
    CString act = g.fields[4];
    act.Trim();
    r.nAct = act.IsEmpty() ? 0 : _ttoi(act.Left(1));
    list.AddTail(r);
  }
  return true;
}

// Takes the last character before the first comma: "IPSYS:5,2" is cut to "IPSYS:5" and gives 5. An
// empty part, or a last character outside 0 to 5, gives -1.
int NetworkModeOfAnswer(const CString& strAnswer) {
  CString text = strAnswer;
  int at = text.Find(_T("IPSYS:"));
  if (at >= 0) text = text.Mid(at);
  int comma = text.Find(u',');
  CString first = comma < 0 ? text : text.Left(comma);
  first.Trim();
  if (first.IsEmpty()) return -1;
  TCHAR c = first[first.GetLength() - 1];
  return c >= u'0' && c <= u'5' ? c - u'0' : -1;
}

// What a worker thread has: copies only, so the frame may go before it ends.
struct CFrameNetwork::Worker {
  HWND hFrame = nullptr;
  // Not owned: the facade has to outlive the thread's last call.
  RoutelayAdapter* pFacade = nullptr;
  // Shared ownership keeps the flag valid for a thread that is still running after CFrameNetwork
  // is gone.
  std::shared_ptr<std::atomic<int>> stop;
  Timing timing;
  CString strOperator;  // the selection: MCC followed by MNC
  int nAct = 0;

  bool Stopped() const { return *stop != 0; }
  void Wait(DWORD ms) const {
    // Sleeps in slices so that a stop is noticed after about 20 ms. A wait of 50 is done as 20, 20
    // and 10.
    for (DWORD waited = 0; waited < ms && !Stopped(); waited += 20) ::Sleep(std::min<DWORD>(20, ms - waited));
  }
};

CFrameNetwork::CFrameNetwork(CWnd& frame, RoutelayAdapter& facade, IStartupHost& host)
    : m_frame(frame), m_facade(facade), m_host(host) {}

CFrameNetwork::~CFrameNetwork() {
  // The workers go first, because the messages served while waiting for them can still reach the
  // progress dialog.
  StopWorkers();
  if (m_pProgress) {
    m_pProgress->OnEnd();
    m_pProgress->DestroyWindow();
    delete m_pProgress;
    m_pProgress = nullptr;
  }
}

void CFrameNetwork::StopWorkers() {
  *m_stop = 1;
  for (HANDLE& h : m_hWorkers) {
    if (!h) continue;
    // The worker may be sending to this thread: serve it while waiting.
    ULONGLONG end = ::GetTickCount64() + 12000;
    // A worker inside SendMessageW cannot end until this thread handles its message, so a plain
    // wait would hold up both. The limit is a fixed end time, so arriving messages do not extend
    // it. A thread still running after 12 seconds is left to finish with its own copies; only its
    // handle is closed.
    for (;;) {
      ULONGLONG now = ::GetTickCount64();
      if (now >= end) break;
      DWORD r = ::MsgWaitForMultipleObjects(1, &h, FALSE, (DWORD)(end - now), QS_ALLINPUT);
      if (r == WAIT_OBJECT_0) break;
      MSG msg;
      while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
      }
    }
    ::CloseHandle(h);
    // Marks the slot as free, so a later call or StartWorker does not use the closed handle.
    h = nullptr;
  }
}

bool CFrameNetwork::Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_SEARCH_NETWORK: result = OnSearchNetwork(reinterpret_cast<CWnd*>(wParam)); return true;
    case WM_SET_NETWORK_MODE: result = OnSetNetworkMode(reinterpret_cast<CWnd*>(wParam), (int)lParam); return true;
    case WM_CLOSE_PROGRESS_DIALOG: result = OnCloseProgress(); return true;
    case WM_MAINFRAME_OPERATOR_LIST: result = OnOperatorList(reinterpret_cast<CString*>(wParam)); return true;
    case WM_GET_NETWORK_BAND: result = OnGetNetworkBand(); return true;
    case WM_SET_NETWORK_BAND: result = OnSetNetworkBand(wParam, reinterpret_cast<CString*>(lParam)); return true;
    case WM_SELECT_NETWORK_AUTOMATIC:
      // Only a timer is set, so the sender gets its reply before BandRetry starts its modem calls.
      m_frame.SetTimer(TIMER_BAND_RETRY, 100, nullptr);
      result = 0;
      return true;
    case WM_MAINFRAME_NETWORK_AUTOMATIC: result = OnFallBackToAutomatic(); return true;
    case WM_TIMER:
      switch (wParam) {
        case TIMER_SEARCH_START: {
          // Window timers repeat until killed. Each one here is killed before its work, so that it
          // runs once per request.
          m_frame.KillTimer(TIMER_SEARCH_START);
          auto w = std::make_shared<Worker>();
          StartWorker(w, SearchThread);
          return true;
        }
        case TIMER_SELECT_START: {
          m_frame.KillTimer(TIMER_SELECT_START);
          // The row must be one of the list's; any other has no operator to select.
          POSITION pos = m_nRow >= 0 ? m_list.FindIndex(m_nRow) : nullptr;
          if (!pos) {
            CGlobalFunction::DebugAndLogPrint(_T("[NETWORK][ERROR] No operator at row %d."), m_nRow);
            OnSelectionDone(0);
            return true;
          }
          const _NETWORK_MODE_SETTING& r = m_list.GetAt(pos);
          auto w = std::make_shared<Worker>();
          // Copied on the window's thread, so the worker never reads m_list, which another search
          // may refill. 001 and 01 become "00101".
          w->strOperator = r.strMCC + r.strMNC;
          w->nAct = r.nAct;
          StartWorker(w, SelectThread);
          return true;
        }
        case TIMER_BAND_CHANGED:
          m_frame.KillTimer(TIMER_BAND_CHANGED);
          // Ends the band change that OnSetNetworkBand began. The registration timer started next
          // has no case here, so Handle returns false for it and leaves it to the frame.
          m_facade.SetBandChanging(0);
          m_frame.SetTimer(TIMER_REGISTRATION, 100, nullptr);
          return true;
        case TIMER_BAND_RETRY:
          m_frame.KillTimer(TIMER_BAND_RETRY);
          BandRetry();
          return true;
      }
      return false;
  }
  if (message == SelectionDoneMessage()) {
    OnSelectionDone((int)wParam);
    result = 0;
    return true;
  }
  return false;
}

// There is one slot for the search and one for the selection, so the two can run side by side but
// neither can run twice. A request that finds its slot busy is logged and dropped.
void CFrameNetwork::StartWorker(std::shared_ptr<Worker> w, LPTHREAD_START_ROUTINE fn) {
  int slot = fn == SearchThread ? 0 : 1;
  HANDLE& h = m_hWorkers[slot];
  if (h) {
    // The one before has ended, or ends at its next check.
    if (::WaitForSingleObject(h, 0) != WAIT_OBJECT_0) {
      CGlobalFunction::DebugAndLogPrint(_T("[NETWORK][ERROR] The %s is still running."),
                                        slot ? _T("network selection") : _T("network search"));
      return;
    }
    ::CloseHandle(h);
    h = nullptr;
  }
  w->hFrame = m_frame.GetSafeHwnd();
  w->pFacade = &m_facade;
  w->stop = m_stop;
  w->timing = m_timing;
  // The thread gets its own heap-held reference and frees it when it ends. If no thread was
  // created, nobody else would free it, so it is deleted here.
  auto* owned = new std::shared_ptr<Worker>(std::move(w));
  h = ::CreateThread(nullptr, 0, fn, owned, 0, nullptr);
  if (!h) delete owned;
}

CWnd* CFrameNetwork::BoxParent() {
  // Tested at each use, because the section can be closed while a worker is running.
  if (m_hSection && ::IsWindow(m_hSection)) return CWnd::FromHandle(m_hSection);
  return &m_frame;
}

void CFrameNetwork::ShowProgress(UINT nTextId) {
  // Ends a dialog left from an earlier request, which would be lost when the pointer is
  // overwritten.
  EndProgress();
  CWnd* parent = BoxParent();
  m_pProgress = new CProgressDialog(parent);
  m_pProgress->SetDialogTitle(Text(kTitleText));
  m_pProgress->SetMainMessage(Text(nTextId));
  m_pProgress->OnBegin(parent);
  if (m_pProgress->GetSafeHwnd()) m_pProgress->UpdateWindow();
}

void CFrameNetwork::EndProgress() {
  if (!m_pProgress) return;
  m_pProgress->OnEnd();
  m_pProgress->DestroyWindow();
  delete m_pProgress;
  m_pProgress = nullptr;
}

LRESULT CFrameNetwork::OnSearchNetwork(CWnd* pSection) {
  HWND section = pSection ? pSection->GetSafeHwnd() : nullptr;
  if (!section || !::IsWindow(section)) return 0;
  m_hSection = section;
  *m_stop = 0;
  ShowProgress(kSearchingText);
  // OnOperatorList accepts an answer only while this is set. The scan itself starts when the timer
  // fires, after this message has returned.
  m_bSearching = 1;
  m_frame.SetTimer(TIMER_SEARCH_START, 1000, nullptr);
  return 0;
}

LRESULT CFrameNetwork::OnSetNetworkMode(CWnd* pSection, int nRow) {
  m_hSection = pSection ? pSection->GetSafeHwnd() : nullptr;
  // The row is checked only when the timer fires, against the list as it is then.
  m_nRow = nRow;
  *m_stop = 0;
  ShowProgress(kRegisteringText);
  m_frame.SetTimer(TIMER_SELECT_START, 1000, nullptr);
  return 1;
}

LRESULT CFrameNetwork::OnCloseProgress() {
  // This does not stop the search thread; its answer is dropped when it arrives.
  m_bSearching = 0;
  EndProgress();
  return 0;
}

DWORD WINAPI CFrameNetwork::SearchThread(LPVOID p) {
  std::unique_ptr<std::shared_ptr<Worker>> owned(static_cast<std::shared_ptr<Worker>*>(p));
  Worker& w = **owned;
  // Result 2 ends the attempts at once, while other failures are tried again after a pause. When
  // no scan succeeds, the code after the loop closes the progress dialog and enables the main
  // windows, unless a stop was asked for.
  for (int attempt = 0; attempt < kScanAttempts && !w.Stopped(); ++attempt) {
    CString answer;
    DS_ERROR r = w.pFacade->GetNetworkInfo(answer);
    CGlobalFunction::DebugAndLogPrint(_T("[AT][RESPONSE] COPS=? : %s"), (LPCTSTR)answer);
    // The scan can take long, so the stop is tested again before anything is sent to the frame.
    if (w.Stopped()) break;
    // The receiver takes over the CString and frees it. The send returns only when OnOperatorList
    // has finished.
    if (r == error_S_OK) {
      ::SendMessageW(w.hFrame, WM_MAINFRAME_OPERATOR_LIST, reinterpret_cast<WPARAM>(new CString(answer)), 0);
      return 0;
    }
    if (r == 2) break;
    if (attempt + 1 < kScanAttempts) w.Wait(w.timing.scanRetryPause);
  }
  if (w.Stopped()) return 0;
  ::SendMessageW(w.hFrame, WM_CLOSE_PROGRESS_DIALOG, 0, 0);
  ::SendMessageW(w.hFrame, WM_ENABLE_MAIN_WINDOWS, 1, 0);
  return 0;
}

LRESULT CFrameNetwork::OnOperatorList(CString* pAnswer) {
  // Taken over before the first test, so every return frees the answer, including the one that
  // drops it.
  std::unique_ptr<CString> answer(pAnswer);
  if (!m_bSearching) {
    // The section was closed meanwhile: a late result.
    CGlobalFunction::DebugAndLogPrint(_T("[NETWORK][INFO] A network list after the search ended is dropped."));
    return 0;
  }
  CString text = answer ? *answer : CString();
  CGlobalFunction::DebugAndLogPrint(_T("[AT][RESPONSE] AT+COPS=? %s"), (LPCTSTR)text);
  m_bSearching = 0;
  bool ok = ParseOperatorList(text, m_list);
  // The section gets a pointer to the member list, not a copy, and the next search empties that
  // list. After a failed parse the section is not told, but the progress dialog still ends.
  if (ok && m_hSection && ::IsWindow(m_hSection))
    ::SendMessageW(m_hSection, WM_NETWORK_LIST_READY, reinterpret_cast<WPARAM>(&m_list), 0);
  EndProgress();
  return ok ? 1 : 0;
}

DWORD WINAPI CFrameNetwork::SelectThread(LPVOID p) {
  std::unique_ptr<std::shared_ptr<Worker>> owned(static_cast<std::shared_ptr<Worker>*>(p));
  Worker& w = **owned;
  RoutelayAdapter& modem = *w.pFacade;
  CString response;
  DS_ERROR r = modem.SetNetworkMode(w.strOperator, w.nAct, response, 0);
  CGlobalFunction::SetSelectNetworkByCops4(0);
  int ok = r == error_S_OK;
  if (!ok) {
    modem.SetAutoNetworkMode(1);
    CGlobalFunction::DebugAndLogPrint(_T("[NETWORK][STATE] SetNetworkMode() Failed."));
  } else {
    modem.SetAutoNetworkMode(1);
    // Gives the modem time to settle before the name is read; a stop cuts the wait short.
    w.Wait(w.timing.selectSettle);
    CGlobalFunction::DebugAndLogPrint(_T("[NETWORK][STATE] SetNetworkMode() Success."));
    CString name;
    modem.GetNetworkNameFromAir(name);
  }
  // Posted and not sent, so the thread can end without waiting for the box that OnSelectionDone
  // may show.
  if (!w.Stopped()) ::PostMessageW(w.hFrame, SelectionDoneMessage(), (WPARAM)ok, 0);
  return ok;
}

// The worker's end on the window's thread: the box, the progress dialog's
// end and the network state query belong here.
void CFrameNetwork::OnSelectionDone(int bSuccess) {
  if (!bSuccess) {
    RoutelayAdapter::MessageBoxWithTimer(BoxParent(), Text(kSelectionFailedText), nullptr, MB_OK | MB_ICONEXCLAMATION);
    // BandRetry runs from the timer, once this handler has returned to the message loop.
    m_frame.SetTimer(TIMER_BAND_RETRY, 100, nullptr);
    m_frame.SendMessage(WM_CLOSE_PROGRESS_DIALOG, 0, 0);
    return;
  }
  // Comes back through Handle to OnCloseProgress, and being sent it has closed the dialog before
  // the state query starts.
  m_frame.SendMessage(WM_CLOSE_PROGRESS_DIALOG, 0, 0);
  m_host.QueryNetworkState();
}

LRESULT CFrameNetwork::OnFallBackToAutomatic() {
  RoutelayAdapter::MessageBoxWithTimer(BoxParent(), Text(kSelectionFailedText), nullptr, MB_OK | MB_ICONEXCLAMATION);
  CGlobalFunction::SetSelectNetworkByCops4(0);
  m_facade.SetAutoNetworkMode(1);
  m_frame.SetTimer(TIMER_BAND_RETRY, 100, nullptr);
  return 0;
}

// Gives 0 to 5, or -1 when the modem call fails or its answer holds no such mode. The wait cursor
// is released before either return.
LRESULT CFrameNetwork::OnGetNetworkBand() {
  m_host.WaitCursor(1);
  CString answer;
  int mode = m_facade.GetNetworkBand(answer) == error_S_OK ? NetworkModeOfAnswer(answer) : -1;
  m_host.WaitCursor(0);
  if (mode < 0) {
    CGlobalFunction::DebugAndLogPrint(_T("[NETWORK][INFO] GetNetworkBand() Failed."));
    return -1;
  }
  CGlobalFunction::DebugAndLogPrint(_T("[NETWORK][INFO] Current Band mode : %d"), mode);
  return mode;
}

// wParam has two ranges: 0 to 2 index kModeTable, and from 100 up the value is a band list entry
// plus 100, so 103 writes 3. Values from 3 to 99 are refused with 0. Otherwise it returns 1 for a
// successful write, 0 for a failed one and -1 when the mode is already set.
LRESULT CFrameNetwork::OnSetNetworkBand(WPARAM wParam, CString* pResult) {
  int value;
  int bBandList;
  if (wParam < 100) {
    if (wParam > 2) return 0;
    value = kModeTable[wParam];
    if (OnGetNetworkBand() == value) return -1;
    bBandList = 0;
  } else {
    value = (int)wParam - 100;
    bBandList = 1;
  }
  m_host.WaitCursor(1);
  m_host.SetState(connstate::UI_SEARCHING, 0);
  // Set before the write and cleared by TIMER_BAND_CHANGED four seconds after it, whether the
  // write succeeded or not.
  m_facade.SetBandChanging(1);
  bool ok = m_facade.SetNetworkBand(value, bBandList) == error_S_OK;
  m_host.Pause(m_timing.bandPause);
  if (pResult) *pResult = Text(ok ? kModeChangedText : kWriteFailedText);
  m_frame.SetTimer(TIMER_BAND_CHANGED, 4000, nullptr);
  m_host.WaitCursor(0);
  CGlobalFunction::DebugAndLogPrint(ok ? _T("[NETWORK][STATE] SetNetworkBand() Success.")
                                       : _T("[NETWORK][STATE] SetNetworkBand() Failed."));
  return ok ? 1 : 0;
}

void CFrameNetwork::BandRetry() {
  int mode = (int)OnGetNetworkBand();
  // Modes 0, 1 and 5 are written again as they are. Any other, such as 3, or the -1 of a failed
  // read, becomes 5.
  int value = mode == 5 || mode == 1 || mode == 0 ? mode : 5;
  if (m_facade.SetNetworkBand(value, 0) == error_S_OK)
    CGlobalFunction::DebugAndLogPrint(_T("[NETWORK][NOTI] Network selection failed, so retry band selection."));
  else
    CGlobalFunction::DebugAndLogPrint(_T("[NETWORK][ERROR] Retry band selection failed."));
}
