// One command of an AT command line, and the parser that splits a line
// ("AT+CMGF=0;+CNMI=2,1,0,1,0", "ATE0V1", "AT%NWSTATE") into them.
#pragma once

#include <string>
#include <vector>

namespace modemsim {

struct AtArg {
  std::string text;  // without its quotes
  bool quoted = false;
  bool Omitted() const { return !quoted && text.empty(); }
};

struct AtCommand {
  enum class Kind { Execute, Set, Query, Test };
  std::string name;  // upper case with its prefix: "+CPIN", "%IPBGRP", "*TGCOUNT", "E", "&W", "S0"
  Kind kind = Kind::Execute;
  std::vector<AtArg> args;  // the parameters of a Set (a basic command's number is args[0])
  std::string text;         // as written, without "AT"

  const std::string& Arg(size_t i) const;  // empty when missing
  bool ArgInt(size_t i, int& value) const;
};

// Parses the text after "AT". False (with the reason) on a syntax error, such
// as an unterminated quote or an unknown basic command letter.
bool ParseCommandLine(const std::string& afterAt, std::vector<AtCommand>& out, std::string* error = nullptr);

}  // namespace modemsim
