// Outgoing SMS in messages per second: 10,000 messages of mixed sizes and
// codings split into parts and each part built into its SMS-SUBMIT PDU, as
// the facade does before it hands the parts to the modem.
#include <benchmark/benchmark.h>

#include <codec/SmsCodec.h>

#include <random>
#include <string>
#include <vector>

#include "RoutelayAdapter.h"

namespace {

std::u16string Text(const std::u16string& sample, size_t n) {
  std::u16string s;
  while (s.size() < n) s += sample;
  s.resize(n);
  return s;
}

// Mostly short texts, some long ones up to 15 parts, a quarter in UCS2 and
// some with extension characters.
std::vector<CMessageItem> Messages() {
  static const std::u16string gsm = u"Meet me at 7 in room B, bring the \u00E9clairs. ";
  static const std::u16string ext = u"Total {5\u20AC} [paid] ~ see you. ";
  static const std::u16string ucs2 = u"\u4ECA\u5929\u665A\u4E0A\u89C1 \u041F\u0440\u0438\u0432\u0435\u0442 ";
  static const size_t sizes[] = {12, 40, 90, 140, 160, 161, 300, 459, 700, 1200, 2295};
  std::mt19937 random(42);
  std::vector<CMessageItem> items(10000);
  for (size_t i = 0; i < items.size(); ++i) {
    size_t n = sizes[random() % 11];
    std::u16string text;
    switch (random() % 4) {
      case 0: text = Text(ucs2, std::min<size_t>(n, 1005)); break;
      case 1: text = Text(ext, std::min<size_t>(n, 1900)); break;
      default: text = Text(gsm, n); break;
    }
    items[i].SetMainMessage(CString(text));
    items[i].SetSendOrReceivedPhoneNumber(i % 3 ? _T("+491712234567") : _T("0301234567"));
  }
  return items;
}

void BM_SplitAndEncode10000(benchmark::State& state) {
  RoutelayAdapter facade;  // no settings key: the reference is not written out
  const std::vector<CMessageItem> items = Messages();
  size_t pdus = 0;
  for (auto _ : state) {
    for (const CMessageItem& item : items) {
      std::vector<std::u16string> parts;
      CSmsCodec::SplitSmsText(item.GetMainMessage(), parts);
      const int total = parts.size() > 1 ? (int)parts.size() : 0;
      CMessageItem part(item);
      for (size_t p = 0; p < parts.size(); ++p) {
        part.SetMainMessage(CString(parts[p]));
        int length = 0;
        CString pdu = facade.MakeSendSMSPDU(part, length, total > 0, total, (int)p + 1);
        benchmark::DoNotOptimize(pdu);
        ++pdus;
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * (int64_t)items.size());
  state.counters["parts_per_message"] =
      benchmark::Counter((double)pdus / (double)(state.iterations() * items.size()));
}
BENCHMARK(BM_SplitAndEncode10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
