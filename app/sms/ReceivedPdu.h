// What an incoming PDU says, read once: an SMS-DELIVER or a status report,
// its sender, coding, class, time stamp, user data and, for a part of a
// long message, its concatenation element. Plain functions over the codec;
// nothing here touches the modem, the database or the log beyond the
// codec's own error lines.
#pragma once

#include <afx.h>

#include <string>

struct ReceivedPdu {
  enum Kind {
    kBad = 0,       // not a message that can be filed (left where it is)
    kSingle,        // a whole message
    kPart,          // one part of a long message
    kUnsupported,   // a user-data header this program does not read
    kStatusReport,  // a delivery report
  };
  Kind kind = kBad;
  CString number;        // the sender (recipient of a report), as sent
  int alphanumeric = 0;  // a text sender: no reply possible
  int dataCoding = 0;
  int messageClass = 0;  // 0 to 3; 0 when the coding names no class
  std::string timeStamp;  // 14 digits, service-centre time
  int userDataLength = 0;
  CString text;
  // A part: the concatenation element (8- or 16-bit reference).
  int referenceBits = 0;
  int reference = 0;
  int total = 0;
  int sequence = 0;
  // Why a PDU was bad, or why a concatenation element was not taken (a
  // sequence of 0 or beyond its total or the table), for the log.
  CString problem;
};

// The most parts a long message may have here.
constexpr int kMaxLongMessageParts = 15;

// The PDU of a "+CMGR" answer (the line after the header), or the text
// itself when it holds no "+CMGR"; empty when the answer is an error or
// holds no PDU. bResponse tells which it was.
CString PduOfReceivedText(const CString& text, bool& bResponse);

// Decodes one PDU in hex. bStatusReport: the text came as "+CDS".
ReceivedPdu ReadReceivedPdu(const CString& pdu, bool bStatusReport);

// The last digits of a number, for the log.
CString NumberTail(const CString& number);
