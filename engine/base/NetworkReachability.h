#pragma once

#include <chrono>
#include <functional>
#include <optional>

struct sockaddr;

namespace rr {

// Whether the device could reach a network at all; the game's "no internet"
// checks ask this, on a car press among others, so the answer is a cached
// value that a background thread refreshes: the question itself never makes a
// system call. The command line, the automation protocol and tests pin the
// answer with an override, which takes effect at once. Every function is
// safe to call from any thread.
//
// Why polling and not link notifications: the interface list is the whole
// truth (an interface that is up and holds a routable address), a poll every
// couple of seconds costs nothing measurable, and it works the same in every
// sandbox and container, where netlink groups may be closed.
class NetworkReachability {
public:
    // The real check: returns true when the network is there.
    using Probe = std::function<bool()>;
    static constexpr std::chrono::milliseconds kRefreshPeriod{2000};

    // The override when one is set; otherwise the real state as of the last
    // refresh. The first question without an override runs the probe once
    // on the calling thread (the game asks when a level starts, before any
    // press) and starts the refreshing thread.
    static bool IsReachable();

    // nullopt removes the override and returns to the cached real state.
    static void SetOverride(std::optional<bool> reachable);
    static std::optional<bool> Override();

    // Replaces the real check and its refresh period (tests); an empty probe
    // restores ProbeInterfaces. Stops the refreshing thread; the next question
    // starts it again with the new probe.
    static void SetProbe(Probe probe, std::chrono::milliseconds period = kRefreshPeriod);
    // Stops the refreshing thread and waits for it to end. Runs by itself at
    // process exit; a later question starts the thread again.
    static void Shutdown();
    static bool IsRefreshing();

    // The default probe: true when some interface is up and running and holds
    // an address that is neither loopback nor link-local (those exist without
    // any network). A failed interface query gives false and is logged as a
    // warning by the next question (the log is the main thread's, as are the
    // game's questions).
    static bool ProbeInterfaces();

    // The address test ProbeInterfaces applies to each interface address: true
    // for an IPv4 or IPv6 address other than loopback, link-local or
    // unspecified.
    static bool IsUsableAddress(const sockaddr& address);
};

} // namespace rr
