// The graphics device interface of the platform: device contexts, bitmaps,
// pens, brushes, fonts, regions, clipping, blits, shapes and text, plus the
// rectangle helpers and the user32 drawing calls that work on a DC
// (FillRect, DrawText, DrawEdge, ...). Pixels follow Windows: aliased shapes
// on integer coordinates, line end pixels left out, ternary raster operations.
#pragma once

#include "types.h"

// ---- object kinds (GetObjectType) ----
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_METADC 4
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_METAFILE 9
#define OBJ_MEMDC 10
#define OBJ_EXTPEN 11
#define OBJ_ENHMETADC 12
#define OBJ_ENHMETAFILE 13

// ---- region results and combine modes ----
#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
// Expands to 0, so a failed region call tests as false, while an empty region gives NULLREGION (1)
// and still counts as success.
#define RGN_ERROR ERROR
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5
// The combine modes must stay contiguous from 1 to 5, because this pair bounds a range check on
// them.
#define RGN_MIN RGN_AND
#define RGN_MAX RGN_COPY
#define RDH_RECTANGLES 1
#define GDI_ERROR 0xFFFFFFFFu
// The -1 goes through LONG_PTR first so that it has pointer width before it becomes a handle. The
// result is all ones, not null, so a null check does not catch this failure.
#define HGDI_ERROR ((HANDLE)(LONG_PTR)-1)
#define ALTERNATE 1
#define WINDING 2

// ---- stock objects ----
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
// An alias with the same index, so a switch cannot have a case for both names. Index 9 has no name
// here; a table indexed by these values has to allow for the hole.
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17
#define DC_BRUSH 18
#define DC_PEN 19

// ---- raster operations ----
#define SRCCOPY 0x00CC0020u
// Bits 16-23 of a raster operation are its truth table, found by applying the operation to pattern
// 0xF0, source 0xCC and destination 0xAA. Here source OR destination gives 0xCC | 0xAA = 0xEE;
// PATINVERT gives 0xF0 ^ 0xAA = 0x5A.
#define SRCPAINT 0x00EE0086u
#define SRCAND 0x008800C6u
#define SRCINVERT 0x00660046u
#define SRCERASE 0x00440328u
#define NOTSRCCOPY 0x00330008u
#define NOTSRCERASE 0x001100A6u
#define MERGECOPY 0x00C000CAu
#define MERGEPAINT 0x00BB0226u
#define PATCOPY 0x00F00021u
#define PATPAINT 0x00FB0A09u
#define PATINVERT 0x005A0049u
#define DSTINVERT 0x00550009u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u
// This flag and CAPTUREBLT lie above the truth table byte. Mask them off before comparing a code
// with the named operations, or SRCCOPY with a flag set will not equal SRCCOPY.
#define NOMIRRORBITMAP 0x80000000u
#define CAPTUREBLT 0x40000000u
// Packs two operations for MaskBlt: the shift moves the truth table of back from bits 16-23 to
// 24-31, and fore keeps its place. With fore SRCCOPY and back PATCOPY, 0x00F00021 becomes
// 0xF0000000 and the result is 0xF0CC0020. The top byte of fore is not masked, so fore must not
// carry NOMIRRORBITMAP or CAPTUREBLT.
#define MAKEROP4(fore, back) (DWORD)((((back) << 8) & 0xFF000000) | (fore))

#define R2_BLACK 1
// Each mode is a four-bit truth table plus one, with the pen as 1100 and the destination as 1010.
// R2_XORPEN is 0110 = 6, plus 1 = 7; R2_COPYPEN is 1100 = 12, plus 1 = 13. Subtract one before
// using the bits; 0 is no mode.
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

// ---- stretch modes ----
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
#define STRETCH_ANDSCANS BLACKONWHITE
#define STRETCH_ORSCANS WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR
#define STRETCH_HALFTONE HALFTONE

// ---- background modes, mapping, layout ----
#define TRANSPARENT 1
// Both background modes are non-zero, so compare with the constant; a plain truth test would take
// either one as set.
#define OPAQUE 2
#define MM_TEXT 1
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8
#define LAYOUT_RTL 0x00000001
#define LAYOUT_BITMAPORIENTATIONPRESERVED 0x00000008
#define GM_COMPATIBLE 1
#define GM_ADVANCED 2

// ---- text alignment and output ----
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
// The horizontal choice is a two-bit field (mask 6), not separate flags: TA_CENTER contains the
// bit of TA_RIGHT. Mask and compare, since (align & TA_RIGHT) is also non-zero for centred text.
// TA_BASELINE (24) contains TA_BOTTOM (8) in the same way.
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24
#define TA_RTLREADING 256
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004
#define ETO_GLYPH_INDEX 0x0010
#define ETO_RTLREADING 0x0080
#define ETO_IGNORELANGUAGE 0x1000

