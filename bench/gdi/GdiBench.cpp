// The skinned windows paint their captions and buttons with BitBlt and
// TransparentBlt from skin bitmaps, draw their texts with DrawText, and
// build their outlines from the bitmaps' non-magenta pixels.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>
// glib's own TRUE and FALSE give way to the platform's.
#undef TRUE
#undef FALSE

#include "../PeerTiming.h"
#include "drawing/ContourBitmap.h"
#include "tav/surface.h"

#include <string>
#include <vector>

namespace {

constexpr int kW = 200, kH = 33;
const COLORREF kMagenta = RGB(255, 0, 255);

// A caption-band skin: a gradient with rounded magenta corners and a
// magenta notch pattern along the bottom, like the generated skins.
struct Skin {
  CContourBitmap bmp;
  CDC mem;
  CBitmap* old = nullptr;
  Skin() {
    bmp.CreateBitmap(kW, kH, 1, 32, nullptr);
    mem.CreateCompatibleDC(nullptr);
    old = mem.SelectObject(&bmp);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        bool corner = (x < 4 && y < 4 - x) || (x >= kW - 4 && y < x - (kW - 5));
        bool notch = y == kH - 1 && (x / 3) % 2 == 0;
        mem.SetPixelV(x, y, corner || notch ? kMagenta : RGB(40 + y * 5, 80 + y * 3, 160));
      }
  }
  ~Skin() { mem.SelectObject(old); }
};

struct Target {
  CDC dc;
  CBitmap bmp;
  CBitmap* old = nullptr;
  Target() {
    dc.CreateCompatibleDC(nullptr);
    bmp.CreateBitmap(kW * 2, kH * 2, 1, 32, nullptr);
    old = dc.SelectObject(&bmp);
  }
  ~Target() { dc.SelectObject(old); }
};

// The same skin as a cairo image and a cairo target of the target's size:
// the plain library's copy.
struct CairoPeer {
  cairo_surface_t* src;
  cairo_surface_t* keyed;
  cairo_surface_t* dst;
  cairo_t* cr;
  explicit CairoPeer(const Skin& skin) {
    src = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kW, kH);
    tav::Surface* s = tav::SurfaceOfDC(skin.mem.GetSafeHdc());
    cairo_surface_flush(src);
    for (int y = 0; y < kH; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(src) + y * cairo_image_surface_get_stride(src));
      for (int x = 0; x < kW; ++x) row[x] = s->At(x, y);
    }
    cairo_surface_mark_dirty(src);
    // The colour key as cairo does it: an image whose key pixels are clear.
    keyed = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH);
    cairo_surface_flush(keyed);
    for (int y = 0; y < kH; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(keyed) + y * cairo_image_surface_get_stride(keyed));
      for (int x = 0; x < kW; ++x) row[x] = (s->At(x, y) & 0xFFFFFF) == 0xFF00FF ? 0 : (s->At(x, y) | 0xFF000000u);
    }
    cairo_surface_mark_dirty(keyed);
    dst = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kW * 2, kH * 2);
    cr = cairo_create(dst);
  }
  ~CairoPeer() {
    cairo_destroy(cr);
    cairo_surface_destroy(dst);
    cairo_surface_destroy(keyed);
    cairo_surface_destroy(src);
  }
  void Over() {
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(cr, keyed, 0, 0);
    cairo_rectangle(cr, 0, 0, kW, kH);
    cairo_fill(cr);
  }
  void Copy() {
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_rectangle(cr, 0, 0, kW, kH);
    cairo_fill(cr);
  }
};

// BitBlt with the raster operations the skins use, each next to a cairo
// copy of the same rectangle.
void BitBltVsCairo(benchmark::State& state, DWORD rop) {
  Skin skin;
  Target t;
  CairoPeer peer(skin);
  CBrush brush(RGB(10, 120, 200));
  CBrush* oldBrush = t.dc.SelectObject(&brush);
  tavbench::SideBySide(
      state, 16, [&] { benchmark::DoNotOptimize(t.dc.BitBlt(0, 0, kW, kH, &skin.mem, 0, 0, rop)); },
      [&] { peer.Copy(); });
  t.dc.SelectObject(oldBrush);
  state.SetItemsProcessed(state.iterations() * 16 * kW * kH);
}

