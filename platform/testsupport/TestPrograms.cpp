#include "TestPrograms.h"

#include "TestRoot.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace tavtest {

std::string InstallResourcePacks() {
  fs::path out = BuildOut();
  fs::path program = fs::path(Root()) / "program";
  std::error_code ec;
  fs::create_directories(program / "language", ec);
  EXPECT_TRUE(fs::is_regular_file(out / "Resource.dll")) << "no Resource.dll in " << out;
  fs::copy_file(out / "Resource.dll", program / "Resource.dll", fs::copy_options::overwrite_existing, ec);
  EXPECT_FALSE(ec) << ec.message();
  for (auto it = fs::directory_iterator(out / "language", ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    if (it->path().extension() == ".dll")
      fs::copy_file(it->path(), program / "language" / it->path().filename(), fs::copy_options::overwrite_existing);
  }
  return program.string();
}

std::string InstallProgramData() {
  fs::path out = BuildOut();
  fs::path program = fs::path(Root()) / "program";
  std::error_code ec;
  fs::create_directories(program, ec);
  for (const char* name : {"NetworkInfoTableData.xml"}) {
    EXPECT_TRUE(fs::is_regular_file(out / name)) << "no " << name << " in " << out;
    fs::copy_file(out / name, program / name, fs::copy_options::overwrite_existing, ec);
    EXPECT_FALSE(ec) << ec.message();
  }
  return program.string();
}

std::string TestPackDir() { return (fs::path(BuildOut()).parent_path() / "testdata" / "resources").string(); }

}  // namespace tavtest