// ---- GetDeviceCaps ----
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMFONTS 22
#define NUMCOLORS 24
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108
#define RASTERCAPS 38
#define PHYSICALWIDTH 110
#define PHYSICALHEIGHT 111
#define PHYSICALOFFSETX 112
#define PHYSICALOFFSETY 113
#define VREFRESH 116
#define DESKTOPVERTRES 117
#define DESKTOPHORZRES 118
#define SHADEBLENDCAPS 120
#define DT_PLOTTER 0
// The technology values share the DT_ prefix with the DrawText flags but are unrelated to them:
// DT_RASDISPLAY and DT_CENTER are both 1, and the compiler will not notice a mix-up.
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2
#define RC_BITBLT 1
#define RC_BITMAP64 8
#define RC_DI_BITMAP 0x0080
#define RC_DIBTODEV 0x0200
#define RC_STRETCHBLT 0x0800
#define RC_STRETCHDIB 0x2000
#define RC_PALETTE 0x0100
#define SB_CONST_ALPHA 0x00000001
#define SB_PIXEL_ALPHA 0x00000002

// ---- pens and brushes ----
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
#define PS_USERSTYLE 7
#define PS_ALTERNATE 8
// A pen style packs four fields, each with its own mask. PS_GEOMETRIC | PS_JOIN_MITER |
// PS_ENDCAP_FLAT | PS_DASH is 0x00012201, and the style mask takes the 1 from it. The styles are
// numbers, not bits: PS_DASHDOT (3) is not PS_DASH with PS_DOT.
#define PS_STYLE_MASK 0x0000000F
// Zero, like PS_JOIN_ROUND and PS_COSMETIC, so it cannot be found with a bit test. Apply the
// field's mask and compare the result with 0.
#define PS_ENDCAP_ROUND 0x00000000
#define PS_ENDCAP_SQUARE 0x00000100
#define PS_ENDCAP_FLAT 0x00000200
#define PS_ENDCAP_MASK 0x00000F00
#define PS_JOIN_ROUND 0x00000000
#define PS_JOIN_BEVEL 0x00001000
#define PS_JOIN_MITER 0x00002000
#define PS_JOIN_MASK 0x0000F000
#define PS_COSMETIC 0x00000000
#define PS_GEOMETRIC 0x00010000
#define PS_TYPE_MASK 0x000F0000
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
#define BS_DIBPATTERN 5
#define BS_DIBPATTERNPT 6
#define BS_PATTERN8X8 7
#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5
#define DIB_RGB_COLORS 0
// With this usage the colour table holds 16-bit palette indexes in place of RGBQUAD entries, so
// 256 colours take 512 bytes, not 1024. Passing the wrong usage misplaces the pixels of a packed
// DIB.
#define DIB_PAL_COLORS 1

// ---- bitmaps ----
#define BI_RGB 0L
#define BI_RLE8 1L
#define BI_RLE4 2L
// Three DWORD channel masks follow the 40-byte header, so code that looks for pixels in a packed
// DIB must skip 12 more bytes.
#define BI_BITFIELDS 3L
#define BI_JPEG 4L
#define BI_PNG 5L
// Passed as init to CreateDIBitmap; without it the new bitmap is not filled from bits.
#define CBM_INIT 0x04L

// ---- fonts ----
#define LF_FACESIZE 32
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_DEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_ULTRABOLD 800
#define FW_HEAVY 900
#define FW_BLACK 900
#define ANSI_CHARSET 0
// This is 1, not 0, so a zeroed LOGFONT asks for ANSI_CHARSET; set lfCharSet explicitly to get the
// default.
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define SHIFTJIS_CHARSET 128
#define HANGEUL_CHARSET 129
#define HANGUL_CHARSET 129
#define GB2312_CHARSET 134
#define CHINESEBIG5_CHARSET 136
#define OEM_CHARSET 255
#define JOHAB_CHARSET 130
#define HEBREW_CHARSET 177
#define ARABIC_CHARSET 178
#define GREEK_CHARSET 161
#define TURKISH_CHARSET 162
#define VIETNAMESE_CHARSET 163
#define THAI_CHARSET 222
#define EASTEUROPE_CHARSET 238
#define RUSSIAN_CHARSET 204
#define MAC_CHARSET 77
#define BALTIC_CHARSET 186
#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS 3
#define OUT_TT_PRECIS 4
#define OUT_DEVICE_PRECIS 5
#define OUT_RASTER_PRECIS 6
#define OUT_TT_ONLY_PRECIS 7
#define OUT_OUTLINE_PRECIS 8
#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_STROKE_PRECIS 2
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define CLEARTYPE_QUALITY 5
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
// The family sits in the high four bits so that it can be combined with a pitch in the low ones:
// FIXED_PITCH | FF_MODERN is 0x01 | 0x30 = 0x31.
#define FF_DONTCARE (0 << 4)
#define FF_ROMAN (1 << 4)
#define FF_SWISS (2 << 4)
#define FF_MODERN (3 << 4)
#define FF_SCRIPT (4 << 4)
#define FF_DECORATIVE (5 << 4)
// By Windows convention this bit is set in tmPitchAndFamily when the font is variable pitch, the
// reverse of its name. In lfPitchAndFamily the value 1 does mean fixed, so the byte cannot be
// copied from a TEXTMETRIC to a LOGFONT as it is.
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04
#define TMPF_DEVICE 0x08

