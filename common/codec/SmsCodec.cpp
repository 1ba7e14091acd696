// The SMS PDU codec: GSM 7-bit default alphabet and its
// extension table (3GPP TS 23.038), septet packing, UCS2 and 8-bit user data,
// user-data headers and semi-octet numbers (3GPP TS 23.040), in the hex text
// form of AT+CMGF=0. Whole messages and long-text parts are in SmsMessage.cpp.
#include "codec/SmsCodec.h"

#include "GlobalFunction.h"
#include "codec/SmsCodecDetail.h"

#include <array>
#include <span>
#include <cstdio>
#include <vector>

using namespace smscodec;

namespace {

struct GsmPair {
  WCHAR code;
  WCHAR ch;
};

// The nine "double" characters (escape 0x1B, then the code) first, then the
// default-table positions whose character differs from its ASCII code.
constexpr int kExtensionCount = 9;
constexpr GsmPair kGsmTable[] = {
    {0x14, u'^'}, {0x28, u'{'}, {0x29, u'}'}, {0x2F, u'\\'}, {0x3C, u'['},
    {0x3D, u'~'}, {0x3E, u']'}, {0x40, u'|'}, {0x65, 0x20AC},
    {0x00, 0x0040}, {0x01, 0x00A3}, {0x02, 0x0024}, {0x03, 0x00A5}, {0x04, 0x00E8},
    {0x05, 0x00E9}, {0x06, 0x00F9}, {0x07, 0x00EC}, {0x08, 0x00F2}, {0x09, 0x00C7},
    {0x0B, 0x00D8}, {0x0C, 0x00F8}, {0x0E, 0x00C5}, {0x0F, 0x00E5}, {0x10, 0x0394},
    {0x11, 0x005F}, {0x12, 0x03A6}, {0x13, 0x0393}, {0x14, 0x039B}, {0x15, 0x03A9},
    {0x16, 0x03A0}, {0x17, 0x03A8}, {0x18, 0x03A3}, {0x19, 0x0398}, {0x1A, 0x039E},
    {0x1C, 0x00C6}, {0x1D, 0x00E6}, {0x1E, 0x00DF}, {0x1F, 0x00C9}, {0x24, 0x00A4},
    {0x40, 0x00A1}, {0x5B, 0x00C4}, {0x5C, 0x00D6}, {0x5D, 0x00D1}, {0x5E, 0x00DC},
    {0x5F, 0x00A7}, {0x60, 0x00BF}, {0x7B, 0x00E4}, {0x7C, 0x00F6}, {0x7D, 0x00F1},
    {0x7E, 0x00FC}, {0x7F, 0x00E0},
};
static_assert(sizeof(kGsmTable) / sizeof(kGsmTable[0]) == kExtensionCount + 42);
constexpr std::span<const GsmPair> kDefaultTable(kGsmTable + kExtensionCount, 42);

constexpr WCHAR kEscape = 0x1B;
constexpr WCHAR kEuro = 0x20AC;
// "06020482A682A7": a user-data header some senders put before the text.
constexpr char kFixedHeader[] = "06020482A682A7";
constexpr size_t kFixedHeaderDigits = 14;

bool IsIdentity(unsigned c) {
  return c == 0x0A || c == 0x0D || (c >= 0x20 && c <= 0x23) || (c >= 0x25 && c <= 0x3F) ||
         (c >= 0x41 && c <= 0x5A) || (c >= 0x61 && c <= 0x7A);
}

// Lookups derived once from kGsmTable, so that the per-character work of the
// encoders and decoders is one index.
struct GsmLookup {
  // Default-table code by character below 0x400 (Latin-1 and Greek), -1 when
  // the character has none.
  std::array<signed char, 0x400> defaultCode;
  std::array<signed char, 0x80> extensionCode;  // by ASCII character
  std::array<WCHAR, 0x80> defaultChar;          // by code
  std::array<WCHAR, 0x80> extensionChar;        // by code

