// Whole messages of the SMS codec: the parts a long text is cut into, the
// SMS-SUBMIT written for each, and whole PDUs read back into their fields.
#include "codec/SmsCodec.h"

#include "GlobalFunction.h"
#include "codec/SmsCodecDetail.h"

#include <string>
#include <vector>

using namespace smscodec;

int CSmsCodec::GetWrittenSize(LPCTSTR text, EEncodeMethod coding) {
  if (!text) return 0;
  if (coding == ENCODE_7BIT) return GetGSMCodeSize(text);
  const int units = (int)std::char_traits<WCHAR>::length(text);
  return coding == ENCODE_UCS2 ? 2 * units : units;
}

int CSmsCodec::FitSmsPart(LPCTSTR text, EEncodeMethod coding, int budget) {
  if (!text) return 0;
  int used = 0;
  int chars = 0;
  while (text[chars]) {
    const WCHAR ch = text[chars];
    int units = 1;
    int size;
    if (coding == ENCODE_7BIT) {
      // An extension character is its escape and code, written together.
      size = ch == kObjectReplacement ? 0 : ExtensionCodeOf(ch) >= 0 ? 2 : 1;
    } else {
      // The two halves of a surrogate pair go together.
      if (ch >= 0xD800 && ch < 0xDC00 && text[chars + 1] >= 0xDC00 && text[chars + 1] < 0xE000) units = 2;
      size = coding == ENCODE_UCS2 ? 2 * units : units;
    }
    if (used + size > budget) break;
    used += size;
    chars += units;
  }
  return chars;
}

namespace {

// The parts of a long text: lengths in characters, at most maxParts of them.
// Returns whether the whole text fits.
bool PartLengths(LPCTSTR text, std::vector<int>* lengths, int& parts, int maxParts) {
  using G = CSmsCodec;
  parts = 0;
  if (!text) text = _T("");
  const bool gsm = G::GetGSMCodeSize(text) != -1;
  const G::EEncodeMethod coding = gsm ? G::ENCODE_7BIT : G::ENCODE_UCS2;
  const int length = (int)std::char_traits<WCHAR>::length(text);
  if (G::GetWrittenSize(text, coding) <= (gsm ? G::kMaxSeptets : G::kMaxOctets)) {
    parts = 1;
    if (lengths) lengths->push_back(length);
    return true;
  }
  // A part leaves room for the 6-octet concatenation header.
  const int budget = gsm ? G::kMaxSeptets - 7 : G::kMaxOctets - 6;
  int pos = 0;
  while (pos < length && parts < maxParts) {
    int n = G::FitSmsPart(text + pos, coding, budget);
    if (n == 0) n = 1;
    if (lengths) lengths->push_back(n);
    ++parts;
    pos += n;
  }
  return pos >= length;
}

}  // namespace

int CSmsCodec::SplitSmsText(LPCTSTR text, std::vector<std::u16string>& parts) {
  parts.clear();
  std::vector<int> lengths;
  int count = 0;
  const bool whole = PartLengths(text, &lengths, count, kMaxParts);
  if (!text) text = _T("");
  size_t pos = 0;
  for (int n : lengths) {
    parts.emplace_back(text + pos, (size_t)n);
    pos += (size_t)n;
  }
  return whole ? 1 : 0;
}

int CSmsCodec::EncodeSmsSubmit(std::string& pdu, LPCTSTR text, LPCTSTR destination, int total, int sequence,
                               int reference, int statusReport) {
  pdu.clear();
  if (total < 0 || total > 0xFF || (total > 0 && (sequence < 1 || sequence > total))) {
    CGlobalFunction::DebugAndLogPrint(_T("[SMS][ERROR] EncodeSmsSubmit: part %d of %d"), sequence, total);
    return SMS_BAD_PART;
  }
  std::string address;
  if (EncodePDUAddress(destination, address) < 0) return SMS_BAD_NUMBER;
  if (!text) text = _T("");
  const bool gsm = GetGSMCodeSize(text) != -1;
  const bool header = total > 0;
  std::string userData;
  if ((gsm ? Encode7bit(userData, text, header) : EncodeUCS2(userData, text, header)) < 0) return SMS_TOO_LONG;
  if (header) {
    std::string udh = "050003";
    AppendHexOctet(udh, (unsigned)reference & 0xFF);
    AppendHexOctet(udh, (unsigned)total);
    AppendHexOctet(udh, (unsigned)sequence);
    userData.insert(2, udh);
  }
  // SMS-SUBMIT with a relative validity period; the header indicator when
  // the user data begins with a header, and the report request when asked.
  unsigned first = 0x11;
  if (header) first |= 0x40;
  if (statusReport) first |= 0x20;
  pdu.reserve(20 + address.size() + userData.size());
  pdu = "00";  // no service centre: the modem's own
  AppendHexOctet(pdu, first);
  pdu += "00";  // message reference: the modem's
  pdu += address;
  pdu += "00";  // protocol identifier
  pdu += gsm ? "00" : "08";
  pdu += "FF";  // the longest relative validity
  pdu += userData;
  for (char& c : pdu)
    if (c >= 'a' && c <= 'f') c = (char)(c - 'a' + 'A');
  return (int)(pdu.size() / 2) - 1;
}

