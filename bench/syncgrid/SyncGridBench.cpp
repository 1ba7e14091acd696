// A two-way sync can leave thousands of conflicts: the grid must fill, sort
// them (keeping the chosen rows chosen) and paint a screen without a pause
// the user notices.
#include <benchmark/benchmark.h>

#include "ShippedResources.h"
#include "SyncCtrl.h"

#include <tav/user.h>

#include <vector>

namespace {

constexpr int kRows = 5000;

// Parent window for the grids. The benchmarks declare it before the grid, so the grid object is
// destroyed first and its parent still exists then.
class Host : public CWnd {
 public:
  Host() { CreateEx(0, AfxRegisterWndClass(0), u"bench", WS_POPUP | WS_VISIBLE, 0, 0, 620, 420, nullptr, nullptr); }
  ~Host() override {
    if (GetSafeHwnd()) DestroyWindow();
  }
};

struct Data {
  Data() {
    const char16_t* sides[] = {u"Outlook", u"Phone", u"Skip"};
    for (int i = 0; i < kRows; ++i) {
      CString name, note;
      // 7919 and 5000 share no factor, so the names are distinct but out of order: rows 0, 1 and 2
      // get 00000, 02919 and 00838.
      name.Format(u"Contact %05d", (i * 7919) % kRows);
      // The product must fit an int: at 5000 rows it peaks near 524 million, and it would overflow
      // beyond i = 20505.
      note.Format(u"+4915112%05d", (i * 104729) % 100000);
      // Only three values occur in the second column, so sorting by it meets long runs of equal
      // keys.
      rows.push_back({CSyncCtrlItem(static_cast<const WCHAR*>(name)), CSyncCtrlItem(sides[i % 3]),
                      CSyncCtrlItem(static_cast<const WCHAR*>(note))});
    }
    for (const char16_t* s : sides) choices.AddTail(CString(s));
  }
  std::vector<std::vector<CSyncCtrlItem>> rows;
  CStringList choices;
};

Data& Shared() {
  // Loaded once, ahead of the data, and never deleted, so the resources outlast every grid.
  static tavtest::ShippedResources* pack = [] {
    auto* p = new tavtest::ShippedResources;
    p->Load();
    return p;
  }();
  (void)pack;
  static Data data;
  return data;
}

void MakeColumns(CSyncCtrl& grid, Data& d) {
  grid.InsertColumn(0, u"Name", -1, 200, HDF_LEFT, CSyncColumn::KIND_TEXT, nullptr);
  grid.InsertColumn(1, u"Winner", -1, 120, HDF_LEFT, CSyncColumn::KIND_COMBO, &d.choices);
  grid.InsertColumn(2, u"Number", -1, 200, HDF_LEFT, CSyncColumn::KIND_EDIT, nullptr);
}

void Fill(CSyncCtrl& grid, Data& d, bool redraw) {
  for (int i = 0; i < kRows; ++i) {
    // The row data goes to the index the grid returns, not to an assumed position i.
    int at = grid.AddRowItems(d.rows[i].data(), 3, redraw);
    grid.SetRowItemData(at, static_cast<DWORD>(i));
  }
}

void SyncGridFill(benchmark::State& state) {
  Data& d = Shared();
  Host host;
  CSyncCtrl grid;
  grid.Create(CSyncCtrl::kClassName, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &host, 1);
  MakeColumns(grid, d);
  for (auto _ : state) {
    // Clearing is inside the timed loop, so from the second pass on the figure includes removing
    // 5000 rows.
    grid.RemoveAll(false);
    Fill(grid, d, state.range(0) != 0);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(SyncGridFill)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Sorting by one column, alternately ascending and descending, with every
// tenth row selected.
void SyncGridSort(benchmark::State& state) {
  Data& d = Shared();
  Host host;
  CSyncCtrl grid;
  grid.Create(CSyncCtrl::kClassName, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &host, 1);
  MakeColumns(grid, d);
  Fill(grid, d, false);
  grid.SetMultiselectOn(true);
  grid.SelectAll();
  CDWordArray* sel = grid.GetMultiSelectIndex();
  // Runs backwards because RemoveAt shifts the later entries down; positions 0, 10, 20 and so on
  // stay.
  for (INT_PTR i = sel->GetSize() - 1; i >= 0; --i)
    if (i % 10) sel->RemoveAt(i);
  const int column = static_cast<int>(state.range(0));
  int order = 0;
  for (auto _ : state) {
    grid.SortList(order, column);
    // Flips between 0 and 1; with a fixed order, passes after the first would sort rows already in
    // place.
    order = 1 - order;
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(SyncGridSort)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void SyncGridPaintScreen(benchmark::State& state) {
  Data& d = Shared();
  Host host;
  CSyncCtrl grid;
  grid.Create(CSyncCtrl::kClassName, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &host, 1);
  MakeColumns(grid, d);
  Fill(grid, d, false);
  grid.SetRowSelected(3);
  for (auto _ : state) {
    grid.Invalidate();
    // Paints at once; no message loop runs here, so Invalidate alone would only leave the paint
    // pending.
    grid.UpdateWindow();
  }
}
BENCHMARK(SyncGridPaintScreen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
