// Serial communications: ports opened with CreateFile by a device path
// ("\\.\COMn", "COMn" or a Linux tty path such as /dev/ttyUSB0, /dev/ttyACM0
// or a pseudo-terminal /dev/pts/N), line settings, time-outs, communication
// events and overlapped reads and writes.
//
// A port is always opened for exclusive use and in raw mode (no line
// discipline: no echo, no line editing, no translation of line ends), as a
// Windows COM port behaves. Bytes are taken from the device into the port's
// input queue as they arrive; each arrival is an EV_RXCHAR event. When the
// device goes away (a USB modem unplugged, the far end of a pseudo-terminal
// closed) pending requests end with ERROR_DEVICE_NOT_CONNECTED and so does
// every later request, except reads of bytes that had already arrived.
//
// Of the communication events, EV_RXCHAR, EV_RXFLAG and EV_TXEMPTY occur;
// the modem-line and line-error events are accepted in a mask but never
// occur on these devices.
#pragma once

#include "file.h"

#ifndef MAXDWORD
#define MAXDWORD 0xFFFFFFFFu
#endif
#ifndef ERROR_ALREADY_INITIALIZED
#define ERROR_ALREADY_INITIALIZED 1247L
#endif
// OVERLAPPED.Internal of a request that has not completed yet.
#define STATUS_PENDING 0x00000103u

// Communication events.
#define EV_RXCHAR 0x0001
#define EV_RXFLAG 0x0002
#define EV_TXEMPTY 0x0004
#define EV_CTS 0x0008
#define EV_DSR 0x0010
#define EV_RLSD 0x0020
#define EV_BREAK 0x0040
#define EV_ERR 0x0080
#define EV_RING 0x0100

// Line errors of ClearCommError.
#define CE_RXOVER 0x0001
#define CE_OVERRUN 0x0002
#define CE_RXPARITY 0x0004
#define CE_FRAME 0x0008
#define CE_BREAK 0x0010
#define CE_TXFULL 0x0100

#define CBR_110 110
#define CBR_300 300
#define CBR_600 600
#define CBR_1200 1200
#define CBR_2400 2400
#define CBR_4800 4800
#define CBR_9600 9600
#define CBR_14400 14400
#define CBR_19200 19200
#define CBR_38400 38400
#define CBR_57600 57600
#define CBR_115200 115200
#define CBR_128000 128000
#define CBR_256000 256000

#define NOPARITY 0
#define ODDPARITY 1
#define EVENPARITY 2
#define MARKPARITY 3
#define SPACEPARITY 4

#define ONESTOPBIT 0
#define ONE5STOPBITS 1
#define TWOSTOPBITS 2

#define DTR_CONTROL_DISABLE 0x00
#define DTR_CONTROL_ENABLE 0x01
#define DTR_CONTROL_HANDSHAKE 0x02
#define RTS_CONTROL_DISABLE 0x00
#define RTS_CONTROL_ENABLE 0x01
#define RTS_CONTROL_HANDSHAKE 0x02
#define RTS_CONTROL_TOGGLE 0x03

#define PST_RS232 0x00000001u

typedef struct _DCB {
  DWORD DCBlength;
  DWORD BaudRate;
  DWORD fBinary : 1;
  DWORD fParity : 1;
  DWORD fOutxCtsFlow : 1;
  DWORD fOutxDsrFlow : 1;
  DWORD fDtrControl : 2;
  DWORD fDsrSensitivity : 1;
  DWORD fTXContinueOnXoff : 1;
  DWORD fOutX : 1;
  DWORD fInX : 1;
  DWORD fErrorChar : 1;
  DWORD fNull : 1;
  DWORD fRtsControl : 2;
  DWORD fAbortOnError : 1;
  DWORD fDummy2 : 17;
  WORD wReserved;
  WORD XonLim;
  WORD XoffLim;
  BYTE ByteSize;
  BYTE Parity;
  BYTE StopBits;
  char XonChar;
  char XoffChar;
  char ErrorChar;
  char EofChar;
  char EvtChar;
  WORD wReserved1;
} DCB, *LPDCB;

