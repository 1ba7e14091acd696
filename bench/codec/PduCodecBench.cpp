// Throughput of the SMS codec in messages per second: 7-bit and UCS2 user
// data, single messages and the parts of a concatenated one, encoding and
// decoding, and phone-number normalisation and comparison.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "GlobalFunction.h"

namespace {

using G = CGlobalFunction;

std::u16string GsmText(size_t n) {
  static const char16_t sample[] = u"Meet me at 7 {Room B}, bring the \u00E9clairs & 5\u20AC. ";
  std::u16string s;
  while (s.size() < n) s += sample;
  s.resize(n);
  return s;
}

std::u16string Ucs2Text(size_t n) {
  static const char16_t sample[] = u"\u4ECA\u5929\u665A\u4E0A\u89C1 \u041F\u0440\u0438\u0432\u0435\u0442 ";
  std::u16string s;
  while (s.size() < n) s += sample;
  s.resize(n);
  return s;
}

// A concatenated message as the facade sends it: parts of 153 septets or 67
// characters, each encoded with the header flag and the header inserted.
std::vector<std::u16string> Parts(const std::u16string& text, bool gsm) {
  std::vector<std::u16string> parts;
  for (size_t pos = 0; pos < text.size();) {
    size_t n = gsm ? (size_t)G::GSMDoulbeByteChecker(text.c_str() + pos) : 67;
    parts.push_back(text.substr(pos, n));
    pos += n;
  }
  return parts;
}

// Each iteration counts as one message.
void PerSecond(benchmark::State& state) {
  state.counters["msg/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}

void Encode7Single(benchmark::State& state) {
  const std::u16string text = GsmText(150);
  std::string out;
  for (auto _ : state) {
    G::Encode7bit(out, text.c_str(), 0);
    benchmark::DoNotOptimize(out.data());
  }
  PerSecond(state);
}

void Decode7Single(benchmark::State& state) {
  std::string hex;
  G::Encode7bit(hex, GsmText(150).c_str(), 0);
  std::u16string out;
  for (auto _ : state) {
    G::Decode7bit(hex, out, 0);
    benchmark::DoNotOptimize(out.data());
  }
  PerSecond(state);
}

void EncodeUcs2Single(benchmark::State& state) {
  const std::u16string text = Ucs2Text(70);
  std::string out;
  for (auto _ : state) {
    G::EncodeUCS2(out, text.c_str(), 0);
    benchmark::DoNotOptimize(out.data());
  }
  PerSecond(state);
}

void DecodeUcs2Single(benchmark::State& state) {
  std::string hex;
  G::EncodeUCS2(hex, Ucs2Text(70).c_str(), 0);
  std::u16string out;
  for (auto _ : state) {
    G::DecodeUCS2(hex, out, 0);
    benchmark::DoNotOptimize(out.data());
  }
  PerSecond(state);
}

// The parts of a concatenated message, each encoded with the header flag and
// the header inserted, as the facade sends them.
template <class Encode>
std::vector<std::string> EncodeParts(const std::vector<std::u16string>& parts, Encode encode) {
  std::vector<std::string> hex;
  for (const auto& p : parts) {
    std::string h;
    encode(h, p);
    h.insert(2, "0500031a0301");
    hex.push_back(h);
  }
  return hex;
}

// One iteration is one whole message of state.range(0) parts.
template <class Encode>
void EncodeConcatenated(benchmark::State& state, const std::vector<std::u16string>& parts, Encode encode) {
  std::string out;
  for (auto _ : state) {
    for (const auto& p : parts) {
      encode(out, p);
      out.insert(2, "0500031a0301");
      benchmark::DoNotOptimize(out.data());
    }
  }
  PerSecond(state);
}

// skip: the characters of each decoded part that stand for its header.
template <class Decode>
void DecodeConcatenated(benchmark::State& state, const std::vector<std::string>& hex, size_t skip, Decode decode) {
  std::u16string out, text;
  for (auto _ : state) {
    text.clear();
    for (const auto& h : hex) {
      decode(h, out);
      text.append(out, skip);
    }
    benchmark::DoNotOptimize(text.data());
  }
  PerSecond(state);
}

const auto kEncode7 = [](std::string& out, const std::u16string& p) { G::Encode7bit(out, p.c_str(), 1); };
const auto kEncodeUcs2 = [](std::string& out, const std::u16string& p) { G::EncodeUCS2(out, p.c_str(), 1); };

void Encode7Concatenated(benchmark::State& state) {
  EncodeConcatenated(state, Parts(GsmText(153 * state.range(0)), true), kEncode7);
}

void Decode7Concatenated(benchmark::State& state) {
  DecodeConcatenated(state, EncodeParts(Parts(GsmText(153 * state.range(0)), true), kEncode7), 7,
                     [](const std::string& h, std::u16string& out) { G::Decode7bit(h, out, 1); });
}

void EncodeUcs2Concatenated(benchmark::State& state) {
  EncodeConcatenated(state, Parts(Ucs2Text(67 * state.range(0)), false), kEncodeUcs2);
}

void DecodeUcs2Concatenated(benchmark::State& state) {
  DecodeConcatenated(state, EncodeParts(Parts(Ucs2Text(67 * state.range(0)), false), kEncodeUcs2), 0,
                     [](const std::string& h, std::u16string& out) { G::DecodeUCS2(h, out, 1); });
}

// A whole long message read back PDU by PDU: head, address, header and text
// of every part, as a receiver sees them. state.range(1) 1 is UCS2.
void DecodeWholePdus(benchmark::State& state) {
  const int parts = (int)state.range(0);
  const std::u16string text = state.range(1) ? Ucs2Text(67 * parts) : GsmText(150 * parts);
  std::vector<std::u16string> cut;
  CSmsCodec::SplitSmsText(text.c_str(), cut);
  std::vector<std::string> pdus;
  const int total = cut.size() > 1 ? (int)cut.size() : 0;
  for (size_t i = 0; i < cut.size(); ++i) {
    std::string pdu;
    if (CSmsCodec::EncodeSmsSubmit(pdu, cut[i].c_str(), u"+4917012345678", total, total ? (int)i + 1 : 0, 26, 0) <
        0) {
      state.SkipWithError("a part could not be written");
      return;
    }
    pdus.push_back(pdu);
  }
  CSmsCodec::SmsMessage m;
  std::u16string joined;
  for (auto _ : state) {
    joined.clear();
    for (const auto& pdu : pdus) {
      if (!CSmsCodec::DecodeSmsPdu(pdu, m)) state.SkipWithError("a part could not be read");
      joined += m.text;
    }
    benchmark::DoNotOptimize(joined.data());
  }
  PerSecond(state);
}

// The main program's filing of an incoming message: the international form
// of the sender, then a match against a phone book of contacts.
void PhoneNormalise(benchmark::State& state) {
  const char16_t* senders[] = {u"447911123456", u"+4917012345678", u"0049301234567", u"0301234567",
                               u"12125551234",  u"88888",          u"+8613812345678", u"Vodafone"};
  for (auto _ : state) {
    for (const char16_t* s : senders) {
      CString full = G::MakeFullPhoneNumber(s);
      benchmark::DoNotOptimize(full.GetString());
    }
  }
  state.counters["msg/s"] =
      benchmark::Counter((double)state.iterations() * 8, benchmark::Counter::kIsRate);
}

void PhoneCompare(benchmark::State& state) {
  const char16_t* book[] = {u"07911123456", u"0170-1234567", u"+33612345678", u"2125551234",
                            u"+8613812345678", u"030 1234567", u"+447700900123", u"0049301234567"};
  const char16_t* senders[] = {u"+447911123456", u"+491701234567", u"+12125551234", u"+4930999"};
  for (auto _ : state) {
    for (const char16_t* s : senders) {
      int matched = 0;
      for (const char16_t* b : book) matched += G::ComaprePhoneNumber(s, b);
      benchmark::DoNotOptimize(matched);
    }
  }
  state.counters["msg/s"] =
      benchmark::Counter((double)state.iterations() * 4, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(Encode7Single);
BENCHMARK(Decode7Single);
BENCHMARK(EncodeUcs2Single);
BENCHMARK(DecodeUcs2Single);
BENCHMARK(Encode7Concatenated)->Arg(3)->Arg(15);
BENCHMARK(Decode7Concatenated)->Arg(3)->Arg(15);
BENCHMARK(EncodeUcs2Concatenated)->Arg(3)->Arg(15);
BENCHMARK(DecodeUcs2Concatenated)->Arg(3)->Arg(15);
BENCHMARK(DecodeWholePdus)->Args({1, 0})->Args({15, 0})->Args({1, 1})->Args({15, 1});
BENCHMARK(PhoneNormalise);
BENCHMARK(PhoneCompare);

BENCHMARK_MAIN();
