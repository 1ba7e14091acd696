// Resource packs made by a test: files given as bytes are compiled with the
// build's resource compiler and the pack is loaded.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tavtest {

struct PackFile {
  int id;
  std::string type;  // "ANIGIF", "BITMAP", "RCDATA", ...
  std::vector<uint8_t> bytes;
};

// A pack named name holding files, loaded with LoadLibrary (the caller frees
// it); the test fails and the result is null when it cannot be built.
HMODULE MakePack(const std::string& name, const std::vector<PackFile>& files);

}  // namespace tavtest
