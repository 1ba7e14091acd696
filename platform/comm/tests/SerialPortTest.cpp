/*
 * Drives the Win32 comm calls against a pseudo-terminal: text written at the far end has to come
 * out of ReadFile, and text given to WriteFile has to turn up there. The port moves bytes on its
 * own thread, so a call may finish at once or stay pending; where timing decides, the tests accept
 * both, and elsewhere they wait on an event or poll the queue count. Time-outs and the event mask
 * are set before the read or wait that depends on them. A request's OVERLAPPED, buffer and result
 * variables have to live until it has ended.
 */
#include <gtest/gtest.h>

#include <functional>

#include <tav/comm.h>
#include <tav/path.h>
#include <windows.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace {

// A pseudo-terminal: the test holds the far end (the modem's side) and the
// port under test opens the terminal's own path.
class Pty {
 public:
  // The terminal's own path cannot be opened until grantpt and unlockpt have run on the far end.
  // ptsname returns a buffer that the next call may overwrite, so the path is copied into path_.
  Pty() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    EXPECT_GE(master_, 0);
    grantpt(master_);
    unlockpt(master_);
    path_ = ptsname(master_);
  }
  ~Pty() { CloseFar(); }
  std::u16string Path() const { return tav::Utf8ToUtf16(path_.data(), path_.size()); }
  // A failed ASSERT here leaves only Send; the calling test is marked failed but runs on.
  void Send(const std::string& s) { ASSERT_EQ(write(master_, s.data(), s.size()), (ssize_t)s.size()); }
  // What the port wrote, waiting up to a second for the first byte.
  std::string Receive() {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, 1000) <= 0) return {};
    char buf[4096];
    // A single read takes what is there, up to 4096 bytes. A time-out, an error and a hang-up all
    // come back as the empty string.
    ssize_t n = read(master_, buf, sizeof buf);
    return n > 0 ? std::string(buf, (size_t)n) : std::string();
  }
  // Closing the far end is what the port sees as a lost device. Resetting master_ to -1 lets a
  // test call this early and the destructor call it again without closing a reused descriptor.
  void CloseFar() {
    if (master_ >= 0) close(master_);
    master_ = -1;
  }
  int fd() const { return master_; }

 private:
  int master_ = -1;
  std::string path_;
};

HANDLE OpenPort(const std::u16string& path, bool overlapped = true) {
  return CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                     overlapped ? FILE_FLAG_OVERLAPPED : 0, nullptr);
}

// Starts from the current values so that the write time-outs stay as they are. MAXDWORD, 0, 0
// makes a read return at once; MAXDWORD, MAXDWORD, c waits up to c ms for the first byte; an
// interval of 0 leaves only the total, multiplier times bytes asked plus constant; all zeros means
// no limit.
void SetReadTimeouts(HANDLE h, DWORD interval, DWORD multiplier, DWORD constant) {
  COMMTIMEOUTS t{};
  ASSERT_TRUE(GetCommTimeouts(h, &t));
  t.ReadIntervalTimeout = interval;
  t.ReadTotalTimeoutMultiplier = multiplier;
  t.ReadTotalTimeoutConstant = constant;
  ASSERT_TRUE(SetCommTimeouts(h, &t));
}

// The event is manual-reset, so a successful Wait does not use up the signal and the result can
// still be queried or waited for again.
struct Overlapped : OVERLAPPED {
  Overlapped() : OVERLAPPED{} { hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr); }
  ~Overlapped() { CloseHandle(hEvent); }
  bool Wait(DWORD ms = 2000) { return WaitForSingleObject(hEvent, ms) == WAIT_OBJECT_0; }
};