  GsmLookup() {
    defaultCode.fill(-1);
    extensionCode.fill(-1);
    for (unsigned c = 0; c < 0x80; ++c) {
      defaultChar[c] = (WCHAR)c;
      extensionChar[c] = (WCHAR)c;
      if (IsIdentity(c)) defaultCode[c] = (signed char)c;
    }
    for (int i = 0; i < kExtensionCount; ++i) {
      extensionChar[kGsmTable[i].code] = kGsmTable[i].ch;
      if (kGsmTable[i].ch < 0x80) extensionCode[kGsmTable[i].ch] = (signed char)kGsmTable[i].code;
    }
    for (const GsmPair& p : kDefaultTable) {
      defaultChar[p.code] = p.ch;
      defaultCode[p.ch] = (signed char)p.code;
    }
  }
};

const GsmLookup& Gsm() {
  static const GsmLookup lookup;
  return lookup;
}

int DefaultCodeOf(WCHAR ch) { return ch < 0x400 ? Gsm().defaultCode[ch] : -1; }

void LogMalformed(LPCTSTR function, LPCTSTR what, const std::string& data) {
  // Its size only: the digits of a PDU are the message itself.
  CGlobalFunction::DebugAndLogPrint(_T("[SMS][ERROR] %s: %s (%d digits)"), function, what, (int)data.size());
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The octets from pos up to the end of the text or to the first pair that is
// not hex, whichever comes first.
std::vector<BYTE> OctetsFrom(const std::string& s, size_t pos, bool& truncated) {
  std::vector<BYTE> octets;
  truncated = false;
  if (pos >= s.size()) return octets;
  octets.reserve((s.size() - pos) / 2);
  for (; pos + 2 <= s.size(); pos += 2) {
    int v = OctetAt(s, pos);
    if (v < 0) {
      truncated = true;
      return octets;
    }
    octets.push_back((BYTE)v);
  }
  truncated = pos != s.size();  // an odd trailing digit
  return octets;
}

bool StartsWithFixedHeader(const std::string& s, size_t pos) {
  if (s.size() < pos + kFixedHeaderDigits) return false;
  for (size_t i = 0; i < kFixedHeaderDigits; ++i) {
    char c = s[pos + i];
    if (c >= 'a' && c <= 'f') c = (char)(c - 'a' + 'A');
    if (c != kFixedHeader[i]) return false;
  }
  return true;
}

// Septets that a user-data header of so many octets (its length octet
// included) takes in 7-bit user data, fill bits included.
int HeaderSeptets(int headerOctets) { return (headerOctets * 8 + 6) / 7; }

// Unpacks up to septets septets from octets (TS 23.038 packing, least
// significant bit first) and decodes them. The first headerSeptets septets
// are the user-data header and its fill bits: with marked they give six '3'
// and the last header septet decoded, never escaping, so that a caller that
// drops 7 characters keeps the text; without, they give nothing.
// Returns the septets unpacked; fewer than asked when the octets end first.
// An escape in the last septet gives no character and sets danglingEscape.
int UnpackSeptets(const std::vector<BYTE>& octets, int septets, int headerSeptets, bool marked,
                  std::u16string& out, bool& danglingEscape) {
  const GsmLookup& gsm = Gsm();
  const int available = (int)(octets.size() * 8 / 7);
  const int n = septets < available ? septets : available;
  out.reserve(out.size() + n);
  int placeholders = 0;
  unsigned acc = 0;
  int bits = 0;
  size_t next = 0;
  bool escaped = false;
  for (int i = 0; i < n; ++i) {
    if (bits < 7) {
      acc |= (unsigned)octets[next++] << bits;
      bits += 8;
    }
    unsigned s = acc & 0x7F;
    acc >>= 7;
    bits -= 7;
    if (i < headerSeptets) {
      if (!marked) continue;
      // Six placeholders and the last header septet, however short the
      // header: the caller drops exactly 7 characters.
      const bool last = i == headerSeptets - 1;
      for (; placeholders < 6 && (last || placeholders <= i); ++placeholders) out.push_back(u'3');
      if (last) out.push_back(gsm.defaultChar[s]);
    } else if (escaped) {
      out.push_back(gsm.extensionChar[s]);
      escaped = false;
    } else if (s == kEscape) {
      escaped = true;
    } else {
      out.push_back(gsm.defaultChar[s]);
    }
  }
  danglingEscape = escaped;
  return n;
}

// Reads the user-data header at the start of octets (its length octet
// first). Fills header; false with the problem noted when the header does not
// fit the octets or an element runs past it.
bool ParseHeader(const std::vector<BYTE>& octets, CSmsCodec::SmsHeader& header, Trouble& trouble) {
  header = CSmsCodec::SmsHeader();
  if (octets.empty()) {
    trouble.Note(_T("no user-data header"));
    return false;
  }
  const size_t end = 1 + (size_t)octets[0];
  header.octets = (int)end;
  if (end > octets.size()) {
    trouble.Note(_T("header longer than the user data"));
    return false;
  }
  for (size_t i = 1; i < end;) {
    if (i + 2 > end || i + 2 + octets[i + 1] > end) {
      trouble.Note(_T("header element runs past its header"));
      const int octetCount = header.octets;
      header = CSmsCodec::SmsHeader();
      header.octets = octetCount;
      return false;
    }
    const BYTE id = octets[i];
    const BYTE length = octets[i + 1];
    auto v = [&octets, i](size_t k) { return (int)octets[i + 2 + k]; };
    // The first concatenation element counts; one with a zero count or a
    // number beyond the count is ignored, as a receiver must.
    if (header.referenceBits == 0 && ((id == 0x00 && length == 3) || (id == 0x08 && length == 4))) {
      const bool wide = id == 0x08;
      const int total = v(wide ? 2 : 1);
      const int sequence = v(wide ? 3 : 2);
      if (total > 0 && sequence > 0 && sequence <= total) {
        header.referenceBits = wide ? 16 : 8;
        header.reference = wide ? (v(0) << 8) | v(1) : v(0);
        header.total = total;
        header.sequence = sequence;
      }
    }
    i += 2 + length;
  }
  return true;
}

std::string NarrowDigits(const CString& s) {
  std::string r;
  r.reserve(s.GetLength());
  for (int i = 0; i < s.GetLength(); ++i) {
    WCHAR c = s.GetAt(i);
    r.push_back(c < 0x80 ? (char)c : '?');
  }
  return r;
}

// The digit rule of StringToInt: upper-case A to F are 10 to 15, decimal
// digits their value, anything else 0.
int UpperHexDigit(WCHAR c) {
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'0' && c <= u'9') return c - u'0';
  return 0;
}

// The service-centre number of SetMSCNumber and its encoded form.
CString g_mscNumber;
std::string g_mscEncoded;

}  // namespace

