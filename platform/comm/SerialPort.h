// The kernel object behind a serial-port handle. One thread per port moves
// bytes between the device and the port's input queue and completes pending
// requests; callers never block on the device themselves.
#pragma once

#include <tav/fileio.h>
#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace tav::comm {

class SerialPort : public IoObject {
 public:
  // Opens a tty for exclusive use in raw mode; INVALID_HANDLE_VALUE with the
  // last error set when it cannot.
  static HANDLE Open(const std::string& device, DWORD flags);
  ~SerialPort() override;

  BOOL Read(void* buffer, DWORD count, DWORD* done, OVERLAPPED* ov) override;
  BOOL Write(const void* buffer, DWORD count, DWORD* done, OVERLAPPED* ov) override;

  BOOL WaitEvent(DWORD* events, OVERLAPPED* ov);
  BOOL SetMask(DWORD mask);
  DWORD Mask();
  BOOL SetQueueSize(DWORD input);
  void GetTimeouts(COMMTIMEOUTS* t);
  BOOL SetTimeouts(const COMMTIMEOUTS* t);
  void GetState(DCB* dcb);
  BOOL SetState(const DCB* dcb);
  BOOL ClearError(DWORD* errors, COMSTAT* stat);
  // ov null: every request of thread tid (or of any thread when tid is 0).
  // Returns the number of requests ended.
  int Cancel(DWORD tid, const OVERLAPPED* ov);

 private:
  using Clock = std::chrono::steady_clock;
  enum class Kind { Read, Write, Wait };

  // A request that did not complete at once. A synchronous caller waits on
  // the port's condition for finished; an overlapped one on its event.
  struct Request {
    Kind kind;
    OVERLAPPED* ov = nullptr;
    DWORD tid = 0;
    char* buffer = nullptr;  // reads: the caller's buffer
    std::string data;        // writes: a copy of the bytes
    DWORD count = 0;
    DWORD done = 0;
    DWORD* events = nullptr;  // event waits: the caller's result
    Clock::time_point total = Clock::time_point::max();
    DWORD interval = 0;  // read interval time-out, 0 = none
    Clock::time_point lastByte;
    bool anyByte = false;  // the read ends as soon as it has one byte
    bool finished = false;
    DWORD error = 0;
  };

  SerialPort(int fd, bool overlapped);
  void Run();
  void Wake();
  // All below are called with m_ held.
  BOOL Submit(std::unique_ptr<Request> r, std::unique_lock<std::mutex>& lock, DWORD* done);
  bool TryComplete(Request& r);
  void Finish(std::unique_ptr<Request> r, DWORD error);
  void TakeInput();
  void PushOutput();
  void ServeReads();
  void ServeWrites();
  void ServeWaits();
  void Lose();
  void Raise(DWORD events);
  Clock::time_point NextDeadline() const;
  DWORD LostError() const { return ERROR_DEVICE_NOT_CONNECTED; }

  int fd_;
  int wake_[2] = {-1, -1};
  bool overlapped_;
  std::mutex m_;
  std::condition_variable finished_;
  bool stop_ = false;
  bool lost_ = false;
  bool hangup_ = false;
  std::string input_;
  size_t inputLimit_ = 65536;
  DWORD mask_ = 0;
  DWORD occurred_ = 0;
  DWORD lineErrors_ = 0;
  COMMTIMEOUTS timeouts_{};
  DCB dcb_{};
  std::list<std::unique_ptr<Request>> reads_;
  std::list<std::unique_ptr<Request>> writes_;
  std::unique_ptr<Request> wait_;
  std::thread thread_;
};

}  // namespace tav::comm
