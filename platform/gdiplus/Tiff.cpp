// TIFF through libtiff over memory: every page is read as 8-bit RGBA (one
// frame per page); written as one 8-bit RGB or RGBA page, LZW-compressed
// unless asked otherwise. libtiff's messages are silenced: failures come
// back as a status.
#include "GpImage.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>

namespace tav::gdiplus {

namespace {

struct Mem {
  const uint8_t* rdata = nullptr;  // reading
  std::vector<uint8_t>* wdata = nullptr;  // writing
  size_t size = 0;
  toff_t pos = 0;
};

tsize_t MemRead(thandle_t h, tdata_t buf, tsize_t n) {
  auto* m = static_cast<Mem*>(h);
  size_t size = m->wdata ? m->wdata->size() : m->size;
  const uint8_t* data = m->wdata ? m->wdata->data() : m->rdata;
  if (n < 0 || m->pos >= size) return 0;
  size_t k = std::min<size_t>((size_t)n, size - (size_t)m->pos);
  std::memcpy(buf, data + m->pos, k);
  m->pos += k;
  return (tsize_t)k;
}

tsize_t MemWrite(thandle_t h, tdata_t buf, tsize_t n) {
  auto* m = static_cast<Mem*>(h);
  if (!m->wdata || n < 0) return -1;
  size_t end = (size_t)m->pos + (size_t)n;
  if (end > m->wdata->size()) m->wdata->resize(end);
  std::memcpy(m->wdata->data() + m->pos, buf, (size_t)n);
  m->pos = end;
  return n;
}

toff_t MemSeek(thandle_t h, toff_t off, int whence) {
  auto* m = static_cast<Mem*>(h);
  size_t size = m->wdata ? m->wdata->size() : m->size;
  long long base = whence == SEEK_CUR ? (long long)m->pos : whence == SEEK_END ? (long long)size : 0;
  long long to = base + (long long)(int64_t)off;
  if (to < 0) return (toff_t)-1;
  m->pos = (toff_t)to;
  return m->pos;
}

int MemClose(thandle_t) { return 0; }
toff_t MemSize(thandle_t h) {
  auto* m = static_cast<Mem*>(h);
  return m->wdata ? m->wdata->size() : m->size;
}
int MemMap(thandle_t, tdata_t*, toff_t*) { return 0; }
void MemUnmap(thandle_t, tdata_t, toff_t) {}

void Silence() {
  static bool done = [] {
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    return true;
  }();
  (void)done;
}

}  // namespace

Status DecodeTiff(const uint8_t* data, size_t n, GpImage& out) {
  Silence();
  Mem m;
  m.rdata = data;
  m.size = n;
  TIFF* tif = TIFFClientOpen("image", "rm", &m, MemRead, MemWrite, MemSeek, MemClose, MemSize, MemMap, MemUnmap);
  if (!tif) return GenericError;
  GpImage img;
  img.frames.clear();
  img.dimension = FrameDimensionPage;
  bool alpha = false;
  Status s = Ok;
  long long pixels = 0;
  do {
    uint32_t w = 0, h = 0;
    uint16_t spp = 0, extra = 0;
    uint16_t* extraTypes = nullptr;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    if (TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extra, &extraTypes) && extra > 0) alpha = true;
    pixels += (long long)w * h;
    if (!SizeOk(w, h) || pixels > kMaxPixels) {
      s = w && h ? OutOfMemory : GenericError;
      break;
    }
    std::vector<uint32_t> raster((size_t)w * h);
    if (!TIFFReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_TOPLEFT, 0)) {
      s = GenericError;
      break;
    }
    GpFrame f;
    f.w = (int)w;
    f.h = (int)h;
    f.px.resize(raster.size());
    for (size_t i = 0; i < raster.size(); ++i) {
      uint32_t p = raster[i];
      // The RGBA reader gives pre-multiplied colours.
      f.px[i] = Unpremultiply(Argb(TIFFGetA(p), TIFFGetR(p), TIFFGetG(p), TIFFGetB(p)));
    }
    if (img.frames.empty()) {
      float xr = 0, yr = 0;
      uint16_t unit = RESUNIT_INCH;
      TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
      if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xr) && TIFFGetField(tif, TIFFTAG_YRESOLUTION, &yr) && xr > 0 &&
          yr > 0 && unit != RESUNIT_NONE) {
        float per = unit == RESUNIT_CENTIMETER ? 2.54f : 1.0f;
        img.dpiX = xr * per;
        img.dpiY = yr * per;
        img.realDpi = true;
      }
    }
    img.frames.push_back(std::move(f));
  } while (TIFFReadDirectory(tif));
  TIFFClose(tif);
  // Pages read before a damaged one are kept.
  if (img.frames.empty()) return s == Ok ? GenericError : s;
  img.format = alpha ? PixelFormat32bppARGB : PixelFormat24bppRGB;
  out = std::move(img);
  return Ok;
}

Status EncodeTiff(const GpImage& img, bool compress, std::vector<uint8_t>& out) {
  Silence();
  const GpFrame& f = img.Cur();
  const bool alpha = IsAlphaPixelFormat(img.format);
  const int spp = alpha ? 4 : 3;
  out.clear();
  Mem m;
  m.wdata = &out;
  TIFF* tif = TIFFClientOpen("image", "w", &m, MemRead, MemWrite, MemSeek, MemClose, MemSize, MemMap, MemUnmap);
  if (!tif) return GenericError;
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, (uint32_t)f.w);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, (uint32_t)f.h);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, spp);
  if (alpha) {
    uint16_t type = EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &type);
  }
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, compress ? COMPRESSION_LZW : COMPRESSION_NONE);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
  TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  TIFFSetField(tif, TIFFTAG_XRESOLUTION, (float)img.dpiX);
  TIFFSetField(tif, TIFFTAG_YRESOLUTION, (float)img.dpiY);
  std::vector<uint8_t> row((size_t)f.w * spp);
  bool ok = true;
  for (int y = 0; ok && y < f.h; ++y) {
    for (int x = 0; x < f.w; ++x) {
      uint32_t p = f.At(x, y);
      uint8_t* o = &row[(size_t)x * spp];
      o[0] = R(p);
      o[1] = G(p);
      o[2] = B(p);
      if (alpha) o[3] = A(p);
    }
    ok = TIFFWriteScanline(tif, row.data(), (uint32_t)y, 0) >= 0;
  }
  ok = TIFFWriteDirectory(tif) && ok;
  TIFFClose(tif);
  return ok ? Ok : GenericError;
}

}  // namespace tav::gdiplus
