#pragma once

#include "game/services/LogParameter.h"

#include <string>
#include <vector>

// What every analytics sink does, reached through UserLogServer::LogServer().
// Nothing reports back: a sink renders, forwards or holds each call. Main
// thread only.
class IUserLog {
public:
    virtual ~IUserLog() = default;

    virtual void LogEvent(const std::string& key) = 0;
    // Parameters in array order.
    virtual void LogEvent(const std::string& name, const std::vector<LogParameter>& parameters) = 0;
    virtual void LogEvent(const std::string& name, const std::string& parameterName, int parameterValue) = 0;
    virtual void LogEvent(const std::string& name, const std::string& parameterName,
                          const std::string& parameterValue) = 0;
    virtual void LogEvent(const std::string& name, const std::string& param1, const std::string& value1,
                          const std::string& param2, const std::string& value2) = 0;
    // A scene was loaded.
    virtual void LogScene(const std::string& sceneName) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& val) = 0;
    // The analytics service finished (true) or failed (false) its start-up.
    virtual void InitComplete(bool isComplete) = 0;
};
