// Image lists: each image keeps its colour pixels and, with ILC_MASK, a mask
// (true = transparent).
#include <algorithm>
#include <unordered_set>

#include "GdiInternal.h"
#include "win/imagelist.h"

using namespace tav::gdi;

// Keeps lists of equally sized images as 32-bit pixels with a parallel mask, and paints them into
// DCs or turns them back into bitmaps and icons. A handle is the list's address, checked against a
// set of live lists. Bitmaps come in through AddStrip, which appends; the replace calls then move
// the appended image into its slot and cut the list back. Images leave through ImageList_DrawEx,
// which writes clipped spans straight to the surface, or through ImageBitmaps.
struct _IMAGELIST {
  int cx = 0, cy = 0;
  UINT flags = 0;
  COLORREF bk = CLR_NONE;
  struct Image {
    // Rows run top to bottom, so pixel (x, y) is at y * cx + x, in mask as well. The top byte is
    // alpha, used only when the alpha flag below is set.
    std::vector<uint32_t> px;
    std::vector<uint8_t> mask;  // 1 = transparent
    bool alpha = false;
  };
  std::vector<Image> images;
};

namespace {

std::unordered_set<HIMAGELIST>& Lists() {
  // The set is never deleted, so it stays usable while static objects are destroyed at exit.
  static auto* s = new std::unordered_set<HIMAGELIST>();
  return *s;
}

_IMAGELIST* Get(HIMAGELIST h) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  return Lists().count(h) ? h : nullptr;
}

// Cuts a bitmap into images of the list's width; key (when not CLR_NONE)
// marks transparent pixels, a mask bitmap marks them with white.
int AddStrip(_IMAGELIST* il, HBITMAP image, HBITMAP mask, COLORREF key) {
  // The qualified name is needed because the Get above hides the template of the same name.
  Bitmap* b = tav::gdi::Get<Bitmap>(image);
  if (!b || il->cx <= 0) return -1;
  Bitmap* m = tav::gdi::Get<Bitmap>(mask);
  int first = (int)il->images.size();
  // Columns beyond a whole multiple are dropped, but there is at least one image. With cx 16, a
  // bitmap 50 wide gives 3 images and one 10 wide gives a single image whose last 6 columns stay
  // 0.
  int n = std::max(1, b->surf.width / il->cx);
  // Pixels are compared by their low 24 bits, so 0xFFFFFFFF can never match and stands for no key.
  uint32_t k = key == CLR_NONE ? 0xFFFFFFFFu : ToPixel(Resolve(key));
  for (int i = 0; i < n; ++i) {
    _IMAGELIST::Image img;
    img.px.assign((size_t)il->cx * il->cy, 0);
    img.mask.assign((size_t)il->cx * il->cy, 0);
    for (int y = 0; y < il->cy && y < b->surf.height; ++y)
      for (int x = 0; x < il->cx; ++x) {
        int sx = i * il->cx + x;
        if (sx >= b->surf.width) continue;
        uint32_t p = b->surf.At(sx, y);
        // Reduces monochrome pixels to pure black or white with a zero top byte, so they never
        // switch on alpha.
        if (b->bpp == 1) p = (p & 0xFFFFFF) ? 0xFFFFFF : 0;
        size_t o = (size_t)y * il->cx + x;
        img.px[o] = p;
        if (p >> 24) img.alpha = true;
        if (il->flags & ILC_MASK) {
          // The key is tested only where the mask bitmap is absent or does not reach.
          if (m && sx < m->surf.width && y < m->surf.height) img.mask[o] = (m->surf.At(sx, y) & 0xFFFFFF) ? 1 : 0;
          else if ((p & 0xFFFFFF) == k) img.mask[o] = 1;
        }
      }
    // 0xFE removes the ILC_MASK bit, so alpha survives only if the remaining flags are exactly
    // ILC_COLOR32. In other lists a stray top byte must not turn on blending.
    if (!(il->flags & ILC_COLOR32) || (il->flags & 0xFE) != ILC_COLOR32) img.alpha = false;
    il->images.push_back(std::move(img));
  }
  return first;
}

}  // namespace