// ---- gradients and alpha ----
#define GRADIENT_FILL_RECT_H 0x00000000
#define GRADIENT_FILL_RECT_V 0x00000001
#define GRADIENT_FILL_TRIANGLE 0x00000002
#ifndef AC_SRC_OVER
// The guard tests AC_SRC_OVER alone but covers both constants and the structure. Another header
// that defines this macro first must therefore supply AC_SRC_ALPHA and BLENDFUNCTION too.
#define AC_SRC_OVER 0x00
#define AC_SRC_ALPHA 0x01
typedef struct _BLENDFUNCTION {
  BYTE BlendOp;
  BYTE BlendFlags;
  BYTE SourceConstantAlpha;
  // AC_SRC_ALPHA selects per-pixel alpha and expects colours already multiplied by it: red 200 at
  // alpha 128 is stored as about 100. SourceConstantAlpha scales on top of that, so use 255 to
  // leave the pixels' own alpha unchanged.
  BYTE AlphaFormat;
} BLENDFUNCTION, *PBLENDFUNCTION;
#endif

// ---- DrawText ----
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
// Vertical placement applies to single-line text, so this and DT_BOTTOM need DT_SINGLELINE.
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
// With this flag Windows reads bits 8-15 of the format as the tab width, and those are the bits of
// DT_NOCLIP up to DT_END_ELLIPSIS. A width of 4 is 0x0400, the same bit as DT_CALCRECT, so the two
// uses cannot be mixed in one call.
#define DT_TABSTOP 0x00000080
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
// Measures instead of drawing and writes the size back to the rectangle, so a caller that still
// needs its original bounds must keep a copy.
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_INTERNAL 0x00001000
#define DT_EDITCONTROL 0x00002000
#define DT_PATH_ELLIPSIS 0x00004000
#define DT_END_ELLIPSIS 0x00008000
// Lets the ellipsis be written into the caller's text, which must then be writable with room for
// extra characters; never combine it with a string literal.
#define DT_MODIFYSTRING 0x00010000
#define DT_RTLREADING 0x00020000
#define DT_WORD_ELLIPSIS 0x00040000
#define DT_NOFULLWIDTHCHARBREAK 0x00080000
#define DT_HIDEPREFIX 0x00100000
#define DT_PREFIXONLY 0x00200000

// ---- DrawEdge ----
#define BDR_RAISEDOUTER 0x0001
#define BDR_SUNKENOUTER 0x0002
#define BDR_RAISEDINNER 0x0004
#define BDR_SUNKENINNER 0x0008
#define BDR_OUTER (BDR_RAISEDOUTER | BDR_SUNKENOUTER)
#define BDR_INNER (BDR_RAISEDINNER | BDR_SUNKENINNER)
#define BDR_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define BDR_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
// An edge is one outer bit plus one inner bit: raised 1 | 4 = 5, sunken 2 | 8 = 10, etched 2 | 4 =
// 6, bump 1 | 8 = 9. EDGE_ETCHED and EDGE_RAISED share the inner bit, so compare the whole value.
#define EDGE_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_ETCHED (BDR_SUNKENOUTER | BDR_RAISEDINNER)
#define EDGE_BUMP (BDR_RAISEDOUTER | BDR_SUNKENINNER)
#define BF_LEFT 0x0001
#define BF_TOP 0x0002
#define BF_RIGHT 0x0004
#define BF_BOTTOM 0x0008
#define BF_TOPLEFT (BF_TOP | BF_LEFT)
#define BF_TOPRIGHT (BF_TOP | BF_RIGHT)
#define BF_BOTTOMLEFT (BF_BOTTOM | BF_LEFT)
#define BF_BOTTOMRIGHT (BF_BOTTOM | BF_RIGHT)
#define BF_RECT (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM)
#define BF_DIAGONAL 0x0010
#define BF_MIDDLE 0x0800
#define BF_SOFT 0x1000
// Asks DrawEdge to shrink the rectangle to the area inside the edge, which is why that call takes
// a writable LPRECT.
#define BF_ADJUST 0x2000
#define BF_FLAT 0x4000
#define BF_MONO 0x8000

// ---- DrawFrameControl ----
#define DFC_CAPTION 1
#define DFC_MENU 2
#define DFC_SCROLL 3
#define DFC_BUTTON 4
#define DFC_POPUPMENU 5
#define DFCS_CAPTIONCLOSE 0x0000
// The low values have meaning only together with a DFC_ type: 0x0001 is also a menu check mark,
// the down arrow and a radio image. Look at the type first.
#define DFCS_CAPTIONMIN 0x0001
#define DFCS_CAPTIONMAX 0x0002
#define DFCS_CAPTIONRESTORE 0x0003
#define DFCS_CAPTIONHELP 0x0004
#define DFCS_MENUARROW 0x0000
#define DFCS_MENUCHECK 0x0001
#define DFCS_MENUBULLET 0x0002
#define DFCS_SCROLLUP 0x0000
#define DFCS_SCROLLDOWN 0x0001
#define DFCS_SCROLLLEFT 0x0002
#define DFCS_SCROLLRIGHT 0x0003
// The scroll kinds are numbers, not flags. 5 includes the bit of DFCS_SCROLLDOWN, so test for
// equality once the state bits from 0x0100 upwards are masked off.
#define DFCS_SCROLLCOMBOBOX 0x0005
#define DFCS_SCROLLSIZEGRIP 0x0008
#define DFCS_BUTTONCHECK 0x0000
#define DFCS_BUTTONRADIOIMAGE 0x0001
#define DFCS_BUTTONRADIOMASK 0x0002
#define DFCS_BUTTONRADIO 0x0004
#define DFCS_BUTTON3STATE 0x0008
#define DFCS_BUTTONPUSH 0x0010
#define DFCS_INACTIVE 0x0100
#define DFCS_PUSHED 0x0200
#define DFCS_CHECKED 0x0400
#define DFCS_TRANSPARENT 0x0800
#define DFCS_HOT 0x1000
#define DFCS_ADJUSTRECT 0x2000
#define DFCS_FLAT 0x4000
#define DFCS_MONO 0x8000

