// Threads: creation (also suspended), identity, priorities, exit codes,
// sleeping and thread-local storage. A thread handle is signalled when the
// thread has ended.
#pragma once

#include "kernel.h"

#define CREATE_SUSPENDED 0x00000004
#define STACK_SIZE_PARAM_IS_A_RESERVATION 0x00010000
#define STILL_ACTIVE 259u

#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15
#define THREAD_PRIORITY_ERROR_RETURN 0x7FFFFFFF

#define TLS_OUT_OF_INDEXES 0xFFFFFFFFu

typedef DWORD (*LPTHREAD_START_ROUTINE)(LPVOID parameter);
typedef LPTHREAD_START_ROUTINE PTHREAD_START_ROUTINE;

extern "C" {
TAVAPI HANDLE CreateThread(LPSECURITY_ATTRIBUTES sa, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                           LPVOID parameter, DWORD flags, LPDWORD threadId);
TAVAPI DWORD ResumeThread(HANDLE thread);
TAVAPI DWORD SuspendThread(HANDLE thread);
TAVAPI DWORD GetCurrentThreadId();
// A pseudo handle that means "the calling thread" (needs no CloseHandle).
TAVAPI HANDLE GetCurrentThread();
TAVAPI DWORD GetThreadId(HANDLE thread);
TAVAPI BOOL SetThreadPriority(HANDLE thread, int priority);
TAVAPI int GetThreadPriority(HANDLE thread);
TAVAPI BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
// Killing a thread from outside is refused: it returns FALSE (ERROR_NOT_SUPPORTED).
TAVAPI BOOL TerminateThread(HANDLE thread, DWORD exitCode);
[[noreturn]] TAVAPI void ExitThread(DWORD exitCode);

TAVAPI void Sleep(DWORD milliseconds);
TAVAPI DWORD SleepEx(DWORD milliseconds, BOOL alertable);
TAVAPI BOOL SwitchToThread();

TAVAPI DWORD TlsAlloc();
TAVAPI BOOL TlsFree(DWORD index);
TAVAPI LPVOID TlsGetValue(DWORD index);
TAVAPI BOOL TlsSetValue(DWORD index, LPVOID value);
}
