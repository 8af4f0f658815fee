/*
 * Turns each analytics call into text and writes it to the log at once, keeping no state. The
 * LogEvent overloads differ only in how they build the message; LogMessage then adds the prefix
 * and colour tags.
 */
#include "game/services/MockLogServer.h"

#include "engine/base/Log.h"

#include <string>

void MockLogServer::LogMessage(std::string_view message) {
    rr::Log::Info("<color=#00FFA3>Mock log: " + std::string(message) + "</color>");
}

void MockLogServer::LogEvent(const std::string& key) {
    LogMessage(key);
}

void MockLogServer::LogEvent(const std::string& name, const std::vector<LogParameter>& parameters) {
    // Each parameter ends with its own line break, so two parameters give three lines and the
    // closing colour tag stands alone on a fourth.
    std::string message = name + "\n";
    for (const LogParameter& parameter : parameters) {
        message += parameter.ToString() + "\n";
    }
    LogMessage(message);
}

void MockLogServer::LogEvent(const std::string& name, const std::string& parameterName, int parameterValue) {
    LogMessage(name + " param: " + parameterName + " " + std::to_string(parameterValue));
}

void MockLogServer::LogEvent(const std::string& name, const std::string& parameterName,
                             const std::string& parameterValue) {
    LogMessage(name + " param: " + parameterName + " " + parameterValue);
}

void MockLogServer::LogEvent(const std::string& name, const std::string& param1, const std::string& value1,
                             const std::string& param2, const std::string& value2) {
    // Name "buy" with item/hat and price/5 reads "buy param: (item-hat) , (price-5)".
    LogMessage(name + " param: (" + param1 + "-" + value1 + ") , (" + param2 + "-" + value2 + ")");
}

void MockLogServer::LogScene(const std::string& sceneName) {
    LogMessage("Scene " + sceneName);
}

void MockLogServer::SetUserProperty(const std::string& name, const std::string& val) {
    LogMessage("SetProperty " + name + val);
}

void MockLogServer::InitComplete(bool /*isComplete*/) {}