// ---- DrawIconEx ----
#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003
#define DI_COMPAT 0x0004
// Makes a zero width or height mean the system icon size; without it zero means the icon's own
// size.
#define DI_DEFAULTSIZE 0x0008

// ---- structures ----
typedef struct tagLOGPEN {
  UINT lopnStyle;
  // The width is in x; y is not used.
  POINT lopnWidth;
  COLORREF lopnColor;
} LOGPEN, *PLOGPEN, *LPLOGPEN;

typedef struct tagEXTLOGPEN {
  DWORD elpPenStyle;
  DWORD elpWidth;
  UINT elpBrushStyle;
  COLORREF elpColor;
  ULONG_PTR elpHatch;
  DWORD elpNumEntries;
  // The first element of a tail of elpNumEntries dash lengths. sizeof covers one entry, so a
  // user-styled pen needs a larger buffer.
  DWORD elpStyleEntry[1];
} EXTLOGPEN, *PEXTLOGPEN;

typedef struct tagLOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  // Its meaning follows lbStyle: an HS_ value for a hatch, a bitmap handle for a pattern, a
  // pointer for BS_DIBPATTERNPT. It is pointer-sized because a 32-bit field would cut off handles
  // and pointers.
  ULONG_PTR lbHatch;
} LOGBRUSH, *PLOGBRUSH, *LPLOGBRUSH;

typedef struct tagLOGFONTW {
  // The sign selects the measure: negative is the character height, positive the cell height
  // including internal leading, 0 a default. Nine points at 96 dpi is -(9 * 96 / 72) = -12;
  // passing +12 gives smaller glyphs.
  LONG lfHeight;
  LONG lfWidth;
  // In tenths of a degree, as is lfOrientation: 900 is a quarter turn.
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  // The 32 units include the terminator, so a name can have at most 31.
  WCHAR lfFaceName[LF_FACESIZE];
} LOGFONTW, *PLOGFONTW, *LPLOGFONTW;
typedef LOGFONTW LOGFONT;
typedef PLOGFONTW PLOGFONT;
typedef LPLOGFONTW LPLOGFONT;

// The non-client sizes and fonts (SystemParametersInfo SPI_GETNONCLIENTMETRICS).
typedef struct tagNONCLIENTMETRICSW {
  // Set this to sizeof the structure before the query; it tells the callee which layout the caller
  // has, including the final iPaddedBorderWidth.
  UINT cbSize;
  int iBorderWidth;
  int iScrollWidth;
  int iScrollHeight;
  int iCaptionWidth;
  int iCaptionHeight;
  LOGFONTW lfCaptionFont;
  int iSmCaptionWidth;
  int iSmCaptionHeight;
  LOGFONTW lfSmCaptionFont;
  int iMenuWidth;
  int iMenuHeight;
  LOGFONTW lfMenuFont;
  LOGFONTW lfStatusFont;
  LOGFONTW lfMessageFont;
  int iPaddedBorderWidth;
} NONCLIENTMETRICSW, *PNONCLIENTMETRICSW, *LPNONCLIENTMETRICSW;
typedef NONCLIENTMETRICSW NONCLIENTMETRICS;

typedef struct tagTEXTMETRICW {
  // Ascent plus descent. Internal leading lies inside this height and external leading outside it,
  // so lines are tmHeight + tmExternalLeading apart, and tmHeight - tmInternalLeading matches a
  // negative lfHeight.
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  WCHAR tmFirstChar;
  WCHAR tmLastChar;
  WCHAR tmDefaultChar;
  WCHAR tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
} TEXTMETRICW, *PTEXTMETRICW, *LPTEXTMETRICW;
typedef TEXTMETRICW TEXTMETRIC;
typedef LPTEXTMETRICW LPTEXTMETRIC;

typedef struct tagBITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  // Non-null for a DIB section, where it points at the live pixels; GetObject gives null here for
  // a device-dependent bitmap.
  LPVOID bmBits;
} BITMAP, *PBITMAP, *LPBITMAP;

#pragma pack(push, 1)
// Mirrors the 14 bytes at the start of a bitmap file: 2 + 4 + 2 + 2 + 4. Without the one-byte
// packing, bfSize would move to offset 4 and the structure would grow to 16 bytes, so every field
// after bfType would be read from the wrong place.
typedef struct tagBITMAPFILEHEADER {
  WORD bfType;
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  DWORD bfOffBits;
} BITMAPFILEHEADER, *PBITMAPFILEHEADER, *LPBITMAPFILEHEADER;
#pragma pack(pop)

