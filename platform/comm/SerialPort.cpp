/*
 * Gives a Linux tty the behaviour of a Windows COM port, with overlapped requests, time-outs and
 * event waits. A call becomes a Request that Submit first tries to complete on the caller's
 * thread; what cannot end at once is queued for the port's own thread. That thread polls the tty
 * and a wake-up pipe, gathers input into input_, hands it to the queued reads, pushes queued
 * output and ends requests whose time is up. The queues, buffer, mask and settings are shared
 * under m_. Once lost_ is set the device counts as gone and requests fail, after any buffered
 * input has been read.
 */
#include "SerialPort.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace tav::comm {

namespace {

struct Speed {
  DWORD baud;
  speed_t code;
};
const Speed kSpeeds[] = {
    {50, B50},         {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},       {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},     {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},   {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000}, {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

bool SpeedCode(DWORD baud, speed_t& code) {
  for (const Speed& s : kSpeeds)
    if (s.baud == baud) {
      code = s.code;
      return true;
    }
  return false;
}

// A speed outside the table reads as 9600, whereas SpeedCode refuses a rate it does not know.
DWORD BaudOf(speed_t code) {
  for (const Speed& s : kSpeeds)
    if (s.code == code) return s.baud;
  return CBR_9600;
}

// The kernel answers EBUSY for a port under TIOCEXCL, so a port in use and one without permission
// both read as access denied.
DWORD OpenError(int e) {
  switch (e) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
    case ENOTDIR: return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EBUSY:
    case EWOULDBLOCK: return ERROR_ACCESS_DENIED;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    default: return ERROR_GEN_FAILURE;
  }
}

// Completion as the overlapped caller sees it: the count first, the status
// last, so a caller that finds the status no longer pending reads a valid count.
void Post(OVERLAPPED* ov, DWORD error, DWORD count) {
  ov->InternalHigh = count;
  __atomic_store_n(&ov->Internal, (ULONG_PTR)error, __ATOMIC_RELEASE);
  if (ov->hEvent) SetEvent(ov->hEvent);
}

// Reverses the flag mapping of SetState, to fill dcb_ when a port opens. What termios cannot hold,
// such as the XON and XOFF limits, gets fixed values.
void DcbFromTermios(const termios& t, DCB& d) {
  std::memset(&d, 0, sizeof d);
  d.DCBlength = sizeof(DCB);
  d.BaudRate = BaudOf(cfgetospeed(&t));
  d.fBinary = 1;
  switch (t.c_cflag & CSIZE) {
    case CS5: d.ByteSize = 5; break;
    case CS6: d.ByteSize = 6; break;
    case CS7: d.ByteSize = 7; break;
    default: d.ByteSize = 8; break;
  }
  // CMSPAR turns odd and even into mark and space: PARENB with CMSPAR and PARODD reads as
  // MARKPARITY.
  if (!(t.c_cflag & PARENB)) d.Parity = NOPARITY;
  else if (t.c_cflag & CMSPAR) d.Parity = (t.c_cflag & PARODD) ? MARKPARITY : SPACEPARITY;
  else d.Parity = (t.c_cflag & PARODD) ? ODDPARITY : EVENPARITY;
  d.fParity = d.Parity != NOPARITY;
  d.StopBits = (t.c_cflag & CSTOPB) ? TWOSTOPBITS : ONESTOPBIT;
  d.fOutxCtsFlow = (t.c_cflag & CRTSCTS) ? 1 : 0;
  d.fRtsControl = (t.c_cflag & CRTSCTS) ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_ENABLE;
  d.fDtrControl = DTR_CONTROL_ENABLE;
  d.fOutX = (t.c_iflag & IXON) ? 1 : 0;
  d.fInX = (t.c_iflag & IXOFF) ? 1 : 0;
  d.XonChar = (char)t.c_cc[VSTART];
  d.XoffChar = (char)t.c_cc[VSTOP];
  d.XonLim = 2048;
  d.XoffLim = 512;
}

}  // namespace

HANDLE SerialPort::Open(const std::string& device, DWORD flags) {
  // O_NONBLOCK keeps the open from waiting for a carrier and lets later reads and writes run under
  // m_ without stalling. O_NOCTTY keeps the line from becoming the controlling terminal.
  int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    SetLastError(OpenError(errno));
    return INVALID_HANDLE_VALUE;
  }
  termios t;
  if (tcgetattr(fd, &t) != 0) {
    close(fd);
    SetLastError(ERROR_FILE_NOT_FOUND);  // not a serial device
    return INVALID_HANDLE_VALUE;
  }
  // Exclusive: a second open, in this process or another, is refused as
  // Windows refuses a COM port that is in use.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  // flock binds only programs that ask for the lock too; TIOCEXCL makes the kernel itself refuse
  // further ordinary opens.
  ioctl(fd, TIOCEXCL);
  // Raw mode passes bytes through without echo, line editing or signals, at 8 data bits and no
  // parity; the speed stays as found. cfmakeraw leaves IXOFF and IXANY alone, hence the next line.
  // CLOCAL makes the line usable without a carrier.
  cfmakeraw(&t);
  t.c_iflag &= ~(IXOFF | IXANY);
  t.c_cflag |= CLOCAL | CREAD;
  // With O_NONBLOCK an empty queue then reads as EAGAIN, not as 0.
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  if (tcsetattr(fd, TCSANOW, &t) != 0) {
    flock(fd, LOCK_UN);
    close(fd);
    SetLastError(ERROR_GEN_FAILURE);
    return INVALID_HANDLE_VALUE;
  }
  std::shared_ptr<SerialPort> port(new SerialPort(fd, (flags & FILE_FLAG_OVERLAPPED) != 0));
  // The constructor could not make its pipe and started no thread. The destructor, run on return,
  // closes fd, so it is not closed here.
  if (port->wake_[0] < 0) {
    SetLastError(ERROR_TOO_MANY_OPEN_FILES);
    return INVALID_HANDLE_VALUE;
  }
  HANDLE h = InsertHandle(std::move(port));
  SetLastError(ERROR_SUCCESS);
  return h;
}

