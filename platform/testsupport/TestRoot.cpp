#include "TestRoot.h"

#include <cstdlib>
#include <filesystem>

namespace tavtest {

namespace fs = std::filesystem;

const std::string& Root() {
  static const std::string root = [] {
    const char* r = std::getenv("TAVRINO_ROOT");
    return std::string(r ? r : "");
  }();
  return root;
}

std::string FreshDir(const std::string& name) {
  fs::path p = fs::path(Root()) / "fresh" / name;
  std::error_code ec;
  fs::remove_all(p, ec);
  fs::create_directories(p, ec);
  return p.string();
}

std::string BuildOut() {
  const char* out = std::getenv("TAV_BUILD_OUT");
  return out ? out : "";
}

}  // namespace tavtest
