#include "ReceivedPdu.h"

#include <codec/SmsCodec.h>

#include <vector>

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

int OctetAt(const std::string& hex, size_t pos) {
  if (pos + 2 > hex.size()) return -1;
  int hi = HexDigit(hex[pos]), lo = HexDigit(hex[pos + 1]);
  return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

// The octets of the user-data header of an SMS-DELIVER (its length octet
// first); empty when the PDU has none or is cut short.
std::vector<int> DeliverHeader(const std::string& pdu) {
  std::vector<int> out;
  int sc = OctetAt(pdu, 0);
  if (sc < 0) return out;
  size_t pos = 2 + 2 * (size_t)sc;
  int first = OctetAt(pdu, pos);
  int digits = OctetAt(pdu, pos + 2);
  if (first < 0 || digits < 0 || !(first & 0x40)) return out;
  pos += 2 + 2 + 2 + (size_t)(digits + 1) / 2 * 2;  // first octet, length, type, digits
  pos += 2 + 2 + 14 + 2;                            // protocol, coding, time stamp, length
  int udhl = OctetAt(pdu, pos);
  if (udhl < 0) return out;
  for (int i = 0; i <= udhl; ++i) {
    int v = OctetAt(pdu, pos + 2 * (size_t)i);
    if (v < 0) return {};
    out.push_back(v);
  }
  return out;
}

// A concatenation element the codec did not take: one whose sequence is 0
// or beyond its total.
bool HasRejectedConcatenation(const std::vector<int>& header) {
  for (size_t i = 1; i + 1 < header.size();) {
    int id = header[i], length = header[i + 1];
    if ((id == 0x00 && length == 3) || (id == 0x08 && length == 4)) return true;
    i += 2 + (size_t)length;
  }
  return false;
}

std::string Narrow(const CString& s) {
  std::string out;
  out.reserve((size_t)s.GetLength());
  for (int i = 0; i < s.GetLength(); ++i) out.push_back((char)s[i]);
  return out;
}

bool IsHexText(const CString& s) {
  for (int i = 0; i < s.GetLength(); ++i) {
    WCHAR c = s[i];
    if (c > 0x7F || HexDigit((char)c) < 0) return false;
  }
  return !s.IsEmpty();
}

}  // namespace

CString PduOfReceivedText(const CString& text, bool& bResponse) {
  bResponse = false;
  int at = text.Find(_T("CMGR"));
  if (at < 0) {
    CString pdu = text;
    pdu.Trim();
    return pdu;
  }
  bResponse = true;
  if (text.Find(_T("ERROR")) >= 0) return CString();
  int lf = text.Find('\n', at);
  if (lf < 0) return CString();
  CString rest = text.Mid(lf + 1);
  rest.TrimLeft();
  int end = rest.FindOneOf(_T("\r\n"));
  CString pdu = end < 0 ? rest : rest.Left(end);
  pdu.Trim();
  return pdu;
}

ReceivedPdu ReadReceivedPdu(const CString& pduText, bool bStatusReport) {
  ReceivedPdu r;
  if (!IsHexText(pduText)) {
    r.problem = _T("not hexadecimal text");
    return r;
  }
  const std::string pdu = Narrow(pduText);
  CSmsCodec::SmsMessage m;
  const int whole = CSmsCodec::DecodeSmsPdu(pdu, m);
  if (m.messageType == 2 || (bStatusReport && m.messageType >= 0)) {
    if (m.messageType != 2 || m.timeStamp.empty()) {
      r.problem = _T("not a status report");
      return r;
    }
    r.kind = ReceivedPdu::kStatusReport;
    r.number = CString(m.number.c_str());
    r.alphanumeric = m.alphanumeric;
    r.timeStamp = m.timeStamp;
    r.text = _T("Delivery Report");
    return r;
  }
  if (m.messageType != 0) {
    r.problem = m.messageType < 0 ? _T("unreadable") : _T("not an incoming message");
    return r;
  }
  // A record cut short keeps what it holds when its sender and some text are there.
  if (!whole && (m.number.empty() || m.text.empty())) {
    r.problem = _T("cut short");
    return r;
  }
  r.number = CString(m.number.c_str());
  r.alphanumeric = m.alphanumeric;
  r.dataCoding = m.dataCoding;
  r.messageClass = m.messageClass < 0 ? 0 : m.messageClass;
  r.timeStamp = m.timeStamp;
  r.userDataLength = m.userDataLength;
  r.text = CString(m.text.c_str());
  const bool udhi = (m.firstOctet & 0x40) != 0;
  if (udhi && m.header.referenceBits > 0) {
    if (m.header.total > kMaxLongMessageParts) {
      // More parts than the table holds: filed as it stands.
      r.kind = ReceivedPdu::kSingle;
      r.problem = _T("more parts than a long message may have");
      return r;
    }
    r.kind = ReceivedPdu::kPart;
    r.referenceBits = m.header.referenceBits;
    r.reference = m.header.reference;
    r.total = m.header.total;
    r.sequence = m.header.sequence;
    if (r.total == 1) r.kind = ReceivedPdu::kSingle;  // a long message of one part
    return r;
  }
  if (udhi && m.header.octets > 0) {
    std::vector<int> header = DeliverHeader(pdu);
    if (HasRejectedConcatenation(header)) {
      // Its sequence cannot be placed: filed on its own, never lost.
      r.kind = ReceivedPdu::kSingle;
      r.problem = _T("a part numbered 0 or beyond its total");
      return r;
    }
    // The port header some networks put before plain text reads as text.
    const bool portHeader = header.size() >= 3 && header[0] == 0x06 && header[1] == 0x02 && header[2] == 0x04;
    if (!portHeader) {
      r.kind = ReceivedPdu::kUnsupported;
      return r;
    }
  }
  r.kind = ReceivedPdu::kSingle;
  return r;
}

CString NumberTail(const CString& number) {
  if (number.GetLength() <= 4) return number.IsEmpty() ? CString(_T("(none)")) : CString(_T("...")) + number;
  return CString(_T("...")) + number.Right(4);
}
