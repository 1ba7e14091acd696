// main() of every test program: a fresh TAVRINO_ROOT before anything of the
// platform runs, removed again at the end (kept when TAV_KEEP_ROOT is set).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "tavtest-XXXXXX").string();
  char* dir = mkdtemp(tmpl.data());
  if (!dir) {
    perror("mkdtemp");
    return 2;
  }
  setenv("TAVRINO_ROOT", dir, 1);
  // Tests are headless whatever desktop they run on; the X11 test starts its own server.
  unsetenv("DISPLAY");
  // No test reaches the system's logind: one that needs logind starts its
  // own bus and names it here.
  setenv("TAV_LOGIND_BUS_ADDRESS", (std::string("unix:path=") + dir + "/no-logind-bus").c_str(), 1);
  ::testing::InitGoogleTest(&argc, argv);
  int rc = RUN_ALL_TESTS();
  if (!std::getenv("TAV_KEEP_ROOT")) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  } else {
    fprintf(stderr, "test root kept: %s\n", dir);
  }
  return rc;
}
