// Text: fonts mapped through a private fontconfig set (so that every machine
// and every test draws the same glyphs), laid out with pango, rasterised with
// cairo into an alpha mask and blended into the DC's pixels in the text
// colour. DrawText is built on the same measuring.
#include "GdiInternal.h"
#include "tav/path.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

using namespace tav::gdi;

namespace {

// Pango ends a text at NUL; Windows draws it as a character.
std::string Utf8(const char16_t* s, size_t n) {
  std::string out = tav::Utf16ToUtf8(s, n);
  std::replace(out.begin(), out.end(), '\0', ' ');
  return out;
}

std::string Utf8(const std::u16string& s) { return Utf8(s.data(), s.size()); }

std::string Narrow(const WCHAR* s) {
  std::string out;
  for (; s && *s; ++s) out += (*s < 0x80) ? (char)*s : '?';
  return out;
}

// Windows face names to the fonts of the fixed set. Liberation is metric
// compatible with Arial, Times New Roman and Courier New.
std::string MapFamily(const LOGFONTW& lf) {
  std::string face = Narrow(lf.lfFaceName);
  std::string lower;
  for (char c : face) lower += (char)std::tolower((unsigned char)c);
  static const std::map<std::string, std::string> kMap = {
      {"courier new", "Liberation Mono"},   {"courier", "Liberation Mono"},
      {"consolas", "Liberation Mono"},      {"lucida console", "Liberation Mono"},
      {"fixedsys", "Liberation Mono"},      {"terminal", "Liberation Mono"},
      {"times new roman", "Liberation Serif"}, {"times", "Liberation Serif"},
      {"georgia", "Liberation Serif"},      {"dejavu sans", "DejaVu Sans"},
      {"dejavu serif", "DejaVu Serif"},     {"dejavu sans mono", "DejaVu Sans Mono"},
      {"liberation sans", "Liberation Sans"}, {"liberation serif", "Liberation Serif"},
      {"liberation mono", "Liberation Mono"},
  };
  auto it = kMap.find(lower);
  if (it != kMap.end()) return it->second;
  if (lower.empty()) {
    int fam = lf.lfPitchAndFamily & 0xF0;
    if ((lf.lfPitchAndFamily & 3) == FIXED_PITCH || fam == FF_MODERN) return "Liberation Mono";
    if (fam == FF_ROMAN) return "Liberation Serif";
  }
  // Tahoma, Arial, MS Shell Dlg, Segoe UI, System and anything unknown.
  return "Liberation Sans";
}

struct FontInfo {
  PangoFontDescription* desc = nullptr;
  int ascent = 0, descent = 0, height = 0, em = 0;
  int aveChar = 0, maxChar = 0;
  bool underline = false, strike = false;
  int dots = -1;  // width of "...", measured when first needed
  LOGFONTW lf{};
};

// A text laid out in a font. The last few are kept: DrawText measures a line,
// places it and draws it, and each of those would otherwise shape it anew.
struct Laid {
  FontInfo* font = nullptr;
  std::u16string text;
  bool decorations = false;  // underline and strike-out attributes
  int letterSpacing = 0;     // pixels between characters (SetTextCharacterExtra)
  PangoLayout* layout = nullptr;
  int width = 0;  // logical width in pixels
  bool haveExtents = false;
  PangoRectangle ink{}, logical{};
  int baseline = 0;  // pixels from the top
  int pins = 0;      // users that need it kept as it is
  void Extents() {
    if (haveExtents) return;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    baseline = pango_layout_get_baseline(layout) / PANGO_SCALE;
    haveExtents = true;
  }
};

struct Engine {
  PangoFontMap* map = nullptr;
  PangoContext* ctx = nullptr;
  static constexpr int kLaid = 32;
  Laid laid[kLaid];
  int nextLaid = 0;
  // The alpha mask texts are drawn into, grown as needed and reused.
  cairo_surface_t* mask = nullptr;
  cairo_t* maskCr = nullptr;
  int maskW = 0, maskH = 0;
  std::unordered_map<std::string, FontInfo*> fonts;
  std::unordered_map<std::string, double> ratio;  // em / cell height per face

