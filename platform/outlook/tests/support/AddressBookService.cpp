#include "AddressBookService.h"

#include <gio/gio.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace tavtest {

namespace {
const char* kDaemon = "dbus-daemon";
const char* kRegistry = "/usr/libexec/evolution-source-registry";
const char* kFactory = "/usr/libexec/evolution-addressbook-factory";
}  // namespace

std::string AddressBookService::Start(const std::string& dir, const char* const* extraBooks) {
  if (access(kRegistry, X_OK) != 0 || access(kFactory, X_OK) != 0) return "evolution-data-server is not installed";
  namespace fs = std::filesystem;
  std::error_code ec;
  for (const char* sub : {"/data", "/config/evolution/sources", "/cache", "/runtime", "/home"}) fs::create_directories(dir + sub, ec);
  fs::permissions(dir + "/runtime", fs::perms::owner_all, ec);
  for (int i = 0; extraBooks && extraBooks[i]; ++i) {
    std::ofstream f(dir + "/config/evolution/sources/book" + std::to_string(i) + ".source");
    f << "[Data Source]\nDisplayName=" << extraBooks[i] << "\nEnabled=true\nParent=local-stub\n\n"
      << "[Address Book]\nBackendName=local\n";
  }
  setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
  setenv("XDG_CACHE_HOME", (dir + "/cache").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (dir + "/runtime").c_str(), 1);
  setenv("HOME", (dir + "/home").c_str(), 1);
  setenv("GSETTINGS_BACKEND", "memory", 1);
  unsetenv("DBUS_SESSION_BUS_ADDRESS");

  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return "no pipe";
  std::string printFd = "--print-address=" + std::to_string(fds[1]);
  std::vector<char*> argv = {(char*)kDaemon, (char*)"--session", (char*)"--nofork", (char*)printFd.c_str(), nullptr};
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  posix_spawn_file_actions_adddup2(&fa, fds[1], fds[1]);  // keeps it open across exec
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);  // its services share the group
  posix_spawnattr_setpgroup(&attr, 0);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, kDaemon, &fa, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&attr);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return "dbus-daemon cannot be started";
  }
  m_pid = pid;
  std::string address;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') address.push_back(c);
  close(fds[0]);
  if (address.empty()) {
    Stop();
    return "dbus-daemon printed no address";
  }
  setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);

  // This process must outlive the bus it ends.
  GError* err = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &err);
  if (!bus) {
    std::string why = err ? err->message : "unknown";
    if (err) g_error_free(err);
    Stop();
    return "the private bus cannot be reached: " + why;
  }
  g_dbus_connection_set_exit_on_close(bus, FALSE);
  g_object_unref(bus);
  return {};
}

void AddressBookService::Stop() {
  if (m_pid <= 0) return;
  // A client library of the address book ends its process with SIGTERM when
  // its bus closes; the test program outlives the bus it started, so from here
  // on it ignores that signal.
  signal(SIGTERM, SIG_IGN);
  kill(-m_pid, SIGTERM);
  int status;
  while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Services activated on the bus are in its group; give them a moment, then
  // end those that are left.
  for (int i = 0; i < 50 && kill(-m_pid, 0) == 0; ++i) usleep(20000);
  kill(-m_pid, SIGKILL);
  m_pid = -1;
}

}  // namespace tavtest
