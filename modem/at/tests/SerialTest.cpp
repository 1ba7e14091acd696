// The serial port classes against a pseudo-terminal.
#include <gtest/gtest.h>

#include <tav/fileio.h>
#include <windows.h>

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "SerialEx.h"
#include "support/Pty.h"

using attest::Pty;

namespace {

HWND MakeWindow() {
  static ATOM atom = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"SerialTestWindow";
    return RegisterClassW(&wc);
  }();
  (void)atom;
  return CreateWindowExW(0, u"SerialTestWindow", u"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

// The next port message for the window, or false when none comes in ms.
bool NextPortMessage(HWND hwnd, MSG& msg, DWORD ms) {
  DWORD end = GetTickCount() + ms;
  for (;;) {
    if (PeekMessageW(&msg, hwnd, CSerialEx::mg_nDefaultComMsg, CSerialEx::mg_nDefaultComMsg, PM_REMOVE)) return true;
    DWORD now = GetTickCount();
    if ((LONG)(end - now) <= 0) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
  }
}

// Everything the port writes to the far end until it stays quiet for quietMs.
size_t DrainFarEnd(const Pty& pty, int quietMs) {
  size_t total = 0;
  pollfd p{pty.FarEnd(), POLLIN, 0};
  while (poll(&p, 1, quietMs) > 0 && (p.revents & POLLIN)) {
    char buf[65536];
    ssize_t n = read(pty.FarEnd(), buf, sizeof buf);
    if (n <= 0) break;
    total += (size_t)n;
  }
  return total;
}

// A write in a frame of its own, gone when the port might still touch it.
__attribute__((noinline)) LONG WriteInOwnFrame(CSerial& port, const std::string& data, DWORD dwTimeout,
                                               DWORD& dwWritten) {
  return port.Write(data.data(), data.size(), &dwWritten, nullptr, dwTimeout);
}

// Fills the stack where the write's frame was.
__attribute__((noinline)) int ChurnStack(int depth) {
  volatile char pad[4096];
  for (size_t i = 0; i < sizeof pad; ++i) pad[i] = (char)i;
  return depth ? ChurnStack(depth - 1) + pad[depth] : pad[0];
}

DWORD BaudOf(const CSerial& port) {
  DCB dcb{};
  GetCommState(port.GetCommHandle(), &dcb);
  return dcb.BaudRate;
}

TEST(Serial, OpenSetsTheRateAndRefusesAnOpenPort) {
  Pty pty;
  CSerial port;
  ASSERT_EQ(port.Open(pty.Path().c_str(), 0, 0, true), 0);
  EXPECT_EQ(BaudOf(port), (DWORD)CBR_115200);
  HANDLE h = port.GetCommHandle();
  EXPECT_EQ(port.Open(pty.Path().c_str(), 0, 0, true), ERROR_ALREADY_INITIALIZED);
  EXPECT_EQ(port.GetCommHandle(), h);
  EXPECT_EQ(port.GetEventMask(), (DWORD)(EV_RXCHAR | EV_BREAK | EV_ERR));
  EXPECT_EQ(port.SetupReadTimeouts(2), E_INVALIDARG);
  EXPECT_EQ(port.Close(), 0);
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(port.Close(), 0);
}

TEST(Serial, PortWithoutDefaultConfigurationKeepsItsRate) {
  Pty pty;
  termios t;
  ASSERT_EQ(tcgetattr(pty.FarEnd(), &t), 0);
  cfsetspeed(&t, B9600);
  ASSERT_EQ(tcsetattr(pty.FarEnd(), TCSANOW, &t), 0);
  // A device name that opens the terminal but that the configuration calls
  // do not know.
  std::u16string path = pty.Path();
  tav::RegisterDeviceOpener(u"\\\\.\\TESTMODEM", [path](LPCWSTR, DWORD access, DWORD share, DWORD creation,
                                                        DWORD flags) {
    return CreateFileW(path.c_str(), access, share, nullptr, creation, flags, nullptr);
  });
  CSerial port;
  ASSERT_EQ(port.Open(u"\\\\.\\TESTMODEM", 0, 0, true), 0);
  EXPECT_EQ(BaudOf(port), (DWORD)CBR_9600);
  port.Close();
  tav::RegisterDeviceOpener(u"\\\\.\\TESTMODEM", nullptr);
}

TEST(Serial, ClosedPortAndNonOverlappedRules) {
  CSerial port;
  char buf[4];
  DWORD n = 5;
  EXPECT_EQ(port.Read(buf, sizeof buf, &n), ERROR_INVALID_HANDLE);
  EXPECT_EQ(n, 0u);
  n = 5;
  EXPECT_EQ(port.Write("AT\r", &n), ERROR_INVALID_HANDLE);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(port.SetMask(EV_RXCHAR), ERROR_INVALID_HANDLE);
  EXPECT_EQ(port.WaitEvent(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(port.GetLastError(), ERROR_INVALID_HANDLE);

  Pty pty;
  ASSERT_EQ(port.Open(pty.Path().c_str()), 0);
  OVERLAPPED ov{};
  EXPECT_EQ(port.Write("AT\r", &n, &ov), ERROR_INVALID_FUNCTION);
  EXPECT_EQ(port.Read(buf, sizeof buf, &n, nullptr, 100), ERROR_INVALID_FUNCTION);
  EXPECT_EQ(port.Write("AT\r", &n), 0);
  EXPECT_EQ(n, 3u);
  EXPECT_EQ(pty.Receive(), "AT\r");
  // Non-blocking reads: what has arrived, the rest of the buffer 0xDC.
  pty.Send("OK");
  std::string got;
  for (int i = 0; i < 100 && got.size() < 2; ++i) {
    ASSERT_EQ(port.Read(buf, sizeof buf, &n), 0);
    got.append(buf, n);
    if (n == 0) Sleep(1);
  }
  EXPECT_EQ(got, "OK");
  ASSERT_EQ(port.Read(buf, sizeof buf, &n), 0);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ((unsigned char)buf[0], 0xDC);
}

TEST(Serial, WriteThatDoesNotCompleteTimesOutAndIsCancelled) {
  Pty pty;  // nobody reads the modem's end
  CSerial port;
  ASSERT_EQ(port.Open(pty.Path().c_str(), 0, 0, true), 0);
  std::string big(1 << 20, 'A');
  DWORD n = 0;
  EXPECT_EQ(port.Write(big.data(), big.size(), &n, nullptr, 50), ERROR_TIMEOUT);
  EXPECT_EQ(port.GetLastError(), ERROR_TIMEOUT);
  // Nothing is pending any more: the port takes a new request.
  pty.Receive(100);
  EXPECT_EQ(port.Write("AT\r", &n, nullptr, 1000), 0);
}

// Reads that complete on another thread meanwhile must neither end a write
// that waits for a terminal nobody drains nor leave it pending: it ends on
// its time-out, cancelled, and what reaches the far end afterwards is
// exactly the count it reported.
TEST(Serial, WriteWaitingBesideReadsEndsForGoodOnItsTimeOut) {
  Pty pty;
  CSerial port;
  ASSERT_EQ(port.Open(pty.Path().c_str(), 0, 0, true), 0);
  std::atomic<bool> stop{false};
  std::atomic<int> reads{0};
  std::thread reader([&] {
    char buf[64];
    DWORD n = 0;
    while (!stop) {
      port.Read(buf, sizeof buf, &n, nullptr, INFINITE);
      ++reads;
      Sleep(1);
    }
  });
  std::string big(1 << 20, 'A');
  DWORD dwWritten = 0;
  LONG err = WriteInOwnFrame(port, big, 300, dwWritten);
  stop = true;
  reader.join();
  EXPECT_GT(reads.load(), 0);
  EXPECT_EQ(err, ERROR_TIMEOUT);
  EXPECT_LT(dwWritten, big.size());
  EXPECT_GE(ChurnStack(16), 0);
  // A request still pending would go on now and write into the dead frame.
  EXPECT_EQ(DrainFarEnd(pty, 300), (size_t)dwWritten);
  DWORD n = 0;
  EXPECT_EQ(port.Write("AT\r", &n, nullptr, 1000), 0);
  EXPECT_EQ(n, 3u);
  EXPECT_EQ(DrainFarEnd(pty, 300), 3u);
}

TEST(SerialEx, PostsEachReceiveToTheWindowAndReadsOnIt) {
  Pty pty;
  HWND hwnd = MakeWindow();
  CSerialEx port;
  ASSERT_EQ(port.Open(pty.Path().c_str(), hwnd, 0, 42), 0);
  EXPECT_EQ(port.Open(pty.Path().c_str(), hwnd, 0, 42), ERROR_ALREADY_INITIALIZED);
  pty.Send("\r\nOK\r\n");
  MSG msg;
  ASSERT_TRUE(NextPortMessage(hwnd, msg, 2000));
  EXPECT_EQ(LOWORD(msg.wParam), EV_RXCHAR);
  EXPECT_EQ(HIWORD(msg.wParam), 0);
  EXPECT_EQ(msg.lParam, 42);
  char buf[64];
  DWORD n = 0;
  std::string got;
  while (got.size() < 6 && port.Read(buf, sizeof buf, &n) == 0 && n) got.append(buf, n);
  while (got.size() < 6 && NextPortMessage(hwnd, msg, 2000) && port.Read(buf, sizeof buf, &n) == 0) got.append(buf, n);
  EXPECT_EQ(got, "\r\nOK\r\n");
  port.Close();
  DestroyWindow(hwnd);
}

TEST(SerialEx, EventOutsideTheMaskPostsNothing) {
  Pty pty;
  HWND hwnd = MakeWindow();
  CSerialEx port;
  ASSERT_EQ(port.Open(pty.Path().c_str(), hwnd), 0);
  ASSERT_EQ(port.SetMask(EV_BREAK), 0);
  pty.Send("RING\r\n");
  MSG msg;
  EXPECT_FALSE(NextPortMessage(hwnd, msg, 100));
  port.Close();
  DestroyWindow(hwnd);
}

TEST(SerialEx, CloseEndsTheListenerFirstAndPostsNothingAfter) {
  Pty pty;
  HWND hwnd = MakeWindow();
  CSerialEx port;
  ASSERT_EQ(port.Open(pty.Path().c_str(), hwnd), 0);
  HANDLE thread = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), port.GetListenerThread(), GetCurrentProcess(), &thread, 0, FALSE,
                              DUPLICATE_SAME_ACCESS));
  EXPECT_EQ(port.Close(), 0);
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
  DWORD code = 99;
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, 0u);
  CloseHandle(thread);
  EXPECT_EQ(port.GetListenerThread(), nullptr);
  EXPECT_FALSE(port.IsOpen());
  MSG msg;
  EXPECT_FALSE(NextPortMessage(hwnd, msg, 0));
  // Open and close again at once, many times: the stop never hangs.
  for (int i = 0; i < 50; ++i) {
    ASSERT_EQ(port.Open(pty.Path().c_str(), hwnd), 0);
    ASSERT_EQ(port.Close(), 0);
  }
  DestroyWindow(hwnd);
}

TEST(SerialEx, ListenerEndsWhenTheDeviceGoesAway) {
  auto pty = std::make_unique<Pty>();
  HWND hwnd = MakeWindow();
  CSerialEx port;
  ASSERT_EQ(port.Open(pty->Path().c_str(), hwnd), 0);
  pty->CloseFarEnd();
  ASSERT_EQ(WaitForSingleObject(port.GetListenerThread(), 5000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(port.GetListenerThread(), &code);
  EXPECT_EQ(code, (DWORD)ERROR_DEVICE_NOT_CONNECTED);
  // The handle stays until the layer above closes the port.
  EXPECT_TRUE(port.IsOpen());
  char buf[8];
  DWORD n;
  EXPECT_EQ(port.Read(buf, sizeof buf, &n, nullptr, INFINITE), ERROR_DEVICE_NOT_CONNECTED);
  EXPECT_EQ(port.Close(), 0);
  DestroyWindow(hwnd);
}

}  // namespace