  Engine() {
    FcConfig* cfg = FcConfigCreate();
    // A cache folder of our own: the fixed set needs no system configuration.
    std::error_code ec;
    std::filesystem::path cache = std::filesystem::temp_directory_path(ec) / "tav-fontconfig-cache";
    std::filesystem::create_directories(cache, ec);
    std::string xml = "<?xml version=\"1.0\"?><fontconfig><cachedir>" + cache.string() + "</cachedir></fontconfig>";
    FcConfigParseAndLoadFromMemory(cfg, (const FcChar8*)xml.c_str(), FcFalse);
    const char* dirs[] = {"/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/liberation",
                          "/usr/share/fonts/truetype/dejavu",
                          // Chinese, Japanese and Korean texts fall back to it.
                          "/usr/share/fonts/truetype/wqy"};
    for (const char* d : dirs)
      if (std::filesystem::is_directory(d)) FcConfigAppFontAddDir(cfg, (const FcChar8*)d);
    if (const char* extra = std::getenv("TAV_FONT_DIRS")) {
      std::string all = extra;
      size_t p = 0;
      while (p <= all.size()) {
        size_t q = all.find(':', p);
        std::string d = all.substr(p, q == std::string::npos ? std::string::npos : q - p);
        if (!d.empty()) FcConfigAppFontAddDir(cfg, (const FcChar8*)d.c_str());
        if (q == std::string::npos) break;
        p = q + 1;
      }
    }
    map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (map && PANGO_IS_FC_FONT_MAP(map)) pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), cfg);
    FcConfigDestroy(cfg);
    ctx = pango_font_map_create_context(map);
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(ctx, fo);
    cairo_font_options_destroy(fo);
    pango_cairo_context_set_resolution(ctx, 96);
  }

  static PangoFontDescription* Describe(const std::string& family, int weight, bool italic, double px) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, family.c_str());
    pango_font_description_set_weight(d, (PangoWeight)(weight <= 0 ? 400 : std::clamp(weight, 100, 1000)));
    pango_font_description_set_style(d, italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(d, px * PANGO_SCALE);
    return d;
  }

  void Metrics(PangoFontDescription* d, double& asc, double& desc, double& ave) {
    PangoFontMetrics* m = pango_context_get_metrics(ctx, d, nullptr);
    asc = pango_font_metrics_get_ascent(m) / (double)PANGO_SCALE;
    desc = pango_font_metrics_get_descent(m) / (double)PANGO_SCALE;
    ave = pango_font_metrics_get_approximate_char_width(m) / (double)PANGO_SCALE;
    pango_font_metrics_unref(m);
  }

  double CellRatio(const std::string& family, int weight, bool italic) {
    std::string key = family + "/" + std::to_string(weight) + (italic ? "i" : "");
    auto it = ratio.find(key);
    if (it != ratio.end()) return it->second;
    PangoFontDescription* d = Describe(family, weight, italic, 1000);
    double a, de, av;
    Metrics(d, a, de, av);
    pango_font_description_free(d);
    double r = (a + de) > 0 ? 1000.0 / (a + de) : 1.0;
    ratio[key] = r;
    return r;
  }

  FontInfo* Get(const LOGFONTW& lf) {
    std::string key(reinterpret_cast<const char*>(&lf), sizeof lf);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    auto* f = new FontInfo();
    f->lf = lf;
    std::string family = MapFamily(lf);
    int weight = lf.lfWeight ? (int)lf.lfWeight : FW_NORMAL;
    bool italic = lf.lfItalic != 0;
    // Positive heights are the cell (ascent + descent), negative ones the em.
    double em;
    if (lf.lfHeight < 0) em = -lf.lfHeight;
    else if (lf.lfHeight > 0) em = lf.lfHeight * CellRatio(family, weight, italic);
    else em = 16 * CellRatio(family, weight, italic);
    em = std::max(1.0, std::round(em));
    f->desc = Describe(family, weight, italic, em);
    double a, de, av;
    Metrics(f->desc, a, de, av);
    f->em = (int)em;
    f->ascent = (int)std::lround(a);
    f->descent = (int)std::lround(de);
    f->height = f->ascent + f->descent;
    if (lf.lfHeight > 0 && f->height != lf.lfHeight) {
      // Keep the cell the caller asked for; the rounding goes to the descent.
      f->descent = lf.lfHeight - f->ascent;
      f->height = lf.lfHeight;
    }
    f->aveChar = std::max(1, (int)std::lround(av));
    f->underline = lf.lfUnderline != 0;
    f->strike = lf.lfStrikeOut != 0;
    fonts[key] = f;
    f->maxChar = MeasureWidth(f, u"W");
    return f;
  }

  // s laid out in f on one line, from the kept layouts when it is one of them.
  Laid& Lay(FontInfo* f, const std::u16string& s, bool decorations, int letterSpacing) {
    decorations = decorations && (f->underline || f->strike);
    for (Laid& l : laid)
      if (l.font == f && l.text.size() == s.size() && l.layout && l.decorations == decorations &&
          l.letterSpacing == letterSpacing && l.text == s)
        return l;
    while (laid[nextLaid].pins) nextLaid = (nextLaid + 1) % kLaid;
    Laid& l = laid[nextLaid];
    nextLaid = (nextLaid + 1) % kLaid;
    if (!l.layout) {
      l.layout = pango_layout_new(ctx);
      pango_layout_set_width(l.layout, -1);
      pango_layout_set_single_paragraph_mode(l.layout, TRUE);
    }
    l.font = f;
    l.text = s;
    l.decorations = decorations;
    l.letterSpacing = letterSpacing;
    l.haveExtents = false;
    std::string utf8 = Utf8(s);
    pango_layout_set_font_description(l.layout, f->desc);
    pango_layout_set_text(l.layout, utf8.data(), (int)utf8.size());
    PangoAttrList* attrs = pango_attr_list_new();
    // GDI neither kerns nor joins letters: each character keeps its own
    // advance wherever it stands, so a part of a line measures and draws as
    // it would alone.
    pango_attr_list_insert(attrs, pango_attr_font_features_new("kern 0, liga 0, clig 0, calt 0"));
    if (decorations && f->underline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (decorations && f->strike) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
    if (letterSpacing) pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(letterSpacing * PANGO_SCALE));
    pango_layout_set_attributes(l.layout, attrs);
    pango_attr_list_unref(attrs);
    int h;
    pango_layout_get_pixel_size(l.layout, &l.width, &h);
    return l;
  }

  int MeasureWidth(FontInfo* f, const std::u16string& s) {
    if (s.empty()) return 0;
    return Lay(f, s, false, 0).width;
  }

  // A cleared w x h corner of the mask, and the context that draws into it.
  cairo_t* Mask(int w, int h) {
    if (w > maskW || h > maskH) {
      if (maskCr) cairo_destroy(maskCr);
      if (mask) cairo_surface_destroy(mask);
      maskW = std::max(w, maskW);
      maskH = std::max(h, maskH);
      mask = cairo_image_surface_create(CAIRO_FORMAT_A8, maskW, maskH);
      maskCr = cairo_create(mask);
      cairo_set_source_rgba(maskCr, 0, 0, 0, 1);
      if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(maskCr);
        cairo_surface_destroy(mask);
        maskCr = nullptr;
        mask = nullptr;
        maskW = maskH = 0;
        return nullptr;
      }
    }
    cairo_surface_flush(mask);
    uint8_t* data = cairo_image_surface_get_data(mask);
    int stride = cairo_image_surface_get_stride(mask);
    for (int j = 0; j < h; ++j) std::memset(data + (size_t)j * stride, 0, (size_t)w);
    cairo_surface_mark_dirty(mask);
    return maskCr;
  }
};

Engine& Eng() {
  static Engine* e = new Engine();
  return *e;
}

FontInfo* FontOf(DC* dc) { return Eng().Get(CurrentFont(dc)->lf); }

int Width(DC* dc, FontInfo* f, const std::u16string& s) {
  int w = Eng().MeasureWidth(f, s);
  return w + dc->st.charExtra * (int)s.size();
}

// Runs fn(x1, x2) over the parts of surface row y from x1 to x2 that are
// inside the DC's clip and inside extra (when given).
template <class F>
void ForSpans(DC* dc, const Rgn* extra, int y, int x1, int x2, F&& fn) {
  if (x1 >= x2) return;
  const std::vector<int>* xs = dc->Clip().RowSpans(y);
  if (!xs) return;
  const std::vector<int>* es = extra ? extra->RowSpans(y) : nullptr;
  if (extra && !es) return;
  for (size_t i = 0; i < xs->size(); i += 2) {
    int a = std::max(x1, (*xs)[i]), b = std::min(x2, (*xs)[i + 1]);
    if (a >= b) continue;
    if (!es) {
      fn(a, b);
      continue;
    }
    for (size_t k = 0; k < es->size(); k += 2) {
      int c = std::max(a, (*es)[k]), d = std::min(b, (*es)[k + 1]);
      if (c < d) fn(c, d);
    }
  }
}

// Fills surface rectangle r (clipped) with a colour.
void FillSurfaceRect(DC* dc, const RECT& r, uint32_t color, const Rgn* extraClip) {
  Surface* s = dc->Surf();
  if (!s) return;
  uint32_t v = dc->Mono() ? MonoOf(color) : color;
  for (int y = r.top; y < r.bottom; ++y) {
    uint32_t* row = s->Row(y);
    ForSpans(dc, extraClip, y, r.left, r.right, [&](int a, int b) { std::fill(row + a, row + b, v); });
  }
}

typedef uint16_t U16x8 __attribute__((vector_size(16)));
typedef uint32_t U32x8 __attribute__((vector_size(32)));
typedef uint8_t U8x8 __attribute__((vector_size(8)));

