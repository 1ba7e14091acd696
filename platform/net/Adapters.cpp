// The host's network interfaces through getifaddrs: names, flags, IPv4 and
// IPv6 addresses and the link statistics of each (the AF_PACKET entries
// carry them, read over netlink, so they are those of the caller's network
// namespace); /sys/class/net as the fall-back for the counters.
#include <iphlpapi.h>
#include <tav/devices.h>
#include <tav/net.h>

#include <ifaddrs.h>
#include <linux/if_link.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netpacket/packet.h>
#include <arpa/inet.h>

#include <cstring>
#include <fstream>
#include <map>
#include <memory>

namespace tav::net {

namespace {

// Holds the getifaddrs list for one scope and frees it at the end. After a failure the list is
// null, so loops over it do nothing and the callers give their answer for an interface that was
// not found.
struct IfAddrs {
  ifaddrs* list = nullptr;
  IfAddrs() {
    if (getifaddrs(&list) != 0) list = nullptr;
  }
  ~IfAddrs() {
    if (list) freeifaddrs(list);
  }
};

bool ReadSysCounter(const std::string& ifname, const char* which, uint64_t& out) {
  std::ifstream in("/sys/class/net/" + ifname + "/statistics/" + which);
  unsigned long long v = 0;
  // A missing file and unreadable text both end here, with the caller's value untouched.
  if (!(in >> v)) return false;
  out = v;
  return true;
}

}  // namespace

// The name becomes part of a path under /sys/class/net, so a slash and the names "." and ".." are
// refused. IFNAMSIZ includes the terminator, so a name of exactly that length is already too long.
bool ValidInterfaceName(const std::string& ifname) {
  if (ifname.empty() || ifname.size() >= IFNAMSIZ || ifname[0] == '-') return false;
  for (char c : ifname) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
              c == '.';
    if (!ok) return false;
  }
  return ifname != "." && ifname != "..";
}

bool ReadCounters(const std::string& ifname, Counters& out) {
  if (!ValidInterfaceName(ifname)) return false;
  IfAddrs ifs;
  for (ifaddrs* a = ifs.list; a; a = a->ifa_next) {
    // An interface has several entries in the list, and one may lack an address altogether, so
    // that is tested before the family. Only the AF_PACKET entry has link statistics behind
    // ifa_data.
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET || !a->ifa_data || ifname != a->ifa_name) continue;
    const auto* stats = static_cast<const rtnl_link_stats*>(a->ifa_data);
    out.rxBytes = stats->rx_bytes;
    out.txBytes = stats->tx_bytes;
    return true;
  }
  // Filled on the side and copied once both files were read, so a failure on the second leaves the
  // caller's struct as it was.
  Counters c;
  if (ReadSysCounter(ifname, "rx_bytes", c.rxBytes) && ReadSysCounter(ifname, "tx_bytes", c.txBytes)) {
    out = c;
    return true;
  }
  return false;
}

// An interface may have several addresses, and they come back in list order. The result is empty
// for an unknown name, for one without IPv4 and when the list cannot be read.
std::vector<std::string> Ipv4Addresses(const std::string& ifname) {
  std::vector<std::string> out;
  IfAddrs ifs;
  for (ifaddrs* a = ifs.list; a; a = a->ifa_next) {
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || ifname != a->ifa_name) continue;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr, text, sizeof text);
    out.emplace_back(text);
  }
  return out;
}

// The flags describe the interface and not the single address, so the first entry with the name
// decides. Both flags must be set: IFF_UP says it is enabled, IFF_RUNNING that it is operational.
bool InterfaceRunning(const std::string& ifname) {
  IfAddrs ifs;
  for (ifaddrs* a = ifs.list; a; a = a->ifa_next)
    if (ifname == a->ifa_name) return (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING);
  return false;
}