typedef struct tagBITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  // Positive means the first row in memory is the bottom one, negative means it is the top one.
  // Take the absolute value before computing sizes or loop limits.
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  // May be 0 for BI_RGB, so compute it then. Rows are padded to four bytes: ((width * bits + 31) /
  // 32) * 4. Five pixels at 24 bits give 151 / 32 = 4, times 4 = 16 bytes, of which 15 are pixels.
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  // At 8 bits or fewer, 0 stands for the full table: 256 entries at 8 bits. Reading it as an empty
  // table puts the pixel data in the wrong place.
  DWORD biClrUsed;
  DWORD biClrImportant;
} BITMAPINFOHEADER, *PBITMAPINFOHEADER, *LPBITMAPINFOHEADER;

typedef struct tagRGBQUAD {
  // Blue comes first, whereas a COLORREF has red in its low byte. Pure red is 0x00FF0000 when
  // these bytes are read as a DWORD but 0x000000FF as a COLORREF, so convert by field and do not
  // cast.
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
} RGBQUAD, *LPRGBQUAD;

typedef struct tagRGBTRIPLE {
  BYTE rgbtBlue;
  BYTE rgbtGreen;
  BYTE rgbtRed;
} RGBTRIPLE;

typedef struct tagBITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  // The first entry of a variable table. sizeof(BITMAPINFO) is 44, but an 8-bit image with a full
  // table needs 40 + 256 * 4 = 1064 bytes.
  RGBQUAD bmiColors[1];
} BITMAPINFO, *PBITMAPINFO, *LPBITMAPINFO;

typedef struct tagDIBSECTION {
  // First in the structure, so GetObject can serve a caller that passes only sizeof(BITMAP); a
  // larger returned size tells that the bitmap is a DIB section.
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3];
  HANDLE dshSection;
  DWORD dsOffset;
} DIBSECTION, *PDIBSECTION, *LPDIBSECTION;

typedef struct _RGNDATAHEADER {
  // The size of this header alone, 32 bytes; the rectangles are counted by nCount.
  DWORD dwSize;
  DWORD iType;
  DWORD nCount;
  DWORD nRgnSize;
  RECT rcBound;
} RGNDATAHEADER, *PRGNDATAHEADER;

typedef struct _RGNDATA {
  RGNDATAHEADER rdh;
  // Holds nCount RECTs of 16 bytes, so three rectangles take 32 + 48 = 80 bytes in all. Call
  // GetRegionData with null data first to learn the size to allocate.
  char Buffer[1];
} RGNDATA, *PRGNDATA, *LPRGNDATA;

typedef struct tagXFORM {
  // x' = x * eM11 + y * eM21 + eDx and y' = x * eM12 + y * eM22 + eDy. A zeroed structure
  // collapses all points into one; the identity needs eM11 and eM22 at 1.
  FLOAT eM11;
  FLOAT eM12;
  FLOAT eM21;
  FLOAT eM22;
  FLOAT eDx;
  FLOAT eDy;
} XFORM, *PXFORM, *LPXFORM;

// Channels have 16 bits with the colour in the high byte: an 8-bit 0x80 is stored as 0x8000.
// Storing 0x80 directly gives almost black.
typedef USHORT COLOR16;
typedef struct _TRIVERTEX {
  LONG x;
  LONG y;
  COLOR16 Red;
  COLOR16 Green;
  COLOR16 Blue;
  COLOR16 Alpha;
} TRIVERTEX, *PTRIVERTEX;

typedef struct _GRADIENT_RECT {
  // An index into the vertex array passed to GradientFill, not a coordinate, so it must be below
  // nVertices. The same holds for GRADIENT_TRIANGLE.
  ULONG UpperLeft;
  ULONG LowerRight;
} GRADIENT_RECT, *PGRADIENT_RECT;

typedef struct _GRADIENT_TRIANGLE {
  ULONG Vertex1;
  ULONG Vertex2;
  ULONG Vertex3;
} GRADIENT_TRIANGLE, *PGRADIENT_TRIANGLE;

typedef struct _ICONINFO {
  BOOL fIcon;
  DWORD xHotspot;
  DWORD yHotspot;
  // When hbmColor is null this bitmap is twice the icon's height, with the AND mask above the XOR
  // mask: a 32 by 32 icon has a 32 by 64 mask. Halve the height in that case.
  HBITMAP hbmMask;
  HBITMAP hbmColor;
} ICONINFO, *PICONINFO;

typedef struct tagDRAWTEXTPARAMS {
  UINT cbSize;
  int iTabLength;
  int iLeftMargin;
  int iRightMargin;
  UINT uiLengthDrawn;
} DRAWTEXTPARAMS, *LPDRAWTEXTPARAMS;

// The high byte marks the value as a palette index, and the WORD cast keeps a larger index from
// spilling into that mark: 0x10005 gives 0x01000005.
#define PALETTEINDEX(i) ((COLORREF)(0x01000000 | (DWORD)(WORD)(i)))
#define PALETTERGB(r, g, b) (0x02000000 | RGB(r, g, b))

