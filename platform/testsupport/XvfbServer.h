// A private X server for the tests that run on a real display: Xvfb on a
// display number it picks itself, with the programs that drive it (xdotool for
// input, ImageMagick's import for screenshots).
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/types.h>

namespace tavtest {

// True when prog is an executable in one of the PATH folders.
bool OnPath(const std::string& prog);

// Runs a program to its end; its exit status (-1 when it could not run).
int RunProgram(const std::vector<std::string>& args);

class XvfbServer {
 public:
  // The programs every screenshot test needs besides Xvfb itself.
  static std::vector<std::string> DefaultTools() { return {"xdotool", "import"}; }

  XvfbServer() = default;
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // Starts the server with one screen of the given geometry once Xvfb and
  // every one of tools are found; false with Missing() saying why otherwise.
  bool Start(const std::vector<std::string>& tools = DefaultTools(), const std::string& screen = "1280x1024x24");
  // The display name (":N") while running.
  const std::string& Name() const { return name_; }
  // Why the server is not running ("xdotool is not installed"); empty while it runs.
  const std::string& Missing() const { return missing_; }
  // Saves the whole screen as a PNG at path; false when import failed.
  bool Screenshot(const std::string& path) const;

 private:
  pid_t pid_ = 0;
  std::string name_;
  std::string missing_ = "Xvfb was not started";
};

// A test suite on one shared server: each test opens the X11 back end on it
// and closes it afterwards; every test is skipped, with the reason, when the
// server cannot run.
class XvfbTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;
  static XvfbServer& Server() { return *server_; }
  static const std::string& Name() { return server_->Name(); }

 private:
  static XvfbServer* server_;
};

}  // namespace tavtest
