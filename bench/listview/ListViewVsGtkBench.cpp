// The report list view next to GTK 3's list store and tree view, in one
// process, on the same 10,000 rows by 5 columns: filling the list, its first
// paint and a repaint of the screen. The list view paints into its headless
// window surface; GTK draws its tree view (fixed row height, fixed column
// widths, the equivalent of the report view) into a cairo memory surface of
// the same size, in the same font. GTK needs a display connection to start, so the program runs
// a private Xvfb for it; nothing is drawn on it.
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>
// glib's own TRUE and FALSE give way to the platform's.
#undef TRUE
#undef FALSE

#include "XvfbServer.h"
#include "commctrl.h"
#include "windows.h"

#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 10000, kColumns = 5, kWidth = 780, kHeight = 580, kColumnWidth = 150;

// The texts of the rows, in both encodings, made once.
struct Rows {
  std::vector<std::u16string> wide[kColumns];
  std::vector<std::string> narrow[kColumns];
  Rows() {
    for (int i = 0; i < kRows; ++i) {
      std::string name = "+4915112345";
      for (int n = i, k = 0; k < 4; ++k, n /= 10) name.push_back(static_cast<char>('0' + n % 10));
      for (int c = 0; c < kColumns; ++c) {
        // No two cells alike: nothing laid out for one row serves another.
        std::string t = c == 0 ? name : "Text of cell " + std::string(1, static_cast<char>('0' + c)) + ", row " + std::to_string(i);
        narrow[c].push_back(t);
        wide[c].push_back(std::u16string(t.begin(), t.end()));
      }
    }
  }
};

const Rows& TheRows() {
  static Rows r;
  return r;
}

// ---- the project's list view ----

struct Ours {
  HWND parent = nullptr, lv = nullptr;
  Ours() {
    static ATOM a = [] {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof wc;
      wc.lpfnWndProc = DefWindowProcW;
      wc.lpszClassName = u"BenchGtkParent";
      return RegisterClassExW(&wc);
    }();
    (void)a;
    parent = CreateWindowExW(0, u"BenchGtkParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, kWidth + 20, kHeight + 20, nullptr,
                             nullptr, nullptr, nullptr);
  }
  ~Ours() { DestroyWindow(parent); }
  void Create() {
    lv = CreateWindowExW(0, WC_LISTVIEW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 0, kWidth,
                         kHeight, parent, reinterpret_cast<HMENU>(1), nullptr, nullptr);
    ListView_SetExtendedListViewStyle(lv, LVS_EX_FULLROWSELECT);
    for (int c = 0; c < kColumns; ++c) {
      std::u16string name = u"Column " + std::u16string(1, static_cast<char16_t>(u'1' + c));
      LVCOLUMNW col{};
      col.mask = LVCF_TEXT | LVCF_WIDTH;
      col.pszText = name.data();
      col.cx = kColumnWidth;
      ListView_InsertColumn(lv, c, &col);
    }
    UpdateWindow(lv);
  }
  void Fill() {
    const Rows& rows = TheRows();
    SendMessageW(lv, WM_SETREDRAW, FALSE, 0);
    SendMessageW(lv, LVM_SETITEMCOUNT, kRows, 0);
    for (int i = 0; i < kRows; ++i) {
      LVITEMW it{};
      it.mask = LVIF_TEXT | LVIF_PARAM;
      it.iItem = i;
      it.pszText = const_cast<LPWSTR>(rows.wide[0][static_cast<size_t>(i)].c_str());
      it.lParam = i;
      int row = ListView_InsertItem(lv, &it);
      for (int c = 1; c < kColumns; ++c)
        ListView_SetItemText(lv, row, c, const_cast<LPWSTR>(rows.wide[c][static_cast<size_t>(i)].c_str()));
    }
    SendMessageW(lv, WM_SETREDRAW, TRUE, 0);
  }
  // The whole control, as GTK draws its whole window: rows, header and
  // scroll bar.
  void Paint() { RedrawWindow(lv, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW); }
  void Destroy() {
    DestroyWindow(lv);
    lv = nullptr;
  }
};

// ---- GTK ----

void Pump() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