// Blends the text colour into eight pixels by their mask values: each
// channel becomes (t * m + d * (255 - m) + 127) / 255 and the alpha byte 0;
// pixels under a zero mask stay as they are. x / 255 is (x + 1 + (x >> 8)) >> 8
// for every x the sums can reach (below 65,535).
inline void BlendEight(uint32_t* px, const uint8_t* mask, uint32_t tr, uint32_t tg, uint32_t tb) {
  U8x8 m8;
  std::memcpy(&m8, mask, 8);
  U32x8 p;
  std::memcpy(&p, px, 32);
  U16x8 m = __builtin_convertvector(m8, U16x8);
  U16x8 n = 255 - m;
  auto channel = [&](int shift, uint32_t t) {
    U16x8 d = __builtin_convertvector((p >> shift) & 0xFF, U16x8);
    U16x8 x = (U16x8)(m * (uint16_t)t) + d * n + 127;
    return (U16x8)((x + 1 + (x >> 8)) >> 8);
  };
  U32x8 out = __builtin_convertvector(channel(16, tr), U32x8) << 16 |
              __builtin_convertvector(channel(8, tg), U32x8) << 8 | __builtin_convertvector(channel(0, tb), U32x8);
  U32x8 keep = __builtin_convertvector(m8, U32x8) == 0;  // all ones where the mask is 0
  out = (out & ~keep) | (p & keep);
  std::memcpy(px, &out, 32);
}

// Rasterises what draw puts into the w x h box whose top-left is surface
// (ox, oy), into an alpha mask, and blends it in the text colour with GDI's
// rounding and alpha byte; extraClip (surface pixels) limits it further.
// draw(cr, dx, dy) gets the box's top-left in mask coordinates.
template <class Draw>
void RenderMasked(DC* dc, int ox, int oy, int w, int h, const Rgn* extraClip, Draw&& draw) {
  if (w <= 0 || h <= 0) return;
  Surface* surf = dc->Surf();
  if (!surf) return;
  Engine& e = Eng();
  // Only the part inside the surface is rasterised: a line may be far wider
  // than the largest picture cairo makes.
  int vx0 = std::max(ox, 0), vx1 = std::min(ox + w, surf->width);
  int vy0 = std::max(oy, 0), vy1 = std::min(oy + h, surf->height);
  if (vx0 >= vx1 || vy0 >= vy1) return;
  cairo_t* cr = e.Mask(vx1 - vx0, vy1 - vy0);
  if (!cr) return;
  draw(cr, ox - vx0, oy - vy0);
  ox = vx0;
  oy = vy0;
  w = vx1 - vx0;
  h = vy1 - vy0;
  cairo_surface_flush(e.mask);
  const uint8_t* data = cairo_image_surface_get_data(e.mask);
  int stride = cairo_image_surface_get_stride(e.mask);
  uint32_t tc = ToPixel(Resolve(dc->st.textColor));
  bool mono = dc->Mono();
  uint32_t monoInk = MonoOf(tc);
  uint32_t tr = (tc >> 16) & 0xFF, tg = (tc >> 8) & 0xFF, tb = tc & 0xFF;
  for (int j = 0; j < h; ++j) {
    int Y = oy + j;
    const uint8_t* mrow = data + (size_t)j * stride;  // mask pixel of surface x is mrow[x - ox]
    uint32_t* row = nullptr;
    ForSpans(dc, extraClip, Y, ox, ox + w, [&](int a, int b) {
      if (!row) row = surf->Row(Y);
      int X = a;
      if (!mono) {
        // Eight pixels at a time, with the same rounding as one at a time.
        for (; X + 8 <= b; X += 8) {
          uint64_t eight;
          std::memcpy(&eight, mrow + (X - ox), 8);
          if (!eight) continue;  // most of the mask is empty
          BlendEight(row + X, mrow + (X - ox), tr, tg, tb);
        }
      }
      for (; X < b; ++X) {
        uint32_t m = mrow[X - ox];
        if (!m) continue;
        uint32_t& px = row[X];
        if (mono) {
          if (m >= 128) px = monoInk;
          continue;
        }
        uint32_t n = 255 - m;
        uint32_t r = (tr * m + ((px >> 16) & 0xFF) * n + 127) / 255;
        uint32_t g = (tg * m + ((px >> 8) & 0xFF) * n + 127) / 255;
        uint32_t b2 = (tb * m + (px & 0xFF) * n + 127) / 255;
        px = r << 16 | g << 8 | b2;
      }
    });
  }
}

// Draws s with its cell's top-left at surface (sx, sy).
void RenderLine(DC* dc, FontInfo* f, const std::u16string& s, int sx, int sy, const Rgn* extraClip) {
  if (s.empty() || !dc->Surf()) return;
  Laid& l = Eng().Lay(f, s, true, dc->st.charExtra);
  l.Extents();
  const PangoRectangle &ink = l.ink, &logical = l.logical;
  int x0 = std::min(0, ink.x) - 2, y0 = std::min(0, ink.y) - 2;
  int x1 = std::max(logical.x + logical.width, ink.x + ink.width) + 2;
  int y1 = std::max(logical.y + logical.height, ink.y + ink.height) + 2;
  // The layout's baseline goes on the font's baseline.
  int ox = sx + x0, oy = sy + f->ascent - l.baseline + y0;
  RenderMasked(dc, ox, oy, x1 - x0, y1 - y0, extraClip, [&](cairo_t* cr, int dx, int dy) {
    cairo_move_to(cr, dx - x0, dy - y0);
    pango_cairo_show_layout(cr, l.layout);
  });
}

// One text run in the DC's state at logical (x, y), honouring the text
// alignment; the background box is filled in OPAQUE mode.
void TextRun(DC* dc, int x, int y, const std::u16string& s, const Rgn* extraClip, bool opaqueBox) {
  FontInfo* f = FontOf(dc);
  int w = Width(dc, f, s);
  UINT al = dc->st.textAlign;
  if (al & TA_UPDATECP) {
    x = dc->st.pos.x;
    y = dc->st.pos.y;
  }
  int left = x;
  if ((al & TA_CENTER) == TA_CENTER) left = x - w / 2;
  else if (al & TA_RIGHT) left = x - w;
  int top = y;
  if ((al & TA_BASELINE) == TA_BASELINE) top = y - f->ascent;
  else if (al & TA_BOTTOM) top = y - f->height;
  int sx = dc->Sx(left), sy = dc->Sy(top);
  if (opaqueBox && dc->st.bkMode == OPAQUE)
    FillSurfaceRect(dc, RECT{sx, sy, sx + w, sy + f->height}, ToPixel(Resolve(dc->st.bkColor)), extraClip);
  RenderLine(dc, f, s, sx, sy, extraClip);
  if (al & TA_UPDATECP) {
    if ((al & TA_CENTER) == TA_CENTER) {
    } else if (al & TA_RIGHT) dc->st.pos.x = x - w;
    else dc->st.pos.x = x + w;
  }
}

