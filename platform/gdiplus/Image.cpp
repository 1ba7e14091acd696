// Gdiplus::Image: loading, saving, frames, rotation and properties.
#include "GpImage.h"

#include <algorithm>
#include <cstring>

using namespace tav::gdiplus;

namespace Gdiplus {

namespace {

GpImage* Load(const std::vector<uint8_t>& bytes, Status& s) {
  auto* img = new (std::nothrow) GpImage;
  if (!img) {
    s = OutOfMemory;
    return nullptr;
  }
  s = Decode(bytes.data(), bytes.size(), *img);
  if (s != Ok) {
    delete img;
    return nullptr;
  }
  return img;
}

GpImage* LoadFile(const WCHAR* filename, Status& s) {
  if (!Started()) {
    s = GdiplusNotInitialized;
    return nullptr;
  }
  std::vector<uint8_t> bytes;
  s = ReadWholeFile(filename, bytes);
  return s == Ok ? Load(bytes, s) : nullptr;
}

GpImage* LoadStream(IStream* stream, Status& s) {
  if (!Started()) {
    s = GdiplusNotInitialized;
    return nullptr;
  }
  std::vector<uint8_t> bytes;
  s = ReadWholeStream(stream, bytes);
  return s == Ok ? Load(bytes, s) : nullptr;
}

GpFrame Rotated(const GpFrame& f, RotateFlipType t) {
  // Rotations (clockwise) first, then the horizontal mirror.
  int rot = t & 3;
  bool flipX = t & 4;
  GpFrame o;
  o.w = (rot & 1) ? f.h : f.w;
  o.h = (rot & 1) ? f.w : f.h;
  o.px.resize(f.px.size());
  for (int y = 0; y < o.h; ++y)
    for (int x = 0; x < o.w; ++x) {
      int ox = flipX ? o.w - 1 - x : x;
      int sx, sy;
      switch (rot) {
        case 0: sx = ox, sy = y; break;
        case 1: sx = y, sy = f.h - 1 - ox; break;
        case 2: sx = f.w - 1 - ox, sy = f.h - 1 - y; break;
        default: sx = f.w - 1 - y, sy = ox; break;
      }
      o.At(x, y) = f.At(sx, sy);
    }
  return o;
}

}  // namespace

Image::Image() : nativeImage(nullptr), lastResult(Ok), loadStatus(Ok) {}

Image::Image(GpImage* native, Status status) : nativeImage(native), lastResult(status), loadStatus(status) {}

Image::Image(Image&& other) noexcept
    : nativeImage(other.nativeImage), lastResult(other.lastResult), loadStatus(other.loadStatus) {
  other.nativeImage = nullptr;
  other.lastResult = other.loadStatus = InvalidParameter;
}

Image::Image(const WCHAR* filename, BOOL) : Image() {
  Status s;
  nativeImage = LoadFile(filename, s);
  lastResult = loadStatus = s;
}

Image::Image(IStream* stream, BOOL) : Image() {
  Status s;
  nativeImage = LoadStream(stream, s);
  lastResult = loadStatus = s;
}

Image* Image::FromFile(const WCHAR* filename, BOOL icm) { return new (std::nothrow) Image(filename, icm); }
Image* Image::FromStream(IStream* stream, BOOL icm) { return new (std::nothrow) Image(stream, icm); }

Image::~Image() { delete nativeImage; }

void Image::SetNativeImage(GpImage* native) {
  delete nativeImage;
  nativeImage = native;
}

Status Image::GetLastStatus() const {
  Status s = lastResult;
  lastResult = Ok;
  return s;
}

// Every call on an image that failed to load reports why it failed.
#define TAV_NEED_IMAGE(fail)                                                    \
  if (!nativeImage) {                                                          \
    SetStatus(loadStatus != Ok ? loadStatus : InvalidParameter);               \
    return fail;                                                               \
  }

namespace {

GpImage* Copy(const GpImage& src) {
  auto* c = new (std::nothrow) GpImage(src);
  if (!c) return nullptr;
  c->locked = false;
  c->lockBuf.clear();
  return c;
}

}  // namespace

Image* Image::Clone() {
  TAV_NEED_IMAGE(nullptr);
  GpImage* c = Copy(*nativeImage);
  if (!c) {
    SetStatus(OutOfMemory);
    return nullptr;
  }
  return new Image(c, Ok);
}

Status Image::Save(const WCHAR* filename, const CLSID* clsid, const EncoderParameters* params) {
  TAV_NEED_IMAGE(lastResult);
  if (!filename || !clsid) return SetStatus(InvalidParameter);
  if (nativeImage->locked) return SetStatus(WrongState);
  std::vector<uint8_t> bytes;
  Status s = Encode(*nativeImage, *clsid, params, bytes);
  if (s == Ok) s = WriteWholeFile(filename, bytes);
  return SetStatus(s);
}

Status Image::Save(IStream* stream, const CLSID* clsid, const EncoderParameters* params) {
  TAV_NEED_IMAGE(lastResult);
  if (!stream || !clsid) return SetStatus(InvalidParameter);
  if (nativeImage->locked) return SetStatus(WrongState);
  std::vector<uint8_t> bytes;
  Status s = Encode(*nativeImage, *clsid, params, bytes);
  if (s != Ok) return SetStatus(s);
  ULONG done = 0;
  HRESULT hr = stream->Write(bytes.data(), (ULONG)bytes.size(), &done);
  return SetStatus(FAILED(hr) || done != bytes.size() ? Win32Error : Ok);
}

ImageType Image::GetType() const { return nativeImage ? ImageTypeBitmap : ImageTypeUnknown; }

UINT Image::GetWidth() {
  TAV_NEED_IMAGE(0);
  return (UINT)nativeImage->Cur().w;
}

UINT Image::GetHeight() {
  TAV_NEED_IMAGE(0);
  return (UINT)nativeImage->Cur().h;
}

REAL Image::GetHorizontalResolution() {
  TAV_NEED_IMAGE(0);
  return nativeImage->dpiX;
}

REAL Image::GetVerticalResolution() {
  TAV_NEED_IMAGE(0);
  return nativeImage->dpiY;
}

UINT Image::GetFlags() {
  TAV_NEED_IMAGE(0);
  UINT flags = ImageFlagsColorSpaceRGB;
  if (IsAlphaPixelFormat(nativeImage->format)) flags |= ImageFlagsHasAlpha;
  if (IsIndexedPixelFormat(nativeImage->format)) {
    for (uint32_t p : nativeImage->Cur().px)
      if (A(p) != 0xFF) {
        flags |= ImageFlagsHasAlpha;
        break;
      }
  }
  if (nativeImage->realDpi) flags |= ImageFlagsHasRealDPI;
  if (nativeImage->rawFormat != ImageFormatMemoryBMP) flags |= ImageFlagsHasRealPixelSize | ImageFlagsReadOnly;
  return flags;
}

Status Image::GetRawFormat(GUID* format) {
  TAV_NEED_IMAGE(lastResult);
  if (!format) return SetStatus(InvalidParameter);
  *format = nativeImage->rawFormat;
  return Ok;
}

PixelFormat Image::GetPixelFormat() {
  TAV_NEED_IMAGE(PixelFormatUndefined);
  return nativeImage->format;
}

Status Image::GetPhysicalDimension(SizeF* size) {
  TAV_NEED_IMAGE(lastResult);
  if (!size) return SetStatus(InvalidParameter);
  *size = SizeF((REAL)nativeImage->Cur().w, (REAL)nativeImage->Cur().h);
  return Ok;
}

Status Image::GetBounds(RectF* bounds, Unit* unit) {
  TAV_NEED_IMAGE(lastResult);
  if (!bounds || !unit) return SetStatus(InvalidParameter);
  *bounds = RectF(0, 0, (REAL)nativeImage->Cur().w, (REAL)nativeImage->Cur().h);
  *unit = UnitPixel;
  return Ok;
}

UINT Image::GetFrameDimensionsCount() {
  TAV_NEED_IMAGE(0);
  return 1;
}

Status Image::GetFrameDimensionsList(GUID* ids, UINT count) {
  TAV_NEED_IMAGE(lastResult);
  if (!ids || count != 1) return SetStatus(InvalidParameter);
  ids[0] = nativeImage->dimension;
  return Ok;
}

UINT Image::GetFrameCount(const GUID* dim) {
  TAV_NEED_IMAGE(0);
  if (!dim || *dim != nativeImage->dimension) {
    SetStatus(InvalidParameter);
    return 0;
  }
  return (UINT)nativeImage->frames.size();
}

Status Image::SelectActiveFrame(const GUID* dim, UINT index) {
  TAV_NEED_IMAGE(lastResult);
  if (!dim || *dim != nativeImage->dimension || index >= nativeImage->frames.size())
    return SetStatus(InvalidParameter);
  if (nativeImage->locked) return SetStatus(WrongState);
  nativeImage->active = index;
  return Ok;
}

Status Image::RotateFlip(RotateFlipType type) {
  TAV_NEED_IMAGE(lastResult);
  if ((int)type < 0 || (int)type > 7) return SetStatus(InvalidParameter);
  if (nativeImage->locked) return SetStatus(WrongState);
  for (auto& f : nativeImage->frames) f = Rotated(f, type);
  if (type & 1) std::swap(nativeImage->dpiX, nativeImage->dpiY);
  return Ok;
}

UINT Image::GetPropertyCount() {
  TAV_NEED_IMAGE(0);
  return (UINT)nativeImage->props.size();
}

Status Image::GetPropertyIdList(UINT num, PROPID* list) {
  TAV_NEED_IMAGE(lastResult);
  if (num != nativeImage->props.size() || (num && !list)) return SetStatus(InvalidParameter);
  for (UINT i = 0; i < num; ++i) list[i] = nativeImage->props[i].id;
  return Ok;
}

UINT Image::GetPropertyItemSize(PROPID id) {
  TAV_NEED_IMAGE(0);
  const GpProperty* p = nativeImage->Prop(id);
  if (!p) {
    SetStatus(PropertyNotFound);
    return 0;
  }
  return (UINT)(sizeof(PropertyItem) + p->value.size());
}

Status Image::GetPropertyItem(PROPID id, UINT size, PropertyItem* buffer) {
  TAV_NEED_IMAGE(lastResult);
  const GpProperty* p = nativeImage->Prop(id);
  if (!p) return SetStatus(PropertyNotFound);
  if (!buffer || size < sizeof(PropertyItem) + p->value.size()) return SetStatus(InvalidParameter);
  buffer->id = p->id;
  buffer->type = p->type;
  buffer->length = (ULONG)p->value.size();
  buffer->value = buffer + 1;
  if (!p->value.empty()) std::memcpy(buffer + 1, p->value.data(), p->value.size());
  return Ok;
}

}  // namespace Gdiplus
