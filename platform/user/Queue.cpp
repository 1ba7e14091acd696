// Per-thread message queues: posted and sent messages, retrieval order,
// timers, quit, and waits that wake for messages.
#include "Internal.h"
#include "win/kernel.h"
#include "win/sync.h"

#include <algorithm>
#include <atomic>

namespace tav::user {

namespace {

// Both limits zero means no range at all; otherwise the limits are inclusive. With min and max
// both WM_TIMER, just that one message passes.
bool InRange(UINT msg, UINT min, UINT max) { return (min == 0 && max == 0) || (msg >= min && msg <= max); }

// A null filter accepts everything, and -1 accepts only messages that carry no window. Any other
// filter accepts its own window and the descendants of it; if either handle no longer resolves,
// the answer is false.
bool HwndMatches(HWND msgHwnd, HWND filter) {
  if (!filter) return true;
  if (filter == reinterpret_cast<HWND>(-1)) return msgHwnd == nullptr;
  if (msgHwnd == filter) return true;
  // The user lock is taken here, so a caller holding a queue mutex has to release it first. The
  // functions in this file that look up a window finish with the user lock before they lock a
  // queue, and keeping that order avoids a deadlock between the two.
  Guard g(Lock());
  Window* f = Get(filter);
  Window* w = Get(msgHwnd);
  return f && w && IsDescendant(f, w);
}

// Shared by the threads, hence atomic. SetTimer increments before use, so the first generated id
// is 0x7FF1.
std::atomic<UINT_PTR> g_nextThreadTimer{0x7FF0};

// Only the first reply counts: replied makes later calls return at once. A message without a
// sender is merely marked, as nobody waits for it. The result is stored before done is set under
// the sender's mutex, the same mutex under which WaitForReply reads done, so a waiter that sees
// done also sees the finished result.
void Reply(const std::shared_ptr<SentMessage>& s, LRESULT r) {
  if (s->replied) return;
  s->replied = true;
  s->result = r;
  if (!s->sender) return;
  std::lock_guard<std::mutex> l(s->sender->m);
  s->done = true;
  s->sender->Wake(QS_SENDMESSAGE);
}

// Waits until the reply of s arrives (or the deadline passes), serving the
// messages other threads send to this one meanwhile.
bool WaitForReply(const std::shared_ptr<SentMessage>& s, const Clock::time_point* deadline) {
  auto me = CurrentQueue();
  for (;;) {
    // Serving here keeps two threads that send to each other from blocking forever: each answers
    // the other's message while it waits for its own reply. It runs before the mutex is taken
    // because ServeSentMessages locks it itself.
    ServeSentMessages(me);
    std::unique_lock<std::mutex> l(me->m);
    if (s->done) return true;
    // Checked under the same lock as the wait below, so a message that came in after the serving
    // pass is handled instead of being slept over.
    if (!me->sent.empty()) continue;
    if (deadline) {
      // A timeout counts only when neither a reply nor a new sent message is there. With a message
      // waiting, the loop serves it first, so the call can return later than the deadline. A
      // spurious wake just goes round again.
      if (me->cv.wait_until(l, *deadline) == std::cv_status::timeout && !s->done && me->sent.empty()) return false;
    } else {
      me->cv.wait(l);
    }
  }
}

// Timer of the queue due first, matching the filter.
Timer* DueTimer(Queue& q, HWND filter, Clock::time_point now) {
  Timer* best = nullptr;
  for (auto& t : q.timers) {
    if (t.due > now) continue;
    if (filter && !HwndMatches(t.hwnd, filter)) continue;
    if (!best || t.due < best->due) best = &t;
  }
  return best;
}

}  // namespace

// Takes one message at a time and calls the window procedure with the mutex released, so the
// procedure may itself send, post or retrieve. Returns whether anything was served.
bool ServeSentMessages(const std::shared_ptr<Queue>& q) {
  bool any = false;
  for (;;) {
    std::shared_ptr<SentMessage> s;
    {
      std::lock_guard<std::mutex> l(q->m);
      if (q->sent.empty()) return any;
      s = q->sent.front();
      q->sent.pop_front();
    }
    any = true;
    // receiving works as a stack, since a procedure may wait and so serve a further message inside
    // this one. InSendMessage, InSendMessageEx and ReplyMessage look at its back, the innermost
    // message.
    q->receiving.push_back(s);
    LRESULT r = 0;
    // If the window is gone by now the reply is 0, which still releases the waiting sender.
    if (IsWindow(s->hwnd)) r = CallProc(s->hwnd, s->msg, s->wParam, s->lParam);
    q->receiving.pop_back();
    // Does nothing if the procedure has already answered through ReplyMessage, so that earlier
    // answer stands and r is dropped.
    Reply(s, r);
  }
}

void PostToQueue(const std::shared_ptr<Queue>& q, const MSG& m) {
  std::lock_guard<std::mutex> l(q->m);
  q->posted.push_back(m);
  q->Wake(QS_POSTMESSAGE | QS_ALLPOSTMESSAGE);
}

// Stores the raw event only; TakeMessage turns it into messages when the owning thread asks for
// them. Any kind other than key, character or mouse move is announced as QS_MOUSEBUTTON.
void PostInput(const std::shared_ptr<Queue>& q, const RawInput& in) {
  std::lock_guard<std::mutex> l(q->m);
  q->input.push_back(in);
  q->Wake(in.kind == RawInput::Key || in.kind == RawInput::Char ? QS_KEY
          : in.kind == RawInput::MouseMove                     ? QS_MOUSEMOVE
                                                               : QS_MOUSEBUTTON);
}

// Drops the window's posted messages as well as its timers. The queue is found through the handle,
// so this has to run while the handle still resolves; afterwards it returns without removing
// anything.
void RemoveWindowTimers(HWND hwnd) {
  std::shared_ptr<Queue> q;
  {
    Guard g(Lock());
    Window* w = Get(hwnd);
    if (!w) return;
    q = w->queue;
  }
  std::lock_guard<std::mutex> l(q->m);
  q->timers.erase(std::remove_if(q->timers.begin(), q->timers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
                  q->timers.end());
  q->posted.erase(std::remove_if(q->posted.begin(), q->posted.end(), [&](const MSG& m) { return m.hwnd == hwnd; }),
                  q->posted.end());
}

namespace {

// One attempt to take a message, in the order: sent messages (served at once),
// posted messages, quit, input, paint, timers. Returns false when none matched.
bool TakeMessage(const std::shared_ptr<Queue>& q, MSG* out, HWND filter, UINT min, UINT max, bool remove) {
  ServeSentMessages(q);
  MSG found{};
  {
    std::unique_lock<std::mutex> l(q->m);
    for (auto it = q->posted.begin(); it != q->posted.end(); ++it) {
      if (!InRange(it->message, min, max)) continue;
      HWND h = it->hwnd;
      if (filter) {
        l.unlock();
        bool ok = HwndMatches(h, filter);
        l.lock();
        if (!ok) continue;
        // The list may have changed while unlocked; find the message again.
        it = std::find_if(q->posted.begin(), q->posted.end(), [&](const MSG& m) {
          return m.hwnd == h && InRange(m.message, min, max);
        });
        if (it == q->posted.end()) break;
      }
      found = *it;
      if (remove) q->posted.erase(it);
      *out = found;
      return true;
    }
    // Quit is looked at only after no posted message matched, so messages posted earlier are
    // delivered first. The window filter plays no part, but the message range does: a range
    // without WM_QUIT leaves the flag set for a later call. Without remove the flag stays set too.
    if (q->quit && InRange(WM_QUIT, min, max)) {
      found = {};
      found.message = WM_QUIT;
      found.wParam = static_cast<WPARAM>(q->quitCode);
      found.time = NowMs();
      if (remove) q->quit = false;
      *out = found;
      return true;
    }
  }
  // Input: one raw event is turned into messages only when the previous ones are gone.
  bool wantInput = InRange(WM_MOUSEMOVE, min, max) || InRange(WM_KEYDOWN, min, max) ||
                   InRange(WM_NCMOUSEMOVE, min, max) || InRange(WM_LBUTTONDOWN, min, max) ||
                   (min == 0 && max == 0);
  if (wantInput) {
    RawInput in;
    bool have = false;
    {
      std::lock_guard<std::mutex> l(q->m);
      if (!q->input.empty()) {
        in = q->input.front();
        // The raw event is consumed even when the caller only peeks, because its messages go into
        // the posted list and can be peeked there.
        q->input.pop_front();
        have = true;
      }
    }
    if (have) {
      TranslateInput(q, in);  // posts the resulting messages to the front of this queue
      // The second pass finds the translated messages among the posted ones. If none matches the
      // filter they stay posted for a later call, and the next raw event is tried. Each pass uses
      // up one event, which bounds the recursion.
      return TakeMessage(q, out, filter, min, max, remove);
    }
  }
  // Paint messages are not stored anywhere: one is made up whenever FindPaintWindow names a
  // window. The remove flag therefore has no effect here, and the same window can be reported
  // again on the next call.
  if (InRange(WM_PAINT, min, max)) {
    HWND h;
    if (FindPaintWindow(q, filter, &h)) {
      *out = {};
      out->hwnd = h;
      out->message = WM_PAINT;
      out->time = NowMs();
      return true;
    }
  }
  CheckHover(q);
  if (InRange(WM_TIMER, min, max)) {
    std::unique_lock<std::mutex> l(q->m);
    auto now = Clock::now();
    Timer* t = nullptr;
    if (!filter) {
      t = DueTimer(*q, nullptr, now);
    } else {
      // Window checks take the user lock: copy the candidates first.
      std::vector<Timer> due;
      for (auto& tm : q->timers)
        if (tm.due <= now) due.push_back(tm);
      l.unlock();
      // Earliest due first, so the loop below can stop at the first timer whose window matches.
      std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.due < b.due; });
      HWND pick = nullptr;
      UINT_PTR pickId = 0;
      bool got = false;
      for (auto& tm : due)
        if (HwndMatches(tm.hwnd, filter)) {
          pick = tm.hwnd;
          pickId = tm.id;
          got = true;
          break;
        }
      // The timer is looked up again by window and id, since it may have been killed while the
      // mutex was released. In that case t stays null and no message is made; a pointer kept from
      // before could dangle.
      l.lock();
      if (got)
        for (auto& tm : q->timers)
          if (tm.hwnd == pick && tm.id == pickId) t = &tm;
    }
    if (t) {
      *out = {};
      out->hwnd = t->hwnd;
      out->message = WM_TIMER;
      out->wParam = t->id;
      // The callback travels in lParam, where DispatchMessageW picks it up.
      out->lParam = reinterpret_cast<LPARAM>(t->proc);
      out->time = NowMs();
      // The next period counts from now, not from the missed due time, so a busy thread gets one
      // message instead of a burst. A 100 ms timer first looked at after 350 ms fires once and is
      // next due at 450 ms. When only peeked, the timer remains due.
      if (remove) t->due = now + std::chrono::milliseconds(t->elapse);
      return true;
    }
  }
  return false;
}

// The maximum time point stands for no timers, and callers take it as a wait without a limit. The
// caller holds the mutex of q.
Clock::time_point NextDeadline(Queue& q) {
  Clock::time_point d = Clock::time_point::max();
  for (auto& t : q.timers) d = std::min(d, t.due);
  return d;
}

// The common loop behind GetMessageW and PeekMessageW. It returns false only when wait is false;
// with wait set it tries, sleeps and tries again until a message matches.
bool Retrieve(MSG* msg, HWND filter, UINT min, UINT max, UINT flags, bool wait) {
  auto q = CurrentQueue();
  for (;;) {
    {
      std::lock_guard<std::mutex> l(q->m);
      // Cleared before the attempt, not after it, so that whatever arrives during TakeMessage is
      // still noted when changed is tested before sleeping.
      q->changed = 0;
      if (q->wakeEvent) ResetEvent(q->wakeEvent);
    }
    if (TakeMessage(q, msg, filter, min, max, (flags & PM_REMOVE) != 0)) {
      msg->pt = POINT{};
      GetCursorPos(&msg->pt);
      // Only a removed message becomes the last one, so peeking leaves GetMessagePos and
      // GetMessageTime as they were.
      if (flags & PM_REMOVE) q->last = *msg;
      return true;
    }
    if (!wait) return false;
    Clock::time_point hover;
    bool hoverDue = NextHoverDue(&hover);
    std::unique_lock<std::mutex> l(q->m);
    // The test and the wait share one lock. Without the test, a message arriving between the
    // failed attempt and the wait would leave the thread asleep with work in its queue.
    if (q->changed || !q->sent.empty()) continue;
    auto deadline = NextDeadline(*q);
    // Waking for the hover time lets the next pass reach CheckHover in TakeMessage.
    if (hoverDue) deadline = std::min(deadline, hover);
    if (deadline == Clock::time_point::max()) q->cv.wait(l);
    else q->cv.wait_until(l, deadline);
  }
}

}  // namespace

}  // namespace tav::user