namespace smscodec {

int ExtensionCodeOf(WCHAR ch) {
  if (ch == kEuro) return 0x65;
  return ch < 0x80 ? Gsm().extensionCode[ch] : -1;
}

int OctetAt(const std::string& s, size_t pos) {
  if (pos + 2 > s.size()) return -1;
  int h = HexValue(s[pos]);
  int l = HexValue(s[pos + 1]);
  return (h < 0 || l < 0) ? -1 : (h << 4) | l;
}

void AppendHexOctet(std::string& out, unsigned v) {
  static const char digits[] = "0123456789abcdef";
  out.push_back(digits[(v >> 4) & 0xF]);
  out.push_back(digits[v & 0xF]);
}

}  // namespace smscodec

int CSmsCodec::GetGSMCodeSize(LPCTSTR text) {
  if (!text) return 0;
  int size = 0;
  for (; *text; ++text) {
    WCHAR ch = *text;
    if (ch == kObjectReplacement) continue;
    if (DefaultCodeOf(ch) >= 0) {
      size += 1;
    } else if (ExtensionCodeOf(ch) >= 0) {
      size += 2;
    } else {
      return -1;
    }
  }
  return size;
}

int CSmsCodec::CheckIsGSM7BitCode(WCHAR ch) { return IsIdentity(ch) ? 1 : 0; }

BYTE CSmsCodec::CharToSevenBit2(WCHAR ch) {
  int code = DefaultCodeOf(ch);
  return code >= 0 ? (BYTE)code : (BYTE)(ch & 0xFF);
}

BYTE CSmsCodec::CharToSevenBit(BYTE ch) {
  // Latin-1 characters of the table first, then the Greek capitals by their
  // low byte; Sigma shares 0xA3 with the pound sign, which wins.
  for (const GsmPair& p : kDefaultTable)
    if (p.ch == ch) return (BYTE)p.code;
  for (const GsmPair& p : kDefaultTable)
    if (p.ch >= 0x390 && p.ch < 0x3B0 && p.ch != 0x03A3 && (p.ch & 0xFF) == ch) return (BYTE)p.code;
  return ch;
}

char CSmsCodec::CheckExtensionChar(WCHAR ch) {
  int code = ExtensionCodeOf(ch);
  return code >= 0 ? (char)code : (char)0xFF;
}

WCHAR CSmsCodec::SevenBitToChar(int escaped, int code) {
  if (code < 0 || code >= 0x80) return (WCHAR)code;
  return escaped ? Gsm().extensionChar[code] : Gsm().defaultChar[code];
}

