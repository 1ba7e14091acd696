// Every test program runs under its own fresh root folder: the registry files,
// the data folder and the program folder all live below it.
#pragma once

#include <string>

namespace tavtest {

// The root folder of this test program (the value of TAVRINO_ROOT).
const std::string& Root();

// A new empty folder below the root, for one test.
std::string FreshDir(const std::string& name);

// Folder of the build's run-time output (libraries, Resource.dll, language packs).
std::string BuildOut();

}  // namespace tavtest