extern "C" {

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow) {
  if (cx <= 0 || cy <= 0) return nullptr;
  auto* il = new _IMAGELIST();
  il->cx = cx;
  il->cy = cy;
  il->flags = flags;
  // Only reserves capacity; the list starts with no images. The clamp keeps a negative count from
  // becoming a huge size_t.
  il->images.reserve((size_t)std::max(initial, 0));
  std::lock_guard<std::recursive_mutex> g(Lock());
  Lists().insert(il);
  return il;
}

BOOL ImageList_Destroy(HIMAGELIST h) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  if (!Lists().erase(h)) return FALSE;
  delete h;
  return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST h) {
  _IMAGELIST* il = Get(h);
  return il ? (int)il->images.size() : 0;
}

BOOL ImageList_SetImageCount(HIMAGELIST h, UINT count) {
  _IMAGELIST* il = Get(h);
  if (!il) return FALSE;
  _IMAGELIST::Image blank;
  blank.px.assign((size_t)il->cx * il->cy, 0);
  blank.mask.assign((size_t)il->cx * il->cy, 0);
  // Growing adds black images that are not transparent, as their masks are 0; shrinking drops
  // images from the end.
  il->images.resize(count, blank);
  return TRUE;
}

int ImageList_Add(HIMAGELIST h, HBITMAP image, HBITMAP mask) {
  _IMAGELIST* il = Get(h);
  return il ? AddStrip(il, image, mask, CLR_NONE) : -1;
}

int ImageList_AddMasked(HIMAGELIST h, HBITMAP image, COLORREF key) {
  _IMAGELIST* il = Get(h);
  if (!il) return -1;
  UINT saved = il->flags;
  // AddStrip fills the mask only when this flag is set. It stays set after the call, because
  // drawing ignores masks without it.
  il->flags |= ILC_MASK;
  int r = AddStrip(il, image, nullptr, key);
  il->flags = saved | ILC_MASK;
  return r;
}

BOOL ImageList_Replace(HIMAGELIST h, int i, HBITMAP image, HBITMAP mask) {
  _IMAGELIST* il = Get(h);
  if (!il || i < 0 || i >= (int)il->images.size()) return FALSE;
  size_t before = il->images.size();
  if (AddStrip(il, image, mask, CLR_NONE) < 0) return FALSE;
  // Only the first image of the strip is used. In a list of 5, replacing image 2 from a strip of 3
  // appends images 5 to 7, moves 5 into slot 2 and cuts the list back to 5.
  il->images[(size_t)i] = std::move(il->images[before]);
  il->images.resize(before);
  return TRUE;
}

int ImageList_ReplaceIcon(HIMAGELIST h, int i, HICON icon) {
  _IMAGELIST* il = Get(h);
  ICONINFO ii{};
  // Also rejects a bad icon. The two bitmaps it returns belong to this function and are deleted
  // below.
  if (!il || !GetIconInfo(icon, &ii)) return -1;
  // The icon is drawn into an image of the list's size.
  Bitmap* col = NewBitmap(il->cx, il->cy, 32);
  Bitmap* msk = NewBitmap(il->cx, il->cy, 1);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, (HBITMAP)col);
  DrawIconEx(dc, 0, 0, icon, il->cx, il->cy, 0, nullptr, DI_IMAGE);
  SelectObject(dc, (HBITMAP)msk);
  // The mask is ANDed in: start from all-transparent.
  PatBlt(dc, 0, 0, il->cx, il->cy, WHITENESS);
  DrawIconEx(dc, 0, 0, icon, il->cx, il->cy, 0, nullptr, DI_MASK);
  SelectObject(dc, old);
  DeleteDC(dc);
  UINT saved = il->flags;
  il->flags |= ILC_MASK;
  size_t before = il->images.size();
  int r = AddStrip(il, (HBITMAP)col, (HBITMAP)msk, CLR_NONE);
  il->flags = saved;
  DeleteObject((HBITMAP)col);
  DeleteObject((HBITMAP)msk);
  DeleteObject(ii.hbmColor);
  DeleteObject(ii.hbmMask);
  if (r < 0) return -1;
  // An index outside the existing images, such as -1, keeps the appended image and returns its new
  // index.
  if (i >= 0 && i < (int)before) {
    il->images[(size_t)i] = std::move(il->images[before]);
    il->images.resize(before);
    return i;
  }
  return r;
}

