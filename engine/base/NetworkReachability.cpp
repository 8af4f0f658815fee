/*
 * Answers whether a network is there from an override if one is pinned, else from a cached flag.
 * The first unpinned question probes on the calling thread and starts a background thread, which
 * probes again after each period and stores the result. Replacing the probe or shutting down joins
 * that thread, and the next unpinned question starts it anew. In the browser build there is no
 * thread and each unpinned question runs the probe. A failed interface query only leaves its errno
 * behind, for the next unpinned question to log.
 */
#include "engine/base/NetworkReachability.h"

#include "engine/base/Log.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <ifaddrs.h>
#include <mutex>
#include <net/if.h>
#include <netinet/in.h>
#include <string>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace rr {
namespace {

// sOverride holds this for "not pinned", 0 for pinned unreachable and 1 for pinned reachable.
constexpr int kNoOverride = -1;
std::atomic<int> sOverride{kNoOverride};
// The errno of a failed interface query that no question has logged yet.
std::atomic<int> sUnloggedFailure{0};

// Holds the cached real state and the thread that refreshes it. Start, stop
// and probe changes are serialised by mControl; the thread only shares the
// stop flag (under mWakeMutex) and the cached answer (atomic) with the rest.
class Refresher {
public:
    // A std::thread destroyed while still joinable terminates the process, so it is joined first.
    ~Refresher() { Stop(); }

    bool Reachable() {
#ifdef __EMSCRIPTEN__
        // A page has no threads to refresh with, and the browser's answer
        // is a property read.
        std::lock_guard control(mControl);
        return mProbe();
#else
        // The acquire pairs with the release at the end of Start: whoever sees true also sees the
        // first probe's answer, not the initial false.
        if (!mRunning.load(std::memory_order_acquire)) {
            Start();
        }
        return mReachable.load(std::memory_order_relaxed);
#endif
    }

    void Replace(NetworkReachability::Probe probe, std::chrono::milliseconds period) {
        std::lock_guard control(mControl);
        // The thread reads mProbe and mPeriod without mControl, so it must have ended before
        // either changes.
        StopLocked();
        mProbe = probe ? std::move(probe) : NetworkReachability::Probe(&NetworkReachability::ProbeInterfaces);
        mPeriod = period;
    }

    void Stop() {
        std::lock_guard control(mControl);
        StopLocked();
    }

    bool Running() const {
        return mRunning.load(std::memory_order_acquire);
    }

private:
    void Start() {
        std::lock_guard control(mControl);
        // Several first questions may arrive together; those that waited for the lock find the
        // thread running and leave.
        if (mRunning.load(std::memory_order_relaxed)) {
            return;
        }
        // Runs with mControl held, so a probe must not call SetProbe or Shutdown.
        mReachable.store(mProbe(), std::memory_order_relaxed);
        mThread = std::thread([this] { Refresh(); });
        mRunning.store(true, std::memory_order_release);
    }

    void StopLocked() {
        if (!mThread.joinable()) {
            return;
        }
        {
            // Set under the mutex the waiter holds while it checks the flag; otherwise the notify
            // could fall between its check and its sleep, and the join would last a whole period.
            std::lock_guard wake(mWakeMutex);
            mStopping = true;
        }
        mWake.notify_all();
        // Waits for a probe in progress. Refresh never takes mControl, so holding it here cannot
        // block the thread.
        mThread.join();
        // Cleared for the next Start, whose thread would otherwise quit at once.
        mStopping = false;
        mRunning.store(false, std::memory_order_release);
    }

    void Refresh() {
        std::unique_lock wake(mWakeMutex);
        // wait_for returns false on a timeout, which means probe again, and true once stopping.
        // Start has just probed, so the first pass waits a full period.
        while (!mWake.wait_for(wake, mPeriod, [this] { return mStopping; })) {
            // Unlocked while probing, so that a stop request can set its flag during a slow query.
            wake.unlock();
            mReachable.store(mProbe(), std::memory_order_relaxed);
            wake.lock();
        }
    }