TEST(SerialPort, OpensExclusivelyByTtyPathOrComName) {
  Pty pty;
  HANDLE h = OpenPort(pty.Path());
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetFileType(h), (DWORD)FILE_TYPE_CHAR);
  EXPECT_EQ(OpenPort(pty.Path()), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
  CloseHandle(h);

  TavSetComPortDevice(7, pty.Path().c_str());
  // The same terminal opens again under its COM name, which also shows that closing the first
  // handle ended the exclusive use.
  h = OpenPort(u"\\\\.\\COM7");
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  // The mapping does not belong to the handle, so it is cleared before the terminal path it names
  // goes away.
  TavSetComPortDevice(7, nullptr);

  EXPECT_EQ(OpenPort(u"/dev/ttyNoSuchPort9"), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(OpenPort(u"\\\\.\\COMX"), INVALID_HANDLE_VALUE);
}

TEST(SerialPort, LineSettingsAndRawMode) {
  Pty pty;
  COMMCONFIG cc{};
  DWORD size = sizeof cc;
  ASSERT_TRUE(GetDefaultCommConfigW(pty.Path().c_str(), &cc, &size));
  EXPECT_EQ(cc.dcb.BaudRate, (DWORD)CBR_9600);
  EXPECT_EQ(cc.dcb.ByteSize, 8);
  // A path that exists but is no terminal has to be refused too.
  EXPECT_FALSE(GetDefaultCommConfigW(u"/tmp", &cc, &size));

  HANDLE h = OpenPort(pty.Path());
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(GetDefaultCommConfigW(pty.Path().c_str(), &cc, &size));
  cc.dcb.BaudRate = CBR_115200;
  ASSERT_TRUE(SetCommConfig(h, &cc, size));
  DCB dcb{};
  ASSERT_TRUE(GetCommState(h, &dcb));
  EXPECT_EQ(dcb.BaudRate, (DWORD)CBR_115200);
  EXPECT_EQ(dcb.ByteSize, 8);
  EXPECT_EQ(dcb.Parity, NOPARITY);
  EXPECT_EQ(dcb.StopBits, ONESTOPBIT);
  termios t;
  // The two ends of a pseudo-terminal share one set of line settings, so the far end shows what
  // SetCommConfig really did to the port.
  ASSERT_EQ(tcgetattr(pty.fd(), &t), 0);
  EXPECT_EQ(cfgetospeed(&t), (speed_t)B115200);
  EXPECT_FALSE(t.c_lflag & (ICANON | ECHO));
  // The rest of the DCB is as GetCommState returned it, so only the rate can cause the refusal.
  dcb.BaudRate = 14400;  // no such rate here
  EXPECT_FALSE(SetCommState(h, &dcb));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);

  // Raw: line ends and control bytes pass unchanged both ways.
  SetReadTimeouts(h, MAXDWORD, MAXDWORD, 1000);
  // Six bytes that a terminal in its usual mode would alter or act on: a carriage return can
  // become a line feed, and 0x1a and 0x03 are the suspend and interrupt characters.
  pty.Send("AT\r\n\x1a\x03");
  char buf[16];
  DWORD n = 0, got = 0;
  Overlapped ov;
  // With these time-outs a read ends as soon as it has a byte, so the six may come as, say, 2 and
  // then 4; each read continues at buf + got. The same ov can serve again because the previous
  // request has ended by then.
  while (got < 6) {
    BOOL ok = ReadFile(h, buf + got, sizeof buf - got, &n, &ov);
    if (!ok) {
      ASSERT_EQ(GetLastError(), (DWORD)ERROR_IO_PENDING);
      ASSERT_TRUE(GetOverlappedResult(h, &ov, &n, TRUE));
    }
    // A read that times out succeeds with 0 bytes; stopping here keeps the loop from going round
    // for ever.
    ASSERT_GT(n, 0u);
    got += n;
  }
  EXPECT_EQ(std::string(buf, got), "AT\r\n\x1a\x03");
  Overlapped wov;
  if (!WriteFile(h, "ATE0\r", 5, &n, &wov)) {
    ASSERT_TRUE(GetOverlappedResult(h, &wov, &n, TRUE));
  }
  EXPECT_EQ(pty.Receive(), "ATE0\r");
  CloseHandle(h);
}

