/*
 * Reports virtual devices that come and go by comparing the folder's current entries with the ones
 * last seen. The constructor takes a first snapshot and starts a thread; that thread sleeps in
 * poll on an inotify descriptor and a stop descriptor, then rescans and calls the callback. The
 * snapshot is shared between the thread and List under a mutex. Devices present at construction
 * are not announced; List returns them.
 */
#include <tav/devices.h>
#include <tav/roots.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <thread>

namespace tav {

// The watcher rescans the folder after every change it is told of, and once
// a second besides, so that entries of owners that died without removing
// them are noticed too; arrivals and removals are the difference of two scans.
struct VirtualDeviceWatcher::Impl {
  Callback callback;
  mutable std::mutex mutex;
  std::map<std::string, VirtualDevice> seen;
  int inotifyFd = -1;
  int stopFd = -1;
  int watch = -1;
  std::thread thread;

  void Watch() {
    // Does nothing while a watch exists. Otherwise it tries again on each round of Run, so a
    // folder that was deleted is created and watched anew.
    if (watch < 0 && inotifyFd >= 0 && EnsureDir(VirtualDeviceDir()))
      watch = inotify_add_watch(inotifyFd, VirtualDeviceDir().c_str(),
                                IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_CREATE |
                                    IN_DELETE_SELF | IN_MOVE_SELF);
  }

  void Rescan() {
    std::map<std::string, VirtualDevice> now;
    for (auto& d : ListVirtualDevices()) now.emplace(d.id, d);
    std::vector<std::pair<Change, VirtualDevice>> changes;
    {
      std::lock_guard<std::mutex> lock(mutex);
      for (auto& [id, d] : seen) {
        auto it = now.find(id);
        if (it == now.end()) changes.push_back({Change::Removal, d});
        else if (!(it->second == d)) {
          // A rewritten entry is the old device gone and a new one come.
          changes.push_back({Change::Removal, d});
          changes.push_back({Change::Arrival, it->second});
        }
      }
      for (auto& [id, d] : now)
        if (!seen.count(id)) changes.push_back({Change::Arrival, d});
      seen = std::move(now);
    }
    // Called without the mutex, so the callback may call List, which by then returns the new
    // state.
    for (auto& [c, d] : changes) callback(c, d);
  }

  void Run() {
    char buf[4096];
    for (;;) {
      pollfd fds[2] = {{stopFd, POLLIN, 0}, {inotifyFd, POLLIN, 0}};
      // With no inotify descriptor only the stop descriptor is polled, and the timeout alone
      // drives the rescans.
      int n = poll(fds, inotifyFd >= 0 ? 2 : 1, 1000);
      if (n < 0 && errno != EINTR) break;
      if (fds[0].revents) break;
      if (inotifyFd >= 0 && (fds[1].revents & POLLIN)) {
        ssize_t r = read(inotifyFd, buf, sizeof buf);
        for (ssize_t off = 0; r > 0 && off < r;) {
          auto* ev = reinterpret_cast<inotify_event*>(buf + off);
          if (ev->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) {
            if (watch >= 0) inotify_rm_watch(inotifyFd, watch);
            // The watch belongs to the folder that was deleted or moved away, so it is given up
            // and Watch sets a new one.
            watch = -1;
          }
          // Each event is followed by a name of ev->len bytes, so the step varies.
          off += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
        }
      }
      Watch();
      Rescan();
    }
  }
};

VirtualDeviceWatcher::VirtualDeviceWatcher(Callback callback) : impl_(std::make_unique<Impl>()) {
  impl_->callback = std::move(callback);
  impl_->inotifyFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  impl_->stopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  // Watching starts before the snapshot, so a change made in between still wakes the thread. The
  // thread starts last because it uses everything set above.
  impl_->Watch();
  for (auto& d : ListVirtualDevices()) impl_->seen.emplace(d.id, d);
  impl_->thread = std::thread([this] { impl_->Run(); });
}

VirtualDeviceWatcher::~VirtualDeviceWatcher() {
  uint64_t one = 1;
  // Nothing reads this count back, so the descriptor stays readable and Run sees it at its next
  // poll. The descriptors may be closed only after the join.
  if (write(impl_->stopFd, &one, sizeof one) < 0) {
  }
  if (impl_->thread.joinable()) impl_->thread.join();
  if (impl_->inotifyFd >= 0) close(impl_->inotifyFd);
  if (impl_->stopFd >= 0) close(impl_->stopFd);
}

std::vector<VirtualDevice> VirtualDeviceWatcher::List() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  std::vector<VirtualDevice> out;
  for (auto& [id, d] : impl_->seen) out.push_back(d);
  return out;
}

}  // namespace tav