SerialPort::SerialPort(int fd, bool overlapped) : fd_(fd), overlapped_(overlapped) {
  // Read back from the device, so dcb_ describes what the driver took from the settings made in
  // Open.
  termios t;
  tcgetattr(fd_, &t);
  DcbFromTermios(t, dcb_);
  if (pipe2(wake_, O_NONBLOCK | O_CLOEXEC) != 0) {
    wake_[0] = wake_[1] = -1;
    return;
  }
  thread_ = std::thread(&SerialPort::Run, this);
}

// The thread is stopped before the queues are emptied, so it cannot work on them at the same time.
// Aborting matters to overlapped callers, whose status would otherwise stay pending for good.
SerialPort::~SerialPort() {
  {
    std::lock_guard<std::mutex> lock(m_);
    stop_ = true;
  }
  if (thread_.joinable()) {
    Wake();
    thread_.join();
  }
  {
    std::lock_guard<std::mutex> lock(m_);
    while (!reads_.empty()) {
      auto r = std::move(reads_.front());
      reads_.pop_front();
      Finish(std::move(r), ERROR_OPERATION_ABORTED);
    }
    while (!writes_.empty()) {
      auto r = std::move(writes_.front());
      writes_.pop_front();
      Finish(std::move(r), ERROR_OPERATION_ABORTED);
    }
    if (wait_) Finish(std::move(wait_), ERROR_OPERATION_ABORTED);
  }
  if (wake_[0] >= 0) close(wake_[0]);
  if (wake_[1] >= 0) close(wake_[1]);
  ioctl(fd_, TIOCNXCL);
  flock(fd_, LOCK_UN);
  close(fd_);
}

// The pipe does not block. When it is full the write fails, which does no harm, as the bytes
// already in it will wake the thread.
void SerialPort::Wake() {
  char c = 1;
  if (wake_[1] >= 0) (void)!write(wake_[1], &c, 1);
}

// ---- requests ----

