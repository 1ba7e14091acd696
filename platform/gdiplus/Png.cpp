// PNG through libpng, from and to memory. libpng reports errors by longjmp,
// so nothing with a destructor lives across the setjmp frames.
#include "GpImage.h"

#include <png.h>

#include <cmath>
#include <cstring>

namespace tav::gdiplus {

namespace {

struct Reader {
  const uint8_t* data;
  size_t n;
  size_t pos;
};

void ReadFn(png_structp png, png_bytep out, png_size_t count) {
  auto* r = static_cast<Reader*>(png_get_io_ptr(png));
  if (count > r->n - r->pos) png_error(png, "truncated");
  std::memcpy(out, r->data + r->pos, count);
  r->pos += count;
}

void ErrorFn(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void WarnFn(png_structp, png_const_charp) {}

void WriteFn(png_structp png, png_bytep data, png_size_t count) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + count);
}
void FlushFn(png_structp) {}

// Everything the decode allocates, owned outside the setjmp frame so that
// an error's longjmp skips no destructor.
struct Work {
  std::vector<png_bytep> rows;
  std::vector<uint8_t> rgba;
  GpImage img;
};

// The body of the decode, run inside the setjmp frame.
Status ReadPng(png_structp png, png_infop info, Work& work) {
  GpImage& out = work.img;
  std::vector<png_bytep>& rows = work.rows;
  std::vector<uint8_t>& rgba = work.rgba;
  png_read_info(png, info);
  png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  if (!SizeOk(w, h)) return OutOfMemory;
  int type = png_get_color_type(png, info), depth = png_get_bit_depth(png, info);
  bool trns = png_get_valid(png, info, PNG_INFO_tRNS);
  if (type == PNG_COLOR_TYPE_PALETTE)
    out.format = trns ? PixelFormat32bppARGB
                      : depth == 1 ? PixelFormat1bppIndexed
                                   : depth <= 4 ? PixelFormat4bppIndexed : PixelFormat8bppIndexed;
  else if ((type & PNG_COLOR_MASK_ALPHA) || trns)
    out.format = PixelFormat32bppARGB;
  else if (type == PNG_COLOR_TYPE_GRAY)
    out.format = depth == 16 ? PixelFormat48bppRGB : PixelFormat8bppIndexed;
  else
    out.format = depth == 16 ? PixelFormat48bppRGB : PixelFormat24bppRGB;

  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != (size_t)w * 4) return GenericError;

  GpFrame& f = out.frames[0];
  f.w = (int)w;
  f.h = (int)h;
  rgba.resize((size_t)w * h * 4);
  rows.resize(h);
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = rgba.data() + (size_t)y * w * 4;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  f.px.resize((size_t)w * h);
  for (size_t i = 0; i < f.px.size(); ++i) {
    const uint8_t* p = &rgba[i * 4];
    f.px[i] = Argb(p[3], p[0], p[1], p[2]);
  }

  png_uint_32 rx, ry;
  int unit;
  if (png_get_pHYs(png, info, &rx, &ry, &unit) && unit == PNG_RESOLUTION_METER && rx && ry) {
    out.dpiX = (REAL)(rx * 0.0254);
    out.dpiY = (REAL)(ry * 0.0254);
    out.realDpi = true;
  }
  return Ok;
}

}  // namespace

Status DecodePng(const uint8_t* data, size_t n, GpImage& out) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorFn, WarnFn);
  if (!png) return OutOfMemory;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return OutOfMemory;
  }
  Reader r{data, n, 0};
  png_set_read_fn(png, &r, ReadFn);
  png_set_user_limits(png, kMaxSide, kMaxSide);
  auto* work = new Work;
  Status s;
  if (setjmp(png_jmpbuf(png))) {
    s = GenericError;
  } else {
    s = ReadPng(png, info, *work);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  if (s == Ok) out = std::move(work->img);
  delete work;
  return s;
}

Status EncodePng(const GpImage& img, std::vector<uint8_t>& out) {
  const GpFrame& f = img.Cur();
  const bool alpha = IsAlphaPixelFormat(img.format);
  const int channels = alpha ? 4 : 3;
  std::vector<uint8_t> pix((size_t)f.w * f.h * channels);
  for (size_t i = 0; i < f.px.size(); ++i) {
    uint8_t* p = &pix[i * channels];
    p[0] = R(f.px[i]);
    p[1] = G(f.px[i]);
    p[2] = B(f.px[i]);
    if (alpha) p[3] = A(f.px[i]);
  }
  std::vector<png_bytep> rows(f.h);
  for (int y = 0; y < f.h; ++y) rows[y] = pix.data() + (size_t)y * f.w * channels;

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorFn, WarnFn);
  if (!png) return OutOfMemory;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return OutOfMemory;
  }
  volatile Status s = Ok;
  if (setjmp(png_jmpbuf(png))) {
    s = GenericError;
  } else {
    png_set_write_fn(png, &out, WriteFn, FlushFn);
    png_set_IHDR(png, info, f.w, f.h, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(png, info, (png_uint_32)std::lround(img.dpiX / 0.0254), (png_uint_32)std::lround(img.dpiY / 0.0254),
                 PNG_RESOLUTION_METER);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, info);
  }
  png_destroy_write_struct(&png, &info);
  return s;
}

}  // namespace tav::gdiplus
