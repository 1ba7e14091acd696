// Graphics: drawing images and filled rectangles onto a DC or into a bitmap.
// On a DC the DC's origins and clip apply and pixels are blended onto what
// is there; into a bitmap the active frame's pixels are written (indexed
// bitmaps cannot be drawn into: InvalidParameter).
//
// A destination rectangle covers the pixels whose centres it contains
// (edges rounded to whole pixels). Sampling: nearest neighbour takes the
// source pixel under the centre; the bilinear modes interpolate between the
// four nearest; the high-quality and bicubic modes average the source area
// under each pixel when shrinking and interpolate when enlarging. Near the
// source rectangle's edge its edge pixels repeat, whatever the wrap mode.
#pragma once

#include "GdiplusImage.h"

namespace Gdiplus {

class GpGraphics;
typedef BOOL(CALLBACK* DrawImageAbort)(VOID* data);

class TAVAPI Brush {
 public:
  virtual ~Brush() = default;
  virtual Brush* Clone() const = 0;
  Status GetLastStatus() const { return Ok; }
};

class TAVAPI SolidBrush : public Brush {
 public:
  SolidBrush(const Color& color) : color_(color) {}
  Brush* Clone() const override { return new SolidBrush(color_); }
  Status GetColor(Color* color) const {
    if (!color) return InvalidParameter;
    *color = color_;
    return Ok;
  }
  Status SetColor(const Color& color) {
    color_ = color;
    return Ok;
  }

 private:
  Color color_;
};

class TAVAPI Graphics {
 public:
  Graphics(HDC hdc);
  Graphics(Image* image);
  static Graphics* FromHDC(HDC hdc) { return new Graphics(hdc); }
  static Graphics* FromImage(Image* image) { return new Graphics(image); }
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  // At the image's own size in pixels.
  Status DrawImage(Image* image, INT x, INT y);
  Status DrawImage(Image* image, REAL x, REAL y);
  Status DrawImage(Image* image, const Point& point);
  Status DrawImage(Image* image, const PointF& point);
  // The whole image stretched over the rectangle.
  Status DrawImage(Image* image, INT x, INT y, INT width, INT height);
  Status DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height);
  Status DrawImage(Image* image, const Rect& rect);
  Status DrawImage(Image* image, const RectF& rect);
  // A part of the image at its own size.
  Status DrawImage(Image* image, INT x, INT y, INT srcx, INT srcy, INT srcwidth, INT srcheight, Unit srcUnit);
  Status DrawImage(Image* image, REAL x, REAL y, REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight, Unit srcUnit);
  // A part of the image stretched over destRect. Only UnitPixel sources.
  Status DrawImage(Image* image, const Rect& destRect, INT srcx, INT srcy, INT srcwidth, INT srcheight, Unit srcUnit,
                   const ImageAttributes* imageAttributes = nullptr, DrawImageAbort callback = nullptr,
                   VOID* callbackData = nullptr);
  Status DrawImage(Image* image, const RectF& destRect, REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight,
                   Unit srcUnit, const ImageAttributes* imageAttributes = nullptr, DrawImageAbort callback = nullptr,
                   VOID* callbackData = nullptr);

  // Every pixel of the target (within the clip) becomes color.
  Status Clear(const Color& color);
  Status FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height);
  Status FillRectangle(const Brush* brush, const Rect& rect);
  Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
  Status FillRectangle(const Brush* brush, const RectF& rect);

  Status SetInterpolationMode(InterpolationMode mode);
  InterpolationMode GetInterpolationMode() const;
  Status SetSmoothingMode(SmoothingMode mode);
  SmoothingMode GetSmoothingMode() const;
  Status SetPixelOffsetMode(PixelOffsetMode mode);
  PixelOffsetMode GetPixelOffsetMode() const;
  Status SetCompositingMode(CompositingMode mode);
  CompositingMode GetCompositingMode() const;
  Status SetCompositingQuality(CompositingQuality quality);
  CompositingQuality GetCompositingQuality() const;

  REAL GetDpiX() const;
  REAL GetDpiY() const;

  Status GetLastStatus() const;

 private:
  Status SetStatus(Status status) const {
    if (status != Ok) lastResult = status;
    return status;
  }
  GpGraphics* nativeGraphics;
  mutable Status lastResult;
};

}  // namespace Gdiplus
