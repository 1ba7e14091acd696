// One command in flight: the bytes written and the answer collected for it.
// The waiting command owns it on its stack; the port window fills it.
#pragma once

#include <windows.h>

#include <string>

#include "AtSyntax.h"

struct CAtExchange {
  // The answer is kept up to this many bytes, as the response buffer holds.
  static constexpr size_t kMaxAnswer = 8192;

  enum Outcome { Pending, Answered, AnsweredError, Prompted };

  explicit CAtExchange(const std::string& command)
      : command(command), form(CAtCommandForm::Of(command)), done(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~CAtExchange() {
    if (done) ::CloseHandle(done);
  }
  CAtExchange(const CAtExchange&) = delete;
  CAtExchange& operator=(const CAtExchange&) = delete;

  void Append(const std::string& bytes) {
    size_t room = kMaxAnswer - answer.size();
    if (bytes.size() > room) cut = true;
    answer.append(bytes, 0, std::min(room, bytes.size()));
  }
  void Complete(Outcome how) {
    outcome = how;
    ::SetEvent(done);
  }
  bool IsComplete() const { return outcome != Pending; }

  std::string command;  // without its CR
  CAtCommandForm form;
  std::string answer;
  bool cut = false;  // the answer was longer than kMaxAnswer
  Outcome outcome = Pending;
  HANDLE done;
};