using namespace tav::user;

extern "C" {

// Has three outcomes: -1 for a null msg or a bad window, 0 for WM_QUIT and 1 for any other
// message. The handle -1 is a filter value and not a window, so it skips the window check.
// Retrieve's result can be ignored because a waiting call returns only with a message.
BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT min, UINT max) {
  if (!msg) return -1;
  if (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  Retrieve(msg, hwnd, min, max, PM_REMOVE, true);
  return msg->message != WM_QUIT;
}

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT min, UINT max, UINT remove) {
  MSG tmp;
  // With a null msg the caller learns only whether a message matches; tmp takes the contents. If
  // PM_REMOVE is given as well, that message is taken off the queue and lost.
  return Retrieve(msg ? msg : &tmp, hwnd, min, max, remove, false);
}

// Sleeps at most once and returns TRUE after any wake, so the caller must still look for a
// message. The queue is checked under the lock that the wait releases, so a post in between cannot
// be missed.
BOOL WaitMessage() {
  auto q = CurrentQueue();
  ServeSentMessages(q);
  std::unique_lock<std::mutex> l(q->m);
  if (!q->posted.empty() || !q->input.empty() || q->quit || q->paintCount > 0) return TRUE;
  auto d = NextDeadline(*q);
  if (d <= Clock::now()) return TRUE;
  if (d == Clock::time_point::max()) q->cv.wait(l);
  else q->cv.wait_until(l, d);
  return TRUE;
}

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Without a window the message goes to the calling thread's own queue.
  if (!hwnd) return PostThreadMessageW(ThreadId(), message, wParam, lParam);
  if (IsSharedHandle(hwnd)) {
    LRESULT accepted = 0;
    // Succeeds only if the other process was reached and its window still existed; accepted stays
    // 0 for a window that is gone.
    return CallShared(hwnd, message, wParam, lParam, true, &accepted) && accepted;
  }
  if (hwnd == HWND_BROADCAST) {
    // The handles are copied first because each PostMessageW call takes the user lock and the
    // window list may change meanwhile. A window that disappears before its turn is skipped, and
    // the result is TRUE regardless.
    std::vector<HWND> all;
    {
      Guard g(Lock());
      for (Window* w : TopLevels()) all.push_back(w->hwnd);
    }
    for (HWND h : all) PostMessageW(h, message, wParam, lParam);
    return TRUE;
  }
  std::shared_ptr<Queue> q;
  {
    Guard g(Lock());
    Window* w = GetOrFail(hwnd);
    if (!w) return FALSE;
    q = w->queue;
  }
  MSG m{hwnd, message, wParam, lParam, NowMs(), {}};
  PostToQueue(q, m);
  return TRUE;
}

