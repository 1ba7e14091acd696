// JPEG through libjpeg, from and to memory. Errors leave by longjmp from the
// error manager; the buffers live outside the jump frame.
#include "GpImage.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

// The platform's types already name INT32 (as the Windows headers do).
#define XMD_H
#include <jpeglib.h>

namespace tav::gdiplus {

namespace {

struct ErrorMgr {
  jpeg_error_mgr pub;
  jmp_buf jump;
};

void ErrorExit(j_common_ptr cinfo) { longjmp(reinterpret_cast<ErrorMgr*>(cinfo->err)->jump, 1); }
void Silent(j_common_ptr) {}
void SilentLevel(j_common_ptr, int) {}

void InitErrors(ErrorMgr& err) {
  jpeg_std_error(&err.pub);
  err.pub.error_exit = ErrorExit;
  err.pub.output_message = Silent;
  err.pub.emit_message = SilentLevel;
}

struct Work {
  std::vector<uint8_t> row;
  GpImage img;
};

Status ReadJpeg(jpeg_decompress_struct& cinfo, Work& work) {
  jpeg_read_header(&cinfo, TRUE);
  if (!SizeOk(cinfo.image_width, cinfo.image_height)) return OutOfMemory;
  GpImage& out = work.img;
  out.format = cinfo.jpeg_color_space == JCS_GRAYSCALE ? PixelFormat8bppIndexed : PixelFormat24bppRGB;
  cinfo.out_color_space = JCS_RGB;
  if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) cinfo.out_color_space = JCS_CMYK;
  jpeg_start_decompress(&cinfo);
  const int comps = cinfo.output_components;
  if (comps != 3 && comps != 4) return GenericError;
  GpFrame& f = out.frames[0];
  f.w = (int)cinfo.output_width;
  f.h = (int)cinfo.output_height;
  f.px.resize((size_t)f.w * f.h);
  work.row.resize((size_t)f.w * comps);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW rp = work.row.data();
    int y = (int)cinfo.output_scanline;
    if (jpeg_read_scanlines(&cinfo, &rp, 1) != 1) return GenericError;
    uint32_t* px = &f.px[(size_t)y * f.w];
    for (int x = 0; x < f.w; ++x) {
      const uint8_t* p = &work.row[(size_t)x * comps];
      if (comps == 3) {
        px[x] = Argb(255, p[0], p[1], p[2]);
      } else {
        // Adobe CMYK is stored inverted.
        uint32_t k = p[3];
        px[x] = Argb(255, p[0] * k / 255, p[1] * k / 255, p[2] * k / 255);
      }
    }
  }
  jpeg_finish_decompress(&cinfo);
  if (cinfo.saw_JFIF_marker && cinfo.X_density && cinfo.Y_density && cinfo.density_unit) {
    double per = cinfo.density_unit == 2 ? 2.54 : 1.0;  // dots per cm or per inch
    out.dpiX = (REAL)(cinfo.X_density * per);
    out.dpiY = (REAL)(cinfo.Y_density * per);
    out.realDpi = true;
  }
  return Ok;
}

}  // namespace

Status DecodeJpeg(const uint8_t* data, size_t n, GpImage& out) {
  jpeg_decompress_struct cinfo;
  ErrorMgr err;
  cinfo.err = nullptr;
  InitErrors(err);
  cinfo.err = &err.pub;
  auto* work = new Work;
  Status s;
  if (setjmp(err.jump)) {
    s = GenericError;
  } else {
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, (unsigned long)n);
    s = ReadJpeg(cinfo, *work);
  }
  jpeg_destroy_decompress(&cinfo);
  if (s == Ok) out = std::move(work->img);
  delete work;
  return s;
}

Status EncodeJpeg(const GpImage& img, int quality, std::vector<uint8_t>& out) {
  const GpFrame& f = img.Cur();
  std::vector<uint8_t> rgb((size_t)f.w * f.h * 3);
  for (size_t i = 0; i < f.px.size(); ++i) {
    rgb[i * 3] = R(f.px[i]);
    rgb[i * 3 + 1] = G(f.px[i]);
    rgb[i * 3 + 2] = B(f.px[i]);
  }
  jpeg_compress_struct cinfo;
  ErrorMgr err;
  InitErrors(err);
  cinfo.err = &err.pub;
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  volatile Status s = Ok;
  if (setjmp(err.jump)) {
    s = GenericError;
  } else {
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &mem, &size);
    cinfo.image_width = f.w;
    cinfo.image_height = f.h;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.density_unit = 1;
    cinfo.X_density = (UINT16)(img.dpiX + 0.5f);
    cinfo.Y_density = (UINT16)(img.dpiY + 0.5f);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
      JSAMPROW rp = &rgb[(size_t)cinfo.next_scanline * f.w * 3];
      jpeg_write_scanlines(&cinfo, &rp, 1);
    }
    jpeg_finish_compress(&cinfo);
  }
  jpeg_destroy_compress(&cinfo);
  if (s == Ok && mem) out.assign(mem, mem + size);
  std::free(mem);
  return s;
}

}  // namespace tav::gdiplus