BOOL SerialPort::Read(void* buffer, DWORD count, DWORD* done, OVERLAPPED* ov) {
  if (done) *done = 0;
  if (count && !buffer) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  auto r = std::make_unique<Request>();
  r->kind = Kind::Read;
  // A port opened without FILE_FLAG_OVERLAPPED ignores ov, so its calls wait for their result. The
  // buffer is the caller's own and must stay valid until the read ends.
  r->ov = overlapped_ ? ov : nullptr;
  r->buffer = static_cast<char*>(buffer);
  r->count = count;
  std::unique_lock<std::mutex> lock(m_);
  return Submit(std::move(r), lock, done);
}

BOOL SerialPort::Write(const void* buffer, DWORD count, DWORD* done, OVERLAPPED* ov) {
  if (done) *done = 0;
  if (count && !buffer) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  auto r = std::make_unique<Request>();
  r->kind = Kind::Write;
  r->ov = overlapped_ ? ov : nullptr;
  // Copied, so unlike a read's buffer this one may be reused as soon as the call returns.
  r->data.assign(static_cast<const char*>(buffer), count);
  r->count = count;
  std::unique_lock<std::mutex> lock(m_);
  return Submit(std::move(r), lock, done);
}

BOOL SerialPort::WaitEvent(DWORD* events, OVERLAPPED* ov) {
  if (!events) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto r = std::make_unique<Request>();
  r->kind = Kind::Wait;
  r->ov = overlapped_ ? ov : nullptr;
  r->events = events;
  std::unique_lock<std::mutex> lock(m_);
  return Submit(std::move(r), lock, nullptr);
}

// Entered with m_ held. A request that can end at once does so here; otherwise it joins its queue,
// and the call either returns with ERROR_IO_PENDING or sleeps until Finish marks the request.
BOOL SerialPort::Submit(std::unique_ptr<Request> r, std::unique_lock<std::mutex>& lock, DWORD* done) {
  r->tid = GetCurrentThreadId();
  // Marked pending before anything can complete it, so a status or a signalled event left from an
  // earlier use is not taken for this result.
  if (r->ov) {
    r->ov->InternalHigh = 0;
    __atomic_store_n(&r->ov->Internal, (ULONG_PTR)STATUS_PENDING, __ATOMIC_RELEASE);
    if (r->ov->hEvent) ResetEvent(r->ov->hEvent);
  }
  bool wasFull = input_.size() >= inputLimit_;
  if (TryComplete(*r)) {
    // While the buffer is full the thread polls without POLLIN, so room made here must wake it, or
    // new input would stay in the kernel.
    if (wasFull && input_.size() < inputLimit_) Wake();
    DWORD error = r->error, count = r->done;
    if (r->ov) Post(r->ov, error, count);
    if (done) *done = count;
    SetLastError(error);
    return error == 0;
  }
  if (wasFull && input_.size() < inputLimit_) Wake();
  Request* raw = r.get();
  switch (r->kind) {
    case Kind::Read: reads_.push_back(std::move(r)); break;
    case Kind::Write: writes_.push_back(std::move(r)); break;
    case Kind::Wait: wait_ = std::move(r); break;
  }
  Wake();  // new deadlines or output to push
  // raw is still valid here: a request is finished only under m_, which has been held since before
  // this one was queued.
  if (raw->ov) {
    SetLastError(ERROR_IO_PENDING);
    return FALSE;
  }
  finished_.wait(lock, [raw] { return raw->finished; });
  std::unique_ptr<Request> own(raw);  // Finish handed it over
  if (done) *done = own->done;
  SetLastError(own->error);
  return own->error == 0;
}