typedef struct _COMMTIMEOUTS {
  DWORD ReadIntervalTimeout;
  DWORD ReadTotalTimeoutMultiplier;
  DWORD ReadTotalTimeoutConstant;
  DWORD WriteTotalTimeoutMultiplier;
  DWORD WriteTotalTimeoutConstant;
} COMMTIMEOUTS, *LPCOMMTIMEOUTS;

typedef struct _COMMCONFIG {
  DWORD dwSize;
  WORD wVersion;
  WORD wReserved;
  DCB dcb;
  DWORD dwProviderSubType;
  DWORD dwProviderOffset;
  DWORD dwProviderSize;
  WCHAR wcProviderData[1];
} COMMCONFIG, *LPCOMMCONFIG;

typedef struct _COMSTAT {
  DWORD fCtsHold : 1;
  DWORD fDsrHold : 1;
  DWORD fRlsdHold : 1;
  DWORD fXoffHold : 1;
  DWORD fXoffSent : 1;
  DWORD fEof : 1;
  DWORD fTxim : 1;
  DWORD fReserved : 25;
  DWORD cbInQue;
  DWORD cbOutQue;
} COMSTAT, *LPCOMSTAT;

extern "C" {

// Sizes the input queue (bytes taken from the device and not yet read; when it
// is full the device keeps the rest). The output size is accepted and ignored.
TAVAPI BOOL SetupComm(HANDLE hFile, DWORD dwInQueue, DWORD dwOutQueue);
// A new mask ends a pending WaitCommEvent with no events.
TAVAPI BOOL SetCommMask(HANDLE hFile, DWORD dwEvtMask);
TAVAPI BOOL GetCommMask(HANDLE hFile, LPDWORD lpEvtMask);
// Waits for an event of the mask; with an OVERLAPPED on an overlapped port it
// returns FALSE with ERROR_IO_PENDING and writes *lpEvtMask on completion.
TAVAPI BOOL WaitCommEvent(HANDLE hFile, LPDWORD lpEvtMask, LPOVERLAPPED lpOverlapped);
TAVAPI BOOL GetCommTimeouts(HANDLE hFile, LPCOMMTIMEOUTS lpCommTimeouts);
TAVAPI BOOL SetCommTimeouts(HANDLE hFile, LPCOMMTIMEOUTS lpCommTimeouts);
TAVAPI BOOL GetCommState(HANDLE hFile, LPDCB lpDCB);
TAVAPI BOOL SetCommState(HANDLE hFile, LPDCB lpDCB);
// The default configuration of a port by name ("COM3", "\\.\COM3" or a tty
// path): 9600 baud, 8 data bits, no parity, one stop bit, no flow control.
// Fails with ERROR_FILE_NOT_FOUND for a name that is not a serial device.
TAVAPI BOOL GetDefaultCommConfigW(LPCWSTR lpszName, LPCOMMCONFIG lpCC, LPDWORD lpdwSize);
TAVAPI BOOL GetCommConfig(HANDLE hCommDev, LPCOMMCONFIG lpCC, LPDWORD lpdwSize);
TAVAPI BOOL SetCommConfig(HANDLE hCommDev, LPCOMMCONFIG lpCC, DWORD dwSize);
// Reads and clears the line errors; lpStat receives the queue counts.
TAVAPI BOOL ClearCommError(HANDLE hFile, LPDWORD lpErrors, LPCOMSTAT lpStat);

// The result of an overlapped request: FALSE with ERROR_IO_INCOMPLETE while it
// is pending and bWait is FALSE; with bWait it waits for the request's event.
TAVAPI BOOL GetOverlappedResult(HANDLE hFile, LPOVERLAPPED lpOverlapped, LPDWORD lpNumberOfBytesTransferred,
                                BOOL bWait);
// Ends the calling thread's pending requests on the handle; each completes
// with ERROR_OPERATION_ABORTED.
TAVAPI BOOL CancelIo(HANDLE hFile);
// Ends one pending request (or, with null, every one) of the handle, whichever
// thread issued it; ERROR_NOT_FOUND when there is none.
TAVAPI BOOL CancelIoEx(HANDLE hFile, LPOVERLAPPED lpOverlapped);

}  // extern "C"

inline BOOL GetDefaultCommConfig(LPCWSTR name, LPCOMMCONFIG cc, LPDWORD size) {
  return GetDefaultCommConfigW(name, cc, size);
}