// The message has no window, so it is retrieved with no filter or with the filter -1, and
// DispatchMessageW ignores it. The program's own loop has to handle it.
BOOL PostThreadMessageW(DWORD tid, UINT message, WPARAM wParam, LPARAM lParam) {
  auto q = QueueOf(tid);
  if (!q || !q->alive) {
    SetLastError(1444 /* ERROR_INVALID_THREAD_ID */);
    return FALSE;
  }
  MSG m{nullptr, message, wParam, lParam, NowMs(), {}};
  PostToQueue(q, m);
  return TRUE;
}

void PostQuitMessage(int code) {
  auto q = CurrentQueue();
  std::lock_guard<std::mutex> l(q->m);
  // Quit is a flag, not a queued message. Two calls before it is taken yield a single WM_QUIT
  // carrying the later code.
  q->quit = true;
  q->quitCode = code;
  q->Wake(QS_POSTMESSAGE);
}

// Returns 0 if the window does not resolve or its thread is gone. A null deadline waits without
// limit; timedOut is written only when the deadline passes.
static LRESULT SendInternal(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, const Clock::time_point* deadline,
                            bool* timedOut) {
  std::shared_ptr<Queue> q;
  {
    Guard g(Lock());
    Window* w = GetOrFail(hwnd);
    if (!w) return 0;
    q = w->queue;
  }
  // For a window of the calling thread the procedure runs directly, with no SentMessage. The
  // deadline does not apply then, and receiving is not touched.
  if (q->tid == ThreadId()) return CallProc(hwnd, message, wParam, lParam);
  auto s = std::make_shared<SentMessage>();
  s->hwnd = hwnd;
  s->msg = message;
  s->wParam = wParam;
  s->lParam = lParam;
  s->sender = CurrentQueue();
  {
    std::lock_guard<std::mutex> l(q->m);
    if (!q->alive) return 0;
    q->sent.push_back(s);
    q->Wake(QS_SENDMESSAGE);
  }
  if (!WaitForReply(s, deadline)) {
    if (timedOut) *timedOut = true;
    // The receiver may still handle it; its reply goes nowhere.
    std::lock_guard<std::mutex> l(s->sender->m);
    // Makes a late Reply return before it stores a result or wakes this thread. The shared pointer
    // keeps s alive for the receiver after this function has returned.
    s->replied = true;
    return 0;
  }
  return s->result;
}

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsSharedHandle(hwnd)) {
    LRESULT r = 0;
    return CallShared(hwnd, message, wParam, lParam, false, &r) ? r : 0;
  }
  if (hwnd == HWND_BROADCAST) {
    std::vector<HWND> all;
    {
      Guard g(Lock());
      for (Window* w : TopLevels()) all.push_back(w->hwnd);
    }
    // One window after another, each waited for without a deadline, so a single unresponsive
    // thread holds up the whole broadcast.
    for (HWND h : all) SendInternal(h, message, wParam, lParam, nullptr, nullptr);
    return 0;
  }
  return SendInternal(hwnd, message, wParam, lParam, nullptr, nullptr);
}

