#pragma once

#include "game/services/IUserLog.h"
#include "game/services/MultiLogServer.h"

#include <cstdint>
#include <memory>
#include <mutex>

// The one access point of the analytics sinks. The first read of LogServer()
// selects the sinks from _serverType, once: the debug sink (Debug), then the
// analytics-service sink (Firebase), behind one fan-out sink; with neither
// bit the fan-out has no sink and every call goes nowhere (analytics off).
// Callers read LogServer() afresh at every call and never keep it.
class UserLogServer {
public:
    enum class ServerType : std::int32_t { Debug = 1, Firebase = 2 };
    using ServerList = MultiLogServer::ServerList;

    // Read only by the first LogServer(); the start-up sets it before anything
    // logs (the settings may turn analytics off or add the debug sink).
    inline static std::int32_t _serverType = static_cast<std::int32_t>(ServerType::Firebase);

    // The sink of the whole run, created at the first read. Main thread; the
    // creation itself is guarded.
    static IUserLog& LogServer();
    // Appends the sinks that type selects to list, in order, and returns the
    // fan-out over list.
    static std::unique_ptr<IUserLog> ServerFactory(std::int32_t type, ServerList& list);
    // The sinks in the order they hear each call (empty before the first read).
    static const ServerList& Servers() { return _serverList; }
    // Drops the sinks, so the next read selects again: a new run in the same
    // process (tests). Nothing held is sent.
    static void Reset();

private:
    inline static std::mutex _creation;
    inline static ServerList _serverList;
    inline static std::unique_ptr<IUserLog> _logServer;
};