// TransparentBlt of the skin beside cairo painting the same picture with its
// key pixels made clear.
void TransparentBltVsCairo(benchmark::State& state) {
  Skin skin;
  Target t;
  CairoPeer peer(skin);
  tavbench::SideBySide(
      state, 16,
      [&] { benchmark::DoNotOptimize(t.dc.TransparentBlt(0, 0, kW, kH, &skin.mem, 0, 0, kW, kH, kMagenta)); },
      [&] { peer.Over(); });
  state.SetItemsProcessed(state.iterations() * 16 * kW * kH);
}

void BitBltSkin(benchmark::State& state) {
  Skin skin;
  Target t;
  for (auto _ : state) benchmark::DoNotOptimize(t.dc.BitBlt(0, 0, kW, kH, &skin.mem, 0, 0, SRCCOPY));
  state.SetItemsProcessed(state.iterations() * kW * kH);
}

void TransparentBltSkin(benchmark::State& state) {
  Skin skin;
  Target t;
  for (auto _ : state)
    benchmark::DoNotOptimize(t.dc.TransparentBlt(0, 0, kW, kH, &skin.mem, 0, 0, kW, kH, kMagenta));
  state.SetItemsProcessed(state.iterations() * kW * kH);
}

void TransparentBltStretched(benchmark::State& state) {
  Skin skin;
  Target t;
  for (auto _ : state)
    benchmark::DoNotOptimize(t.dc.TransparentBlt(0, 0, kW * 2, kH, &skin.mem, 0, 0, kW, kH, kMagenta));
  state.SetItemsProcessed(state.iterations() * kW * 2 * kH);
}

void DrawTextCaption(benchmark::State& state) {
  Target t;
  CFont font;
  font.CreateFont(12, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, _T("Tahoma"));
  CFont* oldFont = t.dc.SelectObject(&font);
  t.dc.SetBkMode(TRANSPARENT);
  CString text(_T("Tavrino Connection Manager - &Connected"));
  UINT flags = (UINT)state.range(0);
  for (auto _ : state) {
    CRect r(0, 0, kW, kH);
    benchmark::DoNotOptimize(t.dc.DrawText(text, &r, flags));
  }
  t.dc.SelectObject(oldFont);
}