int CSmsCodec::Encode7bit(std::string& out, LPCTSTR text, int header) {
  std::vector<BYTE> septets;
  if (text) {
    septets.reserve(std::char_traits<WCHAR>::length(text) + 8);
    for (; *text; ++text) {
      WCHAR ch = *text;
      if (ch == kObjectReplacement) continue;
      int ext = ExtensionCodeOf(ch);
      if (ext >= 0) {
        septets.push_back((BYTE)kEscape);
        septets.push_back((BYTE)ext);
      } else {
        // A character outside the alphabet is the caller's error; masking
        // keeps it from spilling into its neighbours' bits.
        septets.push_back(CharToSevenBit2(ch) & 0x7F);
      }
    }
  }
  out.clear();
  const int length = (int)septets.size() + (header ? 7 : 0);
  if (length > kMaxSeptets) {
    CGlobalFunction::DebugAndLogPrint(_T("[SMS][ERROR] Encode7bit: %d septets do not fit one message"), length);
    return -1;
  }
  out.reserve(4 + septets.size() * 2);
  AppendHexOctet(out, (unsigned)length);
  size_t first = 0;
  if (header) {
    // The first septet follows the 6-octet header behind one fill bit; the
    // length counts that octet even without a text.
    AppendHexOctet(out, septets.empty() ? 0u : (unsigned)septets[0] << 1);
    first = 1;
  }
  unsigned acc = 0;
  int bits = 0;
  for (size_t i = first; i < septets.size(); ++i) {
    acc |= (unsigned)septets[i] << bits;
    bits += 7;
    if (bits >= 8) {
      AppendHexOctet(out, acc & 0xFF);
      acc >>= 8;
      bits -= 8;
    }
  }
  if (bits > 0) AppendHexOctet(out, acc & 0xFF);
  return length;
}

namespace smscodec {

// The 7-bit text of user data (length digits first). With header, the data
// begins with a user-data header, read into *header when given; marked keeps
// the placeholders of Decode7bit. Returns the user-data octets read.
int DecodeSeptets(const std::string& userData, std::u16string& out, bool header, bool marked,
                  CSmsCodec::SmsHeader* parsed, Trouble& trouble) {
  out.clear();
  const int udl = OctetAt(userData, 0);
  if (udl < 0) {
    trouble.Note(_T("no user-data length"));
    return 0;
  }
  size_t pos = 2;
  int septets = udl;
  int skipped = 0;
  if (!header && StartsWithFixedHeader(userData, pos)) {
    // Its 7 octets are 8 whole septets of the length.
    pos += kFixedHeaderDigits;
    skipped = 7;
    septets -= 8;
    if (septets < 0) {
      trouble.Note(_T("length shorter than its header"));
      septets = 0;
    }
  }
  bool truncated = false;
  std::vector<BYTE> octets = OctetsFrom(userData, pos, truncated);
  int headerSeptets = 0;
  if (header) {
    CSmsCodec::SmsHeader h;
    ParseHeader(octets, h, trouble);
    // A header that cannot be read is taken for the usual 6 octets.
    headerSeptets = HeaderSeptets(h.octets ? h.octets : 6);
    if (parsed) *parsed = h;
    if (septets < headerSeptets) trouble.Note(_T("length shorter than its header"));
  }
  bool danglingEscape = false;
  const int decoded = UnpackSeptets(octets, septets, headerSeptets, marked, out, danglingEscape);
  if (decoded < septets) {
    trouble.Note(_T("user data shorter than its length"));
  } else if (truncated || octets.size() > (size_t)(septets * 7 + 7) / 8) {
    trouble.Note(_T("more user data than its length"));
  } else if (danglingEscape) {
    trouble.Note(_T("an escape ends the user data"));
  }
  return skipped + (decoded * 7 + 7) / 8;
}

// Where the octets of UCS2 or 8-bit user data begin and how many the length
// leaves for them, after a user-data header (header) or the fixed header.
// False when there are none to read.
bool OctetDataStart(const std::string& userData, bool header, CSmsCodec::SmsHeader* parsed, size_t& pos,
                    int& count, Trouble& trouble) {
  const int udl = OctetAt(userData, 0);
  if (udl < 0) {
    trouble.Note(_T("no user-data length"));
    return false;
  }
  count = udl;
  pos = 2;
  if (header) {
    bool truncated = false;
    // Only the header's octets are needed to read it.
    const int udhl = OctetAt(userData, 2);
    std::vector<BYTE> octets =
        OctetsFrom(userData.substr(0, udhl < 0 ? 4 : 4 + 2 * (size_t)udhl), 2, truncated);
    CSmsCodec::SmsHeader h;
    ParseHeader(octets, h, trouble);
    if (parsed) *parsed = h;
    const int headerOctets = h.octets ? h.octets : 6;
    count -= headerOctets;
    pos += 2 * (size_t)headerOctets;
  } else if (StartsWithFixedHeader(userData, pos)) {
    count -= 7;
    pos += kFixedHeaderDigits;
  }
  if (count < 0) {
    trouble.Note(_T("length shorter than its header"));
    return false;
  }
  return true;
}

int DecodeUnits(const std::string& userData, std::u16string& out, bool header, CSmsCodec::SmsHeader* parsed,
                Trouble& trouble) {
  out.clear();
  size_t pos = 0;
  int count = 0;
  if (!OctetDataStart(userData, header, parsed, pos, count, trouble)) return 0;
  const int wanted = count / 2;
  out.reserve(wanted);
  int read = 0;
  for (; read < wanted; ++read, pos += 4) {
    int hi = OctetAt(userData, pos);
    int lo = hi < 0 ? -1 : OctetAt(userData, pos + 2);
    if (lo < 0) break;
    out.push_back((WCHAR)((hi << 8) | lo));
  }
  if (read < wanted)
    trouble.Note(_T("user data shorter than its length"));
  else if (pos < userData.size())
    trouble.Note(_T("more user data than its length"));
  return 2 * read;
}

int DecodeOctets(const std::string& userData, std::u16string& out, bool header, CSmsCodec::SmsHeader* parsed,
                 Trouble& trouble) {
  static const char16_t digits[] = u"0123456789ABCDEF";
  out.clear();
  size_t pos = 0;
  int count = 0;
  if (!OctetDataStart(userData, header, parsed, pos, count, trouble)) return 0;
  out.reserve(2 * (size_t)count);
  int read = 0;
  for (; read < count; ++read, pos += 2) {
    int v = OctetAt(userData, pos);
    if (v < 0) break;
    out.push_back(digits[v >> 4]);
    out.push_back(digits[v & 0xF]);
  }
  if (read < count)
    trouble.Note(_T("user data shorter than its length"));
  else if (pos < userData.size())
    trouble.Note(_T("more user data than its length"));
  return read;
}

void Report(LPCTSTR function, const Trouble& trouble, const std::string& data) {
  if (trouble.what) LogMalformed(function, trouble.what, data);
}

}  // namespace smscodec

