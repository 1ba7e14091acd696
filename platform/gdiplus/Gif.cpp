// GIF through giflib, record by record (so that no frame is allocated before
// its size is checked). Every frame is composed on the logical screen the
// way a viewer shows it: earlier frames stay underneath, disposal "restore
// to background" clears to transparent, "restore to previous" puts back
// what was there before the frame.
#include "GpImage.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace tav::gdiplus {

namespace {

// Converts between GIF bytes in memory and GpImage through giflib, which calls ReadFn and WriteFn
// to move the data. Decoding walks the records in order: a control extension sets the Control for
// the next image, the image is painted on a shared canvas, and a copy of the canvas becomes the
// frame. Frame delays and the loop count are gathered on the way and stored as properties.
// Encoding writes the active frame only, building a palette of at most 256 entries before giflib
// is opened.
struct Reader {
  const uint8_t* data;
  size_t n;
  size_t pos;
};

int ReadFn(GifFileType* gif, GifByteType* out, int count) {
  auto* r = static_cast<Reader*>(gif->UserData);
  // Copies at most what is left. Since pos never passes n the subtraction cannot wrap, and at the
  // end of the data the result is 0.
  size_t k = std::min<size_t>((size_t)std::max(count, 0), r->n - r->pos);
  std::memcpy(out, r->data + r->pos, k);
  r->pos += k;
  return (int)k;
}

// Settings for one image. The defaults apply when no control extension precedes it.
struct Control {
  int disposal = 0;
  int delay = 0;  // hundredths of a second
  // Palette indexes run from 0 to 255, so -1 matches no pixel.
  int transparent = -1;
};

void PutLong(std::vector<uint8_t>& v, uint32_t x) {
  // Lowest byte first: 10 is stored as 0A 00 00 00.
  for (int i = 0; i < 4; ++i) v.push_back((uint8_t)(x >> (8 * i)));
}

Status ReadGif(GifFileType* gif, GpImage& out) {
  int sw = gif->SWidth, sh = gif->SHeight;
  std::vector<uint32_t> canvas, saved;
  std::vector<GifPixelType> line;
  std::vector<uint32_t> delays;
  // Stays -1 when the file has no loop block, which keeps that case apart from a stored count of
  // 0.
  int loops = -1;
  Control ctl;
  out.frames.clear();
  for (;;) {
    GifRecordType rec;
    if (DGifGetRecordType(gif, &rec) == GIF_ERROR) break;
    if (rec == TERMINATE_RECORD_TYPE) break;
    if (rec == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR) break;
      bool netscape = false;
      bool first = true;
      while (ext) {
        // In a giflib sub-block ext[0] is the length and the data starts at ext[1], so the length
        // is checked before the fields are read.
        if (code == GRAPHICS_EXT_FUNC_CODE && first && ext[0] >= 4) {
          // Bits 2 to 4 hold the disposal and bit 0 the transparency flag: 0x09 gives disposal 2
          // with a transparent index.
          ctl.disposal = (ext[1] >> 2) & 7;
          ctl.delay = ext[2] | (ext[3] << 8);
          ctl.transparent = (ext[1] & 1) ? ext[4] : -1;
        } else if (code == APPLICATION_EXT_FUNC_CODE && first && ext[0] == 11) {
          netscape = std::memcmp(ext + 1, "NETSCAPE2.0", 11) == 0;
        } else if (netscape && !first && ext[0] >= 3 && ext[1] == 1) {
          loops = ext[2] | (ext[3] << 8);
        }
        first = false;
        if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) return out.frames.empty() ? GenericError : Ok;
      }
      continue;
    }
    if (rec != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif) == GIF_ERROR) break;
    const GifImageDesc& d = gif->Image;
    // Only the first frame can enlarge the screen: at left 20 and width 100 it widens a screen of
    // 100 to 120. Later frames are cut off at the edges, so all frames have one size.
    if (out.frames.empty()) {
      // A screen smaller than the first frame (or none at all) grows to it.
      sw = std::max(sw, d.Left + d.Width);
      sh = std::max(sh, d.Top + d.Height);
      if (!SizeOk(sw, sh)) return OutOfMemory;
      canvas.assign((size_t)sw * sh, 0);
    }
    // The frame about to be added is counted in, as each one stores a full copy of the screen. A
    // screen of 1024 x 1024 has room for 64 frames under kMaxPixels; the next one ends the
    // reading.
    if (!SizeOk(sw, sh, (long long)out.frames.size() + 1) || d.Width <= 0 || d.Height <= 0 || d.Width > kMaxSide ||
        d.Height > kMaxSide)
      return out.frames.empty() ? OutOfMemory : Ok;
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    // Taken before the frame is painted, because "restore to previous" needs the canvas as it was.
    if (ctl.disposal == 3) saved = canvas;
    line.resize(d.Width);
    // Interlaced rows arrive in four passes.
    std::vector<int> order;
    if (d.Interlace) {
      // For a height of 10 the order is 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
      for (int start : {0, 4, 2, 1})
        for (int y = start; y < d.Height; y += (start == 0 ? 8 : start == 4 ? 8 : start == 2 ? 4 : 2))
          order.push_back(y);
    } else {
      for (int y = 0; y < d.Height; ++y) order.push_back(y);
    }
    bool complete = true;
    for (int y : order) {
      if (DGifGetLine(gif, line.data(), d.Width) == GIF_ERROR) {
        complete = false;
        break;
      }
      int cy = d.Top + y;
      // The row is skipped only after it was decoded: the compressed data is one sequence, and the
      // next row can't be reached without it.
      if (cy < 0 || cy >= sh) continue;
      for (int x = 0; x < d.Width; ++x) {
        int cx = d.Left + x;
        int idx = line[x];
        if (cx < 0 || cx >= sw || idx == ctl.transparent) continue;
        // An index without a palette entry is painted opaque black.
        uint32_t c = 0xFF000000u;
        if (map && idx < map->ColorCount) {
          const GifColorType& g = map->Colors[idx];
          c = Argb(255, g.Red, g.Green, g.Blue);
        }
        canvas[(size_t)cy * sw + cx] = c;
      }
    }
    // A frame cut short is dropped, though part of it is already on the canvas.
    if (!complete) break;
    GpFrame f;
    f.w = sw;
    f.h = sh;
    f.px = canvas;
    out.frames.push_back(std::move(f));
    delays.push_back((uint32_t)ctl.delay);
    // Disposal runs after the frame was copied, so it changes only what the next frame is painted
    // on.
    if (ctl.disposal == 2) {
      for (int y = std::max(0, d.Top); y < std::min(sh, d.Top + d.Height); ++y)
        for (int x = std::max(0, d.Left); x < std::min(sw, d.Left + d.Width); ++x) canvas[(size_t)y * sw + x] = 0;
    } else if (ctl.disposal == 3) {
      canvas.swap(saved);
    }
    ctl = Control{};
  }
  // A damaged tail keeps the frames read before it.
  if (out.frames.empty()) return GenericError;
  // The pixels are 32-bit, but the indexed format makes Normalise leave the transparent ones
  // alone.
  out.format = PixelFormat8bppIndexed;
  out.dimension = FrameDimensionTime;
  GpProperty p;
  p.id = PropertyTagFrameDelay;
  p.type = PropertyTagTypeLong;
  for (uint32_t v : delays) PutLong(p.value, v);
  out.props.push_back(p);
  if (loops >= 0) {
    GpProperty l;
    l.id = PropertyTagLoopCount;
    l.type = PropertyTagTypeShort;
    l.value = {(uint8_t)loops, (uint8_t)(loops >> 8)};
    out.props.push_back(l);
  }
  return Ok;
}

