#pragma once

#include <optional>

struct sockaddr;

namespace rr {

// Whether the device could reach a network at all; the game's "no internet"
// checks ask this. The command line, the automation protocol and tests pin the
// answer with an override. Main thread only.
class NetworkReachability {
public:
    // The override when one is set; otherwise true when some interface is up
    // and running and holds an address that is neither loopback nor link-local
    // (those exist without any network). An interface query that fails logs a
    // warning and gives false. The query costs tens of microseconds: ask when
    // the answer is needed, not every frame.
    static bool IsReachable();

    // nullopt removes the override and returns to the real check.
    static void SetOverride(std::optional<bool> reachable);
    static std::optional<bool> Override();

    // The address test IsReachable applies to each interface address: true for
    // an IPv4 or IPv6 address other than loopback, link-local or unspecified.
    static bool IsUsableAddress(const sockaddr& address);
};

} // namespace rr