TEST(SerialPort, ReadTimeoutModes) {
  Pty pty;
  HANDLE h = OpenPort(pty.Path());
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  char buf[8];
  // Starts at a value no 8-byte read can give, so the 0 checked below must have been stored by the
  // call.
  DWORD n = 99;
  Overlapped ov;

  // Return at once with whatever has arrived, also nothing.
  SetReadTimeouts(h, MAXDWORD, 0, 0);
  EXPECT_TRUE(ReadFile(h, buf, sizeof buf, &n, &ov));
  EXPECT_EQ(n, 0u);
  // The event is signalled even when the read completes inside the call.
  EXPECT_TRUE(ov.Wait(0));

  // A total time-out ends a read with what it has, successfully.
  SetReadTimeouts(h, 0, 0, 30);
  pty.Send("ab");
  // Two bytes cannot fill the 8-byte buffer, so the read stays pending until the 30 ms are over.
  ASSERT_FALSE(ReadFile(h, buf, sizeof buf, &n, &ov));
  ASSERT_EQ(GetLastError(), (DWORD)ERROR_IO_PENDING);
  ASSERT_TRUE(GetOverlappedResult(h, &ov, &n, TRUE));
  EXPECT_EQ(std::string(buf, n), "ab");

  // Blocking reads (no time-outs) wait until the buffer is full.
  SetReadTimeouts(h, 0, 0, 0);
  ASSERT_FALSE(ReadFile(h, buf, 4, &n, &ov));
  // Asking without waiting reports the request as incomplete and leaves it running.
  EXPECT_FALSE(GetOverlappedResult(h, &ov, &n, FALSE));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_IO_INCOMPLETE);
  pty.Send("12");
  pty.Send("34");
  ASSERT_TRUE(GetOverlappedResult(h, &ov, &n, TRUE));
  EXPECT_EQ(std::string(buf, n), "1234");
  CloseHandle(h);
}

TEST(SerialPort, SynchronousHandleBlocksUntilDone) {
  Pty pty;
  HANDLE h = OpenPort(pty.Path(), false);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  SetReadTimeouts(h, MAXDWORD, MAXDWORD, 2000);
  // The text may arrive before or after ReadFile starts; both orders have to work. The 2000 ms
  // limit turns a missing byte into a failed check, not a hang.
  std::thread peer([&] { pty.Send("OK"); });
  char buf[8];
  DWORD n = 0;
  ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
  peer.join();
  // Not compared with 2, since the read may end after the first byte alone.
  EXPECT_GT(n, 0u);
  EXPECT_TRUE(WriteFile(h, "AT\r", 3, &n, nullptr));
  EXPECT_EQ(n, 3u);
  CloseHandle(h);
}

TEST(SerialPort, SettingsCallsCheckTheHandleTheArgumentAndTheConfigSize) {
  Pty pty;
  HANDLE h = OpenPort(pty.Path());
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  struct {
    const char* call;
    std::function<BOOL(HANDLE, bool)> run;  // bool: with its argument
  } calls[] = {
      {"GetCommTimeouts", [](HANDLE p, bool arg) { COMMTIMEOUTS t{}; return GetCommTimeouts(p, arg ? &t : nullptr); }},
      {"SetCommTimeouts", [](HANDLE p, bool arg) { COMMTIMEOUTS t{}; return SetCommTimeouts(p, arg ? &t : nullptr); }},
      {"GetCommState", [](HANDLE p, bool arg) { DCB d{}; return GetCommState(p, arg ? &d : nullptr); }},
      {"SetCommState",
       [h](HANDLE p, bool arg) {
         DCB d{};
         // Filled from the open port whatever p is, so a failure can come only from p or the null
         // argument, not from the DCB's contents.
         GetCommState(h, &d);
         return SetCommState(p, arg ? &d : nullptr);
       }},
  };
  for (const auto& c : calls) {
    SCOPED_TRACE(c.call);
    EXPECT_TRUE(c.run(h, true));
    EXPECT_FALSE(c.run(h, false));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
    // Both arguments are bad here, so the error code tells which check comes first.
    EXPECT_FALSE(c.run(nullptr, false)) << "the handle is checked first";
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
  }

  COMMCONFIG cc{};
  DWORD size = sizeof cc - 1;
  EXPECT_FALSE(GetCommConfig(h, &cc, &size));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(size, (DWORD)sizeof(COMMCONFIG)) << "the size it needs";
  // Succeeds without setting size again, because the refused call has stored the needed size in
  // it.
  ASSERT_TRUE(GetCommConfig(h, &cc, &size));
  EXPECT_EQ(cc.dwSize, (DWORD)sizeof(COMMCONFIG));
  EXPECT_EQ(cc.wVersion, 1);
  EXPECT_EQ(cc.dwProviderSubType, (DWORD)PST_RS232);
  EXPECT_EQ(cc.dcb.ByteSize, 8);
  COMMCONFIG fresh{};
  size = 4;
  EXPECT_FALSE(GetDefaultCommConfigW(pty.Path().c_str(), &fresh, &size));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(size, (DWORD)sizeof(COMMCONFIG));
  ASSERT_TRUE(GetDefaultCommConfigW(pty.Path().c_str(), &fresh, &size));
  EXPECT_EQ(fresh.dwProviderSubType, (DWORD)PST_RS232);
  EXPECT_EQ(fresh.dcb.DCBlength, (DWORD)sizeof(DCB));
  CloseHandle(h);
}

