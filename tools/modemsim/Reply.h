// The answer to one command line as the handlers build it: information
// lines, then one final result (OK, ERROR, +CME ERROR, +CMS ERROR) or the
// "> " prompt for message text. The modem frames it and words the errors
// after "+CMEE".
#pragma once

#include "Scheduler.h"

#include <functional>
#include <string>
#include <vector>

namespace modemsim {

class Modem;

// Mobile equipment errors (+CME ERROR) and message service errors (+CMS ERROR).
namespace cme {
enum : int {
  PhoneFailure = 0,
  NotAllowed = 3,
  NotSupported = 4,
  PhSimPin = 5,
  SimNotInserted = 10,
  SimPin = 11,
  SimPuk = 12,
  SimFailure = 13,
  SimBusy = 14,
  IncorrectPassword = 16,
  MemoryFull = 20,
  InvalidIndex = 21,
  NotFound = 22,
  TextTooLong = 24,
  InvalidDialChars = 27,
  NoNetwork = 30,
  EmergencyOnly = 32,
  NetPin = 40,
  NetPuk = 41,
  NetSubPin = 42,
  SpPin = 44,
  CorpPin = 46,
  IncorrectParameters = 50,
  Unknown = 100,
  GprsUnspecified = 148,
};
}
namespace cms {
enum : int {
  MeFailure = 300,
  NotAllowed = 302,
  NotSupported = 303,
  InvalidPduParameter = 304,
  InvalidTextParameter = 305,
  SimNotInserted = 310,
  SimPin = 311,
  SimBusy = 315,
  SimPuk = 316,
  MemoryFailure = 320,
  InvalidIndex = 321,
  MemoryFull = 322,
  ScUnknown = 330,
  NoNetwork = 331,
  Unknown = 500,
};
}

const char* CmeText(int code);
const char* CmsText(int code);

class Reply {
 public:
  enum class Final { Ok, Error, Cme, Cms, Prompt, None };
  using TextHandler = std::function<void(Modem&, const std::string& text, Reply&)>;

  void Line(std::string text) { info_.push_back(std::move(text)); }
  void Error() { Set(Final::Error, 0); }
  void Cme(int code, std::string text = {}) { Set(Final::Cme, code, std::move(text)); }
  void Cms(int code, std::string text = {}) { Set(Final::Cms, code, std::move(text)); }
  // Ends the answer with "> " and hands the message text to fn.
  void Prompt(TextHandler fn) {
    Set(Final::Prompt, 0);
    onText_ = std::move(fn);
  }
  // No answer at all: the modem stays silent.
  void Silent() { Set(Final::None, 0); }
  // Extra time before the answer goes out (a network scan takes a while).
  void Delay(Millis ms) { delay_ += ms; }

  bool Failed() const { return final_ == Final::Error || final_ == Final::Cme || final_ == Final::Cms; }
  bool Decided() const { return decided_; }
  Final final() const { return final_; }
  int code() const { return code_; }
  const std::string& errorText() const { return text_; }
  const std::vector<std::string>& info() const { return info_; }
  Millis delay() const { return delay_; }
  TextHandler TakeTextHandler() { return std::move(onText_); }

 private:
  void Set(Final f, int code, std::string text = {}) {
    final_ = f;
    code_ = code;
    text_ = std::move(text);
    decided_ = true;
  }
  std::vector<std::string> info_;
  Final final_ = Final::Ok;
  bool decided_ = false;
  int code_ = 0;
  std::string text_;
  Millis delay_{0};
  TextHandler onText_;
};

}  // namespace modemsim
