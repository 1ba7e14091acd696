// Modules and resources. "Resource.dll" and the language libraries of the
// `language` folder are resource packs built from resources/ at build time
// (see resources/README.md for the source format): LoadLibrary of a pack maps
// it into the process as a module whose resources FindResource, LoadString,
// LoadMenu and the image loaders read. LoadLibrary of anything else opens a
// real shared library or fails cleanly.
//
// Resource bodies inside a pack:
//   RT_STRING         Windows string-table blocks: block n (name n) holds the
//                     ids 16*(n-1) .. 16*(n-1)+15, each as a WORD length and
//                     that many UTF-16 units (no terminator).
//   RT_MENU           a standard menu template: WORD version 0, WORD offset 0,
//                     then items: WORD flags, WORD id (not for pop-ups),
//                     zero-terminated UTF-16 text; MF_END marks the last item
//                     of each level. tav::ParseMenuTemplate reads it.
//   RT_DIALOG         the pack's own dialog record; tav::ParseDialogTemplate
//                     turns it into a tav::DialogTemplate.
//   RT_BITMAP         a DIB: BITMAPINFOHEADER, colour table, pixels (a .bmp
//                     file without its 14-byte file header).
//   RT_GROUP_ICON,    a whole .ico / .cur file.
//   RT_GROUP_CURSOR
//   "ANIGIF"          a GIF file; "WAVE" a RIFF wave file; RT_RCDATA raw bytes.
#pragma once

#include "types.h"

#include <string>
#include <vector>

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)

// LoadLibraryEx flags. A pack loads the same way whatever the flags.
#define DONT_RESOLVE_DLL_REFERENCES 0x00000001
#define LOAD_LIBRARY_AS_DATAFILE 0x00000002
#define LOAD_WITH_ALTERED_SEARCH_PATH 0x00000008
#define LOAD_LIBRARY_AS_IMAGE_RESOURCE 0x00000020

// Menu-template item flags (the menu objects define the rest of MF_*).
#ifndef MF_GRAYED
#define MF_GRAYED 0x00000001L
#endif
#ifndef MF_DISABLED
#define MF_DISABLED 0x00000002L
#endif
#ifndef MF_CHECKED
#define MF_CHECKED 0x00000008L
#endif
#ifndef MF_POPUP
#define MF_POPUP 0x00000010L
#endif
#ifndef MF_MENUBARBREAK
#define MF_MENUBARBREAK 0x00000020L
#endif
#ifndef MF_MENUBREAK
#define MF_MENUBREAK 0x00000040L
#endif
#ifndef MF_END
#define MF_END 0x00000080L
#endif
#ifndef MF_SEPARATOR
#define MF_SEPARATOR 0x00000800L
#endif
#ifndef MF_HELP
#define MF_HELP 0x00004000L
#endif

// LoadImage.
#ifndef IMAGE_BITMAP
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#endif
#ifndef LR_DEFAULTCOLOR
#define LR_DEFAULTCOLOR 0x00000000
#define LR_MONOCHROME 0x00000001
#define LR_LOADFROMFILE 0x00000010
#define LR_LOADTRANSPARENT 0x00000020
#define LR_DEFAULTSIZE 0x00000040
#define LR_CREATEDIBSECTION 0x00002000
#define LR_SHARED 0x00008000
#endif

extern "C" {
// Modules. A relative name is looked for in the program folder, then in the
// current folder; a name without extension gets ".dll". Loading a module that
// is already loaded counts it once more and gives the same handle.
TAVAPI HMODULE LoadLibraryW(LPCWSTR fileName);
TAVAPI HMODULE LoadLibraryA(LPCSTR fileName);
TAVAPI HMODULE LoadLibraryExW(LPCWSTR fileName, HANDLE reserved, DWORD flags);
TAVAPI BOOL FreeLibrary(HMODULE module);
// The handle of a loaded module by file name or full path (not counted); a
// null name gives the program's own module.
TAVAPI HMODULE GetModuleHandleW(LPCWSTR moduleName);
TAVAPI HMODULE GetModuleHandleA(LPCSTR moduleName);
// Exported functions of a real shared library; packs export none.
TAVAPI FARPROC GetProcAddress(HMODULE module, LPCSTR procName);

// Resources of a module. A null module is the program's own module, which
// holds no resources here.
TAVAPI HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
TAVAPI HRSRC FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language);
TAVAPI HGLOBAL LoadResource(HMODULE module, HRSRC resource);
TAVAPI LPVOID LockResource(HGLOBAL data);
TAVAPI DWORD SizeofResource(HMODULE module, HRSRC resource);
TAVAPI BOOL FreeResource(HGLOBAL data);

// Copies string id into buffer (cut to size - 1 units, always terminated) and
// returns its length; 0 when the id is missing. With size 0, buffer receives
// a read-only pointer to the text (not terminated) and the result is its length.
TAVAPI int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size);
TAVAPI int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size);

// The menu of a module built into a menu object. The menu objects belong to the
// menu area, which supplies LoadMenuIndirectW; until then it gives null.
TAVAPI HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name);
TAVAPI HMENU LoadMenuIndirectW(const void* menuTemplate);

