/*
 * Forwards each logging call to the same overload on every sink through Each, which walks the list
 * in the header. The lambdas capture the arguments by reference, which holds because Each runs
 * them before it returns. The list is read at call time, so a sink appended later hears the next
 * call, and an empty list makes the call do nothing.
 */
#include "game/services/MultiLogServer.h"

void MultiLogServer::LogEvent(const std::string& key) {
    Each([&](IUserLog& server) { server.LogEvent(key); });
}

void MultiLogServer::LogEvent(const std::string& name, const std::vector<LogParameter>& parameters) {
    Each([&](IUserLog& server) { server.LogEvent(name, parameters); });
}

void MultiLogServer::LogEvent(const std::string& name, const std::string& parameterName, int parameterValue) {
    // The value stays an int here, so each sink decides for itself how to write it.
    Each([&](IUserLog& server) { server.LogEvent(name, parameterName, parameterValue); });
}

void MultiLogServer::LogEvent(const std::string& name, const std::string& parameterName,
                              const std::string& parameterValue) {
    Each([&](IUserLog& server) { server.LogEvent(name, parameterName, parameterValue); });
}

void MultiLogServer::LogEvent(const std::string& name, const std::string& param1, const std::string& value1,
                              const std::string& param2, const std::string& value2) {
    Each([&](IUserLog& server) { server.LogEvent(name, param1, value1, param2, value2); });
}

void MultiLogServer::LogScene(const std::string& sceneName) {
    Each([&](IUserLog& server) { server.LogScene(sceneName); });
}

void MultiLogServer::SetUserProperty(const std::string& name, const std::string& val) {
    Each([&](IUserLog& server) { server.SetUserProperty(name, val); });
}

void MultiLogServer::InitComplete(bool isComplete) {
    Each([&](IUserLog& server) { server.InitComplete(isComplete); });
}
