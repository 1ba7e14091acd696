// The contact and message lists are report list views of thousands of rows:
// filling one must not keep the user waiting, and a screen of it must paint
// well within a frame.
#include <benchmark/benchmark.h>

#include "commctrl.h"
#include "tav/user.h"
#include "windows.h"

#include <string>

namespace {

constexpr int kRows = 10000, kColumns = 5;

// The class is registered on the first call only, while each call makes a new window. The caller
// destroys it, and its child lists go with it.
HWND MakeParent() {
  static ATOM a = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"BenchParent";
    return RegisterClassExW(&wc);
  }();
  (void)a;
  return CreateWindowExW(0, u"BenchParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr, nullptr,
                         nullptr);
}

HWND MakeList(HWND parent) {
  HWND lv = CreateWindowExW(0, WC_LISTVIEW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 0, 780, 580,
                            parent, reinterpret_cast<HMENU>(1), nullptr, nullptr);
  ListView_SetExtendedListViewStyle(lv, LVS_EX_FULLROWSELECT);
  for (int c = 0; c < kColumns; ++c) {
    // One character holds the digit, which works for up to nine columns. The string must outlive
    // the insert call, since col only points into it.
    std::u16string name = u"Column " + std::u16string(1, static_cast<char16_t>(u'1' + c));
    LVCOLUMNW col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.pszText = name.data();
    col.cx = 150;
    ListView_InsertColumn(lv, c, &col);
  }
  return lv;
}

void Fill(HWND lv) {
  SendMessageW(lv, WM_SETREDRAW, FALSE, 0);
  // Announces the number of rows so that the control can reserve memory once. It adds no rows
  // itself.
  SendMessageW(lv, LVM_SETITEMCOUNT, kRows, 0);
  char16_t buf[32];
  for (int i = 0; i < kRows; ++i) {
    std::u16string name = u"+4915112345";
    // Appends the four decimal digits of i, lowest first: 1234 becomes "4321". Four digits keep
    // all names different up to 10,000 rows.
    for (int n = i, k = 0; k < 4; ++k, n /= 10) name.push_back(static_cast<char16_t>(u'0' + n % 10));
    LVITEMW it{};
    it.mask = LVIF_TEXT | LVIF_PARAM;
    it.iItem = i;
    it.pszText = name.data();
    it.lParam = i;
    int row = ListView_InsertItem(lv, &it);
    for (int c = 1; c < kColumns; ++c) {
      int len = 0;
      // The 13 characters, one digit and the closing zero take 15 of the 32 places in buf.
      for (const char16_t* p = u"Text of cell "; *p; ++p) buf[len++] = *p;
      buf[len++] = static_cast<char16_t>(u'0' + c);
      buf[len] = 0;
      ListView_SetItemText(lv, row, c, buf);
    }
  }
  SendMessageW(lv, WM_SETREDRAW, TRUE, 0);
}

// Inserting 10,000 rows of 5 columns.
void FillReport(benchmark::State& state) {
  HWND parent = MakeParent();
  for (auto _ : state) {
    // Creating and destroying the list stay outside the clock, so each iteration times the filling
    // of an empty list.
    state.PauseTiming();
    HWND lv = MakeList(parent);
    state.ResumeTiming();
    Fill(lv);
    state.PauseTiming();
    DestroyWindow(lv);
    state.ResumeTiming();
  }
  DestroyWindow(parent);
  state.SetItemsProcessed(state.iterations() * kRows);
}

// One screen of the full list painted into its window.
void PaintScreen(benchmark::State& state) {
  HWND parent = MakeParent();
  HWND lv = MakeList(parent);
  Fill(lv);
  for (auto _ : state) {
    // Marks the whole client area without asking for the background to be erased. UpdateWindow
    // paints it before returning.
    InvalidateRect(lv, nullptr, FALSE);
    UpdateWindow(lv);
  }
  state.counters["rows_per_screen"] = static_cast<double>(SendMessageW(lv, LVM_GETCOUNTPERPAGE, 0, 0));
  DestroyWindow(parent);
}

// Scrolling a page down and painting, as the wheel or the scroll bar does.
void ScrollPage(benchmark::State& state) {
  HWND parent = MakeParent();
  HWND lv = MakeList(parent);
  Fill(lv);
  for (auto _ : state) {
    SendMessageW(lv, WM_VSCROLL, SB_PAGEDOWN, 0);
    // Goes back to the top once the first visible row reaches 9,900, so that the next page down
    // has rows to scroll to. The margin of 100 must stay larger than one screen, because the top
    // index stops about a screen short of the end.
    if (SendMessageW(lv, LVM_GETTOPINDEX, 0, 0) >= kRows - 100) SendMessageW(lv, WM_VSCROLL, SB_TOP, 0);
    UpdateWindow(lv);
  }
  DestroyWindow(parent);
}

}  // namespace

BENCHMARK(FillReport)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollPage)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