extern "C" {

// ---- rectangles (user32 on Windows; here so that every area has them) ----
TAVAPI BOOL SetRect(LPRECT r, int left, int top, int right, int bottom);
TAVAPI BOOL SetRectEmpty(LPRECT r);
TAVAPI BOOL CopyRect(LPRECT dst, const RECT* src);
TAVAPI BOOL InflateRect(LPRECT r, int dx, int dy);
TAVAPI BOOL OffsetRect(LPRECT r, int dx, int dy);
TAVAPI BOOL IsRectEmpty(const RECT* r);
// The right and bottom edges are outside: in {0, 0, 10, 10} the point (9, 9) is a hit and (10, 10)
// is not.
TAVAPI BOOL PtInRect(const RECT* r, POINT pt);
TAVAPI BOOL EqualRect(const RECT* a, const RECT* b);
TAVAPI BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b);
TAVAPI BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b);
// Cuts only when the remainder is still a rectangle. {0, 0, 10, 10} minus {6, 0, 12, 10} is {0, 0,
// 6, 10}; minus {6, 6, 12, 12} it stays whole.
TAVAPI BOOL SubtractRect(LPRECT dst, const RECT* a, const RECT* b);

// ---- objects ----
TAVAPI HGDIOBJ GetStockObject(int index);
TAVAPI BOOL DeleteObject(HGDIOBJ obj);
// Returns the object it replaces; keep it and select it back before deleting yours. For a region
// the result is a complexity code such as SIMPLEREGION, not a handle.
TAVAPI HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj);
TAVAPI int GetObjectW(HGDIOBJ obj, int size, LPVOID out);
TAVAPI DWORD GetObjectType(HGDIOBJ obj);
TAVAPI HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
TAVAPI BOOL UnrealizeObject(HGDIOBJ obj);

// ---- regions ----
TAVAPI HRGN CreateRectRgn(int left, int top, int right, int bottom);
TAVAPI HRGN CreateRectRgnIndirect(const RECT* r);
TAVAPI HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int w, int h);
TAVAPI HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
TAVAPI HRGN CreateEllipticRgnIndirect(const RECT* r);
TAVAPI HRGN CreatePolygonRgn(const POINT* pts, int count, int fillMode);
// dst must already be a valid region, since its contents are replaced and no handle is created.
// Order matters for RGN_DIFF (a without b), and RGN_COPY ignores b.
TAVAPI int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode);
TAVAPI int OffsetRgn(HRGN rgn, int dx, int dy);
TAVAPI BOOL PtInRegion(HRGN rgn, int x, int y);
TAVAPI BOOL RectInRegion(HRGN rgn, const RECT* r);
TAVAPI int GetRgnBox(HRGN rgn, LPRECT box);
TAVAPI BOOL EqualRgn(HRGN a, HRGN b);
TAVAPI BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);
TAVAPI DWORD GetRegionData(HRGN rgn, DWORD size, LPRGNDATA data);
TAVAPI HRGN ExtCreateRegion(const XFORM* xform, DWORD size, const RGNDATA* data);

// ---- device contexts ----
TAVAPI HDC CreateCompatibleDC(HDC hdc);
TAVAPI HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const void* init);
TAVAPI BOOL DeleteDC(HDC hdc);
TAVAPI int SaveDC(HDC hdc);
// A positive number is one that SaveDC returned, a negative one counts back from the latest, so -1
// undoes the last save. Restoring an older state drops the ones saved after it.
TAVAPI BOOL RestoreDC(HDC hdc, int saved);
TAVAPI int GetDeviceCaps(HDC hdc, int index);
TAVAPI int SetMapMode(HDC hdc, int mode);
TAVAPI int GetMapMode(HDC hdc);
TAVAPI BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old);
TAVAPI BOOL GetWindowOrgEx(HDC hdc, LPPOINT pt);
TAVAPI BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old);
TAVAPI BOOL GetViewportOrgEx(HDC hdc, LPPOINT pt);
TAVAPI BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old);
TAVAPI BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old);
TAVAPI BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old);
TAVAPI BOOL GetWindowExtEx(HDC hdc, LPSIZE size);
TAVAPI BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE old);
TAVAPI BOOL GetViewportExtEx(HDC hdc, LPSIZE size);
// Device = (logical - window origin) * viewport extent / window extent + viewport origin. In
// MM_TEXT the extents cancel out: window origin 10 and viewport origin 5 take x = 30 to 25.
TAVAPI BOOL LPtoDP(HDC hdc, LPPOINT pts, int count);
TAVAPI BOOL DPtoLP(HDC hdc, LPPOINT pts, int count);
TAVAPI BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old);
TAVAPI BOOL GetBrushOrgEx(HDC hdc, LPPOINT pt);
TAVAPI BOOL GetDCOrgEx(HDC hdc, LPPOINT pt);
TAVAPI DWORD SetLayout(HDC hdc, DWORD layout);
TAVAPI DWORD GetLayout(HDC hdc);
TAVAPI int SetGraphicsMode(HDC hdc, int mode);
TAVAPI int GetGraphicsMode(HDC hdc);
TAVAPI COLORREF SetTextColor(HDC hdc, COLORREF c);
TAVAPI COLORREF GetTextColor(HDC hdc);
TAVAPI COLORREF SetBkColor(HDC hdc, COLORREF c);
TAVAPI COLORREF GetBkColor(HDC hdc);
TAVAPI int SetBkMode(HDC hdc, int mode);
TAVAPI int GetBkMode(HDC hdc);
TAVAPI int SetROP2(HDC hdc, int rop2);
TAVAPI int GetROP2(HDC hdc);
TAVAPI int SetStretchBltMode(HDC hdc, int mode);
TAVAPI int GetStretchBltMode(HDC hdc);
TAVAPI UINT SetTextAlign(HDC hdc, UINT align);
TAVAPI UINT GetTextAlign(HDC hdc);
TAVAPI int SetPolyFillMode(HDC hdc, int mode);
TAVAPI int GetPolyFillMode(HDC hdc);
TAVAPI int SetTextCharacterExtra(HDC hdc, int extra);
TAVAPI int GetTextCharacterExtra(HDC hdc);
TAVAPI COLORREF SetDCBrushColor(HDC hdc, COLORREF c);
TAVAPI COLORREF GetDCBrushColor(HDC hdc);
TAVAPI COLORREF SetDCPenColor(HDC hdc, COLORREF c);
TAVAPI COLORREF GetDCPenColor(HDC hdc);
TAVAPI COLORREF GetNearestColor(HDC hdc, COLORREF c);
TAVAPI BOOL GdiFlush();

