// The program folder of a test: $TAVRINO_ROOT/program with the build's
// resource packs, as the setup installs them beside the program.
#pragma once

#include <string>

namespace tavtest {

// Copies Resource.dll and the language libraries (language/*.dll) of the
// build into $TAVRINO_ROOT/program; returns that folder. Calling it again
// refreshes the copies. Fails the test when the build has no packs.
std::string InstallResourcePacks();

// Copies the data templates the build places beside the program (the
// first-start profile table NetworkInfoTableData.xml) into
// $TAVRINO_ROOT/program; returns that folder. Fails the test when the build
// has none.
std::string InstallProgramData();

// The folder of the build's test packs (Fixture.dll, Second.dll: small packs
// of the loader's own tests, e.g. a language library with a single text).
std::string TestPackDir();

}  // namespace tavtest