    std::mutex mControl;
    NetworkReachability::Probe mProbe = &NetworkReachability::ProbeInterfaces;
    std::chrono::milliseconds mPeriod = NetworkReachability::kRefreshPeriod;
    std::thread mThread;
    std::atomic<bool> mRunning{false};
    std::atomic<bool> mReachable{false};
    std::mutex mWakeMutex;
    std::condition_variable mWake;
    bool mStopping = false;
};

Refresher& TheRefresher() {
    static Refresher sRefresher;
    return sRefresher;
}

void LogUnloggedFailure() {
    // The exchange claims the error, so one failure is logged once even if several threads ask.
    // Failures between two questions leave only the latest errno.
    if (const int error = sUnloggedFailure.exchange(0, std::memory_order_relaxed); error != 0) {
        Log::Warning(std::string("NetworkReachability: getifaddrs failed (") + std::strerror(error) +
                     "); reporting no network");
    }
}

} // namespace

bool NetworkReachability::IsUsableAddress(const sockaddr& address) {
    if (address.sa_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        // In host order the first octet is the top byte, so the shifts below compare leading
        // octets.
        const uint32_t host = ntohl(v4.sin_addr.s_addr);
        const bool loopback = (host >> 24) == 127;     // 127.0.0.0/8
        const bool linkLocal = (host >> 16) == 0xA9FE; // 169.254.0.0/16
        return host != 0 && !loopback && !linkLocal;
    }
    if (address.sa_family == AF_INET6) {
        const in6_addr& v6 = reinterpret_cast<const sockaddr_in6&>(address).sin6_addr;
        // The prefix is ten bits long, so only the top two bits of the second byte count: fe80 to
        // febf match.
        const bool linkLocal = v6.s6_addr[0] == 0xFE && (v6.s6_addr[1] & 0xC0) == 0x80; // fe80::/10
        return !IN6_IS_ADDR_UNSPECIFIED(&v6) && !IN6_IS_ADDR_LOOPBACK(&v6) && !linkLocal;
    }
    return false;
}

#ifdef __EMSCRIPTEN__
bool NetworkReachability::ProbeInterfaces() {
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
}
#else
bool NetworkReachability::ProbeInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        sUnloggedFailure.store(errno, std::memory_order_relaxed);
        return false;
    }
    bool reachable = false;
    for (const ifaddrs* entry = list; entry != nullptr && !reachable; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        // ifa_addr is null for an interface without an address. One usable address settles the
        // answer and ends the loop.
        reachable = entry->ifa_addr != nullptr && (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 &&
                    (flags & IFF_LOOPBACK) == 0 && IsUsableAddress(*entry->ifa_addr);
    }
    freeifaddrs(list);
    return reachable;
}
#endif

bool NetworkReachability::IsReachable() {
    // Checked first, so a pinned answer neither probes nor starts the thread.
    if (const int pinned = sOverride.load(std::memory_order_relaxed); pinned != kNoOverride) {
        return pinned != 0;
    }
    const bool reachable = TheRefresher().Reachable();
    LogUnloggedFailure();
    return reachable;
}

void NetworkReachability::SetOverride(std::optional<bool> reachable) {
    sOverride.store(reachable ? static_cast<int>(*reachable) : kNoOverride, std::memory_order_relaxed);
}

std::optional<bool> NetworkReachability::Override() {
    const int pinned = sOverride.load(std::memory_order_relaxed);
    return pinned == kNoOverride ? std::nullopt : std::optional<bool>(pinned != 0);
}

void NetworkReachability::SetProbe(Probe probe, std::chrono::milliseconds period) {
    TheRefresher().Replace(std::move(probe), period);
}

void NetworkReachability::Shutdown() {
    TheRefresher().Stop();
}

bool NetworkReachability::IsRefreshing() {
    return TheRefresher().Running();
}

} // namespace rr
