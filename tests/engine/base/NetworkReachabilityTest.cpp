#include "engine/base/NetworkReachability.h"

#include <arpa/inet.h>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>

namespace rr {
namespace {

using namespace std::chrono_literals;

// A probe whose answer the test sets and whose calls it counts.
struct FakeNetwork {
    std::atomic<bool> up{true};
    std::atomic<int> probes{0};

    void Install(std::chrono::milliseconds period) {
        NetworkReachability::SetProbe(
            [this] {
                ++probes;
                return up.load();
            },
            period);
    }
};

class NetworkReachabilityTest : public ::testing::Test {
protected:
    void TearDown() override {
        NetworkReachability::SetOverride(std::nullopt);
        NetworkReachability::SetProbe({});
    }

    // Polls the answer until it is `wanted` or the deadline passes; returns
    // how long that took.
    static std::chrono::steady_clock::duration TimeUntil(bool wanted, std::chrono::milliseconds deadline) {
        const auto start = std::chrono::steady_clock::now();
        while (NetworkReachability::IsReachable() != wanted &&
               std::chrono::steady_clock::now() - start < deadline) {
            std::this_thread::sleep_for(1ms);
        }
        return std::chrono::steady_clock::now() - start;
    }

    FakeNetwork network;
};

TEST_F(NetworkReachabilityTest, OverrideWinsUntilCleared) {
    EXPECT_FALSE(NetworkReachability::Override().has_value());
    const bool real = NetworkReachability::IsReachable();

    NetworkReachability::SetOverride(false);
    EXPECT_EQ(NetworkReachability::Override(), std::optional<bool>(false));
    EXPECT_FALSE(NetworkReachability::IsReachable());

    NetworkReachability::SetOverride(true);
    EXPECT_TRUE(NetworkReachability::IsReachable());

    NetworkReachability::SetOverride(std::nullopt);
    EXPECT_FALSE(NetworkReachability::Override().has_value());
    EXPECT_EQ(NetworkReachability::IsReachable(), real);
}

// The question a car press asks: after the first one, none of them probes,
// however many come; the thread does the probing.
TEST_F(NetworkReachabilityTest, QuestionsReadTheCacheWithoutProbing) {
    network.Install(1h);
    EXPECT_TRUE(NetworkReachability::IsReachable());
    EXPECT_EQ(network.probes, 1);
    EXPECT_TRUE(NetworkReachability::IsRefreshing());

    network.up = false;
    for (int press = 0; press < 10000; ++press) {
        ASSERT_TRUE(NetworkReachability::IsReachable());
    }
    EXPECT_EQ(network.probes, 1);
}

// An override pins the answer on the very next question in both directions,
// and clearing it returns to the cached real state, all without a probe.
TEST_F(NetworkReachabilityTest, OverrideTakesEffectAtOnceAgainstTheCache) {
    network.Install(1h);
    ASSERT_TRUE(NetworkReachability::IsReachable());
    struct Step {
        std::optional<bool> pinned;
        bool answer;
    };
    const Step steps[] = {
        {false, false}, {true, true}, {std::nullopt, true}, {false, false}, {std::nullopt, true}};
    for (const Step& step : steps) {
        NetworkReachability::SetOverride(step.pinned);
        EXPECT_EQ(NetworkReachability::IsReachable(), step.answer);
    }
    EXPECT_EQ(network.probes, 1);
}

// A link that drops, then comes back, is seen within a refresh period or
// two (the machine may be busy: the bound is loose, the direction is not).
TEST_F(NetworkReachabilityTest, RealChangeIsSeenWithinTheRefreshPeriod) {
    constexpr auto kPeriod = 20ms;
    network.Install(kPeriod);
    ASSERT_TRUE(NetworkReachability::IsReachable());

    network.up = false;
    EXPECT_LT(TimeUntil(false, 5s), 5s);
    EXPECT_FALSE(NetworkReachability::IsReachable());

    network.up = true;
    EXPECT_LT(TimeUntil(true, 5s), 5s);
    EXPECT_GE(network.probes, 3);
}

// A refresh period is honoured: with a long one, a change stays unseen.
TEST_F(NetworkReachabilityTest, NoRefreshBeforeThePeriodEnds) {
    network.Install(1h);
    ASSERT_TRUE(NetworkReachability::IsReachable());
    network.up = false;
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(NetworkReachability::IsReachable());
}

TEST_F(NetworkReachabilityTest, ShutdownJoinsTheThreadAndAQuestionRestartsIt) {
    network.Install(1ms);
    ASSERT_TRUE(NetworkReachability::IsReachable());
    while (network.probes < 3) {
        std::this_thread::sleep_for(1ms);
    }

    NetworkReachability::Shutdown();
    EXPECT_FALSE(NetworkReachability::IsRefreshing());
    const int probesAtShutdown = network.probes;
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(network.probes, probesAtShutdown);

    network.up = false;
    EXPECT_FALSE(NetworkReachability::IsReachable());
    EXPECT_TRUE(NetworkReachability::IsRefreshing());
    EXPECT_EQ(network.probes, probesAtShutdown + 1);
}

TEST_F(NetworkReachabilityTest, OnlyRoutableAddressesCount) {
    struct Case {
        const char* address;
        bool usable;
    };
    const Case cases[] = {
        {"127.0.0.1", false}, {"127.255.0.9", false}, {"169.254.3.4", false}, {"0.0.0.0", false},
        {"10.0.0.2", true},   {"192.168.1.20", true}, {"8.8.8.8", true},      {"128.0.0.1", true},
        {"::1", false},       {"::", false},          {"fe80::1", false},     {"febf::1", false},
        {"fec0::1", true},    {"2001:db8::1", true},  {"fd00::5", true},
    };
    for (const Case& c : cases) {
        sockaddr_storage storage{};
        if (inet_pton(AF_INET, c.address, &reinterpret_cast<sockaddr_in&>(storage).sin_addr) == 1) {
            storage.ss_family = AF_INET;
        } else {
            ASSERT_EQ(inet_pton(AF_INET6, c.address, &reinterpret_cast<sockaddr_in6&>(storage).sin6_addr), 1);
            storage.ss_family = AF_INET6;
        }
        EXPECT_EQ(NetworkReachability::IsUsableAddress(reinterpret_cast<const sockaddr&>(storage)), c.usable)
            << c.address;
    }
    sockaddr other{};
    other.sa_family = AF_UNIX;
    EXPECT_FALSE(NetworkReachability::IsUsableAddress(other));
}

} // namespace
} // namespace rr