// Pictures. A bitmap becomes a 32-bit top-down DIB section (24-bit and
// palette bitmaps are widened; their fourth byte is 0). LoadImage takes a
// resource of the module, or with LR_LOADFROMFILE a .bmp, .ico or .cur file
// (name is its path). Icons and cursors come from RT_GROUP_ICON and
// RT_GROUP_CURSOR (whole .ico and .cur files), the image nearest the asked
// size (0: 32 by 32, or the first image with LR_DEFAULTSIZE); LoadIcon and
// LoadCursor of a module use these too.
TAVAPI HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name);
TAVAPI HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags);
}

inline HMODULE LoadLibrary(LPCWSTR fileName) { return LoadLibraryW(fileName); }
inline HMODULE LoadLibraryEx(LPCWSTR fileName, HANDLE reserved, DWORD flags) {
  return LoadLibraryExW(fileName, reserved, flags);
}
inline HMODULE GetModuleHandle(LPCWSTR moduleName) { return GetModuleHandleW(moduleName); }
inline HRSRC FindResource(HMODULE module, LPCWSTR name, LPCWSTR type) { return FindResourceW(module, name, type); }
inline HRSRC FindResourceEx(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language) {
  return FindResourceExW(module, type, name, language);
}
inline int LoadString(HINSTANCE instance, UINT id, LPWSTR buffer, int size) {
  return LoadStringW(instance, id, buffer, size);
}
inline HMENU LoadMenu(HINSTANCE instance, LPCWSTR name) { return LoadMenuW(instance, name); }
inline HMENU LoadMenuIndirect(const void* menuTemplate) { return LoadMenuIndirectW(menuTemplate); }
inline HBITMAP LoadBitmap(HINSTANCE instance, LPCWSTR name) { return LoadBitmapW(instance, name); }
inline HANDLE LoadImage(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
  return LoadImageW(instance, name, type, cx, cy, flags);
}

namespace tav {

// A resource name or type: a number (MAKEINTRESOURCE) or a text.
struct ResourceName {
  bool isId = true;
  WORD id = 0;
  std::u16string name;

  // MAKEINTRESOURCE(id) or the text; valid while this object lives.
  LPCWSTR Get() const { return isId ? MAKEINTRESOURCE(id) : name.c_str(); }
  bool operator==(const ResourceName&) const = default;
};

// One item of a menu template. A pop-up has MF_POPUP in flags and its items
// below it; a separator has flags without MF_POPUP, id 0 and an empty text.
// MF_END is not kept.
struct MenuItemTemplate {
  UINT flags = 0;
  UINT id = 0;
  std::u16string text;
  std::vector<MenuItemTemplate> items;

  bool IsPopup() const { return (flags & MF_POPUP) != 0; }
  bool IsSeparator() const { return !IsPopup() && id == 0 && text.empty(); }
};

// A menu resource: the items of its bar (for the pop-up menus of the system,
// each top item is one sub-menu).
struct MenuTemplate {
  std::vector<MenuItemTemplate> items;
};

// Reads a standard menu template; false for a malformed one.
TAVAPI bool ParseMenuTemplate(const void* data, size_t size, MenuTemplate& menu);
// FindResource(RT_MENU) and ParseMenuTemplate in one; false (and the error
// ERROR_RESOURCE_NAME_NOT_FOUND) when the module has no such menu.
TAVAPI bool LoadMenuTemplate(HINSTANCE instance, LPCWSTR name, MenuTemplate& menu);

// One control of a dialog template. Rectangles are in dialog units.
struct DialogControlTemplate {
  std::u16string className;  // always a name: "Button", "Edit", "Static", "ListBox", "ScrollBar",
                             // "ComboBox" or a registered class such as "SysListView32"
  DWORD id = 0;
  ResourceName text;         // the window text, or the resource id of a picture (SS_ICON, SS_BITMAP)
  DWORD style = 0;           // always with WS_CHILD
  DWORD exStyle = 0;
  DWORD helpId = 0;
  SHORT x = 0, y = 0, cx = 0, cy = 0;
};

// A dialog template: the dialog box and its controls, in creation (tab) order.
struct DialogTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  DWORD helpId = 0;
  SHORT x = 0, y = 0, cx = 0, cy = 0;
  ResourceName menu;          // id 0: no menu
  std::u16string className;   // empty: the dialog class
  std::u16string caption;
  // The font, when style has DS_SETFONT (else pointSize is 0).
  WORD pointSize = 0;
  WORD weight = 0;
  BYTE italic = 0;
  BYTE charset = 0;
  std::u16string faceName;
  std::vector<DialogControlTemplate> controls;
};

// Reads a dialog record of a pack; false for a malformed one.
TAVAPI bool ParseDialogTemplate(const void* data, size_t size, DialogTemplate& dialog);
// FindResource(RT_DIALOG) and ParseDialogTemplate in one; false (and
// ERROR_RESOURCE_NAME_NOT_FOUND) when the module has no such dialog.
TAVAPI bool LoadDialogTemplate(HINSTANCE instance, LPCWSTR name, DialogTemplate& dialog);

}  // namespace tav
