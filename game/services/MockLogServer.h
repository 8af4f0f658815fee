#pragma once

#include "game/services/IUserLog.h"

#include <string_view>

// The debug sink: every call becomes one readable line in the platform log,
// "<color=#00FFA3>Mock log: MESSAGE</color>", coloured on a terminal.
class MockLogServer : public IUserLog {
public:
    void LogEvent(const std::string& key) override;
    // The name and a line break, then one line per parameter (its ToString()).
    void LogEvent(const std::string& name, const std::vector<LogParameter>& parameters) override;
    void LogEvent(const std::string& name, const std::string& parameterName, int parameterValue) override;
    void LogEvent(const std::string& name, const std::string& parameterName,
                  const std::string& parameterValue) override;
    void LogEvent(const std::string& name, const std::string& param1, const std::string& value1,
                  const std::string& param2, const std::string& value2) override;
    void LogScene(const std::string& sceneName) override;
    // "SetProperty " + name + val, with nothing between the two.
    void SetUserProperty(const std::string& name, const std::string& val) override;
    // Writes nothing.
    void InitComplete(bool isComplete) override;

private:
    static void LogMessage(std::string_view message);
};
