#include "Reply.h"

namespace modemsim {

const char* CmeText(int code) {
  switch (code) {
    case cme::PhoneFailure: return "phone failure";
    case cme::NotAllowed: return "operation not allowed";
    case cme::NotSupported: return "operation not supported";
    case cme::PhSimPin: return "PH-SIM PIN required";
    case cme::SimNotInserted: return "SIM not inserted";
    case cme::SimPin: return "SIM PIN required";
    case cme::SimPuk: return "SIM PUK required";
    case cme::SimFailure: return "SIM failure";
    case cme::SimBusy: return "SIM busy";
    case cme::IncorrectPassword: return "incorrect password";
    case cme::MemoryFull: return "memory full";
    case cme::InvalidIndex: return "invalid index";
    case cme::NotFound: return "not found";
    case cme::TextTooLong: return "text string too long";
    case cme::InvalidDialChars: return "invalid characters in dial string";
    case cme::NoNetwork: return "no network service";
    case cme::EmergencyOnly: return "network not allowed - emergency calls only";
    case cme::NetPin: return "network personalization PIN required";
    case cme::NetPuk: return "network personalization PUK required";
    case cme::NetSubPin: return "network subset personalization PIN required";
    case cme::SpPin: return "service provider personalization PIN required";
    case cme::CorpPin: return "corporate personalization PIN required";
    case cme::IncorrectParameters: return "Incorrect parameters";
    case cme::GprsUnspecified: return "unspecified GPRS error";
    default: return "unknown";
  }
}

const char* CmsText(int code) {
  switch (code) {
    case cms::MeFailure: return "ME failure";
    case cms::NotAllowed: return "operation not allowed";
    case cms::NotSupported: return "operation not supported";
    case cms::InvalidPduParameter: return "invalid PDU mode parameter";
    case cms::InvalidTextParameter: return "invalid text mode parameter";
    case cms::SimNotInserted: return "SIM not inserted";
    case cms::SimPin: return "SIM PIN required";
    case cms::SimBusy: return "SIM busy";
    case cms::SimPuk: return "SIM PUK required";
    case cms::MemoryFailure: return "memory failure";
    case cms::InvalidIndex: return "invalid memory index";
    case cms::MemoryFull: return "memory full";
    case cms::ScUnknown: return "SMSC address unknown";
    case cms::NoNetwork: return "no network service";
    default: return "unknown error";
  }
}

}  // namespace modemsim
