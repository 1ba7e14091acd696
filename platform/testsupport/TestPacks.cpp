#include "TestPacks.h"

#include "TestRoot.h"
#include "tav/path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace tavtest {

HMODULE MakePack(const std::string& name, const std::vector<PackFile>& files) {
  std::string dir = FreshDir(name);
  std::ofstream rc(dir + "/pack.rc");
  for (size_t i = 0; i < files.size(); ++i) {
    std::string file = "f" + std::to_string(i) + ".bin";
    std::ofstream(dir + "/" + file, std::ios::binary)
        .write(reinterpret_cast<const char*>(files[i].bytes.data()), (std::streamsize)files[i].bytes.size());
    rc << files[i].id << " " << files[i].type << " \"" << file << "\"\n";
  }
  rc.close();
  std::string out = dir + "/" + name + ".dll";
  std::string cmd = std::string("'") + TAV_PYTHON + "' '" + TAV_RCPACK + "' -o '" + out + "' '" + dir + "/pack.rc'";
  if (std::system(cmd.c_str()) != 0) {
    ADD_FAILURE() << "cannot build the pack " << name;
    return nullptr;
  }
  std::u16string path = tav::SystemPath(out);
  HMODULE m = LoadLibraryW(path.c_str());
  if (!m) ADD_FAILURE() << "cannot load the pack " << out;
  return m;
}

}  // namespace tavtest