LRESULT SendMessageTimeoutW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeout,
                            PDWORD_PTR result) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // An absolute time, so messages served during the wait do not extend the allowance.
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout);
  bool timedOut = false;
  LRESULT r = SendInternal(hwnd, message, wParam, lParam, &deadline, &timedOut);
  if (timedOut) {
    SetLastError(ERROR_TIMEOUT);
    return 0;
  }
  if (result) *result = static_cast<DWORD_PTR>(r);
  // The answer goes out through result, which lets a caller tell a window's own 0 from a timeout.
  return 1;
}

// Leaves sender null, so nobody waits and Reply has no one to wake. The message still goes into
// the sent list and is served ahead of posted ones. On the window's own thread the procedure runs
// to its end before this returns.
BOOL SendNotifyMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<Queue> q;
  {
    Guard g(Lock());
    Window* w = GetOrFail(hwnd);
    if (!w) return FALSE;
    q = w->queue;
  }
  if (q->tid == ThreadId()) {
    CallProc(hwnd, message, wParam, lParam);
    return TRUE;
  }
  auto s = std::make_shared<SentMessage>();
  s->hwnd = hwnd;
  s->msg = message;
  s->wParam = wParam;
  s->lParam = lParam;
  s->notify = true;
  std::lock_guard<std::mutex> l(q->m);
  if (!q->alive) return FALSE;
  q->sent.push_back(s);
  q->Wake(QS_SENDMESSAGE);
  return TRUE;
}