struct Peer {
  GtkWidget* window = nullptr;
  GtkWidget* view = nullptr;
  GtkListStore* store = nullptr;
  cairo_surface_t* surface = nullptr;
  Peer() {
    window = gtk_offscreen_window_new();
    gtk_window_set_default_size(GTK_WINDOW(window), kWidth, kHeight);
    GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
    view = gtk_tree_view_new();
    for (int c = 0; c < kColumns; ++c) {
      GtkCellRenderer* text = gtk_cell_renderer_text_new();
      // The list view's font: the GUI font, 11 pixels of Liberation Sans.
      PangoFontDescription* font = pango_font_description_from_string("Liberation Sans");
      pango_font_description_set_absolute_size(font, 11 * PANGO_SCALE);
      g_object_set(text, "ellipsize", PANGO_ELLIPSIZE_END, "font-desc", font, nullptr);
      pango_font_description_free(font);
      std::string name = "Column " + std::string(1, static_cast<char>('1' + c));
      GtkTreeViewColumn* col = gtk_tree_view_column_new_with_attributes(name.c_str(), text, "text", c, nullptr);
      gtk_tree_view_column_set_sizing(col, GTK_TREE_VIEW_COLUMN_FIXED);
      gtk_tree_view_column_set_fixed_width(col, kColumnWidth);
      gtk_tree_view_append_column(GTK_TREE_VIEW(view), col);
    }
    gtk_tree_view_set_fixed_height_mode(GTK_TREE_VIEW(view), TRUE);
    gtk_container_add(GTK_CONTAINER(scroller), view);
    gtk_container_add(GTK_CONTAINER(window), scroller);
    gtk_widget_show_all(window);
    Pump();
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  }
  ~Peer() {
    cairo_surface_destroy(surface);
    gtk_widget_destroy(window);
    Pump();
  }
  // The store is filled while no view shows it, as GTK's documentation
  // advises for bulk inserts; attaching it is part of the fill.
  void Fill() {
    const Rows& rows = TheRows();
    store = gtk_list_store_new(kColumns, G_TYPE_STRING, G_TYPE_STRING, G_TYPE_STRING, G_TYPE_STRING, G_TYPE_STRING);
    GtkTreeIter it;
    for (size_t i = 0; i < kRows; ++i)
      gtk_list_store_insert_with_values(store, &it, -1, 0, rows.narrow[0][i].c_str(), 1, rows.narrow[1][i].c_str(), 2,
                                        rows.narrow[2][i].c_str(), 3, rows.narrow[3][i].c_str(), 4,
                                        rows.narrow[4][i].c_str(), -1);
    gtk_tree_view_set_model(GTK_TREE_VIEW(view), GTK_TREE_MODEL(store));
  }
  // Lays out what changed, then draws the whole window into the memory surface.
  void Paint() {
    Pump();
    cairo_t* cr = cairo_create(surface);
    gtk_widget_draw(window, cr);
    cairo_destroy(cr);
  }
  int RowsShown() {
    GtkTreePath *first = nullptr, *last = nullptr;
    if (!gtk_tree_view_get_visible_range(GTK_TREE_VIEW(view), &first, &last)) return 0;
    int n = gtk_tree_path_get_indices(last)[0] - gtk_tree_path_get_indices(first)[0] + 1;
    gtk_tree_path_free(first);
    gtk_tree_path_free(last);
    return n;
  }
  void Clear() {
    gtk_tree_view_set_model(GTK_TREE_VIEW(view), nullptr);
    g_object_unref(store);
    store = nullptr;
    Pump();
  }
};

bool StartGtk(tavtest::XvfbServer& x, std::string& why) {
  static bool started = false;
  if (started) return true;
  if (!x.Start({}, "1280x1024x24")) {
    why = x.Missing();
    return false;
  }
  std::string display = "--display=" + x.Name();
  std::vector<char*> argv = {const_cast<char*>("bench_listview_gtk"), display.data(), nullptr};
  int argc = 2;
  char** args = argv.data();
  if (!gtk_init_check(&argc, &args)) {
    why = "GTK could not open the private display " + x.Name();
    return false;
  }
  started = true;
  return true;
}

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

template <class F>
Clock::duration Time(F&& f) {
  auto t0 = Clock::now();
  f();
  return Clock::now() - t0;
}

// Each iteration fills both lists, paints each once and repaints each a few
// times; the counters give each side's milliseconds and the ratio ours/GTK
// (below 1: faster than GTK).
void FillAndPaint(benchmark::State& state) {
  static tavtest::XvfbServer x;
  std::string why;
  if (!StartGtk(x, why)) {
    state.SkipWithError(("GTK cannot run: " + why).c_str());
    return;
  }
  constexpr int kRepaints = 5;
  Ours ours;
  Peer peer;
  TheRows();
  Clock::duration fill[2]{}, first[2]{}, repaint[2]{};
  int64_t n = 0;
  int rows[2] = {0, 0};  // rows each side shows in the same window
  for (auto _ : state) {
    ours.Create();
    fill[0] += Time([&] { ours.Fill(); });
    first[0] += Time([&] { ours.Paint(); });
    repaint[0] += Time([&] {
      for (int k = 0; k < kRepaints; ++k) ours.Paint();
    });
    rows[0] = static_cast<int>(SendMessageW(ours.lv, LVM_GETCOUNTPERPAGE, 0, 0));
    ours.Destroy();
    fill[1] += Time([&] { peer.Fill(); });
    first[1] += Time([&] { peer.Paint(); });
    repaint[1] += Time([&] {
      for (int k = 0; k < kRepaints; ++k) peer.Paint();
    });
    rows[1] = peer.RowsShown();
    peer.Clear();
    ++n;
  }
  if (!n) return;
  auto report = [&](const char* name, Clock::duration* t, int per) {
    double a = Ms(t[0]) / static_cast<double>(n * per), b = Ms(t[1]) / static_cast<double>(n * per);
    state.counters[std::string(name) + "_ms"] = a;
    state.counters[std::string(name) + "_gtk_ms"] = b;
    state.counters[std::string(name) + "_ratio"] = b > 0 ? a / b : 0;
  };
  report("fill", fill, 1);
  report("first_paint", first, 1);
  report("repaint", repaint, kRepaints);
  state.counters["rows_shown"] = rows[0];
  state.counters["rows_shown_gtk"] = rows[1];
}

}  // namespace

BENCHMARK(FillAndPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
