#include "SmsPdu.h"

#include <codec/SmsCodec.h>
#include <tav/path.h>

#include <cctype>
#include <cstdio>

namespace modemsim {

namespace {

std::string Hex2(int v) {
  char b[3];
  std::snprintf(b, sizeof b, "%02X", v & 0xFF);
  return b;
}

// Number as address length, type and semi-octets.
bool Address(const std::string& number, std::string& out) {
  std::string digits = number;
  bool intl = !digits.empty() && digits[0] == '+';
  if (intl) digits.erase(0, 1);
  if (digits.empty() || digits.size() > 20) return false;
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  std::u16string w(digits.begin(), digits.end());
  std::string semi;
  int n = CSmsCodec::EncodePDUNumber(w.c_str(), semi);
  out = Hex2(n) + (intl ? "91" : "81") + semi;
  return true;
}

// A sender: a number, or a name of up to 11 GSM characters sent as an
// alphanumeric address (type D0, packed septets, the length in semi-octets).
bool Originator(const std::string& from, std::string& out) {
  if (Address(from, out)) return true;
  if (from.empty() || from.size() > 11 || from[0] == '+') return false;
  for (char c : from)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  std::u16string w(from.begin(), from.end());
  const int septets = CSmsCodec::GetGSMCodeSize(w.c_str());
  std::string packed;
  if (septets < 1 || septets > 11 || CSmsCodec::Encode7bit(packed, w.c_str(), 0) < 0) return false;
  out = Hex2((septets * 7 + 3) / 4) + "D0" + packed.substr(2);
  return true;
}

std::string ServiceCentre(const std::string& sc) {
  std::string a;
  if (sc.empty() || !Address(sc, a)) return "00";
  // The service-centre length counts octets, type included.
  int octets = static_cast<int>((a.size() - 2) / 2);
  return Hex2(octets) + a.substr(2);
}

std::string TimeStamp(std::time_t when) {
  if (!when) when = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&when, &tm);
  int f[] = {tm.tm_year % 100, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, 0};
  std::string s;
  for (int v : f) {
    char b[3];
    std::snprintf(b, sizeof b, "%02d", v);
    s.push_back(b[1]);
    s.push_back(b[0]);
  }
  return s;
}

}  // namespace

bool IsHex(const std::string& s) {
  if (s.size() % 2) return false;
  for (char c : s)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

std::vector<std::string> BuildDeliverPdus(const std::string& from, const std::string& textUtf8,
                                          const DeliverOptions& o) {
  std::vector<std::string> pdus;
  std::string oa;
  if (!Originator(from, oa)) return pdus;
  std::u16string text = tav::Utf8ToUtf16(textUtf8.data(), textUtf8.size());
  bool gsm = CSmsCodec::GetGSMCodeSize(text.c_str()) >= 0;
  // The codec's own cut: parts counted as written, never inside a surrogate
  // pair; beyond 15 parts the rest is left out.
  std::vector<std::u16string> parts;
  CSmsCodec::SplitSmsText(text.c_str(), parts);
  bool concat = parts.size() > 1;
  // Class 2 (SIM-specific) sets the message-class bits.
  std::string dcs = Hex2((gsm ? 0x00 : 0x08) | (o.classTwo ? 0x12 : 0x00));
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string ud;
    if (gsm) CSmsCodec::Encode7bit(ud, parts[i].c_str(), concat ? 1 : 0);
    else CSmsCodec::EncodeUCS2(ud, parts[i].c_str(), concat ? 1 : 0);
    if (concat)
      ud.insert(2, "050003" + Hex2(o.reference) + Hex2(static_cast<int>(parts.size())) + Hex2(static_cast<int>(i + 1)));
    // SMS-DELIVER, no more messages to send; the header indicator for parts.
    std::string first = concat ? "44" : "04";
    // The codec writes lower-case digits; modems answer in upper case.
    std::string pdu = ServiceCentre(o.serviceCentre) + first + oa + "00" + dcs + TimeStamp(o.when) + ud;
    for (auto& ch : pdu) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    pdus.push_back(pdu);
  }
  return pdus;
}

std::string BuildStatusReport(int reference, const std::string& recipient, int status, std::time_t when) {
  std::string ra;
  if (!Address(recipient, ra)) ra = "0081";
  std::string ts = TimeStamp(when);
  // SMS-STATUS-REPORT: reference, recipient, service-centre and discharge
  // times, status.
  return "00" + std::string("06") + Hex2(reference) + ra + ts + ts + Hex2(status);
}

bool ParseSubmit(const std::string& pdu, SubmitInfo& info) {
  if (!IsHex(pdu)) return false;
  CSmsCodec::SmsMessage m;
  if (!CSmsCodec::DecodeSmsPdu(pdu, m) || m.messageType != 1) return false;
  info.destination.clear();
  for (char16_t c : m.number) info.destination.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  info.statusReportRequested = m.statusReport != 0;
  return true;
}

}  // namespace modemsim
