#include <htmlhelp.h>
#include <tav/path.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The handle standing for a started viewer.
struct ViewerTag {
  int unused;
} g_viewer;

std::string OnPath(const std::string& program) {
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0 ? program : std::string();
  const char* path = std::getenv("PATH");
  std::string all = path ? path : "";
  size_t start = 0;
  while (start <= all.size()) {
    size_t end = all.find(':', start);
    if (end == std::string::npos) end = all.size();
    std::string dir = all.substr(start, end - start);
    if (!dir.empty()) {
      std::string candidate = dir + "/" + program;
      if (access(candidate.c_str(), X_OK) == 0 && !fs::is_directory(candidate)) return candidate;
    }
    start = end + 1;
  }
  return std::string();
}

// Starts the program detached (its own session, reaped at once), with the
// arguments as they are: no shell sees the file or topic.
bool Start(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    setsid();
    pid_t grandchild = fork();
    if (grandchild == 0) {
      execv(argv[0], argv.data());
      _exit(127);
    }
    _exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

extern "C" HWND HtmlHelpW(HWND caller, LPCWSTR file, UINT command, DWORD_PTR data) {
  if (!file || command != HH_DISPLAY_TOPIC) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::u16string spec(file);
  std::u16string topic;
  if (size_t sep = spec.find(u"::"); sep != std::u16string::npos) {
    topic = spec.substr(sep + 2);
    spec.resize(sep);
  }
  if (data) topic = reinterpret_cast<LPCWSTR>(data);
  while (!topic.empty() && (topic[0] == u'/' || topic[0] == u'\\')) topic.erase(0, 1);

  std::string path = tav::NativePath(spec);
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  std::string topic8 = tav::NativePath(topic);

  std::vector<std::string> args;
  const char* chosen = std::getenv("TAV_HELP_VIEWER");
  if (chosen && *chosen) {
    std::string viewer = OnPath(chosen);
    if (!viewer.empty()) args = {viewer, path};
    if (!viewer.empty() && !topic8.empty()) args.push_back(topic8);
  } else {
    for (const char* name : {"kchmviewer", "xchm", "chmsee", "xdg-open"}) {
      std::string viewer = OnPath(name);
      if (viewer.empty()) continue;
      // Only kchmviewer opens a page by name; the others show the default page.
      if (std::string(name) == "kchmviewer" && !topic8.empty())
        args = {viewer, "-showPage", topic8, path};
      else
        args = {viewer, path};
      break;
    }
  }
  if (args.empty() || !Start(args)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<HWND>(&g_viewer);
}