int CSmsCodec::Decode7bit(const std::string& userData, std::u16string& out, int header) {
  Trouble trouble;
  const int read = DecodeSeptets(userData, out, header != 0, true, nullptr, trouble);
  Report(_T("Decode7bit"), trouble, userData);
  return read;
}

int CSmsCodec::EncodeUCS2(std::string& out, LPCTSTR text, int header) {
  const size_t n = text ? std::char_traits<WCHAR>::length(text) : 0;
  out.clear();
  const size_t length = 2 * n + (header ? 6 : 0);
  if (length > (size_t)kMaxOctets) {
    CGlobalFunction::DebugAndLogPrint(_T("[SMS][ERROR] EncodeUCS2: %d octets do not fit one message"),
                                      (int)length);
    return -1;
  }
  out.reserve(2 + 4 * n);
  AppendHexOctet(out, (unsigned)length);
  for (size_t i = 0; i < n; ++i) {
    AppendHexOctet(out, text[i] >> 8);
    AppendHexOctet(out, text[i] & 0xFF);
  }
  return (int)(2 * n);
}

int CSmsCodec::DecodeUCS2(const std::string& userData, std::u16string& out, int header) {
  Trouble trouble;
  const int read = DecodeUnits(userData, out, header != 0, nullptr, trouble);
  Report(_T("DecodeUCS2"), trouble, userData);
  return read;
}

int CSmsCodec::Decode8bit(const std::string& userData, std::u16string& out, int header) {
  Trouble trouble;
  const int read = DecodeOctets(userData, out, header != 0, nullptr, trouble);
  Report(_T("Decode8bit"), trouble, userData);
  return read;
}

int CSmsCodec::ReadUserDataHeader(const std::string& userData, SmsHeader& header) {
  header = SmsHeader();
  Trouble trouble;
  bool truncated = false;
  const int udhl = OctetAt(userData, 2);
  std::vector<BYTE> octets = OctetsFrom(userData.substr(0, udhl < 0 ? 4 : 4 + 2 * (size_t)udhl), 2, truncated);
  const bool ok = OctetAt(userData, 0) >= 0 && ParseHeader(octets, header, trouble);
  if (OctetAt(userData, 0) < 0) trouble.Note(_T("no user-data length"));
  Report(_T("ReadUserDataHeader"), trouble, userData);
  return ok ? 1 : 0;
}

