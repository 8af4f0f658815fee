#pragma once

#include "game/services/IUserLog.h"

#include <memory>
#include <vector>

// Repeats every call on each sink of a list, in list order, with the very
// same arguments; adds, drops and transforms nothing. The list is the
// caller's (UserLogServer's), not copied. A sink that throws stops the call
// there: the sinks after it do not hear it.
class MultiLogServer : public IUserLog {
public:
    using ServerList = std::vector<std::unique_ptr<IUserLog>>;

    explicit MultiLogServer(const ServerList& serverList) : _serverList(serverList) {}

    void LogEvent(const std::string& key) override;
    void LogEvent(const std::string& name, const std::vector<LogParameter>& parameters) override;
    void LogEvent(const std::string& name, const std::string& parameterName, int parameterValue) override;
    void LogEvent(const std::string& name, const std::string& parameterName,
                  const std::string& parameterValue) override;
    void LogEvent(const std::string& name, const std::string& param1, const std::string& value1,
                  const std::string& param2, const std::string& value2) override;
    void LogScene(const std::string& sceneName) override;
    void SetUserProperty(const std::string& name, const std::string& val) override;
    void InitComplete(bool isComplete) override;

private:
    template <class Call>
    void Each(const Call& call) const {
        for (const auto& server : _serverList) {
            call(*server);
        }
    }

    const ServerList& _serverList;
};