// Returns true when the request is over, with the outcome in r.error and r.done. On false, r keeps
// the part already done and is carried on from there once queued.
bool SerialPort::TryComplete(Request& r) {
  auto now = Clock::now();
  switch (r.kind) {
    case Kind::Read: {
      if (!reads_.empty()) break;  // reads complete in order
      DWORD n = (DWORD)std::min<size_t>(r.count, input_.size());
      if (n) {
        std::memcpy(r.buffer, input_.data(), n);
        input_.erase(0, n);
        r.done = n;
        r.lastByte = now;
      }
      const COMMTIMEOUTS& t = timeouts_;
      if (r.done == r.count) return true;
      // Buffered bytes were handed out above, so data that came before the loss can still be read;
      // the error shows once there is none.
      if (lost_) {
        if (!r.done) r.error = LostError();
        return true;
      }
      if (t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == 0 &&
          t.ReadTotalTimeoutConstant == 0)
        return true;  // whatever has arrived, at once
      // This combination returns as soon as something arrives: anyByte makes ServeReads end at the
      // first bytes, and the constant alone limits the wait.
      if (t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == MAXDWORD &&
          t.ReadTotalTimeoutConstant != 0) {
        if (r.done) return true;
        r.anyByte = true;
        r.total = now + std::chrono::milliseconds(t.ReadTotalTimeoutConstant);
        break;
      }
      // Computed in 64 bits, as the product may pass 32. With multiplier 2, constant 100 and 50
      // bytes wanted the limit is 200 ms; a sum of 0 sets none.
      uint64_t total = (uint64_t)t.ReadTotalTimeoutMultiplier * r.count + t.ReadTotalTimeoutConstant;
      if (total) r.total = now + std::chrono::milliseconds(total);
      if (t.ReadIntervalTimeout != MAXDWORD) r.interval = t.ReadIntervalTimeout;
      break;
    }
    case Kind::Write: {
      if (lost_) {
        r.error = LostError();
        return true;
      }
      // Writing now would overtake the writes already queued.
      if (!writes_.empty()) break;
      while (r.done < r.count) {
        ssize_t n = write(fd_, r.data.data() + r.done, r.count - r.done);
        if (n > 0) {
          r.done += (DWORD)n;
          continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) break;
        // r is in no queue yet, so Lose does not end it and its error is set here.
        Lose();
        r.error = LostError();
        return true;
      }
      if (r.done == r.count) {
        Raise(EV_TXEMPTY);
        return true;
      }
      uint64_t total = (uint64_t)timeouts_.WriteTotalTimeoutMultiplier * r.count + timeouts_.WriteTotalTimeoutConstant;
      if (total) r.total = now + std::chrono::milliseconds(total);
      break;
    }
    case Kind::Wait:
      // One wait at a time, and none with an empty mask, since no event could end it.
      if (wait_ || mask_ == 0) {
        r.error = ERROR_INVALID_PARAMETER;
        return true;
      }
      if (lost_) {
        *r.events = 0;
        r.error = LostError();
        return true;
      }
      // Events that came between two waits are kept in occurred_ and reported at once, then
      // cleared so that they are told only once.
      if (occurred_ & mask_) {
        *r.events = occurred_ & mask_;
        occurred_ &= ~mask_;
        return true;
      }
      break;
  }
  return false;
}

// Ends a request already taken off its queue, with m_ held. An overlapped one is reported through
// ov and deleted here. Otherwise Submit is asleep holding the same pointer, so ownership passes to
// it.
void SerialPort::Finish(std::unique_ptr<Request> r, DWORD error) {
  r->error = error;
  if (r->ov) {
    Post(r->ov, error, r->done);
    return;  // r goes
  }
  r->finished = true;
  r.release();  // the waiting caller owns it now
  finished_.notify_all();
}

// ---- the port's thread ----

