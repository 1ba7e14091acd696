// Messages the network hands the modem, as PDUs (hex text with the
// service-centre address first): SMS-DELIVER, split with a concatenation
// header when long, and status reports; and the fields the modem needs from
// an SMS-SUBMIT. The user data is coded with the system's own codec.
#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace modemsim {

struct DeliverOptions {
  std::string serviceCentre = "+491720000000";
  bool classTwo = false;      // data coding class 2: stored on the SIM
  int reference = 0;          // concatenation reference of a long text
  std::time_t when = 0;       // 0: now
};

// One PDU per part; empty when the sender is neither a number nor a name of
// up to 11 GSM characters (sent as an alphanumeric address).
std::vector<std::string> BuildDeliverPdus(const std::string& from, const std::string& textUtf8,
                                          const DeliverOptions& options);

// A status report for a message reference, hex text with the service-centre
// address first; status 0 delivered.
std::string BuildStatusReport(int reference, const std::string& recipient, int status, std::time_t when = 0);

struct SubmitInfo {
  std::string destination;
  bool statusReportRequested = false;
};
// False for a PDU that is not a well-formed SMS-SUBMIT.
bool ParseSubmit(const std::string& pdu, SubmitInfo& info);

// Hex text of even length, digits and A-F either case.
bool IsHex(const std::string& s);

}  // namespace modemsim
