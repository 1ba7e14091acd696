// The AT server in-process on a manual clock: bytes in, bytes out, and the
// control interface for the state, so dialogues are exact and instant.
#pragma once

#include <gtest/gtest.h>

#include "AtText.h"
#include "Control.h"
#include "Modem.h"

#include <string>
#include <vector>

namespace modemsim::testing {

class ModemFixture {
 public:
  ModemFixture() : modem(clock, [this](const std::string& s) { out += s; }), control(modem, Port()) {
    // As the program does: the port goes once the answer's bytes are out.
    modem.onVanish = [this] {
      clock.After(Millis(0), [this] {
        ++unplugs;
        modem.PortLost();
      });
    };
    modem.onPortCycle = [this](Millis down) {
      ++unplugs;
      modem.PortLost();
      clock.After(down, [this] { modem.PowerCycle(); });
    };
  }

  // Sends one line (CR added), lets zero-delay work run, returns what came back.
  std::string Say(const std::string& line) {
    out.clear();
    modem.Receive(line + "\r");
    clock.RunDue();
    return Take();
  }
  // Everything said since the last call.
  std::string Take() {
    std::string s;
    s.swap(out);
    return s;
  }
  void Advance(int ms) { clock.Advance(Millis(ms)); }
  // A control command that must succeed; its reply.
  std::string Ctl(const std::string& line) {
    std::string reply;
    control.Run(line, [&](const std::string& r) { reply = r; });
    EXPECT_EQ(reply.compare(0, 2, "OK"), 0) << line << " -> " << reply;
    return reply;
  }
  // The terminal settings after the start-up sequence: no echo, verbose
  // errors, UCS2 text.
  void StartUp() {
    Say("ATE0");
    Say("AT+CMEE=2");
  }

  ManualScheduler clock;
  std::string out;
  Modem modem;
  Control control;
  int unplugs = 0;

 private:
  PortControl Port() {
    PortControl p;
    p.plugged = [] { return true; };
    p.path = [] { return std::string("/dev/null"); };
    p.unplug = [this] {
      ++unplugs;
      modem.PortLost();
    };
    p.plug = [this](std::string*) {
      modem.PowerCycle();
      return true;
    };
    return p;
  }
};

// "\r\n<line>\r\n\r\nOK\r\n" and friends.
inline std::string Ok() { return "\r\nOK\r\n"; }
inline std::string Info(const std::string& lines) { return "\r\n" + lines + "\r\n\r\nOK\r\n"; }
inline std::string Cme(const std::string& text) { return "\r\n+CME ERROR: " + text + "\r\n"; }
inline std::string Cms(const std::string& text) { return "\r\n+CMS ERROR: " + text + "\r\n"; }

// One step of a dialogue table.
struct Step {
  const char* command;  // "AT..." sent with CR, or "!control command"
  std::string answer;   // exact bytes back (ignored for control commands)
};

// Plays a dialogue table, expecting each answer byte for byte.
inline void Play(ModemFixture& f, const std::vector<Step>& steps) {
  for (auto& s : steps) {
    if (s.command[0] == '!') {
      f.Ctl(s.command + 1);
      continue;
    }
    EXPECT_EQ(Escape(f.Say(s.command)), Escape(s.answer)) << s.command;
  }
}

}  // namespace modemsim::testing