// False while handling a SendNotifyMessageW message, which has no sender; InSendMessageEx reports
// ISMEX_NOTIFY for the same case.
BOOL InSendMessage() {
  auto q = CurrentQueue();
  return !q->receiving.empty() && q->receiving.back()->sender != nullptr;
}

DWORD InSendMessageEx(LPVOID) {
  auto q = CurrentQueue();
  if (q->receiving.empty()) return ISMEX_NOSEND;
  auto& s = q->receiving.back();
  DWORD r = s->notify ? ISMEX_NOTIFY : ISMEX_SEND;
  if (s->replied) r |= ISMEX_REPLIED;
  return r;
}

// Releases the sender while the procedure is still running. Fails outside a sent message, for one
// without a sender, and on a second call for the same message.
BOOL ReplyMessage(LRESULT result) {
  auto q = CurrentQueue();
  if (q->receiving.empty()) return FALSE;
  auto s = q->receiving.back();
  if (s->replied || !s->sender) return FALSE;
  Reply(s, result);
  return TRUE;
}

// Derives the character from the virtual key and posts it for the next retrieval. Keys without a
// character here give FALSE, and nothing is posted.
BOOL TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
  if (msg->lParam & kKeyTextFollows) return TRUE;
  UINT vk = static_cast<UINT>(msg->wParam);
  WCHAR ch = 0;
  bool shift = GetKeyState(VK_SHIFT) < 0;
  bool ctrl = GetKeyState(VK_CONTROL) < 0;
  if (vk >= 'A' && vk <= 'Z') {
    ch = shift ? WCHAR(vk) : WCHAR(vk + 32);
    // Ctrl overrides Shift and gives the control code: C is 67, so 67 - 65 + 1 = 3.
    if (ctrl) ch = WCHAR(vk - 'A' + 1);
  } else if (vk >= '0' && vk <= '9' && !shift) {
    ch = WCHAR(vk);
  } else if (vk == VK_SPACE) {
    ch = u' ';
  } else if (vk == VK_RETURN) {
    ch = u'\r';
  } else if (vk == VK_BACK) {
    ch = 8;
  } else if (vk == VK_TAB) {
    ch = u'\t';
  } else if (vk == VK_ESCAPE) {
    ch = 27;
  } else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) {
    ch = WCHAR(u'0' + (vk - VK_NUMPAD0));
  } else if (vk == VK_OEM_MINUS) {
    ch = shift ? u'_' : u'-';
  } else if (vk == VK_OEM_PLUS) {
    ch = shift ? u'+' : u'=';
  } else if (vk == VK_OEM_PERIOD) {
    ch = u'.';
  } else if (vk == VK_OEM_COMMA) {
    ch = u',';
  }
  if (!ch) return FALSE;
  MSG m = *msg;
  m.message = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  m.wParam = ch;
  auto q = CurrentQueue();
  std::lock_guard<std::mutex> l(q->m);
  // Put at the front so the character comes before the posted messages already waiting, such as
  // the next key press. The copy keeps the window, time and lParam of the key message.
  q->posted.push_front(m);
  q->Wake(QS_KEY);
  return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    // The timer must still exist.
    auto q = CurrentQueue();
    bool exists = false;
    {
      // A timer killed between retrieval and dispatch must not have its callback run. The mutex is
      // released before the call, so the callback can use SetTimer and KillTimer itself.
      std::lock_guard<std::mutex> l(q->m);
      for (auto& t : q->timers)
        if (t.hwnd == msg->hwnd && t.id == msg->wParam) exists = true;
    }
    if (!exists) return 0;
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, NowMs());
    return 0;
  }
  if (!msg->hwnd) return 0;
  DWORD tid;
  {
    Guard g(Lock());
    Window* w = GetOrFail(msg->hwnd);
    if (!w) return 0;
    tid = w->tid;
  }
  // A window procedure runs only on the thread that owns the window, so a message dispatched from
  // elsewhere is dropped with 0.
  if (tid != ThreadId()) return 0;
  return CallProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