std::u16string Str(LPCWSTR t, int n) {
  if (!t) return {};
  if (n < 0) {
    n = 0;
    while (t[n]) ++n;
  }
  return std::u16string(t, t + n);
}

// ---- DrawText ----

struct Line {
  std::u16string text;
  int prefix = -1;  // index of the underlined character
  // When from >= 0, text is units [from, to) of source (followed by "..."
  // when dots), drawn and measured as they lie in source's laid-out line;
  // width is then that measure.
  std::u16string source;
  int from = -1, to = -1;
  bool dots = false;
  int width = -1;
};

// Removes the '&' markers: "&&" is one '&', "&x" underlines x.
std::u16string StripPrefix(const std::u16string& s, int& prefixAt) {
  std::u16string out;
  prefixAt = -1;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == u'&') {
      if (i + 1 < s.size() && s[i + 1] == u'&') {
        out += u'&';
        ++i;
        continue;
      }
      if (i + 1 < s.size()) prefixAt = (int)out.size();
      continue;
    }
    out += s[i];
  }
  return out;
}

std::u16string ExpandTabs(DC* dc, FontInfo* f, const std::u16string& s, int tabWidth) {
  if (s.find(u'\t') == std::u16string::npos) return s;
  std::u16string out;
  for (char16_t c : s) {
    if (c != u'\t') {
      out += c;
      continue;
    }
    int w = Width(dc, f, out);
    int next = (w / tabWidth + 1) * tabWidth;
    int sp = std::max(1, Width(dc, f, u" "));
    while (Width(dc, f, out) + sp <= next) out += u' ';
    if (Width(dc, f, out) < next) out += u' ';
  }
  return out;
}

// The largest k in [lo, n] for which fits(k) holds, lo - 1 when none does.
// The width grows with k, so the search walks from a guess to where fits
// turns: a good guess costs one or two measurements. surelyNot(k) may say
// without measuring that k is too long.
template <class Fits, class SurelyNot>
int LongestFitting(int lo, int n, int guess, Fits&& fits, SurelyNot&& surelyNot) {
  if (n < lo) return lo - 1;
  int k = std::clamp(guess, lo, n);
  if (fits(k)) {
    while (k < n && !surelyNot(k + 1) && fits(k + 1)) ++k;
    return k;
  }
  for (--k; k >= lo; --k)
    if (fits(k)) return k;
  return lo - 1;
}

// Where the first units UTF-16 units of a text end in its laid-out line, by
// pango's own measure, and the other way round. Only left-to-right scripts
// (below Hebrew) without control characters are measured: in the others a
// prefix need not be on the left, and a tab's width depends on where it is.
struct PrefixMeasure {
  Laid& laid;  // kept while measuring
  PangoLayout* layout;
  std::vector<int> bytes;   // UTF-8 offset of each UTF-16 unit, and of the end
  mutable std::vector<int> starts;  // pango units from the left where each unit starts, and the end
  mutable int asked = 0;
  bool leftToRight = true;
  PrefixMeasure(FontInfo* f, const std::u16string& s) : laid(Eng().Lay(f, s, false, 0)), layout(laid.layout) {
    ++laid.pins;
    int at = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      char16_t c = s[i];
      bytes.push_back(at);
      if (c >= 0x0590 || c < 0x20) leftToRight = false;  // tabs stop where the line puts them
      if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
        bytes.push_back(at);  // the low half starts with its pair
        at += 4;
        ++i;
      } else {
        at += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
      }
    }
    bytes.push_back(at);
  }
  ~PrefixMeasure() { --laid.pins; }
  PrefixMeasure(const PrefixMeasure&) = delete;
  // Where each character starts, in one walk over the line.
  void Walk() const {
    starts.assign(bytes.size(), -1);
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    do {
      PangoRectangle r;
      pango_layout_iter_get_char_extents(it, &r);
      int index = pango_layout_iter_get_index(it);
      auto at = std::lower_bound(bytes.begin(), bytes.end(), index);
      if (at != bytes.end() && *at == index) starts[(size_t)(at - bytes.begin())] = r.x;
    } while (pango_layout_iter_next_char(it));
    pango_layout_iter_free(it);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    starts.back() = logical.x + logical.width;
    // The low half of a pair starts with its pair.
    for (size_t i = 1; i < starts.size(); ++i)
      if (starts[i] < 0) starts[i] = starts[i - 1];
  }
  // How many units lie before pixel x.
  int UnitsBefore(int x) const {
    int index = 0, trailing = 0;
    pango_layout_xy_to_index(layout, std::max(0, x) * PANGO_SCALE, 0, &index, &trailing);
    auto it = std::upper_bound(bytes.begin(), bytes.end(), index);
    return std::max(0, (int)(it - bytes.begin()) - 1);
  }
  // Where the first units units end, in pango units (-1 when it cannot be
  // told).
  int UnitsAt(int units) const {
    if (!leftToRight || units < 0 || units >= (int)bytes.size()) return -1;
    // A few questions are asked of pango; many (wrapping) walk the line once.
    if (starts.empty() && ++asked <= 8) {
      if (units + 1 == (int)bytes.size()) {
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        return logical.x + logical.width;
      }
      PangoRectangle r;
      pango_layout_index_to_pos(layout, bytes[(size_t)units], &r);
      return r.x;
    }
    if (starts.empty()) Walk();
    return starts[(size_t)units];
  }
  // Pixel where the first units units end (-1 when it cannot be told).
  int EndOf(int units) const {
    int u = UnitsAt(units);
    return u < 0 ? -1 : u / PANGO_SCALE;
  }
  // Width in pixels of units [a, b) drawn as they lie in the line, rounded
  // up as a line's own measure is (-1 when it cannot be told).
  int WidthOf(int a, int b) const {
    int ua = UnitsAt(a), ub = UnitsAt(b);
    if (ua < 0 || ub < 0) return -1;
    return (std::max(0, ub - ua) + PANGO_SCALE - 1) / PANGO_SCALE;
  }
};

// Whether a part of a laid-out line can be drawn and measured as it lies in
// the line: the layout is the plain one (no decorations, no extra spacing).
bool DrawnInPlace(DC* dc, FontInfo* f, const PrefixMeasure& m) {
  return m.leftToRight && !f->underline && !f->strike && dc->st.charExtra == 0;
}