TEST(SerialPort, CommEventsFollowTheMask) {
  Pty pty;
  HANDLE h = OpenPort(pty.Path());
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD events = 0;
  Overlapped ov;
  // Without a mask there is nothing to wait for.
  EXPECT_FALSE(WaitCommEvent(h, &events, &ov));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);

  ASSERT_TRUE(SetCommMask(h, EV_RXCHAR | EV_BREAK | EV_ERR));
  ASSERT_FALSE(WaitCommEvent(h, &events, &ov));
  ASSERT_EQ(GetLastError(), (DWORD)ERROR_IO_PENDING);
  EXPECT_FALSE(ov.Wait(20));
  pty.Send("\r\nRING\r\n");
  ASSERT_TRUE(ov.Wait());
  DWORD n;
  EXPECT_TRUE(GetOverlappedResult(h, &ov, &n, FALSE));
  // An exact match: the two other events in the mask must not be reported along with the arrival.
  EXPECT_EQ(events, (DWORD)EV_RXCHAR);
  COMSTAT cs{};
  DWORD errors = 1;
  // Wait until the whole text is in the queue.
  for (int i = 0; i < 200 && cs.cbInQue < 8; ++i) {
    ASSERT_TRUE(ClearCommError(h, &errors, &cs));
    if (cs.cbInQue < 8) Sleep(1);
  }
  EXPECT_EQ(errors, 0u);
  EXPECT_EQ(cs.cbInQue, 8u);

  // A second wait while one is pending is refused; a new mask ends the first.
  ASSERT_FALSE(WaitCommEvent(h, &events, &ov));
  ASSERT_EQ(GetLastError(), (DWORD)ERROR_IO_PENDING);
  Overlapped second;
  DWORD other = 0;
  EXPECT_FALSE(WaitCommEvent(h, &other, &second));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
  // A marker value, so the 0 expected below proves that ending the wait wrote to events.
  events = 77;
  ASSERT_TRUE(SetCommMask(h, EV_RXCHAR));
  ASSERT_TRUE(ov.Wait());
  EXPECT_TRUE(GetOverlappedResult(h, &ov, &n, FALSE));
  EXPECT_EQ(events, 0u);

  // Bytes that arrived while nobody waited are an event for the next wait;
  // an event outside the mask is none.
  ASSERT_TRUE(SetCommMask(h, EV_RXCHAR));
  pty.Send("x");
  // The byte may arrive before or after this call. Either way ov's event ends up signalled, so one
  // Wait covers both cases.
  if (!WaitCommEvent(h, &events, &ov)) {
    ASSERT_EQ(GetLastError(), (DWORD)ERROR_IO_PENDING);
  }
  ASSERT_TRUE(ov.Wait());
  EXPECT_EQ(events, (DWORD)EV_RXCHAR);
  ASSERT_TRUE(SetCommMask(h, EV_BREAK));
  pty.Send("y");
  ASSERT_FALSE(WaitCommEvent(h, &events, &ov));
  EXPECT_FALSE(ov.Wait(50));
  CloseHandle(h);  // ends the pending wait
  EXPECT_TRUE(ov.Wait());
  // The handle is closed, so GetOverlappedResult cannot be asked; the status is read from the
  // OVERLAPPED itself.
  EXPECT_EQ(ov.Internal, (ULONG_PTR)ERROR_OPERATION_ABORTED);
}