DWORD GetQueueStatus(UINT flags) {
  auto q = CurrentQueue();
  std::lock_guard<std::mutex> l(q->m);
  DWORD have = 0;
  if (!q->posted.empty() || q->quit) have |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
  if (!q->sent.empty()) have |= QS_SENDMESSAGE;
  if (!q->input.empty()) have |= QS_INPUT;
  if (q->paintCount > 0) have |= QS_PAINT;
  auto now = Clock::now();
  for (auto& t : q->timers)
    if (t.due <= now) have |= QS_TIMER;
  // The low word tells what is new and the high word what is there now. Only the bits asked for
  // are cleared, so the others are still reported as new by a later call.
  DWORD changed = q->changed;
  q->changed &= ~flags;
  return MAKELONG(changed & flags, have & flags);
}

// Uses the high word, so input counts even if it was reported before. The call also clears the
// QS_INPUT bits in changed.
BOOL GetInputState() { return (HIWORD(GetQueueStatus(QS_INPUT)) & QS_INPUT) != 0; }

DWORD GetMessagePos() {
  auto q = CurrentQueue();
  return MAKELONG(q->last.pt.x, q->last.pt.y);
}

LONG GetMessageTime() { return static_cast<LONG>(CurrentQueue()->last.time); }
LPARAM GetMessageExtraInfo() { return 0; }