int WriteFn(GifFileType* gif, const GifByteType* data, int count) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + count);
  return count;
}

}  // namespace

Status DecodeGif(const uint8_t* data, size_t n, GpImage& out) {
  // giflib keeps a pointer to r, so r must outlive the DGifCloseFile call.
  Reader r{data, n, 0};
  int err = 0;
  GifFileType* gif = DGifOpen(&r, ReadFn, &err);
  if (!gif) return err == D_GIF_ERR_NOT_ENOUGH_MEM ? OutOfMemory : GenericError;
  GpImage img;
  Status s = ReadGif(gif, img);
  DGifCloseFile(gif, &err);
  // Decoding goes into a local image, so out is unchanged on failure.
  if (s == Ok) out = std::move(img);
  return s;
}

Status EncodeGif(const GpImage& img, std::vector<uint8_t>& out) {
  const GpFrame& f = img.Cur();
  const size_t count = f.px.size();
  // Up to 255 colours keep their exact values; more are reduced by giflib's
  // median cut. Pixels under half transparent take the last entry.
  std::map<uint32_t, int> colours;
  bool transparent = false;
  for (uint32_t p : f.px) {
    if (A(p) < 128) {
      transparent = true;
      continue;
    }
    // Collection stops at 257 colours, which is enough to know that the palette cannot hold them.
    if (colours.size() <= 256) colours.emplace(p | 0xFF000000u, 0);
  }
  std::vector<GifByteType> index(count);
  std::vector<GifColorType> palette;
  // One of the 256 entries is set aside when transparent pixels need it.
  const size_t limit = transparent ? 255 : 256;
  if (colours.size() <= limit) {
    for (auto& [c, i] : colours) {
      // The index is written back into the map, where the loop below looks it up by colour.
      i = (int)palette.size();
      palette.push_back(GifColorType{R(c), G(c), B(c)});
    }
    for (size_t i = 0; i < count; ++i)
      index[i] = A(f.px[i]) < 128 ? 0 : (GifByteType)colours[f.px[i] | 0xFF000000u];
  } else {
    std::vector<GifByteType> r(count), g(count), b(count);
    for (size_t i = 0; i < count; ++i) {
      r[i] = R(f.px[i]);
      g[i] = G(f.px[i]);
      b[i] = B(f.px[i]);
    }
    // Goes in as the number of colours allowed and comes back as the number used.
    int size = (int)limit;
    palette.resize(256);
    if (GifQuantizeBuffer(f.w, f.h, &size, r.data(), g.data(), b.data(), index.data(), palette.data()) ==
        GIF_ERROR)
      return GenericError;
    palette.resize(size);
  }
  int transparentIndex = -1;
  if (transparent) {
    // At most 255 colours come before it, so the index fits a byte.
    transparentIndex = (int)palette.size();
    palette.push_back(GifColorType{0, 0, 0});
    for (size_t i = 0; i < count; ++i)
      if (A(f.px[i]) < 128) index[i] = (GifByteType)transparentIndex;
  }
  // GIF colour tables have a power of two entries: 5 colours need 3 bits and are padded to 8.
  int bits = 1;
  while ((1u << bits) < palette.size()) ++bits;
  palette.resize((size_t)1 << bits, GifColorType{0, 0, 0});
  ColorMapObject* map = GifMakeMapObject((int)palette.size(), palette.data());
  if (!map) return OutOfMemory;

  int err = 0;
  GifFileType* gif = EGifOpen(&out, WriteFn, &err);
  if (!gif) {
    GifFreeMapObject(map);
    return OutOfMemory;
  }
  // Transparency needs a control extension, which needs version 89a.
  EGifSetGifVersion(gif, transparent);
  bool ok = EGifPutScreenDesc(gif, f.w, f.h, bits, 0, map) != GIF_ERROR;
  if (ok && transparent) {
    // The 1 is the transparency flag; disposal and delay stay 0.
    GifByteType gce[4] = {1, 0, 0, (GifByteType)transparentIndex};
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, gce) != GIF_ERROR;
  }
  ok = ok && EGifPutImageDesc(gif, 0, 0, f.w, f.h, false, nullptr) != GIF_ERROR;
  for (int y = 0; ok && y < f.h; ++y) ok = EGifPutLine(gif, &index[(size_t)y * f.w], f.w) != GIF_ERROR;
  // Closing comes first in the expression so that the file object is released even after an
  // earlier error.
  ok = (EGifCloseFile(gif, &err) != GIF_ERROR) && ok;
  GifFreeMapObject(map);
  return ok ? Ok : GenericError;
}

}  // namespace tav::gdiplus
