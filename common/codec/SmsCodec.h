// CSmsCodec: the SMS PDU codec. CGlobalFunction's PDU members forward here;
// the modem simulator builds and reads its PDUs with it too. The alphabet,
// user data, numbers and hex helpers are in SmsCodec.cpp; whole messages
// (SMS-SUBMIT writing, PDU reading) and the cut of long texts in
// SmsMessage.cpp. Every member works on its arguments only (but
// SetMSCNumber and Compose) and may be called from any thread.
#pragma once

#include <afx.h>

#include <string>
#include <vector>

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

  // What one message holds: 140 octets of user data, 160 septets.
  static constexpr int kMaxSeptets = 160;
  static constexpr int kMaxOctets = 140;
  // The most parts of a long message, and of digits in an address.
  static constexpr int kMaxParts = 15;
  static constexpr int kMaxAddressDigits = 20;

  // Negative results of EncodeSmsSubmit.
  enum ESmsResult { SMS_BAD_NUMBER = -1, SMS_TOO_LONG = -2, SMS_BAD_PART = -3 };

  // A user-data header as read: its size and its concatenation element.
  struct SmsHeader {
    int octets = 0;         // the header with its length octet; 0 without one
    int referenceBits = 0;  // 8 or 16 with a concatenation element, else 0
    int reference = 0;
    int total = 0;
    int sequence = 0;  // 1 to total
  };

  // The fields of a whole SMS-DELIVER, SMS-SUBMIT or SMS-STATUS-REPORT.
  struct SmsMessage {
    int messageType = -1;  // 0 DELIVER, 1 SUBMIT, 2 STATUS-REPORT
    int firstOctet = 0;
    std::u16string serviceCentre;
    // Originator, destination or recipient: "+" and digits when the type is
    // international, the text of an alphanumeric sender, else the digits.
    int typeOfAddress = 0;
    std::u16string number;
    int alphanumeric = 0;
    int messageReference = -1;  // SUBMIT and STATUS-REPORT
    int protocolId = 0;
    int dataCoding = 0;
    EEncodeMethod coding = ENCODE_7BIT;
    int messageClass = -1;       // 0 to 3, -1 without a class
    std::string timeStamp;       // 14 digits as sent: service-centre time
    std::string dischargeTime;   // STATUS-REPORT
    int validity = -1;           // SUBMIT: the relative validity octet
    int statusReport = 0;        // report requested (SUBMIT) or indicated
    int status = -1;             // STATUS-REPORT
    int userDataLength = 0;
    SmsHeader header;
    std::u16string text;  // 8-bit data as upper-case hex
  };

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
  // Result: the length as written; -1 (nothing written, logged) when it is
  // more than 160 septets.
  static int Encode7bit(std::string& out, LPCTSTR text, int header);
  // Packed user data (length digits first) to text. Decodes exactly the
  // declared septets, or fewer when the data ends first. With header the
  // data begins with a user-data header of any size (its length octet
  // first): the text is 6 placeholders '3', one character of the header's
  // last septet (never an escape), then the text after the header and its
  // fill bits, so the caller drops 7 characters. Without header, skips the
  // fixed header "06020482A682A7" (7 octets, 8 septets). Result: user-data
  // octets read.
  static int Decode7bit(const std::string& userData, std::u16string& out, int header);
  // Octet count (2 per character, 6 more with header), then 4 hex digits per
  // character. Result: 2 x characters; -1 (nothing written, logged) when the
  // count is more than 140 octets.
  static int EncodeUCS2(std::string& out, LPCTSTR text, int header);
  // UCS2 user data to text, after the user-data header (header flag, any
  // size) or the fixed header. Result: the octets of text read (the declared
  // count when the data holds it).
  static int DecodeUCS2(const std::string& userData, std::u16string& out, int header);
  // 8-bit user data as upper-case hex text, as phones show binary data;
  // headers as DecodeUCS2. Result: the octets read.
  static int Decode8bit(const std::string& userData, std::u16string& out, int header);
  // The user-data header at the start of user data (length digits first).
  // 1 when it is well formed; 0 (logged) when it runs past the data.
  static int ReadUserDataHeader(const std::string& userData, SmsHeader& header);
  // The alphabet and the message class (-1 for none) of a data coding
  // scheme; reserved codings read as the default alphabet, compressed text
  // as 8-bit data.
  static EEncodeMethod SmsCodingOf(int dcs);
  static int SmsClassOf(int dcs);

  // Semi-octets of a number: one leading '+' dropped, '*' and '#' written as
  // A and B, odd counts padded with 'F', each pair swapped (12345 gives
  // 2143F5). Result: the digit count; -1 (nothing written, logged) for a
  // number with any other character.
  static int EncodePDUNumber(LPCTSTR number, std::string& out);
  // Semi-octets to digits: each pair swapped, A to E as '*', '#', 'a', 'b',
  // 'c', the filler F dropped. The type of address is not part of them.
  static CString DecodePDUNumber(const CString& number);
  static std::u16string DecodePDUNumber(const std::string& number);
  // A destination as the address field of an SMS-SUBMIT: digit count, type,
  // semi-octets ("0A919471103254"). ';' and '-' are dropped and 00 read as
  // "+"; the type is international (91) for "+" numbers, else unknown (81).
  // Result: the digit count; -1 (nothing written, logged) for an empty
  // number, one of more than 20 digits or one with letters.
  static int EncodePDUAddress(LPCTSTR number, std::string& out);
  // An address value by its type of address and length in semi-octets:
  // "+" before an international number, the text of an alphanumeric one.
  static std::u16string DecodePDUAddress(int typeOfAddress, int semiOctets, const std::string& value);
  // When the type of address (2 hex digits) is alphanumeric, decodes the
  // address (length digits then value) as GSM 7-bit into the address and
  // returns 1; else 0 and the address is unchanged.
  static int CheckSenderNumIsAlphabet(const CString& typeOfAddress, CString& address);

  // Leading characters that fit in 153 septets (a part of a long message).
  static int GSMDoulbeByteChecker(LPCTSTR text);
  // SMS parts the text needs, 1 to 15, as SplitSmsText cuts it.
  static int CalPageCount(LPCTSTR text);
  // What the encoder of the coding writes for the text: septets (-1 when a
  // character is not GSM) or octets.
  static int GetWrittenSize(LPCTSTR text, EEncodeMethod coding);
  // The leading characters whose written size fits the budget (septets or
  // octets); never between the halves of a surrogate pair (an extension
  // character's escape and code are one character).
  static int FitSmsPart(LPCTSTR text, EEncodeMethod coding, int budget);
  // The parts of a text: one when it fits a message (160 septets, or 70
  // UCS2 characters), else parts of 153 septets or 134 octets, at most 15.
  // 1 when the whole text is in the parts, 0 when the rest was left out.
  static int SplitSmsText(LPCTSTR text, std::vector<std::u16string>& parts);
  // A whole SMS-SUBMIT in upper-case hex, without a service centre: the
  // destination by EncodePDUAddress, 7-bit unless the text needs UCS2, the
  // longest validity. With total above 0 the text is part sequence of a long
  // message and gets the concatenation header (8-bit reference) and the
  // header indicator; statusReport asks for a report. Result: the length in
  // octets after the service centre, or an ESmsResult.
  static int EncodeSmsSubmit(std::string& pdu, LPCTSTR text, LPCTSTR destination, int total, int sequence,
                             int reference, int statusReport);
  // Decodes a whole PDU (service-centre address first). 1 when every field
  // is there as its lengths say; 0 (logged) otherwise, with the fields read
  // so far and the text up to where the data ends.
  static int DecodeSmsPdu(const std::string& pdu, SmsMessage& message);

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
  // The local date and time of a service-centre time stamp (its first 12
  // digits; the zone is not applied) as the two halves of a FILETIME; false
  // when they are not digits or not a date.
  static bool TimeStampToFileTime(const std::string& timeStamp, UINT& high, UINT& low);
  // Keeps the service-centre number and its encoded form "91" + semi-octets
  // (empty for a number that cannot be encoded).
  static void SetMSCNumber(LPCTSTR number);
  // Console demonstration of an SMS-SUBMIT head; result: octets after the
  // service centre, -1 for a destination that cannot be encoded.
  static int Compose(std::string& out, LPCTSTR text, LPCTSTR destination, LPCTSTR serviceCentre,
                     EEncodeMethod method);
};