// DrawText beside pango laying out and drawing the same texts in the same
// font file, size and rendering options into a cairo memory surface. The
// texts change from call to call, as the cells of a list do, and no line or
// cut of one is that of another, so that nothing kept from an earlier call
// is of use.
struct PangoPeer {
  cairo_surface_t* surface;
  cairo_t* cr;
  PangoLayout* layout;
  PangoPeer(int emPixels, bool bold) {
    surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kW * 2, kH * 2);
    cr = cairo_create(surface);
    layout = pango_cairo_create_layout(cr);
    PangoContext* ctx = pango_layout_get_context(layout);
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(ctx, fo);
    cairo_font_options_destroy(fo);
    pango_cairo_context_set_resolution(ctx, 96);
    pango_layout_context_changed(layout);
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, "Liberation Sans");
    pango_font_description_set_weight(d, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(d, emPixels * PANGO_SCALE);
    pango_layout_set_font_description(layout, d);
    pango_font_description_free(d);
    cairo_set_source_rgb(cr, 0, 0, 0);
  }
  ~PangoPeer() {
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  // What DrawText's flags ask, the plain pango way.
  void Draw(const std::string& text, UINT flags) {
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    pango_layout_set_width(layout, kW * PANGO_SCALE);
    pango_layout_set_single_paragraph_mode(layout, (flags & DT_SINGLELINE) != 0);
    pango_layout_set_alignment(layout, (flags & DT_CENTER) ? PANGO_ALIGN_CENTER : PANGO_ALIGN_LEFT);
    pango_layout_set_ellipsize(layout, (flags & DT_END_ELLIPSIS) ? PANGO_ELLIPSIZE_END : PANGO_ELLIPSIZE_NONE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    if (flags & DT_CALCRECT) return;
    cairo_move_to(cr, 0, (flags & DT_VCENTER) ? (kH - h) / 2 : 0);
    pango_cairo_show_layout(cr, layout);
  }
};

// A text message of about 600 characters, wrapped into the window's width.
const char kMessage[] =
    "Dear customer, your monthly data bundle of 5 GB has been renewed. Until the end of the month you can surf at "
    "full speed; after that the speed is reduced to 64 kbit/s. To book an extra 1 GB for 4.99 EUR reply with the "
    "word EXTRA, or visit the service portal from your Tavrino connection manager. Roaming inside the European "
    "Union is included in your plan; outside it, every started megabyte costs 0.49 EUR. For questions call the "
    "customer service on 1234 from your mobile, free of charge, every day from 8 in the morning until 10 at "
    "night. Thank you for choosing us, and have a nice day.";

void DrawTextVsPango(benchmark::State& state, UINT flags, bool message) {
  Target t;
  CFont font;
  font.CreateFont(12, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, _T("Tahoma"));
  CFont* oldFont = t.dc.SelectObject(&font);
  t.dc.SetBkMode(TRANSPARENT);
  TEXTMETRIC tm{};
  t.dc.GetTextMetrics(&tm);
  PangoPeer peer(tm.tmHeight - tm.tmInternalLeading, true);
  constexpr int kTexts = 64;
  std::vector<CString> ours;
  std::vector<std::string> theirs;
  for (int i = 0; i < kTexts; ++i) {
    // Every text, and every line and cut of it, differs from the others.
    std::string n = std::to_string(1000 + i * 37);
    if (message) {
      std::vector<std::string> words;
      std::string w;
      for (const char* c = kMessage;; ++c) {
        if (*c == ' ' || !*c) {
          words.push_back(w);
          w.clear();
          if (!*c) break;
        } else {
          w += *c;
        }
      }
      std::string m = n;
      for (size_t k = 0; k < words.size(); ++k) m += " " + words[(k + static_cast<size_t>(i) * 7) % words.size()];
      CString text;
      for (char c : m) text += static_cast<TCHAR>(c);
      ours.push_back(text);
      theirs.push_back(m);
      continue;
    }
    CString text;
    for (char c : n) text += static_cast<TCHAR>(c);
    text += _T(" Tavrino Connection Manager - &Connected ");
    for (char c : n) text += static_cast<TCHAR>(c);
    ours.push_back(text);
    theirs.push_back(n + " Tavrino Connection Manager - Connected " + n);
  }
  int i = 0, j = 0;
  tavbench::SideBySide(
      state, kTexts,
      [&] {
        CRect r(0, 0, kW, kH);
        benchmark::DoNotOptimize(t.dc.DrawText(ours[static_cast<size_t>(i++ % kTexts)], &r, flags));
      },
      [&] { peer.Draw(theirs[static_cast<size_t>(j++ % kTexts)], flags); });
  t.dc.SelectObject(oldFont);
}

void RegionFromSkin(benchmark::State& state) {
  Skin skin;
  skin.mem.SelectObject(skin.old);  // as the windows do it: the bitmap on its own
  skin.old = nullptr;
  for (auto _ : state) {
    HRGN rgn = skin.bmp.CreateRegion(kMagenta);
    benchmark::DoNotOptimize(rgn);
    DeleteObject(rgn);
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
}

void StretchRegion(benchmark::State& state) {
  Skin skin;
  skin.mem.SelectObject(skin.old);
  skin.old = nullptr;
  HRGN rgn = skin.bmp.CreateRegion(kMagenta);
  for (auto _ : state) {
    HRGN s = skin.bmp.CreateStretchRgn(rgn, 2.5f, 1.0f, 10, 0);
    benchmark::DoNotOptimize(s);
    DeleteObject(s);
  }
  DeleteObject(rgn);
}

}  // namespace

BENCHMARK_CAPTURE(BitBltVsCairo, SRCCOPY, SRCCOPY);
BENCHMARK_CAPTURE(BitBltVsCairo, SRCAND, SRCAND);
BENCHMARK_CAPTURE(BitBltVsCairo, SRCPAINT, SRCPAINT);
BENCHMARK_CAPTURE(BitBltVsCairo, PATCOPY, PATCOPY);
BENCHMARK_CAPTURE(BitBltVsCairo, WHITENESS, WHITENESS);
BENCHMARK(TransparentBltVsCairo);
BENCHMARK(BitBltSkin);
BENCHMARK(TransparentBltSkin);
BENCHMARK(TransparentBltStretched);
BENCHMARK(DrawTextCaption)->Arg(DT_SINGLELINE | DT_VCENTER | DT_CENTER)->Arg(DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS)->Arg(DT_WORDBREAK | DT_CALCRECT);
BENCHMARK_CAPTURE(DrawTextVsPango, centred, DT_SINGLELINE | DT_VCENTER | DT_CENTER, false);
BENCHMARK_CAPTURE(DrawTextVsPango, end_ellipsis, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS, false);
BENCHMARK_CAPTURE(DrawTextVsPango, wrapped_calcrect, DT_WORDBREAK | DT_CALCRECT, false);
BENCHMARK_CAPTURE(DrawTextVsPango, message_calcrect, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT, true);
BENCHMARK(RegionFromSkin);
BENCHMARK(StretchRegion);
BENCHMARK_MAIN();
