// The HTML Help viewer. On Linux a compiled help file is shown by a viewer
// program: TAV_HELP_VIEWER when set (given the file and, when there is one,
// the topic), else the first of kchmviewer, xchm and chmsee on the PATH, else
// xdg-open. The viewer runs as its own process; the
// handle returned for it names no window of this process and only tells that
// a viewer was started.
#pragma once

#include "windows.h"

#define HH_DISPLAY_TOPIC 0x0000
#define HH_HELP_FINDER 0x0000
#define HH_DISPLAY_TOC 0x0001
#define HH_DISPLAY_INDEX 0x0002
#define HH_DISPLAY_SEARCH 0x0003
#define HH_HELP_CONTEXT 0x000F
#define HH_CLOSE_ALL 0x0012

extern "C" {
// file: a .chm path, optionally followed by "::/topic.htm"; for
// HH_DISPLAY_TOPIC, data may point to a topic text (null: the default page).
// Null when the file does not exist, no viewer is found or the command is
// not supported.
TAVAPI HWND HtmlHelpW(HWND caller, LPCWSTR file, UINT command, DWORD_PTR data);
}

inline HWND HtmlHelp(HWND caller, LPCWSTR file, UINT command, DWORD_PTR data) {
  return HtmlHelpW(caller, file, command, data);
}