// ---- waits that wake for messages ----

static bool QueueHas(const std::shared_ptr<Queue>& q, DWORD mask) {
  // Looks at what the queue holds now and not at changed, so a message that was peeked and left in
  // place still counts.
  std::lock_guard<std::mutex> l(q->m);
  if ((mask & (QS_POSTMESSAGE | QS_ALLPOSTMESSAGE)) && (!q->posted.empty() || q->quit)) return true;
  if ((mask & QS_SENDMESSAGE) && !q->sent.empty()) return true;
  if ((mask & QS_INPUT) && !q->input.empty()) return true;
  if ((mask & QS_PAINT) && q->paintCount > 0) return true;
  if (mask & QS_TIMER) {
    auto now = Clock::now();
    for (auto& t : q->timers)
      if (t.due <= now) return true;
  }
  return false;
}

DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD ms, DWORD mask, DWORD flags) {
  auto q = CurrentQueue();
  auto start = Clock::now();
  auto end = ms == INFINITE ? Clock::time_point::max() : start + std::chrono::milliseconds(ms);
  for (;;) {
    // Reset before the queue is examined: a signal arriving after the check then stays set and
    // ends the wait below at once. The other order could wipe out that signal.
    ResetEvent(q->wakeEvent);
    // Messages sent by other threads always wake the wait, as on Windows.
    if (QueueHas(q, mask | QS_SENDMESSAGE)) {
      // The messages take the index after the last handle: with two handles, 0 and 1 are the
      // handles and 2 means a message.
      if (count == 0 || !(flags & MWMO_WAITALL)) return WAIT_OBJECT_0 + count;
    }
    auto now = Clock::now();
    Clock::time_point next = end;
    {
      std::lock_guard<std::mutex> l(q->m);
      if (mask & QS_TIMER)
        for (auto& t : q->timers) next = std::min(next, t.due);
    }
    DWORD slice;
    if (next == Clock::time_point::max()) slice = INFINITE;
    else if (next <= now) slice = 0;
    else slice = static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count() + 1);
    std::vector<HANDLE> all(handles, handles + count);
    all.push_back(q->wakeEvent);
    DWORD r;
    if (flags & MWMO_WAITALL) {
      r = count ? WaitForMultipleObjects(count, handles, TRUE, slice) : WAIT_TIMEOUT;
      if (r == WAIT_FAILED) return r;
      if (r < WAIT_OBJECT_0 + count) return WAIT_OBJECT_0;
    } else {
      // When the wake event ends the wait, no branch below returns for it; the loop goes round and
      // QueueHas decides whether the mask covers what arrived.
      r = WaitForMultipleObjects(count + 1, all.data(), FALSE, slice);
      if (r == WAIT_FAILED) return r;
      if (r < WAIT_OBJECT_0 + count) return r;
      if (r >= WAIT_ABANDONED_0 && r < WAIT_ABANDONED_0 + count) return r;
    }
    if (Clock::now() >= end) {
      // One last look, so a message that came in right at the end is preferred to a timeout.
      if (QueueHas(q, mask | QS_SENDMESSAGE)) return WAIT_OBJECT_0 + count;
      return WAIT_TIMEOUT;
    }
  }
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD ms, DWORD mask) {
  return MsgWaitForMultipleObjectsEx(count, handles, ms, mask, waitAll ? MWMO_WAITALL : 0);
}

