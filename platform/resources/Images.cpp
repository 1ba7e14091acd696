// Bitmaps, icons and cursors of resource packs and files, made into GDI
// objects.
#include <tav/path.h>
#include <tav/resources.h>
#include <windows.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

uint32_t Get32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Pixels of a DIB, top row first, as BGRA.
struct Pixels {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
};

// Reads an uncompressed DIB (1, 4, 8, 24 or 32 bits) of `height` rows
// starting at bits; colours is its table. False when the data is short.
bool ReadRows(const uint8_t* bits, size_t avail, int w, int height, bool bottomUp, int bpp, const uint8_t* colours,
              uint32_t ncolours, Pixels& out) {
  size_t stride = ((static_cast<size_t>(w) * bpp + 31) / 32) * 4;
  if (stride * height > avail) return false;
  out.w = w;
  out.h = height;
  out.px.assign(static_cast<size_t>(w) * height, 0);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = bits + stride * (bottomUp ? height - 1 - y : y);
    uint32_t* dst = &out.px[static_cast<size_t>(y) * w];
    for (int x = 0; x < w; ++x) {
      uint32_t v;
      if (bpp == 32) {
        v = Get32(row + 4 * x);
      } else if (bpp == 24) {
        v = row[3 * x] | (row[3 * x + 1] << 8) | (row[3 * x + 2] << 16);
      } else {
        int per = 8 / bpp;
        int shift = 8 - bpp * (x % per + 1);
        uint32_t index = (row[x / per] >> shift) & ((1u << bpp) - 1);
        v = index < ncolours ? (Get32(colours + 4 * index) & 0xFFFFFF) : 0;
      }
      dst[x] = v;
    }
  }
  return true;
}

// The XOR image of a DIB; with icon set, the DIB is of an .ico image whose
// height counts both the image and its AND mask, which goes to mask.
bool ParseDib(const uint8_t* dib, size_t size, Pixels& out, bool icon, std::vector<uint8_t>* mask) {
  if (!dib || size < 40) return false;
  uint32_t hsize = Get32(dib);
  if (hsize < 40 || hsize > size) return false;
  int w = static_cast<int32_t>(Get32(dib + 4));
  int h = static_cast<int32_t>(Get32(dib + 8));
  int bpp = Get16(dib + 14);
  uint32_t compression = Get32(dib + 16);
  uint32_t used = Get32(dib + 32);
  bool bottomUp = h > 0;
  if (h < 0) h = -h;
  if (icon) h /= 2;
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
  if (compression != BI_RGB && !(compression == 3 /* BI_BITFIELDS */ && bpp == 32)) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
  uint32_t ncolours = bpp <= 8 ? (used ? used : (1u << bpp)) : 0;
  size_t table = hsize + (compression == 3 ? 12 : 0) + 4ull * ncolours;
  if (table > size) return false;
  if (!ReadRows(dib + table, size - table, w, h, bottomUp, bpp, dib + hsize, ncolours, out)) return false;
  if (icon && mask) {
    size_t used_bytes = ((static_cast<size_t>(w) * bpp + 31) / 32) * 4 * h;
    size_t mstride = ((static_cast<size_t>(w) + 31) / 32) * 4;
    mask->assign(static_cast<size_t>(w) * h, 0);
    const uint8_t* m = dib + table + used_bytes;
    if (table + used_bytes + mstride * h <= size) {
      for (int y = 0; y < h; ++y) {
        const uint8_t* row = m + mstride * (bottomUp ? h - 1 - y : y);
        for (int x = 0; x < w; ++x) (*mask)[static_cast<size_t>(y) * w + x] = (row[x / 8] >> (7 - x % 8)) & 1;
      }
    }
  }
  return true;
}

HBITMAP MakeBitmap(const Pixels& p) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = p.w;
  info.bmiHeader.biHeight = -p.h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bmp || !bits) {
    if (bmp) DeleteObject(bmp);
    return nullptr;
  }
  std::memcpy(bits, p.px.data(), p.px.size() * 4);
  return bmp;
}

