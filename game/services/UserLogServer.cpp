/*
 * Builds the sinks and their fan-out on first use and hands out the same fan-out until Reset.
 */
#include "game/services/UserLogServer.h"

#include "game/services/FirebaseLogServer.h"
#include "game/services/MockLogServer.h"

namespace {

bool Has(std::int32_t type, UserLogServer::ServerType bit) {
    return (type & static_cast<std::int32_t>(bit)) != 0;
}

} // namespace

IUserLog& UserLogServer::LogServer() {
    // Held over both test and creation, so two first calls cannot each fill the list.
    const std::lock_guard lock(_creation);
    if (!_logServer) {
        _logServer = ServerFactory(_serverType, _serverList);
    }
    return *_logServer;
}

// Type 3 has both bits and gives two sinks, debug first. The fan-out refers to list, which must
// outlive it.
std::unique_ptr<IUserLog> UserLogServer::ServerFactory(std::int32_t type, ServerList& list) {
    if (Has(type, ServerType::Debug)) {
        list.push_back(std::make_unique<MockLogServer>());
    }
    if (Has(type, ServerType::Firebase)) {
        list.push_back(std::make_unique<FirebaseLogServer>());
    }
    return std::make_unique<MultiLogServer>(list);
}

void UserLogServer::Reset() {
    const std::lock_guard lock(_creation);
    // The fan-out goes first because it refers to _serverList.
    _logServer.reset();
    _serverList.clear();
}