// For a LAN adapter the device's path holds the interface name. It is returned only if it passes
// the name check; otherwise the search goes on and may end with an empty string.
std::string InterfaceOfAdapter(const std::string& friendlyName) {
  for (const VirtualDevice& d : ListPresentDevices())
    if (d.friendlyName == friendlyName && strcasecmp(d.interfaceClass.c_str(), kNdisLanInterfaceClass) == 0 &&
        ValidInterfaceName(d.path))
      return d.path;
  return {};
}

}  // namespace tav::net

namespace {

// Collects what the separate list entries of one interface say, before anything is written to the
// caller's buffer.
struct Adapter {
  std::string name;
  unsigned index = 0;
  unsigned flags = 0;
  std::vector<std::vector<unsigned char>> addresses;  // sockaddr copies
  std::u16string description;
  std::vector<unsigned char> mac;
};

std::u16string Utf16(const std::string& s) {
  // Interface names and friendly names are ASCII in practice; other bytes
  // pass as Latin-1 rather than failing the whole list.
  std::u16string out;
  // The bytes are read as unsigned so that 0xE9 becomes U+00E9. A signed char would be extended to
  // 0xFFE9.
  for (unsigned char c : s) out.push_back(c);
  return out;
}

// Rounds up to the strictest alignment, which must be a power of two for the mask to work. With
// 16, a size of 5 takes 16 bytes and 17 takes 32.
size_t Align(size_t n) { return (n + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1); }

}  // namespace