CSmsCodec::EEncodeMethod CSmsCodec::SmsCodingOf(int dcs) {
  dcs &= 0xFF;
  switch (dcs >> 4) {
    case 0x0: case 0x1: case 0x2: case 0x3:  // general data coding
    case 0x4: case 0x5: case 0x6: case 0x7:  // the same, marked for deletion
      if (dcs & 0x20) return ENCODE_8BIT;    // compressed: shown as data
      switch ((dcs >> 2) & 3) {
        case 1: return ENCODE_8BIT;
        case 2: return ENCODE_UCS2;
        default: return ENCODE_7BIT;  // 3 is reserved: the default alphabet
      }
    case 0xE: return ENCODE_UCS2;  // message waiting, stored, UCS2
    case 0xF: return (dcs & 0x04) ? ENCODE_8BIT : ENCODE_7BIT;
    default: return ENCODE_7BIT;  // message waiting and the reserved groups
  }
}

int CSmsCodec::SmsClassOf(int dcs) {
  dcs &= 0xFF;
  if (dcs < 0x80) return (dcs & 0x10) ? dcs & 3 : -1;
  if ((dcs & 0xF0) == 0xF0) return dcs & 3;
  return -1;
}

int CSmsCodec::EncodePDUNumber(LPCTSTR number, std::string& out) {
  out.clear();
  if (!number) number = _T("");
  if (*number == u'+') ++number;
  const size_t n = std::char_traits<WCHAR>::length(number);
  std::string digits;
  digits.reserve(n + 1);
  for (size_t i = 0; i < n; ++i) {
    const WCHAR c = number[i];
    if (c >= u'0' && c <= u'9') {
      digits.push_back((char)c);
    } else if (c == u'*') {
      digits.push_back('A');
    } else if (c == u'#') {
      digits.push_back('B');
    } else {
      CString shown(number);
      CGlobalFunction::DebugAndLogPrint(_T("[SMS][ERROR] EncodePDUNumber: \"%s\" is not a phone number"),
                                        (LPCTSTR)shown);
      return -1;
    }
  }
  if (n % 2) digits.push_back('F');
  out.reserve(digits.size());
  for (size_t i = 0; i + 1 < digits.size(); i += 2) {
    out.push_back(digits[i + 1]);
    out.push_back(digits[i]);
  }
  return (int)n;
}

namespace {

// The character of one semi-octet: digits, '*', '#' and the letters a to c;
// the filler F (and anything that is not hex) gives none.
char SemiOctetChar(char c) {
  if (c >= '0' && c <= '9') return c;
  if (c >= 'a' && c <= 'f') c = (char)(c - 'a' + 'A');
  switch (c) {
    case 'A': return '*';
    case 'B': return '#';
    case 'C': return 'a';
    case 'D': return 'b';
    case 'E': return 'c';
    default: return 0;
  }
}

// Semi-octets to digits: the first of each pair is the second hex digit.
template <typename S>
S SwapSemiOctets(const S& in) {
  S r;
  r.reserve(in.size());
  auto put = [&r](auto c) {
    char ch = c < 0x80 ? SemiOctetChar((char)c) : 0;
    if (ch) r.push_back(ch);
  };
  size_t i = 0;
  for (; i + 1 < in.size(); i += 2) {
    put(in[i + 1]);
    put(in[i]);
  }
  if (i < in.size()) put(in[i]);  // an odd last digit stands alone
  return r;
}

}  // namespace

CString CSmsCodec::DecodePDUNumber(const CString& number) {
  return CString(SwapSemiOctets(number.str()));
}

std::u16string CSmsCodec::DecodePDUNumber(const std::string& number) {
  std::string r = SwapSemiOctets(number);
  return std::u16string(r.begin(), r.end());
}

