#include "engine/base/NetworkReachability.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace rr {
namespace {

class NetworkReachabilityTest : public ::testing::Test {
protected:
    void TearDown() override { NetworkReachability::SetOverride(std::nullopt); }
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