void SerialPort::Run() {
  // Each pass chooses from the queues what to poll for, sleeps without the lock, then serves what
  // became ready or ran out of time. The sleep works on a snapshot, so a change that matters to it
  // must be followed by Wake.
  std::unique_lock<std::mutex> lock(m_);
  while (!stop_) {
    pollfd p[2] = {{wake_[0], POLLIN, 0}, {fd_, 0, 0}};
    int count = 1;
    bool full = input_.size() >= inputLimit_;
    // A hung-up terminal reports POLLHUP whatever is asked for, so with a full buffer the
    // descriptor is left out; poll would otherwise return at once, over and over. Without a
    // hang-up a full buffer drops just POLLIN, and the kernel holds the surplus.
    if (!lost_ && !(full && hangup_)) {
      p[1].events = (short)((full ? 0 : POLLIN) | (writes_.empty() ? 0 : POLLOUT));
      count = 2;
    }
    int timeout = -1;
    auto next = NextDeadline();
    if (next != Clock::time_point::max()) {
      // Rounded up, so 0.4 ms left sleeps 1 ms; rounded down to 0 the loop would spin until the
      // deadline.
      auto left = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count();
      timeout = (int)std::clamp<long long>(left, 0, 1 << 30);
    }
    lock.unlock();
    int rc = poll(p, (nfds_t)count, timeout);
    lock.lock();
    if (stop_) break;
    if (rc < 0 && errno != EINTR) {
      Lose();
      continue;
    }
    if (p[0].revents) {
      char sink[64];
      while (read(wake_[0], sink, sizeof sink) > 0) {
      }
    }
    if (count == 2 && rc > 0) {
      short re = p[1].revents;
      if (re & POLLNVAL) Lose();
      // Noted before TakeInput, which needs it to tell an end of file from a read that merely
      // found nothing.
      if (re & (POLLHUP | POLLERR)) hangup_ = true;
      if (!lost_ && !full && (re & (POLLIN | POLLHUP | POLLERR))) TakeInput();
      if (!lost_ && (re & POLLOUT)) PushOutput();
    }
    ServeReads();
    ServeWrites();
  }
}

