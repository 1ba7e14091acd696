// The modem adapter's address and counters on a veth pair with a DHCP
// server at its far end, in namespaces of a child process.
#include <gtest/gtest.h>
#include <iphlpapi.h>
#include <tav/devices.h>
#include <tav/net.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "ChildProcess.h"
#include "ModemNetwork.h"

namespace {

#define CHILD_CHECK(cond)                                            \
  do {                                                               \
    if (!(cond)) {                                                   \
      fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #cond); \
      return 1;                                                      \
    }                                                                \
  } while (0)

bool SendBytes(const char* to, size_t total) {
  int s = socket(AF_INET, SOCK_DGRAM, 0);
  if (s < 0) return false;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(9);
  inet_pton(AF_INET, to, &addr.sin_addr);
  std::vector<char> chunk(1000, 'x');
  size_t sent = 0;
  while (sent < total) {
    if (sendto(s, chunk.data(), chunk.size(), 0, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0) break;
    sent += chunk.size();
  }
  close(s);
  return sent >= total;
}

IF_OPER_STATUS StatusOf(const char* description) {
  ULONG size = 0;
  GetAdaptersAddresses(AF_INET, 0, nullptr, nullptr, &size);
  std::vector<unsigned char> buf(size);
  if (GetAdaptersAddresses(AF_INET, 0, nullptr, reinterpret_cast<PIP_ADAPTER_ADDRESSES>(buf.data()), &size) != 0)
    return IfOperStatusNotPresent;
  for (auto* a = reinterpret_cast<PIP_ADAPTER_ADDRESSES>(buf.data()); a; a = a->Next) {
    std::u16string d(a->Description);
    if (d == std::u16string(description, description + strlen(description))) return a->OperStatus;
  }
  return IfOperStatusNotPresent;
}

TEST(AdapterAddress, ComesByDhcpAfterConnectAndGoesAtDisconnectWhileTheCountersFollowTraffic) {
  int rc = tavtest::InChild([] {
    tavtest::ModemNetwork network;
    std::string why;
    if (!network.Start("pelta0", &why)) {
      fprintf(stderr, "skipped: %s\n", why.c_str());
      return tavtest::kChildSkipped;
    }
    tav::VirtualDevice adapter{"ns-net", tav::kNdisLanInterfaceClass, tav::kAdapterFriendlyName, "pelta0",
                               "USB\\VID_1E0E&PID_9001&MI_04\\ns", tav::kNetSetupClass, static_cast<int>(getpid())};
    CHILD_CHECK(tav::RegisterVirtualDevice(adapter));
    CHILD_CHECK(tav::net::InterfaceOfAdapter(tav::kAdapterFriendlyName) == "pelta0");
    CHILD_CHECK(StatusOf(tav::kAdapterFriendlyName) == IfOperStatusUp);
    CHILD_CHECK(tav::net::Ipv4Addresses("pelta0").empty());

    tav::net::AddressResult got = tav::net::AcquireAddress("pelta0");
    fprintf(stderr, "acquire: %s\n", got.message.c_str());
    CHILD_CHECK(got.ok);
    CHILD_CHECK(got.way == tav::net::AddressWay::DhcpClient);
    std::vector<std::string> addrs = tav::net::Ipv4Addresses("pelta0");
    CHILD_CHECK(addrs.size() == 1);
    CHILD_CHECK(addrs[0].rfind("10.77.0.", 0) == 0);

    tav::net::Counters before, after;
    CHILD_CHECK(tav::net::ReadCounters("pelta0", before));
    CHILD_CHECK(SendBytes(tavtest::ModemNetwork::kServer, 200000));
    CHILD_CHECK(tav::net::ReadCounters("pelta0", after));
    CHILD_CHECK(after.txBytes - before.txBytes >= 200000);
    CHILD_CHECK(after.txBytes - before.txBytes < 260000);

    tav::net::AddressResult gone = tav::net::ReleaseAddress("pelta0");
    fprintf(stderr, "release: %s\n", gone.message.c_str());
    CHILD_CHECK(gone.ok);
    CHILD_CHECK(tav::net::Ipv4Addresses("pelta0").empty());
    tav::RemoveVirtualDevice("ns-net");
    return 0;
  });
  if (rc == tavtest::kChildSkipped) GTEST_SKIP() << "no network namespaces with a DHCP server here (see the output)";
  EXPECT_EQ(rc, 0);
}

}  // namespace
