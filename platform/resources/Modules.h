// The table of modules loaded with LoadLibrary.
#pragma once

#include "Pack.h"

#include <filesystem>
#include <memory>
#include <string>

namespace tav::modules {

struct Module {
  std::filesystem::path path;  // full, normalised
  int refs = 1;
  std::unique_ptr<pack::Pack> pack;  // null for a shared library
  void* dl = nullptr;                // dlopen handle of a shared library
};

// The pack behind a handle, null for any other (the pack stays valid while
// the module is loaded; the system frees a module only after its last use).
const pack::Pack* PackOf(HMODULE module);

}  // namespace tav::modules
