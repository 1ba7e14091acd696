// Imaging structures of GDI+: codec descriptions and their identifiers,
// encoder parameters, property items and locked pixel data.
#pragma once

#include "GdiplusTypes.h"

namespace Gdiplus {

// ---- formats, frame dimensions and encoder parameter categories ----
extern TAVAPI const GUID ImageFormatUndefined;
// In GDI+ this names a bitmap made in memory rather than decoded from a file, so it is the raw
// format of an image, not the name of an encoder.
extern TAVAPI const GUID ImageFormatMemoryBMP;
extern TAVAPI const GUID ImageFormatBMP;
extern TAVAPI const GUID ImageFormatJPEG;
extern TAVAPI const GUID ImageFormatPNG;
extern TAVAPI const GUID ImageFormatGIF;
extern TAVAPI const GUID ImageFormatTIFF;

// These are the dimensionID values for Image::GetFrameCount and SelectActiveFrame. Frames of an
// animated GIF lie along Time and those of a TIFF along Page, so ask GetFrameDimensionsList which
// one an image has instead of assuming it.
extern TAVAPI const GUID FrameDimensionTime;
extern TAVAPI const GUID FrameDimensionResolution;
extern TAVAPI const GUID FrameDimensionPage;

// The encoder categories go into EncoderParameter::Guid and tell the encoder what the value behind
// Value means.
extern TAVAPI const GUID EncoderCompression;
extern TAVAPI const GUID EncoderColorDepth;
extern TAVAPI const GUID EncoderQuality;
extern TAVAPI const GUID EncoderSaveFlag;

enum ImageType { ImageTypeUnknown = 0, ImageTypeBitmap = 1, ImageTypeMetafile = 2 };

// Bits of Image::GetFlags, to be tested with &. An RGB image with alpha gives 0x0002 | 0x0010 =
// 0x0012, which equals none of the names.
enum ImageFlags {
  ImageFlagsNone = 0,
  ImageFlagsScalable = 0x0001,
  ImageFlagsHasAlpha = 0x0002,
  ImageFlagsHasTranslucent = 0x0004,
  ImageFlagsPartiallyScalable = 0x0008,
  ImageFlagsColorSpaceRGB = 0x0010,
  ImageFlagsColorSpaceCMYK = 0x0020,
  ImageFlagsColorSpaceGRAY = 0x0040,
  ImageFlagsHasRealDPI = 0x1000,
  ImageFlagsHasRealPixelSize = 0x2000,
  ImageFlagsReadOnly = 0x00010000,
  ImageFlagsCaching = 0x00020000,
};

// Bits for the flags argument of Bitmap::LockBits; reading and writing in one lock is 0x0001 |
// 0x0002 = 0x0003.
enum ImageLockMode {
  ImageLockModeRead = 0x0001,
  ImageLockModeWrite = 0x0002,
  ImageLockModeUserInputBuf = 0x0004,
};

enum ImageCodecFlags {
  ImageCodecFlagsEncoder = 0x00000001,
  ImageCodecFlagsDecoder = 0x00000002,
  ImageCodecFlagsSupportBitmap = 0x00000004,
  ImageCodecFlagsSupportVector = 0x00000008,
  ImageCodecFlagsSeekableEncode = 0x00000010,
  ImageCodecFlagsBlockingDecode = 0x00000020,
  ImageCodecFlagsBuiltin = 0x00010000,
  ImageCodecFlagsSystem = 0x00020000,
  ImageCodecFlagsUser = 0x00040000,
};

// The numbers differ from the PropertyTagType values further down: 9 is Pointer here but SLONG
// there. Translate between the two lists by name and do not copy the number.
enum EncoderParameterValueType {
  EncoderParameterValueTypeByte = 1,
  EncoderParameterValueTypeASCII = 2,
  EncoderParameterValueTypeShort = 3,
  EncoderParameterValueTypeLong = 4,
  EncoderParameterValueTypeRational = 5,
  EncoderParameterValueTypeLongRange = 6,
  EncoderParameterValueTypeUndefined = 7,
  EncoderParameterValueTypeRationalRange = 8,
  EncoderParameterValueTypePointer = 9,
};

enum EncoderValue {
  EncoderValueColorTypeCMYK = 0,
  EncoderValueColorTypeYCCK = 1,
  EncoderValueCompressionLZW = 2,
  EncoderValueCompressionCCITT3 = 3,
  EncoderValueCompressionCCITT4 = 4,
  EncoderValueCompressionRle = 5,
  EncoderValueCompressionNone = 6,
  EncoderValueScanMethodInterlaced = 7,
  EncoderValueScanMethodNonInterlaced = 8,
  EncoderValueVersionGif87 = 9,
  EncoderValueVersionGif89 = 10,
  EncoderValueRenderProgressive = 11,
  EncoderValueRenderNonProgressive = 12,
  EncoderValueTransformRotate90 = 13,
  EncoderValueTransformRotate180 = 14,
  EncoderValueTransformRotate270 = 15,
  EncoderValueTransformFlipHorizontal = 16,
  EncoderValueTransformFlipVertical = 17,
  EncoderValueMultiFrame = 18,
  EncoderValueLastFrame = 19,
  EncoderValueFlush = 20,
  EncoderValueFrameDimensionTime = 21,
  EncoderValueFrameDimensionResolution = 22,
  EncoderValueFrameDimensionPage = 23,
};

// One installed codec. The texts and signature bytes point into the buffer
// that GetImageEncoders/GetImageDecoders filled.
class ImageCodecInfo {
 public:
  CLSID Clsid;
  GUID FormatID;
  const WCHAR* CodecName;
  const WCHAR* DllName;
  const WCHAR* FormatDescription;
  const WCHAR* FilenameExtension;
  const WCHAR* MimeType;
  DWORD Flags;
  DWORD Version;
  // SigPattern and SigMask each hold SigCount runs of SigSize bytes, one after the other. Two
  // signatures of 6 bytes take 12 bytes in each array, and the second starts at offset 6.
  DWORD SigCount;
  DWORD SigSize;
  const BYTE* SigPattern;
  const BYTE* SigMask;
};

class EncoderParameter {
 public:
  GUID Guid;
  ULONG NumberOfValues;
  ULONG Type;
  // Untyped, so Type and NumberOfValues must describe exactly what lies here. The memory stays the
  // caller's and must live until Save returns.
  VOID* Value;
};

class EncoderParameters {
 public:
  UINT Count;
  // The first element of an array of Count elements. For more than one parameter, allocate the
  // extra room by hand: three need sizeof(EncoderParameters) + 2 * sizeof(EncoderParameter) bytes.
  EncoderParameter Parameter[1];
};

class PropertyItem {
 public:
  PROPID id;
  ULONG length;  // bytes of value
  WORD type;
  // GetPropertyItemSize counts the item and this value together, as both live in the caller's
  // buffer. A copy of the struct alone still points into that buffer and must not outlive it.
  VOID* value;
};

class BitmapData {
 public:
  UINT Width;
  UINT Height;
  // Bytes from one row to the next, so row y starts at Scan0 + y * Stride. Step by this and not by
  // Width times the pixel size: rows may be padded, and the value is negative when they run
  // bottom-up.
  INT Stride;
  ::Gdiplus::PixelFormat PixelFormat;
  VOID* Scan0;
  UINT_PTR Reserved;
};

// ---- property tags and their types ----
#define PropertyTagTypeByte 1
// The type gives the size of one element, and PropertyItem::length divided by it gives the count:
// 12 bytes of 32-bit PropertyTagTypeLong are 3 values.
#define PropertyTagTypeASCII 2
#define PropertyTagTypeShort 3
#define PropertyTagTypeLong 4
#define PropertyTagTypeRational 5
#define PropertyTagTypeUndefined 7
#define PropertyTagTypeSLONG 9
#define PropertyTagTypeSRational 10

#define PropertyTagFrameDelay 0x5100
#define PropertyTagLoopCount 0x5101
#define PropertyTagGlobalPalette 0x5102
#define PropertyTagIndexBackground 0x5103
#define PropertyTagIndexTransparent 0x5104

// The codecs: BMP, JPEG, GIF, TIFF and PNG, each both an encoder and a decoder.
TAVAPI Status GetImageEncodersSize(UINT* numEncoders, UINT* size);
// Call GetImageEncodersSize first and allocate size bytes. The buffer also holds the texts and
// signatures, so numEncoders * sizeof(ImageCodecInfo) is too little, and freeing it ends the life
// of those texts too.
TAVAPI Status GetImageEncoders(UINT numEncoders, UINT size, ImageCodecInfo* encoders);
TAVAPI Status GetImageDecodersSize(UINT* numDecoders, UINT* size);
TAVAPI Status GetImageDecoders(UINT numDecoders, UINT size, ImageCodecInfo* decoders);

}  // namespace Gdiplus