// ---- clipping ----
TAVAPI int SelectClipRgn(HDC hdc, HRGN rgn);
TAVAPI int ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode);
TAVAPI int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
TAVAPI int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
TAVAPI int OffsetClipRgn(HDC hdc, int dx, int dy);
TAVAPI int GetClipBox(HDC hdc, LPRECT r);
// Unlike its neighbours this returns 1 when a clip region was copied, 0 when the DC has none and
// -1 on failure; rgn must exist beforehand.
TAVAPI int GetClipRgn(HDC hdc, HRGN rgn);
TAVAPI BOOL PtVisible(HDC hdc, int x, int y);
TAVAPI BOOL RectVisible(HDC hdc, const RECT* r);

// ---- bitmaps ----
TAVAPI HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
TAVAPI HBITMAP CreateBitmapIndirect(const BITMAP* bm);
// Pass the screen or window DC here. A fresh memory DC holds a one-pixel monochrome bitmap, and a
// bitmap made compatible with it is monochrome too.
TAVAPI HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
TAVAPI HBITMAP CreateDiscardableBitmap(HDC hdc, int width, int height);
// The pointer returned through bits belongs to the bitmap when section is null; it dies with
// DeleteObject and must not be freed. Call GdiFlush before touching the pixels directly after
// drawing.
TAVAPI HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                                DWORD offset);
TAVAPI HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                              const BITMAPINFO* info, UINT usage);
TAVAPI LONG GetBitmapBits(HBITMAP bmp, LONG size, LPVOID bits);
TAVAPI LONG SetBitmapBits(HBITMAP bmp, DWORD size, const void* bits);
// With null bits this fills in the header only, which gives the size for a second call. info needs
// room for the colour table as well, and the bitmap must not be selected into a DC.
TAVAPI int GetDIBits(HDC hdc, HBITMAP bmp, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage);
TAVAPI int SetDIBits(HDC hdc, HBITMAP bmp, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
                     UINT usage);
TAVAPI int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT startScan,
                             UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
TAVAPI int StretchDIBits(HDC hdc, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc,
                         int hSrc, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
TAVAPI BOOL GetBitmapDimensionEx(HBITMAP bmp, LPSIZE size);
TAVAPI BOOL SetBitmapDimensionEx(HBITMAP bmp, int w, int h, LPSIZE old);
TAVAPI COLORREF GetPixel(HDC hdc, int x, int y);
TAVAPI COLORREF SetPixel(HDC hdc, int x, int y, COLORREF c);
TAVAPI BOOL SetPixelV(HDC hdc, int x, int y, COLORREF c);

// ---- pens, brushes, fonts ----
TAVAPI HPEN CreatePen(int style, int width, COLORREF c);
TAVAPI HPEN CreatePenIndirect(const LOGPEN* lp);
TAVAPI HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* lb, DWORD styleCount, const DWORD* styles);
TAVAPI HBRUSH CreateSolidBrush(COLORREF c);
TAVAPI HBRUSH CreateHatchBrush(int hatch, COLORREF c);
TAVAPI HBRUSH CreatePatternBrush(HBITMAP bmp);
TAVAPI HBRUSH CreateBrushIndirect(const LOGBRUSH* lb);
TAVAPI HBRUSH CreateDIBPatternBrushPt(const void* packedDib, UINT usage);
TAVAPI HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                         DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                         DWORD quality, DWORD pitchAndFamily, LPCWSTR face);
TAVAPI HFONT CreateFontIndirectW(const LOGFONTW* lf);

// ---- blits ----
TAVAPI BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);
TAVAPI BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop);
TAVAPI BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);
TAVAPI BOOL MaskBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, HBITMAP mask, int mx, int my,
                    DWORD rop);
TAVAPI BOOL TransparentBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                           UINT transparent);
TAVAPI BOOL GdiTransparentBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                              UINT transparent);
TAVAPI BOOL AlphaBlend(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                       BLENDFUNCTION blend);
TAVAPI BOOL GdiAlphaBlend(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                          BLENDFUNCTION blend);
TAVAPI BOOL GradientFill(HDC hdc, PTRIVERTEX vertices, ULONG nVertices, PVOID mesh, ULONG nMesh, ULONG mode);
TAVAPI BOOL GdiGradientFill(HDC hdc, PTRIVERTEX vertices, ULONG nVertices, PVOID mesh, ULONG nMesh, ULONG mode);