// ---- timers ----

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  std::shared_ptr<Queue> q;
  if (hwnd) {
    Guard g(Lock());
    Window* w = GetOrFail(hwnd);
    if (!w) return 0;
    q = w->queue;
  } else {
    q = CurrentQueue();
  }
  // An interval of 0 becomes 10 ms.
  elapse = std::clamp<UINT>(elapse, 10u, 0x7FFFFFFFu);
  std::lock_guard<std::mutex> l(q->m);
  if (!hwnd) {
    bool exists = false;
    for (auto& t : q->timers)
      if (!t.hwnd && t.id == id) exists = true;
    // A thread timer keeps the requested id only when it replaces an existing one; otherwise a new
    // id is made. The caller has to use the returned value, for example 0x7FF1 after asking for 5.
    if (!id || !exists) id = ++g_nextThreadTimer;
  }
  auto due = Clock::now() + std::chrono::milliseconds(elapse);
  for (auto& t : q->timers)
    if (t.hwnd == hwnd && t.id == id) {
      // Setting an existing timer again replaces its interval and callback and restarts its
      // period, instead of adding a second entry.
      t.elapse = elapse;
      t.proc = proc;
      t.due = due;
      q->Wake(0);
      return hwnd ? (id ? id : 1) : id;
    }
  q->timers.push_back(Timer{hwnd, id, elapse, proc, due});
  // No message kind is announced; the point is to get a sleeping owner to work out its deadline
  // again with the new timer.
  q->Wake(0);
  return hwnd ? (id ? id : 1) : id;
}

// Timer messages are made on demand and not stored in the posted list, so erasing the entry is
// enough to stop them. One already retrieved with a callback is caught in DispatchMessageW.
BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  std::shared_ptr<Queue> q;
  if (hwnd) {
    Guard g(Lock());
    Window* w = Get(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    q = w->queue;
  } else {
    q = CurrentQueue();
  }
  std::lock_guard<std::mutex> l(q->m);
  auto it = std::find_if(q->timers.begin(), q->timers.end(),
                         [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == q->timers.end()) {
    SetLastError(1402 /* ERROR_INVALID_TIMER_HANDLE */);
    return FALSE;
  }
  q->timers.erase(it);
  return TRUE;
}

}  // extern "C"