int CSmsCodec::EncodePDUAddress(LPCTSTR number, std::string& out) {
  out.clear();
  std::u16string n;
  for (LPCTSTR p = number ? number : _T(""); *p; ++p)
    if (*p != u';' && *p != u'-') n.push_back(*p);
  // 00 is the international prefix written out.
  if (n.size() >= 2 && n[0] == u'0' && n[1] == u'0') n.replace(0, 2, u"+");
  const bool international = !n.empty() && n[0] == u'+';
  std::string semi;
  const int digits = EncodePDUNumber(n.c_str(), semi);
  if (digits <= 0 || digits > kMaxAddressDigits) {
    if (digits >= 0) {
      CString shown(number ? number : _T(""));
      CGlobalFunction::DebugAndLogPrint(_T("[SMS][ERROR] EncodePDUAddress: \"%s\" has %d digits"), (LPCTSTR)shown,
                                        digits);
    }
    return -1;
  }
  static const char hex[] = "0123456789ABCDEF";
  out.reserve(4 + semi.size());
  out.push_back(hex[digits >> 4]);
  out.push_back(hex[digits & 0xF]);
  out += international ? "91" : "81";
  out += semi;
  return digits;
}

std::u16string CSmsCodec::DecodePDUAddress(int typeOfAddress, int semiOctets, const std::string& value) {
  const int typeOfNumber = (typeOfAddress >> 4) & 7;
  if (typeOfNumber == 5) {
    bool truncated = false;
    std::vector<BYTE> octets = OctetsFrom(value, 0, truncated);
    std::u16string text;
    bool danglingEscape = false;
    UnpackSeptets(octets, semiOctets * 4 / 7, 0, false, text, danglingEscape);
    return text;
  }
  std::u16string digits = DecodePDUNumber(value);
  return typeOfNumber == 1 ? u"+" + digits : digits;
}

int CSmsCodec::CheckSenderNumIsAlphabet(const CString& typeOfAddress, CString& address) {
  const int toa = OctetAt(NarrowDigits(typeOfAddress), 0);
  if (toa < 0) {
    LogMalformed(_T("CheckSenderNumIsAlphabet"), _T("type of address is not hex"),
                 NarrowDigits(typeOfAddress));
    return 0;
  }
  // The type of number is the three bits 6 to 4; 101 is alphanumeric.
  if ((toa & 0x70) != 0x50) return 0;
  const std::string field = NarrowDigits(address);
  std::u16string text;
  const int semiOctets = OctetAt(field, 0);
  if (semiOctets < 0) {
    LogMalformed(_T("CheckSenderNumIsAlphabet"), _T("no address length"), field);
  } else {
    const int septets = semiOctets * 4 / 7;
    bool truncated = false;
    std::vector<BYTE> octets = OctetsFrom(field, 2, truncated);
    bool danglingEscape = false;
    if (UnpackSeptets(octets, septets, 0, false, text, danglingEscape) < septets)
      LogMalformed(_T("CheckSenderNumIsAlphabet"), _T("address shorter than its length"), field);
  }
  address = CString(text);
  return 1;
}

int CSmsCodec::GSMDoulbeByteChecker(LPCTSTR text) {
  if (!text) return 0;
  int septets = 0;
  int chars = 0;
  for (; text[chars]; ++chars) {
    const WCHAR ch = text[chars];
    septets += ch == kObjectReplacement ? 0 : ExtensionCodeOf(ch) >= 0 ? 2 : 1;
    if (septets > 153) break;
  }
  return chars;
}


int CSmsCodec::StringToInt(const CString& text) {
  if (text.IsEmpty()) return 0;
  WCHAR first = text.GetAt(0);
  if (first >= u'A' && first <= u'F') return first - u'A' + 10;
  // The decimal value, read as the C run time's _wtoi reads it.
  const WCHAR* p = text.GetString();
  while (*p == u' ' || (*p >= u'\t' && *p <= u'\r')) ++p;
  bool negative = false;
  if (*p == u'+' || *p == u'-') negative = *p++ == u'-';
  long long v = 0;
  for (; *p >= u'0' && *p <= u'9'; ++p) {
    v = v * 10 + (*p - u'0');
    if (v > 0x80000000LL) v = 0x80000000LL;
  }
  if (negative) v = -v;
  if (v > 0x7FFFFFFFLL) v = 0x7FFFFFFFLL;
  return (int)v;
}

int CSmsCodec::StringToInt(const CString& text, int count) {
  if (count < 1) return 0;
  if (count > text.GetLength()) {
    CGlobalFunction::DebugAndLogPrint(_T("[SMS][ERROR] StringToInt: %d digits asked of %d"), count,
                                      text.GetLength());
    count = text.GetLength();
  }
  unsigned v = 0;  // more than 8 digits keep the low 32 bits
  for (int i = 0; i < count; ++i) v = (v << 4) | (unsigned)UpperHexDigit(text.GetAt(i));
  return (int)v;
}