TEST(SerialPort, CancelIoEndsOnlyTheCallingThreadsRequests) {
  Pty pty;
  HANDLE h = OpenPort(pty.Path());
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(SetCommMask(h, EV_RXCHAR));
  DWORD events = 0;
  Overlapped wait;
  // Started on another thread so that the request carries that thread's id. It stays pending after
  // the thread has ended.
  std::thread listener([&] { WaitCommEvent(h, &events, &wait); });
  listener.join();

  // Nobody reads the far end: a large write stays pending once the
  // terminal's buffer is full.
  std::string big(1 << 20, 'A');
  Overlapped ov;
  DWORD n = 0;
  ASSERT_FALSE(WriteFile(h, big.data(), (DWORD)big.size(), &n, &ov));
  ASSERT_EQ(GetLastError(), (DWORD)ERROR_IO_PENDING);
  EXPECT_FALSE(ov.Wait(20));
  ASSERT_TRUE(CancelIo(h));
  ASSERT_TRUE(ov.Wait());
  EXPECT_FALSE(GetOverlappedResult(h, &ov, &n, FALSE));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_OPERATION_ABORTED);
  // The aborted write still reports its count, which is below the 1048576 bytes asked for because
  // the terminal's buffer filled up first.
  EXPECT_LT(n, big.size());
  EXPECT_FALSE(wait.Wait(0));  // the other thread's wait goes on

  // Naming the OVERLAPPED cancels the request whichever thread started it; once it has ended, the
  // same call finds nothing.
  EXPECT_TRUE(CancelIoEx(h, &wait));
  EXPECT_TRUE(wait.Wait());
  EXPECT_FALSE(CancelIoEx(h, &wait));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_NOT_FOUND);
  CloseHandle(h);
}

TEST(SerialPort, LostDeviceEndsRequestsAfterTheLastBytes) {
  Pty pty;
  HANDLE h = OpenPort(pty.Path());
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(SetCommMask(h, EV_RXCHAR));
  SetReadTimeouts(h, MAXDWORD, 0, 0);
  pty.Send("OK\r\n");
  DWORD events = 0, n = 0;
  Overlapped ov;
  if (!WaitCommEvent(h, &events, &ov)) {
    ASSERT_TRUE(ov.Wait());
  }
  // Let the whole answer arrive before the far end goes.
  COMSTAT cs{};
  for (int i = 0; i < 200 && cs.cbInQue < 4; ++i) {
    ClearCommError(h, nullptr, &cs);
    if (cs.cbInQue < 4) Sleep(1);
  }
  ASSERT_FALSE(WaitCommEvent(h, &events, &ov));
  ASSERT_EQ(GetLastError(), (DWORD)ERROR_IO_PENDING);
  // The wait is pending at this moment, so losing the device has to end it with an error.
  pty.CloseFar();
  ASSERT_TRUE(ov.Wait());
  EXPECT_FALSE(GetOverlappedResult(h, &ov, &n, FALSE));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_DEVICE_NOT_CONNECTED);

  char buf[16];
  Overlapped rov;
  // Bytes queued before the loss can still be read. Only the next read, with the queue empty,
  // fails; on a live port these time-outs would make it succeed with 0 bytes.
  ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, &rov));
  EXPECT_EQ(std::string(buf, n), "OK\r\n");
  EXPECT_FALSE(ReadFile(h, buf, sizeof buf, &n, &rov));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_DEVICE_NOT_CONNECTED);
  EXPECT_FALSE(WriteFile(h, "AT\r", 3, &n, &rov));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_DEVICE_NOT_CONNECTED);
  EXPECT_FALSE(WaitCommEvent(h, &events, &ov));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_DEVICE_NOT_CONNECTED);
  EXPECT_FALSE(ClearCommError(h, nullptr, nullptr));
  CloseHandle(h);
}

TEST(SerialPort, CallsOnOtherHandlesFail) {
  EXPECT_FALSE(SetCommMask(nullptr, EV_RXCHAR));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
  HANDLE ev = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // An event is a valid handle of the wrong kind, hence a different error from the null handle's.
  EXPECT_FALSE(SetCommMask(ev, EV_RXCHAR));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_FUNCTION);
  // Having nothing to cancel counts as success for CancelIo, unlike CancelIoEx above.
  EXPECT_TRUE(CancelIo(ev));
  CloseHandle(ev);
}

}  // namespace
