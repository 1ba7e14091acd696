/*
 * Runs a test body in a forked child and hands its result back through the exit status.
 * BecomeNobody and MountSmallDisk change the calling process for good, so they belong inside the
 * function given to InChild. HandToNobody and MountSmallDisk need rights that BecomeNobody gives
 * up, so they come before it.
 */
#include "ChildProcess.h"
#include "TestRoot.h"

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace tavtest {

int InChild(const std::function<int()>& fn) {
  // Empties the stdio buffers first; otherwise the child would inherit pending output and print it
  // a second time.
  fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    // Stays 1 when fn throws, so an exception counts as a failure. Only the low 8 bits of rc reach
    // the parent: 256 would arrive as 0.
    int rc = 1;
    try {
      rc = fn();
    } catch (...) {
      fprintf(stderr, "child: exception\n");
    }
    fflush(nullptr);
    // Skips the exit handlers and static destructors inherited from the test program, hence the
    // explicit flush before it.
    _exit(rc);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

bool BecomeNobody(std::string* why) {
  if (geteuid() != 0 && geteuid() != 65534) {
    // Already an ordinary user: the rights of another user are what the test needs.
    return true;
  }
  // The order matters: once setuid has given up root, the groups and the gid can no longer be
  // changed.
  if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) {
    if (why) *why = std::string("cannot become nobody: ") + strerror(errno);
    return false;
  }
  return true;
}

void HandToNobody(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // Every folder from the root down to dir must be passable.
  for (std::filesystem::path p = dir; !p.empty() && p.string().size() >= Root().size(); p = p.parent_path()) {
    chmod(p.c_str(), 0711);
    if (p == p.parent_path()) break;
  }
  if (chown(dir.c_str(), 65534, 65534) != 0) {
    // Not root: the test's own user stands in for the other one.
  }
  // Comes after the loop, which has just set dir itself to 0711.
  chmod(dir.c_str(), 0700);
}

bool MountSmallDisk(const std::string& dir, size_t bytes, std::string* why) {
  if (unshare(CLONE_NEWNS) != 0) {
    if (why) *why = std::string("no private mount namespace: ") + strerror(errno);
    return false;
  }
  // Without this, a shared mount tree would pass the new tmpfs on to the parent's namespace.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    if (why) *why = std::string("cannot make mounts private: ") + strerror(errno);
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::string opts = "size=" + std::to_string(bytes) + ",mode=0700";
  if (mount("tavtest", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, opts.c_str()) != 0) {
    if (why) *why = std::string("cannot mount a small tmpfs: ") + strerror(errno);
    return false;
  }
  return true;
}

}  // namespace tavtest