// The best image of an .ico or .cur file for the asked size.
HICON IconFromFile(const uint8_t* data, size_t size, bool cursor, int cx, int cy, bool firstImage) {
  if (size < 6 || Get16(data) != 0) return nullptr;
  int type = Get16(data + 2);
  int count = Get16(data + 4);
  if ((type != 1 && type != 2) || count == 0 || 6 + 16ull * count > size) return nullptr;
  if (cx <= 0) cx = 32;
  if (cy <= 0) cy = 32;
  int best = -1;
  long bestScore = 0;
  for (int i = 0; i < count; ++i) {
    const uint8_t* e = data + 6 + 16 * i;
    int w = e[0] ? e[0] : 256, h = e[1] ? e[1] : 256;
    uint32_t bytes = Get32(e + 8), offset = Get32(e + 12);
    if (offset > size || bytes > size - offset || bytes < 8) continue;
    if (std::memcmp(data + offset, "\x89PNG", 4) == 0) continue;  // PNG images are not read here
    long score = std::labs(static_cast<long>(w - cx)) + std::labs(static_cast<long>(h - cy));
    if (best < 0 || score < bestScore) {
      best = i;
      bestScore = score;
    }
    if (firstImage) break;
  }
  if (best < 0) return nullptr;
  const uint8_t* e = data + 6 + 16 * best;
  Pixels px;
  std::vector<uint8_t> mask;
  if (!ParseDib(data + Get32(e + 12), Get32(e + 8), px, true, &mask)) return nullptr;
  int bpp = Get16(data + Get32(e + 12) + 14);
  bool anyAlpha = false;
  if (bpp == 32)
    for (uint32_t v : px.px) anyAlpha |= (v >> 24) != 0;
  for (size_t i = 0; i < px.px.size(); ++i) {
    if (!anyAlpha) px.px[i] = (px.px[i] & 0xFFFFFF) | (mask[i] ? 0u : 0xFF000000u);
  }
  // The AND mask as a 1-bit bitmap (rows padded to 16 bits).
  size_t mstride = ((static_cast<size_t>(px.w) + 15) / 16) * 2;
  std::vector<uint8_t> mbits(mstride * px.h, 0);
  for (int y = 0; y < px.h; ++y)
    for (int x = 0; x < px.w; ++x)
      if (mask[static_cast<size_t>(y) * px.w + x]) mbits[y * mstride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
  ICONINFO info = {};
  info.fIcon = cursor ? FALSE : TRUE;
  info.xHotspot = cursor ? Get16(e + 4) : static_cast<DWORD>(px.w / 2);
  info.yHotspot = cursor ? Get16(e + 6) : static_cast<DWORD>(px.h / 2);
  info.hbmColor = MakeBitmap(px);
  info.hbmMask = CreateBitmap(px.w, px.h, 1, 1, mbits.data());
  HICON icon = info.hbmColor && info.hbmMask ? CreateIconIndirect(&info) : nullptr;
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return icon;
}

bool ResourceBytes(HINSTANCE instance, LPCWSTR name, LPCWSTR type, const uint8_t*& data, DWORD& size) {
  HRSRC r = FindResourceW(instance, name, type);
  if (!r) return false;
  data = static_cast<const uint8_t*>(LockResource(LoadResource(instance, r)));
  size = SizeofResource(instance, r);
  return data != nullptr;
}

std::vector<uint8_t> FileBytes(LPCWSTR path) {
  std::ifstream in(tav::NativePath(path), std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

HBITMAP BitmapFromDib(const uint8_t* dib, size_t size) {
  Pixels px;
  if (!ParseDib(dib, size, px, false, nullptr)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  return MakeBitmap(px);
}

}  // namespace

namespace tav {

HICON LoadIconResource(HINSTANCE instance, LPCWSTR name, bool cursor, int cx, int cy) {
  const uint8_t* data;
  DWORD size;
  if (!name || !ResourceBytes(instance, name, cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON, data, size)) return nullptr;
  return IconFromFile(data, size, cursor, cx, cy, false);
}

}  // namespace tav

extern "C" {

HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name) {
  const uint8_t* data;
  DWORD size;
  if (!name || !ResourceBytes(instance, name, RT_BITMAP, data, size)) return nullptr;
  return BitmapFromDib(data, size);
}

HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  bool cursor = type == IMAGE_CURSOR;
  bool firstImage = (flags & LR_DEFAULTSIZE) && cx == 0 && cy == 0;
  if (flags & LR_LOADFROMFILE) {
    if (IS_INTRESOURCE(name)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    std::vector<uint8_t> bytes = FileBytes(name);
    if (bytes.empty()) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return nullptr;
    }
    if (type == IMAGE_BITMAP) {
      if (bytes.size() < 14 || bytes[0] != 'B' || bytes[1] != 'M') {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
      }
      return BitmapFromDib(bytes.data() + 14, bytes.size() - 14);
    }
    if (type == IMAGE_ICON || cursor) return IconFromFile(bytes.data(), bytes.size(), cursor, cx, cy, firstImage);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (type == IMAGE_BITMAP) return LoadBitmapW(instance, name);
  if (type == IMAGE_ICON || cursor) {
    if (!instance) return cursor ? LoadCursorW(nullptr, name) : LoadIconW(nullptr, name);
    const uint8_t* data;
    DWORD size;
    if (!ResourceBytes(instance, name, cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON, data, size)) return nullptr;
    return IconFromFile(data, size, cursor, cx, cy, firstImage);
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return nullptr;
}

}  // extern "C"