// Draws units [from, to) of source as they lie in its laid-out line, and
// "..." after them when dots, with the cell's top-left of the part at surface
// (sx, sy). This is what drawing the part on its own gives, without laying
// it out anew: a character's advance does not depend on its neighbours.
void RenderPiece(DC* dc, FontInfo* f, const std::u16string& source, int from, int to, bool dots, int sx, int sy,
                 const Rgn* extraClip) {
  if (from >= to || !dc->Surf()) return;
  PrefixMeasure m(f, source);
  int ua = m.UnitsAt(from), ub = m.UnitsAt(to);
  if (ua < 0 || ub < 0) {
    RenderLine(dc, f, source.substr((size_t)from, (size_t)(to - from)) + (dots ? u"..." : u""), sx, sy, extraClip);
    return;
  }
  int headW = (ub - ua + PANGO_SCALE / 2) / PANGO_SCALE;
  Laid* dotsLaid = dots ? &Eng().Lay(f, u"...", false, 0) : nullptr;
  Laid& l = m.laid;
  l.Extents();
  const PangoRectangle &ink = l.ink, &logical = l.logical;
  int margin = 2 + f->em;  // ink beyond the advances at either end
  int x0 = -margin, x1 = headW + (dotsLaid ? dotsLaid->width : 0) + margin;
  int y0 = std::min(0, ink.y) - 2;
  int y1 = std::max(logical.y + logical.height, ink.y + ink.height) + 2;
  int oy = sy + f->ascent - l.baseline + y0;
  int byteA = m.bytes[(size_t)from], byteB = m.bytes[(size_t)to];
  double baseline = pango_layout_get_baseline(l.layout) / (double)PANGO_SCALE;
  RenderMasked(dc, sx + x0, oy, x1 - x0, y1 - y0, extraClip, [&](cairo_t* cr, int dx, int dy) {
    PangoLayoutLine* line = pango_layout_get_line_readonly(l.layout, 0);
    if (!line) return;
    struct Part {
      PangoFont* font;
      PangoGlyphString* glyphs;
      int x;  // pango units from the part's left
    };
    std::vector<Part> parts;
    int runX = 0;  // pango units from the line's left
    for (GSList* r = line->runs; r; r = r->next) {
      auto* run = static_cast<PangoGlyphItem*>(r->data);
      PangoGlyphString* gs = run->glyphs;
      PangoItem* item = run->item;
      int x = runX, first = -1, last = -1, firstX = 0;
      for (int i = 0; i < gs->num_glyphs; ++i) {
        int at = item->offset + gs->log_clusters[i];
        if (at >= byteA && at < byteB) {
          if (first < 0) {
            first = i;
            firstX = x;
          }
          last = i;
        }
        x += gs->glyphs[i].geometry.width;
      }
      runX = x;
      if (first < 0) continue;
      int n = last - first + 1;
      PangoGlyphString* part = pango_glyph_string_new();
      pango_glyph_string_set_size(part, n);
      std::memcpy(part->glyphs, gs->glyphs + first, sizeof(PangoGlyphInfo) * (size_t)n);
      std::memcpy(part->log_clusters, gs->log_clusters + first, sizeof(int) * (size_t)n);
      parts.push_back(Part{item->analysis.font, part, firstX - ua});
    }
    // The dots join the last run when they are in its font, as in one line:
    // where the last letter's ink meets the first dot, the coverage adds up.
    bool dotsDrawn = !dotsLaid;
    if (dotsLaid && !parts.empty()) {
      PangoLayoutLine* dl = pango_layout_get_line_readonly(dotsLaid->layout, 0);
      auto* drun = dl && dl->runs && !dl->runs->next ? static_cast<PangoGlyphItem*>(dl->runs->data) : nullptr;
      Part& back = parts.back();
      if (drun && drun->item->analysis.font == back.font &&
          back.x + pango_glyph_string_get_width(back.glyphs) == ub - ua) {
        int n0 = back.glyphs->num_glyphs, nd = drun->glyphs->num_glyphs;
        pango_glyph_string_set_size(back.glyphs, n0 + nd);
        std::memcpy(back.glyphs->glyphs + n0, drun->glyphs->glyphs, sizeof(PangoGlyphInfo) * (size_t)nd);
        for (int k = 0; k < nd; ++k) back.glyphs->log_clusters[n0 + k] = back.glyphs->log_clusters[n0 - 1];
        dotsDrawn = true;
      }
    }
    for (Part& p : parts) {
      cairo_move_to(cr, dx - x0 + p.x / (double)PANGO_SCALE, dy - y0 + baseline);
      pango_cairo_show_glyph_string(cr, p.font, p.glyphs);
      pango_glyph_string_free(p.glyphs);
    }
    if (!dotsDrawn) {
      cairo_move_to(cr, dx - x0 + headW, dy - y0);
      pango_cairo_show_layout(cr, dotsLaid->layout);
    }
  });
}

// A part of a laid-out line at logical (x, y) from the top-left, with its
// background box in OPAQUE mode and the dots after it when it has them.
void PieceRun(DC* dc, int x, int y, const Line& l, int width, const Rgn* extraClip) {
  FontInfo* f = FontOf(dc);
  int sx = dc->Sx(x), sy = dc->Sy(y);
  if (dc->st.bkMode == OPAQUE)
    FillSurfaceRect(dc, RECT{sx, sy, sx + width, sy + f->height}, ToPixel(Resolve(dc->st.bkColor)), extraClip);
  RenderPiece(dc, f, l.source, l.from, l.to, l.dots, sx, sy, extraClip);
}

// How far the width of a cut text laid out alone may be from its estimate
// out of the whole line (kerning and ligatures at the cut): two pixels at
// the sizes of dialogs, more for larger fonts.
int CutSlack(const FontInfo* f) { return 2 + f->em / 8; }

int DotsWidth(DC* dc, FontInfo* f) {
  if (f->dots < 0) f->dots = Eng().MeasureWidth(f, u"...");
  return f->dots + 3 * dc->st.charExtra;
}