// ---- lines and shapes ----
TAVAPI BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old);
TAVAPI BOOL LineTo(HDC hdc, int x, int y);
TAVAPI BOOL GetCurrentPositionEx(HDC hdc, LPPOINT pt);
TAVAPI BOOL Polyline(HDC hdc, const POINT* pts, int count);
TAVAPI BOOL PolylineTo(HDC hdc, const POINT* pts, DWORD count);
TAVAPI BOOL PolyPolyline(HDC hdc, const POINT* pts, const DWORD* counts, DWORD polys);
TAVAPI BOOL Polygon(HDC hdc, const POINT* pts, int count);
TAVAPI BOOL PolyPolygon(HDC hdc, const POINT* pts, const INT* counts, int polys);
TAVAPI BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
TAVAPI BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int w, int h);
TAVAPI BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
TAVAPI BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
TAVAPI BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
TAVAPI BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush);
TAVAPI BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int w, int h);
TAVAPI BOOL PaintRgn(HDC hdc, HRGN rgn);
TAVAPI BOOL InvertRgn(HDC hdc, HRGN rgn);

// user32 drawing on a DC
TAVAPI int FillRect(HDC hdc, const RECT* r, HBRUSH brush);
TAVAPI int FrameRect(HDC hdc, const RECT* r, HBRUSH brush);
TAVAPI BOOL InvertRect(HDC hdc, const RECT* r);
// Drawn by XOR, so a second call with the same rectangle erases it. Calls have to be paired, with
// the rectangle unchanged between them.
TAVAPI BOOL DrawFocusRect(HDC hdc, const RECT* r);
TAVAPI BOOL DrawEdge(HDC hdc, LPRECT r, UINT edge, UINT flags);
TAVAPI BOOL DrawFrameControl(HDC hdc, LPRECT r, UINT type, UINT state);

// ---- text ----
TAVAPI BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count);
TAVAPI BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* r, LPCWSTR text, UINT count,
                        const INT* dx);
TAVAPI int DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT r, UINT format);
TAVAPI int DrawTextExW(HDC hdc, LPWSTR text, int count, LPRECT r, UINT format, LPDRAWTEXTPARAMS params);
TAVAPI LONG TabbedTextOutW(HDC hdc, int x, int y, LPCWSTR text, int count, int nTabs, const INT* tabs,
                           int tabOrigin);
TAVAPI BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE size);
TAVAPI BOOL GetTextExtentPointW(HDC hdc, LPCWSTR text, int count, LPSIZE size);
// dx receives running totals, not single widths. Characters 5, 7 and 6 wide with maxExtent 13 give
// fit = 2 and dx = 5, 12.
TAVAPI BOOL GetTextExtentExPointW(HDC hdc, LPCWSTR text, int count, int maxExtent, LPINT fit, LPINT dx,
                                  LPSIZE size);
TAVAPI BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW tm);
typedef struct tagFONTSIGNATURE {
  DWORD fsUsb[4];
  DWORD fsCsb[2];
} FONTSIGNATURE, *LPFONTSIGNATURE;
// The character set of the DC's font (DEFAULT_CHARSET when the font names
// none); the signature, when asked for, is left empty. DEFAULT_CHARSET
// without a DC.
TAVAPI int GetTextCharsetInfo(HDC hdc, LPFONTSIGNATURE sig, DWORD flags);
TAVAPI int GetTextFaceW(HDC hdc, int count, LPWSTR face);
// widths needs last - first + 1 entries, as both ends are included: 'A' to 'Z' takes 26.
TAVAPI BOOL GetCharWidth32W(HDC hdc, UINT first, UINT last, LPINT widths);
TAVAPI BOOL GetCharWidthW(HDC hdc, UINT first, UINT last, LPINT widths);
TAVAPI BOOL GrayStringW(HDC hdc, HBRUSH brush, void* proc, LPARAM data, int count, int x, int y, int w, int h);

// ---- icons ----
TAVAPI HICON CreateIconIndirect(PICONINFO info);
TAVAPI BOOL GetIconInfo(HICON icon, PICONINFO info);
TAVAPI HICON CopyIcon(HICON icon);
TAVAPI BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int w, int h, UINT step, HBRUSH flicker, UINT flags);
TAVAPI BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
// Frees an icon made by CreateIconIndirect or CopyIcon (DestroyIcon does the same).
TAVAPI BOOL DestroyGdiIcon(HICON icon);

}  // extern "C"

// These macros replace the bare word wherever it appears after this header, so a class method
// called GetObject becomes GetObjectW too. Its declaration and its callers must all see the
// header, or none of them, or the names will not match at link time.
#define GetObject GetObjectW
#define CreateDC CreateDCW
#define CreateFont CreateFontW
#define CreateFontIndirect CreateFontIndirectW
#define TextOut TextOutW
#define ExtTextOut ExtTextOutW
#define DrawText DrawTextW
#define DrawTextEx DrawTextExW
#define TabbedTextOut TabbedTextOutW
#define GetTextExtentPoint32 GetTextExtentPoint32W
#define GetTextExtentPoint GetTextExtentPointW
#define GetTextExtentExPoint GetTextExtentExPointW
#define GetTextMetrics GetTextMetricsW
#define GetTextFace GetTextFaceW
#define GetCharWidth32 GetCharWidth32W
#define GetCharWidth GetCharWidthW
#define GrayString GrayStringW
