// Image and Bitmap. Pixels are kept as 32-bit ARGB whatever the format an
// image reports; a multi-frame image (GIF frames in time, TIFF pages) holds
// every frame composed at full size, and SelectActiveFrame picks the one that
// is drawn, locked and saved.
#pragma once

#include "GdiplusImaging.h"

namespace Gdiplus {

class GpImage;  // the platform's image object
class Graphics;

class TAVAPI Image {
 public:
  friend class Graphics;

  Image(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
  Image(IStream* stream, BOOL useEmbeddedColorManagement = FALSE);
  // Null only when memory runs out; check GetLastStatus of the result.
  static Image* FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
  static Image* FromStream(IStream* stream, BOOL useEmbeddedColorManagement = FALSE);
  virtual ~Image();

  // A deep copy with all frames; null on failure.
  virtual Image* Clone();

  // The active frame with the encoder clsidEncoder (see GetImageEncoders).
  Status Save(const WCHAR* filename, const CLSID* clsidEncoder, const EncoderParameters* params = nullptr);
  Status Save(IStream* stream, const CLSID* clsidEncoder, const EncoderParameters* params = nullptr);

  ImageType GetType() const;
  UINT GetWidth();
  UINT GetHeight();
  REAL GetHorizontalResolution();
  REAL GetVerticalResolution();
  UINT GetFlags();
  Status GetRawFormat(GUID* format);
  PixelFormat GetPixelFormat();
  Status GetPhysicalDimension(SizeF* size);
  Status GetBounds(RectF* bounds, Unit* unit);

  UINT GetFrameDimensionsCount();
  Status GetFrameDimensionsList(GUID* dimensionIDs, UINT count);
  UINT GetFrameCount(const GUID* dimensionID);
  Status SelectActiveFrame(const GUID* dimensionID, UINT frameIndex);

  // Turns and mirrors every frame.
  Status RotateFlip(RotateFlipType rotateFlipType);

  UINT GetPropertyCount();
  Status GetPropertyIdList(UINT numOfProperty, PROPID* list);
  // Bytes that GetPropertyItem needs for the item and its value; 0 when the
  // image has no such property.
  UINT GetPropertyItemSize(PROPID propId);
  Status GetPropertyItem(PROPID propId, UINT propSize, PropertyItem* buffer);

  // The status of the last call that failed since the last GetLastStatus
  // (which resets it to Ok).
  Status GetLastStatus() const;

  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

 protected:
  Image();
  Image(GpImage* nativeImage, Status status);
  // Takes the other image's pixels; the other is left empty.
  Image(Image&& other) noexcept;
  void SetNativeImage(GpImage* nativeImage);
  Status SetStatus(Status status) const {
    if (status != Ok) lastResult = status;
    return status;
  }

  GpImage* nativeImage;
  mutable Status lastResult;
  Status loadStatus;
};

class TAVAPI Bitmap : public Image {
 public:
  Bitmap(const WCHAR* filename, BOOL useIcm = FALSE);
  Bitmap(IStream* stream, BOOL useIcm = FALSE);
  // Pixels copied from scan0 (rows of stride bytes; a negative stride runs
  // bottom-up), or a new bitmap of zeros (transparent black) when scan0 is null.
  Bitmap(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0);
  Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB);
  // A 32bppPARGB bitmap with the resolution of target.
  Bitmap(INT width, INT height, Graphics* target);
  Bitmap(HBITMAP hbm, HPALETTE hpal);
  Bitmap(HINSTANCE instance, const WCHAR* bitmapName);
  Bitmap(Bitmap&& other) noexcept : Image(static_cast<Image&&>(other)) {}

  static Bitmap* FromFile(const WCHAR* filename, BOOL useIcm = FALSE);
  static Bitmap* FromStream(IStream* stream, BOOL useIcm = FALSE);
  static Bitmap* FromHBITMAP(HBITMAP hbm, HPALETTE hpal);
  // An RT_BITMAP resource of the module.
  static Bitmap* FromResource(HINSTANCE instance, const WCHAR* bitmapName);

  Image* Clone() override;
  // The part of the active frame as a new bitmap of format; null when the
  // part does not lie inside the bitmap or the format cannot be made.
  Bitmap* Clone(const Rect& rect, PixelFormat format);
  Bitmap* Clone(INT x, INT y, INT width, INT height, PixelFormat format);
  Bitmap* Clone(const RectF& rect, PixelFormat format);
  Bitmap* Clone(REAL x, REAL y, REAL width, REAL height, PixelFormat format);

  // A new 32-bpp top-down DIB section of the active frame drawn over
  // colorBackground; the caller deletes it.
  Status GetHBITMAP(const Color& colorBackground, HBITMAP* hbmReturn);

  Status GetPixel(INT x, INT y, Color* color);
  // Indexed bitmaps cannot be written pixel by pixel (InvalidParameter).
  Status SetPixel(INT x, INT y, const Color& color);
  Status SetResolution(REAL xdpi, REAL ydpi);

  // Formats that can be locked: 24bppRGB, 32bppRGB, 32bppARGB, 32bppPARGB.
  // One lock at a time; writes reach the bitmap at UnlockBits.
  Status LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* lockedBitmapData);
  Status UnlockBits(BitmapData* lockedBitmapData);

 protected:
  Bitmap(GpImage* nativeImage, Status status) : Image(nativeImage, status) {}
};

// Attributes of a DrawImage call: how the source is sampled beyond its edge.
class TAVAPI ImageAttributes {
 public:
  ImageAttributes() = default;
  ImageAttributes* Clone() const { return new ImageAttributes(*this); }
  Status SetWrapMode(WrapMode wrap, const Color& color = Color(), BOOL clamp = FALSE) {
    wrapMode_ = wrap;
    wrapColor_ = color;
    return Ok;
  }
  WrapMode GetWrapMode() const { return wrapMode_; }
  Color GetWrapColor() const { return wrapColor_; }
  Status GetLastStatus() const { return Ok; }

 private:
  WrapMode wrapMode_ = WrapModeClamp;
  Color wrapColor_;
};

}  // namespace Gdiplus