// Writes a linked list of records into one buffer owned by the caller, in two passes: first the
// size is worked out, then the same pieces are laid down in the same order. The pointers in the
// records lead into that buffer, so they last as long as it does.
extern "C" ULONG GetAdaptersAddresses(ULONG Family, ULONG, PVOID, PIP_ADAPTER_ADDRESSES AdapterAddresses,
                                      ULONG* SizePointer) {
  if (!SizePointer || (Family != AF_INET && Family != AF_INET6 && Family != AF_UNSPEC)) return ERROR_INVALID_PARAMETER;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return ERROR_NOT_ENOUGH_MEMORY;
  std::vector<Adapter> adapters;
  std::map<std::string, size_t> byName;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    // Several entries share a name, and the map sends them to one adapter. It stores an index
    // because the vector may move its elements when it grows.
    auto [it, added] = byName.emplace(a->ifa_name, adapters.size());
    if (added) {
      adapters.push_back({});
      adapters.back().name = a->ifa_name;
      adapters.back().index = if_nametoindex(a->ifa_name);
    }
    Adapter& ad = adapters[it->second];
    ad.flags |= a->ifa_flags;
    // An entry without an address has still registered its interface and flags by this point.
    if (!a->ifa_addr) continue;
    int fam = a->ifa_addr->sa_family;
    if (fam == AF_PACKET) {
      const auto* ll = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
      // Capped at the size of the PhysicalAddress field, which the copy into the record relies on.
      ad.mac.assign(ll->sll_addr, ll->sll_addr + std::min<size_t>(ll->sll_halen, MAX_ADAPTER_ADDRESS_LENGTH));
    } else if ((fam == AF_INET && Family != AF_INET6) || (fam == AF_INET6 && Family != AF_INET)) {
      size_t len = fam == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
      const auto* p = reinterpret_cast<const unsigned char*>(a->ifa_addr);
      // The bytes are copied because the list they come from is freed right after the loop.
      ad.addresses.emplace_back(p, p + len);
    }
  }
  freeifaddrs(list);
  std::vector<tav::VirtualDevice> devices = tav::ListPresentDevices();
  for (Adapter& ad : adapters) {
    // The interface name serves as description unless a LAN device with this path supplies its
    // friendly name.
    ad.description = Utf16(ad.name);
    for (const tav::VirtualDevice& d : devices)
      if (d.path == ad.name && strcasecmp(d.interfaceClass.c_str(), tav::kNdisLanInterfaceClass) == 0)
        ad.description = Utf16(d.friendlyName);
  }
  if (adapters.empty()) return ERROR_NO_DATA;

  // Record, then its strings and addresses, for each adapter in turn.
  auto sizeOf = [](const Adapter& ad) {
    // These terms must match the take calls below one for one. A piece written there but not
    // counted here would run past the end of the buffer.
    size_t n = Align(sizeof(IP_ADAPTER_ADDRESSES));
    n += Align(ad.name.size() + 1);
    n += Align((ad.description.size() + 1) * sizeof(char16_t));
    n += Align((Utf16(ad.name).size() + 1) * sizeof(char16_t));
    for (const auto& addr : ad.addresses) n += Align(sizeof(IP_ADAPTER_UNICAST_ADDRESS)) + Align(addr.size());
    return n;
  };
  size_t need = 0;
  for (const Adapter& ad : adapters) need += sizeOf(ad);
  // A caller may pass null or a short buffer to learn the size and then call again. The interfaces
  // are listed anew on that call, so the size can differ.
  if (!AdapterAddresses || *SizePointer < need) {
    *SizePointer = static_cast<ULONG>(need);
    return ERROR_BUFFER_OVERFLOW;
  }
  // Zeroing ends both linked lists, since the last record and the last address never get a Next,
  // and leaves the fields not set here at null.
  std::memset(AdapterAddresses, 0, need);
  auto* base = reinterpret_cast<unsigned char*>(AdapterAddresses);
  size_t at = 0;
  // Hands out the next aligned piece of the buffer. It does no bounds check and depends on the
  // size test above.
  auto take = [&](size_t n) {
    unsigned char* p = base + at;
    at += Align(n);
    return p;
  };
  IP_ADAPTER_ADDRESSES* prev = nullptr;
  for (const Adapter& ad : adapters) {
    auto* rec = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(take(sizeof(IP_ADAPTER_ADDRESSES)));
    rec->Length = sizeof(IP_ADAPTER_ADDRESSES);
    rec->IfIndex = ad.index;
    rec->AdapterName = reinterpret_cast<char*>(take(ad.name.size() + 1));
    // The extra byte copies the terminator along with the name.
    std::memcpy(rec->AdapterName, ad.name.c_str(), ad.name.size() + 1);
    rec->Description = reinterpret_cast<PWCHAR>(take((ad.description.size() + 1) * sizeof(char16_t)));
    std::memcpy(rec->Description, ad.description.c_str(), (ad.description.size() + 1) * sizeof(char16_t));
    std::u16string friendly = Utf16(ad.name);
    rec->FriendlyName = reinterpret_cast<PWCHAR>(take((friendly.size() + 1) * sizeof(char16_t)));
    std::memcpy(rec->FriendlyName, friendly.c_str(), (friendly.size() + 1) * sizeof(char16_t));
    std::memcpy(rec->PhysicalAddress, ad.mac.data(), ad.mac.size());
    rec->PhysicalAddressLength = static_cast<DWORD>(ad.mac.size());
    rec->OperStatus = (ad.flags & IFF_UP) && (ad.flags & IFF_RUNNING) ? IfOperStatusUp : IfOperStatusDown;
    // While this is null the next address becomes the head of the record's list; after that each
    // one is hooked to the one before. It starts over for every adapter, so the lists stay apart.
    IP_ADAPTER_UNICAST_ADDRESS* prevAddr = nullptr;
    for (const auto& addr : ad.addresses) {
      auto* u = reinterpret_cast<IP_ADAPTER_UNICAST_ADDRESS*>(take(sizeof(IP_ADAPTER_UNICAST_ADDRESS)));
      u->Length = sizeof(IP_ADAPTER_UNICAST_ADDRESS);
      u->Address.lpSockaddr = reinterpret_cast<sockaddr*>(take(addr.size()));
      std::memcpy(u->Address.lpSockaddr, addr.data(), addr.size());
      u->Address.iSockaddrLength = static_cast<INT>(addr.size());
      (prevAddr ? prevAddr->Next : rec->FirstUnicastAddress) = u;
      prevAddr = u;
    }
    if (prev) prev->Next = rec;  // the first record is the buffer's start
    prev = rec;
  }
  return NO_ERROR;
}