namespace {

// Reads a PDU octet by octet; a failed read notes why.
class PduReader {
 public:
  PduReader(const std::string& pdu, Trouble& trouble) : pdu_(pdu), trouble_(trouble) {}
  bool Octet(int& v, LPCTSTR what) {
    v = OctetAt(pdu_, pos_);
    if (v < 0) {
      trouble_.Note(what);
      return false;
    }
    pos_ += 2;
    return true;
  }
  bool Digits(size_t octets, std::string& out, LPCTSTR what) {
    for (size_t i = 0; i < octets; ++i)
      if (OctetAt(pdu_, pos_ + 2 * i) < 0) {
        trouble_.Note(what);
        return false;
      }
    out = pdu_.substr(pos_, 2 * octets);
    pos_ += 2 * octets;
    return true;
  }
  // An address: digit count, type, semi-octets.
  bool Address(int& type, std::u16string& number, LPCTSTR what) {
    int count = 0;
    std::string value;
    if (!Octet(count, what)) return false;
    if (count > CSmsCodec::kMaxAddressDigits) {
      trouble_.Note(_T("address longer than 20 digits"));
      return false;
    }
    if (!Octet(type, what) || !Digits(((size_t)count + 1) / 2, value, what)) return false;
    number = CSmsCodec::DecodePDUAddress(type, count, value);
    return true;
  }
  size_t pos() const { return pos_; }
  std::string Rest() const { return pos_ < pdu_.size() ? pdu_.substr(pos_) : std::string(); }

 private:
  const std::string& pdu_;
  Trouble& trouble_;
  size_t pos_ = 0;
};

bool DecodeMessage(const std::string& pdu, CSmsCodec::SmsMessage& m, Trouble& trouble) {
  using G = CSmsCodec;
  PduReader r(pdu, trouble);
  int sc = 0;
  if (!r.Octet(sc, _T("no service-centre length"))) return false;
  if (sc > 0) {
    int type = 0;
    std::string value;
    if (sc > 11) {
      trouble.Note(_T("service-centre address longer than 20 digits"));
      return false;
    }
    if (!r.Octet(type, _T("service centre cut short")) ||
        !r.Digits((size_t)sc - 1, value, _T("service centre cut short")))
      return false;
    m.serviceCentre = G::DecodePDUAddress(type, 2 * (sc - 1), value);
  }
  if (!r.Octet(m.firstOctet, _T("no first octet"))) return false;
  m.messageType = m.firstOctet & 3;
  m.statusReport = (m.firstOctet & 0x20) ? 1 : 0;
  const bool udhi = (m.firstOctet & 0x40) != 0;
  switch (m.messageType) {
    case 0:  // SMS-DELIVER
      if (!r.Address(m.typeOfAddress, m.number, _T("originating address cut short")) ||
          !r.Octet(m.protocolId, _T("no protocol identifier")) ||
          !r.Octet(m.dataCoding, _T("no data coding scheme")) ||
          !r.Digits(7, m.timeStamp, _T("time stamp cut short")))
        return false;
      break;
    case 1: {  // SMS-SUBMIT
      if (!r.Octet(m.messageReference, _T("no message reference")) ||
          !r.Address(m.typeOfAddress, m.number, _T("destination address cut short")) ||
          !r.Octet(m.protocolId, _T("no protocol identifier")) ||
          !r.Octet(m.dataCoding, _T("no data coding scheme")))
        return false;
      const int vpf = (m.firstOctet >> 3) & 3;
      std::string skipped;
      if (vpf == 2 && !r.Octet(m.validity, _T("no validity period"))) return false;
      if ((vpf == 1 || vpf == 3) && !r.Digits(7, skipped, _T("validity period cut short"))) return false;
      break;
    }
    case 2:  // SMS-STATUS-REPORT
      if (!r.Octet(m.messageReference, _T("no message reference")) ||
          !r.Address(m.typeOfAddress, m.number, _T("recipient address cut short")) ||
          !r.Digits(7, m.timeStamp, _T("time stamp cut short")) ||
          !r.Digits(7, m.dischargeTime, _T("discharge time cut short")) || !r.Octet(m.status, _T("no status")))
        return false;
      m.alphanumeric = ((m.typeOfAddress >> 4) & 7) == 5 ? 1 : 0;
      return true;  // optional parameters may follow
    default:
      trouble.Note(_T("reserved message type"));
      return false;
  }
  m.alphanumeric = ((m.typeOfAddress >> 4) & 7) == 5 ? 1 : 0;
  m.coding = G::SmsCodingOf(m.dataCoding);
  m.messageClass = G::SmsClassOf(m.dataCoding);
  const std::string userData = r.Rest();
  if (OctetAt(userData, 0) < 0) {
    trouble.Note(_T("no user-data length"));
    return false;
  }
  m.userDataLength = OctetAt(userData, 0);
  switch (m.coding) {
    case G::ENCODE_UCS2: DecodeUnits(userData, m.text, udhi, &m.header, trouble); break;
    case G::ENCODE_8BIT: DecodeOctets(userData, m.text, udhi, &m.header, trouble); break;
    default: DecodeSeptets(userData, m.text, udhi, false, &m.header, trouble); break;
  }
  return trouble.what == nullptr;
}

}  // namespace

int CSmsCodec::DecodeSmsPdu(const std::string& pdu, SmsMessage& message) {
  message = SmsMessage();
  Trouble trouble;
  const bool ok = DecodeMessage(pdu, message, trouble);
  if (!ok && !trouble.what) trouble.Note(_T("malformed"));
  Report(_T("DecodeSmsPdu"), trouble, pdu);
  return ok ? 1 : 0;
}

int CSmsCodec::CalPageCount(LPCTSTR text) {
  // The parts the split makes, counted on what the encoders write: a line
  // break is two characters, an extension character two septets, and no
  // part ends inside a surrogate pair.
  int parts = 0;
  PartLengths(text, nullptr, parts, kMaxParts);
  return parts;
}
