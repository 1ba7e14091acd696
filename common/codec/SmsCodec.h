// CSmsCodec: the SMS PDU codec. CGlobalFunction's PDU members forward here;
// the modem simulator builds and reads its PDUs with it too.
#pragma once

#include <afx.h>

#include <string>

class AFX_EXT_CLASS CSmsCodec {
 public:
  CSmsCodec() = delete;

  // GSM 7-bit default alphabet with its extension table (3GPP TS 23.038),
  // septet packing, UCS2 user data and semi-octet numbers (3GPP TS 23.040), in
  // the hexadecimal text of AT+CMGF=0. Narrow hex text is std::string, wide
  // text is UTF-16. Encoders write lower-case hex; decoders read both cases,
  // except StringToInt and UntiCodeValueToString (upper-case A-F only).
  //
  // Incoming user data comes from the network, so every decoder is bounded by
  // its input: an odd trailing digit or a pair that is not hex ends the data;
  // lengths that promise more than is there give the text up to where the data
  // ends; each such case is logged as "[SMS][ERROR]". Nothing reads past the
  // argument.

  // The coding choice of Compose, written as the data-coding octet.
  enum EEncodeMethod { ENCODE_7BIT = 0x00, ENCODE_8BIT = 0x04, ENCODE_UCS2 = 0x08 };

  // Septets the text needs in the GSM alphabet (extension characters count 2,
  // U+FFFC counts 0); -1 when a character is in neither table; 0 when empty.
  static int GetGSMCodeSize(LPCTSTR text);
  // 1 for the characters whose GSM code equals their ASCII code, else 0.
  static int CheckIsGSM7BitCode(WCHAR ch);
  // Default-table code of a character; other characters give their low byte.
  static BYTE CharToSevenBit2(WCHAR ch);
  // The same for an 8-bit value (Latin-1, '$', '@', '_' and the low bytes of
  // the Greek capitals but Sigma).
  static BYTE CharToSevenBit(BYTE ch);
  // Extension code of one of the nine double characters, else (char)0xFF.
  static char CheckExtensionChar(WCHAR ch);
  // Character of a default-table code (escaped 0) or extension code (escaped
  // non-zero); codes outside the tables give the character of their value.
  static WCHAR SevenBitToChar(int escaped, int code);

  // User data length in septets, then the packed septets. With header the
  // length counts 7 septets more and the first septet is written alone as one
  // octet behind a fill bit; the caller inserts the 6-octet header after the
  // two length digits. U+FFFC is left out, as GetGSMCodeSize counts it 0.
  // Result: the length as written.
  static int Encode7bit(std::string& out, LPCTSTR text, int header);
  // Packed user data (length digits first) to text. Decodes exactly the
  // declared septets, or fewer when the data ends first. With header the
  // septets of the first 6 octets become '3' and the seventh never escapes;
  // the caller drops those 7 characters. Skips the fixed header
  // "06020482A682A7" (7 octets, 8 septets). Result: user-data octets read.
  static int Decode7bit(const std::string& userData, std::u16string& out, int header);
  // Octet count (2 per character, 6 more with header), then 4 hex digits per
  // character. Result: 2 x characters.
  static int EncodeUCS2(std::string& out, LPCTSTR text, int header);
  // UCS2 user data to text, after the 6-octet header (header flag) or the
  // fixed header. Result: the octets of text read (the declared count when
  // the data holds it).
  static int DecodeUCS2(const std::string& userData, std::u16string& out, int header);

  // Semi-octets of a number: one leading '+' dropped, odd counts padded with
  // 'F', each pair swapped (12345 gives 2143F5). Result: the digit count.
  static int EncodePDUNumber(LPCTSTR number, std::string& out);
  // A leading "91" dropped, each pair swapped, one trailing 'F'/'f' dropped.
  static CString DecodePDUNumber(const CString& number);
  static std::u16string DecodePDUNumber(const std::string& number);
  // When the type of address (2 hex digits) is alphanumeric, decodes the
  // address (length digits then value) as GSM 7-bit into the address and
  // returns 1; else 0 and the address is unchanged.
  static int CheckSenderNumIsAlphabet(const CString& typeOfAddress, CString& address);

  // Leading characters that fit in 153 septets (a part of a long message).
  static int GSMDoulbeByteChecker(LPCTSTR text);
  // SMS parts the text needs, 1 to 15.
  static int CalPageCount(LPCTSTR text);

  // 10 to 15 for a text beginning 'A' to 'F', else its decimal value.
  static int StringToInt(const CString& text);
  // The first count characters as hex digits (upper-case A-F; other
  // characters are 0); 0 for a count below 1; a count beyond the text reads
  // the characters there are (logged).
  static int StringToInt(const CString& text, int count);
  // The first character's code as 4 upper-case hex digits.
  static CString StringToUCS2(const CString& text);
  // Groups of 4 hex digits to characters, at most 255; a 0 group ends.
  static CString UntiCodeValueToString(const CString& hex);
  // The two lower-case hex digits of a byte.
  static void ConvertHexToStr(BYTE value, char& high, char& low);

  // A service-centre time stamp (14 digits) as "20YY MM/DD hh:mm:ss GMT+h"
  // (" GMT-h" west of Greenwich); empty when it is not 14 hex digits.
  static std::u16string ParseTimeStamp(const std::string& timeStamp);
  // Keeps the service-centre number and its encoded form "91" + semi-octets.
  static void SetMSCNumber(LPCTSTR number);
  // Console demonstration of an SMS-SUBMIT head; result: octets after the
  // service centre.
  static int Compose(std::string& out, LPCTSTR text, LPCTSTR destination, LPCTSTR serviceCentre,
                     EEncodeMethod method);
};
