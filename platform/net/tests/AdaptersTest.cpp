#include <gtest/gtest.h>
#include <iphlpapi.h>
#include <tav/devices.h>
#include <tav/net.h>

#include <unistd.h>

#include <string>
#include <vector>

namespace {

std::string Narrow(const char16_t* s) {
  std::string out;
  for (; s && *s; ++s) out.push_back(static_cast<char>(*s));
  return out;
}

// The list as a caller of the IP helper gets it: first asked with a small
// buffer, then with the size it was told.
std::vector<unsigned char> AdapterList(ULONG family) {
  ULONG size = 16;
  std::vector<unsigned char> buf(size);
  ULONG rc = GetAdaptersAddresses(family, 0, nullptr, reinterpret_cast<PIP_ADAPTER_ADDRESSES>(buf.data()), &size);
  EXPECT_EQ(rc, (ULONG)ERROR_BUFFER_OVERFLOW);
  EXPECT_GT(size, 16u);
  buf.resize(size);
  rc = GetAdaptersAddresses(family, 0, nullptr, reinterpret_cast<PIP_ADAPTER_ADDRESSES>(buf.data()), &size);
  EXPECT_EQ(rc, (ULONG)NO_ERROR);
  return buf;
}

TEST(AdapterList, LoopbackWithItsAddressAndTheDescriptionOfItsDevice) {
  // A registered network device naming "lo" gives it its description.
  tav::VirtualDevice dev{"test-lo", tav::kNdisLanInterfaceClass, "Loopback Test Adapter", "lo",
                         "USB\\VID_0000&PID_0000\\1", tav::kNetSetupClass, static_cast<int>(getpid())};
  ASSERT_TRUE(tav::RegisterVirtualDevice(dev));
  std::vector<unsigned char> buf = AdapterList(AF_INET);
  bool found = false;
  for (auto* a = reinterpret_cast<PIP_ADAPTER_ADDRESSES>(buf.data()); a; a = a->Next) {
    // Every pointer lies inside the caller's buffer.
    for (const void* p : {(const void*)a, (const void*)a->AdapterName, (const void*)a->Description})
      ASSERT_TRUE(p >= buf.data() && p < buf.data() + buf.size());
    if (std::string(a->AdapterName) != "lo") continue;
    found = true;
    EXPECT_EQ(Narrow(a->Description), "Loopback Test Adapter");
    EXPECT_EQ(Narrow(a->FriendlyName), "lo");
    EXPECT_EQ(a->OperStatus, IfOperStatusUp);
    ASSERT_NE(a->FirstUnicastAddress, nullptr);
    EXPECT_EQ(a->FirstUnicastAddress->Address.lpSockaddr->sa_family, AF_INET);
  }
  EXPECT_TRUE(found);
  tav::RemoveVirtualDevice("test-lo");
  EXPECT_EQ(tav::net::InterfaceOfAdapter("Loopback Test Adapter"), "");
}

TEST(AdapterList, RefusesAnUnknownFamilyAndAMissingSize) {
  ULONG size = 0;
  EXPECT_EQ(GetAdaptersAddresses(12345, 0, nullptr, nullptr, &size), (ULONG)ERROR_INVALID_PARAMETER);
  EXPECT_EQ(GetAdaptersAddresses(AF_INET, 0, nullptr, nullptr, nullptr), (ULONG)ERROR_INVALID_PARAMETER);
}

TEST(InterfaceNames, OnlyKernelNamesPass) {
  struct {
    const char* name;
    bool ok;
  } cases[] = {{"wwan0", true},   {"pelta0", true},  {"enp0s20f0u2", true}, {"a.b-c_d", true},
               {"", false},       {"-r", false},     {"..", false},         {"eth0;reboot", false},
               {"a b", false},    {"wwan0\n", false}, {"sixteen-chars-xx", false}};
  for (const auto& c : cases) EXPECT_EQ(tav::net::ValidInterfaceName(c.name), c.ok) << c.name;
  tav::net::Counters counters;
  EXPECT_FALSE(tav::net::ReadCounters("no-such-if0", counters));
  EXPECT_FALSE(tav::net::AcquireAddress("eth0;reboot").ok);
  EXPECT_TRUE(tav::net::ReadCounters("lo", counters));
}

}  // namespace
