// The command table: each AT command name maps to its handler and says
// whether it needs a SIM that is ready (and which error family it uses).
#pragma once

#include "AtCommand.h"
#include "Reply.h"

#include <functional>
#include <map>
#include <string>

namespace modemsim {

class Modem;

using Handler = std::function<void(Modem&, const AtCommand&, Reply&)>;

enum class Needs { Nothing, Sim, SimForSms };

struct CommandEntry {
  Handler handler;
  Needs needs = Needs::Nothing;
};

class CommandTable {
 public:
  void Add(const std::string& name, Handler h, Needs needs = Needs::Nothing) { table_[name] = {std::move(h), needs}; }
  const CommandEntry* Find(const std::string& name) const {
    auto it = table_.find(name);
    return it == table_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, CommandEntry> table_;
};

// One registration function per concern, each in its own file.
void AddBasicCommands(CommandTable& t);
void AddSimCommands(CommandTable& t);
void AddPhoneBookCommands(CommandTable& t);
void AddSmsCommands(CommandTable& t);
void AddNetworkCommands(CommandTable& t);
void AddPacketCommands(CommandTable& t);

}  // namespace modemsim