void SerialPort::TakeInput() {
  bool got = false, flag = false;
  while (input_.size() < inputLimit_) {
    char buf[4096];
    // The loop condition keeps this subtraction above zero even after SetQueueSize has lowered the
    // limit. With a limit of 4096 and 4000 bytes held, 96 are asked for.
    size_t want = std::min(sizeof buf, inputLimit_ - input_.size());
    ssize_t n = read(fd_, buf, want);
    if (n > 0) {
      got = true;
      if (std::memchr(buf, dcb_.EvtChar, (size_t)n)) flag = true;
      input_.append(buf, (size_t)n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) break;
    if (n == 0 && !hangup_) break;
    // End of file after a hang-up, or EIO: the device or the far end of the
    // terminal went away.
    Lose();
    break;
  }
  if (got) Raise(EV_RXCHAR | (flag ? EV_RXFLAG : 0));
  ServeReads();
}

void SerialPort::PushOutput() {
  while (!writes_.empty()) {
    Request& r = *writes_.front();
    while (r.done < r.count) {
      ssize_t n = write(fd_, r.data.data() + r.done, r.count - r.done);
      if (n > 0) {
        r.done += (DWORD)n;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno == EAGAIN) return;
      // Lose ends the queued writes, this one included, so r must not be touched afterwards.
      Lose();
      return;
    }
    auto done = std::move(writes_.front());
    writes_.pop_front();
    Finish(std::move(done), 0);
    if (writes_.empty()) Raise(EV_TXEMPTY);
  }
}

void SerialPort::ServeReads() {
  auto now = Clock::now();
  while (!reads_.empty()) {
    Request& r = *reads_.front();
    DWORD n = (DWORD)std::min<size_t>(r.count - r.done, input_.size());
    if (n) {
      std::memcpy(r.buffer + r.done, input_.data(), n);
      input_.erase(0, n);
      r.done += n;
      r.lastByte = now;
    }
    // With an interval of 20 ms and 4 of 10 bytes in, the read ends with 4 once 20 ms pass without
    // another. The interval does not run before the first byte; until then only the total limit or
    // a loss ends the read.
    bool end = r.done == r.count || (r.anyByte && r.done) || lost_ || now >= r.total ||
               (r.interval && r.done && now - r.lastByte >= std::chrono::milliseconds(r.interval));
    // Later reads wait behind the first, so bytes are given out in the order of the calls.
    if (!end) break;
    auto done = std::move(reads_.front());
    reads_.pop_front();
    // A read that times out succeeds with what it has, as on Windows.
    Finish(std::move(done), lost_ && !r.done ? LostError() : 0);
  }
}

void SerialPort::ServeWrites() {
  if (writes_.empty()) return;
  if (lost_) {
    while (!writes_.empty()) {
      auto r = std::move(writes_.front());
      writes_.pop_front();
      Finish(std::move(r), LostError());
    }
    return;
  }
  auto now = Clock::now();
  // A write time-out ends the request with the bytes written so far.
  while (!writes_.empty() && now >= writes_.front()->total) {
    auto r = std::move(writes_.front());
    writes_.pop_front();
    Finish(std::move(r), 0);
  }
}

void SerialPort::ServeWaits() {
  if (!wait_) return;
  if (occurred_ & mask_) {
    *wait_->events = occurred_ & mask_;
    occurred_ &= ~mask_;
    Finish(std::move(wait_), 0);
  } else if (lost_) {
    *wait_->events = 0;
    Finish(std::move(wait_), LostError());
  }
}

void SerialPort::Raise(DWORD events) {
  // Events outside the mask are dropped, not saved: with only EV_RXCHAR set, an EV_TXEMPTY is gone
  // even if the mask is widened later.
  occurred_ |= events & mask_;
  ServeWaits();
}

// Marks the device as gone for good and ends what is queued, the reads first taking what is
// buffered. The descriptor stays open until the destructor.
void SerialPort::Lose() {
  if (lost_) return;
  lost_ = true;
  ServeReads();
  ServeWrites();
  ServeWaits();
}

SerialPort::Clock::time_point SerialPort::NextDeadline() const {
  auto next = Clock::time_point::max();
  // Only the first request of each queue counts, as the serving methods look at no other before
  // it.
  if (!reads_.empty()) {
    const Request& r = *reads_.front();
    next = std::min(next, r.total);
    if (r.interval && r.done) next = std::min(next, r.lastByte + std::chrono::milliseconds(r.interval));
  }
  if (!writes_.empty()) next = std::min(next, writes_.front()->total);
  return next;
}

// ---- settings ----

BOOL SerialPort::SetMask(DWORD mask) {
  std::lock_guard<std::mutex> lock(m_);
  mask_ = mask;
  occurred_ &= mask;
  // A new mask ends the wait in progress, successfully and with no events, as on Windows.
  if (wait_) {
    *wait_->events = 0;
    Finish(std::move(wait_), 0);
  }
  if (lost_) {
    SetLastError(LostError());
    return FALSE;
  }
  return TRUE;
}

DWORD SerialPort::Mask() {
  std::lock_guard<std::mutex> lock(m_);
  return mask_;
}

BOOL SerialPort::SetQueueSize(DWORD input) {
  std::lock_guard<std::mutex> lock(m_);
  if (lost_) {
    SetLastError(LostError());
    return FALSE;
  }
  // Zero keeps the present limit. A smaller limit throws nothing away: the buffer counts as full
  // until reads bring it below. The wake lets a thread that had stopped asking for input look
  // again.
  if (input) {
    inputLimit_ = input;
    Wake();
  }
  return TRUE;
}

void SerialPort::GetTimeouts(COMMTIMEOUTS* t) {
  std::lock_guard<std::mutex> lock(m_);
  *t = timeouts_;
}

BOOL SerialPort::SetTimeouts(const COMMTIMEOUTS* t) {
  if (t->ReadIntervalTimeout == MAXDWORD && t->ReadTotalTimeoutMultiplier == MAXDWORD &&
      t->ReadTotalTimeoutConstant == MAXDWORD) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(m_);
  // Limits are worked out when a request is made, so requests already queued are not changed.
  timeouts_ = *t;
  return TRUE;
}

void SerialPort::GetState(DCB* dcb) {
  std::lock_guard<std::mutex> lock(m_);
  *dcb = dcb_;
}

BOOL SerialPort::SetState(const DCB* d) {
  speed_t speed;
  if (!SpeedCode(d->BaudRate, speed) || d->ByteSize < 5 || d->ByteSize > 8 || d->Parity > SPACEPARITY ||
      d->StopBits > TWOSTOPBITS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(m_);
  if (lost_) {
    SetLastError(LostError());
    return FALSE;
  }
  // Starting from the present termios keeps the raw mode and VMIN set by Open.
  termios t;
  if (tcgetattr(fd_, &t) != 0) {
    SetLastError(ERROR_GEN_FAILURE);
    return FALSE;
  }
  cfsetispeed(&t, speed);
  cfsetospeed(&t, speed);
  // Cleared first, as the lines below only set bits; going from odd parity to none would otherwise
  // leave PARENB and PARODD on.
  t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  t.c_cflag |= d->ByteSize == 5 ? CS5 : d->ByteSize == 6 ? CS6 : d->ByteSize == 7 ? CS7 : CS8;
  switch (d->Parity) {
    case ODDPARITY: t.c_cflag |= PARENB | PARODD; break;
    case EVENPARITY: t.c_cflag |= PARENB; break;
    case MARKPARITY: t.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case SPACEPARITY: t.c_cflag |= PARENB | CMSPAR; break;
    default: break;
  }
  // termios knows one or two stop bits, so ONE5STOPBITS sets CSTOPB as well.
  if (d->StopBits != ONESTOPBIT) t.c_cflag |= CSTOPB;
  if (d->fOutxCtsFlow || d->fRtsControl == RTS_CONTROL_HANDSHAKE) t.c_cflag |= CRTSCTS;
  t.c_iflag &= ~(IXON | IXOFF);
  if (d->fOutX) t.c_iflag |= IXON;
  if (d->fInX) t.c_iflag |= IXOFF;
  if (d->XonChar) t.c_cc[VSTART] = (cc_t)d->XonChar;
  if (d->XoffChar) t.c_cc[VSTOP] = (cc_t)d->XoffChar;
  if (tcsetattr(fd_, TCSANOW, &t) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Pseudo-terminals have no modem lines; their refusal is of no concern.
  int dtr = TIOCM_DTR;
  ioctl(fd_, d->fDtrControl == DTR_CONTROL_DISABLE ? TIOCMBIC : TIOCMBIS, &dtr);
  // Stored after the driver has agreed, so a refused call leaves the old settings, and stored
  // whole, so GetState gives back fields that have no termios counterpart.
  dcb_ = *d;
  dcb_.DCBlength = sizeof(DCB);
  dcb_.fBinary = 1;
  return TRUE;
}

BOOL SerialPort::ClearError(DWORD* errors, COMSTAT* stat) {
  std::lock_guard<std::mutex> lock(m_);
  if (errors) *errors = lineErrors_;
  lineErrors_ = 0;
  if (stat) {
    std::memset(stat, 0, sizeof *stat);
    int queued = 0, out = 0;
    if (!lost_ && ioctl(fd_, FIONREAD, &queued) != 0) queued = 0;
    if (!lost_ && ioctl(fd_, TIOCOUTQ, &out) != 0) out = 0;
    size_t pending = 0;
    for (const auto& w : writes_) pending += w->count - w->done;
    // Input waits in two places: 100 bytes in input_ and 20 in the kernel make 120. Output
    // likewise adds the unwritten part of queued writes to what the driver has yet to send.
    stat->cbInQue = (DWORD)(input_.size() + (size_t)std::max(queued, 0));
    stat->cbOutQue = (DWORD)(pending + (size_t)std::max(out, 0));
  }
  // The figures above are filled in even for a lost device, so a caller can see that bytes are
  // still buffered.
  if (lost_) {
    SetLastError(LostError());
    return FALSE;
  }
  return TRUE;
}

int SerialPort::Cancel(DWORD tid, const OVERLAPPED* ov) {
  std::lock_guard<std::mutex> lock(m_);
  // With ov given, only its own request matches and tid is not looked at; without it, tid 0
  // matches all, calls blocked without an OVERLAPPED included.
  auto matches = [&](const Request& r) { return ov ? r.ov == ov : (tid == 0 || r.tid == tid); };
  int ended = 0;
  for (auto* list : {&reads_, &writes_})
    for (auto it = list->begin(); it != list->end();) {
      if (matches(**it)) {
        auto r = std::move(*it);
        it = list->erase(it);
        Finish(std::move(r), ERROR_OPERATION_ABORTED);
        ++ended;
      } else {
        ++it;
      }
    }
  if (wait_ && matches(*wait_)) {
    *wait_->events = 0;
    Finish(std::move(wait_), ERROR_OPERATION_ABORTED);
    ++ended;
  }
  // The reads behind a cancelled one may complete now.
  ServeReads();
  return ended;
}

}  // namespace tav::comm
