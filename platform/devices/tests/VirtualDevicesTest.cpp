// The folder of virtual devices: entries, lookup by friendly name, owners
// that died, unreadable entries, and the arrival and removal notices.
#include <gtest/gtest.h>

#include <tav/devices.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>

namespace {

// The owner defaults to 0, which names no process: entries made that way stay listed, while one
// naming a dead process is dropped. The id also ends the instance id, so two modems made with
// different ids differ in both fields.
tav::VirtualDevice Modem(const std::string& id, int owner = 0) {
  return {id, tav::kComPortInterfaceClass, "Tavrino Pelta5 Wireless Modem", "/dev/pts/9",
          "USB\\VID_1E0E&PID_9001&MI_00\\" + id, tav::kModemSetupClass, owner};
}

tav::VirtualDevice Adapter(const std::string& id) {
  return {id, tav::kNdisLanInterfaceClass, "Tavrino Pelta5 Wireless Ethernet Adapter", "pelta0",
          "USB\\VID_1E0E&PID_9001&MI_04\\" + id, tav::kNetSetupClass, 0};
}

// The tests share one folder, so each starts from an empty one. This reaches what
// ListVirtualDevices returns; files that listing skips stay behind and have to be removed by hand.
void Clear() {
  for (auto& d : tav::ListVirtualDevices()) tav::RemoveVirtualDevice(d.id);
}

// The child ends at once and waitpid reaps it, so the number no longer names even a zombie. _exit
// keeps the child from running the parent's exit handlers and flushing its copied buffers.
int DeadPid() {
  pid_t pid = fork();
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  return pid;
}

TEST(VirtualDevices, RegisterListFindRemove) {
  Clear();
  ASSERT_TRUE(tav::RegisterVirtualDevice(Modem("sim-modem", getpid())));
  ASSERT_TRUE(tav::RegisterVirtualDevice(Adapter("sim-net")));
  auto all = tav::ListVirtualDevices();
  ASSERT_EQ(all.size(), 2u);
  // The checks by index rely on the listing order: sim-modem comes before sim-net.
  EXPECT_EQ(all[0], Modem("sim-modem", getpid()));
  EXPECT_EQ(all[1], Adapter("sim-net"));

  // Names are compared exactly; the class GUID in either case.
  EXPECT_EQ(tav::FindVirtualDevices("Tavrino Pelta5 Wireless Modem").size(), 1u);
  EXPECT_EQ(tav::FindVirtualDevices("tavrino pelta5 wireless modem").size(), 0u);
  EXPECT_EQ(tav::FindVirtualDevices("Tavrino Pelta5 Wireless Modem", "{86e0d1e0-8089-11d0-9ce4-08003e301f73}").size(), 1u);
  EXPECT_EQ(tav::FindVirtualDevices("Tavrino Pelta5 Wireless Modem", tav::kNdisLanInterfaceClass).size(), 0u);

  // Registering again replaces the entry.
  auto moved = Modem("sim-modem");
  moved.path = "/dev/pts/12";
  ASSERT_TRUE(tav::RegisterVirtualDevice(moved));
  EXPECT_EQ(tav::FindVirtualDevices("Tavrino Pelta5 Wireless Modem")[0].path, "/dev/pts/12");

  EXPECT_TRUE(tav::RemoveVirtualDevice("sim-modem"));
  EXPECT_FALSE(tav::RemoveVirtualDevice("sim-modem"));
  EXPECT_EQ(tav::ListVirtualDevices().size(), 1u);
  Clear();
}

TEST(VirtualDevices, RejectsBadEntriesAndSkipsDeadOwners) {
  Clear();
  std::string why;
  // Ids become file names with .device appended, so an empty one, a path, a leading dot and a
  // space are all refused, with a reason in why.
  for (const char* id : {"", "../x", ".hidden", "a/b", "a b"}) {
    EXPECT_FALSE(tav::RegisterVirtualDevice(Modem(id), &why)) << id;
    EXPECT_FALSE(why.empty());
  }
  auto broken = Modem("broken");
  // The stored form has one key=value per line; a line break inside a value would split it into
  // two lines.
  broken.friendlyName = "two\nlines";
  EXPECT_FALSE(tav::RegisterVirtualDevice(broken, &why));

  // Registering for a dead owner succeeds. The entry is dropped later, by the listing.
  ASSERT_TRUE(tav::RegisterVirtualDevice(Modem("orphan", DeadPid())));
  {
    std::ofstream junk(tav::VirtualDeviceDir() / "junk.device");
    junk << "this is not an entry";
  }
  {
    // An entry whose id differs from its file name is not taken either.
    std::ofstream other(tav::VirtualDeviceDir() / "other.device");
    other << tav::FormatVirtualDevice(Modem("someone-else"));
  }
  EXPECT_TRUE(tav::ListVirtualDevices().empty());
  // Clear cannot remove these two, because the listing it walks does not return them.
  std::filesystem::remove(tav::VirtualDeviceDir() / "junk.device");
  std::filesystem::remove(tav::VirtualDeviceDir() / "other.device");
  Clear();
}

TEST(VirtualDevices, ParseRoundTripsAndRejectsMalformed) {
  tav::VirtualDevice d;
  ASSERT_TRUE(tav::ParseVirtualDevice(tav::FormatVirtualDevice(Modem("m1", 42)), d));
  EXPECT_EQ(d, Modem("m1", 42));
  // In order: nothing at all, no name, no interface, an owner that is not a number, a line without
  // an equals sign, and an id that would leave the folder.
  for (const char* text : {"", "id=m1\n", "id=m1\nname=x\n", "id=m1\nname=x\ninterface=y\nowner=abc\n",
                           "id=m1\nname=x\ninterface=y\nnonsense\n", "id=../m\nname=x\ninterface=y\n"})
    EXPECT_FALSE(tav::ParseVirtualDevice(text, d)) << text;
}

// Collects notices and lets the test wait for a count of them.
struct Notices {
  std::mutex m;
  std::condition_variable cv;
  std::vector<std::pair<tav::VirtualDeviceWatcher::Change, std::string>> got;
  void Add(tav::VirtualDeviceWatcher::Change c, const tav::VirtualDevice& d) {
    std::lock_guard<std::mutex> l(m);
    got.push_back({c, d.id});
    cv.notify_all();
  }
  // Returns true as soon as at least n notices have come in, also when they came before the call,
  // and false after ten seconds.
  bool WaitFor(size_t n) {
    std::unique_lock<std::mutex> l(m);
    return cv.wait_for(l, std::chrono::seconds(10), [&] { return got.size() >= n; });
  }
};

TEST(VirtualDeviceWatcher, ReportsArrivalRemovalAndDeadOwner) {
  using C = tav::VirtualDeviceWatcher::Change;
  Clear();
  ASSERT_TRUE(tav::RegisterVirtualDevice(Adapter("present")));
  // Declared before the watcher and so destroyed after it: the callback holds a reference to n.
  Notices n;
  tav::VirtualDeviceWatcher w([&](C c, const tav::VirtualDevice& d) { n.Add(c, d); });
  EXPECT_EQ(w.List().size(), 1u);  // present at start: listed, not announced

  ASSERT_TRUE(tav::RegisterVirtualDevice(Modem("plugged", getpid())));
  // Waiting before the removal makes sure the arrival was seen as a change of its own.
  ASSERT_TRUE(n.WaitFor(1));
  ASSERT_TRUE(tav::RemoveVirtualDevice("plugged"));
  ASSERT_TRUE(n.WaitFor(2));

  // A simulator that died without cleaning up: its entry is a removal.
  ASSERT_TRUE(tav::RegisterVirtualDevice(Modem("crashed", DeadPid())));
  // The third notice is the one for present. Had the crashed entry, registered first, been
  // announced as an arrival, it would have shown up among the three compared below.
  ASSERT_TRUE(tav::RemoveVirtualDevice("present"));
  ASSERT_TRUE(n.WaitFor(3));
  std::lock_guard<std::mutex> l(n.m);
  ASSERT_EQ(n.got.size(), 3u);
  EXPECT_EQ(n.got[0], std::make_pair(C::Arrival, std::string("plugged")));
  EXPECT_EQ(n.got[1], std::make_pair(C::Removal, std::string("plugged")));
  EXPECT_EQ(n.got[2], std::make_pair(C::Removal, std::string("present")));
  Clear();
}

}  // namespace