// Cuts s to fit maxW with "..." at the end (or in a path, before the last
// part when path). The end cut is at any character; the word cut drops the
// words that do not fit and cuts inside a word only when it is the first.
// When piece is given and the cut is an end or word cut of a plain line, the
// head is measured where it lies in s and piece says so, so that nothing is
// laid out anew to measure or draw it.
std::u16string Ellipsize(DC* dc, FontInfo* f, const std::u16string& s, int maxW, bool path, bool word,
                         Line* piece = nullptr) {
  if (Width(dc, f, s) <= maxW) return s;
  const std::u16string dots = u"...";
  PrefixMeasure measure(f, s);
  // The head of n units followed by after cannot fit: its estimate is over.
  auto surelyNot = [&](int n, int afterWidth) {
    int end = measure.EndOf(n);
    return end >= 0 && end + n * dc->st.charExtra + afterWidth > maxW + CutSlack(f);
  };
  if (path) {
    size_t slash = s.find_last_of(u"\\/");
    if (slash != std::u16string::npos && slash > 0) {
      std::u16string tail = s.substr(slash);
      std::u16string rest = dots + tail;
      int restW = Width(dc, f, rest);
      int k = LongestFitting(
          1, (int)slash, measure.UnitsBefore(maxW - restW),
          [&](int n) { return Width(dc, f, s.substr(0, (size_t)n) + rest) <= maxW; },
          [&](int n) { return surelyNot(n, restW); });
      std::u16string head = s.substr(0, (size_t)std::max(0, k));
      if (!head.empty() || restW <= maxW) return head + rest;
    }
  }
  int dotsW = DotsWidth(dc, f);
  bool inPlace = piece && DrawnInPlace(dc, f, measure);
  auto width = [&](int n) {
    return inPlace ? measure.WidthOf(0, n) + dotsW : Width(dc, f, s.substr(0, (size_t)n) + dots);
  };
  std::u16string head = s;
  if (word) {
    while (!head.empty() && width((int)head.size()) > maxW) {
      size_t sp = head.find_last_of(u' ');
      if (sp == std::u16string::npos) break;
      head.resize(sp);
    }
  }
  auto fits = [&](int n) { return width(n) <= maxW; };
  int n = (int)head.size();
  int k = word && fits(n) ? n
                          : LongestFitting(1, n, measure.UnitsBefore(maxW - dotsW), fits,
                                           [&](int m) { return surelyNot(m, dotsW); });
  head.resize((size_t)std::max(0, k));
  if (head.empty()) {
    std::u16string d = dots;
    while (!d.empty() && Width(dc, f, d) > maxW) d.pop_back();
    return d;
  }
  if (inPlace) {
    piece->source = s;
    piece->from = 0;
    piece->to = k;
    piece->dots = true;
    piece->width = width(k);
  }
  return head + dots;
}

// Wraps a paragraph at spaces to maxW; a word longer than a line is broken
// between characters. Each line takes as many words as fit, measured on
// their own. A paragraph that needs wrapping is laid out once as a whole,
// which gives each line a first guess and rules out the candidates that
// surely do not fit; a short one is measured a word at a time. A plain
// paragraph laid out whole has its lines measured and drawn where they lie
// in it, as pango wraps, and they come back as parts of p.
std::vector<Line> Wrap(DC* dc, FontInfo* f, const std::u16string& p, int maxW) {
  std::vector<Line> out;
  if (p.empty()) {
    out.push_back(Line{p});
    return out;
  }
  std::optional<PrefixMeasure> measure;
  if ((int64_t)p.size() * (f->aveChar + dc->st.charExtra) > (int64_t)std::max(1, maxW)) measure.emplace(f, p);
  const bool inPlace = measure && DrawnInPlace(dc, f, *measure);
  const int slack = 2 * CutSlack(f);  // a part of a line has two cuts
  // Estimated width of p[a, b); -1 when it cannot be told.
  auto estimate = [&](size_t a, size_t b) {
    if (!measure) return -1;
    int ea = measure->EndOf((int)a), eb = measure->EndOf((int)b);
    return ea < 0 || eb < 0 ? -1 : eb - ea + dc->st.charExtra * (int)(b - a);
  };
  auto surelyNot = [&](size_t a, size_t b) {
    int w = estimate(a, b);
    return w >= 0 && w > maxW + slack;
  };
  auto fits = [&](size_t a, size_t b) {
    if (inPlace) return measure->WidthOf((int)a, (int)b) <= maxW;
    return Width(dc, f, p.substr(a, b - a)) <= maxW;
  };
  size_t i = 0;
  while (i < p.size()) {
    // The ends of the words from i on, up to one that surely does not fit;
    // spaces that end the paragraph go with the line that reaches them.
    std::vector<size_t> ends;
    size_t trailing = std::u16string::npos;
    for (size_t j = i; j < p.size();) {
      size_t k = j;
      while (k < p.size() && p[k] == u' ') ++k;
      size_t e = k;
      while (e < p.size() && p[e] != u' ') ++e;
      if (e == k) {
        trailing = e;
        break;
      }
      ends.push_back(e);
      j = e;
      if (surelyNot(i, e)) break;
    }
    int words = (int)ends.size(), guess = 1;
    for (int c = 1; c <= words; ++c) {
      int w = estimate(i, ends[(size_t)c - 1]);
      if (w < 0 || w > maxW) break;
      guess = c;
    }
    int fitting = LongestFitting(
        1, words, guess, [&](int c) { return fits(i, ends[(size_t)c - 1]); },
        [&](int c) { return surelyNot(i, ends[(size_t)c - 1]); });
    size_t lastFit = std::u16string::npos;  // end of the last word that fits
    if (fitting == words && trailing != std::u16string::npos) lastFit = trailing;
    else if (fitting >= 1) lastFit = ends[(size_t)fitting - 1];
    if (lastFit == std::u16string::npos || lastFit == i) {
      // The first word alone is too wide: break it between characters.
      size_t wordEnd = i + 1;
      while (wordEnd < p.size() && p[wordEnd] != u' ') ++wordEnd;
      int from = measure ? measure->EndOf((int)i) : -1;
      int charGuess = from < 0 ? (int)i + 2 : measure->UnitsBefore(from + maxW);
      lastFit = (size_t)LongestFitting(
          (int)i + 2, (int)wordEnd, charGuess, [&](int m) { return fits(i, (size_t)m); },
          [&](int m) { return surelyNot(i, (size_t)m); });
    }
    Line line;
    line.text = p.substr(i, lastFit - i);
    while (!line.text.empty() && line.text.back() == u' ') line.text.pop_back();
    if (inPlace && !line.text.empty()) {
      line.from = (int)i;
      line.to = (int)(i + line.text.size());
      line.width = measure->WidthOf(line.from, line.to);
    }
    out.push_back(std::move(line));
    i = lastFit;
    while (i < p.size() && p[i] == u' ') ++i;
  }
  return out;
}

