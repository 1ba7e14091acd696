// What the files of CSmsCodec share: the user-data decoders behind its public
// members and a few hex helpers. Not for callers outside the codec.
#pragma once

#include "codec/SmsCodec.h"

#include <string>

namespace smscodec {

constexpr WCHAR kObjectReplacement = 0xFFFC;

// The first problem met while decoding one argument; logged once, so that a
// malformed PDU gives one error line.
struct Trouble {
  LPCTSTR what = nullptr;
  void Note(LPCTSTR w) {
    if (!what) what = w;
  }
};

// Extension code of one of the nine double characters, else -1.
int ExtensionCodeOf(WCHAR ch);
// The octet of the two hex digits at pos, or -1 when they are not there.
int OctetAt(const std::string& s, size_t pos);
// Two lower-case hex digits.
void AppendHexOctet(std::string& out, unsigned v);

// User data (length digits first) to text: 7-bit, UCS2, or 8-bit as hex.
// With header the data begins with a user-data header, read into *parsed
// when it is given; marked keeps the placeholders of Decode7bit. Each
// returns the octets read and notes the first problem in trouble.
int DecodeSeptets(const std::string& userData, std::u16string& out, bool header, bool marked,
                  CSmsCodec::SmsHeader* parsed, Trouble& trouble);
int DecodeUnits(const std::string& userData, std::u16string& out, bool header, CSmsCodec::SmsHeader* parsed,
                Trouble& trouble);
int DecodeOctets(const std::string& userData, std::u16string& out, bool header, CSmsCodec::SmsHeader* parsed,
                 Trouble& trouble);

// Logs the problem of trouble, if any, with the data it was met in.
void Report(LPCTSTR function, const Trouble& trouble, const std::string& data);

}  // namespace smscodec
