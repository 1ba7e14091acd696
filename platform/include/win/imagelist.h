// Image lists (comctl32): strips of same-sized images with optional masks,
// drawn plainly, transparently or blended.
#pragma once

#include "gdi.h"

struct _IMAGELIST;
typedef struct _IMAGELIST* HIMAGELIST;

#define ILC_MASK 0x00000001
#define ILC_COLOR 0x00000000
#define ILC_COLORDDB 0x000000FE
#define ILC_COLOR4 0x00000004
#define ILC_COLOR8 0x00000008
#define ILC_COLOR16 0x00000010
#define ILC_COLOR24 0x00000018
#define ILC_COLOR32 0x00000020
#define ILD_NORMAL 0x00000000
#define ILD_TRANSPARENT 0x00000001
#define ILD_MASK 0x00000010
#define ILD_IMAGE 0x00000020
#define ILD_BLEND25 0x00000002
#define ILD_BLEND50 0x00000004
#define ILD_SELECTED ILD_BLEND50
#define ILD_FOCUS ILD_BLEND25
#define ILD_BLEND ILD_BLEND50
#define CLR_HILIGHT CLR_DEFAULT

typedef struct _IMAGEINFO {
  HBITMAP hbmImage;
  HBITMAP hbmMask;
  int Unused1;
  int Unused2;
  RECT rcImage;
} IMAGEINFO, *LPIMAGEINFO;

extern "C" {
TAVAPI HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
TAVAPI BOOL ImageList_Destroy(HIMAGELIST himl);
TAVAPI int ImageList_GetImageCount(HIMAGELIST himl);
TAVAPI BOOL ImageList_SetImageCount(HIMAGELIST himl, UINT count);
TAVAPI int ImageList_Add(HIMAGELIST himl, HBITMAP image, HBITMAP mask);
TAVAPI int ImageList_AddMasked(HIMAGELIST himl, HBITMAP image, COLORREF mask);
TAVAPI int ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON icon);
TAVAPI BOOL ImageList_Replace(HIMAGELIST himl, int i, HBITMAP image, HBITMAP mask);
TAVAPI BOOL ImageList_Remove(HIMAGELIST himl, int i);
TAVAPI BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdc, int x, int y, UINT style);
TAVAPI BOOL ImageList_DrawEx(HIMAGELIST himl, int i, HDC hdc, int x, int y, int dx, int dy, COLORREF bk,
                             COLORREF fg, UINT style);
TAVAPI BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy);
TAVAPI BOOL ImageList_SetIconSize(HIMAGELIST himl, int cx, int cy);
TAVAPI COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF bk);
TAVAPI COLORREF ImageList_GetBkColor(HIMAGELIST himl);
TAVAPI HICON ImageList_GetIcon(HIMAGELIST himl, int i, UINT flags);
TAVAPI BOOL ImageList_GetImageInfo(HIMAGELIST himl, int i, IMAGEINFO* info);
TAVAPI HIMAGELIST ImageList_Duplicate(HIMAGELIST himl);
}
#define ImageList_AddIcon(himl, icon) ImageList_ReplaceIcon(himl, -1, icon)
#define ImageList_RemoveAll(himl) ImageList_Remove(himl, -1)