int DoDrawText(HDC hdc, LPCWSTR text, int count, LPRECT rc, UINT fmt, LPDRAWTEXTPARAMS params) {
  std::lock_guard<std::recursive_mutex> lk(Lock());
  DC* dc = GetDC(hdc);
  if (!dc || !rc) return 0;
  if (!text) {
    if (count) return 0;
    text = u"";
  }
  std::u16string all = Str(text, count);
  FontInfo* f = FontOf(dc);
  int lineH = f->height;
  if (fmt & DT_EXTERNALLEADING) lineH += 0;
  RECT r = *rc;
  if (params) {
    r.left += params->iLeftMargin;
    r.right -= params->iRightMargin;
  }
  int maxW = r.right - r.left;
  int tabWidth = 8 * f->aveChar;
  if (fmt & DT_TABSTOP) tabWidth = (int)((fmt >> 8) & 0xFF) * f->aveChar;
  if (params && params->iTabLength > 0) tabWidth = params->iTabLength * f->aveChar;
  tabWidth = std::max(1, tabWidth);
  bool single = fmt & DT_SINGLELINE;

  // Paragraphs.
  std::vector<std::u16string> paras;
  if (single) {
    std::u16string s;
    for (char16_t c : all)
      if (c != u'\r' && c != u'\n') s += c;
    paras.push_back(s);
  } else {
    std::u16string cur;
    for (size_t i = 0; i < all.size(); ++i) {
      if (all[i] == u'\r' || all[i] == u'\n') {
        paras.push_back(cur);
        cur.clear();
        if (all[i] == u'\r' && i + 1 < all.size() && all[i + 1] == u'\n') ++i;
      } else {
        cur += all[i];
      }
    }
    paras.push_back(cur);
  }

  std::vector<Line> lines;
  for (auto& p : paras) {
    int prefix = -1;
    std::u16string t = (fmt & DT_NOPREFIX) ? p : StripPrefix(p, prefix);
    if (fmt & DT_EXPANDTABS) t = ExpandTabs(dc, f, t, tabWidth);
    if ((fmt & DT_WORDBREAK) && !single) {
      int base = 0;
      for (auto& l : Wrap(dc, f, t, std::max(1, maxW))) {
        size_t at = l.from >= 0 ? (size_t)l.from : t.find(l.text, (size_t)base);
        if (at == std::u16string::npos) at = (size_t)base;
        if (prefix >= (int)at && prefix < (int)(at + l.text.size())) l.prefix = prefix - (int)at;
        if (l.from >= 0) l.source = t;
        base = (int)(at + l.text.size());
        lines.push_back(std::move(l));
      }
    } else {
      lines.push_back(Line{t, prefix});
    }
  }
  // An edit control shows no partly visible last line.
  if ((fmt & DT_EDITCONTROL) && !(fmt & DT_CALCRECT) && lines.size() > 1) {
    int fit = std::max(1, (int)((rc->bottom - rc->top) / std::max(1, lineH)));
    if ((int)lines.size() > fit) lines.resize((size_t)fit);
  }
  bool ellipsis = fmt & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS);
  if (ellipsis)
    for (auto& l : lines) {
      // With both end and word ellipsis the end's character cut wins.
      // A line that is itself a part of a wrapped paragraph is cut on its own.
      Line cut;
      std::u16string e = Ellipsize(dc, f, l.text, maxW, fmt & DT_PATH_ELLIPSIS,
                                   (fmt & DT_WORD_ELLIPSIS) && !(fmt & DT_END_ELLIPSIS),
                                   l.from >= 0 ? nullptr : &cut);
      if (e != l.text) {
        if (l.prefix >= (int)e.size() - 3) l.prefix = -1;
        cut.text = e;
        cut.prefix = l.prefix;
        l = std::move(cut);
      }
    }
  int total = lineH * (int)lines.size();
  std::vector<int> widths;
  int widest = 0;
  for (auto& l : lines) {
    widths.push_back(l.width >= 0 ? l.width : Width(dc, f, l.text));
    widest = std::max(widest, widths.back());
  }
  if (params) params->uiLengthDrawn = (UINT)all.size();
  if (fmt & DT_CALCRECT) {
    int w = widest;
    if (ellipsis && w > maxW) w = maxW;
    rc->right = rc->left + w + (params ? params->iLeftMargin + params->iRightMargin : 0);
    rc->bottom = rc->top + total;
    return total;
  }
  int y = r.top;
  if (single) {
    if (fmt & DT_VCENTER) y = r.top + ((r.bottom - r.top) - lineH) / 2;
    else if (fmt & DT_BOTTOM) y = r.bottom - lineH;
  }
  Rgn clip;
  bool clipped = !(fmt & DT_NOCLIP);
  if (clipped) clip = Rgn::FromRect(dc->Sx(rc->left), dc->Sy(rc->top), dc->Sx(rc->right), dc->Sy(rc->bottom));
  UINT savedAlign = dc->st.textAlign;
  dc->st.textAlign = TA_LEFT | TA_TOP;
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& l = lines[i];
    int x = r.left;
    if (fmt & DT_CENTER) x = r.left + (maxW - widths[i]) / 2;
    else if (fmt & DT_RIGHT) x = r.right - widths[i];
    if (!(fmt & DT_PREFIXONLY)) {
      if (l.from >= 0) PieceRun(dc, x, y, l, widths[i], clipped ? &clip : nullptr);
      else TextRun(dc, x, y, l.text, clipped ? &clip : nullptr, true);
    }
    if (l.prefix >= 0 && !(fmt & DT_HIDEPREFIX) && l.prefix < (int)l.text.size()) {
      // Where the character sits in the line, by pango's measure of the line
      // itself (or of the paragraph it lies in); text it cannot measure so
      // is measured piece by piece.
      PrefixMeasure m(f, l.from >= 0 ? l.source : l.text);
      int shift = l.from >= 0 ? l.from : 0;
      int base0 = l.from >= 0 ? m.UnitsAt(shift) : 0;
      auto endOf = [&](int n) {
        int u = m.UnitsAt(n + shift);
        return u < 0 || base0 < 0 ? -1 : (u - base0) / PANGO_SCALE;
      };
      int e0 = endOf(l.prefix), e1 = endOf(l.prefix + 1);
      int extra = dc->st.charExtra;
      int px0 = x + (e0 >= 0 ? e0 + extra * l.prefix : Width(dc, f, l.text.substr(0, (size_t)l.prefix)));
      int px1 = x + (e1 >= 0 ? e1 + extra * (l.prefix + 1) : Width(dc, f, l.text.substr(0, (size_t)l.prefix + 1)));
      int uy = dc->Sy(y + f->ascent + 1);
      FillSurfaceRect(dc, RECT{dc->Sx(px0), uy, dc->Sx(px1), uy + 1}, ToPixel(Resolve(dc->st.textColor)),
                      clipped ? &clip : nullptr);
    }
    y += lineH;
  }
  dc->st.textAlign = savedAlign;
  if (single && (fmt & (DT_VCENTER | DT_BOTTOM))) return y - rc->top;
  return total;
}

}  // namespace

namespace tav::gdi {
void TextShutdown() {}
}  // namespace tav::gdi

extern "C" {

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count) {
  std::lock_guard<std::recursive_mutex> lk(Lock());
  DC* dc = GetDC(hdc);
  if (!dc || count < 0 || (!text && count)) return FALSE;
  TextRun(dc, x, y, Str(text, count), nullptr, true);
  return TRUE;
}

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* r, LPCWSTR text, UINT count, const INT* dx) {
  std::lock_guard<std::recursive_mutex> lk(Lock());
  DC* dc = GetDC(hdc);
  if (!dc || (!text && count)) return FALSE;
  Rgn box;
  bool haveBox = r != nullptr;
  if (haveBox) box = Rgn::FromRect(dc->Sx(r->left), dc->Sy(r->top), dc->Sx(r->right), dc->Sy(r->bottom));
  if (haveBox && (options & ETO_OPAQUE)) {
    RECT s = box.Box();
    if (!box.Empty()) FillSurfaceRect(dc, s, ToPixel(Resolve(dc->st.bkColor)), nullptr);
  }
  const Rgn* clip = (haveBox && (options & ETO_CLIPPED)) ? &box : nullptr;
  std::u16string s = Str(text, (int)count);
  bool box2 = !(haveBox && (options & ETO_OPAQUE));
  if (!dx) {
    TextRun(dc, x, y, s, clip, box2);
    return TRUE;
  }
  // Explicit advances: one character at a time.
  UINT al = dc->st.textAlign;
  dc->st.textAlign = al & ~TA_UPDATECP;
  int cx = x;
  for (size_t i = 0; i < s.size(); ++i) {
    TextRun(dc, cx, y, s.substr(i, 1), clip, box2);
    cx += dx[i];
  }
  dc->st.textAlign = al;
  if (al & TA_UPDATECP) dc->st.pos.x = cx;
  return TRUE;
}

int DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT r, UINT format) {
  return DoDrawText(hdc, text, count, r, format, nullptr);
}

int DrawTextExW(HDC hdc, LPWSTR text, int count, LPRECT r, UINT format, LPDRAWTEXTPARAMS params) {
  return DoDrawText(hdc, text, count, r, format, params);
}

LONG TabbedTextOutW(HDC hdc, int x, int y, LPCWSTR text, int count, int nTabs, const INT* tabs, int origin) {
  std::lock_guard<std::recursive_mutex> lk(Lock());
  DC* dc = GetDC(hdc);
  if (!dc) return 0;
  FontInfo* f = FontOf(dc);
  std::u16string s = Str(text, count);
  int tw = (nTabs > 0 && tabs) ? tabs[0] : 8 * f->aveChar;
  std::u16string exp = ExpandTabs(dc, f, s, std::max(1, tw));
  TextRun(dc, x, y, exp, nullptr, true);
  return MAKELONG(Width(dc, f, exp), f->height);
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE size) {
  std::lock_guard<std::recursive_mutex> lk(Lock());
  DC* dc = GetDC(hdc);
  if (!dc || !size || count < 0 || (!text && count)) return FALSE;
  FontInfo* f = FontOf(dc);
  size->cx = Width(dc, f, Str(text, count));
  size->cy = f->height;
  return TRUE;
}

BOOL GetTextExtentPointW(HDC hdc, LPCWSTR text, int count, LPSIZE size) {
  return GetTextExtentPoint32W(hdc, text, count, size);
}

BOOL GetTextExtentExPointW(HDC hdc, LPCWSTR text, int count, int maxExtent, LPINT fit, LPINT dx, LPSIZE size) {
  std::lock_guard<std::recursive_mutex> lk(Lock());
  DC* dc = GetDC(hdc);
  if (!dc || count < 0 || (!text && count)) return FALSE;
  FontInfo* f = FontOf(dc);
  std::u16string s = Str(text, count);
  int n = 0;
  for (int i = 0; i < count; ++i) {
    int w = Width(dc, f, s.substr(0, (size_t)i + 1));
    if (dx) dx[i] = w;
    if (w <= maxExtent || maxExtent < 0) n = i + 1;
  }
  if (fit) *fit = n;
  if (size) {
    size->cx = Width(dc, f, s);
    size->cy = f->height;
  }
  return TRUE;
}

int GetTextCharsetInfo(HDC hdc, LPFONTSIGNATURE sig, DWORD) {
  if (sig) *sig = FONTSIGNATURE{};
  std::lock_guard<std::recursive_mutex> lk(Lock());
  DC* dc = GetDC(hdc);
  if (!dc) return DEFAULT_CHARSET;
  return FontOf(dc)->lf.lfCharSet;
}

BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW tm) {
  std::lock_guard<std::recursive_mutex> lk(Lock());
  DC* dc = GetDC(hdc);
  if (!dc || !tm) return FALSE;
  FontInfo* f = FontOf(dc);
  TEXTMETRICW t{};
  t.tmHeight = f->height;
  t.tmAscent = f->ascent;
  t.tmDescent = f->descent;
  t.tmInternalLeading = std::max(0, f->height - f->em);
  t.tmExternalLeading = 0;
  t.tmAveCharWidth = f->aveChar;
  t.tmMaxCharWidth = std::max(f->maxChar, f->aveChar);
  t.tmWeight = f->lf.lfWeight ? f->lf.lfWeight : FW_NORMAL;
  t.tmDigitizedAspectX = 96;
  t.tmDigitizedAspectY = 96;
  t.tmFirstChar = 0x20;
  t.tmLastChar = 0xFFFC;
  t.tmDefaultChar = 0x1F;
  t.tmBreakChar = 0x20;
  t.tmItalic = f->lf.lfItalic ? 1 : 0;
  t.tmUnderlined = f->lf.lfUnderline ? 1 : 0;
  t.tmStruckOut = f->lf.lfStrikeOut ? 1 : 0;
  bool fixed = MapFamily(f->lf) == "Liberation Mono";
  // TMPF_FIXED_PITCH set means a variable-pitch font.
  t.tmPitchAndFamily = (BYTE)((fixed ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE |
                              (fixed ? FF_MODERN : FF_SWISS));
  t.tmCharSet = f->lf.lfCharSet;
  *tm = t;
  return TRUE;
}

int GetTextFaceW(HDC hdc, int count, LPWSTR face) {
  DC* dc = GetDC(hdc);
  if (!dc) return 0;
  const LOGFONTW& lf = CurrentFont(dc)->lf;
  int n = 0;
  while (n < LF_FACESIZE && lf.lfFaceName[n]) ++n;
  if (!face) return n + 1;
  int k = std::min(n, count - 1);
  if (k < 0) return 0;
  for (int i = 0; i < k; ++i) face[i] = lf.lfFaceName[i];
  face[k] = 0;
  return k + 1;
}

BOOL GetCharWidth32W(HDC hdc, UINT first, UINT last, LPINT widths) {
  std::lock_guard<std::recursive_mutex> lk(Lock());
  DC* dc = GetDC(hdc);
  if (!dc || !widths || last < first) return FALSE;
  FontInfo* f = FontOf(dc);
  for (UINT c = first; c <= last; ++c) widths[c - first] = Eng().MeasureWidth(f, std::u16string(1, (char16_t)c));
  return TRUE;
}

BOOL GetCharWidthW(HDC hdc, UINT first, UINT last, LPINT widths) { return GetCharWidth32W(hdc, first, last, widths); }

BOOL GrayStringW(HDC hdc, HBRUSH brush, void* proc, LPARAM data, int count, int x, int y, int w, int h) {
  // Only the plain form: data is the text.
  if (proc || !data) return FALSE;
  DC* dc = GetDC(hdc);
  if (!dc) return FALSE;
  COLORREF old = SetTextColor(hdc, RGB(128, 128, 128));
  LPCWSTR t = reinterpret_cast<LPCWSTR>(data);
  if (count <= 0) {
    count = 0;
    while (t[count]) ++count;
  }
  BOOL ok = TextOutW(hdc, x, y, t, count);
  SetTextColor(hdc, old);
  return ok;
}

}  // extern "C"