BOOL ImageList_Remove(HIMAGELIST h, int i) {
  _IMAGELIST* il = Get(h);
  if (!il) return FALSE;
  if (i == -1) {
    il->images.clear();
    return TRUE;
  }
  if (i < 0 || i >= (int)il->images.size()) return FALSE;
  // Later images move down by one, so indexes above i that callers hold no longer match.
  il->images.erase(il->images.begin() + i);
  return TRUE;
}

BOOL ImageList_DrawEx(HIMAGELIST h, int i, HDC hdc, int x, int y, int dx, int dy, COLORREF bk, COLORREF fg,
                      UINT style) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  _IMAGELIST* il = Get(h);
  DC* dc = GetDC(hdc);
  if (!il || !dc || i < 0 || i >= (int)il->images.size()) return FALSE;
  const auto& img = il->images[(size_t)i];
  // dx and dy limit the drawn part and never scale it: for images 16 wide, 8 draws the left half,
  // while 0 or 40 draws all 16 columns.
  int w = dx > 0 ? std::min(dx, il->cx) : il->cx, ht = dy > 0 ? std::min(dy, il->cy) : il->cy;
  bool masked = (il->flags & ILC_MASK) != 0;
  COLORREF back = bk == CLR_DEFAULT ? il->bk : bk;
  bool transparent = (style & ILD_TRANSPARENT) || back == CLR_NONE;
  uint32_t bkPx = ToPixel(Resolve(back));
  bool blend = style & (ILD_BLEND25 | ILD_BLEND50);
  uint32_t fgPx = ToPixel(Resolve(fg == CLR_DEFAULT || fg == CLR_NONE ? RGB(0, 120, 215) : fg));
  int X = dc->Sx(x), Y = dc->Sy(y);
  bool mono = dc->Mono();
  for (int j = 0; j < ht; ++j)
    ForClippedSpan(dc, Y + j, X, X + w, [&](int px, uint32_t& d) {
      // px is a surface column after clipping, so the image column is its distance from X. With X
      // at 20 and a clip starting at 24, the first pixel read is column 4.
      size_t o = (size_t)j * il->cx + (px - X);
      bool clear = masked && img.mask[o];
      if (style & ILD_MASK) {
        d = clear ? 0xFFFFFF : 0;
        return;
      }
      uint32_t s = img.px[o];
      uint32_t out;
      if (img.alpha) {
        // Alpha decides coverage here, so neither the mask nor the background colour is used.
        // Adding 127 rounds the division: source 200 over 100 with alpha 128 gives 38427 / 255 =
        // 150.
        uint32_t a = s >> 24, r = 0;
        // Stored pixels are straight (not pre-multiplied) alpha.
        for (int k = 0; k < 24; k += 8)
          r |= ((((s >> k) & 0xFF) * a + ((d >> k) & 0xFF) * (255 - a) + 127) / 255) << k;
        out = r;
      } else if (clear) {
        if (transparent) return;
        out = bkPx;
      } else {
        out = s & 0xFFFFFF;
      }
      // Either blend flag averages each channel with the foreground colour, so 200 and 100 give
      // 150. Masked-out pixels showing the background are not tinted.
      if (blend && !clear) {
        uint32_t r = 0;
        for (int k = 0; k < 24; k += 8) r |= ((((out >> k) & 0xFF) + ((fgPx >> k) & 0xFF)) / 2) << k;
        out = r;
      }
      d = mono ? MonoOf(out) : out;
    });
  return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST h, int i, HDC hdc, int x, int y, UINT style) {
  return ImageList_DrawEx(h, i, hdc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

BOOL ImageList_GetIconSize(HIMAGELIST h, int* cx, int* cy) {
  _IMAGELIST* il = Get(h);
  if (!il || !cx || !cy) return FALSE;
  *cx = il->cx;
  *cy = il->cy;
  return TRUE;
}

BOOL ImageList_SetIconSize(HIMAGELIST h, int cx, int cy) {
  _IMAGELIST* il = Get(h);
  if (!il || cx <= 0 || cy <= 0) return FALSE;
  il->cx = cx;
  il->cy = cy;
  // Stored pixels are laid out for the old size and would be indexed wrongly with the new one.
  il->images.clear();
  return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST h, COLORREF bk) {
  _IMAGELIST* il = Get(h);
  if (!il) return CLR_NONE;
  COLORREF old = il->bk;
  il->bk = bk;
  return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST h) {
  _IMAGELIST* il = Get(h);
  return il ? il->bk : CLR_NONE;
}

// Creates two new bitmaps that the caller must delete. The index must already be checked.
static void ImageBitmaps(_IMAGELIST* il, int i, HBITMAP& colour, HBITMAP& mask) {
  const auto& img = il->images[(size_t)i];
  Bitmap* c = NewBitmap(il->cx, il->cy, 32);
  Bitmap* m = NewBitmap(il->cx, il->cy, 1);
  for (int y = 0; y < il->cy; ++y)
    for (int x = 0; x < il->cx; ++x) {
      size_t o = (size_t)y * il->cx + x;
      bool clear = (il->flags & ILC_MASK) && img.mask[o];
      // Transparent pixels become black so that combining the colour with XOR leaves the
      // destination alone. Alpha images keep their pixels.
      c->surf.At(x, y) = clear && !img.alpha ? 0 : img.px[o];
      m->surf.At(x, y) = clear ? 0xFFFFFF : 0;
    }
  colour = (HBITMAP)c;
  mask = (HBITMAP)m;
}

HICON ImageList_GetIcon(HIMAGELIST h, int i, UINT flags) {
  _IMAGELIST* il = Get(h);
  if (!il || i < 0 || i >= (int)il->images.size()) return nullptr;
  ICONINFO ii{TRUE, 0, 0, nullptr, nullptr};
  ImageBitmaps(il, i, ii.hbmColor, ii.hbmMask);
  HICON icon = CreateIconIndirect(&ii);
  DeleteObject(ii.hbmColor);
  DeleteObject(ii.hbmMask);
  return icon;
}

BOOL ImageList_GetImageInfo(HIMAGELIST h, int i, IMAGEINFO* info) {
  _IMAGELIST* il = Get(h);
  if (!il || !info || i < 0 || i >= (int)il->images.size()) return FALSE;
  // The bitmaps belong to the list on Windows; here they are made for the
  // call and kept until the list asks again.
  static thread_local HBITMAP lastC = nullptr, lastM = nullptr;
  // The handles from the previous call on this thread end here, even if that call was for another
  // list.
  if (lastC) DeleteObject(lastC);
  if (lastM) DeleteObject(lastM);
  ImageBitmaps(il, i, lastC, lastM);
  info->hbmImage = lastC;
  info->hbmMask = lastM;
  info->rcImage = RECT{0, 0, il->cx, il->cy};
  return TRUE;
}

HIMAGELIST ImageList_Duplicate(HIMAGELIST h) {
  _IMAGELIST* il = Get(h);
  if (!il) return nullptr;
  // Creating the list first registers the new handle; the assignment then copies background
  // colour, flags and images, so later changes to one list do not affect the other.
  HIMAGELIST d = ImageList_Create(il->cx, il->cy, il->flags, 0, 0);
  *d = *il;
  return d;
}

}  // extern "C"
