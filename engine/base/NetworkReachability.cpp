#include "engine/base/NetworkReachability.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <string>

namespace rr {
namespace {

std::optional<bool>& OverrideState() {
    static std::optional<bool> sOverride;
    return sOverride;
}

} // namespace

bool NetworkReachability::IsUsableAddress(const sockaddr& address) {
    if (address.sa_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        const uint32_t host = ntohl(v4.sin_addr.s_addr);
        const bool loopback = (host >> 24) == 127;     // 127.0.0.0/8
        const bool linkLocal = (host >> 16) == 0xA9FE; // 169.254.0.0/16
        return host != 0 && !loopback && !linkLocal;
    }
    if (address.sa_family == AF_INET6) {
        const in6_addr& v6 = reinterpret_cast<const sockaddr_in6&>(address).sin6_addr;
        const bool linkLocal = v6.s6_addr[0] == 0xFE && (v6.s6_addr[1] & 0xC0) == 0x80; // fe80::/10
        return !IN6_IS_ADDR_UNSPECIFIED(&v6) && !IN6_IS_ADDR_LOOPBACK(&v6) && !linkLocal;
    }
    return false;
}

bool NetworkReachability::IsReachable() {
    if (const std::optional<bool> pinned = OverrideState()) {
        return *pinned;
    }
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        Log::Warning(std::string("NetworkReachability: getifaddrs failed (") + std::strerror(errno) +
                     "); reporting no network");
        return false;
    }
    bool reachable = false;
    for (const ifaddrs* entry = list; entry != nullptr && !reachable; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        reachable = entry->ifa_addr != nullptr && (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 &&
                    (flags & IFF_LOOPBACK) == 0 && IsUsableAddress(*entry->ifa_addr);
    }
    freeifaddrs(list);
    return reachable;
}

void NetworkReachability::SetOverride(std::optional<bool> reachable) {
    OverrideState() = reachable;
}

std::optional<bool> NetworkReachability::Override() {
    return OverrideState();
}

} // namespace rr
