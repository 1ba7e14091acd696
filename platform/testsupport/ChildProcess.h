// Conditions a test cannot make in its own process: another user, a full disk.
// Each runs the test body in a forked child, which may drop its rights or
// mount a private file system without touching the test program itself.
#pragma once

#include <functional>
#include <string>

namespace tavtest {

// Runs fn in a forked child and gives its result as the child's exit code
// (0 means the child's checks passed); 128 + the signal when it was killed.
// Messages of the child go to the test's standard error.
int InChild(const std::function<int()>& fn);

// In a child: becomes the unprivileged user "nobody" (uid and gid 65534).
// False, with the reason, when the process cannot change user.
bool BecomeNobody(std::string* why);

// Lets the user "nobody" walk into the test's root folder and the given
// folder below it (which it then owns), as a real user's own data folder.
void HandToNobody(const std::string& dir);

// In a child: mounts a private tmpfs of the given size on dir (the mount is
// seen by this child only). False, with the reason, when it cannot be made.
bool MountSmallDisk(const std::string& dir, size_t bytes, std::string* why);

// Exit codes a child uses to say it could not set its condition up.
constexpr int kChildSkipped = 77;

}  // namespace tavtest