CString CSmsCodec::StringToUCS2(const CString& text) {
  CString r;
  r.Format(_T("%04X"), text.IsEmpty() ? 0u : (unsigned)text.GetAt(0));
  return r;
}

CString CSmsCodec::UntiCodeValueToString(const CString& hex) {
  std::u16string text;
  const int groups = hex.GetLength() / 4;
  const WCHAR* p = hex.GetString();
  for (int g = 0; g < groups && text.size() < 255; ++g, p += 4) {
    unsigned v = (UpperHexDigit(p[0]) << 12) | (UpperHexDigit(p[1]) << 8) | (UpperHexDigit(p[2]) << 4) |
                 UpperHexDigit(p[3]);
    if (v == 0) break;
    text.push_back((WCHAR)v);
  }
  return CString(text);
}

void CSmsCodec::ConvertHexToStr(BYTE value, char& high, char& low) {
  static const char digits[] = "0123456789abcdef";
  high = digits[value >> 4];
  low = digits[value & 0xF];
}

std::u16string CSmsCodec::ParseTimeStamp(const std::string& timeStamp) {
  bool valid = timeStamp.size() >= 14;
  for (size_t i = 0; valid && i < 14; ++i) valid = HexValue(timeStamp[i]) >= 0;
  if (!valid) {
    LogMalformed(_T("ParseTimeStamp"), _T("not a time stamp"), timeStamp);
    return std::u16string();
  }
  static const char16_t* const separators[] = {u" ", u"/", u" ", u":", u":", u""};
  std::u16string r = u"20";
  for (int i = 0; i < 6; ++i) {
    r.push_back((char16_t)timeStamp[2 * i + 1]);
    r.push_back((char16_t)timeStamp[2 * i]);
    r += separators[i];
  }
  // The zone octet holds quarters of an hour in swapped semi-octets; bit 3
  // (in the first semi-octet, written second) is the sign.
  const int first = HexValue(timeStamp[13]);
  const int second = HexValue(timeStamp[12]);
  const int quarters = (first & 7) * 10 + second;
  r += (first & 8) ? u" GMT-" : u" GMT+";
  std::string hours = std::to_string(quarters / 4);
  r.append(hours.begin(), hours.end());
  return r;
}

bool CSmsCodec::TimeStampToFileTime(const std::string& timeStamp, UINT& high, UINT& low) {
  if (timeStamp.size() < 12) return false;
  for (size_t i = 0; i < 12; ++i)
    if (timeStamp[i] < '0' || timeStamp[i] > '9') return false;
  auto pair = [&](size_t i) { return (timeStamp[i + 1] - '0') * 10 + (timeStamp[i] - '0'); };
  SYSTEMTIME st{};
  st.wYear = (WORD)(2000 + pair(0));
  st.wMonth = (WORD)pair(2);
  st.wDay = (WORD)pair(4);
  st.wHour = (WORD)pair(6);
  st.wMinute = (WORD)pair(8);
  st.wSecond = (WORD)pair(10);
  FILETIME ft{};
  if (!::SystemTimeToFileTime(&st, &ft)) return false;
  high = ft.dwHighDateTime;
  low = ft.dwLowDateTime;
  return true;
}

void CSmsCodec::SetMSCNumber(LPCTSTR number) {
  g_mscNumber = number ? number : _T("");
  std::string digits;
  g_mscEncoded = EncodePDUNumber(g_mscNumber, digits) < 0 ? std::string() : "91" + digits;
}

int CSmsCodec::Compose(std::string& out, LPCTSTR text, LPCTSTR destination, LPCTSTR serviceCentre,
                       EEncodeMethod method) {
  std::fputs("Compose a message:\n", stdout);
  if (serviceCentre && *serviceCentre) SetMSCNumber(serviceCentre);
  out.clear();
  AppendHexOctet(out, (unsigned)(g_mscEncoded.size() / 2));
  out += g_mscEncoded;
  const size_t head = out.size();
  std::string address;
  const int count = EncodePDUAddress(destination, address);
  if (count < 0) {
    out.clear();
    return -1;
  }
  out += "1100";
  AppendHexOctet(out, (unsigned)count);
  out += address.substr(2);  // the type of the number and its semi-octets
  out += "00";
  AppendHexOctet(out, (unsigned)method);
  out += "ff";  // the longest relative validity
  return (int)((out.size() - head) / 2);
}
