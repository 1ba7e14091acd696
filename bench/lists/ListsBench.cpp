// A folder of the SMS window can hold tens of thousands of messages: the
// message list must fill, sort and paint them close to what the plain list
// view costs for the same rows.
#include <benchmark/benchmark.h>

#include "MessageListControl.h"
#include "ShippedResources.h"

#include <tav/user.h>

namespace {

constexpr int kMessages = 10000;

// A visible parent for the 800 by 600 lists. The benchmarks declare it before their list, so the
// list object is destroyed first and the parent window after it.
class Host : public CWnd {
 public:
  Host() {
    CreateEx(0, AfxRegisterWndClass(0), u"bench", WS_POPUP | WS_VISIBLE, 0, 0, 820, 620, nullptr, nullptr);
  }
  ~Host() override {
    if (GetSafeHwnd()) DestroyWindow();
  }
};

struct Data {
  Data() {
    for (int i = 0; i < kMessages; ++i) {
      CMessageItem m;
      CString number, text;
      // 7919 shares no factor with 100000, so all the numbers differ and come in scattered order:
      // message 1 ends in 07919, message 13 in 02947. The largest product, about 79 million, fits
      // an int.
      number.Format(u"+4915112%05d", (i * 7919) % 100000);
      text.Format(u"Message %d about the meeting on day %d, see you there", i, i % 31);
      m.SetSendOrReceivedPhoneNumber(number);
      m.SetMainMessage(text);
      // Every third message, from message 0 on, gets status 0 and the others 1, so the list holds
      // both kinds.
      m.SetReadOrNotStatus(i % 3 != 0);
      // A spread of times between 2020 and 2026.
      ULONGLONG t = 132223104000000000ull + (ULONGLONG)((i * 104729) % kMessages) * 20000000000ull;
      // The 64-bit time goes in as its high and low halves. Its multiplier shares no factor with
      // kMessages, so every message has a time of its own, out of list order.
      m.SetSendOrReceivedTime((UINT)(t >> 32), (UINT)t, TRUE);
      messages.AddTail(m);
    }
    const char16_t* heads[] = {u"Name", u"Number", u"Date", u"Text"};
    for (int i = 0; i < 4; ++i) {
      cols[i].nColumn = i;
      cols[i].strHeading = heads[i];
      cols[i].nWidth = 180;
    }
  }
  CList<CMessageItem, CMessageItem&> messages;
  _COLUMN_CONTENTS cols[4];
};

// The resources are loaded before the data is built, and both stay until the process ends. The
// benchmarks call this ahead of their timed loops, so the first call's cost is not measured, and
// all of them work on the same messages.
Data& Shared() {
  static tavtest::ShippedResources* pack = [] {
    auto* p = new tavtest::ShippedResources;
    p->Load();
    return p;
  }();
  (void)pack;
  static Data data;
  return data;
}

void MessageListFill(benchmark::State& state) {
  Data& d = Shared();
  Host host;
  CMessageListControl list;
  list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 800, 600), &host, 1);
  list.Initialize(d.cols, 4, 0, 0, 0, 0, 0);
  // The control is created once, outside the loop, so each pass after the first fills a list that
  // already holds the rows.
  for (auto _ : state) list.SetDisplayCurrentItemListWithoutReordering(6, d.messages, nullptr);
  state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(MessageListFill)->Unit(benchmark::kMillisecond);

// The plain list view given the same four texts per row.
void PlainListViewFill(benchmark::State& state) {
  Data& d = Shared();
  Host host;
  CListCtrl list;
  list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 800, 600), &host, 1);
  for (int i = 0; i < 4; ++i) list.InsertColumn(i, d.cols[i].strHeading, LVCFMT_LEFT, 180);
  for (auto _ : state) {
    // Without this the control could repaint during the inserts, and the figure would mix painting
    // with filling.
    list.SetRedraw(FALSE);
    // Each pass must start from an empty list, or the rows would pile up. The deletion is part of
    // the measured time.
    list.DeleteAllItems();
    int row = 0;
    for (POSITION pos = d.messages.GetHeadPosition(); pos; ++row) {
      CMessageItem& m = d.messages.GetNext(pos);
      // The row has to exist before SetItemText can give its other columns their texts.
      list.InsertItem(row, u"");
      list.SetItemText(row, 1, m.GetSendOrReceivedPhoneNumber());
      list.SetItemText(row, 2, CMessageListControl::DateTextOf(m));
      list.SetItemText(row, 3, m.GetMainMessage());
      list.SetItemData(row, row);
    }
    list.SetRedraw(TRUE);
  }
  state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(PlainListViewFill)->Unit(benchmark::kMillisecond);

// A header click on each column: the rows sorted by the toolkit's sorter.
void MessageListSortByColumn(benchmark::State& state) {
  Data& d = Shared();
  Host host;
  CMessageListControl list;
  list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 800, 600), &host, 1);
  list.Initialize(d.cols, 4, 0, 0, 0, 0, 0);
  list.SetDisplayCurrentItemListWithoutReordering(6, d.messages, nullptr);
  int column = (int)state.range(0);
  BOOL ascending = TRUE;
  for (auto _ : state) {
    // Built anew for each sort, so its construction counts towards the time.
    CXTSortClass sorter(&list, column);
    sorter.Sort(ascending, CXTSortClass::SORT_STRING);
    // Turning the direction round makes the next pass reorder the rows instead of sorting a list
    // that is already in order.
    ascending = !ascending;
  }
}
BENCHMARK(MessageListSortByColumn)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void MessageListPaintScreen(benchmark::State& state) {
  Data& d = Shared();
  Host host;
  CMessageListControl list;
  list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 800, 600), &host, 1);
  list.Initialize(d.cols, 4, 0, 0, 0, 0, 0);
  list.SetDisplayCurrentItemListWithoutReordering(6, d.messages, nullptr);
  // One selected row puts the highlighted drawing into the measured screen as well.
  list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
  for (auto _ : state) {
    // Invalidate only marks the window as dirty. UpdateWindow then paints it at once without going
    // through the message queue, so each iteration holds one whole paint.
    list.Invalidate();
    list.UpdateWindow();
  }
}
BENCHMARK(MessageListPaintScreen)->Unit(benchmark::kMillisecond);

void PlainListViewPaintScreen(benchmark::State& state) {
  Data& d = Shared();
  Host host;
  CListCtrl list;
  list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 800, 600), &host, 1);
  // Columns and rows are set up before the timed loop, so only the painting below is measured.
  for (int i = 0; i < 4; ++i) list.InsertColumn(i, d.cols[i].strHeading, LVCFMT_LEFT, 180);
  int row = 0;
  for (POSITION pos = d.messages.GetHeadPosition(); pos; ++row) {
    CMessageItem& m = d.messages.GetNext(pos);
    list.InsertItem(row, u"");
    list.SetItemText(row, 3, m.GetMainMessage());
  }
  for (auto _ : state) {
    list.Invalidate();
    list.UpdateWindow();
  }
}
BENCHMARK(PlainListViewPaintScreen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
